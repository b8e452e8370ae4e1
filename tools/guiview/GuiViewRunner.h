#pragma once

#include "tools/common/ToolFrameWait.h"
#include "tools/common/ToolInputPlayer.h"
#include "tools/common/ToolInputScript.h"
#include "tools/guiview/GuiViewTexture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBasicGameShell;
class CGuiViewPopups;
class CGuiViewScreen;
class MWin;

struct SGuiViewOptions
{
    std::string layout;              // the layout the test screen is made from
    std::string pngPrefix;           // PREFIX_NAME.png for "png NAME"; empty: none may be asked for
    bool popups = false;             // after the script: popups 7, 9, 7 queued, each closed with Enter
    int64_t timeStepMs = 0;          // the program's fixed frame time; 0: real time
    std::vector<SToolInputCommand> commands;
    SGuiViewTextureRequest texture;  // after the script (and popups): a window drawn into a texture
};

// Plays a guiview run on the game thread between the program's frames (the
// entry point's pass hook calls OnPass after every pass of the message
// loop): it waits for the first frame's initialisation, saves the splash
// the program shows as the picture "splash", shows the test screen under
// the anchor window in its place once its textures are in, then plays the
// script's commands, each once the one before has been handled, pushing
// their input into the window system's queue for the shell to translate.
// The transcript goes to stdout: a line for each command ("> move @Button"),
// then what it brought about: the messages that reached the screen's
// HandleMessage ("message GuiTestWnd 0x8001 enter from Button #2"), and the changes
// of hover window, keyboard focus and image states. After the last command
// (and the popups) the window is asked to close. A step that fails prints
// an "ERROR: guiview: " line and counts.
//
// Threads: the game thread.
class CGuiViewRunner
{
public:
    explicit CGuiViewRunner(const SGuiViewOptions& options);
    ~CGuiViewRunner();
    CGuiViewRunner(const CGuiViewRunner&) = delete;
    CGuiViewRunner& operator=(const CGuiViewRunner&) = delete;

    void OnPass(CBasicGameShell& shell);

    int GetFailureCount() const { return m_Failures; }
    bool IsFinished() const { return m_Finished; }

    // The screen's and the popups' HandleMessage report here; source names
    // the control and its index ("Button #2"), or "self".
    void OnMessage(const char* window, uint32_t message, const char* source);
    // A popup reports its opening and closing here.
    void PrintLine(const char* format, ...);

private:
    enum class EPhase
    {
        Starting,     // the first frame has not set the game up yet
        Splash,       // the splash drawn (and saved as "splash")
        Showing,      // the screen is made; its textures are on their way
        Playing,      // the script's commands
        Popups,       // the popups queued, shown and closed in turn
        Done,
    };

    bool StartScreen(CBasicGameShell& shell);
    // True when the command is over (its input handled, its wait done).
    bool RunCommand(CBasicGameShell& shell, const SToolInputCommand& command);
    // The screen's own step under way: true once it is over (it then
    // waits for a frame drawn); false while it holds the script, or when it
    // failed (the run then ends).
    bool ContinueStep(CBasicGameShell& shell);
    bool IsWaitOver();
    bool IsSplashPictureLoaded(CBasicGameShell& shell);
    bool PushInput(CBasicGameShell& shell, const SToolInputCommand& command);
    // PREFIX_NAME.png of the next frame (nothing without a prefix); a line
    // names it when announce is set (pictures no command asked for).
    bool TakePicture(const std::string& name, bool announce);
    void RunPopups(CBasicGameShell& shell);
    // The window drawn into a texture (--render-to-texture); true once over.
    bool PlayTexture();
    // The hover, focus and image-state lines of what changed since the last.
    void ReportChanges();
    void Fail(const char* format, ...);
    void Finish(CBasicGameShell& shell);

    SGuiViewOptions m_Options;
    EPhase m_Phase = EPhase::Starting;
    CGuiViewScreen* m_Screen = nullptr;                 // owned by the window tree once made
    bool m_PicturesLoaded = false;
    int32_t m_PictureFrames = 0;
    std::unique_ptr<CGuiViewPopups> m_Popups;
    std::unique_ptr<CGuiViewTexture> m_Texture;
    size_t m_Next = 0;
    CToolInputPlayer m_Input;
    // The wait of the command under way: frames to draw, a time to pass, a
    // picture to be written.
    CToolFrameWait m_Wait;
    const SToolInputCommand* m_Step = nullptr;   // the "do" under way; in m_Options.commands
    int32_t m_StepFrames = 0;
    int32_t m_StartFrames = 0;
    bool m_ScreenShown = false;
    // The image states the transcript gave last.
    std::map<std::string, int32_t> m_ImageStates;
    int m_Failures = 0;
    bool m_Finished = false;
    bool m_SplashLoaded = false;
    bool m_SplashTaken = false;
};

// The one runner of the program while it plays (null before and after).
CGuiViewRunner* GetGuiViewRunner();
void SetGuiViewRunner(CGuiViewRunner* runner);
