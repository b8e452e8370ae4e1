// A computer opponent's choice of the bonus a city takes on levelling up.
#include "game/AI/AIOpponent.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/TileFootprint.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ImprovementBuildInfo.h"

#include <memory>
#include <new>
#include <vector>

namespace
{
// A bonus that names a city improvement gives it: it is queued where the
// city would place it. 1 when the request was posted.
int32_t QueueGrantedImprovement(CCity& city, const COrvaneGameModifier& modifier)
{
    // The name stays null for a modifier that unlocks no city improvement; type is then null too,
    // and the function returns 0 below.
    const char* name = modifier.IsCityUnlockImprovement() ? modifier.GetUnlockedImprovementName() : nullptr;
    SmartPtr<CImprovementType> type;
    type.Attach(name != nullptr ? FindImprovementTypeByName(name) : nullptr);
    CTileFootprint footprint;
    int32_t replaced = -1;
    // The tests depend on their order: the type must exist before a placement is sought,
    // FindPlacement fills the footprint, and the tile count is checked because tile 0 is read
    // next.
    if (!type || city.FindPlacement(type.Get(), &footprint, &replaced) == 0 || footprint.GetNumTiles() == 0) {
        return 0;
    }
    CImprovementBuildInfo request(city.GetOwnerPlayerId(), type.Get());
    request.SetTile(footprint.GetTileX(0), footprint.GetTileY(0), footprint.GetQuarterData(0), 0);
    return city.RequestQueueImprovement(type.Get(), request, 0, 0);
}
} // namespace

void CAIOpponent::ChooseCityLevelUpBonus(CCity* city)
{
    CGameEventCenter* centre = GetGameEventCenter();
    // Under script orders nothing is posted at all, unlike the case of no choices, where an empty
    // record still goes out.
    if (city == nullptr || centre == nullptr || m_OrdersFromScript) {
        return;
    }
    // The nothrow form yields null on failed allocation, which the next test relies on. Until the
    // release at the end, the pointer frees the record on any exit.
    std::unique_ptr<CEventData_ApplyCityLevelBonus> record(new (std::nothrow) CEventData_ApplyCityLevelBonus());
    if (record == nullptr) {
        return;
    }
    std::vector<CAbilityBonusOption*> choices;
    city->OfferLevelUpPerks(choices);
    // No choice offered: the level-up is answered all the same, empty.
    if (!choices.empty()) {
        // Roll(n) gives 0 to n - 1, so three choices yield index 0, 1 or 2. The check for an empty
        // list must stay ahead of it.
        const CAbilityBonusOption* bonus = choices[size_t(Roll(int32_t(choices.size())))];
        const char* shown = bonus->GetDisplayName().empty() ? bonus->GetInternalName() : bonus->GetDisplayName().c_str();
        for (CDataDefObject* child : bonus->GetModifiers()) {
            const auto* modifier = dynamic_cast<const COrvaneGameModifier*>(child);
            if (modifier == nullptr) {
                continue;
            }
            SmartPtr<COrvaneGameModifierInstance> instance;
            instance.Attach(CreateGameModifierInstance(modifier));
            // A modifier without an instance is skipped whole: it adds nothing to the record and
            // queues no improvement.
            if (!instance) {
                continue;
            }
            // The city the record is posted to is the instance's target.
            instance->SetSourceName(bonus->GetInternalName());
            instance->SetSourceDisplayName(shown);
            instance->SetSourceImage(bonus->GetIcon().c_str());
            record->AddBonus(instance.Get());
            // The result is ignored on purpose of the flow: when the city has no place for the
            // improvement, the bonus is still in the record.
            QueueGrantedImprovement(*city, *modifier);
        }
        NoteDecision("City bonus %s in %s", bonus->GetInternalName(), city->GetName());
    }
    // The choices are released only here because bonus points into them and is last read for the
    // decision note above.
    ReleaseAndClearRefVector(choices, 1);
    // release() ends this function's ownership, so record is null afterwards and must not be used
    // again.
    centre->PostTo(city->GetListenerId(), CEvent(CEventData_ApplyCityLevelBonus::EVENT_NAME, record.release()));
}
