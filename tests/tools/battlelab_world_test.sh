#!/bin/bash
# battlelab world run twice from one seed prints the same lines: the city is
# attacked through the pending queue, captured, the victors gain experience,
# and the game saved after the battle, loaded and played on matches the game
# played on without the load.
#   battlelab_world_test.sh <battlelab> <install folder>
set -u
battlelab="$1"
install="$2"
armies="$install/Data/Armies"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$battlelab" "$@" --install "$install" --user "$work/$name" --seed 7 >"$work/$name.txt" 2>&1 ||
        fail "battlelab ($name) failed"
}
run world1 world
run world2 world
diff <(sed "s|$work/world1|USER|" "$work/world1.txt") <(sed "s|$work/world2|USER|" "$work/world2.txt") >/dev/null ||
    fail "the same seed fought another battle for the city"
grep -q "^pending battle fought by frame" "$work/world1.txt" || fail "the attack on the city was not fought"
grep -q "^city Aldenhold: owner 0 (captured)$" "$work/world1.txt" || fail "the city was not captured"
grep -qE "^attacker [A-Za-z_]+: [0-9]+ hit points, level [0-9]+, experience [1-9]" "$work/world1.txt" ||
    fail "the victors gained no experience"
grep -q "^the loaded game matches the game played on$" "$work/world1.txt" || fail "the saved game lost state"
echo "PASS"
