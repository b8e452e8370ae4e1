#!/bin/bash
# spellcast casts the sample spells in headless games. The lasting buff on a
# unit whose enchantment upkeep multiplier is 0.5 costs half its per-turn 4
# "Mana", turn after turn, and its instance counts its turns down; a dispel
# takes the enchantment and its instance away; every world-map sample spell
# is cast but the city spell, refused while cities yield no essence.
#   spellcast_test.sh <spellcast> <install folder>
set -u
spellcast="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$spellcast" --install "$install" --user "$work/buff" --spell Spell_WardOfClarity --turns 2 --multiplier 0.5 \
    >"$work/buff.txt" 2>&1 || fail "the buff could not be cast"
grep -q '^cast: requested' "$work/buff.txt" || fail "the buff was not requested"
[ "$(grep -c 'enchantment Spell_WardOfClarity, targets 1, upkeep Mana 2$' "$work/buff.txt")" = 2 ] ||
    fail "the enchantment's upkeep is not 2 in the two turns it lasts"
# The player's Mana at each report: the sovereign yields 2 a turn (its
# type's 1 and a sovereign's own 1), the enchantment costs 2 a turn while it
# lasts: unchanged, then up by 2 once it has ended.
mana="$(grep -o 'player 0: Mana [0-9.]*' "$work/buff.txt" | awk '{print $4}' | tr '\n' ' ')"
set -- $mana
[ $# -ge 3 ] && [ "$(awk -v a="$1" -v b="$2" 'BEGIN { print a - b }')" = 0 ] &&
    [ "$(awk -v b="$2" -v c="$3" 'BEGIN { print c - b }')" = 2 ] ||
    fail "Mana did not fall by the upkeep less the sovereign's yield, then rise by the yield ($mana)"
grep -q 'unit Friend (hit points [0-9]*): Spell_WardOfClarity: Mana 4, turns left 2' "$work/buff.txt" ||
    fail "the friend does not carry the buff's instance"
grep -q 'unit Friend (hit points [0-9]*): Spell_WardOfClarity: Mana 4, turns left 1' "$work/buff.txt" ||
    fail "the buff's instance does not count its turns down"

"$spellcast" --install "$install" --user "$work/dispel" --spell Spell_WardOfClarity --turns 2 --dispel 2 \
    >"$work/dispel.txt" 2>&1 || fail "the dispelled buff could not be cast"
grep -q '^dispelled' "$work/dispel.txt" || fail "nothing was dispelled"
[ "$(sed -n '/^dispelled/,$p' "$work/dispel.txt" | grep -c 'enchantment Spell_WardOfClarity')" = 0 ] ||
    fail "the enchantment stays after the dispel"
[ "$(sed -n '/^dispelled/,$p' "$work/dispel.txt" | grep -c 'unit Friend: Spell_WardOfClarity')" = 0 ] ||
    fail "the instance stays on the unit after the dispel"

"$spellcast" --install "$install" --user "$work/bolt" --spell Spell_Firebolt --turns 0 >"$work/bolt.txt" 2>&1 ||
    fail "the firebolt could not be cast"
# The second enemy, of the same make and untouched, shows the full hit points.
hit="$(grep -o 'unit Enemy (hit points [0-9]*)' "$work/bolt.txt" | tail -1 | grep -o '[0-9]*')"
full="$(grep -o 'unit SecondEnemy (hit points [0-9]*)' "$work/bolt.txt" | tail -1 | grep -o '[0-9]*')"
[ -n "$hit" ] && [ -n "$full" ] && [ $((full - hit)) -ge 4 ] && [ $((full - hit)) -le 7 ] ||
    fail "the firebolt did not take 4 to 7 hit points ($hit of $full)"

# Every world-map sample spell is cast; the two city spells are refused
# while cities yield no essence, and the spells for champions and on enemy
# cities, which the scene has none of, are refused for their target.
"$spellcast" --install "$install" --user "$work/all" --turns 1 >"$work/all.txt" 2>&1
[ "$(grep -c '^spell ' "$work/all.txt")" = 17 ] || fail "not every world-map sample spell was tried"
[ "$(grep -c '^cast: requested' "$work/all.txt")" = 12 ] || fail "a unit or tile spell was refused"
grep -q 'target refused: InvalidCityNotEnoughEssence' "$work/all.txt" || fail "the city spell was not refused for essence"
for reason in InvalidTargetTypeFriendlyChampion InvalidCityEnemy InvalidTargetTypeFriendlyChampionOrSov; do
    grep -q "target refused: $reason)" "$work/all.txt" || fail "a spell was not refused for its target ($reason)"
done
echo "spellcast: upkeep, turns left, dispel and every world-map spell as expected"
