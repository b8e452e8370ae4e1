// The world's item factory and look-up: every game item in play gets its id
// and its place in the world's item list here.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "game/Objects/GameItem.h"

#include <new>

CGameItem* CWorld::CreateItem(CGameItemType* itemType, int32_t id)
{
    // The nothrow allocation returns null instead of throwing, and that null is handled below,
    // after the id has been claimed, so that the error can name the item that was lost.
    CGameItem* item = new (std::nothrow) CGameItem(itemType);
    const int32_t itemId = ClaimObjectID(NextItemID, id);
    if (item == nullptr) {
        EchoDebugMessage("ERROR: CWorld::CreateItem: out of memory for item %d", int(itemId));
        return nullptr;
    }
    // The id is set before the item enters the list, because GetItemByID finds items by comparing
    // this id.
    item->SetItemID(itemId);
    AddItem(item);
    // This reference is the caller's; the list's own is the one that RemoveItem releases.
    item->AddRef();
    return item;
}

CGameItem* CWorld::GetItemByID(int32_t id) const
{
    if (id == CGameItem::NO_ID) {
        return nullptr;
    }
    CRecursiveLockGuard hold(ItemLock);
    for (CGameItem* item : Items) {
        if (item != nullptr && item->GetItemID() == id) {
            item->AddRef();
            return item;
        }
    }
    return nullptr;
}

int CWorld::RemoveItem(CGameItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(ItemLock);
    for (auto entry = Items.begin(); entry != Items.end(); ++entry) {
        if (*entry == item) {
            Items.erase(entry);
            item->Release();
            return 1;
        }
    }
    return 0;
}
