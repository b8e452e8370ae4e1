#!/bin/bash
# tilecheck design --png draws the sample shrine's instances on the flat
# test ground as the references show them, each compared by pngcompare at
# its defaults:
#   design.png  two instances, their flagstone decals and shadows
#   paths.png   one instance with both paths' curves and markers shown
#   spin.png    one instance after 2 s: the lantern spun, the walkers on
#               their paths
# and prints, per instance, the heights and spins; an object added to the
# design shown by the two instances must rebuild both. Two more runs
# without references prove the pictures show what they test: one instance
# at 0 s without paths (still) must differ from paths.png, and from the
# same instance after 2 s without walkers (turned), whose only change is
# the lantern's turn. A good run logs no ERROR line. With
# SUNDERMOOR_RECORD_PNG=1 the pictures become the references.
# Usage: tilecheck_design_png_test.sh TILECHECK PNGCOMPARE DATA REFERENCES
set -u
tilecheck=$1
compare=$2
data=$3
references=$4
source "$(dirname "$0")/../program/program_test_common.sh"
# The display's GL driver keeps a few allocations to the end of the
# process, as in every test that opens a window: the sanitized run does not
# count them.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# run NAME OPTIONS...: the picture in $work/NAME.png, the lines in
# $work/NAME.txt; then compared with (or recorded as) the reference.
run() {
    local name=$1
    shift
    if ! "$tilecheck" --install "$data" --log "$work/$name.log" design TD_Wayside_Shrine \
        --png "$work/$name.png" "$@" >"$work/$name.txt" 2>&1; then
        cat "$work/$name.txt"
        fail "$name: tilecheck failed"
        return 1
    fi
    grep -q "ERROR: " "$work/$name.log" && { grep "ERROR: " "$work/$name.log"; fail "$name: ERROR lines"; }
    [ -n "$references" ] || return 0
    if [ "${SUNDERMOOR_RECORD_PNG:-}" = 1 ]; then
        cp "$work/$name.png" "$references/$name.png"
        return 0
    fi
    "$compare" "$work/$name.png" "$references/$name.png" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "$name: the picture differs from $name.png"; }
}

run design --instances 2
grep -q "^added object: 2 of 2 instance(s) rebuilt" "$work/design.txt" ||
    { cat "$work/design.txt"; fail "design: an added object did not rebuild both instances"; }
grep -q "^  decals: design made at +0.20, shadow made at +0.45 (alpha 0.65)" "$work/design.txt" ||
    fail "design: the decals are not at 0.2 and 0.45 or the shadow's alpha is not 1 - 0.35"
grep -q "^base graphic TileDesignGraphic_TD_Wayside_Shrine: 2 object graphic(s) for 2 design object(s)" \
    "$work/design.txt" || fail "design: the boulder and the lantern are not both built"
run paths --paths
grep -q "^base graphic TileDesignGraphic_TD_Wayside_Shrine: .*, 2 path graphic(s)" "$work/paths.txt" ||
    fail "paths: the base graphic has not both paths"
run spin --spin-seconds 2 --pedestrians
# The lantern turns 0.5 rad a second: 1 rad on from the start the first
# run printed for the same seed.
start=$(sed -n 's/^  spin (x, y, z radians): ([^)]*) (0.000, \([0-9.]*\), 0.000)$/\1/p' "$work/paths.txt" | head -1)
after=$(sed -n 's/^  spin (x, y, z radians): ([^)]*) (0.000, \([0-9.]*\), 0.000)$/\1/p' "$work/spin.txt" | head -1)
awk -v a="$start" -v b="$after" 'BEGIN { d = b - a - 1.0; exit (a != "" && d < 0.002 && d > -0.002) ? 0 : 1 }' ||
    fail "spin: the lantern went from '$start' to '$after', not 1 rad on"
grep -q "pedestrians 2$" "$work/spin.txt" || fail "spin: no walkers"
# The frames without the thing under test must not pass for those with it.
references_kept=$references
references=
run still
run turned --spin-seconds 2
references=$references_kept
"$compare" "$work/paths.png" "$work/still.png" >/dev/null 2>&1 && fail "paths: the curves and markers do not show"
"$compare" "$work/turned.png" "$work/still.png" >/dev/null 2>&1 && fail "spin: the lantern's turn does not show"
exit $((failures > 0 ? 1 : 0))
