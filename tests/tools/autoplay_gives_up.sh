#!/usr/bin/env bash
# A level nobody can finish: the bot names it and fails instead of running forever.
set -uo pipefail
rodaz=$1
out=$("$rodaz" autoplay --from ArenaImpossible --until Lvl1Interlude --minutes-per-scene 1)
rc=$?
echo "$out"
[ $rc -ne 0 ] && echo "$out" | grep -q "could not finish 'ArenaImpossible'"
