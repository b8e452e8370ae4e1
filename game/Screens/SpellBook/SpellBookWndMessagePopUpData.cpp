/*
 * Defines the constructors and destructor where CTacticalUnit is complete, as the smart pointer
 * needs to manage its reference.
 */
#include "game/Screens/SpellBook/SpellBookWndMessagePopUpData.h"

#include "game/Battle/TacticalUnit.h"

CSpellBookWndMessagePopUpData::CSpellBookWndMessagePopUpData() = default;

CSpellBookWndMessagePopUpData::CSpellBookWndMessagePopUpData(CTacticalUnit* caster) : m_TacticalCaster(caster)
{
}

CSpellBookWndMessagePopUpData::~CSpellBookWndMessagePopUpData() = default;
