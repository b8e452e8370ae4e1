// "GiveItem": a game modifier that hands a unit an item.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"

#include <string>

int32_t CWorld::ApplyGiveItemModifier(COrvaneGameModifierInstance* instance, CUnit* unit,
                                      std::string* givenTypeName)
{
    if (givenTypeName != nullptr) {
        givenTypeName->clear();
    }
    const IGameContext& context = GetGameContext();
    if (context.IsMultiplayer() && !context.IsHost()) {
        // The host's gift reaches this machine with the host's item.
        return 1;
    }
    if (instance == nullptr) {
        return 0;
    }
    COrvaneGameModifier* modifier = instance->GetModifier();
    if (modifier == nullptr) {
        return 0;
    }
    if (unit != nullptr) {
        const bool random = modifier->Attribute.empty();
        SmartPtr<CGameItemType> type;
        type.Attach(random ? PickRandomGameItemType(modifier->StrVal.c_str())
                           : FindGameItemType(modifier->Attribute.c_str(), 1));
        if (type.Get() == nullptr) {
            SmartPtr<CGameItemType> known;
            known.Attach(random ? nullptr : FindGameItemType(modifier->Attribute.c_str(), 0));
            if (known.Get() != nullptr) {
                // The name is right: the world already holds every item of
                // the type its limit allows.
                EchoDebugMessage("WARNING: GiveItem modifier: the world holds as many %s as it may; none given",
                                 modifier->Attribute.c_str());
            } else {
                EchoDebugMessage("GiveItem modifier has an invalid item type name %s", modifier->Attribute.c_str());
            }
        } else {
            SmartPtr<CGameItem> item;
            item.Attach(CreateItem(type.Get(), CGameItem::NO_ID));
            if (item.Get() != nullptr) {
                // The texts name this gift alone: written into the shared
                // type they would rename every item of the type in play.
                if (!modifier->StrVal.empty() && !modifier->StrVal2.empty()) {
                    item->SetTexts(modifier->StrVal.c_str(), modifier->StrVal2.c_str());
                }
                unit->AddPersonalItem(item.Get());
                if (givenTypeName != nullptr) {
                    *givenTypeName = type->GetInternalName();
                }
            }
            if (random) {
                instance->SetRollSeed(type->GetSequenceNumber());
            }
        }
    }
    return modifier->Release();
}
