#pragma once

#include "engine/DrawManagerTask.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CTextureWrapper;

// The base of the in-game screens that cover the whole screen while a game
// runs (unit details, the kingdom, level-up, trade...). Opening one renders
// the game view below it (world map, diplomacy scene or battle, without the
// main screen's HUD) once into a texture the whole program shares, and the
// screen shows that picture in a picture frame of its own layout as its
// background, so the game seems to stand still behind it.
//
// Counting: the base's Show counts the popup when it really shows a hidden
// window, and the base's Hide lowers the count when it really hides a shown
// one. A subclass therefore never lowers the count for its own close;
// DecrementOpenFullscreenPopups is for code that counted a screen by hand.
// The world map's transition and the characters flagged to hide behind a
// full-screen view read the count.
//
// Threads: the window, the count's changes and StartFullscreenBackgroundUpdate
// on the game thread; GetOpenFullscreenPopupCount on any thread (the
// characters ask while they draw).
class COrvaneFullscreenBackgroundWnd : public classEditFieldWin
{
public:
    // backgroundControlName: the picture frame of the subclass's layout that
    // shows the capture; hideHUD non-zero takes the main screen's HUD out of
    // the picture.
    COrvaneFullscreenBackgroundWnd(MWin* parent, const char* backgroundControlName, int32_t hideHUD);
    // A window deleted while shown leaves the count.
    ~COrvaneFullscreenBackgroundWnd() override;

    // The parent is always notified, whatever the argument.
    void Hide(bool notifyParent = false) override;
    // A hidden window: initialised when it was not, counted, the game view
    // captured (at once without the graphics thread, so before the window
    // itself shows), then the base's Show. A shown window only gets the
    // base's Show: it would cover the picture it asked for.
    void Show() override;
    // The background control shows the shared picture (null while there is
    // none); nothing when the layout lacks the control.
    void Refresh() override;

    const std::string& GetBackgroundControlName() const { return m_BackgroundControlName; }
    int32_t GetHideHUD() const { return m_HideHUD; }

private:
    std::string m_BackgroundControlName;
    int32_t m_HideHUD = 0;
    bool m_Counted = false;   // this window is in the open-popup count
};

// One capture of the game view into the shared texture, queued by
// StartFullscreenBackgroundUpdate. It waits (stays queued) while the texture
// or its surfaces are not made yet. The GUI half of a capture, hiding the
// HUD and building the draw tree without it, is done on the game thread
// before the task is queued; the task hands the HUD back there once it is
// over (completed or dropped).
//
// Threads: made on the game thread, performed by the draw-task pass.
class CUpdateFullscreenBackgroundTask : public CDrawManagerTask
{
public:
    // Which game views are redirected into the capture: the ones shown when
    // it was asked for.
    static constexpr uint32_t VIEW_MAIN_MAP = 1;
    static constexpr uint32_t VIEW_DIPLOMACY = 2;
    static constexpr uint32_t VIEW_TACTICAL = 4;

    // holdsHUD: the task keeps the HUD hidden until it is over (one hold of
    // the game thread's count of them).
    CUpdateFullscreenBackgroundTask(uint32_t views, bool holdsHUD);
    // A task dropped unperformed gives its HUD hold back too.
    ~CUpdateFullscreenBackgroundTask() override;

    // "CUpdateFullscreenBackgroundBackgroundTask".
    const char* GetTaskName() const override;
    // False while the texture or a surface is missing; true once captured,
    // or without a renderer (nothing captured).
    bool PerformTask() override;
    void OnComplete() override;

    uint32_t GetViews() const { return m_Views; }

private:
    void ReleaseHUDHold();

    uint32_t m_Views = 0;
    bool m_HoldsHUD = false;   // until ReleaseHUDHold, which runs once
};

// Makes the shared texture (32-bit ARGB at the screen's size of the first
// capture, kept for the run) when there is none and queues one capture.
// Nothing without the main game window; a texture that cannot be made is
// logged and nothing is queued. Game thread only.
void StartFullscreenBackgroundUpdate(int32_t hideHUD);
// The shared texture with a reference for the caller; null until made.
CTextureWrapper* GetFullscreenBackgroundTexture();
// Lets the shared texture go (the next capture makes it anew): before the
// resource cache goes at shut-down, and between tests. Game thread only.
void ReleaseFullscreenBackgroundTexture();
// Any thread.
uint32_t GetOpenFullscreenPopupCount();
// Never below 0. Game thread only.
void DecrementOpenFullscreenPopups();
// Captures queued or running that keep the HUD hidden. Game thread only.
uint32_t GetFullscreenBackgroundHUDHolds();
