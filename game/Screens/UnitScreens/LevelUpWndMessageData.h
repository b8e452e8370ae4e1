#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>

class CUnit;

// The unit level-up window's payload (popup kind 51): the unit that gained
// a level and the level it reached at that step. Several levels gained at
// once are several payloads, one a level, shown one after another.
//
// Ownership: reference counted (CMessageData); holds the unit with one
// reference from construction to destruction.
//
// Threads: game thread.
class CLevelUpWndMessageData : public CMessageData
{
public:
    // A null unit is allowed: the window then shows an empty offer.
    CLevelUpWndMessageData(CUnit* unit, int32_t level);
    ~CLevelUpWndMessageData() override;

    // Borrowed; valid while the record lives.
    CUnit* GetUnit() const { return m_Unit.Get(); }
    int32_t GetLevel() const { return m_Level; }

private:
    SmartPtr<CUnit> m_Unit;
    int32_t m_Level = 0;
};
