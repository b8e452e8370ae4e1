/*
 * Passes on the attacker, defender and attacked city of the held battle entry, adding a reference
 * that the caller must release.
 */
#include "game/Screens/BattleInitiationWndMessageData.h"

#include "game/City/City.h"
#include "game/Objects/Unit.h"

namespace
{
// Null passes through uncounted, so callers must test the result before releasing it.
template <typename T> T* BattleInitiationDataAddRef(T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}
} // namespace

CUnit* CBattleInitiationWndMessageData::GetAttacker() const
{
    return BattleInitiationDataAddRef(m_Entry ? m_Entry->GetAttacker() : nullptr);
}

CUnit* CBattleInitiationWndMessageData::GetDefender() const
{
    return BattleInitiationDataAddRef(m_Entry ? m_Entry->GetDefender() : nullptr);
}

CCity* CBattleInitiationWndMessageData::GetCity() const
{
    return BattleInitiationDataAddRef(m_Entry ? m_Entry->GetCity() : nullptr);
}
