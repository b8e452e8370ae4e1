// The shell presentation's answers for a battle fought on a tactical map:
// the battle screen (CTacticalWnd) opened as popup kind 70 and closed again,
// and what the battle, its units and its processes ask of the screen and of
// its map view. A battle without a shown screen (the developer programs,
// instant battles) plays on unseen: every call here then does nothing.
#include "game/Shell/ShellPresentation.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/PopupQueue.h"
#include "engine/Scene.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/PendingBattles.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalTurnOrder.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/BattleInitiationWndMessageData.h"
#include "game/Screens/Popups/BattleResolutionWnd.h"
#include "game/Screens/Popups/BattleResolutionWndMessageData.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/TacticalBattleView.h"
#include "game/Spells/SpellRepository.h"
#include "game/hud/HUDManager.h"
#include "game/processes/CombatTextManagerProcess.h"
#include "game/processes/TacticalBattleScreenProcesses.h"
#include "game/processes/TacticalExchange.h"

#include <new>

namespace
{
constexpr int32_t POPUP_KIND_TACTICAL_SCREEN = 70;
// The main game window, which shows the world map again.
constexpr int32_t POPUP_KIND_WORLD_MAP = 59;
// The battle report, shown right after the popup on screen.
constexpr int32_t BATTLE_RESOLUTION_POPUP_KIND = 38;

// The battle screen while it shows; null otherwise.
CTacticalWnd* ShownScreen()
{
    CTacticalWnd* screen = GetTacticalScreen();
    return screen != nullptr && !screen->IsHidden(true) ? screen : nullptr;
}

// The shown screen's map view; null without one.
CTacticalMapViewWindow* ShownView()
{
    CTacticalWnd* screen = ShownScreen();
    return screen != nullptr ? screen->GetMapView() : nullptr;
}

// The entry the pending-battle list launched for the attacker, with a
// reference; else one made for the two sides alone (a battle started
// without the list).
SmartPtr<CBattleEntry> FindBattleEntry(CUnit* attacker, CUnit* defender)
{
    SmartPtr<CBattleEntry> entry;
    if (attacker != nullptr) {
        const int32_t id = GetRunningBattleIdOfAttacker(attacker->GetObjectID());
        if (id >= 0) {
            entry.Attach(GetPendingBattle(id));
        }
    }
    if (!entry) {
        // The defender given is already the city's best defender: no city
        // is named, so none is asked for its garrison again.
        entry = SmartPtr<CBattleEntry>(new (std::nothrow)
                                           CBattleEntry(-1, attacker, defender, nullptr, -1, -1, "", 1, 0));
    }
    return entry;
}

} // namespace

int32_t CShellPresentation::SpawnCombatText(const SCombatTextRecord& text)
{
    // The texts are the game thread's, as the process list is.
    if (HasGameThread() && !IsGameThread()) {
        RunOnGameThread([text]() { ForwardTacticalCombatText(text); });
        return 1;
    }
    return ForwardTacticalCombatText(text);
}

IScene* CShellPresentation::GetTacticalMapViewScene() const
{
    const CTacticalMapViewWindow* view = CurrentTacticalMapView;
    return view != nullptr ? view->GetScene() : nullptr;
}

int32_t CShellPresentation::OpenTacticalBattleScreen(CUnit* attacker, CUnit* defender)
{
    // Instant battles are fought unshown, as a program without the screen
    // fights them.
    if (GetTacticalScreen() == nullptr || AreQuickBattlesInstant() || GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    SmartPtr<CBattleEntry> entry = FindBattleEntry(attacker, defender);
    SmartPtr<CBattleInitiationWndMessageData> data(new (std::nothrow) CBattleInitiationWndMessageData(entry.Get()));
    if (!data) {
        return 0;
    }
    // The request waits until the screen and its map view are ready; the
    // screen then starts the battle (CTacticalBattle::OnBattleScreenReady).
    QueueGamePopup(POPUP_KIND_TACTICAL_SCREEN, data.Get(), false);
    return 1;
}

void CShellPresentation::FrameTacticalBattle()
{
    if (CTacticalWnd* screen = GetTacticalScreen()) {
        screen->FrameAllUnits();
    }
}

bool CShellPresentation::IsTacticalScreenShown() const
{
    return ShownScreen() != nullptr;
}

void CShellPresentation::RefreshTacticalScreen()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || battle->IsStarted() == 0 || battle->IsBattleOver() != 0) {
        return;
    }
    // The screen takes the battle from its data on, before it shows: the
    // first order is built as the battle starts.
    CTacticalWnd* screen = GetTacticalScreen();
    if (screen == nullptr || !screen->IsInitialized() || AreQuickBattlesInstant()) {
        StartTacticalBattleProcesses();
        RebuildTacticalInitiativeList();
        return;
    }
    // The screen's strip animates the change of turn itself.
    screen->StartProcesses();
    screen->RefreshTurnOrder();
    if (!screen->IsHidden(true)) {
        screen->RefreshActiveState();
    }
}

void CShellPresentation::ClearTacticalScreen()
{
    if (CTacticalWnd* screen = GetTacticalScreen()) {
        screen->StopProcesses();
        screen->ReleaseMapTileHighlight();
    } else {
        ReleaseTacticalBattleProcesses();
    }
    ClearTacticalEffects();
}

void CShellPresentation::CloseTacticalBattleScreen()
{
    CTacticalWnd* screen = GetTacticalScreen();
    // Shown, or hidden for a while by a window over it (the options screen).
    const bool shown = screen != nullptr && screen->IsBattleShown();
    if (screen != nullptr) {
        // The battle's clean-up: a screen that did it already does nothing.
        screen->Hide(true);
    }
    CHUDManager::ReleaseAllUnitHPHUDs();
    SetBattleCombatTextManager(nullptr);
    // The world map comes back in the main game window.
    if (shown && GetOrvanePopupManager() != nullptr) {
        QueueGamePopup(POPUP_KIND_WORLD_MAP, nullptr, false);
    }
}

bool CShellPresentation::GetTacticalPlaybackSpeed(float& speed) const
{
    const CTacticalWnd* screen = ShownScreen();
    if (screen == nullptr) {
        return false;
    }
    speed = screen->GetPlaybackSpeedFactor();
    return true;
}

int32_t CShellPresentation::UpdateTacticalScreen(float /*seconds*/)
{
    // The view moves its graphics on its own update tick; the battle waits
    // only while the battlefield is still being built.
    const CTacticalWnd* screen = ShownScreen();
    if (screen == nullptr) {
        return 1;
    }
    const CTacticalMapViewWindow* view = screen->GetMapView();
    if (view != nullptr && !view->IsMapGfxInitialized()) {
        return 0;
    }
    // The view applies every unit's marked state with the frame's graphic
    // requests: from this frame on it counts as shown, and the unit is ready
    // for its next order (an exchange of blows holds the battle through its
    // own processes meanwhile).
    if (const CTacticalBattle* battle = GetTacticalBattle()) {
        for (CTacticalUnit* unit : battle->GetUnits()) {
            if (unit != nullptr) {
                unit->MarkStateDrawn();
            }
        }
    }
    return 1;
}

int32_t CShellPresentation::GetTacticalTurnCardCount() const
{
    const CTacticalWnd* screen = GetTacticalScreen();
    if (screen == nullptr || !screen->IsInitialized() || AreQuickBattlesInstant()) {
        return 1;
    }
    return screen->GetTurnCardCapacity();
}

void CShellPresentation::FocusTacticalCameraOnUnit(CBasicGameObject* object, int32_t /*flag*/)
{
    CTacticalMapViewWindow* view = ShownView();
    if (view != nullptr && object != nullptr && view->IsMapGfxInitialized()) {
        view->EnsureObjectOnScreen(object);
    }
}

void CShellPresentation::OnTacticalUnitsChanged()
{
    if (CTacticalMapViewWindow* view = ShownView()) {
        view->RefreshHover();
    }
}

void CShellPresentation::RefreshTacticalView()
{
    CTacticalWnd* screen = ShownScreen();
    if (screen == nullptr) {
        return;
    }
    screen->RefreshActiveState();
    if (CTacticalMapViewWindow* view = screen->GetMapView()) {
        view->RefreshSelectionHighlight(nullptr);
    }
}

void CShellPresentation::RefreshTacticalViewAfterExchange(CBasicGameObject* attacker, CBasicGameObject* defender)
{
    CTacticalWnd* screen = ShownScreen();
    if (screen == nullptr) {
        return;
    }
    screen->RefreshUnitHighlights(dynamic_cast<CTacticalUnit*>(attacker), dynamic_cast<CTacticalUnit*>(defender));
    screen->RefreshActiveState();
}

void CShellPresentation::RefreshTacticalHoverInfo()
{
    if (CTacticalMapViewWindow* view = ShownView()) {
        view->RefreshHoverToolTip();
    }
}

void CShellPresentation::RefreshTacticalUnitDisplay(CBasicGameObject* unit)
{
    CTacticalWnd* screen = ShownScreen();
    if (screen == nullptr) {
        return;
    }
    if (CTacticalMapViewWindow* view = screen->GetMapView()) {
        view->RefreshSelectionHighlight(dynamic_cast<CTacticalUnit*>(unit));
    }
    screen->RefreshActiveState();
}

int32_t CShellPresentation::BeginTacticalSpellCast(CBasicGameObject* unit, const char* spellName)
{
    CTacticalMapViewWindow* view = ShownView();
    auto* caster = dynamic_cast<CTacticalUnit*>(unit);
    const CSpellRepository* repository = GetSpellRepository();
    if (view == nullptr || caster == nullptr || repository == nullptr || spellName == nullptr) {
        return 0;
    }
    CSpellDef* spell = repository->FindSpell(spellName);
    if (spell == nullptr) {
        return 0;
    }
    // The view casts for its selected unit: the caster is that unit now.
    if (view->GetSelectedUnit() != caster) {
        view->SelectUnit(caster);
    }
    view->BeginSpellCast(spell);
    return 1;
}

void CShellPresentation::EndTacticalSpellTargeting(CBasicGameObject* /*unit*/)
{
    CTacticalMapViewWindow* view = ShownView();
    if (view == nullptr) {
        return;
    }
    // Leaving the targeting mode takes its marks down with it.
    if (view->IsSpellTargetMode()) {
        view->SetInputMode(CTacticalMapViewWindow::MODE_DEFAULT);
    } else {
        view->HideSpellHighlights();
    }
}

void CShellPresentation::OnTacticalUnitFinishedMoving(CBasicGameObject* unit)
{
    if (CTacticalMapViewWindow* view = ShownView()) {
        view->RefreshSelectionHighlight(dynamic_cast<CTacticalUnit*>(unit));
    }
}

void CShellPresentation::SetTacticalViewMode(int32_t mode)
{
    if (CTacticalMapViewWindow* view = ShownView()) {
        view->SetInputMode(mode);
    }
}

void CShellPresentation::OpenUnitDetailsImmediate(CUnit* unit)
{
    // Read-only, shown next: in battle or on the world map alike.
    ::OpenUnitDetailsImmediate(unit, 1, 1);
}

void CShellPresentation::OpenTacticalSpellBook(CBasicGameObject* unit)
{
    // Right after the popup showing: the acting unit waits for its cast.
    if (ShownScreen() != nullptr) {
        OpenSpellBookForTacticalUnit(dynamic_cast<CTacticalUnit*>(unit), true);
    }
}

MWin* CShellPresentation::GetTacticalMapView() const
{
    CTacticalWnd* screen = GetTacticalScreen();
    return screen != nullptr ? screen->GetMapView() : nullptr;
}

MWin* CShellPresentation::GetTacticalTurnOrderList() const
{
    CTacticalWnd* screen = GetTacticalScreen();
    return screen != nullptr ? screen->GetTurnList() : nullptr;
}

int32_t CShellPresentation::GetTacticalTurnOrderEntryHeight() const
{
    const CTacticalWnd* screen = GetTacticalScreen();
    return screen != nullptr ? screen->GetTurnCardHeight() : 0;
}

void CShellPresentation::ShowTacticalTurnUnit(CBasicGameObject* /*unit*/)
{
    CTacticalWnd* screen = ShownScreen();
    CTacticalBattle* battle = GetTacticalBattle();
    if (screen == nullptr || battle == nullptr) {
        return;
    }
    // The turn that starts is the order's current entry, whoever the slide
    // was made for: it may have moved on meanwhile.
    if (InitiativeEvent* current = battle->GetTurnOrder().GetCurrentEntry()) {
        screen->RefreshActiveCard(current, 0);
    }
}

void CShellPresentation::HandleTacticalInitiativeEvent(InitiativeEvent* event)
{
    CTacticalWnd* screen = ShownScreen();
    CTacticalBattle* battle = GetTacticalBattle();
    if (screen == nullptr || battle == nullptr) {
        return;
    }
    const CTacticalTurnOrder& order = battle->GetTurnOrder();
    if (event != nullptr && event != order.GetCurrentEntry()) {
        screen->SetNextTurnCard(event);
        return;
    }
    // The next card shows the first coming turn of a living unit.
    for (const auto& waiting : order.GetWaitingEntries()) {
        const CTacticalUnit* unit = waiting != nullptr ? waiting->GetUnit() : nullptr;
        if (unit != nullptr && unit->GetHitPoints() > 0) {
            screen->SetNextTurnCard(waiting.get());
            return;
        }
    }
}

void CShellPresentation::SetTacticalMapGraphics(const SMapGraphicInitData& record)
{
    if (CTacticalMapViewWindow* view = CurrentTacticalMapView) {
        view->SetMapGraphics(record);
    }
}

void CShellPresentation::OpenBattleResolution(CBattleResults* results, int32_t tactical)
{
    CTacticalBattle* battle = GetTacticalBattle();
    const bool onTacticalMap = tactical != 0 && battle != nullptr && battle->IsSetUp() != 0;
    COrvanePopupManager* manager = GetOrvanePopupManager();
    SmartPtr<CBattleResolutionWndMessageData> report;
    if (manager != nullptr && GetBattleResolutionWnd() != nullptr) {
        report.Reset(new (std::nothrow) CBattleResolutionWndMessageData(results));
    }
    if (!report) {
        // Without the report nothing would end the battle: it closes itself
        // once its units are idle.
        if (onTacticalMap) {
            battle->CloseOnceIdle();
        }
        return;
    }
    CPopupRequest request(BATTLE_RESOLUTION_POPUP_KIND);
    request.SetMessageData(report.Get());
    // The tactical screen stays the current popup until Done ends the
    // battle: the report opens over it.
    request.m_MayOpenOver = onTacticalMap ? 1 : 0;
    manager->QueuePopupNext(request);
}

bool CShellPresentation::StartMeleeAttackAnimation(CBasicGameObject* attacker, CBasicGameObject* defender)
{
    // The melee code raises the marks itself when nothing plays: off the
    // game thread no process may be added in time to hold the battle.
    if (HasGameThread() && !IsGameThread()) {
        return false;
    }
    return StartTacticalExchangeAnimation(dynamic_cast<CTacticalUnit*>(attacker),
                                          dynamic_cast<CTacticalUnit*>(defender)) != 0;
}
