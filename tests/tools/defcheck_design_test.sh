#!/bin/bash
# defcheck design writes a unit type of the sample data as a player's
# design into a scratch user folder, reads it back and finds no field that
# differs; the log holds no ERROR or WARNING line. An unknown unit type is
# refused.
#   defcheck_design_test.sh <defcheck> <install folder>
set -u
defcheck="$1"
install="$2"
user="$(mktemp -d)"
trap 'rm -rf "$user"' EXIT

for unit in Pikeman NPC_Hero_Maelis Monster_Wolf; do
    out="$("$defcheck" --install "$install" --log "$user/defcheck.log" design "$unit" --user "$user")" || {
        echo "FAIL: design $unit:"; echo "$out"; exit 1; }
    echo "$out" | grep -qx "no differences" || { echo "FAIL: design $unit differs:"; echo "$out"; exit 1; }
    [ -f "$user/Units/$unit.xml" ] || { echo "FAIL: no design file for $unit"; exit 1; }
    if grep -E "ERROR|WARNING" "$user/defcheck.log"; then
        echo "FAIL: the log of design $unit has errors or warnings"
        exit 1
    fi
done
if "$defcheck" --install "$install" --log "$user/defcheck.log" design NoSuchUnit --user "$user" >/dev/null 2>&1; then
    echo "FAIL: an unknown unit type was accepted"
    exit 1
fi
echo "PASS"
