#!/bin/bash
# soundcheck plays soundcheck_script.txt through the sound system on the
# loopback output and its analyser measures the mix tick by tick; the
# figures must show what the script's comments say. The analyser itself is
# first checked against a sample file whose tone and level are known.
#   soundcheck_test.sh <soundcheck> <install folder> <script>
set -u
soundcheck="$1"
install="$2"
script="$3"
source "$(dirname "$0")/tool_test_common.sh"

tones=220,330,440,494,550,660,770,1000,2500,3000
levels="$work/levels.tsv"

# stat OP HZ FROM TO: max, min or mean of a tone's level over ticks FROM..TO.
stat() {
    awk -v op="$1" -v hz="$2" -v from="$3" -v to="$4" '
        NR == 1 { for (i = 2; i <= NF; ++i) if ($i == hz) column = i; next }
        $1 >= from && $1 <= to {
            v = $column; n++; sum += v
            if (n == 1 || v > high) high = v
            if (n == 1 || v < low) low = v
        }
        END { print (op == "max" ? high : op == "min" ? low : sum / n) }' "$levels"
}
# first HZ FROM TO above|below LEVEL: the first tick in FROM..TO whose level is
# above (below) LEVEL, or -1.
first() {
    awk -v hz="$1" -v from="$2" -v to="$3" -v way="$4" -v level="$5" '
        NR == 1 { for (i = 2; i <= NF; ++i) if ($i == hz) column = i; next }
        $1 >= from && $1 <= to && found == "" && ((way == "above") ? $column > level : $column < level) { found = $1 }
        END { print (found == "" ? -1 : found) }' "$levels"
}
# last HZ FROM TO LEVEL: the last tick in FROM..TO whose level is above LEVEL, or -1.
last() {
    awk -v hz="$1" -v from="$2" -v to="$3" -v level="$4" '
        NR == 1 { for (i = 2; i <= NF; ++i) if ($i == hz) column = i; next }
        $1 >= from && $1 <= to && $column > level { found = $1 }
        END { print (found == "" ? -1 : found) }' "$levels"
}
# bursts HZ FROM TO LEVEL: how often the level rises above LEVEL in FROM..TO.
bursts() {
    awk -v hz="$1" -v from="$2" -v to="$3" -v level="$4" '
        NR == 1 { for (i = 2; i <= NF; ++i) if ($i == hz) column = i; next }
        $1 >= from && $1 <= to { on = $column > level; if (on && !was) count++; was = on }
        END { print count + 0 }' "$levels"
}
# holds EXPRESSION: awk's verdict on a comparison of numbers.
holds() {
    [ "$(awk "BEGIN { print ($1) ? 1 : 0 }")" = 1 ]
}
# ticks HZ FROM TO: the levels, for a failure's message.
ticks() {
    awk -v hz="$1" -v from="$2" -v to="$3" '
        NR == 1 { for (i = 2; i <= NF; ++i) if ($i == hz) column = i; next }
        $1 >= from && $1 <= to { printf "%s:%s ", $1, $column }' "$levels"
}

# The analyser: click_equip is a 0.1 s mono tone of 1,000 Hz at amplitude
# 0.25 between 5 ms edges, so its three middle ticks read 0.25 and no other
# tone is found in it.
"$soundcheck" --analyse "$install/Sfx/click_equip.wav" --tones 1000,1200,2000 >"$work/click.txt" 2>&1 ||
    fail "the analyser could not read a sample file"
awk 'NR >= 3 && NR <= 5 && ($2 < 0.245 || $2 > 0.255 || $3 > 0.002 || $4 > 0.002) { bad = 1 }
     END { exit bad || NR != 6 }' "$work/click.txt" || fail "the analyser misreads a known tone"
"$soundcheck" --analyse "$work/none.wav" --tones 1000 >"$work/missing.txt" 2>&1 &&
    fail "the analyser read a file that does not exist"
grep -q '^ERROR: soundcheck: ' "$work/missing.txt" || fail "a missing file gives no ERROR line"

# A script is refused whole, with the line that is wrong: a tick before the
# line above's, an unknown command, a missing end.
printf '10 play click_equip 1 0\n5 stop 2\n20 end\n' >"$work/backwards.script"
printf '0 whistle loudly\n20 end\n' >"$work/unknown.script"
printf '0 play click_equip 1 0\n' >"$work/endless.script"
for bad in backwards:2 unknown:1 endless:; do
    name="${bad%%:*}"
    line="${bad#*:}"
    "$soundcheck" "$work/$name.script" --install "$install" --out "$work/$name.wav" >"$work/$name.txt" 2>&1 &&
        fail "the $name script was played"
    grep -q "^ERROR: soundcheck: $work/$name.script:$line" "$work/$name.txt" ||
        fail "the $name script's error does not name its line"
    [ ! -e "$work/$name.wav" ] || fail "the $name script left a mix"
done

# The [Sound] preferences reach what sounds: each fixture's volumes, its
# switched-off categories refused. Expected levels: the tone's 0.25 times
# the volume (click_equip 1000 Hz, ThemeB 494, Wind 220, Victory 660).
fixtures="$(dirname "$0")/../game/platform/fixtures"
printf '0 play click_equip 1 0\n0 play ThemeB 1 0\n0 play Wind 1 0\n10 play Victory 1 0\n20 end\n' \
    >"$work/prefs.script"
for case in "SoundPrefsDefaults.ini 0.125 0.1 0.0625 0.1" "SoundPrefsAll.ini 0 0.15 0 0"; do
    set -- $case
    "$soundcheck" "$work/prefs.script" --install "$install" --prefs "$fixtures/$1" --out "$work/prefs.wav" \
        >"$work/prefs-run.txt" 2>&1 || fail "the script could not be played with $1"
    "$soundcheck" --analyse "$work/prefs.wav" --tones 220,494,660,1000 >"$work/prefs-levels.txt" 2>&1 ||
        fail "the mix made with $1 could not be analysed"
    awk -v fixture="$1" -v click="$2" -v music="$3" -v wind="$4" -v event="$5" '
        function check(what, got, want) {
            if ((want == 0 && got > 0.001) || (want > 0 && (got < 0.97 * want || got > 1.03 * want))) {
                printf "%s: %s reads %s, not %s\n", fixture, what, got, want; bad = 1
            }
        }
        $1 == 2 { check("the effect", $5, click) }
        $1 == 7 { check("the music", $3, music); check("the ambience", $2, wind) }
        $1 == 15 { check("the event music", $4, event) }
        END { exit bad }' "$work/prefs-levels.txt" >"$work/prefs-check.txt" ||
        fail "the preferences of $1 do not reach the mix: $(cat "$work/prefs-check.txt")"
done
for refused in "click_equip 1 0" "Wind 1 0" "Victory 1 0"; do
    grep -q "play $refused -> 0" "$work/prefs-run.txt" || fail "SoundPrefsAll.ini's switches let $refused play"
done

"$soundcheck" "$script" --install "$install" --out "$work/mix.wav" >"$work/run.txt" 2>&1 ||
    fail "soundcheck could not play the script"
"$soundcheck" --analyse "$work/mix.wav" --tones "$tones" >"$levels" 2>"$work/analyse.txt" ||
    fail "the mix could not be analysed"
[ "$(wc -l <"$levels")" -ge 1101 ] || fail "the mix is shorter than the script's 1,100 ticks"

# What the sound system answered.
grep -qx '10 play click_equip 1 0 -> 1' "$work/run.txt" || fail "the first effect was not started"
grep -qx '10 play CLICK_EQUIP 1 0 -> 0' "$work/run.txt" || fail "the same effect was started twice in one tick"
grep -qx '51 play click_equip 1 0 -> 1' "$work/run.txt" || fail "the effect was refused in the next tick"

# An effect started twice in one tick sounds once: as loud as a single one.
single="$(stat max 1000 30 36)"
twice="$(stat max 1000 10 16)"
holds "$single > 0.05 && $twice > 0.95 * $single && $twice < 1.05 * $single" ||
    fail "the effect started twice in a tick reads $twice, once $single"
# Started in two ticks, 20 whole cycles apart: the two samples sound together.
overlap="$(stat max 1000 52 54)"
holds "$overlap > 1.8 * $single && $overlap < 2.2 * $single" ||
    fail "the effect started again the next tick reads $overlap over one's $single"

# Loop count 0 plays the music three times, each play one 0.7 s burst.
themeA="$(stat max 440 80 120)"
[ "$(bursts 440 80 295 "$(awk -v m="$themeA" 'BEGIN { print m / 2 }')")" = 3 ] ||
    fail "the music with loop count 0 did not play three times: $(ticks 440 80 295)"
holds "$(stat max 440 240 295) < 0.01 * $themeA" || fail "the music plays on after three plays: $(ticks 440 230 295)"

# The cross-fade: the event music falls from full to silence in 100 ticks
# (+-2) while the music rises to full.
event="$(stat mean 660 310 319)"
silent="$(first 660 320 460 below "$(awk -v e="$event" 'BEGIN { print e / 100 }')")"
holds "$event > 0.05 && $silent >= 418 && $silent <= 422" ||
    fail "the event music fell silent at tick $silent, not 100 ticks after 320: $(ticks 660 315 425)"
holds "$(stat mean 660 369 371) > 0.45 * $event && $(stat mean 660 369 371) < 0.55 * $event" ||
    fail "the event music is not half way down half way through: $(ticks 660 365 375)"
music="$(stat mean 494 440 499)"
holds "$(stat max 494 320 321) < 0.05 * $music" || fail "the music does not start from silence: $(ticks 494 318 325)"
holds "$(stat mean 494 369 371) > 0.45 * $music && $(stat mean 494 369 371) < 0.55 * $music" ||
    fail "the music is not half way up half way through: $(ticks 494 365 375)"
holds "$(stat min 494 425 499) > 0.95 * $music" || fail "the music did not reach its full level: $(ticks 494 415 430)"

# The ambience started during the fade sounds at the ambient volume (half of
# the later full-volume play's level, checked below).
windHalf="$(stat mean 220 335 470)"

# "stop 2" pauses the music until it is resumed (it does not come back by
# itself at the next tick); resumed, it plays at its level again.
holds "$(stat max 494 501 539) < 0.01 * $music" || fail "the stopped music came back: $(ticks 494 498 540)"
holds "$(stat min 494 542 559) > 0.9 * $music" || fail "the resumed music did not sound: $(ticks 494 538 560)"

# The intro plays once; both main layers start on the tick it ends, rising
# 0.01 a tick: the line through two points of each rise meets 0 there.
intro="$(stat max 330 600 640)"
[ "$(bursts 330 600 799 "$(awk -v m="$intro" 'BEGIN { print m / 2 }')")" = 1 ] ||
    fail "the intro did not play once: $(ticks 330 600 700)"
ended="$(last 330 600 799 "$(awk -v m="$intro" 'BEGIN { print m / 2 }')")"
for hz in 550 770; do
    low="$(stat mean "$hz" $((ended + 20)) $((ended + 20)))"
    high="$(stat mean "$hz" $((ended + 40)) $((ended + 40)))"
    start="$(awk -v t=$((ended + 20)) -v a="$low" -v b="$high" 'BEGIN { print (b > a) ? t - a * 20 / (b - a) : -1 }')"
    holds "$start >= $ended - 1 && $start <= $ended + 2" ||
        fail "the $hz Hz main layer started at tick $start, the intro ended at $ended: $(ticks "$hz" $((ended - 2)) $((ended + 42)))"
done
layerLow="$(stat mean 550 780 799)"
layerHigh="$(stat mean 770 780 799)"
holds "$layerHigh > 0.75 * $layerLow && $layerHigh < 0.85 * $layerLow" ||
    fail "the high layer (volume 80) reads $layerHigh against the low layer's $layerLow"

# The next group shares the low layer's file: it never falls silent and
# settles at that group's level (50 of the first's 100); the high layer,
# not named by it, fades out.
holds "$(stat min 550 800 899) > 0.45 * $layerLow" || fail "the shared layer fell silent: $(ticks 550 798 860)"
holds "$(stat mean 550 870 899) > 0.475 * $layerLow && $(stat mean 550 870 899) < 0.525 * $layerLow" ||
    fail "the shared layer did not settle at half its level: $(ticks 550 840 899)"
holds "$(stat max 770 885 899) < 0.01 * $layerLow" || fail "the high layer did not fade out: $(ticks 770 860 899)"

# Inverse distance, clamped at the minimum 1000: twice as far, half as loud.
near="$(stat mean 2500 915 935)"
far="$(stat mean 2500 955 975)"
holds "$near > 0.02 && $far > 0.475 * $near && $far < 0.525 * $near" ||
    fail "the source at 2000 reads $far, the one at 1000 $near"
# At the effects volume 0.5 the first source, played again, reads half.
again="$(stat mean 2500 988 996)"
holds "$again > 0.475 * $near && $again < 0.525 * $near" ||
    fail "the source played again at effects volume 0.5 reads $again, at 1 $near"

# Focus lost: the streams (ambience, layers) pause, the effect plays on;
# focus back with nothing playing: they resume.
wind="$(stat mean 220 1010 1019)"
miss="$(stat mean 3000 1021 1024)"
holds "$wind > 0.05 && $(stat max 220 1027 1059) < 0.01 * $wind" ||
    fail "the ambience sounds without the focus: $(ticks 220 1020 1060)"
holds "$windHalf > 0.475 * $wind && $windHalf < 0.525 * $wind" ||
    fail "the ambience at volume 0.5 reads $windHalf, at 1 $wind"
holds "$(stat max 550 1027 1059) < 0.01 * $layerLow" || fail "the layers sound without the focus: $(ticks 550 1020 1060)"
holds "$miss > 0.05 && $(stat min 3000 1027 1045) > 0.95 * $miss" ||
    fail "the effect did not play on without the focus: $(ticks 3000 1020 1050)"
holds "$(stat min 220 1062 1069) > 0.9 * $wind" || fail "the ambience did not come back with the focus: $(ticks 220 1058 1070)"

# Muted, the ambience pauses; unmuted, it comes back.
holds "$(stat max 220 1072 1079) < 0.01 * $wind" || fail "the muted ambience sounds: $(ticks 220 1068 1082)"
holds "$(stat min 220 1082 1099) > 0.9 * $wind" || fail "the unmuted ambience did not come back: $(ticks 220 1078 1099)"
echo "PASS"
