#!/bin/bash
# The game server with stand-in players (gameserver_probe) on 127.0.0.1: a
# host, two guests of game 5 and a player of game 6. Host token and version
# pong; a newcomer gets the host's world settings; messages are stamped with
# their sender and go where their recipients say, never to another game;
# events and a failed load go to the host alone; player data naming another
# player and the server's own messages are dropped; the host's start reaches
# everyone and starts the turn clock; a killed guest reaches the others as
# a lost player, and a killed host hands the game to the next player.
#   gameserver_test.sh <gameserver> <gameserver_probe>
set -u
server="$1"
probe="$2"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/proc_common.sh"

# A bad command line is refused before anything starts.
"$server" --port 0 --turn-timeout soon >"$work/bad.txt" 2>&1
[ $? -eq 2 ] || fail "a bad --turn-timeout did not end with status 2"
grep -qF "ERROR: gameserver: --turn-timeout takes" "$work/bad.txt" || fail "the bad option was not named"

start_proc server "$server" --port 0 --port-file "$work/server.port" --timeout 2000 --turn-timeout 2000
wait_port server
wait_line server "listening 127.0.0.1:$port" 5
connect=(--connect "127.0.0.1:$port" --timeout 2000)

# The host asks for its token, then sends its world settings before its
# player data: they wait until the server knows who sent them.
start_proc host "$probe" "${connect[@]}" --id 1 --game 5 --name Host wait-connected token "expect token 1" \
    "send ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS value 42" "player host" \
    "expect recv MP_MSG_PLAYER_DATA from 2 to [] player 2" \
    "expect recv ORVANE_MP_MSG_SEND_EVENT from 2 to [] value 7" \
    "expect recv MP_MSG_PLAYER_READY from 2 to [1,3] value 2" \
    "expect recv ORVANE_MP_MSG_FAILED_TO_LOAD_GAME from 4" \
    "send MP_MSG_START_GAME" "expect recv MP_MSG_START_GAME from 1 to []" \
    "expect ORVANE_MP_MSG_END_TURN_TIMEOUT from 0 to [] value 0" \
    "expect recv MP_MSG_PLAYER_LOST_CONNECTION from 2 to [] player 2" hold
wait_line server "route ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS from 1 to []" 10
grep -qF 'player 1 "Host" of game 5' "$work/server.txt" || fail "the host was not bound"
grep -qF '(host)' "$work/server.txt" || fail "the token holder is not the host"

start_proc other "$probe" "${connect[@]}" --id 3 --game 6 --name Other wait-connected player \
    "token abc" "ping ?GameID=5" "expect pong ?GameID=5?Name=Sundermoor?Curr=1?Max=8?Open=1" hold
wait_line other "pong ?GameID=5?Name=Sundermoor?Curr=1?Max=8?Open=1" 10
start_proc guest2 "$probe" "${connect[@]}" --id 4 --game 5 --name Second wait-connected player \
    "expect recv MP_MSG_JOINED_GAME_REQUEST_DATA from 1 to [] value 42" \
    "send ORVANE_MP_MSG_FAILED_TO_LOAD_GAME" "expect recv MP_MSG_START_GAME from 1" \
    "expect recv MP_MSG_REQUEST_REHOST" \
    "expect recv MP_MSG_PLAYER_LOST_CONNECTION from 1 to [] player 1" quit
wait_line server 'player 4 "Second" of game 5' 10
start_proc guest "$probe" "${connect[@]}" --id 2 --game 5 --name Guest wait-connected player \
    "expect recv MP_MSG_JOINED_GAME_REQUEST_DATA from 1 to [] value 42" \
    "send ORVANE_MP_MSG_SEND_EVENT value 7 blob 3" "claim 1" \
    "send MP_MSG_PLAYER_READY to 1,3 value 2 value 1" "send MP_MSG_PLAYER_LOST_CONNECTION" \
    "expect recv MP_MSG_START_GAME from 1" hold

wait_line guest "recv MP_MSG_START_GAME from 1" 20
grep -qF "WARNING: player 2 sent the player data of 1: dropped" "$work/server.txt" ||
    fail "player data naming another player was not dropped"
grep -qF "WARNING: MP_MSG_PLAYER_LOST_CONNECTION from" "$work/server.txt" ||
    fail "a player's copy of a server message was not dropped"
grep -qF "WARNING: a host token request from" "$work/server.txt" || fail "a token for 'abc' was not refused"
grep -q "^token" "$work/other.txt" && fail "a token for 'abc' was granted"
# Events and the failed load went to the host alone; nothing crossed games.
grep -q "SEND_EVENT\|FAILED_TO_LOAD" "$work/guest.txt" "$work/guest2.txt" && fail "an event went past the host"
grep -q "^recv" "$work/other.txt" && fail "a message of game 5 reached game 6"
grep -qF "recv MP_MSG_PLAYER_READY" "$work/guest2.txt" && fail "a message for [1,3] reached player 4"
wait_line host "END_TURN_TIMEOUT from 0 to [] value 0" 10
grep -qE "END_TURN_TIMEOUT from 0 to \[\] value (1[0-9]{3}|[1-9][0-9]{0,2})$" "$work/host.txt" ||
    fail "the turn clock told no time left before the end"

# SIGKILL: only the time-out (2 s) tells the server.
kill_proc guest KILL
wait_line host "recv MP_MSG_PLAYER_LOST_CONNECTION from 2 to [] player 2" 15
wait_line server "lost player 2 of game 5" 1
kill_proc host KILL
wait_line server "rehost game 5: player 4" 15
wait_exit guest2 20
wait_line server "quit player 4 of game 5" 10
kill_proc server TERM
grep -qx "server stopped" "$work/server.txt" || fail "the server did not stop cleanly"
echo "GameServer: token, pong, world settings, stamped routing, host-only events, turn clock, lost and rehost checked"
