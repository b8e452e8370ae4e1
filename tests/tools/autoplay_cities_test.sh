#!/bin/bash
# autoplay --report cities prints a line per city after every turn, and a game
# saved after turn 3 and continued prints the same city lines for the later
# turns; the players' orders of a script ("<turn> <order> <player> <args>")
# are checked when the script is read and each is posted or refused with its
# reason; an order line that is malformed stops the run with an "ERROR: "
# line.
#   autoplay_cities_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

cat >"$work/orders.txt" <<'SCRIPT'
# turn order player arguments
2 found-kingdom 0 0 Westmarch
2 move 0 0 4 5
2 join 1 3 4
3 queue 0 0 Farm 4 4
3 train 0 0 Pikemen 2
3 train 0 0 Pikemen
3 rush 0 0
4 cancel-training 0 0 0
4 eject 0 0
5 raze 1 0
5 attack-city 1 3 0
SCRIPT

"$autoplay" --install "$install" --user "$work/full" --map Highmoor_Vale --players 3 --turns 6 --seed 11 \
    --save-turn 3 --report cities --script "$work/orders.txt" >"$work/full.txt" 2>&1 ||
    fail "the game with city reports failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn3.sav" \
    --turns 6 --report cities --script "$work/orders.txt" >"$work/resumed.txt" 2>&1 ||
    fail "the continued game failed"

for order in found-kingdom move join queue train rush cancel-training eject raze attack-city; do
    grep -q "^script: turn [0-9]*: $order .*\(posted\|refused: .\+\)\$" "$work/full.txt" ||
        fail "the order $order was neither posted nor refused with a reason"
done
cities="$(grep -c '^turn 2: ' "$work/full.txt")"
[ "$cities" -eq 1 ] || fail "no turn line for turn 2"
per_turn="$(sed -n 's/^turn 2: .*, cities \([0-9]*\),.*$/\1/p' "$work/full.txt")"
[ "$(grep -c '^city [0-9]*: turn 2: owner ' "$work/full.txt")" -eq "$per_turn" ] ||
    fail "turn 2 does not print one line per city"
grep -q '^city [0-9]*: turn 2: owner [0-9-]*, population [0-9.]*, level [0-9]*, food [0-9.-]*, production [0-9.-]*, gold [0-9.-]* a turn, gold stored [0-9.-]*, queue [0-9]*, training [0-9]*\( ([A-Za-z_]* [0-9.]*/[0-9.]*)\)\?, stationed [0-9]*$' \
    "$work/full.txt" || fail "a city line lacks its fields"

# The turn lines with their state digests and the city lines, as the
# continued game must repeat them (a unit sent off on turn 2 walks on in the
# first loaded turn as in the game that went on).
later() {
    grep '^turn \|^city ' "$1" | sed 's/: [0-9]* ms,/:/' | awk '{ split($0, w, /[ :]+/); t = ($1 == "turn") ? w[2] : w[4]; if (t + 0 > 3) print }'
}
later "$work/full.txt" >"$work/full_later.txt"
later "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c '^city ' "$work/full_later.txt")" -ge 3 ] || fail "no city lines after turn 3"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game's cities differ"

bad_order() {
    printf '%s\n' "$1" >"$work/bad.txt"
    rm -rf "$work/bad"
    if "$autoplay" --install "$install" --user "$work/bad" --map Tiny_Test --players 2 --turns 2 \
        --script "$work/bad.txt" >"$work/bad_run.txt" 2>&1; then
        fail "the order line \"$1\" was accepted"
    fi
    grep -q "ERROR: autoplay script .* line 1: .* is not an order: \"<turn> $2\" expected" "$work/bad/debug.err" ||
        fail "the bad order \"$1\" was not named"
}
bad_order '2 raze' 'raze P CITY'
bad_order '2 raze 0' 'raze P CITY'
bad_order '2 raze 0 x' 'raze P CITY'
bad_order '2 move 0 5 1' 'move P UNIT X Y'
bad_order '2 move 99 5 1 1' 'move P UNIT X Y'
bad_order '2 cancel-training 0 1 -1' 'cancel-training P CITY INDEX'
bad_order '2 train 0 1 Pikemen 2 3' 'train P CITY DESIGN \[GROUPING\]'
bad_order '2 attack-city 0 1' 'attack-city P UNIT CITY'
echo "PASS"
