#pragma once

#include <cstdint>

class CGameItemType;

// The message boxes (popup kind 61, queued behind what shows) that tell the
// local player an item cannot be worn or used. Each names the item's type
// from the "MessageBoxWnd" table, shows the type's picture and plays
// "Click_Button1_3" when the box opens. Nothing without an item type or a
// popup manager.
//
// Threads: the game thread.

// "CantWearItemTitle" over "CantWearItemMsg" with the type's name.
void ShowCantWearItemMessage(CGameItemType* type);
// "CantUseItemTitle" over the reason, or over "CantUseItemMsg" with the
// type's name when the reason is empty or null. overCurrent non-zero: the
// box may open over the popup showing now.
void ShowCantUseItemMessage(CGameItemType* type, int32_t overCurrent, const char* reason);
