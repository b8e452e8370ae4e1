#!/bin/bash
# A server and two clients of netcheck as three processes on 127.0.0.1: each
# client sends 10,000 test messages on channels 0-6 with mixed priorities and
# sizes up to 4 KB; the server rebuilds every message, checks that each came
# once and in order on its channel, and both sides print the same digest.
# Then the same with 10 % of every process's datagrams dropped. The packet
# CSV logs of the first run list every message sent and delivered; in that
# run the clients ping the server's version outside the connection and hear
# the pong; a client killed with SIGKILL reaches the server as id 20 within
# its time-out.
#   netcheck_loopback_test.sh <netcheck>
set -u
netcheck="$1"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/netcheck_net_common.sh"

# A script with a bad line is refused before anything starts.
printf 'wait-connected\nsned 10\n' >"$work/bad.script"
"$netcheck" --role client --connect 127.0.0.1:9 --script "$work/bad.script" >"$work/bad.txt" 2>&1 &&
    fail "a bad script was run"
grep -qxF "ERROR: netcheck: $work/bad.script line 2: unknown command 'sned'" "$work/bad.txt" ||
    fail "the bad script's line was not named"

traffic="$(dirname "$0")/netcheck_traffic.txt"
# The version ping and its pong travel outside the connection, unreliable
# as any offline message: under the drop hook either may be lost, so the
# lossy run leaves them out.
grep -v "ping\|pong" "$traffic" >"$work/traffic_lossy.script"

# One run: the server, clients A and B, each checked on both sides.
# run_traffic TAG SCRIPT EXTRA-OPTIONS...
run_traffic() {
    local tag="$1" script="$2"
    shift 2
    start_role "$tag-server" --role server --port 0 --port-file "$work/$tag-server.port" "$@"
    wait_port "$tag-server"
    for client in A B; do
        start_role "$tag-$client" --role client --name "$client" --connect "127.0.0.1:$port" \
            --script "$script" "$@"
    done
    for client in A B; do
        wait_exit "$tag-$client" 280
        local out="$work/$tag-$client.txt"
        grep -q "host digest $client 10000 [0-9a-f]*, 0 faults: match" "$out" ||
            fail "$tag: $client's digest differs"
        if [ "$script" = "$traffic" ]; then
            grep -qx "pong 1.0" "$out" || fail "$tag: $client heard no pong"
            grep -qx "version ping from 127.0.0.1:.*: 1.0?hello" "$work/$tag-server.txt" ||
                fail "$tag: the server heard no version ping"
        fi
        local line
        line="$(grep "^digest $client " "$out")" || fail "$tag: $client printed no digest"
        wait_line "$tag-server" "$line" 10
        grep -qx "checked $client: 10000 messages, 0 faults" "$work/$tag-server.txt" ||
            fail "$tag: the server found faults in $client's messages"
    done
    grep -q "^fault " "$work/$tag-server.txt" && fail "$tag: the server reported faults"
    kill -TERM "${role_pids[$tag-server]}"
    wait_exit "$tag-server" 20
    grep -qx "server stopped" "$work/$tag-server.txt" || fail "$tag: the server did not stop cleanly"
}

mkdir -p "$work/logs"
run_traffic plain "$traffic" --log "$work/logs"
# The logs: one file each, every test message as "Snd" on its client and as
# "Rcv" on the server (a split message takes a line per part, so at least
# 10,000 each), and without loss the server received every part sent.
sent_total=0
for name in A B; do
    log="$(ls "$work/logs/${name}"_*.csv 2>/dev/null | head -n 1)"
    [ -n "$log" ] || fail "no packet log of $name"
    sends="$(grep -c '^Snd,.*,MP_MSG_CUSTOM_MSG,' "$log")"
    [ "$sends" -ge 10000 ] || fail "$name's log lists $sends sent test messages, not 10000"
    sent_total=$((sent_total + sends))
done
log="$(ls "$work/logs/NetCheckServer"_*.csv 2>/dev/null | head -n 1)"
[ -n "$log" ] || fail "no packet log of the server"
received="$(grep -c '^Rcv,.*,MP_MSG_CUSTOM_MSG,' "$log")"
[ "$received" -eq "$sent_total" ] ||
    fail "the server's log lists $received received test message parts, $sent_total sent"

run_traffic lossy "$work/traffic_lossy.script" --drop 10

# SIGKILL: no notice, so only the server's time-out (3 s here) tells.
start_role kill-server --role server --port 0 --port-file "$work/kill-server.port" --timeout 3000
wait_port kill-server
printf 'wait-connected\nhold\n' >"$work/hold.script"
start_role kill-client --role client --name K --connect "127.0.0.1:$port" --script "$work/hold.script" \
    --timeout 3000
wait_line kill-client "holding" 20
client_port="$(sed -n 's/^client K on 127.0.0.1:\([0-9]*\)$/\1/p' "$work/kill-client.txt")"
[ -n "$client_port" ] || fail "the client printed no address"
wait_line kill-server "connected 127.0.0.1:$client_port" 10
kill -KILL "${role_pids[kill-client]}"
wait "${role_pids[kill-client]}" 2>/dev/null
unset "role_pids[kill-client]"
killed_at=$(date +%s)
wait_line kill-server "connection lost 127.0.0.1:$client_port (id 20)" 15
elapsed=$(($(date +%s) - killed_at))
[ $elapsed -le 10 ] || fail "the lost client was noticed after $elapsed s, time-out 3 s"
grep -q "disconnected 127.0.0.1:$client_port" "$work/kill-server.txt" && fail "a killed client sent a notice"
echo "NetLoopback: two clients x 10000 messages, plain and with 10 % drop; logs, pong and time-out checked"
