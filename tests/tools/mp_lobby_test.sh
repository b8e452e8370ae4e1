#!/bin/bash
# MultiplayerLobby: the online game's screens, with issue 70's four
# processes on 127.0.0.1 (the local online service, the game server and two
# shellplays under one virtual display). The host (mp_lobby_host.txt)
# first opens the game list (the service's two games, the protected one's
# row without a ping, as its server answers for the first game only) and
# types a wrong password into the password dialog, which stays open with
# the incorrect-password text; then it creates a game and sets 3 places;
# the guest (mp_lobby_guest.txt) joins.
# The host's lobby shows both players, one open place and one closed; the
# guest's shows no closed place. Chat lines cross through the game server
# as MP_MSG_LOBBY_CHAT_MSG (111) both ways.
#
# Every picture a script takes as ${USER}/mp_NAME.png is compared with
# tests/tools/reference/shellplay/mp_NAME.png by pngcompare at its
# defaults, and every such reference must have been taken: a new step is a
# screenshot line in a script and its recorded reference.
# SUNDERMOOR_RECORD_PNG=1 records the pictures as the references.
#   mp_lobby_test.sh <onlineservice> <gameserver> <shellplay> <pngcompare> <data> <tests>
set -u
if [ -z "${DISPLAY:-}" ] && [ -z "${MP_LOBBY_TEST_UNDER_XVFB:-}" ]; then
    export MP_LOBBY_TEST_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
service="$1"
server="$2"
shellplay="$3"
compare="$4"
data="$5"
tests="$6"
references="$tests/tools/reference/shellplay"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/proc_common.sh"
source "$(dirname "$0")/mp_common.sh"
mp_start_services
make_user host Sovereign_Brightwater
make_user guest Sovereign_Karthuun

play host mp_lobby_host.txt
wait_line host "list: Open Vale 1/2 Small, Locked Rivers 1/2 Duel" 120
wait_line host "password: refused, the dialog stays" 60
wait_line host "mp: state lobby" 120
play guest mp_lobby_guest.txt

# The rows as the lobbies show them: the host's with its closed place.
wait_line host "lobby: player Ann ally 1, player Bo ally 2, open, closed" 120
wait_line guest "lobby: player Bo ally 2, player Ann ally 1, open" 120
grep -q "^lobby: .*closed" "$work/guest.txt" && fail "the guest's lobby shows a closed place"

# The chat crosses through the game server, as lobby chat.
wait_line guest "chat heard: [Ann]: Hello from ann" 60
wait_line host "chat heard: [Bo]: Hello from bo" 60
grep -qF "mp: send MP_MSG_LOBBY_CHAT_MSG to []" "$work/host.txt" || fail "the host's line did not go as lobby chat"
grep -qF "mp: recv MP_MSG_LOBBY_CHAT_MSG from 6" "$work/host.txt" || fail "the host did not receive the guest's line"

wait_exit host 120
wait_exit guest 120
for player in host guest; do
    grep -q "^PASS: 0 failed" "$work/$player.txt" || fail "the $player's script did not pass"
done
kill_proc service TERM
kill_proc server TERM

# The pictures against their references.
shopt -s nullglob
taken=("$work"/host/mp_*.png "$work"/guest/mp_*.png)
[ ${#taken[@]} -gt 0 ] || fail "no picture was taken"
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
    mkdir -p "$references"
    cp "${taken[@]}" "$references/"
    echo "recorded ${#taken[@]} pictures in $references: look at them before committing"
fi
for picture in "${taken[@]}"; do
    name="$(basename "$picture")"
    [ -f "$references/$name" ] || fail "the picture $name has no reference"
    "$compare" "$picture" "$references/$name" >"$work/compare.txt" 2>&1 ||
        { cat "$work/compare.txt"; fail "the picture $name differs from its reference"; }
done
for reference in "$references"/mp_lobby*.png "$references"/mp_chat*.png "$references"/mp_gamelist*.png \
    "$references"/mp_password*.png; do
    name="$(basename "$reference")"
    [ -f "$work/host/$name" ] || [ -f "$work/guest/$name" ] || fail "the reference $name was not taken"
done
# The guest's sovereign button: the choice listed the game's sovereigns
# alone, and its Next came back to the lobby naming the one kept.
grep -E "^(turn [0-9]+: )?sovereigns: .*Sovereign_Karthuun\*" "$work/guest.txt" ||
    fail "the guest's sovereign choice did not open on its sovereign"
grep -qx "text Multiplayer_Game_Entry_Team_Title: Vael the Ashen" "$work/guest.txt" ||
    fail "the guest's lobby row does not name the sovereign its choice kept"
echo "MultiplayerLobby: the rows of host and guest, lobby chat both ways and ${#taken[@]} pictures checked"
