#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MessageData.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsEquipmentRules.h"

#include <cstdint>
#include <string>
#include <vector>

class CAnimatedSlider;
class CCity;
class CCustomListBox;
class CCustomListBoxEntry;
class CCustomListGrid;
class CGameItem;
class CGameItemType;
class CInfoCardStatTitleEntryWnd;
class CUnit;
class CUnitDesignEntryWnd;
class CUnitDetailsSpellGridEntryWnd;
class CUnitDetailsTextEntryWnd;
class CUnitSceneViewWindow;

// What the unit details screen opens on: the unit (one reference, may be
// null), the tab (details mode 1 the Details tab, 0 the Equipment tab) and
// the read-only flag (1 hides the tab and trade buttons).
class CUnitDetailsWndMessageData : public CMessageData
{
public:
    CUnitDetailsWndMessageData(CUnit* unit, int32_t detailsMode, int32_t readOnly);
    ~CUnitDetailsWndMessageData() override;

    CUnit* GetUnit() const { return m_Unit.Get(); }
    int32_t GetDetailsMode() const { return m_DetailsMode; }
    int32_t GetReadOnly() const { return m_ReadOnly; }

private:
    SmartPtr<CUnit> m_Unit;
    int32_t m_DetailsMode = 1;
    int32_t m_ReadOnly = 0;
};

// The full-screen page of one unit (popup kind 77, "UnitDetailsWnd"): its
// figure in a scene view, name, level, race and wage, its attributes and
// combat stats with their sources, its backstory, spells and enchantments
// (Details tab), its abilities and worn items, and, unless read-only, an
// Equipment tab where its items are used, equipped and unequipped, and a
// button to the trade window. Back and Next walk the units of the shown
// unit's army, wrapping at both ends.
//
// Showing it hides the main game window (covered flag 1) or else the
// tactical battle window (covered flag 0); hiding it shows that window
// again. The base counts the page among the open full-screen popups at
// every real show and lowers the count at every real hide, so the count is
// balanced whichever window was covered.
//
// Files by concern: UnitDetailsWnd.cpp (slots, opening, messages, Back and
// Next), UnitDetailsWndFill.cpp (header texts, stats, sections, abilities,
// encumbrance, scene), UnitDetailsWndEquipment.cpp (the Equipment tab).
//
// Ownership: the unit, the browsable units and the shop city are held with
// one reference each from SetMessageData to ClearUnitState; the page deletes
// the stat rows, section rows and pooled equipment rows it made (the lists
// only detach them); the grids own the cells of the spell grids.
//
// Made hidden by the shell's window factory, registered as the kind's
// window and kept in GetUnitDetailsWnd.
//
// Threads: game thread.
class CUnitDetailsWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr const char* CLASS_NAME = "CUnitDetailsWnd";
    static constexpr const char* WINDOW_NAME = "UnitDetailsWnd";
    static constexpr const char* LAYOUT_FILE = "screens/UnitDetailsWnd.zudedo";
    static constexpr const char* STRING_TABLE = "UnitDetailsWnd";
    static constexpr const char* BACKGROUND_CONTROL = "Details_Background_Pictureframe";
    static constexpr const char* FIRST_SHOW_PICTURE = "Game//Gfx//Fullscreen_Parchment_Back_Trans.png";
    static constexpr const char* MUSIC_FORMAT = "Theme_%s_Full";
    static constexpr const char* SCENE_NAME = "ConversationPopupScene";
    static constexpr const char* ATTRIBUTE_GROUPING = "UnitDetailsAttribute";
    static constexpr const char* COMBAT_GROUPING = "UnitDetailsCombatStat";
    static constexpr uint32_t BAR_COLOUR = 0xFF1555FF;
    static constexpr uint32_t BAR_OVER_COLOUR = 0xFFF51F1F;

    enum EControl : uint32_t
    {
        CONTROL_BACKGROUND = 0,          // "Details_Background_Pictureframe"
        CONTROL_TITLE = 1,               // "Details_Screen_Title"
        CONTROL_SCENE = 2,               // "Details_Champion_Scene"
        CONTROL_ABILITIES = 3,           // "Details_Abilities_GridList"
        CONTROL_ABILITIES_UP = 4,
        CONTROL_ABILITIES_DOWN = 5,
        CONTROL_WORN_GRID = 6,           // "Details_Equipment_GridList"
        CONTROL_EQUIPMENT_UP = 7,
        CONTROL_EQUIPMENT_DOWN = 8,
        CONTROL_PORTRAIT_BUTTON = 9,
        CONTROL_ENCUMBRANCE_ICON = 10,
        CONTROL_ENCUMBRANCE_TITLE = 11,
        CONTROL_ENCUMBRANCE_WITH_ITEM = 12,
        CONTROL_ENCUMBRANCE_BAR = 13,
        CONTROL_SNAPSHOT_BUTTON = 14,    // "Sovereign_FaceBook_Button"
        CONTROL_BACK = 15,               // "Details_Unit_Back"
        CONTROL_NEXT = 16,               // "Details_Unit_Next"
        CONTROL_NAME = 17,
        CONTROL_LEVEL_TITLE = 18,
        CONTROL_LEVEL = 19,
        CONTROL_RACE_TITLE = 20,
        CONTROL_RACE = 21,
        CONTROL_WAGE_TITLE = 22,         // "Detials_Diologue_Wages_Title"
        CONTROL_WAGE = 23,
        CONTROL_STATS = 24,              // "Detials_Stats_GridList"
        CONTROL_EQUIPMENT_PANEL = 25,    // "Details_Equipment_Back"
        CONTROL_EQUIPMENT_TITLE = 26,
        CONTROL_EQUIPMENT_LIST = 27,     // "Trade_Equipment_List_1"
        CONTROL_ITEM_NAME = 28,
        CONTROL_ITEM_VALUE = 29,         // bound, never written
        CONTROL_ITEM_PICTURE = 30,
        CONTROL_ITEM_TEXT = 31,
        CONTROL_ACTION_BUTTON = 32,      // "Trade_Equipment_Equip_Button"
        CONTROL_DETAILS_TAB = 33,        // "Details_Done_Button4"
        CONTROL_EQUIPMENT_TAB = 34,      // "Details_Done_Button2"
        CONTROL_TRADE_BUTTON = 35,       // "Trade_Equipment_Trade_Button_1"
        CONTROL_DONE = 36,               // "Details_Done_Button"
        CONTROL_COUNT = 37
    };

    static const char* const* GetControlNames();
    // The equip-idle animation type of a weapon kind 0..8 (kind 0's for any
    // other).
    static int32_t GetEquipIdleAnimation(int32_t weaponKind);

    // Hidden, named "UnitDetailsWnd", registered as "CUnitDetailsWnd" and
    // kept in GetUnitDetailsWnd; the stat names gathered.
    explicit CUnitDetailsWnd(MWin* parent);
    // Unregisters; the rows deleted and the references released.
    ~CUnitDetailsWnd() override;

    // ---- Window slots ----
    void Initialize() override;
    // Nothing when hidden: the world's music back, the unit state cleared,
    // the covered window shown again, then the base (which lowers the
    // full-screen count it raised).
    void Hide(bool notifyParent = false) override;
    // The base's Show, the unit's theme music, then the main game window
    // (or else the tactical battle window) hidden.
    void Show() override;
    // The controls made at the first poll with the layout in; then the
    // base's answer.
    int PollResources() override;
    // A CUnitDetailsWndMessageData opens its unit; anything else leaves the
    // page without a unit.
    void SetMessageData(CMessageData* data) override;
    // The base, then the scene view takes the shell's post effects.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The model changed the shown unit's items: the equipment refresh, the
    // stats, abilities and encumbrance for the selected item, the scene.
    void RefreshAfterEquipmentChange(int32_t rebuild);

    // ---- Steps (UnitDetailsWndFill.cpp) ----
    void FillDataEntries();
    void FillStatsList();
    // addRows: the values become the rows' bases and the rows (with their
    // headers) are added to the stats list; without it the values are
    // coloured against the bases. preview: an item type counted as worn.
    void UpdateStatRows(bool addRows, const CGameItemType* preview);
    bool AddSpellsToStatsList();
    bool AddEnchantmentsToStatsList();
    void FillAbilitiesList();
    // item: counted on top of the current load for bar 12 (may be null).
    void UpdateEncumbrance(const CGameItemType* item);
    void RefreshScene(bool fromModelHook);
    // Back (forward false) and Next over the browsable units, wrapping.
    void StepUnit(bool forward);
    void ClearUnitState();
    // Button 35: the trade window for the browsable champions.
    void OpenTradeFromDetails();
    // Buttons 33 and 34.
    void SwitchToDetailsTab();
    void SwitchToEquipmentTab();

    // ---- Reads (tests, the shell) ----
    CUnit* GetUnit() const { return m_Unit.Get(); }
    int32_t GetDetailsMode() const { return m_DetailsMode; }
    int32_t GetReadOnly() const { return m_ReadOnly; }
    int32_t GetCoveredWindow() const { return m_CoveredWindow; }
    const std::vector<SmartPtr<CUnit>>& GetBrowsableUnits() const { return m_BrowsableUnits; }
    CCity* GetShopCity() const { return m_ShopCity.Get(); }
    const std::vector<std::string>& GetStatNames() const { return m_StatNames; }
    const std::vector<CInfoCardStatTitleEntryWnd*>& GetStatRows() const { return m_StatRows; }
    CUnitSceneViewWindow* GetSceneView() const { return m_Scene; }
    // Null for an index outside the table or a control the layout lacks.
    MWin* GetDetailsControl(uint32_t index) const;
    CCustomListGrid* GetStatsList() const;

    // ---- Equipment tab (UnitDetailsWndEquipment.cpp) ----
    // Called by this page: RefreshEquipment (the equipment refresh: with
    // rebuild FillEquipmentList, the remembered index clamped,
    // SelectItemRowAt backward; then the equipped marks), FillEquipmentList,
    // ClearItemPanel, SelectItemRowAt, ClearEquipmentState (ClearUnitState's
    // share: item actions emptied, pooled rows closed, pool emptied, the
    // panel cleared when initialised), HandleEquipmentMessage (0x8405, 0x8401
    // and button 32; 1 when handled) and GetSelectedEquipmentRow.
    void RefreshEquipment(bool rebuild);
    void FillEquipmentList();
    void ClearItemPanel();
    void SelectItemRowAt(int32_t index, bool searchBackward);
    void ClearEquipmentState();
    intptr_t HandleEquipmentMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data);
    CUnitDesignEntryWnd* GetSelectedEquipmentRow() const { return m_SelectedEquipmentRow; }
    // The row becomes the selected row and the panel shows its item (name,
    // two-layer picture, description); a row without an item type clears
    // the panel. Then BuildItemActions.
    void ShowItemPanel(CUnitDesignEntryWnd* row);
    // ShowItemPanel, then the encumbrance bars and the stat values with the
    // row's item counted as worn. Nothing for a row outside a list.
    void SelectItemRow(CUnitDesignEntryWnd* row);
    // The item actions for the row, the first driving button 32 (text,
    // greyed, tooltip, hidden).
    void BuildItemActions(CUnitDesignEntryWnd* row);
    // Equips or unequips the row's item (a champion's only) through the
    // unit's requests, marking the row (and a slot mate) at once; the model
    // hook corrects the marks when the events are applied. rebuild:
    // BuildItemActions again.
    void PerformItemAction(CUnitDesignEntryWnd* row, bool rebuild);
    // Every equipment row's mark follows what the champion wears; only
    // changed marks are written. Nothing for a unit that is no champion.
    void RefreshEquippedMarks();
    // A group title (a name of the table) over its group in list: a header
    // row and an empty row one pixel high ending the line. The two rows are
    // appended to ownedRows, which the caller deletes once the list has let
    // go of them. Nothing for a null list or title.
    static void AddItemGroupHeader(CCustomListBox* list, const char* table, const char* titleName,
                                   std::vector<CCustomListBoxEntry*>& ownedRows);

    const std::vector<SDetailsItemAction>& GetItemActions() const { return m_ItemActions; }
    int32_t GetRememberedRowIndex() const { return m_RememberedRowIndex; }
    const std::vector<CUnitDesignEntryWnd*>& GetEquipmentRowPool() const { return m_EquipmentRowPool; }

private:
    CCustomListGrid* GetEquipmentList() const;
    // The next pooled row given the item, or a new pooled row.
    CUnitDesignEntryWnd* TakeEquipmentRow(CCustomListGrid* list, CGameItem* item);
    void DeleteEquipmentSectionRows();
    void AddEquipmentSpacer(CCustomListGrid* list, int32_t width);
    // The list's rows that show item, as FindRowOfItem of the trade window.
    CUnitDesignEntryWnd* FindEquipmentRowOfItem(const CGameItem* item) const;
    // Button 32: the first item action on the list's selected row.
    void RunFirstItemAction();
    void ShowNoStackingMessage(const CUnit& champion, CGameItemType& type);

    CUnitDesignEntryWnd* m_SelectedEquipmentRow = nullptr;     // one of the pool
    std::vector<CUnitDesignEntryWnd*> m_EquipmentRowPool;      // owned, until ClearEquipmentState
    size_t m_EquipmentPoolNext = 0;
    std::vector<CCustomListBoxEntry*> m_EquipmentSectionRows;  // owned: headers and line ends
    int32_t m_RememberedRowIndex = 0;                          // survives openings
    std::vector<SDetailsItemAction> m_ItemActions;
    // End of the equipment tab

private:
    void BindDetailsControls();
    void SetUpDetailsControls();
    void GatherStatNames();
    void CollectBrowsableUnits();
    void ShowCoveredWindow();
    void DeleteSectionRows();
    void DeleteStatRows();
    void AddSectionRow(CCustomListBoxEntry* row);
    void AddDetailsHeader(const char* textName);
    // The header and a grid row holding the cells (handed over; deleted when
    // the grid cannot be made); null then.
    CUnitDetailsSpellGridEntryWnd* AddSpellGridSection(const char* header, std::vector<CCustomListBoxEntry*>& cells);
    void FillHeaderTexts();
    void FillWornGrid();
    const char* DetailsText(const char* name) const;
    // The item type of the selected equipment row (its game item's), or null.
    const CGameItemType* SelectedEquipmentItemType() const;
    CAnimatedSlider* Bar(uint32_t index) const;

    SmartPtr<CUnit> m_Unit;
    int32_t m_DetailsMode = 1;
    int32_t m_ReadOnly = 0;
    int32_t m_CoveredWindow = 1;
    bool m_Shown = false;
    std::vector<SmartPtr<CUnit>> m_BrowsableUnits;
    SmartPtr<CCity> m_ShopCity;
    std::vector<std::string> m_StatNames;
    std::vector<CInfoCardStatTitleEntryWnd*> m_StatRows;   // owned
    std::vector<CCustomListBoxEntry*> m_SectionRows;       // owned
    CUnitDetailsSpellGridEntryWnd* m_SpellGrid = nullptr;  // among the section rows
    CUnitDetailsSpellGridEntryWnd* m_EnchantmentGrid = nullptr;
    CUnitSceneViewWindow* m_Scene = nullptr;               // control 2
    bool m_FirstShowPending = true;
};

// The registered window, or null.
CUnitDetailsWnd* GetUnitDetailsWnd();
