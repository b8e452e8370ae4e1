# Sourced by tests that run several programs at once, after
# tool_test_common.sh: starts programs in the background, waits for their
# ports and lines, and stops every program still running when the test ends.
#   start_proc NAME PROGRAM ARGS...   PROGRAM ARGS with its output in $work/NAME.txt
#   wait_port NAME                    until NAME wrote its --port-file $work/NAME.port; sets $port
#   wait_line NAME TEXT [S]           until NAME's output holds the fixed TEXT (S seconds, default 60)
#   wait_exit NAME [S]                until NAME ends; fails unless its status is 0
#   kill_proc NAME [SIGNAL]           sends SIGNAL (TERM) to NAME and waits for it to end
# PROC_KEEP=1 keeps $work for a look after the test. PROC_WAIT_FACTOR
# (the sanitized builds' slowness, set by CTest there) stretches every wait.
proc_wait_factor="${PROC_WAIT_FACTOR:-1}"
declare -A proc_pids=()

stop_procs() {
    local name
    for name in "${!proc_pids[@]}"; do
        kill "${proc_pids[$name]}" 2>/dev/null
    done
    for name in "${!proc_pids[@]}"; do
        wait "${proc_pids[$name]}" 2>/dev/null
    done
    proc_pids=()
}
trap 'stop_procs; [ -n "${PROC_KEEP:-}" ] || rm -rf "$work"' EXIT

start_proc() {
    local name="$1"
    shift
    "$@" >"$work/$name.txt" 2>&1 &
    proc_pids[$name]=$!
}

wait_port() {
    local name="$1" tries=0
    while [ ! -s "$work/$name.port" ]; do
        kill -0 "${proc_pids[$name]}" 2>/dev/null || fail "$name ended before listening"
        tries=$((tries + 1))
        [ $tries -gt 400 ] && fail "$name did not publish its port"
        sleep 0.05
    done
    port="$(cat "$work/$name.port")"
}

wait_line() {
    local name="$1" text="$2" seconds=$((${3:-60} * proc_wait_factor)) tries=0
    while ! grep -qF -- "$text" "$work/$name.txt"; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 20)) ] && fail "$name did not print '$text' within $seconds s"
        sleep 0.05
    done
}

wait_exit() {
    local name="$1" seconds=$((${2:-120} * proc_wait_factor)) tries=0
    while kill -0 "${proc_pids[$name]}" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -gt $((seconds * 20)) ] && fail "$name did not end within $seconds s"
        sleep 0.05
    done
    wait "${proc_pids[$name]}"
    local status=$?
    unset "proc_pids[$name]"
    [ $status -eq 0 ] || fail "$name ended with status $status"
}

kill_proc() {
    local name="$1" signal="${2:-TERM}"
    kill "-$signal" "${proc_pids[$name]}" 2>/dev/null
    wait "${proc_pids[$name]}" 2>/dev/null
    unset "proc_pids[$name]"
}
