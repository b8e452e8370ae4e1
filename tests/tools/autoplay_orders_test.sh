#!/bin/bash
# autoplay --script gives units automated orders: an explorer walks until no
# reachable tile is left unexplored and its order ends; a roamer stays in
# the square around the tile it was given the order on; a route is taken;
# an order for a unit that does not exist stops the run with its name.
#   autoplay_orders_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1"
    cat "$work/run.txt"
    exit 1
}

cat >"$work/script.txt" <<'SCRIPT'
1 explore 0
1 roam 1 1
SCRIPT

"$autoplay" --install "$install" --user "$work/user" --map Tiny_Test --players 2 --turns 30 --seed 5 \
    --script "$work/script.txt" >"$work/run.txt" 2>&1 || fail "the scripted game failed"

grep -q '^script: turn 1: explore 0 posted$' "$work/run.txt" || fail "the explore order was not given"
grep -q '^script: turn 1: roam 1 1 posted$' "$work/run.txt" || fail "the roam order was not given"
grep -q '^script: turn [0-9]*: unit 0: explore on ' "$work/run.txt" || fail "the explorer did not walk"
[ "$(grep -c '^script: turn [0-9]*: unit 0: explore ended on ' "$work/run.txt")" -eq 1 ] ||
    fail "the explore order did not end once"
grep -q '^script: turn [0-9]*: unit 1: roams on .*, inside its square$' "$work/run.txt" || fail "no roaming"
grep -q 'outside its square' "$work/run.txt" && fail "the roamer left its square"
[ "$(grep -c 'unit 1: roams on' "$work/run.txt")" -ge 20 ] || fail "the roamer stopped roaming"

printf '1 route 0 7 7\n1 explore 999999\n' >"$work/route.txt"
"$autoplay" --install "$install" --user "$work/user2" --map Tiny_Test --players 2 --turns 12 --seed 5 \
    --script "$work/route.txt" >"$work/run.txt" 2>&1 && fail "an order for a missing unit was accepted"
grep -q '^script: turn 1: route 0 7 7 posted$' "$work/run.txt" || fail "the route was not given"
grep -q 'no unit 999999 for "explore"' "$work/user2/debug.err" || fail "the missing unit was not named"
echo "PASS"
