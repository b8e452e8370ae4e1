#!/bin/bash
# The UDP proxy as separate netcheck processes on 127.0.0.1: a coordinator,
# two proxy servers logged in to it, and two players A and B whose direct
# route is blocked by the socket layer's test hook. A asks for a forwarding
# to B; A hears sub id 0 and B sub id 1 with the same proxy ports, and the
# two talk through the forwarder. Killing the forwarding server moves the
# forwarding to the other one (sub ids 0 and 1 again, new ports) and the
# players talk again; once they leave, the forwarding ends after its idle
# time-out (the forwarder's clock runs 100 times faster). Log-in replies:
# the right password 9, a coordinator without one 11, a wrong one 12.
#   netcheck_proxy_test.sh <netcheck>
set -u
netcheck="$1"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/netcheck_net_common.sh"

# The password lives in the roles' Prefs.ini files under $work only.
password="pw-$RANDOM$RANDOM"
# Lost systems are seen within 3 s.
common=(--timeout 3000)

start_role coord --role coordinator --port 0 --port-file "$work/coord.port" --work-dir "$work/coord" \
    --password "$password" "${common[@]}"
wait_port coord
coord=$port
start_role open --role coordinator --port 0 --port-file "$work/open.port" --work-dir "$work/open" "${common[@]}"
wait_port open
open=$port

for server in S1 S2; do
    start_role "$server" --role proxy-server --port 0 --port-file "$work/$server.port" --work-dir "$work/$server" \
        --connect "127.0.0.1:$coord" --connect "127.0.0.1:$open" --password "$password" --clock-scale 100 \
        "${common[@]}"
done
start_role S3 --role proxy-server --port 0 --port-file "$work/S3.port" --work-dir "$work/S3" \
    --connect "127.0.0.1:$coord" --password "not-$password" "${common[@]}"
for server in S1 S2; do
    wait_line "$server" "login success (9)" 30
    wait_line "$server" "login no password set (11)" 30
done
wait_line S3 "login wrong password (12)" 30
grep -qF "$password" "$work"/*.txt && fail "a password reached the output"

# A first (B blocks it), then B; A learns B's address once B is connected
# to the coordinator, blocks it and asks for the forwarding.
start_role A --role proxy-client --port 0 --port-file "$work/A.port" --connect "127.0.0.1:$coord" \
    --peer-file "$work/A.peer" --say "hello from A" "${common[@]}"
wait_port A
a_port=$port
start_role B --role proxy-client --port 0 --port-file "$work/B.port" --connect "127.0.0.1:$coord" \
    --block "$a_port" --say "hello from B" "${common[@]}"
wait_port B
b_port=$port
wait_line B "connected to 127.0.0.1:$coord" 30
echo "127.0.0.1:$b_port" >"$work/A.peer.new" && mv "$work/A.peer.new" "$work/A.peer"
wait_line A "direct route to 127.0.0.1:$b_port blocked" 30

# check_forwarding N: the Nth result of each side names the same ports, and
# each side hears the other from its proxy port; sets $source and $target.
check_forwarding() {
    local n="$1" line_a line_b
    local pattern="via 127.0.0.1 source-port [0-9]* target-port [0-9]*"
    for try in $(seq 1 600); do
        [ "$(grep -c "^proxy result 0 $pattern$" "$work/A.txt")" -ge "$n" ] &&
            [ "$(grep -c "^proxy result 1 $pattern$" "$work/B.txt")" -ge "$n" ] && break
        sleep 0.05
    done
    line_a="$(grep "^proxy result 0 $pattern$" "$work/A.txt" | sed -n "${n}p")"
    line_b="$(grep "^proxy result 1 $pattern$" "$work/B.txt" | sed -n "${n}p")"
    [ -n "$line_a" ] || fail "A heard no forwarding result $n (sub id 0)"
    [ -n "$line_b" ] || fail "B heard no forwarding notice $n (sub id 1)"
    [ "${line_a#proxy result 0 }" = "${line_b#proxy result 1 }" ] || fail "A and B were told different ports"
    source="$(echo "$line_a" | sed 's/.*source-port \([0-9]*\) .*/\1/')"
    target="$(echo "$line_a" | sed 's/.*target-port \([0-9]*\)$/\1/')"
    wait_line B "heard 'hello from A' from 127.0.0.1:$target" 30
    wait_line A "heard 'hello from B' from 127.0.0.1:$source" 30
}

check_forwarding 1
first_source=$source
grep -q "heard .* from 127.0.0.1:\($a_port\|$b_port\)$" "$work/A.txt" "$work/B.txt" &&
    fail "the players reached each other directly"

# The forwarding server: the one whose forwarder holds the two entries.
if grep -qx "forwarding entries 2" "$work/S1.txt"; then
    used=S1 other=S2
elif grep -qx "forwarding entries 2" "$work/S2.txt"; then
    used=S2 other=S1
else
    fail "no proxy server forwards"
fi
kill -KILL "${role_pids[$used]}"
wait "${role_pids[$used]}" 2>/dev/null
unset "role_pids[$used]"

check_forwarding 2
[ "$source" != "$first_source" ] || fail "the forwarding did not move to new ports"
wait_line "$other" "forwarding entries 2" 10

# Once both players have left, the forwarding idles out: 300 s of the
# forwarder's clock, 3 s here.
for player in A B; do
    kill -TERM "${role_pids[$player]}"
done
for player in A B; do
    wait_exit "$player" 20
done
wait_line "$other" "forwarding entries 0" 30

for name in coord open "$other" S3; do
    kill -TERM "${role_pids[$name]}"
    wait_exit "$name" 20
done
grep -qx "coordinator stopped" "$work/coord.txt" || fail "the coordinator did not stop cleanly"
grep -q "^ERROR: \|^WARNING: " "$work"/*.txt && fail "a role logged a fault"
echo "PASS"
