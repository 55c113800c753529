#!/usr/bin/env bash
# The Debian packages made twice by `make package` from the same sources, in two build folders
# of different names. Usage:
#   reproducible.sh make SOURCE_DIR WORK_DIR   make them, each build's log beside its folder
#   reproducible.sh compare WORK_DIR           the two makes gave the same bytes; where not,
#                                              which package, archive member and file differ
#   reproducible.sh warnings WORK_DIR          neither build's log holds a warning
set -euo pipefail

folders=(one another-folder)

# The packages one make gave, one a line.
packages_in() {
    find "$1/package" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort
}

# Every file of an unpacked tree with its checksum, one a line, by name.
checksums() {
    (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum)
}

# What differs between two packages of the same name: diffoscope's report where it is
# installed; otherwise the archive members that differ, their entries (mode, owner, size,
# time, name) and the files whose bytes differ, with the texts of the programs that differ.
explain() {
    local a=$1 b=$2 scratch
    if command -v diffoscope >/dev/null; then
        diffoscope --text - "$a" "$b" | head -200 || true
        return
    fi
    scratch=$(mktemp -d)
    mkdir "$scratch/a" "$scratch/b"
    (cd "$scratch/a" && ar x "$a")
    (cd "$scratch/b" && ar x "$b")
    echo "archive members (ar tv):"
    diff <(ar tv "$a") <(ar tv "$b") || true
    local member
    for member in $(ar t "$a"); do
        if cmp -s "$scratch/a/$member" "$scratch/b/$member"; then continue; fi
        echo "member $member differs"
        case $member in
        *.tar*)
            diff <(tar -tvf "$scratch/a/$member") <(tar -tvf "$scratch/b/$member") || true
            mkdir "$scratch/a/${member}.d" "$scratch/b/${member}.d"
            tar -xf "$scratch/a/$member" -C "$scratch/a/${member}.d"
            tar -xf "$scratch/b/$member" -C "$scratch/b/${member}.d"
            local file
            while read -r file; do
                echo "file $file differs in its bytes:"
                diff <(strings -n 6 "$scratch/a/${member}.d/$file") \
                    <(strings -n 6 "$scratch/b/${member}.d/$file") | head -20 || true
            done < <(diff <(checksums "$scratch/a/${member}.d") \
                <(checksums "$scratch/b/${member}.d") | sed -n 's/^< [0-9a-f]*  //p')
            ;;
        esac
    done
    rm -rf "$scratch"
}

case "$1" in
make)
    source_dir=$2
    work=$3
    rm -rf "$work"
    mkdir -p "$work"
    # Each build compiles anew: a compiler cache would hand the second build the first's
    # objects and hide any difference.
    export CCACHE_DISABLE=1
    # This make is one of its own, not a part of a make that runs the tests.
    unset MAKEFLAGS MFLAGS MAKELEVEL
    for folder in "${folders[@]}"; do
        if ! make -C "$source_dir" --no-print-directory package PACKAGE_DIR="$work/$folder" \
            >"$work/$folder.log" 2>&1; then
            cat "$work/$folder.log"
            exit 1
        fi
    done
    ;;
compare)
    work=$2
    one=$work/${folders[0]}
    other=$work/${folders[1]}
    if ! diff <(packages_in "$one") <(packages_in "$other"); then
        echo "the two makes gave different packages" >&2
        exit 1
    fi
    [ -n "$(packages_in "$one")" ] || { echo "no package in $one/package" >&2; exit 1; }
    status=0
    while read -r name; do
        if cmp -s "$one/package/$name" "$other/package/$name"; then
            echo "$name: the same $(wc -c <"$one/package/$name") bytes"
        else
            echo "$name differs between $one and $other"
            explain "$one/package/$name" "$other/package/$name"
            status=1
        fi
    done < <(packages_in "$one")
    exit $status
    ;;
warnings)
    work=$2
    status=0
    for folder in "${folders[@]}"; do
        if grep -nE 'warning:|CMake Warning' "$work/$folder.log"; then
            echo "the package build in $work/$folder warned (above)" >&2
            status=1
        fi
    done
    [ $status -ne 0 ] || echo "no warning in the package builds' logs"
    exit $status
    ;;
*)
    echo "unknown check $1" >&2
    exit 2
    ;;
esac
