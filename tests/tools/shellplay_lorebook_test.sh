#!/bin/bash
# The lore book and the help window where the game opens them, on a quick
# start of Highmoor_Vale played to turn 8 (shellplay_lorebook.txt): the
# capital's page by a shift click on its hub and its Gold page, back and
# forward; the champion's, the goodie hut's and the hoard's pages; the
# index, its text chapters, the lists paged to their ends with a subject of
# each, links, back and forward (a link from an older entry drops the newer
# ones, the list's page comes back); an item type and a faction; the
# kingdom report's quest pages and campaign log; the help window on a
# technology asked for before its first show, each tab with a row, the
# tutorial's lesson with its movie enlarged and small. The transcript (each
# command, the book's and the help window's state, the sounds asked for)
# must be shellplay_lorebook_expected.txt exactly; the pictures match
# tests/tools/reference/shellplay/lore_*.png (the book) and help_*.png (the
# help window) at pngcompare's defaults, and none passes for the one before
# it in its list. With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures
# become the expected ones.
# Usage: shellplay_lorebook_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_lorebook_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_lorebook.txt" --install "$data" --user "$work/user" --seed 3 \
    --png-prefix "$work/pictures/lore" --time-step 20 >"$work/lorebook.out" 2>&1
status=$?
cat "$work/lorebook.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/lorebook.out" || fail "the script did not pass"

# Where the game opened the book, as the book tells it.
grep -q '^  history 0\* city Brightwater' "$work/lorebook.out" || fail "the hub did not open the capital's page"
grep -q '^  history 1\* city resource Gold of Brightwater' "$work/lorebook.out" ||
    fail "the capital's Gold row did not open its page"
grep -q '^help: shown, tab 2, .*' "$work/lorebook.out" || fail "the technology asked for did not open its tab"
grep -q '^help: shown, tab 8, video enlarged Tutorial_BuildMode.mkv' "$work/lorebook.out" ||
    fail "the tutorial's Watch did not enlarge the lesson's movie"

grep -E '^(> |  |box: |popup: |text |state |lorebook: |help: |sound: |turn [0-9]+: )' "$work/lorebook.out" \
    >"$work/transcript.txt"
# A sound of several variants is drawn from the generator the computer
# players' threads share: its line keeps the sound, not the variant.
sed -i -E 's/^(sound: .*)_[0-9]+$/\1 (a variant)/' "$work/transcript.txt"
# The computer players' threads make objects and raise their popups at their
# own times: the wild creatures' default names carry object ids that vary
# from run to run, and what the pointer hovers depends on which popup was up.
# The transcript keeps the rows and the requests, not those.
sed -i -E 's/^(    )Unit [0-9]+$/\1Unit N/; /^  hover /d' "$work/transcript.txt"
# The help window's pictures are the help_*.png ones.
for name in technology factions sovereigns spells buildings equipment resources monsters concepts; do
    mv "$work/pictures/lore_help_$name.png" "$work/pictures/help_$name.png" ||
        fail "the help window's $name picture was not taken"
done
check_transcript_and_pictures lore \
    "city gold champion hut hoard index tech improvement resource list spell text item faction quests campaign" \
    " " "$expected"
check_transcript_and_pictures help \
    "technology factions sovereigns spells buildings equipment resources monsters concepts" " " "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
