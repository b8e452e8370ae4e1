# Sourced by the netcheck tests after tool_test_common.sh: netcheck
# processes through proc_common.sh (wait_port, wait_line, wait_exit and the
# stop of every process still running at the end).
#   start_role NAME ARGS...   netcheck ARGS with its output in $work/NAME.txt
# role_pids names proc_common's pids; NETCHECK_KEEP=1 keeps $work.
PROC_KEEP="${PROC_KEEP:-${NETCHECK_KEEP:-}}"
source "$(dirname "${BASH_SOURCE[0]}")/proc_common.sh"
declare -n role_pids=proc_pids

start_role() {
    local name="$1"
    shift
    start_proc "$name" "$netcheck" "$@"
}
