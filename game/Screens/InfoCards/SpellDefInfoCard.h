#pragma once

#include "game/Screens/InfoCards/MapObjectToolTips.h"

class CUnit;

// A spell by its definition's name: its display name, its description and
// its casting cost, read when the card is made; with a caster, the caster's
// name as well. Shown as text in the generic tooltip window.
// Waits for: CInfoCardWnd (the spell card with its pictures)
//
// Neither the definition nor the caster is held, only what was read.
//
// Threads: main thread.
class CSpellDefInfoCard : public CMapObjectToolTipData
{
public:
    // unused is always null (the card takes no second source); caster may be
    // null. An unknown spell name gives a card titled with the bare name.
    CSpellDefInfoCard(const char* spellName, const void* unused, CUnit* caster);
    CMapObjectToolTipData* Clone() const override;
};
