#pragma once

#include <cstdint>
#include <string>

// The shell's question to the version service: which version of the game is
// current. One blocking POST of a small XML request to the address, with the
// engine shell's caption as the agent name.
//
// Threads: blocking; call it off the game thread's frames.
namespace VersionRequest
{
constexpr int32_t ANSWERED = 0;
// No answer that names a version: a refused status, a reply without "=",
// a bad address or a broken transfer.
constexpr int32_t NO_VERSION = 2;
// The host could not be resolved or reached.
constexpr int32_t NOT_CONNECTED = 3;
} // namespace VersionRequest

// The version is the reply's text after its first "=", cut at its last "."
// (so "Version=1.2.3" gives "1.2"). version is emptied first and stays empty
// unless the answer is VersionRequest::ANSWERED.
int32_t RequestVersionInfo(const char* address, std::string& version);
