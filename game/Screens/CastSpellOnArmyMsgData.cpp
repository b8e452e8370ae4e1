#include "game/Screens/CastSpellOnArmyMsgData.h"

#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"

CCastSpellOnArmyMsgData::CCastSpellOnArmyMsgData(int32_t tileX, int32_t tileY, CSpellDef* spell, CUnit* caster,
                                                 int32_t castValue)
    // The members are listed too: an army stands on the map as its leader,
    // and the spell may be meant for any of them.
    : CArmyMessageData(tileX, tileY, 1), m_Caster(caster), m_Spell(spell), m_CastValue(castValue)
{
}

CCastSpellOnArmyMsgData::~CCastSpellOnArmyMsgData() = default;
