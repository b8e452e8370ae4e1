#include "game/Screens/FrontEnd/BGBinkWnd.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MovieWindow.h"
#include "game/PopupWindows.h"

namespace
{
constexpr const char* BG_BINK_CLASS_NAME = "CBGBinkWnd";
constexpr uint32_t BG_BINK_FRAME_RATE = 30;

CBGBinkWnd* g_BGBinkWnd = nullptr;
} // namespace

CBGBinkWnd::CBGBinkWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("BGBinkWnd");
    SetLayoutFile("screens/BGBinkWnd.zudedo");
    RegisterPopupWindow(BG_BINK_CLASS_NAME, this);
    g_BGBinkWnd = this;
}

CBGBinkWnd::~CBGBinkWnd()
{
    if (g_BGBinkWnd == this) {
        g_BGBinkWnd = nullptr;
    }
    UnregisterPopupWindow(BG_BINK_CLASS_NAME, this);
}

void CBGBinkWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetControlName("Orvane_BGBink_BinkWnd", CONTROL_MOVIE);
    SetControlName("Orvane_BGBink_Picture", CONTROL_PICTURE);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Looked up first: a registry emptied by a test takes the type again.
    if (FindEFUserType(CMovieWindow::USER_TYPE_NAME) == nullptr) {
        RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // A full-screen movie window closes its movie on a click: the clicks
    // that miss the screens in front must not stop the background.
    if (CMovieWindow* movie = GetMovie()) {
        movie->SetMouseTransparent(true);
    }
    classEditFieldWin::Initialize();
}

int CBGBinkWnd::PollResources()
{
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CBGBinkWnd::Show()
{
    const bool wasHidden = IsHidden(true);
    classEditFieldWin::Show();
    if (IsHidden(false)) {
        return;
    }
    if (CMovieWindow* movie = GetMovie()) {
        movie->Show();
        if (wasHidden) {
            movie->SetFullScreen(true);
            movie->SetFitHeight(true);
            // A movie that does not open is the movie window's to report;
            // the window shows without it.
            movie->OpenMovie(MOVIE_NAME, BG_BINK_FRAME_RATE, true, true);
        }
    }
    if (MWin* picture = GetControl(CONTROL_PICTURE)) {
        picture->Hide(false);
    }
}

void CBGBinkWnd::Hide(bool notifyParent)
{
    if (CMovieWindow* movie = GetMovie()) {
        movie->CloseMovie();
    }
    classEditFieldWin::Hide(notifyParent);
}

CMovieWindow* CBGBinkWnd::GetMovie() const
{
    return dynamic_cast<CMovieWindow*>(GetControl(CONTROL_MOVIE));
}

CBGBinkWnd* GetBGBinkWnd()
{
    return g_BGBinkWnd;
}
