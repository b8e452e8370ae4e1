#!/bin/bash
# MultiplayerGame: two copies of the game play one online game over
# 127.0.0.1, as four processes: the local online service, the game server
# and two shellplays under one virtual display, each in a user folder of its
# own. The host (mp_host.txt) is refused a game with a wrong password (code
# 38 from the service), creates a game and gets its host token; the guest
# (mp_join.txt) joins; both reach the lobby and the game starts. The guest's
# orders (found, train, design) travel to the host as events; after five
# turns both print the same digest. The host seats a computer player in a
# third place; in the second turn the guest makes a deal with it by clicks
# (a trade agreement for 60 gold): one "Event_ApplyTradeOffer" goes to the
# host, which applies it once and passes it on, and the host's pictures of
# its player status panel, before and after the guest ends that turn, match
# their references (SUNDERMOOR_RECORD_PNG=1 records them). The guest is then
# killed: the host hears of the lost player and its turn ends without it.
# The part "start" stops after the guest's first order: the guest is killed
# there and the host hears of the lost player.
#   mp_game_test.sh <onlineservice> <gameserver> <shellplay> <data> <tests> [full|start] [pngcompare]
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
compare="${7:-}"
references="$tests/tools/reference/shellplay"
# The host's player status panel in its 1024 x 768 frame: X,Y,W,H.
status_region="792,170,232,110"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/proc_common.sh"
source "$(dirname "$0")/mp_common.sh"
# The guest's deal with the computer player Aldenmark (player 2) in turn 2:
# its screens, one event each way, the gold moved once on both machines,
# the treaty in force, the host's status panel pictures.
check_deal() {
    local line
    for line in "Faction_Power_Entry_Title[2]: Aldenmark" "Diplomacy_Faction_Name_Title: Aldenmark" \
        "Diplomacy_Scroll_Item_Entry_Title[2]: Trade Agreement" "Buy_Popup_Title_Spinner: 60" \
        "Diplomacy_Diologue_Top_Text: This is fair. Aldenmark would agree to these terms." \
        "Diplomacy_Diologue_List/Diplomacy_Treaty_Entry_Back[1]: shown, enabled" \
        "Diplomacy_Diologue_Top_Text: It is agreed."; do
        grep -qF "$line" "$work/guest.txt" || fail "the guest's diplomacy screen did not show '$line'"
    done
    # Exactly one deal crosses: the guest's to the host, the host's on to the guest.
    local sent
    for sent in "guest:mp: send ORVANE_MP_MSG_SEND_EVENT to [] Event_ApplyTradeOffer" \
        "host:mp: recv ORVANE_MP_MSG_SEND_EVENT from 6 to [] Event_ApplyTradeOffer" \
        "host:mp: send ORVANE_MP_MSG_SEND_EVENT to [6] Event_ApplyTradeOffer" \
        "guest:mp: recv ORVANE_MP_MSG_SEND_EVENT from 5 to [6] Event_ApplyTradeOffer"; do
        [ "$(grep -cF "${sent#*:}" "$work/${sent%%:*}.txt")" = 1 ] || fail "not one '${sent#*:}' on the ${sent%%:*}"
    done
    [ "$(grep -c "Event_ApplyTradeOffer" "$work/host.txt")" = 2 ] || fail "the host saw another deal"
    # Applied once: 60 gold from the guest to Aldenmark, on both machines
    # (each player's line before the deal and after it, in turn 2).
    local who player before after
    for who in host guest; do
        for player in "1 Bo" "2 Aldenmark"; do
            before="$(grep "^turn 2 player $player: gold" "$work/$who.txt" | sed -n 1p | sed 's/.*gold \([0-9.-]*\),.*/\1/')"
            after="$(grep "^turn 2 player $player: gold" "$work/$who.txt" | sed -n 2p | sed 's/.*gold \([0-9.-]*\),.*/\1/')"
            [ -n "$before" ] && [ -n "$after" ] || fail "the $who printed no gold of player $player before and after the deal"
            awk -v b="$before" -v a="$after" -v p="${player%% *}" \
                'BEGIN { d = a - b; w = (p == 1) ? -60 : 60; exit (d > w - 0.01 && d < w + 0.01) ? 0 : 1 }' ||
                fail "the $who's player $player went from $before to $after gold, not by 60 once"
        done
        grep -q "^diplomacy: turn 2: player 1 treaty TradeTreaty with player 2" "$work/$who.txt" ||
            fail "the $who holds no trade agreement between players 1 and 2 after the deal"
    done
    grep -q "^diplomacy: turn 3: player 2 treaty TradeTreaty with player 1" "$work/guest.txt" ||
        fail "the guest's next turn lost the trade agreement"
    # The host's status panel (its right column's lowest panel): the
    # guest's row with its hourglass, then without.
    [ -n "$compare" ] || return 0
    local picture name
    for name in mp_status_before mp_status_after; do
        picture="$work/host/$name.png"
        [ -f "$picture" ] || fail "the host took no picture $name.png"
        if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
            mkdir -p "$references"
            cp "$picture" "$references/"
            echo "recorded $name.png in $references: look at it before committing"
        fi
        [ -f "$references/$name.png" ] || fail "the picture $name.png has no reference"
        "$compare" "$picture" "$references/$name.png" --region "$status_region" >"$work/compare.txt" 2>&1 ||
            { cat "$work/compare.txt"; fail "the status panel of $name.png differs from its reference"; }
    done
}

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
for order in "meet: posted" "train: posted" "design Ridgeguard"; do
    wait_line guest "$order" 300
done
grep -q "addai: Aldenmark (computer) seated" "$work/host.txt" || fail "the host seated no computer player"

# Five turns on, the same state on both sides.
wait_line guest "turn 6 began" 600
wait_line host "turn 6 began" 60
sleep 1
# Each line is "turn N: digest xxxxxxxx".
host_digest="$(grep -o "digest [0-9a-f]*$" "$work/host.txt" | tail -n 1)"
guest_digest="$(grep -o "digest [0-9a-f]*$" "$work/guest.txt" | tail -n 1)"
[ -n "$host_digest" ] && [ "$host_digest" = "$guest_digest" ] ||
    fail "the digests differ after five turns: host '$host_digest', guest '$guest_digest'"
check_deal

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
