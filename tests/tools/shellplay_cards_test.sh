#!/bin/bash
# The info cards in the program, the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the screens and cards alone.
# screens_cards.txt over the screens' sample game (ScreensSample), Mining
# taken up on the research page first: the mouse rests on the sovereign's
# army, on Tobin the wanderer, on the wild wheat and the wolf den (each card
# beside its tile), on the tax spinner's higher rate, on a draught of the
# vitals panel, on the capital's card of the empire tree, on the research
# dock (Mining), on the help button at the screen's right edge (a plain
# tooltip kept inside the screen), on the lumber mill's row of the
# capital's build list, on the archer's row of its train window, on the
# Gold line of its details and on the enchantment in force (its spell's
# card); the digest taken after looking is the one taken before, and no
# game event was posted. screens_cards_quest.txt on a Marchlands quick
# start: the Ashen Shrine's card.
# The transcript (each command, the hovers, the cards shown with their
# kind, key and rows made and reused, the digests' verdicts) must be
# shellplay_cards_expected.txt exactly; the pictures match their references
# tests/tools/reference/shellplay/cards_*.png, the portrait cards (the
# units') at --tolerance 12 --max-share 1, the others at pngcompare's
# defaults; none passes for the one before it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_cards_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/shellplay_cards_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/cards" ScreensSample ||
    fail "the screens' sample game was not made"
run() {
    local script=$1 user=$2 out=$3
    "$shellplay" "$tests/tools/$script" --install "$data" --user "$user" --seed 3 \
        --png-prefix "$work/pictures/cards" --time-step 20 --map-backdrop >"$out" 2>&1
    local status=$?
    cat "$out"
    [ "$status" -eq 0 ] || fail "shellplay exited with $status on $script"
    grep -q "^PASS: 0 failed" "$out" || fail "$script did not pass"
    grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line on $script"
}
run screens_cards.txt "$work/cards" "$work/cards.out"
mkdir -p "$work/quest"
run screens_cards_quest.txt "$work/quest" "$work/quest.out"
# A digest's value follows the data; its verdict stays.
cat "$work/cards.out" "$work/quest.out" |
    grep -E '^(> |  |card: |cards: |event: |questlocations |turn [0-9]+: (loading|game|digest|look|selected))' |
    sed -E 's/digest [0-9a-f]{8}/digest/' >"$work/transcript.txt"
grep -q '^event: ' "$work/transcript.txt" && fail "looking at cards posted a game event"
grep -qE '^turn [0-9]+: digest, as before$' "$work/transcript.txt" ||
    fail "the digest taken after the cards differs from the one before"
# Units, cities, quest locations, huts, hoards, items, unit types,
# improvements, resource breakdowns, technologies, spells, tax rates.
for kind in 1 2 3 4 5 6 7 8 10 12 15 16; do
    grep -qE "^card: kind $kind \"" "$work/transcript.txt" || fail "no card of kind $kind was shown"
done

pictures="sovereign tobin hoard hut tax potion capital research rightedge buildrow trainrow gold spell quest"
portraits=" sovereign tobin "
check_transcript_and_pictures cards "$pictures" "$portraits" "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
