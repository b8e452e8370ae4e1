/*
 * Draws a random item type for one slot type, each weighted by its likelihood for one kind of
 * random unit. Collect has to fill the pool before PickWeighted can return anything but null. The
 * pool holds a reference for each entry, and a picked item carries one more for the caller.
 */
#include "game/Defs/RandomItemPicker.h"

#include "game/Defs/GameItemType.h"
#include "platform/os/CrtRandom.h"

RandomItemPicker::RandomItemPicker(int32_t slotType, int32_t randomUnitKind)
    : m_SlotType(slotType), m_RandomUnitKind(randomUnitKind)
{
}

RandomItemPicker::RandomItemPicker(const RandomItemPicker& other)
    : m_SlotType(other.m_SlotType), m_RandomUnitKind(other.m_RandomUnitKind), m_Items(other.m_Items)
{
    for (CGameItemType* item : m_Items) {
        item->AddRef();
    }
}

RandomItemPicker& RandomItemPicker::operator=(const RandomItemPicker& other)
{
    if (this != &other) {
        for (CGameItemType* item : other.m_Items) {
            item->AddRef();
        }
        // The new items got their references first; otherwise an item in both pools could be
        // destroyed here.
        ReleaseItems();
        m_SlotType = other.m_SlotType;
        m_RandomUnitKind = other.m_RandomUnitKind;
        m_Items = other.m_Items;
    }
    return *this;
}

RandomItemPicker::~RandomItemPicker()
{
    ReleaseItems();
}

void RandomItemPicker::ReleaseItems()
{
    std::vector<CGameItemType*> held;
    // The pool is emptied before the first Release, so it never shows an item already given back.
    held.swap(m_Items);
    for (CGameItemType* item : held) {
        item->Release();
    }
}

// Adds to what the pool already holds. An item listed twice goes in twice and has double the
// chance.
RandomItemPicker& RandomItemPicker::Collect(const std::vector<CGameItemType*>& items, RandomItemPicker& picker)
{
    for (CGameItemType* item : items) {
        if (item != nullptr && item->HasSlotType(picker.m_SlotType)) {
            item->AddRef();
            picker.m_Items.push_back(item);
        }
    }
    return picker;
}

CGameItemType* RandomItemPicker::PickWeighted() const
{
    int64_t total = 0;
    for (const CGameItemType* item : m_Items) {
        total += item->GetRandomUnitLikelihood(m_RandomUnitKind);
    }
    // The draw divides by the total: without weight there is nothing to pick.
    if (total <= 0) {
        return nullptr;
    }
    // The draw lies between 1 and the total. With weights 2, 0 and 3, a draw of 3 leaves 1 after
    // the first item, still 1 after the second, and -2 after the third, which is picked. A weight
    // of 0 is never chosen.
    int64_t remaining = int64_t(platform::CrtRand()) % total + 1;
    for (CGameItemType* item : m_Items) {
        remaining -= item->GetRandomUnitLikelihood(m_RandomUnitKind);
        if (remaining < 1) {
            item->AddRef();
            return item;
        }
    }
    // A total above zero means the pool is not empty, so back() is valid.
    m_Items.back()->AddRef();
    return m_Items.back();
}
