/*
 * Runs the level-up window from creation to closing: it builds the controls, fills them for one
 * unit, answers their messages and lets everything go on hiding. SetMessageData drives a fill: it
 * clears the old contents, takes the unit and level, makes the stat rows and records their
 * starting values, then fills the perk lists and shows the figure. HandleMessage then turns row
 * and button notices into SelectPerk and ApplySelectedPerk, and the tick into CloseIfUnitGone.
 * ClearContents undoes a fill and is shared by hiding, refilling and releasing. The control
 * pointers are borrowed from the window tree, so they are compared with it again before contents
 * are cleared.
 */
#include "game/Screens/UnitScreens/LevelUpWnd.h"
#include "game/Screens/UnitScreens/UnitScreenStatNames.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/LevelUpWndEntry_LargePerk.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenRandom.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Screens/UnitScreens/LevelUpWndEntry_SmallPerk.h"
#include "game/Screens/UnitScreens/LevelUpWndMessageData.h"
#include "game/Screens/UnitScreens/UnitSceneViewSettings.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"

#include <cstdio>
#include <new>
#include <string>

namespace
{
// Set by the first window constructed and cleared only by that same window's destructor, so a
// second instance neither replaces it nor empties it.
CLevelUpWnd* g_LevelUpWnd = nullptr;

// The position in this table is the control id, so the order must match EControl: entry 11,
// "Level_Up_Perk_ListGrid", is CONTROL_CHOICES. Inserting a name without its enumerator would
// shift the controls after it.
constexpr const char* LEVEL_UP_CONTROL_NAMES[CLevelUpWnd::CONTROL_COUNT] = {
    "Level_Up_Screen_Back",
    "Level_Up_Title",
    "Level_Up_SceneView_Window",
    "Level_Up_OK_Button",
    "Level_Up_Medallion",
    "Level_Up_Stats_Title",
    "Level_Up_Level_Title",
    "Level_Up_Perk_Context_Title",
    "Level_Up_Perk_Context_Text",
    "Level_Up_Perk_Context_Image",
    "Level_Up_Stats_Hedder_Title3",
    "Level_Up_Perk_ListGrid",
    "Level_Up_Current_Perks_Title",
    "Level_Up_Current_Perks_Listgrid",
    "Level_Up_Deroved_Stats_Title",
    "Level_Up_Deroved_Stats_ListGrid",
    "Level_Up_Current_Perks_Up",
    "Level_Up_Current_Perks_Down",
};

// The rows the window makes, loaded with it so that a fill never waits.
#define LEVEL_UP_ROW_LAYOUTS                                                                                       \
    {                                                                                                              \
        CLevelUpWndEntry_SmallPerk::LAYOUT_FILE, CLevelUpWndEntry_LargePerk::LAYOUT_FILE,                          \
            CInfoCardStatTitleEntryWnd::LAYOUT                                                                     \
    }

// The stat groupings listed, in this order: "CalculatedStat", "AbilityStat",
// "CombatStat".
constexpr int32_t LEVEL_UP_STAT_GROUPINGS[] = {2, 0, 1};
} // namespace

CLevelUpWnd* GetLevelUpWnd()
{
    return g_LevelUpWnd;
}

const char* const* CLevelUpWnd::GetControlNames()
{
    return LEVEL_UP_CONTROL_NAMES;
}

// Only names, hides and registers the window; the controls wait for Initialize. The stat names are
// gathered here once and serve each later fill.
CLevelUpWnd::CLevelUpWnd(MWin* parent) : COrvaneFullscreenBackgroundWnd(parent, LEVEL_UP_CONTROL_NAMES[CONTROL_BACK], 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // The background control takes the mouse; the window itself lets it
    // through where it has no control.
    SetMouseTransparent(true);
    // In a constructor this runs this class's own Hide. The window is not initialized yet, so no
    // contents are cleared and the main game window is not brought up.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_LevelUpWnd == nullptr) {
        g_LevelUpWnd = this;
    }
    GatherStatNames();
}

CLevelUpWnd::~CLevelUpWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_LevelUpWnd == this) {
        g_LevelUpWnd = nullptr;
    }
    // The window tree may have deleted the controls already: only what
    // still stands is touched.
    ForgetDeletedControls();
    // The list only borrows the stat rows, so it must drop them before DeleteStatRows frees them;
    // the other way round it would be left with pointers to deleted rows.
    if (m_StatsList != nullptr) {
        m_StatsList->RemoveAllEntries();
    }
    DeleteStatRows();
    m_Selected.Reset();
    m_Unit.Reset();
}

void CLevelUpWnd::GatherStatNames()
{
    m_StatNames = CollectUnitStatNames(LEVEL_UP_STAT_GROUPINGS, false);
}

// Each kept pointer is compared with the control the window now has under that id and dropped when
// they differ. Only addresses are compared, so a deleted control is never read.
void CLevelUpWnd::ForgetDeletedControls()
{
    if (m_ChoiceList != nullptr && GetControl(CONTROL_CHOICES) != m_ChoiceList) {
        m_ChoiceList = nullptr;
    }
    if (m_HeldList != nullptr && GetControl(CONTROL_HELD) != m_HeldList) {
        m_HeldList = nullptr;
    }
    if (m_StatsList != nullptr && GetControl(CONTROL_STATS) != m_StatsList) {
        m_StatsList = nullptr;
    }
    if (m_Scene != nullptr && GetControl(CONTROL_SCENE) != m_Scene) {
        m_Scene = nullptr;
    }
    if (m_Medallion != nullptr && GetControl(CONTROL_MEDALLION) != m_Medallion) {
        m_Medallion = nullptr;
    }
}

// The controls are made before the base initializes. The updates asked for last bring the tick on
// which the window notices that its unit was destroyed.
void CLevelUpWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    CreateControls();
    COrvaneFullscreenBackgroundWnd::Initialize();
    RegisterForUpdates();
}

void CLevelUpWnd::CreateControls()
{
    if (m_ControlsMade) {
        return;
    }
    // Set before the work starts, so a call that arrives while the controls are being made returns
    // at once and does not build them twice.
    m_ControlsMade = true;
    // Each name is bound to its id before the controls are created, since the GetControl calls
    // below look them up by id.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(LEVEL_UP_CONTROL_NAMES[index], index);
    }
    // A layout that is already in place is kept; only a window initialized ahead of its resources
    // loads it here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, LEVEL_UP_CONTROL_NAMES, CONTROL_COUNT);
    SetControlMouseTransparent(CONTROL_BACK, false, false);
    // The casts give null when the layout lacks the control or has another class under that name.
    // The pointers are therefore tested before use, and the window works without that part.
    m_Scene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    if (m_Scene != nullptr) {
        m_Scene->SetOwner(this);
        m_Scene->Show();
    }
    m_ChoiceList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CHOICES));
    m_HeldList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_HELD));
    m_StatsList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_STATS));
    for (CCustomListBox* list : {m_ChoiceList, m_HeldList, m_StatsList}) {
        if (list == nullptr) {
            continue;
        }
        // The hot row goes when the mouse leaves the list.
        list->SetForwardMouseLeave(true);
        // The rows' notices go to the list's parent: every window between
        // the list and this one passes them on.
        for (MWin* up = list->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    if (m_HeldList != nullptr) {
        m_HeldList->SetHoverTracking(true);
        m_HeldList->SetAutoHideScrollButtons(true);
        // The arrows step the strip in opposite directions, -1 for up and 1 for down; either may
        // be missing from the layout.
        if (MWin* up = GetControl(CONTROL_HELD_UP)) {
            m_HeldList->AddLinkedControl(up, -1);
        }
        if (MWin* down = GetControl(CONTROL_HELD_DOWN)) {
            m_HeldList->AddLinkedControl(down, 1);
        }
    }
    // The window owns the stat rows: the list only borrows them.
    if (m_StatsList != nullptr) {
        m_StatsList->SetOwnsEntries(false);
    }
    m_Medallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_MEDALLION));
    if (m_Medallion != nullptr) {
        m_Medallion->Initialize();
    }
}

// Does nothing for a window already hidden, so the clearing and the base's hide run once per
// showing. The clearing drops the window's reference on the unit: a caller that needs the unit
// afterwards must hold its own, as ApplySelectedPerk does.
void CLevelUpWnd::Hide(bool notifyParent)
{
    if (IsHidden(false)) {
        return;
    }
    // Whatever the game's state, a hidden window holds nothing of it.
    if (IsInitialized()) {
        ClearContents();
    }
    // The base's hide lowers the count of open full-screen popups once, as
    // its Show raised it: nothing here lowers it again.
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
    // The world going (a game ending) must not bring the main game window
    // back over the menus.
    CMainGameWnd* main = GetMainGameWnd();
    if (main != nullptr && IsInitialized() && GetShellGameContext().IsGameInProgress()) {
        main->Show();
    }
}

void CLevelUpWnd::Show()
{
    CMainGameWnd* main = GetMainGameWnd();
    // The main game window shows while the background is captured, so the
    // picture behind the window is the map the player left.
    if (main != nullptr) {
        main->Show();
    }
    if (m_Scene != nullptr) {
        m_Scene->SetRenderTargetSize(1, 8);
    }
    COrvaneFullscreenBackgroundWnd::Show();
    // Hidden only after the base's Show, which needs the main game window on screen for its
    // capture. Hide brings it back.
    if (main != nullptr && !main->IsHidden(false)) {
        main->Hide();
    }
    // The lowest bit of the draw decides: 7 is odd and plays "LevelUp_K_1", 8 is even and plays
    // "LevelUpCity_K_1".
    PlayUISound((DrawScreenRandom() & 1) != 0 ? "LevelUp_K_1" : "LevelUpCity_K_1");
}

void CLevelUpWnd::LoadResources()
{
    // PollResources waits on the same macro list, so a row layout added there is both queued and
    // waited for.
    QueueExtraLayouts(m_RowLayoutsQueued, LEVEL_UP_ROW_LAYOUTS);
    COrvaneFullscreenBackgroundWnd::LoadResources();
}

int CLevelUpWnd::PollResources()
{
    if (!AreExtraLayoutsReady(LEVEL_UP_ROW_LAYOUTS)) {
        return 0;
    }
    // Initializes as soon as the window's own layout is in, so that the controls exist before the
    // base is polled.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

// The order matters. The stat rows must exist and hold their starting values before FillPerkLists
// runs, because that call selects the first offered perk, and the selection updates the same rows
// as a preview.
void CLevelUpWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    // Cleared before the payload is looked at, so data of another type, or null, leaves an empty
    // window and not the previous unit.
    ClearContents();
    if (const auto* payload = dynamic_cast<const CLevelUpWndMessageData*>(data)) {
        m_Unit = payload->GetUnit();
        m_Level = payload->GetLevel();
        if (m_Unit) {
            char level[48];
            // The buffer bounds the text: a long translated label is cut after 47 characters, and
            // the level at its end may then be lost.
            std::snprintf(level, sizeof(level), "%s: %lu", GetTableString("General", "Level", 0, 0),
                          static_cast<unsigned long>(uint32_t(m_Level)));
            SetStaticText(CONTROL_LEVEL, level);
        }
    }
    if (m_StatsList != nullptr) {
        // One row per gathered name, in the same order, since UpdateStatRows pairs row and name by
        // index. If memory runs out there are fewer rows than names, which that method allows for.
        // The rows are made without a unit too and then stay unfilled.
        for (size_t index = 0; index < m_StatNames.size(); ++index) {
            auto* row = new (std::nothrow) CInfoCardStatTitleEntryWnd(m_StatsList);
            if (row == nullptr) {
                break;
            }
            m_StatRows.push_back(row);
            m_StatsList->AddEntry(row, 0, false);
        }
    }
    UpdateStatRows(true);
    FillPerkLists();
    ShowUnitFigure();
}

void CLevelUpWnd::Refresh()
{
    if (m_Scene != nullptr) {
        m_Scene->ApplyPostEffectSettings();
    }
    COrvaneFullscreenBackgroundWnd::Refresh();
}

// The fixed texts are set once. Clearing the pending mark at the end makes later calls return at
// the top.
void CLevelUpWnd::OnFirstShow()
{
    if (!IsFirstShowPending()) {
        return;
    }
    SetButtonText(CONTROL_OK, GetString("OKButton", 0, 0));
    SetStaticText(CONTROL_CHOICES_TITLE, GetString("NewPerkTitle", 0, 0));
    SetStaticText(CONTROL_HELD_TITLE, GetString("ExistingPerkTitle", 0, 0));
    SetStaticText(CONTROL_STATS_TITLE, GetString("AffectedStatsTitle", 0, 0));
    // The strip's arrows carry no text of their own.
    SetButtonText(CONTROL_HELD_UP, "<");
    SetButtonText(CONTROL_HELD_DOWN, ">");
    SetFirstShowPending(0);
}

void CLevelUpWnd::ReleaseResources()
{
    // The rows and the scene let go of the unit before the base releases what the window was built
    // from.
    ClearContents();
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

// One message number carries both parts: the code says what happened, and the low 16 bits say
// which control sent it.
intptr_t CLevelUpWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_LEAVE:
        // When the mouse leaves, the context panel goes back to the selected perk, or is emptied
        // when none is selected.
        ShowPerkContext(m_Selected.Get());
        return 0;
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_TICK:
        CloseIfUnitGone();
        return 0;
    // The click sound plays for whichever button was pressed, the strip's arrows included, but
    // only OK takes the perk.
    case MWIN_BUTTON_CLICKED:
        PlayUISound("click_apply");
        if (control == CONTROL_OK) {
            ApplySelectedPerk();
        }
        return 0;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
    case CCustomListBox::MSG_ROW_SELECTED: {
        PlayUISound("uiselect");
        // Only a row of the offer counts: the held perks and the stats are
        // selectable too, and change nothing.
        auto* row = reinterpret_cast<CCustomListBoxEntry*>(data);
        if (row == nullptr || m_ChoiceList == nullptr || m_ChoiceList->IndexOfEntry(row) < 0) {
            return 1;
        }
        auto* perkRow = dynamic_cast<CLevelUpWndEntry_LargePerk*>(row);
        if (perkRow == nullptr || perkRow->GetPerk() == nullptr) {
            return 1;
        }
        if (code == CCustomListBox::MSG_ROW_SELECTED) {
            SelectPerk(perkRow->GetPerk());
        } else {
            // The double-clicked row only had to prove itself an offered perk; what is applied is
            // the list's selected entry, which ApplySelectedPerk reads for itself.
            ApplySelectedPerk();
        }
        return 1;
    }
    default:
        return 0;
    }
}

// Can be called on an empty window: each step tests its pointer or works on an empty container.
// The deleted controls are forgotten first, because the lines after it call into the ones that
// remain.
void CLevelUpWnd::ClearContents()
{
    ForgetDeletedControls();
    if (m_Scene != nullptr) {
        m_Scene->SetUnit(nullptr);
        m_Scene->ResetScene();
    }
    if (m_StatsList != nullptr) {
        m_StatsList->RemoveAllEntries();
    }
    DeleteStatRows();
    // The perk rows hold the unit and its perks: an empty window keeps
    // nothing of the game.
    for (CCustomListBox* list : {m_ChoiceList, m_HeldList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    ShowPerkContext(nullptr);
    m_Selected.Reset();
    m_Unit.Reset();
    m_Level = -1;
}

// The caller must have emptied the stats list first, as it may still point at these rows. Clearing
// the vector keeps a second call from deleting them again.
void CLevelUpWnd::DeleteStatRows()
{
    for (CInfoCardStatTitleEntryWnd* row : m_StatRows) {
        delete row;
    }
    m_StatRows.clear();
}

void CLevelUpWnd::ShowUnitFigure()
{
    if (m_Scene == nullptr || !m_Unit) {
        return;
    }
    // A weapon stance without an equip slot control gives a negative number, and the figure then
    // falls back to EQUIP_IDLE_ANIMATION_TYPE.
    const int32_t stance = CUnit::GetEquipSlotControlId(m_Unit->GetWeaponStance());
    SUnitSceneViewSettings settings;
    settings.cutScene = CUT_SCENE;
    settings.animationType = stance < 0 ? EQUIP_IDLE_ANIMATION_TYPE : stance;
    settings.animationIndex = -1;
    ShowUnitInSceneView(*m_Scene, m_Unit.Get(), settings);
}

// The window's reference keeps the unit object readable after the game has destroyed it, so its
// state, id and name can still be asked for.
int32_t CLevelUpWnd::CloseIfUnitGone()
{
    if (!m_Unit || IsHidden(false) || !m_Unit->IsDestroyed()) {
        return 0;
    }
    // Logged before hiding, because Hide resets m_Unit.
    EchoDebugMessage("WARNING: LevelUpWnd: unit %d (%s) is gone; the level-up window closes without a perk",
                     m_Unit->GetObjectID(), m_Unit->GetName().c_str());
    Hide(true);
    return 1;
}

void CLevelUpWnd::PlayUISound(const char* name) const
{
    PlayNamedSoundFlagged(name);
}
