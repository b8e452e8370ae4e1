#pragma once

#include <cstdint>

// The kingdom actions: the seven entries through which the player opens the
// kingdom's screens, numbered 1 to 7 (research, unit design, spells,
// relations, report, family tree, ledger); the buttons of the main screen
// and the kingdom window ask here for their titles and pictures.

// The key of the kind's title in the string table "KingdomActions"
// ("ResearchTitle"); null for any other kind.
const char* GetKingdomActionTitleKey(uint32_t kind);
// The title text from the program's string tables (table "KingdomActions");
// null for any other kind, or while the tables are not loaded or lack the key.
const char* GetKingdomActionTitle(uint32_t kind);
// The button's picture, and its picture while the action is unavailable;
// null for any other kind.
const char* GetKingdomActionImage(uint32_t kind);
const char* GetKingdomActionInvalidImage(uint32_t kind);
// Every kind but 0.
bool IsKingdomActionAvailable(uint32_t kind);
