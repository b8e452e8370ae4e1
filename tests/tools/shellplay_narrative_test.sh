#!/bin/bash
# The campaigns' popups where the game shows them, from the title menu
# (shellplay_narrative.txt): the campaign screen with Continue greyed, The
# Exile started anew on the intro book, its opening book as the campaign
# details turned to its second page, a quest's objective popup, the journal
# scroll of turn 2, and back at the title Continue enabled, loading the
# automatic save; then the popups of a quick start
# (shellplay_narrative_quick.txt). The transcripts (each command, the text,
# state and turn lines) must be
# shellplay_narrative_expected.txt and shellplay_narrative_quick_expected.txt
# exactly; the pictures match tests/tools/reference/shellplay/story_*.png
# (the quick start's story_quick_*.png) at pngcompare's defaults, and none
# passes for the one before it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_narrative_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_narrative_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_narrative.txt" --install "$data" --user "$work/user" --seed 3 \
    --png-prefix "$work/pictures/story" --time-step 20 >"$work/narrative.out" 2>&1
status=$?
cat "$work/narrative.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/narrative.out" || fail "the script did not pass"

grep -qx 'state Load_Campaign_Button_4: shown, greyed' "$work/narrative.out" ||
    fail "Continue was not greyed without an automatic save"
grep -qx 'state Load_Campaign_Button_4: shown, enabled' "$work/narrative.out" ||
    fail "Continue was not offered once the campaign had saved"

grep -E '^(> |text |state |turn [0-9]+: )' "$work/narrative.out" >"$work/transcript.txt"
check_transcript_and_pictures story \
    "campaign intro details details_page2 objectives scroll campaign_continue loaded" " " "$expected"

# The quick start's popups (shellplay_narrative_quick.txt): the intro book,
# the opponent's greeting, its threat for 120 gold accepted (the gold moves
# once), its pact offering 100 and asking 300 accepted (300 to it, 100 to
# the listener), a quest declined and one accepted, a quest choice closed
# unchosen, a story book turned, the founding movie.
"$shellplay" "$tests/tools/shellplay_narrative_quick.txt" --install "$data" --user "$work/quick-user" --seed 3 \
    --png-prefix "$work/pictures/story_quick" --time-step 20 >"$work/quick.out" 2>&1
status=$?
cat "$work/quick.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status on the quick start"
grep -q "^PASS: 0 failed" "$work/quick.out" || fail "the quick start's script did not pass"
grep -qx 'turn 1: gold: player 0 55 player 1 232 player 2 150' "$work/quick.out" ||
    fail "the tribute of 120 did not move once from the listener to the speaker"
grep -qx 'turn 1: gold: player 0 855 player 1 432 player 2 150' "$work/quick.out" ||
    fail "the pact did not move 300 to the proposer and 100 to the listener"
grep -q "ConversationWnd: player 0 answers quest 3 with option -1" "$work/quick-user/debug.err" ||
    fail "the quest choice closed unchosen did not answer -1"
grep -E '^(> |text |state |turn [0-9]+: )' "$work/quick.out" >"$work/transcript.txt"
check_transcript_and_pictures story_quick \
    "intro greeting tribute proposal quest_offer quest_accepted choice story story_page2 minicut" " " \
    "$tests/tools/shellplay_narrative_quick_expected.txt"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
