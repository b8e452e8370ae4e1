#!/bin/bash
# The screens' sample game: autoplay plays City_Test with a human first
# player (seed 3) and the orders of screens_sample_orders.txt, and its save
# at the start of turn 5 becomes USER/Saves/ScreensSample.OrvSav, for
# shellplay's "load ScreensSample". Every order must be posted (none
# refused) and the game must log no error.
#   screens_sample.sh <autoplay> <install folder> <user folder>
set -u
autoplay="$1"
install="$2"
user="$3"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/tool_test_common.sh"

orders="$here/screens_sample_orders.txt"
"$autoplay" --map City_Test --players 2 --human --seed 3 --turns 60 --save-turn 5 --script "$orders" \
    --install "$install" --user "$work/sample" >"$work/sample.txt" 2>&1 || fail "the sample game failed"
grep -q "ERROR: " "$work/sample/debug.err" && fail "the sample game logged errors"
grep -q '^script: turn [0-9]*: .* refused' "$work/sample.txt" && fail "an order of the sample was refused"
while read -r turn order rest; do
    case "$turn" in '' | '#'*) continue ;; esac
    grep -qxF "script: turn $turn: $order $rest posted" "$work/sample.txt" || fail "not posted: $turn $order $rest"
done <"$orders"
mkdir -p "$user/Saves"
cp "$work/sample/Saves/AutoPlay_Turn5.sav" "$user/Saves/ScreensSample.OrvSav" || fail "no save of turn 5"
echo "the sample game: $user/Saves/ScreensSample.OrvSav"
