#!/bin/bash
# Orders given from the main game screen by clicks (screens_actions.txt)
# over the actions' sample game, with the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the screens alone: the
# transcript (each command, the hovers, the texts, the sounds asked for,
# the players, the local player's units, the cities, the queues and the
# standing orders) must be screens_actions_expected.txt exactly; the
# pictures (the army's grid, vitals and stack strip, the More popup, the
# sovereign's army's vitals with its draughts, the city panel, its queue
# reordered) match their references at pngcompare's defaults and none
# passes for the one before it; the refused hand-over is heard; the game
# saved and loaded again keeps the fortified army, the draughts 2 and 1,
# the queue's new order and the cancelled training.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_actions_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_actions_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/actions" ScreensActions ||
    fail "the actions' sample game was not made"
"$shellplay" "$tests/tools/screens_actions.txt" --install "$data" --user "$work/actions" --seed 3 \
    --png-prefix "$work/pictures/actions" --time-step 20 --map-backdrop >"$work/actions.out" 2>&1
status=$?
cat "$work/actions.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/actions.out" || fail "the script did not pass"
# The local player's units and city only: the computer players' walk on.
# A queue row dropped asks the city for the new order, and the panel shows
# it when the city's answer comes, one frame or two after the release: the
# hover and focus between the drop and the next move are left out.
grep -E '^(> |  |text |sound|queue 1: |orders: |turn [0-9]+ player 0 |unit [0-9]+: turn [0-9]+: [A-Za-z_]+, owner 0,|city 1: |turn [0-9]+: (loading|saved|game|selected))' \
    "$work/actions.out" |
    awk '/^> press @Main_Context_Que_ScrollList_Back/ { queue = 1 }
         /^> release/ && queue { settling = 1; queue = 0; print; next }
         /^> move / { settling = 0 }
         settling && /^  (hover|focus) / { next }
         { print }' >"$work/transcript.txt"
grep -qx 'sound: Click_Button4_1' "$work/transcript.txt" || fail "the refused hand-over was not heard"
last_units() {
    sed -n "s/^unit $1: turn 6: .*, items \(\[[^]]*\]\), .*/\1/p" "$work/transcript.txt" | tail -n 1
}
[ "$(last_units 0)" = "[Item_HealingDraught,Item_HealingDraught]" ] || fail "the sovereign does not keep 2 draughts"
[ "$(last_units 20)" = "[Item_HealingDraught]" ] || fail "archer 20 did not get a draught"
[ "$(last_units 19)" = "[]" ] || fail "archer 19 got a draught two tiles away"
grep -q '^orders: turn 6: unit 18 Archer, owner 0, fortified$' "$work/transcript.txt" ||
    fail "the army was not fortified"
[ "$(grep '^queue 1: ' "$work/transcript.txt" | tail -n 1)" = \
    "queue 1: turn 6: train Pioneer 0.0/2.0, Croft 7,12, Shrine 6,11" ] ||
    fail "the loaded game's queue is not the pioneer first without the archer's training"
# The cancelled training paid nothing a player stores (its cost is the
# production it had, none yet): the gold is what it was at the start.
[ "$(grep '^turn 6 player 0 ' "$work/transcript.txt" | sort -u | wc -l)" -eq 1 ] ||
    fail "player 0's gold changed"
grep -F "ERROR: " "$work/actions/debug.err" && fail "the program logged an ERROR line"

pictures="army popup champion city queue"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/actions_$name.png" "$references/actions_$name.png"
    done
    echo "recorded $expected and the actions_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not screens_actions_expected.txt"
for name in $pictures; do
    "$compare" "$work/pictures/actions_$name.png" "$references/actions_$name.png" ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for the one before it.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
previous=""
for name in $pictures; do
    if [ -n "$previous" ]; then
        "$compare" "$work/pictures/actions_$name.png" "$references/actions_$previous.png" --max-share 0.05 \
            >"$work/pair.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $previous one"; }
    fi
    previous=$name
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
