#!/bin/bash
# The sample quest script replayed in a headless game: the offers are shown,
# a declined quest fails, a computer player's accepted quest completes with
# its reward at once, the turn fires the map's turn trigger, and a second
# run prints the same lines. The game saved while the shrine quest is on
# offer (line 12) and continued prints the remaining lines of the whole run:
# the offer travels in the saved game.
#   questlab_test.sh <questlab> <install folder> <script>
set -u
questlab="$1"
install="$2"
script="$3"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$questlab" --install "$install" --user "$work/$name" --script "$script" --seed 5 "$@" >"$work/$name.txt" 2>&1 ||
        fail "questlab ($name) failed"
}
run first
run second --save-at 12 --save "$work/lab.sav"
"$questlab" --install "$install" --user "$work/resumed" --script "$script" --seed 5 --load "$work/lab.sav" \
    --save-at 12 >"$work/resumed.txt" 2>&1 || fail "the continued run failed"
grep "ERROR: " "$work/first/debug.err" >"$work/errors.txt" && fail "questlab logged errors"
out="$work/first.txt"
for line in "  shown: ShowQuestPopup 0|0||0|0" "  quest 1 A Growing Realm: failed" \
    "  quest 2 The Ashen Rites: completed" "  Gold: 250 -> 310" "  Gold: 310 -> 810" \
    "  trigger fired: Trigger_ValeTurns"; do
    grep -qxF "$line" "$out" || fail "missing: $line"
done
diff "$work/first.txt" "$work/second.txt" >/dev/null || fail "the same script printed other lines"
sed -n '/^13:/,$p' "$work/first.txt" >"$work/first_later.txt"
grep -q "^17: turn" "$work/first_later.txt" || fail "the whole run has no later steps"
diff "$work/first_later.txt" "$work/resumed.txt" >/dev/null || fail "the continued run differs"
echo "PASS"
