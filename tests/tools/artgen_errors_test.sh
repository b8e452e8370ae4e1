#!/bin/bash
# artgen's command line (--help 0, a bad command line 2) and broken texture
# sources: each is refused with an "ERROR: " line naming its file and line,
# its file is not written, and the good source beside it still is (exit 1).
# A grey (L8) TGA and PNG are made and read back. artgen crests makes the
# pictures the crest and faction definitions name, each crest of its charge
# table with its own figure, and refuses a faction colour that does not read
# and a picture name outside the output folder.
#   artgen_errors_test.sh <artgen>
set -u
artgen="$1"
source "$(dirname "$0")/tool_test_common.sh"

# expect STATUS NAME ARGUMENTS...: runs artgen, checks its exit status.
expect() {
    local status="$1" name="$2"
    shift 2
    "$artgen" "$@" >"$work/$name.txt" 2>&1
    local got=$?
    [ "$got" -eq "$status" ] || fail "$name: exit status $got, expected $status"
}

expect 0 help --help
grep -q "^usage: artgen COMMAND --out DIR" "$work/help.txt" || fail "no usage for --help"
grep -q "^  gfx " "$work/help.txt" || fail "the usage lists no gfx command"
expect 2 nothing
expect 2 unknown-command paint --out "$work/o"
expect 2 no-out gfx
expect 2 out-without-folder gfx --out
expect 2 unknown-option gfx --out "$work/o" --fast
expect 2 two-commands gfx gfx --out "$work/o"
grep -q "ERROR: artgen: unknown command 'paint'" "$work/unknown-command.txt" || fail "no line for an unknown command"

good='output Good.png
kind 2d
size 4 4
format X8R8G8B8
paint solid FF102030'
# refused NAME "WHERE: REASON" SOURCE: the source must fail with the line
# "ERROR: artgen: <its path>:WHERE: REASON".
refused() {
    local name="$1" reason="$2" text="$3"
    rm -rf "$work/src" "$work/out"
    mkdir -p "$work/src/gfx"
    printf '%s\n' "$good" >"$work/src/gfx/a_good.txt"
    printf '%s\n' "$text" >"$work/src/gfx/b_bad.txt"
    expect 1 "$name" gfx --sources "$work/src" --out "$work/out"
    grep -qF "ERROR: artgen: $work/src/gfx/b_bad.txt:$reason" "$work/$name.txt" ||
        fail "$name: no ERROR line '$reason'"
    [ -f "$work/out/Good.png" ] || fail "$name: the good source was not written"
    [ "$(find "$work/out" -type f | wc -l)" -eq 1 ] || fail "$name: a file of the bad source was written"
}
refused unknown-pattern "5: unknown pattern 'stars'" 'output Bad.png
kind 2d
size 4 4
format X8R8G8B8
paint stars 3 FFFFFFFF'
refused short-colour "2: 'FFF' is not a colour AARRGGBB" 'output Bad.png
paint solid FFF'
# over keeps the alpha below: a pixel grid over a clear ground (or over
# nothing) would come out invisible, as the lobby's icons once did.
refused over-clear-ground "8: over keeps the alpha below, and all below is clear: paint it without over" 'output Bad.png
kind 2d
size 2 2
format A8R8G8B8
paint solid 00000000
key . 00000000
key O FFFFFFFF
paint pixels 2 2 over
.O
O.'
refused over-nothing "4: over keeps the alpha below, and all below is clear: paint it without over" 'output Bad.png
size 4 4
format A8R8G8B8
paint solid FF102030 over'
refused outside "1: output '../Bad.png' leaves the output folder" 'output ../Bad.png'
refused unknown-file "1: output 'Bad.gif' is not .png, .tga, .bmp or .dds" 'output Bad.gif'
refused png-with-mips "5: png holds one picture: kind 2d, levels 1, no DXT1" 'output Bad.png
size 4 4
format X8R8G8B8
levels full
paint solid FF000000'
refused cube-not-square "5: cube faces are square" 'output Bad.dds
kind cube
size 8 4
format X8R8G8B8
paint solid FF000000'
refused mips-need-powers "5: mip levels need sides that are powers of two" 'output Bad.dds
size 6 4
format X8R8G8B8
levels 2
paint solid FF000000'
refused too-large "2: sides are 1..256, depth 1..64" 'output Bad.png
size 512 4'
refused short-row "6: a pixel row of 2 characters, 3 expected" 'output Bad.png
size 4 4
format X8R8G8B8
key a FF000000
paint pixels 3 1
aa'
refused unknown-key "4: pixel 'b' has no key" 'output Bad.png
key a FF000000
paint pixels 2 1
ab'
refused grid-cut "3: the pixel grid ends after 0 of 2 rows" 'output Bad.png
key a FF000000
paint pixels 1 2'
refused no-format "3: output, size and format are needed" 'output Bad.png
size 4 4
paint solid FF000000'
refused face-not-cube "7: face lines belong to kind cube" 'output Bad.dds
kind cube
size 4 4
format X8R8G8B8
face 2
paint solid FF000000
kind 2d'
# A polygon's corners come in pairs, at least three of them, near the
# texture; a circle has a radius.
refused polygon-odd "5: polygon takes 2 colours and 3..64 corners X Y" 'output Bad.png
size 4 4
format A8R8G8B8
paint solid FF000000
paint polygon FFFFFFFF 00000000 0 0 4 0 4 over'
refused polygon-two "5: polygon takes 2 colours and 3..64 corners X Y" 'output Bad.png
size 4 4
format A8R8G8B8
paint solid FF000000
paint polygon FFFFFFFF 00000000 0 0 4 4'
refused polygon-far "4: '5000' is not a number of -4096..4096" 'output Bad.png
size 4 4
format A8R8G8B8
paint polygon FFFFFFFF 00000000 0 0 5000 0 4 4'
refused circle-no-radius "4: '0' is not a number of 1..256" 'output Bad.png
size 4 4
format A8R8G8B8
paint circle 2 2 0 FFFFFFFF 00000000'
refused same-output-other-case " output good.PNG is also made by" 'output good.PNG
size 4 4
format X8R8G8B8
paint solid FF000000'

expect 1 no-sources gfx --sources "$work/none" --out "$work/out"
grep -q "ERROR: artgen: the sources folder '$work/none/gfx' cannot be read" "$work/no-sources.txt" ||
    fail "no line for a missing sources folder"

# Packs: a folder *.dodurur is a ZIP of its entries;
# an entry whose output has a folder, or a broken entry, fails the pack
# alone (nothing written), the good texture beside it still is.
rm -rf "$work/src" "$work/out"
mkdir -p "$work/src/gfx/Pack.dodurur"
printf '%s\n' "$good" >"$work/src/gfx/a_good.txt"
printf 'output Entry.png\nsize 4 4\nformat X8R8G8B8\npaint solid FF000000\n' >"$work/src/gfx/Pack.dodurur/Entry.txt"
printf 'Coin Entry.png 0 0 4 4 4 4 0 0 0 1 1\n' >"$work/src/gfx/Pack.dodurur/Pack.tai"
expect 0 pack gfx --sources "$work/src" --out "$work/out"
cp "$work/out/Pack.dodurur" "$work/first.dodurur"
expect 0 pack-again gfx --sources "$work/src" --out "$work/out"
cmp -s "$work/out/Pack.dodurur" "$work/first.dodurur" || fail "a pack made twice differs"
grep -qF "Pack.dodurur: 2 entries" "$work/pack.txt" || fail "no line for the pack"
printf 'output Sub/Entry.png\nsize 4 4\nformat X8R8G8B8\npaint solid FF000000\n' >"$work/src/gfx/Pack.dodurur/Entry.txt"
rm -rf "$work/out"
expect 1 pack-entry-folder gfx --sources "$work/src" --out "$work/out"
grep -qF "a pack entry's output is a plain file name, not Sub/Entry.png" "$work/pack-entry-folder.txt" ||
    fail "no line for a pack entry with a folder"
[ ! -e "$work/out/Pack.dodurur" ] && [ -f "$work/out/Good.png" ] || fail "a broken pack was written or the good file not"
# A ".from" entry is painted from a description elsewhere in the sources,
# named after that description's output file; one naming no description
# fails the pack.
printf 'output Entry.png\nsize 4 4\nformat X8R8G8B8\npaint solid FF000000\n' >"$work/src/gfx/Pack.dodurur/Entry.txt"
mkdir -p "$work/src/gfx/Icons"
printf 'output Icons/Shared.png\nsize 4 4\nformat X8R8G8B8\npaint solid FF204060\n' >"$work/src/gfx/Icons/Shared.txt"
printf '# the loose icon again\n../Icons/Shared.txt\n' >"$work/src/gfx/Pack.dodurur/Shared.from"
rm -rf "$work/out"
expect 0 pack-from gfx --sources "$work/src" --out "$work/out"
grep -qF "Shared.png: 4x4 from ../Icons/Shared.txt" "$work/pack-from.txt" || fail "no line for a referenced entry"
grep -qF "Pack.dodurur: 3 entries" "$work/pack-from.txt" || fail "the referenced entry is not in the pack"
[ -f "$work/out/Icons/Shared.png" ] || fail "the referenced description's own file was not written"
printf '../Icons/Missing.txt\n' >"$work/src/gfx/Pack.dodurur/Shared.from"
rm -rf "$work/out"
expect 1 pack-from-missing gfx --sources "$work/src" --out "$work/out"
grep -qF "Shared.from: ../Icons/Missing.txt is no texture description" "$work/pack-from-missing.txt" ||
    fail "no line for a reference to no description"
[ ! -e "$work/out/Pack.dodurur" ] || fail "a pack with a broken reference was written"

# Grey art: L8 as TGA and PNG, read back by artgen's own check.
rm -rf "$work/src" "$work/out"
mkdir -p "$work/src/gfx"
for file in Grey.tga Grey.png; do
    printf 'output %s\nsize 8 2\nformat L8\npaint gradient x FF000000 FFFFFFFF\n' "$file" >"$work/src/gfx/$file.txt"
done
expect 0 grey gfx --sources "$work/src" --out "$work/out"
grep -qF "Grey.png: 2d 8x2 L8, 1 level," "$work/grey.txt" || fail "no line for the grey PNG"
[ -f "$work/out/Grey.tga" ] && [ -f "$work/out/Grey.png" ] || fail "the grey files were not written"
# Crests: the definitions of $work/data/Data (artgen finds them two folders
# above its sources, as it finds data/Data from tools/artgen).
# crests NAME STATUS FACTION_COLOUR SMALL_NAME: writes the two definition
# files and runs artgen crests.
crests() {
    local name="$1" status="$2" colour="$3" small="$4"
    rm -rf "$work/data" "$work/out"
    mkdir -p "$work/data/Data" "$work/tools/artgen"
    cat >"$work/data/Data/LogoTypes.xml" <<CRESTS
<LogoTypes>
	<LogoType InternalName="Crest_A"><MainLogo>gfx/crests/Crest_A.png</MainLogo>
		<RippedLogo>gfx\\crests\\Crest_A_Ripped.png</RippedLogo><CrestLayout>9</CrestLayout></LogoType>
	<LogoType InternalName="Crest_B"><MainLogo>gfx/crests/Crest_B.png</MainLogo></LogoType>
	<LogoType InternalName="Crest_Tower"><MainLogo>gfx/crests/Crest_Tower.png</MainLogo></LogoType>
	<LogoType InternalName="Crest_Skull"><MainLogo>gfx/crests/Crest_Skull.png</MainLogo></LogoType>
</LogoTypes>
CRESTS
    cat >"$work/data/Data/Factions.xml" <<FACTIONS
<RaceConfigs>
	<RaceConfig InternalName="Faction_A"><FactionColor>$colour</FactionColor>
		<PreferredLogoType>Crest_A</PreferredLogoType><RandomTexture_Crest>$small</RandomTexture_Crest></RaceConfig>
</RaceConfigs>
FACTIONS
    expect "$status" "$name" crests --sources "$work/tools/artgen" --out "$work/out/Gfx"
}
crests crests-good 0 "40, 96, 200" gfx/crests/Crest_A_Small.png
for file in Crest_A Crest_A_Ripped Crest_B Crest_A_Small; do
    [ -s "$work/out/Gfx/gfx/crests/$file.png" ] || fail "crests-good: $file.png was not written"
done
cmp -s "$work/out/Gfx/gfx/crests/Crest_A.png" "$work/out/Gfx/gfx/crests/Crest_B.png" &&
    fail "crests-good: the faction's crest and the crest no faction prefers look the same"
# Three crests in the same default colours and layout: only their figures
# (none, a tower, a skull) tell them apart.
for pair in "Crest_B Crest_Tower" "Crest_B Crest_Skull" "Crest_Tower Crest_Skull"; do
    read -r first second <<<"$pair"
    cmp -s "$work/out/Gfx/gfx/crests/$first.png" "$work/out/Gfx/gfx/crests/$second.png" &&
        fail "crests-good: $first and $second bear the same figure"
done
crests crests-bad-colour 1 "40, 96" gfx/crests/Crest_A_Small.png
grep -qF "ERROR: artgen crests: faction Faction_A: FactionColor '40, 96' is not three numbers 0..255" \
    "$work/crests-bad-colour.txt" || fail "crests-bad-colour: no ERROR line for the colour"
[ -f "$work/out/Gfx/gfx/crests/Crest_B.png" ] && [ ! -e "$work/out/Gfx/gfx/crests/Crest_A.png" ] ||
    fail "crests-bad-colour: the faction's crest was written or the other crest not"
crests crests-outside 1 "40, 96, 200" ../../escaped.png
grep -qF "ERROR: artgen crests: faction Faction_A names the picture '../../escaped.png', not a relative .png path" \
    "$work/crests-outside.txt" || fail "crests-outside: no ERROR line for the name"
[ ! -e "$work/escaped.png" ] && [ ! -e "$work/out/escaped.png" ] || fail "crests-outside: a picture was written outside"
rm -f "$work/data/Data/LogoTypes.xml"
expect 1 crests-no-definitions crests --sources "$work/tools/artgen" --out "$work/out/Gfx"
grep -q "^ERROR: artgen crests: .*LogoTypes.xml cannot be read" "$work/crests-no-definitions.txt" ||
    fail "crests-no-definitions: no ERROR line for the missing file"
echo "PASS"
