#!/bin/bash
# The Highmoor Vale sample map's scenario triggers act while four computer
# players play it: the start of the game, a repeatable and a one-shot turn
# start (which also offers the first player the shrine quest), a countdown
# that brings a militia and a resource level each print "Trigger fired" and
# their campaign log lines. The same seed prints the
# same lines; the game saved after turn 5 and continued prints the lines of
# the uninterrupted game for the later turns: the one-shot triggers that
# fired stay fired, the countdown keeps its count.
#   autoplay_triggers_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

play() {
    local run="$1"
    shift
    "$autoplay" --install "$install" --user "$work/$run" --map Highmoor_Vale --players 4 --seed 11 --turns 10 \
        "$@" >"$work/$run.txt" 2>&1 || fail "the game ($run) failed"
}
play full --save-turn 5
play again
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn5.sav" \
    --turns 10 >"$work/resumed.txt" 2>&1 || fail "the continued game failed"
grep "ERROR: " "$work/full/debug.err" >"$work/errors.txt" && fail "the game logged errors"

out="$work/full.txt"
for line in "turn 1: Trigger fired: Trigger_ValeAwakens" "turn 3: Trigger fired: Trigger_HarvestTithe" \
    "turn 7: Trigger fired: Trigger_MilitiaMusters"; do
    grep -qx "trigger: $line" "$out" || fail "missing: $line"
done
grep -q "^trigger: turn [0-9]*: Trigger fired: Trigger_FullCoffers$" "$out" || fail "the resource level never fired"
grep -qx "campaign log: turn 7: A militia musters at the vale's gate." "$out" || fail "no log line for the militia"
grep -qx "campaign log: turn 3: The keepers of the shrine send for help." "$out" || fail "no log line for the quest"
[ "$(grep -c ': Trigger fired: Trigger_ValeTurns$' "$out")" -eq 9 ] || fail "the repeatable trigger did not fire each turn"
for name in ValeAwakens HarvestTithe MilitiaMusters FullCoffers; do
    [ "$(grep -c ": Trigger fired: Trigger_$name\$" "$out")" -eq 1 ] || fail "Trigger_$name fired more than once"
done

# The trigger, log and turn lines, without the milliseconds.
lines() {
    grep -E '^(trigger|campaign log): turn |^turn [0-9]+: ' "$1" | sed 's/: [0-9]* ms,/:/'
}
lines "$work/full.txt" >"$work/full_lines.txt"
lines "$work/again.txt" >"$work/again_lines.txt"
diff "$work/full_lines.txt" "$work/again_lines.txt" >/dev/null || fail "the same seed printed other lines"
after_five() {
    awk '{ split($0, w, /[ :]+/); t = ($1 == "turn") ? w[2] : ($1 == "campaign") ? w[4] : w[3]; if (t + 0 > 5) print }' "$1"
}
lines "$work/resumed.txt" | after_five /dev/stdin >"$work/resumed_later.txt"
after_five "$work/full_lines.txt" >"$work/full_later.txt"
grep -q "Trigger_MilitiaMusters" "$work/resumed_later.txt" || fail "the continued game lost the countdown"
grep -q "Trigger_ValeAwakens\|Trigger_HarvestTithe" "$work/resumed.txt" && fail "a one-shot trigger fired again"
diff "$work/full_later.txt" "$work/resumed_later.txt" >"$work/diff.txt" || fail "the continued game differs"
echo "PASS"
