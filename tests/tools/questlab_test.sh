#!/bin/bash
# The sample script replayed in a headless game whose first player is the
# human player, with questlab's trigger file beside the script: the offers
# are shown and answered, and the events the script posts through the game
# event centre (items, a hut cleared, a level, a city entered, a quest
# location visited, an improvement built, a battle, kills, resources, tile entries, a spell, turns)
# meet the quests' conditions, complete the shrine rites with their reward
# and fire the triggers of every kind the script reaches; a second run
# prints the same lines. The game saved after the shrine's choice (line 28)
# and continued prints the remaining lines of the whole run: the quests,
# their trackers and the added triggers travel in the saved game.
#   questlab_test.sh <questlab> <install folder> <script>
set -u
questlab="$1"
install="$2"
script="$3"
triggers="$(dirname "$script")/questlab_triggers.xml"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$questlab" --install "$install" --user "$work/$name" --script "$script" --seed 5 "$@" >"$work/$name.txt" 2>&1 ||
        fail "questlab ($name) failed"
}
# Each run saves once, for a continued run below; a save prints nothing, so
# the two runs still print the same lines.
run first --triggers "$triggers" --save-at 43 --save "$work/walk.sav"
run second --triggers "$triggers" --save-at 28 --save "$work/lab.sav"
"$questlab" --install "$install" --user "$work/resumed" --script "$script" --load "$work/lab.sav" \
    --save-at 28 >"$work/resumed.txt" 2>&1 || fail "the continued run failed"
grep "ERROR: " "$work/first/debug.err" >"$work/errors.txt" && fail "questlab logged errors"
out="$work/first.txt"
grep -q "step failed" "$out" && fail "a step of the sample failed"
for line in "  shown: ShowQuestPopup 0|0||0|0" "  quest 0 The Long Watch: active" \
    "  quest 0 The Long Watch: Condition_TakeSword met" "  quest 0 The Long Watch: objective 1" \
    "  quest 0 The Long Watch: Condition_LevelUp met" "  quest 1 A Growing Realm: Condition_BuildFarm met" \
    "  quest 1 A Growing Realm: Condition_ChampionHome met" \
    "  quest 0 The Long Watch: Condition_ReportHome met" "  quest 0 The Long Watch: Condition_StillArmed met" \
    "  quest 0 The Long Watch: completed" "  quest 1 A Growing Realm: completed" \
    "  quest 2 The Ashen Rites: Condition_EnterShrine met" \
    "  quest 2 The Ashen Rites: objective 1" "  quest 2 The Ashen Rites: Condition_WinShrineFight met" \
    "  quest 2 The Ashen Rites: completed" "  Gold: 545 -> 605" "  quest 3 The Ashen Rites: offered" \
    "  trigger fired: Trigger_FullCoffers" "  trigger fired: Trigger_ValeTurns" \
    "  trigger fired: Trigger_HarvestTithe"; do
    grep -qxF "$line" "$out" || fail "missing: $line"
done
# One trigger of each kind (world tile, adjacency, turn start, countdown,
# recruit, new city, faction destroyed, start of game, unit killed, resource
# levels, spell, battle).
for name in Tile Hermit Recruit Turn2 Countdown SecondCity Begin WolfSlain Rich Poor Spell Ambush RivalFalls; do
    grep -qxF "  trigger fired: Trigger_Lab_$name" "$out" || fail "the trigger Trigger_Lab_$name did not fire"
done
grep -q "^  unit 0 Sovereign_Brightwater level 2 " "$out" || fail "the sovereign did not level up"
diff "$work/first.txt" "$work/second.txt" >/dev/null || fail "the same script printed other lines"
sed -n '/^29:/,$p' "$work/first.txt" >"$work/first_later.txt"
grep -q "^40: turn" "$work/first_later.txt" || fail "the whole run has no later steps"
diff "$work/first_later.txt" "$work/resumed.txt" >/dev/null || fail "the continued run differs"
# Saved with the sovereign part of the way along its walk (line 43): the
# loaded walk goes on over the same tiles.
"$questlab" --install "$install" --user "$work/walked" --script "$script" --load "$work/walk.sav" \
    --save-at 43 >"$work/walked.txt" 2>&1 || fail "the continued walk failed"
sed -n '/^44:/,$p' "$work/first.txt" >"$work/first_walk.txt"
grep -q "^  unit 0 Sovereign_Brightwater level 2 at " "$work/first_walk.txt" || fail "the walk's units are not listed"
diff "$work/first_walk.txt" "$work/walked.txt" >/dev/null || fail "the continued walk differs"
echo "PASS"
