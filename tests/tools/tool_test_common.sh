# Sourced by the tool tests: a scratch folder $work removed on exit, and
# fail MESSAGE, which prints the message and every *.txt output in $work and
# ends the test.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $1"
    for file in "$work"/*.txt; do
        echo "--- $file"
        cat "$file"
    done
    exit 1
}
