#!/bin/sh
# Compares the snapshots the tests painted (build/asan/snapshots) with a copy kept aside before a
# change: prints every picture that differs or is missing, and how many are byte-identical.
before=${1:?usage: compare_snapshots.sh BEFORE_DIR [AFTER_DIR]}
after=${2:-$(dirname "$0")/../../build/asan/snapshots}
same=0
for f in "$before"/*.png; do
    name=$(basename "$f")
    if [ ! -f "$after/$name" ]; then
        echo "missing: $name"
    elif cmp -s "$f" "$after/$name"; then
        same=$((same + 1))
    else
        echo "differs: $name"
    fi
done
echo "byte-identical: $same"
