#!/bin/bash
# The sample quest script replayed in a headless game whose first player is
# the human player: the offers are shown, a declined quest fails, accepted
# quests stay active and their conditions are met by the events the script
# posts through the game event centre (an item received, a city entered, a
# resource held), the tile entry and the turns fire the map's triggers (the
# harvest tithe offers the shrine quest again), and
# a second run prints the same lines. The game saved after the shrine quest
# is offered (line 18) and continued prints the remaining lines of the
# whole run: the quests and their trackers travel in the saved game.
#   questlab_test.sh <questlab> <install folder> <script>
set -u
questlab="$1"
install="$2"
script="$3"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$questlab" --install "$install" --user "$work/$name" --script "$script" --seed 5 "$@" >"$work/$name.txt" 2>&1 ||
        fail "questlab ($name) failed"
}
run first
run second --save-at 18 --save "$work/lab.sav"
"$questlab" --install "$install" --user "$work/resumed" --script "$script" --seed 5 --load "$work/lab.sav" \
    --save-at 18 >"$work/resumed.txt" 2>&1 || fail "the continued run failed"
grep "ERROR: " "$work/first/debug.err" >"$work/errors.txt" && fail "questlab logged errors"
out="$work/first.txt"
for line in "  shown: ShowQuestPopup 0|0||0|0" "  quest 0 The Long Watch: active" \
    "  quest 0 The Long Watch: Condition_TakeSword met" "  quest 1 A Growing Realm: Condition_ChampionHome met" \
    "  quest 1 A Growing Realm: Condition_FillTreasury met" "  quest 2 The Ashen Rites: failed" \
    "  Gold: 175 -> 675" "  trigger fired: Trigger_FullCoffers" "  trigger fired: Trigger_ShrineFound" \
    "  trigger fired: Trigger_ValeTurns" "  trigger fired: Trigger_HarvestTithe" \
    "  quest 3 The Ashen Rites: offered" "  shown: ShowQuestPopup 0|3||0|0"; do
    grep -qxF "$line" "$out" || fail "missing: $line"
done
grep -q "^  unit 0 Sovereign_Brightwater level 2 " "$out" || fail "the sovereign did not level up"
grep -q "The Long Watch: completed" "$out" && fail "the human player's quest completed without its deeds"
diff "$work/first.txt" "$work/second.txt" >/dev/null || fail "the same script printed other lines"
sed -n '/^19:/,$p' "$work/first.txt" >"$work/first_later.txt"
grep -q "^24: turn" "$work/first_later.txt" || fail "the whole run has no later steps"
diff "$work/first_later.txt" "$work/resumed.txt" >/dev/null || fail "the continued run differs"
echo "PASS"
