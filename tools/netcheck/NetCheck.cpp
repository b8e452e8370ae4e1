// netcheck --role ROLE [--port N] [--connect HOST:PORT]... [--script FILE] [--log DIR]
//          [--drop PERCENT] [--block PORT]... [--timeout MS] [--clock-scale N]
//          [--port-file FILE] [--NAME VALUE]...
//
// Runs the multiplayer engine in one of its modes on 127.0.0.1 with the real
// transport, socket layer and plug-ins installed, and prints plain lines a
// test script can match ("listening 127.0.0.1:PORT", "digest ..."). Several
// netcheck processes together make a server and its clients, a proxy
// coordinator with proxy servers, or a listing server with its clients.
// Exit status: 0 done, 1 a check failed on the way, 2 a bad command line.

#include "tools/common/ToolArguments.h"
#include "tools/netcheck/NetCheckOptions.h"
#include "tools/netcheck/NetCheckRoles.h"

#include <cstdio>
#include <string>

namespace
{
constexpr int EXIT_USAGE = 2;

void PrintUsage(FILE* stream)
{
    std::fprintf(stream,
                 "usage: netcheck --role ROLE [options]\n"
                 "  --role ROLE        server | client | listing | coordinator | proxy-server | proxy-client\n"
                 "                     | gateway\n"
                 "  --port N           the local port (default 0: any free port)\n"
                 "  --connect H:P      a host to connect to (repeatable; the first is used first)\n"
                 "  --script FILE      client: the commands to run (see tools/netcheck/NetCheckScript.h)\n"
                 "  --log DIR          write the packet CSV log into DIR\n"
                 "  --drop PERCENT     drop that share of outgoing datagrams at random (0-100)\n"
                 "  --block PORT       drop every datagram sent to 127.0.0.1:PORT (repeatable)\n"
                 "  --timeout MS       the connection time-out (default 30000)\n"
                 "  --clock-scale N    run the forwarder's idle clock N times faster (default 1)\n"
                 "  --port-file FILE   write the bound port into FILE once listening\n"
                 "  --NAME VALUE       an option of one role (listed with the role's source)\n");
}

int Usage(const std::string& problem)
{
    std::fprintf(stderr, "ERROR: netcheck: %s\n", problem.c_str());
    PrintUsage(stderr);
    return EXIT_USAGE;
}

bool ParsePort(const std::string& text, uint16_t& port)
{
    int64_t value = 0;
    if (!ParseToolNumber(text.c_str(), 0, 65535, value)) {
        return false;
    }
    port = uint16_t(value);
    return true;
}

bool ParseUnsigned(const std::string& text, int64_t low, int64_t high, uint32_t& result)
{
    int64_t value = 0;
    if (!ParseToolNumber(text.c_str(), low, high, value)) {
        return false;
    }
    result = uint32_t(value);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    SNetCheckOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            PrintUsage(stdout);
            return 0;
        }
        if (argument.size() < 3 || argument.rfind("--", 0) != 0) {
            return Usage("unexpected argument '" + argument + "'");
        }
        if (i + 1 >= argc) {
            return Usage(argument + " takes a value");
        }
        const std::string value = argv[++i];
        const std::string name = argument.substr(2);
        if (name == "role") {
            options.role = value;
        } else if (name == "port") {
            if (!ParsePort(value, options.port)) {
                return Usage("--port takes 0..65535, not '" + value + "'");
            }
        } else if (name == "connect") {
            if (value.find(':') == std::string::npos) {
                return Usage("--connect takes HOST:PORT, not '" + value + "'");
            }
            options.connect.push_back(value);
        } else if (name == "script") {
            options.scriptFile = value;
        } else if (name == "log") {
            options.logDir = value;
        } else if (name == "drop") {
            uint32_t percent = 0;
            if (!ParseUnsigned(value, 0, 100, percent)) {
                return Usage("--drop takes 0..100, not '" + value + "'");
            }
            options.dropPercent = int(percent);
        } else if (name == "block") {
            uint16_t port = 0;
            if (!ParsePort(value, port) || port == 0) {
                return Usage("--block takes 1..65535, not '" + value + "'");
            }
            options.blockPorts.push_back(port);
        } else if (name == "timeout") {
            if (!ParseUnsigned(value, 1, 3600000, options.timeoutMs)) {
                return Usage("--timeout takes 1..3600000 ms, not '" + value + "'");
            }
        } else if (name == "clock-scale") {
            if (!ParseUnsigned(value, 1, 1000000, options.clockScale)) {
                return Usage("--clock-scale takes 1..1000000, not '" + value + "'");
            }
        } else if (name == "port-file") {
            options.portFile = value;
        } else {
            options.extra[name] = value;
        }
    }
    if (options.role == "server") {
        return RunServerRole(options);
    }
    if (options.role == "client") {
        return RunClientRole(options);
    }
    if (options.role == "listing") {
        return RunListingRole(options);
    }
    if (options.role == "coordinator") {
        return RunCoordinatorRole(options);
    }
    if (options.role == "proxy-server") {
        return RunProxyServerRole(options);
    }
    if (options.role == "proxy-client") {
        return RunProxyClientRole(options);
    }
    if (options.role == "gateway") {
        return RunGatewayRole(options);
    }
    if (options.role.empty()) {
        return Usage("--role is needed");
    }
    return Usage("unknown role '" + options.role + "'");
}
