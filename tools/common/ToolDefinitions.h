#pragma once

#include <string>

// Reads every definition file of the install folder on this thread as the
// game does, so the lists come out in file order, then runs the
// end-of-load passes and installs the definitions' seams. False, with an
// "ERROR: tool: " line on standard error and in the log, when a file could
// not be read or there was none. With a user folder, its "RaceTypes" and
// "Race" files (the races and factions the faction editor writes) are read
// after the install's and before the end-of-load passes, as the game reads
// them; one that cannot be read fails the load too.
bool LoadToolDefinitions(const char* tool, const std::string& installFolder,
                         const std::string& userFolder = std::string());

// The seams back to their defaults, every definition let go of, and the
// spell repository the load made.
void UnloadToolDefinitions();
