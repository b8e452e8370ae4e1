/*
 * Puts a trophy onto a city event as bonuses, and later works back from such an event to the
 * pending trophy behind it. AddTrophyBonuses stamps each bonus with the trophy source and the
 * shown name. The two lookups read those stamps from the record's first bonus alone, so both sides
 * must build the shown name through the same helper. Names are compared ignoring case.
 */
#include "game/City/CityTrophyBonuses.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/CityEventRecords.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "platform/os/AsciiText.h"

#include <string>

namespace
{
// The result points into the trophy's own strings, so it must not outlive the trophy.
const char* TrophyShownName(const CAbilityBonusOption& trophy)
{
    return trophy.GetDisplayName().empty() ? trophy.GetInternalName() : trophy.GetDisplayName().c_str();
}
} // namespace

void AddTrophyBonuses(CEventData_ApplyCityLevelBonus& record, const CAbilityBonusOption& trophy)
{
    const char* shown = TrophyShownName(trophy);
    for (CDataDefObject* child : trophy.GetModifiers()) {
        const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
        if (modifier == nullptr) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> bonus;
        // Attach takes over the new instance's reference, which is dropped at the end of each
        // pass.
        bonus.Attach(CreateGameModifierInstance(modifier));
        if (!bonus) {
            continue;
        }
        bonus->SetSourceName(TROPHY_BONUS_SOURCE);
        bonus->SetSourceType(CAbilityBonusOption::TYPE_ID);
        bonus->SetSourceDisplayName(shown);
        bonus->SetSourceImage(trophy.GetIcon().c_str());
        record.AddBonus(bonus.Get());
    }
}

bool IsTrophyBonusRecord(const CEventData_ApplyCityLevelBonus& record)
{
    const COrvaneGameModifierInstance* first = record.GetBonus(0);
    return first != nullptr && platform::EqualsNoCase(first->GetSourceName(), TROPHY_BONUS_SOURCE);
}

CAbilityBonusOption* FindPendingTrophyOfRecord(const CPlayer& player, const CEventData_ApplyCityLevelBonus& record)
{
    const COrvaneGameModifierInstance* first = record.GetBonus(0);
    if (first == nullptr) {
        return nullptr;
    }
    for (const std::string& name : player.GetPendingTrophies()) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (option && platform::EqualsNoCase(TrophyShownName(*option.Get()), first->GetSourceDisplayName())) {
            // Detach passes the reference on to the caller; options that don't match are released
            // as the loop moves on.
            return option.Detach();
        }
    }
    return nullptr;
}
