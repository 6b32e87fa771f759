#!/usr/bin/env bash
# Records a bot's run, plays the recording back, and compares the game's log and the final state.
set -euo pipefail
rodaz=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$rodaz" autoplay --log "$@" --record "$dir/run.json" > "$dir/recorded.txt"
"$rodaz" replay "$dir/run.json" > "$dir/replayed.txt"
# The bot's own progress lines and summaries are not the game's log.
grep -v '^\[ *[0-9.]* s\] \|^autoplay \|^state hash' "$dir/recorded.txt" > "$dir/recorded.log" || true
grep -v '^replayed \|^state hash' "$dir/replayed.txt" > "$dir/replayed.log" || true
[ -s "$dir/recorded.log" ] || { echo "the recorded run logged nothing"; exit 1; }
if ! diff "$dir/recorded.log" "$dir/replayed.log" > "$dir/diff.txt"; then
  echo "the replay logs differently:"
  head -20 "$dir/diff.txt"
  exit 1
fi
first=$(grep '^state hash' "$dir/recorded.txt")
second=$(grep '^state hash' "$dir/replayed.txt")
echo "recorded: $first ($(wc -l < "$dir/recorded.log") log lines)"
echo "replayed: $second"
[ "$first" = "$second" ]
