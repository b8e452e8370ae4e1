#pragma once

#include "game/Screens/FullscreenBackgroundWnd.h"

#include <cstdint>
#include <string>

class CMessageData;
class CMovieWindow;

// The mini cut-scene popup (popup kind 45, "MiniCutsceneWnd"): a short
// movie on a parchment, with a title and a text under it when the request
// has them (each in a container of its own, hidden without). Any click or
// key closes it, and so does the movie's end. The main game window hides
// while it shows and comes back however the popup closes (a click, or
// the popup manager's hiding during automatic turns).
//
// Sound: outside a campaign the request's cue plays (by default
// "Cue_Random_Event_Epic") and the event music fades out as the popup
// closes. In a campaign the movie speaks alone: music, event music, sound
// effects and ambient sound are muted while it shows, and the player's own
// settings come back as it closes (what was muted before stays muted).
// A movie that cannot be played leaves the movie's place empty. Raisers
// that name their texts by key get the window's string table's entries.
//
// Made hidden under the root window by the shell and registered as the
// kind's window; the layout loads when the popup manager first needs it.
// Threads: main thread.
class CMiniCutsceneWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr const char* CLASS_NAME = "CMiniCutsceneWnd";
    static constexpr const char* WINDOW_NAME = "MiniCutsceneWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\MiniCutsceneWnd.zudedo";
    static constexpr const char* DEFAULT_CUE = "Cue_Random_Event_Epic";
    static constexpr uint32_t MOVIE_FRAME_RATE = 30;
    enum EControl : uint32_t
    {
        CONTROL_TITLE = 0,             // "Cutscene_Title"
        CONTROL_PARCHMENT = 1,         // "Cutscene_Parchment_Image", the background
        CONTROL_MOVIE = 2,             // "Cutscene_Bink"
        CONTROL_TEXT = 3,              // "Cutscene_Dynamic_Text"
        CONTROL_TITLE_CONTAINER = 4,   // "Cutscene_Title_Container"
        CONTROL_TEXT_CONTAINER = 5,    // "Cutscene_Text_Container"
        CONTROL_COUNT = 6
    };

    explicit CMiniCutsceneWnd(MWin* parent);
    ~CMiniCutsceneWnd() override;

    void Initialize() override;
    int PollResources() override;
    // A CCutSceneWndMessageData; anything else changes nothing.
    void SetMessageData(CMessageData* data) override;
    void Show() override;
    // Closes the movie and gives the sound back (see the class comment).
    void Hide(bool notifyParent = false) override;
    void ReleaseResources() override;
    // Clicks, keys and the movie's end close the popup; the rest is left.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Null before the controls are made or when the layout lacks it.
    CMovieWindow* GetMovie() const;
    const std::string& GetCutSceneText() const { return m_Text; }
    bool HoldsCampaignMute() const { return m_CampaignMuted; }
    // A title or text that is one word naming an entry of the window's
    // string table ("MiniCutsceneWnd") shows that entry; any other text as
    // it is given.
    std::string ResolveText(const std::string& text) const;

private:
    void MuteForCampaign();
    void RestoreSound();

    std::string m_Text;
    // The player's settings while a campaign's movie has them muted.
    bool m_CampaignMuted = false;
    int32_t m_SavedMusicMuted = 0;
    int32_t m_SavedEventMusicMuted = 0;
    int32_t m_SavedEffectsMuted = 0;
    int32_t m_SavedAmbientMuted = 0;
};

// The one window; null before the shell made it and once it is deleted.
CMiniCutsceneWnd* GetMiniCutsceneWnd();
