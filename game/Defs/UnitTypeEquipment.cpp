/*
 * Keeps the equipment of a unit type and works out what it wears for a given player. Base items,
 * auto-created items and upgrade rules sit in vectors of counted pointers: adding takes a
 * reference, removing gives it back, and items or rules handed out carry a reference that the
 * caller must release. A player's equipment starts as a copy of the base items, over which the
 * upgrade rules run in list order, each result pushing out the items whose slots it needs.
 * Upgrades for an existing unit work alike, but start from what the unit wears.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
void AppendUnitTypeItems(const std::vector<CGameItemType*>& items, std::vector<CGameItemType*>& out)
{
    for (CGameItemType* item : items) {
        if (item != nullptr) {
            item->AddRef();
            out.push_back(item);
        }
    }
}

// The player of the index in the running world, or null; a missing one is
// logged once per request.
CPlayer* FindUnitTypeEquipmentPlayer(const CUnitType& type, int32_t playerIndex)
{
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    if (player == nullptr) {
        EchoDebugMessage("WARNING: Unit type %s being asked for equipment for player %ld, which can't be found, so "
                         "the unit will get backup equipment",
                         type.GetInternalName(), long(playerIndex));
    }
    return player;
}
} // namespace

// Takes only equippable items and accessories. The slots the newcomer needs are cleared first, one
// item per slot: if it wants slots 2 and 3, with A in 2 and B in 3, both go before it is added.
void CUnitType::AddEquipment(CGameItemType* item)
{
    if (item == nullptr || (item->GetCanBeEquipped() == 0 && item->GetIsAccessory() == 0)) {
        return;
    }
    for (int32_t slot : item->GetSlotTypeList()) {
        if (slot >= 0 && slot < ITEM_SLOT_NONE) {
            RemoveLastEquipmentInSlot(slot);
        }
    }
    item->AddRef();
    // Face items go to the front and others to the end, which matters because GetEquipmentInSlot
    // answers from the front and RemoveLastEquipmentInSlot searches from the back.
    if (item->HasSlotType(ITEM_SLOT_FACE)) {
        m_Equipment.insert(m_Equipment.begin(), item);
    } else {
        m_Equipment.push_back(item);
    }
}

void CUnitType::RemoveEquipment(CGameItemType* item)
{
    if (item == nullptr) {
        return;
    }
    const auto found = std::find(m_Equipment.begin(), m_Equipment.end(), item);
    if (found != m_Equipment.end()) {
        // Erased before the release, so the list never holds a pointer to an item that the release
        // may destroy. An item listed twice loses one entry per call.
        m_Equipment.erase(found);
        item->Release();
    }
}

void CUnitType::RemoveLastEquipmentInSlot(int32_t slot)
{
    if (slot < 0 || slot >= ITEM_SLOT_NONE) {
        return;
    }
    for (auto entry = m_Equipment.rbegin(); entry != m_Equipment.rend(); ++entry) {
        if (*entry != nullptr && (*entry)->HasSlotType(slot)) {
            // RemoveEquipment erases from the vector being walked, which invalidates entry, so the
            // loop must end here.
            RemoveEquipment(*entry);
            return;
        }
    }
}

bool CUnitType::HasEquipmentInSlot(int32_t slot) const
{
    return std::any_of(m_Equipment.begin(), m_Equipment.end(),
                       [slot](const CGameItemType* item) { return item != nullptr && item->HasSlotType(slot); });
}

CGameItemType* CUnitType::GetEquipmentInSlot(int32_t slot) const
{
    if (slot < 0 || slot >= ITEM_SLOT_NONE) {
        return nullptr;
    }
    for (CGameItemType* item : m_Equipment) {
        if (item != nullptr && item->HasSlotType(slot)) {
            item->AddRef();
            return item;
        }
    }
    return nullptr;
}

CGameItemType* CUnitType::GetEquipmentByIndex(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Equipment.size() || m_Equipment[size_t(index)] == nullptr) {
        return nullptr;
    }
    m_Equipment[size_t(index)]->AddRef();
    return m_Equipment[size_t(index)];
}

bool CUnitType::HasEquipment(const CGameItemType* item) const
{
    return item != nullptr && std::find(m_Equipment.begin(), m_Equipment.end(), item) != m_Equipment.end();
}

int32_t CUnitType::CountAccessories() const
{
    return int32_t(std::count_if(m_Equipment.begin(), m_Equipment.end(), [](const CGameItemType* item) {
        return item != nullptr && item->GetIsAccessory() != 0;
    }));
}

int32_t CUnitType::GetEquipmentCustomizationCost() const
{
    int32_t cost = 0;
    for (const CGameItemType* item : m_Equipment) {
        if (item != nullptr) {
            cost += item->GetCustomizationPointCost();
        }
    }
    return cost;
}

// Appends without removing duplicates: an item with two slots adds two entries, and a slot shared
// by two items appears twice.
void CUnitType::CollectEquipmentSlotTypes(std::vector<int32_t>& out) const
{
    for (const CGameItemType* item : m_Equipment) {
        if (item != nullptr) {
            const std::vector<int32_t>& slots = item->GetSlotTypeList();
            out.insert(out.end(), slots.begin(), slots.end());
        }
    }
}

// Drops (releasing) every item of list sharing a slot with best, then
// appends best; list takes over the caller's reference on best.
void CUnitType::ReplaceEquipmentSharingSlots(std::vector<CGameItemType*>& list, CGameItemType* best) const
{
    // This refers into best, which the caller's reference keeps alive even when list already holds
    // best and that older reference is released below. With A in slot 1, B in 2, C in 3 and a best
    // that takes 1 and 2, the list ends as C, best.
    const std::vector<int32_t>& slots = best->GetSlotTypeList();
    auto kept = std::remove_if(list.begin(), list.end(), [&slots](CGameItemType* item) {
        if (item == nullptr || !HasAnySlotType(slots, item)) {
            return false;
        }
        // remove_if tests each element once, so a dropped item is released once; the erase below
        // only discards leftover pointers.
        item->Release();
        return true;
    });
    list.erase(kept, list.end());
    list.push_back(best);
}

void CUnitType::GetEquipmentForPlayer(std::vector<CGameItemType*>& out, int32_t playerIndex,
                                      int32_t* outMissingWeapon) const
{
    // Without a world the rules are not asked: the base equipment.
    if (m_EquipmentUpgrades.empty() || GetWorld() == nullptr) {
        if (outMissingWeapon != nullptr) {
            *outMissingWeapon = 0;
        }
        AppendUnitTypeItems(m_Equipment, out);
        return;
    }
    // A player that can't be found goes on as null, and the rules are still run.
    GetEquipmentForPlayerWith(out, FindUnitTypeEquipmentPlayer(*this, playerIndex), nullptr, outMissingWeapon);
}

// Items already in out take part too: the rules see them and may push them out. A rule works on
// what earlier ones left, so the order of m_EquipmentUpgrades matters. outMissingWeapon is
// optional and stays 1 once a weapon rule has found nothing, even if a later one succeeds.
void CUnitType::GetEquipmentForPlayerWith(std::vector<CGameItemType*>& out, const CPlayer* player,
                                          const CTechManager* techs, int32_t* outMissingWeapon) const
{
    if (outMissingWeapon != nullptr) {
        *outMissingWeapon = 0;
    }
    out.reserve(out.size() + m_Equipment.size() + m_EquipmentUpgrades.size());
    AppendUnitTypeItems(m_Equipment, out);
    for (const CEquipmentUpgradeDef* rule : m_EquipmentUpgrades) {
        if (rule == nullptr || rule->IsForUpgradeActionOnly() != 0) {
            continue;
        }
        CGameItemType* best = rule->FindBestUpgradeForUnitType(this, player, out, nullptr, techs);
        if (best != nullptr) {
            ReplaceEquipmentSharingSlots(out, best);
        } else if (rule->IsWeaponUpgrade() && outMissingWeapon != nullptr) {
            *outMissingWeapon = 1;
        }
    }
}

void CUnitType::GetEquipmentUpgradesForUnit(std::vector<CGameItemType*>& out, const CUnit* unit,
                                            int32_t playerIndex, int32_t unitAction) const
{
    // Working list of what the unit wears, empty for a null unit. Accepted upgrades are put in it,
    // so that later rules are measured against them.
    std::vector<CGameItemType*> current;
    if (unit != nullptr) {
        unit->GetEquippedItemTypes(current);
    }
    if (!m_EquipmentUpgrades.empty() && GetWorld() != nullptr) {
        const CPlayer* player = FindUnitTypeEquipmentPlayer(*this, playerIndex);
        for (const CEquipmentUpgradeDef* rule : m_EquipmentUpgrades) {
            if (rule == nullptr || !rule->MatchesUpgradeAction(unitAction)) {
                continue;
            }
            CGameItemType* best = rule->FindBestUpgradeForUnitType(this, player, current);
            if (best == nullptr) {
                continue;
            }
            // Equal slot counts with all slots shared mean the same set of slots. A held item in
            // slot 1 is no match for a best that takes 1 and 2, so that best is accepted without
            // asking IsBetterItem.
            const auto held = std::find_if(current.begin(), current.end(), [best](const CGameItemType* item) {
                return item != nullptr && item->GetSlotTypeList().size() == best->GetSlotTypeList().size() &&
                       HasAllSlotTypes(item->GetSlotTypeList(), best);
            });
            if (held != current.end() && *held != best && !rule->IsBetterItem(best, *held)) {
                best->Release();
                continue;
            }
            out.push_back(best);
            // The reference that came with best now belongs to out; this second one is for
            // current, whose references are released at the end.
            best->AddRef();
            ReplaceEquipmentSharingSlots(current, best);
        }
    }
    ReleaseAndClearRefVector(current, 1);
}

void CUnitType::AddAutoCreateEquipment(CGameItemType* item)
{
    if (item == nullptr ||
        std::find(m_AutoCreateEquipment.begin(), m_AutoCreateEquipment.end(), item) != m_AutoCreateEquipment.end()) {
        return;
    }
    item->AddRef();
    m_AutoCreateEquipment.push_back(item);
}

void CUnitType::RemoveAutoCreateEquipment(CGameItemType* item)
{
    const auto found = std::find(m_AutoCreateEquipment.begin(), m_AutoCreateEquipment.end(), item);
    if (item == nullptr || found == m_AutoCreateEquipment.end()) {
        return;
    }
    m_AutoCreateEquipment.erase(found);
    item->Release();
}

CGameItemType* CUnitType::GetAutoCreateEquipmentByIndex(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_AutoCreateEquipment.size()) {
        return nullptr;
    }
    m_AutoCreateEquipment[size_t(index)]->AddRef();
    return m_AutoCreateEquipment[size_t(index)];
}

bool CUnitType::HasEquipmentUpgradeForSlot(int32_t slot) const
{
    return std::any_of(m_EquipmentUpgrades.begin(), m_EquipmentUpgrades.end(),
                       [slot](const CEquipmentUpgradeDef* rule) { return rule != nullptr && rule->HasEquipmentSlot(slot); });
}

int32_t CUnitType::AddEquipmentUpgrade(CEquipmentUpgradeDef* rule)
{
    if (rule == nullptr) {
        return 0;
    }
    // A held rule goes as a whole if it shares even one slot: when a held rule covers 4 and 5 and
    // the new one only 5, slot 4 loses its rule too. Returning at the first shared slot keeps it
    // to one release per rule.
    auto kept = std::remove_if(m_EquipmentUpgrades.begin(), m_EquipmentUpgrades.end(), [rule](CEquipmentUpgradeDef* held) {
        for (int32_t i = 0; i < rule->GetEquipmentSlotCount(); ++i) {
            if (held != nullptr && held->HasEquipmentSlot(rule->GetEquipmentSlot(i))) {
                held->Release();
                return true;
            }
        }
        return false;
    });
    m_EquipmentUpgrades.erase(kept, m_EquipmentUpgrades.end());
    rule->AddRef();
    m_EquipmentUpgrades.push_back(rule);
    return 1;
}

int32_t CUnitType::RemoveEquipmentUpgradeForSlot(int32_t slot, CEquipmentUpgradeDef** outRule)
{
    const auto found = std::find_if(m_EquipmentUpgrades.begin(), m_EquipmentUpgrades.end(),
                                    [slot](const CEquipmentUpgradeDef* rule) {
                                        return rule != nullptr && rule->HasEquipmentSlot(slot);
                                    });
    if (found == m_EquipmentUpgrades.end()) {
        return 0;
    }
    CEquipmentUpgradeDef* rule = *found;
    m_EquipmentUpgrades.erase(found);
    if (outRule != nullptr) {
        // Taken before the list's reference is given up below, so the rule lives on for the
        // caller. When the answer is 0, outRule is left untouched.
        rule->AddRef();
        *outRule = rule;
    }
    rule->Release();
    return 1;
}

void CUnitType::ClearEquipmentUpgrades()
{
    std::vector<CEquipmentUpgradeDef*> held;
    // The member list is emptied first, so code reached through a release finds no rule in it that
    // is already gone.
    held.swap(m_EquipmentUpgrades);
    for (CEquipmentUpgradeDef* rule : held) {
        if (rule != nullptr) {
            rule->Release();
        }
    }
}

void CUnitType::CopyEquipmentUpgrades(std::vector<CEquipmentUpgradeDef*>& out) const
{
    for (CEquipmentUpgradeDef* rule : m_EquipmentUpgrades) {
        if (rule != nullptr) {
            rule->AddRef();
            out.push_back(rule);
        }
    }
}
