#pragma once

#include <cstdint>

// The name hashes every lookup is keyed on. HashName keys definitions by
// internal name and ignores ASCII letter case; HashFNV1 gives each event type
// its id. Their values are stored in saved games, so they must never change.

// Case-insensitive; a length of 0 hashes up to the terminating zero. A null
// text and an empty name both hash to 0. Single pass, no allocation.
uint32_t HashName(const char* text, uint32_t length = 0);

// FNV-1 over the bytes before the terminating zero; a null text hashes like
// an empty one (0x811C9DC5).
uint32_t HashFNV1(const char* text);

// FNV-1a over the bytes and the terminating zero; a null text hashes like an
// empty one.
uint32_t HashFNV1aWithTerminator(const char* text);
