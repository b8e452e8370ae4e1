#!/bin/bash
# Four computer players on the sample map for 40 turns: after every turn a
# line per living player with its faction, stored gold and mana, the research
# of the turn, the current research with its progress and the technologies
# learned. The sovereigns' yields reach the store, research learns
# technologies, the same seed gives the same lines, and the game saved at
# turn 10 and continued plays turns 11 to 40 as the uninterrupted one.
#   autoplay_economy_test.sh <autoplay> <install folder>
set -u
autoplay="$1"
install="$2"
source "$(dirname "$0")/tool_test_common.sh"

run() {
    "$autoplay" --install "$install" --map Highmoor_Vale --players 4 --turns 40 --seed 9 "$@"
}
run --user "$work/first" --save-turn 10 >"$work/first.txt" 2>&1 || fail "the game failed"
run --user "$work/second" >"$work/second.txt" 2>&1 || fail "the second game failed"

lines() {
    grep '^turn ' "$1" | sed 's/: [0-9]* ms,/:/'
}
diff <(lines "$work/first.txt") <(lines "$work/second.txt") >/dev/null || fail "one seed played two games"

line_re='^turn [0-9]+ player [0-9]+ [^:]+: gold -?[0-9]+\.[0-9], mana -?[0-9]+\.[0-9], research [0-9]+\.[0-9], '
line_re+='(researching [A-Za-z_0-9]+ [0-9]+%|researching nothing), techs [0-9]+$'
[ "$(grep -c '^turn 40 player ' "$work/first.txt")" -ge 4 ] || fail "no player lines after turn 40"
grep '^turn [0-9]* player ' "$work/first.txt" | grep -Evq "$line_re" && fail "a player line is malformed"
# A major player: its sovereign's gold and research come in every turn. The
# computer player spends its gold too (rushes, hurried training, equipment),
# so its store rises from one turn to the next in most turns, not in all.
rises="$(sed -n 's/^turn [0-9]* player 0 [^:]*: gold \([0-9.]*\),.*/\1/p' "$work/first.txt" |
    awk 'NR > 1 && $1 > last { up++ } { last = $1 } END { print up + 0 }')"
[ "$rises" -ge 20 ] || fail "player 0's gold did not come in (it rose in $rises turns of 39)"
grep -q '^turn 40 player 0 [^:]*: .* research [1-9]' "$work/first.txt" || fail "player 0 did no research"
grep -Eq '^turn 40 player 0 [^:]*: .* techs [1-9][0-9]*$' "$work/first.txt" || fail "player 0 learned no technology"

# Continued from the save of turn 10: the same lines from turn 11 on.
"$autoplay" --install "$install" --user "$work/loaded" --load "$work/first/Saves/AutoPlay_Turn10.sav" \
    --turns 40 >"$work/loaded.txt" 2>&1 || fail "the continued game failed"
later() {
    lines "$1" | awk '$2 + 0 > 10'
}
diff <(later "$work/first.txt") <(later "$work/loaded.txt") >/dev/null || fail "the continued game differs"
echo "PASS"
