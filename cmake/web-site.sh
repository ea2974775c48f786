#!/usr/bin/env bash
# Lays out the site the browser loads: the program, the data packages, the page, its
# manifest and service worker, with the recipe list and the build's file list filled in.
# The page itself is listed as "./" (its start address) only, so it is kept once.
#   web-site.sh PROGRAM_DIR PACKAGES_DIR PAGE_DIR ICONS_DIR SITE_DIR
set -euo pipefail
bin="$1"
packages="$2"
page="$3"
icons="$4"
site="$5"
rm -rf "$site.new"
mkdir -p "$site.new"
cp "$bin/dulcora.js" "$bin/dulcora.wasm" "$site.new/"
cp "$packages"/*.data "$packages"/*.data.js "$site.new/"
cp "$page/page.js" "$page/decode.js" "$page/manifest.webmanifest" "$icons"/* "$site.new/"
recipes=$(cd "$packages" && ls *.data | sed 's/\.data$//' | grep -v '^shell$' | sed 's/.*/"&"/' | paste -sd, -)
sed "s|@RECIPES@|[$recipes]|" "$page/index.html" > "$site.new/index.html"
files=$(cd "$site.new" && ls | grep -vx index.html | sed 's/.*/"&"/' | paste -sd, -)
version=$(cd "$site.new" && cat $(ls) | sha256sum | cut -c1-16)
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|[\"./\",$files]|" "$page/sw.js" > "$site.new/sw.js"
rm -rf "$site"
mv "$site.new" "$site"
