#!/bin/bash
# A tile design made by clicks in the tile editor (shellplay_tileeditor.txt):
# the title's Workshop, the workshop's Tile editor, New, three crates from
# the Structure palette placed on the snapped grid, the overlapping two
# picked in turn, the transform, animation and misc panels, Fire placed
# twice, a decal, the primary colour through the colour picker, a finer
# grid, the options, the design saved as "Hut" through the save dialog, the
# editor closed. The transcript must be shellplay_tileeditor_expected.txt;
# Tiles/Hut.xml must be a user design whose shadows are both Hut_shadow.png,
# a 128 x 128 picture in Tiles/Shadows; tilecheck design must read it with its
# three crates and two fires and round-trip it identically. A second script
# (shellplay_tileeditor_load.txt) opens Hut through the load dialog: its view
# must show the saved design (under its new shadow). The pictures match
# reference/shellplay/tileeditor_*.png at pngcompare's defaults.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and the pictures become the
# expected ones.
# Usage: shellplay_tileeditor_test.sh SHELLPLAY TILECHECK PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
tilecheck=$2
compare=$3
data=$4
tests=$5
expected=$tests/tools/shellplay_tileeditor_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

user=$work/user
mkdir -p "$user" "$work/pictures"
"$shellplay" "$tests/tools/shellplay_tileeditor.txt" --install "$data" --user "$user" \
    --png-prefix "$work/pictures/tileeditor" --time-step 20 >"$work/te.out" 2>&1
status=$?
cat "$work/te.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/te.out" || fail "the script did not pass"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"
# The steps, what the controls show and the editor's read-outs; the
# pointer's hovers and aims are left out.
grep -E '^(> |text |screen |tileeditor: |box: )' "$work/te.out" | sed -E "s#$user#USER#g" >"$work/transcript.txt"
check_transcript_and_pictures tileeditor "structure transform animation misc emitter options hut" " " \
    "$expected"
# The save and load dialogs list designs with their files' times, which are
# the checkout's and the run's own: only the parts without them are
# compared (the dialog's name field and buttons; the load list's first
# title, Hut).
compare_dialog() {
    local picture="$1" reference="$2" region
    if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
        cp "$picture" "$reference"
    fi
    shift 2
    for region in "$@"; do
        "$compare" "$picture" "$reference" --region "$region" ||
            fail "$(basename "$picture") differs from its reference in $region"
    done
}
compare_dialog "$work/pictures/tileeditor_save.png" "$references/tileeditor_save.png" 195,550,636,125

design=$user/Tiles/Hut.xml
# The shadow task writes the pictures beside the designs, in Tiles/Shadows.
shadow=$user/Tiles/Shadows/Hut_shadow.png
[ -f "$design" ] || fail "the design was not saved as $design"
grep -q '<IsCore>0</IsCore>' "$design" || fail "the design was not saved as a user design (IsCore 0)"
grep -q '<LowResShadow>Hut_shadow.png</LowResShadow>' "$design" || fail "the low-resolution shadow is not Hut_shadow.png"
grep -q '<HighResShadow>Hut_shadow.png</HighResShadow>' "$design" ||
    fail "the high-resolution shadow is not Hut_shadow.png"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d x %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
[ -f "$shadow" ] && [ "$(png_size "$shadow")" = "128 x 128" ] || fail "the shadow is not a 128 x 128 picture"

# The saved design as the game reads it.
"$tilecheck" --install "$data" design --user "$user/Tiles" Hut >"$work/tilecheck.out" 2>&1 ||
    fail "tilecheck design refused Hut"
cat "$work/tilecheck.out"
# The design file names its objects by their places (Hut_obj0 ...): the
# editor's Crate0 to Crate2 are the three crates in the order placed.
for index in 0 1 2; do
    grep -qE "^    \[$index\] [^ ]+ model [A-Za-z_]*Crate[A-Za-z_]* LOD band -?[0-9]+$" "$work/tilecheck.out" ||
        fail "tilecheck lists no crate $index (Crate$index) with its LOD band"
done
grep -q "^  3 object(s)$" "$work/tilecheck.out" || fail "tilecheck does not read three objects"
# The misc panel's spinner gave the picked crate, the third, a nearer level.
grep -qE "^    \[2\] [^ ]+ model [A-Za-z_]*Crate[A-Za-z_]* LOD band 3$" "$work/tilecheck.out" ||
    fail "the third crate's LOD band is not the misc panel's 3"
grep -q "^  2 effect trigger(s)$" "$work/tilecheck.out" || fail "tilecheck does not read two effect triggers"
[ "$(grep -cE '^        +-?[0-9]+\.[0-9]{4} +-?[0-9]+\.[0-9]{4} +-?[0-9]+\.[0-9]{4} +-?[0-9]+\.[0-9]{4}$' \
    "$work/tilecheck.out")" -eq 12 ] || fail "tilecheck does not print the three crates' matrices"
grep -qE "^    Fire0: Fire at \(-?[0-9.]+, 0, -?[0-9.]+\)" "$work/tilecheck.out" ||
    fail "tilecheck lists no effect trigger Fire0 of Fire on the ground"
grep -qE "^    Fire1: Fire at \(-?[0-9.]+, 2, -?[0-9.]+\)" "$work/tilecheck.out" ||
    fail "tilecheck lists no effect trigger Fire1 of Fire two units up"
grep -q "^xml: .*: identical$" "$work/tilecheck.out" || fail "the design's XML does not round-trip identically"
grep -q "^image: .*: identical$" "$work/tilecheck.out" || fail "the design's record does not round-trip identically"

# Hut opened again through the load dialog: the view as after the save.
"$shellplay" "$tests/tools/shellplay_tileeditor_load.txt" --install "$data" --user "$user" \
    --png-prefix "$work/pictures/tileeditor_load" --time-step 20 >"$work/load.out" 2>&1
status=$?
cat "$work/load.out"
[ "$status" -eq 0 ] || fail "the load script exited with $status"
grep -q "^PASS: 0 failed" "$work/load.out" || fail "the load script did not pass"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line loading the design"
grep -qF 'tileeditor: design Hut ^CLONE^ [unique suffix] "Hut" clone' "$work/load.out" ||
    fail "the loaded view does not edit a clone of Hut"
compare_dialog "$work/pictures/tileeditor_load_load.png" "$references/tileeditor_load.png" 280,165,500,28 \
    195,550,636,125
# The design shown after the load: its crates, fires and decal as after the
# save, now under the shadow the save generated (the view right after the
# save shows the design without it), against a reference of its own.
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/pictures/tileeditor_load_hut.png" "$references/tileeditor_loaded.png"
fi
"$compare" "$work/pictures/tileeditor_load_hut.png" "$references/tileeditor_loaded.png" ||
    fail "the loaded design's view differs from its reference"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
