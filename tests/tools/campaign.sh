#!/usr/bin/env bash
# The bot plays the whole story from the main menu with an empty save, and the save it leaves
# records the last level that stores progress.
set -euo pipefail
rodaz=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$rodaz" autoplay --save "$dir/save.db" "$@"
saved=$("$rodaz" save show --save "$dir/save.db")
echo "$saved"
echo "$saved" | grep -qx 'Level = 7' || { echo "the save does not record Level = 7"; exit 1; }
