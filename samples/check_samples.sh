#!/usr/bin/env bash
# check_samples.sh MAKE_SAMPLES SAMPLES_DIR: writes the samples into a scratch folder and
# compares them with the committed ones; fails naming every file that differs or is missing.
set -euo pipefail
make_samples="$1"
samples="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
"$make_samples" "$scratch" >/dev/null
status=0
for written in "$scratch"/*.dump; do
    name="$(basename "$written")"
    if [[ ! -f "$samples/$name" ]]; then
        echo "samples/$name is written but not committed" >&2
        status=1
    elif ! cmp -s "$written" "$samples/$name"; then
        echo "samples/$name differs from what velumar_make_samples writes" >&2
        status=1
    fi
done
for committed in "$samples"/*.dump; do
    [[ -f "$scratch/$(basename "$committed")" ]] ||
        { echo "samples/$(basename "$committed") is committed but not written" >&2; status=1; }
done
exit "$status"
