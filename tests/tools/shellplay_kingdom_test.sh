#!/bin/bash
# The realm run by clicks in the program (screens_kingdom.txt) over the
# kingdom window's sample game (ScreensKingdom: the screens' sample with a
# second town, so that the city list has names to sort), with the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the screens alone: the empire
# tree beside the map, whose city card selects the capital; the kingdom
# button opens the kingdom window on the ledger: the city list sorted by
# name both ways, the economy page, the enchantment list; the relations page
# with player 1's treaties and the report; opening, paging and closing
# change nothing (the digest taken again is the same). Opened again by
# payload: the economy page, the dynasty context's warning; the tax spinner
# up and the sovereign's enchantment dispelled (Yes). The research page
# picks a deeper study, so that the research queue runs through what it
# needs; turns end until the first of it is learned: the level-up popup with
# its advisor and the next research of the queue, whose ResearchNext goes
# on with it. After a save and a load the players' lines keep the new tax
# rate, no enchantment and the next research under way, and the advisor is
# in no unit list.
# The transcript (each command, the hovers, the texts and states, the
# digests' verdicts, the players', enchantments', research and local
# units' lines) must be screens_kingdom_expected.txt exactly; the pictures
# match their references, those with a 3D scene or the tree (the advisor's
# popup, the main screen) at --tolerance 12 --max-share 1, the others at
# pngcompare's defaults; none passes for the one before it, and none of the
# window's pictures passes for the main screen's.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_kingdom_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_kingdom_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/kingdom" ScreensKingdom ||
    fail "the kingdom window's sample game was not made"
"$shellplay" "$tests/tools/screens_kingdom.txt" --install "$data" --user "$work/kingdom" --seed 3 \
    --png-prefix "$work/pictures/kingdom" --time-step 20 --map-backdrop >"$work/kingdom.out" 2>&1
status=$?
cat "$work/kingdom.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/kingdom.out" || fail "the script did not pass"
# The players 0 and 1 and the local player's units only: the creatures and
# the third faction play on beside them. A digest's value follows the data;
# its verdict stays. The players' gold and mana leave the players' lines:
# the trade agreement's share of the other's income follows the computer
# player's thread over the ends of turn.
grep -E '^(> |  |text |state |selection |windows |(enchantments|research) [01]: |turn [0-9]+ player [01] |unit [0-9]+: turn [0-9]+: [A-Za-z_]+, owner 0,|turn [0-9]+: (loading|saved|game|digest|kingdom|turn [0-9]+ began))' \
    "$work/kingdom.out" | sed -E 's/digest [0-9a-f]{8}/digest/; s/^(turn [0-9]+ player [01] [^:]*: )gold [0-9.-]+, mana [0-9.-]+, /\1/' \
    >"$work/transcript.txt"

# The lines before the window's changes (the first of each) and those of
# the loaded game (the last of each).
first() {
    grep -E "^$1" "$work/transcript.txt" | head -n 1
}
last() {
    grep -E "^$1" "$work/transcript.txt" | tail -n 1
}
loaded=$(sed -n '/loading S$/,$p' "$work/transcript.txt")
first "turn [0-9]+ player 0 " | grep -q ', tax TaxRate_Normal$' || fail "the sample's tax rate is not the normal one"
last "turn [0-9]+ player 0 " | grep -q ', tax TaxRate_High$' ||
    fail "the loaded game lost the tax rate the ledger's spinner chose"
first "enchantments 0: " | grep -q 'Spell_CrownsAegis on unit 0$' || fail "the sample's enchantment is not listed"
grep -qE '^enchantments 0: turn [0-9]+: none$' <<<"$loaded" || fail "the dispelled enchantment came back with the load"
grep -qE '^research 0: turn [0-9]+: nothing$' <<<"$(first 'research 0: ')" ||
    fail "the sample's local player was researching before the research page chose"
grep -qxF 'state Spell_Level_Up_Button_1: shown, enabled' "$work/transcript.txt" ||
    fail "the level-up popup's ResearchNext was not enabled with research queued behind the learned one"
research=$(grep -E '^research 0: ' <<<"$loaded" | tail -n 1)
grep -qE '^research 0: turn [0-9]+: Tech_[A-Za-z]+ [0-9]+ turns?, ' <<<"$research" ||
    fail "the loaded game researches nothing after ResearchNext: $research"
# The advisor is a display-only unit: in no unit list while the popup shows
# it, nor in the saved game.
grep -E '^unit [0-9]+: turn [0-9]+: (Sage|K_SimpleSage),' "$work/kingdom.out" &&
    fail "the research popup's advisor is listed among the units"
shown=$(sed -n '/^> png levelup$/,/^> click @Spell_Level_Up_Button_1$/p' "$work/transcript.txt" |
    grep -E '^unit [0-9]+: ' | sed -E 's/^(unit [0-9]+): .*/\1/')
after=$(grep -E '^unit [0-9]+: ' <<<"$loaded" | sed -E 's/^(unit [0-9]+): .*/\1/')
if [ -z "$shown" ] || [ "$shown" != "$after" ]; then
    fail "the local player's units differ between the popup and the loaded game"
fi
[ "$(grep -cE '^turn [0-9]+: digest.*, as before$' "$work/transcript.txt")" -ge 1 ] ||
    fail "the digest was not taken again after opening, paging and closing the kingdom window"
grep -qF "WARNING: Trying to open the kingdom wnd to context 5, which is not hooked up to any tab" \
    "$work/kingdom/debug.err" || fail "the dynasty context's payload gave no warning"
grep -qE '^turn [0-9]+: kingdom: context 6 sub-page 2 shown$' "$work/transcript.txt" ||
    fail "kingdom 6 2 did not show the ledger's economy page"
grep -F "ERROR: " "$work/kingdom/debug.err" && fail "the program logged an ERROR line"

pictures="tree citylist citylist_za economy enchantments relations report levelup"
scenes=" tree levelup "
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/kingdom_$name.png" "$references/kingdom_$name.png"
    done
    echo "recorded $expected and the kingdom_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not screens_kingdom_expected.txt"
for name in $pictures; do
    options=""
    case "$scenes" in *" $name "*) options="--tolerance 12 --max-share 1" ;; esac
    # shellcheck disable=SC2086
    "$compare" "$work/pictures/kingdom_$name.png" "$references/kingdom_$name.png" $options ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for the one before it, and
# no window's picture for the main screen (the tree's). pngcompare's 1 is
# a difference; 2 would be an unreadable picture.
previous=""
for name in $pictures; do
    for other in $previous tree; do
        [ "$other" = "$name" ] && continue
        "$compare" "$work/pictures/kingdom_$name.png" "$references/kingdom_$other.png" --max-share 0.05 \
            >"$work/pair.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $other one"; }
    done
    previous=$name
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
