#!/usr/bin/env bash
# Renders every sample answer file with the program and compares each picture's SHA-256 with
# the checked-in list (without the PNG text chunks, which name the file and the time). The
# Linux and the Windows build are both held to it, so the two give the same bytes; when the renderer or the encoder changes on purpose, the Linux run prints the new
# list to put in place.
#
#   render_hashes.sh SAMPLES_DIR HASH_FILE WORK_DIR PROGRAM [RUNNER...]
#
# RUNNER (wine) goes before the program. The pictures are named relative to WORK_DIR, which
# also gets a copy of one sample under a name outside ASCII, rendered to a name outside ASCII.
# check and repair are run over the samples and a damaged copy as well.
set -euo pipefail
absolute() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
samples="$(absolute "$1")" hashes="$(absolute "$2")" work="$(absolute "$3")" program="$(absolute "$4")"
shift 4
runner=("$@")

rm -rf "$work"
mkdir -p "$work"
cd "$work"
for sample in "$samples"/*.dump; do
  name="$(basename "$sample" .dump)"
  cp "$sample" "$name.dump"
  "${runner[@]}" "$program" render --no-metadata "$name.dump" -o "$name.png"
done

status=0
if ! sha256sum --quiet -c "$hashes"; then
  echo "render_hashes: pictures differ from $hashes; the list for what this build renders:" >&2
  sha256sum ./*.png | sed 's# \./# #' >&2
  status=1
fi

# Names in other scripts reach the file system whole, in and out.
cp "$samples/two_channel.dump" "Messung Kanal ä ö ü ß.dump"
"${runner[@]}" "$program" render --no-metadata "Messung Kanal ä ö ü ß.dump" -o "Bild €.png"
if ! cmp -s "Bild €.png" two_channel.png; then
  echo "render_hashes: the picture of a file named outside ASCII is missing or differs" >&2
  ls >&2
  status=1
fi
# Standard output and standard input carry the bytes untouched (no line-end translation).
"${runner[@]}" "$program" render --no-metadata two_channel.dump -o - >stdout.png
cmp -s stdout.png two_channel.png ||
  { echo "render_hashes: the picture written to standard output differs" >&2; status=1; }
"${runner[@]}" "$program" render --no-metadata - -o stdin.png <two_channel.dump
cmp -s stdin.png two_channel.png ||
  { echo "render_hashes: the picture of standard input differs" >&2; status=1; }
# check and repair: every sample is sound; a copy saved in text mode is told and restored to
# the sample byte for byte.
for sample in ./*.dump; do
  if ! verdict="$("${runner[@]}" "$program" check "$sample")" ||
    [ "$(printf '%s' "$verdict" | tr -d '\r')" != "$sample: sound" ]; then
    echo "render_hashes: check of $sample said '$verdict'" >&2
    status=1
  fi
done
sed 's/$/\r/' two_channel.dump >text-mode.dump
if "${runner[@]}" "$program" check text-mode.dump >/dev/null; then
  echo "render_hashes: check took the copy saved in text mode for sound" >&2
  status=1
fi
"${runner[@]}" "$program" repair text-mode.dump -o restored.dump >/dev/null || status=1
cmp -s restored.dump two_channel.dump ||
  { echo "render_hashes: repair did not restore the sample" >&2; status=1; }
exit "$status"
