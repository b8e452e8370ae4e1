#!/bin/bash
# defcheck faction and race read a player's own faction and race from a user
# folder (the files the faction editor writes): the faction's fields, race,
# points and options come out as expected and its file, written, read back
# and written again, is identical; the race likewise. A faction whose points
# do not add up, one naming an unknown option and one whose race is missing
# fail; so does an unknown name.
#   defcheck_faction_test.sh <defcheck> <install folder> <fixture user folder> <expected lines>
set -u
defcheck="$1"
install="$2"
fixture="$3"
expected="$4"
source "$(dirname "$0")/tool_test_common.sh"

user="$work/user"
cp -r "$fixture" "$user"
check() {
    "$defcheck" --install "$install" --log "$work/$1.log" "${@:2}" --user "$user" >"$work/$1.txt" 2>&1
}

check faction faction CustomFaction_Testers || fail "the fixture faction failed"
# The source file's folder is the scratch one; the file's size is the
# writer's business, its reading back the same is what counts.
diff <(sed "s|$user|USER|; s|^xml: written [0-9]* bytes|xml: written N bytes|" "$work/faction.txt") "$expected" ||
    fail "the faction's lines differ"
grep -E "ERROR|WARNING" "$work/faction.log" && fail "the faction's log has errors or warnings"
cmp -s "$fixture/Race/Faction_Testers.xml" "$user/Race/Faction_Testers.xml" ||
    fail "the user's faction file was changed"

check race race Race_Fixture_Tinkers || fail "the fixture race failed"
grep -qx "names: display \"Tinkers\", classification Men" "$work/race.txt" || fail "the race's names are wrong"
grep -qx "colours: skin 200,170,150,255, hair 30,30,30,255" "$work/race.txt" || fail "the race's colours are wrong"
grep -qx "xml: written [0-9]* bytes, read back, written again: identical" "$work/race.txt" ||
    fail "the race's file does not read back the same"

# Points spent that the budget does not cover.
sed -i 's|<RemCustomizationPts>2<|<RemCustomizationPts>3<|' "$user/Race/Faction_Testers.xml"
check unbalanced faction CustomFaction_Testers && fail "a faction whose points do not add up passed"
grep -qx "points: 3 left, the options cost 1 of 3: they do not add up" "$work/unbalanced.txt" ||
    fail "the unbalanced points are not told"

sed -i 's|<RemCustomizationPts>3<|<RemCustomizationPts>2<|; s|>History_Farmhand<|>History_Nobody<|' \
    "$user/Race/Faction_Testers.xml"
check unknown_option faction CustomFaction_Testers && fail "a faction with an unknown option passed"
grep -qx "option: History_Nobody: no such ability bonus option" "$work/unknown_option.txt" ||
    fail "the unknown option is not told"

# Without its race file the faction's race is unknown.
cp "$fixture/Race/Faction_Testers.xml" "$user/Race/"
rm "$user/RaceTypes/Race_Fixture_Tinkers.xml"
check no_race faction CustomFaction_Testers && fail "a faction whose race is missing passed"
grep -qx "race: Race_Fixture_Tinkers: no such race type" "$work/no_race.txt" || fail "the missing race is not told"

check unknown faction CustomFaction_Nobody && fail "an unknown faction was accepted"
grep -q "ERROR: defcheck: no faction 'CustomFaction_Nobody'" "$work/unknown.txt" || fail "the unknown faction is not told"
echo "PASS"
