#pragma once

#include "game/Screens/MessageBoxData.h"

// The notice that the spell screen cannot be opened now (no local player to
// study spells for): an OK box (popup kind 61) with the "Title" and
// "Message" of its table "CannotAccessSpellScreenMessageBox" over the
// spell-study picture. The answer does nothing.
//
// Threads: main thread.
class CCannotAccessSpellScreenMsg : public CMessageBoxData
{
public:
    static constexpr const char* TEXT_TABLE = "CannotAccessSpellScreenMessageBox";

    CCannotAccessSpellScreenMsg();
};

// Queues the notice at the end of the game's popup queue; nothing without a
// popup manager.
void ShowCannotAccessSpellScreenMessage();
