# Sourced by the program's test scripts: runs the script again under a
# virtual display when there is none, makes the scratch folder $work (gone at
# the end, with any program still running), keeps the program headless and
# its caches in $work, and gives fail (counted in $failures).
if [ -z "${DISPLAY:-}" ] && [ -z "${STARTUP_TEST_UNDER_XVFB:-}" ]; then
    export STARTUP_TEST_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work=$(mktemp -d)
# A program that died of a signal left a crash dump in its cache folder:
# its head and backtrace are printed before the folder goes, so a crash on a
# machine no one can reach still says where it was.
# Frames given as a module and an offset are named by addr2line when it is there.
print_crash_dumps() {
    local dump line module offset
    while IFS= read -r dump; do
        echo "--- crash dump $(basename "$dump")"
        sed '/^Memory map:/q' "$dump"
        command -v addr2line >/dev/null || continue
        echo "--- its frames"
        while IFS= read -r line; do
            if [[ "$line" =~ ^([^\(]+)\(\+(0x[0-9a-f]+)\) ]]; then
                module=${BASH_REMATCH[1]}
                offset=${BASH_REMATCH[2]}
                echo "$(basename "$module")+$offset: $(addr2line -f -C -e "$module" "$offset" 2>/dev/null | paste -sd ' ')"
            fi
        done < <(sed -n '/^Backtrace:/,/^Memory map:/p' "$dump")
    done < <(find "$work" -name '*.dmp' 2>/dev/null)
}
trap 'kill -9 $(jobs -p) 2>/dev/null; print_crash_dumps; rm -rf "$work"' EXIT
export SUNDERMOOR_HEADLESS=1
export XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check_transcript_and_pictures PREFIX "NAMES" " SCENES " EXPECTED: the
# script's transcript ($work/transcript.txt) against EXPECTED, and each
# picture $work/pictures/PREFIX_NAME.png against its reference in
# $references (the names in SCENES, which hold a 3D figure, at
# --tolerance 12 --max-share 1, the others at pngcompare's defaults); none
# may pass for the one before it (pngcompare's 1 is a difference, 2 an
# unreadable picture). With SUNDERMOOR_RECORD_PNG=1 the transcript and the
# pictures become the expected ones first. Needs $compare and $references.
check_transcript_and_pictures() {
    local prefix="$1" names="$2" scenes="$3" expected="$4" name options previous=""
    if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ]; then
        cp "$work/transcript.txt" "$expected"
        for name in $names; do
            cp "$work/pictures/${prefix}_$name.png" "$references/${prefix}_$name.png"
        done
        echo "recorded $expected and the ${prefix}_*.png in $references: look at them before committing"
    fi
    diff -u "$expected" "$work/transcript.txt" || fail "the transcript is not $(basename "$expected")"
    for name in $names; do
        options=""
        case "$scenes" in *" $name "*) options="--tolerance 12 --max-share 1" ;; esac
        # shellcheck disable=SC2086
        "$compare" "$work/pictures/${prefix}_$name.png" "$references/${prefix}_$name.png" $options ||
            fail "the $name picture differs from its reference"
    done
    for name in $names; do
        if [ -n "$previous" ]; then
            "$compare" "$work/pictures/${prefix}_$name.png" "$references/${prefix}_$previous.png" >"$work/pair.txt" 2>&1
            [ $? -eq 1 ] || { cat "$work/pair.txt"; fail "the $name picture passes for the $previous one"; }
        fi
        previous=$name
    done
}
