#!/bin/bash
# autoplay --script gives units automated orders: a roamer walks about the
# square around the tile it was given the order on and never leaves it; an
# explorer is driven each turn; a route is taken; the perk and cast orders
# are checked; an order for a unit that does not exist stops the run with
# its name.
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

printf '1 roam 0 1\n' >"$work/roam.txt"
"$autoplay" --install "$install" --user "$work/user" --map Tiny_Test --players 2 --turns 24 --seed 5 \
    --script "$work/roam.txt" >"$work/run.txt" 2>&1 || fail "the roaming game failed"
grep -q '^script: turn 1: roam 0 1 posted$' "$work/run.txt" || fail "the roam order was not given"
grep -q 'outside its square' "$work/run.txt" && fail "the roamer left its square"
[ "$(grep -c '^script: turn [0-9]*: unit 0: roams on .*, inside its square$' "$work/run.txt")" -ge 20 ] ||
    fail "the roamer stopped roaming"
[ "$(grep '^script: turn [0-9]*: unit 0: roams on' "$work/run.txt" | sed 's/.*roams on //' | sort -u | wc -l)" -ge 2 ] ||
    fail "the roamer never moved"

printf '1 explore 0\n' >"$work/explore.txt"
"$autoplay" --install "$install" --user "$work/user1" --map Tiny_Test --players 2 --turns 6 --seed 5 \
    --script "$work/explore.txt" >"$work/run.txt" 2>&1 || fail "the exploring game failed"
grep -q '^script: turn 1: explore 0 posted$' "$work/run.txt" || fail "the explore order was not given"
grep -q '^script: turn [0-9]*: unit 0: explore' "$work/run.txt" || fail "the explorer was not driven"

printf '1 route 0 7 7\n1 explore 999999\n' >"$work/route.txt"
"$autoplay" --install "$install" --user "$work/user2" --map Tiny_Test --players 2 --turns 12 --seed 5 \
    --script "$work/route.txt" >"$work/run.txt" 2>&1 && fail "an order for a missing unit was accepted"
grep -q '^script: turn 1: route 0 7 7 posted$' "$work/run.txt" || fail "the route was not given"
grep -q 'no unit 999999 for "explore"' "$work/user2/debug.err" || fail "the missing unit was not named"
# The perk and cast orders are checked as the screens check them: no perk
# without a level-up to spend, no cast of a spell that does not exist.
printf '1 perk 0 0\n1 cast 0 0 Spell_Nothing 1 1\n' >"$work/unit.txt"
"$autoplay" --install "$install" --user "$work/user3" --map Tiny_Test --players 2 --turns 2 --seed 5 \
    --script "$work/unit.txt" >"$work/run.txt" 2>&1 || fail "the unit orders' game failed"
grep -q '^script: turn 1: perk 0 0 refused: unit 0 has no perk to choose$' "$work/run.txt" ||
    fail "a perk was taken without a level-up"
grep -q '^script: turn 1: cast 0 0 Spell_Nothing 1 1 refused: no spell Spell_Nothing$' "$work/run.txt" ||
    fail "an unknown spell was cast"
echo "PASS"
