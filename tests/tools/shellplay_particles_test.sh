#!/bin/bash
# An effect edited by clicks in the particle editor (shellplay_particles.txt):
# the title's Workshop, the workshop's Particle editor, GoodieHut_Blue opened
# through the load dialog, a new emitter (Emitter0) and its duplicate
# (Emitter1) with a start time and a length, a colour and a shape from the
# colours tab, a keyframe whose Direction X value 2 shows as 1.00, then
# Cancel; opened again, the same edits (and Emitter1 made to show), saved as
# GoodieHut_Green, Cancel and the workshop's Back. The transcript must be
# shellplay_particles_expected.txt; the pictures of the emitter list, the
# colours and keyframes tabs, the editor opened again after the Cancel and
# after the save match reference/shellplay/particles_*.png at pngcompare's
# defaults, and exactly where they show no 3D preview (the title bar, the
# emitter list, the tabs, the time display), and their preview a second
# into the effect at --tolerance 12 --max-share 0.5. The user's
# Effects/GoodieHut_Green.xml must hold the new names and the edits;
# effectview plays it from the user folder as
# reference/effectview/GoodieHut_Green_*.png show it, and GoodieHut_Blue,
# from the same user folder, as the install alone plays it
# (GoodieHut_Blue_*.png): Cancel left it as it was.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and the pictures become the
# expected ones (GoodieHut_Blue's recorded without the user folder).
# Usage: shellplay_particles_test.sh SHELLPLAY EFFECTVIEW PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
effectview=$2
compare=$3
data=$4
tests=$5
expected=$tests/tools/shellplay_particles_expected.txt
references=$tests/tools/reference/shellplay
effect_references=$tests/tools/reference/effectview
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

user=$work/user
mkdir -p "$user" "$work/pictures"
"$shellplay" "$tests/tools/shellplay_particles.txt" --install "$data" --user "$user" \
    --png-prefix "$work/pictures/particles" --time-step 20 >"$work/pe.out" 2>&1
status=$?
cat "$work/pe.out"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/pe.out" || fail "the script did not pass"
grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line"
# The steps, what the controls show, the editor's read-outs and the
# registry's effects; the pointer's hovers and aims are left out.
grep -E '^(> |text |screen |particleeditor: |effect |box: )' "$work/pe.out" | sed -E "s#$user#USER#g" \
    >"$work/transcript.txt"
pictures="emitters colours keyframes reopened saved"
check_transcript_and_pictures particles "$pictures" " " "$expected"
# Outside the preview's view the editor draws the same pixels every run: the
# title bar, the emitter list, the tabs' panel and the time display must
# match exactly, so that no text or picture of them may go missing.
for name in $pictures; do
    for region in 0,0,1024,40 8,48,400,712 416,412,600,348 420,354,596,48; do
        "$compare" "$work/pictures/particles_$name.png" "$references/particles_$name.png" --region "$region" \
            --max-share 0 >"$work/region.txt" 2>&1 ||
            { cat "$work/region.txt"; fail "the $name picture differs from its reference in $region"; }
    done
done
# The preview itself, the thing the editor is for: the script seeds the
# generator and restarts the preview before each picture, so its particles
# fall where they fell when it was recorded. Without the effect (the slate
# and the grid alone) some 2.5% of the view would differ; a few pixels of
# drawing noise may.
for name in $pictures; do
    "$compare" "$work/pictures/particles_$name.png" "$references/particles_$name.png" --region 424,56,584,296 \
        --tolerance 12 --max-share 0.5 >"$work/region.txt" 2>&1 ||
        { cat "$work/region.txt"; fail "the $name picture's preview differs from its reference"; }
done

# The saved effect: the chosen name as its file's, its internal and its
# display name; the four frames, Emitter1 half a second in; Emitter1's
# length, colour, shape and its second Direction X keyframe of 1.
saved=$user/Effects/GoodieHut_Green.xml
[ -f "$saved" ] || fail "the effect was not saved as $saved"
[ -e "$user/Effects/GoodieHut_Blue.xml" ] && fail "Cancel or the save wrote GoodieHut_Blue into the user folder"
grep -q '<EffectSequencer InternalName="GoodieHut_Green">' "$saved" ||
    fail "the sequencer's internal name is not GoodieHut_Green"
grep -A1 '<EffectSequencer InternalName=' "$saved" | grep -q '<DisplayName>GoodieHut_Green</DisplayName>' ||
    fail "the sequencer's display name is not GoodieHut_Green"
[ "$(grep -c '<SequenceFrame>' "$saved")" -eq 4 ] || fail "the saved effect has not four frames"
for frame in 'BlueHutMotes,0.000000' 'BlueHutBeam,0.000000' 'Emitter0,0.000000' 'Emitter1,0.500000'; do
    grep -qF "<SequenceFrame>$frame</SequenceFrame>" "$saved" || fail "the saved effect lacks the frame $frame"
done
sed -n '/<EmitterBlueprint InternalName="Emitter1">/,/<\/EmitterBlueprint>/p' "$saved" >"$work/emitter1.xml"
for field in '<EmitterLifetime>2.5000</EmitterLifetime>' \
    '<ColorInterpTextureName>Gfx\Effect\Colors\GreenGlow.png</ColorInterpTextureName>' \
    '<TextureName>Gfx\Effect\Shapes\Streak.png</TextureName>' \
    '<DirectionX>0.000000,0.000000,0.000000</DirectionX>' '<DirectionX>0.000000,1.000000,0.000000</DirectionX>'; do
    grep -qF "$field" "$work/emitter1.xml" || fail "Emitter1 was not saved with $field"
done

# effectview_matches NAME USER_ARGS...: effectview plays NAME at 0.5, 1 and
# 2 s as its references show it.
effectview_matches() {
    local name=$1 time
    shift
    "$effectview" --install "$data" "$@" --effect "$name" --at 0.5,1,2 --png-prefix "$work/pictures/$name" \
        >"$work/$name.txt" 2>&1 || { cat "$work/$name.txt"; fail "effectview refused $name"; return; }
    grep -E "ERROR: " "$work/$name.txt" && fail "effectview logged an ERROR line for $name"
    for time in 0.5 1 2; do
        "$compare" "$work/pictures/${name}_$time.png" "$effect_references/${name}_$time.png" \
            >"$work/compare.txt" 2>&1 ||
            { cat "$work/compare.txt"; fail "$name at $time s differs from ${name}_$time.png"; }
    done
}
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    for name in GoodieHut_Green GoodieHut_Blue; do
        args=(--user "$user")
        [ "$name" = GoodieHut_Blue ] && args=()
        "$effectview" --install "$data" "${args[@]}" --effect "$name" --at 0.5,1,2 \
            --png-prefix "$effect_references/$name" >"$work/record.txt" 2>&1 || fail "effectview could not record $name"
        rm -f "$effect_references/$name.log"
    done
fi
effectview_matches GoodieHut_Green --user "$user"
effectview_matches GoodieHut_Blue --user "$user"
# The saved effect is no copy of the one it was made from.
"$compare" "$work/pictures/GoodieHut_Green_1.png" "$effect_references/GoodieHut_Blue_1.png" >"$work/pair.txt" 2>&1
[ $? -eq 1 ] || { cat "$work/pair.txt"; fail "GoodieHut_Green plays as GoodieHut_Blue does"; }

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
