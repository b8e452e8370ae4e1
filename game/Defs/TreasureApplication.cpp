/*
 * Holds the receivers of a treasure, with the setters, Clear and the destructor all changing the
 * counted references through one helper.
 */
#include "game/Defs/TreasureApplication.h"

#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Quests/QuestData.h"

namespace
{
template <class T>
void StoreTreasureReference(T*& slot, T* value)
{
    // Taken before the old reference is dropped: if value is already in the slot and this is its
    // last reference, releasing first would destroy it.
    if (value != nullptr) {
        value->AddRef();
    }
    T* previous = slot;
    slot = value;
    if (previous != nullptr) {
        previous->Release();
    }
}
} // namespace

CTreasureApplication::~CTreasureApplication()
{
    Clear();
}

void CTreasureApplication::Init()
{
    Clear();
    m_TileX = -1;
    m_TileY = -1;
    m_Player = nullptr;
}

void CTreasureApplication::Clear()
{
    // The type is spelled out because it cannot be deduced from nullptr. Emptied slots make a
    // second Clear harmless, as when the destructor follows one.
    StoreTreasureReference<CUnit>(m_Unit, nullptr);
    StoreTreasureReference<CCity>(m_City, nullptr);
    StoreTreasureReference<CQuestData>(m_Quest, nullptr);
    m_SourceName.clear();
    m_ItemName.clear();
}

void CTreasureApplication::SetUnit(CUnit* unit)
{
    StoreTreasureReference(m_Unit, unit);
}

void CTreasureApplication::SetCity(CCity* city)
{
    StoreTreasureReference(m_City, city);
}

void CTreasureApplication::SetQuest(CQuestData* quest)
{
    StoreTreasureReference(m_Quest, quest);
}

void CTreasureApplication::SetTile(int32_t x, int32_t y)
{
    m_TileX = x;
    m_TileY = y;
}

void CTreasureApplication::SetSourceName(const char* name)
{
    m_SourceName = name != nullptr ? name : "";
}

void CTreasureApplication::SetItemName(const char* name)
{
    m_ItemName = name != nullptr ? name : "";
}
