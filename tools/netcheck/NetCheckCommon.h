#pragma once

#include <cstdint>
#include <string>

struct SNetCheckOptions;

// What every role of netcheck does the same way.

// Applies the common options before an engine starts: "--debug-log FILE"
// names the program's log, "--prefs FILE" loads a preferences file
// (read-only), --drop and --block set the socket layer's test hooks, and
// the --log folder is made when missing.
// 1 when done, 0 after an "ERROR: " line (the role ends with status 1).
int ApplyNetCheckOptions(const SNetCheckOptions& options);

// Prints "listening 127.0.0.1:PORT" and writes the port to --port-file
// when one is given (written whole under a temporary name, then renamed, so
// a script polling for the file never reads half a number). 1 when done.
int PublishNetCheckPort(const SNetCheckOptions& options, uint16_t port);

// SIGTERM and SIGINT ask the role to end cleanly; a role polls this.
void InstallNetCheckStopSignals();
bool IsNetCheckStopRequested();
// Returns once a stop was asked for or, with runMs above 0, that long after
// the call: the serving roles' main loop while their engine threads work.
void WaitForNetCheckStop(int64_t runMs);

// Prints one line on stdout and flushes it at once: the test scripts read
// the output of running processes.
void PrintNetCheckLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The option "--NAME VALUE" of one role, or the fallback.
std::string GetNetCheckExtra(const SNetCheckOptions& options, const std::string& name,
                             const std::string& fallback);
// A numeric option within [low, high]; false after an "ERROR: " line.
bool GetNetCheckExtraNumber(const SNetCheckOptions& options, const std::string& name, int64_t low, int64_t high,
                            int64_t fallback, int64_t& value);
