#!/usr/bin/env bash
# A display that goes away under a playing window ends the game with the game's own line, not the
# display library's, and the save holds what it held.
set -uo pipefail
rodaz=$1
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is missing (package xvfb)"; exit 0; }
tmp=$(mktemp -d)
xvfb=
game=
trap '[ -n "$game" ] && kill -9 $game 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $1"; echo "--- stderr:"; cat "$tmp/err" 2>/dev/null; exit 1; }
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" XDG_DATA_HOME="$tmp/data"

save="$tmp/save.db"
"$rodaz" autoplay --from Lvl1 --until Lvl1Interlude --save "$save" >/dev/null 2>&1 || fail "the bot made no save"
before=$("$rodaz" save show --save "$save") || fail "the save cannot be read"

# A display of its own, on a number the server finds free.
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
n=$(head -n 1 "$tmp/display")
[ -n "$n" ] || fail "Xvfb did not start"
DISPLAY=":$n" SDL_AUDIODRIVER=dummy "$rodaz" play --scene NewMainMenu --save "$save" >"$tmp/out" 2>"$tmp/err" &
game=$!
sleep 4 # the window stands and plays
kill -0 $game 2>/dev/null || fail "the game did not start"
kill $xvfb
wait $xvfb 2>/dev/null
xvfb=
for _ in $(seq 100); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
kill -0 $game 2>/dev/null && fail "the game went on without its display"
wait $game
rc=$?
game=
[ $rc -ne 0 ] && [ $rc -lt 128 ] || fail "it ended with status $rc"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "stderr is not one line"
grep -q "^rodaz play: the display went away, so the game ends; everything it saved is kept$" "$tmp/err" ||
  fail "the line is not the game's own"
after=$("$rodaz" save show --save "$save") || fail "the save cannot be read after"
[ "$before" = "$after" ] || fail "the save changed: $before / $after"
echo "the display went away: one line of the game's own, the save as it was"
