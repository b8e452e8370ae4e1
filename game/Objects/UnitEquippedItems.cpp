// The unit's equipment: the item types it wears, how new items push out
// those in the same slots, and what follows from the list (the appearance
// key, the stats and the weapon stance).
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitType.h"

#include <string>

namespace
{
// Keeps the item types a unit wears in one list guarded by m_Lock, and derives the appearance key,
// the stats and the weapon stance from it. The list holds one reference per entry, and the getters
// add another to each item type they hand out, which the caller must release. SetEquipment
// replaces the whole list, while EquipItems merges new items into it slot by slot. Both let go of
// the lock before they release the old items and call RefreshEquipment.
CGameItemType* AsItemType(CDataDefObject* held)
{
    return dynamic_cast<CGameItemType*>(held);
}

// The item shares a slot (below 12) with the preview item.
bool SharesSlotWith(const CGameItemType& item, const CGameItemType& preview)
{
    // Slot numbers outside 0 to ITEM_SLOT_NONE - 1 are skipped, so two items that both list
    // ITEM_SLOT_NONE do not count as sharing a slot.
    for (int32_t slot : item.GetSlotTypeList()) {
        if (slot >= 0 && slot < ITEM_SLOT_NONE && preview.HasSlotType(slot)) {
            return true;
        }
    }
    return false;
}
} // namespace

void CUnit::GetEquippedItemTypes(std::vector<CGameItemType*>& out) const
{
    CRecursiveLockGuard hold(m_Lock);
    // The items are appended, so what the caller already has in the vector stays and counts toward
    // the reservation.
    out.reserve(out.size() + m_Equipment.size());
    for (CDataDefObject* held : m_Equipment) {
        if (auto* item = AsItemType(held)) {
            item->AddRef();
            out.push_back(item);
        }
    }
}

void CUnit::SetEquipment(const std::vector<CGameItemType*>& items)
{
    std::vector<CDataDefObject*> taken;
    taken.reserve(items.size());
    for (CGameItemType* item : items) {
        if (item != nullptr) {
            // The new references are taken before the old list is released, so an item that is
            // worn now and also in the new list never loses its last reference in between. Slots
            // are not compared here: the caller's list is worn as given, without its nulls.
            item->AddRef();
            taken.push_back(item);
        }
    }
    {
        // Swapped whole under the lock: a computer player reading the
        // equipment on its thread sees the old list or the new one.
        CRecursiveLockGuard hold(m_Lock);
        // After the swap the local vector holds the old list, whose references are released once
        // the lock is gone.
        m_Equipment.swap(taken);
    }
    ReleaseAllAndClear(taken);
    RefreshEquipment();
}

// An override of -1 means the unit's own owner. The answer is 0 only when there is no unit type;
// wearing nothing still counts as success.
int32_t CUnit::InitEquipment(int32_t ownerOverride)
{
    if (m_UnitType == nullptr) {
        EchoDebugMessage("WARNING: New unit %ld, owned by %ld, has no unit type!  No equipment can be set",
                         long(GetObjectID()), long(GetOwner()));
        return 0;
    }
    const int32_t owner = ownerOverride != -1 ? ownerOverride : GetOwner();
    if (owner == -1 && m_UnitType->HasEquipmentUpgrades()) {
        EchoDebugMessage("WARNING: New unit %ld has no owner! Equipment upgrades will not be able to be found",
                         long(GetObjectID()));
    }
    std::vector<CGameItemType*> items;
    m_UnitType->GetEquipmentForPlayer(items, owner, nullptr);
    // Nothing to wear and nothing worn: the stats stay as they are, and a
    // unit being made is not refreshed before its stats are set.
    if (items.empty() && GetEquipmentCount() == 0) {
        return 1;
    }
    SetEquipment(items);
    // SetEquipment took references of its own, so those gathered for this call are dropped here.
    ReleaseAllAndClear(items);
    return 1;
}

int32_t CUnit::RefreshEquipment()
{
    UpdateAppearanceKey();
    RefreshStats();
    return 1;
}

// Builds a text from the type name, the owner and the sequence numbers of the worn items, in the
// order of the upgrade rules, and hashes it. A type "Guard" of owner 2 with items 7 and 15 in the
// rules' slots gives "Guard_2_7_15"; a rule whose slot is empty adds nothing.
void CUnit::UpdateAppearanceKey()
{
    if (m_UnitType == nullptr) {
        return;
    }
    std::string text = std::string(m_UnitType->GetInternalName()) + "_" + std::to_string(GetOwner());
    for (const CEquipmentUpgradeDef* rule : m_UnitType->GetEquipmentUpgrades()) {
        if (rule == nullptr) {
            continue;
        }
        // Only the first slot of a rule counts, and a slot number out of range finds no item.
        CGameItemType* worn = GetEquippedItemType(rule->GetEquipmentSlot(0));
        if (worn != nullptr) {
            text += '_';
            text += std::to_string(worn->GetSequenceNumber());
            worn->Release();
        }
    }
    m_AppearanceKey = int32_t(HashFNV1(text.c_str()));
}

// Items are put on in order, so a later one can push out an earlier one of the same call if they
// share a slot.
void CUnit::EquipItems(const std::vector<CGameItemType*>& items)
{
    if (items.empty()) {
        return;
    }
    std::vector<CDataDefObject*> pushedOut;
    {
        CRecursiveLockGuard hold(m_Lock);
        for (CGameItemType* item : items) {
            if (item == nullptr) {
                continue;
            }
            for (int32_t slot : item->GetSlotTypeList()) {
                if (slot < 0 || slot >= ITEM_SLOT_NONE) {
                    continue;
                }
                // Only the first wearer of the slot goes: an item holding
                // two slots goes once, at its first slot's search.
                for (auto worn = m_Equipment.begin(); worn != m_Equipment.end(); ++worn) {
                    const CGameItemType* type = AsItemType(*worn);
                    if (type != nullptr && type->HasSlotType(slot)) {
                        // The list's reference moves to pushedOut with the pointer, so the count
                        // is not touched here.
                        pushedOut.push_back(*worn);
                        m_Equipment.erase(worn);
                        // The erase has invalidated the iterator, so the search must end before
                        // the loop advances it.
                        break;
                    }
                }
            }
            item->AddRef();
            m_Equipment.push_back(item);
        }
    }
    ReleaseAllAndClear(pushedOut);
    RefreshEquipment();
}

uint32_t CUnit::GetEquipmentCount() const
{
    CRecursiveLockGuard hold(m_Lock);
    return uint32_t(m_Equipment.size());
}

// Null means either an index past the end or an entry that is not an item type.
CGameItemType* CUnit::GetEquipmentItem(uint32_t index) const
{
    CRecursiveLockGuard hold(m_Lock);
    if (index >= m_Equipment.size()) {
        return nullptr;
    }
    CGameItemType* item = AsItemType(m_Equipment[index]);
    if (item != nullptr) {
        item->AddRef();
    }
    return item;
}

// Lists what would be worn with the preview item on, without changing the equipment. The preview
// comes last, and a null preview adds nothing.
void CUnit::GetEquipmentWithItem(std::vector<CGameItemType*>& out, CGameItemType* preview) const
{
    if (preview == nullptr) {
        return;
    }
    {
        CRecursiveLockGuard hold(m_Lock);
        for (CDataDefObject* held : m_Equipment) {
            CGameItemType* item = AsItemType(held);
            if (item != nullptr && !SharesSlotWith(*item, *preview)) {
                item->AddRef();
                out.push_back(item);
            }
        }
    }
    preview->AddRef();
    out.push_back(preview);
}

CGameItemType* CUnit::GetEquippedItemType(int32_t slotType) const
{
    if (slotType < 0 || slotType >= ITEM_SLOT_NONE) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_Lock);
    for (CDataDefObject* held : m_Equipment) {
        CGameItemType* item = AsItemType(held);
        if (item != nullptr && item->HasSlotType(slotType)) {
            item->AddRef();
            return item;
        }
    }
    return nullptr;
}

// The last weapon in the list other than a shield sets the stance. A shield then overrides it,
// except that with a spear it gives the combined stance; with any other weapon, or alone, it gives
// WEAPON_TYPE_SHIELD.
int32_t CUnit::GetWeaponStance() const
{
    if (m_UnitType == nullptr) {
        return 0;
    }
    std::vector<CGameItemType*> worn;
    GetEquippedItemTypes(worn);
    int32_t stance = 0;
    bool shield = false;
    for (const CGameItemType* item : worn) {
        const int32_t weapon = item->GetWeaponType();
        if (weapon == WEAPON_TYPE_NONE) {
            continue;
        }
        if (weapon == WEAPON_TYPE_SHIELD) {
            shield = true;
        } else {
            stance = weapon;
        }
    }
    ReleaseAllAndClear(worn);
    if (shield) {
        stance = stance == WEAPON_TYPE_SPEAR ? WEAPON_TYPE_SPEAR_AND_SHIELD : WEAPON_TYPE_SHIELD;
    }
    return stance;
}
