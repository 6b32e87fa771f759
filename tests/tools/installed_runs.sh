#!/usr/bin/env bash
# The game as a player installs it: the Debian package unpacked into a temporary root (or, where
# the packaging tools are missing, `cmake --install` to a temporary prefix), moved elsewhere, and
# run from a folder of its own. It must find the data it carries, not the tree it was built from.
set -euo pipefail
build=$1
scenario=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null &&
  command -v file >/dev/null; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; exit 1; }
  deb=$(ls "$tmp"/pkg/*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "package $(basename "$deb"), depends: $depends"
  dpkg-deb -x "$deb" "$tmp/root"
  # Every library the binary links comes from a package it depends on.
  for so in $(readelf -d "$tmp/root/usr/games/rodaz" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # awk reads to the end: leaving early would kill ldconfig with a broken pipe, failing the pipeline.
    path=$(ldconfig -p | awk -v so="$so" '$1 == so && !found { print $NF; found = 1 }')
    pkg=""
    for p in "$path" "$(realpath "$path")" "${path#/usr}" "/usr$path"; do
      pkg=$(dpkg -S "$p" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') && [ -n "$pkg" ] && break
    done
    [ -n "$pkg" ] || { echo "no package owns $so ($path)"; exit 1; }
    [[ $depends == *"$pkg"* ]] || { echo "the package does not depend on $pkg, which has $so"; exit 1; }
  done
  # SDL opens OpenGL at run time: the window needs it though the binary does not link it.
  if readelf -d "$tmp/root/usr/games/rodaz" | grep 'libSDL2' >/dev/null; then
    [[ $depends == *libgl1* ]] || { echo "the package does not depend on libgl1"; exit 1; }
  fi
  prefix=usr bin=games/rodaz
else
  echo "skipped: the package itself (dpkg-deb, dpkg-shlibdeps or file is missing; scripts/setup installs them); testing cmake --install instead"
  cmake --install "$build" --prefix "$tmp/root/opt/rodaz" >/dev/null
  prefix=opt/rodaz bin=bin/rodaz
fi

# Installed somewhere, then moved: the binary finds its data relative to itself.
for f in $bin share/rodaz/build.json share/applications/rodaz.desktop share/icons/hicolor/scalable/apps/rodaz.svg; do
  [ -e "$tmp/root/$prefix/$f" ] || { echo "not installed: $prefix/$f"; exit 1; }
done
mkdir -p "$tmp/moved"
mv "$tmp/root/$prefix" "$tmp/moved/game"
game=$tmp/moved/game
mkdir -p "$tmp/elsewhere"
cp "$scenario" "$tmp/elsewhere/scenario.json"
cd "$tmp/elsewhere"
unset RODAZ_DATA
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data

"$game/$bin" --version | grep -E '^rodaz [0-9]+\.[0-9]+\.[0-9]+, save schema [0-9]+$'
out=$("$game/$bin" check)
echo "$out"
[[ $out == "data: all files are valid ($game/share/rodaz)" ]] ||
  { echo "rodaz check did not use the installed data"; exit 1; }
"$game/$bin" run scenario.json --quiet | tail -n 1 | grep -x '[0-9]* passed, 0 failed'
# --data still wins over the installed folder.
if "$game/$bin" --data "$tmp/nothing" check >"$tmp/nodata.log" 2>&1; then
  echo "--data of a missing folder was not used"; exit 1
fi
grep -q "$tmp/nothing" "$tmp/nodata.log" || { cat "$tmp/nodata.log"; exit 1; }
echo "the installed game runs from $game"
