#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>

class CTacticalUnit;

// The spell-book popup's payload (popup kind 57): the tactical unit the book
// serves in a battle (null on the world map) and the book mode (0 strategic
// spells, 1 tactical spells; 0 from both constructors).
//
// Ownership: reference counted (CMessageData); holds the unit with one
// reference from construction to destruction.
//
// Threads: game thread.
class CSpellBookWndMessagePopUpData : public CMessageData
{
public:
    CSpellBookWndMessagePopUpData();
    // Null is allowed: the book then serves the world map.
    explicit CSpellBookWndMessagePopUpData(CTacticalUnit* caster);
    ~CSpellBookWndMessagePopUpData() override;

    // Borrowed; valid while the record lives.
    CTacticalUnit* GetTacticalCaster() const { return m_TacticalCaster.Get(); }
    int32_t GetBookMode() const { return m_BookMode; }
    void SetBookMode(int32_t mode) { m_BookMode = mode; }

private:
    SmartPtr<CTacticalUnit> m_TacticalCaster;
    int32_t m_BookMode = 0;
};
