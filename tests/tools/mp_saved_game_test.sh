#!/bin/bash
# MultiplayerSavedGame: a game saved on the online service and loaded again,
# then a quick match, with the local online service, the game server and
# shellplays on 127.0.0.1 under one virtual display.
# The host (mp_save_host.txt) and the guest (mp_save_join.txt) play to turn
# 3, where the host saves the game on the service: its client asks the game
# server (message 18 without a body), which answers with the host's turn
# state, and the client uploads it as "%lu.Orvsav" with "%lu.png", the
# host's crest (Brightwater's lion). Both are then stopped; ann logs in
# again (mp_load.txt), finds the game on page 1 of the saved games,
# downloads its picture, hosts it and loads its world to the digest printed
# when it was saved. Last, ann and bo ask for a one-against-one quick match: the
# first waits alone (code 57), the second completes the match and both
# reach the matched game's lobby, ann as its host.
#   mp_saved_game_test.sh <onlineservice> <gameserver> <shellplay> <data> <tests>
set -u
if [ -z "${DISPLAY:-}" ] && [ -z "${MP_SAVED_GAME_TEST_UNDER_XVFB:-}" ]; then
    export MP_SAVED_GAME_TEST_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
service="$1"
server="$2"
shellplay="$3"
data="$4"
tests="$5"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/proc_common.sh"
source "$(dirname "$0")/mp_common.sh"
mp_start_services
make_user host Sovereign_Brightwater
make_user guest Sovereign_Karthuun
make_user ann Sovereign_Brightwater
make_user bo Sovereign_Karthuun

play host mp_save_host.txt
wait_line host "mp: state lobby" 120
play guest mp_save_join.txt
wait_line host "mp: state started" 120
wait_line host "turn 3 began" 600
wait_line host "savegame: saved on the service" 120
wait_line server "save data of game" 5
grep -qF "mp: send ORVANE_MP_MSG_FAILED_TO_LOAD_GAME to []" "$work/host.txt" || fail "the host sent no save request"
saved_digest="$(grep -o "digest [0-9a-f]*$" "$work/host.txt" | tail -n 1)"
[ -n "$saved_digest" ] || fail "the host printed no digest at turn 3"
kill_proc guest TERM
kill_proc host TERM

play host mp_load.txt
wait_line host "loadgame: 1 listed on page 1: " 120
wait_line host "loadgame: hosting " 60
wait_line host "game loaded, turn 3" 300
wait_line host "turn 3: digest " 60
loaded_digest="$(grep -o "digest [0-9a-f]*$" "$work/host.txt" | tail -n 1)"
[ "$loaded_digest" = "$saved_digest" ] ||
    fail "the loaded game's digest '$loaded_digest' differs from the saved one '$saved_digest'"
# The saved game's picture is the host's crest, as the service lists it.
picture=""
for _ in $(seq 1 50); do
    picture="$(find "$work/host/HALYX/Images" -name "*.png" 2>/dev/null | head -n 1)"
    [ -n "$picture" ] && [ -s "$picture" ] && break
    sleep 0.2
done
[ -n "$picture" ] || fail "the saved game's picture was not downloaded"
cmp -s "$picture" "$data/Gfx/gfx/crests/Crest_Lion.png" || fail "the saved game's picture $picture is not the host's crest"
# The loader hosts the resumed game: its players hear of the saved game.
wait_line host "mp: send ORVANE_MP_MSG_SAVE_GAME_DATA to []" 30
# The save is far past what the game server holds for a connection before
# its player data (64 KiB), so on connecting the client sends its player data
# first, and the server passes the save on rather than closing the host.
saved_bytes="$(sed -n 's/^save data of game [0-9]* (turn 3, \([0-9]*\) bytes).*/\1/p' "$work/server.txt" | head -n 1)"
[ -n "$saved_bytes" ] && [ "$saved_bytes" -gt 65536 ] ||
    fail "the turn 3 save ('$saved_bytes' bytes) is not past the game server's 64 KiB bound"
awk '/mp: recv ID_CONNECTION_REQUEST_ACCEPTED/ { accepted = 1; player = 0 }
     accepted && /mp: send MP_MSG_PLAYER_DATA / { player = 1 }
     accepted && /mp: send ORVANE_MP_MSG_SAVE_GAME_DATA / { exit !player }' "$work/host.txt" ||
    fail "on connecting the loader sent the saved game before its player data"
wait_line server "route ORVANE_MP_MSG_SAVE_GAME_DATA from 5 to []" 30
grep -qF "before its player data: closed" "$work/server.txt" && fail "the game server closed the loader"
# The loader quits by itself: a clean shutdown after the load.
wait_exit host 60

play ann mp_quick_ann.txt
# The lone player's status: the service's code 57 answer as the client
# assembles it (line breaks printed as '|').
wait_line ann "quickmatch: status Waiting for players||Open game servers: 1||You are the only player waiting.||Players:||Ann" 120
play bo mp_quick_bo.txt
wait_line ann "quickmatch: matched as host" 120
wait_line bo "quickmatch: matched as guest" 120
wait_exit ann 120
wait_exit bo 120
for player in ann bo; do
    grep -q "^PASS: 0 failed" "$work/$player.txt" || fail "the $player's quick match script did not pass"
done
kill_proc service TERM
kill_proc server TERM
echo "MultiplayerSavedGame: saved at turn 3, listed on page 1, loaded to the same digest; a quick match paired"
