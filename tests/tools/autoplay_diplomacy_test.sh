#!/bin/bash
# autoplay --script on the 32 x 32 sample map: first contact, a war, deals
# carrying a peace and tributes, game modifiers at a tile and on units'
# tiles. The relation levels that change, the treaties in force with their
# figures and what each modifier changed are printed; the same seed gives
# the same lines; a game saved when turn 5 started and continued gives the
# lines of the uninterrupted game from there on. Modifiers written out in
# two more scripts show each effect on players, cities, the map and units.
# Lines that are no action are refused; an unknown treaty stops the run.
#   autoplay_diplomacy_test.sh <autoplay> <install folder> <script>
set -u
autoplay="$1"
install="$2"
script="$3"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    "$autoplay" --install "$install" --user "$work/$1" --map Ashen_Ford --players 3 --turns 10 --seed 5 \
        --script "$script" "${@:2}" >"$work/$1.txt" 2>&1
}
run full --save-turn 5 || fail "the scripted game failed"
run again || fail "the second scripted game failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn5.sav" \
    --turns 10 --script "$script" >"$work/resumed.txt" 2>&1 || fail "the continued game failed"

expect() {
    grep -q -- "$1" "$work/full.txt" || fail "missing: $1"
}
expect '^script: turn 3: war 0 1 posted$'
expect '^diplomacy: turn 3: player 0 towards player 1: RELATIONS_UNKNOWN -> RELATIONS_NEUTRAL$'
# Player 1, a computer player, met player 0 by itself on turn 1 and its
# relation weights stand it close to player 0 until the war.
expect '^diplomacy: turn 4: player 1 towards player 0: RELATIONS_CLOSE -> RELATIONS_WAR$'
expect '^diplomacy: turn 6: player 0 towards player 1: RELATIONS_WAR -> RELATIONS_UNFRIENDLY$'
expect '^diplomacy: turn 4: player 2 treaty GiveTributeTreaty with player 0, since turn 3, ends turn 6, TributeToOthers -'
expect '^diplomacy: turn 7: player 0 treaty ReceiveTributeTreaty with player 1, since turn 6, ends turn 9, TributeFromOthers '
expect '^diplomacy: turn 7: player 1 figures: IncomeBonus 0.00, ResearchPointsBonus 0.00, TributeFromOthers 0.00, TributeToOthers -'
expect '^modifier: turn 4: Rule_RaiseLand at (12, 9): terrain (11, 9) Terrain_Sea -> Land$'
expect '^modifier: turn 4: Rule_RaiseLand at (12, 9): terrain (12, 9) Terrain_Grassland -> HillsTerrain$'
expect '^modifier: turn 4: Spell_Emberstorm at ([0-9]*, [0-9]*) on unit 3: unit 3 hit points [0-9]* -> '
expect '^modifier: turn 6: Rule_RaiseLand at ([0-9]*, [0-9]*) on unit 0: terrain '
# The raised land pushes the unit off its tile.
expect '^modifier: turn 6: Rule_RaiseLand at ([0-9]*, [0-9]*) on unit 0: unit 0 tile ([0-9]*, [0-9]*) -> '
# A tribute ends after its last turn.
grep -q '^diplomacy: turn 7: player 2 treaty' "$work/full.txt" && fail "the tribute of turns 3 to 6 did not end"
grep -q 'ERROR: CTradeOffer: player 0 cannot give 100000 Gold' "$work/full/debug.err" ||
    fail "the deal beyond player 0's gold was not refused"

# Everything but the milliseconds and the save paths.
comparable() {
    grep -v '^saved ' "$1" | sed 's/: [0-9]* ms,/:/'
}
comparable "$work/full.txt" | grep -v '^at the save' >"$work/full_lines.txt"
comparable "$work/again.txt" >"$work/again_lines.txt"
diff "$work/full_lines.txt" "$work/again_lines.txt" >/dev/null || fail "the same seed gave other lines"

# From the first action after the save on, the continued game prints what
# the uninterrupted one printed.
from_turn_5() {
    comparable "$1" | sed -n '/^script: turn 5: /,$p'
}
from_turn_5 "$work/full.txt" >"$work/full_later.txt"
from_turn_5 "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c '^diplomacy: ' "$work/full_later.txt")" -ge 8 ] || fail "too few diplomacy lines after the save"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"

# Modifiers written out in the script, one of each effect a player, city,
# map or unit modifier carries out on its owner: training finished in the
# player's cities, in all cities (the map's and a player's without cities
# of its own), trained units a level up, the capital grown, a resource for
# diplomacy, a foreign city exposed, a hub swapped, a spell's damage rolled
# against the target, a city handed over with a war, an earthquake.
cat >"$work/rows_script" <<'SCRIPT'
4 modifier {ModType=Player;Attribute=AllCitiesUnitTrainingComplete} player 1
4 modifier {ModType=Map;Attribute=AllCitiesUnitTrainingComplete} 16 16
4 modifier {ModType=Player;Attribute=AllTrainedUnitsGainLevel;Value=1} player 2
4 modifier {ModType=Player;Attribute=Population;Value=3} player 1
4 modifier {ModType=Player;Attribute=UnlockDiplomacyWndAbility;StrVal=Gold} player 0
4 modifier {ModType=Player;Attribute=ExposeCity;Radius=2} player 0
4 modifier {ModType=City;Attribute=SwapCityHubType;StrVal=CityHub1} city 0
4 modifier {ModType=Unit;Attribute=DefendableDamage;Value=-30;AttackStat=UnitStat_Attack_Fire;Spell=Spell_Emberstorm} unit 1 by 0
5 modifier {ModType=City;Attribute=TransferCityControl;BoolVal1=1} city 1 by 0
7 modifier {ModType=City;Attribute=Earthquake} city 0
SCRIPT
printf '4 modifier {ModType=Player;Attribute=CompleteUnitTraining} player 0\n' >"$work/all_script"
for rows in rows all; do
    "$autoplay" --install "$install" --user "$work/$rows" --map Ashen_Ford --players 3 --turns 8 --seed 5 \
        --script "$work/${rows}_script" >"$work/$rows.txt" 2>&1 || fail "the modifier rows game ($rows) failed"
done
rows_expect() {
    grep -q -- "$1" "$work/$2.txt" || fail "missing: $1"
}
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=AllCitiesUnitTrainingComplete} .* on player 1: city 0 in training 1 -> 0$' rows
rows_expect '^modifier: turn 4: {ModType=Map;Attribute=AllCitiesUnitTrainingComplete} at (16, 16): city 1 in training 1 -> 0$' rows
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=AllTrainedUnitsGainLevel;Value=1} .* on player 2: unit [0-9]* .*level 1 -> 2$' rows
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=Population;Value=3} .* on player 1: city 0 population \([0-9]*\) -> ' rows
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=UnlockDiplomacyWndAbility;StrVal=Gold} .*: player 0 may offer Gold in diplomacy$' rows
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=ExposeCity;Radius=2} .*: city 1 known by player 0$' rows
rows_expect '^modifier: turn 4: {ModType=City;Attribute=SwapCityHubType;StrVal=CityHub1} .* on city 0: city 0 hub CityHub[23] -> CityHub1$' rows
# Unit 1 is a computer player's sovereign: the default difficulty level
# (Expert) gives it 1.25 times its 42 hit points.
rows_expect '^modifier: turn 4: {ModType=Unit;Attribute=DefendableDamage;.* on unit 1 by unit 0: unit 1 hit points 53 -> ' rows
rows_expect '^modifier: turn 5: {ModType=City;Attribute=TransferCityControl;BoolVal1=1} .* on city 1 by unit 0: city 1 owner 2 -> 0' rows
rows_expect '^diplomacy: turn 6: player 0 towards player 2: .* -> RELATIONS_WAR$' rows
rows_expect '^modifier: turn 7: {ModType=City;Attribute=Earthquake} .* on city 0: ' rows
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=CompleteUnitTraining} .* on player 0: city 0 in training 1 -> 0$' all
rows_expect '^modifier: turn 4: {ModType=Player;Attribute=CompleteUnitTraining} .* on player 0: city 1 in training 1 -> 0$' all
grep -q 'Population;Value=3.*city 0 population \([0-9]*\) -> \1$' "$work/rows.txt" && fail "the capital did not grow"
grep -q "ERROR: \|not carried out yet" "$work/rows/debug.err" && fail "a modifier row logged an error or a refusal"

for line in "2 war 0 0" "2 meet 0" "2 offer 0 1" "2 offer 0 1 for" "2 offer 0 1 5" "2 offer 0 1 a for b for c" \
    "2 modifier Rule_RaiseLand 3" "2 modifier Rule_RaiseLand unit x" "2 modifier Rule_RaiseLand unit 0 by x"; do
    printf '%s\n' "$line" >"$work/bad_script"
    "$autoplay" --install "$install" --user "$work/bad" --map Ashen_Ford --players 2 --turns 2 \
        --script "$work/bad_script" >/dev/null 2>&1 && fail "accepted: $line"
    grep -q "line 1: \"${line#2 }\" is not an action" "$work/bad/debug.err" || fail "not named as no action: $line"
done
printf '2 offer 0 1 NoSuchTreaty\n' >"$work/unknown_script"
"$autoplay" --install "$install" --user "$work/unknown" --map Ashen_Ford --players 2 --turns 3 \
    --script "$work/unknown_script" >"$work/unknown.txt" 2>&1 && fail "an unknown treaty was offered"
grep -q 'ERROR: autoplay script: no treaty type or technology NoSuchTreaty to offer' "$work/unknown/debug.err" ||
    fail "the unknown treaty was not named"

# A technology item: player 1 learns what player 0 knows, once; what player
# 0 does not know is refused.
printf '2 offer 0 1 Tech_HedgeLore\n2 offer 0 1 Mining\n3 offer 0 1 Tech_HedgeLore\n' >"$work/tech_script"
"$autoplay" --install "$install" --user "$work/tech" --map Ashen_Ford --players 2 --turns 4 \
    --script "$work/tech_script" >"$work/tech.txt" 2>&1 || fail "the technology offers failed"
grep -q 'ERROR: CTradeOffer: player 0 does not know Mining to give it' "$work/tech/debug.err" ||
    fail "a technology the giver lacks was not refused"
[ "$(grep -c 'ERROR: CTradeOffer: player 1 cannot learn Tech_HedgeLore' "$work/tech/debug.err")" = 1 ] ||
    fail "the first technology offer did not teach exactly once"
echo "PASS"
