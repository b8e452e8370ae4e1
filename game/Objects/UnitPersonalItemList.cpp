// The unit's personal items as a list: receiving, finding, listing,
// removing, dropping and handing items over, and the item a player is
// choosing to use.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameItem.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"


namespace
{
// The unit panels' sections an item change shows in: the stats and the
// items (with the equipment trade window).
constexpr int32_t UNIT_PANEL_STATS = 1;
constexpr int32_t UNIT_PANEL_ITEMS = 4;

// False for a null item or one without a type, so the loops that remove or give by type name step
// over such items. The name comparison ignores case.
bool IsOfTypeNamed(const CGameItem* item, const char* typeName)
{
    const CGameItemType* type = item != nullptr ? item->PeekItemType() : nullptr;
    return type != nullptr && platform::EqualsNoCase(type->GetInternalName(), typeName);
}

// The two exclusions work independently: with excludeQuestItems 1 and excludeHeroOnly 0, a quest
// item is dropped while a hero-only item stays. An item without a type has nothing to be judged by
// and passes. The item itself must not be null.
bool PassesListFilters(const CGameItem* item, int32_t excludeQuestItems, int32_t excludeHeroOnly)
{
    const CGameItemType* type = item->PeekItemType();
    if (type == nullptr) {
        return true;
    }
    return !(excludeQuestItems != 0 && type->IsQuestItem() != 0) &&
           !(excludeHeroOnly != 0 && type->GetHeroOnly() != 0);
}
} // namespace

// Takes a counted reference of its own, so the caller keeps and still has to release any it holds.
// The flags choose the follow-up: popup and refresh matter to a local owner only, and a non-zero
// recompute ends the call before a computer owner is asked about the item.
void CUnit::AddPersonalItem(CGameItem* item, int32_t popup, int32_t recompute, int32_t refresh,
                            int32_t aiArgument)
{
    if (item == nullptr) {
        return;
    }
    // Duplicates are judged by object, not by id or type. Adding a held item again changes nothing
    // and takes no second reference, so one removal is enough to take it out of the list.
    for (CGameItem* held : m_PersonalItems) {
        if (held == item) {
            return;
        }
    }
    item->AddRef();
    m_PersonalItems.push_back(item);
    const bool local = GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner());
    if (local) {
        if (popup != 0) {
            GetGamePresentation().ShowReceivedItemPopup(item, this);
        }
        if (refresh != 0) {
            GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_STATS);
            GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_ITEMS);
        }
    }
    if (recompute != 0) {
        if (item->AffectsGlobalResources()) {
            if (CPlayer* owner = GetOwnerPlayer()) {
                owner->MarkResourcesDirty(0);
            }
        }
        return;
    }
    // A computer owner decides at once whether to equip or use the item; a
    // local owner's trade window shows it.
    const CWorld* world = GetWorld();
    if (!local && world != nullptr && world->IsPlayerAI(GetOwner()) != 0) {
        // The item is already in the list here, so the computer player can find it on the unit
        // while deciding.
        if (auto* computer = dynamic_cast<CAISkeleton*>(GetOwnerPlayer())) {
            computer->ConsiderItemForUnit(this, item, aiArgument);
        }
    }
    if (local) {
        GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_ITEMS);
    }
}

// The caller owns a reference to the result and must release it; the Find methods below hand out
// their results the same way.
CGameItem* CUnit::GetPersonalItem(uint32_t index) const
{
    CGameItem* item = PeekPersonalItem(index);
    if (item != nullptr) {
        item->AddRef();
    }
    return item;
}

CGameItem* CUnit::FindPersonalItemById(int32_t itemId) const
{
    const int32_t index = GetPersonalItemIndex(itemId);
    return index < 0 ? nullptr : GetPersonalItem(uint32_t(index));
}

// Returns the first match in list order, with a reference for the caller, or null for a null name
// or no match.
CGameItem* CUnit::FindPersonalItemByTypeName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (CGameItem* item : m_PersonalItems) {
        const CGameItemType* type = item->PeekItemType();
        if (type != nullptr && platform::EqualsNoCase(type->GetInternalName(), name)) {
            item->AddRef();
            return item;
        }
    }
    return nullptr;
}

// Gives the position of the first item with this id, or -1. Each removal shifts the later items
// down, so the index holds only until the list next changes.
int32_t CUnit::GetPersonalItemIndex(int32_t itemId) const
{
    for (size_t i = 0; i < m_PersonalItems.size(); ++i) {
        if (m_PersonalItems[i]->GetItemID() == itemId) {
            return int32_t(i);
        }
    }
    return -1;
}

// Appends to out without clearing it. Each entry carries a reference that the caller must release.
void CUnit::GetPersonalItems(std::vector<CGameItem*>& out, int32_t excludeQuestItems, int32_t excludeHeroOnly) const
{
    for (CGameItem* item : m_PersonalItems) {
        if (PassesListFilters(item, excludeQuestItems, excludeHeroOnly)) {
            item->AddRef();
            out.push_back(item);
        }
    }
}

// Lists one entry per item, not per distinct type: two items of one type give that type twice,
// each with its own reference. Items without a type are left out here, though GetPersonalItems
// lists them.
void CUnit::GetPersonalItemTypes(std::vector<CGameItemType*>& out, int32_t excludeQuestItems,
                                 int32_t excludeHeroOnly) const
{
    for (CGameItem* item : m_PersonalItems) {
        CGameItemType* type = item->PeekItemType();
        if (type != nullptr && PassesListFilters(item, excludeQuestItems, excludeHeroOnly)) {
            type->AddRef();
            out.push_back(type);
        }
    }
}

CGameItem* CUnit::GetPendingUseItem() const
{
    auto* item = static_cast<CGameItem*>(m_PendingUseItem);
    if (item != nullptr) {
        item->AddRef();
    }
    return item;
}

void CUnit::SetPendingUseItem(CGameItem* item)
{
    // The new reference is taken before the old one goes, so setting the item that is already
    // pending cannot destroy it in between.
    if (item != nullptr) {
        item->AddRef();
    }
    ReleaseAndNull(m_PendingUseItem);
    m_PendingUseItem = item;
}

void CUnit::ClearPendingUseItem()
{
    ReleaseAndNull(m_PendingUseItem);
}

// A null or unmatched name leaves nothing pending, because the old choice is dropped before the
// search.
void CUnit::SetPendingUseItemByName(const char* typeName)
{
    ReleaseAndNull(m_PendingUseItem);
    // The search's reference becomes the held one.
    m_PendingUseItem = FindPersonalItemByTypeName(typeName);
}

// The other removals here go through this method, which keeps the pending item and the owner's
// resources in step with the list. An index past the end is ignored.
void CUnit::RemovePersonalItemAt(uint32_t index, int32_t refresh)
{
    if (index >= m_PersonalItems.size()) {
        return;
    }
    CGameItem* item = m_PersonalItems[index];
    // An item the unit no longer holds is not waiting to be used either.
    if (m_PendingUseItem == item) {
        ClearPendingUseItem();
    }
    // Asked while the list's reference still keeps the item alive; the Release below may be the
    // last one.
    if (item->AffectsGlobalResources()) {
        if (CPlayer* owner = GetOwnerPlayer()) {
            owner->MarkResourcesDirty(0);
        }
    }
    m_PersonalItems.erase(m_PersonalItems.begin() + std::ptrdiff_t(index));
    item->Release();
    if (refresh != 0 && GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_STATS);
        GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_ITEMS);
    }
}

void CUnit::RemovePersonalItem(CGameItem* item, int32_t refresh)
{
    // Searches by object and stops at the first hit, since removal shifts the positions the loop
    // is walking.
    for (size_t i = 0; i < m_PersonalItems.size(); ++i) {
        if (m_PersonalItems[i] == item) {
            RemovePersonalItemAt(uint32_t(i), refresh);
            return;
        }
    }
}

void CUnit::RemovePersonalItemById(int32_t itemId, int32_t refresh)
{
    const int32_t index = GetPersonalItemIndex(itemId);
    if (index >= 0) {
        RemovePersonalItemAt(uint32_t(index), refresh);
    }
}

// Returns how many items went, 0 for an unknown type name. Holding the type keeps its name valid
// for the comparisons while items are being released.
int32_t CUnit::RemovePersonalItemsOfType(const char* typeName, int32_t count)
{
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(typeName, 0));
    if (!type) {
        return 0;
    }
    int32_t removed = 0;
    for (size_t i = 0; i < m_PersonalItems.size();) {
        if (!IsOfTypeNamed(m_PersonalItems[i], type->GetInternalName())) {
            ++i;
            continue;
        }
        // The index stays put after a removal because the next item slides into its place. With
        // items A, B, B, type B and count 2, index 0 is skipped and index 1 is removed twice.
        RemovePersonalItemAt(uint32_t(i), 1);
        if (++removed >= count) {
            break;
        }
    }
    return removed;
}

int32_t CUnit::DropPersonalItem(int32_t itemId)
{
    const int32_t index = GetPersonalItemIndex(itemId);
    if (index < 0) {
        return 0;
    }
    // This reference carries the item past the list's release, so the world still gets a live
    // object.
    SmartPtr<CGameItem> item(m_PersonalItems[size_t(index)]);
    RemovePersonalItemAt(uint32_t(index), 1);
    if (CWorld* world = GetWorld()) {
        world->RemoveItem(item.Get());
    }
    return 1;
}

// Only files a request for each item, whereas DropPersonalItem takes its item out of the list at
// once.
void CUnit::DropAllPersonalItems()
{
    // Copied first: a request never changes the list, but the copy keeps
    // the walk sound should delivery ever run at once.
    const std::vector<CGameItem*> items = m_PersonalItems;
    for (CGameItem* item : items) {
        RequestDropPersonalItem(item);
    }
}

// The pending item has a reference apart from the list's, so it is given up separately.
void CUnit::ReleaseAllItems()
{
    ClearPendingUseItem();
    ForgetPersonalItems(m_PersonalItems);
}

// Moves up to count matching items and returns the number moved; giving to oneself or to null
// moves none.
int32_t CUnit::GiveItemsOfTypeToUnit(const char* typeName, CUnit* receiver, int32_t count)
{
    if (receiver == nullptr || receiver == this) {
        return 0;
    }
    SmartPtr<CGameItemType> type;
    type.Attach(FindGameItemType(typeName, 0));
    if (!type) {
        return 0;
    }
    int32_t moved = 0;
    for (size_t i = 0; i < m_PersonalItems.size();) {
        if (!IsOfTypeNamed(m_PersonalItems[i], type->GetInternalName())) {
            ++i;
            continue;
        }
        // Held across the move: the list's reference goes before the
        // receiver takes its own.
        SmartPtr<CGameItem> item(m_PersonalItems[i]);
        if (m_PendingUseItem == item.Get()) {
            ClearPendingUseItem();
        }
        // Removal runs without a refresh, so the giver's panel is asked for once after the loop
        // instead of once per item. The receiver's panel is handled by its own AddPersonalItem.
        RemovePersonalItemAt(uint32_t(i), 0);
        receiver->AddPersonalItem(item.Get(), 0, 0, 0, 0);
        if (++moved >= count) {
            break;
        }
    }
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_ITEMS);
    }
    return moved;
}

// Returns 1 when the item has moved, 0 when the receiver is null or this unit, or the id is not
// held.
int32_t CUnit::GivePersonalItemToUnit(int32_t itemId, CUnit* receiver)
{
    if (receiver == nullptr || receiver == this) {
        return 0;
    }
    const int32_t index = GetPersonalItemIndex(itemId);
    if (index < 0) {
        return 0;
    }
    // Held across the move: the list's reference goes before the receiver
    // takes its own.
    SmartPtr<CGameItem> item(m_PersonalItems[size_t(index)]);
    if (m_PendingUseItem == item.Get()) {
        ClearPendingUseItem();
    }
    RemovePersonalItemAt(uint32_t(index), 0);
    receiver->AddPersonalItem(item.Get(), 0, 0, 0, 0);
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestObjectPanelRefresh(this, UNIT_PANEL_ITEMS);
    }
    return 1;
}

// Does nothing for a unit that is not a champion. Types are compared by pointer here, not by name,
// and every matching item gets its own request for the type's first slot.
void CUnit::EquipPersonalItemsOfType(const CGameItemType* itemType)
{
    if (itemType == nullptr || !IsChampion()) {
        return;
    }
    const std::vector<CGameItem*> items = m_PersonalItems;
    for (CGameItem* item : items) {
        if (item->PeekItemType() == itemType) {
            RequestEquipItem(itemType->GetSlotType(0), item);
        }
    }
}

void CUnit::UnequipItemObject(const CGameItem* item)
{
    const auto* champion = dynamic_cast<const CChampion*>(this);
    if (item == nullptr || champion == nullptr) {
        return;
    }
    // Walks the slot kinds below SLOT_KIND_NONE. An empty slot cannot match, as a null item was
    // turned away above.
    for (int32_t slot = 0; slot < CChampion::SLOT_KIND_NONE; ++slot) {
        SmartPtr<CGameItem> worn;
        worn.Attach(champion->GetEquippedItem(slot));
        // One order takes the item off every slot kind it covers; a second
        // would find the slot empty and be refused.
        if (worn.Get() == item) {
            RequestUnequipItem(slot);
            return;
        }
    }
}
