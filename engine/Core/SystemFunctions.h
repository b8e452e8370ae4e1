#pragma once

#include <cstdint>
#include <string>

// Small answers about the system the program runs on, for the log and the
// start-up report.

// The operating system as one line of text, such as
// "Debian GNU/Linux 12 (bookworm) (kernel 6.1.0-18-amd64), 64-bit". Always 1:
// every system we run on is recent enough.
int GetWindowsVersionName(std::string& text);

// Whether this is a 32-bit process on a 64-bit system under a compatibility
// layer; never the case here. Decided once.
bool IsWow64();

// From a packed A8R8G8B8 colour: blue is bits 0-7, green 8-15, red 16-23 and
// alpha 24-31.
void SplitColorARGB(uint32_t color, uint8_t& red, uint8_t& green, uint8_t& blue, uint8_t& alpha);
