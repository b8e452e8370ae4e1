#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CCustomListBox;
class CQuestData;
class CSlideShowFrame;
class CToolTipData;
class CUnit;
class CWildlandsInstance;

// The rows of the empire tree, the list beside the world map (control 23
// of the main game window): category headers, a large card for each army,
// single unit, city, quest, wildlands area and the campaign log, and small
// member rows under the cards of armies and cities. The main game window
// builds and maintains the tree (MainGameWndEmpireTree.cpp); the rows only
// show, select and answer the list's filter query.
//
// Filter values: a category (1..5) is shown while it is in the list's
// filter values; 1 never leaves them, 6 never enters them (always hidden).
//
// Ownership: the tree list owns its rows; a card's children are rows of
// the same list (borrowed here), a card's dots rows of its own dot grid.
// A row holds one reference on its unit, city or quest; a wildlands area
// is kept by its key and looked up in the world at use.
//
// Threads: main (game) thread.
class CEmpireTreeBaseEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t FILTER_ALWAYS = 1;
    static constexpr uint32_t FILTER_HIDDEN = 6;

    static constexpr int32_t CATEGORY_FIRST = 1;
    static constexpr int32_t CATEGORY_UNITS = 2;
    static constexpr int32_t CATEGORY_CITIES = 3;
    static constexpr int32_t CATEGORY_QUESTS = 4;
    static constexpr int32_t CATEGORY_CAMPAIGN = 5;
    static constexpr int32_t CATEGORY_LAST = 5;

    static constexpr int32_t KIND_HEADER = 1;
    static constexpr int32_t KIND_LARGE = 2;
    static constexpr int32_t KIND_SMALL = 3;

    static constexpr int32_t NO_WILDLANDS = -1;

    CEmpireTreeBaseEntryWnd(CCustomListBox* list, int32_t entryKind);
    ~CEmpireTreeBaseEntryWnd() override;
    CEmpireTreeBaseEntryWnd(const CEmpireTreeBaseEntryWnd&) = delete;
    CEmpireTreeBaseEntryWnd& operator=(const CEmpireTreeBaseEntryWnd&) = delete;

    // 6 for a unit that is not the sovereign and guards (order state 2),
    // or whose army up the chain guards; else the value inserted with.
    uint32_t GetFilterValue() const override;

    // Whether the object shown is still the local player's (see the .cpp);
    // the campaign log's flag for a row without an object.
    virtual bool IsValid() const;
    // Shows the object anew (each kind its own).
    void Refresh() override = 0;
    virtual void SetCampaignLog(int32_t on);
    // 0: only a header answers for its category.
    virtual bool IsHeaderForCategory(int32_t category) const;

    // One object a row: setting one drops any other (references taken).
    void SetUnit(CUnit* unit);
    void SetCity(CCity* city);
    void SetQuest(CQuestData* quest);
    void SetWildlandsKey(int32_t key);
    // Drops the references, the area's key, the campaign flag and the
    // tooltip data (before removal and in the destructor).
    void ReleaseEntry();

    // Borrowed; null when the row shows none.
    CUnit* GetUnit() const { return m_Unit; }
    CCity* GetCity() const { return m_City; }
    CQuestData* GetQuest() const { return m_Quest; }
    int32_t GetWildlandsKey() const { return m_WildlandsKey; }
    // The world's area of the key (borrowed), or null: none kept, no world,
    // or the area gone.
    CWildlandsInstance* FindWildlands() const;
    bool IsCampaignLog() const { return m_IsCampaignLog != 0; }
    int32_t GetEntryKind() const { return m_EntryKind; }

    // The tooltip shown on 0x8500 (borrowed; null: none) and its text ("").
    CToolTipData* GetTreeToolTip() const { return m_ToolTip; }
    std::string GetToolTipText() const;

protected:
    // Takes over the one reference of the data (null: none).
    void SetTreeToolTip(CToolTipData* tip);
    void SetTreeToolTipText(const std::string& text);
    void ClearTreeToolTip() { SetTreeToolTip(nullptr); }
    // The tooltip at the pointer, anchored to the rectangle of the control
    // (or the row when the control is missing). 1 when shown; 0 without a
    // tooltip or a manager, so that a delay counting down is cancelled.
    intptr_t ShowTreeToolTip(uint32_t anchorControl);
    // 0x8102: an item row of the image strip dropped on the row's unit.
    void HandleDrop(uintptr_t data);

    // Unit rows: hit points on a slider control, tinted.
    void ShowHitPoints(uint32_t sliderControl, uint32_t tint);

private:
    CUnit* m_Unit = nullptr;           // one reference
    CCity* m_City = nullptr;           // one reference
    CQuestData* m_Quest = nullptr;     // one reference
    int32_t m_WildlandsKey = NO_WILDLANDS;
    int32_t m_IsCampaignLog = 0;
    int32_t m_EntryKind = 0;
    CToolTipData* m_ToolTip = nullptr;   // one reference
};

// A category's title row: the title and the show and hide buttons that
// fold the category in and out of the list's filter values.
class CEmpireTreeCategoryHeaderEntryWnd : public CEmpireTreeBaseEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/EmpireTreeTitleEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_BUTTON = 2;
    static constexpr uint32_t CONTROL_SHOW = 3;
    static constexpr uint32_t CONTROL_HIDE = 4;

    CEmpireTreeCategoryHeaderEntryWnd(CCustomListBox* list, int32_t category);

    // 0x8020 from controls 2, 3, 4: the category folded or unfolded.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    bool IsValid() const override { return true; }
    void Refresh() override {}
    bool IsHeaderForCategory(int32_t category) const override { return category == m_Category; }

    int32_t GetCategory() const { return m_Category; }
    bool IsExpanded() const { return m_Expanded != 0; }
    // The toggle of the buttons (as a click on control 2).
    void Toggle();

private:
    void ShowButtons();

    int32_t m_Category = 0;
    int32_t m_Expanded = 1;
};

// A card: an army or single unit, a city, a quest, a wildlands area or the
// campaign log, with its member rows (children) or, collapsed, a dot each.
class CEmpireTreeLargeEntryWnd : public CEmpireTreeBaseEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/EmpireTreeLargeEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_SHOW = 0;
    static constexpr uint32_t CONTROL_HIDE = 1;
    static constexpr uint32_t CONTROL_BUTTON = 2;
    static constexpr uint32_t CONTROL_IMAGE = 3;
    static constexpr uint32_t CONTROL_STATUS_BAR = 4;
    static constexpr uint32_t CONTROL_GLOW = 5;
    static constexpr uint32_t CONTROL_DOTS = 6;
    static constexpr uint32_t CONTROL_IDLE_OVERLAY = 7;
    static constexpr uint32_t CONTROL_BONUS_1 = 8;
    static constexpr uint32_t CONTROL_BONUS_2 = 9;
    static constexpr uint32_t CONTROL_BONUS_3 = 10;
    static constexpr const char* IDLE_OVERLAY_IMAGE = "GFX/Icons/Empire_Z_overlay_3.dds";
    static constexpr const char* CAMPAIGN_LOG_IMAGE = "Campaign_Log.png";

    // Dot colours (AddChild): 0 red.
    static constexpr uint32_t DOT_RED = 0xFFFF0000u;
    static constexpr uint32_t DOT_GREEN = 0xFF00FF00u;
    static constexpr uint32_t DOT_YELLOW = 0xFFFFFF00u;
    static constexpr uint32_t DOT_MAGENTA = 0xFFFF00FFu;
    static constexpr uint32_t TINT_GREY = 0xFF4D4D4Du;

    // The object is set before construction's picture step: give the unit,
    // city, quest or wildlands key (the rest null / NO_WILDLANDS); the
    // category 2..5 and the hidden value (6).
    CEmpireTreeLargeEntryWnd(CCustomListBox* list, int32_t category, uint32_t hiddenFilterValue, CUnit* unit,
                             CCity* city, CQuestData* quest, int32_t wildlandsKey, const char* imageName);
    ~CEmpireTreeLargeEntryWnd() override;

    bool HitTest(int32_t x, int32_t y) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The pointer resting on a control without a tooltip of its own (the
    // card's button, which covers the card): the card's tooltip, anchored
    // to the button. A bonus icon's own text shows instead (index >= 0).
    int OnToolTipRequest(int32_t index, MWin* control, int32_t x, int32_t y) override;
    void Refresh() override;
    // Also makes the card's category 5.
    void SetCampaignLog(int32_t on) override;

    int32_t GetCategory() const { return m_Category; }
    bool IsCollapsed() const { return m_Collapsed != 0; }
    const std::vector<CEmpireTreeBaseEntryWnd*>& GetChildren() const { return m_Children; }
    uint32_t GetShownFilterValue() const { return m_ShownFilterValue; }
    uint32_t GetHiddenFilterValue() const { return m_HiddenFilterValue; }

    // Appends a member row (and a dot of the colour, 0 red); the row's
    // filter value to insert it with.
    uint32_t AddChild(CEmpireTreeBaseEntryWnd* row, uint32_t colour);
    // The row out of children, the last dot gone; both buttons hidden when
    // none is left.
    void RemoveChild(CEmpireTreeBaseEntryWnd* row);
    // Empties children (the rows themselves are the list's).
    void ClearChildren() { m_Children.clear(); }
    void Expand();
    void Collapse();

    // The idle-city display (the 0x8042 tick): overlay and bonus icons.
    void UpdateIdleDisplay(uint32_t elapsedMs);
    void ResetBonusTurn() { m_LastBonusTurn = -1; }
    int32_t GetLastBonusTurn() const { return m_LastBonusTurn; }
    // The number of bonus icons shown (8, 9, 10 from the first).
    int32_t GetShownBonusCount() const;
    // The dots of the grid.
    uint32_t GetDotCount() const;

    // The idle bonuses an idle city shows, in the order they fill the
    // icons from control 8 on: BONUS_GOLD, BONUS_RESEARCH, BONUS_GROWTH,
    // each only for an amount of at least 1.
    static constexpr int32_t BONUS_GOLD = 0;
    static constexpr int32_t BONUS_RESEARCH = 1;
    static constexpr int32_t BONUS_GROWTH = 2;
    static std::vector<int32_t> ChooseIdleBonuses(float gold, float research, float growth);

private:
    void BuildLayout();
    void SetCardImage();
    void SetCityCardImage();
    void RelayoutTree();
    void OnCardClicked();
    void HideIdleDisplay();

    std::vector<CEmpireTreeBaseEntryWnd*> m_Children;   // borrowed: rows of the tree list
    CCustomListBox* m_ParentList = nullptr;             // the tree list
    int32_t m_Category = 0;
    uint32_t m_ShownFilterValue = 0;
    uint32_t m_HiddenFilterValue = FILTER_HIDDEN;
    int32_t m_Collapsed = 1;
    int32_t m_LastBonusTurn = -1;
    std::string m_GoldIcon;
    std::string m_ResearchIcon;
    std::string m_PrestigeIcon;
    std::string m_ImageName;
    int32_t m_LayoutDone = 0;
    bool m_RegisteredForUpdates = false;
};

// A member row: one unit of an army or stationed in a city, under its card.
class CEmpireTreeSmallEntryWnd : public CEmpireTreeBaseEntryWnd
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/EmpireTreeSmallEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BUTTON = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;
    static constexpr uint32_t CONTROL_STATUS_BAR = 2;
    static constexpr uint32_t CONTROL_GLOW = 3;

    CEmpireTreeSmallEntryWnd(CCustomListBox* list, CEmpireTreeLargeEntryWnd* parentCard, CUnit* unit);

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // The pointer resting on the row's button: the unit's card, anchored
    // to the row.
    int OnToolTipRequest(int32_t index, MWin* control, int32_t x, int32_t y) override;
    void Refresh() override;

    CEmpireTreeLargeEntryWnd* GetParentCard() const { return m_ParentCard; }
    void SetParentCard(CEmpireTreeLargeEntryWnd* card) { m_ParentCard = card; }

private:
    CEmpireTreeLargeEntryWnd* m_ParentCard = nullptr;   // borrowed: a row of the same list
};

// A coloured dot of a collapsed card's dot grid.
class CEmpireTreeDotEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/EmpireTreeDotEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_DOT = 0;

    // colour 0: red.
    CEmpireTreeDotEntryWnd(CCustomListBox* grid, uint32_t colour);

    // Answers 0 to everything: the card beneath takes the clicks.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    uint32_t GetColour() const { return m_Colour; }

private:
    uint32_t m_Colour = 0;
};
