#pragma once

#include <cstddef>
#include <cstdint>

// The one default of every preference the options screen edits or applies:
// its rows read their value with it and ApplyOption reads the same value
// again with it, so the first read of a missing key (which CPrefs writes
// back to "Prefs.ini") stores the same number whichever comes first. Where
// the shell's start-up writes or registers a key, the table holds the
// shell's value, as that read comes first.
//
// Some defaults are the running value (the tooltip delay, the edge-scroll
// speed and delay, the world tint, the texture atlas size, the client's
// auto-login choice, the sound system's speakers): those entries name the
// routine that reads it.
//
// Threads: the game thread (the running values are the game thread's).

struct SOptionDefault
{
    const char* section;
    const char* key;
    int32_t value;
    // Null for a fixed default; else the running value, asked at each read.
    int32_t (*current)();
};

// The whole table, for the tests and the tools that list it.
const SOptionDefault* GetOptionDefaultTable(size_t& count);

// True and the default when the table lists the key (section and key
// without regard to case, as the preferences file compares them).
bool FindOptionDefault(const char* section, const char* key, int32_t& value);
// The table's default; a key it lacks is our own mistake: "WARNING: " and 0.
int32_t GetOptionDefault(const char* section, const char* key);
// The stored value, read with the table's default (which CPrefs writes back
// when the key is missing); the default itself without a preference store.
int32_t ReadOptionPreference(const char* section, const char* key);
