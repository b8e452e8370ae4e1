#!/bin/bash
# The front end's road as a player clicks it (shellplay_frontend_screens.txt)
# from the title menu, without the quick start: the sovereign's choice with
# the user folder's own design deleted, the world set-up its Next opens, the
# opponents' choice, the colour picker, the quick start's loading screen, a
# save through the load and save dialog at turn 3 and its load at turn 5.
# The transcript (each command, the hovers, the screens' rows and texts, the
# settings and preferences read, the loading bar, the dialog's answers and
# the digests) must be shellplay_frontend_expected.txt
# exactly; the pictures match their references at pngcompare's defaults
# (the two over a movie within its tolerance) and differ from the title's;
# the loaded game's digest equals the one saved. A second run on the same
# user folder lists no deleted sovereign. With SUNDERMOOR_RECORD_PNG=1 the
# transcript and pictures become the expected ones.
# The computer players' turns run inline (--inline-turns): the load picture
# at turn 5 shows the map after their turns, and on their threads a slower
# program (a sanitized build, a busy machine) plays another game from the
# same seed, with a computer player's city and borders in sight.
# Usage: shellplay_frontend_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_frontend_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# The dialog's row shows its save's time, which shellplay fixes in UTC.
export TZ=UTC
user=$work/user
mkdir -p "$user/Units"
cp "$tests/tools/data/frontend/Units/"*.xml "$user/Units/"
"$shellplay" "$tests/tools/shellplay_frontend_screens.txt" --install "$data" --user "$user" --seed 3 \
    --png-prefix "$work/pictures/fe" --time-step 20 --inline-turns >"$work/fe.out" 2>&1
status=$?
cat "$work/fe.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/fe.out" || fail "the script did not pass"
grep -E '^(> |  |text |answer: |loading: |pref |screen |(turn [0-9]+: )?(front end|open|sovereigns|opponents|settings|quick start|loading|saved|deleted|game|digest))' \
    "$work/fe.out" | sed -E 's/digest [0-9a-f]{8}/digest DIGEST/' >"$work/transcript.txt"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"
# The transcript holds no digest's figures, which any change to the rules
# would move: the load's own line says it equals the save's.
grep -q "^turn 3: digest [0-9a-f]* as loaded, as before$" "$work/fe.out" ||
    fail "the game loaded through the dialog is not the one saved at turn 3"
ls "$user/Saves/First Save.OrvSav" >/dev/null 2>&1 || fail "the dialog's save is not in the saves folder"

# The deleted design stays deleted: a new start lists it no more. The
# preferences read by 'pref' come from the program's file, and a key it lacks
# is not written into it.
printf 'prefs shellplay_frontend_prefs.ini\nfrontend\nopen sovereign\nreport sovereigns\n%s\n%s\nquit\n' \
    'pref RaceSetup LastSovereign' 'pref WorldSetup ShellPlayNoSuchKey' >"$work/again.txt"
cp "$tests/tools/shellplay_frontend_prefs.ini" "$work/"
"$shellplay" "$work/again.txt" --install "$data" --user "$user" --seed 3 --time-step 20 >"$work/again.out" 2>&1 ||
    { cat "$work/again.out"; fail "the second run failed"; }
grep "sovereigns: " "$work/again.out"
grep -q "sovereigns: .*Sovereign_Brightwater" "$work/again.out" || fail "the second run lists no sovereigns"
grep -q "sovereigns: .*Sovereign_Maren" "$work/again.out" && fail "the deleted sovereign is listed again"
grep -qx "pref RaceSetup LastSovereign = Sovereign_Brightwater" "$work/again.out" ||
    fail "pref does not show the preferences' last sovereign"
grep -qx "pref WorldSetup ShellPlayNoSuchKey missing" "$work/again.out" || fail "pref does not call a missing key missing"
grep -qi "ShellPlayNoSuchKey" "$user/Prefs.ini" && fail "pref wrote the missing key into Prefs.ini"

pictures="title sovereign question opponents added colour loading save load"
movies="title loading"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/fe_$name.png" "$references/fe_$name.png"
    done
    echo "recorded $expected and the fe_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not shellplay_frontend_expected.txt"
for name in $pictures; do
    options=""
    case " $movies " in *" $name "*) options="--tolerance 12 --max-share 1" ;; esac
    # shellcheck disable=SC2086
    "$compare" "$work/pictures/fe_$name.png" "$references/fe_$name.png" $options ||
        fail "the $name picture differs from its reference"
done
# Each screen's picture shows its screen: none passes for the title menu's.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
for name in sovereign question opponents added colour loading save load; do
    "$compare" "$work/pictures/fe_$name.png" "$references/fe_title.png" --max-share 0.05 >"$work/pair.txt" 2>&1
    [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the title menu's"; }
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
