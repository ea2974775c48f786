#!/usr/bin/env bash
# The game as shipped (config/settings.json, no promotion server) asks nothing of the network
# from its start through the splash to the menu, and its splash ends at the 3.5 s minimum.
# The real program runs under strace twice: headless under the driver (which also reads back
# the splash's length and where the game is), and in the window on SDL's dummy drivers on the
# real clock. Any socket other than a local (AF_UNIX) one, any connection or datagram to a
# network address, and any reading of the resolver's files counts as a network request.
#   no_network_at_start.sh BUILD_DIR
set -euo pipefail
build="$1"
game="$build/bin/dulcora"
if ! command -v strace >/dev/null; then
  echo "strace is missing: install the packages in scripts/packages.txt" >&2
  exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Agreed before, so the consent notice does not hold the start.
mkdir -p "$work/store"
echo '{"agree_privacy": 1}' >"$work/store/dulcora.json"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# What in a trace is a network request; prints the offending lines.
network_calls() {
  grep -E 'socket\((AF_INET|AF_INET6|AF_PACKET|AF_NETLINK, [^,]*, NETLINK_ROUTE)|connect\([0-9]+, \{sa_family=AF_INET|sendto\([0-9]+, .*sa_family=AF_INET|sendmsg\([0-9]+, \{msg_name=\{sa_family=AF_INET|open(at)?\(.*"/etc/(resolv\.conf|hosts|gai\.conf)"' "$1" || true
}

fail=0
# 1. Headless, under the driver: 3.4 s into the splash it is still on; at 8 s the menu is
# there, the splash counted 3500 ms and the game's own web records are empty.
splash_start_ms=1000
cat >"$work/commands" <<EOF
{"cmd":"advance","ms":$((splash_start_ms))}
{"cmd":"fields"}
{"cmd":"advance","ms":7000}
{"cmd":"fields"}
{"cmd":"query","path":"mv1"}
{"cmd":"state"}
{"cmd":"quit"}
EOF
strace -f -qq -o "$work/drive.trace" -e trace=socket,connect,sendto,sendmsg,open,openat \
  "$game" --drive --data-dir "$work/store" <"$work/commands" >"$work/answers"
python3 - "$work/answers" <<'EOF' || fail=1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
early, late, menu, state = lines[1], lines[3], lines[4], lines[5]
problems = []
if early["shell"]["waitSec"] >= 3500 or early["shell"]["screen"] != "home":
    problems.append(f"not on the splash 1 s in: {early['shell']}")
if late["shell"]["waitSec"] != 3500:
    problems.append(f"the splash counted {late['shell']['waitSec']} ms, not 3500")
if not (menu.get("exists") and menu.get("onStage")):
    problems.append(f"no menu 8 s in: {menu}")
if state["web"]:
    problems.append(f"web requests: {state['web']}")
for p in problems:
    print("driver:", p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
if calls=$(network_calls "$work/drive.trace") && [ -n "$calls" ]; then
  echo "the driver's run touched the network:" >&2
  echo "$calls" >&2
  fail=1
fi

# 2. The window program on the real clock, through the splash (3.5 s, then a 1.4 s fade) to
# the menu, then asked to stop.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  strace -f -qq -o "$work/window.trace" -e trace=socket,connect,sendto,sendmsg,open,openat \
  timeout -s TERM 8 "$game" --data-dir "$work/store" >/dev/null 2>"$work/window.err" || true
if ! grep -q 'open.*data/shell' "$work/window.trace"; then
  echo "the window program did not start:" >&2
  cat "$work/window.err" >&2
  fail=1
fi
if calls=$(network_calls "$work/window.trace") && [ -n "$calls" ]; then
  echo "the window program touched the network:" >&2
  echo "$calls" >&2
  fail=1
fi
exit "$fail"
