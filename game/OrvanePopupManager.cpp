#include "game/OrvanePopupManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/ToolTipManager.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/OrvaneShell.h"
#include "game/PopupEvents.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/TutorialPopupWnd.h"
#include "game/Shell/FullScreenMovie.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/SetupScreens.h"
#include "game/Shell/ShellSound.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/World.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/processes/StartUpTileEditorProcess.h"
#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace
{
COrvanePopupManager* g_Manager = nullptr;

// What a kind's window is handed.
enum EMessage : uint8_t
{
    MESSAGE_NONE,
    MESSAGE_YES,      // when the request carries one
    MESSAGE_ALWAYS,   // even a null one
};

// Steps before the window shows.
enum EBefore : uint16_t
{
    BEFORE_HIDE_ALL = 1 << 0,
    BEFORE_HIDE_ALL_FLAG = 1 << 1,      // only with the keep-windows flag set: cleared, they are hidden already
    BEFORE_HIDE_ALL_BUT_BG = 1 << 2,
    BEFORE_BACKGROUND = 1 << 3,
    BEFORE_BACKGROUND_FRONT = 1 << 4,
    BEFORE_ONLY_WHEN_HIDDEN = 1 << 5,   // the steps run only while the window is hidden
    BEFORE_AFTER_MESSAGE = 1 << 6,      // the steps run once the message was handed
    BEFORE_WAIT_AUTO_TURN = 1 << 7,     // the request waits while auto-turn runs
};

// Steps after the window shows.
enum EAfter : uint16_t
{
    AFTER_HIDE_TITLE = 1 << 0,
    AFTER_PAGE_TURN = 1 << 1,
    AFTER_TUTORIAL = 1 << 2,            // the row's text names the tutorial
    AFTER_SUB_WINDOW_MUSIC = 1 << 3,    // the row's text names the cue
    AFTER_TILE_EDITOR = 1 << 4,
};

enum EResult : uint8_t
{
    RESULT_DROP,     // no action: the request is removed
    RESULT_POPUP,    // current until its window hides
    RESULT_SCREEN,   // off the queue at once
    RESULT_OWN,      // steps of its own
};

struct SKindRow
{
    const char* window;
    uint8_t message;
    uint16_t before;
    uint16_t after;
    const char* text;
    uint8_t result;
};

constexpr uint16_t HIDE_FLAG = BEFORE_HIDE_ALL_FLAG;
constexpr SKindRow DROP = {nullptr, MESSAGE_NONE, 0, 0, nullptr, RESULT_DROP};

constexpr SKindRow Popup(const char* window, uint8_t message = MESSAGE_YES, uint16_t before = 0, uint16_t after = 0,
                         const char* text = nullptr)
{
    return {window, message, before, after, text, RESULT_POPUP};
}

constexpr SKindRow Screen(const char* window, uint8_t message = MESSAGE_NONE, uint16_t before = 0, uint16_t after = 0)
{
    return {window, message, before, after, nullptr, RESULT_SCREEN};
}

constexpr SKindRow Own(const char* window, uint8_t message = MESSAGE_NONE)
{
    return {window, message, 0, 0, nullptr, RESULT_OWN};
}

// One row a kind, 0 to 83.
constexpr SKindRow KIND_TABLE[COrvanePopupManager::KIND_COUNT] = {
    /* 0 */ Popup("CLoadingWnd", MESSAGE_NONE, BEFORE_HIDE_ALL | BEFORE_BACKGROUND),
    /* 1 */ Screen("CWorldSetupWnd", MESSAGE_NONE, 0, AFTER_HIDE_TITLE),
    /* 2 */ Screen("COpponentSetupWnd", MESSAGE_NONE, 0, AFTER_HIDE_TITLE),
    /* 3 */ Screen("CTitleWnd", MESSAGE_NONE, BEFORE_HIDE_ALL_BUT_BG | BEFORE_BACKGROUND_FRONT),
    /* 4 */ Screen("CCreditsWnd", MESSAGE_NONE, BEFORE_HIDE_ALL_BUT_BG | BEFORE_BACKGROUND_FRONT),
    /* 5 */ DROP,
    /* 6 */ Screen("CChooseSovereignWnd", MESSAGE_ALWAYS, HIDE_FLAG),
    /* 7 */ Screen("CCreateSovereignWnd", MESSAGE_ALWAYS, HIDE_FLAG),
    /* 8 */ Screen("CChooseOpponentWnd", MESSAGE_ALWAYS, HIDE_FLAG),
    /* 9 */ Popup("CColorPickerWnd", MESSAGE_NONE),
    /* 10 */ DROP,
    /* 11 */ Popup("COptionsWnd", MESSAGE_YES, BEFORE_ONLY_WHEN_HIDDEN | HIDE_FLAG | BEFORE_BACKGROUND),
    /* 12 */ Popup("CWorkshopWnd", MESSAGE_NONE, HIDE_FLAG | BEFORE_BACKGROUND),
    /* 13 */ Screen("CGameLobbyWnd", MESSAGE_NONE, HIDE_FLAG),
    /* 14 */ Screen("CMultiplayerGameListWnd", MESSAGE_NONE, HIDE_FLAG),
    /* 15 */ Own("CMultiplayerClient"),
    /* 16 */ Popup("CPasswordDialogWnd", MESSAGE_ALWAYS),
    /* 17 */ Own("CCustomizeFactionWnd"),
    /* 18 */ DROP,
    /* 19 */ Popup("CLoadWnd"),
    /* 20 */ Screen("CCampaignManagementWnd", MESSAGE_NONE, HIDE_FLAG),
    /* 21 */ Own("CBGBinkWnd"),
    /* 22 */ Own("classBinkWin"),
    /* 23 */ Screen("CMapEditorWnd", MESSAGE_NONE, BEFORE_HIDE_ALL),
    /* 24 */ Popup("CMapEditorSaveStampWnd"),
    /* 25 */ Popup("CMapEditorNewMapWnd"),
    /* 26 */ Popup("CMapEditorNewTriggerWnd"),
    /* 27 */ Popup("CMapEditorNewResultWnd"),
    /* 28 */ Popup("CMapEditorNewRestrictionWnd"),
    /* 29 */ Popup("CMapEditorTriggerDetailsWnd"),
    /* 30 */ Popup("CMapEditorSaveMapWnd"),
    /* 31 */ Popup("CMapEditorOptionsWnd"),
    /* 32 */ Screen("CTileEditorWnd", MESSAGE_NONE, BEFORE_HIDE_ALL, AFTER_TILE_EDITOR),
    /* 33 */ Popup("CTileEditorOptionsWnd"),
    /* 34 */ Screen("CParticleEditorWnd", MESSAGE_YES, HIDE_FLAG | BEFORE_AFTER_MESSAGE),
    /* 35 */ Popup("CAIMessageWnd"),
    /* 36 */ Popup("CArmyUnitListWnd"),
    /* 37 */ Popup("CBattleInitiationWnd"),
    /* 38 */ Popup("CBattleResolutionWnd"),
    /* 39 */ DROP,
    /* 40 */ Popup("CBuyPopupWnd"),
    /* 41 */ Popup("CCityDetailsWnd"),
    /* 42 */ Popup("CCityLevelUpWnd"),
    /* 43 */ Popup("CConversationPopupWnd", MESSAGE_YES, BEFORE_WAIT_AUTO_TURN),
    /* 44 */ Popup("CCutSceneWnd"),
    /* 45 */ Popup("CMiniCutsceneWnd"),
    /* 46 */ Popup("CDecreeWnd"),
    /* 47 */ Popup("CDiplomacyWnd", MESSAGE_YES, BEFORE_HIDE_ALL),
    /* 48 */ Popup("CGameOverWnd", MESSAGE_YES, BEFORE_BACKGROUND | BEFORE_AFTER_MESSAGE),
    /* 49 */ Popup("CGenericMultiChoiceListWnd"),
    /* 50 */ Own("CKingdomWnd", MESSAGE_YES),
    /* 51 */ Popup("CLevelUpWnd", MESSAGE_YES, 0, AFTER_TUTORIAL, "UI_FIRST_UNIT_LEVELUP"),
    /* 52 */ Popup("CLightingWnd", MESSAGE_NONE),
    /* 53 */ Own("CLoreBookPopupWnd"),
    /* 54 */ Popup("CStoryBookWnd", MESSAGE_YES, 0, AFTER_PAGE_TURN),
    /* 55 */ Own("CIntroBookWnd"),
    /* 56 */ Popup("CHelpWnd", MESSAGE_YES, 0, AFTER_PAGE_TURN),
    /* 57 */ Popup("CSpellBookPopupWnd", MESSAGE_YES, 0, AFTER_PAGE_TURN),
    /* 58 */ Screen("CMainActionsPopupWnd", MESSAGE_YES),
    /* 59 */ Own("CMainGameWnd"),
    /* 60 */ Popup("CMainWndUnitListWnd"),
    /* 61 */ Popup("CMessageBoxWnd"),
    // A three-button box has no safe answer (Leave would quit a network
    // game): it waits until automatic turns stop.
    /* 62 */ Popup("CMessageBox3ButtonWnd", MESSAGE_YES, BEFORE_WAIT_AUTO_TURN),
    /* 63 */ Popup("CMessageBoxNameWnd"),
    /* 64 */ Popup("CInjuryMessageBoxWnd"),
    /* 65 */ DROP,
    /* 66 */ Popup("CResearchLevelUpWnd", MESSAGE_YES, 0, AFTER_SUB_WINDOW_MUSIC, "NewResearch"),
    /* 67 */ Popup("COutpostUpgradeWnd"),
    /* 68 */ Popup("CQuestPopupWnd"),
    /* 69 */ Popup("CRecruitWnd"),
    /* 70 */ Own("CTacticalWnd", MESSAGE_YES),
    /* 71 */ DROP,
    /* 72 */ Popup("CTradeEquipmentWnd", MESSAGE_YES, 0, AFTER_TUTORIAL, "UI_FIRSTUNHIDE_TRADEEQUIPMENTWND"),
    /* 73 */ Popup("CTradeProposalWnd", MESSAGE_YES, BEFORE_WAIT_AUTO_TURN),
    /* 74 */ Screen("CTrainUnitWnd", MESSAGE_YES),
    /* 75 */ Popup("CTrophyWnd"),
    /* 76 */ DROP,
    /* 77 */ Popup("CUnitDetailsWnd", MESSAGE_YES, 0, AFTER_TUTORIAL, "UI_FIRSTUNHIDE_UNITEQUIPMENT"),
    /* 78 */ Own("CTutorialPopupWnd"),
    /* 79 */ Popup("CCampaignScrollPopupWnd"),
    /* 80 */ Popup("CCampaignObjectivesPopupWnd", MESSAGE_YES, 0, AFTER_PAGE_TURN),
    /* 81 */ Popup("CCampaignDetailsWnd"),
    /* 82 */ Screen("PostToFacebookWnd"),
    /* 83 */ Screen("FacebookPopupWnd"),
};

// The kinds that may open over a showing popup.
constexpr int32_t OVER_KINDS[] = {78, 19, 11, 52, 82};

constexpr const char* BACKGROUND_WINDOW = "CBGBinkWnd";
constexpr const char* MAIN_GAME_WINDOW = "CMainGameWnd";
constexpr const char* KINGDOM_CONTAINER = "Kindgom_Screen_Container";
// The kingdom window covers the main game window on a screen this much
// taller than its container at most.
constexpr int32_t KINGDOM_COVER_MARGIN = 23;
// The kingdom window's sub-windows, in the order they are tested.
constexpr const char* KINGDOM_SUB_WINDOWS[] = {"CResearchSubWnd",     "CUnitDesignsSubWnd", "CRelationsSubWnd",
                                               "CKingdomReportSubWnd", "CFamilyTreeSubWnd", "CKingdomLedgerSubWnd"};
// The frame rate a movie popup opens its movie with.
constexpr uint32_t MOVIE_FRAME_RATE = 30;
constexpr int32_t MOVIE_POPUP_KIND = 22;
constexpr int32_t MESSAGE_BOX_POPUP_KIND = 61;

bool IsAutoTurnOn()
{
    const CWorld* world = GetWorld();
    return world != nullptr && world->IsAutoTurnEnabled() != 0;
}

bool IsShown(const MWin* window)
{
    return window != nullptr && !MWin::IsHidden(window, false);
}

// The game is ready once a world runs (not while a saved game loads).
bool IsGameReady()
{
    return GetWorld() != nullptr && GetShellGameContext().IsWorldRunning();
}

bool IsQuickStart()
{
    const COrvaneShell* shell = GetOrvaneShell();
    return shell != nullptr && shell->IsQuickStart() != 0;
}

// A window that is no edit-field window has no resources to wait for.
bool PollResources(MWin* window)
{
    auto* editField = dynamic_cast<classEditFieldWin*>(window);
    return editField == nullptr || editField->PollResources() != 0;
}

// Starts loading; false when the window's layout cannot be had at all, so
// that waiting would never end.
bool LoadResources(MWin* window)
{
    auto* editField = dynamic_cast<classEditFieldWin*>(window);
    if (editField == nullptr) {
        return true;
    }
    editField->LoadResources();
    return editField->HasLayout();
}

void HandMessage(MWin* window, const CPopupRequest& request, uint8_t message)
{
    auto* editField = dynamic_cast<classEditFieldWin*>(window);
    if (editField == nullptr || message == MESSAGE_NONE) {
        return;
    }
    if (message == MESSAGE_ALWAYS || request.GetMessageData() != nullptr) {
        editField->SetMessageData(request.GetMessageData());
    }
}

// A message box whose record has no safe answer for automatic turns: shown
// now it would be hidden unanswered at once, so it waits instead.
bool HasNoAutoTurnAnswer(const CPopupRequest& request)
{
    const auto* box = dynamic_cast<const CMessageBoxData*>(request.GetMessageData());
    return request.m_PopupId == MESSAGE_BOX_POPUP_KIND && box != nullptr && box->GetAutoTurnResult() < 0;
}

void BringToFrontAndShow(MWin* window)
{
    window->BringToFront(true);
    window->Show();
}

void PlayPageTurnSound()
{
    // Not the game's random stream: a sound must not change the game.
    static platform::CCrtRandomStream pages;
    char name[32];
    std::snprintf(name, sizeof(name), "TurnPage_%d", pages.Next() % 5 + 1);
    GetGamePresentation().PlaySound(name, 1, 0);
}
} // namespace

COrvanePopupManager::COrvanePopupManager(MWin* root) : m_Root(root)
{
    m_OverIds.assign(std::begin(OVER_KINDS), std::end(OVER_KINDS));
}

COrvanePopupManager::~COrvanePopupManager()
{
    if (g_Manager == this) {
        g_Manager = nullptr;
    }
}

const char* COrvanePopupManager::GetKindWindowName(int32_t kind)
{
    if (kind < 0 || kind >= KIND_COUNT || KIND_TABLE[kind].window == nullptr) {
        return "";
    }
    return KIND_TABLE[kind].window;
}

void COrvanePopupManager::QueueRequest(const CPopupRequest& request)
{
    const int32_t kind = request.m_PopupId;
    if (kind < 0 || kind >= KIND_COUNT) {
        // Nothing could ever open for it: it would only wait behind the others.
        DebugMessage("WARNING: COrvanePopupManager: popup kind %d is out of range; the request is dropped", kind);
        NotifyPopupEvent(EPopupEvent::Dropped, kind, "");
        return;
    }
    if (request.m_MayOpenOver != 0) {
        QueuePopupNext(request);
    } else {
        QueuePopup(request, false);
    }
    NotifyPopupEvent(EPopupEvent::Queued, request.m_PopupId, GetKindWindowName(request.m_PopupId));
}

void COrvanePopupManager::SetBattleHold(int32_t on, uint32_t nowMs)
{
    m_BattleHold = on != 0 ? 1 : 0;
    m_BattleHoldSinceMs = nowMs;
    m_Suspended = m_BattleHold;
}

int32_t COrvanePopupManager::ReleaseStaleBattleHold(uint32_t nowMs)
{
    // Unsigned: the tick count's wrap leaves the age right.
    if (m_BattleHold == 0 || nowMs - m_BattleHoldSinceMs < BATTLE_HOLD_TIMEOUT_MS) {
        return 0;
    }
    DebugMessage("WARNING: COrvanePopupManager: a battle held the popups for %u s without being fought; they open "
                 "again",
                 (nowMs - m_BattleHoldSinceMs) / 1000u);
    SetBattleHold(0, nowMs);
    return 1;
}

void COrvanePopupManager::Update()
{
    ReleaseStaleBattleHold(platform::GetTickCount());
    if (IsShown(FindPopupWindow("CLoadingWnd"))) {
        return;
    }
    // Without a main game window the chat dialog has nothing to hide behind.
    MWin* chat = FindPopupWindow("CChatDialogWnd");
    MWin* mainGame = FindPopupWindow(MAIN_GAME_WINDOW);
    if (IsShown(chat) && mainGame != nullptr && !IsShown(mainGame)) {
        chat->Hide(true);
    }
    const int32_t currentKind = GetCurrentPopupId();
    const bool hadCurrent = GetCurrentWindow() != nullptr;
    const int32_t overKind = GetOverPopupId();
    const bool hadOver = GetOverWindow() != nullptr;
    CPopupManager::Update();
    if (hadOver && GetOverWindow() == nullptr) {
        NotifyPopupEvent(EPopupEvent::Hidden, overKind, GetKindWindowName(overKind));
    }
    if (hadCurrent && GetCurrentWindow() == nullptr) {
        if (currentKind == MOVIE_POPUP_KIND) {
            RestoreMusicAfterMovie();
        }
        NotifyPopupEvent(EPopupEvent::Hidden, currentKind, GetKindWindowName(currentKind));
    }
}

void COrvanePopupManager::RemoveRequest(size_t index, bool dropped, int32_t kind)
{
    RemoveRequestAt(index);
    if (dropped) {
        NotifyPopupEvent(EPopupEvent::Dropped, kind, GetKindWindowName(kind));
    }
}

void COrvanePopupManager::DropMissingWindow(size_t index, int32_t kind, const char* what)
{
    // Waiting for a window that will never come would hold every later
    // popup behind it.
    if (m_WarnedKinds.insert(kind).second) {
        DebugMessage("WARNING: COrvanePopupManager: popup kind %d dropped: %s %s", kind, GetKindWindowName(kind),
                     what);
    }
    RemoveRequest(index, true, kind);
}

bool COrvanePopupManager::DropObsoleteRequest(size_t index)
{
    if (index >= GetQueueLength()) {
        return false;
    }
    const CPopupRequest& request = GetRequestAt(index);
    const CMessageData* data = request.GetMessageData();
    if (data == nullptr || data->IsObsolete() == 0) {
        return false;
    }
    const int32_t kind = request.m_PopupId;
    RemoveRequestAt(index);
    NotifyPopupEvent(EPopupEvent::DroppedObsolete, kind, GetKindWindowName(kind));
    return true;
}

void COrvanePopupManager::ShowPopup(size_t index)
{
    // What a record asks about may have gone while it waited (a unit
    // destroyed, an improvement demolished): such a record is not shown.
    // At the head the next request takes its turn at once; behind the
    // current popup the next one has to qualify on a later frame.
    while (DropObsoleteRequest(index)) {
        if (index > 0) {
            return;
        }
    }
    if (index >= GetQueueLength()) {
        return;
    }
    // A copy: the steps may remove the request from the queue.
    const CPopupRequest request = GetRequestAt(index);
    const int32_t kind = request.m_PopupId;
    CWorld* world = GetWorld();
    if (kind == 11 && world != nullptr && world->IsAutoTurnEnabled() != 0) {
        world->ToggleAutoTurn();
    }
    if (request.m_KeepWindows == 0) {
        HideTopLevelWindowsExcept(FindPopupWindow(BACKGROUND_WINDOW));
    }
    if (kind < 0 || kind >= KIND_COUNT) {
        DebugMessage("WARNING: COrvanePopupManager: popup kind %d is out of range; the request is dropped", kind);
        RemoveRequest(index, true, kind);
        return;
    }
    // A request behind the current popup that needs the same window waits
    // until that one is answered: opening it would replace what it shows.
    MWin* current = GetCurrentWindow();
    if (index > 0 && current != nullptr && FindPopupWindow(GetKindWindowName(kind)) == current) {
        return;
    }
    MWin* opened = nullptr;
    if (!RunOwnSteps(index, request, opened)) {
        opened = RunCommonAction(index, request);
    }
    if (opened == nullptr) {
        return;
    }
    // A card of what was under the pointer would stay over the popup until
    // the pointer moved: the popup covers what it describes.
    if (CToolTipManager* tips = GetToolTipManager()) {
        tips->HideToolTip();
    }
    SetCurrentPopup(opened, kind);
    NotifyPopupEvent(EPopupEvent::Opened, kind, GetKindWindowName(kind));
    if (IsAutoTurnOn()) {
        // Discarded: the next update drops the window and its request.
        opened->Hide(true);
    }
}

MWin* COrvanePopupManager::RunCommonAction(size_t index, const CPopupRequest& request)
{
    const int32_t kind = request.m_PopupId;
    const SKindRow& row = KIND_TABLE[kind];
    if (row.result == RESULT_DROP) {
        RemoveRequest(index, true, kind);
        return nullptr;
    }
    MWin* window = FindPopupWindow(row.window);
    if (window == nullptr) {
        DropMissingWindow(index, kind, "is not registered");
        return nullptr;
    }
    if (!PollResources(window)) {
        if (!LoadResources(window)) {
            DropMissingWindow(index, kind, "has no layout");
        }
        return nullptr;
    }
    if (IsAutoTurnOn() && ((row.before & BEFORE_WAIT_AUTO_TURN) != 0 || HasNoAutoTurnAnswer(request))) {
        return nullptr;
    }
    const bool runBefore = (row.before & BEFORE_ONLY_WHEN_HIDDEN) == 0 || MWin::IsHidden(window, false);
    auto before = [&]() {
        if (!runBefore) {
            return;
        }
        if ((row.before & BEFORE_HIDE_ALL) != 0 ||
            ((row.before & BEFORE_HIDE_ALL_FLAG) != 0 && request.m_KeepWindows != 0)) {
            HideAllTopLevelWindows();
        }
        if ((row.before & BEFORE_HIDE_ALL_BUT_BG) != 0) {
            HideTopLevelWindowsExcept(FindPopupWindow(BACKGROUND_WINDOW));
        }
        if ((row.before & (BEFORE_BACKGROUND | BEFORE_BACKGROUND_FRONT)) != 0) {
            ShowBackground((row.before & BEFORE_BACKGROUND_FRONT) != 0);
        }
    };
    if ((row.before & BEFORE_AFTER_MESSAGE) == 0) {
        before();
    }
    HandMessage(window, request, row.message);
    if ((row.before & BEFORE_AFTER_MESSAGE) != 0) {
        before();
    }
    BringToFrontAndShow(window);
    if ((row.after & AFTER_HIDE_TITLE) != 0) {
        if (MWin* title = FindPopupWindow("CTitleWnd")) {
            title->Hide(true);
        }
    }
    if ((row.after & AFTER_PAGE_TURN) != 0) {
        PlayPageTurnSound();
    }
    if ((row.after & AFTER_TUTORIAL) != 0) {
        OpenTutorialPage(row.text, -1, nullptr);
    }
    if ((row.after & AFTER_SUB_WINDOW_MUSIC) != 0) {
        if (CWorld* world = GetWorld()) {
            world->PlaySubWindowMusic(row.text, 1);
        }
    }
    if ((row.after & AFTER_TILE_EDITOR) != 0) {
        // The loading text over the hidden view until the start-up process
        // has the game data and hides it again.
        if (CTileEditorWnd* editor = g_pTileEditorWnd) {
            editor->ShowLoadingMessage();
            editor->RecalculateRects();
        }
        StartTileEditorProcess();
    }
    if (row.result == RESULT_POPUP) {
        return window;
    }
    RemoveRequest(index, false, kind);
    NotifyPopupEvent(EPopupEvent::Opened, kind, row.window);
    return nullptr;
}

bool COrvanePopupManager::RunOwnSteps(size_t index, const CPopupRequest& request, MWin*& opened)
{
    const int32_t kind = request.m_PopupId;
    const SKindRow& row = KIND_TABLE[kind];
    if (row.result != RESULT_OWN) {
        return false;
    }
    switch (kind) {
    case 15:
        // The start of multiplayer is the client's; the request leaves the
        // queue first, since the start queues the screens that follow.
        if (CMultiplayerClient* client = GetMultiplayerClient()) {
            RemoveRequest(index, false, kind);
            client->StartMultiplayer();
        } else {
            DropMissingWindow(index, kind, "does not exist");
        }
        return true;
    case 21:
        if (IsQuickStart() || IsFrontEndHeld()) {
            RemoveRequest(index, false, kind);
            return true;
        }
        break;
    case 22:
        PlayMovie(index, request, opened);
        return true;
    case 50:
        ShowKingdomWindow(index, request, opened);
        return true;
    case 59:
        if (FindPopupWindow(row.window) == nullptr) {
            // The developer programs have no main game window: the game
            // shows the world map view alone and only its music starts.
            if (IsGameReady()) {
                if (CWorld* world = GetWorld()) {
                    world->PlayMusicArrangement();
                }
                RemoveRequest(index, false, kind);
            }
            return true;
        }
        break;
    default:
        break;
    }
    MWin* window = FindPopupWindow(row.window);
    if (window == nullptr) {
        DropMissingWindow(index, kind, "is not registered");
        return true;
    }
    if (!PollResources(window)) {
        if (!LoadResources(window)) {
            DropMissingWindow(index, kind, "has no layout");
        }
        return true;
    }
    switch (kind) {
    case 17: {
        if (request.m_KeepWindows != 0) {
            HideAllTopLevelWindows();
        }
        window->BringToFront(true);
        // The editor shows itself when it could make a faction; the mode is
        // the message's integer, 1 (the sovereign creator's) without one.
        const CMessageData* message = request.GetMessageData();
        if (auto* editor = dynamic_cast<CCustomizeFactionWnd*>(window)) {
            editor->Open(message != nullptr ? message->m_Word : CCustomizeFactionWnd::MODE_CREATE_SOVEREIGN);
        } else {
            window->Show();
        }
        RemoveRequest(index, false, kind);
        NotifyPopupEvent(EPopupEvent::Opened, kind, row.window);
        break;
    }
    case 21:
        HideAllTopLevelWindows();
        BringToFrontAndShow(window);
        RemoveRequest(index, false, kind);
        NotifyPopupEvent(EPopupEvent::Opened, kind, row.window);
        break;
    case 53:
        // A lore-book request opens the book on its page with a new history;
        // other messages leave the page as it was.
        HandMessage(window, request, MESSAGE_YES);
        BringToFrontAndShow(window);
        PlayPageTurnSound();
        opened = window;
        break;
    case 55:
        BringToFrontAndShow(window);
        PlayPageTurnSound();
        opened = window;
        break;
    case 59:
        if (!IsGameReady()) {
            break;
        }
        HideTopLevelWindowsExcept(window);
        BringToFrontAndShow(window);
        if (CWorld* world = GetWorld()) {
            world->PlayMusicArrangement();
        }
        RemoveRequest(index, false, kind);
        NotifyPopupEvent(EPopupEvent::Opened, kind, row.window);
        break;
    case 70: {
        // The battlefield's graphics are built over a few frames: until the
        // screen is ready the request waits.
        auto* screen = dynamic_cast<CTacticalWnd*>(window);
        if (screen == nullptr || screen->PrepareToShow() == 0) {
            break;
        }
        if (MWin* mainGame = FindPopupWindow(MAIN_GAME_WINDOW)) {
            mainGame->Hide(true);
        }
        HandMessage(window, request, MESSAGE_YES);
        BringToFrontAndShow(window);
        opened = window;
        break;
    }
    case 78:
        // The popup keeps its own queue of tutorials: the request leaves
        // this one at once and the next popup is not held behind it.
        if (auto* tutorial = dynamic_cast<CTutorialPopupWnd*>(window)) {
            tutorial->QueueTutorial(request.GetMessageData());
        }
        BringToFrontAndShow(window);
        RemoveRequest(index, false, kind);
        NotifyPopupEvent(EPopupEvent::Opened, kind, row.window);
        break;
    default:
        break;
    }
    return true;
}

void COrvanePopupManager::ShowKingdomWindow(size_t index, const CPopupRequest& request, MWin*& opened)
{
    constexpr int32_t kind = 50;
    MWin* kingdom = FindPopupWindow(KIND_TABLE[kind].window);
    if (kingdom == nullptr) {
        DropMissingWindow(index, kind, "is not registered");
        return;
    }
    MWin* windows[1 + std::size(KINGDOM_SUB_WINDOWS)] = {kingdom};
    for (size_t i = 0; i < std::size(KINGDOM_SUB_WINDOWS); ++i) {
        windows[i + 1] = FindPopupWindow(KINGDOM_SUB_WINDOWS[i]);
        if (windows[i + 1] == nullptr) {
            DropMissingWindow(index, kind, KINGDOM_SUB_WINDOWS[i]);
            return;
        }
    }
    bool ready = true;
    for (MWin* window : windows) {
        ready = ready && PollResources(window);
    }
    if (!ready) {
        for (MWin* window : windows) {
            if (!PollResources(window) && !LoadResources(window)) {
                DropMissingWindow(index, kind, "has a window without layout");
                return;
            }
        }
        return;
    }
    HandMessage(kingdom, request, MESSAGE_YES);
    if (MWin::IsHidden(kingdom, false)) {
        BringToFrontAndShow(kingdom);
        const MWin* container = kingdom->FindDescendantByName(KINGDOM_CONTAINER);
        MWin* mainGame = FindPopupWindow(MAIN_GAME_WINDOW);
        if (container != nullptr && mainGame != nullptr && m_Root != nullptr &&
            m_Root->GetWidth() <= container->GetWidth() &&
            m_Root->GetHeight() <= container->GetHeight() + KINGDOM_COVER_MARGIN) {
            mainGame->Hide(true);
        }
    }
    opened = kingdom;
}

void COrvanePopupManager::PlayMovie(size_t index, const CPopupRequest& request, MWin*& opened)
{
    constexpr int32_t kind = MOVIE_POPUP_KIND;
    const CMessageData* data = request.GetMessageData();
    if (data == nullptr || data->GetMessageText().empty()) {
        // A movie without a name would hold the queue for ever.
        DebugMessage("WARNING: COrvanePopupManager: popup kind 22 without a movie name; the request is dropped");
        RemoveRequest(index, true, kind);
        return;
    }
    const std::string name = data->GetMessageText();
    auto* movie = dynamic_cast<CMovieWindow*>(FindPopupWindow(KIND_TABLE[kind].window));
    HideAllTopLevelWindows();
    if (movie == nullptr) {
        // Without a movie window of our own the shell's plays it as before.
        ::PlayFullScreenMovie(name.c_str());
        RemoveRequest(index, false, kind);
        return;
    }
    // The music and the layered music keep still under the movie's sound;
    // the popup's end gives them back.
    MuteMusicForMovie();
    if (movie == GetFullScreenMovieWindow()) {
        // Shows it in front, fitted to the screen; a movie that does not
        // open leaves it hidden, which ends the popup on the next update.
        ::PlayFullScreenMovie(name.c_str());
    } else {
        BringToFrontAndShow(movie);
        if (FAILED(movie->OpenMovie(name.c_str(), MOVIE_FRAME_RATE, false, true))) {
            movie->CloseMovie();
            movie->Hide(true);
        }
    }
    opened = movie;
}

int32_t COrvanePopupManager::AdvanceSameKind(int32_t kind)
{
    MWin* current = GetCurrentWindow();
    if (IsShown(current) && GetCurrentPopupId() == kind) {
        // The records behind the current one that went obsolete go first,
        // so that the window opens the next live one or hides.
        while (DropObsoleteRequest(1)) {
        }
    }
    if (IsShown(current) && GetCurrentPopupId() == kind && GetQueueLength() > 1 &&
        GetRequestAt(1).m_PopupId == kind) {
        RemoveRequestAt(0);
        NotifyPopupEvent(EPopupEvent::Hidden, kind, GetKindWindowName(kind));
        // The window shows already: the next request opens in it.
        SetCurrentPopup(nullptr, -1);
        ShowPopup(0);
        // A request that waits (automatic turns, its resources) did not
        // open: the caller hides its window, which still shows the old one.
        return GetCurrentWindow() == current ? 1 : 0;
    }
    if (IsShown(GetOverWindow()) && GetOverPopupId() == kind && CanShowOverCurrent() &&
        GetRequestAt(1).m_PopupId == kind) {
        ClearOverPopup();
        NotifyPopupEvent(EPopupEvent::Hidden, kind, GetKindWindowName(kind));
        ShowOverCurrent();
        return 1;
    }
    return 0;
}

void COrvanePopupManager::HideAllTopLevelWindows()
{
    HideTopLevelWindowsExcept(nullptr);
}

void COrvanePopupManager::HideTopLevelWindowsExcept(const MWin* keep)
{
    if (m_Root == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < m_Root->GetChildCount(); ++i) {
        MWin* window = m_Root->GetChildAt(i);
        if (window != nullptr && window != keep && !MWin::IsHidden(window, false)) {
            window->Hide(true);
        }
    }
}

void COrvanePopupManager::ShowBackground(bool toFront)
{
    MWin* background = FindPopupWindow(BACKGROUND_WINDOW);
    if (background == nullptr) {
        return;
    }
    if (toFront) {
        BringToFrontAndShow(background);
    } else if (MWin::IsHidden(background, false)) {
        background->Show();
    }
}

COrvanePopupManager* GetOrvanePopupManager()
{
    return g_Manager;
}

void SetOrvanePopupManager(COrvanePopupManager* manager)
{
    g_Manager = manager;
}

namespace
{
void QueuePopupRequest(int32_t kind, CMessageData* data, bool stack, bool keepWindows)
{
    // The reference is taken on the caller's thread, before the data can go.
    if (data != nullptr) {
        data->AddRef();
    }
    std::shared_ptr<CMessageData> held(data, [](CMessageData* owned) {
        if (owned != nullptr) {
            owned->Release();
        }
    });
    RunOnGameThread([kind, held, stack, keepWindows]() {
        COrvanePopupManager* manager = GetOrvanePopupManager();
        if (manager == nullptr) {
            DebugMessage("WARNING: QueueGamePopup: no popup manager; popup kind %d is dropped", kind);
            return;
        }
        CPopupRequest request(kind);
        request.SetMessageData(held.get());
        request.m_MayOpenOver = stack ? 1 : 0;
        request.m_KeepWindows = keepWindows ? 1 : 0;
        manager->QueueRequest(request);
    });
}
} // namespace

void QueueGamePopup(int32_t kind, CMessageData* data, bool stack)
{
    QueuePopupRequest(kind, data, stack, true);
}

void QueueGameScreen(int32_t kind, CMessageData* data)
{
    QueuePopupRequest(kind, data, false, false);
}
