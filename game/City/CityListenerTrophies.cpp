/*
 * Checks a request to place a trophy's bonuses on a city and carries out the approved one.
 * RefuseTrophyBonuses returns true when it has refused the event; for a pending trophy it rewrites
 * the record in place, so that the bonuses applied later come from the trophy itself.
 * OnApplyTrophyBonuses applies the record first and then consumes the trophy, so that it does not
 * stay pending.
 */
#include "game/City/CityListener.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/City/City.h"
#include "game/City/CityTrophyBonuses.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Events/CityEventRecords.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include <string>

bool CCityListener::RefuseTrophyBonuses(CEvent& event, int32_t sender)
{
    auto* record = dynamic_cast<CEventData_ApplyCityLevelBonus*>(event.GetPayload());
    // False means not refused here: a payload of another type is left to the caller.
    if (record == nullptr) {
        return false;
    }
    // The sender owns the city (RefuseFromSender): the trophy must be one
    // the owner won and has not placed.
    const CPlayer* owner = m_City->GetOwnerPlayer();
    SmartPtr<CAbilityBonusOption> trophy;
    if (owner != nullptr) {
        trophy.Attach(FindPendingTrophyOfRecord(*owner, *record));
    }
    // An empty trophy also covers a city without an owner.
    if (!trophy) {
        const COrvaneGameModifierInstance* first = record->GetBonus(0);
        std::string why;
        FormatString(why, "trophy \"%s\", which is not pending for the player",
                     first != nullptr ? first->GetSourceDisplayName().c_str() : "");
        Refuse(event, EVENT_APPLY_LEVEL_UP_BONUSES, sender, why.c_str(), true);
        return true;
    }
    // The peer named the trophy; what it brings is the host's to say.
    record->ClearBonuses();
    AddTrophyBonuses(*record, *trophy.Get());
    return false;
}

void CCityListener::OnApplyTrophyBonuses(const CEventData_ApplyCityLevelBonus& record)
{
    record.ApplyTo(m_City);
    CPlayer* owner = m_City->GetOwnerPlayer();
    if (owner == nullptr) {
        return;
    }
    SmartPtr<CAbilityBonusOption> trophy;
    trophy.Attach(FindPendingTrophyOfRecord(*owner, record));
    if (trophy) {
        owner->ConsumePendingTrophy(trophy->GetInternalName());
    }
    owner->OnCityChanged(m_City);
    m_City->SetProductionQueueDirty(1);
}
