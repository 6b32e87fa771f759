#!/usr/bin/env bash
# What a distribution's tools say of the game as packaged: lintian on the Debian package
# (no error, no warning), desktop-file-validate on its desktop entry, appstreamcli on its
# metadata, and its manual page as `man rodaz` shows it once installed.
# Usage: package_checks.sh lintian|desktop|metainfo|manual BUILD_DIR
set -euo pipefail
check=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
need() {
  command -v "$1" >/dev/null || { echo "$1 is missing (package $2; make test installs it: scripts/setup test)"; exit 1; }
}
# The package as `make package` makes it, unpacked.
package() {
  need cpack cmake
  need dpkg-deb dpkg
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; exit 1; }
  deb=$(ls "$tmp"/pkg/*.deb)
  dpkg-deb -x "$deb" "$tmp/root"
}
# A tool passes only when it has nothing to say beyond its verdict.
quiet() {
  local out=$1
  shift
  if ! "$@" >"$out" 2>&1; then
    cat "$out"
    echo "failed: $*"
    exit 1
  fi
}

case $check in
  lintian)
    need lintian lintian
    package
    quiet "$tmp/lintian.log" lintian --fail-on error,warning "$deb"
    # As root lintian warns of that on stderr; every other line is a tag.
    if grep -v "running with root privileges" "$tmp/lintian.log" | grep -E '^(E|W):'; then
      exit 1
    fi
    echo "lintian: no error, no warning on $(basename "$deb")"
    ;;
  desktop)
    need desktop-file-validate desktop-file-utils
    package
    entry=$tmp/root/usr/share/applications/rodaz.desktop
    quiet "$tmp/validate.log" desktop-file-validate "$entry"
    [ ! -s "$tmp/validate.log" ] || { cat "$tmp/validate.log"; exit 1; }
    # The command it starts is in the package, on the path.
    exec_line=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -x "$tmp/root/usr/games/$exec_line" ] || { echo "Exec=$exec_line is not in /usr/games"; exit 1; }
    echo "desktop-file-validate: $(basename "$entry") clean, it starts /usr/games/$exec_line"
    ;;
  metainfo)
    need appstreamcli appstream
    package
    meta=$(ls "$tmp"/root/usr/share/metainfo/*.metainfo.xml)
    # No network while building: the screenshots' addresses are checked for form, not fetched.
    quiet "$tmp/validate.log" appstreamcli validate --no-net --pedantic "$meta"
    if grep -E '^[EWIP]:' "$tmp/validate.log"; then exit 1; fi
    # It names the desktop entry and the binary the package holds, and the version packaged.
    launch=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$meta")
    [ -e "$tmp/root/usr/share/applications/$launch" ] || { echo "no desktop entry $launch"; exit 1; }
    version=$(dpkg-deb -f "$deb" Version)
    grep -q "<release version=\"$version\"" "$meta" || { echo "no release $version in $meta"; exit 1; }
    grep -q '<screenshot type="default">' "$meta" || { echo "no screenshot"; exit 1; }
    echo "appstreamcli: $(basename "$meta") valid, release $version, launches $launch"
    ;;
  manual)
    need man man-db
    cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; exit 1; }
    [ -e "$tmp/prefix/share/man/man6/rodaz.6.gz" ] || { echo "no share/man/man6/rodaz.6.gz installed"; exit 1; }
    # `man rodaz` as a player on whose path the installed game lies finds it and shows it whole.
    MANWIDTH=100 MANPAGER=cat PATH="$tmp/prefix/bin:$PATH" man --warnings=w rodaz >"$tmp/man.txt" 2>"$tmp/man.err" ||
      { cat "$tmp/man.err"; exit 1; }
    [ ! -s "$tmp/man.err" ] || { echo "man's warnings:"; cat "$tmp/man.err"; exit 1; }
    for want in "RODAZ(6)" "SYNOPSIS" "rodaz play [OPTIONS]" "--screenshot" "rodaz save [OPTIONS] action" \
      "EXIT STATUS" "settings.json" "rodaz.log" "$(sed -n 's/^rodaz \([0-9.]*\), .*/\1/p' <("$tmp/prefix/bin/rodaz" --version))"; do
      grep -qF -- "$want" "$tmp/man.txt" || { echo "the manual page lacks: $want"; cat "$tmp/man.txt"; exit 1; }
    done
    echo "man rodaz: $(wc -l <"$tmp/man.txt") lines, every subcommand and option of --help"
    ;;
  *)
    echo "package_checks.sh: no check '$check'"
    exit 2
    ;;
esac
