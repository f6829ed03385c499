#!/usr/bin/env bash
# The built program in a real X session: a copy of it in a temporary folder, started under
# Xvfb with a window manager, its window found by its title, clicked with real X input
# (Start, then two board cells, at least one of them free), closed through the window
# manager. It must exit with status 0, print nothing on standard error but Qt's own start-up
# notices, and leave the two catalog files beside it.
set -euo pipefail

if [ "${1:-}" != "--in-session" ]; then
  program=$1
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$program" "$work/"
  xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" --in-session "$work/$(basename "$program")"
  exit
fi

program=$2
folder=$(dirname "$program")
fail() { echo "FAIL: $*"; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Whatever fails, nothing started here outlives the test: a program left running would hold
# the test runner's output open and stall it.
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 50); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

"$program" 2>"$folder/stderr.txt" &
pid=$!
trap 'kill "$pid" "$wm" 2>/dev/null || true' EXIT
window=$(timeout 60 xdotool search --sync --name '^Beadlore V2\.0$' | head -n 1) ||
  fail "no window titled 'Beadlore V2.0' appeared"
for _ in $(seq 300); do [ -s "$folder/Positionssorted.str" ] && break; sleep 0.1; done
sleep 0.5

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.4; }
click 76 188  # "Start  a manual game": the machine makes move 1
click 37 37   # cell 1; if the machine took it, this only beeps
click 77 37   # cell 2: free now if cell 1 held the machine's mark
kill -0 "$pid" 2>/dev/null || fail "the program ended while it was being played"

wmctrl -i -c "$window"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the program did not end when its window closed"; }
wait "$pid" && status=0 || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"

unexpected=$(grep -v -E '^(QStandardPaths: |qt\.qpa\.)' "$folder/stderr.txt" || true)
[ -z "$unexpected" ] || fail "unexpected standard error output: $unexpected"
for name in Positions.str Positionssorted.str; do
  [ "$(stat -c %s "$folder/$name")" -eq 3344 ] || fail "$name is not 304 lines of 11 bytes"
done
cmp -s "$folder/Positions.str" "$folder/Positionssorted.str" || fail "the catalog files differ"
echo "1 passed, 0 failed"
