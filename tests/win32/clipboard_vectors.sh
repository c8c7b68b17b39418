#!/usr/bin/env bash
# The picture Velumar.exe copies, as a program that pastes it finds it: under wine on a private
# Xvfb display, every sample given as the file argument (the automatic copy), one dropped by a
# real OLE drop, and one copied again by Ctrl+C onto an emptied clipboard. Each
# time clipmeta.exe, a second process in the same prefix, finds CF_DIB equal to the PNG
# velumar-cli.exe writes for the same file, and CF_ENHMETAFILE beside it, played by GDI at the
# native size, showing that PNG's picture (at most 2 % of drawn pixels unmatched within a pixel).
#
#   clipboard_vectors.sh VELUMAR_EXE VELUMAR_CLI_EXE WINTEST_EXE CLIPMETA_EXE SAMPLES_DIR WORK_DIR
#
# WORK_DIR is emptied first and keeps the pictures and the played metafiles afterwards. The wine
# prefix is a fresh temporary folder, deleted at the end with its wineserver; Xvfb is ended by
# its process id.
set -uo pipefail

if [ "$#" -ne 6 ]; then
  echo "usage: $0 VELUMAR_EXE VELUMAR_CLI_EXE WINTEST_EXE CLIPMETA_EXE SAMPLES_DIR WORK_DIR" >&2
  exit 2
fi
velumar="$(realpath "$1")"
cli="$(realpath "$2")"
wintest="$(realpath "$3")"
clipmeta="$(realpath "$4")"
samples="$(realpath "$5")"
work="$6"

here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine_display.sh"

for tool in wine wineboot wineserver Xvfb xdotool convert realpath timeout; do
  command -v "$tool" >/dev/null 2>&1 || die "the tool '$tool' is missing"
done
for program in "$velumar" "$cli" "$wintest" "$clipmeta"; do
  [ -f "$program" ] || die "no program at $program"
done
[ -f "$samples/busy_screen.dump" ] || die "no samples in $samples"

rm -rf "$work" && mkdir -p "$work" || die "cannot make $work"
work="$(realpath "$work")"

start_display
make_prefix

stop_velumar() {
  helper close >/dev/null
  ended_in_time "$1"
  wait "$app_pid" 2>/dev/null
  app_pid=""
}

# expected NAME: the PNG velumar-cli.exe writes for the sample, as a BMP that clipmeta reads.
expected() {
  rm -f "$work/$1.png"
  in_wine "$cli" render --no-metadata "$(winpath "$samples/$1.dump")" -o "$(winpath "$work/$1.png")" >/dev/null
  [ -s "$work/$1.png" ] || die "velumar-cli.exe wrote no PNG of $1"
  convert "$work/$1.png" -type TrueColor "BMP3:$work/$1.bmp" || die "convert could not read $1.png"
}

# clipboard_shows CASE NAME: the clipboard holds the sample's picture as bitmap and metafile.
clipboard_shows() {
  local reply
  reply=$(in_wine "$clipmeta" check 20 "$(winpath "$work/$2.bmp")" "$(winpath "$work/$1-played.bmp")")
  printf '%s\n' "$reply" >"$work/$1.txt"
  local shares="$(value missing_percent "$reply") % of the PNG's drawn pixels unmatched, $(value extra_percent "$reply") % of the metafile's"
  if [ "$(value dib_same "$reply")" != 1 ]; then
    fail "$1: CF_DIB is not the PNG's picture (dib=$(value dib "$reply"), $(value dib_w "$reply")x$(value dib_h "$reply"))"
  elif [ "$(value emf "$reply")" != 1 ]; then
    fail "$1: no CF_ENHMETAFILE beside CF_DIB"
  elif [ "$(value matched "$reply")" != 1 ]; then
    fail "$1: the metafile played does not show the PNG's picture: ${shares:-not played}"
  else
    pass "$1: CF_DIB is the PNG's picture, CF_ENHMETAFILE ($(value emf_bytes "$reply") bytes) shows it: $shares"
  fi
}

# --- every sample as the file argument: the copy made as the picture is shown ---------------

names=()
for dump in "$samples"/*.dump; do names+=("$(basename "$dump" .dump)"); done
for name in "${names[@]}"; do
  expected "$name"
  [ "$(value emptied "$(in_wine "$clipmeta" empty)")" = 1 ] || die "clipmeta could not empty the clipboard"
  start_velumar "$(winpath "$samples/$name.dump")"
  clipboard_shows "file argument $name" "$name"
  stop_velumar "file argument $name"
done

# --- a real OLE drop, then Ctrl+C onto an emptied clipboard ----------------------------------

start_velumar
info=$(helper find)
cx=$(value client_x "$info")
cy=$(value client_y "$info")
out=$(helper drop $((cx + 200)) $((cy + 200)) "$(winpath "$samples/busy_screen.dump")")
[ "$(value effect "$out")" = 1 ] || fail "drop of busy_screen: effect '$(value effect "$out")', not copy"
clipboard_shows "drop" busy_screen

[ "$(value emptied "$(in_wine "$clipmeta" empty)")" = 1 ] || die "clipmeta could not empty the clipboard"
xdotool mousemove $((cx + 500)) $((cy + 500)) click 1
xdotool key ctrl+c
clipboard_shows "Ctrl+C" busy_screen
stop_velumar "drop and Ctrl+C"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the pictures are in $work"
  exit 1
fi
echo "all checks passed"
