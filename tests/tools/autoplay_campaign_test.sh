#!/bin/bash
# The sample campaign played headless: its first scenario starts through the
# campaign start, its countdown ends in a campaign victory after the named
# save and the chapter's save, what the player carries prints as it ended,
# and the second scenario starts with it (its resources and its sovereign as
# carried; the city its sovereign founded and the unit the city trained stay
# with the first scenario) and is played to its turn limit. Twice with the
# same seed: the same lines.
# An unknown scenario is refused with an "ERROR: " line. The lair's hunter
# goes after the sovereign and closes in.
#   autoplay_campaign_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

play() {
    local run="$1"
    shift
    "$autoplay" --install "$install" --user "$work/$run" --turns 8 --seed 4 "$@" >"$work/$run.txt" 2>&1
}

# The campaign's hunter: the stalker of the lair at 16,5 (an encounter
# marked "Hunter") sets out after the sovereign at 5,5, within the
# scenario's "HunterRange" of 12, and closes in on it.
play ids --campaign Highmoor_Campaign1 --report units || fail "the run for the unit ids failed"
stalker="$(sed -n 's/^unit \([0-9]*\): turn 2: Monster_Wolf, owner [0-9]*, tile 16,5, .*goal: Going to the enemy unit known as .* located at 5, 5$/\1/p' "$work/ids.txt" | head -n 1)"
[ -n "$stalker" ] || fail "the lair's hunter does not go for the sovereign"
read -r x y <<<"$(sed -n "s/^unit $stalker: turn 4: .*, tile \([0-9]*\),\([0-9]*\), .*/\1 \2/p" "$work/ids.txt")"
[ -n "$x" ] || fail "the hunter is gone by turn 4"
reach=$(( (x > 5 ? x - 5 : 5 - x) > (y > 5 ? y - 5 : 5 - y) ? (x > 5 ? x - 5 : 5 - x) : (y > 5 ? y - 5 : 5 - y) ))
[ "$reach" -lt 11 ] || fail "the hunter did not close in (at $x,$y on turn 4)"

# The human player's sovereign founds a kingdom on the first turn, whose
# city trains a militia; neither is carried. The ids are read from runs of
# the same seed.
sovereign="$(sed -n 's/^unit \([0-9]*\): turn 2: Sovereign_Brightwater, owner 0, .*/\1/p' "$work/ids.txt" | head -n 1)"
[ -n "$sovereign" ] || fail "the human player's sovereign is missing"
echo "1 found-kingdom 0 $sovereign Exilehold" >"$work/orders.txt"
play city_ids --campaign Highmoor_Campaign1 --report cities --script "$work/orders.txt" ||
    fail "the run for the city id failed"
city="$(sed -n 's/^city \([0-9]*\): turn 2: owner 0, .*/\1/p' "$work/city_ids.txt" | head -n 1)"
[ -n "$city" ] || fail "the kingdom was not founded"
printf '2 train 0 %s Militia 4\n3 rush 0 %s\n' "$city" "$city" >>"$work/orders.txt"

play first --campaign Highmoor_Campaign1 --script "$work/orders.txt" || fail "the campaign failed"
play second --campaign Highmoor_Campaign1 --script "$work/orders.txt" || fail "the second campaign run failed"

for line in "campaign: scenario Highmoor_Campaign1" "outcome: campaign victory at turn" \
    "campaign: scenario Highmoor_Campaign2" "carried: resources:" "carried: sovereign: Sovereign_Brightwater" \
    "carried: champions: 0" "carried: research:" "start: resources:" "start: sovereign: Sovereign_Brightwater" \
    "start: champions: 0"; do
    grep -qF -- "$line" "$work/first.txt" || fail "no line '$line'"
done
# The second scenario's sovereign goes on at the level and experience the first ended with.
[ "$(sed -n 's/^carried: sovereign: [^ ]* //p' "$work/first.txt")" = \
    "$(sed -n 's/^start: sovereign: [^ ]* //p' "$work/first.txt")" ] || fail "the sovereign was not carried"
[ "$(grep -c '^outcome: ' "$work/first.txt")" = 2 ] || fail "not two scenarios played to their end"
# The named saves of the trigger file, and the automatic saves under the
# first scenario's "AutoSaveName" (the second names none).
for save in Highmoor_Exile_Turn2 Highmoor_Exile_End Highmoor_ExileAutoSave Highmoor_ExilePreviousAutoSave; do
    [ -s "$work/first/Saves/Campaign/$save.OrvSav" ] || fail "no campaign save $save"
done

# The second scenario's player starts with the resources the first carried.
carried="$(sed -n 's/^carried: resources: //p' "$work/first.txt")"
started="$(sed -n 's/^start: resources: //p' "$work/first.txt")"
[ -n "$carried" ] || fail "nothing carried"
for entry in $(echo "$carried" | tr -d ' ' | tr ',' '\n' | sed 's/\([A-Za-z_]*\)\([0-9.-]*\)/\1=\2/'); do
    name="${entry%%=*}"
    amount="${entry#*=}"
    echo "$started" | tr -d ' ' | tr ',' '\n' | grep -qx "$name$amount" ||
        fail "the second scenario does not start with $name $amount"
done

strip() { sed 's/: [0-9]* ms,/:/' "$work/$1.txt" | grep -v '^saved '; }
[ "$(strip first)" = "$(strip second)" ] || fail "one seed played two campaigns"

if play unknown --campaign No_Such_Campaign; then
    fail "an unknown scenario was accepted"
fi
grep -q "ERROR: " "$work/unknown.txt" || fail "no ERROR line for an unknown scenario"
echo "campaign played"
