#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The client role's script: one command a line, '#' starts a comment.
//   wait-connected [MS]  wait until the host accepted the connection (default 10000 ms)
//   send COUNT           send the next COUNT test messages (channels 0-6, mixed priorities and sizes)
//   done                 tell the host how many went out; print "digest NAME COUNT HEX"
//   expect digest [MS]   wait for the host's digest of what it received and compare it
//   ping [QUERY]         a version ping to the host, outside the connection
//   expect pong [MS]     wait for the host's version pong; print "pong TEXT"
//   wait MS              pause
//   hold                 stay connected until stopped (SIGTERM) or killed
//   quit                 close the connection with a notice and end the script
// Waits without MS give up after 60000 ms.
struct SNetCheckCommand
{
    int line = 0;
    std::string verb;          // "wait-connected", "send", ..., "expect digest", "expect pong"
    uint32_t number = 0;       // COUNT or MS
    bool hasNumber = false;
    std::string text;          // ping's QUERY
};

// 1 with every command read; 0 (commands untouched) after an "ERROR: " line
// on stderr naming the file, the line and what is wrong.
int ReadNetCheckScript(const std::string& path, std::vector<SNetCheckCommand>& commands);
