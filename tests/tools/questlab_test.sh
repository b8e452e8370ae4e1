#!/bin/bash
# The sample quest script replayed in a headless game: the offers are shown,
# a declined quest fails, a computer player's accepted quest completes with
# its reward at once, and a second run prints the same lines.
#   questlab_test.sh <questlab> <install folder> <script>
set -u
questlab="$1"
install="$2"
script="$3"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    "$questlab" --install "$install" --user "$work/$1" --script "$script" --seed 5 >"$work/$1.txt" 2>&1 ||
        fail "questlab ($1) failed"
}
run first
run second
grep "ERROR: " "$work/first/debug.err" >"$work/errors.txt" && fail "questlab logged errors"
out="$work/first.txt"
for line in "  shown: ShowQuestPopup 0|0||0|0" "  quest 1 A Growing Realm: failed" \
    "  quest 2 The Ashen Rites: completed" "  Gold: 250 -> 310" "  Gold: 310 -> 810"; do
    grep -qxF "$line" "$out" || fail "missing: $line"
done
diff "$work/first.txt" "$work/second.txt" >/dev/null || fail "the same script printed other lines"
echo "PASS"
