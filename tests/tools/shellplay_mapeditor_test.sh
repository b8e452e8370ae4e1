#!/bin/bash
# A map made by clicks in the map editor and played (shellplay_mapeditor.txt):
# the title's Workshop, the workshop's Map editor, the new-map dialog, the
# tools on tiles, a trigger made and detailed, the options' zoom, the map
# saved through the save-map dialog as "Vale2", a stamp through the
# save-stamp dialog, the editor closed; then Skirmish, the world set-up's
# Load of the saved map and a game of two turns on it. The transcript must be
# shellplay_mapeditor_expected.txt; the map, its thumbnail, its trigger with
# the new result and the stamp file must be there; the preference
# "EditorMapZoom" must be the slider's; the workshop, the editor with its
# land list and the dialogs match reference/shellplay/mapeditor_*.png at
# pngcompare's defaults.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and the pictures become the
# expected ones.
# Usage: shellplay_mapeditor_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
expected=$tests/tools/shellplay_mapeditor_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

user=$work/user
mkdir -p "$user" "$work/pictures"
"$shellplay" "$tests/tools/shellplay_mapeditor.txt" --install "$data" --user "$user" --seed 5 \
    --png-prefix "$work/pictures/mapeditor" --time-step 20 >"$work/me.out" 2>&1
status=$?
cat "$work/me.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/me.out" || fail "the script did not pass"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"
# The steps, what the screens show and hold, the editor's lists and the
# sovereigns' tiles; the pointer's hovers and the computer player's turns are
# left out.
grep -E '^(> |text |pref |screen |mapeditor: |unit [0-9]+ |box: |turn [0-9]+: (sound|settings): )' "$work/me.out" |
    sed -E "s#$user#USER#g" >"$work/transcript.txt"
check_transcript_and_pictures mapeditor "workshop newmap editor details options savemap savestamp load" " " "$expected"

map=$user/Maps/Custom-TinyMaps-Vale2.xml
triggers=$user/Maps/Custom-TinyMaps-Vale2_TriggerData.xml
stamp="$user/Stamps/Vale Corner.xml"
[ -f "$map" ] || fail "the map was not saved as $map"
[ -f "$user/Maps/Custom-TinyMaps-Vale2Thumb.png" ] || fail "the map has no thumbnail"
grep -q '<SpecialMap>0</SpecialMap>' "$map" || fail "the map was saved as a special map"
grep -q '<StartLoc>28,23,0</StartLoc>' "$map" && grep -q '<StartLoc>36,25,1</StartLoc>' "$map" ||
    fail "the map does not hold the two starts placed"
grep -q '<GameTriggerResourceLevel InternalName="Vale Watch">' "$triggers" ||
    fail "the trigger file holds no ResourceLevel trigger named Vale Watch"
grep -q '<PlayerID>-1</PlayerID>' "$triggers" || fail "the trigger's player is not -1"
grep -q '<TriggerResultLiftFOW InternalName="New Result">' "$triggers" || fail "the trigger has no LiftFOW result"
grep -q '<Radius>5</Radius>' "$triggers" || fail "the LiftFOW result's radius is not 5"
[ -f "$stamp" ] || fail "the stamp was not saved as $stamp"
grep -q '<Rules>4</Rules>' "$stamp" || fail "the stamp's rule is not land alone"
# The preference holds the value the slider showed at Apply.
slider=$(sed -n 's/^text New_Edit_Option_Zoom_Slider: //p' "$work/me.out" | tail -1)
zoom=$(sed -n 's/^EditorMapZoom=//p' "$user/Prefs.ini")
[ -n "$slider" ] && [ "$zoom" = "$slider" ] || fail "EditorMapZoom is '$zoom', the slider showed '$slider'"
grep -q "The game started on the map Custom-TinyMaps-Vale2" "$user/debug.err" ||
    fail "the game was not started on the saved map"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
