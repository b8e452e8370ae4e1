#!/bin/bash
# Saved games of the stream's older versions, written by autoplay's own
# writer (--save-version) on either side of each change of the stream from
# the oldest whole game the writers lay out (230): the trigger block (234),
# the lists' order (239), the forests (241), the busy counts (244), the
# map's unit order (245), the random state (247), the records' lengths
# (249), a city's level-up offer (250) and an improvement's outpost flag
# (251). Each loads and plays on without an error; the loader names the
# version it read.
#   autoplay_save_version_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

for version in 230 233 234 238 239 240 241 243 244 245 246 247 248 249 250; do
    "$autoplay" --install "$install" --user "$work/saved$version" --map Tiny_Test --players 3 --turns 4 \
        --seed 11 --save-turn 3 --save-version "$version" >"$work/saved$version.txt" 2>&1 ||
        fail "the game saved at version $version failed"
    save="$work/saved$version/Saves/AutoPlay_Turn3.sav"
    [ -s "$save" ] || fail "no save of version $version"
    "$autoplay" --install "$install" --user "$work/loaded$version" --load "$save" --turns 5 \
        >"$work/loaded$version.txt" 2>&1 || fail "the save of version $version did not load and play on"
    grep -q '^loaded game, turn 3' "$work/loaded$version.txt" || fail "version $version: not loaded at turn 3"
    grep -q '^outcome: ' "$work/loaded$version.txt" || fail "version $version: no outcome"
    grep -q "LOAD GAME: Game Save Version: $version\$" "$work/loaded$version/debug.err" ||
        fail "version $version: the loader read another version"
    if grep -q '^ERROR: ' "$work/loaded$version/debug.err"; then
        fail "version $version: the load logged an error: $(grep -m1 '^ERROR: ' "$work/loaded$version/debug.err")"
    fi
done
echo "PASS"
