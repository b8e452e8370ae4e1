#!/bin/bash
# The OpenGL display device draws as the renderer expects: glcheck clears,
# presents, and checks winding, lighting, texture orientation, a GLSL program
# and a loss with its Reset by their pixels.
# Usage: glcheck_test.sh GLCHECK
set -u
glcheck=$1
source "$(dirname "$0")/../program/program_test_common.sh"

output=$("$glcheck" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "glcheck exited with $status"
echo "$output" | grep -q '^FAIL' && fail "a check failed"
[ "$(echo "$output" | grep -c '^OK')" -ge 10 ] || fail "fewer checks ran than expected"
exit $((failures > 0))
