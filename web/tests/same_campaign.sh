#!/usr/bin/env bash
# The bot's whole campaign under node ends in the same state as the native build's, bit for bit:
# the simulation is deterministic across wasm and the machine's own code. Two seeds.
#   same_campaign.sh NODE_RODAZ NATIVE_RODAZ
set -euo pipefail
node_rodaz=$1
native=$2
if [ ! -x "$native" ]; then
  echo "no native build at $native to compare with (make build, or set RODAZ_NATIVE_RODAZ)"
  exit 1
fi
status=0
for seed in 1 5; do
  want=$("$native" autoplay --seed "$seed" | tail -n 1)
  got=$("$node_rodaz" autoplay --seed "$seed" | tail -n 1)
  echo "seed $seed: native '$want', node '$got'"
  case "$want" in "state hash "*) ;; *) echo "the native run printed no state hash"; status=1 ;; esac
  [ "$want" = "$got" ] || { echo "seed $seed: the node build ends in another state"; status=1; }
done
exit $status
