/*
 * Runs the page on which a player designs a unit type. SetMessageData leads to OpenDesign, which
 * sets up a copied or random design, builds a preview unit to show and measure it, and has m_Rules
 * fill the list the page turns into rows. HandleMessage turns clicks and drops into changes, and
 * the rules call back through the host methods to update preview, stance and sound. The controls
 * belong to the window tree and may be deleted before the page, so teardown checks the cached
 * pointers before using them. List rows belong to the page and must leave the list before they are
 * deleted.
 */
#include "game/Screens/UnitScreens/UnitDesignWnd.h"
#include "game/Screens/UnitScreens/UnitScreenStatNames.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitStatCalcInfo_Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/UnitDesignCategoryEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignEntryWnd.h"
#include "game/Screens/UnitScreens/UnitDesignWndMessageData.h"
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/SocialSnapshot.h"
#include "game/World/World.h"

#include <new>
#include <string>

namespace
{
// The position of a name is its control id, since SetupControls registers entry 0 as id 0 and so
// on. The order therefore has to match the CONTROL_ values. Each tab button is followed directly
// by its title, which GetTabControl counts on.
constexpr const char* DESIGN_CONTROL_NAMES[CUnitDesignWnd::CONTROL_COUNT] = {
    "Unit_Design_Screen_Title",
    "Unit_Design_Done_Button",
    "Unit_Design_Clear_Button",
    "Unit_Design_Cancel_Button",
    "Unit_Design_Equipe_Random_Button",
    "Unit_Design_Equipe_Random_Button2",
    "Unit_Design_Equipe_Random_Button3",
    "Unit_Design_Equipe_Random_Button4",
    "Unit_Design_Stats_Title",
    "Unit_Design_Unit_Stats_GridList",
    "Unit_Design_Unit_Cost_Title",
    "Unit_Design_Unit_Cost_GridList",
    "Unit_Design_Item_5",
    "Unit_Design_Item_Title_5",
    "Unit_Design_Item_1",
    "Unit_Design_Item_Title_1",
    "Unit_Design_Item_2",
    "Unit_Design_Item_Title_2",
    "Unit_Design_Item_3",
    "Unit_Design_Item_Title_3",
    "Unit_Design_Item_4",
    "Unit_Design_Item_Title_4",
    "Unit_Design_List_Back",
    "Unit_Design_List_Item_Sceanview",
    "Unit_Design_List_Item_Image",
    "Unit_Design_Item_Tint_Image",
    "Unit_Design_Entry_Name_Title",
    "Unit_Design_Item_Text_Back",
    "Unit_Design_Item_Stats_ListGrid",
    "Unit_Design_Attributes_Title",
    "Unit_Design_Item_Cost_ListGrid",
    "Unit_Design_Cost_Title",
    "Unit_Design_Unit_Traits_GridList",
    "Unit_Design_Preview",
    "Sovereign_FaceBook_Button",
};

// The rows the page makes, loaded with it so that a fill never waits.
#define UNIT_DESIGN_ROW_LAYOUTS                                                                                    \
    {                                                                                                              \
        "screens/UnitDesignEntryWnd.zudedo", "screens/InfoCardStatEntryWnd.zudedo",                                \
            "screens/UnitDesignCatagoryEntryWnd.zudedo"                                                            \
    }

// The texts the page sets once: control, key of the page's table.
struct SPageText
{
    uint32_t control;
    const char* key;
};
constexpr SPageText STATIC_TEXTS[] = {
    {CUnitDesignWnd::CONTROL_TITLE, "ScreenTitle"},
    {CUnitDesignWnd::CONTROL_STATS_TITLE, "StatsTitle"},
    {CUnitDesignWnd::CONTROL_UNIT_COST_TITLE, "TotalCostLabel"},
    {CUnitDesignWnd::CONTROL_TAB_WEAPONS_TITLE, "WeaponFilter"},
    {CUnitDesignWnd::CONTROL_TAB_ARMOUR_TITLE, "ArmorFilter"},
    {CUnitDesignWnd::CONTROL_TAB_EQUIPMENT_TITLE, "EquipmentFilter"},
    {CUnitDesignWnd::CONTROL_TAB_CLOTHING_TITLE, "ClothingFilter"},
    {CUnitDesignWnd::CONTROL_TAB_PERKS_TITLE, "PerksFilter"},
    {CUnitDesignWnd::CONTROL_ITEM_STATS_TITLE, "ItemStatsLabel"},
    {CUnitDesignWnd::CONTROL_ITEM_COST_TITLE, "ItemCostLabel"},
};
constexpr SPageText BUTTON_TEXTS[] = {
    {CUnitDesignWnd::CONTROL_MALE_BUTTON, "MaleButton"},
    {CUnitDesignWnd::CONTROL_FEMALE_BUTTON, "FemaleButton"},
};

// The stats grid's groupings, in the order the grid lists them.
constexpr int32_t STAT_GROUPINGS[] = {2, 0, 1};   // "CalculatedStat", "AbilityStat", "CombatStat"

constexpr uint32_t MSG_BUTTON = MWIN_BUTTON_CLICKED;
constexpr uint32_t MSG_DROP = MWIN_DRAG_DROP;
constexpr uint32_t MSG_LIST_SELECTED = CCustomListBox::MSG_ROW_SELECTED;
// Tabs are numbered from 1, so loops over them run up to and including this value.
constexpr int32_t TAB_COUNT = 5;
} // namespace

const char* const* CUnitDesignWnd::GetControlNames()
{
    return DESIGN_CONTROL_NAMES;
}

// Steps by two because a title id sits between two tab buttons: tab 1 gives CONTROL_TAB_WEAPONS
// itself and tab 3 gives that plus 4. A number out of range gives CONTROL_COUNT, which is one past
// the last id and so matches no control.
uint32_t CUnitDesignWnd::GetTabControl(int32_t tab)
{
    if (tab < 1 || tab > TAB_COUNT) {
        return CONTROL_COUNT;
    }
    return CONTROL_TAB_WEAPONS + uint32_t(tab - 1) * 2;
}

// The rules get a pointer to a page still under construction, which works because their
// constructor only stores it. The controls are not made here but in SetupControls.
CUnitDesignWnd::CUnitDesignWnd(MWin* parent) : classEditFieldWin(parent), m_Rules(this)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    GatherStatNames();
}

CUnitDesignWnd::~CUnitDesignWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    // The global pointer is cleared only while it names this page, so another page that has taken
    // its place stays registered.
    if (GetUnitDesignWnd() == this) {
        SetUnitDesignWnd(nullptr);
    }
    // The window tree deletes the controls before their window: only what
    // still stands is touched, and the rules tell the page nothing more.
    m_Rules.SetHost(nullptr);
    // Has to come before the steps below, which trust a cached pointer that is not null.
    ForgetDeletedControls();
    ReleasePreviewUnit();
    if (m_DesignList != nullptr) {
        // The list does not own its rows, so they are taken out first; otherwise it would be left
        // with pointers to deleted rows.
        m_DesignList->RemoveAllEntries();
    }
    DeleteAllRows();
    m_Rules.Reset();
}

// A cached pointer survives only if the window still reports that very control under its id. The
// test compares addresses and never looks into a control, so a pointer to a deleted one does no
// harm here.
void CUnitDesignWnd::ForgetDeletedControls()
{
    // The table holds the addresses of the members, so the loop can null the member itself and not
    // a copy.
    const struct
    {
        uint32_t control;
        CCustomListBox** list;
    } lists[] = {{CONTROL_DESIGN_LIST, &m_DesignList},     {CONTROL_UNIT_STATS_GRID, &m_UnitStatsGrid},
                 {CONTROL_UNIT_COST_GRID, &m_UnitCostGrid}, {CONTROL_ITEM_STATS_GRID, &m_ItemStatsGrid},
                 {CONTROL_ITEM_COST_GRID, &m_ItemCostGrid}, {CONTROL_TRAITS_GRID, &m_TraitsGrid}};
    for (const auto& entry : lists) {
        if (*entry.list != nullptr && GetControl(entry.control) != *entry.list) {
            *entry.list = nullptr;
        }
    }
    if (m_Preview != nullptr && GetControl(CONTROL_PREVIEW) != m_Preview) {
        m_Preview = nullptr;
    }
}

void CUnitDesignWnd::GatherStatNames()
{
    m_StatNames = CollectUnitStatNames(STAT_GROUPINGS, false);
}

// Both PollResources and OpenDesign may get here first, so a repeated call returns at once.
void CUnitDesignWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetupControls();
    classEditFieldWin::Initialize();
}

void CUnitDesignWnd::SetupControls()
{
    if (m_ControlsSetUp) {
        return;
    }
    // Set before the work starts, so a call that comes back here while the controls are being made
    // does nothing.
    m_ControlsSetUp = true;
    // The index given here is the id that GetControl takes and that button messages carry in their
    // low 16 bits.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(DESIGN_CONTROL_NAMES[index], index);
    }
    // PollResources calls in only when the layout is present; an OpenDesign that comes earlier
    // gets it loaded here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    WarnMissingControls(CLASS_NAME, DESIGN_CONTROL_NAMES, CONTROL_COUNT);
    // The body and page buttons and the preview tell the page; the tabs and
    // the snapshot button are its children and reach it anyway.
    RouteButtonMessagesToSelf();
    for (uint32_t control : {CONTROL_SAVE_BUTTON, CONTROL_CLEAR_BUTTON, CONTROL_CANCEL_BUTTON, CONTROL_MALE_BUTTON,
                             CONTROL_FEMALE_BUTTON, CONTROL_THIRD_BUTTON, CONTROL_PREVIEW}) {
        // A layout may lack a control. It is then skipped here and in the loops below, and
        // WarnMissingControls has already been given the names to check.
        if (MWin* window = GetControl(control)) {
            window->SetOwner(this);
        }
    }
    for (const SPageText& text : STATIC_TEXTS) {
        if (GetControl(text.control) != nullptr) {
            SetStaticText(text.control, GetString(text.key, 0, 0));
        }
    }
    for (const SPageText& text : BUTTON_TEXTS) {
        if (GetControl(text.control) != nullptr) {
            SetButtonText(text.control, GetString(text.key, 0, 0));
        }
    }
    const struct
    {
        uint32_t control;
        const char* table;
        const char* key;
    } tableButtons[] = {
        {CONTROL_SAVE_BUTTON, "General", "Save"},
        {CONTROL_CLEAR_BUTTON, "General", "Clear"},
        {CONTROL_CANCEL_BUTTON, "General", "Cancel"},
        {CONTROL_SNAPSHOT_BUTTON, "FaceBookGeneral", "FaceBook"},
    };
    for (const auto& button : tableButtons) {
        if (GetControl(button.control) != nullptr) {
            SetButtonText(button.control, GetTableString(button.table, button.key, 0, 0));
        }
    }
    for (int32_t tab = 1; tab <= TAB_COUNT; ++tab) {
        SetControlToolTipText(GetTabControl(tab), "", TOOLTIP_WINDOW_BASIC);
    }

    // A control that is missing or of another class leaves its pointer null, which is why later
    // uses test it first.
    m_DesignList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DESIGN_LIST));
    m_UnitStatsGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UNIT_STATS_GRID));
    m_UnitCostGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UNIT_COST_GRID));
    m_ItemStatsGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ITEM_STATS_GRID));
    m_ItemCostGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ITEM_COST_GRID));
    m_TraitsGrid = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TRAITS_GRID));
    m_Preview = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_PREVIEW));
    if (m_DesignList != nullptr) {
        m_DesignList->SetOwner(this);
        // A click on the selected row takes the selection away: the page
        // deselects at once anyway, and the next click must select again.
        m_DesignList->SetSelectionFlags(m_DesignList->GetSelectionFlags() | CCustomListBox::SELECT_TOGGLE);
        // The page keeps its rows across refills and deletes them itself.
        m_DesignList->SetOwnsEntries(false);
        m_DesignList->SetForwardMouseLeave(true);
    }
    for (CCustomListBox* grid : {m_UnitStatsGrid, m_UnitCostGrid, m_ItemStatsGrid, m_ItemCostGrid, m_TraitsGrid}) {
        if (grid != nullptr) {
            grid->SetOwner(this);
        }
    }
    SetMultilayerPictureFrameNumLayers(CONTROL_DETAILS_PICTURE, 2);
    if (m_Preview != nullptr) {
        m_Preview->Show();
    }
}

// The view lets go of the unit before the page drops its reference. The GetControl test covers a
// preview that the window tree has already deleted. The design and its choices stay in m_Rules;
// they go in ReleaseResources.
void CUnitDesignWnd::Hide(bool notifyParent)
{
    if (m_Preview != nullptr && GetControl(CONTROL_PREVIEW) == m_Preview) {
        m_Preview->SetUnit(nullptr);
        m_Preview->ResetScene();
    }
    m_PreviewUnit.Reset();
    classEditFieldWin::Hide(notifyParent);
}

void CUnitDesignWnd::LoadResources()
{
    QueueExtraLayouts(m_RowLayoutsQueued, UNIT_DESIGN_ROW_LAYOUTS);
    classEditFieldWin::LoadResources();
}

// Returns 0 until the row layouts are ready, and sets the controls up as soon as the page's own
// layout is there. Initializing any earlier would make SetupControls load that layout itself.
int CUnitDesignWnd::PollResources()
{
    if (!AreExtraLayoutsReady(UNIT_DESIGN_ROW_LAYOUTS)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

// Data of another class, or none, leaves the page as it is. A null start type in the payload is
// valid and makes OpenDesign draw a random design.
void CUnitDesignWnd::SetMessageData(CMessageData* data)
{
    auto* payload = dynamic_cast<CUnitDesignWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    OpenDesign(payload->GetPlayer(), payload->GetStartType());
}

void CUnitDesignWnd::Refresh()
{
    RefreshDesignStats();
    if (m_Preview != nullptr) {
        m_Preview->ApplyPostEffectSettings();
    }
}

void CUnitDesignWnd::OnFirstShow()
{
    // The first-show mark is what OpenDesign reads to rebuild the upgrade
    // rules from the catalogue: it clears here, once the page has shown.
    if (IsFirstShowPending()) {
        SetFirstShowPending(0);
    }
}

void CUnitDesignWnd::ReleaseResources()
{
    ReleasePreviewUnit();
    if (m_DesignList != nullptr) {
        m_DesignList->RemoveAllEntries();
    }
    for (CCustomListBox* grid : {m_UnitStatsGrid, m_UnitCostGrid, m_ItemStatsGrid, m_ItemCostGrid, m_TraitsGrid}) {
        if (grid != nullptr) {
            grid->RemoveAllEntries();
        }
    }
    if (m_Preview != nullptr) {
        m_Preview->ResetScene();
    }
    // Points at one of the rows deleted next, so a later drop must not find it.
    m_DraggedRow = nullptr;
    DeleteAllRows();
    // The design, the appearance items, the choices and the player go; the
    // tab is 1 again.
    m_Rules.Reset();
    classEditFieldWin::ReleaseResources();
}

// Returns 1 for a message the page has dealt with; the rest goes to the base class. The upper part
// of the message is the code, and the low 16 bits name the control.
intptr_t CUnitDesignWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    switch (code) {
    // Answered with 1 and no action, so the base class does not see these messages.
    case MWIN_MOUSE_MOVE:
    case 0x800A:   // right click
    case 0x8059:
    case 0x805B:
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        return 1;
    case MSG_BUTTON:
        switch (low) {
        case CONTROL_SAVE_BUTTON:
            OnSavePressed();
            break;
        case CONTROL_CLEAR_BUTTON:
            ClearDesign();
            break;
        case CONTROL_CANCEL_BUTTON:
            if (m_Preview != nullptr) {
                m_Preview->ResetScene();
            }
            ReturnToDesignsList(nullptr);
            break;
        case CONTROL_RANDOM_BUTTON:
            RollAppearance();
            break;
        case CONTROL_MALE_BUTTON:
            PressBodyButton(BODY_MALE);
            break;
        case CONTROL_FEMALE_BUTTON:
            PressBodyButton(BODY_FEMALE);
            break;
        case CONTROL_THIRD_BUTTON:
            PressBodyButton(BODY_THIRD);
            break;
        case CONTROL_SNAPSHOT_BUTTON:
            SnapshotForFacebook(m_Preview);
            break;
        default:
            // Tab ids differ from each other, so at most one turn of the loop matches. A button
            // with an unknown id falls through without effect but still counts as handled.
            for (int32_t tab = 1; tab <= TAB_COUNT; ++tab) {
                if (low == GetTabControl(tab)) {
                    SelectTab(tab);
                }
            }
            break;
        }
        return 1;
    case MSG_DROP:
        // The preview is recognised either by its id in the message or by the sending window.
        if (low == CONTROL_PREVIEW || (window != nullptr && window == m_Preview)) {
            // A drop toggles whatever was dragged, greyed or not: the drag
            // is the player's deliberate choice.
            CUnitDesignEntryWnd* row = m_DraggedRow;
            // Cleared before the toggle so that one drag is used once. A drop with no dragged row
            // is still taken as handled.
            m_DraggedRow = nullptr;
            if (row != nullptr) {
                ToggleListRow(reinterpret_cast<CCustomListBoxEntry*>(row), false);
            }
            return 1;
        }
        break;
    case MSG_LIST_SELECTED:
        if (m_DesignList != nullptr) {
            auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
            // The pointer arrives as a bare number in the message. The list has to confirm it as
            // one of its entries before the dynamic_cast below reads the object.
            if (row != nullptr && m_DesignList->IndexOfEntry(row) >= 0) {
                // Category headers are entries of the same list but of another class; a click on
                // one is taken and does nothing.
                if (dynamic_cast<CUnitDesignEntryWnd*>(row) != nullptr) {
                    m_DesignList->DeselectEntry(row);
                    ToggleListRow(row, true);
                }
                return 1;
            }
        }
        break;
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

// Starts a new design, from a copy of startType or at random when it is null. The order matters:
// the player comes before the third body button and the design before the preview unit. The rules
// then need that unit to turn upgrades into items, the filled list comes before the rows, and the
// rows before the tab is selected.
void CUnitDesignWnd::OpenDesign(CPlayer* player, CUnitType* startType)
{
    if (!IsInitialized()) {
        Initialize();
    }
    if (m_DesignList != nullptr) {
        m_DesignList->RemoveAllEntries();
    }
    m_DraggedRow = nullptr;
    // On a first show the upgrade groups are built from the catalogue. A later opening skips this
    // and goes on with the groups and choices that m_Rules still holds.
    if (IsFirstShowPending()) {
        m_Rules.DeleteChoices();
        m_Rules.BuildUpgradeRows();
        OnChoicesDeleted();
    }
    m_Rules.SetPlayer(player);
    UpdateThirdBodyButton();
    m_Rules.SetDesign(nullptr);
    ReleasePreviewUnit();
    if (startType != nullptr) {
        // The player edits a copy, so startType itself keeps its values. If the allocation fails,
        // the null copy sets no design and the test further down ends the opening.
        SmartPtr<CUnitType> copy(new (std::nothrow) CUnitType(startType));
        if (copy) {
            // Unsaved, the copy goes with the page's last reference; the
            // registry keeps a saved one alive.
            copy->SetKeepAlive(0);
        }
        m_Rules.SetDesign(copy.Get());
        SetBodyButtons(-1);
    } else {
        // One draw serves both the buttons and the random design, so the pressed button agrees
        // with the body shown.
        const int32_t body = DrawDesignBody();
        SetBodyButtons(body);
        m_Rules.RandomizeDesign(body);
    }
    // Catches a failed copy as well as a failed random design. The list was emptied and the
    // preview unit released above, so the page is left blank and shows nothing of the previous
    // design.
    if (GetDesign() == nullptr) {
        EchoDebugMessage("UpdateData in unit design screen can't create a unit type to design, aborting");
        return;
    }
    OnNewUnitTypeBeingDesigned(1);
    m_Rules.ConvertUpgradesToItems(m_PreviewUnit.Get());
    m_Rules.MarkUpgradesNotChosen();
    m_Rules.FillDesignList();
    m_Rules.EnsureBackupWeapon();
    m_Rules.UpdateRowAvailability();
    SyncRows();
    SelectTab(GetCurrentTab());
}

// The button ends in one of three states: hidden when there is no player, no faction or no third
// unit type, disabled with a tooltip when a tech is missing, and enabled otherwise.
void CUnitDesignWnd::UpdateThirdBodyButton()
{
    CPlayer* player = GetPlayer();
    SmartPtr<CFactionConfig> faction;
    if (player != nullptr) {
        faction.Attach(player->GetFaction());
    }
    SmartPtr<CUnitType> third;
    if (faction != nullptr && !faction->GetGenericOtherUnitType().empty()) {
        third.Attach(FindUnitTypeByName(faction->GetGenericOtherUnitType().c_str()));
    }
    if (!third) {
        HideControl(CONTROL_THIRD_BUTTON, true, false);
        return;
    }
    // The page is reused for other players, so a button hidden by an earlier call has to be
    // brought back. The enabled state and empty tooltip below are set outright for the same
    // reason.
    HideControl(CONTROL_THIRD_BUTTON, false, false);
    if (GetControl(CONTROL_THIRD_BUTTON) != nullptr) {
        SetButtonText(CONTROL_THIRD_BUTTON, third->GetShownDisplayName().c_str());
    }
    // The player cannot be null here: without one there is no faction, hence no third type, and
    // the method has returned.
    const char* missing = third->GetFirstUnmetTechName(player, nullptr);
    if (missing == nullptr) {
        SetControlDisabled(CONTROL_THIRD_BUTTON, false, false);
        SetControlToolTipText(CONTROL_THIRD_BUTTON, "", TOOLTIP_WINDOW_BASIC);
        return;
    }
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(missing));
    // When the tech has no data to be found, the tooltip falls back on its internal name.
    const std::string techName = tech ? tech->GetDisplayName() : std::string(missing);
    const std::string tooltip = FormatScreenTextOrBare("CUnitDesignWnd: MissingTech", GetString("MissingTech", 0, 0),
                                                       {SFormatArg::Text(techName.c_str())});
    SetControlDisabled(CONTROL_THIRD_BUTTON, true, true);
    SetControlToolTipText(CONTROL_THIRD_BUTTON, tooltip.c_str(), TOOLTIP_WINDOW_BASIC);
}

// Keeps a plain pointer without owning the row. A drop on the preview, a new opening and
// ReleaseResources clear it.
void CUnitDesignWnd::SetDraggedRow(CUnitDesignEntryWnd* row)
{
    m_DraggedRow = row;
}

// The best item depends on the unit it is meant for, so the rule is asked with the preview unit as
// its subject. Without a rule, a preview unit or a design there is no answer, and callers must
// expect null.
CGameItemType* CUnitDesignWnd::GetUpgradeBestItem(const CEquipmentUpgradeDef* rule) const
{
    CUnit* unit = m_PreviewUnit.Get();
    if (rule == nullptr || unit == nullptr || GetDesign() == nullptr) {
        return nullptr;
    }
    UnitStatCalcHelpers::CUnitStatCalcInfo_Unit subject(unit, nullptr);
    return rule->FindBestUpgrade(&subject, GetDesign(), GetPlayer());
}

// The view is emptied only if it still exists and shows this very unit; a different unit in it is
// left alone. The page's own reference goes in either case.
void CUnitDesignWnd::ReleasePreviewUnit()
{
    if (m_Preview != nullptr && GetControl(CONTROL_PREVIEW) == m_Preview && m_PreviewUnit &&
        m_Preview->GetUnit() == m_PreviewUnit.Get()) {
        m_Preview->SetUnit(nullptr);
    }
    m_PreviewUnit.Reset();
}

// ---- IUnitDesignRulesHost ----

void CUnitDesignWnd::RefreshPreviewEquipment()
{
    if (m_PreviewUnit) {
        m_PreviewUnit->RefreshEquipment();
    }
}

void CUnitDesignWnd::RefreshPage()
{
    Refresh();
}

void CUnitDesignWnd::ShowPreviewStance()
{
    if (m_Preview == nullptr) {
        return;
    }
    CUnit* unit = m_PreviewUnit.Get();
    // The unit's weapon stance is mapped to a control id. A negative id, like a missing unit,
    // falls back to the idle animation; the preview is still updated when there is no unit.
    const int32_t stance = unit != nullptr ? CUnit::GetEquipSlotControlId(unit->GetWeaponStance())
                                           : EQUIP_IDLE_ANIMATION_TYPE;
    ShowDesignPreview(*m_Preview, unit, stance < 0 ? EQUIP_IDLE_ANIMATION_TYPE : stance);
}

// The sound is looked up by the design's model type, so one item can sound different on another
// body. An item without a sound for that model stays silent.
void CUnitDesignWnd::PlayEquipSound(const CGameItemType* item)
{
    if (item == nullptr || GetDesign() == nullptr) {
        return;
    }
    const char* sound = item->GetRandomEquipSFX(GetDesign()->GetUnitModelType().c_str());
    if (sound != nullptr && sound[0] != '\0') {
        GetGamePresentation().PlaySound(sound, 1, 1);
    }
}

// Marks the design as open to designing, then replaces the preview unit with one made from it. The
// appearance items are set up before the unit is created. A showStance of 0 leaves the view alone,
// for callers that will show the unit themselves.
void CUnitDesignWnd::OnNewUnitTypeBeingDesigned(int32_t showStance)
{
    CUnitType* design = GetDesign();
    if (design == nullptr) {
        return;
    }
    design->SetCanBeDesigned(1);
    design->SetUnlockableUnitType(0);
    m_Rules.InitAppearanceItems();
    ReleasePreviewUnit();
    SmartPtr<CMobileGameObject> made;
    made.Attach(CreateUnitObject(-1, PREVIEW_UNIT_NAME, design, nullptr, nullptr, 1));
    // If creation fails or yields something other than a CUnit, the cast gives null and the page
    // goes on without a preview unit.
    m_PreviewUnit.Reset(dynamic_cast<CUnit*>(made.Get()));
    if (m_PreviewUnit) {
        // Shown and measured only: out of play, unregistered, owned by the
        // designing player for his colours and upgrades (the owner's id
        // alone: the unit's own SetOwner would list it with the player).
        m_PreviewUnit->Destroy(1, 0);
        if (CPlayer* player = GetPlayer()) {
            // The class name in the call bypasses the virtual override and runs the base version
            // directly.
            m_PreviewUnit->CMobileGameObject::SetOwner(player->GetPlayerIndex());
        }
        m_PreviewUnit->InitEquipment(-1);
        m_PreviewUnit->SetRegistered(false);
        m_PreviewUnit->SetMoveSpeed(0.5f);
    }
    if (showStance != 0) {
        ShowPreviewStance();
    }
    // Runs even when no preview unit could be made, so the figures of the previous design do not
    // stay on the page.
    RefreshDesignStats();
}
