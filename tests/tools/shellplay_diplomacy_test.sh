#!/bin/bash
# A treaty signed by clicks in the program (screens_diplomacy.txt) over the
# screens' sample game, with the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the screens alone: the faction
# power panel; its row of the computer player opens the diplomacy screen
# (its leader in 3D); opening, cycling and closing it change nothing (the
# digest taken again is the same); the treaty page with the trade agreement
# chosen; the amount popup beside the Gold row at 60; the verdict, Accept;
# after a save and a load the treaty stands between players 0 and 1 and 60
# gold has moved. Then a computer player's message window and two tutorial
# popups in order, whose checkbox turns the hints off in Prefs.ini.
# The transcript (each command, the hovers, the texts and states, the
# digests' verdicts, the diplomacy and player reports) must be
# screens_diplomacy_expected.txt exactly; the pictures match their
# references, those with a 3D scene (the leader's hall, the message's
# speaker) at --tolerance 12 --max-share 1, the others at pngcompare's
# defaults; none passes for the one before it, and none of the windows'
# pictures passes for the panel's, the main screen without a window.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_diplomacy_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_diplomacy_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/diplomacy" ScreensSample ||
    fail "the screens' sample game was not made"
"$shellplay" "$tests/tools/screens_diplomacy.txt" --install "$data" --user "$work/diplomacy" --seed 3 \
    --png-prefix "$work/pictures/diplomacy" --time-step 20 --map-backdrop >"$work/diplomacy.out" 2>&1
status=$?
cat "$work/diplomacy.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/diplomacy.out" || fail "the script did not pass"
# The players 0 and 1 only: the creatures and the third faction play on
# beside them. A digest's value follows the data; its verdict stays.
grep -E '^(> |  |text |state |pref |diplomacy: turn [0-9]+: player [01] |turn [0-9]+ player [01] |turn [0-9]+: (loading|saved|game|digest|aimessage|tutorial|turn [0-9]+ began))' \
    "$work/diplomacy.out" | sed -E 's/digest [0-9a-f]{8}/digest/' >"$work/transcript.txt"

# The reports before the deal and after the load: the first and the last
# of each.
first() {
    grep "^$1" "$work/transcript.txt" | head -n 1
}
last() {
    grep "^$1" "$work/transcript.txt" | tail -n 1
}
gold() {
    sed -E 's/.*: gold ([0-9.-]+),.*/\1/' <<<"$1"
}
# Before Accept no trade agreement stands; after it and the load, one does.
sed -n '1,/^> click @Diplomacy_Diologue_List\/Diplomacy_Treaty_Entry_Back\[1\]$/p' "$work/transcript.txt" |
    grep -q 'treaty TradeTreaty' && fail "a trade agreement stood before the deal"
grep -qE '^diplomacy: turn [0-9]+: player [01] treaty TradeTreaty with player [01],' \
    <(grep -A 20 'loading S' "$work/transcript.txt") ||
    fail "the loaded game holds no trade agreement between players 0 and 1"
for player in 0 1; do
    before=$(gold "$(first "turn [0-9]* player $player ")")
    after=$(gold "$(last "turn [0-9]* player $player ")")
    sign=$([ "$player" -eq 0 ] && echo -1 || echo 1)
    awk -v b="$before" -v a="$after" -v s="$sign" 'BEGIN { d = a - b - s * 60; exit !(d < 0.05 && d > -0.05) }' ||
        fail "player $player's gold went from $before to $after, not by $((sign * 60))"
done
[ "$(grep -cE '^turn [0-9]+: digest.*, as before$' "$work/transcript.txt")" -ge 3 ] ||
    fail "the digest was not taken again after opening, cycling and closing the screen"
grep -qx 'pref GameOptions TutorialPopups = 0' "$work/transcript.txt" ||
    fail "the tutorial popup's checkbox did not turn the hints off"
grep -qx 'TutorialPopups=0' "$work/diplomacy/Prefs.ini" || fail "Prefs.ini does not keep the hints off"
grep -F "ERROR: " "$work/diplomacy/debug.err" && fail "the program logged an ERROR line"

pictures="power leader treaty buy message tutorial_first tutorial_second"
scenes=" leader treaty buy message "
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/diplomacy_$name.png" "$references/diplomacy_$name.png"
    done
    echo "recorded $expected and the diplomacy_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not screens_diplomacy_expected.txt"
for name in $pictures; do
    options=""
    case "$scenes" in *" $name "*) options="--tolerance 12 --max-share 1" ;; esac
    # shellcheck disable=SC2086
    "$compare" "$work/pictures/diplomacy_$name.png" "$references/diplomacy_$name.png" $options ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for the one before it, and
# no window's picture for the main screen without it (the panel's).
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
previous=""
for name in $pictures; do
    for other in $previous power; do
        [ "$other" = "$name" ] && continue
        "$compare" "$work/pictures/diplomacy_$name.png" "$references/diplomacy_$other.png" --max-share 0.05 \
            >"$work/pair.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $other one"; }
    done
    previous=$name
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
