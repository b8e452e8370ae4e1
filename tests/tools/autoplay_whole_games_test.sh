#!/bin/bash
# Whole games of eight computer players on the generated map Marchlands
# (--report ai), three seeds up to turn 150, one of them fighting every
# few battles on the tactical map: each kind of event line the report
# knows shows up in some game, every game ends by its rules (its "GAME
# OVER" line beside the outcome, or the turn limit), the same seed prints the
# same lines again, and no game prints an "AI-ERROR: " line or a non-finite
# figure. Seeds 1-6 are played with --check-territory: after every turn each
# owned tile lies within reach of a source of its owner, each city's hub
# tile is its owner's and no player's count jumps past its sources' reach
# (an "ERROR: " line and exit 1 otherwise). The stalled tactical battles
# (ended as quick battles after 300 harmless decisions) are counted and
# printed.
#
# Played shorter (the sanitizer builds play 40 turns: they look for memory
# faults, which the later turns do not find better than the first forty),
# the games skip only the kinds that need the later turns, and the rerun
# stops at the games' last turn; at the full 150 turns every kind is checked.
#
# Kinds no game of this length can show are covered elsewhere. The scripted
# game (autoplay_scripted_game_test.sh) shows a surrender (it needs turn 150
# passed, the sovereign beaten and a setting the set-up screens do not
# offer, or turn 400), a monster's taunt (only a local human player is
# taunted, and here the local player is a computer player), a recruited
# champion and a razed city (a razing sovereign must take a city of more
# than 50 people once the taking has halved them, and the cities of these
# games stay near 30, what their food feeds: the script raises one) and a
# war for hire (a talk between two players that needs a hated third one at
# relations between hostile and neutral, and a draw: a late chance that
# none of seeds 1-7 of these games takes in 150 turns; the script starts the
# war the hire is for). Left to
# unit tests: a quest visit needs a quest location open to computer
# players, and the map's two are the local player's start quests
# (AIObjectiveSearchesTest.QuestLocationTargetSkipsLocationsKeptForOtherPlayers).
#   autoplay_whole_games_test.sh <autoplay> <install folder> [turns]
set -u
autoplay="$1"
install="$2"
turns="${3:-150}"
source "$(dirname "$0")/tool_test_common.sh"

# Every fourth battle of seed 3 is fought on the tactical map; seed 2 is
# played again to its fiftieth turn (it ends before turn 100), or to the last turn
# of shorter games.
rerun=$((turns < 50 ? turns : 50))
play() {
    local name="$1" seed="$2" last="$3"
    shift 3
    "$autoplay" --install "$install" --user "$work/$name" --map Marchlands --players 8 --turns "$last" \
        --seed "$seed" --report ai --check-territory "$@" >"$work/$name.log" 2>&1
    echo $? >"$work/$name.rc"
}
play seed6 6 "$turns" &
play seed2 2 "$turns" &
play seed3 3 "$turns" --tactical 4 &
play again 2 "$rerun" &
play seed1 1 "$turns" &
play seed4 4 "$turns" &
play seed5 5 "$turns" &
wait
for name in seed6 seed2 seed3 again seed1 seed4 seed5; do
    grep -h '^ERROR: ' "$work/$name.log"
    [ "$(cat "$work/$name.rc")" = 0 ] || { tail -n 20 "$work/$name.log"; fail "the $name game failed"; }
done
stalled=$(grep -c 'ResolveIfStalled: .* in which no unit was hurt' "$work/seed3/debug.err")
echo "stalled tactical battles: $stalled of $(grep -c '^battle: turn [0-9]*: tactical ' "$work/seed3.log")"

# Each game ends by its rules: at the turn limit, or with the outcome's
# own "GAME OVER" line.
for name in seed6 seed2 seed3; do
    outcome="$(sed -n 's/^outcome: //p' "$work/$name.log")"
    case "$outcome" in
    "turn limit $turns reached") continue ;;
    "defeat at turn "*) over="GAME OVER CONDITION LOSS" ;;
    "conquest victory at turn "*) over="GAME OVER VICTORY CONQUEST" ;;
    "quest victory at turn "*) over="GAME OVER VICTORY QUEST" ;;
    "spell victory at turn "*) over="GAME OVER VICTORY SPELL" ;;
    "diplomatic victory at turn "*) over="GAME OVER VICTORY DIPLOMACY" ;;
    "turn limit victory at turn "*) over="GAME OVER VICTORY TURNLIMIT" ;;
    *) fail "the $name game did not end by its rules: '$outcome'" ;;
    esac
    grep -q "$over\$" "$work/$name/debug.err" || fail "the $name game ended ($outcome) without \"$over\""
done

# Every kind of line, in some game.
cat "$work/seed6.log" "$work/seed2.log" "$work/seed3.log" "$work/seed1.log" "$work/seed4.log" "$work/seed5.log" \
    >"$work/all.log"
expect() {
    grep -Eq -- "$1" "$work/all.log" || fail "no game showed: $2"
}
# Kinds the games show only late: an outpost (from turn 38 to 47 as the
# seeds go), wars of ConsiderWar and for an ally (from about turn 55) and a
# city captured (turn 86).
# Games shorter than the full 150 turns do not check them.
late_expect() {
    if [ "$turns" -ge 150 ]; then
        expect "$@"
    else
        echo "not checked in $turns turns: $2"
    fi
}
expect '^ai: turn [0-9]+ player [0-9]+ [^:]+: personality ' "the players' lines"
expect '^ai: turn [0-9]+ player [0-9]+: Meets ' "a meeting"
expect '^ai: turn [0-9]+ player [0-9]+: Relation to .* -?[0-9.]+ -> -?[0-9.]+ \(' "a relation change with its weights"
expect '^ai: turn [0-9]+ player [0-9]+: Offers treaty ' "a treaty offered"
expect '^diplomacy: turn [0-9]+: player [0-9]+ treaty [A-Za-z]+ with player ' "a treaty in force"
expect '^ai: turn [0-9]+ player [0-9]+: (Trades|Offers) [0-9]+ research with player ' "knowledge traded"
late_expect '^ai: turn [0-9]+ player [0-9]+: Declares war on .* \(ConsiderWar: ' "a war of ConsiderWar"
late_expect '^ai: turn [0-9]+ player [0-9]+: Declares war on .* \(ally by ' "a war for an ally"
expect '^ai: turn [0-9]+ player [0-9]+: Talks to ' "talk to the watched player"
expect '^battle: turn [0-9]+: quick at [0-9]+,[0-9]+, player [0-9]+ attacks player [0-9]+, (attacker|defender) won$' \
    "a quick battle"
expect '^battle: turn [0-9]+: tactical at [0-9]+,[0-9]+, player [0-9]+ attacks player [0-9]+, (attacker|defender) won$' \
    "a tactical battle"
expect '^ai: turn [0-9]+ player [0-9]+: Casts ' "a strategic spell"
expect '^ai: turn [0-9]+ player [0-9]+: Founds [A-Za-z]+ capital at ' "a capital founded"
expect '^ai: turn [0-9]+ player [0-9]+: Founds a city at ' "a city founded"
late_expect '^ai: turn [0-9]+ player [0-9]+: Keeps ' "a city captured"
late_expect '^ai: turn [0-9]+ player [0-9]+: Builds an outpost at ' "an outpost"
expect '^ai: turn [0-9]+ player [0-9]+: Visits goodie hut at ' "a hut visit"

# The same seed, the same lines up to the rerun's last turn (all but the
# milliseconds).
comparable() {
    grep -E '^(turn|ai: turn|battle: turn|diplomacy: turn) [0-9]+' "$1" | sed 's/: [0-9]* ms,/:/' |
        awk -v last="$rerun" '{ for (i = 1; i <= NF; ++i) if ($i == "turn") { t = $(i + 1) + 0; break } }
                              t <= last'
}
comparable "$work/seed2.log" >"$work/seed2.lines"
comparable "$work/again.log" >"$work/again.lines"
grep -q "^turn $rerun: " "$work/again.lines" || fail "the rerun did not reach turn $rerun"
diff "$work/seed2.lines" "$work/again.lines" >/dev/null || fail "the same seed printed other lines"

for name in seed6 seed2 seed3 seed1 seed4 seed5; do
    grep -q 'AI-ERROR: ' "$work/$name.log" "$work/$name/debug.err" && fail "an AI-ERROR line in the $name game"
    grep -qiw -e 'nan' -e '-nan' -e 'inf' -e '-inf' "$work/$name.log" && fail "a non-finite figure in the $name game"
done
echo "PASS"
