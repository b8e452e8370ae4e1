#!/bin/bash
# autoplay --script recruits the wandering champion of "City_Test" (unit 3,
# Tobin, with his wolf) for player 0: the order goes through the champion's
# request, the champion and his party change sides, and a second recruit of
# the same champion is refused.
#   autoplay_recruit_test.sh <autoplay> <install folder>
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

printf '1 recruit 0 3\n2 recruit 1 3\n2 recruit 1 999999\n' >"$work/recruit.txt"
"$autoplay" --install "$install" --user "$work/user" --map City_Test --players 2 --turns 3 --seed 5 \
    --script "$work/recruit.txt" >"$work/run.txt" 2>&1 || fail "the recruiting game failed"
grep -q '^script: turn 1: recruit 0 3 posted$' "$work/run.txt" || fail "the recruit order was not given"
grep -q 'Unit Tobin the Sellsword traded from Wandering Heroes to' "$work/user/debug.err" ||
    fail "the champion did not change sides"
grep -q 'Unit Grey Wolf traded from Wandering Heroes to' "$work/user/debug.err" ||
    fail "the champion's party did not follow him"
grep -q '^script: turn 2: recruit 1 3 refused' "$work/run.txt" || fail "a recruited champion was recruited again"
grep -q '^script: turn 2: recruit 1 999999 refused: no recruitable champion 999999$' "$work/run.txt" ||
    fail "a missing champion was not named"
echo "PASS"
