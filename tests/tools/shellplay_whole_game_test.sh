#!/bin/bash
# A game played as a person plays it, by mouse and keys alone from the title
# menu (shellplay_whole_game.txt): Skirmish, the first sovereign, a Tiny
# world at the quick pace, one Easy opponent, the kingdom founded, a farm
# built and archers trained, the city's level-ups, the research path's box
# and the research tab, the recruit offer declined, the kingdom window's
# designs and report, the city's details, the game saved through the pause
# menu's dialog, the title menu, the game loaded through its dialog, a
# spell cast from the spell book, turns to 10 with the research window at
# turn 7, Retire and the end-game screen's pages,
# the credits and Exit. The computer player runs on the game thread
# (--inline-turns), so the same seed plays the same game: the transcript (each command, its text,
# box, report and digest lines) must be shellplay_whole_game_expected.txt
# exactly and the pictures match tests/tools/reference/shellplay/whole_*.png,
# none passing for the one before it. The digest of the loaded game equals
# the one taken before the save. The screens' orders, written by --orders,
# played again by autoplay --replay from the game's saved start, give the
# same digests where the script took them.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_whole_game_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/shellplay_whole_game_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"
# The load dialog's row shows the save's fixed time in UTC.
export TZ=UTC

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_whole_game.txt" --install "$data" --user "$work/user" --seed 7 \
    --png-prefix "$work/pictures/whole" --time-step 20 --inline-turns --orders "$work/orders.txt" >"$work/whole.out" 2>&1
status=$?
cat "$work/whole.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/whole.out" || fail "the script did not pass"

# The save keeps the game: the loaded game's digest is the one taken before.
saved=$(grep -o "turn 4: digest [0-9a-f]*" "$work/whole.out" | sed -n 1p)
loaded=$(grep -o "turn 4: digest [0-9a-f]*" "$work/whole.out" | sed -n 2p)
[ -n "$saved" ] && [ "$saved" = "$loaded" ] || fail "the loaded game's '$loaded' is not the saved '$saved'"
[ -f "$work/user/Saves/Whole Game.OrvSav" ] || fail "the dialog's save is not in the user folder"

# The orders the screens posted, played again headless: the same digests.
"$autoplay" --replay "$work/orders.txt" --install "$data" --user "$work/replay" >"$work/replay.out" 2>&1
replayed=$?
[ "$replayed" -eq 0 ] || { cat "$work/replay.out"; fail "autoplay --replay exited with $replayed"; }
grep -E "^replay: " "$work/replay.out"
grep -qE "^replay: [2-9][0-9]* digests as recorded, 0 differing$" "$work/replay.out" ||
    fail "the replay's digests are not the recorded ones"

grep -E '^(> |  |box: |text |screen |turn [0-9]+: |turn [0-9]+ player [01] |queue |city |research [01]:|enchantments [01]:|program )' "$work/whole.out" \
    >"$work/transcript.txt"
check_transcript_and_pictures whole \
    "title sovereign world opponents start found build train levelup research_box recruit research designs design card report city turn3 options save continue load loaded spellbook cast research_done turn10 retire endgame_summary endgame_history endgame_rank" \
    " start found build train turn3 loaded cast turn10 " "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
