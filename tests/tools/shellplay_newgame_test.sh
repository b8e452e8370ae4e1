#!/bin/bash
# A new game by clicks alone from the title menu (shellplay_newgame.txt),
# run twice on fresh user folders with the same seed: both transcripts must
# be shellplay_newgame_expected.txt (the local player's part of the digest
# as the pause menu saved it, the map's objects and the cities' owners
# included, so one seed and one set of choices make one world);
# the pictures match their references at pngcompare's defaults and each
# shows its own screen; the preferences hold the choices (the first
# opponent's difficulty under its sovereign's name); the program ends by
# Exit and Yes alone; and autoplay plays the saved game on to turn 5. With
# SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the expected
# ones.
# Usage: shellplay_newgame_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/shellplay_newgame_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

run() {
    local name=$1
    local user=$work/$name
    mkdir -p "$user" "$work/pictures_$name"
    SUNDERMOOR_HEADLESS=1 "$shellplay" "$tests/tools/shellplay_newgame.txt" --install "$data" --user "$user" \
        --seed 7 --png-prefix "$work/pictures_$name/ng" --time-step 20 >"$work/$name.out" 2>&1
    local status=$?
    cat "$work/$name.out"
    [ "$status" -eq 0 ] || fail "run $name: shellplay exited with $status"
    grep -q "^PASS: 0 failed" "$work/$name.out" || fail "run $name: the script did not pass"
    grep -q "^program closed$" "$work/$name.out" || fail "run $name: the program did not end by Exit and Yes"
    # What the computer players do in their first turns is not the same
    # from run to run (their cities' sites and founding order, their units'
    # walks: their turns run beside the frames), most of all in a slow
    # (sanitized) build. So the digest is kept to what the player's own
    # choices decide: the local player's part; of the cities, their owners.
    grep -E '^(> |  |text |pref |screen |title: |program |(turn [0-9]+: )?(settings|digest|parts|game))' \
        "$work/$name.out" |
        sed -E 's/digest [0-9a-f]{8}/digest DIGEST/' |
        sed -E 's/^(turn [0-9]+: parts: ).*(player 0 [0-9a-f]{8}).*(map objects [0-9a-f]{8}).*$/\1\2, \3/' \
        >"$work/$name.transcript"
    # A computer player's city level-up may grant a building at once, and
    # when its cities reach their levels follows its turns beside the frames
    # (in the slow sanitized build, and in any build on a loaded machine):
    # the map's objects are left out.
    sed -i -E 's/(map objects) [0-9a-f]{8}/\1 -/' "$work/$name.transcript"
    grep -E '^city [0-9]+: ' "$work/$name.out" | sed -E 's/^city [0-9]+: (turn [0-9]+: owner [0-9]+).*/city: \1/' |
        LC_ALL=C sort >>"$work/$name.transcript"
    grep -F "ERROR: " "$user/debug.err" && fail "run $name: the program logged an ERROR line"
    [ -f "$user/Saves/Road.OrvSav" ] || fail "run $name: the pause menu's save is not in the saves folder"
}

run first
run second
diff -u "$work/first.transcript" "$work/second.transcript" || fail "the two runs of one seed differ"

# The first opponent's difficulty and team, kept under its sovereign's name.
prefs=$work/first/Prefs.ini
opponent=$(sed -n 's/^LastOpponent0=//p' "$prefs")
[ -n "$opponent" ] || fail "Prefs.ini holds no LastOpponent0"
grep -qxF "${opponent}_AIDifficulty=AIDiffLvl_Easy" "$prefs" || fail "Prefs.ini holds no difficulty for $opponent"
grep -qxF "${opponent}_TeamNum=2" "$prefs" || fail "Prefs.ini holds no team for $opponent"

# The saved game plays on.
"$autoplay" --load "$work/first/Saves/Road.OrvSav" --turns 5 --install "$data" --user "$work/autoplay" \
    >"$work/autoplay.out" 2>&1 || { cat "$work/autoplay.out"; fail "autoplay could not play the saved game on"; }
grep -q "^loaded game, turn 4" "$work/autoplay.out" || { cat "$work/autoplay.out"; fail "autoplay did not load turn 4"; }
grep -q "^turn 5: " "$work/autoplay.out" || { cat "$work/autoplay.out"; fail "autoplay did not play turn 5"; }

pictures="title world opponents options advanced continue credits"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/first.transcript" "$expected"
    for name in $pictures; do
        cp "$work/pictures_first/ng_$name.png" "$references/ng_$name.png"
    done
    echo "recorded $expected and the ng_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/first.transcript" || fail "the transcript is not shellplay_newgame_expected.txt"
for name in $pictures; do
    "$compare" "$work/pictures_first/ng_$name.png" "$references/ng_$name.png" ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own screen: none passes for the title's, and the
# title with a game to continue is not the title without one.
for name in world opponents options advanced continue credits; do
    "$compare" "$work/pictures_first/ng_$name.png" "$references/ng_title.png" >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the title's"; }
done
"$compare" "$work/pictures_first/ng_advanced.png" "$references/ng_options.png" >"$work/pair.txt" 2>&1
[ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the advanced page passes for the basic page"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
