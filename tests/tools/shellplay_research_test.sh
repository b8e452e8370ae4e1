#!/bin/bash
# The research tab and the spell book in the program (screens_research.txt)
# over the screens' sample game, with the map view drawn as one flat
# colour (--map-backdrop) so that the pictures hold the screens alone: the
# research dock opens the tab on Arcana, where the mouse on Rune Carving's
# first unlock cell shows the Deep Mine's card; the Craft category's tree
# shows, a click on Smelting's node selects it (Learn enabled), and nothing
# changed (the digest taken again is the same); a double click on Masonry's
# node chooses it.
# The spell button opens the book on its first page, then the second;
# Emberstorm's row tells why it cannot be cast now; closing it changed
# nothing; a double click on Call the Pack casts it. screens_research_loaded.txt
# loads the two saves: Masonry chosen (queued behind Mining, which it
# needs), the spell on the sovereign with its wolf, and its mana spent.
# The transcript (each command, the aims, the texts and states, the cards
# shown, the digests' verdicts, the local player's research, enchantment
# and units' lines) must be screens_research_expected.txt exactly; the
# pictures match their references tests/tools/reference/shellplay/
# research_*.png and spellbook_*.png, the tree's (3D) at --tolerance 12
# --max-share 1, the book's at pngcompare's defaults; none passes for the
# one before it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_research_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_research_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/research" ScreensSample ||
    fail "the screens' sample game was not made"
run() {
    local script=$1 out=$2
    "$shellplay" "$tests/tools/$script" --install "$data" --user "$work/research" --seed 3 \
        --png-prefix "$work/pictures/research" --time-step 20 --map-backdrop >"$out" 2>&1
    local status=$?
    cat "$out"
    [ "$status" -eq 0 ] || fail "shellplay exited with $status on $script"
    grep -q "^PASS: 0 failed" "$out" || fail "$script did not pass"
}
run screens_research.txt "$work/research.out"
run screens_research_loaded.txt "$work/loaded.out"
grep -F "ERROR: " "$work/research/debug.err" && fail "the program logged an ERROR line"

# Player 0 and its units only: the computer players play on beside them. A
# digest's value follows the data; its verdict stays. The gold and mana
# leave the players' lines (the computer players' trade follows their
# threads); the mana spent is checked below.
cat "$work/research.out" "$work/loaded.out" |
    grep -E '^(> |  |text |state |card: |(enchantments|research) 0: |turn [0-9]+ player 0 |unit [0-9]+: turn [0-9]+: [A-Za-z_]+, owner 0,|turn [0-9]+: (loading|saved|game|digest|cheat|turn [0-9]+ began))' |
    sed -E 's/digest [0-9a-f]{8}/digest/; s/^(turn [0-9]+ player 0 [^:]*: )gold [0-9.-]+, mana [0-9.-]+, /\1/' \
        >"$work/transcript.txt"

[ "$(grep -cE '^turn [0-9]+: digest.*, as before$' "$work/transcript.txt")" -eq 2 ] ||
    fail "the digest was not the same after looking at the research tab and at the spell book"
grep -qE '^card: kind [0-9]+ "DeepMine' "$work/transcript.txt" || fail "resting on the unlock cell showed no Deep Mine card"
grep -qxF 'state Tech_SubWnd_Learn_Button: shown, enabled' "$work/transcript.txt" ||
    fail "Learn was not enabled for Smelting"
grep -qxF 'state Spellbook_SubWnd_CastSpellBtn: shown, greyed' "$work/transcript.txt" ||
    fail "Emberstorm's cast button was not disabled"
# The loaded games: R1 researches Masonry; S1 holds the cast.
r1=$(sed -n '/: loading R1$/,/: loading S1$/p' "$work/loaded.out")
s1=$(sed -n '/: loading S1$/,$p' "$work/loaded.out")
# Masonry needs Mining, which the realm has not learned: the research runs
# through it to Masonry.
chosen='^research 0: turn [0-9]+: (Tech_Masonry |.*, queue (.* )?Tech_Masonry$)'
grep -qE "$chosen" <<<"$r1" || fail "R1 does not research Tech_Masonry"
grep -qE "$chosen" <<<"$s1" || fail "S1 lost the research chosen"
grep -qE '^unit 0: turn [0-9]+: .*modifiers \[[^]]*Spell_CallWolves' <<<"$s1" ||
    fail "S1's sovereign does not carry the spell cast from the book"
grep -qE '^unit [0-9]+: turn [0-9]+: Monster_Wolf, owner 0,' <<<"$s1" || fail "S1 has no wolf the spell called"
mana() {
    sed -nE 's/^turn [0-9]+ player 0 [^:]*: gold [0-9.-]+, mana ([0-9.-]+), .*/\1/p' | tail -n 1
}
# The mana after the cheat, and after the double click that cast (before
# the end of the turn brings the realm's income).
cheated=$(sed -n '/^turn [0-9]*: cheat 9:/,$p' "$work/research.out" | sed -n '1,/^> doubleclick/p' | mana)
cast=$(sed -n '1,/^> endturn$/p' "$work/research.out" | mana)
if [ -z "$cheated" ] || [ -z "$cast" ] || ! awk -v a="$cheated" -v b="$cast" 'BEGIN { exit !(b < a) }'; then
    fail "no mana was spent on the cast (after the cheat $cheated, after the cast $cast)"
fi

pictures="unlock craft smelting spellbook_one spellbook_two spellbook_reason"
scenes=" unlock craft smelting "
# The book's pictures are kept as spellbook_*.png, the tab's as research_*.png.
reference_of() {
    case "$1" in
    spellbook_*) echo "$references/$1.png" ;;
    *) echo "$references/research_$1.png" ;;
    esac
}
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/research_$name.png" "$(reference_of "$name")"
    done
    echo "recorded $expected and the research_*.png and spellbook_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not screens_research_expected.txt"
for name in $pictures; do
    options=""
    case "$scenes" in *" $name "*) options="--tolerance 12 --max-share 1" ;; esac
    # shellcheck disable=SC2086
    "$compare" "$work/pictures/research_$name.png" "$(reference_of "$name")" $options ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for the one before it.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
previous=""
for name in $pictures; do
    if [ -n "$previous" ]; then
        "$compare" "$work/pictures/research_$name.png" "$(reference_of "$previous")" >"$work/pair.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $previous one"; }
    fi
    previous=$name
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
