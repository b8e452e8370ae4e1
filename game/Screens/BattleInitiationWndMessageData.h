#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"
#include "game/Battle/BattleEntry.h"

class CCity;
class CUnit;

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

    // The entry's attacker, defender and attacked city, each with a
    // reference for the caller; null without an entry or when it has none.
    CUnit* GetAttacker() const;
    CUnit* GetDefender() const;
    CCity* GetCity() const;

private:
    SmartPtr<CBattleEntry> m_Entry;
};
