#!/usr/bin/env bash
# Packs the built game data for the browser: sounds re-encoded as Ogg Vorbis (a tenth of the
# WAVs' size), then one package per module (file_packager), so the first screen downloads
# only the shell's and a recipe's art comes when it is chosen. The settings are the browser's
# own (SETTINGS), in place of the desktop's.
#   web-data.sh DATA_DIR SETTINGS OUT_DIR
set -euo pipefail
data="$1"
settings="$2"
out="$3"
packager=/usr/share/emscripten/tools/file_packager.py
stage="$out/.stage"
rm -rf "$stage"
mkdir -p "$stage" "$out"
cp -r "$data/." "$stage/"
cp "$settings" "$stage/settings.json"
# The desktop's tiled copies of the sheets (its own renderer's format): the page decodes the
# sheets' PNG files, so they would only add to every first visit's download.
find "$stage" -name '*.tiles' -delete
# Quality 3 keeps the synthesised sounds clean at about 110 kbit/s.
find "$stage" -name '*.wav' -print0 | while IFS= read -r -d '' wav; do
  oggenc -Q -q 3 -o "${wav%.wav}.ogg" "$wav"
  rm "$wav"
done
pack() { # name, then file_packager's --preload entries
  local name="$1"
  shift
  local said
  # It always reminds to link with -sFORCE_FILESYSTEM (done); shown only when it fails.
  if ! said=$(cd "$stage" && python3 "$packager" "$out/$name.data" --preload "$@" --js-output="$out/$name.data.js" \
              --no-node 2>&1 >/dev/null); then
    echo "$said" >&2
    return 1
  fi
}
pack shell "shell@/data/shell" "settings.json@/data/settings.json"
for dir in "$stage"/recipes/*/; do
  id="$(basename "$dir")"
  pack "$id" "recipes/$id@/data/recipes/$id"
done
rm -rf "$stage"
