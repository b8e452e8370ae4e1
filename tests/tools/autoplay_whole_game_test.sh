#!/bin/bash
# A whole scripted game on the sample map Highmoor_Vale (four computer
# players, seed 11): the minor faction is killed (its city razed, its units
# gone, "Killing Player 4" logged); the sovereign explores until its order
# ends (the map revealed: computer players keep no sight of their own) and
# then roams inside its square; the goodie-hut rating is raised and every
# new hut stands near the capital; the game restarts as a fresh start would
# and ends by "cheat win". The same game saved at turn 10 (its new huts
# standing where forests stood) and continued loads with the same map
# objects and prints the same lines to its end, the restart and the win
# among them.
#   autoplay_whole_game_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

# Player 4 is the map's minor faction, unit 0 the sovereign of player 0 (the
# player autoplay watches the game from, whose orders it walks). The map is
# revealed ("cheat reveal") as computer players keep no sight of their own,
# so the explorer finds its end.
cat >"$work/script.txt" <<'SCRIPT'
2 report 4
2 kill 4
2 explore 0
3 report 4
3 cheat reveal
8 report 0
8 spawnrating GOODIEHUT 0
9 report 0
9 roam 0 2
11 report 0
14 restart
4 cheat win
SCRIPT

run() {
    "$autoplay" --install "$install" --map Highmoor_Vale --players 4 --seed 11 "$@"
}
run --user "$work/full" --turns 20 --save-turn 10 --script "$work/script.txt" >"$work/full.txt" 2>&1 ||
    fail "the scripted game failed"
out="$work/full.txt"

# The kill: the minor faction lived with its city and its sovereign (a
# champion, reported apart), then is dead with no city and no unit left.
grep -q '^script: turn 2: player 4, minor faction: alive, cities 1, units [0-9]*, champions 1, ' "$out" ||
    fail "player 4 is no living minor faction with its sovereign"
grep -q '^script: turn 2: kill 4 posted$' "$out" || fail "the kill was not posted"
grep -q '^script: turn 3: player 4, minor faction: dead, cities 0, units 0, champions 0, ' "$out" ||
    fail "the minor faction was not killed with its city and units"
grep -q 'Killing Player 4$' "$work/full/debug.err" || fail "the kill was not logged"
living() {
    sed -n "s/^turn $1: .* players \([0-9]*\), cities \([0-9]*\),.*/\1 \2/p" "$out" | head -1
}
read -r players2 cities2 <<<"$(living 2)"
read -r players3 cities3 <<<"$(living 3)"
[ "$players3" -eq $((players2 - 1)) ] && [ "$cities3" -eq $((cities2 - 1)) ] ||
    fail "turn 3 does not count one player and one city fewer"

# Exploring until the order ends, then roaming inside the square.
grep -q '^script: turn 2: explore 0 posted$' "$out" || fail "the explore order was not given"
grep -q '^script: turn [0-9]*: unit 0: explore on ' "$out" || fail "the explorer was not driven"
ended="$(sed -n 's/^script: turn \([0-9]*\): unit 0: explore ended on .*/\1/p' "$out")"
[ -n "$ended" ] && [ "$ended" -le 9 ] || fail "the explore order did not end before the roam order"
grep -q '^script: turn 9: roam 0 2 posted$' "$out" || fail "the roam order was not given"
grep -q 'outside its square' "$out" && fail "the roamer left its square"
roams="$(grep '^script: turn [0-9]*: unit 0: roams on .*, inside its square$' "$out")"
[ "$(wc -l <<<"$roams")" -ge 5 ] || fail "the roamer stopped roaming"
[ "$(sed 's/.*roams on //' <<<"$roams" | sort -u | wc -l)" -ge 2 ] || fail "the roamer never moved"

# The hut rating: huts appear, every one of them near the capital.
huts() {
    sed -n "s/^script: turn $1: player 0: alive, .* huts \([0-9]*\) of \([0-9]*\) within 20 tiles, .*/\1 \2/p" "$out"
}
read -r near8 all8 <<<"$(huts 8)"
read -r near9 all9 <<<"$(huts 9)"
[ -n "$near8" ] && [ -n "$near9" ] || fail "no capital to report the huts around"
grep -q '^script: turn 8: spawnrating GOODIEHUT 0 posted$' "$out" || fail "the rating was not posted"
[ $((near9 - near8)) -gt 0 ] || fail "the raised rating brought no hut near the capital"
[ $((near9 - near8)) -eq $((all9 - all8)) ] || fail "a hut of the raised rating stands away from the capital"

# The restart plays as a fresh start that ends by the same cheat.
grep -q '^script: turn 14: restart$' "$out" || fail "the restart was not run at turn 14"
printf '4 cheat win\n' >"$work/win.txt"
run --user "$work/fresh" --turns 20 --script "$work/win.txt" >"$work/fresh.txt" 2>&1 || fail "the fresh game failed"
digests() {
    grep '^after turn zero\|^turn \|^script: \|^outcome' "$1" | sed 's/: [0-9]* ms,/:/'
}
sed -n '/^restarted game/,$p' "$out" >"$work/after_restart.txt"
digests "$work/after_restart.txt" >"$work/restart_digests.txt"
digests "$work/fresh.txt" >"$work/fresh_digests.txt"
grep -q '^outcome: conquest victory at turn 4$' "$work/restart_digests.txt" || fail "cheat win did not end the game"
diff "$work/restart_digests.txt" "$work/fresh_digests.txt" >/dev/null ||
    fail "the restarted game differs from a fresh start"

# Continued from the save of turn 10 to the end: the map objects the save
# held (the huts raised before it took their tiles' forests) and the same
# lines after it, the restart and "cheat win" among them.
run_loaded() {
    "$autoplay" --install "$install" "$@"
}
run_loaded --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn10.sav" --turns 20 \
    --script "$work/script.txt" >"$work/resumed.txt" 2>&1 || fail "the continued game failed"
saved_objects="$(sed -n 's/^at the save, map objects: //p' "$out")"
[ -n "$saved_objects" ] || fail "the save's map objects were not printed"
forests() {
    sed -n "s/^$1map objects: .* forests \([0-9]*\),.*/\1/p" "$out" | head -1
}
[ "$(forests 'at the save, ')" -lt "$(forests 'after turn zero, ')" ] ||
    fail "no forest gave way before the save: the load's forests go untested"
grep -qx "map objects: $saved_objects" "$work/resumed.txt" || fail "the continued game loaded other map objects"
after_save() {
    sed -n "/^$2/,\$p" "$1" | sed 1d | grep '^turn \|^script: \|^restarted game\|^after turn zero\|^outcome\|^at the end' |
        sed 's/: [0-9]* ms,/:/'
}
after_save "$out" 'saved .*AutoPlay_Turn10.sav$' >"$work/full_later.txt"
after_save "$work/resumed.txt" 'map objects: ' >"$work/resumed_later.txt"
grep -q '^script: turn 11: player 0: ' "$work/full_later.txt" || fail "the lines after the save lack the hut report"
grep -q '^restarted game' "$work/full_later.txt" || fail "the lines after the save lack the restart"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"
echo "PASS"
