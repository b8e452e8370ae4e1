#!/bin/bash
# spellcast casts the sample spells in headless games. The lasting buff on a
# unit whose enchantment upkeep multiplier is 0.5 costs half its per-turn 4
# "Mana", turn after turn, and its instance counts its turns down; a dispel
# takes the enchantment and its instance away; the firebolt rolls its
# outcome against the enemy's resistance; every world-map sample spell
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
grep -q 'unit Friend (hit points [0-9]*, heals [0-9]* a turn): Spell_WardOfClarity: Mana 4, turns left 2' "$work/buff.txt" ||
    fail "the friend does not carry the buff's instance"
grep -q 'unit Friend (hit points [0-9]*, heals [0-9]* a turn): Spell_WardOfClarity: Mana 4, turns left 1' "$work/buff.txt" ||
    fail "the buff's instance does not count its turns down"

"$spellcast" --install "$install" --user "$work/dispel" --spell Spell_WardOfClarity --turns 2 --dispel 2 \
    >"$work/dispel.txt" 2>&1 || fail "the dispelled buff could not be cast"
grep -q '^dispelled' "$work/dispel.txt" || fail "nothing was dispelled"
[ "$(sed -n '/^dispelled/,$p' "$work/dispel.txt" | grep -c 'enchantment Spell_WardOfClarity')" = 0 ] ||
    fail "the enchantment stays after the dispel"
[ "$(sed -n '/^dispelled/,$p' "$work/dispel.txt" | grep -c 'unit Friend: Spell_WardOfClarity')" = 0 ] ||
    fail "the instance stays on the unit after the dispel"

# The firebolt is rolled against the enemy's magic resistance when it is
# cast: the outcome is printed, and a resisted bolt leaves the enemy whole
# while one that takes hold takes 4 to 7 of its hit points. The report
# follows the frames that deliver the cast, in which the computer players
# may end the turn: a wounded unit heals its amount a turn at each turn's
# end, so the enemy shows the bolt's 4 to 7 less that amount for every turn
# passed. A caster whose magic power beats any roll always strikes.
bolt_damage() {
    # The second enemy, of the same make and untouched, shows the full hit points.
    local hit full
    hit="$(grep -o 'unit Enemy (hit points [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$')"
    full="$(grep -o 'unit SecondEnemy (hit points [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$')"
    [ -n "$hit" ] && [ -n "$full" ] && echo $((full - hit))
}
bolt_healed() {
    # The enemy's heal a turn times the turns between the cast and the report.
    local heal cast delivered
    heal="$(grep -o 'unit Enemy (hit points [0-9]*, heals [0-9]*' "$1" | tail -1 | grep -o '[0-9]*$')"
    cast="$(sed -n 's/^turn \([0-9]*\)$/\1/p' "$1" | head -1)"
    delivered="$(sed -n 's/^cast delivered by turn \([0-9]*\)$/\1/p' "$1")"
    [ -n "$heal" ] && [ -n "$cast" ] && [ -n "$delivered" ] && echo $((heal * (delivered - cast)))
}
for power in 0 200; do
    "$spellcast" --install "$install" --user "$work/bolt$power" --spell Spell_Firebolt --turns 0 \
        --magic-power "$power" >"$work/bolt$power.txt" 2>&1 || fail "the firebolt could not be cast (power $power)"
    outcome="$(grep -c '^  outcome: Spell Spell_Firebolt of unit [0-9]* rolled' "$work/bolt$power.txt")"
    [ "$outcome" = 1 ] || fail "the firebolt rolled $outcome outcomes, not one for its target (power $power)"
    damage="$(bolt_damage "$work/bolt$power.txt")"
    if grep -q '^  outcome: .* rolled Resist (2)' "$work/bolt$power.txt"; then
        [ "$power" = 0 ] || fail "a caster of magic power $power was resisted"
        [ "$damage" = 0 ] || fail "the resisted firebolt took $damage hit points"
    else
        grep -q '^  outcome: .* rolled Normal (0)' "$work/bolt$power.txt" || fail "the firebolt's outcome is not a hit"
        healed="$(bolt_healed "$work/bolt$power.txt")"
        [ -n "$damage" ] && [ -n "$healed" ] && [ $((damage + healed)) -ge 4 ] && [ $((damage + healed)) -le 7 ] ||
            fail "the firebolt that took hold did not take 4 to 7 hit points ($damage shown, $healed healed since, power $power)"
    fi
done

# Every world-map sample spell cast at a unit, a city or a tile is cast (the
# kinds that take no target, such as Spell_Dread on the enemies around the
# caster, are left out); the two city spells are refused
# while cities yield no essence, and the spells for champions and on enemy
# cities, which the scene has none of, are refused for their target.
# Steal Spirit slays its enemy; Inspire, laid on the first of the tile's
# friends, lifts that one unit's attack for its three turns.
"$spellcast" --install "$install" --user "$work/all" --turns 1 >"$work/all.txt" 2>&1
[ "$(grep -c '^spell ' "$work/all.txt")" = 20 ] || fail "not every world-map sample spell was tried"
[ "$(grep -c '^cast: requested' "$work/all.txt")" = 15 ] || fail "a unit or tile spell was refused"
spell_section() { sed -n "/^spell $1 /,/^spell /p" "$work/all.txt"; }
spell_section StealSpirit | grep -q '^  unit Enemy (hit points 0, heals [0-9]* a turn, destroyed)' ||
    fail "Steal Spirit did not slay the enemy"
spell_section Spell_Inspire | grep -q '^  unit Friend (hit points [0-9]*, heals [0-9]* a turn): Spell_Inspire: AdjustUnitStat UnitStat_Attack 1, turns left 2$' ||
    fail "Inspire did not lift the friend's attack for its turns"
grep -q 'target refused: InvalidCityNotEnoughEssence' "$work/all.txt" || fail "the city spell was not refused for essence"
for reason in InvalidTargetTypeFriendlyChampion InvalidCityEnemy InvalidTargetTypeFriendlyChampionOrSov; do
    grep -q "target refused: $reason)" "$work/all.txt" || fail "a spell was not refused for its target ($reason)"
done
echo "spellcast: upkeep, turns left, dispel, rolled outcomes and every world-map spell as expected"
