#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;

// One cell of the battle resolution's loot grid: a count and a name with
// the picture of what was won, a resource, an item or an ability bonus,
// the treasure's description as the tooltip.
//
// Layout "screens//BattleResolutionLootEntryWnd.zudedo", loaded ahead by the
// sheet. Ownership: the grid owns the row. Threads: game thread.
class CBattleResolutionLootEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens//BattleResolutionLootEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    // The loot categories, in the order the grid lists them.
    static constexpr int32_t CATEGORY_RESOURCE = 0;
    static constexpr int32_t CATEGORY_ITEM = 1;
    static constexpr int32_t CATEGORY_ABILITY_BONUS = 2;
    static constexpr int32_t CATEGORY_COUNT = 3;

    explicit CBattleResolutionLootEntryWnd(CCustomListBox* list);
    ~CBattleResolutionLootEntryWnd() override;

    // The name is the definition's internal name in its category (for an
    // ability bonus, the bonus's, whose first option is shown, or the
    // option's own, as treasures name their trophies). A name
    // that finds no definition, or another category, gives an empty text
    // and no picture (a row all the same). A null or empty tooltip sets
    // none.
    void SetData(int32_t category, const std::string& name, uint32_t count, const char* toolTip);

    int32_t GetCategory() const { return m_Category; }
    const std::string& GetLootName() const { return m_Name; }
    uint32_t GetCount() const { return m_Count; }

private:
    int32_t m_Category = 0;
    std::string m_Name;
    uint32_t m_Count = 0;
};
