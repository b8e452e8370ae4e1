# Sourced by the guiview test scripts after program_test_common.sh; they set
# $compare, $references, $expected, $layout and $pictures.

# compare_run OUT DIR WHERE: guiview's own lines of OUT (not the program's
# messages or the display's) against the committed transcript, and the
# pictures DIR/${layout}_NAME.png against their references. WHERE names the
# run in the failures ("" for the main one, which SUNDERMOOR_RECORD_PNG=1
# records as the references).
compare_run() {
    local out=$1 dir=$2 where=$3
    grep -E '^(screen |png |> |  |popup |end$)' "$out" >"$out.transcript"
    if [ -z "$where" ] && [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
        mkdir -p "$references"
        cp "$out.transcript" "$expected"
        for name in $pictures; do
            cp "$dir/${layout}_$name.png" "$references/${layout}_$name.png"
        done
        echo "recorded the transcript and the pictures $pictures: look at them before committing"
    fi
    diff -u "$expected" "$out.transcript" || fail "the transcript$where is not the committed one"
    for name in $pictures; do
        if [ ! -f "$dir/${layout}_$name.png" ]; then
            fail "no picture $name$where"
            continue
        fi
        "$compare" "$dir/${layout}_$name.png" "$references/${layout}_$name.png" >"$work/compare.txt" 2>&1 ||
            { cat "$work/compare.txt"; fail "the picture $name$where differs from ${layout}_$name.png"; }
    done
}

# check_thread_log LOG: the graphics thread started and did all the device
# work, and the program logged no error.
check_thread_log() {
    grep -qF "GFX-THREAD: ENABLED" "$1" || fail "the graphics thread did not start"
    grep -F "GFX-THREAD WARNING" "$1" && fail "device work on another thread than the graphics thread"
    grep -F "ERROR: " "$1" && fail "the program logged an ERROR line on the graphics thread"
}
