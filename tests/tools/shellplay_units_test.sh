#!/bin/bash
# The unit screens by clicks in the program (screens_units.txt) over the
# unit screens' sample game (UnitsSample), with the map view drawn as one
# flat colour (--map-backdrop) so that the pictures hold the windows alone:
# the trade window in shop mode (the ash spear bought and put on, the
# draught bought), the details screen's two tabs (the draught drunk), the
# level-up window (the first perk previewed, the second taken), the walk
# next to Tobin and the recruit window (Yes), the game saved as U1;
# screens_units_loaded.txt, on the same user folder, loads U1 and reports
# the units and players: the spear worn, the draught gone, the perk held,
# Tobin and his wolf the human's.
# The transcript (each command, the texts and states, the local player's
# units and gold, the champions' perks and offers, the capital's shop) must
# be screens_units_expected.txt exactly; the pictures match their
# references tests/tools/reference/shellplay/units_*.png, those with a 3D
# figure at --tolerance 12 --max-share 1; none passes for the one before
# it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_units_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_units_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/units" UnitsSample ||
    fail "the unit screens' sample game was not made"
run() {
    local script=$1 out=$2
    "$shellplay" "$tests/tools/$script" --install "$data" --user "$work/units" --seed 3 \
        --png-prefix "$work/pictures/units" --time-step 20 --map-backdrop >"$out" 2>&1
    local status=$?
    cat "$out"
    [ "$status" -eq 0 ] || fail "shellplay exited with $status on $script"
    grep -q "^PASS: 0 failed" "$out" || fail "$script did not pass"
}
run screens_units.txt "$work/units.out"
run screens_units_loaded.txt "$work/loaded.out"
grep -F "ERROR: " "$work/units/debug.err" && fail "the program logged an ERROR line"

cat "$work/units.out" "$work/loaded.out" |
    grep -E '^(> |  |text |state |sound|champion [034]: |shop 1: |turn [0-9]+ player 0 |unit [0-9]+: turn [0-9]+: [A-Za-z_]+, owner 0,|unit 0 |turn [0-9]+: (loading|saved|game|cheat|selected|turn [0-9]+ began))' \
    >"$work/transcript.txt"

# The sample as the windows find it: the capital's shop offers both items,
# the sovereign stands in the capital, Tobin and his wolf are still the
# wanderers'.
first() {
    grep -E "^$1" "$work/units.out" | head -n 1
}
grep -qE '^shop 1: turn 3: .*\bItem_AshSpear 60\b' <<<"$(first 'shop 1: ')" &&
    grep -qE '^shop 1: turn 3: .*\bItem_HealingDraught 15\b' <<<"$(first 'shop 1: ')" ||
    fail "the capital's shop does not list the ash spear (60) and the healing draught (15)"
grep -qE '^unit 0: turn 3: Sovereign_Brightwater, owner 0, tile 6,12, .*, city 1, ' <<<"$(first 'unit 0: ')" ||
    fail "the sovereign does not stand in the capital"
grep -qE '^turn 3 player 0 Brightwater: gold 335\.' <<<"$(first 'turn 3 player 0 ')" ||
    fail "the treasury does not hold the sample's 335 gold"
grep -qE '^champion 3: turn 3: owner 5, .*, recruit 205$' <<<"$(first 'champion 3: ')" ||
    fail "Tobin is not the wanderers' for 205 gold"
grep -qx 'unit 0 (0) owner 0 at tile 8,13 moving 0' "$work/units.out" || fail "the sovereign did not walk next to Tobin"

# What the windows did, as the model holds it: the shop took the spear's
# and the draught's prices (60 + 15) at once; the recruit window named the
# price the recruitment charges.
grep -qE '^turn 3 player 0 Brightwater: gold 260\.' <<<"$(grep -E '^turn 3 player 0 ' "$work/units.out" | sed -n 2p)" ||
    fail "the purchases did not take 75 gold from the 335"
grep -qx 'text Recruit_Message_Title: Tobin will fight for 205 gold.' "$work/units.out" ||
    fail "the recruit window does not show Tobin's price of 205"

# U1 loaded: the spear worn, the draught drunk, the perk held, Tobin and
# his wolf the human's.
last() {
    grep -E "^$1" "$work/loaded.out" | tail -n 1
}
grep -qE '^unit 0: turn 4: .* items \[\], worn \[[^]]*Item_AshSpear[^]]*\]' <<<"$(last 'unit 0: ')" ||
    fail "U1's sovereign does not wear the spear without the draught: $(last 'unit 0: ')"
grep -qE '^champion 0: turn 4: owner 0, perks \[Perk_Sturdy\]' <<<"$(last 'champion 0: ')" ||
    fail "U1's sovereign does not hold the chosen perk"
grep -qE '^unit 3: turn 4: NPC_Hero_Tobin, owner 0,' <<<"$(last 'unit 3: ')" &&
    grep -qE '^unit 4: turn 4: Monster_Wolf, owner 0,' <<<"$(last 'unit 4: ')" ||
    fail "U1's Tobin and his wolf are not the human's"

# The saved game holds what the first script left: the local player's
# units and champions as reported before the save, the same after the load.
# The last report before the save: the lines since the last turn began.
saved=$(awk '/^turn [0-9]+: turn [0-9]+ began$/ { kept = "" } /^turn [0-9]+: saved as U1$/ { printf "%s", kept; exit }
    { kept = kept $0 "\n" }' "$work/units.out" | grep -E '^(unit [0-9]+: turn [0-9]+: [A-Za-z_]+, owner 0,|champion [0-9]+: turn [0-9]+: owner 0,)')
loaded=$(grep -E '^(unit [0-9]+: turn [0-9]+: [A-Za-z_]+, owner 0,|champion [0-9]+: turn [0-9]+: owner 0,)' "$work/loaded.out")
[ -n "$saved" ] && [ "$saved" = "$loaded" ] ||
    fail "U1 loaded does not report the units as saved: '$loaded', saved '$saved'"

# The pictures with a figure in a 3D view are compared at the figures'
# tolerance (the map alone is drawn as its flat backdrop).
pictures="map shop_spear shop details equipment_draught equipment levelup levelup_second recruit"
scenes=" shop_spear shop details equipment_draught equipment levelup levelup_second recruit "
check_transcript_and_pictures units "$pictures" "$scenes" "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
