#!/bin/bash
# UPnP against netcheck's stand-in gateway on 127.0.0.1: for each sample
# description a gateway answers the search on its UDP port and serves the
# description and the mapping answer over HTTP; a second netcheck searches
# it (the SSDP target set to the gateway), resolves the control URL and asks
# for a port mapping. The search and the AddPortMapping request must be the
# expected bytes; a gateway that answers without "200 OK" must fail the
# mapping with its description and protocol; hostile descriptions fail
# cleanly or, when merely large, still map.
#   netcheck_gateway_test.sh <netcheck>
set -u
netcheck="$1"
source "$(dirname "$0")/tool_test_common.sh"
source "$(dirname "$0")/netcheck_net_common.sh"
data="$(cd "$(dirname "$0")/../engine/Multiplayer/data" && pwd)"

# start_gateway NAME DESCRIPTION MAPPING_ANSWER: a gateway whose UDP port
# lands in $port and HTTP port in $http.
start_gateway() {
    local name="$1"
    start_role "$name" --role gateway --port 0 --port-file "$work/$name.port" \
        --description "$data/$2" --ssdp-answer "$data/ssdp_answer.http" --mapping-answer "$data/$3" \
        --save-search "$work/$name.search" --save-request "$work/$name.request"
    wait_port "$name"
    http="$(sed -n 's/^http 127.0.0.1:\([0-9]*\)$/\1/p' "$work/$name.txt")"
    [ -n "$http" ] || fail "$name printed no HTTP port"
}

# map NAME GATEWAY_PORT [OPTIONS]: the mapping run, its output in NAME.txt;
# sets $status.
map() {
    local name="$1" target="$2"
    shift 2
    "$netcheck" --role gateway --mode map --connect "127.0.0.1:$target" --debug-log "$work/$name.log" \
        --external-port 7112 --internal-port 6112 "$@" >"$work/$name.txt" 2>&1
    status=$?
}

expect_line() {
    grep -qxF -- "$2" "$work/$1.txt" || fail "$1 did not print '$2'"
}

# A relative control URL behind URLBase; the exchange byte for byte.
start_gateway urlbase gateway_wanip_urlbase.xml answer_mapping_ok.http
map urlbase_map "$port"
[ $status -eq 0 ] || fail "the mapping through URLBase failed"
expect_line urlbase_map "service urn:schemas-upnp-org:service:WANIPConnection:1"
expect_line urlbase_map "control http://127.0.0.1:$http/igd/ctl/ip"
expect_line urlbase_map "mapped 7112/UDP"
cmp -s "$work/urlbase.search" "$data/ssdp_search_expected.http" || fail "the search is not the expected 99 bytes"
sed "s/@PORT@/$http/" "$data/addportmapping_request_expected.http" >"$work/request_expected"
cmp "$work/urlbase.request" "$work/request_expected" || fail "the AddPortMapping request differs from the expected bytes"

# Without URLBase the base is the description URL's host; an absolute
# control URL of a PPP-only gateway is used unchanged.
start_gateway relative gateway_relative_no_urlbase.xml answer_mapping_ok.http
map relative_map "$port"
[ $status -eq 0 ] || fail "the mapping without URLBase failed"
expect_line relative_map "control http://127.0.0.1:$http/ctl/ip"
expect_line relative "post /ctl/ip"
start_gateway ppp gateway_ppp_only.xml answer_mapping_ok.http
map ppp_map "$port"
[ $status -eq 0 ] || fail "the mapping through the PPP service failed"
expect_line ppp_map "service urn:schemas-upnp-org:service:WANPPPConnection:1"
expect_line ppp_map "control http://127.0.0.1:$http/ctl/ppp"
expect_line ppp "post /ctl/ppp"

# An answer without "200 OK" fails the mapping, printed and logged.
start_gateway refused gateway_wanip_urlbase.xml answer_mapping_refused.http
map refused_map "$port" --mapping-name "Marsh Duel" --protocol TCP
[ $status -eq 1 ] || fail "a refused mapping ended with status $status"
expect_line refused_map "ERROR: Fail to add port mapping (Marsh Duel/TCP)"
grep -qF "Fail to add port mapping (Marsh Duel/TCP)" "$work/refused_map.log" || fail "the refusal was not logged"

# 200 KB of description still maps; nesting past the reader's limit fails
# the discovery without harm.
start_gateway large hostile_large.xml answer_mapping_ok.http
map large_map "$port"
[ $status -eq 0 ] || fail "the mapping through a 200 KB description failed"
expect_line large_map "control http://127.0.0.1:$http/ctl/ip"
start_gateway deep hostile_deep_nesting.xml answer_mapping_ok.http
map deep_map "$port" --attempts 2
[ $status -eq 1 ] || fail "a too deep description ended with status $status"
expect_line deep_map "ERROR: Fail to find an UPNP NAT."
expect_line deep "get /rootDesc.xml"
grep -q "^post " "$work/deep.txt" && fail "a mapping was asked of a gateway whose description was refused"

for name in urlbase relative ppp refused large deep; do
    kill -TERM "${role_pids[$name]}"
    wait_exit "$name" 20
done
echo "UpnpGateway: search and mapping request as expected, URLs resolved, refusal and hostile descriptions handled"
