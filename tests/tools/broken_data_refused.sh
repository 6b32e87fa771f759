#!/usr/bin/env bash
# `rodaz play` on a data folder with one broken scene names the file and refuses to start;
# `rodaz save show` and `rodaz save reset` work on a real save file.
set -uo pipefail
rodaz=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$data" "$work/data"
echo '{ "objects": [ { "name": "A", "components": [ { "type": "NoSuchThing" } ] } ] }' > "$work/data/scenes/Lvl3.json"
out=$("$rodaz" --data "$work/data" play --save "$work/save.db" 2>&1)
rc=$?
echo "$out" | tail -n 3
[ $rc -ne 0 ] || { echo "play started on broken data"; exit 1; }
echo "$out" | grep -q "Lvl3.json" || { echo "the message does not name the file"; exit 1; }
[ ! -e "$work/save.db" ] || [ "$(sqlite3 "$work/save.db" 'select count(*) from store' 2>/dev/null || echo 0)" = 0 ] \
  || { echo "the save was touched"; exit 1; }

# The save commands on a real file.
"$rodaz" autoplay --from Lvl1 --until Lvl1Interlude --save "$work/real.db" > /dev/null || { echo "autoplay failed"; exit 1; }
shown=$("$rodaz" save show --save "$work/real.db")
echo "$shown"
echo "$shown" | grep -q "^Level = 1$" || { echo "save show misses the level"; exit 1; }
"$rodaz" save reset --save "$work/real.db" > /dev/null || exit 1
[ "$("$rodaz" save show --save "$work/real.db" | grep -c ' = ')" = 0 ] || { echo "save reset left values"; exit 1; }
