#!/bin/bash
# MultiplayerGame: two copies of the game play one online game over
# 127.0.0.1, as four processes: the local online service, the game server
# and two shellplays under one virtual display, each in a user folder of its
# own. The host (mp_host.txt) is refused a game with a wrong password (code
# 38 from the service), creates a game and gets its host token; the guest
# (mp_join.txt) joins; both reach the lobby and the game starts. The guest's
# orders (found, train, design) travel to the host as events; after five
# turns both print the same digest. The guest is then killed: the host hears
# of the lost player and its turn ends without it. The part "start" stops
# after the guest's first order: the guest is killed there and the host
# hears of the lost player.
#   mp_game_test.sh <onlineservice> <gameserver> <shellplay> <data> <tests> [full|start]
set -u
if [ -z "${DISPLAY:-}" ] && [ -z "${MP_GAME_TEST_UNDER_XVFB:-}" ]; then
    export MP_GAME_TEST_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
service="$1"
server="$2"
shellplay="$3"
data="$4"
tests="$5"
part="${6:-full}"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/proc_common.sh"
source "$(dirname "$0")/mp_common.sh"
mp_start_services
make_user host Sovereign_Brightwater
make_user guest Sovereign_Karthuun

play host mp_host.txt
wait_line host "mp: state lobby" 120
play guest mp_join.txt
wait_line guest "mp: state lobby" 120
grep -q "^\[Online\]" "$work/host/Prefs.ini" && grep -qF "ServiceAddress=127.0.0.1:$service_port" "$work/host/Prefs.ini" ||
    fail "--service did not write the address into the preferences"
grep -qF "ServiceKey=$key" "$work/host/Prefs.ini" || fail "--service lost the key of the preferences"

# The wrong password is the service's refusal.
grep -qF "refused: code 38" "$work/service.txt" || fail "the service did not refuse the wrong password with code 38"
grep -q "join refused as it must be" "$work/host.txt" || fail "the host's join with a wrong password was not refused"
# The host token, then the lobby.
grep -qF "host token" "$work/server.txt" || fail "the game server granted no host token"
wait_line host "mp: state started" 120
wait_line guest "mp: state started" 60
wait_line host "game started" 180
wait_line guest "game started" 180
# The apostrophe shows the running game's hidden chat dialog.
wait_line guest "state ChatDialogWnd: shown" 60
grep -q "state ChatDialogWnd: hidden" "$work/guest.txt" || fail "the chat dialog showed before its key"

# The guest's orders went to the host as events through the game server.
wait_line guest "found: posted" 120
grep -qF "mp: send ORVANE_MP_MSG_SEND_EVENT to []" "$work/guest.txt" || fail "the guest sent no event"
wait_line host "mp: recv ORVANE_MP_MSG_SEND_EVENT from 6 to []" 60
wait_line guest "mp: recv ORVANE_MP_MSG_SEND_EVENT from 5 to [6]" 60
if [ "$part" = start ]; then
    # No notice: the game server's time-out tells of the killed guest.
    kill_proc guest KILL
    wait_line server "lost player 6" 20
    wait_line host "mp: recv MP_MSG_PLAYER_LOST_CONNECTION from 6" 20
    kill_proc host TERM
    kill_proc service TERM
    kill_proc server TERM
    echo "MultiplayerGameStart: code 38, host token, lobby, start, the guest's events both ways and a lost guest checked"
    exit 0
fi
for order in "train: posted" "design Ridgeguard"; do
    wait_line guest "$order" 300
done

# Five turns on, the same state on both sides.
wait_line guest "turn 6 began" 600
wait_line host "turn 6 began" 60
sleep 1
# Each line is "turn N: digest xxxxxxxx".
host_digest="$(grep -o "digest [0-9a-f]*$" "$work/host.txt" | tail -n 1)"
guest_digest="$(grep -o "digest [0-9a-f]*$" "$work/guest.txt" | tail -n 1)"
[ -n "$host_digest" ] && [ "$host_digest" = "$guest_digest" ] ||
    fail "the digests differ after five turns: host '$host_digest', guest '$guest_digest'"

# The guest is killed: no notice, the game server's time-out tells.
kill_proc guest KILL
wait_line server "lost player 6" 20
wait_line host "mp: recv MP_MSG_PLAYER_LOST_CONNECTION from 6" 20
wait_line host "turn 7 began" 120
wait_exit host 60
grep -q "^PASS: 0 failed" "$work/host.txt" || fail "the host's script did not pass"
kill_proc service TERM
kill_proc server TERM
echo "MultiplayerGame: lobby, start, the guest's events, equal digests after five turns, code 38 and a lost guest checked"
