#!/bin/bash
# The sovereign creator as a player clicks it (shellplay_creator.txt) from
# the title menu: the points after each click, the spellbook's ranks, the
# colour picked, the name and the backstory, the new sovereign listed and
# selected on the sovereign's choice, the game begun with it. The transcript
# (each command, the hovers, the texts read, the sovereigns and settings,
# the game's start) must be shellplay_creator_expected.txt exactly, the
# unique suffix of the design's name (a performance counter and a running
# count) read as _N-N and the digests as DIGEST; the pages' pictures match
# their references at pngcompare's defaults and differ from one another.
# The design is one file in the user's Units folder, which a second run on
# the same user folder lists again. With SUNDERMOOR_RECORD_PNG=1 the
# transcript and pictures become the expected ones.
# Usage: shellplay_creator_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_creator_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

user=$work/user
mkdir -p "$user" "$work/pictures"
"$shellplay" "$tests/tools/shellplay_creator.txt" --install "$data" --user "$user" --seed 3 \
    --png-prefix "$work/pictures/creator" --time-step 20 >"$work/creator.out" 2>&1
status=$?
cat "$work/creator.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/creator.out" || fail "the script did not pass"
grep -E '^(> |  |text |windows |designs? |pref |screen |title: |box: |unit |(turn [0-9]+: )?(sovereigns|settings|game|digest))' \
    "$work/creator.out" |
    sed -E 's/(Aldra Vey)_[0-9]+-[0-9]+/\1_N-N/g; s/digest [0-9a-f]{8}/digest DIGEST/' >"$work/transcript.txt"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"

# One file for the design, named after it, in the user's Units folder.
designs=$(find "$user/Units" -maxdepth 1 -name 'Aldra Vey_*.xml' | wc -l)
[ "$designs" -eq 1 ] || fail "the Units folder holds $designs files of the design, not 1"
grep -q "<IsSovereign>1</IsSovereign>" "$user/Units/Aldra Vey_"*.xml || fail "the design is not marked a sovereign"

# A second start lists the design again, read from the Units folder.
printf 'prefs shellplay_creator_prefs.ini\nfrontend\nopen sovereign\nreport sovereigns\nquit\n' >"$work/again.txt"
cp "$tests/tools/shellplay_creator_prefs.ini" "$work/"
"$shellplay" "$work/again.txt" --install "$data" --user "$user" --seed 3 --time-step 20 >"$work/again.out" 2>&1 ||
    { cat "$work/again.out"; fail "the second run failed"; }
grep "sovereigns: " "$work/again.out"
grep -q "sovereigns: .*Aldra Vey_[0-9]*-[0-9]*" "$work/again.out" || fail "the second run does not list the design"

pictures="attributes talents appearance equipment particle backstory"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/creator_$name.png" "$references/creator_$name.png"
    done
    echo "recorded $expected and the creator_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_creator_expected.txt"
for name in $pictures; do
    "$compare" "$work/pictures/creator_$name.png" "$references/creator_$name.png" ||
        fail "the $name picture differs from its reference"
done
# Each page's picture shows its page: none passes for the attributes page.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
for name in talents appearance equipment particle backstory; do
    "$compare" "$work/pictures/creator_$name.png" "$references/creator_attributes.png" >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the attributes page"; }
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
