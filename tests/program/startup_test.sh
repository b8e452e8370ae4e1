#!/usr/bin/env bash
# Starts the program as a player would (windowed, under a virtual display when
# there is none), checks its start-up log, the preferences it writes, the
# single-instance lock, the command-line errors, a campaign scenario started
# from the command line, a clean shut-down (exit status 0) on SIGTERM, SIGINT
# and the window's close, a failed start (exit status 1 and its "ERROR: "
# line), a start from the XML files and a quick-start game that plays its
# first turn; no start leaks.
# With SOUNDCHECK the quick start mixes its sound into memory and the map's
# music is looked for in that mix.
# Usage: startup_test.sh PROGRAM DATA_DIR [SOUNDCHECK]
set -u
program=$1
data=$2
soundcheck=${3:-}

source "$(dirname "$0")/program_test_common.sh"

# Waits up to $2 seconds for the text $3 in the file $1.
wait_for_line() {
    local file=$1 seconds=$2 text=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        grep -qF -- "$text" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Whether the lines all stand in the file in the given order (each after the
# one before it): lines_in_order FILE LINE...
lines_in_order() {
    local file=$1 at=0 text found; shift
    for text in "$@"; do
        found=$(awk -v from="$at" -v text="$text" 'NR > from && index($0, text) { print NR; exit }' "$file")
        if [ -z "$found" ]; then
            echo "not in order: '$text' (after line $at of $file)" >&2
            return 1
        fi
        at=$found
    done
    return 0
}

# Runs the program in its own user folder and sets pid: start_program NAME ARGS...
start_program() {
    local name=$1; shift
    mkdir -p "$work/$name"
    # Started from a folder without the install image: the program must find it.
    (cd "$work" && SUNDERMOOR_USER_DIR="$work/$name" SUNDERMOOR_REGISTRY_DIR="$work/$name" \
        exec "$program" "$@") >"$work/$name.out" 2>&1 &
    pid=$!
    out="$work/$name.out"
}

# Under the sanitizer the leak check at exit replaces the program's own exit
# status with its own whenever anything leaked, the display libraries' few
# bytes included. It reports with SANITIZER_EXIT, and a status that only a
# leak report set says nothing of how the program ended: the checks of each
# start's log lines say that, and the leak check at the end judges the report.
SANITIZER_EXIT=86
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:exitcode=$SANITIZER_EXIT"
fi

# Stops the program with a signal (TERM unless named) and gives its exit status.
stop_program() {
    local pid=$1 signal=${2:-TERM} i
    kill -"$signal" "$pid" 2>/dev/null
    for ((i = 0; i < 300; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    wait "$pid"
    local code=$?
    if [ "$code" = "$SANITIZER_EXIT" ] && grep -q "LeakSanitizer: detected memory leaks" "$out" 2>/dev/null &&
        ! grep -q "ERROR: AddressSanitizer" "$out"; then
        echo "(the leak report set the exit status; the program's own is not known)" >&2
        return 255
    fi
    # The leak checker stops every thread with ptrace at exit, and now and then
    # its own tracer dies while the display library's threads wind down. That
    # sets the status too, after the program has ended; its log lines judge it.
    if [ "$code" = "$SANITIZER_EXIT" ] && grep -q "LeakSanitizer has encountered a fatal error" "$out" 2>/dev/null &&
        ! grep -q "ERROR: AddressSanitizer" "$out"; then
        echo "(the leak checker failed in itself at exit; this start's leaks went unchecked)" >&2
        return 255
    fi
    return $code
}

# Whether the status is the expected one, or one only the leak checker set.
status_is() {
    [ "$2" = "$1" ] || [ "$2" = 255 ]
}

# A wrong exit status: fails with the message and shows the end of the
# program's own output, where a sanitizer's report or a crash line stands.
fail_status() {
    fail "$*"
    echo "--- end of $out"
    tail -n 80 "$out" 2>/dev/null
}

# 1. A normal start and shut-down.
start_program first -W -PASSWORD hunter2 -FRAMERATE
log="$work/first/debug.err"
if wait_for_line "$log" 60 "Shell initialization complete"; then
    for line in "Entering WinMain" "Version " "Command Line: " "Shell initialization complete" \
        "*********DXDiag info follows.*********" "OpenGL Version: " "Display device 1:" "Sound info" \
        "*********END dxdiag info.*********"; do
        grep -qF -- "$line" "$log" || fail "start-up line missing: $line"
    done
    [ -f "$work/first/Prefs.ini" ] || fail "Prefs.ini was not created"
    grep -qi '^DisplayWidth=' "$work/first/Prefs.ini" 2>/dev/null || fail "Prefs.ini lacks the display defaults"
    if grep -rqF hunter2 "$work/first" "$work/cache" 2>/dev/null; then
        fail "the password reached a file"
    fi
    # 2. A second copy ends at once with 0 and leaves the first running.
    SUNDERMOOR_USER_DIR="$work/first" SUNDERMOOR_REGISTRY_DIR="$work/first" timeout 30 "$program" -W \
        >"$work/second.out" 2>&1
    code=$?
    [ "$code" = 0 ] || fail "second copy exited with $code, expected 0"
    kill -0 "$pid" 2>/dev/null || fail "the first copy died when the second started"
    wait_for_line "$log" 10 "Timer Frequency is" || fail "no frame ran (first-frame line missing)"
    stop_program "$pid"
    code=$?
    status_is 0 "$code" || fail_status "exit code $code after SIGTERM, expected 0"
    grep -qF "WM_CLOSE message received." "$log" || fail "close line missing"
    grep -qF "Main Shell terminating normally" "$log" || fail "normal end line missing"
    # The first frame builds the game's services and reads the definitions
    # in their waves; the shutdown takes everything down before the end.
    lines_in_order "$log" "Entering WinMain" "***** Initializing Game *****" "InitializeMWinStripEngine" \
        "InitializeMWinDeferredTextRenderer" "Initialize effect system." \
        "Begin LoadCoreXMLData3" "LoadCoreXMLData finished 3" "LoadCoreXMLData finished" \
        "Definitions loaded from the definition image" "Set update timer." "WM_CLOSE message received." \
        "StopAllXMLDataThreads Called" "MWin Strip Engine: Max used verts was" "GameUninitialize end" \
        "Main Shell terminating normally" ||
        fail "the first start's steps are not in their order"
    # The GUI's services: fonts from the fonts config, the atlas, the strip
    # engine and the text renderer; the splash's picture found.
    lines_in_order "$log" "***** Initializing Game *****" "Load texture atlas." "InitializeMWinStripEngine" \
        "InitializeMWinDeferredTextRenderer" "Initialize effect system." || fail "the GUI's services are not made in order"
    # The sound system comes first in the first frame, on the null output
    # where the machine has no audio device, and goes before the end.
    lines_in_order "$log" "***** Initializing Game *****" "Initializing sound card." "initailizing bink" \
        "Sound output: " "InitializeMusicLayerGroupManager" "WM_CLOSE message received." \
        "Shutting down sound system." "GameUninitialize end" || fail "the sound system's steps are not in their order"
    grep -F -e "Failed to open digitial driver." -e "Failed to startup Miles Sound System." "$log" &&
        fail "the sound system did not start"
    grep -F -e "ERROR: LoadFonts" -e "WARNING: LoadFonts" "$log" && fail "the fonts did not all load"
    grep -F "SplashScreen" "$log" | grep -E "WARNING|ERROR|NULL" && fail "the splash picture did not load"
    grep -qF "Begin LoadCoreXMLData1" "$log" && fail "a start from the image read the core XML folders"
    grep -qF "Started Load Game XML Thread" "$log" && fail "a start from the image started the game-data wave"
else
    fail "the program did not come up"
    cat "$work/first.out"
    stop_program "$pid"
fi
[ -f "$log" ] && { echo "--- debug.err of the first run"; cat "$log"; }

# 3. Bad command-line words are logged and skipped; an unknown campaign
# scenario is logged and the program starts as usual.
start_program third -W stray -BOGUSOPTION --campaign No_Such_Scenario
log="$work/third/debug.err"
if wait_for_line "$log" 60 "Shell initialization complete"; then
    grep -qF -e "Invalid command line parameter (missing '-'): stray" -e "Unknown command line parameter: stray" \
        "$log" || fail "stray word not logged"
    grep -qF "Unknown command line parameter: BOGUSOPTION" "$log" || fail "unknown-option line absent"
    wait_for_line "$log" 60 "ERROR: Couldn't start campaign named No_Such_Scenario" ||
        fail "the unknown campaign scenario was not logged"
    wait_for_line "$log" 10 "Timer Frequency is" || fail "no frame ran after the unknown campaign scenario"
    stop_program "$pid" INT
    code=$?
    status_is 0 "$code" || fail_status "exit code $code after SIGINT, expected 0"
    grep -qF "Main Shell terminating normally" "$log" || fail "no normal end after SIGINT"
else
    fail "the program did not come up with bad options"
    cat "$work/third.out"
    stop_program "$pid" >/dev/null
fi

# 4. A campaign scenario named on the command line starts in the window
# through the campaign start, without an error, and the program still shuts
# down cleanly with the game running.
start_program fourth -W --campaign Highmoor_Campaign1
log="$work/fourth/debug.err"
if wait_for_line "$log" 120 "The game started on the map Highmoor_Exile"; then
    sleep 2
    stop_program "$pid"
    code=$?
    status_is 0 "$code" || fail_status "exit code $code after SIGTERM in a campaign game, expected 0"
    grep -qF "Main Shell terminating normally" "$log" || fail "the campaign game did not end normally"
    grep -F "ERROR: " "$log" && fail "the campaign start logged errors"
else
    fail "the campaign scenario did not start"
    cat "$work/fourth.out"
    stop_program "$pid" >/dev/null
fi

# 5. Closing the window, as its close button does, ends the program as
# cleanly as a signal.
start_program fifth -W
log="$work/fifth/debug.err"
if wait_for_line "$log" 60 "Timer Frequency is"; then
    python3 "$(dirname "$0")/close_window.py" "$pid" || fail "the window could not be closed"
    for ((i = 0; i < 300; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program runs on after its window was closed"
    stop_program "$pid"
    code=$?
    status_is 0 "$code" || fail_status "exit code $code after the window was closed, expected 0"
    grep -qF "WM_CLOSE message received." "$log" || fail "close line missing after the window was closed"
    grep -qF "Main Shell terminating normally" "$log" || fail "no normal end after the window was closed"
else
    fail "the program did not come up for the window's close"
    cat "$work/fifth.out"
    stop_program "$pid" >/dev/null
fi

# 6. A start that stops (a graphics driver below the version the game needs)
# exits with 1 and says why.
MESA_GL_VERSION_OVERRIDE=3.3 start_program sixth -W
for ((i = 0; i < 600; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
stop_program "$pid"
code=$?
log="$work/sixth/debug.err"
status_is 1 "$code" || fail "exit code $code after a failed start, expected 1"
grep -qF "ERROR: the program stops at start-up: " "$log" || fail "the failed start logged no ERROR line"
grep -qF "Main Shell terminating normally" "$log" && fail "a failed start ended as a normal one"

# 7. Started from the XML files (an install folder without the image, told
# not to build one), the program comes up and shuts down the same way.
mkdir -p "$work/install" "$work/seventh"
cp -r "$data/." "$work/install/"
rm -f "$work/install/Data/Data.zip"
printf '[SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM]\n"Path"="%s"\n' "$work/install" \
    >"$work/seventh/registry-machine.ini"
start_program seventh -W -DONTCREATEXMLBINARY
log="$work/seventh/debug.err"
if ! wait_for_line "$log" 60 "Definitions loaded from the XML folders"; then
    fail "the program did not come up from the XML files"
    cat "$work/seventh.out"
fi
wait_for_line "$log" 60 "Game data loaded from the XML folders" ||
    fail "the game-data wave of a start from the XML files did not end"
stop_program "$pid" >/dev/null
# Four core loaders in any order, then the end of the core wave; the game
# data on its own two threads after the first frame.
for line in "LoadCoreXMLData finished 1" "LoadCoreXMLData finished 2" "LoadCoreXMLData finished 3" \
    "LoadCoreXMLData4 finished"; do
    lines_in_order "$log" "***** Initializing Game *****" "$line" "LoadCoreXMLData finished" \
        "Definitions loaded from the XML folders" || fail "core loader line out of place: $line"
done
for line in "Game XML Thread 1: Complete." "Game XML Thread 2: Complete."; do
    lines_in_order "$log" "Set update timer." "Started Load Game XML Thread" "$line" \
        "Game data loaded from the XML folders" || fail "game-data line out of place: $line"
done
lines_in_order "$log" "WM_CLOSE message received." "GameUninitialize end" "Main Shell terminating normally" ||
    fail "the start from the XML files did not shut down in order"
# The first start built the image at its start and read it.
grep -qF "Definitions loaded from the definition image" "$work/first/debug.err" 2>/dev/null ||
    fail "the first start did not read the definition image"
grep -qF "Running DataZip Program" "$work/first/debug.err" 2>/dev/null &&
    fail "the first start ran a program to build the definition image"

# 8. A quick start in a fresh user folder: the first frame's waves, the game
# settings and the world built; SIGTERM then ends it in order with status 0.
# The first turn waits for the human player, whose end of turn needs the main
# screen: tools/shellplay's ShellPlay test ends the turns of such a game.
SUNDERMOOR_AUDIO=loopback SUNDERMOOR_AUDIO_OUT="$work/eighth.wav" start_program eighth -W -QUICKSTART
log="$work/eighth/debug.err"
if wait_for_line "$log" 180 "The game started on the map"; then
    # The map's music starts once the game shows: after the loading screen,
    # which stays until the world map has built its graphics, a few frames
    # on; under the sanitizer, on a busy machine, those frames take seconds
    # each.
    if [ -n "$soundcheck" ]; then
        if [ -n "${ASAN_OPTIONS:-}" ]; then sleep 30; else sleep 20; fi
    fi
    stop_program "$pid"
    code=$?
    status_is 0 "$code" || fail_status "exit code $code after SIGTERM in a quick-start game, expected 0"
    lines_in_order "$log" "***** Initializing Game *****" "LoadCoreXMLData finished" "Definitions loaded from" \
        "- Current Game Settings - " "The game started on the map" \
        "WM_CLOSE message received." "GameUninitialize end" "Main Shell terminating normally" ||
        fail "the quick start's steps are not in their order"
    grep -F "ERROR: " "$log" && fail "the quick start logged errors"
    # Every map theme's first arrangement plays the 550 Hz layer of the sample data.
    if [ -n "$soundcheck" ]; then
        "$soundcheck" --analyse "$work/eighth.wav" --tones 550 >"$work/eighth.tones" 2>&1 ||
            fail "the quick start's mix could not be read"
        awk 'NR > 1 && $2 > 0.01 { found = 1 } END { exit !found }' "$work/eighth.tones" ||
            fail "the quick start's map music did not reach the mix"
    fi
else
    fail "the quick-start game did not start"
    cat "$work/eighth.out"
    [ -f "$log" ] && tail -40 "$log"
    stop_program "$pid" >/dev/null
fi

# Every start lets go of all it held: no leak in the program's own code (under
# the sanitizer; the display libraries keep a few bytes of their own) and no
# definition logged as still held at shut-down.
for name in first third fourth fifth seventh eighth; do
    # A frame's last word is its source file, or the library it lies in.
    if grep -q "LeakSanitizer: detected memory leaks" "$work/$name.out" 2>/dev/null &&
        awk '/^ +#[0-9]+ 0x/ { print $NF }' "$work/$name.out" | grep -E '^/' | grep -qvE '^/(usr|lib)/'; then
        fail "the $name start leaked memory of its own"
        sed -n '/LeakSanitizer/,$p' "$work/$name.out" | head -60
    fi
    grep -E "leaked|at an unsafe time|released more often" "$work/$name/debug.err" 2>/dev/null &&
        fail "the $name start logged definitions still held at shut-down"
done

if [ "$failures" = 0 ]; then
    echo "startup test: 1 passed, 0 failed"
    exit 0
fi
echo "startup test: 0 passed, 1 failed ($failures checks)"
exit 1
