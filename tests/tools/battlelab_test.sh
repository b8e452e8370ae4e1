#!/bin/bash
# battlelab's roll, quick and tactical commands each run twice from one
# seed print the same lines (world: battlelab_world_test.sh); the rolls and the battle print what they promise, and bad input
# (a missing army file, an unknown unit type or spell) ends in an "ERROR: " line
# and exit code 1.
#   battlelab_test.sh <battlelab> <install folder>
set -u
battlelab="$1"
install="$2"
armies="$install/Data/Armies"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    local name="$1"
    shift
    "$battlelab" "$@" --install "$install" --user "$work/$name" --seed 7 >"$work/$name.txt" 2>&1 ||
        fail "battlelab ($name) failed"
}
run roll1 roll --attack 10 --defence 10
run roll2 roll --attack 10 --defence 10
run quick1 quick "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml"
run quick2 quick "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml"
run tactical1 tactical "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml" --map T_Generic_01
run tactical2 tactical "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml" --map T_Generic_01
diff "$work/roll1.txt" "$work/roll2.txt" >/dev/null || fail "the same seed rolled other numbers"
diff "$work/quick1.txt" "$work/quick2.txt" >/dev/null || fail "the same seed fought another battle"
grep -q "String Not Found" "$work/quick1.txt" && fail "the report misses its words"
grep -qE "[.)!][A-Za-z_ ]+ moves towards" "$work/quick1.txt" && fail "an approach ran on from a combat line"
grep -q "^damage, attack 10 against defence 10, 1 troops: minimum 2, maximum 5$" "$work/roll1.txt" ||
    fail "no damage range"
# Every roll is counted once: the hits and misses, and the damages, make 10,000.
awk '/^hit chance/ { part = "hit" } /^damage/ { part = "damage" } /^  / { sum[part] += $2 }
     END { exit !(sum["hit"] == 10000 && sum["damage"] == 10000) }' "$work/roll1.txt" ||
    fail "the histograms do not count 10,000 rolls"
grep -q "^outcome: \(attacker\|defender\) won$" "$work/quick1.txt" || fail "no outcome"
diff "$work/tactical1.txt" "$work/tactical2.txt" >/dev/null || fail "the same seed fought another tactical battle"
grep -qE "^outcome: (attacker|defender) won after [0-9]+ frames$" "$work/tactical1.txt" ||
    fail "the tactical battle has no outcome"
grep -qE "^  [A-Za-z_]+ #[0-9]+: attacker, tile [0-9]+,[0-9]+$" "$work/tactical1.txt" || fail "no deployment"
# Both sides are played by the tactical AI: each decision is printed with
# its target and support scores.
grep -q "^decisions:$" "$work/tactical1.txt" || fail "no decisions printed"
grep -qE "^  [A-Za-z_]+ #[0-9]+: attack \(target [A-Za-z_]+ #[0-9]+ weapon [0-9.]+, support " "$work/tactical1.txt" ||
    fail "no attack decision"
# Every unit of both armies finds a start tile of its side.
header=$(grep -m1 "^tactical battle on " "$work/tactical1.txt")
[[ "$header" =~ \(([0-9]+)\ units\)\ attacks\ .*\(([0-9]+)\ units\)$ ]] || fail "no army sizes"
[ "$(grep -cE ': attacker, tile [0-9]+,[0-9]+$' "$work/tactical1.txt")" -eq "${BASH_REMATCH[1]}" ] ||
    fail "an attacker was left off the map"
[ "$(grep -cE ': defender, tile [0-9]+,[0-9]+$' "$work/tactical1.txt")" -eq "${BASH_REMATCH[2]}" ] ||
    fail "a defender was left off the map"
grep -q "^  SpawnCombatText " "$work/tactical1.txt" || fail "no combat text was shown"
"$battlelab" tactical "$armies/Army_Warden.xml" "$armies/Army_Fenwild.xml" --map Nowhere_Map --install "$install" \
    --user "$work/badmap" >"$work/badmap.txt" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "an unknown tactical map exited with $status"
grep -q "^ERROR: battlelab: unknown tactical map Nowhere_Map$" "$work/badmap.txt" || fail "the unknown map is not named"
grep -q "^applied: yes$" "$work/quick1.txt" || fail "the results were not applied"
grep -q "fallen$" "$work/quick1.txt" || fail "nobody fell"

sed 's/<Type>Militia</<Type>Militia_Unheard</' "$armies/Army_Fenwild.xml" >"$work/unknown.xml"
sed 's#<Spell>Spell_Mending</Spell>#<Spell>Spell_Unheard</Spell>#' "$armies/Army_Warden.xml" >"$work/unknownspell.xml"
# Each case: the two files, then the words its error must hold.
for case in "$work/missing.xml $armies/Army_Fenwild.xml|missing.xml" \
    "$armies/Army_Warden.xml $work/unknown.xml|unknown unit type Militia_Unheard" \
    "$work/unknownspell.xml $armies/Army_Fenwild.xml|unknown spell Spell_Unheard"; do
    files="${case%%|*}"
    # shellcheck disable=SC2086
    "$battlelab" quick $files --install "$install" --user "$work/bad" >"$work/bad.txt" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "bad input ($files) exited with $status"
    grep -q "^ERROR: battlelab: .*${case#*|}" "$work/bad.txt" || fail "bad input ($files) printed no error naming ${case#*|}"
done
echo "PASS"
