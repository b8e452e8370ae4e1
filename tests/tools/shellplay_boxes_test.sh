#!/bin/bash
# The message boxes where the game raises them, on a quick start of
# Highmoor_Vale (shellplay_boxes.txt): each answer's "box:" line (by click,
# Enter, Esc and Y), the events the answers post, a disband question
# dropped unshown once its unit is gone, a blank name refused with the box
# left open, the turn flow's boxes raised as it raises them, the turn limit
# played on by Esc, and automatic turns answering a question No and a
# notice OK while a three-button box waits; shellplay_boxes_limit.txt plays
# on past a limit and, the game before it loaded again, ends the game on
# the box's Enter. The transcript (each command, the box, event, popup and
# unit lines, the texts) must be shellplay_boxes_expected.txt exactly; the
# pictures (the disband question with its medallion, the item's three
# buttons, the name box, the injury report, the turn limit's two buttons)
# match tests/tools/reference/shellplay/box_*.png at pngcompare's defaults,
# and none passes for the one before it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_boxes_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_boxes_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

run() {
    local script=$1 user=$2 out=$3
    "$shellplay" "$tests/tools/$script" --install "$data" --user "$user" --seed 3 \
        --png-prefix "$work/pictures/box" --time-step 20 >"$out" 2>&1
    local status=$?
    cat "$out"
    [ "$status" -eq 0 ] || fail "shellplay exited with $status on $script"
    grep -q "^PASS: 0 failed" "$out" || fail "$script did not pass"
}
run shellplay_boxes.txt "$work/user" "$work/boxes.out"
run shellplay_boxes_limit.txt "$work/limit" "$work/limit.out"

# What the boxes did, as the game tells it.
grep -qx 'box: CDisbandUnitMsg result 1 checkbox 0' "$work/boxes.out" ||
    fail "the disband question was not answered Yes"
grep -qx 'unit 27 (27) owner 0 destroyed' "$work/boxes.out" || fail "the unit disbanded by Yes did not go"
grep -q '^popup: dropped obsolete 61 CMessageBoxWnd$' "$work/boxes.out" ||
    fail "the disband question whose unit was gone was not dropped unshown"
grep -q '^event: Event_DisbandUnit posted$' "$work/boxes.out" || fail "the disband's Yes posted no event"
grep -q '^box: CTurnLimitEndOfGameMessageData result 7 ' "$work/boxes.out" ||
    fail "the turn limit's box did not play on by Esc"
grep -q '^box: CTurnLimitEndOfGameMessageData result 8 ' "$work/limit.out" ||
    fail "the turn limit's box did not end the game on Enter"
grep -q "WARNING: .*name" "$work/user/debug.err" || fail "the blank name was refused without a warning"

# Automatic turns stop at whatever turn they reached when switched off: the
# lines that name it (the switch, the item raised while they run, with the
# object id its turn gave it, the program's close and the second script's
# load after it) are read without the number, as are both items' ids; so is
# the spouse's name in the newborn's box, which the marriage draws while the
# computer players' threads may draw too.
cat "$work/boxes.out" "$work/limit.out" |
    sed -E -e 's/^turn [0-9]+: (autoturn off|loading B1)$/turn N: \1/' \
        -e 's/^turn [0-9]+: (raise ShowReceivedItemPopup: item )[0-9]+ /turn N: \1N /' \
        -e 's/^turn [0-9]+: closing the window$/turn N: closing the window/' \
        -e 's/(A son is born to [^.]* and )[^ .]+\./\1SPOUSE./' |
    grep -E '^(> |  |box: |event: |popup: |text |unit [0-9]+ |line [0-9]+: |turn ([0-9]+|N): )' >"$work/transcript.txt"
check_transcript_and_pictures box "disband item name injury limit" " " "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
