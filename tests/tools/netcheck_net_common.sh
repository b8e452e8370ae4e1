# Sourced by the netcheck tests after tool_test_common.sh: starts netcheck
# processes in the background, waits for their ports and lines, and stops
# every process still running when the test ends.
#   start_role NAME ARGS...   netcheck ARGS with its output in $work/NAME.txt
#   wait_port NAME            until NAME wrote its --port-file $work/NAME.port; sets $port
#   wait_line NAME TEXT [S]   until NAME's output holds the fixed TEXT (S seconds, default 60)
#   wait_exit NAME [S]        until NAME ends; fails unless its status is 0
declare -A role_pids=()

stop_roles() {
    local name
    for name in "${!role_pids[@]}"; do
        kill "${role_pids[$name]}" 2>/dev/null
    done
    for name in "${!role_pids[@]}"; do
        wait "${role_pids[$name]}" 2>/dev/null
    done
    role_pids=()
}
trap 'stop_roles; [ -n "${NETCHECK_KEEP:-}" ] || rm -rf "$work"' EXIT

start_role() {
    local name="$1"
    shift
    "$netcheck" "$@" >"$work/$name.txt" 2>&1 &
    role_pids[$name]=$!
}

wait_port() {
    local name="$1" tries=0
    while [ ! -s "$work/$name.port" ]; do
        kill -0 "${role_pids[$name]}" 2>/dev/null || fail "$name ended before listening"
        tries=$((tries + 1))
        [ $tries -gt 200 ] && fail "$name did not publish its port"
        sleep 0.05
    done
    port="$(cat "$work/$name.port")"
}

wait_line() {
    local name="$1" text="$2" seconds="${3:-60}" tries=0
    while ! grep -qF -- "$text" "$work/$name.txt"; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 20)) ] && fail "$name did not print '$text' within $seconds s"
        sleep 0.05
    done
}

wait_exit() {
    local name="$1" seconds="${2:-120}" tries=0
    while kill -0 "${role_pids[$name]}" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 20)) ] && fail "$name did not end within $seconds s"
        sleep 0.05
    done
    wait "${role_pids[$name]}"
    local status=$?
    unset "role_pids[$name]"
    [ $status -eq 0 ] || fail "$name ended with status $status"
}
