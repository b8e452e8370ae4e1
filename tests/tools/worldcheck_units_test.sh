#!/bin/bash
# worldcheck draws the units of a game on Graphics_Test (player 0 the local
# human, seed 1, two turns played, every tile explored) through the game's
# scene sink: each unit's stack of characters with its shadow decal and
# outline. Four pictures match their references by pngcompare at its
# defaults: the low and the oblique view, the cloth map's pass 1 (its map
# and icons: the pieces on their soft cloth shadows, the first member of
# each stack only; the land layer before it draws no unit) and the graphics
# thread's oblique view; the units being small in them, each picture also
# matches inside the units' screen rectangles alone (the run's "screen"
# boxes, pngcompare --region), and the low and oblique views drawn without
# the units (--hide units) must fail those rectangles. A unit ordered to attack reports its animation
# events at the frames its attack's times give, its dodge window opening
# where the game animation node puts it: half a second before the hit ends,
# or, for the wayfarer's quick jab, just after the playable start when that
# is too early; a unit sent into the fog fades its colour and transparency
# to 1 over the fade's time; a zoom sweep changes every character's scale.
# A data folder with a unit's model, its animation pack and its eye texture
# missing warns of each and the game goes on. Good runs log no ERROR line;
# bad values of the options are refused with an "ERROR: " line and exit
# code 2. With SUNDERMOOR_RECORD_PNG=1 the four pictures become the
# references; without references (the units' sample art not made yet) the
# test is skipped.
# Usage: worldcheck_units_test.sh WORLDCHECK PNGCOMPARE DATA REFERENCES
set -u
worldcheck=$1
compare=$2
data=$3
references=$4
if [ ! -f "$references/units_low.png" ] && [ "${SUNDERMOOR_RECORD_PNG:-0}" != "1" ]; then
    echo "SKIP: no units_ references recorded yet"
    exit 77
fi
source "$(dirname "$0")/../program/program_test_common.sh"
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
size=640x480
frame_seconds=0.0333333

shared_options=(--map Graphics_Test --players 2 --seed 1 --turns 2 --size $size --explore all)
picture=units.png
source "$(dirname "$0")/worldcheck_test_common.sh"
install_for() { if [ "$1" = broken ]; then echo "$work/broken-data"; else echo "$data"; fi; }
skip_judging() { [ "$1" = broken ]; }

wave "low:--view low" "oblique:--view oblique --zoom-sweep 4" "pass1:--view low --cloth-map" \
    "thread:--view oblique --gfxthread"
wave "lownounits:--view low --hide units" "obliquenounits:--view oblique --hide units"

# The first unit that drew characters: the one ordered about below. The
# wayfarer's pack strikes with a quick jab, whose hit ends too early for a
# dodge window half a second before it: her attack takes the other branch.
unit=$(sed -n 's/^unit \([0-9]*\) .* [1-9][0-9]* characters.*/\1/p' "$work/low.txt" | head -1)
[ -n "$unit" ] || fail "low: no unit drew a character"
grep -E "^unit [0-9]+ .*, [1-9][0-9]* characters" "$work/low.txt" | grep -q "shadow yes" ||
    fail "low: no character stands on a shadow decal"
unit=${unit:-0}
wayfarer=$(sed -n 's/^unit \([0-9]*\) Maelis the Wayfarer: .* [1-9][0-9]* characters.*/\1/p' "$work/low.txt" | head -1)
[ -n "$wayfarer" ] || fail "low: no wayfarer drew a character"
wayfarer=${wayfarer:-0}

wave "events:--view low --attack-unit $unit --events --frames 90" "fade:--view low --fade-unit $unit --frames 60" \
    "jab:--view low --attack-unit $wayfarer --events --frames 60"

# check_attack RUN UNIT BRANCH: the attack's dodge window where the
# animation's times put it, half a second before the hit ends (BRANCH hit)
# or just after the playable start when that is too early (BRANCH start),
# and the dodge and the hit at the frames their times fall in. The attack
# plays from its playable start on, the frame the order was given its first
# 1/30 s.
check_attack() {
    local run=$1 id=$2 branch=$3
    local ordered delay times duration playable hit_on hit_off dodge_on
    ordered=$(sed -n "s/^worldcheck: unit $id ordered to attack at frame \([0-9]*\)$/\1/p" "$work/$run.txt")
    # The members start after a small random delay of their own.
    delay=$(sed -n "s/^worldcheck: unit $id starts its attack after \(.*\) s$/\1/p" "$work/$run.txt" | head -1)
    times=$(sed -n "s/^worldcheck: attack of unit $id: duration \(.*\), playable \(.*\), hit on \(.*\), hit off \(.*\), dodge on \(.*\)$/\1 \2 \3 \4 \5/p" \
        "$work/$run.txt")
    if [ -z "$ordered" ] || [ -z "$times" ] || [ -z "$delay" ]; then
        fail "$run: the attack of unit $id was not ordered, or its times or start not told"
        return
    fi
    read -r duration playable hit_on hit_off dodge_on <<<"$times"
    awk -v d="$duration" -v p="$playable" -v h="$hit_off" -v t="$dodge_on" -v b="$branch" 'BEGIN {
            e = h - 0.5; early = e <= 0.0001; if (early) e = d - p + 0.001;
            exit !(early == (b == "start") && t > e - 0.0005 && t < e + 0.0005) }' ||
        fail "$run: dodge on at $dodge_on, not on the $branch branch where duration $duration, playable $playable and hit off $hit_off put it"
    # kind 4 the dodge window, 0 the hit: each in the frame its time falls in.
    local entry kind at frame
    for entry in "4:$dodge_on" "0:$hit_on"; do
        kind=${entry%%:*}
        at=${entry#*:}
        frame=$(sed -n "s/^event: frame \([0-9]*\) unit $id node .* kind $kind value .*/\1/p" "$work/$run.txt" | head -1)
        [ -n "$frame" ] || { fail "$run: no event of kind $kind from unit $id"; continue; }
        awk -v f="$frame" -v o="$ordered" -v t="$at" -v d="$duration" -v p="$playable" -v s="$frame_seconds" -v w0="$delay" 'BEGIN {
                k = f - o + 1; w = (w0 + t - (d - p)) / s; exit !(k >= w - 1 && k <= w + 2) }' ||
            fail "$run: kind $kind at frame $frame, the attack ordered at frame $ordered and started after $delay s, its time $at s of $duration s, $playable s playable"
    done
}
check_attack events "$unit" hit
check_attack jab "$wayfarer" start

# The fade: from clear to fogged and gone over the fade's time.
grep -q "^worldcheck: unit $unit sent into the fog" "$work/fade.txt" || fail "fade: unit $unit was not sent into the fog"
first=$(grep "^fade: frame [0-9]* unit $unit " "$work/fade.txt" | head -1)
last=$(grep "^fade: frame [0-9]* unit $unit " "$work/fade.txt" | tail -1)
echo "$first" | grep -q "fog 0\.0[0-9]* state 1 transparency 0\.0[0-9]* state 2" ||
    fail "fade: the fades did not start from clear: '$first'"
echo "$last" | grep -q "fog 1\.0000 state 0 transparency 1\.0000 state 0" ||
    fail "fade: the fades did not end fogged and gone: '$last'"

# The zoom sweep: a scale per character and step, changing with the zoom.
grep -q "^zoom: step 4 distance" "$work/oblique.txt" || fail "oblique: the zoom sweep did not reach step 4"
near=$(sed -n 's/^zoom: step 4 unit [0-9]* node .* scale \(.*\)$/\1/p' "$work/oblique.txt" | head -1)
far=$(sed -n 's/^zoom: step 1 unit [0-9]* node .* scale \(.*\)$/\1/p' "$work/oblique.txt" | head -1)
[ -n "$near" ] && [ "$near" != "$far" ] || fail "oblique: the characters' scale did not follow the zoom ($far, $near)"
grep -q "graphics thread on" "$work/thread.txt" || fail "thread: not drawn on the graphics thread"

# The broken data: the unit types' first model, animation pack and eye
# texture gone; each warned of, and the game draws on.
cp -r "$data" "$work/broken-data"
model=$(sed -n 's:.*<ModelPath>\(.*\)</ModelPath>.*:\1:p' "$data/Data/UnitTypes.xml" | head -1 | tr '\\' '/')
pack=$(sed -n 's:.*<AnimationPack>\(.*\)</AnimationPack>.*:\1:p' "$data/Data/UnitTypes.xml" | head -1)
eyes=$(sed -n 's:.*<EyeTexture>\(.*\)</EyeTexture>.*:\1:p' "$data/Data/UnitTypes.xml" | head -1 | tr '\\' '/')
find "$work/broken-data/Gfx" -iname "$(basename "$model")" -delete
find "$work/broken-data/Gfx" -iname "$(basename "$eyes")" -delete
grep -rl "InternalName=\"$pack\"" "$work/broken-data/Data" | while read -r file; do
    sed -i "s/InternalName=\"$pack\"/InternalName=\"${pack}_Gone\"/" "$file"
done
wave "broken:--view low"
wait "${pids[broken]}"
status=$?
[ "$status" -eq 0 ] || { cat "$work/broken.txt"; fail "broken: worldcheck exited with $status"; }
for what in "$(basename "$model")" "Could not find animation pack: $pack" "$(basename "$eyes")"; do
    grep -E "WARNING|could not load" "$work/broken.txt" | grep -qi "$what" || fail "broken: no warning names $what"
done
grep -q "ERROR: worldcheck" "$work/broken.txt" && fail "broken: the run failed"

compare_pictures units_ low oblique pass1 thread:oblique
# The units alone: their rectangles as each run drew them, and the
# pictures without units refused in the rectangles of the run with them.
for entry in low:low pass1:pass1 oblique:oblique thread:oblique; do
    run=${entry%%:*}
    reference=${entry#*:}
    read -r -a regions <<<"$(unit_regions "$run")"
    [ "${#regions[@]}" -gt 0 ] || { fail "$run: no unit told its screen rectangle"; continue; }
    compare_regions "$run" "units_$reference.png" "${regions[@]}"
done
for view in low oblique; do
    read -r -a regions <<<"$(unit_regions "$view")"
    [ "${#regions[@]}" -gt 0 ] && refuse_picture "${view}nounits" "units_$view.png" "the frame without units" \
        "${regions[@]}"
done

refuse "zoom sweep 0" --size $size --zoom-sweep 0
refuse "a unit id that is no number" --size $size --fade-unit first
refuse "a unit the world lacks" --size $size --attack-unit 999999

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
