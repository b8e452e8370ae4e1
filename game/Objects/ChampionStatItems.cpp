/*
 * Lists the item types that count for a champion, from its worn items, its accessories and the
 * equipment of its unit design. Worn items take precedence, and the design fills in only where
 * they leave a slot kind free. The types are handed out with a reference that the caller must
 * release, and the lists are appended to, not cleared.
 */
#include "game/Objects/Champion.h"

#include "game/Defs/GameItemType.h"
#include "game/Objects/GameItem.h"

void CChampion::GetAccessoryItemTypes(std::vector<CGameItemType*>& out) const
{
    CRecursiveLockGuard hold(GetListLock());
    for (const CGameItem* accessory : m_Accessories) {
        if (CGameItemType* type = accessory != nullptr ? accessory->GetItemType() : nullptr) {
            out.push_back(type);
        }
    }
}

void CChampion::GetEquippedItemTypes(std::vector<CGameItemType*>& out) const
{
    const size_t first = out.size();
    {
        CRecursiveLockGuard hold(GetListLock());
        for (const CGameItem* item : m_EquippedItems) {
            if (CGameItemType* type = item != nullptr ? item->GetItemType() : nullptr) {
                out.push_back(type);
            }
        }
    }
    // Marks the end of the worn types, so a design type is not compared with the caller's earlier
    // entries or with other design types.
    const size_t wornEnd = out.size();
    // The design's equipment fills only the slot kinds no worn item covers.
    std::vector<CGameItemType*> design;
    CUnit::GetEquippedItemTypes(design);
    for (CGameItemType* type : design) {
        bool covered = false;
        for (size_t i = first; i < wornEnd && !covered; ++i) {
            for (int32_t slot : type->GetSlotTypeList()) {
                // One shared slot is enough to drop a design type, even if its other slots are
                // free.
                covered = covered || (slot >= 0 && slot < SLOT_KIND_NONE && out[i]->HasSlotType(slot));
            }
        }
        if (covered) {
            type->Release();
        } else {
            out.push_back(type);
        }
    }
}

CGameItemType* CChampion::GetEquippedItemType(int32_t slotKind, int32_t fromDesign) const
{
    if (slotKind < 0 || slotKind >= SLOT_KIND_NONE) {
        return nullptr;
    }
    for (const CGameItem* item : m_EquippedItems) {
        if (item != nullptr && item->HasSlotType(slotKind)) {
            return item->GetItemType();
        }
    }
    if (fromDesign == 0) {
        return nullptr;
    }
    std::vector<CGameItemType*> design;
    CUnit::GetEquippedItemTypes(design);
    CGameItemType* found = nullptr;
    // The first match keeps its reference for the caller; the rest are released here.
    for (CGameItemType* type : design) {
        if (found == nullptr && type->HasSlotType(slotKind)) {
            found = type;
        } else {
            type->Release();
        }
    }
    return found;
}
