#!/bin/bash
# The web clients over TLS against httpmock on 127.0.0.1, with a self-signed
# certificate made here for this run (no key is kept anywhere): the poster,
# the version request and the social client's upload refuse the unknown
# certificate with the code table's text and connect once the test's
# authority file (SUNDERMOOR_TEST_CA_FILE) names it; the host name is still
# checked with it, and a server that offers only TLS 1.1 is refused even by
# a library configured to allow it, so the refusal is the clients' own.
# Exits 77 (skipped) without openssl or a mock built with TLS.
# usage: webclients_tls_test.sh WEBCHECK HTTPMOCK ANSWERS
set -u
webcheck="$1"
httpmock="$2"
answers="$3"
source "$(dirname "$0")/tool_test_common.sh"
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY SUNDERMOOR_TEST_CA_FILE

command -v openssl > /dev/null || { echo "SKIP: no openssl to make the test certificate"; exit 77; }

# NAME SUBJECT_ALT_NAME: NAME.crt and NAME.key, a P-256 key valid for a day.
make_certificate() {
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
        -subj "/CN=$1" -addext "subjectAltName=$2" -keyout "$work/$1.key" -out "$work/$1.crt" \
        > "$work/openssl_$1.txt" 2>&1 || fail "openssl could not make the $1 certificate"
}
make_certificate loopback "IP:127.0.0.1"
make_certificate elsewhere "DNS:elsewhere.invalid"

mocks=()
trap 'for pid in "${mocks[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
# NAME CERTIFICATE [MORE ARGUMENTS]: a mock whose port lands in $port.
start_mock() {
    local name="$1" certificate="$2"
    shift 2
    "$httpmock" --answers "$answers" --port-file "$work/$name.port" --log "$work/${name}_requests.txt" \
        --tls-cert "$work/$certificate.crt" --tls-key "$work/$certificate.key" "$@" > "$work/mock_$name.txt" 2>&1 &
    local pid=$!
    mocks+=("$pid")
    for _ in $(seq 1 200); do
        [ -s "$work/$name.port" ] && break
        if ! kill -0 "$pid" 2>/dev/null; then
            grep -q "built without TLS" "$work/mock_$name.txt" && { echo "SKIP: httpmock has no TLS"; exit 77; }
            fail "httpmock $name ended at its start"
        fi
        sleep 0.05
    done
    [ -s "$work/$name.port" ] || fail "httpmock $name did not start"
    port="$(cat "$work/$name.port")"
}

expect_line() {   # FILE LINE
    grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"
}
refused_text="text One or more errors were found in the Secure Sockets Layer (SSL) certificate sent by the server."
# FILE: the client refused the connection with the secure-failure code and its text.
expect_refused() {
    expect_line "$1" "code 12175"
    expect_line "$1" "$refused_text"
}

start_mock good loopback
good="https://127.0.0.1:$port"

# Without the test's authority the self-signed certificate is refused at the
# handshake: no request reaches the mock.
if "$webcheck" post --url "$good/plain" > "$work/post_unknown.txt"; then fail "an unknown certificate was taken"; fi
expect_refused "$work/post_unknown.txt"
if "$webcheck" update --url "$good/version/RPC2" > "$work/update_unknown.txt"; then
    fail "the version request took an unknown certificate"
fi
expect_refused "$work/update_unknown.txt"
grep -q "TLS handshake failed" "$work/good_requests.txt" || fail "the mock saw no refused handshake"
grep -q "^POST" "$work/good_requests.txt" && fail "a request was sent over an unverified connection"

# With it both clients connect, and the social client's multipart upload
# goes over TLS as well.
export SUNDERMOOR_TEST_CA_FILE="$work/loopback.crt"
"$webcheck" post --url "$good/plain" > "$work/post_trusted.txt" || fail "the trusted certificate was refused"
expect_line "$work/post_trusted.txt" "port $port"
expect_line "$work/post_trusted.txt" "text plain answer"
"$webcheck" update --url "$good/version/RPC2" > "$work/update_trusted.txt" || fail "the version request failed"
expect_line "$work/update_trusted.txt" "version 1.00.1983"
printf '[SocialPosting]\nHost=127.0.0.1\nApplicationId=123456789012345\nSecret=0123456789abcdef0123456789abcdef\nGraphHost=127.0.0.1\nDialogHost=127.0.0.1\n' \
    > "$work/settings.ini"
printf '[FacebookSettings]\nFacebookUid=install-7\nFacebookUserAccessToken=stored-token\n' > "$work/token.ini"
printf 'picture' > "$work/shot.png"
"$webcheck" social --url "$good/social/token" --settings "$work/settings.ini" --store "$work/token.ini" \
    --image "$work/shot.png" > "$work/social_trusted.txt" || fail "the upload over TLS did not post"
expect_line "$work/social_trusted.txt" "result POSTED"
grep -q "POST /social/token/graph/1001/photos bytes=[0-9]* parts=access_token,message,image" \
    "$work/good_requests.txt" || fail "no multipart upload over TLS"

# The authority does not stand in for the host name: a certificate it signs
# for another name is refused.
start_mock wrong_host elsewhere
export SUNDERMOOR_TEST_CA_FILE="$work/elsewhere.crt"
if "$webcheck" post --url "https://127.0.0.1:$port/plain" > "$work/post_wrong_host.txt"; then
    fail "a certificate for another host was taken"
fi
expect_refused "$work/post_wrong_host.txt"

# A library set to allow TLS 1.1 (as some systems are) still does not carry
# the clients below 1.2. openssl's own client, under that setting, shows the
# mock really offers 1.1.
printf 'openssl_conf = init\n[init]\nssl_conf = ssl\n[ssl]\nsystem_default = loose\n[loose]\nMinProtocol = TLSv1\nCipherString = DEFAULT@SECLEVEL=0\n' \
    > "$work/loose.cnf"
start_mock old loopback --tls-max 1.1
OPENSSL_CONF="$work/loose.cnf" openssl s_client -connect "127.0.0.1:$port" -tls1_1 -brief < /dev/null \
    > "$work/s_client_old.txt" 2>&1 || fail "the mock offered no TLS 1.1: the check below would show nothing"
export SUNDERMOOR_TEST_CA_FILE="$work/loopback.crt"
if OPENSSL_CONF="$work/loose.cnf" "$webcheck" post --url "https://127.0.0.1:$port/plain" > "$work/post_old.txt"; then
    fail "TLS 1.1 was taken"
fi
expect_refused "$work/post_old.txt"
grep -q "^POST" "$work/old_requests.txt" && fail "a request was sent over TLS 1.1"

echo "WebClientsTls: all checks passed"
