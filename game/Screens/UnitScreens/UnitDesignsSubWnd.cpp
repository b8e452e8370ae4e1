/*
 * Runs the page that lists the unit types the local player can design from and shows the selected
 * one in detail. Filling the list selects a row, and the row-selected message leads to
 * OnDesignSelected, which rebuilds the panel around m_SelectedType. Button messages go to
 * OnDesignsButton, which changes or hides a type, toggles the hidden ones or hands over to the
 * design page, refilling the list where its content may have changed. Requests from outside only
 * raise m_RefreshPending, which the next update message turns into a refill. Controls are looked
 * up at each use and may be absent.
 */
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/PushButton.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/UnitDesignRetire.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeKinds.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/TrainUnitWnd.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWndMessageData.h"
#include "game/Screens/UnitScreens/UnitDesignsItemEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWndEntry.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Indexed by EControl. Entries 1 and 2 look swapped against the enum's names but match the layout:
// sorting them by name would put the retire action behind the New caption.
constexpr const char* DESIGNS_CONTROL_NAMES[CUnitDesignsSubWnd::CONTROL_COUNT] = {
    "Unit_Designs_Screen_Title",
    "Unit_Designs_New_Button",
    "Unit_Designs_Retire_Button",
    "Unit_Designs_Upgrade_Button",
    "Unit_Designs_Done_Button",
    "Unit_Designs_Preview",
    "Unit_Designs_Stats_Text_Back2",
    "Unit_Designs_Stats_Text_Back3",
    "Unit_Designs_Unit_Medallion_Image",
    "Unit_Designs_Stats_Gridlist",
    "Unit_Designs_Cost_Gridlist",
    "Unit_Designs_Cost_Title",
    "Unit_Designs_List_Back",
    "Options_CheckBox_Entry_Title",
    "Options_CheckBox_Entry_Checkbox",
};

// The rows the page makes, loaded with it so that a fill never waits.
#define UNIT_DESIGNS_ROW_LAYOUTS                                                                                   \
    {                                                                                                              \
        CUnitDesignsSubWndEntry::LAYOUT_FILE, CUnitDesignsItemEntryWnd::LAYOUT_FILE,                               \
            CInfoCardStatTitleEntryWnd::LAYOUT, CInfoCardShortStatEntryWnd::LAYOUT                                 \
    }

// HandleMessage compares these with the upper 16 bits of a message; the lower 16 bits carry the
// control index. So 0x80200003 is a button message from control 3, Upgrade.
constexpr uint32_t MSG_MOUSE_MOVE = 0x8004;
constexpr uint32_t MSG_LEFT_CLICK = 0x8006;
constexpr uint32_t MSG_RIGHT_CLICK = 0x800A;
constexpr uint32_t DESIGNS_MSG_BUTTON = 0x8020;
constexpr uint32_t MSG_UPDATE = 0x8042;

CPlayer* LocalPlayer()
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// The user folder design files live in; empty without the game shell (no
// file is then touched).
std::string DesignUserFolder()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetMyGamesDirectory() : std::string();
}
} // namespace

const char* const* CUnitDesignsSubWnd::GetControlNames()
{
    return DESIGNS_CONTROL_NAMES;
}

CUnitDesignsSubWnd::CUnitDesignsSubWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // Within the constructor this runs the page's own Hide and so ClearPanel. No controls exist
    // yet, the getters return null and nothing is emptied.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
}

CUnitDesignsSubWnd::~CUnitDesignsSubWnd()
{
    m_PreviewUnit.Reset();
    m_SelectedType.Reset();
    UnregisterPopupWindow(CLASS_NAME, this);
    // The global pointer is cleared only while it still names this page, so destroying an old page
    // can't unset a newer one.
    if (GetUnitDesignsSubWnd() == this) {
        SetUnitDesignsSubWnd(nullptr);
    }
}

CCustomListBox* CUnitDesignsSubWnd::GetDesignsList() const
{
    // The cast gives null both when the control is absent and when the layout made it another kind
    // of window. The other typed getters work alike, and their results are tested before use.
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DESIGNS_LIST));
}

CCustomListBox* CUnitDesignsSubWnd::GetEquipmentList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_EQUIPMENT_LIST));
}

CCustomListBox* CUnitDesignsSubWnd::GetPerkList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_PERK_LIST));
}

CCustomListBox* CUnitDesignsSubWnd::GetStatsGrid() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATS_GRID));
}

CCustomListBox* CUnitDesignsSubWnd::GetCostGrid() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_COST_GRID));
}

CUnitSceneViewWindow* CUnitDesignsSubWnd::GetPreview() const
{
    return dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_PREVIEW));
}

void CUnitDesignsSubWnd::Initialize()
{
    // PollResources and SetMessageData can both lead here, in either order; once the page is
    // initialised a further call does nothing.
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
    RegisterForUpdates();
}

void CUnitDesignsSubWnd::SetupControls()
{
    if (m_ControlsSetUp) {
        return;
    }
    // Raised before the work starts, so a repeated or nested call can't create the controls twice.
    m_ControlsSetUp = true;
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DESIGNS_CONTROL_NAMES[index], index);
    }
    // From PollResources the layout is already in. A payload given through SetMessageData may
    // arrive earlier, and the layout is then loaded on the spot.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, DESIGNS_CONTROL_NAMES, CONTROL_COUNT);
    // The last field picks the setter, SetButtonText or SetStaticText. RetireBtn is only a
    // starting caption: UpdateRetireCaption replaces it according to the selected type.
    const struct
    {
        uint32_t control;
        const char* table;   // null: the page's own
        const char* key;
        bool button;
    } texts[] = {
        {CONTROL_TITLE, nullptr, "ScreenTitle", false},
        {CONTROL_RETIRE_BUTTON, nullptr, "RetireBtn", true},
        {CONTROL_NEW_BUTTON, "General", "New", true},
        {CONTROL_UPGRADE_BUTTON, nullptr, "UpgradeBtn", true},
        {CONTROL_DONE_BUTTON, "General", "Done", true},
        {CONTROL_COST_TITLE, nullptr, "CostsTitle", false},
        {CONTROL_CHECK_BOX_TITLE, nullptr, "ShowHiddenBtn", false},
    };
    for (const auto& text : texts) {
        if (GetControl(text.control) == nullptr) {
            continue;
        }
        const char* shown = text.table != nullptr ? GetTableString(text.table, text.key, 0, 0)
                                                  : GetString(text.key, 0, 0);
        if (text.button) {
            SetButtonText(text.control, shown);
        } else {
            SetStaticText(text.control, shown);
        }
    }
    // The same five controls have a case in OnDesignsButton; a new button needs an entry in both
    // places.
    for (uint32_t button : {uint32_t(CONTROL_RETIRE_BUTTON), uint32_t(CONTROL_NEW_BUTTON),
                            uint32_t(CONTROL_UPGRADE_BUTTON), uint32_t(CONTROL_DONE_BUTTON),
                            uint32_t(CONTROL_SHOW_HIDDEN)}) {
        if (MWin* control = GetControl(button)) {
            control->SetOwner(this);
        }
    }
    if (CUnitSceneViewWindow* preview = GetPreview()) {
        preview->Show();
        preview->SetSingleFigure(true);
    }
    if (MWin* medallion = GetControl(CONTROL_MEDALLION)) {
        medallion->Initialize();
    }
    for (uint32_t list : {uint32_t(CONTROL_DESIGNS_LIST), uint32_t(CONTROL_EQUIPMENT_LIST),
                          uint32_t(CONTROL_PERK_LIST), uint32_t(CONTROL_STATS_GRID), uint32_t(CONTROL_COST_GRID)}) {
        // The typed getters return null for such a control and the fills pass over it, so this
        // warning tells why a part of the page stays empty.
        if (GetControl(list) != nullptr && dynamic_cast<CCustomListBox*>(GetControl(list)) == nullptr) {
            EchoDebugMessage("WARNING: %s: control '%s' is no list; what it shows is left out", CLASS_NAME,
                             DESIGNS_CONTROL_NAMES[list]);
        }
    }
    // The design cards run left to right, and so do the pictures and costs
    // where the layout gives plain lists rather than wrapping grids.
    for (CCustomListBox* list : {GetDesignsList(), GetEquipmentList(), GetPerkList(), GetCostGrid()}) {
        // CCustomListGrid is itself a CCustomListBox, so the getters accept both and this second
        // cast tells them apart. The stats grid is not in this loop and keeps its own direction.
        if (list != nullptr && dynamic_cast<CCustomListGrid*>(list) == nullptr) {
            list->SetHorizontal(true);
        }
    }
}

void CUnitDesignsSubWnd::Hide(bool notifyParent)
{
    // Only the panel is emptied. The designs list, m_SelectedType and m_PreviewUnit stay, so the
    // next fill can select the same type again.
    ClearPanel();
    classEditFieldWin::Hide(notifyParent);
}

void CUnitDesignsSubWnd::ClearPanel()
{
    // The view lets go of the unit here, but m_PreviewUnit keeps its reference; Clear and an empty
    // fill drop that one separately.
    if (CUnitSceneViewWindow* preview = GetPreview()) {
        preview->SetUnit(nullptr);
        preview->ResetScene();
    }
    for (CCustomListBox* list : {GetEquipmentList(), GetPerkList(), GetStatsGrid(), GetCostGrid()}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
}

void CUnitDesignsSubWnd::LoadResources()
{
    // Queueing and polling share one macro. A layout named only in the poll would be waited for
    // without having been asked for here.
    QueueExtraLayouts(m_RowLayoutsQueued, UNIT_DESIGNS_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

int CUnitDesignsSubWnd::PollResources()
{
    if (!AreExtraLayoutsReady(UNIT_DESIGNS_ROW_LAYOUTS)) {
        return 0;
    }
    // With HasLayout tested first, Initialize doesn't fall back on loading the layout itself from
    // here.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CUnitDesignsSubWnd::SetMessageData(CMessageData* data)
{
    if (data != nullptr && !IsInitialized()) {
        Initialize();
    }
}

void CUnitDesignsSubWnd::Refresh()
{
    // Cleared before the fill, so a request raised while the list is being filled survives until
    // the next update.
    m_RefreshPending = 0;
    FillDesignsList();
    if (CUnitSceneViewWindow* preview = GetPreview()) {
        preview->ApplyPostEffectSettings();
    }
}

void CUnitDesignsSubWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

void CUnitDesignsSubWnd::ReleaseResources()
{
    // Comes before the base call because Clear reaches the preview and the lists through their
    // controls.
    Clear();
    classEditFieldWin::ReleaseResources();
}

void CUnitDesignsSubWnd::Clear()
{
    ClearPanel();
    if (CCustomListBox* list = GetDesignsList()) {
        list->RemoveAllEntries();
    }
    // The page's own references go too, as they would otherwise keep a unit type and a unit alive
    // past the end of a game. m_ShowHidden is left as it is.
    m_SelectedType.Reset();
    m_PreviewUnit.Reset();
}

intptr_t CUnitDesignsSubWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = message >> 16;
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    // Mouse moves and clicks that reach the page are answered as handled and not passed to the
    // base.
    case MSG_MOUSE_MOVE:
    case MSG_LEFT_CLICK:
    case MSG_RIGHT_CLICK:
        return 1;
    case DESIGNS_MSG_BUTTON:
        OnDesignsButton(low);
        return 1;
    case MSG_UPDATE:
        // However many requests came in since the last update, they cost a single refill.
        if (m_RefreshPending != 0) {
            Refresh();
        }
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        // The equipment, perk and stat lists select rows too.
        if (low == CONTROL_DESIGNS_LIST) {
            OnDesignSelected();
            return 1;
        }
        return 0;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CUnitDesignsSubWnd::FillDesignsList()
{
    CCustomListBox* list = GetDesignsList();
    if (list == nullptr) {
        return;
    }
    list->RemoveAllEntries();
    CPlayer* player = LocalPlayer();
    if (player == nullptr) {
        return;
    }
    CCustomListBoxEntry* selected = nullptr;
    const int32_t count = GetUnitTypeCount();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitType> type;
        // The smart pointer lives for one pass of the loop, so the type is let go on each continue
        // as well as after the row is made.
        type.Attach(GetUnitTypeByIndex(index));
        // Sovereigns, champions and the wild are met or recruited: no one
        // trains or designs from them.
        if (!type || player->CanUseUnitType(type.Get()) == 0 || type->IsUniqueButBuildable() != 0 ||
            type->IsLimitedUnitType() != 0 || IsUntrainableKindOfUnitType(type.Get())) {
            continue;
        }
        // The player's marked designs are the hidden ones, so a nonzero answer here means hidden.
        // Of 10 usable types with 3 marked, the list shows 7, or all 10 while m_ShowHidden is set.
        if (m_ShowHidden == 0 && player->HasUnitDesign(type.Get()) != 0) {
            continue;
        }
        auto* row = new (std::nothrow) CUnitDesignsSubWndEntry(list, type.Get(), player->GetPlayerIndex());
        if (row == nullptr) {
            continue;
        }
        list->AddEntry(row, 0, false);
        // Comparing addresses is enough: m_SelectedType holds a reference, so the address of a
        // type just retired can't be reused by another one meanwhile.
        if (type.Get() == m_SelectedType.Get()) {
            selected = row;
        }
    }
    if (selected != nullptr) {
        // Selecting with notification runs OnDesignSelected, so a refill also rebuilds the panel
        // and the retire caption for a type that stayed selected.
        list->SetSelectedEntry(selected, true, false);
    } else if (!list->SelectFirstEntry()) {
        // Nothing left to show (the last design retired or hidden).
        m_SelectedType.Reset();
        // With no row selected, OnDesignSelected won't replace the old content, so the references,
        // the panel and the caption are reset by hand.
        m_PreviewUnit.Reset();
        ClearPanel();
        UpdateRetireCaption();
    }
    // The strip holds fewer cards than a player may list: the selected
    // one is scrolled into view (laying the rows out).
    if (list->GetSelectedEntry() != nullptr) {
        list->ScrollToEntry(list->GetSelectedEntry());
    } else {
        list->LayoutRows();
    }
}

int CUnitDesignsSubWnd::SelectDesign(const CUnitType* type)
{
    CCustomListBox* list = GetDesignsList();
    // The null tests sit in the loop condition, so a missing list or a null type falls through to
    // the 0 at the end. Rows are matched by address, and through PeekUnitType because GetUnitType
    // would add a reference per row.
    for (uint32_t index = 0; list != nullptr && type != nullptr && index < list->GetEntryCount(); ++index) {
        auto* row = dynamic_cast<CUnitDesignsSubWndEntry*>(list->GetEntry(index));
        if (row != nullptr && row->PeekUnitType() == type) {
            list->SetSelectedEntry(row, true, false);
            list->ScrollToEntry(row);
            return 1;
        }
    }
    return 0;
}

void CUnitDesignsSubWnd::OnDesignSelected()
{
    CCustomListBox* list = GetDesignsList();
    auto* row = list != nullptr ? dynamic_cast<CUnitDesignsSubWndEntry*>(list->GetSelectedEntry()) : nullptr;
    // No selected row, or one of another class, leaves the current type and panel as they are.
    if (row == nullptr) {
        return;
    }
    // The type is set before the other steps because UpdateRetireCaption reads it from
    // m_SelectedType.
    m_SelectedType.Reset(row->PeekUnitType());
    MakePreviewUnit();
    ShowDesignStats();
    ShowDesignEquipment();
    ShowDesignPerks();
    ShowDesignPreview();
    UpdateRetireCaption();
}

void CUnitDesignsSubWnd::UpdateRetireCaption()
{
    if (GetControl(CONTROL_RETIRE_BUTTON) == nullptr) {
        return;
    }
    const CUnitType* type = m_SelectedType.Get();
    const CPlayer* player = LocalPlayer();
    const char* key = "RetireBtn";
    // A player's own design keeps RetireBtn, as does a page without a selection or a local player.
    // A built-in type gets UnhideBtn when it is marked as hidden and HideBtn when it isn't.
    if (type != nullptr && type->IsUserDesigned() == 0 && player != nullptr) {
        key = player->HasUnitDesign(type) != 0 ? "UnhideBtn" : "HideBtn";
    }
    SetButtonText(CONTROL_RETIRE_BUTTON, GetString(key, 0, 0));
}

void CUnitDesignsSubWnd::OnDesignsButton(uint32_t control)
{
    switch (control) {
    case CONTROL_RETIRE_BUTTON:
        if (m_SelectedType) {
            RetireOrHideSelected();
            // Hiding a built-in type while hidden ones are left out removes its row, and the first
            // remaining row is selected. While they are shown, the row stays selected and its
            // caption turns to UnhideBtn.
            FillDesignsList();
        }
        break;
    case CONTROL_NEW_BUTTON:
        OpenDesignPage(LocalPlayer(), nullptr);
        break;
    case CONTROL_UPGRADE_BUTTON:
        // Without this test a null type would reach the design page, which takes that as a new
        // design on a random body, the same as New.
        if (m_SelectedType) {
            OpenDesignPage(LocalPlayer(), m_SelectedType.Get());
        }
        break;
    case CONTROL_DONE_BUTTON:
        if (CKingdomWnd* kingdom = GetKingdomWnd()) {
            CTrainUnitWnd* train = GetTrainUnitWnd();
            // A training window still on screen refreshes its list before the kingdom window
            // closes, as designs may have been added, retired or hidden here.
            if (train != nullptr && !train->IsHidden(false)) {
                train->RefreshList();
            }
            kingdom->Hide(true);
        }
        break;
    case CONTROL_SHOW_HIDDEN:
        // The member holds the state and the check box only mirrors it, so the toggle and the
        // refill work even if the control is not a PushButton.
        m_ShowHidden = m_ShowHidden != 0 ? 0 : 1;
        if (auto* box = dynamic_cast<PushButton*>(GetControl(CONTROL_SHOW_HIDDEN))) {
            box->SetChecked(m_ShowHidden != 0);
            box->SetHighlighted(m_ShowHidden != 0);
        }
        FillDesignsList();
        break;
    default:
        break;
    }
}

void CUnitDesignsSubWnd::RetireOrHideSelected()
{
    // The type is used without a test: the caller must have made sure that one is selected. The
    // pointer is borrowed, and m_SelectedType keeps the type alive while it is being retired.
    CUnitType* type = m_SelectedType.Get();
    if (type->IsUserDesigned() != 0) {
        RetireUnitDesign(*type, DesignUserFolder());
        return;
    }
    CPlayer* player = LocalPlayer();
    if (player == nullptr) {
        return;
    }
    // Adding a design to the player's list hides it and removing it shows it again, so this pair
    // works as a toggle.
    if (player->HasUnitDesign(type) != 0) {
        player->RemoveUnitDesign(type);
    } else {
        player->AddUnitDesign(type);
    }
}

void CUnitDesignsSubWnd::OpenDesignPage(CPlayer* player, CUnitType* type)
{
    CUnitDesignWnd* page = GetUnitDesignWnd();
    if (page == nullptr) {
        EchoDebugMessage("WARNING: %s: there is no unit design page to open", CLASS_NAME);
        return;
    }
    // The design page and the payload are both secured before this page hides; if either is
    // missing, the player stays on the current page.
    SmartPtr<CUnitDesignWndMessageData> payload(new (std::nothrow) CUnitDesignWndMessageData(player, type));
    if (!payload) {
        return;
    }
    // Handed over before Show, so the design page has its player and type when it appears.
    page->SetMessageData(payload.Get());
    Hide();
    page->Show();
}

void MarkDesignsListForRefresh()
{
    // Without a page the request is dropped and nothing is remembered for a page made later.
    if (CUnitDesignsSubWnd* page = GetUnitDesignsSubWnd()) {
        page->SetRefreshPending();
    }
}
