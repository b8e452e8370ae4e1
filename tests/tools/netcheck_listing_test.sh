#!/bin/bash
# A listing server (engine mode 1 with a games table) and two listing
# clients (mode 3) of netcheck on 127.0.0.1: client A writes its game row and
# queries until it sees it, once, as its own; client B's query returns A's
# row as a game record with A's address, A's GUID and the row's cells; a
# wrong query password is refused.
#   netcheck_listing_test.sh <netcheck>
set -u
netcheck="$1"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/netcheck_net_common.sh"

# The table's passwords come from the options, as a listing server takes them.
passwords=(--query-password q-secret --update-password u-secret --remove-password r-secret)
start_role server --role listing --port 0 --port-file "$work/server.port" "${passwords[@]}"
wait_port server
start_role A --role listing --listing-client 1 --connect "127.0.0.1:$port" --game "Marsh Duel" --players 3 \
    --expect-rows 1 --hold 1 "${passwords[@]}"
wait_line A "holding" 30
a_port="$(sed -n 's/^listing client on 127.0.0.1:\([0-9]*\) guid .*$/\1/p' "$work/A.txt")"
a_guid="$(sed -n 's/^listing client on 127.0.0.1:[0-9]* guid \([0-9.]*\)$/\1/p' "$work/A.txt")"
[ -n "$a_port" ] && [ -n "$a_guid" ] || fail "A printed no address"
a_row="127.0.0.1:$a_port guid=$a_guid name=Marsh Duel players=3 settings=4 bytes"
grep -qx "game [0-9]* $a_row (own)" "$work/A.txt" ||
    fail "A did not find its own row"
grep -q "^rows 1, own rows 1, own row index [0-9]" "$work/A.txt" || fail "A's own row was not found once"

start_role B --role listing --listing-client 1 --connect "127.0.0.1:$port" --expect-rows 1 "${passwords[@]}"
wait_exit B 30
grep -qx "game [0-9]* $a_row" "$work/B.txt" ||
    fail "B's query did not return A's row"
grep -q "^rows 1, own rows 0, own row index -1$" "$work/B.txt" || fail "B took a row for its own"

# A wrong query password is refused, and nothing is listed.
start_role C --role listing --listing-client 1 --connect "127.0.0.1:$port" --expect-rows 1 --wait-ms 5000 \
    --query-password wrong
wait "${role_pids[C]}" && fail "a wrong password was let through"
unset "role_pids[C]"
grep -q "^game " "$work/C.txt" && fail "a wrong password got rows"

kill -TERM "${role_pids[A]}"
wait_exit A 20
kill -TERM "${role_pids[server]}"
wait_exit server 20
echo "NetListing: A's row written, found once as its own, and returned to B"
