#!/bin/bash
# defcheck names prints the names of a ruleset of the sample data for a
# seed: the same lines on every run, and a second run with the same seed
# gives them again.
#   defcheck_names_test.sh <defcheck> <install folder>
set -u
defcheck="$1"
install="$2"

expected_world="Tharia
Mova
Thada
Tharia
Veria"
expected_core="Haldric
Wildric
Wilwen"

world="$("$defcheck" --install "$install" names WorldNameRuleset --seed 7 --count 5)" || { echo "FAIL: world names"; exit 1; }
core="$("$defcheck" --install "$install" names corenameruleset --seed 7 --count 3)" || { echo "FAIL: core names"; exit 1; }
again="$("$defcheck" --install "$install" names WorldNameRuleset --seed 7 --count 5)"
[ "$world" = "$expected_world" ] || { echo "FAIL: world names differ:"; echo "$world"; exit 1; }
[ "$core" = "$expected_core" ] || { echo "FAIL: core names differ:"; echo "$core"; exit 1; }
[ "$again" = "$world" ] || { echo "FAIL: one seed gave two series"; exit 1; }
if "$defcheck" --install "$install" names >/dev/null 2>&1; then
    echo "FAIL: a missing ruleset was accepted"
    exit 1
fi
echo "PASS"
