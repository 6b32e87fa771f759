#!/usr/bin/env bash
# The unattended checks must be able to fail: with every animator file gone, the monkey reports
# error lines as broken rules and the bot counts them and fails, and a soak that plays too little
# of its scene fails too. And a monkey run, scene reloads and forced advert failures included,
# replays from its recording to the same state.
set -uo pipefail
rodaz=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$data" "$work/data"
rm -f "$work/data/animators/"*.json

out=$("$rodaz" --data "$work/data" monkey Lvl1 --minutes 1 --seed 4 2>&1)
rc=$?
echo "$out" | tail -n 2
[ $rc -eq 1 ] || fail "the monkey exited $rc on data with no animators"
grep -q "^BROKEN .*error line: .*animators" <<< "$out" || fail "the monkey did not report the error lines"

out=$("$rodaz" --data "$work/data" autoplay --from Lvl1 --until Lvl1Interlude --minutes-per-scene 2 --save "$work/bot.db" 2>&1)
rc=$?
echo "$out" | tail -n 3
[ $rc -ne 0 ] || fail "the bot passed on data with no animators"
grep -Eq ", [1-9][0-9]* error lines$" <<< "$out" || fail "the bot counted no error lines"

# A soak that plays too little of its scene is a broken rule.
out=$("$rodaz" --data "$data" monkey Loading --minutes 1 --seed 12 --min-played 0.5 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "the monkey exited $rc on a loading screen it barely played"
grep -q "^BROKEN .*played only .*Loading" <<< "$out" || fail "the monkey did not report the low share"

# Half a minute of play is said as such, not rounded to none.
out=$("$rodaz" --data "$data" monkey Loading --minutes 0.5 --seed 12 2>&1)
grep -q "^monkey: Loading, seed 12, 0.5 min of play:" <<< "$out" || { echo "$out" | tail -n 2; fail "the monkey miscounted half a minute"; }

# Seeds and scenes whose runs leave the scene, fail adverts and come back.
for run in "NewLevelSelection 2" "Lvl1 3" "Loading 12"; do
  set -- $run
  out=$("$rodaz" --data "$data" monkey "$1" --minutes 3 --seed "$2" --record "$work/run.json" 2>&1)
  rc=$?
  [ $rc -eq 0 ] || { echo "$out" | tail -n 5; fail "monkey $1 failed"; }
  grep -q '"load"' "$work/run.json" || fail "monkey $1 recorded no return to its scene"
  recorded=$(grep '^state hash' <<< "$out")
  replayed=$("$rodaz" --data "$data" replay "$work/run.json" 2>&1 | grep '^state hash')
  echo "$1: monkey $recorded, replay $replayed"
  [ -n "$recorded" ] && [ "$recorded" = "$replayed" ] || fail "monkey $1 does not replay to the same state"
done
grep -q '"failNext"' "$work/run.json" || echo "note: the last run forced no advert failure"
echo ok
