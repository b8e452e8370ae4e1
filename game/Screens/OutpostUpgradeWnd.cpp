/*
 * Runs the full-screen page on which the local player adds upgrades to one outpost. SetMessageData
 * supplies the outpost and fills both lists, and has to run before Show, because the close-up is
 * set up only when an outpost is held. Show swaps the map's camera and turns the tile yields off;
 * Hide undoes both and lets the outpost go. Clicks and row notices arrive in HandleMessage, which
 * leads to BuildSelectedUpgrade, where the lists change first and the world is asked last.
 */
#include "game/Screens/OutpostUpgradeWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeAvailability.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/CloseUpCamera.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/OutpostUpgradeDoneEntryWnd.h"
#include "game/Screens/OutpostUpgradeEntryWnd.h"
#include "game/Screens/OutpostUpgradeWndMessageData.h"
#include "game/Screens/ScreenCharacterHiding.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/MapViewUpdates.h"
#include "game/World/World.h"

#include <atomic>
#include <new>
#include <vector>

namespace
{
COutpostUpgradeWnd* g_OutpostUpgradeWnd = nullptr;
std::atomic<bool> g_OutpostUpgradeShown{false};
std::atomic<bool> g_OutpostPortraitRendering{false};

// The position of each name is its control number, since Initialize binds CONTROL_NAMES[index] to
// index. The order must follow the CONTROL_ constants: entry 2, Outpost_Upgrade_Button_2, becomes
// CONTROL_BUILD and entry 3, Outpost_Upgrade_Button_1, becomes CONTROL_DONE, so sorting the names
// would swap the two buttons.
constexpr const char* CONTROL_NAMES[COutpostUpgradeWnd::CONTROL_COUNT] = {
    "Outpost_Upgrade_Back",          "Outpost_Upgrade_Title",          "Outpost_Upgrade_Button_2",
    "Outpost_Upgrade_Button_1",      "Outpost_Upgrade_List_Back",      "Outpost_Current_Perks_Title",
    "Outpost_Current_Perks_Listgrid", "Outpost_Current_Perks_Up",      "Outpost_Current_Perks_Down",
    "Outpost_SceneView_Window",      "Outpost_City_Name_Title",        "Outpost_City_Name_Value",
};

CPlayer* LocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

const char* LocalBuildingStyle()
{
    const CPlayer* local = LocalPlayer();
    return local != nullptr ? local->GetBuildingStyle() : nullptr;
}
} // namespace

// Portrait rendering overrides the page: while the page is shown and a portrait is being drawn the
// result is false, so the portrait keeps its characters.
bool IsOutpostUpgradeHidingCharacters()
{
    return g_OutpostUpgradeShown.load() && !g_OutpostPortraitRendering.load();
}

void SetOutpostUpgradePortraitRendering(bool rendering)
{
    g_OutpostPortraitRendering.store(rendering);
}

COutpostUpgradeWnd* GetOutpostUpgradeWnd()
{
    return g_OutpostUpgradeWnd;
}

COutpostUpgradeWnd::COutpostUpgradeWnd(MWin* parent)
    : COrvaneFullscreenBackgroundWnd(parent, BACKGROUND_CONTROL, 1)
{
    SetName("OutpostUpgradeWnd");
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    // The page itself lets the mouse through where it has no control.
    SetMouseTransparent(true);
    // Runs this class's own Hide, not a further override, since the object is still being
    // constructed. Before Initialize it stops after the base's Hide, so the main game window is
    // not brought up.
    Hide();
    RegisterPopupWindow(CLASS_NAME, this);
    if (g_OutpostUpgradeWnd == nullptr) {
        g_OutpostUpgradeWnd = this;
    }
}

COutpostUpgradeWnd::~COutpostUpgradeWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_OutpostUpgradeWnd == this) {
        g_OutpostUpgradeWnd = nullptr;
        g_OutpostUpgradeShown.store(false);
    }
    // The window tree deletes the controls before the window: the raw
    // pointers are taken again from the handles, null for a control gone.
    m_UpgradeList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UPGRADE_LIST));
    m_BuiltList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_BUILT_LIST));
    m_Scene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    // Has to follow the new lookup of m_Scene, which is passed on to end the close-up.
    RestoreMapCamera();
}

void COutpostUpgradeWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, CONTROL_NAMES, CONTROL_COUNT);
    SetControlMouseTransparent(CONTROL_BACK, false, false);
    m_UpgradeList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_UPGRADE_LIST));
    if (m_UpgradeList != nullptr) {
        m_UpgradeList->SetHoverTracking(true);
        // The rows' notices go to the list's parent: every window between
        // the list and this one passes them on.
        for (MWin* up = m_UpgradeList->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
    }
    m_BuiltList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_BUILT_LIST));
    if (m_BuiltList != nullptr) {
        // The strip runs sideways, so the up and down controls serve as its two arrows, linked
        // with steps of -1 and 1; OnFirstShow labels them to match.
        m_BuiltList->SetHorizontal(true);
        if (MWin* up = GetControl(CONTROL_BUILT_UP)) {
            m_BuiltList->AddLinkedControl(up, -1);
        }
        if (MWin* down = GetControl(CONTROL_BUILT_DOWN)) {
            m_BuiltList->AddLinkedControl(down, 1);
        }
    }
    m_Scene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_SCENE));
    if (m_Scene != nullptr) {
        m_Scene->SetMessageCallback(&NotifyParent);
        m_Scene->Show();
        m_Scene->UpdateViewport();
    }
    COrvaneFullscreenBackgroundWnd::Initialize();
    RegisterForUpdates();
}

void COutpostUpgradeWnd::Hide(bool notifyParent)
{
    if (IsHidden(true)) {
        return;
    }
    RestoreMapCamera();
    // Whatever the game's state, the characters are drawn again and the
    // outpost is let go once the page is gone.
    const bool shown = g_OutpostUpgradeShown.exchange(false);
    // The lists are emptied and the reference dropped before the base hides the window, so the
    // next Show needs a fresh SetMessageData to have an outpost.
    ClearOutpost();
    // Before Initialize, or outside a running game, only the base's Hide follows: the tile-yield
    // option and the main game window are left as they are.
    if (!IsInitialized() || !GetShellGameContext().IsGameInProgress()) {
        COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
        return;
    }
    // The base's Hide lowers the count of open full-screen popups once, as
    // its Show raised it: this window never lowers it a second time.
    if (shown) {
        // Only a Hide that follows a Show has a saved value; otherwise the member's initial true
        // would overwrite the player's setting.
        SetShowTileYieldIcons(m_SavedTileYields ? 1 : 0);
    }
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
    if (CMainGameWnd* main = GetMainGameWnd()) {
        main->Show();
    }
}

void COutpostUpgradeWnd::Show()
{
    CMainGameWnd* main = GetMainGameWnd();
    // The main game window shows while the background is captured, so the
    // picture behind the page is the map the player left.
    if (main != nullptr) {
        main->Show();
    }
    COrvaneFullscreenBackgroundWnd::Show();
    if (main != nullptr) {
        main->Hide();
    }
    SetUpOutpostView();
    // Must be read before the next line turns the icons off, since Hide writes this value back.
    m_SavedTileYields = AreTileYieldsShown();
    SetShowTileYieldIcons(0);
    g_OutpostUpgradeShown.store(true);
}

void COutpostUpgradeWnd::LoadResources()
{
    QueueExtraLayouts(m_RowPacksQueued,
                      {COutpostUpgradeEntryWnd::LAYOUT_FILE, COutpostUpgradeDoneEntryWnd::LAYOUT_FILE});
    // PollResources is called for its effect as well as its answer: with both row layouts ready it
    // also initialises the window. Without a layout the poll is skipped and the base loads
    // directly.
    if (!HasLayout() || PollResources() == 0) {
        COrvaneFullscreenBackgroundWnd::LoadResources();
    }
}

int COutpostUpgradeWnd::PollResources()
{
    if (!IsExtraLayoutReady(COutpostUpgradeEntryWnd::LAYOUT_FILE) ||
        !IsExtraLayoutReady(COutpostUpgradeDoneEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

void COutpostUpgradeWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    ClearOutpost();
    const auto* payload = dynamic_cast<const COutpostUpgradeWndMessageData*>(data);
    if (payload != nullptr && payload->GetOutpost() != nullptr) {
        m_Outpost = payload->GetOutpost();
        if (const CWorld* world = GetWorld()) {
            // An owner city of -1 means none, and the served city is used instead: owner -1 with
            // served city 12 looks up city 12. If no city is found, the name stays empty as
            // ClearOutpost left it.
            int32_t cityId = m_Outpost->GetOwnerCityID();
            if (cityId == -1) {
                cityId = m_Outpost->GetServedCityID();
            }
            SmartPtr<CCity> city;
            city.Attach(world->GetCityByID(cityId));
            if (city) {
                SetStaticText(CONTROL_CITY_NAME, city->GetCityName().c_str());
            }
        }
    }
    FillBuiltList();
    FillUpgradeList();
}

void COutpostUpgradeWnd::Refresh()
{
    if (m_Scene != nullptr) {
        m_Scene->ApplyPostEffectSettings();
    }
    COrvaneFullscreenBackgroundWnd::Refresh();
}

void COutpostUpgradeWnd::OnFirstShow()
{
    if (!IsFirstShowPending()) {
        return;
    }
    SetButtonText(CONTROL_BUILD, GetTableString("General", "Build", 0, 0));
    SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    SetStaticText(CONTROL_BUILT_TITLE, GetString("ExistingTitle", 0, 0));
    SetStaticText(CONTROL_CITY_TITLE, GetString("LinkedCityTitle", 0, 0));
    // The strip's arrows carry no text of their own.
    SetButtonText(CONTROL_BUILT_UP, "<");
    SetButtonText(CONTROL_BUILT_DOWN, ">");
    SetFirstShowPending(0);
}

void COutpostUpgradeWnd::ReleaseResources()
{
    ClearOutpost();
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

// The message carries its code and, in the low 16 bits, the number of the control that sent it.
// The result is 1 for the cases dealt with here and 0 for the rest; the base's handler is not
// called.
intptr_t COutpostUpgradeWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        PlayNamedSoundFlagged("click_apply");
        if (control == CONTROL_BUILD) {
            BuildSelectedUpgrade();
        } else if (control == CONTROL_DONE) {
            Hide(true);
        }
        return 1;
    case MWIN_TICK:
        // A tick of 50 in param becomes 0.05 for the animations; ticks without a current map view
        // change nothing.
        if (CurrentMainMapView != nullptr) {
            UpdateMapObjectAnimations(float(param) / 1000.0f);
        }
        return 1;
    case CCustomListBox::MSG_ROW_DOUBLE_CLICKED:
        if (!IsControlDisabled(CONTROL_BUILD)) {
            PlayNamedSoundFlagged("uiselect");
            BuildSelectedUpgrade();
        }
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED: {
        // data holds the row as an MWin pointer, so it is turned back into that type before the
        // checked downcast. A window of another type gives null and leaves the Build button
        // unchanged.
        const auto* row = dynamic_cast<const COutpostUpgradeEntryWnd*>(reinterpret_cast<MWin*>(data));
        if (m_UpgradeList != nullptr && row != nullptr) {
            PlayNamedSoundFlagged("uiselect");
            SetControlDisabled(CONTROL_BUILD, row->IsUnavailable(), true);
        }
        return 1;
    }
    default:
        return 0;
    }
}

void COutpostUpgradeWnd::FillBuiltList()
{
    if (m_BuiltList == nullptr || !m_Outpost) {
        return;
    }
    m_BuiltList->RemoveAllEntries();
    std::vector<CImprovement*> upgrades;
    m_Outpost->CollectAttachedUpgrades(upgrades, 0);
    const char* style = LocalBuildingStyle();
    for (CImprovement* upgrade : upgrades) {
        SmartPtr<CImprovementType> type;
        type.Attach(upgrade->GetImprovementType(true));
        if (type) {
            if (auto* row = new (std::nothrow) COutpostUpgradeDoneEntryWnd(m_BuiltList, type.Get(), style)) {
                m_BuiltList->AddEntry(row, 0, false);
            }
        }
        // Stands outside the tests above, so the reference that came with the collected upgrade is
        // dropped even when its type is missing or the row could not be allocated.
        upgrade->Release();
    }
    m_BuiltList->LayoutRows();
}

void COutpostUpgradeWnd::FillUpgradeList()
{
    if (m_UpgradeList == nullptr) {
        return;
    }
    if (!m_Outpost) {
        EchoDebugMessage("WARNING: COutpostUpgradeWnd has a null outpost when FillUpgradeList called");
        return;
    }
    CPlayer* local = LocalPlayer();
    std::vector<CImprovementType*> types;
    CollectOutpostUpgradeTypes(types, local);
    m_UpgradeList->RemoveAllEntries();
    for (CImprovementType* type : types) {
        // Types the outpost already carries get no row. For the others, CanBuildImprovement
        // returning 0, or having no local player, greys the row but keeps it visible.
        if (!m_Outpost->HasAttachedUpgradeOfType(type, 0)) {
            if (auto* row = new (std::nothrow) COutpostUpgradeEntryWnd(m_UpgradeList, type, local)) {
                if (local == nullptr || local->CanBuildImprovement(type) == 0) {
                    row->SetUnavailable(true);
                }
                m_UpgradeList->AddEntry(row, 0, false);
            }
        }
        type->Release();
    }
    m_UpgradeList->LayoutRows();
    // A list without rows leaves nothing to build.
    SetControlDisabled(CONTROL_BUILD, true, true);
    // Comes after the button is disabled: a row-selected message for the first row can then switch
    // Build on through HandleMessage. In the opposite order the button would end up disabled even
    // with a buildable row selected.
    m_UpgradeList->SelectFirstEntry();
}

void COutpostUpgradeWnd::BuildSelectedUpgrade()
{
    if (!m_Outpost || m_UpgradeList == nullptr) {
        return;
    }
    auto* row = dynamic_cast<COutpostUpgradeEntryWnd*>(m_UpgradeList->GetSelectedEntry());
    if (row == nullptr || row->GetImprovementType() == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    CPlayer* local = LocalPlayer();
    // Greyed rows and other players' outposts build nothing, whatever sent
    // the click: the button is not the only way here.
    if (row->IsUnavailable() || world == nullptr || local == nullptr ||
        m_Outpost->GetOwner() != local->GetPlayerIndex()) {
        return;
    }
    // Takes its own reference: the list owns the row and removing it below may destroy it, while
    // the type is still needed for the request to the world at the end.
    SmartPtr<CImprovementType> type(row->GetImprovementType());
    if (m_BuiltList != nullptr) {
        if (auto* built = new (std::nothrow) COutpostUpgradeDoneEntryWnd(m_BuiltList, type.Get(),
                                                                          local->GetBuildingStyle())) {
            m_BuiltList->AddEntry(built, 0, false);
        }
        m_BuiltList->LayoutRows();
    }
    m_UpgradeList->RemoveEntry(row);
    m_UpgradeList->LayoutRows();
    if (!m_UpgradeList->SelectFirstEntry()) {
        SetControlDisabled(CONTROL_BUILD, true, true);
    }
    world->PostBuildOutpostModule(local->GetPlayerIndex(), type.Get(), m_Outpost.Get());
}

void COutpostUpgradeWnd::SetUpOutpostView()
{
    if (!m_Outpost) {
        return;
    }
    // The camera saved earlier goes in and the result is stored in the same member, so
    // RestoreMapCamera has one place from which to give the map its camera back.
    m_SavedMapCamera = SetUpWorldMapCloseUp(m_Scene, m_Camera, m_Outpost.Get(), CLOSE_UP_OUTPOST_EXTRA_DISTANCE,
                                            m_SavedMapCamera);
}

void COutpostUpgradeWnd::ClearOutpost()
{
    // Needed because Hide can run from the constructor, when no control exists yet.
    if (!IsInitialized()) {
        return;
    }
    if (m_UpgradeList != nullptr) {
        m_UpgradeList->RemoveAllEntries();
    }
    if (m_BuiltList != nullptr) {
        m_BuiltList->RemoveAllEntries();
    }
    m_Outpost = nullptr;
    SetStaticText(CONTROL_CITY_NAME, "");
}

void COutpostUpgradeWnd::RestoreMapCamera()
{
    // Reached from both Hide and the destructor. Clearing the saved pointer afterwards means a
    // second call passes null instead of a camera the map has already got back.
    EndWorldMapCloseUp(m_Scene, m_Camera, m_SavedMapCamera);
    m_SavedMapCamera = nullptr;
}
