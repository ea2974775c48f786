#!/usr/bin/env bash
# Renders the page's icons from the game's icon (the one the desktop menu entry uses): the
# SVG itself, PNGs at the sizes browsers ask for to install the page as an app, and a
# maskable one whose picture sits inside the middle circle a phone's launcher may cut out.
#   web-icons.sh ICON_SVG OUT_DIR
set -euo pipefail
svg="$1"
out="$2"
mkdir -p "$out"
cp "$svg" "$out/icon.svg"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" -o "$out/icon-$size.png" "$svg"
done
# Maskable: the background fills the square and the frame goes; the rest shrinks to 75 %.
frame='<rect x="8" y="8" width="240" height="240" rx="52"[^>]*/>'
if ! grep -q "$frame" "$svg"; then
  echo "web-icons.sh: $svg has no frame to take away for the maskable icon" >&2
  exit 1
fi
sed -e "s|$frame|<rect width=\"256\" height=\"256\" fill=\"url(#bg)\"/><g transform=\"translate(128 128) scale(0.75) translate(-128 -128)\">|" \
    -e 's|</svg>|</g></svg>|' "$svg" > "$out/icon-maskable.svg"
rsvg-convert -w 512 -h 512 -o "$out/icon-maskable-512.png" "$out/icon-maskable.svg"
rm "$out/icon-maskable.svg"
