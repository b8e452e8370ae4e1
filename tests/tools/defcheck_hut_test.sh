#!/bin/bash
# defcheck's hut command, run in the install folder, must print the expected
# lines for each terrain, rating and seed of the table file: a line
# "$ ARGS" gives the words after "defcheck hut", the lines after it up to
# the next "$" line are the output expected.
#   defcheck_hut_test.sh <defcheck> <install folder> <expected file>
set -u
defcheck="$1"
install="$2"
expected="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

: >"$work/actual.txt"
while IFS= read -r line; do
    case "$line" in
    '$ '*)
        echo "$line" >>"$work/actual.txt"
        # shellcheck disable=SC2086
        (cd "$install" && "$defcheck" hut ${line#\$ }) >>"$work/actual.txt" 2>&1 ||
            echo "exit $?" >>"$work/actual.txt"
        ;;
    esac
done <"$expected"

if ! diff -u "$expected" "$work/actual.txt"; then
    echo "FAIL: defcheck hut printed other lines than expected"
    exit 1
fi
echo "defcheck hut: all cases as expected"
