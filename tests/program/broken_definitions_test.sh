#!/usr/bin/env bash
# The program started on an install folder with a definition file that does
# not parse: it says so (an "ERROR: " line in its log, the message box as a
# line on stderr headless) and ends by itself with a non-zero status, without
# loading any definitions. Three ways in: no definition image, an image built
# before the file broke (the builder refuses, and the old image is not
# played on), and "-NOXMLBINARY" without an image.
# Usage: broken_definitions_test.sh PROGRAM DATA_DIR DATAZIP
set -u
program=$1
data=$2
datazip=$3

source "$(dirname "$0")/program_test_common.sh"

# A copy of the install folder; with "image", its definition image is built
# while every file still parses. Then one definition file is cut short.
make_install() {
    local name=$1 image=$2
    mkdir -p "$work/$name"
    cp -r "$data/Data" "$data/Gfx" "$work/$name/"
    rm -f "$work/$name/Data/Data.zip"
    if [ "$image" = image ]; then
        "$datazip" --install "$work/$name" >"$work/$name-datazip.out" 2>&1 || fail "$name: the image was not built"
    fi
    head -c 300 "$data/Data/Factions.xml" >"$work/$name/Data/Factions.xml"
}

# Starts the program in the install folder and waits up to 120 s for it to
# end by itself; sets code.
run_program() {
    local name=$1 i pid; shift
    mkdir -p "$work/$name-user"
    (cd "$work/$name" && SUNDERMOOR_USER_DIR="$work/$name-user" SUNDERMOOR_REGISTRY_DIR="$work/$name-user" \
        exec "$program" -W "$@") >"$work/$name.out" 2>&1 &
    pid=$!
    for ((i = 0; i < 1200; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        fail "$name: the program plays on"
        kill -TERM "$pid"
    fi
    wait "$pid"
    code=$?
}

check_refused() {
    local name=$1 log="$work/$1-user/debug.err"
    [ "$code" != 0 ] || fail "$name: exit status 0 after a failed start"
    grep -qF "ERROR: 1 definition files of " "$log" || fail "$name: no ERROR line for the definitions"
    grep -q "^Message box: .*1 definition files of .*could not be read" "$work/$name.out" ||
        fail "$name: no message box"
    grep -qF "Factions.xml" "$log" || fail "$name: the broken file is not named"
    grep -qF "Definitions loaded from" "$log" && fail "$name: the game went on with definitions"
    grep -qF "Main Shell terminating normally" "$log" || fail "$name: no orderly end"
}

make_install noimage no
run_program noimage
check_refused noimage

make_install oldimage image
run_program oldimage
check_refused oldimage
grep -qF "WARNING: the definition image was not rebuilt" "$work/oldimage-user/debug.err" ||
    fail "oldimage: the image left from before is not named"

make_install noxmlbinary no
run_program noxmlbinary -NOXMLBINARY
check_refused noxmlbinary

for name in noimage oldimage noxmlbinary; do
    [ "$failures" = 0 ] || { echo "--- $name"; cat "$work/$name.out" "$work/$name-user/debug.err"; }
done
[ "$failures" = 0 ] || exit 1
echo "broken definitions refused at start"
