#include "game/Shell/AutoSaving.h"

#include "engine/Core/PrefsOptionTable.h"
#include "game/Shell/SaveGameFileManager.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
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
        GetPrefsOptionTable()->RegisterIntOption("GameOptions", "AutoSaveTurns", OPTION_AUTOSAVE_TURNS, 5);
        auto manager = std::make_unique<CSaveGameFileManager>();
        manager->SetFolder(m_Folder.Path().c_str());
        manager->SetExtension(".OrvSav");
        manager->SetSaveCallback([this](const char* path) {
            std::ofstream(path, std::ios::binary) << std::string(2000, 's');
            m_Saves.push_back(std::filesystem::path(path).parent_path().filename().string());
            return 1;
        });
        SetSaveGameFileManager(std::move(manager));
    }

    void TearDown() override
    {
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
        int32_t lastAfter;
        const char* folder;   // where the save went: the saves folder, or "Campaign"
    };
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
        if (GetPrefsOptionTable()->GetBoolOption(OPTION_AUTOSAVE) != c.autoSaveOn) {
            GetPrefsOptionTable()->ToggleBoolOption(OPTION_AUTOSAVE, false);
        }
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
    GetWorld()->TurnNumber = 6;
    CTestLog log;
    EXPECT_EQ(AutoSaving(), 0);
    EXPECT_EQ(GetWorld()->LastAutosaveTurn, 6);
    EXPECT_EQ(log.Count("ERROR: Save Game function failed."), 1u);
    EXPECT_EQ(log.Count("AutoSaving - Complete"), 1u);

    SetSaveGameFileManager(nullptr);
    GetWorld()->TurnNumber = 20;
    EXPECT_EQ(AutoSaving(), 0) << "no manager, no standard autosave";
    EXPECT_EQ(GetWorld()->LastAutosaveTurn, 6);
}
