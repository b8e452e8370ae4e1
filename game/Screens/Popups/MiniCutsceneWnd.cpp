/*
 * Plays a short movie over a full-screen background with optional title and text, and manages the
 * game's sound around it. SetMessageData fills the controls and either plays a cue or, in a
 * campaign, mutes four sound channels; Show then swaps the main game window for the popup. Clicks,
 * keys and the movie's end all arrive in HandleMessage, which leads to Hide. Hide closes the
 * movie, brings the main window back and undoes the mute. The m_CampaignMuted flag ties
 * MuteForCampaign to RestoreSound, so saved settings are written back once per mute.
 */
#include "game/Screens/Popups/MiniCutsceneWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MovieWindow.h"
#include "game/PopupWindows.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/Popups/CutSceneWndMessageData.h"
#include "game/World/IGameContext.h"
#include "game/platform/SoundSystem.h"

namespace
{
// Set by the constructor and cleared by the destructor; GetMiniCutsceneWnd hands it out without
// ownership.
CMiniCutsceneWnd* g_MiniCutsceneWnd = nullptr;

// Indexed by EControl, so both must change together: entry 2, "Cutscene_Bink", is the control
// GetMovie asks for as CONTROL_MOVIE.
constexpr const char* MINI_CUTSCENE_CONTROL_NAMES[CMiniCutsceneWnd::CONTROL_COUNT] = {
    "Cutscene_Title", "Cutscene_Parchment_Image", "Cutscene_Bink",
    "Cutscene_Dynamic_Text", "Cutscene_Title_Container", "Cutscene_Text_Container",
};

// The movie window's own end notice (0x0400 | its id).
constexpr uint32_t MINI_CUTSCENE_MOVIE_ENDED = 0x0400;

// Both halves of a click or key press are listed, so whichever message arrives first closes the
// popup. Codes not listed, such as pointer moves, leave it open.
bool IsMiniCutsceneCloseCode(uint32_t code)
{
    switch (code) {
    case MINI_CUTSCENE_MOVIE_ENDED:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_LEFT_UP:
    case MWIN_RIGHT_UP:
    case MWIN_BUTTON_CLICKED:
    case MWIN_BUTTON_RIGHT_CLICKED:
    case MWIN_KEY_UP:
    case MWIN_KEY_DOWN:
        return true;
    default:
        return false;
    }
}
} // namespace

CMiniCutsceneWnd* GetMiniCutsceneWnd()
{
    return g_MiniCutsceneWnd;
}

CMiniCutsceneWnd::CMiniCutsceneWnd(MWin* parent)
    : COrvaneFullscreenBackgroundWnd(parent, "Cutscene_Parchment_Image", 1)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    g_MiniCutsceneWnd = this;
}

CMiniCutsceneWnd::~CMiniCutsceneWnd()
{
    // A popup deleted while it shows (the shell's shutdown) still gives the
    // player's sound settings back.
    RestoreSound();
    UnregisterPopupWindow(CLASS_NAME, this);
    // Compared first so that deleting an older window does not clear the pointer to a newer one.
    if (g_MiniCutsceneWnd == this) {
        g_MiniCutsceneWnd = nullptr;
    }
}

// Runs its body once, on whichever comes first: PollResources finding the layout in, or
// SetMessageData needing the controls. Names are bound and the movie's user type is registered
// before CreateControlsFromLayout, because the layout's movie control can only be made from a type
// that is already known.
void CMiniCutsceneWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(MINI_CUTSCENE_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Looked up first: a registry emptied by a test takes the type again.
    if (FindEFUserType(CMovieWindow::USER_TYPE_NAME) == nullptr) {
        RegisterEFUserType(CMovieWindow::USER_TYPE_NAME, &CMovieWindow::Create);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CMiniCutsceneWnd", MINI_CUTSCENE_CONTROL_NAMES, CONTROL_COUNT);
    UseDefaultKeyMap(1);
    if (CMovieWindow* movie = GetMovie()) {
        // Fitted into its place, holding the last frame until the end's
        // notice closes the popup.
        movie->SetFitHeight(true);
        movie->SetStopAtEnd(true);
        movie->SetUseAlpha(true);
    }
    COrvaneFullscreenBackgroundWnd::Initialize();
}

int CMiniCutsceneWnd::PollResources()
{
    // Polling waits for a layout to be there and does not force a load; only a direct call of
    // Initialize loads one itself.
    if (HasLayout() && !IsInitialized()) {
        Initialize();
    }
    return COrvaneFullscreenBackgroundWnd::PollResources();
}

// The cast also gives null when the control exists but is of another type, so callers test the
// result each time.
CMovieWindow* CMiniCutsceneWnd::GetMovie() const
{
    return dynamic_cast<CMovieWindow*>(GetControl(CONTROL_MOVIE));
}

void CMiniCutsceneWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    // The cast gives null for a null pointer as well as for another message type; in both cases
    // the previous contents and the sound stay untouched.
    auto* payload = dynamic_cast<CCutSceneWndMessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    HideControl(CONTROL_MOVIE, false, false);
    if (CSoundSystem* sound = GetSoundSystem()) {
        if (GetGameContext().IsCampaign()) {
            // Muting happens before the popup is shown, which is why Hide looks at m_CampaignMuted
            // and not only at whether the window was visible.
            MuteForCampaign();
        } else {
            const std::string& cue = payload->GetSoundCue();
            sound->Play(cue.empty() ? DEFAULT_CUE : cue.c_str(), 1, 0);
        }
    }
    if (CMovieWindow* movie = GetMovie()) {
        movie->Show();
        const std::string& file = payload->GetMovieFile();
        // The empty name is tested first, so OpenMovie is not called without a file. Either
        // failure hides only the movie control; title and text are still filled below.
        if (file.empty() || FAILED(movie->OpenMovie(file.c_str(), MOVIE_FRAME_RATE, false, true))) {
            EchoDebugMessage("WARNING: CMiniCutsceneWnd: the movie '%s' cannot be played; the popup shows "
                             "without it", file.c_str());
            movie->Hide();
        }
    }
    const std::string title = ResolveText(payload->GetCutSceneTitle());
    // With an empty title the container is hidden and the control keeps its old string, unseen
    // until a later request with a title overwrites it. The text below works the same way.
    HideControl(CONTROL_TITLE_CONTAINER, title.empty(), false);
    if (!title.empty()) {
        SetStaticText(CONTROL_TITLE, title.c_str());
    }
    m_Text = ResolveText(payload->GetCutSceneText());
    HideControl(CONTROL_TEXT_CONTAINER, m_Text.empty(), false);
    if (!m_Text.empty()) {
        SetStaticText(CONTROL_TEXT, m_Text.c_str());
    }
}

void CMiniCutsceneWnd::Show()
{
    CMainGameWnd* main = GetMainGameWnd();
    // The main game window shows while the background is captured, so the
    // parchment lies over the map the player left.
    if (main != nullptr) {
        main->Show();
    }
    COrvaneFullscreenBackgroundWnd::Show();
    if (main != nullptr) {
        main->Hide();
    }
}

void CMiniCutsceneWnd::Hide(bool notifyParent)
{
    if (CMovieWindow* movie = GetMovie()) {
        movie->CloseMovie();
    }
    // Read before the base's Hide, after which the answer would be lost. Hiding a popup that was
    // not showing must neither bring up the main window nor fade the event music.
    const bool wasShown = !IsHidden(false);
    // The base's Hide lowers the count of open full-screen popups once, as
    // its Show raised it.
    COrvaneFullscreenBackgroundWnd::Hide(notifyParent);
    if (wasShown) {
        if (CMainGameWnd* main = GetMainGameWnd()) {
            main->Show();
        }
    }
    // Independent of wasShown: a mute taken in SetMessageData is lifted even if Show never
    // followed.
    if (m_CampaignMuted) {
        RestoreSound();
    } else if (wasShown) {
        if (CSoundSystem* sound = GetSoundSystem()) {
            sound->SetEventMusicFadeOut(1);
        }
    }
}

void CMiniCutsceneWnd::ReleaseResources()
{
    m_Text.clear();
    if (CMovieWindow* movie = GetMovie()) {
        // Closed before the base releases its resources, since GetMovie reaches the movie through
        // the window's controls.
        movie->CloseMovie();
    }
    COrvaneFullscreenBackgroundWnd::ReleaseResources();
}

intptr_t CMiniCutsceneWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The window and the parameters are ignored, so the code alone decides, whichever control sent
    // it. Returning 0 leaves a message unhandled; 1 reports it as taken.
    if (!IsMiniCutsceneCloseCode(GetMWinCode(message))) {
        return 0;
    }
    Hide(true);
    return 1;
}

std::string CMiniCutsceneWnd::ResolveText(const std::string& text) const
{
    // A key is one word; a text with a space is never looked up.
    if (text.empty() || text.find(' ') != std::string::npos) {
        return text;
    }
    // "Intro_Text" would be looked up and "The end" returned as it stands. A single word for which
    // GetString gives null falls back to the word itself.
    const char* entry = GetString(text.c_str(), 1, 0);
    return entry != nullptr ? std::string(entry) : text;
}

void CMiniCutsceneWnd::MuteForCampaign()
{
    CSoundSystem* sound = GetSoundSystem();
    if (sound == nullptr) {
        return;
    }
    // A second movie while the first one's mute holds keeps the settings
    // saved before the first.
    if (!m_CampaignMuted) {
        m_SavedMusicMuted = sound->IsMusicMuted();
        m_SavedEventMusicMuted = sound->IsEventMusicMuted();
        m_SavedEffectsMuted = sound->IsSoundEffectsMuted();
        m_SavedAmbientMuted = sound->IsAmbientMuted();
        m_CampaignMuted = true;
    }
    // Applied on each call, also when the settings were saved earlier, so a channel unmuted in
    // between is muted again.
    sound->SetMusicMuted(1);
    sound->SetEventMusicMuted(1);
    sound->SetSoundEffectsMuted(1);
    sound->SetAmbientMuted(1);
}

void CMiniCutsceneWnd::RestoreSound()
{
    if (!m_CampaignMuted) {
        return;
    }
    // Cleared before the sound system is looked up, so a later call from Hide or the destructor
    // does nothing, even when there was no sound system to restore.
    m_CampaignMuted = false;
    CSoundSystem* sound = GetSoundSystem();
    if (sound == nullptr) {
        return;
    }
    sound->SetMusicMuted(m_SavedMusicMuted);
    sound->SetEventMusicMuted(m_SavedEventMusicMuted);
    sound->SetSoundEffectsMuted(m_SavedEffectsMuted);
    sound->SetAmbientMuted(m_SavedAmbientMuted);
}
