#pragma once

#include "game/Screens/MessageBoxData.h"

// The notice that the spell screen cannot be opened now (no local player to
// study spells for): a plain message box (popup kind 61) with the title
// "CannotAccessSpellScreenTitle" and text "CannotAccessSpellScreen" of the
// string table "KingdomWnd". The answer does nothing.
//
// Threads: main thread.
class CCannotAccessSpellScreenMsg : public CMessageBoxData
{
public:
    CCannotAccessSpellScreenMsg();
};

// Queues the notice on the game's popup manager; nothing without one.
void ShowCannotAccessSpellScreenMessage();
