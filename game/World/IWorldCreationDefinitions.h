#pragma once

#include <cstdint>

// What the world's creation of players and units reads of other
// definitions: the computer players' difficulty levels and the string
// tables. The default answers read the loaded difficulty levels and know no
// string table (a text is its key); an installed implementation (a test's)
// answers in their place.
//
// Texts returned are owned by the definitions and stay valid while they are
// loaded.
//
// Threads: the game thread; installed before and uninstalled after every
// caller runs.
class IWorldCreationDefinitions
{
public:
    virtual ~IWorldCreationDefinitions() = default;

    // ---- Computer players' difficulty levels ----
    // The internal name of the level of that name (any letter case), or null
    // when none has it (or the name is null).
    virtual const char* FindAIDifficultyName(const char* name) const;
    // The internal name of the level at the index, or null beyond the list.
    virtual const char* GetAIDifficultyNameByIndex(int32_t index) const;
    // The level's starting-gold factor; 1 for a level no definition has.
    virtual float GetAIDifficultyStartingGoldFactor(const char* difficultyName) const;

    // ---- String tables ----
    // The text of the key in the table; the key itself when the table or the
    // key is missing. Never null for a non-null key.
    virtual const char* GetStringTableText(const char* table, const char* key) const;
};

// Borrowed: the installer keeps it alive until it installs null, which
// restores the default (nothing found).
void SetWorldCreationDefinitions(IWorldCreationDefinitions* definitions);
// The installed definitions or the default: never null.
const IWorldCreationDefinitions& GetWorldCreationDefinitions();
