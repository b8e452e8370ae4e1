/*
 * Queues tutorial hints, shows them one at a time and makes the box hop. QueueTutorial looks up
 * the definition and puts it in the queue; Show and the Done and Watch buttons take the front one
 * through ShowNextTutorial, and PlaceTutorial sets its text and position. Each tick then runs
 * AnimateHop, which compares the box's y with the target y to tell a hop in the air from a box at
 * rest. Code that moves the box for good must therefore set the target too.
 */
#include "game/Screens/TutorialPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/SidePanelDocking.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Triggers/TutorialDefList.h"
#include "game/World/IGameContext.h"

#include <cmath>
#include <cstring>

namespace
{
CTutorialPopupWnd* g_TutorialPopupWnd = nullptr;

// Indexed by the CONTROL_ constants: Initialize gives each name its index as the control number,
// so the order here must follow them.
constexpr const char* TUTORIAL_CONTROL_NAMES[CTutorialPopupWnd::CONTROL_COUNT] = {
    "Tutorial_Popup_Back",   "Tutorial_Title",                "Tutorial_Done_Button",
    "Tutorial_Watch_Button", "Tutorial_Checkbox_Entry_Title", "Tutorial_Hide_Checkbox",
};

constexpr int32_t TUTORIAL_LORE_BOOK_KIND = 56;
constexpr float TUTORIAL_HOP_START_SPEED = -3.0f;
constexpr int32_t TUTORIAL_HOP_START_LIFT = 3;
constexpr float TUTORIAL_HOP_GRAVITY = 0.35f;
// The popup's foot sits this far into the main game window's bottom strip.
constexpr int32_t TUTORIAL_LOWER_RIGHT_OVERLAP = 5;
constexpr int32_t TUTORIAL_FALLBACK_WIDTH = 1024;
constexpr int32_t TUTORIAL_FALLBACK_HEIGHT = 768;
// The shell's measured frame rate; on a fixed time step (a scripted run)
// the program's own clock runs at one frame a step whatever the wall
// clock does, and a picture taken at a given frame shows the same hop.
float ReadShellFrameRate()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        // Zero is under the still limit, so without a shell AnimateHop leaves the box where it is.
        return 0.0f;
    }
    if (shell->GetFixedFrameTime() > 0.0f) {
        // A fixed step of 0.02 seconds, for example, counts as 50 frames per second.
        return 1.0f / shell->GetFixedFrameTime();
    }
    return shell->GetFramesPerSecond();
}
} // namespace

CTutorialPopupWnd* GetTutorialPopupWnd()
{
    return g_TutorialPopupWnd;
}

void PlaceTutorialPopup(const char* origin, int32_t xOffset, int32_t yOffset, int32_t screenWidth,
                        int32_t screenHeight, int32_t popupHeight, int32_t bottomOffset, int32_t& x, int32_t& y)
{
    // The offsets are the default and each branch changes only the axis it needs. For the right
    // and bottom edges the offset is added to the screen size, so it must be negative to land on
    // screen: width 1024 and offset -300 give x 724.
    x = xOffset;
    y = yOffset;
    const char* name = origin != nullptr ? origin : "";
    if (std::strcmp(name, "LOWER_RIGHT") == 0) {
        // Above the world controls whatever the offset says: their height
        // changes with the terrain window, a fixed offset would cover them.
        x = screenWidth + xOffset;
        // With a screen 768 high, a popup 200 high and a bottom offset of 150 this gives 768 - 200
        // - 150 + 5 = 423.
        y = screenHeight - popupHeight - bottomOffset + TUTORIAL_LOWER_RIGHT_OVERLAP;
    } else if (std::strcmp(name, "LOWER_LEFT") == 0) {
        y = screenHeight + yOffset;
    } else if (std::strcmp(name, "TOP_RIGHT") == 0) {
        x = screenWidth + xOffset;
    } else if (std::strcmp(name, "SCREEN_CENTER") == 0) {
        // The offset runs from the screen's centre to the popup's top left corner, as the popup's
        // own size is not taken off: width 1024 and offset -150 give x 362.
        x = screenWidth / 2 + xOffset;
        y = screenHeight / 2 + yOffset;
    }
    // "TOP_LEFT" and any other name: the offsets as they are.
}

CTutorialPopupWnd::CTutorialPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    SetDraggable(true);
    Hide();
    RegisterForUpdates();
    RegisterPopupWindow(CLASS_NAME, this);
    // The first window made keeps the global; a later one does not replace it.
    if (g_TutorialPopupWnd == nullptr) {
        g_TutorialPopupWnd = this;
    }
}

CTutorialPopupWnd::~CTutorialPopupWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_TutorialPopupWnd == this) {
        g_TutorialPopupWnd = nullptr;
    }
    ReleaseTutorials();
}

void CTutorialPopupWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TUTORIAL_CONTROL_NAMES[index], index);
    }
    // PollResources calls this only once the layout is in; any earlier caller gets it loaded from
    // the cache here.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, TUTORIAL_CONTROL_NAMES, CONTROL_COUNT);
    // PlaceTutorial reads the window's height for "LOWER_RIGHT", so the size must be right before
    // the first tutorial is placed.
    if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetPositionAndSize(back->GetWidth(), back->GetHeight(), GetX(), GetY(), true);
    }
    // The text covers most of the box: clicks and hovers must reach the box.
    SetControlMouseTransparent(CONTROL_TITLE, true, true);
    SetStaticText(CONTROL_CHECKBOX_TITLE, GetString("NoMorePopupsCheckbox", 0, 0));
    SetButtonText(CONTROL_DONE, GetString("DoneButton", 0, 0));
    SetButtonText(CONTROL_WATCH, GetString("WatchButton", 0, 0));
    classEditFieldWin::Initialize();
}

void CTutorialPopupWnd::PopOutToRoot()
{
    MWin::PopOutToRoot();
}

void CTutorialPopupWnd::ReturnToOwner(bool /*keepPosition*/)
{
    UpdatePanelDocking(*this, m_Docked);
    // The hint stays where the player dropped it and hops from there.
    MWin::ReturnToOwner(true);
    // Without the new target the next hop would start from the place PlaceTutorial chose and pull
    // the box away from where it was dropped.
    m_TargetX = GetX();
    m_TargetY = GetY();
    m_HopSpeed = 0.0f;
}

void CTutorialPopupWnd::Show()
{
    // A second call on a shown popup would take the next tutorial and drop the one being read.
    // During a capture the popup is hidden but keeps its tutorial, and SetCaptureHidden brings it
    // back.
    if (!IsHidden(false) || m_CaptureHidden) {
        return;
    }
    classEditFieldWin::Show();
    // The tutorial campaign's popups cannot be switched off: its steps
    // depend on them.
    const bool campaign = GetGameContext().IsTutorialCampaign();
    HideControl(CONTROL_HIDE_CHECKBOX, campaign, false);
    HideControl(CONTROL_CHECKBOX_TITLE, campaign, false);
    if (!campaign) {
        SetControlSelected(CONTROL_HIDE_CHECKBOX, false);
    }
    // This must come before StartHop, which works from the target PlaceTutorial sets. With an
    // empty queue it hides the window again.
    ShowNextTutorial();
    StartHop();
}

int CTutorialPopupWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CTutorialPopupWnd::OnFirstShow()
{
    if (IsFirstShowPending()) {
        SetFirstShowPending(0);
    }
}

void CTutorialPopupWnd::ReleaseResources()
{
    ReleaseTutorials();
    classEditFieldWin::ReleaseResources();
}

intptr_t CTutorialPopupWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                         uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFF;
    switch (code) {
    case MWIN_TICK: {
        if (IsHidden(false)) {
            return 0;
        }
        return AnimateHop(ReadShellFrameRate());
    }
    case MWIN_HOVER:
    case MWIN_MOUSE_MOVE:
        // Only the rest timer changes, so a hop already in the air still lands.
        m_HopTimer = HOVER_REST_UPDATES;
        return 0;
    case MWIN_BUTTON_CLICKED:
        if (index == CONTROL_DONE) {
            ShowNextTutorial();
            m_HopSpeed = 0.0f;
            return 1;
        }
        if (index == CONTROL_WATCH) {
            // The page must open first: ShowNextTutorial replaces m_PageName with the next
            // tutorial's name.
            OpenWatchPage();
            m_HopSpeed = 0.0f;
            ShowNextTutorial();
            return 1;
        }
        if (index == CONTROL_HIDE_CHECKBOX) {
            ToggleTutorialOption();
        }
        return 0;
    default:
        break;
    }
    return 0;
}

void CTutorialPopupWnd::SetCaptureHidden(int32_t hidden)
{
    if (hidden != 0) {
        // The flag is set only when the popup was showing, so the end of a capture does not bring
        // up one that was hidden before it.
        if (!m_CaptureHidden && !IsHidden(false)) {
            m_CaptureHidden = true;
            classEditFieldWin::Hide(false);
        }
        return;
    }
    if (m_CaptureHidden) {
        m_CaptureHidden = false;
        // The base's Show is called because this class's own would move on to the next tutorial
        // and start a hop.
        classEditFieldWin::Show();
    }
}

void CTutorialPopupWnd::ShowNextTutorial()
{
    if (ShowNextQueuedTutorial() != 0) {
        return;
    }
    m_Current = nullptr;
    Hide(true);
}

void CTutorialPopupWnd::QueueTutorial(CMessageData* payload)
{
    // The cast also gives null for a null payload, so that case is ignored here as well.
    const auto* request = dynamic_cast<const CLoreBookWndMessageData_Tutorial*>(payload);
    if (request == nullptr || request->GetTutorialName().empty()) {
        return;
    }
    SmartPtr<CTutorialDef> tutorial;
    tutorial.Attach(FindTutorialDef(request->GetTutorialName().c_str()));
    if (tutorial.Get() == nullptr) {
        EchoDebugMessage("WARNING: CTutorialPopupWnd: no tutorial named '%s'; request ignored",
                         request->GetTutorialName().c_str());
        return;
    }
    // The current tutorial is pushed first so that the urgent one ends up before it. With A
    // showing, B waiting and C urgent, the queue becomes C, A, B; C is then taken and A and B
    // wait. With nothing waiting, an urgent tutorial is simply appended, even while another shows.
    if (tutorial->GetPopupPriority() == 1 && !m_Queue.empty()) {
        // The one interrupted comes back right after the urgent one.
        if (m_Current) {
            m_Queue.push_front(m_Current);
        }
        m_Queue.push_front(tutorial);
        ShowNextQueuedTutorial();
        return;
    }
    m_Queue.push_back(tutorial);
}

int32_t CTutorialPopupWnd::AnimateHop(float framesPerSecond)
{
    // A slow machine would see the box jump rather than hop.
    if (framesPerSecond <= STILL_AT_FRAMES_PER_SECOND) {
        return 0;
    }
    const int32_t y = GetY();
    if (y < m_TargetY) {
        // Speed grows by 0.35 an update and only its whole part moves the box. From 3 above the
        // target at speed -3, the first update gives -2.65 and moves it up 2. The box peaks 10
        // above the target, hangs there while the speed is between -1 and 1, and lands on the 18th
        // update.
        m_HopSpeed += TUTORIAL_HOP_GRAVITY;
        int32_t next = int16_t(y + int32_t(std::trunc(m_HopSpeed)));
        if (next > m_TargetY) {
            // Landing exactly on the target ends the hop, as the next update then counts down the
            // rest timer.
            next = m_TargetY;
        }
        SetPosition(m_TargetX, next);
    } else if (m_HopTimer > 0) {
        --m_HopTimer;
    } else {
        StartHop();
    }
    return 1;
}

const CTutorialDef* CTutorialPopupWnd::GetQueuedTutorial(size_t index) const
{
    return index < m_Queue.size() ? m_Queue[index].Get() : nullptr;
}

int32_t CTutorialPopupWnd::ShowNextQueuedTutorial()
{
    if (m_Queue.empty()) {
        return 0;
    }
    // Taken before pop_front drops the queue's reference, so PlaceTutorial works on a definition
    // that is still held.
    m_Current = m_Queue.front();
    m_Queue.pop_front();
    PlaceTutorial(*m_Current.Get());
    return 1;
}

void CTutorialPopupWnd::PlaceTutorial(const CTutorialDef& tutorial)
{
    SetFormattedText(CONTROL_TITLE, tutorial.GetPopupText().c_str());
    m_PageName = tutorial.GetInternalName();
    int32_t screenWidth = TUTORIAL_FALLBACK_WIDTH;
    int32_t screenHeight = TUTORIAL_FALLBACK_HEIGHT;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        screenWidth = shell->GetDisplayWidth();
        screenHeight = shell->GetDisplayHeight();
    }
    const CMainGameWnd* mainGame = GetMainGameWnd();
    const int32_t bottomOffset = mainGame != nullptr ? mainGame->GetBottomRightOffset() : 0;
    int32_t x = 0;
    int32_t y = 0;
    PlaceTutorialPopup(tutorial.GetPopupPositionOrigin().c_str(), tutorial.GetPopupXOffset(),
                       tutorial.GetPopupYOffset(), screenWidth, screenHeight, GetHeight(), bottomOffset, x, y);
    SetPosition(x, y);
    // With position and target equal the box counts as at rest, so the next hop waits out the
    // timer unless Show starts one at once.
    m_HopSpeed = 0.0f;
    m_TargetX = x;
    m_TargetY = y;
    m_HopTimer = HOP_REST_UPDATES;
}

void CTutorialPopupWnd::StartHop()
{
    m_HopSpeed = TUTORIAL_HOP_START_SPEED;
    // The lift puts the box above its target, which is what AnimateHop takes for a hop under way.
    // Without it the start speed would never be used.
    SetPosition(m_TargetX, m_TargetY - TUTORIAL_HOP_START_LIFT);
    m_HopTimer = HOP_REST_UPDATES;
}

void CTutorialPopupWnd::OpenWatchPage()
{
    // The help window (kind 56) opens on the tutorial's page, its movie
    // enlarged when it has one.
    SmartPtr<CMessageData> page(new CLoreBookWndMessageData_Tutorial(m_PageName.c_str()));
    // The payload is the same class QueueTutorial accepts; the popup kind alone sends it to the
    // lore book.
    QueueGamePopup(TUTORIAL_LORE_BOOK_KIND, page.Get(), true);
}

void CTutorialPopupWnd::ToggleTutorialOption()
{
    CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr) {
        return;
    }
    options->ToggleBoolOption(TUTORIAL_OPTION, true);
    // The option means tutorials are on while the box means no more of them, so it is ticked when
    // the option reads 0. Reading the value back keeps the box in step with the table.
    SetControlSelected(CONTROL_HIDE_CHECKBOX, options->GetBoolOption(TUTORIAL_OPTION) == 0);
}

void CTutorialPopupWnd::ReleaseTutorials()
{
    // A second call, such as the destructor's after ReleaseResources, finds nothing left to drop.
    m_Current = nullptr;
    m_Queue.clear();
    m_PageName.clear();
}
