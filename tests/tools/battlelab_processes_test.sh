#!/bin/bash
# battlelab tactical --processes plays the battle through the shell's
# presentation and process manager (exchange chains, turn-order slides, the
# screen's updater, combat texts): the battle log, the decisions and the
# outcome are those of the same battle played without, and once the battle
# has ended no process of the battle's types (209, 210, 211) is left.
#   battlelab_processes_test.sh <battlelab> <install folder>
set -u
battlelab="$1"
install="$2"
armies="$install/Data/Armies"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$battlelab" tactical "$@" --install "$install" --user "$work/$name" >"$work/$name.txt" 2>&1 ||
        fail "battlelab ($name) failed"
}
# What the model decided: the log, the decisions and the outcome, without the
# frame count, which the acted-out exchanges lengthen.
decided() {
    awk '/^battle log:/ { on = 1 } /^shown:$/ || /^outcome: / { on = 0 } on' "$1"
    grep '^outcome: ' "$1" | sed 's/ after [0-9]* frames$//'
}

run instant --seed 5
run played --processes --seed 5
run instant7 "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml" --seed 7
run played7 "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml" --processes --seed 7
for pair in "instant played" "instant7 played7"; do
    set -- $pair
    decided "$work/$1.txt" >"$work/$1.decided"
    decided "$work/$2.txt" >"$work/$2.decided"
    grep -q '^outcome: ' "$work/$1.decided" || fail "$1: the battle has no outcome"
    diff "$work/$1.decided" "$work/$2.decided" >"$work/$2.diff.txt" ||
        fail "$2: the battle played through the processes decided otherwise"
done
for played in played played7; do
    grep -q '^left after the battle (types 209, 210, 211): 0$' "$work/$played.txt" ||
        fail "$played: processes of the battle's types were left"
    for class in CTacticalBattleWaitForUnitsToStopMovingProcess CTacticalBattleAnimateUnitsProcess \
        CTacticalBattleReturnToFormationProcess CTacticalBattleCleanupProcess \
        CTacticalBattleAnimateInitiativeListProcess CCombatTextManagerProcess CCombatTextProcess; do
        grep -qE "^  $class: [1-9][0-9]*$" "$work/$played.txt" || fail "$played: no $class was built"
    done
    # The battle screen holds one updater and one text manager.
    grep -q '^  CTacticalGUIUpdater: 1$' "$work/$played.txt" || fail "$played: not one GUI updater"
    grep -q '^  CCombatTextManagerProcess: 1$' "$work/$played.txt" || fail "$played: not one text manager"
done
# The exchange chain has its four links, each built once an exchange.
counts=$(grep -E '^  CTacticalBattle(WaitForUnitsToStopMoving|AnimateUnits|ReturnToFormation|Cleanup)Process: ' \
    "$work/played.txt" | sed 's/.*: //' | sort -u | wc -l)
[ "$counts" -eq 1 ] || fail "the exchange chains lost links"
echo "PASS"
