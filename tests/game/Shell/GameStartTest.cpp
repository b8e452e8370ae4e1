/*
 * Starts, plays, saves, loads and restarts whole games without a display, and checks the world,
 * the settings and the log lines they leave. The fixture loads the definitions once for the suite
 * and lends each test a recorder in place of the start screens. The running game is global state,
 * reached through GetWorld and GetShellGameContext, so a world pointer has to be fetched again
 * after a game has ended or been replaced. Tests that compare played turns rely on a fixed seed.
 * The plain settings tests need no world.
 */
#include "game/Shell/GameStart.h"

#include "engine/Core/Hash.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/SectorMapper.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/City/City.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/MapFileFinderSource.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Shell/WorldLighting.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/MapStartRecords.h"
#include "game/World/World.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"
#include "../../platform/os/ScratchFolder.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// The headless set-ups below have no human player, so the number of major players in the world
// must come out equal to this.
constexpr int32_t COMPUTER_PLAYERS = 3;

// What the start asked of the screens.
class CRecordingScreens : public IGameStartScreens
{
public:
    void QueuePopup(int32_t popupId) override { popups.push_back(popupId); }
    void QueueMessageBox(int32_t popupId, const char* /*table*/, const char* /*title*/, const char* text,
                         const char* /*picture*/) override
    {
        // A message box lands in the same list as a plain popup, so a test can compare the whole
        // list and see that nothing else was queued.
        popups.push_back(popupId);
        messageText = text;
    }
    void StartCreateWorldProcess() override { ++processesStarted; }

    std::vector<int32_t> popups;
    std::string messageText;
    // The process is only counted and never run: a test that wants the world made after a restart
    // calls StartNewGame itself.
    int processesStarted = 0;
};

// The players of the world that lead a major faction.
int32_t CountMajorPlayers(const CWorld& world)
{
    int32_t count = 0;
    for (const CPlayer* player : world.Players) {
        // The null test comes first because the list may hold empty slots; an empty slot or a
        // player without a major faction adds 0.
        count += player != nullptr && CWorld::IsMajorFactionPlayer(player) ? 1 : 0;
    }
    return count;
}

// The sample data's definitions once for the suite; a new game of computer
// players on the tiny sample map for each test.
class GameStartTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override { SetGameStartScreens(&m_Screens); }
    // The game ends while the recorder is still a live object. The global pointer is cleared
    // afterwards, since m_Screens goes away with the fixture and the pointer would dangle in the
    // next test.
    void TearDown() override
    {
        EndHeadlessGame();
        SetGameStartScreens(nullptr);
    }

    // Hands back the result of StartHeadlessGame, 1 for a started game, so that the calling test
    // can assert it. The map, the player count and the seed are the same on each call, which lets
    // two games be compared turn by turn.
    static int StartTinyGame()
    {
        SHeadlessGameSetup setup;
        setup.mapName = "Tiny_Test";
        setup.computerPlayers = COMPUTER_PLAYERS;
        setup.seed = 7;
        return StartHeadlessGame(setup);
    }

    CRecordingScreens m_Screens;
};
} // namespace

TEST_F(GameStartTest, NewGameOnTheTinyMapMakesTheWorldWithItsPlayers)
{
    // Opened before the start, so that the lines written during the set-up are caught.
    CTestLog log;
    ASSERT_EQ(StartTinyGame(), 1);
    EXPECT_EQ(log.Count("World set-up update: "), 1u) << "the update after the set-up runs once";
    const CWorld* world = GetWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_NE(world->MapData, nullptr);
    EXPECT_NE(CSectorMapper::GetCurrentSectorMapper(), nullptr);
    EXPECT_EQ(world->IsWorldInitialized, 1);
    EXPECT_EQ(world->IsGameRunning, 1);
    EXPECT_EQ(CountMajorPlayers(*world), COMPUTER_PLAYERS);
    // A game of computer players is watched through the first of them.
    EXPECT_EQ(GetLocalPlayerIndex(), 0);
    EXPECT_TRUE(IsAIPlayer(0));
    EXPECT_EQ(world->TurnNumber, 1);
    // The starting resources the players were made with, in their order.
    const CGameSettings* settings = GetShellGameContext().GetGameSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->GetResourceQuantityCount(), 3);
    EXPECT_EQ(settings->GetResourceQuantity(0)->GetResourceName(), "Gold");
    EXPECT_FLOAT_EQ(settings->GetResourceQuantity(1)->GetAmount(), 5.0f);
    EXPECT_FLOAT_EQ(settings->GetResourceQuantity(2)->GetAmount(), 40.0f);
    // The first-turn message of a new game.
    EXPECT_NE(std::find(m_Screens.popups.begin(), m_Screens.popups.end(), POPUP_FIRST_TURN_MESSAGE),
              m_Screens.popups.end());
}

TEST_F(GameStartTest, NewGameWithoutAMapFileIsPlayedOnAGeneratedMap)
{
    // The map name stays unset; the type and the style are what lead to a generated map.
    SHeadlessGameSetup setup;
    setup.mapType = "TinyMaps";
    setup.mapStyle = "Continents";
    setup.computerPlayers = COMPUTER_PLAYERS;
    setup.seed = 7;
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    const CWorld* world = GetWorld();
    ASSERT_NE(world->MapData, nullptr);
    // The Tiny type's 4 x 3 sectors of 16 tiles.
    EXPECT_EQ(world->MapData->GetWidth(), 64u);
    EXPECT_EQ(world->MapData->GetHeight(), 48u);
    // By the time the start returns, the generator must have finished and its flag must be down
    // again.
    EXPECT_EQ(world->MapData->IsGenerating(), 0);
    EXPECT_EQ(CountMajorPlayers(*world), COMPUTER_PLAYERS);
    // Every player took a start location of the generated map.
    const CGameSettings* settings = GetShellGameContext().GetGameSettings();
    for (int32_t i = 0; i < COMPUTER_PLAYERS; ++i) {
        SmartPtr<CPlayerSettings> player;
        // The getter hands over a reference of its own. Attach takes it without adding another, so
        // the SmartPtr releases it exactly once at the end of the pass.
        player.Attach(settings->GetComputerPlayerSettings(i));
        ASSERT_TRUE(player);
        // Column 0 is a valid start, so the test is for a value that is not negative.
        EXPECT_GE(player->GetStartTileX(), 0) << "player " << i;
    }
    // Playing one turn shows that the generated world can be used and was not merely built.
    EXPECT_EQ(RunHeadlessTurn(2000), 1);

    // A size of the set-up's own in place of the type's.
    EndHeadlessGame();
    // The other fields of the set-up stay as they were, so only the size differs: 5 x 16 = 80
    // tiles across and 4 x 16 = 64 down.
    setup.sectorsAcross = 5;
    setup.sectorsDown = 4;
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    EXPECT_EQ(GetWorld()->MapData->GetWidth(), 80u);
    EXPECT_EQ(GetWorld()->MapData->GetHeight(), 64u);

    // An unknown style starts no game.
    EndHeadlessGame();
    // Only the style changes from the set-up that has just worked, so the refusal can come from
    // nothing else.
    setup.mapStyle = "No_Such_Style";
    EXPECT_EQ(StartHeadlessGame(setup), 0);
}

TEST_F(GameStartTest, SavedGameLoadsBackIntoTheSameWorld)
{
    CScratchFolder folder;
    const std::string path = folder.File("Round trip.sav");
    ASSERT_EQ(StartTinyGame(), 1);
    // One turn is played before saving, so the saved turn number is past the 1 of a new game. A
    // load that merely began a new game would fail the comparison below.
    ASSERT_EQ(RunHeadlessTurn(2000), 1);
    CWorld* world = GetWorld();
    // The fraction tells cutting from rounding: 42.75 must be listed as 42 seconds, where rounding
    // would give 43.
    world->PlayTimeSeconds = 42.75f;
    const int32_t turn = world->TurnNumber;
    const int32_t players = world->PlayerCount;
    const int32_t nextUnitId = world->NextUnitID;
    const int32_t units = world->GetNumUnits();
    // Each player's sovereign may still found its realm after the load (a
    // unit's actions are not saved): -1 for a player without a sovereign.
    auto founders = [](const CWorld& game) {
        std::vector<int32_t> may;
        for (int32_t index = 0; index < game.GetNumPlayers(); ++index) {
            const CPlayer* player = game.GetPlayer(index);
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(player != nullptr ? player->GetSovereign() : nullptr);
            // One entry is added for each player index, also for an empty slot, so the lists from
            // before and after the load line up. Attaching null leaves the pointer empty, which
            // gives the -1.
            may.push_back(sovereign ? int32_t(sovereign->CanPerformActionByItself(CUnit::ACTION_FOUND_KINGDOM)) : -1);
        }
        return may;
    };
    const std::vector<int32_t> foundersBefore = founders(*world);
    // At least one sovereign must be able to found a realm here, or the comparison after the load
    // would show nothing about that ability being restored.
    ASSERT_NE(std::count(foundersBefore.begin(), foundersBefore.end(), 1), 0);
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    int32_t hours = -1;
    int32_t minutes = -1;
    // Starts at -1 so that an output the reader left untouched cannot pass for a value read from
    // the file.
    int32_t seconds = -1;
    ASSERT_EQ(CSaveArchive::ReadSaveInfo(path.c_str(), nullptr, &hours, &minutes, &seconds), 1);
    EXPECT_EQ(seconds, 42) << "whole seconds of the time in game";

    // The game is ended before the load, so that what is found afterwards comes from the file and
    // not from a world still standing.
    EndHeadlessGame();
    // The count of started processes below is read from this recorder, so it has to be in place
    // before the load begins.
    SetGameStartScreens(&m_Screens);
    CTestLog log;
    ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1);
    // The saved definitions replace the loaded ones: the old unit types
    // still hold old item types until their own list lets go, no leak.
    EXPECT_EQ(log.Read().find("leaked"), std::string::npos) << log.Read();
    EXPECT_EQ(m_Screens.processesStarted, 1);
    EXPECT_EQ(GetPendingSavedGame(), nullptr) << "the start applied the pending saved game";
    EXPECT_EQ(log.Count("World set-up update: "), 1u);
    // The load makes a new world. The pointer taken before EndHeadlessGame must not be used any
    // more.
    world = GetWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->TurnNumber, turn);
    EXPECT_EQ(world->PlayerCount, players);
    EXPECT_EQ(world->NextUnitID, nextUnitId);
    EXPECT_EQ(world->GetNumUnits(), units);
    EXPECT_EQ(founders(*world), foundersBefore);
    EXPECT_NE(world->MapData, nullptr);
    // The loaded game plays on.
    EXPECT_EQ(RunHeadlessTurn(2000), 1);
    // The turn counter goes on from the saved value: saved at 2, it reads 3 after one more turn.
    EXPECT_EQ(world->TurnNumber, turn + 1);
}

// The first two cases are cut copies of one whole save and the third is a path where nothing was
// written. All three must end alike: result 0, an error in the log, nothing pending and a single
// message box.
TEST_F(GameStartTest, DamagedSaveFilesAreRefusedWithTheBadSaveMessage)
{
    CScratchFolder folder;
    const std::string path = folder.File("whole.sav");
    ASSERT_EQ(StartTinyGame(), 1);
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    const uintmax_t size = std::filesystem::file_size(path);
    const std::string missing = folder.File("missing.sav");

    struct SCase
    {
        const char* what;
        std::string file;
        uintmax_t keepBytes;   // 0: the file as it is
    };
    const std::vector<SCase> cases = {
        {"truncated to half", folder.File("half.sav"), size / 2},
        {"only a few bytes", folder.File("few.sav"), 8},
        {"no such file", missing, 0},
    };
    for (const SCase& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        if (damaged.keepBytes > 0) {
            // The cut is made on a copy, since the next case needs the whole file again.
            std::filesystem::copy_file(path, damaged.file);
            std::filesystem::resize_file(damaged.file, damaged.keepBytes);
        }
        // Starting the tiny game has already queued popups, and so has the case before. Without
        // clearing, the comparison with a list of exactly one entry would fail.
        m_Screens.popups.clear();
        CTestLog log;
        EXPECT_EQ(LoadSavedGame(damaged.file.c_str()), 0);
        EXPECT_NE(log.Read().find("LOADING GAME: " + damaged.file), std::string::npos);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
        // A refused file must leave nothing pending, because a start applies the pending saved
        // game.
        EXPECT_EQ(GetPendingSavedGame(), nullptr);
        EXPECT_EQ(m_Screens.popups, std::vector<int32_t>{POPUP_MESSAGE_BOX});
        EXPECT_EQ(m_Screens.messageText, "BadGameSave");
    }
    // A null path is answered with 0 by the load and by the save alike.
    EXPECT_EQ(LoadSavedGame(nullptr), 0);
    EXPECT_EQ(SaveGameFile(nullptr), 0);
}

TEST_F(GameStartTest, AHundredNewGamesInARow)
{
    // Each new game replaces the last one's world, players and mapper in
    // place; the sanitizer build finds anything one game leaves behind.
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(StartTinyGame(), 1) << "game " << i;
        ASSERT_EQ(CountMajorPlayers(*GetWorld()), COMPUTER_PLAYERS) << "game " << i;
    }
    // The turn counter belongs to each game's world, so the hundredth game stands at turn 1 just
    // as the first did.
    EXPECT_EQ(GetWorld()->TurnNumber, 1);
}

TEST_F(GameStartTest, SectorMapperIsMadeOnceAndKept)
{
    ASSERT_EQ(CreateSectorMapper(100, 16, 2, 2), S_OK);
    const CSectorMapper* first = CSectorMapper::GetCurrentSectorMapper();
    ASSERT_NE(first, nullptr);
    // The second call asks for other values and still answers S_OK, yet the first mapper stays.
    // Getting a mapper with new values takes a DestroySectorMapper in between.
    EXPECT_EQ(CreateSectorMapper(100, 16, 4, 4), S_OK);
    EXPECT_EQ(CSectorMapper::GetCurrentSectorMapper(), first);
    DestroySectorMapper();
    EXPECT_EQ(CSectorMapper::GetCurrentSectorMapper(), nullptr);
}

TEST(GameSettingsTest, RecordRoundTripsAndADamagedOneChangesNothing)
{
    CGameSettings settings;
    settings.SetTurnTimer(15000, 0);
    SmartPtr<CPlayerSettings> local;
    local.Attach(settings.GetLocalPlayerSettings());
    local->SetFaction("Faction_A");
    local->SetSovereign("Sovereign_A");
    local->SetStartTile(3, 4);
    ASSERT_EQ(settings.AddComputerPlayer("Faction_B", "Sovereign_B", "Hard", 2), 1);
    ASSERT_EQ(settings.AddComputerPlayer("Faction_C", "", "Easy", 0), 1);
    const std::vector<uint8_t> bytes = SaveToBytes(settings, 230);

    CGameSettings loaded;
    // New settings come with a local player of their own. Removing it ensures that the one
    // examined below was read from the record.
    loaded.RemoveLocalPlayerSettings();
    ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
    EXPECT_EQ(loaded.GetTurnTimer(), 15000);
    EXPECT_EQ(loaded.IsTurnTimerOn(), 0);
    EXPECT_EQ(loaded.GetLocalPlayerFactionName(), "Faction_A");
    EXPECT_EQ(loaded.GetLocalPlayerSovereignName(), "Sovereign_A");
    ASSERT_EQ(loaded.GetComputerPlayerCount(), 2);
    // Computer players are numbered apart from the local player, so index 0 is the first one
    // added, Faction_B.
    SmartPtr<CPlayerSettings> second;
    second.Attach(loaded.GetComputerPlayerSettings(0));
    EXPECT_EQ(second->GetFaction(), "Faction_B");
    EXPECT_EQ(second->GetDifficulty(), "Hard");
    EXPECT_EQ(second->GetTeam(), 2);
    // The settings answer with the hash of the sovereign's name as a signed number, hence the cast
    // of the expected value.
    EXPECT_EQ(second->GetSovereignHash(), int32_t(HashName("Sovereign_B")));
    SmartPtr<CPlayerSettings> localLoaded;
    localLoaded.Attach(loaded.GetLocalPlayerSettings());
    ASSERT_TRUE(localLoaded);
    EXPECT_EQ(localLoaded->GetStartTileX(), 3);
    EXPECT_EQ(localLoaded->GetStartTileY(), 4);

    // Every shortened record is refused whole.
    for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t(12)}) {
        // A new target for each length, so that its untouched state is known: no computer players
        // and the default timer.
        CGameSettings target;
        // Keeps the first bytes of the record and drops the rest; iterator offsets are signed,
        // hence the cast.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
        CTestLog log;
        EXPECT_EQ(LoadFromBytes(target, cut), 0) << keep;
        EXPECT_EQ(target.GetComputerPlayerCount(), 0) << keep;
        // The saved timer is 15000. Finding it here would mean that fields read before the cut had
        // been kept although the load failed.
        EXPECT_EQ(target.GetTurnTimer(), CGameSettings::DEFAULT_TURN_TIMER_MS) << keep;
    }
}

TEST(GameSettingsTest, ComputerPlayersAreRemovedByFactionInAnyCase)
{
    CGameSettings settings;
    settings.AddComputerPlayer("Faction_B", "", "", 0);
    settings.AddComputerPlayer("Faction_C", "", "", 0);
    settings.RemoveComputerPlayerByFaction("faction_b");
    ASSERT_EQ(settings.GetComputerPlayerCount(), 1);
    SmartPtr<CPlayerSettings> left;
    // Removal closes the gap: Faction_C was at index 1 and is now at index 0.
    left.Attach(settings.GetComputerPlayerSettings(0));
    EXPECT_EQ(left->GetFaction(), "Faction_C");
    // With one player left, index 1 is past the end and answers null.
    EXPECT_EQ(settings.GetComputerPlayerSettings(1), nullptr);
}

TEST_F(GameStartTest, MapChosenAtRandomFromTheMapFilesWhenTheSettingsNameNone)
{
    CScratchFolder userFolder;
    // Declared after the folder, so its destructor runs first and the folder still exists while
    // the variable points to it.
    CScopedEnvironment user("SUNDERMOOR_USER_DIR", userFolder.Path().c_str());
    // A map file of the user folder joins the choice; its trigger file does not.
    userFolder.Write("Maps/Player_Made_TriggerData.xml", "<OrvaneMapTriggerData/>");
    // The list holds bare names without folder or extension. It serves further down as the set of
    // maps the start may choose from.
    const std::vector<std::string> names = CMapFileFinderSource::ListMapNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Tiny_Test"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Highmoor_Vale"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Highmoor_Vale_TriggerData"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "Player_Made_TriggerData"), names.end());

    CTestLog log;
    // Neither a map name nor a type or style is set, which is what leaves the choice to the start.
    SHeadlessGameSetup setup;
    setup.computerPlayers = COMPUTER_PLAYERS;
    setup.seed = 7;
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    const CMapSettings* settings = GetShellGameContext().GetMapSettings();
    ASSERT_NE(settings, nullptr);
    // The chosen map is kept in the settings as a map file.
    EXPECT_NE(std::find(names.begin(), names.end(), settings->GetMapFileName()), names.end());
    // Once a map is chosen the settings name a file, so they no longer count as asking for a
    // random map.
    EXPECT_FALSE(settings->IsRandomMap());
    EXPECT_NE(GetWorld()->MapData, nullptr);
    EXPECT_EQ(log.Count("No map type or style specified, picking a completely random map"), 1u);
}

TEST_F(GameStartTest, RestartBeginsTheSameGameAfresh)
{
    ASSERT_EQ(StartTinyGame(), 1);
    ASSERT_EQ(RunHeadlessTurn(2000), 1);
    ASSERT_EQ(GetWorld()->TurnNumber, 2);
    // The first start and the turn have queued popups of their own, so the restart is measured
    // against this count.
    const size_t popupsBefore = m_Screens.popups.size();

    // RestartGame only stops the world, queues the popup and asks for the creation process. No new
    // world is made until StartNewGame runs.
    RestartGame();
    EXPECT_FALSE(GetShellGameContext().IsWorldRunning());
    ASSERT_EQ(m_Screens.popups.size(), popupsBefore + 1);
    EXPECT_EQ(m_Screens.popups.back(), POPUP_GAME_START);
    // One in all: the headless start at the top of the test did not go through this process, the
    // restart did.
    EXPECT_EQ(m_Screens.processesStarted, 1);

    // The world-creation process runs the start again on the same settings.
    ASSERT_EQ(StartNewGame(), 1);
    const CWorld* world = GetWorld();
    EXPECT_EQ(world->TurnNumber, 1);
    EXPECT_EQ(CountMajorPlayers(*world), COMPUTER_PLAYERS);
    EXPECT_EQ(GetShellGameContext().GetMapSettings()->GetMapFileName(), "Tiny_Test");
}

TEST_F(GameStartTest, TileLightingPrefersTheTerrainThenTheEnvironment)
{
    ASSERT_EQ(StartTinyGame(), 1);
    const CMapData* map = GetWorld()->MapData;
    ASSERT_NE(map, nullptr);
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(map->GetTileTerrainType(1, 1));
    ASSERT_TRUE(terrain);
    // A precondition for the next step: if this terrain had colours of its own, the environment
    // would never be consulted.
    ASSERT_EQ(terrain->HasLightingColors(), 0);

    // The tile's environment type lights it.
    SmartPtr<CEnvironmentType> environment;
    environment.Attach(FindEnvironmentTypeByCode(map->GetTileEnvironment(1, 1)));
    ASSERT_TRUE(environment);
    SDefColor ambient;
    SDefColor diffuse;
    SDefColor rim0;
    SDefColor rim1;
    GetTileLighting(1, 1, ambient, diffuse, rim0, rim1);
    EXPECT_FLOAT_EQ(ambient.r, environment->GetAmbientColor()[0]);
    EXPECT_FLOAT_EQ(rim1.b, environment->GetRimLightColor1()[2]);

    // A terrain type with colours of its own wins over the environment.
    const float own[4] = {0.125f, 0.25f, 0.5f, 1.0f};
    terrain->SetAmbientColor(own);
    GetTileLighting(1, 1, ambient, diffuse, rim0, rim1);
    EXPECT_FLOAT_EQ(ambient.g, 0.25f);
    // Only the ambient colour was set, yet the diffuse one comes from the terrain as well. The
    // choice falls on one source for the whole tile, not colour by colour.
    EXPECT_FLOAT_EQ(diffuse.r, terrain->GetDiffuseColor()[0]);

    // Outside the map the defaults of the constants record.
    SDefColor expected;
    GetDefaultWorldLightAmbient(expected);
    // Column -1 lies outside any map, so neither a terrain nor an environment type can be looked
    // up.
    GetTileLighting(-1, 900, ambient, diffuse, rim0, rim1);
    EXPECT_EQ(ambient, expected);
}

namespace
{
// Where every unit stands, by owner and tile, in a stable order.
std::vector<std::tuple<int32_t, int32_t, int32_t>> UnitPlaces(const CWorld& world)
{
    std::vector<std::tuple<int32_t, int32_t, int32_t>> places;
    // Held until the function returns, so that the list cannot change under the loop through
    // another holder of the same lock.
    CRecursiveLockGuard hold(world.UnitLock);
    for (const CWorldUnit* unit : world.Units) {
        places.emplace_back(unit->GetOwner(), unit->GetTileX(), unit->GetTileY());
    }
    // Tuples compare by owner, then x, then y, so (0, 5, 9) comes before (1, 2, 3). Two games with
    // the same units on the same tiles give equal lists, whatever order the world keeps them in.
    std::sort(places.begin(), places.end());
    return places;
}

// The units' places after each of the first turns.
std::vector<std::vector<std::tuple<int32_t, int32_t, int32_t>>> PlayTurns(int turns)
{
    std::vector<std::vector<std::tuple<int32_t, int32_t, int32_t>>> turnsPlayed;
    // Stops at the first turn that fails, so the result may be shorter than asked for.
    for (int turn = 0; turn < turns && RunHeadlessTurn(2000) == 1; ++turn) {
        turnsPlayed.push_back(UnitPlaces(*GetWorld()));
    }
    return turnsPlayed;
}
} // namespace

TEST_F(GameStartTest, HeadlessRestartPlaysAsAFreshStart)
{
    ASSERT_EQ(StartTinyGame(), 1);
    const auto fresh = PlayTurns(3);
    // Checked before any comparison: two runs that both broke off at once would give equal empty
    // lists.
    ASSERT_EQ(fresh.size(), 3u);

    // Unlike RestartGame, this brings the new game up by itself, so the world is running again
    // when it returns.
    ASSERT_EQ(RestartHeadlessGame(false), 1);
    EXPECT_EQ(GetWorld()->TurnNumber, 1);
    EXPECT_TRUE(GetShellGameContext().IsWorldRunning());
    // The lists hold the places after each turn, so a difference in any of the three turns is
    // found, not only one in the final state.
    EXPECT_EQ(PlayTurns(3), fresh);

    EndHeadlessGame();
    CTestLog log;
    // With no game to restart, the call answers 0 and logs one error.
    EXPECT_EQ(RestartHeadlessGame(false), 0);
    EXPECT_EQ(log.Count("ERROR: RestartHeadlessGame"), 1u);
}

TEST_F(GameStartTest, NetworkedGameOnAMapNotEveryoneHasPicksAnother)
{
    // This machine hosts a networked game.
    class CHostContext : public IGameContext
    {
    public:
        int32_t GetGameType() const override { return GAME_NETWORKED; }
        bool IsHost() const override { return true; }
    };
    CHostContext host;
    SetGameContext(&host);
    // The test keeps its own reference, since it reads the chosen map name from these settings
    // after the start.
    SmartPtr<CMapSettings> mapSettings(new CMapSettings());
    mapSettings->SetMapFile("No_Such_Map", 1);
    SmartPtr<CGameSettings> gameSettings(new CGameSettings());
    GetShellGameContext().SetMapSettings(mapSettings.Get());
    GetShellGameContext().SetGameSettings(gameSettings.Get());

    // The result is kept and the context cleared before the ASSERT. A failing ASSERT returns at
    // once and would leave the global pointer on the dead local object.
    const int started = StartNewGame();
    SetGameContext(nullptr);
    ASSERT_EQ(started, 1);
    // The unusable name was forgotten and one of the maps offered for
    // online games taken instead.
    const std::vector<std::string> online = {"custom-Skirmish-Two Rivers", "seed-small-Vale"};
    // Either name is accepted, because the test does not fix which of them is picked.
    EXPECT_NE(std::find(online.begin(), online.end(), mapSettings->GetMapFileName()), online.end())
        << mapSettings->GetMapFileName();
    EXPECT_NE(GetWorld()->MapData, nullptr);
}

TEST_F(GameStartTest, APrePlacedImprovementOutsideACityIsKeptByTheSavedGame)
{
    CScratchFolder folder;
    const std::string path = folder.File("Farm.sav");
    ASSERT_EQ(StartTinyGame(), 1);
    CWorld* world = GetWorld();
    // A land tile with neither a city nor an improvement on it.
    int32_t tileX = -1;
    int32_t tileY = -1;
    // Goes row by row. Both loops also test tileX, so the search ends with the first match without
    // a break that would skip the releases below.
    for (int32_t y = 0; y < world->GetMapHeight() && tileX < 0; ++y) {
        for (int32_t x = 0; x < world->GetMapWidth() && tileX < 0; ++x) {
            CBasicGameObject* standing = world->GetImprovementAtTile(x, y);
            CCity* city = world->GetCityAtTile(x, y);
            if (standing == nullptr && city == nullptr && world->MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
                world->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0) {
                tileX = x;
                tileY = y;
            }
            // Both lookups hand over a reference, so each object found is released by hand, on the
            // matching tile as on the others.
            if (standing != nullptr) {
                standing->Release();
            }
            if (city != nullptr) {
                city->Release();
            }
        }
    }
    ASSERT_GE(tileX, 0);
    SMapStartImprovement farm;
    farm.typeName = "Improvement_Farm";
    farm.owner = 0;
    farm.footprintCount = 1;
    farm.footprint[0].x = tileX;
    farm.footprint[0].y = tileY;
    // All four low bits are set, so no quarter of the tile is left out.
    farm.footprint[0].quarterMask = 0xF;
    world->AddMapStartImprovement(farm);
    // Counted after the record is added but before it is placed, so the one more expected below
    // comes from the placing.
    const int32_t before = world->GetNumImprovements();
    world->PlaceMapStartImprovements();
    ASSERT_EQ(world->GetNumImprovements(), before + 1);
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);

    EndHeadlessGame();
    SetGameStartScreens(&m_Screens);
    ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1);
    world = GetWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetNumImprovements(), before + 1);
    CBasicGameObject* loaded = world->GetImprovementAtTile(tileX, tileY);
    EXPECT_NE(loaded, nullptr);
    // The check above does not end the test on null, so the release needs a guard of its own.
    if (loaded != nullptr) {
        loaded->Release();
    }
}

TEST_F(GameStartTest, ALoadedGameKnowsItsSettingsAndRestartsAsAFreshStart)
{
    CScratchFolder folder;
    const std::string path = folder.File("Restart.sav");
    ASSERT_EQ(StartTinyGame(), 1);
    // Saved at turn 1, before the turns are played, so the file holds the opening state and the
    // played turns serve only as the reference.
    ASSERT_EQ(SaveGameFile(path.c_str()), 1);
    const auto fresh = PlayTurns(3);
    ASSERT_EQ(fresh.size(), 3u);

    EndHeadlessGame();
    SetGameStartScreens(&m_Screens);
    ASSERT_EQ(LoadHeadlessGame(path.c_str(), false), 1);
    const CMapSettings* map = GetShellGameContext().GetMapSettings();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetMapFileName(), "Tiny_Test");
    EXPECT_EQ(map->GetSeed(), 7);
    // The computer players of the loaded game, no human player among them.
    const CGameSettings* settings = GetShellGameContext().GetGameSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetComputerPlayerCount(), COMPUTER_PLAYERS);
    SmartPtr<CPlayerSettings> local;
    local.Attach(settings->GetLocalPlayerSettings());
    // No human took part in the saved game, so the load must clear the local player that new
    // settings would otherwise have.
    EXPECT_FALSE(local);
    SmartPtr<CPlayerSettings> first;
    first.Attach(settings->GetComputerPlayerSettings(0));
    ASSERT_TRUE(first);
    SmartPtr<CDataDefObject> faction;
    // Without a human player the world's player 0 matches computer player 0 of the settings, so
    // the two factions can be compared.
    faction.Attach(GetWorld()->GetPlayer(0)->GetFaction());
    ASSERT_TRUE(faction);
    EXPECT_EQ(first->GetFaction(), faction->GetInternalName());

    ASSERT_EQ(RestartHeadlessGame(false), 1);
    EXPECT_EQ(GetWorld()->TurnNumber, 1);
    // Equal turns mean that the settings taken from the save suffice to repeat the original game,
    // including its map, seed and players.
    EXPECT_EQ(PlayTurns(3), fresh);
}

TEST_F(GameStartTest, NoGameStartsWhenItsMapCannotBeMade)
{
    SHeadlessGameSetup setup;
    setup.mapType = "TinyMaps";
    setup.mapStyle = "Continents";
    setup.computerPlayers = COMPUTER_PLAYERS;
    setup.seed = 7;
    // A game that works comes first: it fills the shell's map settings, which are then changed to
    // a size that cannot be built.
    ASSERT_EQ(StartHeadlessGame(setup), 1);
    // 16 x 16 sectors of 16 tiles: a map larger than any map grid.
    GetShellGameContext().GetMapSettings()->SetSectorSize(16, 16);
    // The restart keeps the changed settings, so the next start tries 16 x 16 = 256 tiles each
    // way.
    RestartGame();
    CTestLog log;
    EXPECT_EQ(StartNewGame(), 0);
    EXPECT_EQ(log.Count("fits no map grid"), 1u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: StartNewGame: the world has no map, the game does not start"), 1u);
    // A world object still exists after the failed start, but it must not be marked as running.
    EXPECT_EQ(GetWorld()->IsGameRunning, 0);
}

namespace
{
// Answers whether the game is the tutorial campaign as the test sets it.
class CTutorialGameContext : public IGameContext
{
public:
    bool IsTutorialCampaign() const override { return m_Tutorial; }
    bool m_Tutorial = false;
};
} // namespace

// A human player's game: in the tutorial the sovereign's tile carries the
// three per-turn yields, the essence one also in the map data's list of the
// tile's modifiers; any other game places none of them.
TEST_F(GameStartTest, TheTutorialGivesTheHumanSovereignARicherTile)
{
    ASSERT_EQ(StartTinyGame(), 1);
    SmartPtr<CFactionConfig> faction;
    faction.Attach(GetMajorFactionByIndex(0));
    ASSERT_TRUE(faction);
    // The tutorial goes first, so the second pass also shows that its yields do not carry over
    // into the next game.
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "standard game");
        SmartPtr<CGameSettings> settings(new CGameSettings());
        // Naming a local player's faction is what makes this a human player's game; the headless
        // set-ups above have none.
        settings->SetLocalPlayerFaction(faction.Get());
        settings->AddComputerPlayer(faction->GetInternalName(), "", "", 0);
        GetShellGameContext().SetGameSettings(settings.Get());
        CTutorialGameContext context;
        context.m_Tutorial = tutorial;
        // Installed before the restart, since the start asks it whether this is the tutorial.
        SetGameContext(&context);
        RestartGame();
        // As the context is a local of this pass, it is taken out before the ASSERT can leave the
        // function.
        const int started = StartNewGame();
        SetGameContext(nullptr);
        ASSERT_EQ(started, 1);

        CWorld* world = GetWorld();
        const CPlayer* human = world->GetPlayer(world->LocalPlayerIndex);
        ASSERT_NE(human, nullptr);
        EXPECT_TRUE(human->IsHuman());
        int32_t x = -1;
        int32_t y = -1;
        human->GetSovereignTile(x, y);
        // If no sovereign tile is filled in, x and y stay at -1 and the test stops here, before
        // they are turned into unsigned indexes.
        ASSERT_TRUE(world->IsTileOnMap(x, y));
        std::vector<std::string> yields;
        for (COrvaneGameModifierInstance* instance :
             world->MapData->PeekTile(uint32_t(x), uint32_t(y))->GetModifierInstances()) {
            const COrvaneGameModifier* modifier = instance->PeekModifier();
            ASSERT_NE(modifier, nullptr);
            // Other modifiers may stand on the tile, so only resource yields paid each turn are
            // collected.
            if (modifier->ModType == "Resource" && modifier->PerTurn != 0) {
                // The value is cut to a whole number for the text, so 3.0 gives "TileYieldEssence
                // 3".
                yields.push_back(modifier->Attribute + " " + std::to_string(int(modifier->Value)));
            }
        }
        const std::vector<CDataDefObject*>* listed = world->MapData->GetTileModifiers(uint32_t(x), uint32_t(y));
        if (tutorial) {
            // The comparison includes the order in which the modifiers stand on the tile.
            EXPECT_EQ(yields, (std::vector<std::string>{"TileYieldEssence 3", "TileYieldGrain 4",
                                                        "TileYieldMaterials 4"}));
            ASSERT_NE(listed, nullptr);
            ASSERT_EQ(listed->size(), 1u);
            // The list stores pointers to the base type and the cast is not checked at run time.
            // The size was asserted first, so front() has an element.
            EXPECT_EQ(static_cast<const COrvaneGameModifier*>(listed->front())->Attribute, "TileYieldEssence");
        } else {
            EXPECT_TRUE(yields.empty());
            // A tile without listed modifiers answers null rather than an empty list, so callers
            // must test the pointer.
            EXPECT_EQ(listed, nullptr);
        }
    }
}
