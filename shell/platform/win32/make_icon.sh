#!/bin/sh
# Draws the program icon: a small oscilloscope screen, a green trace over a dark grid in a grey
# bezel. Run from anywhere; writes velumar.ico beside this script.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The master at 256 x 256; every size is scaled down from it.
grid=""
for v in 64 96 128 160 192; do
  grid="$grid line $v,40 $v,216 line 40,$v 216,$v"
done
trace=""
x=44
while [ "$x" -le 212 ]; do
  y=$(awk -v x="$x" 'BEGIN { printf "%d", 128 - 56 * sin((x - 44) / 168 * 6.2832 * 1.5) }')
  if [ -z "$trace" ]; then trace="M $x,$y"; else trace="$trace L $x,$y"; fi
  x=$((x + 2))
done
convert -size 256x256 xc:none \
  -fill '#5a5f66' -stroke '#2b2e33' -strokewidth 6 -draw 'roundrectangle 8,8 247,247 36,36' \
  -fill '#07140a' -stroke none -draw 'rectangle 36,36 219,219' \
  -stroke '#1e5a2a' -strokewidth 3 -draw "$grid" \
  -fill none -stroke '#3dff5a' -strokewidth 14 -draw "stroke-linejoin round stroke-linecap round path '$trace'" \
  "$work/master.png"
for s in 16 24 32 48 64; do
  convert "$work/master.png" -filter box -resize ${s}x${s} "$work/icon$s.png"
done
convert "$work/icon16.png" "$work/icon24.png" "$work/icon32.png" "$work/icon48.png" \
  "$work/icon64.png" "$here/velumar.ico"
