# Sourced by the program's test scripts: runs the script again under a
# virtual display when there is none, makes the scratch folder $work (gone at
# the end, with any program still running), keeps the program headless and
# its caches in $work, and gives fail (counted in $failures).
if [ -z "${DISPLAY:-}" ] && [ -z "${STARTUP_TEST_UNDER_XVFB:-}" ]; then
    export STARTUP_TEST_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill -9 $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
export SUNDERMOOR_HEADLESS=1
export XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
