#!/bin/bash
# autoplay --tactical 2 fights every second battle of the game on a tactical
# map, both sides played by the tactical AI: a recruited champion attacks
# the wolves' den on the City Test map again and again, and --report ai
# prints a line per battle, quick and tactical, with its tile, sides and
# outcome; the same seed plays the same battles.
#   autoplay_tactical_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

play() {
    local run="$1" turns="$2"
    shift 2
    "$autoplay" --install "$install" --user "$work/$run" --map City_Test --players 2 --turns "$turns" --seed 3 \
        --script "$work/orders.txt" "$@" >"$work/$run.txt" 2>&1 || fail "the game ($run) failed"
}
# Object ids are read from the game's own report.
: >"$work/orders.txt"
play ids 2 --report units
sovereign=$(sed -n "s/^unit \([0-9]*\): turn 2: Sovereign_[A-Za-z_]*, owner 0, .*/\1/p" "$work/ids.txt" | head -n 1)
champion=$(sed -n "s/^unit \([0-9]*\): turn 2: NPC_Hero_Tobin, owner [0-9]*, .*/\1/p" "$work/ids.txt" | head -n 1)
[ -n "$sovereign" ] && [ -n "$champion" ] || fail "the sovereign or the champion is missing"
cat >"$work/orders.txt" <<SCRIPT
1 found-kingdom 0 $sovereign Westmarch
1 recruit 0 $champion
2 move 0 $champion 14 18
5 move 0 $champion 14 18
7 move 0 $champion 14 18
9 move 0 $champion 14 18
SCRIPT
play first 14 --report ai --tactical 2
play second 14 --report ai --tactical 2
grep -qE "^battle: turn [0-9]+: quick at 14,18, player 0 attacks player [0-9]+, (attacker|defender) won(, encounter .+)?$" \
    "$work/first.txt" || fail "no quick battle line"
grep -qE "^battle: turn [0-9]+: tactical at 14,18, player 0 attacks player [0-9]+, (attacker|defender) won(, encounter .+)?$" \
    "$work/first.txt" || fail "no tactical battle line"
diff <(grep "^battle: " "$work/first.txt") <(grep "^battle: " "$work/second.txt") >/dev/null ||
    fail "the same seed fought other battles"
diff <(sed -n 's/^\(turn [0-9]*\): [0-9]* ms,/\1/p' "$work/first.txt") \
    <(sed -n 's/^\(turn [0-9]*\): [0-9]* ms,/\1/p' "$work/second.txt") >/dev/null ||
    fail "the same seed played another game"
if grep "ERROR: " "$work/first/debug.err" >"$work/errors.txt"; then
    fail "the game logged errors"
fi
echo "PASS"
