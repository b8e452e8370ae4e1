#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a developer program that draws frames reads and writes: the
// install folder it runs in, the prefix of its pictures and its log file.
struct SToolOutput
{
    std::string installFolder;   // empty: the built-in data folder
    std::string pngPrefix;       // DIR/name: DIR/name_30.png is frame 30; may be empty
    std::string logFile;         // set by PrepareToolOutput
};

// The install folder made absolute (the built-in one when none was given)
// and checked; the prefix made absolute, its folder made, the pictures of
// frames an earlier run left removed; the log PREFIX.log, or TOOL.log in
// the temporary folder without a prefix (no trace in a checkout). Then the
// program moves into the install folder (effects find their includes
// there) and the debug log starts afresh in the log file. False, with an
// "ERROR: tool: " line on standard error, when a folder is missing or
// cannot be made.
bool PrepareToolOutput(const char* tool, const std::vector<uint32_t>& frames, SToolOutput& output);

// PREFIX_N.png.
std::string GetToolFramePath(const SToolOutput& output, uint32_t frame);

// The debug log closed and its lines printed on standard output, so a run
// shows every ERROR line where it is read.
void FinishToolOutput(const SToolOutput& output);
