#!/usr/bin/env bash
# Installs the build into a scratch DESTDIR, checks the desktop entry, icons and AppStream
# data, then runs the installed program headless (no --assets) to the menu.
set -euo pipefail
build="$1"
id="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/usr"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$root/bin/dulcora" ] || fail "bin/dulcora is not installed"
[ -f "$root/share/dulcora/shell/shell.json" ] || fail "the art is not in share/dulcora"
[ -f "$root/share/dulcora/settings.json" ] || fail "the default settings are not in share/dulcora"
[ -x "$root/bin/dulcora-gl-check" ] || fail "bin/dulcora-gl-check, which names the OpenGL for --renderer auto, is not installed"
[ -x "$root/bin/dulcora-web" ] || fail "bin/dulcora-web, which makes the game's web requests, is not installed"
# Each sheet's packed tiles travel with it, no older than the sheet (or the game decodes it).
for png in "$root"/share/dulcora/shell/*.atlas*.png; do
  tiles="${png%.png}.tiles"
  [ -f "$tiles" ] || fail "$(basename "$png") has no packed tiles beside it"
  [ ! "$tiles" -ot "$png" ] || fail "$(basename "$tiles") is older than its sheet"
done
for size in 16 32 48 64 128 256 512; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$icon")"
done
[ -f "$root/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
# Every installed program has its manual page (lintian warns of one that has none).
for program in "$root"/bin/*; do
  name="$(basename "$program")"
  page="$root/share/man/man6/$name.6.gz"
  [ -f "$page" ] || fail "$name has no manual page"
  zcat "$page" | grep -q "^\.TH $(tr a-z A-Z <<<"$name") 6" || fail "$name's manual page has no title line"
done
desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop entry"
grep -q "^Icon=$id$" "$root/share/applications/$id.desktop" || fail "the desktop entry names another icon"
appstreamcli validate --no-net --explain "$root/share/metainfo/$id.metainfo.xml" || fail "AppStream data"

# The installed program, run from elsewhere, finds its art relative to itself.
store="$stage/store"
cd "$stage"
answers=$(printf '%s\n' \
  '{"cmd":"advance","ms":500}' \
  '{"cmd":"tap","path":"mv_terms.btnAgree"}' \
  '{"cmd":"advance","ms":12000}' \
  '{"cmd":"settle","timeout_ms":120000}' \
  '{"cmd":"advance","ms":3000}' \
  '{"cmd":"state"}' \
  '{"cmd":"quit"}' | "$root/bin/dulcora" --drive --data-dir "$store")
if grep -q '"ok":false' <<<"$answers"; then fail "driver: $(grep '"ok":false' <<<"$answers")"; fi
grep '"analytics":\["Menu"\]' <<<"$answers" | grep -q '"screen":"home"' || fail "the installed game did not reach the menu: $answers"
echo "installed game reached the menu"
