#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What one run of netcheck was asked to do, as parsed from its command line.
// Every role reads the common fields; flags only one role knows arrive in
// `extra` ("--name value" as extra["name"] = "value") so that a role added
// later needs no change to the parser.
struct SNetCheckOptions
{
    std::string role;
    uint16_t port = 0;                    // 0: the system picks a free one
    std::vector<std::string> connect;     // "host:port", in the order given
    std::string scriptFile;               // client: commands to run
    std::string logDir;                   // packet CSV logs go here when set
    int dropPercent = 0;                  // share of outgoing datagrams dropped
    std::vector<uint16_t> blockPorts;     // datagrams to 127.0.0.1:port dropped
    uint32_t timeoutMs = 30000;           // the peer's connection time-out
    uint32_t clockScale = 1;              // the forwarder's idle clock runs this much faster
    std::string portFile;                 // the bound port is written here once listening
    std::map<std::string, std::string> extra;
};
