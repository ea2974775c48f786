#!/usr/bin/env bash
# Renders the store screenshots of the desktop package through the automation driver:
# a first launch agreed to, the menu, then recipe 1's title screen.
# Usage: tools/screenshots/render.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build}"
out="${2:-$root/packaging/screenshots}"
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
answers=$(printf '%s\n' \
  '{"cmd":"advance","ms":500}' \
  '{"cmd":"tap","path":"mv_terms.btnAgree"}' \
  '{"cmd":"advance","ms":12000}' \
  '{"cmd":"settle","timeout_ms":2000}' \
  '{"cmd":"advance","ms":3000}' \
  "{\"cmd\":\"screenshot\",\"path\":\"$out/menu.png\"}" \
  '{"cmd":"tap","path":"mv1"}' \
  '{"cmd":"advance","ms":1500}' \
  '{"cmd":"settle","timeout_ms":5000}' \
  '{"cmd":"advance","ms":4000}' \
  "{\"cmd\":\"screenshot\",\"path\":\"$out/recipe1-title.png\"}" \
  '{"cmd":"quit"}' | "$build/bin/dulcora" --drive --data-dir "$data")
if grep -q '"ok":false' <<<"$answers"; then
  echo "render.sh: the driver refused a step:" >&2
  grep '"ok":false' <<<"$answers" >&2
  exit 1
fi
echo "screenshots in $out"
