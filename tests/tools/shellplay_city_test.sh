#!/bin/bash
# A city run from its screens by clicks (screens_city.txt) over the city
# screens' sample game, with the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the screens alone: the build
# list and a row's stat changes (the digest equal before and after rows are
# selected: previews change nothing), the croft queued by Build; the train
# window, a grouping and Train; city details with its rows, statistics and
# close-up; the pending level-up, a perk and Accept; the outpost's upgrade
# window, an upgrade and Build; a trophy given to a city. The transcript
# (each command, the hovers, the texts, the digests' verdicts and, after a
# save and a load, the local player's cities, queues, bonuses, trainings and
# outposts) must be screens_city_expected.txt exactly; the pictures match
# their references, those with a 3D close-up (details, outpost) at
# --tolerance 12 --max-share 1, the others at pngcompare's defaults, and
# none passes for the one before it. The loaded game must hold the croft
# queued, the squad training in its grouping, the perk taken with no
# level-up pending, the upgrade under way and the trophy on its city.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_city_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_city_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/city" ScreensCity ||
    fail "the city screens' sample game was not made"
"$shellplay" "$tests/tools/screens_city.txt" --install "$data" --user "$work/city" --seed 3 \
    --png-prefix "$work/pictures/city" --time-step 20 --map-backdrop >"$work/city.out" 2>&1
status=$?
cat "$work/city.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/city.out" || fail "the script did not pass"
# The local player's cities (1 and 3) and outposts only: the computer
# players build on. A digest's value follows the data; its verdict stays.
grep -E '^(> |  |text |state |trophy |(city|queue|bonuses|training) [13]: |outpost [0-9]+: turn [0-9]+: owner 0 |turn [0-9]+: (loading|saved|game|digest|turn [0-9]+ began))' \
    "$work/city.out" | sed -E 's/digest [0-9a-f]{8}/digest/' >"$work/transcript.txt"

last() {
    grep "^$1" "$work/transcript.txt" | tail -n 1
}
# What the loaded game keeps (the last report of each).
last "queue 1: " | grep -q ': Croft [0-9]*,[0-9]*' || fail "the croft was not queued: $(last 'queue 1: ')"
last "training 1: " | grep -qE ': [A-Za-z_]+ Grouping_[A-Za-z]+ x[0-9]+ ' ||
    fail "no squad training in its grouping: $(last 'training 1: ')"
last "bonuses 1: " | grep -qE ': CityPerk_[A-Za-z]+.*level-up pending 0, offer none$' ||
    fail "the perk was not taken, or a level-up is still pending: $(last 'bonuses 1: ')"
# The lookout post is built by the capital's production, on the outpost.
last "queue 1: " | grep -q 'Lookout 4,14' || fail "the outpost's upgrade is not under way: $(last 'queue 1: ')"
# The trophy on the city its row chose (the capital's, the first), not on
# the other one.
last "bonuses 1: " | grep -q 'Trophy' || fail "the trophy's bonus is not on the capital: $(last 'bonuses 1: ')"
last "bonuses 3: " | grep -q 'Trophy' && fail "the trophy's bonus is on the second city: $(last 'bonuses 3: ')"
grep -qE '^turn [0-9]+: digest.*, as before$' "$work/transcript.txt" || fail "no digest taken again after the previews"
grep -F "ERROR: " "$work/city/debug.err" && fail "the program logged an ERROR line"

pictures="levelup build build_row train details outpost trophy"
closeups=" details outpost "
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/transcript.txt" "$expected"
    for name in $pictures; do
        cp "$work/pictures/city_$name.png" "$references/city_$name.png"
    done
    echo "recorded $expected and the city_*.png in $references: look at them before committing"
fi
diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not screens_city_expected.txt"
for name in $pictures; do
    options=""
    case "$closeups" in *" $name "*) options="--tolerance 12 --max-share 1" ;; esac
    # shellcheck disable=SC2086
    "$compare" "$work/pictures/city_$name.png" "$references/city_$name.png" $options ||
        fail "the $name picture differs from its reference"
done
# Each picture shows its own thing: none passes for the one before it.
# pngcompare's 1 is a difference; 2 would be an unreadable picture.
previous=""
for name in $pictures; do
    if [ -n "$previous" ]; then
        "$compare" "$work/pictures/city_$name.png" "$references/city_$previous.png" --max-share 0.05 \
            >"$work/pair.txt" 2>&1
        [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $previous one"; }
    fi
    previous=$name
done

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
