#!/usr/bin/env bash
# A first `rodaz play` on a machine without a display, or without a sound device, says in one
# line what the game does instead and prints nothing else on stderr; --verbose lets the
# libraries' own messages through.
set -euo pipefail
rodaz=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "$1"; echo "--- stderr:"; cat "$tmp/err"; exit 1; }

# No display at all, no runtime folder: the bot plays level 1 instead.
env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER HOME="$tmp" XDG_DATA_HOME="$tmp/data" \
  "$rodaz" play >"$tmp/out" 2>"$tmp/err" || fail "play without a display failed"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "without a display stderr is not one line"
grep -q "^rodaz play: no display .*the bot plays level 1" "$tmp/err" || fail "no line saying what it does"
grep -q "reached its goal in 'Lvl1Interlude'" "$tmp/out" || fail "the bot did not play level 1"

if ! command -v xvfb-run >/dev/null; then
  echo "skipped: the sound part (xvfb-run is missing; package xvfb)"
  exit 0
fi
# A display but no sound card: ALSA asked for a card that is not there prints its own errors.
silent() {
  SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 xvfb-run -a -n $((100 + $$ % 800)) "$rodaz" play --scene NewMainMenu \
    --save :memory: --frames 30 "$@" >"$tmp/out" 2>"$tmp/err"
}
silent || fail "play without a sound device failed"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "without a sound device stderr is not one line"
grep -q "^rodaz play: no sound device .*so the game plays silent$" "$tmp/err" || fail "no line saying it plays silent"
silent --verbose || fail "play --verbose without a sound device failed"
grep -q "^ALSA lib" "$tmp/err" || fail "--verbose does not show the sound library's messages"
grep -q "so the game plays silent" "$tmp/err" || fail "--verbose lost the game's own line"
echo "one line without a display, one line without sound"
