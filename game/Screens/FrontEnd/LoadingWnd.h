#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "platform/os/CrtRandom.h"

#include <cstdint>
#include <string>

class CMovieWindow;
class Slider;

// The loading screen (popup kind 0, "LoadingWnd"): a title, a framed
// picture, a gameplay tip, the small looping loading-icon movie and a
// progress bar, covering the display while a world is built or a saved game
// read. Made hidden by the shell's front-end creation and registered as the
// kind's window; the static operations work on that one window and do
// nothing while it does not exist.
//
// The bar runs from 0 to PROGRESS_MAXIMUM; only Hide sets it back to 0, so
// a second show without a hide continues from the value left. Every
// AdvanceProgress draws one frame through the shell's pump: the only frames
// the display gets during the long steps of world creation.
//
// The picture and the tip draw from streams of the window's own, never the
// game's: what the loading screen shows must not change the game being
// built, and a run shows the same pictures and tips each time.
//
// Threads: the game thread (world creation runs in the shell's processes).
class CLoadingWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_TIP = 1;
    static constexpr uint32_t CONTROL_PICTURE = 2;
    static constexpr uint32_t CONTROL_MOVIE = 3;
    static constexpr uint32_t CONTROL_PROGRESS = 4;

    static constexpr int32_t PROGRESS_MAXIMUM = 26;
    // The pictures shown when no campaign gives one.
    static constexpr uint32_t RANDOM_PICTURE_COUNT = 24;
    static constexpr const char* PICTURE_FRAME = "gfx/medallions/Medallion_Frame_17.png";
    static constexpr const char* MOVIE_NAME = "Movies//LoadingIcon.bik";
    static constexpr const char* GENERAL_TIPS_TOPIC = "GameplayTips_General";

    // What the developer programs and shellplay watch: each AdvanceProgress
    // that drew a frame reports the bar (hidden 0), and a Hide that took the
    // screen down the bar it had before it went back to 0 (hidden 1).
    using ProgressObserver = void (*)(int32_t bar, int32_t hidden);

    // Registers as the kind's window and as the one loading screen.
    explicit CLoadingWnd(MWin* parent);
    ~CLoadingWnd() override;

    // Once: the controls from the layout, the bar's range, the picture box.
    void Initialize() override;
    // The controls are made the first time the popup manager asks, once the
    // layout is there.
    int PollResources() override;
    // Nothing when hidden already (itself or an ancestor): the bar and the
    // shell's input block stay. Otherwise hidden, the movie closed, the bar
    // back to 0 and the input block lifted.
    void Hide(bool notifyParent = false) override;
    // The base show (title and picture through Refresh), a tip, and the
    // loading icon opened again with alpha, looping.
    void Show() override;
    // The title and the picture: a campaign's "DisplayName" and
    // "Image_Square", else "StatusTextLoading" and one of the random
    // pictures, always under PICTURE_FRAME.
    void Refresh() override;
    // Swallows pointer moves, right clicks, button presses and ticks; a
    // click on the tip shows another tip, on any other text nothing.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The campaign's "LoadingScreenTips" topic, else GENERAL_TIPS_TOPIC;
    // the tip keeps its text when both give none or there is no flavour-text
    // manager.
    void RefreshTip();

    // Only with the window and its bar: the bar moves by amount (clamped to
    // 0..PROGRESS_MAXIMUM) and the shell pumps once, drawing a frame.
    static void AdvanceProgress(int32_t amount);
    // The window exists and neither it nor an ancestor is hidden.
    static bool IsLoadingScreenVisible();
    // Hide(true) on the window when there is one.
    static void HideLoadingScreen();
    // The bar's value; 0 without the window or its bar.
    static int32_t GetProgress();
    // Null stops the reports.
    static void SetProgressObserver(ProgressObserver observer);
    // A world may wait for the window: it exists and its layout is known to
    // the data-file index (without one the popup manager drops kind 0, and
    // a wait would never end).
    static bool CanShowLoadingScreen();
    // Of the random table; "" past its end.
    static const char* GetRandomPicture(uint32_t index);

    Slider* GetProgressSlider() const;
    CMovieWindow* GetMovie() const;

private:
    // The topic's text into tip (empty when it has none), drawn with the
    // window's tip stream in place of the thread's game stream.
    void FetchTip(const char* topic, std::string& tip);

    bool m_LayoutKnown = false;
    platform::CCrtRandomStream m_PictureRandom;
    uint32_t m_TipState = 1;   // the tip's stream, lent to the flavour-text manager
};

// The one loading screen; null before the shell made it and once it is deleted.
CLoadingWnd* GetLoadingWnd();
