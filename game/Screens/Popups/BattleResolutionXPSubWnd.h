#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCustomListBox;
class CTreasureDef;
class CUnit;

// The battle resolution window's first sheet (layout
// "screens\BattleResolutionXPSubWnd.zudedo"): the local player's units in
// one list and every other participant in a second, each with its hit
// points, damage and experience; under them a grid of the loot the local
// player won, summed by category (resources, then items, then ability
// bonuses) and by name in byte order, so "Gold" and "gold" stay two rows.
//
// Made by the resolution window inside its sheet and kept for the
// program's life; per battle the window resets the loot, adds the unit
// records and the loot and refreshes.
//
// Ownership: one reference on each record's unit until the records are
// cleared; the lists own their rows. Threads: game thread.
class CBattleResolutionXPSubWnd : public classEditFieldWin
{
public:
    static constexpr const char* LAYOUT_FILE = "screens\\BattleResolutionXPSubWnd.zudedo";
    static constexpr const char* STRING_TABLE = "BattleResWnd";
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_OWN_LIST = 1,
        CONTROL_OTHER_LIST = 2,
        CONTROL_LOOT_GRID = 3,
        CONTROL_OWN_TITLE = 4,
        CONTROL_OPPONENT_TITLE = 5,
        CONTROL_LOOT_LABEL = 6,
        CONTROL_COUNT = 7
    };

    struct SUnitRecord
    {
        SmartPtr<CUnit> unit;
        int32_t startHitPoints = 0;
        int32_t finalHitPoints = 0;
        int32_t experience = 0;
    };

    explicit CBattleResolutionXPSubWnd(MWin* parent);
    ~CBattleResolutionXPSubWnd() override;

    // Once: the controls from the layout, then the base.
    void Initialize() override;
    // The row layouts queued once, then the base unless already loaded.
    void LoadResources() override;
    // 0 while a row layout's textures are loading.
    int PollResources() override;
    // The rows built again from the records and the loot.
    void Refresh() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    void SetOwnTitle(const char* text);
    void SetOpponentTitle(const char* text);

    // The experience is the unit's own gain from the base award
    // (CUnit::AdjustExperienceGain). Nothing for a null unit.
    void AddUnitRecord(CUnit* unit, int32_t startHitPoints, int32_t finalHitPoints, int32_t baseExperience);
    // Releases the units and empties both lists.
    void ClearUnitRecords();

    void ResetLoot();
    // What the treasure gives, added to the sums: its item gifts (an empty
    // Attribute counts under lootName), its gold ("Treasury") and resources
    // (only positive amounts: a cost is not loot), its trophies. Nothing
    // for null.
    void AddLoot(const CTreasureDef* treasure, const char* lootName);

    const std::vector<SUnitRecord>& GetUnitRecords() const { return m_Records; }
    // 0 for a name not won; 0 for a category outside 0..2.
    uint32_t GetLootCount(int32_t category, const std::string& name) const;
    // Borrowed; null before Initialize or with a layout without them.
    CCustomListBox* GetOwnList() const { return GetList(CONTROL_OWN_LIST); }
    CCustomListBox* GetOtherList() const { return GetList(CONTROL_OTHER_LIST); }
    CCustomListBox* GetLootGrid() const { return GetList(CONTROL_LOOT_GRID); }

private:
    // Taken from the control table each time: a list deleted with the
    // window tree reads null rather than a freed pointer.
    CCustomListBox* GetList(uint32_t control) const;
    void SetUpControls();
    void FillLootGrid();
    void EmptyList(CCustomListBox* list);
    void AddLootCount(int32_t category, const std::string& name, uint32_t amount, const std::string& text);

    std::vector<SUnitRecord> m_Records;
    // By category (resources, items, ability bonuses), names in byte order.
    std::map<std::string, uint32_t> m_LootCounts[3];
    std::map<std::string, std::string> m_LootTexts[3];
    bool m_RowLayoutsQueued = false;
};
