#!/bin/bash
# The game server against hostile clients on 127.0.0.1, then served
# legitimate players. The attacks: 64 anonymous connections (a handshake and
# keep-alives, never a player data) while real players connect; connections
# that sit past the player data's time limit, whose slots are then free for
# 64 more; a connection that queues 64 MiB of game events before any player
# data, and one holding a host token that sends 64 KiB; host token requests
# for another player's id, from a bound player, a stranger, and against a
# token another address holds (whose id may not be bound from elsewhere
# either). Then a host asks its token before it connects (as the game's
# client does), binds, a guest's message reaches it and its saved game of
# over 64 KiB reaches the guest. The server's resident memory after the
# attacks stays within RSS_BOUND_KB of the warm-up's.
#   gameserver_hostile_test.sh <gameserver> <gameserver_probe> <gameserver_attacker>
set -u
server="$1"
probe="$2"
attacker="$3"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/proc_common.sh"

# Without the bounds the flood alone holds 64 MiB (some 380 MB under ASan).
# With them what stays is the transport's and the allocator's own: about
# 4 MB, 12 MB under ASan, whose quarantine keeps what was freed.
RSS_BOUND_KB=32768
# Short enough for the test; the anonymous attack's real player binds well
# within it.
PLAYER_DATA_MS=5000

rss_kb() {
    awk '/^VmRSS:/ { print $2 }' "/proc/${proc_pids[server]}/status"
}

count_lines() {
    grep -cF -- "$2" "$work/$1.txt"
}

# A bad limit is refused before anything starts.
"$server" --port 0 --max-anonymous 0 >"$work/bad.txt" 2>&1
[ $? -eq 2 ] || fail "a bad --max-anonymous did not end with status 2"
grep -qF "ERROR: gameserver: --max-anonymous takes" "$work/bad.txt" || fail "the bad limit was not named"

start_proc server "$server" --port 0 --port-file "$work/server.port" --timeout 2000 \
    --player-data-timeout $PLAYER_DATA_MS --max-anonymous 16 --max-waiting-bytes 65536
wait_port server
wait_line server "listening 127.0.0.1:$port" 5
connect=(--connect "127.0.0.1:$port" --timeout 2000)

# Warm-up: a game of two whose guest's message reaches the host.
start_proc warmhost "$probe" "${connect[@]}" --id 1 --game 1 --name WarmHost wait-connected "player host" \
    "expect recv MP_MSG_PLAYER_READY from 2" quit
wait_line server 'player 1 "WarmHost" of game 1' 10
start_proc warmguest "$probe" "${connect[@]}" --id 2 --game 1 --name WarmGuest wait-connected player \
    "send MP_MSG_PLAYER_READY to 1 value 1" "sleep 300" quit
wait_exit warmhost 20
wait_exit warmguest 20
sleep 1
rss_before=$(rss_kb)

# 1. 64 anonymous connections: beyond 16 each newcomer closes the longest
# waiting, so a real player gets in while the last 16 are held (and one
# more, with 15 left), and one's message reaches the other.
start_proc anonymous "$attacker" "${connect[@]}" anonymous 64
wait_line anonymous "connected 64" 30
wait_line anonymous "closed 48" 10
start_proc real "$probe" "${connect[@]}" --id 11 --game 2 --name Real wait-connected player \
    "expect recv MP_MSG_PLAYER_READY from 12 to [11] value 2" quit
wait_line server 'player 11 "Real" of game 2' 10
start_proc real2 "$probe" "${connect[@]}" --id 12 --game 2 --name Real2 wait-connected player \
    "send MP_MSG_PLAYER_READY to 11 value 2" "sleep 300" quit
wait_exit real 20
wait_exit real2 20
routed_at=$(grep -nF "route MP_MSG_PLAYER_READY from 12 to [11]" "$work/server.txt" | cut -d: -f1)
# They were served while the anonymous ones were held: none had timed out by then.
late_at=$(grep -nF "sent no player data within $PLAYER_DATA_MS ms: closed" "$work/server.txt" | head -1 | cut -d: -f1)
[ -z "$late_at" ] || [ "$routed_at" -lt "$late_at" ] || fail "the real players got in only after the time limit"
[ "$(count_lines server 'WARNING: more than 16 connections without player data')" -eq 49 ] ||
    fail "not one anonymous connection was closed for each newcomer beyond 16"

# 2. The 15 still held sit past the time limit: each is closed, the client
# told. One more sitter on its own (the probe, which never sends its player
# data).
start_proc sitter "$probe" "${connect[@]}" --id 13 --game 2 --name Sitter wait-connected "expect disconnected"
wait_line anonymous "closed 64" 15
wait_exit sitter 15
sitter_address=$(sed -n 's/^probe Sitter on //p' "$work/sitter.txt")
grep -qF "WARNING: $sitter_address sent no player data within $PLAYER_DATA_MS ms: closed" "$work/server.txt" ||
    fail "the sitter was not closed by the time limit"
[ "$(count_lines server "sent no player data within $PLAYER_DATA_MS ms: closed")" -eq 16 ] ||
    fail "not every anonymous connection past the time limit was closed"
# Every slot is free again: 64 new connections all get one.
kill_proc anonymous
start_proc anonymous2 "$attacker" "${connect[@]}" anonymous 64
wait_line anonymous2 "connected 64" 30
grep -q "^refused" "$work/anonymous2.txt" && fail "a slot of a closed connection was not freed"
kill_proc anonymous2

# 3. 64 MiB of events before any player data: over 64 KiB the connection is
# closed, and what it sent is not kept. It stays running to the end.
start_proc flood "$attacker" "${connect[@]}" --game 3 flood 64 1048576
wait_line server "sent more than 65536 bytes before its player data: closed" 30
wait_line flood "closed 1" 10
# The same from a connection that holds a host token: the token lapses with
# it (the closing must not read the connection it has just let go), and
# the id is free again for another address.
start_proc hoarder "$probe" "${connect[@]}" --id 51 --game 7 --name Hoarder token "expect token 51" \
    wait-connected "send ORVANE_MP_MSG_SEND_EVENT blob 65536" "expect disconnected"
wait_exit hoarder 20
hoarder_address=$(sed -n 's/^probe Hoarder on //p' "$work/hoarder.txt")
grep -qF "WARNING: $hoarder_address sent more than 65536 bytes before its player data: closed" \
    "$work/server.txt" || fail "the token holder's flood did not close it"
kill -0 "${proc_pids[server]}" 2>/dev/null || fail "the server ended closing a token holder"
start_proc heir51 "$probe" "${connect[@]}" --id 51 --name Heir51 token "expect token 51" quit
wait_exit heir51 20

# 4. Host tokens for the host's id: from a bound player of the same game
# (once bound: the host's world settings have reached it) and from a
# connection without player data. Neither is answered.
start_proc victim "$probe" "${connect[@]}" --id 21 --game 4 --name Victim wait-connected "player host" \
    "send ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS value 42" hold
wait_line server "route ORVANE_MP_MSG_CHANGE_WORLD_SETTINGS from 21 to []" 10
start_proc forger "$probe" "${connect[@]}" --id 22 --game 4 --name Forger wait-connected player \
    "expect recv MP_MSG_JOINED_GAME_REQUEST_DATA from 21" "token 21" "sleep 1000" quit
wait_exit forger 20
grep -qF "asked for the host token of player 21: not answered" "$work/server.txt" ||
    fail "a bound player's token request for another id was not refused"
start_proc stranger "$probe" "${connect[@]}" --id 23 --name Stranger wait-connected "token 21" "sleep 1000" quit
wait_exit stranger 20
grep -qF "asked for the host token of player 21, who is connected at" "$work/server.txt" ||
    fail "a stranger's token request for a connected player was not refused"
# A token binds its id to the address that asked: while its holder sits
# without player data, another asks in vain and may not bind the id; once
# the holder is closed the id is free again.
start_proc claimer "$probe" "${connect[@]}" --id 41 --game 6 --name Claimer token "expect token 41" \
    wait-connected "expect disconnected"
wait_line claimer "token 41" 10
claimer_address=$(sed -n 's/^probe Claimer on //p' "$work/claimer.txt")
start_proc thief "$probe" "${connect[@]}" --id 42 --game 6 --name Thief wait-connected "token 41" "claim 41" \
    "sleep 1000" quit
wait_exit thief 20
grep -qF "asked for the host token of player 41, which $claimer_address holds: not answered" "$work/server.txt" ||
    fail "a token request for an id another address holds was not refused"
grep -qF "WARNING: the host token of player 41 is held by $claimer_address: the player data from" \
    "$work/server.txt" || fail "player data naming another address's token was not dropped"
grep -q "^token" "$work/forger.txt" "$work/stranger.txt" "$work/thief.txt" &&
    fail "a host token was granted for another player's id"
wait_exit claimer 15
start_proc heir "$probe" "${connect[@]}" --id 41 --name Heir token "expect token 41" quit
wait_exit heir 20

# 5. The legitimate game: the host asks its token before its connection
# stands and sends its player data after; a guest's message reaches it, and
# the host's saved game, past the bound that held before its player data,
# reaches the guest.
start_proc host "$probe" "${connect[@]}" --id 31 --game 5 --name Host token "expect token 31" wait-connected \
    "player host" "expect recv MP_MSG_PLAYER_READY from 32 to [31] value 5" \
    "send ORVANE_MP_MSG_SAVE_GAME_DATA blob 65536" "expect recv MP_MSG_PLAYER_READY from 32 to [31] value 6" quit
wait_line server 'player 31 "Host" of game 5 at' 10
grep -qF 'player 31 "Host" of game 5 at' <(grep -F "(host)" "$work/server.txt") || fail "the token holder is not the host"
start_proc guest "$probe" "${connect[@]}" --id 32 --game 5 --name Guest wait-connected player \
    "send MP_MSG_PLAYER_READY to 31 value 5" "expect recv ORVANE_MP_MSG_SAVE_GAME_DATA from 31 to [] value 65536" \
    "send MP_MSG_PLAYER_READY to 31 value 6" "sleep 300" quit
wait_exit host 20
wait_exit guest 20
grep -qF "route MP_MSG_PLAYER_READY from 32 to [31]" "$work/server.txt" || fail "the guest's message was not routed"
grep -qF "route ORVANE_MP_MSG_SAVE_GAME_DATA from 31 to [32]" "$work/server.txt" ||
    fail "the host's saved game was not routed to the guest"

rss_after=$(rss_kb)
[ $((rss_after - rss_before)) -le $RSS_BOUND_KB ] ||
    fail "the server's memory grew from $rss_before kB to $rss_after kB (bound $RSS_BOUND_KB kB)"

kill_proc flood
kill_proc victim
kill_proc server TERM
grep -qx "server stopped" "$work/server.txt" || fail "the server did not stop cleanly"
grep -lE "runtime error|Sanitizer" "$work"/*.txt && fail "a sanitizer reported a fault"
echo "GameServerHostile: anonymous flood, time limit, byte bound, forged tokens, then a legitimate game;" \
    "memory $rss_before kB -> $rss_after kB (bound $RSS_BOUND_KB kB)"
