#!/bin/bash
# Runs defcheck commands on the sample data and compares their lines with the
# expected ones: each block of the expected file starts with "$ <arguments>",
# the command line after "defcheck", followed by the lines it must print.
# A command that fails, or prints other lines, fails the test.
#   defcheck_test.sh <defcheck> <install folder> <expected file>
set -u
defcheck="$1"
install="$2"
expected="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
: >"$work/actual.txt"
while IFS= read -r line; do
    case "$line" in
    '$ '*)
        echo "$line" >>"$work/actual.txt"
        # shellcheck disable=SC2086
        if ! (cd "$install" && "$defcheck" --log "$work/defcheck.log" ${line#\$ }) >>"$work/actual.txt" 2>&1; then
            echo "FAIL: defcheck ${line#\$ } exited with an error"
            status=1
        fi
        ;;
    esac
done <"$expected"

if ! diff -u "$expected" "$work/actual.txt"; then
    echo "FAIL: the lines differ from $expected"
    status=1
fi
if grep -q "ERROR: " "$work/defcheck.log" 2>/dev/null; then
    echo "FAIL: the log holds errors:"
    grep "ERROR: " "$work/defcheck.log"
    status=1
fi
exit $status
