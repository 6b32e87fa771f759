#!/usr/bin/env bash
# Includes run one way only: a folder may not include from the folders listed after it. The
# engine knows nothing of the game; the game nothing of the window or the command; the
# vocabulary is the game's floor; the heroine and the enemies sit below the levels and menus,
# and the menus below the levels.
set -uo pipefail
src=${1:?usage: include_layers.sh SOURCE_DIR}
cd "$src" || exit 2

rules=(
  "engine            game/ app/ frontend/ SDL GL/ imgui"
  "game              app/ frontend/ SDL GL/ imgui"
  "game/vocabulary   game/heroine/ game/enemies/ game/levels/ game/menus/"
  "game/heroine      game/levels/ game/menus/"
  "game/enemies      game/levels/ game/menus/"
  "game/menus        game/levels/"
  "frontend/editor   game/ app/ SDL GL/ imgui"
)

broken=0
for rule in "${rules[@]}"; do
  read -r folder forbidden <<< "$rule"
  [ -d "$folder" ] || { echo "FAIL: no folder $folder"; exit 1; }
  for f in $forbidden; do
    hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]$f" "$folder" --include='*.h' --include='*.cpp')
    if [ -n "$hits" ]; then
      echo "$folder may not include $f:"
      echo "$hits"
      broken=1
    fi
  done
done
[ $broken -eq 0 ] && echo "every include runs the right way"
exit $broken
