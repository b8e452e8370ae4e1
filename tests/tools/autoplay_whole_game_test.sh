#!/bin/bash
# A whole scripted game on the sample map Highmoor_Vale (four computer
# players, seed 11): the minor faction is killed (its city razed, its units
# gone, "Killing Player 4" logged); the sovereign explores until its order
# ends (the map revealed: computer players keep no sight of their own) and
# then roams inside its square; the goodie-hut rating is raised and every
# new hut stands near the capital; the game restarts as a fresh start would
# and ends by "cheat win". The same game saved at turn 10 and continued
# prints the same lines up to the restart.
#   autoplay_whole_game_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1"
    for file in "$work"/*.txt; do
        echo "--- $file"
        cat "$file"
    done
    exit 1
}

# Player 4 is the map's minor faction, unit 0 the sovereign of player 0 (the
# player autoplay watches the game from, whose orders it walks).
cat >"$work/script.txt" <<'SCRIPT'
2 report 4
2 kill 4
2 explore 0
3 report 4
3 cheat reveal
9 roam 0 2
11 report 0
11 spawnrating GOODIEHUT 0
12 report 0
14 restart
4 cheat win
SCRIPT

run() {
    "$autoplay" --install "$install" --map Highmoor_Vale --players 4 --seed 11 "$@"
}
run --user "$work/full" --turns 20 --save-turn 10 --script "$work/script.txt" >"$work/full.txt" 2>&1 ||
    fail "the scripted game failed"
out="$work/full.txt"

# The kill: the minor faction lived with its city, then is dead with no city
# and no unit left but its sovereign (a champion, reported apart).
grep -q '^script: turn 2: player 4, minor faction: alive, cities 1, ' "$out" || fail "player 4 is no living minor faction"
grep -q '^script: turn 2: kill 4 posted$' "$out" || fail "the kill was not posted"
grep -q '^script: turn 3: player 4, minor faction: dead, cities 0, units 0, ' "$out" ||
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
read -r near11 all11 <<<"$(huts 11)"
read -r near12 all12 <<<"$(huts 12)"
[ -n "$near11" ] && [ -n "$near12" ] || fail "no capital to report the huts around"
grep -q '^script: turn 11: spawnrating GOODIEHUT 0 posted$' "$out" || fail "the rating was not posted"
[ $((near12 - near11)) -gt 0 ] || fail "the raised rating brought no hut near the capital"
[ $((near12 - near11)) -eq $((all12 - all11)) ] || fail "a hut of the raised rating stands away from the capital"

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

# Continued from the save of turn 10 up to the turn before the restart: the
# same turn and script lines.
run_loaded() {
    "$autoplay" --install "$install" --seed 11 "$@"
}
run_loaded --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn10.sav" --turns 13 \
    --script "$work/script.txt" >"$work/resumed.txt" 2>&1 || fail "the continued game failed"
turns_10_to_13() {
    sed -n "/^$2/,\$p" "$1" | sed '/^restarted game/,$d' | grep '^turn \|^script: turn ' |
        sed 's/: [0-9]* ms,/:/' | awk '{ turn = ($1 == "script:") ? $3 : $2; if (turn + 0 >= 10 && turn + 0 <= 13) print }'
}
turns_10_to_13 "$out" 'saved .*AutoPlay_Turn10.sav$' >"$work/full_later.txt"
turns_10_to_13 "$work/resumed.txt" 'loaded game, turn 10' >"$work/resumed_later.txt"
[ "$(grep -c '^turn ' "$work/full_later.txt")" -eq 3 ] || fail "the game did not play turns 11 to 13 after its save"
grep -q '^script: turn 12: player 0: ' "$work/full_later.txt" || fail "the lines after the save lack the hut report"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"
echo "PASS"
