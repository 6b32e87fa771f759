#!/usr/bin/env bash
# Two bot runs with one seed print the very same log and state; another seed plays differently
# and still gets there.
set -euo pipefail
rodaz=$1
shift
a=$("$rodaz" autoplay --log --seed 3 "$@")
b=$("$rodaz" autoplay --log --seed 3 "$@")
c=$("$rodaz" autoplay --log --seed 4 "$@")
if [ "$a" != "$b" ]; then
  echo "two runs with seed 3 differ:"
  diff <(echo "$a") <(echo "$b") | head -20
  exit 1
fi
hash() { echo "$1" | grep '^state hash'; }
echo "seed 3: $(hash "$a")"
echo "seed 4: $(hash "$c")"
[ "$(hash "$a")" != "$(hash "$c")" ] || { echo "seeds 3 and 4 gave the same run"; exit 1; }
echo "$c" | grep -q "reached its goal" || { echo "seed 4 did not get there"; exit 1; }
