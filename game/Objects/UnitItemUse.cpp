// Using a personal item: its type's game modifiers act on the unit (or its
// counterpart in a battle), its effect and sound play, and the item is gone.
#include "game/Objects/Unit.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameItem.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <string>

namespace
{
// The instance's text: the "ItemEffect" string with the item's name.
std::string MakeItemEffectText(const CGameItemType& type)
{
    return FormatCheckedText("item effect", GetGameText("LoreBookWnd", "ItemEffect"), "%s",
                             {SFormatArg::Text(type.GetDisplayName().c_str())});
}
} // namespace

const char* CUnit::GetArtKey() const
{
    return m_UnitType != nullptr ? m_UnitType->GetUnitModelType().c_str() : "";
}

int32_t CUnit::UsePersonalItem(CGameItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    SmartPtr<CGameItemType> type;
    type.Attach(item->GetItemType());
    if (!type || (type->IsUsable() == 0 && type->IsUsableInBattle() == 0)) {
        return 0;
    }
    // Only an item the unit carries is used up: another's item stays its own.
    bool carried = false;
    for (const CGameItem* held : m_PersonalItems) {
        carried = carried || held == item;
    }
    if (!carried) {
        return 0;
    }
    SmartPtr<CGameItem> held(item);
    if (m_PendingUseItem == item) {
        ClearPendingUseItem();
    }
    CWorld* world = GetWorld();
    auto* tacticalTarget = dynamic_cast<CBasicGameObject*>(m_TacticalUnit);
    const bool inBattle = tacticalTarget != nullptr;

    const char* artKey = GetArtKey();
    const char* effect = type->GetMapParticle(artKey);
    const float scale = float(uint32_t(type->GetMapParticleScale(artKey))) / 100.0f;
    if (world != nullptr && effect != nullptr && effect[0] != '\0') {
        const CBasicGameObject& at = inBattle ? *tacticalTarget : *this;
        world->PlayEffectAtTile(at.GetTileX(), at.GetTileY(), effect, scale, inBattle ? 1 : 0, false);
    }
    // The sound is drawn on every machine, so that each draws as many
    // numbers; only the owner's machine plays it.
    const char* sound = type->GetRandomSFX(artKey);
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner()) && sound != nullptr && sound[0] != '\0') {
        GetGamePresentation().PlaySound(sound, 1, 1);
    }

    const std::string effectText = MakeItemEffectText(*type);
    const int32_t count = type->GetModifierCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(type->GetModifier(i));
        if (!modifier) {
            continue;
        }
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (!instance || instance->PeekModifier() == nullptr) {
            EchoDebugMessage("WARNING: CUnit::UsePersonalItem failed to create a modifier instance for modifier %s "
                             "from item %s used by unit %s",
                             modifier->GetInternalName(), type->GetInternalName(), GetName().c_str());
            continue;
        }
        instance->SetSourceDisplayName(effectText.c_str());
        const char* image = type->GetIconFile(artKey);
        instance->SetSourceImage(image != nullptr ? image : "");
        instance->SetSourceName(type->GetInternalName());
        instance->SetSourceType(type->GetTypeID());
        if (world == nullptr) {
            continue;
        }
        if (inBattle) {
            world->ApplyGameModifierToTacticalObject(instance.Get(), tacticalTarget, nullptr);
        } else {
            instance->BindUnitValueOwner(this, "TargetUnit");
            world->ApplyGameModifierToObject(instance.Get(), this, nullptr);
        }
    }

    // The item is used up: off the unit and out of the game.
    RemovePersonalItem(item, 1);
    if (world != nullptr) {
        world->RemoveItem(item);
    }
    // The battle's own bookkeeping of an item used (the counterpart's
    // action, the controller's notice) belongs to the tactical battles.
    if (!inBattle && GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    return 1;
}

int32_t CUnit::UsePersonalItemById(int32_t itemId)
{
    const int32_t index = GetPersonalItemIndex(itemId);
    if (index < 0) {
        return 0;
    }
    SmartPtr<CGameItem> item(PeekPersonalItem(uint32_t(index)));
    return UsePersonalItem(item.Get());
}

int32_t CUnit::UsePersonalItemByName(const char* typeName)
{
    SmartPtr<CGameItem> item;
    item.Attach(FindPersonalItemByTypeName(typeName));
    return item ? UsePersonalItem(item.Get()) : 0;
}
