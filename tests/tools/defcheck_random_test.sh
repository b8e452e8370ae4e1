#!/bin/bash
# defcheck random makes randomized sovereigns of the sample data: one seed
# gives the same lines twice (the unique suffix of the internal names
# aside), the genders alternate, the rolled attributes, names and fixed
# facts are those of the data, and the log holds no error or warning.
#   defcheck_random_test.sh <defcheck> <install folder>
set -u
defcheck="$1"
install="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
    "$defcheck" --install "$install" --log "$work/defcheck.log" random "$@"
}
mask() {
    sed -E 's/^(internal name: .*)_[0-9]+-[0-9]+$/\1_N/'
}

run 6 --seed 7 >"$work/first.txt" || { echo "FAIL: first run"; exit 1; }
run 6 --seed 7 >"$work/second.txt" || { echo "FAIL: second run"; exit 1; }
mask <"$work/first.txt" >"$work/first.masked"
mask <"$work/second.txt" >"$work/second.masked"
if ! diff -u "$work/first.masked" "$work/second.masked"; then
    echo "FAIL: one seed gave two series"
    exit 1
fi
if [ "$(grep -c '^internal name: ' "$work/first.txt")" != 6 ] ||
    [ "$(grep '^internal name: ' "$work/first.txt" | sort -u | wc -l)" != 6 ]; then
    echo "FAIL: six sovereigns with six different internal names expected"
    exit 1
fi
for line in "faction: Faction_Brightwater" "sovereign 6" "unit name: Ruler6" "internal name: Ruler1_N" \
    "base: Sovereign_Human_Female" "info card flipped: 1" "info card flipped: 0"; do
    grep -qxF "$line" "$work/first.masked" || { echo "FAIL: missing line '$line'"; exit 1; }
done
genders="$(grep '^gender: ' "$work/first.txt" | tr '\n' ' ')"
[ "$genders" = "gender: male gender: female gender: male gender: female gender: male gender: female " ] ||
    { echo "FAIL: genders do not alternate: $genders"; exit 1; }
# Without a second parent the base's level-1 attributes come out as they are.
[ "$(grep -c -xF 'attribute UnitStat_Might: 14' "$work/first.txt")" = 3 ] ||
    { echo "FAIL: the male base's might"; exit 1; }
[ "$(grep -c -xF 'attribute UnitStat_Insight: 13' "$work/first.txt")" = 3 ] ||
    { echo "FAIL: the female base's insight"; exit 1; }
grep -q '^equipment: Item_' "$work/first.txt" || { echo "FAIL: no equipment drawn"; exit 1; }
grep -q '^skin texture: Skin_' "$work/first.txt" || { echo "FAIL: no skin texture drawn"; exit 1; }
grep -qxF 'color Skin: 224, 186, 160' "$work/first.txt" || { echo "FAIL: the faction's skin colour"; exit 1; }
run 6 --seed 8 | mask >"$work/other.masked"
cmp -s "$work/first.masked" "$work/other.masked" && { echo "FAIL: another seed gave the same series"; exit 1; }
if grep -E "ERROR: |WARNING: " "$work/defcheck.log"; then
    echo "FAIL: the log holds errors or warnings"
    exit 1
fi
if run 2 --seed x >/dev/null 2>&1; then
    echo "FAIL: a wrong seed was accepted"
    exit 1
fi
if run 2 --faction Faction_Nowhere >/dev/null 2>&1; then
    echo "FAIL: an unknown faction was accepted"
    exit 1
fi
echo "PASS"
