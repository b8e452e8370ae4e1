#!/bin/bash
# The screens' sample games: autoplay plays City_Test with a human first
# player (seed 3) and the orders of a sample's file, and its save at the
# start of the sample's turn becomes USER/Saves/NAME.OrvSav, for shellplay's
# "load NAME". Every order must be posted (none refused) and the game must
# log no error. The samples:
#   ScreensSample (the default)  screens_sample_orders.txt, turn 5
#   ScreensActions               screens_actions_orders.txt, turn 6
#   ScreensCity                  screens_city_orders.txt, turn 6
#   ScreensKingdom               screens_kingdom_orders.txt, turn 5
#   UnitsSample                  screens_units_orders.txt, turn 3
#   screens_sample.sh <autoplay> <install folder> <user folder> [NAME]
set -u
autoplay="$1"
install="$2"
user="$3"
name="${4:-ScreensSample}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/tool_test_common.sh"

case "$name" in
ScreensSample) orders="$here/screens_sample_orders.txt" turn=5 ;;
ScreensActions) orders="$here/screens_actions_orders.txt" turn=6 ;;
ScreensCity) orders="$here/screens_city_orders.txt" turn=6 ;;
ScreensKingdom) orders="$here/screens_kingdom_orders.txt" turn=5 ;;
UnitsSample) orders="$here/screens_units_orders.txt" turn=3 ;;
*) fail "no sample game $name: ScreensSample, ScreensActions, ScreensCity, ScreensKingdom or UnitsSample" ;;
esac
"$autoplay" --map City_Test --players 2 --human --seed 3 --turns 60 --save-turn "$turn" --script "$orders" \
    --install "$install" --user "$work/sample" >"$work/sample.txt" 2>&1 || fail "the sample game failed"
grep -q "ERROR: " "$work/sample/debug.err" && fail "the sample game logged errors"
grep -q '^script: turn [0-9]*: .* refused' "$work/sample.txt" && fail "an order of the sample was refused"
while read -r order_turn order rest; do
    case "$order_turn" in '' | '#'*) continue ;; esac
    grep -qxF "script: turn $order_turn: $order $rest posted" "$work/sample.txt" ||
        fail "not posted: $order_turn $order $rest"
done <"$orders"
mkdir -p "$user/Saves"
cp "$work/sample/Saves/AutoPlay_Turn$turn.sav" "$user/Saves/$name.OrvSav" || fail "no save of turn $turn"
echo "the sample game: $user/Saves/$name.OrvSav"
