#!/bin/sh
# Thousands of instructions per deal of the game's dealer on each board of the dealer's
# table, and their sum, counted by callgrind (see DealInstructions.cpp).
#   bench/reference/deal_instructions.sh BUILD_DIR [NAME_SUBSTRING]
set -eu
build=${1:?build folder}
only=${2:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/counts" \
    "$build/bench/reference/deal_instructions" "$only" >"$out/log" 2>&1
deals=$(sed -n 's/^deals per board: //p' "$out/log")
# One dump per board, numbered in the order the boards were dealt, as the log names them.
n=1
grep -v '^deals per board: \|^==' "$out/log" | while read -r name; do
    printf '%s %s\n' "$name" "$(sed -n 's/^summary: //p' "$out/counts.$n")"
    n=$((n + 1))
done | awk -v deals="$deals" '{ k = $2 / deals / 1000; sum += k; printf "%-48s %8.1f k\n", $1, k }
    END { printf "%-48s %8.0f k\n", "sum", sum }'
