#!/bin/sh
# Writes the PNG sizes of the hicolor icon theme from velumar.svg, beside this script. The
# PNGs are committed; run this after changing the drawing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/velumar.svg" -o "$here/velumar-$size.png"
done
optipng -quiet -o5 "$here"/velumar-*.png
