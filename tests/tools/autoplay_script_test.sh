#!/bin/bash
# autoplay --script posts a file's timed actions when their turns start and
# says so; a game saved after turn 3 and continued with the same script plays
# the same later turns; a restart plays the game again as a fresh start
# (its start lines and turn digests equal a new game's); an explorer moves on
# every turn; a script with a line that is no action stops the run.
#   autoplay_script_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

cat >"$work/script.txt" <<'SCRIPT'
# turn command arguments
2 cheat reveal
2 cheat waive 0
3 spawnrating GOODIEHUT
4 cheat teleport 2 2 0 1
4 explore 0
5 cheat reveal
SCRIPT

"$autoplay" --install "$install" --user "$work/full" --map Tiny_Test --players 3 --turns 6 --seed 11 \
    --save-turn 3 --script "$work/script.txt" >"$work/full.txt" 2>&1 || fail "the scripted game failed"
"$autoplay" --install "$install" --user "$work/resumed" --load "$work/full/Saves/AutoPlay_Turn3.sav" \
    --turns 6 --script "$work/script.txt" >"$work/resumed.txt" 2>&1 || fail "the continued game failed"

grep -q '^script: turn 2: cheat reveal posted$' "$work/full.txt" || fail "the reveal was not posted at turn 2"
grep -q '^script: turn 2: cheat waive 0 posted$' "$work/full.txt" || fail "the waiver was not posted"
grep -q '^script: turn 3: spawnrating GOODIEHUT posted$' "$work/full.txt" || fail "the rating was not posted"
grep -q '^script: turn 4: cheat teleport 2 2 0 1 posted$' "$work/full.txt" || fail "the teleport was not posted"
grep -q '^script: turn 4: explore 0 posted$' "$work/full.txt" || fail "the explore order was not given"
grep -q '^script: turn 2' "$work/resumed.txt" && fail "the continued game replayed the turns before its save"

later_turns() {
    grep '^turn ' "$1" | sed 's/: [0-9]* ms,/:/' | awk '$2 + 0 > 3'
}
later_turns "$work/full.txt" >"$work/full_later.txt"
later_turns "$work/resumed.txt" >"$work/resumed_later.txt"
[ "$(grep -c "^turn [0-9]*: " "$work/full_later.txt")" -eq 3 ] || fail "the scripted game did not play turns 4 to 6"
diff "$work/full_later.txt" "$work/resumed_later.txt" >/dev/null || fail "the continued game differs"

printf '2 cheat reveal\n3 restart\n' >"$work/restart.txt"
"$autoplay" --install "$install" --user "$work/restarted" --map Tiny_Test --players 3 --turns 4 --seed 11 \
    --script "$work/restart.txt" >"$work/restarted.txt" 2>&1 || fail "the restarted game failed"
# The fresh game has a script too, one with no action: a script's first
# player leaves its orders to the script, where a computer player would play
# its own turn.
printf '# no action\n' >"$work/none.txt"
"$autoplay" --install "$install" --user "$work/fresh" --map Tiny_Test --players 3 --turns 4 --seed 11 \
    --script "$work/none.txt" >"$work/fresh.txt" 2>&1 || fail "the fresh game failed"
grep -q '^script: turn 3: restart$' "$work/restarted.txt" || fail "the restart was not run at turn 3"
players="$(sed -n 's/^new game, turn 1, \([0-9]*\) players$/\1/p' "$work/fresh.txt")"
grep -q "^restarted game, turn 1, $players players\$" "$work/restarted.txt" || fail "the game did not start again"
# After the restart: the start lines and every turn digest of a fresh start;
# the action above the restart line is not posted again.
digests() {
    grep '^after turn zero\|^turn \|^outcome' "$1" | sed 's/: [0-9]* ms,/:/'
}
sed -n '/^restarted game/,$p' "$work/restarted.txt" >"$work/after_restart.txt"
digests "$work/after_restart.txt" >"$work/restart_digests.txt"
digests "$work/fresh.txt" >"$work/fresh_digests.txt"
[ "$(grep -c '^turn ' "$work/restart_digests.txt")" -ge 2 ] || fail "the restarted game printed no digests"
grep -q '^script: turn 2: cheat reveal' "$work/after_restart.txt" && fail "the action above the restart ran again"
diff "$work/restart_digests.txt" "$work/fresh_digests.txt" >/dev/null ||
    fail "the restarted game differs from a fresh start"

# The game gives the explorer its moves when each turn starts: it stands on
# another tile after every turn. Seed 1: at seeds 6 and 11 a computer
# player's city claims the small map's grassland early, and the explorer,
# which keeps out of foreign land, finds nothing left to explore.
printf '2 explore 0\n' >"$work/explore.txt"
"$autoplay" --install "$install" --user "$work/explorer" --map Tiny_Test --players 3 --turns 6 --seed 1 \
    --script "$work/explore.txt" >"$work/explorer.txt" 2>&1 || fail "the exploring game failed"
sed -n 's/^script: turn [0-9]*: unit 0: explore on \(.*\)$/\1/p' "$work/explorer.txt" >"$work/explorer_tiles.txt"
[ "$(wc -l <"$work/explorer_tiles.txt")" -eq 4 ] || fail "the explorer did not explore on turns 3 to 6"
[ "$(uniq "$work/explorer_tiles.txt" | wc -l)" -eq 4 ] || fail "the explorer stood still for a turn"

printf '2 cheat fly\n' >"$work/bad.txt"
if "$autoplay" --install "$install" --user "$work/bad" --map Tiny_Test --players 2 --turns 2 \
    --script "$work/bad.txt" >"$work/bad_run.txt" 2>&1; then
    fail "a script line that is no action was accepted"
fi
grep -q 'ERROR: autoplay script .* line 1: "cheat fly" is not an action' "$work/bad/debug.err" ||
    fail "the bad line was not named"
echo "PASS"
