#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <deque>
#include <string>

class CMessageData;
class CTutorialDef;

// The tutorial popup (popup kind 78, "TutorialPopupWnd"): a small hint box
// over the main game screen with a tutorial's popup text, at the screen
// place its definition names, hopping gently to draw the eye. "Done" moves
// on to the next waiting tutorial, "Watch" opens the tutorial's lore-book
// page, the checkbox turns tutorial popups off (numbered option 28). The
// requests queue up here, not in the popup manager: it hands each one over
// (QueueTutorial) and goes on at once, so the popup never holds the queue.
//
// The hop counts updates, not time: at rest a hop starts every 151st
// update; hovering the popup puts the next one off by 300 updates; at 20
// frames per second or less it stays still.
//
// Made hidden by the shell's window factory, registered as the kind's window
// and kept in the program-wide GetTutorialPopupWnd. It can be dragged and
// docks at the main game window's right edge like the other small panels.
//
// Ownership: the tutorial shown and those waiting are held with one
// reference each.
//
// Threads: game thread.
class CTutorialPopupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_DONE = 2;
    static constexpr uint32_t CONTROL_WATCH = 3;
    static constexpr uint32_t CONTROL_CHECKBOX_TITLE = 4;
    static constexpr uint32_t CONTROL_HIDE_CHECKBOX = 5;
    static constexpr uint32_t CONTROL_COUNT = 6;
    static constexpr const char* CLASS_NAME = "CTutorialPopupWnd";
    static constexpr const char* WINDOW_NAME = "TutorialPopupWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\TutorialPopupWnd.zudedo";
    // The numbered option that enables tutorial popups.
    static constexpr int32_t TUTORIAL_OPTION = 28;
    // The updates at rest between two hops, and after a hover.
    static constexpr int32_t HOP_REST_UPDATES = 150;
    static constexpr int32_t HOVER_REST_UPDATES = 300;
    // At or below this measured frame rate the popup does not move.
    static constexpr float STILL_AT_FRAMES_PER_SECOND = 20.0f;

    // Hidden, a child of the parent, registered for GUI updates; registers
    // as the kind's window and the global.
    explicit CTutorialPopupWnd(MWin* parent);
    // Unregisters, clears the global when it is this window, releases the
    // tutorials held.
    ~CTutorialPopupWnd() override;

    // Once: the controls from the layout, the window sized as its back, the
    // text transparent to the mouse, the captions from the window's table.
    void Initialize() override;
    void PopOutToRoot() override;
    // Docks or undocks by the side panels' right-edge rule
    // (SidePanelDocking.h), then back home where it was dropped, which
    // becomes the place it hops from.
    void ReturnToOwner(bool keepPosition) override;
    // Only while hidden: shows, the checkbox hidden in the tutorial campaign
    // (else shown and cleared), the next tutorial placed, a hop started.
    void Show() override;
    // Initialises once the layout is in (the popup manager waits on it),
    // then the base.
    int PollResources() override;
    void OnFirstShow() override;
    // The tutorials released and the page name emptied, then the base.
    void ReleaseResources() override;
    // 0x8042 the hop; 0x8500 and 0x8004 put off the hop (answered 0);
    // 0x8020 from Done, Watch and the checkbox; the rest answered 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // A screen capture leaves the HUD out: 1 hides a shown popup for it, 0
    // brings it back as it was (the same tutorial, no new hop). A request
    // shown meanwhile waits for the popup to come back.
    void SetCaptureHidden(int32_t hidden);

    // The next waiting tutorial shown; with none left the current one is
    // released and the popup hides.
    virtual void ShowNextTutorial();

    // Takes a CLoreBookWndMessageData_Tutorial naming a known tutorial (the
    // rest ignored): priority 1 with others waiting shows at once, the one
    // interrupted coming right after it; otherwise appended at the end.
    void QueueTutorial(CMessageData* payload);

    // One hop step at the frame rate given (the shell's measured one for
    // 0x8042): 0 and nothing moved at 20 frames per second or less, else 1.
    int32_t AnimateHop(float framesPerSecond);

    // The current and the waiting tutorials let go, and the page name
    // emptied (also as the game shuts down, before its definitions go).
    void ReleaseTutorials();

    // Borrowed; null while none shows.
    CTutorialDef* GetCurrentTutorial() const { return m_Current.Get(); }
    // The tutorials waiting, in showing order; null out of range.
    size_t GetQueuedCount() const { return m_Queue.size(); }
    const CTutorialDef* GetQueuedTutorial(size_t index) const;
    const std::string& GetPageName() const { return m_PageName; }
    int32_t GetTargetX() const { return m_TargetX; }
    int32_t GetTargetY() const { return m_TargetY; }
    int32_t GetHopTimer() const { return m_HopTimer; }
    float GetHopSpeed() const { return m_HopSpeed; }
    int32_t IsDocked() const { return m_Docked; }

private:
    // The first waiting tutorial taken as the current one and placed; 0
    // when none waits.
    int32_t ShowNextQueuedTutorial();
    // Where the tutorial's origin and offsets put the popup.
    void PlaceTutorial(const CTutorialDef& tutorial);
    void StartHop();
    void OpenWatchPage();
    void ToggleTutorialOption();

    std::string m_PageName;
    int32_t m_Docked = 1;
    int32_t m_TargetX = 0;
    int32_t m_TargetY = 0;
    float m_HopSpeed = 0.0f;
    int32_t m_HopTimer = HOP_REST_UPDATES;
    SmartPtr<CTutorialDef> m_Current;
    std::deque<SmartPtr<CTutorialDef>> m_Queue;
    bool m_CaptureHidden = false;
};

// The registered window, or null.
CTutorialPopupWnd* GetTutorialPopupWnd();

// The popup's place on a screen of that size for the origin and offsets
// ("LOWER_RIGHT" takes the y from the popup's height and the main game
// window's bottom offset and ignores the y offset; an unknown origin leaves
// the offsets as they are).
void PlaceTutorialPopup(const char* origin, int32_t xOffset, int32_t yOffset, int32_t screenWidth,
                        int32_t screenHeight, int32_t popupHeight, int32_t bottomOffset, int32_t& x, int32_t& y);
