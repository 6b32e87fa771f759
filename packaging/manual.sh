#!/usr/bin/env bash
# Writes the manual page rodaz.6 from the command's own --help: help2man turns the top-level
# help into the page, and each subcommand's help becomes an entry of its COMMANDS section.
# Usage: manual.sh RODAZ VERSION SOURCE_DIR OUT
set -euo pipefail
rodaz=$1 version=$2 src=$3 out=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The subcommands, in the order the help lists them.
subcommands=$("$rodaz" --help | awk '/^Subcommands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
[ -n "$subcommands" ] || { echo "manual.sh: no subcommands in '$rodaz --help'" >&2; exit 1; }

# roff: backslashes and hyphens escaped, no line starting with a control character.
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\([.']\)/\\\\\&\1/"; }

{
  echo "[COMMANDS]"
  for sub in $subcommands; do
    "$rodaz" "$sub" --help >"$tmp/help"
    usage=$(sed -n 's/^Usage: //p' "$tmp/help")
    echo ".TP"
    echo ".B $(printf '%s' "$usage" | roff)"
    head -n 1 "$tmp/help" | roff
    # Each option and positional of the subcommand but --help, as an indented list: an entry
    # starts two spaces in; a description too long for its column goes on the lines after it.
    awk '/^(Options|Positionals):/ { on = 1; next }
      !on || /^$/ || /-h,--help/ { next }
      /^  [^ ]/ { line = substr($0, 3); flag = line; text = ""
        if (match(line, /   */)) { flag = substr(line, 1, RSTART - 1); text = substr(line, RSTART + RLENGTH) }
        print "S\t" flag; if (text != "") print "T\t" text; next }
      /^    / { sub(/^ +/, ""); print "T\t" $0 }' "$tmp/help" |
      while IFS=$'\t' read -r kind value; do
        if [ "$kind" = S ]; then
          printf '.RS\n.TP\n.B %s\n' "$(printf '%s' "$value" | roff)"
          open=1
        else
          printf '%s\n' "$value" | roff
        fi
      done | awk '/^\.RS$/ && seen { print ".RE" } /^\.RS$/ { seen = 1 } { print } END { if (seen) print ".RE" }'
  done
  cat "$src/packaging/manual.h2m"
} >"$tmp/include.h2m"

help2man --section 6 --no-info --version-string "rodaz $version" \
  --name "a 3D action brawler for phones and desktops" --include "$tmp/include.h2m" \
  --output "$out" "$rodaz"
