#!/usr/bin/env bash
# Runs, from the source folder, every command of README.md that works on examples/, with the
# build folder's programs in place of build/. Fails when one fails or writes nothing.
# Usage: readme_examples.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
source_dir=$1
program_dir=$2
cd "$source_dir"

mapfile -t commands < <(grep -E '^build/[a-z-]+ .*examples/' README.md | sed -E 's/[[:space:]]+#.*$//')
if [ "${#commands[@]}" -eq 0 ]; then
    echo "README.md shows no command on examples/" >&2
    exit 1
fi
status=0
for command in "${commands[@]}"; do
    echo "\$ $command"
    if ! output=$(eval "$program_dir/${command#build/}" 2>&1); then
        echo "$output"
        echo "failed" >&2
        status=1
    elif [ -z "$output" ]; then
        echo "wrote nothing" >&2
        status=1
    else
        echo "$output"
    fi
done
exit $status
