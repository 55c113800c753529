"""Oils per second of tarvo.sheet over 10^6 generated oils, beside the recalculation floor
and tarvo-calc --batch on the same oils; then the same sheet on a local Dask cluster of one and
of two worker processes. Prints rows of the README's table; never fails on a figure.

Usage: PYTHONPATH=BUILD/python:tests/python python3 bench/python/measure_python.py BUILD [RUNS]
"""

import json
import os
import resource
import subprocess
import sys
import tempfile
import time

import dask.dataframe as dd
from dask.distributed import Client, LocalCluster

import tarvo
from dask_oils import generated_oils

COUNT = 1_000_000


def best_of(runs, work, clock=time.perf_counter):
    """The shortest time of `runs` calls, by `clock`."""
    times = []
    for _ in range(runs):
        start = clock()
        work()
        times.append(clock() - start)
    return min(times)


def children_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def batch_seconds(build, oils):
    """tarvo-calc --batch over the same oils as CSV, by its processor time."""
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as f:
        oils.drop(columns="sample").rename(columns={"op_viscosity": "op-viscosity"}).to_csv(
            f, index=False, float_format="%.3f")
        path = f.name
    try:
        before = children_seconds()
        subprocess.run([os.path.join(build, "tarvo-calc"), "--batch", path, "--format", "csv"],
                       stdout=subprocess.DEVNULL, check=True)
        return children_seconds() - before
    finally:
        os.unlink(path)


def recalculation_seconds(build):
    """The floor: one Recalculate and JudgeIgnition of a viscosity entry, from the recalculation
    bench of the same build; None without it."""
    bench = os.path.join(build, "bench", "recalc", "tarvo_bench_recalc")
    if not os.access(bench, os.X_OK):
        return None
    # The bench prints through its own reporter, so the figures come from its output file.
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        subprocess.run([bench, "--benchmark_filter=BM_Entry/viscosity50",
                        f"--benchmark_out={out.name}", "--benchmark_out_format=json"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        times = [b["real_time"] for b in json.load(out)["benchmarks"]]
    return min(times) * 1e-9  # nanoseconds


def dask_seconds(oils, workers, runs):
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        frame = client.persist(dd.from_pandas(oils, npartitions=16))
        return best_of(runs, lambda: frame.map_partitions(tarvo.sheet).compute())


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    oils = generated_oils(COUNT)
    # Processor time, as the batch program's: one thread computes the sheet, and other load
    # on a shared machine weighs less than in wall time.
    sheet = best_of(runs, lambda: tarvo.sheet(oils), time.process_time)
    floor = recalculation_seconds(build)
    batch = batch_seconds(build, oils)
    floor_text = f"{1 / floor / 1e6:.2f} M oils/s" if floor else "not built"
    print(f"| `tarvo.sheet` over 10⁶ generated oils into a DataFrame (best of {runs}) | "
          f"one recalculation of the sheet alone: {floor_text}; `tarvo-calc --batch` on the "
          f"same oils as CSV: {COUNT / batch / 1e6:.2f} M oils/s | "
          f"{COUNT / sheet / 1e6:.3f} M oils/s | none set | |")
    one = dask_seconds(oils, 1, runs)
    two = dask_seconds(oils, 2, runs)
    print(f"| Dask `map_partitions(tarvo.sheet)`, the same oils, local cluster (best of {runs}) | "
          f"one worker process: {one:.2f} s | two worker processes: {two:.2f} s, "
          f"{one / two:.2f}× faster | none set | |")


if __name__ == "__main__":
    main()
