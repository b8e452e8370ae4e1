// gameserver --port P [--port-file F] [--turn-timeout MS] [--timeout MS]
//            [--name TEXT] [--max-players N] [--log DIR] [--max-anonymous N]
//            [--player-data-timeout MS] [--max-waiting-messages N]
//            [--max-waiting-bytes N]
//
// The game server of online games: the multiplayer engine as a server on
// 127.0.0.1 with the router of CGameServerRouter. Every player's program is a
// connection of it; it passes the game messages on to the players their
// headers name, grants host tokens and answers version pings. Prints
// "listening 127.0.0.1:PORT" once it listens (port 0: any free port, also
// written to --port-file) and one line per routing step; ends cleanly on
// SIGTERM or SIGINT with "server stopped".
//   --turn-timeout MS   a started game's turns end after MS (0: never)
//   --timeout MS        a silent connection counts as lost after MS (30000)
//   --log DIR           the engine's packet log as CSV in DIR
// What a connection may cost before its player data names its player:
//   --max-anonymous N   such connections at once (16); a newcomer beyond
//                       closes the one waiting longest
//   --player-data-timeout MS
//                       it is closed without player data after MS (10000);
//                       a host token no player data took up lapses after MS
//   --max-waiting-messages N
//                       messages held for it (64); more are dropped
//   --max-waiting-bytes N
//                       bytes held for it (65536); more close it
// Exit status: 0 done, 1 the server could not start, 2 a bad command line.

#include "engine/Multiplayer/EngineStartSettings.h"
#include "engine/Multiplayer/MultiplayerEngine.h"
#include "engine/Multiplayer/RakPeerWrapper.h"
#include "game/multiplayer/MultiplayerMessages.h"
#include "tools/common/ToolArguments.h"
#include "tools/gameserver/GameServerRouter.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace
{
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int32_t SERVER_CONNECTIONS = 64;
constexpr int TICK_MS = 20;

std::atomic<bool> s_Stop{false};
std::mutex s_PrintLock;

void OnStopSignal(int)
{
    s_Stop.store(true);
}

// Whole lines, flushed at once: test scripts read the output as it comes.
void PrintLine(const std::string& line)
{
    std::lock_guard<std::mutex> hold(s_PrintLock);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

struct SOptions
{
    int64_t port = -1;
    std::string portFile;
    int64_t timeoutMs = 30000;
    std::string logDir;
    SGameServerSettings settings;
};

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: gameserver: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: gameserver --port P [--port-file F] [--turn-timeout MS] [--timeout MS]\n"
                         "                  [--name TEXT] [--max-players N] [--log DIR]\n"
                         "                  [--max-anonymous N] [--player-data-timeout MS]\n"
                         "                  [--max-waiting-messages N] [--max-waiting-bytes N]\n"
                         "  --max-anonymous N         connections without player data at once (16)\n"
                         "  --player-data-timeout MS  such a connection is closed after MS (10000)\n"
                         "  --max-waiting-messages N  messages held before the player data (64)\n"
                         "  --max-waiting-bytes N     bytes held before the player data (65536)\n");
    return EXIT_USAGE;
}

// 0 when parsed, else the exit status of a bad command line.
int ParseOptions(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc) {
            return Usage(name + " takes a value");
        }
        const char* value = argv[++i];
        int64_t number = 0;
        if (name == "--port") {
            if (!ParseToolNumber(value, 0, 65535, options.port)) {
                return Usage(std::string("--port takes 0..65535, not '") + value + "'");
            }
        } else if (name == "--port-file") {
            options.portFile = value;
        } else if (name == "--turn-timeout") {
            if (!ParseToolNumber(value, 0, 86400000, number)) {
                return Usage(std::string("--turn-timeout takes 0..86400000, not '") + value + "'");
            }
            options.settings.turnTimeoutMs = uint32_t(number);
        } else if (name == "--timeout") {
            if (!ParseToolNumber(value, 100, 600000, options.timeoutMs)) {
                return Usage(std::string("--timeout takes 100..600000, not '") + value + "'");
            }
        } else if (name == "--name") {
            if (std::string(value).find('?') != std::string::npos) {
                return Usage("--name may not hold '?'");
            }
            options.settings.name = value;
        } else if (name == "--max-players") {
            if (!ParseToolNumber(value, 1, SERVER_CONNECTIONS, number)) {
                return Usage(std::string("--max-players takes 1..64, not '") + value + "'");
            }
            options.settings.maxPlayers = int32_t(number);
        } else if (name == "--max-anonymous") {
            if (!ParseToolNumber(value, 1, SERVER_CONNECTIONS, number)) {
                return Usage(std::string("--max-anonymous takes 1..64, not '") + value + "'");
            }
            options.settings.maxAnonymous = uint32_t(number);
        } else if (name == "--player-data-timeout") {
            if (!ParseToolNumber(value, 100, 600000, number)) {
                return Usage(std::string("--player-data-timeout takes 100..600000, not '") + value + "'");
            }
            options.settings.playerDataTimeoutMs = uint32_t(number);
        } else if (name == "--max-waiting-messages") {
            if (!ParseToolNumber(value, 0, 65536, number)) {
                return Usage(std::string("--max-waiting-messages takes 0..65536, not '") + value + "'");
            }
            options.settings.maxWaitingMessages = uint32_t(number);
        } else if (name == "--max-waiting-bytes") {
            if (!ParseToolNumber(value, 0, 67108864, number)) {
                return Usage(std::string("--max-waiting-bytes takes 0..67108864, not '") + value + "'");
            }
            options.settings.maxWaitingBytes = uint32_t(number);
        } else if (name == "--log") {
            options.logDir = value;
        } else {
            return Usage("unknown option '" + name + "'");
        }
    }
    if (options.port < 0) {
        return Usage("--port is required");
    }
    return 0;
}

// Written under a temporary name, then renamed: a script polling for the
// file never reads half a number.
bool WritePortFile(const std::string& path, uint16_t port)
{
    const std::string partPath = path + ".part";
    FILE* file = std::fopen(partPath.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    std::fprintf(file, "%u\n", unsigned(port));
    std::fclose(file);
    std::error_code error;
    std::filesystem::rename(partPath, path, error);
    return !error;
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (const int status = ParseOptions(argc, argv, options); status != 0) {
        return status;
    }
    if (!options.logDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.logDir, error);
        if (error) {
            std::fprintf(stderr, "ERROR: gameserver: cannot make the log folder %s\n", options.logDir.c_str());
            return EXIT_FAILED;
        }
    }
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    CMultiplayerEngine engine;
    engine.SetName("GameServer");
    engine.SetExtendedMessageNamer(GetMPMessageKindName);
    if (!options.logDir.empty()) {
        engine.SetPacketLogging(1, options.logDir.c_str());
    }
    CGameServerRouter router(engine, options.settings);
    router.SetLineSink(PrintLine);
    engine.SetPacketHelper(&router);
    engine.EnableReceiveThread(1);

    SEngineStartSettings settings;
    settings.mode = MP_ENGINE_SERVER;
    settings.maxConnections = SERVER_CONNECTIONS;
    settings.localPorts.push_back(int32_t(options.port));
    if (engine.Startup(&settings) == 0 || engine.GetPeer() == nullptr) {
        std::fprintf(stderr, "ERROR: gameserver: the server did not start on port %lld\n",
                     static_cast<long long>(options.port));
        return EXIT_FAILED;
    }
    engine.GetPeer()->SetTimeoutTime(uint32_t(options.timeoutMs), UNASSIGNED_SYSTEM_ADDRESS);
    const uint16_t port = engine.GetOwnLocalAddress().port;
    PrintLine("listening 127.0.0.1:" + std::to_string(port));
    if (!options.portFile.empty() && !WritePortFile(options.portFile, port)) {
        std::fprintf(stderr, "ERROR: gameserver: cannot write the port file %s\n", options.portFile.c_str());
        engine.Shutdown(1);
        return EXIT_FAILED;
    }
    while (!s_Stop.load()) {
        router.Tick(GetNetTimeMs());
        std::this_thread::sleep_for(std::chrono::milliseconds(TICK_MS));
    }
    // After the shut-down the engine thread runs no pass, so the router is
    // never called again.
    engine.Shutdown(1);
    engine.SetPacketHelper(nullptr);
    PrintLine("server stopped");
    return 0;
}
