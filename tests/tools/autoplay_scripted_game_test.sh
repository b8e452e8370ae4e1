#!/bin/bash
# A scripted game shows the computer players' report lines that whole games
# cannot reach in time (autoplay_whole_games_test.sh): on a small map of its
# own, five players, the first of them the local human player (--human),
# the others computer players on the easiest level, a script sets the
# scenes and the computer players' own rules act in them:
# - a wandering champion stands beside a computer player's start: its
#   sovereign recruits him;
# - the cave troll (a clever monster) stands beside the human's sovereign
#   once monsters may taunt again: it taunts the local human;
# - the Warmonger's player (Karthuun) is at war with the human, whose
#   sovereign has left its capital: beside Karthuun's army, the empty
#   capital is raised to 120 people (the taking halves them, to more than
#   50), and Karthuun walks in and razes it; its army is sent back to the
#   mainland;
# - the Manipulator's player (Fenholt) then goes to war with Karthuun,
#   makes peace with it and has it surrender to it; Fenholt pays another
#   player to go to war (in this game late, against the human);
# - a new-game setting no set-up screen offers lets a beaten sovereign's
#   player give up; after turn 150 a player stands alone against everyone
#   and its sovereign is beaten into its capital: it surrenders, and is
#   killed.
# The script's new commands refuse bad lines; a champion that cannot be
# defeated, or a city that is not there, stops the run.
#   autoplay_scripted_game_test.sh <autoplay> <install folder> <map> <script>
set -u
autoplay="$1"
install="$2"
map="$3"
script="$4"
source "$(dirname "$0")/tool_test_common.sh"

# The map is found among the user's maps.
mkdir -p "$work/game/Maps"
cp "$map" "$work/game/Maps/Proving_Ground.xml"
"$autoplay" --install "$install" --user "$work/game" --map Proving_Ground --players 5 --turns 160 --seed 3 \
    --human --difficulty AIDiffLvl_Easy --report ai --script "$script" >"$work/game.log" 2>&1 ||
    { tail -n 20 "$work/game.log"; fail "the scripted game failed"; }
out="$work/game.log"

expect() {
    grep -Eq -- "$1" "$out" || fail "the scripted game showed no $2"
}
expect '^script: turn 1: setting surrender 5 posted$' "surrender setting"
expect '^ai: turn [0-9]+ player [1-4]: Recruits Tobin the Sellsword$' "recruit"
# The human player goes by its sovereign's name.
expect '^ai: turn 1[5-9] player 5: Taunts Aveline of Brightwater with Cave Troll$' "taunt of the local human"
expect '^ai: turn [0-9]+ player [1-4]: Declares war on .* \(hired by The Fenholt Moots, [0-9]+ gold\)$' \
    "war for hire"
expect '^script: turn 111: population 0 120 posted$' "population of the human's capital"
expect '^ai: turn 11[1-3] player 4: Razes Brightwater$' "razing"
expect '^script: turn 117: player 0: alive, cities 0, units 0, champions 1,' "razed capital gone"
expect '^script: turn 151: defeat 1 posted$' "defeat of the sovereign"
expect '^ai: turn (15[1-9]|160) player 1: Surrenders \(military ratio 0\.[0-2][0-9], turn (15[1-9]|160)\)$' "surrender"
grep -q 'Killing Player 1$' "$work/game/debug.err" || fail "the surrendering player was not killed"
# The human player lives to the end, its sovereign behind its sea.
grep -q '^turn 160 player 0 Brightwater: ' "$out" || fail "the human player did not live to the end"
grep -q 'AI-ERROR: ' "$out" "$work/game/debug.err" && fail "an AI-ERROR line in the scripted game"
# The slain sovereign of Karthuun wore a torc: it goes with the game.
grep -q 'World leaked an item' "$work/game/debug.err" && fail "an item outlived the scripted game"

# Bad lines of the new commands are named and stop the run before it starts.
bad_line() {
    printf '2 %s\n' "$1" >"$work/bad.txt"
    rm -rf "$work/bad"
    if "$autoplay" --install "$install" --user "$work/bad" --map Tiny_Test --players 2 --turns 2 \
        --script "$work/bad.txt" >"$work/bad_run.txt" 2>&1; then
        fail "the script line \"$1\" was accepted"
    fi
    grep -q "ERROR: autoplay script .* line 1: \"$1\" is not an action" "$work/bad/debug.err" ||
        fail "the bad line \"$1\" was not named"
}
bad_line "setting surrender -1"
bad_line "setting surrender 1001"
bad_line "setting tax 5"
bad_line "setting surrender"
bad_line "defeat"
bad_line "defeat 0 99"
bad_line "defeat x"
bad_line "population 0"
bad_line "population 0 -1"
bad_line "population 0 10001"
bad_line "population x 60"
bad_line "population 0 60 1"

# A script line naming what is not there stops the run with the line named.
stops_on_missing() {
    local name="$1" line="$2" error="$3"
    printf '%s\n' "$line" >"$work/$name.txt"
    if "$autoplay" --install "$install" --user "$work/$name" --map Tiny_Test --players 2 --turns 3 \
        --script "$work/$name.txt" >"$work/${name}_run.txt" 2>&1; then
        fail "'$line' was posted"
    fi
    grep -qF "ERROR: autoplay script: $error" "$work/$name/debug.err" || fail "'$line' did not name what was missing"
}
# A unit that is no champion, or none at all, cannot be defeated; a city
# that is not there cannot grow.
stops_on_missing nochampion '2 defeat 999999' 'no champion 999999 for "defeat"'
stops_on_missing nocity '2 population 99 60' 'no city 99 for "population"'

# --human belongs to a new game only.
if "$autoplay" --install "$install" --user "$work/load" --load "$work/game/Saves/AutoPlay.sav" --human \
    >"$work/load_run.txt" 2>&1; then
    fail "--human was taken for a saved game"
fi
echo "PASS"
