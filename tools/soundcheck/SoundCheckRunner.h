#pragma once

#include <string>
#include <vector>

struct SSoundCheckCommand;

struct SSoundCheckOptions
{
    std::string scriptPath;
    std::string installFolder;
    std::string outPath;
    std::string prefsPath;   // empty: the install folder's Data/Default.ini
    std::string logPath;     // empty: soundcheck.log beside outPath
};

// Starts the sound system as the game shell does on the loopback output,
// runs the script's commands tick by tick and writes the mix. Each command
// is printed as "TICK COMMAND -> RESULT" on standard output. 1 when the mix
// was written; 0 with an "ERROR: soundcheck: " line on stderr when the
// start-up, a file or the mix failed, and then no mix is left behind. A
// command the sound system refuses is no failure: its result says so.
//
// Threads: the calling thread is the sound system's main thread.
int RunSoundCheck(const SSoundCheckOptions& options, const std::vector<SSoundCheckCommand>& commands);
