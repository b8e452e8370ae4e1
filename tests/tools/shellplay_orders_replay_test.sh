#!/bin/bash
# The local player's orders as the screens post them, played again headless
# (shellplay_orders_replay.txt): shellplay --orders records a new game made
# from the title menu by clicks (the kingdom founded, a building queued, a
# unit trained, the level-ups' perks, a research chosen, turns ended by the
# button, a save and a load through the dialogs) with its start saved beside
# the orders; autoplay --replay loads that start, plays the recorded frames
# and orders and loads the loaded game's copy where the recording did.
# Every digest the script printed (turns 1, 3, 6 and 7) must be autoplay's
# at the same moment, and autoplay must print it too; the orders file holds
# each kind of order the script gave, the load, and no end-turn request of
# the world's own.
# Usage: shellplay_orders_replay_test.sh SHELLPLAY AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
autoplay=$2
data=$3
tests=$4
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

orders=$work/orders.txt
"$shellplay" "$tests/tools/shellplay_orders_replay.txt" --install "$data" --user "$work/user" --seed 7 \
    --time-step 20 --inline-turns --orders "$orders" >"$work/shellplay.out" 2>&1
status=$?
cat "$work/shellplay.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/shellplay.out" || fail "the script did not pass"
[ -f "$orders.start.sav" ] || fail "the game's start was not saved beside the orders"
grep -q "^load 6 [0-9]* [0-9]* [0-9]* orders.txt.load1.sav$" "$orders" || fail "the orders hold no load at turn 6"
[ -f "$orders.load1.sav" ] || fail "the loaded game was not copied beside the orders"
for order in Event_UnitFoundKingdom Event_QueueImprovement Event_TrainUnit Event_ApplyCityLevelUpBonuses \
    Event_GenericPlayerMsg Event_PlayerRequestAutoMoveUnits; do
    grep -q "^order [0-9]* [0-9]* [0-9]* [0-9a-f]* $order " "$orders" || fail "the orders hold no $order"
done
# The world ends the human's turn itself once the button's automatic moves
# are done: that request is the world's, not the screens'.
grep -q " Event_PlayerRequestNewTurn " "$orders" && fail "the orders hold the world's end-of-turn request"

"$autoplay" --replay "$orders" --install "$data" --user "$work/autoplay" >"$work/autoplay.out" 2>&1
status=$?
cat "$work/autoplay.out"
[ "$status" -eq 0 ] || fail "autoplay --replay exited with $status"
grep -q "^replay: 4 digests as recorded, 0 differing$" "$work/autoplay.out" ||
    fail "the replay's digests are not the recorded four"
grep -q "^replay: turn 6: loaded orders.txt.load1.sav$" "$work/autoplay.out" || fail "the replay did not load the game"
grep -E '^turn [0-9]+: digest [0-9a-f]{8}$' "$work/shellplay.out" >"$work/shellplay.digests"
grep -E '^turn [0-9]+: digest [0-9a-f]{8}$' "$work/autoplay.out" >"$work/autoplay.digests"
[ "$(cut -d: -f1 "$work/shellplay.digests" | paste -sd ' ')" = "turn 1 turn 3 turn 6 turn 7" ] ||
    fail "the script's digests are not those of turns 1, 3, 6 and 7"
grep -qE '^turn 6: digest [0-9a-f]{8}, as before$' "$work/shellplay.out" ||
    fail "the loaded game's digest is not the one taken before the save"
diff -u "$work/shellplay.digests" "$work/autoplay.digests" || fail "autoplay's digests differ from shellplay's"
grep -E '^turn [0-9]+: parts: ' "$work/shellplay.out" >"$work/shellplay.parts"
grep -E '^turn [0-9]+: parts: ' "$work/autoplay.out" >"$work/autoplay.parts"
diff -u "$work/shellplay.parts" "$work/autoplay.parts" || fail "autoplay's digest parts differ from shellplay's"

# A broken orders file is refused with the line that broke it.
printf '# orders\nstart missing.sav 0 0 0 0\norder 1 2 0 zz Event_TrainUnit 00\n' >"$work/broken.txt"
"$autoplay" --replay "$work/broken.txt" --install "$data" --user "$work/broken" >"$work/broken.out" 2>&1
[ $? -eq 1 ] || fail "autoplay took a broken orders file"
grep -q "broken.txt:3: order takes TURN FRAME DELIVERY TARGET NAME HEX" "$work/broken.out" ||
    { cat "$work/broken.out"; fail "the broken order's line is not named"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
