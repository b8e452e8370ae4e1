#!/bin/bash
# autoplay --script gives the item orders on the City Test sample map: once
# the sovereign has founded the kingdom it stands in its own land and buys a
# healing draught and a spear; the draught is drunk (a second draught cannot
# be drunk), the spear sold once for a fifth of its value (a second sale is
# refused), and an upgrade its type does not offer is refused with a reason.
# The game logs no errors.
#   autoplay_items_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

cat >"$work/base_orders.txt" <<'SCRIPT'
1 found-kingdom 0 0 Westmarch
SCRIPT
cat >"$work/orders.txt" <<'SCRIPT'
1 found-kingdom 0 0 Westmarch
2 buy 0 0 Item_HealingDraught
3 use-item 0 0 Item_HealingDraught
3 buy 0 0 Item_AshSpear
4 use-item 0 0 Item_HealingDraught
4 sell 0 0 Item_AshSpear
4 upgrade 0 0 23
5 sell 0 0 Item_AshSpear
SCRIPT

for run in base game; do
    orders="$work/orders.txt"
    [ "$run" = base ] && orders="$work/base_orders.txt"
    "$autoplay" --install "$install" --user "$work/$run" --map City_Test --players 2 --turns 6 --seed 3 \
        --script "$orders" >"$work/$run.txt" 2>&1 || fail "the $run game on City_Test failed"
done
grep -q "ERROR: " "$work/game/debug.err" && fail "the game logged errors"
for order in "buy 0 0 Item_HealingDraught" "use-item 0 0 Item_HealingDraught" "buy 0 0 Item_AshSpear" \
    "sell 0 0 Item_AshSpear"; do
    grep -q "^script: turn [0-9]: $order posted\$" "$work/game.txt" || fail "not posted: $order"
done
grep -q '^script: turn 4: use-item 0 0 Item_HealingDraught refused: the unit carries no Item_HealingDraught$' \
    "$work/game.txt" || fail "the draught was not used up"
grep -q '^script: turn 5: sell 0 0 Item_AshSpear refused: the unit carries no Item_AshSpear$' "$work/game.txt" ||
    fail "the spear was sold twice"
grep -q '^script: turn 4: upgrade 0 0 23 refused: .\+$' "$work/game.txt" || fail "the upgrade gave no reason"

# The computer player buys for nothing; the sale of the spear (bought for
# 60) brings in 12 gold over the game without item orders.
gold() {
    sed -n "s/^turn 5 player 0 [^:]*: gold \([0-9.]*\),.*/\1/p" "$1"
}
awk -v a="$(gold "$work/base.txt")" -v b="$(gold "$work/game.txt")" 'BEGIN { exit !(b - a > 11.9 && b - a < 12.1) }' ||
    fail "the sale did not pay 12 gold"
echo "PASS"
