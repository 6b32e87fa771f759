#!/usr/bin/env bash
# A table of hostile data copies, one fault each: `rodaz check` must name it (exit 1, never a
# crash), and `rodaz play` must refuse to start with a message instead of aborting.
set -uo pipefail
rodaz=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0

# name | what the message must contain | shell that breaks the copy in "$d"
cases=(
  "scene that is a loop of links|Too many levels of symbolic links|rm \$d/scenes/Lvl2.json; ln -s Lvl2.json \$d/scenes/Lvl2.json"
  "two scenes linked to each other|symbolic links|rm \$d/scenes/Lvl3.json; ln -s Loop.json \$d/scenes/Lvl3.json; ln -s Lvl3.json \$d/scenes/Loop.json"
  "empty build order|the build order is empty|echo '{ \"scenes\": [] }' > \$d/build.json"
  "settings missing|settings.json|rm \$d/settings.json"
  "setting not a web address|TsrStorePage|sed -i 's#https://play.google.com/store/apps/details?id=com.rodaz.tsr#file:///etc/passwd#' \$d/settings.json"
  "unknown setting|unknown setting|echo '{ \"KarvashStorePage\": \"https://a.b\", \"TsrStorePage\": \"https://a.b\", \"TsrStorPage\": 1 }' > \$d/settings.json"
  "scene number past the build order|scene 99 is not in the build order|sed -i 's/\"SceneNumber\": 15/\"SceneNumber\": 99/' \$d/scenes/*.json"
  "ground of size 0|Ground: size|sed -i 's/\"size\": \[60, 0, 60\]/\"size\": [0, 0, 60]/' \$d/scenes/ArenaBlockers.json"
  "ground of size 1e308|out of range|sed -i 's/\"size\": \[60, 0, 60\]/\"size\": [1e308, 0, 60]/' \$d/scenes/ArenaBlockers.json"
  "scene padded to 50 MB with zeros|is 52428800 bytes, more than a data file may hold (4194304 bytes|truncate -s 50M \$d/scenes/Lvl4.json"
  "scene that never ends|Lvl5.json: holds more than 4194304 bytes|rm \$d/scenes/Lvl5.json; ln -s /dev/zero \$d/scenes/Lvl5.json"
  "build order naming a scene twice|scene 'Lvl2' is named twice|sed -i '0,/\"Lvl2\",/s//\"Lvl2\", \"Lvl2\",/' \$d/build.json"
  "script name holding a NUL|object 'FlowChart1': Flowchart.script: 'Lvl1First\\x00x' is not a plain name|sed -i 's/\"script\": \"Lvl1First\"/\"script\": \"Lvl1First\\\\u0000x\"/' \$d/scenes/ArenaLvl1Tour.json"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name says breakit <<< "$c"
  d="$work/data"
  rm -rf "$d"
  cp -r "$data" "$d"
  eval "$breakit"
  out=$("$rodaz" --data "$d" check 2>&1)
  rc=$?
  if [ $rc -ne 1 ] || ! grep -qF -- "$says" <<< "$out"; then
    echo "FAIL $name: check exited $rc and said:"; echo "$out" | tail -n 5; fails=$((fails + 1)); continue
  fi
  out=$(SDL_VIDEODRIVER=dummy "$rodaz" --data "$d" play --save "$work/save.db" --frames 1 2>&1)
  rc=$?
  if [ $rc -eq 0 ] || [ $rc -gt 2 ]; then
    echo "FAIL $name: play exited $rc:"; echo "$out" | tail -n 5; fails=$((fails + 1)); continue
  fi
  echo "ok   $name"
done
# The limit is a setting: a larger one lets the 50 MB scene be read, and refused for what it holds.
d="$work/data"; rm -rf "$d"; cp -r "$data" "$d"; head -c 52428800 /dev/zero > "$d/scenes/Lvl4.json"
out=$("$rodaz" --data "$d" --max-data-size 64MB check 2>&1)
if grep -q "more than a data file may hold" <<< "$out" || ! grep -q "Lvl4.json:1:1: a NUL byte" <<< "$out"; then
  echo "FAIL --max-data-size 64MB:"; echo "$out" | tail -n 5; fails=$((fails + 1))
else
  echo "ok   a larger limit set with --max-data-size"
fi
[ $fails -eq 0 ]
