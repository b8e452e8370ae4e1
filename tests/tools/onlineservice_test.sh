#!/bin/bash
# The local online service as a process: bad command lines and input files
# end with an "ERROR: " line and status 2 (the key never printed); a good
# start publishes its port in --port-file and on "listening 127.0.0.1:PORT",
# answers the line protocol (a hello with the key, a log-in, the sample game
# list without passwords; another key is refused) and stops on SIGTERM.
#   onlineservice_test.sh <onlineservice> <accounts.json>
set -u
service="$1"
accounts="$2"
source "$(dirname "$0")/tool_test_common.sh"

key="key-$RANDOM$RANDOM"
printf '[Online]\nServiceKey=%s\n' "$key" >"$work/key.ini"
printf '[Online]\nOther=1\n' >"$work/nokey.ini"
printf '{"users": [{"user": "ann"' >"$work/broken.json"
printf '{"games": []}' >"$work/nousers.json"

# refused NAME EXPECTED-LINE ARGS...: status 2, the ERROR line, no key.
refused() {
    local name="$1" expected="$2"
    shift 2
    "$service" "$@" >"$work/$name.txt" 2>&1
    local status=$?
    [ $status -eq 2 ] || fail "$name: status $status, not 2"
    grep -qF -- "$expected" "$work/$name.txt" || fail "$name: no line '$expected'"
    grep -qF -- "$key" "$work/$name.txt" && fail "$name: the key was printed"
    return 0
}
refused no_key_file "ERROR: onlineservice: --accounts and --key-file are required" --accounts "$accounts"
refused broken_accounts "ERROR: onlineservice: the accounts file $work/broken.json is not usable" \
    --accounts "$work/broken.json" --key-file "$work/key.ini"
refused no_users "ERROR: onlineservice: the accounts file $work/nousers.json is not usable: no \"users\" list" \
    --accounts "$work/nousers.json" --key-file "$work/key.ini"
refused missing_accounts "ERROR: onlineservice: cannot read the accounts file $work/none.json" \
    --accounts "$work/none.json" --key-file "$work/key.ini"
refused key_without_entry "ERROR: onlineservice: the key file $work/nokey.ini has no [Online] ServiceKey" \
    --accounts "$accounts" --key-file "$work/nokey.ini"
refused bad_server "ERROR: onlineservice: --game-server takes HOST:PORT, not 'nowhere'" \
    --accounts "$accounts" --key-file "$work/key.ini" --game-server nowhere

"$service" --accounts "$accounts" --key-file "$work/key.ini" --port 0 --port-file "$work/service.port" \
    --game-server 127.0.0.1:4100 >"$work/service.txt" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null; rm -rf "$work"' EXIT
for tries in $(seq 200); do
    [ -s "$work/service.port" ] && break
    kill -0 $pid 2>/dev/null || fail "the service ended before listening"
    sleep 0.05
done
port="$(cat "$work/service.port")"
[ -n "$port" ] || fail "no port file"
for tries in $(seq 100); do
    grep -qxF "listening 127.0.0.1:$port" "$work/service.txt" && break
    sleep 0.05
done
grep -qxF "listening 127.0.0.1:$port" "$work/service.txt" || fail "no 'listening 127.0.0.1:$port' line"

# talk NAME LINES...: sends the lines on one connection, keeps what comes back.
talk() {
    local name="$1"
    shift
    exec 3<>"/dev/tcp/127.0.0.1/$port" || fail "$name: no connection"
    local line
    for line in "$@"; do
        printf '%s\n' "$line" >&3
        IFS= read -r -t 5 reply <&3 || break
        printf '%s\n' "$reply" >>"$work/$name.txt"
    done
    exec 3>&-
}
talk good '{"call":"Hello","id":1,"key":"'"$key"'"}' \
    '{"call":"Login","id":2,"user":"ann","password":"ann-pass"}' \
    '{"call":"ListGames","id":3,"openOnly":1}'
[ "$(grep -c '"ok":1' "$work/good.txt")" -eq 3 ] || fail "the hello, log-in and list were not all answered ok"
grep -qF '"playerId":5' "$work/good.txt" || fail "the log-in did not name player 5"
grep -qF '"name":"Locked Rivers"' "$work/good.txt" || fail "the sample game is not listed"
grep -qF '"hasPassword":1' "$work/good.txt" || fail "the locked game is not marked"
grep -qF 'rivers"' "$work/good.txt" && fail "a game password was listed"
grep -qF '"serverPort":4100' "$work/good.txt" || fail "games do not name the game server"

talk stranger '{"call":"Hello","id":1,"key":"not-the-key"}' '{"call":"ListGames","id":2}'
[ "$(wc -l <"$work/stranger.txt")" -eq 1 ] || fail "a client with another key got past its hello"
grep -qF '"ok":0' "$work/stranger.txt" || fail "another key was not refused"

grep -qxF "login ann (5)" "$work/service.txt" || fail "the log-in was not reported"
grep -qF -- "$key" "$work/service.txt" && fail "the service printed its key"
grep -qF "ann-pass" "$work/service.txt" && fail "the service printed a password"

kill -TERM $pid
wait $pid
status=$?
[ $status -eq 0 ] || fail "the service ended with status $status on SIGTERM"
grep -qxF "stopped" "$work/service.txt" || fail "no 'stopped' line"
echo PASS
