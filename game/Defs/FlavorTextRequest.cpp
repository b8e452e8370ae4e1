#include "game/Defs/FlavorTextManager.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"

namespace
{
// The faction's internal name and race classification; a player without a
// faction speaks as nobody in particular.
void DescribeFlavorParty(CPlayer* player, std::string& key, std::string& race)
{
    CDataDefObject* faction = player->GetFaction();
    if (faction == nullptr) {
        return;
    }
    key = faction->GetInternalName();
    if (const CFactionConfig* config = dynamic_cast<const CFactionConfig*>(faction)) {
        race = config->GetRaceClassification();
    }
    faction->Release();
}
} // namespace

SFlavorTextRequest MakeFlavorTextRequest(CPlayer* speaker, CPlayer* listener, CUnit* unit)
{
    SFlavorTextRequest request;
    if (speaker != nullptr) {
        request.hasSpeaker = true;
        DescribeFlavorParty(speaker, request.speakerKey, request.speakerRace);
    }
    if (listener != nullptr) {
        request.hasListener = true;
        DescribeFlavorParty(listener, request.listenerKey, request.listenerRace);
    }
    if (speaker != nullptr && listener != nullptr) {
        request.relationLevel = int32_t(speaker->GetRelationLevelWith(listener->GetPlayerIndex()));
    }
    if (unit != nullptr) {
        request.hasUnit = true;
        // Computed afresh and summed over the unit's army: a text about a
        // leader speaks of the force it leads.
        request.unitRating = int32_t(unit->GetPowerRatingUpdated(1));
        if (const CUnitType* type = unit->GetUnitType()) {
            SmartPtr<CAbilityBonusOption> history;
            history.Attach(type->FindSovereignHistoriesOption());
            if (history) {
                request.unitHistory = history->GetInternalName();
            }
        }
    }
    return request;
}
