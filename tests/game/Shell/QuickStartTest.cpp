/*
 * Checks how a quick start turns the stored preferences into a game and map set-up. A case writes
 * a small preferences file, installs a store over it, runs QuickStartProcess and reads the result
 * from the shell's game context. The definitions are loaded once for the suite, while the store
 * and the headless game are global state that has to be dropped between cases. The tests cover the
 * players chosen, the preference keys read and the choice of map.
 */
#include "game/Shell/QuickStart.h"

#include "platform/os/IniFile.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/MapFileFinderSource.h"
#include "game/Shell/PlayerSettings.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The sample data's definitions once for the suite; each case starts with a
// preferences file of its own.
class QuickStartTest : public ::testing::Test
{
protected:
    // If the definitions fail to load, the suite stops here and not in some later lookup.
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void TearDown() override
    {
        // Both are global, so they are reset here even when an assertion ended the test before its
        // own EndHeadlessGame.
        SetPrefs(nullptr);
        EndHeadlessGame();
    }

    std::string UsePrefs(const std::string& contents)
    {
        // The file name is the same for every call, so the old store goes before the file is
        // rewritten; a value it still had to write back could otherwise land in the new contents.
        SetPrefs(nullptr);
        const std::string path = m_Folder.Write("Prefs.ini", contents);
        SetPrefs(std::make_unique<CPrefs>(path, 0));
        return path;
    }

    // "sovereign/faction/difficulty/team" of each computer player.
    static std::vector<std::string> ComputerPlayers(const CGameSettings& settings)
    {
        std::vector<std::string> players;
        for (int32_t i = 0; i < settings.GetComputerPlayerCount(); ++i) {
            SmartPtr<CPlayerSettings> player;
            // The getter hands over a reference, which Attach takes without adding another.
            player.Attach(settings.GetComputerPlayerSettings(i));
            // A player without a faction shows as two slashes in a row, as in
            // "Sovereign_Warden//AIDiffLvl_Easy/0".
            players.push_back(player->GetSovereign() + "/" + player->GetFaction() + "/" + player->GetDifficulty() +
                              "/" + std::to_string(player->GetTeam()));
        }
        return players;
    }

    CScratchFolder m_Folder;
};
} // namespace

TEST_F(QuickStartTest, TheSetUpsLastChoicesMakeTheGame)
{
    // The players expected when the preferences name no usable opponent: no faction, easy
    // difficulty and team 0.
    const std::vector<std::string> LIST_OF_FOUR = {
        "Sovereign_Human_Male//AIDiffLvl_Easy/0", "Sovereign_Human_Female//AIDiffLvl_Easy/0",
        "Sovereign_Fenling_Male//AIDiffLvl_Easy/0", "Sovereign_Fenling_Female//AIDiffLvl_Easy/0"};
    struct SCase
    {
        const char* name;
        const char* prefs;
        const char* sovereign;   // the local player's
        const char* faction;
        std::vector<std::string> computers;
        // How many log lines starting with "WARNING: Quick" the case must produce.
        size_t warnings;
    };
    // In the second case three opponents are asked for, but LastOpponent1 is the local player's
    // own sovereign in lower case and is dropped, leaving two. The first takes the difficulty and
    // team stored under its own name, the other the defaults. In the third case the unknown
    // opponent leads to the list of four, now at the difficulty from WorldSetup. In the last the
    // count of 2000000000 costs one warning and does not drive the reading.
    const SCase cases[] = {
        {"nothing chosen: the first sovereign with a faction, four from the list", "", "Sovereign_Brightwater",
         "Faction_Brightwater", LIST_OF_FOUR, 0},
        {"the last choices",
         "[RaceSetup]\nLastSovereign=Sovereign_Karthuun\nNumOpponents=3\nLastOpponent0=Sovereign_Brightwater\n"
         "LastOpponent1=sovereign_karthuun\nLastOpponent2=Sovereign_Warden\n"
         "Sovereign_Brightwater_AIDifficulty=AIDiffLvl_Hard\nSovereign_Brightwater_TeamNum=2\n",
         "Sovereign_Karthuun", "Faction_Karthuun",
         {"Sovereign_Brightwater/Faction_Brightwater/AIDiffLvl_Hard/2", "Sovereign_Warden//AIDiffLvl_Easy/0"}, 0},
        {"a sovereign without a faction gives way; unknown opponents give the list",
         "[RaceSetup]\nLastSovereign=Sovereign_Human_Male\nNumOpponents=2\nLastOpponent0=No_Such_Type\n"
         "[WorldSetup]\nDifficulty=AIDiffLvl_Normal\n",
         "Sovereign_Brightwater", "Faction_Brightwater",
         {"Sovereign_Human_Male//AIDiffLvl_Normal/0", "Sovereign_Human_Female//AIDiffLvl_Normal/0",
          "Sovereign_Fenling_Male//AIDiffLvl_Normal/0", "Sovereign_Fenling_Female//AIDiffLvl_Normal/0"},
         1},
        {"an opponent count out of bounds is bounded", "[RaceSetup]\nNumOpponents=2000000000\n",
         "Sovereign_Brightwater", "Faction_Brightwater", LIST_OF_FOUR, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsePrefs(c.prefs);
        // Made anew for each case, so the counts below cover this quick start alone.
        CTestLog log;
        ASSERT_EQ(QuickStartProcess(), 1) << log.Read();
        const CGameContext& context = GetShellGameContext();
        EXPECT_EQ(context.GetGameType(), IGameContext::GAME_STANDARD);
        ASSERT_NE(context.GetGameSettings(), nullptr);
        const CGameSettings& settings = *context.GetGameSettings();
        EXPECT_EQ(settings.GetLocalPlayerSovereignName(), c.sovereign);
        EXPECT_EQ(settings.GetLocalPlayerFactionName(), c.faction);
        EXPECT_EQ(ComputerPlayers(settings), c.computers);
        EXPECT_EQ(log.Count("WARNING: Quick"), c.warnings) << log.Read();
        EXPECT_EQ(log.Count("- Current Game Settings - "), 1u);
        // Ends this game so that the next case cannot pass on the settings of the previous one.
        EndHeadlessGame();
    }
}

TEST_F(QuickStartTest, WithoutACountThirtyOneOpponentEntriesAreRead)
{
    // The store writes back every default it answers: the keys read are in
    // the file afterwards.
    const std::string path = UsePrefs("[RaceSetup]\nLastOpponent40=Sovereign_Warden\n");
    ASSERT_EQ(QuickStartProcess(), 1);
    // The store is dropped before the file is read directly, so that what it writes back is in the
    // file.
    SetPrefs(nullptr);
    // The fallback of -1 tells a missing key from the default written back.
    EXPECT_EQ(platform::IniReadInt(path, "RaceSetup", "NumOpponents", -1), QUICK_START_DEFAULT_OPPONENTS);
    for (int32_t i = 0; i < 41; ++i) {
        SCOPED_TRACE(i);
        const std::string value =
            platform::IniReadString(path, "RaceSetup", ("LastOpponent" + std::to_string(i)).c_str(), "(absent)");
        // With a default count of thirty-one, entries 0 to 30 were read and so written back, 31 to
        // 39 were not touched and answer "(absent)", and 40 keeps the name it was given.
        EXPECT_EQ(value, i < QUICK_START_DEFAULT_OPPONENTS ? "" : i == 40 ? "Sovereign_Warden" : "(absent)");
    }
    // Sovereign_Warden in entry 40 does not count as a chosen opponent, so the players come from
    // the fallback list.
    EXPECT_EQ(GetShellGameContext().GetGameSettings()->GetComputerPlayerCount(), QUICK_START_MAX_LISTED_OPPONENTS)
        << "an entry past the count is not read";
}

TEST_F(QuickStartTest, TheMapIsTheLastLoadedOneWhenItExistsElseARandomOne)
{
    const std::vector<std::string> maps = CMapFileFinderSource::ListMapNames();
    // Without map files the random choice would have nothing to pick from, and the rows without an
    // expected name could not be checked.
    ASSERT_FALSE(maps.empty());
    struct SCase
    {
        const char* lastLoaded;
        const char* expected;   // null: any of the map files
    };
    // The second row finds the map although the case differs, and the result carries the file's
    // own spelling, not the one in the preferences.
    const SCase cases[] = {
        {"Highmoor_Vale", "Highmoor_Vale"},
        {"highmoor_vale", "Highmoor_Vale"},
        {"No_Such_Map", nullptr},
        {"", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.lastLoaded);
        UsePrefs(std::string("[WorldSetup]\nLastLoadedMap=") + c.lastLoaded + "\n");
        ASSERT_EQ(QuickStartProcess(), 1);
        const CMapSettings* settings = GetShellGameContext().GetMapSettings();
        ASSERT_NE(settings, nullptr);
        if (c.expected != nullptr) {
            EXPECT_EQ(settings->GetMapFileName(), c.expected);
        } else {
            // The choice is random here, so the test can just require that the name is one of the
            // listed maps.
            EXPECT_NE(std::find(maps.begin(), maps.end(), settings->GetMapFileName()), maps.end())
                << settings->GetMapFileName();
        }
        EXPECT_EQ(settings->GetMapFileFlag(), 0) << "the world makes its own start set-up";
        EXPECT_STREQ(settings->GetMapTypeInternalName(), "DuelMaps") << "the first map type";
        EXPECT_FALSE(settings->GetWorldName().empty());
        EndHeadlessGame();
    }
}
