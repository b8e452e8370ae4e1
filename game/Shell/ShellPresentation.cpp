/*
 * Carries the game rules' requests to the screens through two objects: one for what happens during
 * play, the other for turns, start-up and the end of a game. Most handlers look up their window,
 * map view or sound system at the moment of the call and do nothing when it is absent, so the
 * rules need not know which screens exist. Several calls can come from a computer player's thread;
 * these are turned into game thread requests that copy names and hold objects until they run.
 * Popups go through the shared popup queue, so the order of the calls decides the order in which
 * the player sees them. InstallShellPresentation registers both objects and
 * RemoveShellPresentation takes them out again.
 */
#include "game/Shell/ShellPresentation.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Thread.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/GUI/MessageData.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/QuickBattle.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestManager.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/EmpireTreeEntries.h"
#include "game/Screens/KingdomLedgerSubWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/KingdomReportSubWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/Popups/GameOverWndMessageData.h"
#include "game/Screens/Popups/KingdomVictorySubWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Shell/AIMessageOpeners.h"
#include "game/Shell/Achievements.h"
#include "game/Shell/FullScreenMovie.h"
#include "game/Shell/DeferredPanelUpdates.h"
#include "game/Shell/DisplayOptions.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/InterfaceFlags.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/CityScreensRelease.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/SoundRequestHook.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "game/hud/HUDManager.h"
#include "game/platform/SoundSystem.h"
#include "game/processes/CombatTextManagerProcess.h"
#include "game/processes/MainMapCameraShakeProcess.h"
#include "game/processes/QuickBattleAnimation.h"
#include "game/processes/TacticalBattleScreenProcesses.h"
#include "game/processes/TacticalExchange.h"
#include "game/processes/WorldProcesses.h"

#include <atomic>
#include <new>
#include <string>
#include <strings.h>

namespace
{
// The world map's cursor images.
constexpr const char* MAP_CURSOR_FOLDER = "Gfx\\Cursors\\Default";

// SetupScreens.h gives the same number for the intro clips, so movies asked for during a game and
// those before the title share one popup kind.
constexpr int32_t POPUP_FULL_SCREEN_MOVIE = 22;
constexpr int32_t POPUP_GAME_OVER = 48;

// Both are registered by address, which works because they have static storage and stay valid
// until the program exits.
CShellPresentation g_ShellPresentation;
CShellGameEndShell g_ShellGameEndShell;
} // namespace

// A non-zero showNext opens the box right after the popup on screen; 0 puts it behind everything
// already queued.
void CShellPresentation::ShowMessageBox(const char* title, const char* text, const char* picture, int32_t showNext)
{
    // The text alone decides whether there is a box; an empty title or picture does not stop it.
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    SmartPtr<CMessageBoxData> message(new CMessageBoxData());
    message->SetTitle(title);
    message->SetMessageText(text);
    message->SetPicture(picture);
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), showNext != 0);
}

void CShellPresentation::ShowAIMessage(const char* title, const char* text, const char* picture)
{
    ::ShowAIMessage(title, text, picture);
}

void CShellPresentation::ShowNamedAIMessage(const char* title, const char* text, const char* picture,
                                            const char* helpPage)
{
    ShowAIMessageWithTutorial(title, text, picture, helpPage);
}

// The one index fills both player arguments of ShowAIPlayerMessage.
void CShellPresentation::ShowPlayerMessageWindow(int32_t playerIndex, const char* text, CUnit* unit)
{
    ShowAIPlayerMessage(playerIndex, playerIndex, text, unit);
}

void CShellPresentation::ShowCaravanRejectedAtWar(CCity* city)
{
    ShowCaravanRejectedAtWarMessage(city);
}

// The general request is made from whatever thread calls. The battle part runs on the game thread,
// or on the caller's when no game thread exists; from another thread it is skipped, not queued for
// later.
void CShellPresentation::RequestMainScreenRefresh()
{
    ::RequestMainScreenRefresh();
    // In a battle the request refreshes the battle screen's active unit; the
    // screen is the game thread's.
    if ((!HasGameThread() || IsGameThread()) && IsTacticalScreenShown()) {
        if (CTacticalWnd* screen = GetTacticalScreen()) {
            screen->RefreshActiveState();
        }
    }
}

// Marks the city details screen whichever city it shows; NotifyCityDetailsChanged below is the
// narrower form, for a change to one known city.
void CShellPresentation::RequestCityViewRefresh()
{
    RefreshCityDetailsIfShown();
}

void CShellPresentation::NotifyCityDetailsChanged(const CCity* city)
{
    ::NotifyCityDetailsChanged(city);
}

void CShellPresentation::RequestTaxRateScreensRefresh()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RefreshTaxDock();
    }
    // The ledger's spinner and figures follow the rate the host applied;
    // only while the ledger shows (a hidden one catches up when shown).
    CKingdomLedgerSubWnd* ledger = GetKingdomLedgerSubWnd();
    if (ledger != nullptr && !ledger->IsHidden(true)) {
        ledger->OnTaxRateApplied();
    }
}

// Only LEDGER_REFRESH_ENCHANTMENTS selects the enchantments; every other value refreshes the
// economy figures. A hidden ledger is left alone.
void CShellPresentation::RequestKingdomLedgerRefresh(int32_t what)
{
    CKingdomLedgerSubWnd* ledger = GetKingdomLedgerSubWnd();
    if (ledger == nullptr || ledger->IsHidden(true)) {
        return;
    }
    if (what == LEDGER_REFRESH_ENCHANTMENTS) {
        ledger->RefreshEnchantments();
    } else {
        ledger->RefreshEconomy();
    }
}

// Makes the screens let go of the game that is ending. Each window is looked up and released on
// its own, so a missing one does not keep the others from being cleared. A window that keeps
// units, cities or a player while hidden needs a step here, or it would carry them into the next
// game.
void CShellPresentation::ResetMainScreenPanels()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->ClearPanels();
        window->ClearSelection();
    }
    // A city's window open over the game that goes would keep its city,
    // and the loading screen of the next game would wait behind it.
    ReleaseCityScreens();
    // So would the card shown keep what it describes.
    if (CInfoCardWnd* cards = GetInfoCardWnd()) {
        cards->ReleaseCard();
    }
    // The research tab's tree borrows the player and its tech manager.
    if (CResearchSubWnd* research = GetResearchSubWnd()) {
        research->ClearResearchState();
    }
    // The card editor borrows the player and holds the card's unit and type.
    if (CInfoCardSaveWnd* editor = GetInfoCardSaveWnd()) {
        editor->Clear();
    }
    // The designs page's preview unit belongs to the game that goes.
    if (CUnitDesignsSubWnd* designs = GetUnitDesignsSubWnd()) {
        designs->Clear();
    }
    // The ledger's rows hold the cities and enchantments they list.
    if (CKingdomLedgerSubWnd* ledger = GetKingdomLedgerSubWnd()) {
        ledger->ReleaseRows();
    }
}

// The victory page is reached through the report that owns the accessor, and either may be
// missing, hence the two checks.
void CShellPresentation::RefreshSpellVictoryDisplay()
{
    if (CKingdomReportSubWnd* report = GetKingdomReportSubWnd()) {
        if (CKingdomVictorySubWnd* victory = report->GetVictoryPage()) {
            victory->Refresh();
        }
    }
}

void CShellPresentation::RequestMapViewRefresh()
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->SetNodeDirty();
        view->RefreshHover();
    }
}

void CShellPresentation::OnTileChanged(int32_t x, int32_t y)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->NoteTileChanged(x, y);
    }
}

// Opens the tutorial popup (kind 78), not the lore book window (kind 56), whatever the method's
// name suggests. A null or empty name opens nothing.
void CShellPresentation::OpenLoreBookTutorialPage(const char* tutorialName)
{
    OpenTutorialPopup(tutorialName);
}

// NotifySoundRequested comes first and does not depend on a sound system, so the request is
// reported even when nothing can be heard. Both paths below keep that order.
void CShellPresentation::PlaySound(const char* name, int32_t flagA, int32_t flagB)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    // The sound system has no lock: a computer player's sound waits for the
    // game thread's frame.
    if (HasGameThread() && !IsGameThread()) {
        // The name is copied into the request because the caller's pointer may no longer be valid
        // when the game thread gets to it. The sound system is looked up then too, not now.
        RunOnGameThread([sound = std::string(name), flagA, flagB] {
            NotifySoundRequested(sound.c_str());
            if (CSoundSystem* system = GetSoundSystem()) {
                system->Play(sound.c_str(), flagA, flagB);
            }
        });
        return;
    }
    NotifySoundRequested(name);
    if (CSoundSystem* system = GetSoundSystem()) {
        system->Play(name, flagA, flagB);
    }
}

void CShellPresentation::PlayPaperClickSound()
{
    ::PlayPaperClickSound();
}

// Returns the sound system's answer only for a call it can make at once. The result is 0 for a
// null name, for no sound system and for a call passed to the game thread, so a caller on another
// thread cannot learn from it whether the music started.
int32_t CShellPresentation::PlayLayeredMusicGroup(const char* cueName, int32_t flag)
{
    if (cueName == nullptr) {
        return 0;
    }
    if (HasGameThread() && !IsGameThread()) {
        RunOnGameThread([cue = std::string(cueName), flag] {
            if (CSoundSystem* system = GetSoundSystem()) {
                system->PlayLayeredMusicGroup(cue.c_str(), flag);
            }
        });
        return 0;
    }
    CSoundSystem* system = GetSoundSystem();
    return system != nullptr ? system->PlayLayeredMusicGroup(cueName, flag) : 0;
}

// Sets whether the music group closes when it fades out. It follows the same thread rule as
// PlayLayeredMusicGroup: the name is copied and the call deferred when made off the game thread.
void CShellPresentation::FlagMusicGroupLayers(const char* cueName, int32_t value)
{
    if (cueName == nullptr) {
        return;
    }
    if (HasGameThread() && !IsGameThread()) {
        RunOnGameThread([cue = std::string(cueName), value] {
            if (CSoundSystem* system = GetSoundSystem()) {
                system->SetGroupCloseOnFadeOut(cue.c_str(), value);
            }
        });
        return;
    }
    if (CSoundSystem* system = GetSoundSystem()) {
        system->SetGroupCloseOnFadeOut(cueName, value);
    }
}

void CShellPresentation::ShakeCamera(float durationSeconds, float strength, float delaySeconds, int32_t worldMap)
{
    StartCameraShake(durationSeconds, strength, delaySeconds, worldMap);
}

bool CShellPresentation::HasWorldMapView() const
{
    return CurrentMainMapView != nullptr;
}

// worldMap 0 means the battle map and any other value the world map. When the chosen view does not
// exist the call is dropped; it does not fall back to the other map.
void CShellPresentation::SetMapViewCameraShake(int32_t worldMap, int32_t on, float strength)
{
    if (worldMap == 0) {
        if (CTacticalMapViewWindow* view = CurrentTacticalMapView) {
            view->StartCameraShake(on, strength);
        }
        return;
    }
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->StartCameraShake(on, strength);
    }
}

void CShellPresentation::CentreMainMapView(int32_t x, int32_t y)
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->CenterOnTile(x, y, 1, 1);
    }
}

bool CShellPresentation::IsMainMapViewShown() const
{
    const CMainMapViewWindow* view = CurrentMainMapView;
    return view != nullptr && !view->IsHidden(true);
}

// Asked of the class and not of the current view, so this method needs no view of its own to make
// the call.
bool CShellPresentation::IsObjectOnScreen(const CBasicGameObject* object) const
{
    return CMainMapViewWindow::IsObjectOnScreen(object);
}

// Passes on the chosen view's own result as an integer. MAP_VIEW_MISSING is returned both for a
// view that does not exist and for an unknown view number, so the caller cannot tell those two
// apart.
int32_t CShellPresentation::FinishInitMapGfx(int32_t view)
{
    if (view == MAP_VIEW_TACTICAL) {
        CTacticalMapViewWindow* tactical = CurrentTacticalMapView;
        return tactical != nullptr ? int32_t(tactical->FinishInitMapGfx()) : MAP_VIEW_MISSING;
    }
    if (view == MAP_VIEW_EDITOR) {
        CMapEditorViewWindow* editor = CurrentMapEditorView;
        return editor != nullptr ? int32_t(editor->FinishInitMapGfx()) : MAP_VIEW_MISSING;
    }
    if (view != MAP_VIEW_WORLD) {
        return MAP_VIEW_MISSING;
    }
    CMainMapViewWindow* world = CurrentMainMapView;
    return world != nullptr ? int32_t(world->FinishInitMapGfx()) : MAP_VIEW_MISSING;
}

void CShellPresentation::PrepareMapEditorWindow()
{
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->ShowLoadingText();
    }
}

void CShellPresentation::PrepareMapEditorNewMap()
{
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->ReleaseEditorWorld();
    }
}

// The answer comes from calling LoadRequestedMap, the same call StartMapEditorMap makes, and not
// from reading a flag. Keep that in mind before asking more often, even though the method is
// const. Without an editor nothing is pending.
bool CShellPresentation::IsMapEditorWorkPending() const
{
    CMapEditorWnd* editor = g_pMapEditorWnd;
    return editor != nullptr && editor->LoadRequestedMap() != 0;
}

bool CShellPresentation::IsMapEditorWindowShown() const
{
    const CMapEditorWnd* editor = g_pMapEditorWnd;
    return editor != nullptr && !editor->IsHidden(true);
}

// The requested map is loaded before InitMap is called on it. The load's result is not looked at,
// so InitMap runs whatever it was.
void CShellPresentation::StartMapEditorMap()
{
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->LoadRequestedMap();
        editor->InitMap();
    }
}

void CShellPresentation::SetMapEditorGraphicsReady(int32_t ready)
{
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->SetMapReady(ready);
    }
}

bool CShellPresentation::HasTileEditorWindow() const
{
    return g_pTileEditorWnd != nullptr;
}

void CShellPresentation::StartTileEditor()
{
    CTileEditorWnd* editor = g_pTileEditorWnd;
    if (editor == nullptr) {
        return;
    }
    // Initialised once at most, and only when the window has its layout. The loading message below
    // is hidden in either case, so it does not stay up over an editor that was ready before.
    if (!editor->IsInitialized() && editor->HasLayout()) {
        editor->Initialize();
    }
    editor->HideLoadingMessage();
}

// While the battle screen is shown the selection belongs to the battle map alone: if that map's
// graphics are not ready the call is dropped, and the world map's selection stays untouched.
// keepSelection counts only on the world map, and force has no effect on either.
void CShellPresentation::SelectObjectOnMap(CBasicGameObject* object, int32_t centre, int32_t /*force*/,
                                           int32_t keepSelection)
{
    if (IsTacticalScreenShown()) {
        CTacticalMapViewWindow* tactical = CurrentTacticalMapView;
        if (tactical != nullptr && tactical->IsMapGfxInitialized()) {
            tactical->OnObjectSelected(object, centre, 0);
        }
        return;
    }
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        return;
    }
    view->SelectObject(object, centre, keepSelection, 0);
}

// Returns 1 when a map view was told and 0 when there was no unit or no usable view; 1 does not
// say that the unit had been selected. In a battle the unit is reported to the view as removed,
// while the world map only deselects it. removeFromList has no effect.
int32_t CShellPresentation::DeselectObjectOnMap(CBasicGameObject* unit, int32_t /*removeFromList*/)
{
    if (unit == nullptr) {
        return 0;
    }
    if (IsTacticalScreenShown()) {
        CTacticalMapViewWindow* tactical = CurrentTacticalMapView;
        if (tactical == nullptr || !tactical->IsMapGfxInitialized()) {
            return 0;
        }
        tactical->OnObjectRemoved(unit);
        return 1;
    }
    CMainMapViewWindow* view = CurrentMainMapView;
    if (view == nullptr) {
        return 0;
    }
    view->DeselectObject(unit);
    return 1;
}

void CShellPresentation::ClearSelection()
{
    // The battle's selection is the tactical map's: the world map's panels
    // stay as the player left them.
    if (IsTacticalScreenShown()) {
        if (CTacticalWnd* screen = GetTacticalScreen()) {
            screen->ClearActionUnit();
        }
        return;
    }
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->ClearSelection();
    }
}

void CShellPresentation::MarkUnitListEntry(CBasicGameObject* unit)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->SelectUnitListRow(unit);
    }
}

// Takes the unit out of the three places in the main window that can show it: the unit list, the
// selection and the empire tree. The selection is touched only when the caller says the unit was
// selected.
void CShellPresentation::OnLocalUnitGoing(CBasicGameObject* unit, int32_t selected)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr || unit == nullptr) {
        return;
    }
    window->DropUnitListRow(unit);
    // Still marked selected on the map while it goes: the window lets go of
    // it now rather than show a unit out of play (its portrait turns back
    // to the crest).
    if (selected != 0) {
        window->ClearSelectionIf(unit);
    }
    // The list and the selection accept any game object, but the empire tree takes a CUnit, so an
    // object of another type skips this step.
    if (auto* goingUnit = dynamic_cast<CUnit*>(unit)) {
        window->RemoveEmpireTreeUnit(goingUnit);
    }
}

void CShellPresentation::OnLocalCityGoing(CCity* city)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr || city == nullptr) {
        return;
    }
    // The selection is compared with the city's hub improvement, not with the city itself. Attach
    // takes over the reference that GetCityHub hands out instead of adding one, so it is released
    // when the function ends.
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    if (hub) {
        window->ClearSelectionIf(hub.Get());
    }
    window->RemoveEmpireTreeCity(city);
}

void CShellPresentation::OnLocalUnitAdded(CBasicGameObject* unit)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window != nullptr && unit != nullptr) {
        window->RefreshUnitList();
        if (auto* addedUnit = dynamic_cast<CUnit*>(unit)) {
            window->AddEmpireTreeUnit(addedUnit, 1);
        }
    }
}

// Adds an entry for the local player only; another player's index is ignored without a message.
// What objectId means depends on kind: a unit id, a city id, an active quest's id or a wildlands
// key. The text argument is not used.
void CShellPresentation::AddEmpireTreeEntry(int32_t playerIndex, int32_t kind, int32_t objectId, const char* /*text*/)
{
    CMainGameWnd* window = GetMainGameWnd();
    CWorld* world = GetWorld();
    if (window == nullptr || world == nullptr || playerIndex != world->LocalPlayerIndex) {
        return;
    }
    // Stays false when the lookup fails and also for a kind the switch does not know, so both
    // cases end in the warning below.
    bool found = false;
    switch (kind) {
    case EMPIRE_TREE_UNIT: {
        SmartPtr<CUnit> unit;
        unit.Attach(world->GetUnitByID(objectId));
        found = unit.Get() != nullptr;
        if (found) {
            window->AddEmpireTreeUnit(unit.Get(), 1);
        }
        break;
    }
    case EMPIRE_TREE_CITY: {
        SmartPtr<CCity> city;
        city.Attach(world->GetCityByID(objectId));
        found = city.Get() != nullptr;
        if (found) {
            window->AddEmpireTreeCity(city.Get(), 1);
        }
        break;
    }
    // The quest is looked up in the local player's own quest manager, and any link of the chain
    // may be null. Unlike the unit and the city above, the quest is a plain pointer with no
    // reference held here.
    case EMPIRE_TREE_QUEST: {
        const CPlayer* local = world->GetLocalPlayer();
        CQuestManager* quests = local != nullptr ? local->GetQuestManager() : nullptr;
        CQuestData* quest = quests != nullptr ? quests->FindActiveQuest(objectId) : nullptr;
        found = quest != nullptr;
        if (found) {
            window->AddEmpireTreeQuest(quest, 1);
        }
        break;
    }
    case EMPIRE_TREE_WILDLANDS: {
        CWildlandsInstance* area = world->FindWildlandsTileObjectByKey(objectId);
        found = area != nullptr;
        if (found) {
            window->AddEmpireTreeWildlands(area, 1);
        }
        break;
    }
    default:
        break;
    }
    if (!found) {
        EchoDebugMessage("WARNING: empire tree: no object of kind %d with id %d; no entry added", kind, objectId);
    }
}

// Brings an existing quest card up to date or removes it once it is no longer valid. A quest
// without a card gets none here; adding one is AddEmpireTreeEntry's work.
void CShellPresentation::UpdateQuestInEmpireTree(int32_t playerIndex, int32_t instance)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr || playerIndex != GetLocalPlayerIndex()) {
        return;
    }
    if (CEmpireTreeLargeEntryWnd* card = window->FindEmpireTreeQuestByInstance(instance)) {
        if (card->IsValid()) {
            card->Refresh();
        } else {
            // The card must not be used after this call. The layout follows the removal so that
            // the remaining entries are placed without it.
            window->RemoveEmpireTreeEntry(card);
            window->RelayoutEmpireTree();
        }
    }
}

void CShellPresentation::OnWildlandsAreaCleared(int32_t areaID)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RemoveEmpireTreeWildlands(areaID);
        window->RelayoutEmpireTree();
    }
}

// A city takes precedence over an army: with both a city and a leader given, the unit is entered
// under the city only. With neither, nothing is added.
void CShellPresentation::OnLocalUnitJoined(CUnit* unit, CUnit* armyLeader, CCity* city)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window == nullptr || unit == nullptr) {
        return;
    }
    if (city != nullptr) {
        window->AddEmpireTreeCityUnit(unit, city, 1);
    } else if (armyLeader != nullptr) {
        window->AddEmpireTreeArmyMember(unit, armyLeader);
    }
}

// World and local player are checked before anything is cleared; otherwise the tree could be
// emptied with nobody to fill it again.
void CShellPresentation::RebuildEmpireTree()
{
    CMainGameWnd* window = GetMainGameWnd();
    const CWorld* world = GetWorld();
    if (window == nullptr || world == nullptr || world->GetLocalPlayer() == nullptr) {
        return;
    }
    window->ClearEmpireTree();
    window->InitializeEmpireTree();
}

void CShellPresentation::AddCityToLocalScreens(CCity* city)
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->AddEmpireTreeCity(city, 1);
    }
}

// Tells the listeners at once, on the caller's thread, and then queues the update of the unit
// details and trade windows for the game thread. The object is held by the request, so it still
// exists when that runs.
void CShellPresentation::RequestObjectPanelRefresh(CBasicGameObject* object, int32_t section)
{
    NotifyObjectChanged(object, section, 1);
    // A unit's items changed: the details screen showing it follows.
    if (object != nullptr) {
        SmartPtr<CBasicGameObject> held(object);
        RunOnGameThread([held, section] {
            const CUnitDetailsWnd* details = GetUnitDetailsWnd();
            // Both sides are compared as CBasicGameObject pointers. The held object is never null
            // here, so a details screen without a unit cannot match. The section is not looked at:
            // a change to any section refreshes the screen that shows this unit.
            if (details != nullptr && held.Get() == static_cast<CBasicGameObject*>(details->GetUnit())) {
                RefreshUnitDetailsIfShown(1);
            }
            // The trade window follows its sides' units: section 1 the
            // stats, 4 the items, 0 (the equipment) all three.
            if (const auto* unit = dynamic_cast<const CUnit*>(held.Get())) {
                // Section 4 refreshes the items alone, section 1 the stats alone, and section 0
                // passes all three tests and so refreshes items, stats and figure. Any other
                // section leaves the trade window as it is.
                if (section == 0 || section == 4) {
                    // The list is made again (1) but the item panel keeps its contents (0).
                    NotifyTradeWndUnitItemsChanged(unit, 1, 0);
                }
                if (section == 0 || section == 1) {
                    NotifyTradeWndUnitStatsChanged(unit);
                }
                if (section == 0) {
                    NotifyTradeWndUnitAppearanceChanged(unit);
                }
            }
        });
    }
}

void CShellPresentation::RequestTrainUnitWindowRefresh()
{
    RunOnGameThread([] { RefreshTrainUnitWindowIfShown(); });
}

void CShellPresentation::ApplyObjectPanelChanges(CBasicGameObject* object, const std::vector<int32_t>& kinds)
{
    if (object == nullptr) {
        return;
    }
    // A computer player's turn records changes too; the window is the game
    // thread's, so the object is held until that thread applies them.
    SmartPtr<CBasicGameObject> held(object);
    // The kinds are captured by copy, since the caller's vector may be gone before the request
    // runs. The window is looked up inside the request, so it is only touched on the game thread.
    RunOnGameThread([held, kinds] {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->RefreshSelection(held.Get(), kinds);
        }
    });
}

void CShellPresentation::RefreshBuildListIfShown()
{
    ::RefreshBuildListIfShown();
}

void CShellPresentation::RefreshSelectionPanels()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RefreshSelectedKind(window->GetCurrentContextKind());
    }
}

// 0 is also the answer when there is no world map view; HasWorldMapView tells the two cases apart.
float CShellPresentation::GetMainMapZoomFraction() const
{
    const CMainMapViewWindow* view = CurrentMainMapView;
    return view != nullptr ? view->GetZoomFraction() : 0.0f;
}

void CShellPresentation::RevealResourceHoards(CDataDefObject* resourceType)
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->RevealResourceHoardsOfType(resourceType);
    }
}

// Outside a running game the item is dropped, not kept for later.
void CShellPresentation::ShowReportItem(CReportItem* item, int32_t showNow)
{
    CMainGameWnd* window = GetMainGameWnd();
    if (window != nullptr && GetShellGameContext().IsGameInProgress()) {
        window->AddNotice(item, showNow);
        // A notice not shown at once marks the world: the list is finished
        // once the turn's end is over (ApplyDeferredPanelUpdates).
        if (showNow == 0) {
            SetWorldValue(1);
        }
    }
}

void CShellPresentation::RemoveTileReports(int32_t x, int32_t y, int32_t category)
{
    RunOnGameThread([x, y, category] {
        if (CMainGameWnd* window = GetMainGameWnd()) {
            window->RemoveNoticesAtTile(x, y, category, 1);
        }
    });
}

// The subject is handed on as the notice's picture; the notice rebuilds the list and starts
// unexpanded.
void CShellPresentation::ShowTextReportItem(const char* text, const char* subject)
{
    PostTextNotice(text, subject, 1, 0);
}

void CShellPresentation::ShowExplorationEndedNotice(CBasicGameObject* unit)
{
    if (unit == nullptr) {
        return;
    }
    // The text from the game's data is used when there is one. With the fallback, a unit named
    // Scout gives "Scout has nothing left to explore."
    const char* format = FindGameText("ReportItem", "ExplorationEnded");
    const char* fallback = "%s has nothing left to explore.";
    const std::string text = FormatScreenText("CShellPresentation: ExplorationEnded",
                                              format != nullptr ? format : fallback, fallback,
                                              {SFormatArg::Text(unit->GetName().c_str())});
    PostTextNotice(text.c_str(), "", 1, 1);
}

// Counterpart of ShowReportItem's deferred case: the list is built once for all the notices added
// meanwhile, and then the mark is cleared. The mark is cleared without a main window too, so it
// cannot stay set for want of a screen.
void CShellPresentation::FinishNoticesList()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RebuildNoticeList();
    }
    SetWorldValue(0);
}

void CShellPresentation::SetWorldLightOverride(const SWorldLightOverride& light)
{
    if (CMainMapViewWindow* view = CurrentMainMapView) {
        view->ApplyWorldLightOverride(light);
    }
}

// With the HUD option off the banners are hidden whatever else holds. Otherwise a world map view
// is required for a true result: a main window with a hidden HUD but no such view still gives
// false.
bool CShellPresentation::AreCityBannersHidden() const
{
    // The tour over the player's land and a hidden HUD show the map alone.
    const CMainMapViewWindow* view = CurrentMainMapView;
    const CMainGameWnd* screen = GetMainGameWnd();
    // The "DisplayHUD" option switches the banners off as well.
    return !IsHUDDisplayed() ||
           (view != nullptr && (view->IsAutoPanMode() || (screen != nullptr && screen->IsHUDHidden())));
}

int32_t CShellPresentation::UpdateHUDTextureForCity(int32_t cityId)
{
    return CHUDManager::UpdateHUDTextureForCity(cityId);
}

void CShellPresentation::RemoveCityHUD(int32_t cityId)
{
    CHUDManager::RemoveCityHUD(cityId);
}

void CShellPresentation::InitializeHUD()
{
    CHUDManager::Initialize();
}

int32_t CShellPresentation::UpdateHPHUDTextureForUnit(int32_t objectId)
{
    return CHUDManager::UpdateHPHUDTextureForUnit(objectId);
}

// ---- Quick battle processes ----

namespace
{
// Atomic because the setter may run on a different thread from the queued battle request. The
// request reads it when it runs, so a change made in between applies to battles already asked for.
std::atomic<bool> g_InstantQuickBattles{false};
} // namespace

void SetInstantQuickBattles(bool instant)
{
    g_InstantQuickBattles.store(instant);
}

bool AreQuickBattlesInstant()
{
    return g_InstantQuickBattles.load();
}

// Results are the one thing required; null units are held and passed on as they are. The request
// ends in one of three ways: the battle is animated, its results are applied at once, or it is
// dropped because its world has ended.
void CShellPresentation::StartQuickBattleAnimation(CUnit* attacker, CUnit* defender, CBattleResults* results)
{
    if (results == nullptr) {
        return;
    }
    // Held until the request has run, wherever it was made.
    SmartPtr<CUnit> heldAttacker(attacker);
    SmartPtr<CUnit> heldDefender(defender);
    SmartPtr<CBattleResults> heldResults(results);
    // Taken when the battle is asked for and compared when the request runs. If the count was 3
    // here and a world ends before the request's turn, it reads 4 then and the battle is dropped.
    const uint32_t world = GetEndedWorldCount();
    RunOnGameThread([heldAttacker, heldDefender, heldResults, world] {
        CUnit* attackerUnit = heldAttacker.Get();
        CUnit* defenderUnit = heldDefender.Get();
        // Asked for on another thread by a world that has ended since: its
        // results must not reach the next one.
        if (world != GetEndedWorldCount()) {
            DebugMessage("A quick battle of an ended world was dropped unapplied");
            return;
        }
        // The order matters: with instant battles on, the animation is never started. A result of
        // 0 from the start means no animation is running, so the results are applied here; after
        // any other result they must not be, as they would then count twice.
        if (g_InstantQuickBattles.load() ||
            ::StartQuickBattleAnimation(attackerUnit, defenderUnit, heldResults.Get()) == 0) {
            // A battle that cannot be acted out is still applied.
            CompleteQuickBattle(attackerUnit, defenderUnit, heldResults.Get());
        }
    });
}

// The generator lives on the game thread: a portrait asked for elsewhere (a
// computer player's notice) gets no name, and the screen that shows it asks
// again.
int CShellPresentation::GeneratePortraitIfNeeded(CUnit* unit, std::string& name, int force)
{
    // Returns 0 and leaves name as the caller passed it.
    if (HasGameThread() && !IsGameThread()) {
        return 0;
    }
    return ::GeneratePortraitIfNeeded(unit, name, force);
}

int CShellPresentation::GeneratePortraitForUnitType(CUnitType* type, int32_t owner, int champion,
                                                    std::string& name)
{
    if (HasGameThread() && !IsGameThread()) {
        return 0;
    }
    return ::GeneratePortraitForUnitType(type, owner, champion, name);
}

// Queued so that the generator is set up on the thread that uses it, even when preparation is
// asked for from elsewhere.
void CShellPresentation::PreparePortraitGenerator()
{
    RunOnGameThread([] { InitializePortraitGenerator(); });
}

// Reads the context's world-running state. ShowReportItem asks the context's own IsGameInProgress,
// which is a different query despite the shared name.
bool CShellGameEndShell::IsGameInProgress() const
{
    return GetShellGameContext().IsWorldRunning();
}

void CShellGameEndShell::SetGameInProgress(int32_t inProgress)
{
    // Any non-zero value is stored as 1. The state is set before the computer players' thread is
    // woken, so that the thread finds the new value when it looks.
    GetShellGameContext().SetWorldRunning(inProgress != 0 ? 1 : 0);
    if (const CWorld* world = GetWorld(); world != nullptr && world->AIThread != nullptr) {
        world->AIThread->Wake();
    }
}

void CShellGameEndShell::PlayFullScreenMovie(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        return;
    }
    // Without a popup manager there is no queue to wait in, so the movie is played directly.
    if (GetOrvanePopupManager() == nullptr) {
        ::PlayFullScreenMovie(path);
        return;
    }
    // Behind the popups queued before it.
    SmartPtr<CMessageData> message(new CMessageData());
    message->SetMessageText(path);
    QueueGamePopup(POPUP_FULL_SCREEN_MOVIE, message.Get(), false);
}

void CShellGameEndShell::ShowGameOverWindow(int32_t outcome, int32_t localPlayerIndex)
{
    // Behind the outcome's movie, queued just before.
    SmartPtr<CMessageData> request(new (std::nothrow) CGameOverWndMessageData(outcome, localPlayerIndex));
    // The allocation returns null instead of throwing, so a shortage of memory costs the end-game
    // screen and leaves a line in the log, but does not break off the end of the game.
    if (!request) {
        EchoDebugMessage("ERROR: ShowGameOverWindow: out of memory, the end-game screen is not shown");
        return;
    }
    QueueGamePopup(POPUP_GAME_OVER, request.Get(), false);
}

void CShellGameEndShell::AwardGameResultAchievements(int32_t resultCode)
{
    if (const CWorld* world = GetWorld()) {
        AwardGameEndAchievements(world->GetLocalPlayer(), resultCode);
    }
}

// Ends the turn as if the player had pressed the button. It does nothing for a missing or defeated
// local player or when the turn has already ended, so a repeated call does not end a second one.
void CShellGameEndShell::EndLocalTurnFromMainWindow()
{
    const CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (!IsLivingPlayer(local) || local->IsTurnEnded() != 0) {
        return;
    }
    // The main game screen's turn button, which also resets its glow and
    // timer; the developer programs have no such screen.
    if (CMainGameWnd* window = GetMainGameWnd()) {
        // The window belongs to the game thread, so a call from another thread is queued. Without
        // a shell there is no thread to ask about, and the turn is ended directly.
        if (GetBasicGameShell() != nullptr && !GetBasicGameShell()->IsGameThread()) {
            window->QueueEndTurn(1);
        } else {
            window->EndTurn();
        }
        return;
    }
    // With no main window to do it, the click and the request for the new turn are made here.
    PlayNamedSoundFlagged("click_equip");
    local->RequestNewTurn();
}

void CShellGameEndShell::SetMapCursor(const char* imageName)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || imageName == nullptr || imageName[0] == '\0') {
        return;
    }
    // Made again only when the image changes: a new cursor restarts its
    // animation and sends its image to the device.
    if (strcasecmp(drawManager->GetMouseCursorImage().c_str(), imageName) == 0) {
        return;
    }
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the cursor is made with no window and as for windowed mode.
    drawManager->CreateMouseCursor(shell != nullptr ? shell->GetWindow() : nullptr,
                                   shell != nullptr && shell->IsFullScreen(), MAP_CURSOR_FOLDER, imageName);
}

// Queued at the end and without a payload, so it suits only popup kinds that can open without one.
void CShellGameEndShell::QueuePopup(int32_t popupId)
{
    QueueGamePopup(popupId, nullptr, false);
}

void CShellGameEndShell::RefreshMainGameWindowForTurn()
{
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->RefreshForTurnStart();
    }
}

void CShellGameEndShell::AdvanceLoadingScreen(int32_t steps)
{
    CLoadingWnd::AdvanceProgress(steps);
}

void CShellGameEndShell::PumpMessages()
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->PumpMessages();
    }
}

// Passes the two objects to the rules, which reach the screens through them from then on.
void InstallShellPresentation()
{
    SetGamePresentation(&g_ShellPresentation);
    SetGameEndShell(&g_ShellGameEndShell);
}

// Undoes the installation in reverse order. Null is registered in place of each object, so later
// requests from the rules no longer reach the windows.
void RemoveShellPresentation()
{
    SetGameEndShell(nullptr);
    SetGamePresentation(nullptr);
}
