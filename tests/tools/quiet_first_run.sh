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
# A sound driver named that does not exist is no sound device either.
SDL_AUDIODRIVER=no-such-driver xvfb-run -a -n $((100 + $$ % 800)) "$rodaz" play --scene NewMainMenu \
  --save :memory: --frames 30 >"$tmp/out" 2>"$tmp/err" || fail "play with an unknown sound driver failed"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "with an unknown sound driver stderr is not one line"
grep -q "^rodaz play: no sound device .*so the game plays silent$" "$tmp/err" || fail "no line saying it plays silent"

# A damaged font beside the data is passed over with one line naming it; the window still opens.
cp -r "$(dirname "$0")/../../data" "$tmp/gamedata"
mkdir -p "$tmp/gamedata/fonts"
head -c 51200 "$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || echo /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)" \
  >"$tmp/gamedata/fonts/DejaVuSans.ttf"
SDL_AUDIODRIVER=dummy xvfb-run -a -n $((100 + $$ % 800)) "$rodaz" --data "$tmp/gamedata" play --scene NewMainMenu \
  --save :memory: --screenshot "$tmp/shot.png" --frames 2 >"$tmp/out" 2>"$tmp/err" || fail "play with a damaged font failed"
[ -s "$tmp/shot.png" ] || fail "no first frame with a damaged font"
[ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "with a damaged font stderr is not one line"
grep -q "^rodaz play: font '$tmp/gamedata/fonts/DejaVuSans.ttf' passed over: " "$tmp/err" || fail "no line naming the font"
echo "one line without a display, one line without sound, one line for a damaged font"
