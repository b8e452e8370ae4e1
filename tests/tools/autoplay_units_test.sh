#!/bin/bash
# autoplay --report units prints after every turn one line per unit (id,
# type, owner, tile, level and experience, hit points, moves, army, city,
# items, worn equipment, modifiers by their source with turns left); the same
# seed prints the same lines twice.
#   autoplay_units_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    "$autoplay" --install "$install" --user "$work/$1" --map City_Test --players 2 --turns 4 --seed 7 \
        --report units >"$work/$1.txt" 2>&1 || fail "the game with unit reports ($1) failed"
}
run first
run second

per_turn="$(sed -n 's/^turn 2: .*, units \([0-9]*\),.*$/\1/p' "$work/first.txt")"
[ -n "$per_turn" ] || fail "no turn line for turn 2"
[ "$per_turn" -gt 0 ] || fail "no unit on the map at turn 2"
[ "$(grep -c '^unit [0-9]*: turn 2: ' "$work/first.txt")" -eq "$per_turn" ] ||
    fail "turn 2 does not print one line per unit"
shape='^unit [0-9]*: turn [0-9]*: [A-Za-z0-9_-]*, owner [0-9-]*, tile [0-9-]*,[0-9-]*, level [0-9]* exp [0-9]*/[0-9]*, hp [0-9-]*/[0-9-]*, moves [0-9-]*/[0-9-]*, army [0-9-]*, city [0-9-]*, items \[[^]]*\], worn \[[^]]*\], modifiers \[[^]]*\](, goal: .*)?$'
[ "$(grep -c '^unit ' "$work/first.txt")" -eq "$(grep -Ec "$shape" "$work/first.txt")" ] ||
    fail "a unit line lacks its fields"
grep -q '^unit [0-9]*: turn [0-9]*: .*, goal: [A-Z]' "$work/first.txt" || fail "no computer unit told its goal"
# A modifier is named by what grants it: a spell laid on unit 0.
printf '2 modifier Spell_WardOfClarity unit 0\n' >"$work/spell_script"
"$autoplay" --install "$install" --user "$work/spell" --map City_Test --players 2 --turns 3 --seed 7 \
    --script "$work/spell_script" --report units >"$work/spell.txt" 2>&1 || fail "the game with a spell failed"
grep -q '^unit 0: turn 3: .*, modifiers \[Spell_WardOfClarity [0-9-]*\]' "$work/spell.txt" ||
    fail "the spell's modifier is not named by its source"

# The milliseconds of the turn lines and the user folder of the save are
# all that may differ.
strip() { sed 's/: [0-9]* ms,/:/; /^saved /d' "$1"; }
diff <(strip "$work/first.txt") <(strip "$work/second.txt") >/dev/null || fail "the same seed printed other unit lines"
echo "PASS"
