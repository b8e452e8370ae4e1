/*
 * Turns the main screen's messages into actions: HandleMessage sorts them by code and control,
 * OnButtonClick runs the HUD buttons, OnTimerTick does the periodic work, and what none of them
 * takes goes to the base window. The commands work on shared state, chiefly m_Selected with
 * m_SelectionKind and the map view, and do nothing when the world, view or selection they need is
 * absent. The timer tick picks up work that other events or threads left behind as flags, so those
 * flags may be raised at any moment between ticks. Several commands do not change the game
 * themselves but send a request to the player or city. The cheat commands first pass
 * AreCheatsAllowed.
 */
#include "game/Screens/MainGameWnd.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/SlideShowFrame.h"
#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Objects/Improvement.h"
#include "game/OrvanePopupManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/MiniMapWnd.h"
#include "game/Defs/ImprovementType.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/LoreBookOpeners.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/TutorialSteps.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"

#include <vector>

namespace
{
// The turn glow is looked at on every tenth update tick.
constexpr uint32_t GLOW_TICKS = 10;

CPlayer* GetCommandsLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetLocalPlayer() : nullptr;
}

// The selected city (held as its hub), with a reference; null when none.
CCity* TakeSelectedCity(CBasicGameObject* selected, int32_t kind)
{
    // The kind is tested before the cast because an ordinary improvement is a CImprovement too: by
    // the cast alone, a selected improvement would yield its owner city as though the city itself
    // were selected.
    CImprovement* hub = kind == CMainGameWnd::SELECTION_CITY ? dynamic_cast<CImprovement*>(selected) : nullptr;
    return hub != nullptr ? hub->GetOwnerCity() : nullptr;
}

// The local player may still act this turn and nothing waits for its orders.
bool IsTurnReadyToEnd(const CPlayer* local)
{
    return local != nullptr && local->IsTurnEnded() == 0 && local->GetNumUnitsAwaitingOrders(false) == 0 &&
           !local->HasIdleCity();
}

// Not the opposite of IsTurnReadyToEnd: both are false without a local player, and also once the
// turn is ended with no unit or city waiting. In those states the timer tick neither starts a
// hidden glow nor hides a shown one.
bool IsAnythingWaitingForOrders(const CPlayer* local)
{
    return local != nullptr && (local->GetNumUnitsAwaitingOrders(false) != 0 || local->HasIdleCity());
}
} // namespace

intptr_t CMainGameWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits of the message are the control's id, for example 49 for the stack spinner,
    // so they compare directly with the EControl values.
    const uint32_t control = message & 0xFFFF;
    switch (code) {
    case MWIN_MOUSE_MOVE:
        return 1;
    case MWIN_LEFT_CLICK:
        // One control serves two notices. In the tutorial campaign a click shows the step of the
        // current phase again; otherwise, or without a world, it opens the kingdom window.
        if (control == CONTROL_TUTORIAL_NOTICE) {
            CWorld* world = GetWorld();
            if (world != nullptr && GetShellGameContext().IsTutorialCampaign()) {
                ShowTutorialStep(world->TutorialPhase);
                return 1;
            }
            OpenKingdomWindowPage(0);
            return 0;
        }
        break;
    case MWIN_RIGHT_CLICK:
        if (control == CONTROL_MEDALLION_BUTTON) {
            CentreOnSelection(1);
            return 1;
        }
        break;
    case MWIN_BUTTON_CLICKED:
        return OnButtonClick(control);
    case MWIN_BUTTON_RIGHT_CLICKED:
        // With nothing selected this falls through to the base window, whereas the plain right
        // click above is taken regardless. The two also centre with different flags, 0 here and 1
        // there.
        if (control == CONTROL_MEDALLION_BUTTON && m_Selected != nullptr) {
            CentreOnSelection(0);
            return 1;
        }
        break;
    case 0x8036:
        if (control == CONTROL_TECH_STATUS) {
            OpenKingdomTab1(false);
            return 1;
        }
        break;
    case MWIN_TICK:
        return OnTimerTick(uint32_t(param));
    case CSpinner::MSG_CHANGED:
        if (control == CONTROL_TAX_SPINNER) {
            OnTaxSpinnerChanged(data);
            return 0;
        }
        if (control == CONTROL_STACK_SPINNER) {
            // The message is taken either way. Acting on data 1, the program's own change, would
            // turn filling the spinner into a new selection on the map.
            if (data != 1) {
                OnStackSpinnerChanged();
            }
            return 0;
        }
        break;
    case MWIN_DRAG_DROP:
        // A dragged mini-map goes back to its owner.
        if (CMiniMapWnd* miniMap = GetMiniMapWnd(); miniMap != nullptr && MWin::GetDraggedWindow() == miniMap) {
            miniMap->SetDragging(false, true);
        }
        // The unit list and the empire tree take drops for their rows: the
        // row under the point decides (an item handed to its unit).
        if (CCustomListBox* list = GetList(control);
            list != nullptr && (control == CONTROL_UNIT_LIST || control == CONTROL_EMPIRE_TREE)) {
            int32_t x = GetGuiPointX(data);
            int32_t y = GetGuiPointY(data);
            // The drop point arrives relative to the list while EntryAtPoint is asked in screen
            // coordinates, so it is converted first. Only these local copies change: the row
            // receives the original data.
            list->LocalToScreen(x, y);
            if (CCustomListBoxEntry* row = list->EntryAtPoint(x, y)) {
                return row->HandleMessage(row, MakeMWinMessage(MWIN_DRAG_DROP, row->GetId()), param, data);
            }
        }
        // A drop on another control, or on these lists where no row lies, ends here and does not
        // reach the base window.
        return 0;
    case CCustomListBox::MSG_ROW_CLICKED: {
        // The list reports through its parent with the row's own id: the
        // row tells which list it is in.
        const auto* row = reinterpret_cast<const CCustomListBoxEntry*>(data);
        // Notice rows and other lists' rows arrive with this same code, so the owner list is
        // compared, not the control id. A row that does not match goes on to the base window.
        if (row != nullptr && row->GetOwnerList() == GetList(CONTROL_UNIT_LIST)) {
            OnUnitListClick(data);
            return 1;
        }
        break;
    }
    default:
        break;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

intptr_t CMainGameWnd::OnButtonClick(uint32_t control)
{
    switch (control) {
    case CONTROL_TECH_BUTTON:
        OpenKingdomTab1(false);
        break;
    case CONTROL_TURN_BUTTON:
        EndTurn();
        break;
    case CONTROL_KINGDOM_BUTTON:
        // A map still in city build mode gets its UpdateCityBuildMode call before the kingdom
        // window opens; OpenSpellBook keeps the same order.
        if (CMainMapViewWindow* view = GetMapView()) {
            if (view->IsCityBuildMode()) {
                view->UpdateCityBuildMode();
            }
        }
        OpenKingdomEconomyPage(0);
        OpenTutorialPage("UI_FIRSTPRESS_GOVERNBTN", -1, nullptr);
        break;
    case CONTROL_SPELL_BUTTON:
        OpenSpellBook();
        OpenTutorialPage("UI_FIRSTOPEN_SPELLBOOK", -1, nullptr);
        break;
    case CONTROL_MENU_BUTTON:
        QueueGamePopup(POPUP_KIND_GAME_MENU, nullptr, false);
        break;
    case CONTROL_MEDALLION_BUTTON:
        OpenSelectedDetails();
        break;
    case CONTROL_HELP_BUTTON:
        OpenLoreBookIndex(false);
        break;
    default:
        break;
    }
    // A button of the screen that does nothing here is still taken.
    return 1;
}

// Everything down to the tick count test runs on each tick; the turn glow part runs on one tick in
// ten. The result is 0 on the nine short ticks and 1 on the tenth.
intptr_t CMainGameWnd::OnTimerTick(uint32_t elapsedMs)
{
    UpdateEdgeScroll(elapsedMs);
    RefreshTerrainWindowIfStale();
    // The count wraps at ten: from 0 it goes through 1 to 9, each returning early below, and the
    // tenth tick brings it back to 0.
    m_TimerTicks = (m_TimerTicks + 1) % GLOW_TICKS;
    m_GlowElapsedMs += elapsedMs;
    // The inbox is drained before the rebuild so that notices from other threads are already in
    // their categories when the list is made.
    DrainNoticeInbox();
    // The exchange reads and clears the mark in one atomic step. A separate read and store could
    // wipe out a request another thread raised in between; this way it stays for the next tick.
    if (m_RebuildNoticesLater.exchange(0) != 0) {
        RebuildNoticeList();
    }
    CheckThreatReport();
    if (m_AwaitTurnStart) {
        const CWorld* world = GetWorld();
        if (world != nullptr && world->AreComputerTurnsDone() != 0) {
            // Cleared before the call, so the refresh runs once for each wait and a new wait begun
            // during it would not be lost.
            m_AwaitTurnStart = false;
            RefreshForTurnStart();
        }
    }
    // While a forced turn is pending the change mark is left set, so the latest seconds appear on
    // the first tick after that ends.
    if (!m_ForceTurnPending && m_TurnTimerChanged) {
        HideControl(CONTROL_TURN_TIMER, false, false);
        if (GetControl(CONTROL_TURN_TIMER) != nullptr) {
            SetStaticTextNumber(CONTROL_TURN_TIMER, int64_t(m_TurnTimerSeconds), false, nullptr);
        }
        m_TurnTimerChanged = false;
    }
    if (m_TimerTicks != 0) {
        return 0;
    }
    // The time gathered over the skipped ticks is handed over whole: ten ticks of 50 ms advance
    // the glow by 500 ms. It is reset before the early returns, so a glow shown later does not
    // jump ahead by the time it spent hidden.
    const uint32_t glowMs = m_GlowElapsedMs;
    m_GlowElapsedMs = 0;
    if (m_TurnGlow == nullptr || GetControl(CONTROL_TURN_GLOW) == nullptr) {
        return 1;
    }
    const CPlayer* local = GetCommandsLocalPlayer();
    if (m_TurnGlow->IsHidden(false)) {
        // A hidden glow starts only when the turn can be ended with nothing left to order.
        if (!IsTurnReadyToEnd(local)) {
            return 1;
        }
        m_TurnGlow->Show();
    }
    m_TurnGlow->Advance(glowMs);
    // Checked on the shown glow each time, because a unit or city may have come to need orders
    // since it started.
    if (IsAnythingWaitingForOrders(local)) {
        m_TurnGlow->Hide();
    }
    return 1;
}

void CMainGameWnd::OnTaxSpinnerChanged(uintptr_t data)
{
    CSpinner* spinner = GetTaxSpinner();
    const char* name = spinner != nullptr ? spinner->GetSelectedValueName() : nullptr;
    SmartPtr<CTaxRateDef> rate;
    if (name != nullptr) {
        // Attach takes over the reference the lookup returned, so the SmartPtr releases it on
        // every way out. The other Attach calls in these commands work the same way.
        rate.Attach(FindTaxRateDefByName(name));
    }
    if (!rate) {
        return;
    }
    CPlayer* local = GetCommandsLocalPlayer();
    // data 1 is the program's own selection (a refresh), not a choice.
    if (data != 1 && local != nullptr) {
        // A request the host applies: set here, a guest's choice would be
        // overwritten by the host's next turn state.
        local->RequestSetTaxRate(rate.Get());
        if (m_Selected != nullptr && m_Selected->GetOwner() == local->GetPlayerIndex()) {
            RefreshSelectedKind(CONTEXT_CITY);
        }
        // Reached only for the user's own choice. Of the rates, just TaxRate_Low and TaxRate_None
        // report the tutorial phase; choosing another leaves it untouched.
        if (GetShellGameContext().IsTutorialCampaign()) {
            const std::string rateName = rate->GetInternalName();
            if (rateName == "TaxRate_Low" || rateName == "TaxRate_None") {
                if (CWorld* world = GetWorld()) {
                    world->OnTutorialPhase("TutorialPhase_AdjustTaxes", 1);
                }
            }
        }
    }
    UpdateTaxTooltips();
}

void CMainGameWnd::OpenSelectedDetails()
{
    CBasicGameObject* selected = m_Selected;
    if (selected == nullptr) {
        return;
    }
    if (CUnit* unit = dynamic_cast<CUnit*>(selected)) {
        OpenUnitDetails(unit, 1, unit->IsChampion() ? 0 : 1);
        return;
    }
    // The city test must stand before the improvement cast below: a city is selected through its
    // hub, itself a CImprovement, and would otherwise open the lore book instead of the city's
    // details.
    if (m_SelectionKind == SELECTION_CITY) {
        SmartPtr<CCity> city;
        if (CImprovement* hub = dynamic_cast<CImprovement*>(selected)) {
            city.Attach(hub->GetOwnerCity());
        }
        OpenCityDetails(city.Get(), 0);
        OpenTutorialPage("UI_FIRSTPRESS_CITYDETAILS", selected->GetOwner(), nullptr);
        return;
    }
    // An improvement opens the lore book on its type, anything else (a
    // hoard, a hut) on itself.
    if (CImprovement* improvement = dynamic_cast<CImprovement*>(selected)) {
        SmartPtr<CImprovementType> type;
        type.Attach(improvement->GetImprovementType(true));
        if (type) {
            OpenLoreBookForDef(type.Get(), 1);
            return;
        }
    }
    OpenLoreBookForObject(selected);
}

void CMainGameWnd::CentreOnSelection(int32_t flag)
{
    CMainMapViewWindow* view = GetMapView();
    if (view != nullptr && m_Selected != nullptr) {
        CentreMapOnTile(m_Selected->GetTileX(), m_Selected->GetTileY(), flag);
    }
}

void CMainGameWnd::OpenSpellBook()
{
    if (CMainMapViewWindow* view = GetMapView()) {
        if (view->IsCityBuildMode()) {
            view->UpdateCityBuildMode();
        }
    }
    OpenSpellBookPopup(nullptr);
}

void CMainGameWnd::CentreMapOnTile(int32_t x, int32_t y, int32_t flag)
{
    if (CMainMapViewWindow* view = GetMapView()) {
        view->CenterOnTile(x, y, flag, 1);
    }
}

void CMainGameWnd::FocusSovereign(int32_t player, int32_t& x, int32_t& y)
{
    // Set before anything can fail, so that -1, -1 tells the caller no sovereign was found.
    // FocusPlayerSovereign relies on this to leave the map where it is.
    x = -1;
    y = -1;
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    CPlayer* owner = player < 0 ? world->GetLocalPlayer() : world->GetPlayer(player);
    SmartPtr<CUnit> sovereign;
    if (owner != nullptr) {
        sovereign.Attach(owner->GetSovereign());
    }
    if (!sovereign) {
        return;
    }
    CUnit* shown = sovereign.Get();
    // A sovereign travelling in an army is represented by the army's unit, so that unit is
    // selected and its tile returned.
    if (CUnit* army = sovereign->GetArmy()) {
        shown = army;
    }
    // Emptying the selection first makes the next call start from nothing, even when the same unit
    // was already selected.
    SetSelectedObject(nullptr);
    SelectObjectOnMap(shown, 0, 0, 0);
    x = shown->GetTileX();
    y = shown->GetTileY();
}

void CMainGameWnd::FocusPlayerSovereign(int32_t player, int32_t flag)
{
    CWorld* world = GetWorld();
    // While turns run automatically the view is left alone. A dead player is refused below for the
    // same call, though FocusSovereign itself makes neither check.
    if (world == nullptr || world->IsAutoTurnEnabled() != 0) {
        return;
    }
    const CPlayer* owner = player < 0 ? world->GetLocalPlayer() : world->GetPlayer(player);
    if (owner == nullptr || owner->IsDead() != 0) {
        return;
    }
    int32_t x = -1;
    int32_t y = -1;
    FocusSovereign(player, x, y);
    if (x >= 0 && y >= 0) {
        CentreMapOnTile(x, y, flag);
    }
}

void CMainGameWnd::EnterCityEditMode()
{
    // Waits for: CCityEditMode (the map view's city edit mode)
}

void CMainGameWnd::EnterCityBuildMode(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    ClearUnitList();
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    // The selection holds a city as its hub, so the hub is what must be compared; comparing the
    // city itself would never match.
    if (hub && IsSelectedObject(hub.Get())) {
        RefreshSelectedKind(CONTEXT_CITY);
    }
    if (CMainMapViewWindow* view = GetMapView()) {
        // A map already building for this city is not restarted. Coming from another city, the
        // running mode gets UpdateCityBuildMode before the new one begins. The build list below is
        // set and shown in either case.
        if (!view->IsCityBuildMode() || view->GetBuildCity() != city) {
            if (view->IsCityBuildMode()) {
                view->UpdateCityBuildMode();
            }
            view->BeginCityBuildMode(city);
        }
    }
    if (CBuildListWnd* buildList = GetBuildListWnd()) {
        buildList->SetCity(city);
        buildList->Show();
    }
    if (m_Medallion != nullptr && hub) {
        m_Medallion->SetUnit(hub.Get());
    }
}

// Both actions go through BeginDemolishMode and are told apart by the entry alone: action 0 passes
// null, action 1 passes the row. A null entry with action 1 would therefore reach the map as a
// demolish request.
void CMainGameWnd::SetPlacementObject(int32_t tileAction, const MWin* entry)
{
    CMainMapViewWindow* view = GetMapView();
    if (view == nullptr || !view->IsCityBuildMode()) {
        return;
    }
    // The map's demolish mode takes no entry; clearing forests names it.
    view->BeginDemolishMode(tileAction == 0 ? nullptr : entry);
}

void CMainGameWnd::PreviewImprovement(CImprovementType* type)
{
    CMainMapViewWindow* view = GetMapView();
    if (view == nullptr) {
        return;
    }
    // The same type again keeps the preview where it is.
    if (type != nullptr && view->GetChosenImprovement() == type) {
        return;
    }
    // Null always gets here, since the repeat test above applies only to a real type; that is how
    // a caller drops the chosen improvement.
    view->ChooseImprovement(type);
}

void CMainGameWnd::TogglePause()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // The world's flag is flipped first and the shell is then given the resulting state, not told
    // to toggle, so the two agree after each call even if they differed before.
    world->IsPaused = world->IsPaused != 0 ? 0 : 1;
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetProcessesPaused(world->IsPaused != 0);
    }
}

bool CMainGameWnd::IsPaused() const
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsPaused != 0;
}

bool CMainGameWnd::AreCheatsAllowed(const char* what) const
{
    const CBasicGameShell* shell = GetBasicGameShell();
    // A missing shell counts as the switch being off. Each refusal writes a single warning,
    // because the multiplayer test is reached only when this one passes.
    if (shell == nullptr || !shell->IsCheatSwitchOn()) {
        EchoDebugMessage("WARNING: CMainGameWnd: %s refused: the program was started without -CHEAT", what);
        return false;
    }
    if (GetShellGameContext().IsMultiplayer()) {
        EchoDebugMessage("WARNING: CMainGameWnd: %s refused: a networked game takes no cheats", what);
        return false;
    }
    return true;
}

void CMainGameWnd::TeleportToCursor()
{
    CMainMapViewWindow* view = GetMapView();
    const CBasicGameShell* shell = GetBasicGameShell();
    COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    // The cheat test comes first in the condition, so a refusal is logged even when there is no
    // view or mapper.
    if (!AreCheatsAllowed("the teleport") || view == nullptr || shell == nullptr || mapper == nullptr) {
        return;
    }
    int32_t x = 0;
    int32_t y = 0;
    shell->GetMousePosition(x, y);
    float ground[3] = {0.0f, 0.0f, 0.0f};
    view->GetGroundPoint(ground, int16_t(x), int16_t(y));
    // The tile is worked out only to test that the pointer lies over the map; the teleport itself
    // takes the exact ground position.
    if (mapper->IsTileInBounds(mapper->PositionToTileX(ground[0]), mapper->PositionToTileY(ground[1]))) {
        CheatTeleportSelectedUnits(ground);
    }
}

void CMainGameWnd::CheatCityTraining()
{
    if (!AreCheatsAllowed("the city training cheat")) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(TakeSelectedCity(m_Selected, m_SelectionKind));
    if (city) {
        city->RequestHurryFirstTraining(0);
    }
}

// Asks the selected city to complete all its production; the only message involved is the warning
// written on refusal.
void CMainGameWnd::CheatCityMessage()
{
    if (!AreCheatsAllowed("the city message cheat")) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(TakeSelectedCity(m_Selected, m_SelectionKind));
    if (city) {
        city->RequestCompleteAllProduction();
    }
}

void CMainGameWnd::EjectCityUnits()
{
    if (!AreCheatsAllowed("the city ejection cheat")) {
        return;
    }
    SmartPtr<CCity> city;
    city.Attach(TakeSelectedCity(m_Selected, m_SelectionKind));
    if (city) {
        city->RequestEjectStationedUnits();
    }
}

void CMainGameWnd::DeleteSelectedCity()
{
    if (!AreCheatsAllowed("the city deletion cheat")) {
        return;
    }
    CWorld* world = GetWorld();
    SmartPtr<CCity> city;
    city.Attach(TakeSelectedCity(m_Selected, m_SelectionKind));
    if (world == nullptr || !city) {
        return;
    }
    // The selection is let go before the city is removed, so the panels do not keep showing a hub
    // whose city is gone. The local reference keeps the city valid between the two steps.
    ClearSelection();
    world->RemoveCity(city.Get(), -1);
}

void CMainGameWnd::DestroySelection()
{
    if (!AreCheatsAllowed("the destroy cheat")) {
        return;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || m_Selected == nullptr) {
        return;
    }
    // The extra reference keeps the object alive through the calls below, even if destroying it
    // makes the window drop its own reference.
    SmartPtr<CBasicGameObject> hold(m_Selected);
    if (CUnit* unit = dynamic_cast<CUnit*>(m_Selected)) {
        world->DestroyGroupMembers(unit);
    } else if (CImprovement* improvement = dynamic_cast<CImprovement*>(m_Selected)) {
        // Only improvements built by a pioneer are destroyed, through a request to their owner;
        // others stay on the map.
        if (improvement->IsBuiltByPioneer() != 0) {
            if (CPlayer* owner = world->GetPlayer(improvement->GetOwner())) {
                owner->RequestDestroyPioneerImprovement(improvement, nullptr, 0);
            }
        }
    }
    // Reached whether or not something was destroyed, so an improvement that was spared is
    // deselected as well.
    ClearSelection();
}
