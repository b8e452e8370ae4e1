#!/bin/bash
# defcheck's unit command on the bundled data: the pikeman's upgrade rule
# fields the iron shortsword for a player without technologies and the ash
# spear once rune carving is known; its stats follow the level, the squad
# multiplies hit points and attacks, and the spear's weight is carried.
#   defcheck_unit_test.sh <defcheck> <install folder>
set -u
defcheck="$1"
install="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

run() {
    (cd "$install" && "$defcheck" unit "$@") >"$work/out.txt" 2>&1 || echo "exit $?" >>"$work/out.txt"
}

expect() {
    if ! grep -qxF -- "$1" "$work/out.txt"; then
        echo "FAIL: missing line: $1"
        failures=$((failures + 1))
    fi
}

refuse() {
    if grep -qF -- "$1" "$work/out.txt"; then
        echo "FAIL: unexpected line: $1"
        failures=$((failures + 1))
    fi
}

refuse_line() {
    if grep -qxF -- "$1" "$work/out.txt"; then
        echo "FAIL: unexpected line: $1"
        failures=$((failures + 1))
    fi
}

run Pikeman
expect 'unit Pikeman "Pikeman": level 1, knows nothing'
expect 'equipment: Item_IronShortsword "Iron Shortsword"'
expect 'equipment: Item_OakShield "Oak Shield"'
refuse 'Item_AshSpear'
expect 'stat UnitStat_HitPoints "Hit Points": 112'
expect '  source "Squad": value 0, percent 0, multiplier 4'
expect 'stat UnitStat_Attack "Attack": 24'
expect '  source "Iron Shortsword": value 2, percent 0, multiplier 1'
expect 'stat UnitStat_CurrentWeight "Carried Weight": 0'
expect 'stat UnitStat_Level "Level": 1'
refuse 'ERROR'
refuse 'WARNING'

run Pikeman --level 10 --knows Tech_RuneCarving
expect 'unit Pikeman "Pikeman": level 10, knows Tech_RuneCarving'
expect 'equipment: Item_AshSpear "Ash Spear" (upgrade)'
refuse_line 'equipment: Item_IronShortsword "Iron Shortsword"'
expect 'stat UnitStat_Attack "Attack": 52'
expect '  source "Ash Spear": value 4, percent 0, multiplier 1'
expect 'stat UnitStat_CurrentWeight "Carried Weight": 5'
expect 'stat UnitStat_WeightCapacity "Carrying Capacity": 25'
expect 'stat UnitStat_Level "Level": 10'
refuse 'ERROR'
refuse 'WARNING'

run Nobody
expect 'exit 1'
run Pikeman --level 0
expect 'exit 2'

if [ "$failures" -ne 0 ]; then
    cat "$work/out.txt"
    exit 1
fi
echo "defcheck unit: all lines as expected"
