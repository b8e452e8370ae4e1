// A champion's worn items: equipment slots item by item, accessories up to
// the rules' limit, and the starting items of its type.
#include "game/Objects/Champion.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameItem.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <limits>
#include <string>

namespace
{
// -1: accessories without limit.
int32_t MaxWornAccessories()
{
    // Without loaded definitions there is no limit.
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MaxEquippedAccessoryCount : -1;
}

// The item type has at least one real slot kind.
bool ItemTypeHasAnySlotKind(const CGameItemType& type)
{
    for (int32_t slot : type.GetSlotTypeList()) {
        if (slot >= 0 && slot < CChampion::SLOT_KIND_NONE) {
            return true;
        }
    }
    return false;
}

// EquipItem adds this figure and UnequipItem subtracts it, so both must use the same measure or
// m_EquippedWeight drifts. An item without a type weighs 0.
int32_t WornItemWeight(const CGameItem* item)
{
    return item != nullptr && item->PeekItemType() != nullptr ? item->PeekItemType()->GetWeight() : 0;
}
} // namespace

// Tests in a fixed order and reports the first failure: 1 no item type, 2 no usable slot, 3 no
// unit type, 4 too heavy, 5 level too low, 6 accessory limit reached, 7 same accessory already
// worn, 0 allowed. Nothing is changed, and reason may be null.
int32_t CChampion::CanEquip(CGameItemType* itemType, int32_t* reason) const
{
    int32_t code = 0;
    if (itemType == nullptr) {
        code = 1;
    } else if (itemType->GetIsAccessory() == 0 && !ItemTypeHasAnySlotKind(*itemType)) {
        code = 2;
    } else if (GetUnitType() == nullptr) {
        // A load of exactly 100 percent is still allowed.
        code = 3;
    } else if (GetWeightPercent(itemType, nullptr, nullptr) >= 101) {
        code = 4;
    } else if (GetLevel() < itemType->GetRequiredLevel()) {
        code = 5;
    } else if (itemType->GetIsAccessory() != 0) {
        const int32_t limit = MaxWornAccessories();
        // With a limit of 3, a third accessory passes and a fourth gets code 6.
        if (limit != -1 && int64_t(m_Accessories.size()) >= int64_t(limit)) {
            code = 6;
        } else if (HasAccessoryOfType(itemType)) {
            code = 7;
        }
    }
    if (reason != nullptr) {
        *reason = code;
    }
    return code == 0 ? 1 : 0;
}

int32_t CChampion::CanEquipItem(const CGameItem* item, int32_t* reason) const
{
    if (item == nullptr) {
        if (reason != nullptr) {
            *reason = 1;
        }
        return 0;
    }
    // An item without a type passes null on and so also ends with code 1.
    return CanEquip(item->PeekItemType(), reason);
}

// Puts the item on and sends whatever it displaces to the personal items. The slot kind is only
// checked for range; the slots to free come from the item's own type. Weight, level and the other
// conditions of CanEquip are not tested here.
int32_t CChampion::EquipItem(int32_t slotKind, CGameItem* item)
{
    if (item == nullptr || slotKind < 0 || slotKind >= SLOT_KIND_NONE) {
        return 0;
    }
    // Keeps the item alive while it changes lists.
    SmartPtr<CGameItem> held(item);
    if (const CGameItemType* type = item->PeekItemType()) {
        // An item that covers slots 1 and 2 pushes out the wearer of each, so no slot it needs
        // stays taken by the item found there.
        for (int32_t slot : type->GetSlotTypeList()) {
            if (slot >= 0 && slot < SLOT_KIND_NONE) {
                UnequipSlot(slot);
            }
        }
    }
    m_EquippedWeight += WornItemWeight(item);
    // The worn list takes its own reference before the personal items give up theirs.
    item->AddRef();
    {
        CRecursiveLockGuard hold(GetListLock());
        m_EquippedItems.push_back(item);
    }
    RemovePersonalItem(item, 0);
    // Stats are worked out once the item has left the one list and joined the other.
    RefreshStats();
    RefreshEquipmentDisplay();
    return 1;
}

int32_t CChampion::UnequipSlot(int32_t slotKind)
{
    if (slotKind < 0 || slotKind >= SLOT_KIND_NONE) {
        return 0;
    }
    // Searches from the item put on last. The loop must end after the removal, because erasing
    // from the vector makes the iterator invalid.
    for (auto it = m_EquippedItems.rbegin(); it != m_EquippedItems.rend(); ++it) {
        if (*it != nullptr && (*it)->HasSlotType(slotKind)) {
            const int32_t done = UnequipItem(*it);
            RefreshEquipmentDisplay();
            return done;
        }
    }
    return 0;
}

// Takes off this very item object, not another of the same type, and returns 0 if it is null or
// not worn.
int32_t CChampion::UnequipItem(CGameItem* item)
{
    auto it = std::find(m_EquippedItems.begin(), m_EquippedItems.end(), item);
    if (item == nullptr || it == m_EquippedItems.end()) {
        return 0;
    }
    m_EquippedWeight -= WornItemWeight(item);
    {
        CRecursiveLockGuard hold(GetListLock());
        m_EquippedItems.erase(it);
    }
    // The list's reference goes to the personal items.
    AddPersonalItem(item);
    // Released only after the personal items have received it, so the item does not lose its last
    // reference in between.
    item->Release();
    RefreshStats();
    RefreshEquipmentDisplay();
    return 1;
}

// Accessories have no slots and displace nothing: a second one of the same type name, or one over
// the limit, is refused and the champion is left unchanged.
int32_t CChampion::EquipAccessory(CGameItem* item)
{
    if (item == nullptr) {
        return 0;
    }
    const std::string typeName = item->GetTypeName();
    if (HasAccessoryNamed(typeName.c_str())) {
        EchoDebugMessage("%s tried to equip another %s, but was prevented (no stacking of accessories, please).",
                         GetName().c_str(), typeName.c_str());
        return 0;
    }
    // Compared without sign: a limit of -1 means no limit.
    const uint32_t limit = uint32_t(MaxWornAccessories());
    // With a limit of 2 and two worn, this one is refused. A limit of -1 turns into 4294967295,
    // which the count does not reach.
    if (uint32_t(m_Accessories.size()) >= limit) {
        EchoDebugMessage("%s tried to equip an accessory when the max number %d was already equipped.",
                         GetName().c_str(), int32_t(limit));
        return 0;
    }
    SmartPtr<CGameItem> held(item);
    item->AddRef();
    {
        CRecursiveLockGuard hold(GetListLock());
        m_Accessories.push_back(item);
    }
    RefreshStats();
    RemovePersonalItem(item, 1);
    RefreshEquipmentDisplay();
    return 1;
}

int32_t CChampion::UnequipAccessoryByName(const char* name)
{
    for (auto it = m_Accessories.begin(); name != nullptr && it != m_Accessories.end(); ++it) {
        if ((*it)->GetTypeName() == name) {
            // Returns at once, since the erasure makes the loop's iterator invalid.
            return UnequipAccessoryAt(size_t(it - m_Accessories.begin()));
        }
    }
    return 0;
}

// Matches the type object itself, while the search by name compares text.
int32_t CChampion::UnequipAccessoryByType(const CGameItemType* itemType)
{
    for (auto it = m_Accessories.begin(); itemType != nullptr && it != m_Accessories.end(); ++it) {
        if ((*it)->PeekItemType() == itemType) {
            return UnequipAccessoryAt(size_t(it - m_Accessories.begin()));
        }
    }
    return 0;
}

// The index must be below the number of accessories; both callers take it from a match in the
// list. The pointer is kept before the erasure because the list's reference is still needed until
// the personal items have the item.
int32_t CChampion::UnequipAccessoryAt(size_t index)
{
    CGameItem* item = m_Accessories[index];
    {
        CRecursiveLockGuard hold(GetListLock());
        m_Accessories.erase(m_Accessories.begin() + std::ptrdiff_t(index));
    }
    RefreshStats();
    AddPersonalItem(item);
    item->Release();
    RefreshEquipmentDisplay();
    return 1;
}

bool CChampion::HasAccessoryNamed(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    return std::any_of(m_Accessories.begin(), m_Accessories.end(),
                       [name](const CGameItem* item) { return item->GetTypeName() == name; });
}

// Compares names rather than pointers, so two type objects with the same internal name count as
// the same accessory.
bool CChampion::HasAccessoryOfType(const CGameItemType* itemType) const
{
    if (itemType == nullptr) {
        return false;
    }
    const std::string name = itemType->GetInternalName();
    return std::any_of(m_Accessories.begin(), m_Accessories.end(),
                       [&name](const CGameItem* item) { return item->GetTypeName() == name; });
}

// Looks for this exact item; another of the same type does not count.
bool CChampion::HasAccessory(const CGameItem* item) const
{
    return item != nullptr && std::find(m_Accessories.begin(), m_Accessories.end(), item) != m_Accessories.end();
}

bool CChampion::IsItemEquipped(const CGameItem* item) const
{
    return item != nullptr && std::find(m_EquippedItems.begin(), m_EquippedItems.end(), item) != m_EquippedItems.end();
}

bool CChampion::HasItemWithSlotKind(int32_t slotKind) const
{
    return std::any_of(m_EquippedItems.begin(), m_EquippedItems.end(),
                       [slotKind](const CGameItem* item) { return item != nullptr && item->HasSlotType(slotKind); });
}

// The returned item carries a reference that the caller must release; null means an invalid or
// empty slot.
CGameItem* CChampion::GetEquippedItem(int32_t slotKind) const
{
    if (slotKind < 0 || slotKind >= SLOT_KIND_NONE) {
        return nullptr;
    }
    for (CGameItem* item : m_EquippedItems) {
        if (item != nullptr && item->HasSlotType(slotKind)) {
            item->AddRef();
            return item;
        }
    }
    return nullptr;
}

// As with GetEquippedItem, the caller releases the result. An index past the end gives null.
CGameItem* CChampion::GetAccessory(uint32_t index) const
{
    if (index >= m_Accessories.size()) {
        return nullptr;
    }
    m_Accessories[index]->AddRef();
    return m_Accessories[index];
}

// An id of -1 marks an item without one and is passed over: ids 12, -1 and 7 give 7. If no worn
// item has an id, the result is -1.
int32_t CChampion::GetLowestItemId() const
{
    int32_t lowest = -1;
    for (const std::vector<CGameItem*>* list : {&m_EquippedItems, &m_Accessories}) {
        for (const CGameItem* item : *list) {
            if (item->GetItemID() != -1 && (lowest == -1 || item->GetItemID() < lowest)) {
                lowest = item->GetItemID();
            }
        }
    }
    return lowest;
}

int32_t CChampion::EquipItemById(int32_t slotKind, int32_t itemId)
{
    CWorld* world = GetWorld();
    SmartPtr<CGameItem> item;
    if (world != nullptr) {
        item.Attach(world->GetItemByID(itemId));
    }
    return item ? EquipItem(slotKind, item.Get()) : 0;
}

int32_t CChampion::EquipAccessoryFromInventory(const CGameItemType* itemType)
{
    for (uint32_t i = 0; itemType != nullptr && i < GetPersonalItemCount(); ++i) {
        CGameItem* item = PeekPersonalItem(i);
        if (item != nullptr && item->PeekItemType() == itemType) {
            // The result of the first match is final: if EquipAccessory refuses it, no later item
            // is tried. Leaving here also avoids walking on through a list that has just lost an
            // item.
            return EquipAccessory(item);
        }
    }
    return 0;
}

// Letter case is ignored here, unlike in UnequipAccessoryByName.
int32_t CChampion::EquipAccessoryByName(const char* name)
{
    for (uint32_t i = 0; name != nullptr && i < GetPersonalItemCount(); ++i) {
        CGameItem* item = PeekPersonalItem(i);
        if (item != nullptr && platform::EqualsNoCase(item->GetTypeName().c_str(), name)) {
            return EquipAccessory(item);
        }
    }
    return 0;
}

// Both champions then share the same item objects, each list with its own reference. The items are
// added to what is already worn without freeing slots, and accessories are not copied.
void CChampion::CopyEquippedItems(const CChampion& other)
{
    for (CGameItem* item : other.m_EquippedItems) {
        item->AddRef();
        CRecursiveLockGuard hold(GetListLock());
        m_EquippedItems.push_back(item);
        m_EquippedWeight += WornItemWeight(item);
    }
    RefreshStats();
}

// Gives out consecutive item ids from firstItemId: 100 with two items yields 100 and 101. A first
// id of -1 is passed on unchanged for every item. Entries whose type or item is missing use up no
// id.
void CChampion::EquipStartingItems(int32_t firstItemId)
{
    CUnitType* type = GetUnitType();
    CWorld* world = GetWorld();
    if (type == nullptr) {
        return;
    }
    int32_t itemId = firstItemId;
    for (int32_t i = 0; i < type->GetAutoCreateEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> itemType;
        itemType.Attach(type->GetAutoCreateEquipmentByIndex(i));
        if (!itemType) {
            continue;
        }
        SmartPtr<CGameItem> item;
        // A champion that has no object id yet, or no world, gets items made directly instead of
        // through the world.
        if (GetObjectID() == -1 || world == nullptr) {
            item = SmartPtr<CGameItem>(new CGameItem(itemType.Get()));
        } else {
            item.Attach(world->CreateItem(itemType.Get(), itemId));
        }
        if (!item) {
            continue;
        }
        if (itemType->GetIsAccessory() != 0) {
            EquipAccessory(item.Get());
        } else {
            // The first slot only has to pass the range check; EquipItem frees all the slots of
            // the type.
            EquipItem(itemType->GetSlotType(0), item.Get());
        }
        if (itemId != -1) {
            ++itemId;
        }
    }
}

void CChampion::SetUpChampion(int32_t skipStartingEquipment, int32_t firstItemId)
{
    if (skipStartingEquipment == 0) {
        EquipStartingItems(firstItemId);
    }
    m_CreationValue = WORLD_CREATION_VALUE;
    RecalculateResourceProduction();
}

// The sovereign's yields are added on top of what the base class works out, so the base call comes
// first. Other champions keep the base result.
void CChampion::RecalculateResourceProduction()
{
    CUnit::RecalculateResourceProduction();
    if (!IsSovereign()) {
        return;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return;
    }
    const SOrvaneRuleValues& rules = *defs;
    AddResourceProduction("Gold", rules.Sovereign_GoldPerTurn);
    AddResourceProduction("Research", rules.Sovereign_ResearchPerTurn);
    AddResourceProduction("Mana", rules.Sovereign_GlobalManaPerTurn);
}

// The panel is refreshed only for the local player's champions, while the look on the map is
// updated for every owner.
void CChampion::RefreshEquipmentDisplay()
{
    const CWorld* world = GetWorld();
    if (world != nullptr && world->LocalPlayerIndex == GetOwner()) {
        GetGamePresentation().RequestObjectPanelRefresh(this, 0);
    }
    // A member hidden in its army shows through its leader.
    CUnit* shown = IsInArmy() && IsHidden() ? GetArmy() : this;
    shown->RequestLookUpdate(true);
}
