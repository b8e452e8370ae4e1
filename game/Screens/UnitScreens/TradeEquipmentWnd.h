#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MessageData.h"
#include "game/Screens/UnitScreens/TradeEquipmentActions.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CAnimatedSlider;
class CCity;
class CCustomListBox;
class CCustomListBoxEntry;
class CGameItem;
class CGameItemType;
class CInfoCardShortStatEntryWnd;
class CUnit;
class CUnitDesignEntryWnd;
class CUnitSceneViewWindow;

// What the trade equipment window opens on: the champion of side one, the
// champions that take part (the caller's list copied), the city whose shop
// may be visited (may be null), and the two modes: shop (side two starts at
// the shop) and equip-only (side one alone). Each unit and the city are held
// with one reference.
class CTradeEquipmentWndMessageData : public CMessageData
{
public:
    CTradeEquipmentWndMessageData(CUnit* unit, const std::vector<CUnit*>& units, CCity* city, int32_t shopMode,
                                  int32_t equipOnlyMode);
    ~CTradeEquipmentWndMessageData() override;

    CUnit* GetUnit() const { return m_Unit.Get(); }
    const std::vector<SmartPtr<CUnit>>& GetUnits() const { return m_Units; }
    CCity* GetCity() const { return m_City.Get(); }
    int32_t GetShopMode() const { return m_ShopMode; }
    int32_t GetEquipOnlyMode() const { return m_EquipOnlyMode; }

private:
    SmartPtr<CUnit> m_Unit;
    std::vector<SmartPtr<CUnit>> m_Units;
    SmartPtr<CCity> m_City;
    int32_t m_ShopMode = 0;
    int32_t m_EquipOnlyMode = 0;
};

// The trade equipment window (popup kind 72, "TradeEquipmentWnd"): champions
// standing together move items between them, buy from and sell to a city's
// shop, and equip or unequip items, each side showing its champion in a
// scene view with its stats, two encumbrance bars (without and with the
// selected item) and its items in four groups. Side two shows another
// champion or the shop (a shopkeeper figure and the shop's offer). The item
// panel shows the selected row's item with three action buttons.
//
// The window never changes a unit itself: the actions post the unit's
// requests and the unit code calls the notifications (NotifyTradeWnd...)
// after applying them; the window redraws then.
//
// Files by concern: TradeEquipmentWnd.cpp (slots, opening, sides, steps,
// buttons, messages, notifications), TradeEquipmentWndLists.cpp (item and
// shop lists, rows, stats, bars, item panel, selection),
// TradeEquipmentWndActions.cpp (the item panel's actions, double click,
// drag and drop, the automatic equip).
//
// Ownership: the units of the list and the city are held with one reference
// each from SetMessageData to ClearContents; the side units are entries of
// the list (borrowed). The window deletes its stat rows, pooled item rows,
// shop rows and group rows (the lists only detach them).
//
// Made hidden by the shell's window factory, registered as the kind's window
// and kept in GetTradeEquipmentWnd.
//
// Threads: game thread.
class CTradeEquipmentWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CTradeEquipmentWnd";
    static constexpr const char* WINDOW_NAME = "TradeEquipmentWnd";
    static constexpr const char* LAYOUT_FILE = "screens/TradeEquipmentWnd.zudedo";
    static constexpr const char* STRING_TABLE = "TradeEquipmentWnd";
    static constexpr const char* UNIT_SCENE = "TradeEquipmentWndScene";
    static constexpr const char* APPEARANCE_SCENE = "UnitDetailsEquipmentWnd";
    static constexpr const char* SHOP_SCENE = "ItemShop_K_LowLevel";
    static constexpr const char* SHOP_MUSIC = "ItemShop_Theme1";
    static constexpr const char* DEFAULT_SHOPKEEPER = "K_SimpleShopkeeper";
    static constexpr const char* SHOPKEEPER_NAME = "Shopkeeper";
    static constexpr int32_t SCENE_ANIMATION = 54;
    static constexpr uint32_t NO_COLOUR = 0xFF000000;
    static constexpr uint32_t BAR_COLOUR = 0xFF1555FF;
    static constexpr uint32_t BAR_OVER_COLOUR = 0xFFF51F1F;
    // The load (percent) from which the bars take the overload colour.
    static constexpr int32_t OVERLOAD_PERCENT = 101;

    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,                // "Trade_Equipment_Screen_Title"
        CONTROL_SHOP_BUTTON = 1,          // "Trade_Equipment_Shop_Button"
        CONTROL_TRADE_BUTTON = 2,         // "Trade_Equipment_Trade_Button"
        CONTROL_CONTAINER_1 = 3,
        CONTROL_UNIT_TITLE_1 = 4,
        CONTROL_PREVIEW_1 = 5,
        CONTROL_BACK_1 = 6,
        CONTROL_NEXT_1 = 7,
        CONTROL_LEVEL_BACK_1 = 8,
        CONTROL_LEVEL_1 = 9,
        CONTROL_TINT_TOP = 10,
        CONTROL_STATS_BACK_1 = 11,
        CONTROL_STATS_1 = 12,
        CONTROL_LIST_1 = 13,
        CONTROL_ITEM_TINT = 14,
        CONTROL_ITEM_NAME = 15,
        CONTROL_ITEM_PRICE = 16,
        CONTROL_ITEM_PICTURE = 17,
        CONTROL_ITEM_TEXT = 18,
        CONTROL_ACTION_3 = 19,            // "Trade_Equipment_Equip_Button_1"
        CONTROL_ACTION_2 = 20,            // "Trade_Equipment_Trade_Equip_Button_1"
        CONTROL_ACTION_1 = 21,            // "Trade_Equipment_Trade_Button_1"
        CONTROL_CONTAINER_2 = 22,
        CONTROL_UNIT_TITLE_2 = 23,
        CONTROL_PREVIEW_2 = 24,
        CONTROL_BACK_2 = 25,
        CONTROL_NEXT_2 = 26,
        CONTROL_LEVEL_BACK_2 = 27,
        CONTROL_LEVEL_2 = 28,
        CONTROL_TINT_BOTTOM = 29,
        CONTROL_STATS_BACK_2 = 30,
        CONTROL_STATS_2 = 31,
        CONTROL_LIST_2 = 32,
        CONTROL_DONE = 33,                // "Unit_Details_Done_Button"
        CONTROL_GOLD = 34,                // "Trade_Gilders_Value"
        CONTROL_ENCUMBRANCE_ICON_1 = 35,
        CONTROL_ENCUMBRANCE_WITH_1 = 36,  // with the previewed item
        CONTROL_ENCUMBRANCE_1 = 37,       // without it
        CONTROL_ENCUMBRANCE_ICON_2 = 38,
        CONTROL_ENCUMBRANCE_WITH_2 = 39,
        CONTROL_ENCUMBRANCE_2 = 40,
        CONTROL_COUNT = 41
    };

    // The item groups of a unit's list, in list order.
    enum EItemGroup : int32_t
    {
        GROUP_WEAPONS = 0,
        GROUP_ARMOUR = 1,
        GROUP_EQUIPMENT = 2,
        GROUP_OTHER = 3,   // neither equippable nor an accessory: never marked, never greyed
        GROUP_COUNT = 4
    };
    static constexpr const char* GROUP_HEADER_KEYS[GROUP_COUNT] = {"Weapons", "Armor", "Equipment", "Other"};

    static const char* const* GetControlNames();

    // Hidden, named "TradeEquipmentWnd", registered as "CTradeEquipmentWnd"
    // and kept in GetTradeEquipmentWnd; the stat names gathered.
    explicit CTradeEquipmentWnd(MWin* parent);
    ~CTradeEquipmentWnd() override;

    // ---- Window slots ----
    void Initialize() override;
    // The popup manager asks before it hands the payload over: the
    // controls are made here on the first ask, so that the window is ready.
    int PollResources() override;
    // ClearContents, the world's music back, then the base.
    void Hide(bool notifyParent = false) override;
    // A CTradeEquipmentWndMessageData opens its sides; anything else is
    // ignored.
    void SetMessageData(CMessageData* data) override;
    void Refresh() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // ---- Opening and sides (TradeEquipmentWnd.cpp) ----
    void CreateControls();
    // Everything the window holds goes: scenes, rows, units, city, modes,
    // selection, bars, panel, actions.
    void ClearContents();
    void UpdateTitle();
    // Side one shows unit (added at the list's front when missing), side two
    // the next champion, or the shop in shop mode; then rowIndex selected.
    void SetSides(CUnit* unit, int32_t equipOnly, int32_t shop, int32_t rowIndex);
    void FillSideOne();
    void FillSideTwo();
    // side 1 or 2; direction +1 forward, -1 backward. Side one never stops
    // at the shop position.
    void StepUnit(int32_t side, int32_t direction);
    // Whether the side may show the list position (end: the shop).
    bool CanShowAt(int32_t side, std::list<CUnit*>::iterator position) const;
    void OnButton(uint32_t code);

    // ---- Lists, stats, panel (TradeEquipmentWndLists.cpp) ----
    void FillItemList(CCustomListBox* list, CUnit* unit);
    // The side's next pooled row given the item (its states reset), or a new
    // pooled row.
    CUnitDesignEntryWnd* AcquireItemRow(int32_t side, CCustomListBox* list, CGameItem* item);
    void FillShopList(CCustomListBox* list, CUnit* buyer);
    void SetUpShopkeeperScene(CUnitSceneViewWindow* scene, int32_t animation);
    // initial: the values become the rows' bases and the rows are added to
    // the list; else coloured against them. previewType may be null.
    void UpdateStatRows(CUnit* unit, CCustomListBox* list, std::vector<CInfoCardShortStatEntryWnd*>& rows,
                        bool initial, const CGameItemType* previewType);
    void UpdateEncumbrance(CUnit* unit, CUnitDesignEntryWnd* row);
    void UpdateGold();
    void ShowItemPanel(CUnitDesignEntryWnd* row);
    void ClearItemPanel();
    void SelectRow(CUnitDesignEntryWnd* row, bool dragging);
    void SelectRowAt(int32_t index, CCustomListBox* list, bool wrap);
    // These three read nothing of the window; the unit details screen may
    // call them too.
    static void RefreshEquippedMarks(CCustomListBox* list, CUnit* unit);
    static CUnitDesignEntryWnd* FindRowOfItem(CCustomListBox* list, const CGameItem* item);
    static int32_t GetRowIndex(const CCustomListBoxEntry* row, CCustomListBox* list);

    // ---- Notifications (the unit code, through NotifyTradeWnd...) ----
    void OnUnitItemsChanged(int32_t unitId, int32_t refill, int32_t clearPanel);
    void OnUnitStatsChanged(int32_t unitId);
    void OnUnitAppearanceChanged(int32_t unitId);

    // Item actions (TradeEquipmentWndActions.cpp)
    // The actions of the row (BuildTradeActions) onto buttons 21, 20, 19:
    // texts and tooltips from the window's table, disabled and greyed when
    // not enabled, hidden when hidden. Without a row the three are hidden.
    void BuildActions(CUnitDesignEntryWnd* row);
    // Button 19, 20 or 21 (OnButton): the action behind it on the selected
    // row, for the side holding the selection and the other side.
    void RunButtonAction(uint32_t control);
    // Each needs its row and units; a row of an item type (the shop list)
    // is never traded, sold or toggled. equipAfter: the receiving side
    // wears the item when its list is next refilled (m_AutoEquip).
    void TradeItem(CUnitDesignEntryWnd* row, CUnit* from, CUnit* to, int32_t equipAfter);
    // Nothing when the buyer's owner cannot pay (CanBuyTradeItem).
    void BuyItem(CUnitDesignEntryWnd* row, CUnit* buyer, int32_t equipAfter);
    void SellItem(CUnitDesignEntryWnd* row, CUnit* seller);
    void ToggleEquip(CUnitDesignEntryWnd* row, CUnit* unit, int32_t rebuildActions);
    // A double-clicked row (0x8401), after "click_apply" (played here): a
    // shop row is bought for the other side, another row's equip toggled.
    void ActivateRow(CUnitDesignEntryWnd* row);
    // A row of this window starts being dragged (its 0x8100).
    void BeginDrag(CUnitDesignEntryWnd* row);
    // A drop (0x8102) on the control of that index (its low 16 bits): a row
    // of one side's list dropped on the other side's list is traded there
    // ("click_itemselect"). The dragged row is forgotten in every case.
    void DropDraggedRow(uint32_t control);
    // The first row of the list whose item's type has that definition index
    // is put on, unless it is marked already.
    void EquipReceivedItem(int32_t definitionIndex, CCustomListBox* list, CUnit* unit);
    // End of the item actions

    // ---- Reads (tests, the actions) ----
    CUnit* GetSideOneUnit() const { return m_SideOneUnit; }
    CUnit* GetSideTwoUnit() const { return m_SideTwoUnit; }
    int32_t IsSideOneShop() const { return m_SideOneIsShop; }
    int32_t IsSideTwoShop() const { return m_SideTwoIsShop; }
    int32_t GetShopMode() const { return m_ShopMode; }
    int32_t GetEquipOnlyMode() const { return m_EquipOnlyMode; }
    int32_t IsSelectionOnSideOne() const { return m_SelectionOnSideOne; }
    CCity* GetCity() const { return m_City.Get(); }
    const std::list<CUnit*>& GetUnits() const { return m_Units; }
    const std::vector<std::string>& GetStatNames() const { return m_StatNames; }
    const std::vector<CInfoCardShortStatEntryWnd*>& GetStatRows(int32_t side) const
    {
        return side == 1 ? m_SideOneStatRows : m_SideTwoStatRows;
    }
    const std::vector<CUnitDesignEntryWnd*>& GetRowPool(int32_t side) const
    {
        return side == 1 ? m_SideOnePool : m_SideTwoPool;
    }
    CUnitDesignEntryWnd* GetSelectedRow() const { return m_SelectedRow; }
    const std::vector<TradeAction>& GetActions() const { return m_Actions; }
    uint32_t GetSideColour(int32_t side) const { return side == 1 ? m_SideOneColour : m_SideTwoColour; }
    // Null for an index outside the table or a control the layout lacks.
    CCustomListBox* GetList(uint32_t control) const;
    CAnimatedSlider* GetBar(uint32_t control) const;
    CUnitSceneViewWindow* GetSceneView(int32_t side) const { return side == 1 ? m_SideOneScene : m_SideTwoScene; }
    // 1 or 2 for a row in side one's or side two's item list, else 0.
    int32_t GetSideOfRow(const CCustomListBoxEntry* row) const;
    // The unit a side shows (null at the shop).
    CUnit* GetSideUnit(int32_t side) const { return side == 1 ? m_SideOneUnit : m_SideTwoUnit; }

private:
    void GatherStatNames();
    void ReleaseScene(CUnitSceneViewWindow* scene);
    void ShowUnitInScene(CUnitSceneViewWindow* scene, CUnit* unit, const char* cutScene, int32_t animation,
                         int32_t index);
    void TintSide(int32_t side);
    void DeletePooledRows();
    void DeleteStatRows();
    void DeleteGroupRows();
    std::vector<CCustomListBoxEntry*>& GroupRowsOf(const CCustomListBox* list);
    void AddGroupHeader(CCustomListBox* list, const char* key);
    void AddGroupSeparator(CCustomListBox* list);
    void UpdateSideStepButtons();
    CCustomListBox* SideList(int32_t side) const;
    CUnitDesignEntryWnd* SelectedRowOf(CCustomListBox* list) const;
    // The side of the unit id (1, 2) or 0.
    int32_t SideOfUnitId(int32_t unitId) const;

    std::list<CUnit*> m_Units;   // one reference each; end() is the shop position
    std::vector<std::string> m_StatNames;
    CUnit* m_SideOneUnit = nullptr;
    CUnit* m_SideTwoUnit = nullptr;
    std::list<CUnit*>::iterator m_SideOnePosition;
    std::list<CUnit*>::iterator m_SideTwoPosition;
    CUnitSceneViewWindow* m_SideOneScene = nullptr;   // control 5
    CUnitSceneViewWindow* m_SideTwoScene = nullptr;   // control 24
    std::vector<CInfoCardShortStatEntryWnd*> m_SideOneStatRows;   // owned
    std::vector<CInfoCardShortStatEntryWnd*> m_SideTwoStatRows;   // owned
    std::vector<CUnitDesignEntryWnd*> m_SideOnePool;   // owned, until ClearContents
    std::vector<CUnitDesignEntryWnd*> m_SideTwoPool;   // owned, until ClearContents
    size_t m_SideOnePoolUsed = 0;
    size_t m_SideTwoPoolUsed = 0;
    std::vector<CUnitDesignEntryWnd*> m_ShopRows;      // owned: side two's shop rows
    // Owned: each list's group headers, line ends and separators.
    std::vector<CCustomListBoxEntry*> m_SideOneGroupRows;
    std::vector<CCustomListBoxEntry*> m_SideTwoGroupRows;
    SmartPtr<CCity> m_City;
    int32_t m_RememberedRowIndex = 0;
    uint32_t m_SideOneColour = NO_COLOUR;
    uint32_t m_SideTwoColour = NO_COLOUR;
    std::vector<TradeAction> m_Actions;
    CUnitDesignEntryWnd* m_SelectedRow = nullptr;
    CUnitDesignEntryWnd* m_DraggedRow = nullptr;
    int32_t m_SideOneIsShop = 0;
    int32_t m_SideTwoIsShop = 0;
    int32_t m_EquipOnlyMode = 0;
    int32_t m_ShopMode = 0;
    int32_t m_SideTwoFilled = 0;
    int32_t m_SelectionOnSideOne = 1;
    STradeAutoEquip m_AutoEquip;
    bool m_ControlsMade = false;
};

// The registered window, or null.
CTradeEquipmentWnd* GetTradeEquipmentWnd();
