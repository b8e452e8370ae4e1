#!/bin/bash
# The draw manager draws screen space on the OpenGL device as the engine
# means it: rendercheck --screen-space-checks draws an image at 1:1, a
# masked image, an image a texture function drew, and lines through the
# install's ScreenSpace effect and the line objects, a bounding box through
# BoundBox.fxo, a ground grid through Grid.fxo, tiled, upright and mirrored
# background nodes, billboard and quad batches and a grove of model batches
# by hardware and by shader instancing (one picture each), the line
# engine's strips, lists, points and capacity, and the install's Blur and
# Sepia effect chains over a two-tone picture, the world map view's post
# effects (radial blur, sepia, camera shake, the bloom's and the tone map's
# finish, the cloth map's passes and ink) over a picture of their own node,
# and particles and a beam segment through the effect renderer, and checks
# their pixels.
# Usage: rendercheck_screenspace_test.sh RENDERCHECK INSTALL
set -u
rendercheck=$1
install=$2
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

output=$("$rendercheck" --install "$install" --screen-space-checks 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || fail "rendercheck --screen-space-checks exited with $status"
echo "$output" | grep -q '^FAIL' && fail "a check failed"
[ "$(echo "$output" | grep -c '^OK')" -eq 38 ] || fail "not every check ran"
exit $((failures > 0))
