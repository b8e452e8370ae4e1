// onlineservice --accounts FILE --key-file FILE [--port N] [--port-file FILE]
//               [--game-server HOST:PORT] [--uploads DIR] [limits: see PrintUsage]
//
// The local online service the game's online library talks to on 127.0.0.1
// (platform/online/PROTOCOL.md): log-in, online games with their players
// and properties, matchmaking, chat, saved games, achievements, downloads
// and crash uploads. Prints "listening 127.0.0.1:PORT" once it listens and a
// line per log-in, game and match; runs until SIGINT or SIGTERM. What one
// client may cost it is bounded (SServiceLimits), each bound an option.
// Exit status: 0 stopped by a signal, 2 a bad command line or input file.

#include "tools/common/ToolArguments.h"
#include "tools/onlineservice/ServiceServer.h"
#include "tools/onlineservice/ServiceState.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// main also returns this when the server does not start or the port file cannot be written, so the
// status alone does not tell these from a bad command line.
constexpr int EXIT_USAGE = 2;

// ParseOptions fills this and main reads it. A default here holds for an option that is not given;
// accountsFile and keyFile have none, and ParseOptions refuses to go on while either is empty.
struct SServiceOptions
{
    // 0 asks for any free port, so after the start the number to tell others is server.GetPort(),
    // not this.
    uint16_t port = 0;
    // Empty: no port file is written.
    std::string portFile;
    std::string accountsFile;
    std::string keyFile;
    std::string gameServerHost = "127.0.0.1";
    uint32_t gameServerPort = 6112;
    std::string uploads;
    SServiceLimits limits;
};

// Goes to stdout for --help and to stderr after an error. The defaults in the text are typed by
// hand, so a default changed in the code has to be changed here too.
void PrintUsage(FILE* stream)
{
    std::fprintf(stream,
                 "usage: onlineservice --accounts FILE --key-file FILE [options]\n"
                 "  --accounts FILE       users, listed games, matchmaking answers (JSON)\n"
                 "  --key-file FILE       INI with [Online] ServiceKey=...: the key clients must give\n"
                 "  --port N              the local port (default 0: any free port)\n"
                 "  --port-file FILE      write the bound port into FILE once listening\n"
                 "  --game-server H:P     the game server every game names (default 127.0.0.1:6112)\n"
                 "  --uploads DIR         where crash uploads go (default a new temporary folder)\n"
                 "limits (a client past one gets a refusal and is disconnected with a WARNING line):\n"
                 "  --max-hello-line N    bytes of a line before Hello, newline included (default 4096)\n"
                 "  --max-line N          bytes of a line after Hello (default 16777216: a saved game's)\n"
                 "  --max-depth N         arrays and objects inside one another in a line (default 32)\n"
                 "  --max-values N        brackets and commas outside texts in a line (default 4096)\n"
                 "  --max-calls-before-login N  lines before a log-in, Hello included (default 64)\n"
                 "  --hello-seconds N     time from connecting to a Hello (default 10)\n"
                 "  --max-connections N   connections at once (default 256)\n"
                 "  --max-unauthenticated N  connections at once that have not logged in (default 32);\n"
                 "                        at the bound the one that said Hello longest ago is closed\n"
                 "  --outbox-bytes N      bytes waiting to be sent to one client, at least --max-line\n"
                 "                        (default 33554432); past it the client is dropped\n"
                 "  --send-seconds N      a client that does not take what is queued for it within this\n"
                 "                        long is dropped (default 30)\n");
}

// Returns the exit status, so a parser can report a problem and leave in one statement.
int Usage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: onlineservice: %s\n", problem.c_str());
    PrintUsage(stderr);
    return EXIT_USAGE;
}

// "--name N" with N within [low, high]; else a usage status.
template <typename TNumber>
int ReadLimit(const std::string& argument, const std::string& value, int64_t low, int64_t high, TNumber& target)
{
    int64_t number = 0;
    if (!ParseToolNumber(value.c_str(), low, high, number)) {
        return Usage(argument + " takes " + std::to_string(low) + ".." + std::to_string(high) + ", not '" + value +
                     "'");
    }
    // The cast does not check anything itself: low and high must both fit the target's type. A
    // bound of MAX_BYTES, for one, needs a field wider than 32 bits.
    target = TNumber(number);
    return 0;
}

// The limit options; 0 when the argument is none of them (*taken false).
int ReadLimitOption(const std::string& argument, const std::string& value, SServiceLimits& limits, bool* taken)
{
    // 4294967296. The cast comes before the shift because shifting a 32-bit int by 32 is
    // undefined.
    constexpr int64_t MAX_BYTES = int64_t(1) << 32;
    *taken = true;
    if (argument == "--max-hello-line") {
        return ReadLimit(argument, value, 256, MAX_BYTES, limits.maxHelloLineBytes);
    }
    if (argument == "--max-line") {
        return ReadLimit(argument, value, 1024, MAX_BYTES, limits.maxLineBytes);
    }
    if (argument == "--max-depth") {
        return ReadLimit(argument, value, 4, 1000, limits.maxDepth);
    }
    if (argument == "--max-values") {
        return ReadLimit(argument, value, 64, 100000000, limits.maxValues);
    }
    if (argument == "--max-calls-before-login") {
        return ReadLimit(argument, value, 2, 100000000, limits.maxCallsBeforeLogin);
    }
    if (argument == "--hello-seconds") {
        return ReadLimit(argument, value, 1, 86400, limits.helloSeconds);
    }
    if (argument == "--max-connections") {
        return ReadLimit(argument, value, 1, 10000, limits.maxConnections);
    }
    if (argument == "--max-unauthenticated") {
        return ReadLimit(argument, value, 1, 10000, limits.maxUnauthenticated);
    }
    if (argument == "--outbox-bytes") {
        return ReadLimit(argument, value, 1024, MAX_BYTES, limits.outboxBytes);
    }
    if (argument == "--send-seconds") {
        return ReadLimit(argument, value, 1, 86400, limits.sendSeconds);
    }
    *taken = false;
    // This 0 means nothing by itself: the caller has to look at taken before the status.
    return 0;
}

// Reads in binary, so line ends arrive as they are in the file and ReadServiceKey has to strip a
// '\r' itself. The old content of text is replaced, which lets main use one string for both files.
bool ReadWholeFile(const std::string& path, std::string* text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    std::ostringstream buffer;
    buffer << file.rdbuf();
    *text = buffer.str();
    return bool(file) || file.eof();
}

// "ServiceKey" of section "Online"; empty when there is none.
std::string ReadServiceKey(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    bool inOnline = false;
    while (std::getline(lines, line)) {
        // Without this a file with "\r\n" line ends would give "[Online]\r", which matches no
        // section, and a key with '\r' at its end. Spaces at the end of a key are lost as well.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            // Any other section header switches this off again, so a ServiceKey of another section
            // is not taken. The match is exact: "[online]" does not count.
            inOnline = line == "[Online]";
        } else if (inOnline && line.rfind("ServiceKey=", 0) == 0) {
            // 11 is the length of "ServiceKey=", so "ServiceKey=abc" gives "abc". The first such
            // line wins, and "ServiceKey = abc" with spaces is not recognised. An empty value
            // looks the same as no key, and main refuses both.
            return line.substr(11);
        }
    }
    return std::string();
}

bool WritePortFile(const std::string& path, uint16_t port)
{
    // Written whole, then renamed: a test never reads half a number.
    const std::string partPath = path + ".part";
    {
        // The inner block closes the stream, and so flushes it, before the rename. Renamed
        // earlier, the final name could show up with no number in it yet.
        std::ofstream file(partPath);
        file << port << "\n";
        if (!file) {
            return false;
        }
    }
    std::error_code error;
    // The overload with an error code reports a failure through the return value instead of
    // throwing out of main. The part file lies beside the target, so the rename stays within one
    // folder.
    std::filesystem::rename(partPath, path, error);
    return !error;
}

// Returns 0 to go on or the status to exit with. Options come as pairs of name and value, and a
// repeated one overwrites the earlier value. The rules between options are checked after the loop,
// so their order on the command line does not matter.
int ParseOptions(int argc, char** argv, SServiceOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Comes before the pair check because --help has no value. It ends the process here, so
        // main never sees it.
        if (argument == "--help") {
            PrintUsage(stdout);
            std::exit(0);
        }
        // An option at the very end without its value, such as a lone "--port", is refused here
        // too.
        if (i + 1 >= argc || argument.rfind("--", 0) != 0) {
            return Usage("unexpected argument '" + argument + "'");
        }
        // Whatever follows is the value, even if it looks like an option: "--port-file --port"
        // names a file "--port".
        const std::string value = argv[++i];
        int64_t number = 0;
        bool taken = false;
        // The branch is chosen by taken, not by status: a limit read without trouble has status 0
        // and must still end the chain here, or it would be reported as an unknown option.
        if (const int status = ReadLimitOption(argument, value, options.limits, &taken); taken) {
            if (status != 0) {
                return status;
            }
        } else if (argument == "--port") {
            if (!ParseToolNumber(value.c_str(), 0, 65535, number)) {
                return Usage("--port takes 0..65535, not '" + value + "'");
            }
            options.port = uint16_t(number);
        } else if (argument == "--port-file") {
            options.portFile = value;
        } else if (argument == "--accounts") {
            options.accountsFile = value;
        } else if (argument == "--key-file") {
            options.keyFile = value;
        } else if (argument == "--uploads") {
            options.uploads = value;
        } else if (argument == "--game-server") {
            // The last colon splits, so "localhost:6112" gives "localhost" and 6112, and a host
            // may itself hold colons. ":6112" is refused for its empty host. The test for npos
            // must stay ahead of the parse, which computes its start from colon.
            const size_t colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 ||
                !ParseToolNumber(value.c_str() + colon + 1, 1, 65535, number)) {
                return Usage("--game-server takes HOST:PORT, not '" + value + "'");
            }
            options.gameServerHost = value.substr(0, colon);
            options.gameServerPort = uint32_t(number);
        } else {
            return Usage("unknown option '" + argument + "'");
        }
    }
    // An option given with an empty value counts as missing.
    if (options.accountsFile.empty() || options.keyFile.empty()) {
        return Usage("--accounts and --key-file are required");
    }
    const SServiceLimits& limits = options.limits;
    if (limits.maxHelloLineBytes > limits.maxLineBytes) {
        return Usage("--max-hello-line is more than --max-line");
    }
    // A reply as long as a line must fit, or a saved game would drop its client.
    if (limits.outboxBytes < limits.maxLineBytes) {
        return Usage("--outbox-bytes is less than --max-line");
    }
    // Lowering only --max-connections to 10 fails here while the other bound keeps its default of
    // 32.
    if (limits.maxUnauthenticated > limits.maxConnections) {
        return Usage("--max-unauthenticated is more than --max-connections");
    }
    return 0;
}
} // namespace

// The order matters: the input files are read before anything listens, the signals are blocked
// before the server starts, and the port is announced only once it is bound.
int main(int argc, char** argv)
{
    SServiceOptions options;
    if (const int status = ParseOptions(argc, argv, options); status != 0) {
        return status;
    }
    CServiceState state;
    state.SetLogging(true);
    std::string text;
    std::string error;
    if (!ReadWholeFile(options.accountsFile, &text)) {
        std::fprintf(stderr, "ERROR: onlineservice: cannot read the accounts file %s\n",
                     options.accountsFile.c_str());
        return EXIT_USAGE;
    }
    if (!state.LoadAccounts(text, &error)) {
        std::fprintf(stderr, "ERROR: onlineservice: the accounts file %s is not usable: %s\n",
                     options.accountsFile.c_str(), error.c_str());
        return EXIT_USAGE;
    }
    if (!ReadWholeFile(options.keyFile, &text)) {
        std::fprintf(stderr, "ERROR: onlineservice: cannot read the key file %s\n", options.keyFile.c_str());
        return EXIT_USAGE;
    }
    const std::string key = ReadServiceKey(text);
    if (key.empty()) {
        // The key itself is never printed, only where it was looked for.
        std::fprintf(stderr, "ERROR: onlineservice: the key file %s has no [Online] ServiceKey\n",
                     options.keyFile.c_str());
        return EXIT_USAGE;
    }
    state.SetKey(key);
    state.SetGameServer(options.gameServerHost, options.gameServerPort);
    state.SetUploadFolder(options.uploads);

    // The signals are taken by sigwait below, so every thread blocks them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the thread that makes it, so this must come before the
    // server starts. In a thread with SIGTERM unblocked the default action would end the process
    // without server.Stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Declared after state, so it is destroyed first and state outlives it.
    COnlineServiceServer server(state, options.limits);
    if (!server.Start(options.port)) {
        return EXIT_USAGE;
    }
    // Written before the line on stdout, so whoever waits for that line finds the port file
    // complete.
    if (!options.portFile.empty() && !WritePortFile(options.portFile, server.GetPort())) {
        std::fprintf(stderr, "ERROR: onlineservice: cannot write the port file %s\n",
                     options.portFile.c_str());
        return EXIT_USAGE;
    }
    std::printf("listening 127.0.0.1:%u\n", unsigned(server.GetPort()));
    // Stdout into a pipe is buffered in blocks; without the flush the line would stay in the
    // buffer while main waits below.
    std::fflush(stdout);
    int signal = 0;
    // A signal that came after the mask was set is still pending, so it is not lost and this
    // returns at once.
    sigwait(&stopSignals, &signal);
    server.Stop();
    std::printf("stopped\n");
    return 0;
}
