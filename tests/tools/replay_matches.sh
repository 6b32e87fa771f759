#!/usr/bin/env bash
# Records a bot's run, plays the recording back, and compares the two final state hashes.
set -euo pipefail
rodaz=$1
shift
file=$(mktemp)
trap 'rm -f "$file"' EXIT
first=$("$rodaz" autoplay "$@" --record "$file" | grep '^state hash' )
second=$("$rodaz" replay "$file" --quiet | grep '^state hash')
echo "recorded: $first"
echo "replayed: $second"
[ "$first" = "$second" ]
