#!/bin/bash
# A campaign map whose trigger file is cut short: mapcheck refuses the map
# with an "ERROR: " line naming the trigger file and exits 1, and the
# campaign whose first scenario it is does not start. The install folder is
# a copy of the sample data with only that trigger file damaged.
#   broken_trigger_file_test.sh <mapcheck> <autoplay> <install folder>
set -u
mapcheck="$1"
autoplay="$2"
install="$3"
source "$(dirname "$0")/tool_test_common.sh"

mkdir -p "$work/install"
cp -r "$install/Data" "$work/install/Data"
[ -e "$install/Gfx" ] && ln -s "$install/Gfx" "$work/install/Gfx"
triggers="$work/install/Data/Maps/Campaigns/Highmoor_Exile_TriggerData.xml"
head -c 200 "$install/Data/Maps/Campaigns/Highmoor_Exile_TriggerData.xml" >"$triggers"

if "$mapcheck" --install "$work/install" --user "$work/check" --log "$work/mapcheck_log.txt" \
    "$work/install/Data/Maps/Campaigns/Highmoor_Exile.xml" >"$work/mapcheck.txt" 2>&1; then
    fail "mapcheck passed a map whose trigger file is cut short"
fi
grep -q "ERROR: CMapSaver: trigger file '.*Highmoor_Exile_TriggerData.xml' cannot be parsed" \
    "$work/mapcheck_log.txt" || fail "no ERROR line naming the trigger file"
grep -q "lossless" "$work/mapcheck.txt" && fail "mapcheck called the round trip lossless"

if "$autoplay" --install "$work/install" --user "$work/play" --turns 2 --seed 4 \
    --campaign Highmoor_Campaign1 >"$work/campaign.txt" 2>&1; then
    fail "the campaign started without its triggers"
fi
grep -q "ERROR: CMapSaver: trigger file .*Highmoor_Exile_TriggerData.xml" "$work/play/debug.err" ||
    fail "no ERROR line naming the trigger file for the campaign"
grep -q "^outcome: " "$work/campaign.txt" && fail "a scenario was played"
echo "broken trigger file refused"
