#!/bin/bash
# The local online service against hostile clients on 127.0.0.1, then a
# legitimate one. A warm-up of legitimate load (two users' log-in, listing,
# a hosted and joined game and a chat line; many logged-in connections at
# once; a chat burst), the service's memory read; the transport
# attacks (onlineservice_hostile_transport.py: deep, wide and long lines,
# calls before Hello and before a log-in, silent connections, a flood of
# connections, a chat member that never reads); the rights attacks
# (onlineservice_hostile_rights.py); the legitimate round again, all served;
# the memory within MEMORY_BOUND_KIB of the warm-up's; a clean stop on
# SIGTERM without a sanitizer's report. Then, against a second service with
# a short send time limit, a client that reads a few kB a second.
#   onlineservice_hostile_test.sh <onlineservice> <tests/tools folder>
set -u
service="$1"
folder="$2"
source "$(dirname "$0")/tool_test_common.sh"

# What the attacks may add to the memory after the warm-up: the allocator's
# caches of freed blocks, never the attacks' bytes (one 16 MB line parsed as
# a list of values cost 800 MB before lines were bounded). Measured: +2 MB
# plainly built, +10 MB under the address sanitizer, whose quarantine of
# freed blocks is held to 16 MB here (by default it keeps 256 MB, which
# would hide any bound), +18 MB under the thread sanitizer.
MEMORY_BOUND_KIB=$((32 * 1024))
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16"

accounts="$folder/onlineservice_accounts.json"
if [ -f "$folder/onlineservice_hostile_accounts.json" ]; then
    accounts="$folder/onlineservice_hostile_accounts.json"
fi
key="key-$RANDOM$RANDOM"
printf '[Online]\nServiceKey=%s\n' "$key" >"$work/key.ini"

# A limit out of its range, or limits that contradict each other, are refused.
refused() {
    local name="$1" expected="$2"
    shift 2
    "$service" --accounts "$accounts" --key-file "$work/key.ini" "$@" >"$work/$name.txt" 2>&1
    local status=$?
    [ $status -eq 2 ] || fail "$name: status $status, not 2"
    grep -qF -- "$expected" "$work/$name.txt" || fail "$name: no line '$expected'"
}
refused depth_zero "ERROR: onlineservice: --max-depth takes 4..1000, not '0'" --max-depth 0
refused small_outbox "ERROR: onlineservice: --outbox-bytes is less than --max-line" \
    --max-line 65536 --outbox-bytes 4096

# The limits the transport script counts on (its header names them).
"$service" --accounts "$accounts" --key-file "$work/key.ini" --port 0 --port-file "$work/service.port" \
    --game-server 127.0.0.1:4100 --hello-seconds 2 --max-line 1048576 --outbox-bytes 1048576 \
    --max-unauthenticated 8 --max-connections 24 >"$work/service.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
for tries in $(seq 400); do
    [ -s "$work/service.port" ] && break
    kill -0 $pid 2>/dev/null || fail "the service ended before listening"
    sleep 0.05
done
port="$(cat "$work/service.port")"
[ -n "$port" ] || fail "no port file"

vm_rss_kib() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"
}

# step NAME COMMAND...: runs one client script with its output kept; its
# "PASS ..." line is required.
step() {
    local name="$1"
    shift
    timeout 300 "$@" >"$work/$name.txt" 2>&1
    local status=$?
    [ $status -eq 0 ] || fail "$name: status $status"
    kill -0 $pid 2>/dev/null || fail "$name: the service is gone"
}

transport="$folder/onlineservice_hostile_transport.py"
step warmup python3 "$transport" warmup "$port" "$key" "$accounts"
before_kib="$(vm_rss_kib)"

step attacks python3 "$transport" attacks "$port" "$key" "$accounts" "$pid" "$work/service.txt"
rights="$folder/onlineservice_hostile_rights.py"
[ -f "$rights" ] || fail "no $rights"
step rights python3 "$rights" "$port" "$key" "$work/service.txt"
grep -qx "PASS rights" "$work/rights.txt" || fail "the rights script did not pass"
step final python3 "$transport" legit "$port" "$key" "$accounts"
grep -qx "PASS legit" "$work/final.txt" || fail "the legitimate client after the attacks was not served"
after_kib="$(vm_rss_kib)"
echo "VmRSS after the warm-up ${before_kib} KiB, after the attacks ${after_kib} KiB (bound +${MEMORY_BOUND_KIB} KiB)"
[ $((after_kib - before_kib)) -le $MEMORY_BOUND_KIB ] ||
    fail "the service grew from ${before_kib} KiB to ${after_kib} KiB over the attacks"

kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || fail "the service ended with status $status on SIGTERM"
grep -qxF "stopped" "$work/service.txt" || fail "no 'stopped' line"
grep -qE "Sanitizer|runtime error:|terminate called" "$work/service.txt" && fail "the service reported a fault"
grep -qF -- "$key" "$work/service.txt" && fail "the service printed its key"

# A client that takes its lines a few kB a second, against a service whose
# send time limit is short enough to see: dropped once the lines queued for
# it at once are not taken within it, however it trickles; then the
# legitimate round is served.
"$service" --accounts "$accounts" --key-file "$work/key.ini" --port 0 --port-file "$work/slow.port" \
    --game-server 127.0.0.1:4100 --send-seconds 2 >"$work/slow_service.txt" 2>&1 &
pid=$!
for tries in $(seq 400); do
    [ -s "$work/slow.port" ] && break
    kill -0 $pid 2>/dev/null || fail "the slow reader's service ended before listening"
    sleep 0.05
done
port="$(cat "$work/slow.port")"
step slowreader python3 "$transport" slowreader "$port" "$key" "$accounts" "$pid" "$work/slow_service.txt"
grep -qx "PASS slowreader" "$work/slowreader.txt" || fail "the slow reader's round did not pass"
kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || fail "the slow reader's service ended with status $status on SIGTERM"
grep -qE "Sanitizer|runtime error:|terminate called" "$work/slow_service.txt" && fail "the service reported a fault"
cat "$work/attacks.txt" "$work/slowreader.txt"
echo PASS
