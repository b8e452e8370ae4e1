// The record of one personal or worn item inside a unit's saved record: the
// type by name, the id, then the item's own record.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/GameItem.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
// The item type of that name with a reference, or null.
CGameItemType* FindPersonalItemType(const std::string& name)
{
    CDataDefObject* found = FindGameItemType(name.c_str(), 0);
    if (found == nullptr) {
        return nullptr;
    }
    if (found->GetTypeID() != CGameItemType::TYPE_ID) {
        found->Release();
        return nullptr;
    }
    return static_cast<CGameItemType*>(found);
}

// Made by the world when there is one, so the id takes its place in the
// world's id rule; a free item otherwise.
CGameItem* MakePersonalItem(CGameItemType* type, int32_t id)
{
    if (CWorld* world = GetWorld()) {
        return world->CreateItem(type, id);
    }
    CGameItem* item = new (std::nothrow) CGameItem(type);
    if (item != nullptr) {
        item->SetItemID(id);
        item->AddRef();
    }
    return item;
}

void ForgetPersonalItem(CGameItem* item)
{
    if (item == nullptr) {
        return;
    }
    if (CWorld* world = GetWorld()) {
        world->RemoveItem(item);
    }
    item->Release();
}
} // namespace

void CUnit::SavePersonalItem(CSaveArchive& archive, CGameItem* item)
{
    archive.WriteString(item != nullptr ? item->GetTypeName() : std::string());
    archive.WriteInt32(item != nullptr ? item->GetItemID() : CGameItem::NO_ID);
    if (item != nullptr) {
        item->Save(&archive);
    } else {
        archive.WriteInt32(CGameItem::NO_ID);
    }
}

CGameItem* CUnit::LoadPersonalItem(CSaveArchive& archive)
{
    std::string typeName;
    archive.ReadString(typeName);
    const int32_t id = archive.ReadInt32();
    if (archive.HasError() || id < CGameItem::NO_ID) {
        EchoDebugMessage("ERROR: CUnit::LoadPersonalItem: item record of type '%s' unreadable", typeName.c_str());
        archive.SetError("personal item record unreadable");
        return nullptr;
    }
    CGameItemType* type = FindPersonalItemType(typeName);
    if (type == nullptr) {
        // The item's own record is one word: passed over, the stream stays
        // in step for the rest of the unit.
        archive.ReadInt32();
        if (archive.HasError()) {
            EchoDebugMessage("ERROR: CUnit::LoadPersonalItem: item record of type '%s' cut short",
                             typeName.c_str());
            return nullptr;
        }
        EchoDebugMessage("WARNING: CUnit::LoadPersonalItem: no item type '%s', item %d dropped", typeName.c_str(),
                         int(id));
        return nullptr;
    }
    CGameItem* item = MakePersonalItem(type, id);
    type->Release();
    if (item == nullptr) {
        EchoDebugMessage("ERROR: CUnit::LoadPersonalItem: item %d of type '%s' could not be made", int(id),
                         typeName.c_str());
        archive.SetError("personal item could not be made");
        return nullptr;
    }
    if (item->Load(&archive) == 0 || item->GetItemID() != id) {
        // Two ids that disagree would slip past the world's id rule.
        EchoDebugMessage("ERROR: CUnit::LoadPersonalItem: record of item %d (type '%s') refused", int(id),
                         typeName.c_str());
        ForgetPersonalItem(item);
        archive.SetError("personal item record unreadable");
        return nullptr;
    }
    return item;
}

void CUnit::ForgetPersonalItems(std::vector<CGameItem*>& items)
{
    for (CGameItem* item : items) {
        ForgetPersonalItem(item);
    }
    items.clear();
}
