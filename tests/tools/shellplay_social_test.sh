#!/bin/bash
# The shell's snapshot for a social post, for real: shellplay plays
# shellplay_social.txt on a quick start with social posting set up against
# httpmock over TLS (a certificate made for this run, trusted through the
# test's authority file) and a stored token. The online game list screen is
# drawn into the user folder's facebook_0.png, which matches its reference,
# the post window is offered it, and its Post uploads that very file: the
# mock receives a multipart "image" at least as large as the PNG.
# With SUNDERMOOR_RECORD_PNG=1 the picture drawn becomes the reference.
# Another script (shellplay_social_gfxthread.txt: the same with -GFXTHREAD)
# must draw the same picture; only the default script's run records it.
# Exits 77 (skipped) without openssl or a mock built with TLS.
# Usage: shellplay_social_test.sh SHELLPLAY HTTPMOCK PNGCOMPARE DATA SOURCE_TESTS [SCRIPT]
set -u
shellplay=$1
httpmock=$2
compare=$3
data=$4
tests=$5
script=${6:-$tests/tools/shellplay_social.txt}
reference=$tests/tools/reference/shellplay/social_snapshot.png
source "$(dirname "$0")/../program/program_test_common.sh"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
fi

command -v openssl > /dev/null || { echo "SKIP: no openssl to make the test certificate"; exit 77; }
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1" -keyout "$work/mock.key" -out "$work/mock.crt" > "$work/openssl.txt" 2>&1 ||
    { cat "$work/openssl.txt"; echo "FAIL: openssl could not make the certificate"; exit 1; }

# The Graph interface's answers: the application token, the user's id and
# the photo upload; the stored token needs nothing else.
"$httpmock" --answers "$tests/tools/httpmock/social/token/graph" --port-file "$work/port" \
    --log "$work/requests.txt" --tls-cert "$work/mock.crt" --tls-key "$work/mock.key" > "$work/mock.txt" 2>&1 &
mock=$!
for _ in $(seq 1 200); do
    [ -s "$work/port" ] && break
    if ! kill -0 "$mock" 2>/dev/null; then
        grep -q "built without TLS" "$work/mock.txt" && { echo "SKIP: httpmock has no TLS"; exit 77; }
        cat "$work/mock.txt"
        echo "FAIL: httpmock ended at its start"
        exit 1
    fi
    sleep 0.05
done
[ -s "$work/port" ] || { echo "FAIL: httpmock did not start"; exit 1; }
host="127.0.0.1:$(cat "$work/port")"

user=$work/user
mkdir -p "$user"
printf '[SocialPosting]\nHost=%s\nApplicationId=123456789012345\nSecret=0123456789abcdef0123456789abcdef\nGraphHost=%s\nDialogHost=%s\n' \
    "$host" "$host" "$host" > "$user/SocialPosting.ini"
printf '[FacebookSettings]\nFacebookUid=install-7\nFacebookUserAccessToken=stored-token\n' \
    > "$user/SocialPostingState.ini"
chmod 600 "$user/SocialPosting.ini" "$user/SocialPostingState.ini"
export SUNDERMOOR_TEST_CA_FILE="$work/mock.crt"

"$shellplay" "$script" --install "$data" --user "$user" --seed 3 > "$work/out.txt" 2>&1
status=$?
grep -v "^ALSA\|^AL lib" "$work/out.txt"
[ "$status" -eq 0 ] || fail "shellplay exited with $status"
grep -q "^PASS: 0 failed" "$work/out.txt" || fail "the script did not pass"
shot=$user/facebook_0.png
grep -qF "socialsnapshot $shot 1024x768 offered" "$work/out.txt" || fail "the post window was not offered $shot"
grep -qF "socialpost posted $shot" "$work/out.txt" || fail "the post window did not post $shot"
grep -q "^SnapshotCount=1" "$user/Prefs.ini" || fail "the snapshot counter is not 1"
upload=$(grep "^POST /1001/photos " "$work/requests.txt")
echo "$upload" | grep -q "parts=access_token,message,image$" || fail "no multipart image upload: $upload"
bytes=$(echo "$upload" | sed -n 's/.* bytes=\([0-9]*\) .*/\1/p')
[ -n "$bytes" ] && [ -s "$shot" ] && [ "$bytes" -ge "$(stat -c %s "$shot")" ] ||
    fail "the upload of ${bytes:-no} bytes cannot hold the $(stat -c %s "$shot" 2>/dev/null) bytes of the snapshot"
kill "$mock" 2>/dev/null
wait "$mock" 2>/dev/null

# Only the main-thread run records: the other is held to its picture.
if [ "${SUNDERMOOR_RECORD_PNG:-0}" = "1" ] && [ "$script" = "$tests/tools/shellplay_social.txt" ]; then
    mkdir -p "$(dirname "$reference")"
    cp "$shot" "$reference"
    echo "recorded $reference: look at it before committing"
    exit $((failures > 0))
fi
"$compare" "$shot" "$reference" || fail "the snapshot differs from its reference"
[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
