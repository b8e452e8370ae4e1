#!/bin/bash
# Eight computer players on the sample map with their end of turn on their
# own threads (--threads): a new game saved when turn 5 has started, then that
# save continued on threads. Both must play every turn to the limit. Under
# ThreadSanitizer a data race ends the program with a failing exit code, so
# there this test is the race check of the threaded end of turn.
#   autoplay_threads_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$autoplay" --install "$install" --user "$work/new" --map Highmoor_Vale --players 8 --turns 10 --seed 5 \
    --threads --save-turn 5 >"$work/new.txt" 2>&1 || fail "the threaded game failed"
"$autoplay" --install "$install" --user "$work/loaded" --load "$work/new/Saves/AutoPlay_Turn5.sav" \
    --turns 10 --threads >"$work/loaded.txt" 2>&1 || fail "the continued threaded game failed"

grep -q '^turn 10: ' "$work/new.txt" || fail "the threaded game did not reach turn 10"
grep -q '^turn 10: ' "$work/loaded.txt" || fail "the continued threaded game did not reach turn 10"
grep -q '^outcome: ' "$work/loaded.txt" || fail "no outcome line"
echo "PASS"
