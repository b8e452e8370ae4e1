#!/bin/bash
# The program started with -GFXTHREAD (shellplay_gfxthread.txt) logs
# "GFX-THREAD: ENABLED", draws on the graphics thread only (no device call
# from another thread is logged), comes back from a lost device, plays two
# turns and shuts down normally with nothing leaked.
# Usage: shellplay_gfxthread_test.sh SHELLPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
data=$2
tests=$3
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

user=$work/user
"$shellplay" "$tests/tools/shellplay_gfxthread.txt" --install "$data" --user "$user" --seed 3 >"$work/out.txt" 2>&1
status=$?
cat "$work/out.txt"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/out.txt" || fail "the script did not pass"
log=$user/debug.err
for line in "GFX-THREAD: ENABLED" "Device has been lost" "COrvaneShellRestoreResourcesTask: the device's resources are back" \
    "Main Shell terminating normally"; do
    grep -qF -- "$line" "$log" || fail "the log has no line '$line'"
done
[ "$(grep -c "Device is now ready" "$log")" -eq 2 ] || fail "the device was not made ready again after the loss"
grep -F "GFX-THREAD WARNING" "$log" && fail "device work on another thread than the graphics thread"
grep -F "has leaked" "$log" && fail "the resource manager leaked"
grep -F "Gfx Thread is ending but" "$log" && fail "the graphics thread ended with tasks left"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
