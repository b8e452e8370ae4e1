#!/bin/bash
# artgen gfx, scene, effects, anim, terrain, crests, pieces, units and hud regenerate the binary sample art of data/Gfx
# from their sources into one scratch folder; every file must equal data's
# copy byte for byte, and every texture or texture-pack file in data/Gfx
# must be made by one of them. artgen gui does the same for the layout packs
# of data/Screens (beside data/Gfx), artgen movies for the clips of
# data/Movies and artgen moviefixtures for the movie tests' broken clips;
# artgen sound makes the sounds of data's sound folders, artgen
# multiplayermaps the map archive of online games (data/MultiplayerMaps.zip,
# from the map files of data/Data/Maps) and the maps' thumbnails; artgen
# icon the desktop icon, packaging/sundermoor.png.
#   artgen_test.sh <artgen> <data/Gfx>
set -u
artgen="$1"
gfx="$2"
source "$(dirname "$0")/tool_test_common.sh"

for command in gfx scene effects anim terrain crests pieces units; do
    "$artgen" "$command" --out "$work/gfx" >"$work/run-$command.txt" 2>&1 || fail "artgen $command failed"
done
# artgen hud writes into an install folder: its Gfx/ files join the others
# of data/Gfx, its Screens/ files those of data/Screens.
"$artgen" hud --out "$work/hud" >"$work/run-hud.txt" 2>&1 || fail "artgen hud failed"
mkdir -p "$work/hud/Gfx" "$work/hud/Screens" "$work/screens"
cp -r "$work/hud/Gfx/." "$work/gfx/"
count=0
while IFS= read -r -d '' made; do
    name="${made#"$work/gfx/"}"
    [ -f "$gfx/$name" ] || fail "data/Gfx/$name is missing (run: artgen gfx|scene|effects|anim|terrain|crests|pieces|units --out data/Gfx, artgen hud --out data)"
    cmp -s "$made" "$gfx/$name" || fail "data/Gfx/$name differs from what its source makes (run: artgen gfx|scene|effects|anim|terrain|crests|pieces|units --out data/Gfx, artgen hud --out data)"
    count=$((count + 1))
done < <(find "$work/gfx" -type f -print0 | sort -z)
[ "$count" -gt 0 ] || fail "artgen wrote no file"
while IFS= read -r -d '' kept; do
    name="${kept#"$gfx/"}"
    [ -f "$work/gfx/$name" ] || fail "data/Gfx/$name is made by no artgen command: add its source or remove it"
done < <(find "$gfx" -type f \( -iname '*.png' -o -iname '*.tga' -o -iname '*.bmp' -o -iname '*.dds' \
    -o -iname '*.jpg' -o -iname '*.dodurur' -o -iname '*.hkb' \) -print0 | sort -z)
screens="$gfx/../Screens"
"$artgen" gui --out "$work/screens" >"$work/run-gui.txt" 2>&1 || fail "artgen gui failed"
cp -r "$work/hud/Screens/." "$work/screens/"
while IFS= read -r -d '' made; do
    name="${made#"$work/screens/"}"
    [ -f "$screens/$name" ] || fail "data/Screens/$name is missing (run: artgen gui --out data/Screens)"
    cmp -s "$made" "$screens/$name" || fail "data/Screens/$name differs from what its source makes (run: artgen gui --out data/Screens)"
    count=$((count + 1))
done < <(find "$work/screens" -type f -print0 | sort -z)
while IFS= read -r -d '' kept; do
    name="${kept#"$screens/"}"
    [ -f "$work/screens/$name" ] || fail "data/Screens/$name is made by no artgen command: add its source or remove it"
done < <(find "$screens" -type f -iname '*.zudedo' -print0 | sort -z)
# Each pair: the command, the folder its files are kept in.
movie_folders=("movies" "$gfx/../Movies" "moviefixtures" "$(dirname "$0")/../platform/video/data")
for ((i = 0; i < ${#movie_folders[@]}; i += 2)); do
    command="${movie_folders[i]}"
    kept_folder="${movie_folders[i + 1]}"
    "$artgen" "$command" --out "$work/$command" >"$work/run-$command.txt" 2>&1 || fail "artgen $command failed"
    while IFS= read -r -d '' made; do
        name="${made#"$work/$command/"}"
        [ -f "$kept_folder/$name" ] || fail "$kept_folder/$name is missing (run: artgen $command --out $kept_folder)"
        cmp -s "$made" "$kept_folder/$name" || fail "$kept_folder/$name differs from what artgen $command makes"
        count=$((count + 1))
    done < <(find "$work/$command" -type f -print0 | sort -z)
    while IFS= read -r -d '' kept; do
        name="${kept#"$kept_folder/"}"
        [ -f "$work/$command/$name" ] || fail "$kept_folder/$name is made by no artgen command: add it or remove it"
    done < <(find "$kept_folder" -type f -iname '*.mkv' -print0 | sort -z)
done
install="$gfx/.."
"$artgen" sound --out "$work/sound" >"$work/run-sound.txt" 2>&1 || fail "artgen sound failed"
while IFS= read -r -d '' made; do
    name="${made#"$work/sound/"}"
    [ -f "$install/$name" ] || fail "data/$name is missing (run: artgen sound --out data)"
    cmp -s "$made" "$install/$name" || fail "data/$name differs from what artgen sound makes (run: artgen sound --out data)"
    count=$((count + 1))
done < <(find "$work/sound" -type f -print0 | sort -z)
while IFS= read -r -d '' kept; do
    name="${kept#"$install/"}"
    [ -f "$work/sound/$name" ] || fail "data/$name is made by no artgen command: add it or remove it"
done < <(find "$install/Sfx" "$install/Music" "$install/Event Music" "$install/Layered Music" "$install/Ambient SFX" \
    -type f \( -iname '*.wav' -o -iname '*.mp3' \) -print0 | sort -z)
"$artgen" multiplayermaps --out "$work/mpmaps" >"$work/run-mpmaps.txt" 2>&1 || fail "artgen multiplayermaps failed"
while IFS= read -r -d '' made; do
    name="${made#"$work/mpmaps/"}"
    [ -f "$install/$name" ] || fail "data/$name is missing (run: artgen multiplayermaps --out data)"
    cmp -s "$made" "$install/$name" || fail "data/$name differs from what artgen multiplayermaps makes (run: artgen multiplayermaps --out data)"
    count=$((count + 1))
done < <(find "$work/mpmaps" -type f -print0 | sort -z)
while IFS= read -r -d '' kept; do
    name="${kept#"$install/"}"
    [ -f "$work/mpmaps/$name" ] || fail "data/$name is made by no artgen command: add it or remove it"
done < <(find "$install" -maxdepth 1 -type f -iname '*.zip' -print0; find "$install/Data/Maps" -type f -iname '*Thumb.png' -print0)
# artgen icon: the desktop icon the install puts beside the program.
packaging="$(dirname "$0")/../../packaging"
"$artgen" icon --out "$work/icon" >"$work/run-icon.txt" 2>&1 || fail "artgen icon failed"
cmp -s "$work/icon/sundermoor.png" "$packaging/sundermoor.png" ||
    fail "packaging/sundermoor.png differs from what artgen icon makes (run: artgen icon --out packaging)"
[ "$(find "$work/icon" -type f | wc -l)" = 1 ] || fail "artgen icon writes more than the icon"
count=$((count + 1))
echo "PASS: $count files"
