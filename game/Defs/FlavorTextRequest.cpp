#include "game/Defs/FlavorTextManager.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/FactionConfig.h"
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
        // The rating as last computed; the unit types hold no sovereign
        // history option yet, so the history condition does not apply.
        request.unitRating = unit->GetPowerRating();
    }
    return request;
}
