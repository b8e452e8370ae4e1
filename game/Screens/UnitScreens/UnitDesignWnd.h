#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/Screens/UnitScreens/UnitDesignRules.h"

#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CCustomListBoxEntry;
class CEquipmentUpgradeDef;
class CGameItemType;
class CPlayer;
class CUnit;
class CUnitDesignCategoryEntryWnd;
class CUnitDesignEntryWnd;
class CUnitSceneViewWindow;
class CUnitType;

// The kingdom window's unit design page ("UnitDesignWnd"): the player
// builds a unit type for his faction on a body (male, female or the
// faction's third), equips it from the item catalogue under five tabs
// (weapons, armour, equipment, clothing, perks), may pick automatic upgrade
// rules, watches the figure in a 3D preview beside its stats, costs and perk
// slots, and saves it under the name he types in the unit card editor.
//
// The rules of what a design may hold and how each choice changes it are
// CUnitDesignRules' (UnitDesignRules.h); the page is their window: it keeps
// one row window per choice and per header, appends them in the rules' list
// order, mirrors the rules' marks (chosen, greyed, error text) onto them and
// turns clicks and drops into the rules' toggles. The rules call back
// through IUnitDesignRulesHost for the preview, the stats and the details.
//
// Files by concern: UnitDesignWnd.cpp (window slots, opening, messages),
// UnitDesignWndList.cpp (rows, tabs, bodies), UnitDesignWndDisplay.cpp
// (details, stats, costs, traits), UnitDesignWndSave.cpp (the card editor's
// result and the design file).
//
// Ownership: the design and the preview unit are held with one reference
// each (the design by the rules); the page deletes the rows and headers it
// made (the design list does not own them); the grids own their rows. The
// player is borrowed from the payload.
//
// Threads: game thread.
class CUnitDesignWnd : public classEditFieldWin, public IUnitDesignRulesHost
{
public:
    static constexpr const char* CLASS_NAME = "CUnitDesignWnd";
    static constexpr const char* WINDOW_NAME = "UnitDesignWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDesignWnd.zudedo";
    static constexpr const char* STRING_TABLE = "UnitDesignWnd";
    static constexpr const char* SLOT_TITLE_TABLE = "CreateSovereignAppearanceSubWnd";
    static constexpr const char* PREVIEW_UNIT_NAME = "CUnitDesignWnd::OnNewUnitTypeBeingDesigned";
    static constexpr const char* HOURGLASS_ICON = "Gfx\\Icons\\HourGlass_Icon.png";
    // The longest internal name a design takes from its typed name, in
    // bytes, before its unique suffix: its file name stays far inside the
    // 255 bytes a file system allows, even when every character of it is
    // made two (":" becomes " -").
    static constexpr size_t MAX_DESIGN_NAME_BYTES = 96;
    static constexpr int32_t ENCUMBRANCE_LIMIT_PERCENT = 100;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,               // "Unit_Design_Screen_Title"
        CONTROL_SAVE_BUTTON = 1,         // "Unit_Design_Done_Button"
        CONTROL_CLEAR_BUTTON = 2,        // "Unit_Design_Clear_Button"
        CONTROL_CANCEL_BUTTON = 3,       // "Unit_Design_Cancel_Button"
        CONTROL_RANDOM_BUTTON = 4,       // "Unit_Design_Equipe_Random_Button"
        CONTROL_MALE_BUTTON = 5,         // "Unit_Design_Equipe_Random_Button2"
        CONTROL_FEMALE_BUTTON = 6,       // "Unit_Design_Equipe_Random_Button3"
        CONTROL_THIRD_BUTTON = 7,        // "Unit_Design_Equipe_Random_Button4"
        CONTROL_STATS_TITLE = 8,         // "Unit_Design_Stats_Title"
        CONTROL_UNIT_STATS_GRID = 9,     // "Unit_Design_Unit_Stats_GridList"
        CONTROL_UNIT_COST_TITLE = 10,    // "Unit_Design_Unit_Cost_Title"
        CONTROL_UNIT_COST_GRID = 11,     // "Unit_Design_Unit_Cost_GridList"
        CONTROL_TAB_WEAPONS = 12,        // "Unit_Design_Item_5"
        CONTROL_TAB_WEAPONS_TITLE = 13,  // "Unit_Design_Item_Title_5"
        CONTROL_TAB_ARMOUR = 14,         // "Unit_Design_Item_1"
        CONTROL_TAB_ARMOUR_TITLE = 15,   // "Unit_Design_Item_Title_1"
        CONTROL_TAB_EQUIPMENT = 16,      // "Unit_Design_Item_2"
        CONTROL_TAB_EQUIPMENT_TITLE = 17,
        CONTROL_TAB_CLOTHING = 18,       // "Unit_Design_Item_3"
        CONTROL_TAB_CLOTHING_TITLE = 19,
        CONTROL_TAB_PERKS = 20,          // "Unit_Design_Item_4"
        CONTROL_TAB_PERKS_TITLE = 21,
        CONTROL_DESIGN_LIST = 22,        // "Unit_Design_List_Back"
        CONTROL_UNUSED_SCENE_VIEW = 23,  // "Unit_Design_List_Item_Sceanview"
        CONTROL_DETAILS_PICTURE = 24,    // "Unit_Design_List_Item_Image"
        CONTROL_DETAILS_BACKING = 25,    // "Unit_Design_Item_Tint_Image"
        CONTROL_DETAILS_NAME = 26,       // "Unit_Design_Entry_Name_Title"
        CONTROL_DETAILS_TEXT = 27,       // "Unit_Design_Item_Text_Back"
        CONTROL_ITEM_STATS_GRID = 28,    // "Unit_Design_Item_Stats_ListGrid"
        CONTROL_ITEM_STATS_TITLE = 29,   // "Unit_Design_Attributes_Title"
        CONTROL_ITEM_COST_GRID = 30,     // "Unit_Design_Item_Cost_ListGrid"
        CONTROL_ITEM_COST_TITLE = 31,    // "Unit_Design_Cost_Title"
        CONTROL_TRAITS_GRID = 32,        // "Unit_Design_Unit_Traits_GridList"
        CONTROL_PREVIEW = 33,            // "Unit_Design_Preview"
        CONTROL_SNAPSHOT_BUTTON = 34,    // "Sovereign_FaceBook_Button"
        CONTROL_COUNT = 35
    };

    // Bodies of the body buttons and RandomizeDesign.
    static constexpr int32_t BODY_MALE = 0;
    static constexpr int32_t BODY_FEMALE = 1;
    static constexpr int32_t BODY_THIRD = 2;

    static const char* const* GetControlNames();
    // The tab button of tab 1..5 (12, 14, 16, 18, 20); CONTROL_COUNT outside.
    static uint32_t GetTabControl(int32_t tab);

    // Hidden, named "UnitDesignWnd", registered as "CUnitDesignWnd"; the stat
    // names of the stats grid gathered.
    explicit CUnitDesignWnd(MWin* parent);
    // The rows and headers deleted, the design and preview unit released.
    ~CUnitDesignWnd() override;

    // ---- Window slots ----
    // Once: the controls, texts, owners and list settings.
    void Initialize() override;
    // The preview lets go of its unit and scene; the preview unit goes.
    void Hide(bool notifyParent = false) override;
    // The three row layouts with their texture packs, then the page's own.
    void LoadResources() override;
    // 0 until the row layouts' textures are in; then the base's answer
    // (the controls made at the first poll with the layout in).
    int PollResources() override;
    // A CUnitDesignWndMessageData opens a design (OpenDesign); anything
    // else is ignored.
    void SetMessageData(CMessageData* data) override;
    // RefreshDesignStats, then the preview's post effects.
    void Refresh() override;
    void OnFirstShow() override;
    // Everything the page holds goes; the tab back to 1.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- Opening ----
    // A new design for the player: a copy of startType, or a random male or
    // female body without one. Logs "UpdateData in unit design screen can't
    // create a unit type to design, aborting" and keeps an empty list when
    // no design can be made.
    void OpenDesign(CPlayer* player, CUnitType* startType);
    // Control 7: shown with the third body's name when the faction has one,
    // greyed with "MissingTech" while its technology is missing.
    void UpdateThirdBodyButton();

    // ---- Operations the rows call ----
    // The row a drag started from (borrowed; forgotten when the list is
    // refilled or the row goes).
    void SetDraggedRow(CUnitDesignEntryWnd* row);
    CUnitDesignEntryWnd* GetDraggedRow() const { return m_DraggedRow; }
    // The item the rule gives the preview unit, with a reference; null
    // without a rule or preview unit, or when none fits.
    CGameItemType* GetUpgradeBestItem(const CEquipmentUpgradeDef* rule) const;

    // ---- Tabs, rows, bodies (UnitDesignWndList.cpp) ----
    // Tab 1..5: its button selected, the list filtered to it, the first
    // chosen row's details shown (none: the details cleared).
    void SelectTab(int32_t tab);
    // A click (honourGreyed: a greyed row does nothing) or a drop (the
    // greyed state not looked at) on a row of the design list; 1 when the
    // rules changed something.
    int32_t ToggleListRow(CCustomListBoxEntry* row, bool honourGreyed);
    // The pressed body button selected, the other two not, then the rules'
    // ChangeBody.
    void PressBodyButton(int32_t body);
    // A new appearance of the body whose button is selected (male when
    // none), the choices carried over.
    void RollAppearance();
    void ClearDesign();
    // The rows' marks and the headers' filters as the rules have them.
    void SyncRows();
    // The row of a choice, an upgrade group or an upgrade group's header;
    // null when none was made.
    CUnitDesignEntryWnd* FindItemRow(const CGameItemType* item) const;
    CUnitDesignEntryWnd* FindPerkRow(const CAbilityBonusOption* perk) const;
    CUnitDesignEntryWnd* GetUpgradeRow(int32_t group) const;

    // ---- Details and stats (UnitDesignWndDisplay.cpp) ----
    void ClearDetails();
    void ShowItemDetails(CGameItemType* item, bool greyed);
    void ShowPerkDetails(const CAbilityBonusOption* perk);
    void ShowUpgradeDetails(const CEquipmentUpgradeDef* rule);

    // ---- Saving (UnitDesignWndSave.cpp) ----
    // Save (button 1): a name and quote when the design has no quote, then
    // the card editor opened for the design.
    void OnSavePressed();
    void OpenCardEditor();
    // The card editor's result: the typed name as internal and display name
    // (the internal name cut to MAX_DESIGN_NAME_BYTES at a character's
    // start). 0 without a design.
    int32_t ApplyChosenName(const char* name);
    // The internal name made unique with AppendUniqueSuffix. 0 without a
    // design.
    int32_t MakeInternalNameUnique();
    // The design's file written into userFolder's "Units", then the design
    // made known (ShareNewUnitType: registered, and sent in a networked
    // game). 1 when saved. On 0 nothing stays registered nor written, the
    // design on the page is as it was before and the player is told in a
    // message box: "ERROR: " for a design whose file cannot be written (an
    // empty folder counts as one), or that cannot be made known.
    int32_t SaveDesign(const std::string& userFolder);
    // The page hidden and the designs list shown, with the design just
    // saved selected and scrolled into view (null: the list's selection
    // stays).
    void ReturnToDesignsList(const CUnitType* saved);

    // ---- IUnitDesignRulesHost ----
    void RefreshPreviewEquipment() override;
    // Stats, costs, traits and the Save button; only with a player, a
    // design and a preview unit.
    void RefreshDesignStats() override;
    void RefreshPage() override;
    void ShowPreviewStance() override;
    void ShowChoiceDetails(const SUnitDesignChoice& choice) override;
    void PlayEquipSound(const CGameItemType* item) override;
    // The design made designable by the local player and a new preview unit
    // for it; then the stance (when asked) and the stats.
    void OnNewUnitTypeBeingDesigned(int32_t showStance) override;
    void OnDesignListFilled() override;
    void OnChoicesDeleted() override;

    // ---- State ----
    CPlayer* GetPlayer() const { return m_Rules.GetPlayer(); }
    // Borrowed; the rules hold the reference.
    CUnitType* GetDesign() const { return m_Rules.GetDesign(); }
    // Borrowed; the page holds the reference.
    CUnit* GetPreviewUnit() const { return m_PreviewUnit.Get(); }
    int32_t GetCurrentTab() const { return m_Rules.GetCurrentTab(); }
    CUnitDesignRules& GetRules() { return m_Rules; }
    const std::vector<std::string>& GetStatNames() const { return m_StatNames; }
    // Borrowed; null before the controls are made or without the control.
    CCustomListBox* GetDesignList() const { return m_DesignList; }
    CCustomListBox* GetUnitStatsGrid() const { return m_UnitStatsGrid; }
    CCustomListBox* GetUnitCostGrid() const { return m_UnitCostGrid; }
    CCustomListBox* GetItemStatsGrid() const { return m_ItemStatsGrid; }
    CCustomListBox* GetItemCostGrid() const { return m_ItemCostGrid; }
    CCustomListBox* GetTraitsGrid() const { return m_TraitsGrid; }
    CUnitSceneViewWindow* GetPreview() const { return m_Preview; }

private:
    void SetupControls();
    // The pointers to controls the window tree deleted set to null.
    void ForgetDeletedControls();
    void GatherStatNames();
    // The preview unit released (and taken from the preview).
    void ReleasePreviewUnit();
    // Every row and header deleted (after the design list let go of them).
    void DeleteAllRows();
    void DeleteChoiceRows();
    void DeleteUpgradeRows();
    // The row window of a list entry, made (and kept) on first use.
    CCustomListBoxEntry* EnsureEntryRow(const SUnitDesignListEntry& entry);
    CUnitDesignEntryWnd* EnsureChoiceRow(size_t index);
    CUnitDesignEntryWnd* EnsureUpgradeRow(size_t group);
    CUnitDesignCategoryEntryWnd* EnsureHeader(std::vector<CUnitDesignCategoryEntryWnd*>& headers, size_t index,
                                              int32_t groupNumber, const char* title);
    static void MirrorChoice(CUnitDesignEntryWnd* row, const SUnitDesignChoice& choice);
    // The list entry a row of the design list stands for; false for headers
    // and rows the page did not make.
    bool FindEntryOfRow(const CCustomListBoxEntry* row, SUnitDesignListEntry& entry) const;
    void SetBodyButtons(int32_t selectedBody);
    void AddShortStatRow(CCustomListBox* grid, const char* icon, const char* value, const char* tooltip);
    void FillUnitStatsGrid(CUnit& unit);
    void FillUnitCostGrid(CUnit& unit);
    void FillTraitsGrid();
    // The Save button by the preview unit's load: enabled up to 100 %.
    void UpdateSaveButton(CUnit& unit);
    // After a failed save (the design put back as it was): the rows and
    // stats again, and the message box naming the file.
    void ShowSaveFailure(const char* path);

    CUnitDesignRules m_Rules;
    CCustomListBox* m_DesignList = nullptr;      // control 22
    CCustomListBox* m_UnitStatsGrid = nullptr;   // control 9
    CCustomListBox* m_UnitCostGrid = nullptr;    // control 11
    CCustomListBox* m_ItemStatsGrid = nullptr;   // control 28
    CCustomListBox* m_ItemCostGrid = nullptr;    // control 30
    CCustomListBox* m_TraitsGrid = nullptr;      // control 32
    // Position for position with the rules' choices and upgrade groups.
    std::vector<CUnitDesignEntryWnd*> m_ChoiceRows;
    std::vector<CUnitDesignEntryWnd*> m_UpgradeRows;
    std::vector<CUnitDesignCategoryEntryWnd*> m_UpgradeHeaders;
    // Slot 0..11, then the accessory header last.
    std::vector<CUnitDesignCategoryEntryWnd*> m_SlotHeaders;
    std::vector<CUnitDesignCategoryEntryWnd*> m_PerkHeaders;
    CUnitDesignEntryWnd* m_DraggedRow = nullptr;
    CUnitSceneViewWindow* m_Preview = nullptr;   // control 33
    SmartPtr<CUnit> m_PreviewUnit;
    std::vector<std::string> m_StatNames;
    bool m_ControlsSetUp = false;
    bool m_RowLayoutsQueued = false;
};
