#!/bin/bash
# shellplay runs the program's own start, shell and frames on a quick start
# from the preferences (tests/tools/shellplay_prefs.ini) and plays the script
# shellplay_quicksave.txt: eight turn ends with an autosave every second
# turn (AutoSave and PreviousAutoSave both written), a quick save at turn 3
# loaded back at turn 6 with turn 3's digest and the same map picture,
# unsafe save names refused, a lost device restored and a frame drawn after
# it, and nothing still held at shut-down. The map picture matches its
# reference exactly, the frame at pngcompare's defaults. The cheats act on
# the model with "-CHEAT" (shellplay_cheats.txt) and not without it
# (shellplay_nocheats.txt).
# With SUNDERMOOR_RECORD_PNG=1 the pictures drawn become the references.
# The part "load" checks only that the game loaded at turn 6 is turn 3's
# again (the digest of its state as the load built it, and its map; the
# pictures leave out the start locations, which serve a game's set-up and
# are not saved); the part "play" (the default) checks the rest, with the
# script's comparison of the loaded game's digest left out.
# Usage: shellplay_test.sh SHELLPLAY PNGCOMPARE DATA SOURCE_TESTS [play|load]
set -u
shellplay=$1
compare=$2
data=$3
tests=$4
part=${5:-play}
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

# The display driver's threads keep a few bytes the leak tracer would blame
# on the program; this test judges the game's play.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

user=$work/user
script=$tests/tools/shellplay_quicksave.txt
if [ "$part" = play ]; then
    sed -e '/^digest-loaded$/d' -e "s|^prefs |prefs $tests/tools/|" "$script" >"$work/play.txt"
    script=$work/play.txt
fi
# On the 20 ms step the frames and the water's waves in the last picture
# come out the same however fast the machine draws.
"$shellplay" "$script" --install "$data" --user "$user" --seed 3 --time-step 20 >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/out.txt" || fail "the script did not pass"
if [ "$part" = load ]; then
    grep -q "digest .*, as before" "$work/out.txt" || fail "the loaded game's digest was not compared"
    "$compare" "$user/loaded.png" "$user/saved.png" --tolerance 0 --max-share 0 ||
        fail "the loaded game's map differs from the saved one"
    [ "$failures" -eq 0 ] && echo "PASS"
    exit $((failures > 0))
fi
log=$user/debug.err
for line in "***** Initializing Game *****" "- Current Game Settings - " "The game started on the map Highmoor_Vale" \
    "AutoSaving - Begin" "AutoSaving - Complete" "GameUninitialize end"; do
    grep -qF -- "$line" "$log" || fail "the log has no line '$line'"
done
[ "$(grep -c "AutoSaving - Complete" "$log")" -ge 2 ] || fail "fewer than two autosaves"
for save in AutoSave PreviousAutoSave QuickSave; do
    [ -s "$user/Saves/$save.OrvSav" ] || fail "no $save.OrvSav"
done
[ "$(grep -c "refused as it must be" "$work/out.txt")" -eq 4 ] || fail "not every unsafe name was refused"
ls "$work"/*.OrvSav "$user"/*.OrvSav "$user/Saves/sub" 2>/dev/null && fail "a save went outside the saves folder"
grep -q "the device was restored" "$work/out.txt" || fail "the device was not restored"
# The renderer and what it made are let go of at shut-down, the lost
# device's reset and the screenshot after it included.
grep -F "LEAK" "$log" && fail "the shut-down found objects still held"

# The cheats act with the switch and not without it.
for script in cheats nocheats; do
    "$shellplay" "$tests/tools/shellplay_$script.txt" --install "$data" --user "$work/$script" --seed 3 \
        >"$work/$script.txt" 2>&1
    status=$?
    cat "$work/$script.txt"
    [ "$status" -eq 0 ] || fail "shellplay $script exited with $status"
done
[ "$(grep -c "^turn 1: cheat " "$work/cheats.txt")" -eq 4 ] || fail "not every cheat acted"
grep -q "cheat 23: .*relations 0->2" "$work/cheats.txt" || fail "the relations were not raised from 0 to 2"
[ "$(grep -c "refused as it must be" "$work/nocheats.txt")" -eq 4 ] || fail "a cheat acted without -CHEAT"

if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    mkdir -p "$references"
    cp "$user/saved.png" "$references/turn3_map.png"
    cp "$user/frame.png" "$references/frame.png"
    echo "recorded turn3_map.png and frame.png in $references: look at them before committing"
    exit $((failures > 0))
fi

"$compare" "$user/saved.png" "$references/turn3_map.png" --tolerance 0 --max-share 0 ||
    fail "turn 3's map differs from its reference"
# The computer players' thread keeps its own pace beside the frames (in
# the sanitized build, and in any build on a loaded machine): which
# factions the local player has met by then (the faction power panel's
# rows, the mini-map's marks) follows it. The frame is compared without
# the panel and the mini-map.
frame_regions=(--region 0,0,790,600 --region 0,600,700,168 --region 790,240,234,360)
"$compare" "$user/frame.png" "$references/frame.png" "${frame_regions[@]}" ||
    fail "the frame differs from its reference"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
