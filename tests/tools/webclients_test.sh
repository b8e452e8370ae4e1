#!/bin/bash
# The web clients against httpmock on 127.0.0.1, through webcheck:
# the URL's port, 404 refused unless accepted, a slow answer timing out with
# the code table's text, the version request, and the social client signing
# in from a stored token, by polling, refused once, posting a multipart
# "image" judged on the whole answer, and sending nothing without settings.
# usage: webclients_test.sh WEBCHECK HTTPMOCK ANSWERS
set -u
webcheck="$1"
httpmock="$2"
answers="$3"
source "$(dirname "$0")/tool_test_common.sh"
# Loopback only: no proxy of the environment in between.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY all_proxy ALL_PROXY

"$httpmock" --answers "$answers" --port-file "$work/port" --log "$work/requests.txt" --delay-ms 4000 \
    > "$work/httpmock.txt" 2>&1 &
mock=$!
trap 'kill $mock 2>/dev/null; wait $mock 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
    [ -s "$work/port" ] && break
    sleep 0.05
done
[ -s "$work/port" ] || fail "httpmock did not start"
port="$(cat "$work/port")"
base="http://127.0.0.1:$port"

expect_line() {   # FILE LINE
    grep -qxF -- "$2" "$1" || fail "$1 lacks the line: $2"
}

# The port of the URL is the one used, whatever the scheme's default.
"$webcheck" post --url "$base/plain" > "$work/post.txt" || fail "post of /plain failed"
expect_line "$work/post.txt" "port $port"
expect_line "$work/post.txt" "text plain answer"

# A 404 fails unless the caller accepts any status.
if "$webcheck" post --url "$base/missing" > "$work/post404.txt"; then fail "a 404 counted as success"; fi
expect_line "$work/post404.txt" "status 404"
expect_line "$work/post404.txt" "text The server has not found anything that matches the requested URI."
"$webcheck" post --url "$base/missing" --accept-any-status > "$work/post404any.txt" || fail "accepted 404 failed"
expect_line "$work/post404any.txt" "text no such page here"

# A slow answer ends at the time-out with the table's text.
if "$webcheck" post --url "$base/slow" --timeout-ms 1000 > "$work/slow.txt"; then fail "a slow answer passed"; fi
expect_line "$work/slow.txt" "code 12002"
expect_line "$work/slow.txt" "text The request has timed out."

# The version request: the service's answer, and a 404 refused by it too.
"$webcheck" update --url "$base/version/RPC2" > "$work/update.txt" || fail "the version request failed"
expect_line "$work/update.txt" "version 1.00.1983"
if "$webcheck" update --url "$base/nothing-here" > "$work/update404.txt"; then fail "update took a 404"; fi
expect_line "$work/update404.txt" "status 404"

# The social client.
printf '[SocialPosting]\nHost=127.0.0.1\nApplicationId=123456789012345\nSecret=0123456789abcdef0123456789abcdef\nGraphHost=127.0.0.1\nDialogHost=127.0.0.1\n' \
    > "$work/settings.ini"
printf 'picture' > "$work/shot.png"

# A stored token: state 3 without the browser, the picture posted.
printf '[FacebookSettings]\nFacebookUid=install-7\nFacebookUserAccessToken=stored-token\n' > "$work/token.ini"
: > "$work/requests.txt"
"$webcheck" social --url "$base/social/token" --settings "$work/settings.ini" --store "$work/token.ini" \
    --image "$work/shot.png" > "$work/social_token.txt" || fail "the stored token did not sign in and post"
expect_line "$work/social_token.txt" "state 3"
expect_line "$work/social_token.txt" "result POSTED"
grep -q "^browser" "$work/social_token.txt" && fail "the browser opened with a stored token"
grep -q "/fbauth/getauth.aspx" "$work/requests.txt" && fail "the code service was asked with a stored token"
grep -q "POST /social/token/graph/1001/photos bytes=[0-9]* parts=access_token,message,image" "$work/requests.txt" \
    || fail "no multipart image upload"
[ "$(stat -c %a "$work/token.ini")" = "600" ] || fail "the token file is not the user's alone"

# The browser sign-in: "-1" twice keeps polling, the code signs in.
: > "$work/requests.txt"
"$webcheck" social --url "$base/social/poll" --settings "$work/settings.ini" --store "$work/poll.ini" \
    > "$work/social_poll.txt" || fail "the polled sign-in did not reach state 3"
expect_line "$work/social_poll.txt" "state 2"
expect_line "$work/social_poll.txt" "state 3"
[ "$(grep -c "^browser /social/poll/dialog/oauth" "$work/social_poll.txt")" = 1 ] || fail "the dialog did not open once"
[ "$(grep -c "/fbauth/getauth.aspx" "$work/requests.txt")" = 3 ] || fail "not three polls"

# "-2": refused once, then no more polling.
: > "$work/requests.txt"
if "$webcheck" social --url "$base/social/refused" --settings "$work/settings.ini" --store "$work/refused.ini" \
    > "$work/social_refused.txt"; then fail "a refused sign-in succeeded"; fi
[ "$(grep -c "^result REFUSED" "$work/social_refused.txt")" = 1 ] || fail "the refusal was not reported once"
[ "$(grep -c "/fbauth/getauth.aspx" "$work/requests.txt")" = 1 ] || fail "polling went on after the refusal"
expect_line "$work/social_refused.txt" "final state 1"

# An upload answer that is not JSON fails the post.
printf '[FacebookSettings]\nFacebookUid=install-7\nFacebookUserAccessToken=stored-token\n' > "$work/notjson.ini"
if "$webcheck" social --url "$base/social/notjson" --settings "$work/settings.ini" --store "$work/notjson.ini" \
    --image "$work/shot.png" > "$work/social_notjson.txt"; then fail "a post without an id succeeded"; fi
expect_line "$work/social_notjson.txt" "result POST_FAILED"

# No settings: signed out, nothing sent.
: > "$work/requests.txt"
if "$webcheck" social --url "$base/social/token" --settings "$work/none.ini" --store "$work/none-state.ini" \
    --image "$work/shot.png" > "$work/social_none.txt"; then fail "signed in without settings"; fi
expect_line "$work/social_none.txt" "configured 0"
expect_line "$work/social_none.txt" "final state 1"
[ -s "$work/requests.txt" ] && fail "requests were sent without settings"

echo "WebClients: all checks passed"
