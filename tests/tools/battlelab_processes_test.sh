#!/bin/bash
# battlelab tactical --processes plays the battle through the shell's
# presentation and process manager (exchange chains, turn-order slides, the
# screen's updater, combat texts, casts and their effect processes): each
# battle of battlelab_processes.txt decides as the same battle played
# without (battle log, decisions, outcome), once it has ended no process of
# the battle's types (209, 210, 211) is left, and what the played battle
# prints (its casts and falls, outcome, the processes built and left) is
# exactly battlelab_processes_expected.txt.
#   battlelab_processes_test.sh <battlelab> <install folder> <tests folder>
set -u
battlelab="$1"
install="$2"
tests="$3"
armies="$install/Data/Armies"
source "$(dirname "$0")/tool_test_common.sh"

# What the model decided: the log, the decisions, a stall and the outcome,
# without the frame count, which the acted-out exchanges lengthen.
decided() {
    awk '/^battle log:/ { on = 1 } /^shown:$/ || /^stalled: / || /^outcome: / { on = 0 } on' "$1"
    grep '^stalled: ' "$1"
    grep '^outcome: ' "$1" | sed 's/ after [0-9]* frames$//'
}

# The played battle's lines the expected transcript holds.
transcribe() {
    echo "\$ $1 --processes"
    grep '^tactical battle on ' "$2"
    awk '/^battle log:/ { on = 1 } /^decisions:$/ { on = 0 }
         on && / casts | has fallen\.$/ { sub(/^battle log:/, ""); print "log: " $0 }' "$2"
    sed -n '/^stalled: /p; /^outcome: /p; /^processes built:$/,/^left after the battle/p' "$2"
}

: >"$work/transcript.txt"
index=0
while IFS= read -r line; do
    case "$line" in '#'* | '') continue ;; esac
    index=$((index + 1))
    # shellcheck disable=SC2086
    set -- ${line//ARMIES\//$armies/}
    "$battlelab" "$@" --install "$install" --user "$work/instant$index" </dev/null >"$work/instant$index.log" 2>&1 ||
        fail "battlelab $line failed"
    "$battlelab" "$@" --processes --install "$install" --user "$work/played$index" </dev/null >"$work/played$index.log" 2>&1 ||
        fail "battlelab $line --processes failed"
    decided "$work/instant$index.log" >"$work/instant$index.decided"
    decided "$work/played$index.log" >"$work/played$index.decided"
    grep -q '^outcome: ' "$work/instant$index.decided" || fail "$line: the battle has no outcome"
    diff "$work/instant$index.decided" "$work/played$index.decided" >"$work/decided$index.diff.txt" ||
        fail "$line: the battle played through the processes decided otherwise"
    played="$work/played$index.log"
    grep -q '^left after the battle (types 209, 210, 211): 0$' "$played" || fail "$line: processes of the battle's types were left"
    for class in CTacticalBattleWaitForUnitsToStopMovingProcess CTacticalBattleAnimateUnitsProcess \
        CTacticalBattleReturnToFormationProcess CTacticalBattleCleanupProcess \
        CTacticalBattleAnimateInitiativeListProcess CCombatTextManagerProcess CCombatTextProcess \
        CCastTacticalSpellProcess CApplyTacticalModifierProcess CTimeoutTestProcess; do
        grep -qE "^  $class: [1-9][0-9]*$" "$played" || fail "$line: no $class was built"
    done
    # The battle screen holds one updater and one text manager; an exchange
    # builds each of its four links once; a cast's effect comes with its guard.
    grep -q '^  CTacticalGUIUpdater: 1$' "$played" || fail "$line: not one GUI updater"
    grep -q '^  CCombatTextManagerProcess: 1$' "$played" || fail "$line: not one text manager"
    links=$(grep -E '^  CTacticalBattle(WaitForUnitsToStopMoving|AnimateUnits|ReturnToFormation|Cleanup)Process: ' \
        "$played" | sed 's/.*: //' | sort -u | wc -l)
    [ "$links" -eq 1 ] || fail "$line: the exchange chains lost links"
    [ "$(grep '^  CApplyTacticalModifierProcess: ' "$played" | sed 's/.*: //')" = \
        "$(grep '^  CTimeoutTestProcess: ' "$played" | sed 's/.*: //')" ] || fail "$line: a cast without its guard"
    transcribe "$line" "$played" >>"$work/transcript.txt"
done <"$tests/tools/battlelab_processes.txt"
[ "$index" -gt 0 ] || fail "battlelab_processes.txt names no battle"
diff -u "$tests/tools/battlelab_processes_expected.txt" "$work/transcript.txt" >"$work/transcript.diff.txt" ||
    fail "the played battles differ from battlelab_processes_expected.txt"
echo "PASS"
