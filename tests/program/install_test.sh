#!/usr/bin/env bash
# The program installed as a player installs it: cmake --install into a
# scratch prefix puts the program in bin, the install folder image in
# share/sundermoor (without the definition image, its stamp or any log the
# source tree's data folder holds), the desktop entry and the icon where
# desktops look. Started from another folder with no registry "Path", the
# installed program runs on the installed data (never on the source tree's),
# builds its own definition image there, draws its first frame and shuts
# down cleanly on SIGTERM; shellplay run from the prefix's bin, without
# --install, reaches the title menu on the installed data, also twice with
# the prefix made read-only (the definition image then in the user's cache).
# Usage: install_test.sh CMAKE BUILD_DIR SHELLPLAY SOURCE_DIR DATA_DIR
set -u
cmake=$1
build=$2
shellplay=$3
source_dir=$4
data=$5

source "$(dirname "$0")/program_test_common.sh"
# The leak checks of these programs are the start-up test's.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

prefix="$work/prefix"
share="$prefix/share/sundermoor"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.out" 2>&1 ||
    { cat "$work/install.out"; fail "cmake --install failed"; exit 1; }

[ -x "$prefix/bin/sundermoor" ] || fail "bin/sundermoor is not installed"
for file in Data/Default.ini Data/Factions.xml Data/English Gfx Screens Movies MultiplayerMaps.zip; do
    [ -e "$share/$file" ] || fail "share/sundermoor/$file is not installed"
done
for name in Data.zip Data.zip.sources DataZip.log debug.err; do
    found=$(find "$share" -name "$name*" | head -n 1)
    [ -z "$found" ] || fail "the install holds a file the data folder made for itself: $found"
done
desktop="$prefix/share/applications/sundermoor.desktop"
if [ -f "$desktop" ]; then
    for line in "[Desktop Entry]" "Type=Application" "Name=Sundermoor" "Exec=sundermoor" "Icon=sundermoor" \
        "Categories=Game;StrategyGame;"; do
        grep -qxF -- "$line" "$desktop" || fail "the desktop entry lacks the line $line"
    done
else
    fail "share/applications/sundermoor.desktop is not installed"
fi
icon="$prefix/share/icons/hicolor/256x256/apps/sundermoor.png"
if [ -f "$icon" ]; then
    # The PNG signature, then IHDR's width and height: 256 x 256.
    [ "$(od -An -tx1 -j0 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the icon is no PNG file"
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = 0000010000000100 ] || fail "the icon is not 256 x 256"
    cmp -s "$icon" "$source_dir/packaging/sundermoor.png" || fail "the installed icon is not packaging/sundermoor.png"
else
    fail "share/icons/hicolor/256x256/apps/sundermoor.png is not installed"
fi

# The installed program, started from a folder of its own as a desktop
# starts it, its user folder and registry fresh (no "Path").
mkdir -p "$work/user" "$work/elsewhere"
printf '[Setup]\nResetPrefs=0\nSkipIntro=1\n' >"$work/user/Prefs.ini"
(cd "$work/elsewhere" && SUNDERMOOR_USER_DIR="$work/user" SUNDERMOOR_REGISTRY_DIR="$work/user" \
    exec "$prefix/bin/sundermoor" -W) >"$work/program.out" 2>&1 &
pid=$!
log="$work/user/debug.err"
for ((i = 0; i < 600; i++)); do
    grep -qF "Timer Frequency is" "$log" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
grep -qF "Timer Frequency is" "$log" 2>/dev/null || fail "the installed program drew no frame"
kill -TERM "$pid" 2>/dev/null
wait "$pid"
code=$?
[ "$code" = 0 ] || fail "the installed program ended with $code after SIGTERM, expected 0"
grep -qF "Main Shell terminating normally" "$log" || fail "the installed program did not end normally"
grep -qF "Definitions loaded from the definition image" "$log" || fail "the installed program read no definition image"
[ -f "$share/Data/Data.zip" ] || fail "the installed program built no definition image in its data folder"
grep -qF "$share/" "$log" || fail "the installed program's log names no file of the installed data"
grep -F "$data" "$log" | head -n 3 | grep . && fail "the installed program read the source tree's data folder"
grep -F "ERROR: " "$log" && fail "the installed program logged an ERROR line"

# The title menu, reached by a program beside the installed one.
cp "$shellplay" "$prefix/bin/shellplay"
cp "$work/user/Prefs.ini" "$work/prefs.ini"
cat >"$work/title.txt" <<'SCRIPT'
prefs prefs.ini
title
click @MessageBox_Cancel_Button
waitscreen CTitleWnd
SCRIPT
mkdir -p "$work/title-user"
(cd "$work/elsewhere" && "$prefix/bin/shellplay" "$work/title.txt" --user "$work/title-user") >"$work/title.out" 2>&1 ||
    fail "shellplay from the prefix failed"
grep -qxF "screen CTitleWnd shown" "$work/title.out" || fail "the title menu did not show on the installed data"
grep -qxF "PASS: 0 failed" "$work/title.out" || fail "the title script did not pass"
grep -F "$data" "$work/title-user/debug.err" | head -n 3 | grep . && fail "shellplay read the source tree's data folder"

# An install the player cannot write, as under /usr: the image the first
# start builds goes to the user's cache and the second start reads it from
# there; no start writes into the install or logs an ERROR line. Root passes
# the mode bits, so a root run drops the privilege to do so first.
rm -f "$share/Data/Data.zip" "$share/Data/Data.zip.sources"
chmod -R a-w "$prefix"
# Whatever ends the script, the scratch folder can go.
eval "set -- $(trap -p EXIT)"
trap "chmod -R u+w '$prefix' 2>/dev/null; $3" EXIT
as_player=()
if [ "$(id -u)" = 0 ]; then
    as_player=(setpriv --bounding-set=-dac_override,-dac_read_search)
fi
if "${as_player[@]}" touch "$share/Data/probe" 2>/dev/null; then
    rm -f "$share/Data/probe"
    fail "the read-only install could still be written"
fi
cache_images="$XDG_CACHE_HOME/Sundermoor/DefinitionImages"
listing_before=$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)
for start in 1 2; do
    mkdir -p "$work/ro-user-$start"
    began=$(date +%s%N)
    (cd "$work/elsewhere" && "${as_player[@]}" "$prefix/bin/shellplay" "$work/title.txt" --user "$work/ro-user-$start") \
        >"$work/ro-title-$start.out" 2>&1 || fail "start $start of the read-only install failed"
    echo "start $start of the read-only install: $((($(date +%s%N) - began) / 1000000)) ms to the title menu"
    log="$work/ro-user-$start/debug.err"
    grep -qxF "screen CTitleWnd shown" "$work/ro-title-$start.out" ||
        fail "start $start: the title menu did not show on the read-only install"
    grep -qxF "PASS: 0 failed" "$work/ro-title-$start.out" || fail "start $start: the title script did not pass"
    grep -F "ERROR: " "$log" && fail "start $start of the read-only install logged an ERROR line"
    grep -F "WARNING: " "$log" | grep -i "definition image\|Data.zip" &&
        fail "start $start of the read-only install warned of its definition image"
    grep -qF "Definitions loaded from the definition image" "$log" ||
        fail "start $start of the read-only install read no definition image"
    grep -qF "$cache_images/" "$log" || fail "start $start read no definition image from the user's cache"
done
grep -qF "Built the definition image" "$work/ro-user-1/debug.err" ||
    fail "the first start of the read-only install built no definition image"
grep -qF "Built the definition image" "$work/ro-user-2/debug.err" &&
    fail "the second start of the read-only install built the image again"
grep -qF "The definition image is current" "$work/ro-user-2/debug.err" ||
    fail "the second start did not find the image of the first current"
images=$(find "$cache_images" -name Data.zip | wc -l)
[ "$images" = 1 ] || fail "the user's cache holds $images definition images, expected 1"
[ "$(cd "$prefix" && find . -printf '%p %s %T@\n' | sort)" = "$listing_before" ] ||
    fail "a start of the read-only install changed a file in it"
# The scratch folder goes at the end.
chmod -R u+w "$prefix"

if [ "$failures" != 0 ]; then
    for file in install.out program.out user/debug.err title.out title-user/debug.err ro-title-1.out \
        ro-user-1/debug.err ro-title-2.out ro-user-2/debug.err; do
        echo "--- $file"
        tail -n 60 "$work/$file" 2>/dev/null
    done
    exit 1
fi
echo "installed, started on the installed data and reached the title menu, also with the install read-only"
