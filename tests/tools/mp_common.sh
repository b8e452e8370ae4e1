# Sourced by the online games' tests (mp_game_test.sh, mp_lobby_test.sh)
# after tool_test_common.sh and proc_common.sh, with $service, $server,
# $shellplay, $data and $tests set: the local online service and the game
# server on 127.0.0.1, and the players' shellplays.
#   mp_start_services       the game server, then the service naming it;
#                           sets $service_port and $key
#   make_user NAME SOVEREIGN  a player's folder: the test's preferences, the
#                           sovereign, the service key
#   play NAME SCRIPT        shellplay SCRIPT (of tests/tools) for the player
export SUNDERMOOR_HEADLESS=1
export XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR"

mp_start_services() {
    # A key of this run only: the repository holds none.
    key="key-$RANDOM$RANDOM$RANDOM"
    printf '[Online]\nServiceKey=%s\n' "$key" >"$work/key.ini"
    # The game server drops a silent player after 3 s (and lets a host
    # token lapse as soon), stretched as the waits are where the players
    # run sanitized and so slower.
    start_proc server "$server" --port 0 --port-file "$work/server.port" --timeout $((3000 * proc_wait_factor))
    wait_port server
    local server_port=$port
    start_proc service "$service" --port 0 --port-file "$work/service.port" \
        --accounts "$tests/tools/onlineservice_accounts.json" --key-file "$work/key.ini" \
        --game-server "127.0.0.1:$server_port"
    wait_port service
    service_port=$port
}

make_user() {
    mkdir -p "$work/$1"
    { cat "$tests/tools/mp_prefs.ini"; printf '\n[RaceSetup]\nLastSovereign=%s\n\n[Online]\nServiceKey=%s\n' "$2" "$key"; } \
        >"$work/$1/Prefs.ini"
}

# The display driver's threads keep a few bytes the leak tracer would blame
# on the games; the service and the game server keep their leak checks.
play_asan="${ASAN_OPTIONS:-}"
[ -n "$play_asan" ] && play_asan="$play_asan:detect_leaks=0"
play() {
    ASAN_OPTIONS="$play_asan" start_proc "$1" "$shellplay" "$tests/tools/$2" --install "$data" --user "$work/$1" \
        --service "127.0.0.1:$service_port" --seed 7 --instant-battles
}
