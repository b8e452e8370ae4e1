#include "tools/guiview/GuiViewRunner.h"

#include "tools/guiview/GuiViewGallery.h"
#include "tools/guiview/GuiViewPopups.h"
#include "tools/guiview/GuiViewScreen.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/OrvaneShell.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
CGuiViewRunner* s_Runner = nullptr;

// How long the screen's textures may take, in frames.
constexpr int32_t MAX_START_FRAMES = 600;
// How long a screen's own step may hold the script, in frames.
constexpr int32_t MAX_STEP_FRAMES = 1200;
// Frames drawn after the screen shows before the script starts, so that
// the first picture shows it settled.
constexpr int32_t SETTLE_FRAMES = 3;

struct SMessageName
{
    uint32_t code;
    const char* name;
};

// The codes a screen sees from the shell and its controls, named for the
// reader of the transcript.
constexpr SMessageName MESSAGE_NAMES[] = {
    {0x8001, "enter"},         {0x8002, "leave"},        {0x8004, "move"},
    {0x8006, "click"},         {0x8008, "double click"}, {0x800A, "right click"},
    {0x800E, "left up"},       {0x8010, "right up"},     {0x8012, "left down"},
    {0x8014, "right down"},    {0x8016, "wheel"},        {0x8020, "button clicked"},
    {0x8021, "button right-clicked"}, {0x8022, "character"}, {0x8030, "focus gained"},
    {0x8031, "focus lost"},    {0x8032, "key up"},       {0x8033, "key down"},
    {0x8036, "text clicked"},  {0x8038, "button focus gained"}, {0x8039, "button focus lost"},
    {0x8054, "button double-clicked"},  {0x8040, "focus lock released"}, {0x8042, "update"},
    {0x8100, "drag start"},    {0x8101, "drag move"},    {0x8102, "drop"},
    {0x8500, "hover"},
    // The controls' own.
    {0x8023, "value changed"}, {0x802C, "enter pressed"}, {0x802D, "text changed"},
    {0x802E, "current item"},  {0x802F, "item selected"}, {0x8041, "item right-selected"},
    {0x8043, "start crawl"},   {0x8045, "choice made"},   {0x8048, "spinner clicked"},
    {0x8049, "spinner double-clicked"}, {0x8050, "spinner changed"}, {0x8055, "tab pressed"},
    {0x8056, "dial turned"},   {0x8057, "dial middle click"}, {0x8059, "picture clicked"},
    {0x805A, "picture right-clicked"}, {0x805B, "picture double-clicked"},
    {0x805C, "picture right double-clicked"}, {0x8301, "slider changed"},
    {0x8400, "row clicked"},   {0x8401, "row double-clicked"}, {0x8402, "row right-clicked"},
    {0x8403, "rows selected"}, {0x8404, "rows scrolled"}, {0x8405, "row selected"},
    {0x8406, "row hot"},       {0x0600, "slice pressed"}, {0x0601, "slice pointer"},
    {0x0650, "segment pressed"}, {0x0651, "segment pointer"},
    {0x0400, "movie ended"},   {0x0401, "movie skipped"},    {0x805D, "view zoomed"},
};

const char* GetMessageName(uint32_t code)
{
    for (const SMessageName& entry : MESSAGE_NAMES) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return "other";
}
} // namespace

CGuiViewRunner* GetGuiViewRunner()
{
    return s_Runner;
}

void SetGuiViewRunner(CGuiViewRunner* runner)
{
    s_Runner = runner;
}

CGuiViewRunner::CGuiViewRunner(const SGuiViewOptions& options) : m_Options(options) {}

CGuiViewRunner::~CGuiViewRunner() = default;

void CGuiViewRunner::OnPass(CBasicGameShell& shell)
{
    if (m_Finished || shell.IsClosing()) {
        return;
    }
    if (m_Phase == EPhase::Starting) {
        // From the first pass on, so that the screen's timers, effects and
        // movies run on the fixed step from their start.
        m_Wait.SetTimeStep(m_Options.timeStepMs);
        m_Wait.ApplyTimeStep(shell);
        const COrvaneShell* game = dynamic_cast<const COrvaneShell*>(&shell);
        if (game == nullptr || !game->IsDataReady()) {
            return;
        }
        // The splash as the program shows it until a screen takes its place.
        m_Phase = EPhase::Splash;
        m_Wait.WaitFrames(SETTLE_FRAMES);
    }
    if (m_Phase == EPhase::Splash) {
        if (!IsWaitOver()) {
            return;
        }
        if (!m_SplashLoaded) {
            // On the graphics thread its texture takes some frames; its
            // tiles are built and drawn in the frames after.
            if (!IsSplashPictureLoaded(shell) && ++m_StartFrames <= MAX_START_FRAMES) {
                m_Wait.WaitFrames(1);
                return;
            }
            if (m_StartFrames > MAX_START_FRAMES) {
                Fail("the splash's picture did not load within %d frames", MAX_START_FRAMES);
            }
            m_SplashLoaded = true;
            m_StartFrames = 0;
            m_Wait.WaitFrames(SETTLE_FRAMES);
            return;
        }
        if (!m_SplashTaken) {
            m_SplashTaken = true;
            if (!m_Options.pngPrefix.empty()) {
                TakePicture("splash", true);
                return;
            }
        }
        if (!StartScreen(shell)) {
            Finish(shell);
            return;
        }
        m_Phase = EPhase::Showing;
    }
    if (m_Phase == EPhase::Showing) {
        if (!ShowGuiViewScreenWhenReady(*m_Screen)) {
            if (++m_StartFrames > MAX_START_FRAMES) {
                Fail("the screen %s did not show within %d frames", m_Options.layout.c_str(), MAX_START_FRAMES);
                Finish(shell);
            }
            return;
        }
        if (!m_ScreenShown) {
            m_ScreenShown = true;
            PrintLine("screen %s shown", m_Options.layout.c_str());
            m_Wait.WaitFrames(SETTLE_FRAMES);
        }
        if (!IsWaitOver()) {
            return;
        }
        // On the graphics thread a picture may reach the device some frames
        // after the screen shows: the script starts on the screen whole. A
        // picture that never loads holds it no longer than the start's limit.
        if (!m_PicturesLoaded) {
            if (!AreGuiViewScreenPicturesLoaded(*m_Screen) && ++m_PictureFrames <= MAX_START_FRAMES) {
                m_Wait.WaitFrames(1);
                return;
            }
            m_PicturesLoaded = true;
            // Pictures that came late are drawn in the frames after; a
            // screen whole at once starts on its first frame as before.
            if (m_PictureFrames > 0) {
                m_Wait.WaitFrames(SETTLE_FRAMES);
                return;
            }
        }
        ReportChanges();
        m_Phase = EPhase::Playing;
    }
    if (m_Phase == EPhase::Playing) {
        TickGuiViewScreen(*m_Screen);
        // A screen step under way holds the script until it is over.
        if (m_Step != nullptr && !ContinueStep(shell)) {
            return;
        }
        // A command under way first finishes its wait; then its effects are
        // reported and the next one starts.
        if (!IsWaitOver()) {
            return;
        }
        if (m_Next > 0) {
            ReportChanges();
        }
        if (m_Next >= m_Options.commands.size()) {
            m_Phase = m_Options.popups ? EPhase::Popups : EPhase::Done;
        } else {
            const SToolInputCommand& command = m_Options.commands[m_Next++];
            PrintLine("> %s", command.text.c_str());
            if (!RunCommand(shell, command)) {
                Finish(shell);
            }
            return;
        }
    }
    if (m_Phase == EPhase::Popups) {
        RunPopups(shell);
        return;
    }
    if (m_Phase == EPhase::Done) {
        if (m_Options.texture.IsAsked() && m_Screen != nullptr && !PlayTexture()) {
            return;
        }
        Finish(shell);
    }
}

bool CGuiViewRunner::PlayTexture()
{
    if (!m_Texture) {
        const auto print = [](void* runner, const char* line) {
            static_cast<CGuiViewRunner*>(runner)->PrintLine("%s", line);
        };
        m_Texture = std::make_unique<CGuiViewTexture>(m_Options.texture, print, this);
    }
    std::string error;
    if (!m_Texture->OnPass(GetGuiViewScreenWindow(*m_Screen), error)) {
        return false;
    }
    if (!error.empty()) {
        Fail("%s", error.c_str());
    }
    m_Options.texture = SGuiViewTextureRequest();
    return true;
}


bool CGuiViewRunner::IsSplashPictureLoaded(CBasicGameShell& shell)
{
    MWin* root = shell.GetRootWindow();
    MWin* splash = root != nullptr ? root->FindDescendantByName("SplashScreen") : nullptr;
    return splash == nullptr || IsGuiViewPictureLoaded(*splash);
}

bool CGuiViewRunner::StartScreen(CBasicGameShell& shell)
{
    MWin* root = shell.GetRootWindow();
    if (root == nullptr) {
        Fail("the shell has no anchor window");
        return false;
    }
    // The game's own screens take the splash's place; so does the test screen.
    for (uint32_t i = 0; i < root->GetChildCount(); ++i) {
        MWin* child = root->GetChildAt(i);
        if (child != nullptr && child->GetName() == "SplashScreen") {
            child->Hide(false);
        }
    }
    RegisterGuiViewUserTypes();
    m_Screen = CreateGuiViewScreen(root, m_Options.layout, *this);
    if (m_Screen == nullptr) {
        Fail("no screen could be made from the layout %s", m_Options.layout.c_str());
        return false;
    }
    if (m_Options.popups) {
        m_Popups = std::make_unique<CGuiViewPopups>(root, *this);
    }
    return true;
}

bool CGuiViewRunner::RunCommand(CBasicGameShell& shell, const SToolInputCommand& command)
{
    switch (command.kind) {
    case EToolInputCommand::WaitFrames:
        m_Wait.WaitFrames(command.number);
        return true;
    case EToolInputCommand::WaitMs:
        // On a fixed time step the program's time is counted in frames.
        m_Wait.WaitMs(command.number);
        return true;
    case EToolInputCommand::Png:
        return TakePicture(command.word, false);
    case EToolInputCommand::Do:
        m_Step = &command;
        m_StepFrames = 0;
        // A failed step ends the run itself.
        ContinueStep(shell);
        return true;
    default:
        break;
    }
    if (!PushInput(shell, command)) {
        return false;
    }
    // The next pass takes the input from the queue, the shell translates it
    // and the frame after it draws what it changed.
    m_Wait.WaitFrames(2);
    return true;
}

bool CGuiViewRunner::ContinueStep(CBasicGameShell& shell)
{
    switch (RunGuiViewScreenStep(*m_Screen, m_Step->words, *this)) {
    case EGuiViewStep::Wait:
        if (++m_StepFrames > MAX_STEP_FRAMES) {
            Fail("line %d: '%s' was not over within %d frames", m_Step->line, m_Step->text.c_str(), MAX_STEP_FRAMES);
            m_Step = nullptr;
            Finish(shell);
        }
        return false;
    case EGuiViewStep::Failed:
        Fail("line %d: '%s' failed", m_Step->line, m_Step->text.c_str());
        m_Step = nullptr;
        Finish(shell);
        return false;
    case EGuiViewStep::Done:
        break;
    }
    m_Step = nullptr;
    // The frame after it draws what it changed.
    m_Wait.WaitFrames(2);
    return true;
}

bool CGuiViewRunner::IsWaitOver()
{
    std::string failure;
    const bool over = m_Wait.IsOver(failure);
    if (!failure.empty()) {
        Fail("%s", failure.c_str());
    }
    return over;
}

bool CGuiViewRunner::PushInput(CBasicGameShell& shell, const SToolInputCommand& command)
{
    const auto find = [this](const std::string& name) {
        return m_Screen != nullptr ? FindGuiViewControl(*m_Screen, name) : nullptr;
    };
    switch (m_Input.Push(shell.GetWindow(), command, find)) {
    case CToolInputPlayer::EResult::Pushed:
        return true;
    case CToolInputPlayer::EResult::NoControl:
        Fail("the screen has no control %s", command.position.control.c_str());
        return false;
    case CToolInputPlayer::EResult::NotQueued:
        break;
    }
    Fail("line %d: the input of '%s' could not be queued", command.line, command.text.c_str());
    return false;
}

bool CGuiViewRunner::TakePicture(const std::string& name, bool announce)
{
    if (m_Options.pngPrefix.empty()) {
        return true;
    }
    std::string error;
    if (!m_Wait.TakePicture(CToolFrameWait::MakePicturePath(m_Options.pngPrefix, name), error)) {
        Fail("%s", error.c_str());
        return false;
    }
    if (announce) {
        PrintLine("png %s", name.c_str());
    }
    return true;
}

void CGuiViewRunner::RunPopups(CBasicGameShell& shell)
{
    if (!IsWaitOver()) {
        return;
    }
    ReportChanges();
    if (!m_Popups) {
        m_Phase = EPhase::Done;
        return;
    }
    switch (m_Popups->Step(shell, m_Options.pngPrefix.empty() ? nullptr : this)) {
    case CGuiViewPopups::EStep::Wait:
        m_Wait.WaitFrames(2);
        break;
    case CGuiViewPopups::EStep::Picture:
        TakePicture(m_Popups->GetPictureName(), true);
        break;
    case CGuiViewPopups::EStep::Failed:
        Fail("the popups did not all open and close");
        m_Phase = EPhase::Done;
        break;
    case CGuiViewPopups::EStep::Done:
        m_Phase = EPhase::Done;
        break;
    }
}

void CGuiViewRunner::ReportChanges()
{
    std::vector<std::string> lines;
    m_Input.TakeHoverAndFocusChanges(lines);
    for (const std::string& line : lines) {
        PrintLine("%s", line.c_str());
    }
    if (m_Screen == nullptr) {
        return;
    }
    ReportGuiViewScreenChanges(*m_Screen, *this);
    std::map<std::string, int32_t> states;
    GetGuiViewImageStates(*m_Screen, states);
    for (const auto& [name, state] : states) {
        const auto before = m_ImageStates.find(name);
        if (before == m_ImageStates.end() || before->second != state) {
            PrintLine("  image %s %d", name.c_str(), state);
        }
    }
    m_ImageStates = states;
}

void CGuiViewRunner::OnMessage(const char* window, uint32_t message, const char* source)
{
    const uint32_t code = message >> 16;
    PrintLine("  message %s 0x%04X %s from %s", window, code, GetMessageName(code), source);
}

void CGuiViewRunner::PrintLine(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
}

void CGuiViewRunner::Fail(const char* format, ...)
{
    ++m_Failures;
    std::printf("ERROR: guiview: ");
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
}

void CGuiViewRunner::Finish(CBasicGameShell& shell)
{
    if (m_Finished) {
        return;
    }
    m_Finished = true;
    PrintLine("end");
    if (platform::SWindow* window = shell.GetWindow()) {
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    }
}
