#!/usr/bin/env bash
# How the desktop knows the built window: under X (Xvfb) its WM_CLASS is "beadlore2",
# "Beadlore", the StartupWMClass of its menu entry; under Wayland (weston's headless backend,
# Qt's Wayland platform) the compositor receives the app id "beadlore", the entry's name. A
# copy of the program runs in a temporary folder, where it keeps its catalog files.
set -euo pipefail

if [ "${1:-}" = "--in-x" ]; then
  program=$2
  "$program" >/dev/null 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  window=$(timeout 60 xdotool search --sync --name '^Beadlore V2\.0$' | head -n 1) ||
    { echo "FAIL: no window under X"; exit 1; }
  class=$(xprop -id "$window" WM_CLASS)
  [ "$class" = 'WM_CLASS(STRING) = "beadlore2", "Beadlore"' ] || { echo "FAIL: $class"; exit 1; }
  exit 0
fi

program=$1
work=$(mktemp -d)
weston=""
cleanup() {
  [ -n "$weston" ] && kill "$weston" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$program" "$work/"
copy=$work/$(basename "$program")

xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" --in-x "$copy"

# Weston logs every request of its clients with the proto scope.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --socket=beadlore-test --idle-time=0 \
  --logger-scopes=proto --log="$work/weston.log" >"$work/weston.out" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/beadlore-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/beadlore-test" ] || { cat "$work/weston.out"; echo "FAIL: weston did not start"; exit 1; }
env -u DISPLAY WAYLAND_DISPLAY=beadlore-test QT_QPA_PLATFORM=wayland "$copy" >"$work/app.out" 2>&1 &
app=$!
for _ in $(seq 300); do grep -q 'set_app_id' "$work/weston.log" 2>/dev/null && break; sleep 0.1; done
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
ids=$(grep -o 'xdg_toplevel@[0-9]*\.set_app_id("[^"]*")' "$work/weston.log" | sed 's/.*("\(.*\)")/\1/' | sort -u)
[ "$ids" = beadlore ] || { cat "$work/app.out"; echo "FAIL: app ids '$ids'"; exit 1; }
echo "2 passed, 0 failed"
