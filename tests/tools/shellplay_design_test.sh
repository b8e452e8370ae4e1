#!/bin/bash
# A unit designed by clicks in the program (screens_design.txt) over the
# screens' sample game, with the map view drawn as one flat colour
# (--map-backdrop) so that the pictures hold the pages alone: the kingdom
# window's designs tab, New, the female body, a weapon, an armour, an
# accessory and a perk, the breakdown cards of the attack and the defence
# stats, Save into the card editor (the name typed with "&" and "é", the
# second pose and background, flipped), its Save back on the list showing
# the design; the design reported and the game saved as D1.
# screens_design_loaded.txt, on the same user folder, so that the program
# reads the design from Units at its start: D1 loaded reports the same
# design; the capital trains it through the train window; Retire marks it
# retired and deletes its file, and leaves the install folder's pictures
# as they were.
# The transcript (each command, the aims, the texts and states, the cards
# shown, the designs reported, the capital's queue) must be
# screens_design_expected.txt exactly; the pictures match their references
# tests/tools/reference/shellplay/design_*.png, those with a 3D figure (all
# of them) at --tolerance 12 --max-share 1; none passes for the one before
# it.
# With SUNDERMOOR_RECORD_PNG=1 the transcript and pictures become the
# expected ones.
# Usage: shellplay_design_test.sh SHELLPLAY PNGCOMPARE AUTOPLAY DATA SOURCE_TESTS
set -u
shellplay=$1
compare=$2
autoplay=$3
data=$4
tests=$5
expected=$tests/tools/screens_design_expected.txt
references=$tests/tools/reference/shellplay
source "$(dirname "$0")/../program/program_test_common.sh"

if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

# The install folder's pictures, by content: retiring a design deletes
# only what the design made in the user folder.
pictures_digest() {
    (cd "$data" && find Gfx -type f \( -iname '*.png' -o -iname '*.dds' -o -iname '*.tga' -o -iname '*.jpg' \) \
        -print0 | sort -z | xargs -0 sha1sum | sha1sum)
}
shipped_before=$(pictures_digest)

bash "$tests/tools/screens_sample.sh" "$autoplay" "$data" "$work/design" ScreensSample ||
    fail "the screens' sample game was not made"
run() {
    local script=$1 out=$2
    "$shellplay" "$tests/tools/$script" --install "$data" --user "$work/design" --seed 3 \
        --png-prefix "$work/pictures/design" --time-step 20 --map-backdrop >"$out" 2>&1
    local status=$?
    cat "$out"
    [ "$status" -eq 0 ] || fail "shellplay exited with $status on $script"
    grep -q "^PASS: 0 failed" "$out" || fail "$script did not pass"
}
run screens_design.txt "$work/design.out"
# The design's file, as the page wrote it, is the one the report names
# (its unique suffix read as "_N-N").
designs=$(find "$work/design/Units" -maxdepth 1 -name '*.xml' 2>/dev/null | wc -l)
[ "$designs" -eq 1 ] || fail "the user folder's Units holds $designs design files, not 1"
design_file=$(cd "$work/design" && find Units -maxdepth 1 -name '*.xml' 2>/dev/null | head -n 1)
reported=$(sed -nE 's/^design 0: .*, file (Units\/[^,]+\.xml)(,.*)?$/\1/p' "$work/design.out" | tail -n 1)
[ -n "$design_file" ] && [ "$reported" = "$(sed -E 's/_[0-9]+-[0-9]+\.xml$/_N-N.xml/' <<<"$design_file")" ] ||
    fail "the design reported ('$reported') is not the file in the user folder ('$design_file')"
grep -qF 'Ash &amp; Ember' "$work/design/$design_file" 2>/dev/null ||
    fail "the design file does not hold the name typed"
run screens_design_loaded.txt "$work/loaded.out"
grep -F "ERROR: " "$work/design/debug.err" && fail "the program logged an ERROR line"

# The design's internal name ends in the design page's unique suffix (the
# performance counter and a running count): the queue's line shows it as
# the designs report does.
cat "$work/design.out" "$work/loaded.out" |
    grep -E '^(> |  |text |state |card: |designs? 0: |hidden 0: |queue 1: |turn [0-9]+: (loading|saved|game|cheat))' |
    sed -E '/^queue 1: /s/_[0-9]+-[0-9]+/_N-N/g' >"$work/transcript.txt"

# The design as saved, as read back from its file at the start and as the
# saved game holds it: the same lines.
saved=$(grep -E '^design 0: ' "$work/design.out" | tail -n 1)
[ -n "$saved" ] || fail "screens_design.txt reported no design"
read_back=$(sed -n '1,/^> at tile/p' "$work/loaded.out" | grep -E '^design 0: ')
[ "$(grep -c . <<<"$read_back")" -eq 2 ] || fail "the design was not reported both as read at the start and as loaded"
while IFS= read -r line; do
    [ "$line" = "$saved" ] || fail "the design read back differs from the one saved: '$line', saved '$saved'"
done <<<"$read_back"
grep -qE '^design 0: .*, file no file, retired$' "$work/loaded.out" || fail "the design was not reported retired"
[ -n "$design_file" ] && [ -e "$work/design/$design_file" ] && fail "retiring left the design file $design_file"
[ "$(pictures_digest)" = "$shipped_before" ] || fail "retiring changed the install folder's pictures"
grep -qE '^queue 1: turn [0-9]+: .*, train Ash & Ember é_N-N [0-9.]+/[0-9.]+$' "$work/transcript.txt" ||
    fail "the capital's queue does not end with the design in training"

# Every picture holds a figure in a 3D view (the pages' previews, the card
# editor's picture, the train window's figure).
pictures="list female attack defence card saved train retired"
scenes=" list female attack defence card saved train retired "
check_transcript_and_pictures design "$pictures" "$scenes" "$expected"

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
