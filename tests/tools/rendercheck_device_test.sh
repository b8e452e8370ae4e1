#!/bin/bash
# The OpenGL display device draws as the renderer expects: rendercheck
# --device-checks clears, presents, and checks winding, lighting, texture
# orientation, a GLSL program and a loss with its Reset by their pixels.
# Usage: rendercheck_device_test.sh RENDERCHECK
set -u
rendercheck=$1
source "$(dirname "$0")/../program/program_test_common.sh"

# Under the sanitizer the leak check at exit runs beside the display
# driver's threads, which keep a few bytes of their own and at times crash the
# leak tracer itself; this test judges pixels, and the start-up test judges
# leaks of the program's own code.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

output=$("$rendercheck" --device-checks 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "rendercheck --device-checks exited with $status"
echo "$output" | grep -q '^FAIL' && fail "a check failed"
[ "$(echo "$output" | grep -c '^OK')" -ge 10 ] || fail "fewer checks ran than expected"
exit $((failures > 0))
