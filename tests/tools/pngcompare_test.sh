#!/bin/bash
# pngcompare on small PNGs written by the engine's image writer
# (tests/tools/data/pngcompare): base.png; near.png, every colour channel 6
# levels up; far.png, a quarter of the pixels (the top left 8 x 8) 40 levels
# up; wider.png, one column more. Each pair is compared both ways. Regions
# judge their own pixels: far.png matches outside its changed quarter and
# fails inside it whatever the rest; regions off the picture are refused.
#   pngcompare_test.sh <pngcompare> <folder of the pictures>
set -u
compare="$1"
data="$2"
source "$(dirname "$0")/tool_test_common.sh"

# expect STATUS NAME ARGUMENTS...: runs pngcompare, checks its exit status.
expect() {
    local status="$1" name="$2"
    shift 2
    "$compare" "$@" >"$work/$name.txt" 2>&1
    local got=$?
    [ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status"
}

for order in "base near" "near base"; do
    set -- $order
    expect 0 "within-tolerance-$1" "$data/$1.png" "$data/$2.png"
    expect 1 "beyond-tolerance-0-$1" "$data/$1.png" "$data/$2.png" --tolerance 0 --max-share 0
    expect 0 "tolerance-6-$1" "$data/$1.png" "$data/$2.png" --tolerance 6 --max-share 0
done
for order in "base far" "far base"; do
    set -- $order
    expect 1 "different-$1" "$data/$1.png" "$data/$2.png"
    expect 0 "share-allowed-$1" "$data/$1.png" "$data/$2.png" --max-share 25
    expect 1 "share-just-beyond-$1" "$data/$1.png" "$data/$2.png" --max-share 24.9
done
# The changed quarter alone, a rectangle reaching off the picture, and two
# rectangles of which one holds a changed pixel in 16.
expect 1 "region-changed" "$data/far.png" "$data/base.png" --region 0,0,8,8
expect 0 "region-unchanged" "$data/far.png" "$data/base.png" --region 8,0,8,16
expect 0 "region-clipped" "$data/far.png" "$data/base.png" --region 8,-4,40,40
expect 1 "regions-union" "$data/far.png" "$data/base.png" --region 8,8,8,8 --region 7,7,1,1
expect 0 "regions-share" "$data/far.png" "$data/base.png" --region 8,8,8,8 --region 7,7,1,1 --max-share 2
expect 2 "region-off-the-picture" "$data/far.png" "$data/base.png" --region 16,0,4,4
expect 2 "region-without-size" "$data/far.png" "$data/base.png" --region 1,1,0,4
expect 2 "region-of-three" "$data/far.png" "$data/base.png" --region 1,1,4
grep -qF "64 of 64 pixels differ" "$work/region-changed.txt" || fail "the changed quarter's region is not judged alone"
grep -qF "1 of 65 pixels differ" "$work/regions-union.txt" || fail "two regions are not judged as their union"
expect 0 "identical" "$data/base.png" "$data/base.png" --tolerance 0 --max-share 0
expect 1 "sizes" "$data/base.png" "$data/wider.png"

grep -qF "0 of 256 pixels differ by more than 8 levels (0.000%" "$work/within-tolerance-base.txt" ||
    fail "no share printed for equal pictures"
grep -qF "largest channel difference 6" "$work/within-tolerance-base.txt" || fail "no largest difference printed"
grep -qF "64 of 256 pixels differ by more than 8 levels (25.000%" "$work/different-base.txt" ||
    fail "no share printed for different pictures"
grep -qF "largest channel difference 40" "$work/different-base.txt" || fail "wrong largest difference"
grep -qF "sizes differ: 16x16 against the reference's 17x16" "$work/sizes.txt" || fail "no size line"

expect 2 "one-picture" "$data/base.png"
expect 2 "three-pictures" "$data/base.png" "$data/base.png" "$data/base.png"
expect 2 "bad-tolerance" "$data/base.png" "$data/near.png" --tolerance many
expect 2 "bad-share" "$data/base.png" "$data/near.png" --max-share 101
expect 2 "unknown-option" "$data/base.png" "$data/near.png" --fuzzy
expect 2 "missing-file" "$data/base.png" "$work/none.png"
printf 'not a picture' >"$work/text.png"
expect 2 "not-a-png" "$data/base.png" "$work/text.png"
head -c 60 "$data/far.png" >"$work/cut.png"
expect 2 "truncated" "$work/cut.png" "$data/base.png"
grep -q "ERROR: " "$work/truncated.txt" || fail "no ERROR line for a truncated file"
echo "PASS"
