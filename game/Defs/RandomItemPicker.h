#pragma once

#include <cstdint>
#include <vector>

class CGameItemType;

// The candidates for one equipment slot of a randomized unit type, weighed
// by the item types' likelihood for one kind of random unit (0 peasant, 1
// merchant, 2 hero). Holds one reference on each item; copies add their own.
//
// Threads: one owner at a time.
class RandomItemPicker
{
public:
    RandomItemPicker(int32_t slotType, int32_t randomUnitKind);
    RandomItemPicker(const RandomItemPicker& other);
    RandomItemPicker& operator=(const RandomItemPicker& other);
    ~RandomItemPicker();

    // Appends, with a reference, every item of the range that has the
    // picker's slot; returns the picker.
    static RandomItemPicker& Collect(const std::vector<CGameItemType*>& items, RandomItemPicker& picker);
    // An item drawn with the game's seeded generator, weighted by its
    // likelihood for the kind, with a reference; null when the picker holds
    // none or the weights total 0 or less.
    CGameItemType* PickWeighted() const;

    int32_t GetSlotType() const { return m_SlotType; }
    int32_t GetRandomUnitKind() const { return m_RandomUnitKind; }
    const std::vector<CGameItemType*>& GetItems() const { return m_Items; }

private:
    void ReleaseItems();

    int32_t m_SlotType;
    int32_t m_RandomUnitKind;
    std::vector<CGameItemType*> m_Items;
};
