/*
 * Drives AutoSaving() with a real world object, a save manager whose callback writes a dummy file,
 * and a game context that can be set at will, so the decision to save is checked without a running
 * game. The fixture installs these as globals before each test and takes them down after it. One
 * test walks a table of game types and turns, one makes the save fail and then removes the
 * manager, and the last saves on a second thread while the main thread plays frames.
 */
#include "game/Shell/AutoSaving.h"

#include "engine/Core/Event.h"
#include "engine/Core/PrefsOptionTable.h"
#include "game/Events/GameEventCenter.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Answers from plain fields, so a test can switch game type and network role between two calls
// without installing another context.
class CAutoSavingGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return type; }
    bool IsHost() const override { return host; }
    bool IsMultiplayer() const override { return multiplayer; }

    int32_t type = GAME_STANDARD;
    bool host = false;
    bool multiplayer = false;
};

class AutoSavingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateWorldObject();
        SetGameContext(&m_Context);
        SetPrefsOptionTable(std::make_unique<CPrefsOptionTable>(OPTION_AUTOSAVE_TURNS + 1));
        GetPrefsOptionTable()->RegisterBoolOption("GameOptions", "AutoSave", OPTION_AUTOSAVE, 1);
        // The 5 is the interval the standard cases below count with.
        GetPrefsOptionTable()->RegisterIntOption("GameOptions", "AutoSaveTurns", OPTION_AUTOSAVE_TURNS, 5);
        auto manager = std::make_unique<CSaveGameFileManager>();
        manager->SetFolder(m_Folder.Path().c_str());
        manager->SetExtension(".OrvSav");
        // Stands for the real writer: it leaves a 2000-byte file at the given path and returns 1
        // for success. It notes only the parent folder's name, which tells a campaign save from a
        // standard one. It captures this, so the manager must not outlive the fixture.
        manager->SetSaveCallback([this](const char* path) {
            std::ofstream(path, std::ios::binary) << std::string(2000, 's');
            m_Saves.push_back(std::filesystem::path(path).parent_path().filename().string());
            return 1;
        });
        SetSaveGameFileManager(std::move(manager));
    }

    void TearDown() override
    {
        // The globals go before the fixture's members do, because the context pointer aims at
        // m_Context and the save callback at this object.
        SetSaveGameFileManager(nullptr);
        SetPrefsOptionTable(nullptr);
        SetGameContext(nullptr);
        DestroyWorldObject();
    }

    CScratchFolder m_Folder;
    CAutoSavingGameContext m_Context;
    std::vector<std::string> m_Saves;   // the folder of each save
};
} // namespace

TEST_F(AutoSavingTest, SavesWhenDueOnEveryCampaignTurnAndNeverOnAClient)
{
    // A standard save lands directly in the scratch folder, so its parent folder carries this
    // name.
    const std::string standardFolder = std::filesystem::path(m_Folder.Path()).filename().string();
    struct SCase
    {
        const char* name;
        int32_t type;
        bool multiplayer;
        bool host;
        int32_t autoSaveOn;
        int32_t turn;
        int saved;
        // Equals the turn when a save was made, and stays 10, the value set before each case, when
        // not.
        int32_t lastAfter;
        const char* folder;   // where the save went: the saves folder, or "Campaign"
    };
    // A standard save is due once the turns since the last one reach the interval: 14 - 10 = 4 is
    // short of 5, 15 - 10 = 5 is enough.
    const SCase cases[] = {
        {"4 turns after the last", IGameContext::GAME_STANDARD, false, false, 1, 14, 0, 10, nullptr},
        {"5 turns after the last", IGameContext::GAME_STANDARD, false, false, 1, 15, 1, 15, ""},
        {"option off", IGameContext::GAME_STANDARD, false, false, 0, 30, 0, 10, nullptr},
        {"campaign the next turn", IGameContext::GAME_CAMPAIGN, false, false, 1, 11, 1, 11, "Campaign"},
        {"campaign with the option off", IGameContext::GAME_CAMPAIGN, false, false, 0, 11, 1, 11, "Campaign"},
        {"networked host", IGameContext::GAME_NETWORKED, true, true, 1, 15, 1, 15, ""},
        {"networked client", IGameContext::GAME_NETWORKED, true, false, 1, 30, 0, 10, nullptr},
        {"client in a campaign", IGameContext::GAME_CAMPAIGN, true, false, 0, 11, 0, 10, nullptr},
    };
    CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Context.type = c.type;
        m_Context.multiplayer = c.multiplayer;
        m_Context.host = c.host;
        // The option is changed by toggling, so it is flipped only when it differs from the case.
        // An unconditional toggle would make each case depend on the one before.
        if (GetPrefsOptionTable()->GetBoolOption(OPTION_AUTOSAVE) != c.autoSaveOn) {
            GetPrefsOptionTable()->ToggleBoolOption(OPTION_AUTOSAVE, false);
        }
        // Set again for each case, since a save moves it to the current turn.
        world->LastAutosaveTurn = 10;
        world->TurnNumber = c.turn;
        m_Saves.clear();
        CTestLog log;
        EXPECT_EQ(AutoSaving(), c.saved);
        EXPECT_EQ(world->LastAutosaveTurn, c.lastAfter);
        EXPECT_EQ(log.Count("AutoSaving - Begin"), c.lastAfter != 10 ? 1u : 0u);
        EXPECT_EQ(log.Count("AutoSaving - Complete"), c.lastAfter != 10 ? 1u : 0u);
        if (c.folder == nullptr) {
            EXPECT_TRUE(m_Saves.empty());
        } else {
            ASSERT_EQ(m_Saves.size(), 1u);
            EXPECT_EQ(m_Saves[0], c.folder[0] == '\0' ? standardFolder : std::string(c.folder));
        }
    }
}

// A save that fails is logged by the manager; the turn is recorded all the
// same, so the next attempt comes when the next autosave is due.
TEST_F(AutoSavingTest, AFailedSaveStillRecordsTheTurn)
{
    GetSaveGameFileManager()->SetSaveCallback([](const char*) { return 0; });
    GetWorld()->LastAutosaveTurn = 1;
    // 6 - 1 = 5 turns, exactly the interval, so a save is due.
    GetWorld()->TurnNumber = 6;
    CTestLog log;
    EXPECT_EQ(AutoSaving(), 0);
    EXPECT_EQ(GetWorld()->LastAutosaveTurn, 6);
    EXPECT_EQ(log.Count("ERROR: Save Game function failed."), 1u);
    EXPECT_EQ(log.Count("AutoSaving - Complete"), 1u);

    SetSaveGameFileManager(nullptr);
    // 20 - 6 = 14 turns are well past the interval, yet the last turn stays 6: without a manager
    // nothing counts as an attempt, unlike the failed save above.
    GetWorld()->TurnNumber = 20;
    EXPECT_EQ(AutoSaving(), 0) << "no manager, no standard autosave";
    EXPECT_EQ(GetWorld()->LastAutosaveTurn, 6);
}

// The write runs off the game thread, as between two turns. Meanwhile the
// game thread's frames return at once (they still draw) without delivering
// an event or stepping the world; the first frame after the write does both.
TEST_F(AutoSavingTest, FramesDuringTheWriteAreHeldThenRun)
{
    CreateGameEventCenter();
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);

    // The mutex guards both flags: writing tells the main thread that the callback has been
    // entered, release lets the callback finish.
    std::mutex lock;
    std::condition_variable changed;
    bool writing = false;
    bool release = false;
    GetSaveGameFileManager()->SetSaveCallback([&](const char* path) {
        std::unique_lock<std::mutex> hold(lock);
        writing = true;
        changed.notify_all();
        // Bounded only so that a frame that wrongly waits for the write
        // fails the test rather than hanging it.
        changed.wait_for(hold, std::chrono::seconds(30), [&] { return release; });
        std::ofstream(path, std::ios::binary) << std::string(2000, 's');
        return 1;
    });
    CWorld* world = GetWorld();
    world->LastAutosaveTurn = 10;
    // 15 - 10 = 5, so a save is due. Were none due, the callback would not be entered and the wait
    // for writing below would not end.
    world->TurnNumber = 15;

    std::thread writer([] { AutoSaving(); });
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return writing; });
    }
    // This event is the probe: still queued after the held frames, gone after the first free one.
    centre->PostTo(12345, CEvent("Event_PlayerRequestAutoMoveUnits", nullptr));
    const int32_t worldFrame = world->FrameCounter;
    const int32_t updateFrame = GetGameUpdateFrameCounter();
    world->ProcessGameEvents();
    GameUpdate(0.05f);
    world->RunGameFrame(0.05f);
    bool stillWriting = false;
    {
        std::lock_guard<std::mutex> hold(lock);
        stillWriting = !release;
        release = true;
    }
    changed.notify_all();
    // Joined before the checks, so they read the world and the queue with no second thread at
    // work.
    writer.join();
    EXPECT_TRUE(stillWriting) << "the frames returned during the write";
    EXPECT_EQ(centre->GetQueuedCount(), 1u) << "no delivery during the write";
    EXPECT_EQ(world->FrameCounter, worldFrame) << "no world update during the write";
    EXPECT_EQ(GetGameUpdateFrameCounter(), updateFrame);

    world->ProcessGameEvents();
    GameUpdate(0.05f);
    world->Update(0.05f);
    EXPECT_EQ(centre->GetQueuedCount(), 0u);
    EXPECT_NE(world->FrameCounter, worldFrame);
    EXPECT_NE(GetGameUpdateFrameCounter(), updateFrame);
    EXPECT_EQ(world->LastAutosaveTurn, 15);
    DestroyGameEventCenter();
}
