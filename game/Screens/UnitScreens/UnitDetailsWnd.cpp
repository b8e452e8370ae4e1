// The unit details screen's slots, opening, messages, Back and Next and the
// trade button.
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/AnimatedSlider.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/SocialSnapshot.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>

namespace
{
// The position in this table is the control index, so the order must match EControl exactly. The
// same index comes back in the low 16 bits of a button message.
constexpr const char* UNIT_DETAILS_CONTROL_NAMES[CUnitDetailsWnd::CONTROL_COUNT] = {
    "Details_Background_Pictureframe",
    "Details_Screen_Title",
    "Details_Champion_Scene",
    "Details_Abilities_GridList",
    "Details_Abilities_GridList_Top",
    "Details_Abilities_GridList_Bottom",
    "Details_Equipment_GridList",
    "Details_Equipment_GridList_Top",
    "Details_Equipment_GridList_Bottom",
    "Details_Edit_Portrait_Button",
    "Details_Encumbrance_Icon",
    "Details_Encumbrance_Title",
    "Details_Encumbrance_Statusbar_Back",
    "Details_Encumbrance_Statusbar",
    "Sovereign_FaceBook_Button",
    "Details_Unit_Back",
    "Details_Unit_Next",
    "Details_Champion_Name_Title",
    "Details_Level_Title",
    "Details_Level_Value",
    "Details_Race_Title",
    "Details_Race_Value",
    "Detials_Diologue_Wages_Title",
    "Detials_Diologue_Wages_Value",
    "Detials_Stats_GridList",
    "Details_Equipment_Back",
    "Details_Equipment_Title",
    "Trade_Equipment_List_1",
    "Trade_Equipment_Item_Title_1",
    "Trade_Equipment_Item_Value",
    "Trade_Equipment_List_Item_Image_1",
    "Trade_Equipment_Item_Text_Back_1",
    "Trade_Equipment_Equip_Button",
    "Details_Done_Button4",
    "Details_Done_Button2",
    "Trade_Equipment_Trade_Button_1",
    "Details_Done_Button",
};

// The texts the page sets once: control, key of the page's table.
struct SUnitDetailsText
{
    uint32_t control;
    const char* key;
};
// Kept apart from the button texts because the two kinds of control are written through different
// setters.
constexpr SUnitDetailsText UNIT_DETAILS_STATIC_TEXTS[] = {
    {CUnitDetailsWnd::CONTROL_TITLE, "ScreenTitle"},
    {CUnitDetailsWnd::CONTROL_RACE_TITLE, "RaceTitle"},
    {CUnitDetailsWnd::CONTROL_LEVEL_TITLE, "LevelTitle"},
    {CUnitDetailsWnd::CONTROL_WAGE_TITLE, "WageTitle"},
    {CUnitDetailsWnd::CONTROL_EQUIPMENT_TITLE, "Equipment"},
    {CUnitDetailsWnd::CONTROL_ENCUMBRANCE_TITLE, "Encumberance"},
};
constexpr SUnitDetailsText UNIT_DETAILS_BUTTON_TEXTS[] = {
    {CUnitDetailsWnd::CONTROL_DONE, "DoneButton"},
    {CUnitDetailsWnd::CONTROL_DETAILS_TAB, "Details"},
    {CUnitDetailsWnd::CONTROL_EQUIPMENT_TAB, "Equipment"},
    {CUnitDetailsWnd::CONTROL_ACTION_BUTTON, "Equip"},
    {CUnitDetailsWnd::CONTROL_TRADE_BUTTON, "TradeShop"},
    {CUnitDetailsWnd::CONTROL_BACK, "PreviousUnit"},
    {CUnitDetailsWnd::CONTROL_NEXT, "NextUnit"},
};

// The equip-idle animation types of the weapon kinds 0..8.
constexpr int32_t UNIT_DETAILS_IDLE_ANIMATIONS[] = {2, 66, 67, 68, 69, 70, 71, 73, 72};

// The latest constructed window; set in the constructor and cleared in the destructor.
CUnitDetailsWnd* g_UnitDetailsWnd = nullptr;
} // namespace

// ---- The payload ----

CUnitDetailsWndMessageData::CUnitDetailsWndMessageData(CUnit* unit, int32_t detailsMode, int32_t readOnly)
    : m_Unit(unit), m_DetailsMode(detailsMode), m_ReadOnly(readOnly)
{
}

CUnitDetailsWndMessageData::~CUnitDetailsWndMessageData() = default;

// ---- The window ----

CUnitDetailsWnd* GetUnitDetailsWnd()
{
    return g_UnitDetailsWnd;
}

const char* const* CUnitDetailsWnd::GetControlNames()
{
    return UNIT_DETAILS_CONTROL_NAMES;
}

int32_t CUnitDetailsWnd::GetEquipIdleAnimation(int32_t weaponKind)
{
    // Kinds outside the table fall back to the first entry: -1 and 9 both give 2, while kind 8
    // gives 72.
    if (weaponKind < 0 || weaponKind >= int32_t(std::size(UNIT_DETAILS_IDLE_ANIMATIONS))) {
        return UNIT_DETAILS_IDLE_ANIMATIONS[0];
    }
    return UNIT_DETAILS_IDLE_ANIMATIONS[weaponKind];
}

CUnitDetailsWnd::CUnitDetailsWnd(MWin* parent) : COrvaneFullscreenBackgroundWnd(parent, BACKGROUND_CONTROL, 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    g_UnitDetailsWnd = this;
    GatherStatNames();
}

CUnitDetailsWnd::~CUnitDetailsWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // A newer window may have taken the pointer already, and destroying the older one must not
    // clear it.
    if (g_UnitDetailsWnd == this) {
        g_UnitDetailsWnd = nullptr;
    }
    // The window tree deletes the controls after this body: the lists are
    // still there to let go of the rows this page deletes.
    ClearUnitState();
}

void CUnitDetailsWnd::BindDetailsControls()
{
    // Every name is tied to its index before the controls are created from the layout, since all
    // later lookups go by index.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(UNIT_DETAILS_CONTROL_NAMES[index], index);
    }
    // PollResources gets here with the layout already in; SetMessageData may come earlier, and
    // then the layout is loaded now.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, UNIT_DETAILS_CONTROL_NAMES, CONTROL_COUNT);
}

void CUnitDetailsWnd::Initialize()
{
    // Both PollResources and SetMessageData call this, in either order, so a second call must do
    // nothing.
    if (IsInitialized()) {
        return;
    }
    // The controls have to exist before SetUpDetailsControls looks them up, as it silently skips
    // those it can't find.
    BindDetailsControls();
    SetUpDetailsControls();
    UseDefaultKeyMap(1);
    COrvaneFullscreenBackgroundWnd::Initialize();
    RegisterForUpdates();
}

int CUnitDetailsWnd::PollResources()
{
    // Setup waits until the layout has arrived, so that polling itself never forces a load.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

void CUnitDetailsWnd::SetUpDetailsControls()
{
    for (const SUnitDetailsText& text : UNIT_DETAILS_STATIC_TEXTS) {
        // A layout may lack a control; its text is then skipped.
        if (GetControl(text.control) != nullptr) {
            SetStaticText(text.control, GetString(text.key, 0, 0));
        }
    }
    for (const SUnitDetailsText& text : UNIT_DETAILS_BUTTON_TEXTS) {
        if (GetControl(text.control) != nullptr) {
            SetButtonText(text.control, GetString(text.key, 0, 0));
        }
    }
    if (GetControl(CONTROL_SNAPSHOT_BUTTON) != nullptr) {
        SetButtonText(CONTROL_SNAPSHOT_BUTTON, GetTableString("FaceBookGeneral", "FaceBook", 0, 0));
    }
    RouteButtonMessagesToSelf();

    if (auto* abilities = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ABILITIES))) {
        abilities->SetOwner(this);
        if (MWin* up = GetControl(CONTROL_ABILITIES_UP)) {
            abilities->AddLinkedControl(up, -1);
        }
        if (MWin* down = GetControl(CONTROL_ABILITIES_DOWN)) {
            abilities->AddLinkedControl(down, 1);
        }
    }
    // A plain pointer to a control that the window tree deletes. It stays null when the layout has
    // no scene view, so each use checks it.
    m_Scene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    if (m_Scene != nullptr) {
        m_Scene->SetRenderTargetSize(1, 8);
        m_Scene->SetMouseTransparent(true);
        m_Scene->SetOwner(this);
        m_Scene->SetSingleFigure(true);
        m_Scene->Show();
    }
    if (auto* equipment = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_EQUIPMENT_LIST))) {
        equipment->SetOwner(this);
        // Clears just the toggle bit and leaves the list's other selection flags as they were.
        equipment->SetSelectionFlags(equipment->GetSelectionFlags() & ~CCustomListBox::SELECT_TOGGLE);
        equipment->SetHoverTracking(false);
        equipment->SetForwardMouseLeave(true);
        equipment->SetVariableLines(true);
        // The rows are the Equipment tab's pool: the list only lets go of them.
        equipment->SetOwnsEntries(false);
        if (MWin* up = GetControl(CONTROL_EQUIPMENT_UP)) {
            equipment->AddLinkedControl(up, -1);
        }
        if (MWin* down = GetControl(CONTROL_EQUIPMENT_DOWN)) {
            equipment->AddLinkedControl(down, 1);
        }
    }
    if (GetControl(CONTROL_ITEM_PICTURE) != nullptr) {
        SetMultilayerPictureFrameNumLayers(CONTROL_ITEM_PICTURE, 2);
    }
    // Both bars start at 0 on a scale up to 100. Their value is set before animating is switched
    // on.
    for (uint32_t index : {uint32_t(CONTROL_ENCUMBRANCE_BAR), uint32_t(CONTROL_ENCUMBRANCE_WITH_ITEM)}) {
        if (CAnimatedSlider* bar = Bar(index)) {
            bar->SetValueAnimated(0, true);
            SetControlRange(index, 100, 0);
            SetControlTintColor(index, BAR_COLOUR, false);
            bar->SetAnimating(true);
        }
    }
    if (CCustomListGrid* stats = GetStatsList()) {
        stats->SetOwner(this);
        // The stat rows keep no hover of their own; the page deletes its rows.
        stats->SetHoverTracking(false);
        stats->SetOwnsEntries(false);
    }
    if (auto* worn = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_WORN_GRID))) {
        worn->SetOwner(this);
    }
    HideControl(CONTROL_PORTRAIT_BUTTON, true, false);
}

CAnimatedSlider* CUnitDetailsWnd::Bar(uint32_t index) const
{
    return dynamic_cast<CAnimatedSlider*>(GetControl(index));
}

MWin* CUnitDetailsWnd::GetDetailsControl(uint32_t index) const
{
    // Indexes past the table are answered with null here and never reach GetControl.
    return index < CONTROL_COUNT ? GetControl(index) : nullptr;
}

CCustomListGrid* CUnitDetailsWnd::GetStatsList() const
{
    return dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_STATS));
}

const char* CUnitDetailsWnd::DetailsText(const char* name) const
{
    return GetString(name, 0, 0);
}

// ---- Show and hide ----

void CUnitDetailsWnd::Show()
{
    // Read before the base call, which changes it. Together with the check after that call it lets
    // the steps below run only on a real change from hidden to shown.
    const bool wasHidden = IsHidden(false);
    COrvaneFullscreenBackgroundWnd::Show();
    // Repeating the steps on a visible page would find the main window already hidden and could go
    // on to cover the battle window instead.
    if (!wasHidden || IsHidden(false)) {
        return;
    }
    // Tells Hide that there is an opening to undo.
    m_Shown = true;
    CWorld* world = GetWorld();
    if (world != nullptr) {
        const CPlayer* local = world->GetLocalPlayer();
        const char* theme = local != nullptr ? local->GetMusicTheme() : nullptr;
        char cue[128];
        // snprintf cuts a theme name too long for the buffer instead of writing past it.
        std::snprintf(cue, sizeof(cue), MUSIC_FORMAT, theme != nullptr ? theme : "");
        world->PlaySubWindowMusic(cue, 1);
    }
    CMainGameWnd* main = GetMainGameWnd();
    CTacticalWnd* tactical = GetTacticalScreen();
    // The main window is tried first, and at most one window is covered. If neither is visible,
    // m_CoveredWindow keeps its earlier value.
    if (main != nullptr && !main->IsHidden(false)) {
        main->Hide();
        m_CoveredWindow = 1;
    } else if (tactical != nullptr && !tactical->IsHidden(false)) {
        // Only out of sight: the battle screen's own Hide ends its battle
        // display, which must go on behind this page.
        tactical->classEditFieldWin::Hide(false);
        // Besides choosing the window to bring back, 0 makes StepUnit keep every unit read-only on
        // the Details tab.
        m_CoveredWindow = 0;
    }
}

void CUnitDetailsWnd::Hide(bool notifyParent)
{
    // Being hidden is not enough to return: if m_Shown is still set, the music, the unit state and
    // the covered window have yet to be restored.
    if (IsHidden(false) && !m_Shown) {
        return;
    }
    m_Shown = false;
    if (CWorld* world = GetWorld()) {
        world->PlayMusicArrangement();
    }
    // Drops the unit, the browsable units and the shop city, so code that calls Hide must not use
    // m_Unit afterwards.
    ClearUnitState();
    ShowCoveredWindow();
    // The base lowers the count of open full-screen popups its Show raised,
    // whichever window this page covered.
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
}

void CUnitDetailsWnd::ShowCoveredWindow()
{
    // Follows the flag, not what is visible now. A window that no longer exists is passed over.
    if (m_CoveredWindow != 0) {
        if (CMainGameWnd* main = GetMainGameWnd()) {
            main->Show();
        }
    } else if (CTacticalWnd* tactical = GetTacticalScreen()) {
        tactical->Show();
    }
}

void CUnitDetailsWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        if (GetControl(CONTROL_BACKGROUND) != nullptr) {
            SetPictureFrame(CONTROL_BACKGROUND, FIRST_SHOW_PICTURE, false);
        }
        // Cleared even when the background control is missing, so the picture is tried just once.
        SetFirstShowPending(0);
    }
}

void CUnitDetailsWnd::Refresh()
{
    COrvaneFullscreenBackgroundWnd::Refresh();
    if (m_Scene != nullptr) {
        m_Scene->ApplyPostEffectSettings();
    }
}

void CUnitDetailsWnd::ReleaseResources()
{
    ClearUnitState();
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

// ---- Opening ----

void CUnitDetailsWnd::ClearUnitState()
{
    // Also runs from the destructor and on a page that was never set up, so every control below is
    // looked up again and may be null.
    m_Unit.Reset();
    m_ShopCity.Reset();
    m_BrowsableUnits.clear();
    // The stored pointer is used only while the control slot still holds that same window; a scene
    // view that is already gone is not touched.
    if (m_Scene != nullptr && GetControl(CONTROL_SCENE) == m_Scene) {
        m_Scene->SetUnit(nullptr);
        m_Scene->ResetScene();
    }
    // The lists let go of their rows before the calls below delete them; the other way round they
    // would be left pointing at deleted rows.
    for (uint32_t index : {uint32_t(CONTROL_EQUIPMENT_LIST), uint32_t(CONTROL_WORN_GRID), uint32_t(CONTROL_STATS)}) {
        if (auto* list = dynamic_cast<CCustomListBox*>(GetControl(index))) {
            list->RemoveAllEntries();
        }
    }
    DeleteSectionRows();
    DeleteStatRows();
    for (uint32_t index : {uint32_t(CONTROL_ENCUMBRANCE_BAR), uint32_t(CONTROL_ENCUMBRANCE_WITH_ITEM)}) {
        if (CAnimatedSlider* bar = Bar(index)) {
            bar->SetValueAnimated(0, true);
        }
    }
    ClearEquipmentState();
}

void CUnitDetailsWnd::SetMessageData(CMessageData* data)
{
    // The controls must exist before the old state is cleared and the new unit is filled in, as
    // the layout may not have been polled yet.
    Initialize();
    ClearUnitState();
    // With any other payload the tab and read-only flag keep their former values, and only the
    // unit is empty.
    if (auto* payload = dynamic_cast<CUnitDetailsWndMessageData*>(data)) {
        m_Unit = payload->GetUnit();
        m_DetailsMode = payload->GetDetailsMode();
        m_ReadOnly = payload->GetReadOnly();
    }
    // The reference keeps the object readable after the unit is destroyed, so its id can be logged
    // before the reference is dropped.
    if (m_Unit && m_Unit->IsDestroyed()) {
        EchoDebugMessage("WARNING: CUnitDetailsWnd: unit %d is gone; nothing is shown", int32_t(m_Unit->GetObjectID()));
        m_Unit.Reset();
    }
    if (m_Unit) {
        const CWorld* world = GetWorld();
        // Only the local player's own units can be browsed or changed. Any other unit, or a
        // missing world, forces the read-only Details tab without Back and Next, whatever the
        // payload asked for.
        if (world != nullptr && m_Unit->GetOwner() == world->LocalPlayerIndex) {
            CollectBrowsableUnits();
        } else {
            m_DetailsMode = 1;
            m_ReadOnly = 1;
            m_BrowsableUnits.clear();
            HideControl(CONTROL_BACK, true, false);
            HideControl(CONTROL_NEXT, true, false);
        }
    }
    // One slot per stat name. A failed allocation still pushes its null, so rows and names keep
    // matching indexes and readers must allow for null.
    for (size_t index = 0; index < m_StatNames.size(); ++index) {
        m_StatRows.push_back(new (std::nothrow) CInfoCardStatTitleEntryWnd(GetStatsList()));
    }
    FillDataEntries();
    // The Equipment tab's list is filled only when the page opens on it; otherwise
    // SwitchToEquipmentTab fills it later.
    if (m_DetailsMode == 0 && m_Unit) {
        RefreshEquipment(true);
    }
    RefreshScene(false);
}

void CUnitDetailsWnd::CollectBrowsableUnits()
{
    m_BrowsableUnits.clear();
    // A unit inside an army is replaced by that army's leader, so the walk covers the whole army
    // whichever member was opened. A unit without an army stands as its own leader.
    CUnit* leader = m_Unit->GetArmy() != nullptr ? m_Unit->GetArmy() : m_Unit.Get();
    m_BrowsableUnits.emplace_back(leader);
    for (uint32_t index = 0; index < leader->GetArmyMemberCount(); ++index) {
        SmartPtr<CUnit> member;
        member.Attach(leader->GetArmyMember(index));
        // The leader is already first in the vector; adding it again would make Back and Next stop
        // on it twice.
        if (member && member.Get() != leader) {
            m_BrowsableUnits.push_back(member);
        }
    }
    int32_t champions = 0;
    const CWorld* world = GetWorld();
    for (const SmartPtr<CUnit>& unit : m_BrowsableUnits) {
        if (!unit || !unit->IsChampion()) {
            continue;
        }
        ++champions;
        // The first city found is kept. Later champions are still counted, but no longer checked
        // for a shop.
        if (m_ShopCity || world == nullptr) {
            continue;
        }
        // If the check passes but no city comes back, m_ShopCity stays empty and the next champion
        // is tried.
        if (unit->ValidateActionAtOwnTile(CUnit::ACTION_VISIT_SHOP, 0, 1, nullptr, unit->GetOwner(), 1, nullptr) != 0) {
            CCity* city = unit->GetShopCity(world->GetTileOwner(unit->GetTileX(), unit->GetTileY()));
            m_ShopCity.Attach(city);
        }
    }
    const bool single = m_BrowsableUnits.size() < 2;
    HideControl(CONTROL_BACK, single, false);
    HideControl(CONTROL_NEXT, single, false);
    // Trading needs a partner: a second champion or a shop. One champion alone leaves the button
    // greyed; one champion with a shop in reach enables it.
    SetControlDisabled(CONTROL_TRADE_BUTTON, champions < 2 && !m_ShopCity, true);
}

// ---- Refreshes ----

void CUnitDetailsWnd::RefreshAfterEquipmentChange(int32_t rebuild)
{
    if (!m_Unit) {
        return;
    }
    if (m_Unit->IsDestroyed()) {
        EchoDebugMessage("WARNING: CUnitDetailsWnd: unit %d is gone; the screen closes", int32_t(m_Unit->GetObjectID()));
        // Hide releases the unit, which is why its id is logged first and the method returns at
        // once.
        Hide(true);
        return;
    }
    RefreshEquipment(rebuild != 0);
    FillStatsList();
    FillAbilitiesList();
    // Read only after RefreshEquipment, which can rebuild the list and select another row.
    CUnitDesignEntryWnd* selected = GetSelectedEquipmentRow();
    const CGameItemType* preview = SelectedEquipmentItemType();
    // A null preview is allowed and shows the current load alone.
    UpdateEncumbrance(preview);
    // FillStatsList has just written the plain values; the second pass, which compares them with
    // the selected item worn, is needed only when a row is selected.
    if (selected != nullptr) {
        UpdateStatRows(false, preview);
    }
    RefreshScene(true);
}

void CUnitDetailsWnd::StepUnit(bool forward)
{
    const size_t count = m_BrowsableUnits.size();
    if (count < 2 || !m_Unit) {
        return;
    }
    // The count itself stands for "not found", since no valid index can equal it.
    size_t at = count;
    for (size_t index = 0; index < count; ++index) {
        if (m_BrowsableUnits[index].Get() == m_Unit.Get()) {
            at = index;
            break;
        }
    }
    if (at == count) {
        return;
    }
    // Wraps at both ends. With 3 units, Next from 2 gives 3 % 3 = 0 and Back from 0 gives 2 % 3 =
    // 2. Adding count before subtracting keeps the unsigned index from dropping below zero.
    const size_t next = forward ? (at + 1) % count : (at + count - 1) % count;
    m_Unit = m_BrowsableUnits[next];
    const bool champion = m_Unit && m_Unit->IsChampion();
    // Recomputed at each step, so moving from a champion to an ordinary member and on to a
    // champion makes the page editable again.
    m_ReadOnly = champion ? 0 : 1;
    // A champion keeps the tab that is open; any other unit is moved to the Details tab.
    if (!champion) {
        m_DetailsMode = 1;
    }
    // Comes after the champion rule so that it overrides it: over the battle window even champions
    // are read-only.
    if (m_CoveredWindow == 0) {
        m_ReadOnly = 1;
        m_DetailsMode = 1;
    }
    FillDataEntries();
    // The equipment rows still belong to the previous unit, so they are rebuilt for the new one.
    if (m_DetailsMode == 0) {
        RefreshEquipment(true);
    }
    RefreshScene(false);
}

void CUnitDetailsWnd::SwitchToDetailsTab()
{
    // Pressing the tab that is already open does no work and leaves the rows and selection alone.
    if (m_DetailsMode == 1) {
        return;
    }
    m_DetailsMode = 1;
    FillDataEntries();
}

void CUnitDetailsWnd::SwitchToEquipmentTab()
{
    if (m_DetailsMode == 0) {
        return;
    }
    m_DetailsMode = 0;
    FillDataEntries();
    FillEquipmentList();
    // Switching tabs starts at the first row, unlike RefreshEquipment, which goes back to the
    // remembered one.
    SelectItemRowAt(0, false);
}

void CUnitDetailsWnd::OpenTradeFromDetails()
{
    std::vector<CUnit*> champions;
    // Keeps the browsing order, so the trade window opens on the leader if it is a champion, and
    // otherwise on the first member that is.
    for (const SmartPtr<CUnit>& unit : m_BrowsableUnits) {
        if (unit && unit->IsChampion()) {
            champions.push_back(unit.Get());
        }
    }
    if (champions.empty()) {
        return;
    }
    // Must come before Hide: the vector holds plain pointers, and the references behind them and
    // the shop city are released when the page hides.
    OpenTradeEquipmentWnd(champions.front(), champions, m_ShopCity.Get(), m_ShopCity ? 1 : 0, 0);
    Hide(true);
}

// ---- Messages ----

intptr_t CUnitDetailsWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The message packs two values: a code saying what happened and, in the low 16 bits, the index
    // of the control for button clicks.
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    case MWIN_TICK:
        // Checked on every tick because the unit can be destroyed while the page is open without
        // any message to this window.
        if (m_Unit && m_Unit->IsDestroyed() && !IsHidden(false)) {
            EchoDebugMessage("WARNING: CUnitDetailsWnd: unit %d is gone; the screen closes",
                             int32_t(m_Unit->GetObjectID()));
            Hide(true);
        }
        return 0;
    // Answered with 1, as handled, though the page does nothing with a plain click.
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        return HandleEquipmentMessage(window, message, param, data);
    case MWIN_BUTTON_CLICKED:
        switch (low) {
        case CONTROL_SNAPSHOT_BUTTON:
            if (m_Scene != nullptr) {
                SnapshotForFacebook(m_Scene);
            }
            return 1;
        case CONTROL_BACK:
            StepUnit(false);
            return 1;
        case CONTROL_NEXT:
            StepUnit(true);
            return 1;
        // Passed on whole, since the equipment handler tells this button from a list message by
        // the same code and index.
        case CONTROL_ACTION_BUTTON:
            return HandleEquipmentMessage(window, message, param, data);
        case CONTROL_DETAILS_TAB:
            SwitchToDetailsTab();
            return 1;
        case CONTROL_EQUIPMENT_TAB:
            SwitchToEquipmentTab();
            return 1;
        case CONTROL_TRADE_BUTTON:
            OpenTradeFromDetails();
            return 1;
        case CONTROL_DONE:
            Hide(true);
            return 1;
        // Buttons without an action of their own, such as the portrait button, still count as
        // handled.
        default:
            return 1;
        }
    default:
        return 0;
    }
}
