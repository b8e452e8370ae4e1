#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"
#include "game/Battle/BattleEntry.h"

// The battle a window is opened for: the battle initiation window asks the
// player how to fight it, and the tactical battle screen (popup kind 70)
// takes its two sides from it when the battle is fought on the map.
//
// Ownership: reference-counted like every popup record (made with new); it
// holds one reference on the entry.
//
// Threads: main thread.
class CBattleInitiationWndMessageData : public CMessageData
{
public:
    // A null entry is kept as none: the window then shows no battle.
    explicit CBattleInitiationWndMessageData(CBattleEntry* entry) : m_Entry(entry) {}

    // Borrowed; null when made without one.
    CBattleEntry* GetBattleEntry() const { return m_Entry.Get(); }

private:
    SmartPtr<CBattleEntry> m_Entry;
};
