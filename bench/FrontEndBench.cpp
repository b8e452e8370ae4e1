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
// Two more rows belong here and have their places marked below: a loading
// screen's frame under Xvfb (the game program, x_empty against an empty
// frame) and a sovereign's selection over 300 choices (ms a selection).
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSUNDERMOOR_BENCH=ON
//   cmake --build build/bench --target FrontEndBench
//   build/bench/bench/FrontEndBench

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/StringTableManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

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

// BM_LoadingScreenFrame: the loading screen's frame under Xvfb (the game
// program, as MainScreenBench runs it; x_empty against an empty frame).
// Its row goes here.

// BM_ChooseSovereignSelection: a sovereign's selection over 300 choices,
// ms a selection. Its row goes here.
} // namespace

BENCHMARK_MAIN();
