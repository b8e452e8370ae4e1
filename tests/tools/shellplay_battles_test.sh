#!/bin/bash
# The battle windows and the end of a game where the game shows them, on a
# quick start of Highmoor_Vale (shellplay_battles.txt): the battle initiation
# window on an attack by a right click and on a defence, a row shown alone,
# Auto-resolve and Fight; the battle resolution window's two tabs (two war
# chests summed into one loot row, a defeat without loot), its Done over the
# battle screen; the kingdom window's victory page; the turn limit's Enter,
# the end-game screen's three pages and Finish. The transcript (each
# command, the box, pending battle, unit and text lines) must be
# shellplay_battles_expected.txt exactly; the pictures match
# tests/tools/reference/shellplay/battle_*.png and endgame_*.png (the end-game
# screen's pages) at pngcompare's defaults, and
# none passes for the one before it in the list (the row shown alone differs
# from the window before it by four figures, which its text lines check).
# The digest taken once the two quick battles are over equals the same
# script's to there under --instant-battles. No digest of the later turns
# is compared: the computer players' threads leave their cities and units
# differing from run to run in what the windows do not show.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_battles_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_battles_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

"$shellplay" "$tests/tools/shellplay_battles.txt" --install "$data" --user "$work/user" --seed 3 \
    --png-prefix "$work/pictures/battle" --time-step 20 >"$work/battles.out" 2>&1
status=$?
cat "$work/battles.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/battles.out" || fail "the script did not pass"

# What the windows did, as the game tells it.
grep -qx 'text Battle_Initiation_Hedder_Title: You are attacking!' "$work/battles.out" ||
    fail "the attack's window did not say so"
grep -qx 'text Battle_Initiation_Hedder_Title: You are being attacked!' "$work/battles.out" ||
    fail "the defence's window did not say so"
grep -qx 'state Battle_Initiation_Run_Button: shown, greyed' "$work/battles.out" ||
    fail "Cancel was not greyed on the defence"
grep -qx 'text Battle_Resolution_Title: Defeat' "$work/battles.out" || fail "the defeat was not reported"
grep -qx 'box: CTurnLimitEndOfGameMessageData result 8 checkbox 0' "$work/battles.out" ||
    fail "the turn limit's Enter did not end the game"
grep -qx 'text EndGame_Next_Button: Finish' "$work/battles.out" || fail "the last page's button is not Finish"
grep -qx 'screen CTitleWnd shown' "$work/battles.out" || fail "Finish did not lead to the title"

# The quick battles end in the same world when completed at once: the
# script to its digest (taken before the battle screen, which the instant
# run would not show) again with --instant-battles.
sed '/^digest$/q' "$tests/tools/shellplay_battles.txt" >"$work/instant.txt"
cp "$tests/tools/shellplay_prefs.ini" "$work/"
"$shellplay" "$work/instant.txt" --install "$data" --user "$work/instant-user" --seed 3 \
    --png-prefix "$work/instant/battle" --time-step 20 --instant-battles >"$work/instant.out" 2>&1 ||
    { cat "$work/instant.out"; fail "the instant run did not pass"; }
acted=$(grep -o "digest [0-9a-f]*" "$work/battles.out")
instant=$(grep -o "digest [0-9a-f]*" "$work/instant.out")
[ -n "$acted" ] && [ "$acted" = "$instant" ] ||
    fail "the acted-out battles' $acted differs from the instant ones' $instant"

grep -E '^(> |  |box: |popup: |text |state |unit [0-9]+ |line [0-9]+: |turn [0-9]+: )' "$work/battles.out" \
    >"$work/transcript.txt"
# A cheat's relations follow the computer players' turns: left out.
sed -i 's/^\(turn [0-9]*: cheat [0-9]*: .*\), relations .*$/\1/' "$work/transcript.txt"
# The end-game screen's pages are the endgame_*.png pictures.
for name in summary history category rank; do
    mv "$work/pictures/battle_endgame_$name.png" "$work/pictures/endgame_$name.png" ||
        fail "the end-game $name picture was not taken"
done
check_transcript_and_pictures battle "init xp row details defend defeat tactical victory" " " "$expected"
check_transcript_and_pictures endgame "summary history category rank" " " "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
