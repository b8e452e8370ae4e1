#!/bin/bash
# A faction made by clicks in the custom faction editor (shellplay_faction.txt):
# the title's Workshop, the workshop's Faction editor, the name "Iron Wolves"
# typed with two blanks after it (short name Wolves), Empire, the next race
# and crest, a strength of cost 3 (no points left, the other strengths
# locked but the one that would replace it), a weakness of cost -2 (2
# points), the faction colour through the colour picker, Save, the saved
# box, the workshop's Back. The transcript must be
# shellplay_faction_expected.txt and the editor's picture match
# reference/shellplay/faction_editor.png at pngcompare's defaults.
# Race/Faction_Wolves.xml must hold its children in the faction file's
# order with what was chosen; defcheck faction must read it back the same
# and autoplay must play two turns with it.
# A second script (shellplay_faction_race.txt) runs on a copy of the install
# whose only race is one a kingdom cannot take: Save asks for a race, the
# name typed into the race name box makes RaceTypes/Stoneborn.xml and the
# faction Faction_Cairns of that race; both load back through defcheck.
# With SUNDERMOOR_RECORD_PNG=1 the transcripts and the picture become the
# expected ones.
# Usage: shellplay_faction_test.sh SHELLPLAY DEFCHECK AUTOPLAY PNGCOMPARE DATA SOURCE_TESTS
set -u
shellplay=$1
defcheck=$2
autoplay=$3
compare=$4
data=$5
tests=$6
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi
export TZ=UTC

# run_script NAME INSTALL USER: the script shellplay_NAME.txt played; its
# steps, what the controls show and the editor's read-outs (the pointer's
# hovers and aims left out) against shellplay_NAME_expected.txt.
run_script() {
    local name=$1 install=$2 user=$3 expected=$tests/tools/shellplay_$1_expected.txt
    mkdir -p "$user" "$work/pictures"
    "$shellplay" "$tests/tools/shellplay_$name.txt" --install "$install" --user "$user" \
        --png-prefix "$work/pictures/$name" --seed 7 --time-step 20 >"$work/$name.out" 2>&1
    local status=$?
    cat "$work/$name.out"
    [ "$status" -eq 0 ] || fail "shellplay $name exited with $status"
    grep -q "^PASS: 0 failed" "$work/$name.out" || fail "the script $name did not pass"
    grep -F "ERROR: " "$user/debug.err" && fail "the program logged an ERROR line in $name"
    # The race name box's answer is its accepting button's, OK or Accept
    # by the box's style: that it was taken shows in the files.
    grep -E '^(> |text |screen |faction: |box: )' "$work/$name.out" |
        sed -E "s#$user#USER#g; s#^(box: CNameRaceMessageData) result [0-9]+#\1 result (accepted)#" \
        >"$work/$name.transcript"
    if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
        cp "$work/$name.transcript" "$expected"
        echo "recorded $expected: look at it before committing"
    fi
    diff -u "$expected" "$work/$name.transcript" || fail "the transcript of $name is not $(basename "$expected")"
}

# check_children FILE ROOT ELEMENT NAME ORDER...: FILE's root is ROOT, its
# DataChecksum comes first, then one ELEMENT of InternalName NAME whose
# children stand in ORDER (a name may repeat where the file repeats it,
# what a faction leaves empty is left out, and any other name is a named
# extra value, which come last); prints the children as TAG=TEXT lines
# into FILE.children.
check_children() {
    local file=$1 root=$2 element=$3 name=$4
    shift 4
    python3 - "$file" "$root" "$element" "$name" "$@" >"$file.children" 2>"$file.error" <<'EOF'
import sys
import xml.etree.ElementTree as ET
path, root_tag, element_tag, name, order = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
root = ET.parse(path).getroot()
children = list(root)
if root.tag != root_tag or len(children) != 2 or children[0].tag != "DataChecksum" or children[0].get("NoParse") != "1":
    sys.exit("the root is not %s with DataChecksum NoParse=1 and one %s" % (root_tag, element_tag))
item = children[1]
if item.tag != element_tag or item.get("InternalName") != name:
    sys.exit("the %s is not %s" % (element_tag, name))
# The named extra values (any other tag) close the element.
place = 0
extras = False
for child in item:
    if child.tag not in order:
        extras = True
    elif extras or child.tag not in order[place:]:
        sys.exit("%s stands out of the order, after %s" % (child.tag, order[place] if place or extras else "nothing"))
    else:
        place = order.index(child.tag, place)
    print("%s=%s" % (child.tag, child.text))
EOF
    [ $? -eq 0 ] || fail "$(basename "$file"): $(cat "$file.error")"
}

has_child() {
    grep -qxF "$2" "$1.children" || fail "$(basename "$1") has no $2"
}

faction_order=(DisplayName AIPersonality Capital ShortName PopulaceName Description FactionAllegiance OriginalFaction
    IsCustom RaceInternalName RaceDisplayName MaleUnitType FemaleUnitType GenericUnitType_Male GenericUnitType_Female
    GenericUnitType_Other TraderUnitType SageUnitType ShopkeeperUnitType StartingUnitType UnitScale
    RaceClassification LeaderName SovereignUnitType Alignment UnitSkinColor UnitHairColor FactionColor UnitMetalColor
    BuildingStyle UnitStyle EnvironmentTerrainType PreferredLeader PreferredLogoType NonBuildableEnvironmentType
    TechTree KnownStartingTech WorkerName Spellbook StartingSpell FactionType RemCustomizationPts
    SelAbilityBonusOption)
race_order=(DisplayName MaleUnitType FemaleUnitType GenericUnitType_Male GenericUnitType_Female GenericUnitType_Other
    TraderUnitType SageUnitType ShopkeeperUnitType UnitSkinColor UnitHairColor UnitScale RaceClassification
    StartingUnitType)

# ---- The faction made by clicks ----
user=$work/user
run_script faction "$data" "$user"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    cp "$work/pictures/faction_faction_editor.png" "$references/faction_editor.png"
fi
"$compare" "$work/pictures/faction_faction_editor.png" "$references/faction_editor.png" ||
    fail "the editor's picture differs from its reference"

faction=$user/Race/Faction_Wolves.xml
[ -f "$faction" ] || fail "the faction was not saved as $faction"
check_children "$faction" RaceConfigs RaceConfig CustomFaction_Wolves "${faction_order[@]}"
for child in ShortName=Wolves FactionAllegiance=Empire IsCustom=true EnvironmentTerrainType=1 \
    NonBuildableEnvironmentType=GrasslandEnvironment TechTree=TechTree_Vuzoviz Spellbook=DeathSpellbook \
    FactionType=Major RemCustomizationPts=2 SelAbilityBonusOption=FactionStrength_MasterBuilders \
    SelAbilityBonusOption=FactionWeakness_PoorHarvests; do
    has_child "$faction" "$child"
done
grep -q "^LifeSpellbook\|=LifeSpellbook$" "$faction.children" && fail "the empire kept the kingdom's spellbook"

"$defcheck" --install "$data" --log "$work/defcheck.log" faction CustomFaction_Wolves --user "$user" \
    >"$work/defcheck.out" 2>&1 || fail "defcheck faction refused CustomFaction_Wolves"
cat "$work/defcheck.out"
grep -qx "points: 2 left, the options cost 1 of 3" "$work/defcheck.out" || fail "defcheck's points are not 2 of 3"
grep -qx "xml: written [0-9]* bytes, read back, written again: identical" "$work/defcheck.out" ||
    fail "the faction's file does not read back the same"

# A game led by the saved faction, in a user folder of its own.
cp -r "$user" "$work/game"
rm -f "$work/game/debug.err"
"$autoplay" --install "$data" --user "$work/game" --faction CustomFaction_Wolves --players 2 --turns 2 \
    >"$work/autoplay.out" 2>&1 || fail "autoplay with the faction failed"
cat "$work/autoplay.out"
grep -qE '^start: player 0 faction CustomFaction_Wolves ".*", race [A-Za-z_]+, sovereign .*, options FactionStrength_MasterBuilders, FactionWeakness_PoorHarvests$' \
    "$work/autoplay.out" || fail "the first player does not lead the saved faction with its options"
grep -q "^turn 2 player 0 Wolves: " "$work/autoplay.out" || fail "the faction did not play turn 2"

# ---- A new race from the race name box ----
# The install's races are only the one a kingdom cannot take; the rest is
# the install's own (the definition image is left out, so the files load).
install=$work/install
mkdir -p "$install"
for entry in "$data"/*; do
    [ "$(basename "$entry")" = Data ] || ln -s "$(realpath "$entry")" "$install/$(basename "$entry")"
done
cp -r "$data/Data" "$install/"
rm -f "$install/Data/Data.zip"
python3 - "$install/Data/RaceTypes.xml" <<'EOF'
import re
import sys
path = sys.argv[1]
text = open(path, encoding="latin-1").read()
kept = re.sub(r'\t<RaceType InternalName="(?!Race_Type_Grumlins")[^"]*">.*?</RaceType>\n', "", text, flags=re.S)
open(path, "w", encoding="latin-1").write(kept)
EOF
[ "$(grep -c '<RaceType ' "$install/Data/RaceTypes.xml")" -eq 1 ] || fail "the install copy keeps other races"
raceuser=$work/raceuser
run_script faction_race "$install" "$raceuser"
race=$raceuser/RaceTypes/Stoneborn.xml
[ -f "$race" ] || fail "the new race was not saved as $race"
check_children "$race" RaceTypes RaceType Stoneborn "${race_order[@]}"
has_child "$race" DisplayName=Stoneborn
[ -f "$raceuser/Race/Faction_Cairns.xml" ] || fail "the faction of the new race was not saved"
check_children "$raceuser/Race/Faction_Cairns.xml" RaceConfigs RaceConfig CustomFaction_Cairns "${faction_order[@]}"
has_child "$raceuser/Race/Faction_Cairns.xml" RaceInternalName=Stoneborn
# Both read back with the install's own races.
"$defcheck" --install "$data" --log "$work/race.log" race Stoneborn --user "$raceuser" >"$work/race.out" 2>&1 ||
    fail "defcheck race refused Stoneborn"
cat "$work/race.out"
grep -qx "names: display \"Stoneborn\", classification .*" "$work/race.out" || fail "the race is not named Stoneborn"
"$defcheck" --install "$data" --log "$work/cairns.log" faction CustomFaction_Cairns --user "$raceuser" \
    >"$work/cairns.out" 2>&1 || fail "defcheck faction refused CustomFaction_Cairns"
cat "$work/cairns.out"
grep -q "^race: Stoneborn " "$work/cairns.out" || fail "the faction's race is not the new one"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
