#pragma once

#include <cstdint>

// The kingdom actions: the seven entries through which the player opens the
// kingdom's screens, numbered 1 to 7 (research, unit design, spells,
// relations, report, family tree, ledger); the buttons of the main screen
// and the kingdom window ask here for their titles and pictures.

// Finds the text of a key in a string table; null when the table or key is
// missing.
using KingdomActionTextLookup = const char* (*)(const char* table, const char* key);

// The string tables belong to the GUI library, which installs its lookup
// once they are loaded; null uninstalls. Threads: before and after the
// screens ask.
void SetKingdomActionTextLookup(KingdomActionTextLookup lookup);

// The key of the kind's title in the string table "KingdomActions"
// ("ResearchTitle"); null for any other kind.
const char* GetKingdomActionTitleKey(uint32_t kind);
// The title text; null for any other kind or while no string tables are loaded.
const char* GetKingdomActionTitle(uint32_t kind);
// The button's picture, and its picture while the action is unavailable;
// null for any other kind.
const char* GetKingdomActionImage(uint32_t kind);
const char* GetKingdomActionInvalidImage(uint32_t kind);
// Every kind but 0.
bool IsKingdomActionAvailable(uint32_t kind);
