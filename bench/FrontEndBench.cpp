// The front end's screens: what the player waits for between a click and
// the screen it opens.
//
// On the null device (no display needed), the load and save dialog built as
// the game builds it, from the install's layouts and string tables, under a
// plain root, its controls made; each iteration hands it the request the
// title's Load makes (CLoadWndMessage, kind 1) and it lists the folder:
// every file read as the game reads it for its row (its size, its time, its
// archive's description and time in game), one row made from the row layout
// a file, the rows sorted newest first and laid out. The rows closed by the
// listing before are deleted between iterations, untimed, as the program's
// frames delete them.
//
// - BM_LoadWndSavedGames/N: N saved games of a few kB each, written by the
//   game's save archive into a scratch folder (N 10, 100, 500); ms a
//   listing, rows the rows listed. The goal: under 1 s at 200 saves.
// - BM_LoadWndTileDesigns/500: the tile editor's Load over 500 registered
//   designs (kind 4), each with a source file of its own whose time is
//   read; ms a listing, rows.
//
// On the recording null device (no display needed either; the install's
// pictures, models and effects indexed and the game's fonts loaded, so that
// rows resolve their pictures and the figure is built as in the game),
// BM_ChooseSovereignSelection: the choose sovereign screen before any game
// (no world: the figure is the type's own model), over the bundled
// definitions with copies of their sovereigns registered (each with an
// internal and a display name of its own) until the screen offers 300;
// made under a plain root with the game's control types and opened through
// its popup kind by the game's popup manager. Each iteration selects the
// next row of the list as the player's click does (the list's selection,
// notified): the faction and its crest, the texts, the info list, the
// equipment, the preview figure. ms a selection; sovereigns the rows
// offered, copies those registered, info_rows and equipment the rows a
// selection filled, figures the share of selections with a figure standing
// (a type without a model shows none). The rows the selection before closed
// are deleted between iterations, untimed.
//
// Without any device, BM_OpponentSetupCandidates/P: the opponent set-up's
// PrepareCandidates as the world set-up's Next runs it, over the bundled
// definitions with copies of their sovereigns registered until 50 are
// defined (each copy leading a major faction in turn, so that every copy's
// faction is in play already), for a player leading Sovereign_Brightwater;
// the screen made as the shell makes it, with P colour pairs for temporary
// factions (3: the install's ExtraFactionData.xml; 50: a file of 50 pairs
// and 50 city names written by the bench, so that every copy gets a
// temporary faction with its sovereign registered, the name generator
// naming each). Each preparation first unregisters the one before. ms a
// preparation; candidates, temporary (factions made) a preparation.
//
// Under xvfb-run -a, BM_LoadingScreenFrame: the program runs in process as
// a player starts it (RunGameProgram with "-W", as MainScreenBench runs it:
// BenchGameProgram.h) in a fresh user folder, with the default preferences
// in a 1280 x 800 window and the intro skipped, drawing on the main thread
// through Mesa's llvmpipe, each frame drawn at once. Once its definitions
// are read and the title movie shows, the bench asks for the loading screen
// (popup kind 0, as a world's start asks) and lets it show 30 frames over
// the movie. Each iteration is one CLoadingWnd::AdvanceProgress(1): the bar
// moves by one and the shell's pump draws one frame (the window tree's
// draw nodes, the task pass, the drawn and presented frame), the only
// frames a player sees while a world is built; a full bar starts again at
// 0, untimed. ms a frame (timed by hand), p99_ms, draw_calls a frame; then
// as many empty frames of the draw manager (an empty tree through the task
// pass, the render and the present: empty_ms), and x_empty is the loading
// screen's frame over the empty one. Without a display the row is skipped
// with the reason.
//
// In the same program, after it, BM_OptionsScreenFrame: the loading screen
// goes and the options screen is asked for as the title's Options asks
// (popup kind 11, through the game's popup manager), every row of its
// three lists built (about 60, the basic page's shown) from the four row
// layouts, its textures loaded; once it has shown 30 frames each iteration
// is one frame of the shell's pump with the screen over the title movie.
// ms a frame, p99_ms, draw_calls, rows (the rows built) and shown (the
// rows of the page shown); then as many empty frames (empty_ms) and
// x_empty as for the loading screen. BM_WorldSetupScreenFrame: the same for
// the world set-up (popup kind 1, its eleven spinners filled from the
// definitions).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target FrontEndBench
//   xvfb-run -a build/bench/bench/FrontEndBench

#include "BenchFrontEndScreen.h"
#include "BenchGameFonts.h"
#include "BenchProgramRun.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/OrvanePopupManager.h"
#include "game/OrvaneShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/BGBinkWnd.h"
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"
#include "game/Screens/FrontEnd/OptionsWnd.h"
#include "game/Screens/FrontEnd/WorldSetupWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "platform/os/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* FRONT_END_BENCH_EXTENSION = ".OrvSav";
constexpr int32_t FRONT_END_BENCH_STREAM_WORDS = 600;

// A scratch folder of the bench's own, removed at its end.
class CFrontEndBenchFolder
{
public:
    CFrontEndBenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "frontendbench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_Path = pattern;
        }
    }
    ~CFrontEndBenchFolder()
    {
        std::error_code error;
        if (!m_Path.empty()) {
            std::filesystem::remove_all(m_Path, error);
        }
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// The dialog as the game has it: layouts and tables of the install, made
// under a root and initialised; the saved-game manager over the folder.
class CFrontEndBenchDialog
{
public:
    explicit CFrontEndBenchDialog(const std::string& savesFolder)
    {
        const std::string data = SUNDERMOOR_DATA_DIR;
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadDirectory((data + "/Data/English/*.str").c_str());
        auto saves = std::make_unique<CSaveGameFileManager>();
        saves->SetFolder(savesFolder.c_str());
        saves->SetExtension(FRONT_END_BENCH_EXTENSION);
        SetSaveGameFileManager(std::move(saves));
        m_Dialog = new CLoadWnd(&m_Root);
        m_Dialog->LoadResources();
        m_Dialog->PollResources();
    }
    ~CFrontEndBenchDialog()
    {
        SetSaveGameFileManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    bool IsReady() const { return m_Dialog->GetList() != nullptr; }

    // One listing of the kind, as the dialog's opening runs it.
    uint32_t List(int32_t kind)
    {
        SmartPtr<CLoadWndMessage> request(new CLoadWndMessage(nullptr, 2, CLoadWnd::MODE_LOAD, kind,
                                                              CLoadWnd::ROLE_CANCEL, CLoadWnd::ROLE_DELETE,
                                                              CLoadWnd::ROLE_LOAD, ""));
        m_Dialog->SetMessageData(request.Get());
        return m_Dialog->GetList()->GetEntryCount();
    }

private:
    MWin m_Root;
    CLoadWnd* m_Dialog = nullptr;   // the root's tree deletes it
};

// count saved games as the game writes them: the archive's stream of a few
// kB that do not compress, a description and a time in game.
bool WriteFrontEndBenchSaves(const std::string& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), "%s/Bench Save %03d%s", folder.c_str(), i, FRONT_END_BENCH_EXTENSION);
        CSaveArchive archive(name, 1, CSaveArchive::NO_BUILD_NUMBER, 0);
        archive.SetDescription("Turn 40, six players");
        archive.SetTimeInGame(i / 60, i % 60, 0);
        const int written = archive.SaveWith([i](CSaveArchive* out) {
            uint32_t word = 12345u + uint32_t(i);
            for (int w = 0; w < FRONT_END_BENCH_STREAM_WORDS; ++w) {
                word = word * 1103515245u + 12345u;
                out->WriteUInt32(word);
            }
        });
        if (written == 0) {
            return false;
        }
    }
    return true;
}

void BM_LoadWndSavedGames(benchmark::State& state)
{
    const int count = int(state.range(0));
    CFrontEndBenchFolder folder;
    if (folder.Path().empty() || !WriteFrontEndBenchSaves(folder.Path(), count)) {
        state.SkipWithError("the saved games could not be written");
        return;
    }
    CFrontEndBenchDialog dialog(folder.Path());
    if (!dialog.IsReady()) {
        state.SkipWithError("the dialog's layout is not in the install");
        return;
    }
    uint32_t rows = 0;
    for (auto _ : state) {
        rows = dialog.List(CLoadWnd::KIND_SAVED_GAMES);
        state.PauseTiming();
        RunDeferredDeletion(1);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_LoadWndSavedGames)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_LoadWndTileDesigns(benchmark::State& state)
{
    const int count = int(state.range(0));
    CFrontEndBenchFolder folder;
    if (folder.Path().empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    // The designs keep pointers to their file names: these outlive them.
    std::vector<std::string> files;
    files.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        files.push_back(folder.Path() + "/TD_Bench_" + std::to_string(i) + ".xml");
        std::ofstream(files.back()) << "<TileDesigns/>";
        const std::string name = "TD_Bench_" + std::to_string(i);
        const std::string display = "Bench design " + std::to_string(i);
        if (CTileDesign* design = CTileDesignManager::CreateTileDesign(name.c_str(), display.c_str(), 1)) {
            design->SetPooledSourceFile(files.back());
            design->Release();
        }
    }
    uint32_t rows = 0;
    bool ready = false;
    {
        CFrontEndBenchDialog dialog(folder.Path());
        ready = dialog.IsReady();
        if (!ready) {
            state.SkipWithError("the dialog's layout is not in the install");
        }
        for (auto _ : state) {
            rows = dialog.List(CLoadWnd::KIND_TILE_DESIGNS);
            state.PauseTiming();
            RunDeferredDeletion(1);
            state.ResumeTiming();
        }
    }
    // The dialog and its rows are gone: nothing holds a design any more.
    CTileDesignManager::ReleaseAllReferences();
    CTileDesignManager::UnloadAll();
    if (ready) {
        state.counters["rows"] = double(rows);
    }
}
BENCHMARK(BM_LoadWndTileDesigns)->Arg(500)->Unit(benchmark::kMillisecond);

// ---- Sovereigns copied for the screens' lists ----

// Copies of the data's offered sovereigns registered as unit types until
// the data defines wanted, each with an internal name of prefix and its
// number, a display name of its source's and its number, and, with
// leadFactions, a major faction to lead in turn. "" or the reason it
// stopped; the copies made are in copies either way.
std::string RegisterSovereignCopies(size_t wanted, const char* prefix, bool leadFactions,
                                    std::vector<SmartPtr<CUnitType>>& copies)
{
    std::vector<CUnitType*> sources;
    CollectSovereignUnitTypes(sources, 1, 0, nullptr);
    const int32_t majors = GetMajorFactionCount();
    if (sources.empty() || (leadFactions && majors == 0)) {
        ReleaseUnitTypes(sources);
        return leadFactions ? "the data offers no sovereign or no major faction" : "the data offers no sovereign";
    }
    std::string failure;
    for (size_t i = sources.size(); i < wanted; ++i) {
        const CUnitType* source = sources[i % sources.size()];
        SmartPtr<CUnitType> copy(new CUnitType(source));
        const std::string name = prefix + std::to_string(i);
        const std::string display = source->GetDisplayName() + " " + std::to_string(i);
        copy->SetInternalName(name.c_str(), 0);
        copy->SetField("DisplayName", display.c_str());
        if (leadFactions) {
            SmartPtr<CFactionConfig> faction;
            faction.Attach(GetMajorFactionByIndex(int32_t(i) % majors));
            if (faction) {
                copy->SetField("FactionToLead", faction->GetInternalName());
            }
        }
        if (RegisterUnitType(copy.Get()) == 0) {
            failure = "the copy " + name + " was not registered";
            break;
        }
        copies.push_back(copy);
    }
    ReleaseUnitTypes(sources);
    return failure;
}

// ---- The sovereign's selection ----

constexpr int32_t FRONT_END_BENCH_SOVEREIGNS = 300;
// The screen's size on the null device (the test runs' screens).
constexpr int32_t FRONT_END_BENCH_NULL_WIDTH = 1024;
constexpr int32_t FRONT_END_BENCH_NULL_HEIGHT = 768;
// The popup manager's updates the screen may take to load and show.
constexpr uint32_t FRONT_END_BENCH_OPEN_PASSES = 200;

// The screen as the game has it before any game, on the recording null
// device: the install's pictures, models and effects indexed by file name
// and the game's fonts loaded (as the shell does), so that the rows resolve
// their pictures and measure their texts and the figure is built as in the
// game; the bundled definitions read, copies of their sovereigns
// registered until the screen offers FRONT_END_BENCH_SOVEREIGNS, the
// install's layouts and tables, the game's control types, and the screen
// made under a root and opened through its popup kind by the game's popup
// manager (its row layouts' textures loaded by the draw manager's task
// passes, then the screen shown and its list filled).
class CFrontEndBenchSovereignScreen
{
public:
    CFrontEndBenchSovereignScreen() : m_Manager(&m_Root)
    {
        // The game's log is off in a benchmark; SUNDERMOOR_BENCH_LOG names a
        // file to write it to (to see what a run logs).
        if (const char* log = std::getenv("SUNDERMOOR_BENCH_LOG")) {
            SetDebugLogFile(log);
        }
        m_Failure = benchfrontend::StartNullDevice(FRONT_END_BENCH_NULL_WIDTH, FRONT_END_BENCH_NULL_HEIGHT, m_DrawManager);
        if (!m_Failure.empty()) {
            return;
        }
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            m_Failure = "the bundled definitions did not load";
            return;
        }
        m_Loaded = true;
        if (!RegisterCopies()) {
            return;
        }
        const std::string data = SUNDERMOOR_DATA_DIR;
        ScanLayoutFolder((data + "/Screens").c_str(), 0);
        GetStringTableManager().LoadDirectory((data + "/Data/English/*.str").c_str());
        RegisterGameControls();
        SetOrvanePopupManager(&m_Manager);
        m_Screen = new CChooseSovereignWnd(&m_Root);
        QueueGamePopup(POPUP_KIND_CHOOSE_SOVEREIGN, nullptr, false);
        for (uint32_t pass = 0; pass < FRONT_END_BENCH_OPEN_PASSES && m_Screen->IsHidden(false); ++pass) {
            m_Manager.Update();
            m_DrawManager->RunTaskPass();
        }
        const CCustomListBox* list = m_Screen->GetAvailableList();
        if (list == nullptr || m_Screen->GetInfoList() == nullptr || m_Screen->IsHidden(false)) {
            m_Failure = "the screen did not open (its layout is not in the install)";
        } else if (list->GetEntryCount() != uint32_t(FRONT_END_BENCH_SOVEREIGNS)) {
            m_Failure = "the screen lists " + std::to_string(list->GetEntryCount()) + " sovereigns, not " +
                        std::to_string(FRONT_END_BENCH_SOVEREIGNS);
        }
    }
    ~CFrontEndBenchSovereignScreen()
    {
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        m_Screen = nullptr;
        RunDeferredDeletion(1);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        for (SmartPtr<CUnitType>& copy : m_Copies) {
            RemoveUnitType(copy.Get());
        }
        m_Copies.clear();
        if (m_Loaded) {
            UnloadHeadlessDefinitions();
        }
        benchfrontend::EndNullDevice(m_DrawManager);
    }

    const std::string& Failure() const { return m_Failure; }
    CChooseSovereignWnd& Screen() { return *m_Screen; }
    uint32_t CopiesMade() const { return uint32_t(m_Copies.size()); }

private:
    // Copies of the data's offered sovereigns, each with an internal and a
    // display name of its own, taken in turn until the screen would offer
    // FRONT_END_BENCH_SOVEREIGNS (the data's and the copies).
    bool RegisterCopies()
    {
        m_Failure = RegisterSovereignCopies(size_t(FRONT_END_BENCH_SOVEREIGNS), "Sovereign_Bench_", false, m_Copies);
        return m_Failure.empty();
    }

    CDrawManager* m_DrawManager = nullptr;   // owned; the global one while it runs
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CChooseSovereignWnd* m_Screen = nullptr;   // the root's tree deletes it
    std::vector<SmartPtr<CUnitType>> m_Copies;
    std::string m_Failure;
    bool m_Loaded = false;
};

void BM_ChooseSovereignSelection(benchmark::State& state)
{
    CFrontEndBenchSovereignScreen bench;
    if (!bench.Failure().empty()) {
        state.SkipWithError(bench.Failure().c_str());
        return;
    }
    CChooseSovereignWnd& screen = bench.Screen();
    CCustomListBox* list = screen.GetAvailableList();
    const uint32_t rows = list->GetEntryCount();
    uint32_t next = 1;
    uint64_t selections = 0;
    uint64_t missed = 0;
    uint64_t figures = 0;
    uint64_t infoRows = 0;
    uint64_t equipmentRows = 0;
    for (auto _ : state) {
        // The row below the one selected, as the player's click selects it.
        CCustomListBoxEntry* row = list->GetEntry(next % rows);
        ++next;
        list->SetSelectedEntry(row, true, false);
        state.PauseTiming();
        const auto* entry = dynamic_cast<const CChooseSovereignAvailableEntryWnd*>(row);
        ++selections;
        if (entry == nullptr || entry->GetUnitType() != screen.GetSelectedUnitType() || !screen.GetFaction()) {
            ++missed;
        }
        figures += screen.GetPreview().PeekFigureNode() != nullptr ? 1 : 0;
        infoRows += screen.GetInfoList()->GetEntryCount();
        equipmentRows += screen.GetEquipmentList() != nullptr ? screen.GetEquipmentList()->GetEntryCount() : 0;
        // The rows the selection before closed, deleted as the next frame does.
        RunDeferredDeletion(1);
        state.ResumeTiming();
    }
    if (missed != 0) {
        const std::string text = std::to_string(missed) + " of " + std::to_string(selections) +
                                 " clicks selected no sovereign and faction";
        state.SkipWithError(text.c_str());
        return;
    }
    const double count = selections > 0 ? double(selections) : 1.0;
    state.counters["sovereigns"] = double(rows);
    state.counters["copies"] = double(bench.CopiesMade());
    state.counters["info_rows"] = double(infoRows) / count;
    state.counters["equipment"] = double(equipmentRows) / count;
    state.counters["figures"] = double(figures) / count;
}
BENCHMARK(BM_ChooseSovereignSelection)->Unit(benchmark::kMillisecond);

// ---- The opponent set-up's candidates ----

constexpr int32_t FRONT_END_BENCH_OPPONENT_SOVEREIGNS = 50;
constexpr const char* FRONT_END_BENCH_OPPONENT_PLAYER = "Sovereign_Brightwater";

// The opponent set-up over the bundled definitions with sovereign copies
// registered until FRONT_END_BENCH_OPPONENT_SOVEREIGNS are defined, a game
// being set up for FRONT_END_BENCH_OPPONENT_PLAYER, and the screen made
// under a root with pairs colour pairs (3: the install's file).
class CFrontEndBenchOpponentSetup
{
public:
    explicit CFrontEndBenchOpponentSetup(int32_t pairs)
    {
        if (const char* log = std::getenv("SUNDERMOOR_BENCH_LOG")) {
            SetDebugLogFile(log);
        }
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        if (LoadHeadlessDefinitions(SUNDERMOOR_DATA_DIR) == 0) {
            m_Failure = "the bundled definitions did not load";
            return;
        }
        m_Loaded = true;
        if (!RegisterCopies()) {
            return;
        }
        m_Settings = new CGameSettings();
        SmartPtr<CPlayerSettings> local;
        local.Attach(m_Settings->GetLocalPlayerSettings());
        local->SetSovereign(FRONT_END_BENCH_OPPONENT_PLAYER);
        GetShellGameContext().SetGameSettings(m_Settings.Get());
        m_Screen = new COpponentSetupWnd(&m_Root);
        m_Screen->ReadExtraFactionData(pairs == 3 ? std::string(SUNDERMOOR_DATA_DIR) + "/Data/ExtraFactionData.xml"
                                                  : WriteExtraFactionData(pairs));
        if (m_Screen->GetColourPairs().size() != size_t(pairs)) {
            m_Failure = "the screen read " + std::to_string(m_Screen->GetColourPairs().size()) + " colour pairs, not " +
                        std::to_string(pairs);
        }
    }
    ~CFrontEndBenchOpponentSetup()
    {
        m_Root.DeleteAllChildren();
        m_Screen = nullptr;
        RunDeferredDeletion(1);
        ClearPopupWindows();
        GetShellGameContext().SetGameSettings(nullptr);
        for (SmartPtr<CUnitType>& copy : m_Copies) {
            RemoveUnitType(copy.Get());
        }
        m_Copies.clear();
        if (m_Loaded) {
            UnloadHeadlessDefinitions();
        }
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
        }
    }

    const std::string& Failure() const { return m_Failure; }
    COpponentSetupWnd& Screen() { return *m_Screen; }

private:
    // Copies of the data's sovereigns, each with a name of its own and
    // leading a major faction in turn, until the data defines
    // FRONT_END_BENCH_OPPONENT_SOVEREIGNS.
    bool RegisterCopies()
    {
        m_Failure = RegisterSovereignCopies(size_t(FRONT_END_BENCH_OPPONENT_SOVEREIGNS), "Sovereign_Bench_Opponent_",
                                            true, m_Copies);
        return m_Failure.empty();
    }

    // A file of count colour pairs and as many city names.
    std::string WriteExtraFactionData(int32_t count)
    {
        std::string text = "<ExtraFactionData><PlayerColors>";
        for (int32_t i = 0; i < count; ++i) {
            const std::string colour = std::to_string(i * 5 % 256) + ", " + std::to_string(255 - i * 3 % 256) + ", 90";
            text += "<PlayerColor><ZoneOfControlColor>" + colour + "</ZoneOfControlColor><ClothMapColor>" + colour +
                    "</ClothMapColor></PlayerColor>";
        }
        text += "</PlayerColors><CityNames>";
        for (int32_t i = 0; i < count; ++i) {
            text += "<City>Bench City " + std::to_string(i) + "</City>";
        }
        text += "</CityNames></ExtraFactionData>";
        const std::string path = m_Folder.Path() + "/ExtraFactionData.xml";
        std::ofstream(path) << text;
        return path;
    }

    CFrontEndBenchFolder m_Folder;
    MWin m_Root;
    SmartPtr<CGameSettings> m_Settings;
    COpponentSetupWnd* m_Screen = nullptr;   // the root's tree deletes it
    std::vector<SmartPtr<CUnitType>> m_Copies;
    std::string m_Failure;
    bool m_Loaded = false;
    bool m_MadeResourceManager = false;
};

void BM_OpponentSetupCandidates(benchmark::State& state)
{
    CFrontEndBenchOpponentSetup bench(int32_t(state.range(0)));
    if (!bench.Failure().empty()) {
        state.SkipWithError(bench.Failure().c_str());
        return;
    }
    COpponentSetupWnd& screen = bench.Screen();
    uint64_t preparations = 0;
    uint64_t candidates = 0;
    uint64_t temporary = 0;
    for (auto _ : state) {
        screen.PrepareCandidates();
        ++preparations;
        candidates += screen.GetCandidateCount();
        temporary += screen.GetTemporaryFactionCount();
    }
    screen.ClearOpponentLists();
    const double count = preparations > 0 ? double(preparations) : 1.0;
    state.counters["candidates"] = double(candidates) / count;
    state.counters["temporary"] = double(temporary) / count;
}
BENCHMARK(BM_OpponentSetupCandidates)->Arg(3)->Arg(50)->Unit(benchmark::kMillisecond);

// ---- The loading screen's frame in the game program ----

constexpr int32_t FRONT_END_BENCH_WIDTH = 1280;
constexpr int32_t FRONT_END_BENCH_HEIGHT = 800;
constexpr float FRONT_END_BENCH_FRAME_SECONDS = 1.0f / 60.0f;
// The program's start may take this many frames to show the title movie
// and then the loading screen.
constexpr uint32_t FRONT_END_BENCH_START_PASSES = 20000;
// Frames after the loading screen shows: its textures and first fades in.
constexpr uint32_t FRONT_END_BENCH_SETTLE_FRAMES = 30;
constexpr int64_t FRONT_END_BENCH_FRAMES = 300;
constexpr const char* FRONT_END_BENCH_FRAME_ROW = "BM_LoadingScreenFrame";

// skipReason: the frame's row cannot run.
struct SFrontEndBenchRun : benchprogram::SProgramRun
{
    uint32_t readyPasses = 0;
    bool loadingAsked = false;
};
SFrontEndBenchRun g_FrontEndRun;

// The loading screen shows, with its bar, over the title movie.
bool IsFrontEndBenchLoadingShown()
{
    const CLoadingWnd* loading = GetLoadingWnd();
    return loading != nullptr && loading->GetProgressSlider() != nullptr && CLoadingWnd::IsLoadingScreenVisible() &&
           benchprogram::IsTitleMovieShown();
}

void BM_LoadingScreenFrame(benchmark::State& state)
{
    CDrawManager* drawManager = GetDrawManager();
    CLoadingWnd* loading = GetLoadingWnd();
    if (!g_FrontEndRun.started || drawManager == nullptr || loading == nullptr || !IsFrontEndBenchLoadingShown()) {
        state.SkipWithError("the loading screen over the title movie is not shown");
        return;
    }
    Slider* bar = loading->GetProgressSlider();
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        // A full bar starts again, untimed: every frame moves it by one, as
        // the world's creation does.
        if (bar->GetValue() >= CLoadingWnd::PROGRESS_MAXIMUM) {
            bar->SetValue(0);
        }
        const int64_t start = platform::GetPerformanceCounter();
        CLoadingWnd::AdvanceProgress(1);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        shown.push_back(benchfrontend::TicksToMs(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const bool stillShown = IsFrontEndBenchLoadingShown();
    // Empty frames of the draw manager: an empty tree through the task pass,
    // the render and the present.
    const std::vector<double> empty = benchprogram::TimeEmptyFrames(*drawManager, shown.size());
    if (!stillShown) {
        state.SkipWithError("the loading screen went during the frames");
        return;
    }
    const double shownMs = benchfrontend::MeanOf(shown);
    const double emptyMs = benchfrontend::MeanOf(empty);
    const double frames = shown.empty() ? 1.0 : double(shown.size());
    state.counters["p99_ms"] = benchfrontend::P99Of(shown);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = double(drawCalls) / frames;
    char label[96];
    std::snprintf(label, sizeof(label), "%dx%d window, bar 0..%d", int(FRONT_END_BENCH_WIDTH),
                  int(FRONT_END_BENCH_HEIGHT), int(CLoadingWnd::PROGRESS_MAXIMUM));
    state.SetLabel(label);
}

void BM_LoadingScreenFrameSkipped(benchmark::State& state)
{
    for (auto _ : state) {
    }
    state.SkipWithError(g_FrontEndRun.skipReason.c_str());
}

// ---- The options screen's frame in the game program ----

constexpr const char* FRONT_END_BENCH_OPTIONS_ROW = "BM_OptionsScreenFrame";
// Frames the options screen may take to load its layouts and show.
constexpr uint32_t FRONT_END_BENCH_OPTIONS_PASSES = 600;

constexpr const char* FRONT_END_BENCH_WORLD_SETUP_ROW = "BM_WorldSetupScreenFrame";

bool IsFrontEndBenchScreenShown(const MWin* screen)
{
    return screen != nullptr && !screen->IsHidden(true) && benchprogram::IsTitleMovieShown();
}

// The shell's frames as the program's loop runs them between two passes:
// the popup manager's step, then the pump's drawn frame.
void RunFrontEndBenchFrame(CBasicGameShell& shell)
{
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        popups->Update();
    }
    shell.PumpMessages();
}

// One screen's frames over the title movie against as many empty frames:
// the screen asked for by its popup kind as its opener asks, shown a few
// frames, then timed frame by frame; the screen hides at the end.
bool RunFrontEndBenchScreenRow(benchmark::State& state, MWin* screen, int32_t kind, const char* what)
{
    CBasicGameShell* shell = GetBasicGameShell();
    CDrawManager* drawManager = GetDrawManager();
    if (!g_FrontEndRun.started || shell == nullptr || drawManager == nullptr || screen == nullptr) {
        state.SkipWithError("the program's front end is not running");
        return false;
    }
    // The loading screen goes, as the world's start ends it.
    if (CLoadingWnd* loading = GetLoadingWnd()) {
        loading->Hide(true);
    }
    QueueGamePopup(kind, nullptr, false);
    uint32_t settled = 0;
    for (uint32_t pass = 0; pass < FRONT_END_BENCH_OPTIONS_PASSES && settled < FRONT_END_BENCH_SETTLE_FRAMES;
         ++pass) {
        RunFrontEndBenchFrame(*shell);
        settled = IsFrontEndBenchScreenShown(screen) ? settled + 1 : 0;
    }
    if (settled < FRONT_END_BENCH_SETTLE_FRAMES) {
        state.SkipWithError((std::string("the ") + what + " did not show over the title movie").c_str());
        return false;
    }
    std::vector<double> shown;
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        const int64_t start = platform::GetPerformanceCounter();
        RunFrontEndBenchFrame(*shell);
        const int64_t ticks = platform::GetPerformanceCounter() - start;
        state.SetIterationTime(double(ticks) / double(platform::GetPerformanceFrequency()));
        shown.push_back(benchfrontend::TicksToMs(ticks));
        drawCalls += drawManager->GetLastFrameDrawCalls();
    }
    const bool stillShown = IsFrontEndBenchScreenShown(screen);
    const std::vector<double> empty = benchprogram::TimeEmptyFrames(*drawManager, shown.size());
    screen->Hide(true);
    if (!stillShown) {
        state.SkipWithError((std::string("the ") + what + " went during the frames").c_str());
        return false;
    }
    const double shownMs = benchfrontend::MeanOf(shown);
    const double emptyMs = benchfrontend::MeanOf(empty);
    const double frames = shown.empty() ? 1.0 : double(shown.size());
    state.counters["p99_ms"] = benchfrontend::P99Of(shown);
    state.counters["empty_ms"] = emptyMs;
    state.counters["x_empty"] = emptyMs > 0.0 ? shownMs / emptyMs : 0.0;
    state.counters["draw_calls"] = double(drawCalls) / frames;
    return true;
}

void BM_OptionsScreenFrame(benchmark::State& state)
{
    COptionsWnd* options = GetOptionsWnd();
    if (!RunFrontEndBenchScreenRow(state, options, POPUP_KIND_OPTIONS, "options screen")) {
        return;
    }
    uint32_t rows = 0;
    uint32_t shownRows = 0;
    for (uint32_t list = 1; list <= COptionsWnd::LIST_COUNT; ++list) {
        if (const CCustomListBox* box = options->GetList(list)) {
            rows += box->GetEntryCount();
            shownRows += box->GetShownEntryCount();
        }
    }
    state.counters["rows"] = double(rows);
    state.counters["shown"] = double(shownRows);
}

void BM_WorldSetupScreenFrame(benchmark::State& state)
{
    RunFrontEndBenchScreenRow(state, GetWorldSetupWnd(), POPUP_KIND_WORLD_SETUP, "world set-up");
}

void CloseFrontEndBenchProgram(CBasicGameShell& shell)
{
    g_FrontEndRun.finished = true;
    benchprogram::CloseProgram(shell);
}

// The program's start as a player sees it: the definitions read and the
// title movie shown; then the loading screen is asked for as a world's
// start asks (popup kind 0), and once it has shown a few frames the row
// runs inside the program.
void RunFrontEndBenchPass(CBasicGameShell& shell)
{
    if (!benchprogram::CountStartPass(shell, g_FrontEndRun, "FrontEndBench", FRONT_END_BENCH_FRAME_SECONDS,
                                      FRONT_END_BENCH_START_PASSES, "the loading screen over the title movie",
                                      &CloseFrontEndBenchProgram)) {
        return;
    }
    if (!g_FrontEndRun.loadingAsked) {
        const COrvaneShell* orvane = GetOrvaneShell();
        if (orvane != nullptr && orvane->IsDataReady() != 0 && benchprogram::IsTitleMovieShown()) {
            g_FrontEndRun.loadingAsked = true;
            QueueGamePopup(POPUP_KIND_LOADING, nullptr, false);
        }
        return;
    }
    if (!IsFrontEndBenchLoadingShown()) {
        g_FrontEndRun.readyPasses = 0;
        return;
    }
    if (++g_FrontEndRun.readyPasses < FRONT_END_BENCH_SETTLE_FRAMES) {
        return;
    }
    g_FrontEndRun.started = true;
    benchmark::RunSpecifiedBenchmarks(g_FrontEndRun.reporter);
    CloseFrontEndBenchProgram(shell);
}
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const bool loadingWanted = benchprogram::IsRowWanted(FRONT_END_BENCH_FRAME_ROW);
    const bool optionsWanted = benchprogram::IsRowWanted(FRONT_END_BENCH_OPTIONS_ROW) ||
                               benchprogram::IsRowWanted(FRONT_END_BENCH_WORLD_SETUP_ROW);
    const bool frameWanted = loadingWanted || optionsWanted;
    if (frameWanted && std::getenv("DISPLAY") == nullptr) {
        g_FrontEndRun.skipReason = "no display: run under xvfb-run -a";
        for (const char* row : {FRONT_END_BENCH_FRAME_ROW, FRONT_END_BENCH_OPTIONS_ROW, FRONT_END_BENCH_WORLD_SETUP_ROW}) {
            if (benchprogram::IsRowWanted(row)) {
                benchmark::RegisterBenchmark(row, &BM_LoadingScreenFrameSkipped)->Iterations(1);
            }
        }
    }
    // The null device's rows first, before the program starts. The
    // library's own reporter cannot serve a second run: one reporter, as the
    // library makes it (coloured on a terminal), serves both.
    benchmark::ConsoleReporter reporter(benchprogram::ConsoleOptions());
    g_FrontEndRun.reporter = &reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (!frameWanted || !g_FrontEndRun.skipReason.empty()) {
        benchmark::Shutdown();
        return 0;
    }
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark(FRONT_END_BENCH_FRAME_ROW, &BM_LoadingScreenFrame)
        ->Iterations(FRONT_END_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // After the loading screen's row: it takes the loading screen away.
    benchmark::RegisterBenchmark(FRONT_END_BENCH_OPTIONS_ROW, &BM_OptionsScreenFrame)
        ->Iterations(FRONT_END_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(FRONT_END_BENCH_WORLD_SETUP_ROW, &BM_WorldSetupScreenFrame)
        ->Iterations(FRONT_END_BENCH_FRAMES)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return benchprogram::RunBenchInProgram("FrontEndBench", FRONT_END_BENCH_WIDTH, FRONT_END_BENCH_HEIGHT, &RunFrontEndBenchPass,
                                           g_FrontEndRun.started, "the frame's row");
}
