#!/bin/bash
# spellcast casts the sample spells in headless games. The lasting buff on a
# unit whose enchantment upkeep multiplier is 0.5 costs half its per-turn 4
# "Mana", turn after turn, and its instance counts its turns down; a dispel
# takes the enchantment and its instance away; every world-map sample spell
# is cast.
#   spellcast_test.sh <spellcast> <install folder>
set -u
spellcast="$1"
install="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1"
    for file in "$work"/*.txt; do
        echo "--- $file"
        cat "$file"
    done
    exit 1
}

"$spellcast" --install "$install" --user "$work/buff" --spell Spell_WardOfClarity --turns 2 --multiplier 0.5 \
    >"$work/buff.txt" 2>&1 || fail "the buff could not be cast"
grep -q '^cast: requested' "$work/buff.txt" || fail "the buff was not requested"
[ "$(grep -c 'enchantment Spell_WardOfClarity, targets 1, upkeep Mana 2$' "$work/buff.txt")" = 3 ] ||
    fail "the enchantment's upkeep is not 2 after the cast and each of two turns"
grep -q 'unit Friend: Spell_WardOfClarity: Mana 4, turns left 3' "$work/buff.txt" ||
    fail "the friend does not carry the buff's instance"
grep -q 'unit Friend: Spell_WardOfClarity: Mana 4, turns left 1' "$work/buff.txt" ||
    fail "the buff's instance does not count its turns down"

"$spellcast" --install "$install" --user "$work/dispel" --spell Spell_WardOfClarity --turns 2 --dispel 2 \
    >"$work/dispel.txt" 2>&1 || fail "the dispelled buff could not be cast"
grep -q '^dispelled' "$work/dispel.txt" || fail "nothing was dispelled"
[ "$(sed -n '/^dispelled/,$p' "$work/dispel.txt" | grep -c 'enchantment Spell_WardOfClarity')" = 0 ] ||
    fail "the enchantment stays after the dispel"
[ "$(sed -n '/^dispelled/,$p' "$work/dispel.txt" | grep -c 'unit Friend: Spell_WardOfClarity')" = 0 ] ||
    fail "the instance stays on the unit after the dispel"

"$spellcast" --install "$install" --user "$work/all" --turns 1 >"$work/all.txt" 2>&1 ||
    fail "a world-map sample spell was refused"
[ "$(grep -c '^spell ' "$work/all.txt")" -ge 5 ] || fail "not every world-map sample spell was cast"
echo "spellcast: upkeep, turns left, dispel and every world-map spell as expected"
