#!/bin/bash
# autoplay plays 20 turns of three computer players on a map generated from
# a map type, a style and a seed; a second run with the same seed plays the
# same game (the turn lines compared without their milliseconds). The
# generated land yields grain, so every player founds its capital.
#   autoplay_generated_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

for run in first second; do
    "$autoplay" --install "$install" --user "$work/$run" --generate TinyMaps --style Continents --players 3 \
        --turns 20 --seed 7 --report ai >"$work/$run.txt" 2>&1 || fail "the $run game failed"
    grep '^turn \|^outcome: ' "$work/$run.txt" | sed 's/: [0-9]* ms,/:/' >"$work/${run}_turns.txt"
done
[ "$(grep -c '^turn ' "$work/first_turns.txt")" -ge 19 ] || fail "the game did not play its turns"
diff "$work/first_turns.txt" "$work/second_turns.txt" >/dev/null || fail "one seed played two games"
grep -q 'Map Generation Complete' "$work/first/debug.err" || fail "the map was not generated"
for player in 0 1 2; do
    grep -Eq "^ai: turn [0-9]+ player $player: Founds .* capital at " "$work/first.txt" ||
        fail "player $player founded no capital"
done
echo "PASS"
