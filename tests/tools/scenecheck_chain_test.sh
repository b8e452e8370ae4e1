#!/bin/bash
# The effect chain behind scenecheck's view, judged by its frame lines and
# log on a small scene: the effects run in name order (Sepia added as
# "Amber" comes before Blur), the reset pulse reads true in the chain's first
# run only, a UI value set from another thread applies once its effect is
# enabled, an effect whose file never loads is given up by the retry task,
# a broken script, a texture format no device has and a script naming
# itself are logged and left out while the rest of the chain draws, and no
# run ends with a leak line of the effect-script registries.
# Usage: scenecheck_chain_test.sh SCENECHECK DATA FIXTURES SELFNAMING
#   FIXTURES: tests/tools/data/scenecheck; SELFNAMING: the interpreter's
#   self-naming fixture effect
set -u
scenecheck=$1
data=$2
fixtures=$3
selfnaming=$4
source "$(dirname "$0")/../program/program_test_common.sh"
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# The sample install with the broken effects over it.
mkdir -p "$work/install"
cp -r "$data/Gfx" "$work/install/"
cp -r "$fixtures/Gfx" "$work/install/"
cp "$selfnaming" "$work/install/Gfx/fx/fxo/SelfNaming.fxo"

# start NAME ARGUMENTS...: a short run of a small scene in the background;
# its output in $work/NAME.txt. The runs draw at once, each its own client
# of the one display.
declare -A pids
start() {
    local name=$1
    shift
    "$scenecheck" --install "$work/install" --nodes 200 --frames 0,3 --png-prefix "$work/$name" "$@" \
        >"$work/$name.txt" 2>&1 &
    pids[$name]=$!
}

# judge NAME: the run ended well; its chain lines go to $work/NAME.effects.
judge() {
    local name=$1
    wait "${pids[$name]}"
    local status=$?
    grep '^effects [0-9]*:' "$work/$name.txt" >"$work/$name.effects"
    if [ "$status" -ne 0 ]; then
        cat "$work/$name.txt"
        fail "$name: scenecheck exited with $status"
        return 1
    fi
    [ "$(wc -l <"$work/$name.effects")" -eq 4 ] || fail "$name: not 4 chain lines"
    grep -q "leaked" "$work/$name.txt" && fail "$name: shutdown wrote a leak line"
    grep -q "GFX-THREAD WARNING" "$work/$name.txt" && fail "$name: device work on another thread"
    return 0
}

start order --post both
start flipped --post blur --effect Amber=Gfx/fx/fxo/Sepia.fxo
# On the graphics thread: another thread's queued work runs where it must.
start pulse --gfxthread --post sepia --effect Pulse=Gfx/fx/fxo/Pulse.fxo --ui Sepia:Amount=0.25
start never --post sepia --effect Never=Gfx/fx/fxo/NeverLoads.fxo
start broken --post sepia --effect Broken=Gfx/fx/fxo/BrokenScript.fxo --effect Unknown=Gfx/fx/fxo/UnknownFormat.fxo
start depth --post sepia --effect Loop=Gfx/fx/fxo/SelfNaming.fxo

# every NAME PATTERN: each chain line of NAME matches the extended PATTERN.
every() {
    [ "$(grep -cE -- "$2" "$work/$1.effects")" -eq 4 ] || fail "$1: not every chain line matches '$2'"
}

judge order && every order "chain Blur, Sepia(;|$)"
grep -E "ERROR: |WARNING: " "$work/order.txt" && fail "order: a good chain logged an ERROR or WARNING line"

judge flipped && every flipped "chain Amber, Blur(;|$)"

judge pulse && every pulse "chain Pulse, Sepia;" && every pulse "Sepia Amount 0\.250"
# Every frame's line counts the runs so far: the graphics thread draws each
# step's tree twice or more.
every pulse "; reset pulse true in 1 of [1-9][0-9]* runs \(the first\)"
grep -q "^effects 3: .*true in 1 of \([4-9]\|[1-9][0-9]\)[0-9]* runs" "$work/pulse.txt" ||
    fail "fewer than 4 runs of the chain by frame 3"

judge never && every never "chain Sepia; left out Never(;|$)"
[ "$(grep -c "CDXSASInitEffectTask failed 10 attempts.  Terminating task." "$work/never.txt")" -eq 1 ] ||
    fail "the effect whose file never loads was not given up once by the retry task"
grep -q "CReloadGraphicTask: Failed 10 attempts to load graphic: .*NeverLoads.fxo" "$work/never.txt" ||
    fail "the file that never loads was not tried again"

judge broken && every broken "chain Sepia; left out Broken, Unknown(;|$)"
grep -q "CDXSASScriptInterpreter ERROR: No options specified in the following command: Technique=Mode?:" \
    "$work/broken.txt" || fail "the broken script was not named"
grep -q "CDXSASTexture ERROR: Could not find texture format for parameter in Init: Target" "$work/broken.txt" ||
    fail "the unknown texture format was not named"

judge depth
grep -q "CDXSASScriptInterpreter ERROR: Scripts nest deeper than 32 levels" "$work/depth.txt" ||
    fail "the self-naming script was not stopped at the depth limit"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
