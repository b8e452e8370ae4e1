#!/bin/bash
# The campaigns' popups where the game shows them, from the title menu
# (shellplay_narrative.txt): the campaign screen with Continue greyed, The
# Exile started anew, its opening book as the campaign details turned to
# its second page, a quest's objective popup, the journal scroll of turn 2,
# and back at the title Continue enabled, loading the automatic save. The
# transcript (each command, the text, state and turn lines) must be
# shellplay_narrative_expected.txt exactly; the pictures match
# tests/tools/reference/shellplay/story_*.png at pngcompare's defaults, and
# none passes for the one before it.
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
check_transcript_and_pictures story "campaign details details_page2 objectives scroll campaign_continue loaded" \
    " " "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
