#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

class CPlayer;
class CUnitType;

// What the unit design page opens with: the designing player and the unit
// type to start from (an upgrade of a listed type), or none for a new design
// on a random body. The designs list builds it and hands it to the page's
// SetMessageData.
//
// Ownership: reference counted (CMessageData); holds the type with one
// reference; the player is borrowed from the world.
//
// Threads: game thread.
class CUnitDesignWndMessageData : public CMessageData
{
public:
    // Either may be null: a null type starts a random body.
    CUnitDesignWndMessageData(CPlayer* player, CUnitType* startType);
    ~CUnitDesignWndMessageData() override;

    CPlayer* GetPlayer() const { return m_Player; }
    // Borrowed; valid while the record lives.
    CUnitType* GetStartType() const { return m_StartType.Get(); }

private:
    CPlayer* m_Player = nullptr;
    SmartPtr<CUnitType> m_StartType;
};
