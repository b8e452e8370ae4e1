#pragma once

#include <cstdint>

// The actions the main game screen offers on a resource tile, by action
// code: 1 details, 2 build, 3 raze. Any other code answers null.
//
// Threads: any thread once the string tables are installed.

// The tooltip text from the "MainGameWnd" string table; null without
// string tables. Borrowed from the tables.
const char* GetResourceActionTooltip(int32_t action);
// Icons for codes 1 and 2 only.
const char* GetResourceActionIcon(int32_t action);
const char* GetResourceActionInvalidIcon(int32_t action);
