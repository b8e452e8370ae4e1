/*
 * Reads and changes on/off options through the shared preferences table, which may be absent: a
 * read then gives the caller's fallback and a write is dropped.
 */
#include "game/Screens/MapViewOptions.h"

#include "engine/Core/PrefsOptionTable.h"

bool IsMapOptionOn(int32_t option, bool fallback)
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options != nullptr ? options->GetBoolOption(option) != 0 : fallback;
}

void SetMapOptionInMemory(int32_t option, bool on)
{
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options != nullptr && (options->GetBoolOption(option) != 0) != on) {
        options->ToggleBoolOption(option, false);
    }
}
