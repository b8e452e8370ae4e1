// The trade equipment window's slots, opening, sides, steps, buttons,
// messages and the notifications the unit code calls.
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitScreenStatNames.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/World/World.h"

#include <algorithm>
#include <new>

namespace
{
// A name's place in this table is its control index: CreateControls binds entry i to index i, so
// the order has to match the CONTROL_ constants. Entries 19, 20 and 21, for example, are the
// equip, trade-and-equip and trade buttons, the same numbers that TRADE_ACTION_BUTTONS lists in
// reverse. A name inserted in the middle shifts every later control.
constexpr const char* TRADE_EQUIPMENT_CONTROL_NAMES[CTradeEquipmentWnd::CONTROL_COUNT] = {
    "Trade_Equipment_Screen_Title",
    "Trade_Equipment_Shop_Button",
    "Trade_Equipment_Trade_Button",
    "Trade_Equipment_Unit_Container_1",
    "Trade_Equipment_Unit_Title_1",
    "Trade_Equipment_Preview_1",
    "Trade_Equipment_Unit_Back_1",
    "Trade_Equipment_Unit_Next_1",
    "Trade_Equipment_Unit_Level_Back_1",
    "Trade_Equipment_Unit_Level_Title_1",
    "Trade_Equipment_Tint_Top",
    "Trade_Equipment_Stats_Back_1",
    "Trade_Equipment_Stats_Gridlist_1",
    "Trade_Equipment_List_1",
    "Trade_Equipment_Item_Tint",
    "Trade_Equipment_Item_Title_1",
    "Trade_Equipment_Item_Title_2",
    "Trade_Equipment_List_Item_Image_1",
    "Trade_Equipment_Item_Text_Back_1",
    "Trade_Equipment_Equip_Button_1",
    "Trade_Equipment_Trade_Equip_Button_1",
    "Trade_Equipment_Trade_Button_1",
    "Trade_Equipment_Unit_Container_2",
    "Trade_Equipment_Unit_Title_2",
    "Trade_Equipment_Preview_2",
    "Trade_Equipment_Unit_Back_2",
    "Trade_Equipment_Unit_Next_2",
    "Trade_Equipment_Unit_Level_Back_2",
    "Trade_Equipment_Unit_Level_Title_2",
    "Trade_Equipment_Tint_Bottom",
    "Trade_Equipment_Stats_Back_2",
    "Trade_Equipment_Stats_Gridlist_2",
    "Trade_Equipment_List_2",
    "Unit_Details_Done_Button",
    "Trade_Gilders_Value",
    "Trade_Equipment_Encumbrance_Icon_1",
    "Trade_Equipment_Encumbrance_Status_Back_1",
    "Trade_Equipment_Encumbrance_Status_1",
    "Trade_Equipment_Encumbrance_Icon_2",
    "Trade_Equipment_Encumbrance_Status_Back_2",
    "Trade_Equipment_Encumbrance_Status_2",
};

// The stat categories listed, in order: "AbilityStat", "CalculatedStat".
constexpr int32_t TRADE_EQUIPMENT_STAT_CATEGORIES[] = {0, 2};

// The controls tinted with each side's colour.
constexpr uint32_t TRADE_EQUIPMENT_SIDE_ONE_TINTS[] = {CTradeEquipmentWnd::CONTROL_CONTAINER_1,
                                                       CTradeEquipmentWnd::CONTROL_TINT_TOP};
constexpr uint32_t TRADE_EQUIPMENT_SIDE_TWO_TINTS[] = {CTradeEquipmentWnd::CONTROL_CONTAINER_2,
                                                       CTradeEquipmentWnd::CONTROL_TINT_BOTTOM};
// The load bars of both sides, two per side, which CreateControls sets up and ClearContents puts
// back to zero.
constexpr uint32_t TRADE_EQUIPMENT_BARS[] = {CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_1,
                                             CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_WITH_1,
                                             CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_2,
                                             CTradeEquipmentWnd::CONTROL_ENCUMBRANCE_WITH_2};

// Set by the constructor and cleared by the destructor; borrowed, so it owns nothing. Callers of
// GetTradeEquipmentWnd have to expect null when no window exists.
CTradeEquipmentWnd* g_TradeEquipmentWnd = nullptr;

// The display colour of a unit's owner; the no-colour value without one.
uint32_t TradeEquipmentOwnerColour(const CUnit* unit)
{
    const CWorld* world = GetWorld();
    // No unit (the shop side), no world and no owning player all end in the same null owner, so
    // callers can pass a side's unit without testing it.
    const CPlayer* owner = unit != nullptr && world != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    return owner != nullptr ? owner->GetDisplayColor(0) : CTradeEquipmentWnd::NO_COLOUR;
}
} // namespace

// ---- The payload ----

CTradeEquipmentWndMessageData::CTradeEquipmentWndMessageData(CUnit* unit, const std::vector<CUnit*>& units,
                                                             CCity* city, int32_t shopMode, int32_t equipOnlyMode)
    : m_Unit(unit), m_City(city), m_ShopMode(shopMode), m_EquipOnlyMode(equipOnlyMode)
{
    // Null members are dropped here, so the opening code has no gaps in the list to handle. The
    // payload holds the units until the message is handled, which lets SetMessageData still ask
    // each one whether it was destroyed meanwhile.
    for (CUnit* member : units) {
        if (member != nullptr) {
            m_Units.emplace_back(member);
        }
    }
}

CTradeEquipmentWndMessageData::~CTradeEquipmentWndMessageData() = default;

// ---- The window ----

CTradeEquipmentWnd* GetTradeEquipmentWnd()
{
    return g_TradeEquipmentWnd;
}

const char* const* CTradeEquipmentWnd::GetControlNames()
{
    return TRADE_EQUIPMENT_CONTROL_NAMES;
}

// Hide runs ClearContents while no control exists yet. That works because GetList, GetBar and
// ReleaseScene give null or do nothing until m_ControlsMade is set, and because m_Units is still
// empty.
CTradeEquipmentWnd::CTradeEquipmentWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    g_TradeEquipmentWnd = this;
    // The end of the unit list means "no unit" for a side; on side two it also stands for the
    // shop.
    m_SideOnePosition = m_Units.end();
    m_SideTwoPosition = m_Units.end();
    GatherStatNames();
}

CTradeEquipmentWnd::~CTradeEquipmentWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // The pointer is cleared only if it still names this window, so destroying an older window
    // does not hide a newer one from GetTradeEquipmentWnd.
    if (g_TradeEquipmentWnd == this) {
        g_TradeEquipmentWnd = nullptr;
    }
    // The window tree deletes the controls after this body: the lists are
    // still there to let go of the rows this window deletes.
    ClearContents();
}

void CTradeEquipmentWnd::GatherStatNames()
{
    // The number of names gathered here fixes how many stat rows SetMessageData makes for each
    // side.
    m_StatNames = CollectUnitStatNames(TRADE_EQUIPMENT_STAT_CATEGORIES, true);
}

// ---- Slots ----

void CTradeEquipmentWnd::Initialize()
{
    // Both PollResources and SetMessageData call this, whichever comes first, so a second call
    // must not create the controls again.
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

int CTradeEquipmentWnd::PollResources()
{
    // Waits until the layout is there and then builds the controls. An opening message that
    // arrives earlier does not wait for this: SetMessageData initializes the window itself.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CTradeEquipmentWnd::CreateControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TRADE_EQUIPMENT_CONTROL_NAMES[index], index);
    }
    // On the way through PollResources the layout is already present; on the way through
    // SetMessageData it may not be, and is then loaded here before controls are created from it.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, TRADE_EQUIPMENT_CONTROL_NAMES, CONTROL_COUNT);
    RouteButtonMessagesToSelf();
    // This opens GetList, GetBar, TintSide and ReleaseScene, which do nothing useful before it. It
    // has to stand after the controls are created and before the first GetList call below.
    m_ControlsMade = true;

    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    }
    const struct
    {
        uint32_t control;
        const char* table;
        const char* key;
    } buttons[] = {
        {CONTROL_DONE, "General", "Done"},         {CONTROL_SHOP_BUTTON, STRING_TABLE, "VisitShop"},
        {CONTROL_TRADE_BUTTON, STRING_TABLE, "Trade"}, {CONTROL_ACTION_3, STRING_TABLE, "Equip"},
        {CONTROL_ACTION_2, STRING_TABLE, "Trade&Equip"}, {CONTROL_ACTION_1, STRING_TABLE, "Trade"},
    };
    // A layout may lack some of these buttons; one that is absent is passed over and the rest
    // still get their text. The action buttons' texts are starting values until a row's actions
    // are shown.
    for (const auto& button : buttons) {
        if (GetControl(button.control) != nullptr) {
            SetButtonText(button.control, GetTableString(button.table, button.key, 0, 0));
        }
    }
    if (GetControl(CONTROL_GOLD) != nullptr) {
        SetStaticText(CONTROL_GOLD, "");
    }
    HideControl(CONTROL_STATS_BACK_2, true, false);

    m_SideOneScene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_PREVIEW_1));
    m_SideTwoScene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_PREVIEW_2));
    for (CUnitSceneViewWindow* scene : {m_SideOneScene, m_SideTwoScene}) {
        if (scene != nullptr) {
            scene->SetOwner(this);
            scene->SetRenderTargetSize(1, 8);
            scene->SetSingleFigure(true);
            scene->Show();
        }
    }
    for (uint32_t index : {uint32_t(CONTROL_STATS_1), uint32_t(CONTROL_STATS_2)}) {
        if (CCustomListBox* stats = GetList(index)) {
            stats->SetOwner(this);
            // Clears the toggle bit alone and keeps whatever other selection flags the list
            // already has.
            stats->SetSelectionFlags(stats->GetSelectionFlags() & ~CCustomListBox::SELECT_TOGGLE);
            stats->SetHoverTracking(true);
            // The window owns the stat rows: the list only lets go of them.
            stats->SetOwnsEntries(false);
        }
    }
    for (uint32_t index : {uint32_t(CONTROL_LIST_1), uint32_t(CONTROL_LIST_2)}) {
        if (CCustomListBox* items = GetList(index)) {
            items->SetOwner(this);
            items->SetSelectionFlags(items->GetSelectionFlags() & ~CCustomListBox::SELECT_TOGGLE);
            items->SetHoverTracking(false);
            items->SetForwardMouseLeave(true);
            if (auto* grid = dynamic_cast<CCustomListGrid*>(items)) {
                grid->SetVariableLines(true);
            }
            // The rows are the sides' pools: the list only lets go of them.
            items->SetOwnsEntries(false);
        }
    }
    if (GetControl(CONTROL_ITEM_PICTURE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_ITEM_PICTURE, 2);
    }
    for (uint32_t index : TRADE_EQUIPMENT_BARS) {
        if (CAnimatedSlider* bar = GetBar(index)) {
            bar->SetValueAnimated(0, true);
            SetControlRange(index, 100, 0);
            SetControlTintColor(index, BAR_COLOUR, false);
            bar->SetAnimating(true);
        }
    }
    for (uint32_t index : {uint32_t(CONTROL_CONTAINER_1), uint32_t(CONTROL_TINT_TOP), uint32_t(CONTROL_ITEM_TINT),
                           uint32_t(CONTROL_CONTAINER_2), uint32_t(CONTROL_TINT_BOTTOM)}) {
        SetControlMouseTransparent(index, true, false);
    }
    // TintSide reads the stored colours, so this paints the starting ones; SetSides paints again
    // once the units and their owners are known. The item panel starts with side one's colour
    // because the selection starts on side one.
    TintSide(1);
    TintSide(2);
    SetControlTintColor(CONTROL_ITEM_TINT, m_SideOneColour, false);
}

void CTradeEquipmentWnd::Hide(bool notifyParent)
{
    // Read before the base class hides the window, since afterwards the answer would be lost. The
    // music is restarted only when a visible window closes, not when an already hidden one is
    // hidden again.
    const bool wasShown = !IsHidden(false);
    // Hiding drops the units, rows and city at once, so a closed window keeps no unit referenced.
    // Showing content again takes a new SetMessageData.
    ClearContents();
    if (wasShown) {
        if (CWorld* world = GetWorld()) {
            world->PlayMusicArrangement();
        }
    }
    classEditFieldWin::Hide(notifyParent);
}

void CTradeEquipmentWnd::Refresh()
{
    classEditFieldWin::Refresh();
    for (CUnitSceneViewWindow* scene : {m_SideOneScene, m_SideTwoScene}) {
        if (scene != nullptr) {
            scene->ApplyPostEffectSettings();
        }
    }
}

void CTradeEquipmentWnd::ReleaseResources()
{
    ClearContents();
    classEditFieldWin::ReleaseResources();
}

// ---- Opening ----

void CTradeEquipmentWnd::ClearContents()
{
    // The order matters from here on. The scenes let go of their units before the references are
    // released, and the lists are emptied before the rows are deleted, because the lists do not
    // own their entries and would be left with pointers to deleted rows.
    ReleaseScene(m_SideOneScene);
    ReleaseScene(m_SideTwoScene);
    for (uint32_t index : {uint32_t(CONTROL_LIST_1), uint32_t(CONTROL_LIST_2), uint32_t(CONTROL_STATS_1),
                           uint32_t(CONTROL_STATS_2)}) {
        if (CCustomListBox* list = GetList(index)) {
            list->RemoveAllEntries();
        }
    }
    DeletePooledRows();
    DeleteGroupRows();
    DeleteStatRows();
    // Gives back the one reference per unit taken in SetMessageData, or in SetSides for a unit
    // that was not in the list. m_SideOneUnit and m_SideTwoUnit hold no reference of their own, so
    // they are set to null below.
    for (CUnit* unit : m_Units) {
        unit->Release();
    }
    m_Units.clear();
    // Clearing the list invalidates iterators to its elements, so both positions move to the end
    // before anything can read them.
    m_SideOnePosition = m_Units.end();
    m_SideTwoPosition = m_Units.end();
    m_City.Reset();
    m_SideOneUnit = nullptr;
    m_SideTwoUnit = nullptr;
    m_ShopMode = 0;
    m_EquipOnlyMode = 0;
    m_SideOneIsShop = 0;
    m_SideTwoIsShop = 0;
    m_SideTwoFilled = 0;
    // Each opening begins with the selection on side one; SetSides moves to side two's list if
    // side one has no rows.
    m_SelectionOnSideOne = 1;
    m_SelectedRow = nullptr;
    m_DraggedRow = nullptr;
    for (uint32_t index : TRADE_EQUIPMENT_BARS) {
        if (CAnimatedSlider* bar = GetBar(index)) {
            bar->SetValueAnimated(0, true);
        }
    }
    ClearItemPanel();
    m_RememberedRowIndex = 0;
    m_Actions.clear();
    // Drops an equip still waiting for an item, so that it cannot act on a unit of the next
    // opening.
    m_AutoEquip = STradeAutoEquip();
}

// Fills the window for one opening: the old contents go, rows and units are taken over, then
// SetSides shows both sides. A payload of another type is ignored and leaves the window as it was.
void CTradeEquipmentWnd::SetMessageData(CMessageData* data)
{
    auto* payload = dynamic_cast<CTradeEquipmentWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    Initialize();
    for (uint32_t index : {uint32_t(CONTROL_UNIT_TITLE_1), uint32_t(CONTROL_UNIT_TITLE_2)}) {
        if (GetControl(index) != nullptr) {
            SetStaticText(index, "");
        }
    }
    HideControl(CONTROL_BACK_2, true, false);
    HideControl(CONTROL_NEXT_2, true, false);
    // Has to come before the new rows and units are added, since it deletes the rows and releases
    // the units of the previous opening. It needs the controls from Initialize to empty their
    // lists.
    ClearContents();

    for (size_t index = 0; index < m_StatNames.size(); ++index) {
        // One row per stat name on each side, so a row's index is also its name's index. A failed
        // allocation stores null rather than shifting the later rows, so the vectors may contain
        // null.
        m_SideOneStatRows.push_back(new (std::nothrow) CInfoCardShortStatEntryWnd(GetList(CONTROL_STATS_1)));
        m_SideTwoStatRows.push_back(new (std::nothrow) CInfoCardShortStatEntryWnd(GetList(CONTROL_STATS_2)));
    }
    // A unit that went while the opening was queued takes no part.
    for (const SmartPtr<CUnit>& unit : payload->GetUnits()) {
        if (unit && !unit->IsDestroyed()) {
            // The window's own reference, which outlives the payload's; ClearContents releases it.
            unit->AddRef();
            m_Units.push_back(unit.Get());
        }
    }
    m_City = payload->GetCity();
    SetControlDisabled(CONTROL_SHOP_BUTTON, !m_City, true);
    CUnit* unit = payload->GetUnit();
    // Hide also clears the units just added, so nothing stays referenced after this early return.
    if (unit == nullptr || unit->IsDestroyed()) {
        EchoDebugMessage("WARNING: CTradeEquipmentWnd: no champion to show; the window closes");
        Hide(true);
        return;
    }
    // SetSides takes equip-only before shop mode, the reverse of the payload's constructor. Both
    // are int32_t, so swapping them would compile without a warning.
    SetSides(unit, payload->GetEquipOnlyMode(), payload->GetShopMode(), 0);
    // Stands after SetSides because that call may add the unit to m_Units. With one other champion
    // in the payload and a unit not listed there, the count goes from 1 to 2 and the trade button
    // is enabled.
    SetControlDisabled(CONTROL_TRADE_BUTTON, m_Units.size() < 2, true);
    UpdateTitle();
}

void CTradeEquipmentWnd::UpdateTitle()
{
    // Shop mode is tested first and so wins over equip-only mode. Equip-only mode without a shop
    // changes neither the title nor the two mode buttons.
    if (m_ShopMode != 0) {
        if (GetControl(CONTROL_TITLE) != nullptr) {
            SetStaticText(CONTROL_TITLE, GetString("TitleShop", 0, 0));
        }
        SetControlSelected(CONTROL_SHOP_BUTTON, true);
        SetControlSelected(CONTROL_TRADE_BUTTON, false);
    } else if (m_EquipOnlyMode == 0) {
        if (GetControl(CONTROL_TITLE) != nullptr) {
            SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
        }
        SetControlSelected(CONTROL_TRADE_BUTTON, true);
        SetControlSelected(CONTROL_SHOP_BUTTON, false);
    }
}

// Sets both sides from scratch for a mode. Side one always gets the unit passed in; side two gets
// the shop, another unit or nothing. The sides' units and colours are set before the fill calls,
// which read them.
void CTradeEquipmentWnd::SetSides(CUnit* unit, int32_t equipOnly, int32_t shop, int32_t rowIndex)
{
    if (unit == nullptr) {
        return;
    }
    m_ShopMode = shop;
    m_EquipOnlyMode = equipOnly;
    UpdateGold();

    m_SideOnePosition = std::find(m_Units.begin(), m_Units.end(), unit);
    // A unit missing from the list goes to the front with its own reference, which keeps the rule
    // that each entry of m_Units is released once in ClearContents.
    if (m_SideOnePosition == m_Units.end()) {
        unit->AddRef();
        m_SideOnePosition = m_Units.insert(m_Units.begin(), unit);
    }
    m_SideOneUnit = unit;
    m_SideOneIsShop = 0;
    m_SideOneColour = TradeEquipmentOwnerColour(unit);
    TintSide(1);

    m_SideTwoFilled = 0;
    m_SideTwoIsShop = 0;
    // Side two starts with the first unit that is not on side one. With units A, B, C and A on
    // side one it is B; with C on side one it is A. With a single unit the position reaches the
    // end and side two has no unit.
    m_SideTwoPosition = m_Units.begin();
    if (m_SideTwoPosition == m_SideOnePosition) {
        ++m_SideTwoPosition;
    }
    m_SideTwoUnit = m_SideTwoPosition != m_Units.end() ? *m_SideTwoPosition : nullptr;
    m_SideTwoColour = TradeEquipmentOwnerColour(m_SideTwoUnit);
    TintSide(2);

    if (m_ShopMode != 0) {
        // The end position together with m_SideTwoIsShop marks the shop. FillSideTwo checks the
        // flag before the unit, so the null unit is not taken for an empty side.
        m_SideTwoPosition = m_Units.end();
        m_SideTwoIsShop = 1;
        m_SideTwoUnit = nullptr;
        FillSideTwo();
    } else if (m_EquipOnlyMode == 0) {
        FillSideTwo();
    } else {
        // Only side one is shown: the other side's rows and rows' states go.
        if (CCustomListBox* list = GetList(CONTROL_LIST_2)) {
            list->RemoveAllEntries();
        }
        if (CCustomListBox* stats = GetList(CONTROL_STATS_2)) {
            stats->RemoveAllEntries();
        }
        ReleaseScene(m_SideTwoScene);
        m_SideTwoUnit = nullptr;
    }
    FillSideOne();

    CCustomListBox* list = SideList(m_SelectionOnSideOne != 0 ? 1 : 2);
    CCustomListBox* sideOneList = GetList(CONTROL_LIST_1);
    // An empty side one has no row to select, so the selection goes to side two's list, whichever
    // side held it before.
    if (sideOneList != nullptr && sideOneList->GetEntryCount() == 0) {
        list = GetList(CONTROL_LIST_2);
    }
    SelectRowAt(rowIndex, list, false);
}

void CTradeEquipmentWnd::FillSideOne()
{
    if (m_SideOneUnit == nullptr) {
        return;
    }
    CUnit& unit = *m_SideOneUnit;
    if (GetControl(CONTROL_UNIT_TITLE_1) != nullptr) {
        SetStaticText(CONTROL_UNIT_TITLE_1, unit.GetName().c_str());
    }
    HideControl(CONTROL_LEVEL_BACK_1, false, false);
    if (GetControl(CONTROL_LEVEL_1) != nullptr) {
        SetStaticText(CONTROL_LEVEL_1, std::to_string(unit.GetLevel()).c_str());
    }
    SetControlTintColor(CONTROL_LEVEL_BACK_1, m_SideOneColour, false);
    ShowUnitInScene(m_SideOneScene, &unit, UNIT_SCENE, SCENE_ANIMATION, -1);
    // The item panel belongs to a row of the side holding the selection. It is cleared only if
    // that is this side, because FillItemList replaces the rows; a panel for a row of side two
    // stays.
    if (m_SelectionOnSideOne != 0) {
        ClearItemPanel();
    }
    UpdateStatRows(&unit, GetList(CONTROL_STATS_1), m_SideOneStatRows, true, nullptr);
    FillItemList(GetList(CONTROL_LIST_1), &unit);
    UpdateEncumbrance(&unit, nullptr);
    UpdateSideStepButtons();
}

void CTradeEquipmentWnd::FillSideTwo()
{
    CCustomListBox* list = GetList(CONTROL_LIST_2);
    if (m_SideTwoIsShop != 0) {
        if (GetControl(CONTROL_UNIT_TITLE_2) != nullptr) {
            SetStaticText(CONTROL_UNIT_TITLE_2, GetString("ShopKeeper", 0, 0));
        }
        HideControl(CONTROL_LEVEL_BACK_2, true, false);
        SetUpShopkeeperScene(m_SideTwoScene, SCENE_ANIMATION);
        if (m_SelectionOnSideOne == 0) {
            ClearItemPanel();
        }
        if (CCustomListBox* stats = GetList(CONTROL_STATS_2)) {
            stats->RemoveAllEntries();
            stats->LayoutRows();
        }
        if (list != nullptr) {
            list->Show();
        }
        // The shop's list is built with side one's unit, so that unit has to be set before this
        // runs; SetSides does so.
        FillShopList(list, m_SideOneUnit);
        for (uint32_t index : {uint32_t(CONTROL_ENCUMBRANCE_2), uint32_t(CONTROL_ENCUMBRANCE_WITH_2)}) {
            if (CAnimatedSlider* bar = GetBar(index)) {
                bar->SetValueAnimated(0, true);
            }
        }
        // StepUnit reads this together with m_SideTwoIsShop to see that the shop is already on
        // display and need not be filled again.
        m_SideTwoFilled = 1;
        HideControl(CONTROL_STATS_BACK_2, true, false);
    } else if (m_SideTwoUnit != nullptr) {
        CUnit& unit = *m_SideTwoUnit;
        if (GetControl(CONTROL_UNIT_TITLE_2) != nullptr) {
            SetStaticText(CONTROL_UNIT_TITLE_2, unit.GetName().c_str());
        }
        HideControl(CONTROL_LEVEL_BACK_2, false, false);
        if (GetControl(CONTROL_LEVEL_2) != nullptr) {
            SetStaticText(CONTROL_LEVEL_2, std::to_string(unit.GetLevel()).c_str());
        }
        SetControlTintColor(CONTROL_LEVEL_BACK_2, m_SideTwoColour, false);
        ShowUnitInScene(m_SideTwoScene, &unit, UNIT_SCENE, SCENE_ANIMATION, -1);
        if (m_SelectionOnSideOne == 0) {
            ClearItemPanel();
        }
        UpdateStatRows(&unit, GetList(CONTROL_STATS_2), m_SideTwoStatRows, true, nullptr);
        FillItemList(list, &unit);
        UpdateEncumbrance(&unit, nullptr);
        HideControl(CONTROL_STATS_BACK_2, false, false);
        m_SideTwoFilled = 1;
    }
    UpdateSideStepButtons();
}

void CTradeEquipmentWnd::UpdateSideStepButtons()
{
    const size_t count = m_Units.size();
    // One unit is shown on side one already, and a unit opposite cannot be chosen. Against the
    // shop two units are therefore enough to step between, while against another unit it takes
    // three.
    const bool sideOneStill = m_SideTwoIsShop != 0 ? count < 2 : count < 3;
    HideControl(CONTROL_BACK_1, sideOneStill, false);
    HideControl(CONTROL_NEXT_1, sideOneStill, false);
    // Side two steps only between units: with fewer than three there is no other choice, and the
    // shop and equip-only mode have no unit there to change.
    const bool sideTwoStill = count < 3 || m_SideTwoIsShop != 0 || m_EquipOnlyMode != 0;
    HideControl(CONTROL_BACK_2, sideTwoStill, false);
    HideControl(CONTROL_NEXT_2, sideTwoStill, false);
}

// ---- Steps ----

bool CTradeEquipmentWnd::CanShowAt(int32_t side, std::list<CUnit*>::iterator position) const
{
    // The end position is dealt with before the dereference below, which would be undefined for
    // it.
    if (position == m_Units.end()) {
        // Only side two becomes the shop: side one always shows a champion,
        // which the actions and notifications rely on.
        return side == 2 && m_City && m_ShopMode != 0 && m_SideOneIsShop == 0 && m_SideTwoIsShop == 0 &&
               m_EquipOnlyMode == 0;
    }
    const CUnit* other = side == 1 ? m_SideTwoUnit : m_SideOneUnit;
    // Refuses the unit on the opposite side, so the same unit is not shown on both sides and
    // cannot trade with itself.
    return *position != other;
}

// Walks from the side's position to the next place CanShowAt accepts, then refills that side. The
// search uses a copy of the position, so a search that finds nothing new leaves the side
// unchanged.
void CTradeEquipmentWnd::StepUnit(int32_t side, int32_t direction)
{
    if (m_Units.size() < 2 || (side != 1 && side != 2)) {
        return;
    }
    std::list<CUnit*>::iterator& position = side == 1 ? m_SideOnePosition : m_SideTwoPosition;
    // The list and its end position form a ring: at most one full turn.
    std::list<CUnit*>::iterator at = position;
    bool found = false;
    // The ring has one place more than the list has units, and the loop visits each once, ending
    // at the start. With units A and B shown on the two sides, a step forward from A refuses B,
    // refuses the end and comes back to A, which the test below recognises as no change.
    for (size_t step = 0; step <= m_Units.size() && !found; ++step) {
        if (direction >= 0) {
            // The wrap is done by hand because stepping past the end of a std::list, or before its
            // beginning, is undefined.
            at = at == m_Units.end() ? m_Units.begin() : std::next(at);
        } else {
            at = at == m_Units.begin() ? m_Units.end() : std::prev(at);
        }
        found = CanShowAt(side, at);
    }
    if (!found) {
        return;
    }
    CUnit* unit = at != m_Units.end() ? *at : nullptr;
    const CUnit* shown = side == 1 ? m_SideOneUnit : m_SideTwoUnit;
    // Landing on what the side already shows ends the step here, which avoids refilling the lists
    // and losing the selected row.
    const bool stillShop = unit == nullptr && m_SideTwoIsShop != 0 && m_SideTwoFilled != 0;
    if ((unit != nullptr && unit == shown) || stillShop) {
        return;
    }
    position = at;
    if (side == 1) {
        m_SideOneUnit = unit;
        m_SideOneColour = unit != nullptr ? TradeEquipmentOwnerColour(unit) : 0;
        TintSide(1);
        FillSideOne();
    } else {
        m_SideTwoUnit = unit;
        m_SideTwoIsShop = unit == nullptr ? 1 : 0;
        m_SideTwoColour = unit != nullptr ? TradeEquipmentOwnerColour(unit) : 0;
        TintSide(2);
        FillSideTwo();
    }
    // If the selection was on the stepped side, its old row is gone and the first row of the new
    // list is selected. Otherwise the selected row stays, but its panel is shown again, because
    // the actions it offers depend on the unit opposite.
    const bool selectionHere = (m_SelectionOnSideOne != 0) == (side == 1);
    if (selectionHere) {
        SelectRowAt(0, SideList(side), false);
    } else if (m_SelectedRow != nullptr) {
        ShowItemPanel(m_SelectedRow);
    }
}

// ---- Buttons and messages ----

void CTradeEquipmentWnd::OnButton(uint32_t code)
{
    // The control index is in the low 16 bits; HandleMessage passes the whole message value.
    const uint32_t control = code & 0xFFFFu;
    switch (control) {
    case CONTROL_SHOP_BUTTON:
        if (m_ShopMode == 0 && m_City && m_SideOneUnit != nullptr) {
            // Side one's selected row is kept across the change of mode. A negative index, as for
            // a row that is not found, becomes 0, the first row.
            SetSides(m_SideOneUnit, 0, 1, std::max(0, GetRowIndex(SelectedRowOf(GetList(CONTROL_LIST_1)),
                                                                   GetList(CONTROL_LIST_1))));
            UpdateTitle();
        }
        break;
    case CONTROL_TRADE_BUTTON:
        // Leads back to trading from shop or equip-only mode; it needs a second unit to trade
        // with. When already trading it does nothing.
        if ((m_ShopMode != 0 || m_EquipOnlyMode != 0) && m_SideOneUnit != nullptr && m_Units.size() >= 2) {
            SetSides(m_SideOneUnit, 0, 0, std::max(0, GetRowIndex(SelectedRowOf(GetList(CONTROL_LIST_1)),
                                                                   GetList(CONTROL_LIST_1))));
            UpdateTitle();
        }
        break;
    case CONTROL_BACK_1:
        StepUnit(1, -1);
        break;
    case CONTROL_NEXT_1:
        StepUnit(1, 1);
        break;
    case CONTROL_BACK_2:
        // Cleared before the step because FillSideTwo ends in UpdateSideStepButtons, which hides
        // side two's step buttons while equip-only mode is set.
        m_EquipOnlyMode = 0;
        StepUnit(2, -1);
        break;
    case CONTROL_NEXT_2:
        m_EquipOnlyMode = 0;
        StepUnit(2, 1);
        break;
    case CONTROL_ACTION_1:
    case CONTROL_ACTION_2:
    case CONTROL_ACTION_3:
        RunButtonAction(control);
        break;
    case CONTROL_DONE:
        Hide(true);
        break;
    default:
        break;
    }
}

intptr_t CTradeEquipmentWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    switch (GetMWinCode(message)) {
    case MWIN_TICK:
        // A champion that went while the window is open (killed, disbanded)
        // closes it: nothing would apply to it.
        if (!IsHidden(false)) {
            // Side two's unit is null against the shop and in equip-only mode, hence the null
            // test.
            for (const CUnit* unit : {m_SideOneUnit, m_SideTwoUnit}) {
                if (unit != nullptr && unit->IsDestroyed()) {
                    EchoDebugMessage("WARNING: CTradeEquipmentWnd: unit %d is gone; the window closes",
                                     int32_t(unit->GetObjectID()));
                    Hide(true);
                    // The loop must end here: Hide has released the units through ClearContents,
                    // and the loop runs over copies of the pointers, so the second one may no
                    // longer be valid.
                    break;
                }
            }
        }
        return classEditFieldWin::HandleMessage(window, message, param, data);
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        PlayNamedSoundFlagged("click_equip");
        OnButton(message);
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED: {
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        // The value is first read as the list's entry type and then cast down, so an entry of
        // another class gives null. Rows outside the two item lists have side 0 and are not
        // selected.
        if (row != nullptr && GetSideOfRow(row) != 0) {
            SelectRow(row, false);
        }
        return 1;
    }
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED: {
        auto* row = dynamic_cast<CUnitDesignEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        if (row != nullptr) {
            ActivateRow(row);
        }
        return 1;
    }
    case MWIN_DRAG_DROP: {
        // The list dropped on reports itself; a control of the layout
        // carries its index in the low bits.
        uint32_t target = message & 0xFFFFu;
        if (window != nullptr && window == GetList(CONTROL_LIST_1)) {
            target = CONTROL_LIST_1;
        } else if (window != nullptr && window == GetList(CONTROL_LIST_2)) {
            target = CONTROL_LIST_2;
        }
        DropDraggedRow(target);
        return 1;
    }
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

// ---- Notifications ----

int32_t CTradeEquipmentWnd::SideOfUnitId(int32_t unitId) const
{
    // Against the shop side two has no unit, so only side one can match. A result of 1 or 2
    // therefore guarantees that the side's unit is not null, which the notifications below rely
    // on.
    if (m_SideOneUnit != nullptr && m_SideOneUnit->GetObjectID() == unitId) {
        return 1;
    }
    if (m_SideTwoUnit != nullptr && m_SideTwoUnit->GetObjectID() == unitId) {
        return 2;
    }
    return 0;
}

void CTradeEquipmentWnd::OnUnitItemsChanged(int32_t unitId, int32_t refill, int32_t clearPanel)
{
    if (m_SideOneUnit == nullptr && m_SideTwoUnit == nullptr) {
        return;
    }
    // Done before the side is looked up, so the panel is cleared even when the changed unit is not
    // one of those shown.
    if (clearPanel != 0) {
        ClearItemPanel();
    }
    const int32_t side = SideOfUnitId(unitId);
    if (side == 0) {
        return;
    }
    CUnit* unit = GetSideUnit(side);
    if (unit->IsDestroyed()) {
        EchoDebugMessage("WARNING: CTradeEquipmentWnd: unit %d is gone; the window closes", unitId);
        // Hide releases the unit, so neither it nor the side's list contents may be used after
        // this; the function returns at once.
        Hide(true);
        return;
    }
    int32_t& pending = side == 1 ? m_AutoEquip.pendingSideOne : m_AutoEquip.pendingSideTwo;
    // The waiting equip is taken and cleared before any other work. Equipping can change the
    // unit's items again, and a notification arriving meanwhile then finds nothing waiting and
    // does not equip a second time.
    const int32_t autoEquip = pending;
    pending = 0;
    CCustomListBox* list = SideList(side);
    if (refill != 0) {
        FillItemList(list, unit);
        const bool selectionHere = (m_SelectionOnSideOne != 0) == (side == 1);
        if (selectionHere && list != nullptr) {
            const int32_t count = int32_t(list->GetEntryCount());
            // Keeps the selection near the row that was traded away. With row 4 remembered and 4
            // rows left it becomes 3. An empty list gives 0; the inner max is needed because
            // std::clamp is undefined when its upper bound, here -1, is below the lower one.
            m_RememberedRowIndex = std::clamp(m_RememberedRowIndex, 0, std::max(0, count - 1));
            SelectRowAt(m_RememberedRowIndex, list, true);
        }
    }
    // Follows the refill because the marks are set on the list's current rows.
    RefreshEquippedMarks(list, unit);
    UpdateGold();
    if (autoEquip != 0) {
        // Comes last, since the received item is looked for by its type's definition index in the
        // list that was just refilled.
        EquipReceivedItem(m_AutoEquip.definitionIndex, list, unit);
    }
}

void CTradeEquipmentWnd::OnUnitStatsChanged(int32_t unitId)
{
    const int32_t side = SideOfUnitId(unitId);
    if (side == 0) {
        return;
    }
    CUnit* unit = GetSideUnit(side);
    UpdateStatRows(unit, GetList(side == 1 ? CONTROL_STATS_1 : CONTROL_STATS_2),
                   side == 1 ? m_SideOneStatRows : m_SideTwoStatRows, true, nullptr);
    // The selected row is passed along here, while the filling of a side passes null because its
    // rows are being replaced at that time.
    UpdateEncumbrance(unit, m_SelectedRow);
}

void CTradeEquipmentWnd::OnUnitAppearanceChanged(int32_t unitId)
{
    const int32_t side = SideOfUnitId(unitId);
    if (side == 0) {
        return;
    }
    CUnit* unit = GetSideUnit(side);
    CUnitSceneViewWindow* scene = GetSceneView(side);
    if (scene == nullptr) {
        return;
    }
    scene->ApplyPostEffectSettings();
    // The same camera as the side's filling: the figure stays where it was
    // and only changes its clothes and stance.
    ShowUnitInScene(scene, unit, UNIT_SCENE, unit->GetWeaponStance(), 0);
}

// ---- Helpers ----

CCustomListBox* CTradeEquipmentWnd::GetList(uint32_t control) const
{
    // Gives null for an index out of range, before the controls are made, and for a control that
    // is absent or no list box. Callers test the result instead of the window's state.
    return control < CONTROL_COUNT && m_ControlsMade ? dynamic_cast<CCustomListBox*>(GetControl(control)) : nullptr;
}

CAnimatedSlider* CTradeEquipmentWnd::GetBar(uint32_t control) const
{
    return control < CONTROL_COUNT && m_ControlsMade ? dynamic_cast<CAnimatedSlider*>(GetControl(control)) : nullptr;
}

CCustomListBox* CTradeEquipmentWnd::SideList(int32_t side) const
{
    return GetList(side == 1 ? CONTROL_LIST_1 : CONTROL_LIST_2);
}

int32_t CTradeEquipmentWnd::GetSideOfRow(const CCustomListBoxEntry* row) const
{
    // A row without a list is sorted out first. GetList can return null too, and the comparison
    // below would then count such a row as part of side one.
    if (row == nullptr || row->GetOwnerList() == nullptr) {
        return 0;
    }
    if (row->GetOwnerList() == GetList(CONTROL_LIST_1)) {
        return 1;
    }
    if (row->GetOwnerList() == GetList(CONTROL_LIST_2)) {
        return 2;
    }
    return 0;
}

CUnitDesignEntryWnd* CTradeEquipmentWnd::SelectedRowOf(CCustomListBox* list) const
{
    // Null when there is no list, no selection, or the selected entry is not an item row class.
    return list != nullptr ? dynamic_cast<CUnitDesignEntryWnd*>(list->GetSelectedEntry()) : nullptr;
}

void CTradeEquipmentWnd::TintSide(int32_t side)
{
    // Colours can be set before the controls exist; they are kept in the members and
    // CreateControls applies them later.
    if (!m_ControlsMade) {
        return;
    }
    const uint32_t colour = side == 1 ? m_SideOneColour : m_SideTwoColour;
    if (side == 1) {
        for (uint32_t index : TRADE_EQUIPMENT_SIDE_ONE_TINTS) {
            SetControlTintColor(index, colour, false);
        }
    } else {
        for (uint32_t index : TRADE_EQUIPMENT_SIDE_TWO_TINTS) {
            SetControlTintColor(index, colour, false);
        }
    }
}

// Until the pointer is found among the current controls it is only compared, not followed, because
// the view behind it may already be deleted.
void CTradeEquipmentWnd::ReleaseScene(CUnitSceneViewWindow* scene)
{
    // A scene view the window tree deleted is no longer among the controls.
    if (scene == nullptr || !m_ControlsMade ||
        (scene != GetControl(CONTROL_PREVIEW_1) && scene != GetControl(CONTROL_PREVIEW_2))) {
        return;
    }
    scene->SetUnit(nullptr);
    scene->ResetScene();
}

void CTradeEquipmentWnd::ShowUnitInScene(CUnitSceneViewWindow* scene, CUnit* unit, const char* cutScene,
                                         int32_t animation, int32_t index)
{
    // Without a view or a unit nothing changes, so a figure shown earlier stays; ReleaseScene is
    // the way to empty a view.
    if (scene == nullptr || unit == nullptr) {
        return;
    }
    // The old camera goes first and RefreshScene comes last, once the cut scene, unit and
    // animation are all set, so the view is not refreshed with a mix of old and new settings.
    scene->ClearCamera();
    scene->SetCutSceneName(cutScene);
    scene->SetUnit(unit);
    scene->SetAnimation(animation, index);
    scene->RefreshScene();
}
