#include "ShellScriptRunner.h"
#include "ShellOrders.h"
#include "ShellBattles.h"
#include "ShellDesigns.h"
#include "ShellLoreBook.h"
#include "ShellFactionEditor.h"
#include "ShellMultiplayer.h"
#include "ShellResearchNode.h"
#include "ShellSoundStates.h"
#include "ShellTileEditor.h"
#include "ShellParticleEditor.h"
#include "ShellWindowPath.h"
#include "../common/ToolArguments.h"

#include "../autoplay/CityReport.h"
#include "../autoplay/DiplomacyReport.h"
#include "../autoplay/PlayerLines.h"
#include "../autoplay/TurnReport.h"
#include "../autoplay/UnitReport.h"
#include "../mapcheck/MapPicture.h"
#include "tools/common/LoseDeviceTask.h"
#include "tools/common/ToolInputScript.h"

#include "platform/gfx/IGfxDevice.h"
#include "platform/os/CrtRandom.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/Dial.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StaticText.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Events/GameEventCenter.h"
#include "game/Battle/QuickBattle.h"
#include "game/Map/MapSettings.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/KingdomWnd.h"
#include "game/Screens/KingdomWndMessageData.h"
#include "game/Editors/MapEditor/MapEditorViewWindow.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/platform/SoundSystem.h"
#include "engine/Core/PrefsOptionTable.h"
#include "game/Shell/BeginCampaignProcess.h"
#include "game/Shell/CheatCommands.h"
#include "game/Shell/CreateWorldProcess.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/OrvaneShellRestoreResourcesTask.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Triggers/TutorialPages.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/World/World.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <cstdarg>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A wait that has not ended after this long ends the script: the game is
// stuck (a turn that never ends, a load that never finishes).
constexpr std::chrono::seconds WAIT_LIMIT{240};
// The frame time from "processes" on: the process events then fall on the
// same frames in every run.
constexpr int64_t WATCHED_FRAME_MS = 20;
// How long "do shown WINDOW" may hold the script, in frames.
constexpr int32_t MAX_STEP_FRAMES = 1200;

// "tutorial TRIGGER": the trigger's tutorial offered to the local player
// as the game's own triggers offer it (OpenTutorialPage), so the option,
// the seen marks and the popup's queue all take part; the line says
// whether it was offered.
std::string OfferTutorial(const CWorld& world, const std::string& trigger)
{
    const int32_t offered = OpenTutorialPage(trigger.c_str(), world.LocalPlayerIndex, nullptr);
    return "tutorial " + trigger + (offered != 0 ? ": offered" : ": not offered");
}

// "aimessage PLAYER TEXT...": the player's message, its words joined by
// single spaces, shown as the game shows a computer player's message
// (the presentation's ShowPlayerMessageWindow); the sovereign speaks. The
// line names the player, or says the index was no number.
std::string ShowScriptedPlayerMessage(const SScriptCommand& command)
{
    int64_t player = 0;
    if (!ParseToolNumber(command.words[0].c_str(), -1, 1000, player)) {
        return "aimessage: \"" + command.words[0] + "\" is no player index";
    }
    std::string text;
    for (size_t index = 1; index < command.words.size(); ++index) {
        text += (index > 1 ? " " : "") + command.words[index];
    }
    GetGamePresentation().ShowPlayerMessageWindow(int32_t(player), text.c_str(), nullptr);
    return "aimessage: player " + std::to_string(player) + " speaks";
}

// A campaign keeps its saves in its own sub-folder, as the game's quick save does.
const char* SaveSubFolder()
{
    return GetShellGameContext().IsCampaign() ? "Campaign" : nullptr;
}

// A world or a campaign being set up. Other processes of the start-up type
// (a wait, a camera shake) do not count.
bool IsWorldCreationRunning(const CBasicGameShell& shell)
{
    if (IsCreateWorldProcessRunning()) {
        return true;
    }
    const CProcessManager* processes = shell.GetProcessManager();
    if (processes == nullptr) {
        return false;
    }
    std::vector<SmartPtr<CProcess>> found;
    const_cast<CProcessManager*>(processes)->FindProcessesOfType(CCreateWorldProcess::START_UP_PROCESS_TYPE, found,
                                                                 1, 0);
    for (const SmartPtr<CProcess>& process : found) {
        if (dynamic_cast<const CBeginCampaignProcess*>(process.Get()) != nullptr) {
            return true;
        }
    }
    return false;
}

// Watches a load from inside the frames: the process manager updates it
// right after the world-creation process, so once that has rebuilt the
// world it takes the state before the same frame's game update changes it.
class CLoadedGameProbe : public CProcess
{
public:
    static constexpr uint32_t PROBE_PROCESS_TYPE = 0x53504C44;   // "SPLD"

    explicit CLoadedGameProbe(std::optional<STurnReport>& report) : CProcess(PROBE_PROCESS_TYPE), m_Report(report)
    {
        SetName("ShellPlayLoadedGameProbe");
    }

    void OnUpdate(uint32_t elapsedMs) override
    {
        CProcess::OnUpdate(elapsedMs);
        const CWorld* world = GetWorld();
        if (world == nullptr || GetPendingSavedGame() != nullptr || IsGameLoaded() == 0 ||
            world->IsGameRunning == 0 || world->MapData == nullptr || !GetShellGameContext().IsWorldRunning()) {
            return;
        }
        m_Report = MakeTurnReport(*world);
        Kill();
    }

private:
    std::optional<STurnReport>& m_Report;
};

// The world is built, its game set up and running, and no start-up process
// is left.
bool IsGamePlaying(const CBasicGameShell& shell)
{
    const CWorld* world = GetWorld();
    // A guest of a networked game plays on the host's state of the turn,
    // not on the world it made itself.
    const CMultiplayerClient* client = GetMultiplayerClient();
    const bool hostState = !GetShellGameContext().IsMultiplayer() || client == nullptr ||
                           client->IsPlayingHostState() != 0;
    return world != nullptr && GetShellGameContext().IsWorldRunning() && world->IsGameRunning != 0 &&
           world->MapData != nullptr && IsGameLoaded() != 0 && !IsWorldCreationRunning(shell) && hostState;
}
} // namespace

CShellScriptRunner::CShellScriptRunner(const SShellScript& script, const SShellRunOptions& options)
    : m_Script(script), m_Options(options), m_WorldTools(options.pngPrefix), m_Portraits(options.pngPrefix)
{
    if (m_Script.online) {
        m_Online = std::make_unique<CShellMultiplayer>(options.seed);
    }
    // A front-end script has no game to wait for until its quick start, a
    // title road's until its screens start one.
    m_StartAwaited = m_Script.frontEnd || m_Script.title;
    m_FrameWait.SetTimeStep(options.timeStepMs);
}

CShellScriptRunner::~CShellScriptRunner() = default;

void CShellScriptRunner::OnPass(CBasicGameShell& shell)
{
    if (m_Finished) {
        return;
    }
    ++m_Passes;
    if (!m_Seeded) {
        // The first frame set the game up from the preferences and seeded
        // from the time; the world is built on a later frame.
        m_Seeded = true;
        ApplySeed();
    }
    // Every pass: a game that ended cleared it, and the next new world
    // takes it again.
    CShellTitleRoad::FixGameStartTime(GetWorld(), m_Options.seed);
    if (m_Options.inlineTurns) {
        // Every pass, for the world a load or a new game builds anew; the
        // mode changes only between turns, or before a game runs, so that
        // a game the set-up screens start plays its first turn inline too
        // (threaded, the computer players' first moves differ run to run).
        CWorld* world = GetWorld();
        const bool betweenTurns = world != nullptr && ((world->IsGameRunning == 0 && world->IsWorldInitialized == 0) ||
                                                       (world->WorldReady.load() != 0 &&
                                                        world->EndTurnPosted.load() == 0));
        if (betweenTurns && !world->IsInlineTurnProcessing()) {
            world->SetInlineTurnProcessing(true);
        }
    }
    // From the first pass on, so that the timers and effects run on the
    // fixed step from their start; the draw manager comes on a later pass.
    if (m_Options.timeStepMs > 0) {
        m_FrameWait.ApplyTimeStep(shell);
    }
    if (m_Online) {
        std::string error;
        if (!m_Online->Update(error)) {
            Fail("%s", error.c_str());
            Finish(shell);
            return;
        }
    }
    RunFrontEndPass(shell);
    // What the last pass showed, before the commands of this one.
    m_Cards.Poll();
    m_Narrative.Poll();
    if (m_Script.title) {
        // A game the screens started (again, after the main menu or a load)
        // is announced by the first command that reads it.
        const bool playing = IsGamePlaying(shell);
        if (playing && !m_TitleGamePlaying) {
            m_TitleGameUnannounced = true;
        }
        m_TitleGamePlaying = playing;
    }
    while (!m_Finished) {
        if (m_Wait != EWait::None) {
            if (!IsWaitOver(shell)) {
                return;
            }
            m_Wait = EWait::None;
            m_Current = nullptr;
        }
        const bool atEnd = m_Next >= m_Script.commands.size();
        // The front end's own commands run before any game.
        const bool needsGame = atEnd || (!m_Script.commands[m_Next].input &&
                                         !CShellFrontEnd::IsFrontEndCommand(m_Script.commands[m_Next].name) &&
                                         !CShellTitleRoad::IsTitleRoadCommand(m_Script.commands[m_Next].name));
        if (!m_StartAwaited && needsGame) {
            // The game's own commands need its world (or the client), and
            // the window closes from a game that has started.
            m_StartAwaited = true;
            Wait(m_Online ? EWait::ClientReady : EWait::GameStart);
            continue;
        }
        if (atEnd) {
            Finish(shell);
            return;
        }
        // The title road's screens start the game from a click: what reads
        // it waits until it plays (and the program's own loading is over).
        // Announced either way, so that the lines do not hang on whether the
        // main game screen showed before the game played.
        if (m_Script.title && NeedsPlayingGame(m_Script.commands[m_Next])) {
            if (!IsGamePlaying(shell)) {
                Wait(EWait::GameStart);
                continue;
            }
            if (m_TitleGameUnannounced) {
                m_TitleGameUnannounced = false;
                PrintLine("game started, turn %d", int(GetWorld()->TurnNumber));
            }
        }
        const SScriptCommand& command = m_Script.commands[m_Next++];
        m_Current = &command;
        const bool done = RunCommand(shell, command);
        if (command.mustFail && done) {
            ++m_Failures;
            std::printf("ERROR: shellplay: line %d: '%s' was accepted, it must be refused\n", command.line,
                        command.name.c_str());
            m_Wait = EWait::None;
        }
        std::fflush(stdout);
    }
}

bool CShellScriptRunner::OnProgramEnded()
{
    if (m_Finished) {
        return false;
    }
    // The click that closes the program ends it within the frames its
    // input command waits for: "waitexit" is then the one command left.
    const bool waiting = m_Wait == EWait::TitleRoad && m_TitleRoad.IsWaitingForExit();
    const bool next = m_Next + 1 == m_Script.commands.size() && m_Script.commands[m_Next].name == "waitexit";
    if (!waiting && !next) {
        return false;
    }
    m_Finished = true;
    m_Wait = EWait::None;
    m_Current = nullptr;
    // Raw: the world may have gone with the shell.
    PrintRawLine("program closed");
    std::fflush(stdout);
    return true;
}

bool CShellScriptRunner::NeedsPlayingGame(const SScriptCommand& command)
{
    if (command.input) {
        return false;
    }
    // A list's row is found on whatever screen shows it, a set-up screen too.
    if (command.name == "at" && !command.words.empty() && command.words[0] == "row") {
        return false;
    }
    static const char* const PLAYING_GAME_COMMANDS[] = {
        "turn",   "endturn", "quicksave",   "save",        "select",   "cheat", "digest",
        "mappng", "battle",  "attack", "treasure", "joinarmy", "waitbattles", "digest-again", "waitview", "at", "look",
        "found",  "cast",    "build",       "demolish",     "road",     "minimap",
        "animations", "tactical", "portrait", "lighting", "trophy", "tutorial", "aimessage", "kingdom",
        "autoturn", "turnlimit", "raise",
    };
    for (const char* name : PLAYING_GAME_COMMANDS) {
        if (command.name == name) {
            return true;
        }
    }
    const std::string word = command.words.empty() ? std::string() : command.words[0];
    // "print view" tells of no view, "report settings" of the screens' choices.
    if (command.name == "print") {
        return word == "unit" || word == "selection" || word == "battles" || word == "hover" || word == "city" || word == "tactical" ||
               word == "lighting" || word == "questlocations" || word == "gold" || word == "sound" || word == "lorebook" ||
               word == "help";
    }
    if (command.name == "report") {
        return word == "cities" || word == "units" || word == "players" || word == "diplomacy";
    }
    return false;
}

void CShellScriptRunner::ApplySeed()
{
    if (m_Options.seed == 0) {
        return;
    }
    platform::CrtSrand(m_Options.seed);
    if (CMapSettings* settings = GetShellGameContext().GetMapSettings()) {
        settings->SetSeed(int32_t(m_Options.seed));
    }
    // The map editor's new maps too, as its kept seed makes them.
    if (g_pMapEditorWnd != nullptr) {
        g_pMapEditorWnd->KeepSeed(m_Options.seed);
    }
}

void CShellScriptRunner::RunFrontEndPass(CBasicGameShell& shell)
{
    std::vector<std::string> lines;
    m_FrontEnd.TakeLoadingLines(lines);
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
    const CShellFrontEnd::SAnswer answer = m_FrontEnd.TakeAnswer();
    switch (answer.action) {
    case CShellFrontEnd::SAnswer::EAction::Save:
        if (SaveNamed(answer.name.c_str(), false)) {
            StampDialogSave(answer.name.c_str());
            // The state as saved, in the pass that saved it: the computer
            // players' units walk on in the frames the dialog showed, so a
            // digest taken before it opened may hold another state.
            if (const CWorld* world = GetWorld()) {
                const STurnReport report = MakeTurnReport(*world);
                m_Digests[report.turn] = report;
                PrintLine("digest %08x as saved", report.digest);
            }
        }
        break;
    case CShellFrontEnd::SAnswer::EAction::Load:
        LoadPath(shell, answer.path, answer.name.c_str());
        break;
    case CShellFrontEnd::SAnswer::EAction::Delete: {
        CSaveGameFileManager* manager = GetSaveGameFileManager();
        if (manager == nullptr || manager->DeleteSave(answer.name.c_str(), SaveSubFolder()) == 0) {
            Fail("the saved game '%s' was not deleted", answer.name.c_str());
        } else {
            PrintLine("deleted %s", answer.name.c_str());
        }
        break;
    }
    case CShellFrontEnd::SAnswer::EAction::None:
        break;
    }
}

namespace
{
// The dialog's row shows the file's time: a fixed one reads the same in
// every run (the tests run with TZ=UTC).
constexpr time_t DIALOG_SAVE_TIME = 1798795800;   // 2027-01-01 09:30 UTC
} // namespace

void CShellScriptRunner::StampNewSaves()
{
    const CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr || manager->GetFolder().empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::recursive_directory_iterator files(manager->GetFolder(), error);
    for (; !error && files != std::filesystem::recursive_directory_iterator(); files.increment(error)) {
        if (!files->is_regular_file(error)) {
            continue;
        }
        struct stat status {};
        const std::string path = files->path().string();
        if (::stat(path.c_str(), &status) != 0 || status.st_mtime == DIALOG_SAVE_TIME) {
            continue;
        }
        const struct timespec times[2] = {{DIALOG_SAVE_TIME, 0}, {DIALOG_SAVE_TIME, 0}};
        if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
            Fail("the time of the saved game %s cannot be set", path.c_str());
        }
    }
}

void CShellScriptRunner::StampDialogSave(const char* name)
{
    const CSaveGameFileManager* manager = GetSaveGameFileManager();
    std::string path;
    if (manager == nullptr || manager->MakeSavePath(SaveSubFolder(), name, path) == 0) {
        return;
    }
    const struct timespec times[2] = {{DIALOG_SAVE_TIME, 0}, {DIALOG_SAVE_TIME, 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
        Fail("the time of the saved game %s cannot be set", path.c_str());
    }
}

bool CShellScriptRunner::RunTitleRoadCommand(const SScriptCommand& command)
{
    std::string line;
    std::string error;
    if (!m_TitleRoad.Run(command, line, error)) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    if (command.name == "pref") {
        PrintRawLine("%s", line.c_str());
        return true;
    }
    Wait(EWait::TitleRoad);
    return true;
}

bool CShellScriptRunner::RunWorldToolCommand(const SScriptCommand& command)
{
    std::vector<std::string> lines;
    std::string error;
    const bool done = m_WorldTools.Run(command, lines, error);
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
    if (!done) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    if (m_WorldTools.IsWaiting()) {
        Wait(EWait::WorldTools);
    }
    return true;
}

bool CShellScriptRunner::RunMessageBoxCommand(const SScriptCommand& command)
{
    std::string line;
    std::string error;
    if (!m_Boxes.Run(command, line, error)) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    // The watch's switch reads as "cards" and "sounds" do, without a turn.
    if (command.name == "events") {
        PrintRawLine("%s", line.c_str());
    } else {
        PrintLine("%s", line.c_str());
    }
    return true;
}

bool CShellScriptRunner::RunTacticalCommand(const SScriptCommand& command)
{
    std::vector<std::string> lines;
    std::string error;
    const bool done = m_Tactical.Run(command, lines, error);
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
    if (!done) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    if (m_Tactical.IsWaiting()) {
        Wait(EWait::Tactical);
    }
    return true;
}

bool CShellScriptRunner::RunPortraitCommand(const SScriptCommand& command)
{
    std::vector<std::string> lines;
    std::string error;
    const bool done = m_Portraits.Run(command, lines, error);
    for (const std::string& line : lines) {
        PrintLine("%s", line.c_str());
    }
    if (!done) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    if (m_Portraits.IsWaiting()) {
        Wait(EWait::Portraits);
    }
    return true;
}

bool CShellScriptRunner::RunUnitAnimationCommand(const SScriptCommand& command)
{
    std::vector<std::string> lines;
    std::string error;
    const bool done = m_UnitAnimations.Run(command, lines, error);
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
    if (!done) {
        Fail("line %d: %s", command.line, error.c_str());
    }
    return done;
}

bool CShellScriptRunner::RunLightingCommand(const SScriptCommand& command)
{
    std::vector<std::string> lines;
    std::string error;
    const bool done = m_Lighting.Run(command, lines, error);
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
    if (!done) {
        Fail("line %d: %s", command.line, error.c_str());
    }
    return done;
}

bool CShellScriptRunner::RunFrontEndCommand(const SScriptCommand& command)
{
    std::string error;
    if (!m_FrontEnd.Run(command, error)) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    if (command.name == "quickstart") {
        // The quick start seeded from the time; the game's own commands
        // after it wait for its world.
        ApplySeed();
        m_StartAwaited = false;
        PrintLine("quick start set up");
        return true;
    }
    Wait(EWait::FrontEnd);
    return true;
}

void CShellScriptRunner::Wait(EWait wait)
{
    m_Wait = wait;
    m_WaitFrames = 0;
    m_WaitPass = m_Passes;
    m_WaitStart = std::chrono::steady_clock::now();
}

bool CShellScriptRunner::IsWaitOver(CBasicGameShell& shell)
{
    ++m_WaitFrames;
    CWorld* world = GetWorld();
    CDrawManager* drawManager = GetDrawManager();
    bool over = false;
    switch (m_Wait) {
    case EWait::None:
        over = true;
        break;
    case EWait::DataReady: {
        const COrvaneShell* orvane = dynamic_cast<const COrvaneShell*>(&shell);
        over = orvane != nullptr && orvane->IsDataReady() != 0 && shell.GetRootWindow() != nullptr;
        break;
    }
    case EWait::Frames: {
        // The pass the command ran in does not count: its input is taken
        // by the next one.
        if (m_Passes == m_WaitPass) {
            break;
        }
        std::string failure;
        over = m_FrameWait.IsOver(failure);
        if (!failure.empty()) {
            Fail("%s", failure.c_str());
        }
        if (over) {
            if (m_FrameWaitLine.empty()) {
                ReportInputChanges();
            } else if (failure.empty()) {
                PrintLine("%s", m_FrameWaitLine.c_str());
            }
            m_FrameWaitLine.clear();
        }
        break;
    }
    case EWait::Shown: {
        if (m_Passes == m_WaitPass) {
            break;
        }
        const MWin* window = FindRootWindow(shell, m_ShownWindow);
        if (window != nullptr && !MWin::IsHidden(window, true)) {
            // Then a frame drawn with it, as after an input.
            m_FrameWait.WaitFrames(2);
            Wait(EWait::Frames);
            return false;
        }
        if (++m_ShownFrames > MAX_STEP_FRAMES) {
            Fail("line %d: '%s' was not over within %d frames", m_Current != nullptr ? m_Current->line : 0,
                 m_Current != nullptr && m_Current->input ? m_Current->input->text.c_str() : "do",
                 MAX_STEP_FRAMES);
            return true;
        }
        break;
    }
    case EWait::Kingdom: {
        if (m_Passes == m_WaitPass) {
            break;
        }
        if (IsKingdomPageOver()) {
            // Then a frame drawn with the page.
            m_FrameWait.WaitFrames(2);
            Wait(EWait::Frames);
            return false;
        }
        if (++m_ShownFrames > MAX_STEP_FRAMES) {
            Fail("line %d: the kingdom window did not show within %d frames", m_Current != nullptr ? m_Current->line : 0,
                 MAX_STEP_FRAMES);
            return true;
        }
        break;
    }
    case EWait::ViewReady: {
        const CMainMapViewWindow* view = CurrentMainMapView;
        if (view != nullptr && view->IsMapGfxInitialized() && view->AreEffectsSetUp()) {
            // Then a frame drawn with them.
            m_FrameWait.WaitFrames(1);
            Wait(EWait::Frames);
            return false;
        }
        if (m_WaitFrames > MAX_STEP_FRAMES) {
            Fail("line %d: the world map view was not ready within %d frames", m_Current != nullptr ? m_Current->line : 0,
                 MAX_STEP_FRAMES);
            return true;
        }
        break;
    }
    case EWait::GameStart:
    case EWait::LoadedGame:
        over = IsGamePlaying(shell) && (m_Wait == EWait::GameStart || m_LoadedReport.has_value());
        if (over) {
            m_TitleGameUnannounced = false;
            PrintLine("%s, turn %d", m_Wait == EWait::GameStart ? "game started" : "game loaded",
                      int(world->TurnNumber));
        }
        break;
    case EWait::Turn:
        if (world != nullptr && world->TurnNumber > m_WaitTurn) {
            Fail("the game is at turn %d, past turn %d", int(world->TurnNumber), int(m_WaitTurn));
            return true;
        }
        // The turn's number counts from the end of the one before; the
        // local player's turn begins once the computer players' are done,
        // and only then does the end-turn button take a click.
        if (world != nullptr && world->TurnNumber == m_WaitTurn) {
            const CPlayer* local = world->GetLocalPlayer();
            over = local == nullptr || local->IsDead() != 0 || local->IsTurnEnded() == 0;
        }
        break;
    case EWait::NextTurn:
        if (world == nullptr) {
            Fail("the world went away while its turn ended");
            return true;
        }
        over = world->GetStartedTurnCount() != m_WaitStartedTurns && IsGamePlaying(shell);
        if (!over && m_EndTurnUntilBox && CountMessageBoxesOpened() != m_BoxesBeforeEndTurn) {
            // The box holds the turn's end (the turn limit's) or came with it.
            PrintLine("a message box opened");
            over = true;
            break;
        }
        if (!over) {
            // The end-turn button asks until the turn ends: the first asks
            // send the units on their way. Only the turn being ended: the
            // next may have begun while the game is not yet playable (a
            // guest loading the host's state of it).
            CPlayer* local = world->GetLocalPlayer();
            if (local != nullptr && local->IsTurnEnded() == 0 && local->IsDead() == 0 &&
                world->GetStartedTurnCount() == m_WaitStartedTurns) {
                local->RequestNewTurn();
            }
        } else {
            PrintLine("turn %d began", int(world->TurnNumber));
        }
        break;
    case EWait::DeviceLost:
        // Touched only once the graphics thread, when it runs, let go of it.
        if (drawManager != nullptr && drawManager->IsLostDeviceReleased()) {
            // The loss lifted: the next passes reset the device.
            RecordGraphicsThread();
            drawManager->GetD3DDevice()->SimulateDeviceLoss(false);
            PrintLine("the device was lost after %u passes", m_WaitFrames);
            Wait(EWait::DeviceBack);
        }
        return false;
    case EWait::CheatSettled: {
        const CGameEventCenter* events = GetGameEventCenter();
        if (m_WaitFrames >= 3 && (events == nullptr || events->GetQueuedCount() == 0)) {
            m_Wait = EWait::None;
            ReportCheat();
            return true;
        }
        break;
    }
    case EWait::Battles:
        // A tactical battle counts until it is closed: its end brings the
        // world map back.
        over = !AreQuickBattlesRunning(shell) && !CShellTactical::IsBattleRunning();
        if (over) {
            PrintLine("the quick battles ended");
        }
        break;
    case EWait::ClientReady: {
        // Every definition loaded, as a world start waits for them: the
        // game-data wave's end-of-load pass replaces the map records too.
        COrvaneShell* orvane = dynamic_cast<COrvaneShell*>(&shell);
        over = m_WaitFrames >= 2 && CShellMultiplayer::IsClientReady() && orvane != nullptr &&
               orvane->IsDataReady() != 0 && orvane->WaitForCoreXMLData() != 0;
        if (over) {
            PrintLine("multiplayer client ready");
        }
        break;
    }
    case EWait::Online: {
        std::string error;
        over = m_Online->IsWaitOver(error);
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        // The load dialog had the game list load the saved game: its world
        // is rebuilt next.
        if (over && m_Current != nullptr && m_Current->name == "loadgame" && m_Online->TakeDialogLoad()) {
            WatchLoadedGame(shell, "the online saved game");
            return false;
        }
        // The game started: its world is built next, as after a quick start.
        if (over && m_Current != nullptr &&
            (m_Current->name == "start" || (m_Current->name == "wait" && m_Current->words[0] == "started"))) {
            Wait(EWait::GameStart);
            return false;
        }
        break;
    }
    case EWait::Social: {
        std::string line;
        std::string error;
        over = m_Social.IsWaitOver(line, error);
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        if (over) {
            PrintLine("%s", line.c_str());
        }
        break;
    }
    case EWait::Portraits: {
        std::vector<std::string> lines;
        std::string error;
        over = m_Portraits.IsWaitOver(lines, error);
        for (const std::string& line : lines) {
            PrintLine("%s", line.c_str());
        }
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        break;
    }
    case EWait::Tactical: {
        std::vector<std::string> lines;
        std::string error;
        over = m_Tactical.IsWaitOver(lines, error);
        for (const std::string& line : lines) {
            PrintRawLine("%s", line.c_str());
        }
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        if (over) {
            // Then a frame drawn with the screen up.
            m_FrameWait.WaitFrames(2);
            Wait(EWait::Frames);
            return false;
        }
        break;
    }
    case EWait::MapEditor: {
        if (m_Passes == m_WaitPass) {
            break;
        }
        std::vector<std::string> lines;
        std::string error;
        over = m_MapEditor.IsWaitOver(lines, error);
        for (const std::string& line : lines) {
            PrintRawLine("%s", line.c_str());
        }
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        break;
    }
    case EWait::WorldTools: {
        std::vector<std::string> lines;
        std::string error;
        over = m_WorldTools.IsWaitOver(lines, error);
        for (const std::string& line : lines) {
            PrintRawLine("%s", line.c_str());
        }
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        break;
    }
    case EWait::FrontEnd: {
        std::string line;
        std::string error;
        over = m_FrontEnd.IsWaitOver(shell, line, error);
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            return true;
        }
        if (over) {
            if (!line.empty()) {
                PrintLine("%s", line.c_str());
            }
            // Then frames drawn with it, as after an input.
            m_FrameWait.WaitFrames(CShellFrontEnd::SHOWN_FRAMES);
            Wait(EWait::Frames);
            return false;
        }
        break;
    }
    case EWait::TitleRoad: {
        std::string line;
        std::string error;
        over = m_TitleRoad.IsWaitOver(line, error);
        if (!error.empty()) {
            Fail("line %d: %s", m_Current != nullptr ? m_Current->line : 0, error.c_str());
            if (m_TitleRoad.IsWaitingForExit()) {
                // The program stays up: the script closes it.
                Finish(shell);
                return false;
            }
            return true;
        }
        if (over) {
            // Without the turn: the screens' lines read the same before a
            // game, in one and after it.
            PrintRawLine("%s", line.c_str());
            // Then frames drawn with the screen, as after an input.
            m_FrameWait.WaitFrames(CShellTitleRoad::SHOWN_FRAMES);
            Wait(EWait::Frames);
            return false;
        }
        break;
    }
    case EWait::DeviceBack:
        // Back once the shell's restore of the resources has run to its end
        // and handed its game-thread work over (the portraits drawn again
        // are asked for there): with the graphics thread that comes frames
        // after the reset.
        over = drawManager != nullptr && !drawManager->IsDeviceLost() &&
               GetShellResourceRestoreCount() != m_RestoresBeforeLoss && GetQueuedGameThreadRequestCount() == 0;
        if (over) {
            PrintLine("the device was restored");
        }
        break;
    }
    if (!over && std::chrono::steady_clock::now() - m_WaitStart > WAIT_LIMIT) {
        Fail("a wait of line %d did not end in %lld s (%u passes)", m_Current != nullptr ? m_Current->line : 0,
             static_cast<long long>(WAIT_LIMIT.count()), m_WaitFrames);
        Finish(shell);
        return false;
    }
    return over;
}

bool CShellScriptRunner::RunCommand(CBasicGameShell& shell, const SScriptCommand& command)
{
    // Input works on whatever the window shows, a world or none; "wait N"
    // is never the online "wait STATE".
    if (command.input) {
        return RunInputCommand(shell, command);
    }
    const std::string& name = command.name;
    const std::string word = command.words.empty() ? std::string() : command.words[0];
    CWorld* world = GetWorld();
    // "found" is the online one in an online script.
    if (CShellWorldTools::IsWorldToolCommand(command) && !(name == "found" && m_Online)) {
        return RunWorldToolCommand(command);
    }
    if (CShellUnitAnimations::IsUnitAnimationCommand(command)) {
        return RunUnitAnimationCommand(command);
    }
    if (CShellLighting::IsLightingCommand(command)) {
        return RunLightingCommand(command);
    }
    if (CShellLoreBook::IsLoreBookCommand(command)) {
        std::vector<std::string> lines;
        std::string error;
        const bool done = CShellLoreBook::Run(command, lines, error);
        for (const std::string& line : lines) {
            PrintRawLine("%s", line.c_str());
        }
        if (!done) {
            Fail("line %d: %s", command.line, error.c_str());
        }
        return done;
    }
    if (CShellFactionEditor::IsFactionEditorCommand(command)) {
        std::vector<std::string> lines;
        std::string error;
        const bool done = CShellFactionEditor::Run(command, lines, error);
        for (const std::string& line : lines) {
            PrintRawLine("%s", line.c_str());
        }
        if (!done) {
            Fail("line %d: %s", command.line, error.c_str());
        }
        return done;
    }
    if (CShellTactical::IsTacticalCommand(command)) {
        return RunTacticalCommand(command);
    }
    if (CShellPortraits::IsPortraitCommand(command)) {
        return RunPortraitCommand(command);
    }
    // Outside a game an online script's picture is the shown screen.
    const bool screenPicture = name == "screenshot" && m_Online && !m_Online->HasBegunWorld();
    if ((CShellMultiplayer::IsOnlineCommand(name) && name != "screenshot") || screenPicture) {
        if (!RunOnlineCommand(command)) {
            return false;
        }
        // "loadgame": the client hosts the saved game; its world loads here.
        const std::string saved = m_Online ? m_Online->TakeSavedGameToLoad() : std::string();
        return saved.empty() || LoadPath(shell, saved, "the online saved game");
    }
    if (CShellSocialSnapshot::IsSocialCommand(name)) {
        std::string error;
        if (!m_Social.Run(name, word, error)) {
            Fail("line %d: %s", command.line, error.c_str());
            return false;
        }
        Wait(EWait::Social);
        return true;
    }
    if (name == "text") {
        return PrintControlText(shell, command);
    }
    if (name == "state") {
        return PrintControlState(shell, command);
    }
    if (name == "report" && word == "options") {
        PrintOptionsReport();
        return true;
    }
    if (name == "report" && word == "shell") {
        PrintShellReport();
        return true;
    }
    if (name == "sounds") {
        return WatchSounds(command);
    }
    if (name == "cards") {
        return WatchCards(command);
    }
    if (CShellMessageBoxes::IsMessageBoxCommand(command)) {
        return RunMessageBoxCommand(command);
    }
    if (CShellNarrativeSkip::IsNarrativeCommand(name)) {
        std::string line;
        std::string error;
        if (!m_Narrative.Run(command.words.empty() ? std::string() : command.words[0], line, error)) {
            Fail("line %d: %s", command.line, error.c_str());
            return false;
        }
        PrintRawLine("%s", line.c_str());
        return true;
    }
    if (CShellFrontEnd::IsFrontEndCommand(name)) {
        return RunFrontEndCommand(command);
    }
    if (CShellTitleRoad::IsTitleRoadCommand(name)) {
        return RunTitleRoadCommand(command);
    }
    if (name == "report" &&
        (word == "settings" || word == "sovereigns" || word == "opponents" || word == "unitview")) {
        std::vector<std::string> lines;
        std::string error;
        const bool reported = word == "settings"     ? CShellFrontEnd::ReportSettings(lines, error)
                              : word == "sovereigns" ? CShellFrontEnd::ReportSovereigns(lines, error)
                              : word == "unitview"   ? CShellFrontEnd::ReportUnitView(lines, error)
                                                     : CShellFrontEnd::ReportOpponents(lines, error);
        if (!reported) {
            Fail("line %d: %s", command.line, error.c_str());
            return false;
        }
        for (const std::string& line : lines) {
            PrintLine("%s", line.c_str());
        }
        return true;
    }
    if (name == "at" && word == "row") {
        return AimAtRow(shell, command);
    }
    if (world == nullptr && name != "quit") {
        Fail("line %d: %s without a game", command.line, name.c_str());
        return false;
    }
    if (name == "turn") {
        m_WaitTurn = std::atoi(word.c_str());
        Wait(EWait::Turn);
        return true;
    }
    if (name == "endturn") {
        if (!word.empty() && word != "box") {
            Fail("line %d: endturn takes nothing or box, not '%s'", command.line, word.c_str());
            return false;
        }
        m_WaitStartedTurns = world->GetStartedTurnCount();
        m_EndTurnUntilBox = word == "box";
        m_BoxesBeforeEndTurn = CountMessageBoxesOpened();
        Wait(EWait::NextTurn);
        return true;
    }
    if (name == "quicksave" || name == "save") {
        return SaveNamed(word.c_str(), name == "quicksave");
    }
    if (name == "load") {
        return LoadNamed(shell, word.c_str());
    }
    if (name == "select") {
        // "sovereign": the local player's, whose id the script cannot know.
        int32_t id = std::atoi(word.c_str());
        if (word == "sovereign") {
            const CPlayer* local = world->GetLocalPlayer();
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(local != nullptr ? local->GetSovereign() : nullptr);
            id = sovereign ? sovereign->GetObjectID() : -1;
        }
        if (SelectUnitByID(id) == 0) {
            Fail("line %d: unit %s was not selected", command.line, word.c_str());
            return false;
        }
        m_SelectedUnit = id;
        PrintLine("selected unit %d", int(id));
        return true;
    }
    if (name == "cheat") {
        return RunCheat(std::atoi(word.c_str()));
    }
    if (name == "digest" || name == "digest-again") {
        return PrintDigest(name == "digest-again");
    }
    if (name == "digest-loaded") {
        return PrintLoadedDigest();
    }
    if (name == "losedevice") {
        return LoseDevice();
    }
    if (name == "seed") {
        // The main thread's generator from here on as --seed starts it: what
        // draws from it next (an effect's particles) repeats run after run,
        // whatever the frames before it drew.
        char* end = nullptr;
        const unsigned long seed = std::strtoul(word.c_str(), &end, 10);
        if (word.empty() || end == nullptr || *end != '\0') {
            Fail("line %d: seed takes a whole number", command.line);
            return false;
        }
        platform::CrtSrand(uint32_t(seed));
        PrintLine("seeded %lu", seed);
        return true;
    }
    if (name == "mappng") {
        return WriteMap(word);
    }
    if (name == "screenshot") {
        return SaveScreenshot(word);
    }
    if (name == "processes") {
        return WatchProcesses(shell);
    }
    if (name == "battle") {
        return StartBattle(command);
    }
    if (name == "attack") {
        return OrderAttack(command);
    }
    if (name == "treasure") {
        return GiveUnitTreasure(command);
    }
    if (name == "joinarmy") {
        return JoinUnitArmy(command);
    }
    if (name == "waitbattles") {
        Wait(EWait::Battles);
        return true;
    }
    if (name == "waitview") {
        Wait(EWait::ViewReady);
        return true;
    }
    if (name == "popup") {
        return QueuePopup(command);
    }
    if (name == "aimessage") {
        PrintLine("%s", ShowScriptedPlayerMessage(command).c_str());
        return true;
    }
    if (name == "kingdom") {
        return OpenKingdomPage(command);
    }
    if (name == "tutorial") {
        PrintLine("%s", OfferTutorial(*world, word).c_str());
        return true;
    }
    if (name == "print") {
        if (command.words.size() == 1 && command.words[0] == "view") {
            return PrintView(command);
        }
        if (command.words.size() == 1 && command.words[0] == "selection") {
            return PrintSelection();
        }
        if (command.words.size() == 1 && command.words[0] == "battles") {
            return PrintPendingBattles();
        }
        if (command.words[0] == "windows") {
            return PrintWindows(shell, command);
        }
        if (command.words.size() == 1 && command.words[0] == "questlocations") {
            PrintQuestLocations(*world);
            return true;
        }
        if (command.words.size() == 1 && command.words[0] == "sound") {
            PrintLine("%s", DescribeShellSoundStates().c_str());
            return true;
        }
        if (command.words.size() == 1 && command.words[0] == "tileeditor") {
            std::vector<std::string> lines;
            std::string error;
            if (!CShellTileEditor::Describe(lines, error)) {
                Fail("line %d: %s", command.line, error.c_str());
                return false;
            }
            for (const std::string& line : lines) {
                PrintRawLine("%s", line.c_str());
            }
            return true;
        }
        if (command.words.size() == 1 && command.words[0] == "particleeditor") {
            std::vector<std::string> lines;
            std::string error;
            if (!CShellParticleEditor::Describe(lines, error)) {
                Fail("line %d: %s", command.line, error.c_str());
                return false;
            }
            for (const std::string& line : lines) {
                PrintRawLine("%s", line.c_str());
            }
            return true;
        }
        if (command.words.size() == 2 && command.words[0] == "effect") {
            PrintRawLine("%s", CShellParticleEditor::DescribeRegisteredEffect(command.words[1]).c_str());
            return true;
        }
        if (command.words.size() == 1 && command.words[0] == "gold") {
            // Whole gildar, as the resource bar shows them.
            std::string line = "gold:";
            for (int32_t i = 0; i < world->PlayerCount; ++i) {
                const CPlayer* player = world->GetPlayer(i);
                if (player != nullptr && world->IsWildCreaturesPlayer(i) == 0 && world->IsWildlandsPlayer(i) == 0 &&
                    world->IsChampNPCPlayer(i) == 0) {
                    line += " player " + std::to_string(i) + " " + std::to_string(int64_t(player->GetGold()));
                }
            }
            PrintLine("%s", line.c_str());
            return true;
        }
        return PrintUnit(command);
    }
    if (name == "look") {
        return LookAtTile(command);
    }
    if (name == "at") {
        if (command.words[0] == "row") {
            return AimAtRow(shell, command);
        }
        if (command.words[0] == "ground") {
            return AimAtTileEditorGround(command);
        }
        if (command.words[0] == "node") {
            return AimAtNode(command);
        }
        return AimAt(command);
    }
    if (name == "report") {
        return PrintReport(command);
    }
    if (name == "quit") {
        Finish(shell);
        return true;
    }
    Fail("line %d: unknown command %s", command.line, name.c_str());
    return false;
}

bool CShellScriptRunner::RunInputCommand(CBasicGameShell& shell, const SScriptCommand& command)
{
    const SToolInputCommand& input = *command.input;
    if (!m_InputReported) {
        // What the first command changes shows against what was there.
        m_InputReported = true;
        ReportInputChanges();
    }
    PrintRawLine("> %s", input.text.c_str());
    switch (input.kind) {
    case EToolInputCommand::WaitFrames:
        m_FrameWait.WaitFrames(input.number);
        Wait(EWait::Frames);
        return true;
    case EToolInputCommand::WaitMs:
        // On a fixed time step the program's time is counted in frames.
        m_FrameWait.WaitMs(input.number);
        Wait(EWait::Frames);
        return true;
    case EToolInputCommand::Png: {
        std::string error;
        if (!m_FrameWait.TakePicture(CToolFrameWait::MakePicturePath(m_Options.pngPrefix, input.word), error)) {
            Fail("line %d: %s", input.line, error.c_str());
            return false;
        }
        Wait(EWait::Frames);
        return true;
    }
    case EToolInputCommand::Do:
        // The game's screens have no steps of their own a script could take;
        // waiting for one to show is what driving them needs.
        if (input.words.size() == 2 && input.words[0] == "shown") {
            m_ShownWindow = input.words[1];
            m_ShownFrames = 0;
            Wait(EWait::Shown);
            return true;
        }
        if (CShellMapEditor::IsStep(input.words)) {
            std::vector<std::string> lines;
            std::string error;
            const bool done = m_MapEditor.Run(input.words, lines, error);
            for (const std::string& line : lines) {
                PrintRawLine("%s", line.c_str());
            }
            if (!done) {
                Fail("line %d: %s", input.line, error.c_str());
                return false;
            }
            if (m_MapEditor.IsWaiting()) {
                Wait(EWait::MapEditor);
            } else {
                // A frame drawn with what the step changed.
                m_FrameWait.WaitFrames(2);
                Wait(EWait::Frames);
            }
            return true;
        }
        Fail("line %d: shellplay has no step '%s'; it knows 'do shown WINDOW' and the map editor's (docs/tools.md)",
             input.line, input.text.c_str());
        return false;
    default:
        break;
    }
    const auto find = [&shell](const std::string& name) { return FindRootWindow(shell, name); };
    switch (m_Input.Push(shell.GetWindow(), input, find)) {
    case CToolInputPlayer::EResult::Pushed:
        break;
    case CToolInputPlayer::EResult::NoControl:
        Fail("line %d: the root window has no window %s", input.line, input.position.control.c_str());
        return false;
    case CToolInputPlayer::EResult::NotQueued:
        Fail("line %d: the input of '%s' could not be queued", input.line, input.text.c_str());
        return false;
    }
    // The next pass takes the input from the queue, the shell translates it
    // and the frame after it draws what it changed.
    m_FrameWait.WaitFrames(2);
    Wait(EWait::Frames);
    return true;
}

MWin* CShellScriptRunner::FindRootWindow(CBasicGameShell& shell, const std::string& name)
{
    MWin* root = shell.GetRootWindow();
    if (root == nullptr || root->GetName() == name) {
        return root;
    }
    return FindWindowByPath(root, name);
}

MWin* CShellScriptRunner::FindShownRootWindow(CBasicGameShell& shell, const std::string& name)
{
    MWin* window = FindRootWindow(shell, name);
    if (window != nullptr && MWin::IsHidden(window, true) && !name.empty() && name.back() != ']') {
        if (MWin* shown = FindRootWindow(shell, name + "[1]")) {
            return shown;
        }
    }
    return window;
}

void CShellScriptRunner::ReportInputChanges()
{
    StampNewSaves();
    std::vector<std::string> lines;
    m_Input.TakeHoverAndFocusChanges(lines);
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
}

bool CShellScriptRunner::RunOnlineCommand(const SScriptCommand& command)
{
    if (!m_Online) {
        Fail("line %d: %s needs an online script (one that begins with login)", command.line,
             command.name.c_str());
        return false;
    }
    const bool needsWorld = command.name == "found" || command.name == "train" || command.name == "design" ||
                            command.name == "meet" || command.name == "waitended";
    if (needsWorld && GetWorld() == nullptr) {
        Fail("line %d: %s without a game", command.line, command.name.c_str());
        return false;
    }
    std::string error;
    if (!m_Online->Run(command, error)) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    Wait(EWait::Online);
    return true;
}

bool CShellScriptRunner::SaveNamed(const char* name, bool quick)
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    CWorld* world = GetWorld();
    if (manager == nullptr) {
        Fail("there is no saved-game manager");
        return false;
    }
    int saved = 0;
    {
        // Outside an event delivery a save takes the world's save lock, as
        // the turn-end autosave does on its thread.
        CRecursiveLockGuard hold(world->SaveLock);
        saved = quick ? manager->QuickSave(SaveSubFolder()) : manager->SaveGame(name, SaveSubFolder(), nullptr);
    }
    const char* shown = quick ? manager->GetQuickSaveName().c_str() : name;
    if (saved == 0) {
        Fail("the game was not saved as '%s'", shown);
        return false;
    }
    PrintLine("saved as %s", shown);
    return true;
}

bool CShellScriptRunner::LoadNamed(CBasicGameShell& shell, const char* name)
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        Fail("there is no saved-game manager");
        return false;
    }
    std::string path;
    if (manager->MakeSavePath(SaveSubFolder(), name, path) == 0) {
        Fail("the saved game '%s' cannot be named", name);
        return false;
    }
    return LoadPath(shell, path, name);
}

bool CShellScriptRunner::LoadPath(CBasicGameShell& shell, const std::string& path, const char* name)
{
    CSaveGameFileManager* manager = GetSaveGameFileManager();
    if (manager == nullptr) {
        Fail("there is no saved-game manager");
        return false;
    }
    // Printed before the load empties the world (and its turn).
    PrintLine("loading %s", name);
    m_LoadedReport.reset();
    if (manager->LoadGame(path.c_str()) == 0) {
        Fail("the saved game '%s' was not loaded", name);
        return false;
    }
    return WatchLoadedGame(shell, name);
}

bool CShellScriptRunner::WatchLoadedGame(CBasicGameShell& shell, const char* name)
{
    m_LoadedReport.reset();
    // Behind the world-creation process the load has just added.
    SmartPtr<CProcess> probe(new CLoadedGameProbe(m_LoadedReport));
    if (shell.AddProcess(probe.Get()) == 0) {
        Fail("the loaded game of '%s' cannot be watched: no process manager", name);
        return false;
    }
    Wait(EWait::LoadedGame);
    return true;
}

bool CShellScriptRunner::PrintDigest(bool again)
{
    const STurnReport report = MakeTurnReport(*GetWorld());
    if (again) {
        return CompareDigest(report, "");
    }
    // The last digest of a turn is the one the next "digest-again" holds
    // to, so that a script may look again after a change it made.
    m_Digests[report.turn] = report;
    PrintLine("digest %08x", report.digest);
    // --orders: autoplay --replay compares its own digest at this frame.
    NoteShellOrdersDigest(report.turn, report.digest);
    // Part by part, so two machines whose digests differ show where.
    std::string parts;
    for (const STurnReport::SPart& part : report.parts) {
        char word[96];
        std::snprintf(word, sizeof(word), "%s%s %08x", parts.empty() ? "" : ", ", part.name.c_str(), part.digest);
        parts += word;
    }
    PrintLine("parts: %s", parts.c_str());
    return true;
}

bool CShellScriptRunner::PrintLoadedDigest()
{
    if (!m_LoadedReport) {
        Fail("no load has built a game to compare");
        return false;
    }
    return CompareDigest(*m_LoadedReport, " as loaded");
}

bool CShellScriptRunner::CompareDigest(const STurnReport& report, const char* what)
{
    const auto earlier = m_Digests.find(report.turn);
    if (earlier == m_Digests.end()) {
        Fail("turn %d has no earlier digest to compare with", int(report.turn));
        return false;
    }
    const STurnReport& before = earlier->second;
    if (before.digest != report.digest) {
        // The parts that differ say where to look.
        std::string parts;
        const size_t common = std::min(before.parts.size(), report.parts.size());
        for (size_t i = 0; i < common; ++i) {
            if (before.parts[i].name != report.parts[i].name || before.parts[i].digest != report.parts[i].digest) {
                parts += (parts.empty() ? "" : ", ") + report.parts[i].name;
            }
        }
        if (before.parts.size() != report.parts.size()) {
            parts += (parts.empty() ? "" : ", ") + std::to_string(report.parts.size()) + " parts, before " +
                     std::to_string(before.parts.size());
        }
        Fail("turn %d's digest %08x%s differs from the earlier %08x (%s)", int(report.turn), report.digest, what,
             before.digest, parts.c_str());
        return false;
    }
    PrintLine("digest %08x%s, as before", report.digest, what);
    return true;
}

bool CShellScriptRunner::WriteMap(const std::string& path)
{
    const CWorld* world = GetWorld();
    // The start locations served the game's set-up: a loaded game has none.
    if (world->MapData == nullptr || WriteMapPicture(*world->MapData, path, false) == 0) {
        Fail("the map picture %s was not written", path.c_str());
        return false;
    }
    PrintLine("map picture %s", path.c_str());
    return true;
}

bool CShellScriptRunner::PrintReport(const SScriptCommand& command)
{
    const CWorld& world = *GetWorld();
    const int32_t turn = int32_t(world.TurnNumber);
    const std::string& what = command.words[0];
    std::vector<std::string> lines;
    if (what == "cities") {
        lines = FormatCityLines(world, turn);
        for (std::string& line : FormatCityScreenLines(world, turn)) {
            lines.push_back(std::move(line));
        }
        for (std::string& line : FormatShopLines(world, turn)) {
            lines.push_back(std::move(line));
        }
    } else if (what == "units") {
        lines = FormatUnitLines(world, turn);
        for (std::string& line : FormatChampionLines(world, turn)) {
            lines.push_back(std::move(line));
        }
    } else if (what == "players") {
        lines = FormatPlayerLines(world, true);
        for (std::string& line : FormatPlayerRealmLines(world)) {
            lines.push_back(std::move(line));
        }
    } else if (what == "diplomacy") {
        lines = CDiplomacyReport::MakeStateLines(world, turn);
    } else if (what == "queues") {
        lines = FormatQueueLines(world, turn);
    } else if (what == "orders") {
        lines = FormatStandingOrderLines(world, turn);
    } else if (what == "designs") {
        COrvaneShell* shell = GetOrvaneShell();
        lines = FormatDesignLines(world, shell != nullptr ? shell->GetMyGamesDirectory() : std::string());
    } else {
        Fail("line %d: report takes cities, units, players, diplomacy, queues, orders, designs, settings, "
             "sovereigns, opponents or unitview, not '%s'",
             command.line, what.c_str());
        return false;
    }
    for (const std::string& line : lines) {
        PrintRawLine("%s", line.c_str());
    }
    return true;
}

bool CShellScriptRunner::PrintWindows(CBasicGameShell& shell, const SScriptCommand& command)
{
    const std::string word = command.words.size() == 2 ? command.words[1] : std::string();
    if (word.size() < 2 || word[0] != '@') {
        Fail("line %d: print windows takes @NAME, a window's name, not '%s'", command.line, word.c_str());
        return false;
    }
    const std::string name = word.substr(1);
    MWin* window = FindShownRootWindow(shell, name);
    if (window == nullptr) {
        Fail("line %d: the root window has no window %s", command.line, name.c_str());
        return false;
    }
    std::vector<std::string> lines;
    DescribeShownWindows(window, lines);
    PrintRawLine("windows %s: %d shown", name.c_str(), int(lines.size()));
    for (const std::string& line : lines) {
        PrintRawLine("  %s", line.c_str());
    }
    return true;
}

bool CShellScriptRunner::PrintControlState(CBasicGameShell& shell, const SScriptCommand& command)
{
    const std::string& word = command.words[0];
    if (word.size() < 2 || word[0] != '@') {
        Fail("line %d: state takes @NAME, a window's name, not '%s'", command.line, word.c_str());
        return false;
    }
    const std::string name = word.substr(1);
    const MWin* window = FindRootWindow(shell, name);
    if (window == nullptr) {
        Fail("line %d: the root window has no window %s", command.line, name.c_str());
        return false;
    }
    const bool greyed = window->IsDisabled() || window->IsGreyed();
    PrintRawLine("state %s: %s, %s", name.c_str(), window->IsHidden(true) ? "hidden" : "shown",
                 greyed ? "greyed" : "enabled");
    return true;
}

void CShellScriptRunner::PrintOptionsReport()
{
    // What the options screen handed to the running game, as the game holds
    // it, not as the preferences file does.
    const CSoundSystem* sound = GetSoundSystem();
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    const CMainMapViewWindow* view = CurrentMainMapView;
    if (sound != nullptr) {
        PrintLine("options: music volume %.2f", double(sound->GetMusicVolume()));
    } else {
        PrintLine("options: no sound system");
    }
    PrintLine("options: cloth map only %d, map view in cloth map %s", options != nullptr ? options->GetBoolOption(16) : -1,
              view == nullptr ? "(no view)" : view->IsClothMapMode() ? "yes" : "no");
}

void CShellScriptRunner::PrintShellReport()
{
    // The root window's own switches and the pictures its Print Screen left
    // in the user folder (by count: their names carry the clock's seconds).
    COrvaneShell* shell = GetOrvaneShell();
    if (shell == nullptr) {
        PrintLine("shell: none");
        return;
    }
    std::error_code error;
    size_t shots = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(shell->GetMyGamesDirectory() + "/ScreenShots", error)) {
        shots += entry.is_regular_file(error) ? 1 : 0;
    }
    PrintLine("shell: statistics %s, effect debug %s, debug text %s, screenshots %zu",
              shell->IsStatisticsDisplayOn() != 0 ? "on" : "off", shell->IsEffectDebugOn() != 0 ? "on" : "off",
              shell->GetDebugText().empty() ? "empty" : "set", shots);
}

bool CShellScriptRunner::PrintControlText(CBasicGameShell& shell, const SScriptCommand& command)
{
    const std::string& word = command.words[0];
    if (word.size() < 2 || word[0] != '@') {
        Fail("line %d: text takes @NAME, a window's name, not '%s'", command.line, word.c_str());
        return false;
    }
    const std::string name = word.substr(1);
    MWin* window = FindRootWindow(shell, name);
    if (window == nullptr) {
        Fail("line %d: the root window has no window %s", command.line, name.c_str());
        return false;
    }
    // A list spinner shows its selected value in a display part; a numeric
    // one (or one without values) only there.
    const char* shown = nullptr;
    if (const auto* spinner = dynamic_cast<const CSpinner*>(window)) {
        shown = spinner->GetSelectedText();
        if (shown == nullptr && spinner->GetDisplay() != nullptr) {
            shown = spinner->GetDisplay()->GetText();
        }
    }
    // An entry field's value is its buffer.
    if (const auto* field = dynamic_cast<const EntryField*>(window)) {
        shown = field->GetBuffer();
    }
    // A slider shows no text: its value.
    std::string sliderValue;
    if (const auto* slider = dynamic_cast<const Slider*>(window)) {
        sliderValue = std::to_string(slider->GetValue());
        shown = sliderValue.c_str();
    }
    // A dial's angle in whole degrees, as its pointer shows it.
    std::string dialAngle;
    if (const auto* dial = dynamic_cast<const CDial*>(window)) {
        dialAngle = std::to_string(std::lround(double(dial->GetAngleDegrees())));
        shown = dialAngle.c_str();
    }
    if (shown == nullptr) {
        shown = window->GetText();
    }
    // One transcript line, whatever the text holds.
    std::string text;
    for (const char* at = shown != nullptr ? shown : ""; *at != '\0'; ++at) {
        if (*at == '\n') {
            text += "\\n";
        } else if (*at != '\r') {
            text += *at;
        }
    }
    PrintRawLine("text %s: %s", name.c_str(), text.c_str());
    return true;
}

bool CShellScriptRunner::LoseDevice()
{
    // As a switch away from a full-screen game loses it: the next present
    // finds it lost, the message loop validates it until it can be reset.
    // The loss comes on the thread that holds the device (a task).
    if (!QueueDeviceLoss()) {
        Fail("there is no display device to lose");
        return false;
    }
    m_RestoresBeforeLoss = GetShellResourceRestoreCount();
    Wait(EWait::DeviceLost);
    return true;
}

bool CShellScriptRunner::SaveScreenshot(const std::string& path)
{
    const CDrawManager* drawManager = GetDrawManager();
    // A lost device draws no frame to take.
    if (drawManager == nullptr || drawManager->IsDeviceLost()) {
        Fail("there is no display device to draw the screenshot with");
        return false;
    }
    std::string error;
    if (!m_FrameWait.TakePicture(path, error)) {
        Fail("%s", error.c_str());
        return false;
    }
    m_FrameWaitLine = "screenshot " + path;
    Wait(EWait::Frames);
    return true;
}

bool CShellScriptRunner::WatchProcesses(CBasicGameShell& shell)
{
    if (m_ProcessWatch.Start(shell) == 0) {
        Fail("the shell has no process list to watch");
        return false;
    }
    // A step the command line fixed stays: the script asked for it.
    if (m_FrameWait.GetTimeStep() <= 0) {
        shell.SetFixedFrameTime(float(WATCHED_FRAME_MS) / 1000.0f);
        m_FrameWait.SetTimeStep(WATCHED_FRAME_MS);
    }
    PrintLine("watching the processes, %lld ms frames", static_cast<long long>(m_FrameWait.GetTimeStep()));
    return true;
}

bool CShellScriptRunner::WatchSounds(const SScriptCommand& command)
{
    if (command.words.empty()) {
        m_Sounds.Start();
        PrintRawLine("sounds: watching");
        return true;
    }
    if (command.words[0] == "off") {
        m_Sounds.Stop();
        PrintRawLine("sounds: off");
        return true;
    }
    Fail("line %d: sounds takes nothing or off, not '%s'", command.line, command.words[0].c_str());
    return false;
}

bool CShellScriptRunner::WatchCards(const SScriptCommand& command)
{
    if (command.words.empty()) {
        m_Cards.Start();
        PrintRawLine("cards: watching");
        return true;
    }
    if (command.words[0] == "off") {
        m_Cards.Stop();
        PrintRawLine("cards: off");
        return true;
    }
    Fail("line %d: cards takes nothing or off, not '%s'", command.line, command.words[0].c_str());
    return false;
}

bool CShellScriptRunner::StartBattle(const SScriptCommand& command)
{
    SmartPtr<CUnit> attacker = FindScriptUnit(command.words[0]);
    SmartPtr<CUnit> defender = FindScriptUnit(command.words[1]);
    if (!attacker || !defender || attacker == defender) {
        Fail("line %d: no battle of %s against %s: %s", command.line, command.words[0].c_str(),
             command.words[1].c_str(), !attacker || !defender ? "no such unit" : "one unit");
        return false;
    }
    // As the attack's handling starts a battle shown on the map.
    attacker->SetMovementPaused(true);
    const int32_t attackerId = attacker->GetObjectID();
    const int32_t defenderId = defender->GetObjectID();
    if (RunAnimatedQuickBattle(attacker.Get(), defender.Get()) == 0) {
        Fail("line %d: the battle of unit %d against unit %d did not start", command.line, int(attackerId),
             int(defenderId));
        return false;
    }
    PrintLine("battle: %s (unit %d of player %d) attacks %s (unit %d of player %d)", attacker->GetName().c_str(),
              int(attackerId), int(attacker->GetOwner()), defender->GetName().c_str(), int(defenderId),
              int(defender->GetOwner()));
    return true;
}

bool CShellScriptRunner::QueuePopup(const SScriptCommand& command)
{
    int64_t kind = 0;
    const bool stack = command.words.size() > 1;
    if (!ParseToolNumber(command.words[0].c_str(), -1000, 1000, kind) || (stack && command.words[1] != "stack")) {
        Fail("line %d: popup takes a kind and optionally \"stack\"", command.line);
        return false;
    }
    if (GetOrvanePopupManager() == nullptr) {
        Fail("line %d: popup %d: there is no popup manager", command.line, int(kind));
        return false;
    }
    // Out of range or without a window, the manager drops it with its warning.
    QueueGamePopup(int32_t(kind), nullptr, stack);
    PrintLine("popup %d%s asked for", int(kind), stack ? " over the one showing" : "");
    return true;
}

bool CShellScriptRunner::OpenKingdomPage(const SScriptCommand& command)
{
    int64_t context = 0;
    int64_t subPage = 0;
    if (!ParseToolNumber(command.words[0].c_str(), -1000, 1000, context) ||
        !ParseToolNumber(command.words[1].c_str(), -1000, 1000, subPage)) {
        Fail("line %d: kingdom takes a context and a sub-page number", command.line);
        return false;
    }
    const CKingdomWnd* kingdom = GetKingdomWnd();
    if (kingdom == nullptr || GetOrvanePopupManager() == nullptr) {
        Fail("line %d: kingdom: there is no kingdom window or popup manager", command.line);
        return false;
    }
    m_KingdomContext = int32_t(context);
    m_KingdomSubPage = int32_t(subPage);
    m_KingdomWasShown = !MWin::IsHidden(kingdom, true);
    m_ShownFrames = 0;
    SmartPtr<CKingdomWndMessageData> payload(
        new CKingdomWndMessageData(m_KingdomContext, -1, m_KingdomSubPage));
    OpenKingdomWnd(payload.Get());
    Wait(EWait::Kingdom);
    return true;
}

bool CShellScriptRunner::IsKingdomPageOver()
{
    const CKingdomWnd* kingdom = GetKingdomWnd();
    COrvanePopupManager* manager = GetOrvanePopupManager();
    if (kingdom == nullptr || manager == nullptr || MWin::IsHidden(kingdom, true)) {
        return false;
    }
    for (size_t index = 1; index < manager->GetQueueLength(); ++index) {
        if (manager->GetRequestAt(index).m_PopupId == CKingdomWnd::POPUP_KIND) {
            // A window shown already takes the next payload as a tab switch,
            // as the game's own buttons over it do.
            if (m_KingdomWasShown) {
                manager->AdvanceSameKind(CKingdomWnd::POPUP_KIND);
            }
            return false;
        }
    }
    const int32_t shown = kingdom->GetCurrentContext();
    if (shown == m_KingdomContext) {
        PrintLine("kingdom: context %d sub-page %d shown", int(m_KingdomContext), int(m_KingdomSubPage));
    } else {
        PrintLine("kingdom: context %d sub-page %d not shown; the window shows context %d", int(m_KingdomContext),
                  int(m_KingdomSubPage), int(shown));
    }
    return true;
}

bool CShellScriptRunner::AimAtTactical(const SScriptCommand& command)
{
    const std::string& what = command.words[0];
    const std::string& which = command.words[1];
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    if (what == "unit") {
        if (!CShellTactical::AimAtUnit(which, pixelX, pixelY)) {
            Fail("line %d: there is no unit %s in the tactical battle", command.line, which.c_str());
            return false;
        }
    } else if (what == "tile") {
        int32_t x = 0;
        int32_t y = 0;
        char rest = 0;
        if (std::sscanf(which.c_str(), "%d,%d%c", &x, &y, &rest) != 2 ||
            !CShellTactical::AimAtTile(x, y, pixelX, pixelY)) {
            Fail("line %d: '%s' is no tile of the tactical map", command.line, which.c_str());
            return false;
        }
    } else {
        Fail("line %d: at takes 'unit ID', 'tile X,Y', 'row LIST TEXT' or 'node TECH'", command.line);
        return false;
    }
    m_Input.SetPendingPosition(pixelX, pixelY);
    PrintRawLine("> at %s %s", what.c_str(), which.c_str());
    PrintRawLine("  aim %d,%d", int(pixelX), int(pixelY));
    return true;
}

bool CShellScriptRunner::AimAt(const SScriptCommand& command)
{
    // While the battle screen shows, the battlefield is what is aimed at.
    if (CShellTactical::IsScreenShown()) {
        return AimAtTactical(command);
    }
    // The map editor's view while it shows, else the world map's.
    CMapViewWindow* view = CurrentMainMapView;
    if (CurrentMapEditorView != nullptr && !CurrentMapEditorView->IsHidden(true)) {
        view = CurrentMapEditorView;
    }
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (view == nullptr || mapper == nullptr) {
        Fail("line %d: there is no world map view to aim at", command.line);
        return false;
    }
    GFXVector3 point{0.0f, 0.0f, 0.0f};
    const std::string& what = command.words[0];
    const std::string& which = command.words[1];
    if (command.words.size() != 2) {
        Fail("line %d: at takes 'unit ID', 'tile X,Y', 'row LIST TEXT' or 'node TECH'", command.line);
        return false;
    }
    if (what == "unit") {
        SmartPtr<CUnit> unit = FindScriptUnit(which);
        if (!unit) {
            Fail("line %d: there is no unit %s", command.line, which.c_str());
            return false;
        }
        // The map's height is its third coordinate, the scene's its second.
        const SMapPosition position = unit->GetPosition();
        point = GFXVector3{position.x, position.z, position.y};
    } else if (what == "tile") {
        int32_t x = 0;
        int32_t y = 0;
        char rest = 0;
        if (std::sscanf(which.c_str(), "%d,%d%c", &x, &y, &rest) != 2 || !mapper->IsTileInBounds(x, y)) {
            Fail("line %d: '%s' is no tile of the map", command.line, which.c_str());
            return false;
        }
        const float centreX = (float(x) + 0.5f) * float(mapper->GetTileWidth());
        const float centreY = (float(y) + 0.5f) * float(mapper->GetTileHeight());
        point = GFXVector3{centreX, GetMapHeightAtPosition(centreX, centreY, 0), centreY};
    } else {
        Fail("line %d: at takes 'unit ID' or 'tile X,Y'", command.line);
        return false;
    }
    float screenX = 0.0f;
    float screenY = 0.0f;
    view->WorldToScreen(point, &screenX, &screenY);
    const int32_t pixelX = int32_t(std::lround(screenX));
    const int32_t pixelY = int32_t(std::lround(screenY));
    m_Input.SetPendingPosition(pixelX, pixelY);
    PrintRawLine("> at %s %s", what.c_str(), which.c_str());
    PrintRawLine("  aim %d,%d", int(pixelX), int(pixelY));
    return true;
}

bool CShellScriptRunner::AimAtTileEditorGround(const SScriptCommand& command)
{
    if (command.words.size() != 2) {
        Fail("line %d: at ground takes a ground point X,Z of the tile editor's view", command.line);
        return false;
    }
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    std::string error;
    if (!CShellTileEditor::AimAtGround(command.words[1], pixelX, pixelY, error)) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    m_Input.SetPendingPosition(pixelX, pixelY);
    PrintRawLine("> at ground %s", command.words[1].c_str());
    PrintRawLine("  aim %d,%d", int(pixelX), int(pixelY));
    return true;
}

bool CShellScriptRunner::AimAtRow(CBasicGameShell& shell, const SScriptCommand& command)
{
    if (command.words.size() < 3) {
        Fail("line %d: at row takes a list's name and a text of its row", command.line);
        return false;
    }
    const std::string& listName = command.words[1];
    std::string text = command.words[2];
    for (size_t i = 3; i < command.words.size(); ++i) {
        text += " " + command.words[i];
    }
    MWin* list = FindShownRootWindow(shell, listName);
    if (dynamic_cast<CCustomListBox*>(list) == nullptr) {
        Fail("line %d: the root window has no list %s", command.line, listName.c_str());
        return false;
    }
    MWin* row = FindListRowByText(list, text);
    if (row == nullptr) {
        Fail("line %d: no shown row of %s holds '%s'", command.line, listName.c_str(), text.c_str());
        return false;
    }
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    GetWindowScreenCentre(row, pixelX, pixelY);
    m_Input.SetPendingPosition(pixelX, pixelY);
    PrintRawLine("> at row %s %s", listName.c_str(), text.c_str());
    PrintRawLine("  aim %d,%d", int(pixelX), int(pixelY));
    return true;
}

bool CShellScriptRunner::AimAtNode(const SScriptCommand& command)
{
    int32_t cell = 0;
    char rest = 0;
    const bool withCell = command.words.size() == 4 && command.words[2] == "unlock" &&
                          std::sscanf(command.words[3].c_str(), "%d%c", &cell, &rest) == 1 && cell > 0;
    if (command.words.size() != 2 && !withCell) {
        Fail("line %d: at node takes a technology's internal name, and 'unlock K' for its K-th unlock cell",
             command.line);
        return false;
    }
    const std::string& tech = command.words[1];
    int32_t pixelX = 0;
    int32_t pixelY = 0;
    std::string error;
    if (!AimAtResearchNode(tech, cell, pixelX, pixelY, error)) {
        Fail("line %d: %s", command.line, error.c_str());
        return false;
    }
    m_Input.SetPendingPosition(pixelX, pixelY);
    if (withCell) {
        PrintRawLine("> at node %s unlock %d", tech.c_str(), int(cell));
    } else {
        PrintRawLine("> at node %s", tech.c_str());
    }
    PrintRawLine("  aim %d,%d", int(pixelX), int(pixelY));
    return true;
}

bool CShellScriptRunner::LookAtTile(const SScriptCommand& command)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    int32_t x = 0;
    int32_t y = 0;
    char rest = 0;
    if (view == nullptr || mapper == nullptr) {
        Fail("line %d: there is no world map view to move", command.line);
        return false;
    }
    if (std::sscanf(command.words[0].c_str(), "%d,%d%c", &x, &y, &rest) != 2 || !mapper->IsTileInBounds(x, y)) {
        Fail("line %d: '%s' is no tile of the map", command.line, command.words[0].c_str());
        return false;
    }
    // At once, as the game's own jumps to a site do; the camera's motion
    // stopped so that the next frame draws it there.
    view->CenterOnTile(x, y, 1, 1);
    if (ICamera* camera = view->GetCamera()) {
        camera->Update(0.0f);
        camera->StopMotion();
    }
    PrintLine("look: the view centres on %d,%d", int(x), int(y));
    return true;
}

void CShellScriptRunner::PrintQuestLocations(const CWorld& world)
{
    const int32_t count = world.GetNumQuestLocations();
    PrintRawLine("questlocations %d", int(count));
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CQuestLocation> location;
        location.Attach(world.GetQuestLocation(i));
        if (!location) {
            continue;
        }
        PrintRawLine("  questlocation %d %s at %d,%d, %s", int(location->GetObjectID()), location->GetName().c_str(),
                     int(location->GetTileX()), int(location->GetTileY()),
                     location->IsShownToLocalPlayer() ? "shown" : "not shown");
    }
}

bool CShellScriptRunner::PrintView(const SScriptCommand& /*command*/)
{
    CMainMapViewWindow* view = CurrentMainMapView;
    const ICamera* camera = view != nullptr ? view->GetCamera() : nullptr;
    if (camera == nullptr) {
        PrintRawLine("view none");
        return true;
    }
    GFXVector3 eye;
    GFXVector3 target;
    camera->GetEye(&eye);
    camera->GetTarget(&target);
    const GFXViewport& viewport = view->GetViewport();
    // Rounded so that the line reads the same on every machine.
    PrintRawLine("view mode %d eye %.0f,%.0f,%.0f target %.0f,%.0f,%.0f pitch %.3f heading %.3f zoom %.3f cloth %d "
                 "fog %.2f,%.2f rect %u,%u,%u,%u",
                 int(view->GetMode()), double(eye.x), double(eye.y), double(eye.z), double(target.x),
                 double(target.y), double(target.z), double(camera->GetPitch()), double(camera->GetYaw()),
                 double(view->GetZoomFraction()), view->IsClothMapMode() ? 1 : 0, double(GetFogNearPlane()),
                 double(GetFogFarPlane()), unsigned(viewport.x), unsigned(viewport.y), unsigned(viewport.width),
                 unsigned(viewport.height));
    return true;
}

bool CShellScriptRunner::PrintSelection()
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    std::string ids;
    size_t count = 0;
    if (mapper != nullptr) {
        for (const CBasicGameObject* object : mapper->GetSelection()) {
            ids += " " + std::to_string(object->GetObjectID());
            ++count;
        }
    }
    PrintRawLine("selection %zu:%s", count, ids.c_str());
    return true;
}

bool CShellScriptRunner::PrintUnit(const SScriptCommand& command)
{
    if (command.words.size() != 2 || command.words[0] != "unit") {
        Fail("line %d: print takes 'unit ID', 'view' or 'selection'", command.line);
        return false;
    }
    const std::string& word = command.words[1];
    SmartPtr<CUnit> unit = FindScriptUnit(word);
    if (!unit) {
        Fail("line %d: there is no unit %s", command.line, word.c_str());
        return false;
    }
    // A destroyed unit stays in the world's lists until the turn's purge:
    // it is named as gone, not as standing on its tile.
    if (unit->IsDestroyed()) {
        PrintRawLine("unit %d (%s) owner %d destroyed", int(unit->GetObjectID()), word.c_str(),
                     int(unit->GetOwner()));
        return true;
    }
    PrintRawLine("unit %d (%s) owner %d at tile %d,%d moving %d", int(unit->GetObjectID()), word.c_str(),
                 int(unit->GetOwner()), int(unit->GetTileX()), int(unit->GetTileY()),
                 unit->IsMovingAlongPath() ? 1 : 0);
    return true;
}

CShellScriptRunner::SCheatState CShellScriptRunner::TakeCheatState() const
{
    SCheatState state;
    const CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr) {
        return state;
    }
    state.gold = local->GetGold();
    SmartPtr<CUnit> unit;
    unit.Attach(world->GetUnitByID(m_SelectedUnit));
    if (unit) {
        state.level = unit->GetLevel();
    }
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    state.revealed = mapper != nullptr && mapper->GetVisibilityGrid() != nullptr &&
                     mapper->GetVisibilityGrid()->IsRevealAll();
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* other = world->GetPlayer(index);
        if (other != nullptr && other != local && world->IsMajorPlayer(index) != 0) {
            state.relations.push_back(int32_t(local->GetRelationLevelWith(index)));
        }
    }
    return state;
}

bool CShellScriptRunner::RunCheat(int32_t command)
{
    m_CheatBefore = TakeCheatState();
    if (RunCheatCommand(command) == 0) {
        Fail("cheat %d did not act", int(command));
        return false;
    }
    // Some cheats act through an event the next delivery applies.
    m_CheatCommand = command;
    Wait(EWait::CheatSettled);
    return true;
}

bool CShellScriptRunner::ReportCheat()
{
    const SCheatState after = TakeCheatState();
    const SCheatState& before = m_CheatBefore;
    std::string relations;
    for (size_t i = 0; i < after.relations.size(); ++i) {
        relations += (i > 0 ? "/" : "") + std::to_string(i < before.relations.size() ? before.relations[i] : 0) +
                     "->" + std::to_string(after.relations[i]);
    }
    PrintLine("cheat %d: gold %.0f -> %.0f, level %d -> %d, revealed %s -> %s, relations %s", int(m_CheatCommand),
              before.gold, after.gold, int(before.level), int(after.level), before.revealed ? "yes" : "no",
              after.revealed ? "yes" : "no", relations.c_str());
    // The commands the script checks must show their effect.
    bool acted = true;
    switch (m_CheatCommand) {
    case 9:
        acted = after.gold > before.gold;
        break;
    case 6:
        acted = after.level > before.level;
        break;
    case 5:
        acted = after.revealed != before.revealed;
        break;
    case 23:
        acted = after.relations.size() == before.relations.size() && !after.relations.empty();
        for (size_t i = 0; acted && i < after.relations.size(); ++i) {
            acted = after.relations[i] > before.relations[i];
        }
        break;
    default:
        break;
    }
    if (!acted) {
        Fail("cheat %d changed nothing it should have", int(m_CheatCommand));
    }
    return acted;
}

void CShellScriptRunner::Finish(CBasicGameShell& shell)
{
    if (m_Finished) {
        return;
    }
    m_Finished = true;
    m_Wait = EWait::None;
    PrintLine("closing the window");
    std::fflush(stdout);
    if (platform::SWindow* window = shell.GetWindow()) {
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    } else {
        platform::PostQuitMessage(0);
    }
}

void CShellScriptRunner::Fail(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (m_Current != nullptr && m_Current->mustFail && m_Wait == EWait::None) {
        // The refusal is what the script checks.
        std::printf("line %d: %s refused as it must be: %s\n", m_Current->line, m_Current->name.c_str(), text);
    } else {
        ++m_Failures;
        std::printf("ERROR: shellplay: %s\n", text);
    }
    std::fflush(stdout);
}

void CShellScriptRunner::PrintLine(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    const CWorld* world = GetWorld();
    if (world != nullptr) {
        std::printf("turn %d: %s\n", int(world->TurnNumber), text);
    } else {
        std::printf("%s\n", text);
    }
}

void CShellScriptRunner::PrintRawLine(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    std::printf("%s\n", text);
}
