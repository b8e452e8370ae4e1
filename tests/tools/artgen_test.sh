#!/bin/bash
# artgen gfx regenerates the binary sample art of data/Gfx from its sources
# into a scratch folder; every file must equal data's copy byte for byte,
# and every texture or texture-pack file in data/Gfx must be one artgen makes.
#   artgen_test.sh <artgen> <data/Gfx>
set -u
artgen="$1"
gfx="$2"
source "$(dirname "$0")/tool_test_common.sh"

"$artgen" gfx --out "$work/gfx" >"$work/run.txt" 2>&1 || fail "artgen gfx failed"
count=0
while IFS= read -r -d '' made; do
    name="${made#"$work/gfx/"}"
    [ -f "$gfx/$name" ] || fail "data/Gfx/$name is missing (run: artgen gfx --out data/Gfx)"
    cmp -s "$made" "$gfx/$name" || fail "data/Gfx/$name differs from what its source makes (run: artgen gfx --out data/Gfx)"
    count=$((count + 1))
done < <(find "$work/gfx" -type f -print0 | sort -z)
[ "$count" -gt 0 ] || fail "artgen gfx wrote no file"
while IFS= read -r -d '' kept; do
    name="${kept#"$gfx/"}"
    [ -f "$work/gfx/$name" ] || fail "data/Gfx/$name is not made by artgen gfx: add its source or remove it"
done < <(find "$gfx" -type f \( -iname '*.png' -o -iname '*.tga' -o -iname '*.bmp' -o -iname '*.dds' \
    -o -iname '*.jpg' -o -iname '*.dodurur' \) -print0 | sort -z)
echo "PASS: $count files"
