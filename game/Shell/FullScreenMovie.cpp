#include "game/Shell/FullScreenMovie.h"

#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieWindow.h"
#include "game/Shell/ShellSound.h"

#include <algorithm>

namespace
{
constexpr const char* WINDOW_NAME = "FullScreenMovie";

// A handle: the window tree deletes the window at shut-down.
CMWinHandle g_Window;
} // namespace

CMovieWindow* CreateFullScreenMovieWindow(MWin* root, int32_t width, int32_t height)
{
    if (CMovieWindow* window = GetFullScreenMovieWindow()) {
        return window;
    }
    if (root == nullptr) {
        return nullptr;
    }
    CMovieWindow* window = new CMovieWindow(root, NextControlId());
    window->SetName(WINDOW_NAME);
    window->SetPosition(0, 0);
    window->SetSize(uint16_t(std::clamp(width, 1, 32767)), uint16_t(std::clamp(height, 1, 32767)));
    window->RecalculateRects();
    window->SetFullScreen(true);
    g_Window.Reset(window);
    return window;
}

CMovieWindow* GetFullScreenMovieWindow()
{
    return static_cast<CMovieWindow*>(g_Window.Get());
}

int PlayFullScreenMovie(const char* path)
{
    CMovieWindow* window = GetFullScreenMovieWindow();
    if (window == nullptr || path == nullptr || *path == '\0') {
        return 0;
    }
    window->Show();
    window->BringToFront(true);
    if (FAILED(window->OpenMovie(path, CMovieWindow::DEFAULT_FRAME_RATE, false, true)) || !window->IsMovieOpen()) {
        window->Hide();
        return 0;
    }
    // Fitted to the width a movie narrower than the screen would run off
    // its bottom.
    const bool narrower = uint64_t(window->GetMovieWidth()) * uint64_t(window->GetHeight()) <
                          uint64_t(window->GetMovieHeight()) * uint64_t(window->GetWidth());
    window->SetFitHeight(narrower);
    MWin::SetKeyboardFocus(window);
    return 1;
}

int OnFullScreenMovieOver(uint32_t message)
{
    CMovieWindow* window = GetFullScreenMovieWindow();
    if (window == nullptr) {
        return 1;
    }
    // Another movie window under the root may skip or end meanwhile (an end
    // without an owner carries no id): only the full-screen window's own
    // notice, or its movie being over, hides it.
    constexpr uint32_t MOVIE_SKIPPED = 0x0401;
    const bool ownSkip = GetMWinCode(message) == MOVIE_SKIPPED && (message & 0xFFFF) == (window->GetId() & 0xFFFF);
    if (ownSkip || !window->IsMovieOpen() || window->HasEnded()) {
        window->Hide();
        // The music a movie popup stilled comes back with the picture.
        RestoreMusicAfterMovie();
    }
    return 1;
}
