#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CMovieWindow;

// The title background movie (popup kind 21, "BGBinkWnd"): a looping movie
// over the whole screen behind the title and set-up screens. It is the one
// top-level window the popup manager leaves shown when a request clears the
// screen, so the movie runs on behind the screens opened that way. Made
// hidden by the shell's front-end creation and registered as the kind's
// window.
//
// Hidden (no movie) -> Show from hidden: the movie opens, fitted to the
// height and centred, looping -> Hide: the movie closes. A Show while shown
// only shows the controls again: the movie does not restart.
//
// Threads: the game thread.
class CBGBinkWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_MOVIE = 0;
    // A still the layout may place; hidden whenever the window shows.
    static constexpr uint32_t CONTROL_PICTURE = 1;

    static constexpr const char* MOVIE_NAME = "Movies//TitleSceenBGMovie.bik";

    explicit CBGBinkWnd(MWin* parent);
    ~CBGBinkWnd() override;

    // Once: the controls from the layout.
    void Initialize() override;
    // The controls are made the first time someone asks, once the layout
    // is there.
    int PollResources() override;
    void Show() override;
    // The movie closes, then the window hides.
    void Hide(bool notifyParent = false) override;

    CMovieWindow* GetMovie() const;
};

// The one title movie window; null before the shell made it and once it is deleted.
CBGBinkWnd* GetBGBinkWnd();
