#include "game/Screens/FrontEnd/WorldSetupWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/RandomPlacementReqDef.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerMapData.h"
#include "platform/os/CrtRandom.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The world's game start time in these tests: the seed the screen shows.
constexpr int32_t WORLD_START_TIME = 424242;

// What a new world's settings hold after the screen filled them: every pick
// the screen draws and the counts the settings derive from the generator.
struct SWorldPicks
{
    int32_t seed = 0;
    int32_t pacing = 0;
    int32_t wildlands = 0;
    int32_t difficulty = 0;
    int32_t randomEvents = 0;
    int32_t placements[CMapSettings::PLACEMENT_CHOICE_COUNT] = {};
    int32_t forests = 0;
    int32_t spawnDensity = 0;
    int32_t shards = 0;

    bool operator==(const SWorldPicks& other) const = default;
};

SWorldPicks PicksOf(const CMapSettings& settings)
{
    SWorldPicks picks;
    picks.seed = settings.GetSeed();
    picks.pacing = settings.GetGamePacing();
    picks.wildlands = settings.GetWildlandsFrequency();
    picks.difficulty = settings.GetWildCreatureDifficulty();
    picks.randomEvents = settings.GetNamedEntryIndex();
    for (int32_t kind = 0; kind < CMapSettings::PLACEMENT_CHOICE_COUNT; ++kind) {
        picks.placements[kind] = settings.GetPlacementChoice(kind);
    }
    picks.forests = settings.GetForestCount();
    picks.spawnDensity = settings.GetSpawnDensityCount();
    picks.shards = settings.GetShardBaseQuantity();
    return picks;
}

// A map of the map manager's list, as a map file or a definition makes one.
SmartPtr<CMultiplayerMapData> RegisterMap(const char* name, const char* mapType, int32_t players)
{
    SmartPtr<CMultiplayerMapData> map;
    int existed = 0;
    MapManager* maps = GetMapManager();
    if (maps != nullptr) {
        map.Attach(maps->FindOrAddMap(name, &existed));
    }
    if (map) {
        map->SetField("DisplayName", name);
        map->SetField("MapType", mapType);
        map->SetField("SupportedPlayers", std::to_string(players).c_str());
    }
    return map;
}
} // namespace

// The sample data's definitions and maps, the install's layout and tables,
// the game's popup manager over a plain root, a world whose game started at
// WORLD_START_TIME and a fresh standard game in the context; each test
// opens the screen through its popup kind with preferences of its own.
class WorldSetupWndTest : public CFrontEndScreenTest
{
protected:
    WorldSetupWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CreateWorldObject();
        ASSERT_NE(GetWorld(), nullptr);
        GetWorld()->GameStartTime = WORLD_START_TIME;
        GetWorld()->GameStartTimeSet = 1;
        CGameContext& context = GetShellGameContext();
        context.SetGameType(IGameContext::GAME_STANDARD);
        context.Reset(0, 0);
        ASSERT_NE(context.GetMapSettings(), nullptr);
        ASSERT_NE(context.GetPendingMapSettings(), nullptr);
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetGamePresentation(&m_Presentation);
        SetOrvanePopupManager(&m_Manager);
    }

    void TearDown() override
    {
        SetOrvanePopupManager(nullptr);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        SetGamePresentation(nullptr);
        ClearPopupWindows();
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
        GetShellGameContext().ClearCurrentGame();
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        DestroyWorldObject();
    }

    // The preferences file holds the text; the screen opens as the
    // sovereign choice's Next opens it: the first update loads the layout,
    // the next shows the screen.
    void Open(const std::string& prefs = "")
    {
        SetPrefs(std::make_unique<CPrefs>(m_User.Write("Prefs.ini", prefs), 0));
        m_Screen = new CWorldSetupWnd(&m_Root);
        QueueGamePopup(1, nullptr, false);
        // A request an earlier case left (the opponent set-up after Next)
        // is dropped first, its window gone.
        for (int update = 0; update < 4 && m_Screen->IsHidden(false); ++update) {
            m_Manager.Update();
        }
        ASSERT_FALSE(m_Screen->IsHidden(false)) << "the layout is the install's";
    }

    CSpinner* Spinner(uint32_t control) const
    {
        CSpinner* spinner = m_Screen->GetSpinner(control);
        EXPECT_NE(spinner, nullptr) << control;
        return spinner;
    }

    const char* Selected(uint32_t control) const
    {
        const CSpinner* spinner = Spinner(control);
        return spinner != nullptr && spinner->GetSelectedValueName() != nullptr ? spinner->GetSelectedValueName()
                                                                                 : "";
    }

    // Every spinner with a Random entry (its last) on it.
    void SelectEveryRandom()
    {
        for (uint32_t control : {CWorldSetupWnd::CONTROL_WILDLANDS, CWorldSetupWnd::CONTROL_CHAMPIONS,
                                 CWorldSetupWnd::CONTROL_QUESTS, CWorldSetupWnd::CONTROL_DIFFICULTY,
                                 CWorldSetupWnd::CONTROL_MONSTERS, CWorldSetupWnd::CONTROL_PACING,
                                 CWorldSetupWnd::CONTROL_MAGIC, CWorldSetupWnd::CONTROL_RESOURCES,
                                 CWorldSetupWnd::CONTROL_RANDOM_EVENTS}) {
            CSpinner* spinner = Spinner(control);
            ASSERT_NE(spinner, nullptr);
            ASSERT_GT(spinner->GetValueCount(), 1u);
            spinner->SetSelectedIndex(spinner->GetValueCount() - 1);
        }
    }

    void Press(uint32_t control)
    {
        m_Screen->HandleMessage(m_Screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    void ChooseMap(CMultiplayerMapData* map)
    {
        SmartPtr<CLoadWndReturnMessage> answer(
            new CLoadWndReturnMessage(CLoadWndReturnMessage::ACTION_LOAD, map, map->GetDisplayName().c_str()));
        m_Screen->SetMessageData(answer.Get());
    }

    size_t SoundsPlayed(const std::string& name) const
    {
        const std::string call = "PlaySound " + name + "|";
        size_t count = 0;
        for (const std::string& recorded : m_Presentation.m_Calls) {
            count += recorded.compare(0, call.size(), call) == 0 ? 1 : 0;
        }
        return count;
    }

    CMapSettings& MapSettings() const { return *GetShellGameContext().GetMapSettings(); }
    CGameSettings& GameSettings() const { return *GetShellGameContext().GetGameSettings(); }

    CScratchFolder m_User;
    MWin m_Root;
    COrvanePopupManager m_Manager;
    CRecordingPresentation m_Presentation;
    CWorldSetupWnd* m_Screen = nullptr;   // a child of m_Root
};

TEST_F(WorldSetupWndTest, SpinnersListTheDefinitionsAndThePreferencesChoices)
{
    Open("[WorldSetup]\nWorldSize=MediumMaps\nDifficulty=aidifflvl_hard\nMonsterFrequency=2\nGamePacing=0\n");
    // Every map type but the tactical battle field, the preference chosen
    // and its styles beside it.
    CSpinner* sizes = Spinner(CWorldSetupWnd::CONTROL_WORLD_SIZE);
    ASSERT_NE(sizes, nullptr);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < sizes->GetValueCount(); ++i) {
        names.emplace_back(sizes->GetValueName(i));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DuelMaps", "TinyMaps", "SmallMaps", "MediumMaps", "LargeMaps",
                                               "HugeMaps"}));
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_WORLD_SIZE), "MediumMaps");
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_MAP_STYLE), "MediumMaps_Continents");
    // A level named in another letter case is the level itself.
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_DIFFICULTY), "AIDiffLvl_Hard");
    EXPECT_EQ(Spinner(CWorldSetupWnd::CONTROL_MONSTERS)->GetSelectedIndex(), 2u);
    EXPECT_EQ(Spinner(CWorldSetupWnd::CONTROL_PACING)->GetSelectedIndex(), 0u);

    // The placement spinners: the kind's definitions by display name, then
    // Random; a missing definition shows as such rather than as nothing.
    CSpinner* champions = Spinner(CWorldSetupWnd::CONTROL_CHAMPIONS);
    ASSERT_NE(champions, nullptr);
    ASSERT_EQ(champions->GetValueCount(), GetGlobalDefs()->GetRandomPlacementDefCount(PLACEMENT_OBJECT_NPC_CAMP) + 1);
    champions->SetSelectedIndex(0);
    EXPECT_STREQ(champions->GetSelectedText(), "Few");
    champions->SetSelectedIndex(champions->GetValueCount() - 1);
    EXPECT_STREQ(champions->GetSelectedText(), "Random");
    EXPECT_STREQ(champions->GetSelectedValueName(), "");
    CSpinner probe(nullptr);
    CWorldSetupWnd::AddPlacementEntry(probe, nullptr);
    EXPECT_STREQ(probe.GetSelectedText(), "Invalid Frequency Def");
    EXPECT_STREQ(probe.GetSelectedValueName(), "");

    // The defaults of what the file does not hold: half of each kind's
    // definitions, the random events' middle entry, "Some" wildlands.
    EXPECT_EQ(Spinner(CWorldSetupWnd::CONTROL_MAGIC)->GetSelectedIndex(),
              GetGlobalDefs()->GetRandomPlacementDefCount(PLACEMENT_OBJECT_SHARD) / 2);
    EXPECT_EQ(Spinner(CWorldSetupWnd::CONTROL_WILDLANDS)->GetSelectedIndex(), 2u);
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_RANDOM_EVENTS),
                 GetGlobalDefs()->GetRandomEventName(GetGlobalDefs()->GetRandomEventFrequencies().size() / 2));
    EXPECT_STREQ(m_Screen->GetStaticText(CWorldSetupWnd::CONTROL_MAP_NAME), "Random Map");
    EXPECT_TRUE(m_Screen->IsControlDisabled(CWorldSetupWnd::CONTROL_RANDOM_MAP));
    EXPECT_TRUE(m_Screen->IsControlHidden(CWorldSetupWnd::CONTROL_SEED));
}

TEST_F(WorldSetupWndTest, PreferencesNamingWhatIsGoneFallBackWithAWarning)
{
    struct SCase
    {
        const char* name;
        const char* prefs;
        const char* worldSize;
        const char* difficulty;
        const char* warning;
    };
    const SCase cases[] = {
        {"gone map type", "[WorldSetup]\nWorldSize=AtlantisMaps\n", "TinyMaps", "AIDiffLvl_Easy",
         "WARNING: CWorldSetupWnd: [WorldSetup] WorldSize 'AtlantisMaps' names no map type; TinyMaps is used"},
        {"gone difficulty", "[WorldSetup]\nWorldSize=LargeMaps\nDifficulty=AIDiffLvl_Godlike\n", "LargeMaps",
         "AIDiffLvl_Easy",
         "WARNING: CWorldSetupWnd: [WorldSetup] Difficulty 'AIDiffLvl_Godlike' names no difficulty level; "
         "AIDiffLvl_Easy is used"},
        {"random difficulty", "[WorldSetup]\nWorldSize=LargeMaps\nDifficulty=Def_RANDOM\n", "LargeMaps", "Def_RANDOM",
         nullptr},
        // Kept in the list's place of the file, the type is no world size.
        {"tactical map type", "[WorldSetup]\nWorldSize=TacticalBattleMaps\n", "DuelMaps", "AIDiffLvl_Easy", nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        Open(c.prefs);
        EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_WORLD_SIZE), c.worldSize);
        EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_DIFFICULTY), c.difficulty);
        if (c.warning != nullptr) {
            EXPECT_GE(log.Count(c.warning), 1u) << log.Read();
        } else {
            EXPECT_EQ(log.Count("WARNING: CWorldSetupWnd"), 0u) << log.Read();
        }
        // The styles follow the world size shown, whatever the file named.
        EXPECT_NE(std::string(Selected(CWorldSetupWnd::CONTROL_MAP_STYLE)).find(c.worldSize), std::string::npos);
        // A new world is still made of what the screen shows.
        m_Screen->FillMapSettings();
        EXPECT_STREQ(MapSettings().GetMapTypeInternalName(), c.worldSize);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
    }
}

TEST_F(WorldSetupWndTest, TheSameSeedMakesTheSamePicks)
{
    Open();
    SelectEveryRandom();
    // The seed field holds the world's game start time from the first
    // showing; FillMapSettings reads it back.
    EXPECT_STREQ(m_Screen->GetEntryFieldText(CWorldSetupWnd::CONTROL_SEED), "424242");
    m_Screen->FillMapSettings();
    EXPECT_EQ(MapSettings().GetSeed(), WORLD_START_TIME);

    struct SCase
    {
        const char* text;
        int32_t seed;
    };
    const SCase cases[] = {{"7", 7}, {"12345", 12345}, {"4000000000", int32_t(4000000000u)}, {"-3", -3}};
    std::vector<SWorldPicks> seen;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        m_Screen->SetEntryField(CWorldSetupWnd::CONTROL_SEED, c.text, 0);
        platform::CrtSrand(1);
        m_Screen->FillMapSettings();
        const SWorldPicks first = PicksOf(MapSettings());
        // Whatever the generator drew since: the seed starts it afresh.
        for (int i = 0; i < 17; ++i) {
            platform::CrtRand();
        }
        m_Screen->FillMapSettings();
        const SWorldPicks second = PicksOf(MapSettings());
        EXPECT_EQ(first.seed, c.seed);
        EXPECT_TRUE(first == second);
        // Random entries come out as real choices.
        EXPECT_GE(first.pacing, 0);
        EXPECT_LT(first.pacing, 3);
        EXPECT_GE(first.wildlands, 0);
        EXPECT_LT(first.wildlands, 5);
        for (int32_t kind : {0, 2, 3, 4, 5}) {
            EXPECT_LT(size_t(first.placements[kind]), GetGlobalDefs()->GetRandomPlacementDefCount(kind)) << kind;
        }
        EXPECT_NE(first.randomEvents, 10000) << "a random event frequency of the constants";
        seen.push_back(first);
    }
    bool differs = false;
    for (const SWorldPicks& picks : seen) {
        SWorldPicks other = picks;
        other.seed = seen.front().seed;
        differs = differs || !(other == seen.front());
    }
    EXPECT_TRUE(differs) << "other seeds, other picks";
}

TEST_F(WorldSetupWndTest, NoGoodieHutsDungeonsOrQuestOptionsWhateverThePreferencesHold)
{
    const char* const files[] = {
        "",
        "[WorldSetup]\nGoodieHutFrequency=4\nDungeonFrequency=4\nQuestFrequency=1\n",
        "[WorldSetup]\nGoodieHutFrequency=-9\nDungeonFrequency=99\nQuestFrequency=0\n",
    };
    for (const char* prefs : files) {
        SCOPED_TRACE(prefs);
        Open(prefs);
        m_Screen->FillMapSettings();
        EXPECT_EQ(MapSettings().GetGoodieHutOption(), 0);
        EXPECT_EQ(MapSettings().GetGoodieHutCount(), 0);
        EXPECT_EQ(MapSettings().GetDungeonOption(), 0);
        EXPECT_EQ(MapSettings().GetDungeonCount(), 0);
        EXPECT_EQ(MapSettings().GetQuestOption(), 0);
        // The forests and mountains are the preferences' (default 1).
        EXPECT_EQ(MapSettings().GetForestOption(), 1);
        EXPECT_EQ(MapSettings().GetMountainOption(), 1);
        EXPECT_EQ(MapSettings().IsSinglePlayer(), 1);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
    }
}

TEST_F(WorldSetupWndTest, TacticalBattlesGetTheirOwnSettingsFromTheSameSeed)
{
    Open();
    m_Screen->SetEntryField(CWorldSetupWnd::CONTROL_SEED, "99", 0);
    m_Screen->FillMapSettings();
    const CMapSettings& tactical = *GetShellGameContext().GetPendingMapSettings();
    EXPECT_STREQ(tactical.GetMapTypeInternalName(), "TacticalBattleMaps");
    EXPECT_STREQ(tactical.GetMapTypeStyleName(), "OneContinent");
    EXPECT_EQ(tactical.GetSeed(), 99);
    EXPECT_EQ(tactical.GetWorldName(), "WorldSetupWnd");
    // Options 0; the forests' count keeps the one draw its option makes.
    for (int32_t value : {tactical.GetForestOption(), tactical.GetMountainOption(),
                          tactical.GetGoodieHutOption(), tactical.GetDungeonOption(), tactical.GetDungeonCount(),
                          tactical.GetQuestOption(), tactical.GetShardBaseQuantity(), tactical.GetSpawnDensityCount()}) {
        EXPECT_EQ(value, 0);
    }
    // The world's own settings are not the battles'.
    EXPECT_STREQ(MapSettings().GetMapTypeInternalName(), Selected(CWorldSetupWnd::CONTROL_WORLD_SIZE));
    EXPECT_EQ(MapSettings().GetWorldName(), "New World");
}

TEST_F(WorldSetupWndTest, WithoutMapSettingsNothingChanges)
{
    Open();
    CMapSettings& tactical = *GetShellGameContext().GetPendingMapSettings();
    tactical.SetWorldName("Before");
    GetShellGameContext().SetMapSettings(nullptr);
    CTestLog log;
    m_Screen->FillMapSettings();
    EXPECT_EQ(log.Count("ERROR: CWorldSetupWnd::FillMapSettings - Error getting Map Settings"), 1u);
    EXPECT_EQ(tactical.GetWorldName(), "Before");
}

TEST_F(WorldSetupWndTest, AStyleTheWorldSizeLacksBecomesItsFirst)
{
    Open("[WorldSetup]\nWorldSize=TinyMaps\n");
    CSpinner* styles = Spinner(CWorldSetupWnd::CONTROL_MAP_STYLE);
    ASSERT_TRUE(styles->SelectByName("TinyMaps_Islands"));
    // The player steps the world size on: the styles are the new type's,
    // and the islands of the tiny world are none of them.
    Spinner(CWorldSetupWnd::CONTROL_WORLD_SIZE)->Increment();
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_WORLD_SIZE), "SmallMaps");
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_MAP_STYLE), "SmallMaps_Continents");
    // The player's step clicks; the program's own selections do not.
    EXPECT_EQ(SoundsPlayed("TEMP_BTN_SMALL1"), 1u);

    // A loaded map's style ("Custom") is no style of its type: the world is
    // made with the type's first.
    SmartPtr<CMultiplayerMapData> map = RegisterMap("WorldSetupTest_Style", "MediumMaps", 6);
    ASSERT_TRUE(map);
    ChooseMap(map.Get());
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_MAP_STYLE), "CustomMapStyle");
    m_Screen->FillMapSettings();
    EXPECT_STREQ(MapSettings().GetMapTypeInternalName(), "MediumMaps");
    EXPECT_STREQ(MapSettings().GetMapTypeStyleName(), "MediumMaps_Continents");
    EXPECT_EQ(MapSettings().GetMapFileName(), "WorldSetupTest_Style");
}

TEST_F(WorldSetupWndTest, AChangedWorldSizeDropsTheOpponentsChosenBefore)
{
    Open("[WorldSetup]\nWorldSize=SmallMaps\n[RaceSetup]\nNumOpponents=2\n");
    GameSettings().AddComputerPlayer("Faction_Brightwater", "Sovereign_Brightwater", "AIDiffLvl_Easy", 2);
    GameSettings().AddComputerPlayer("Faction_Brightwater", "Sovereign_Brightwater", "AIDiffLvl_Easy", 3);
    // Back without a change keeps them.
    Press(CWorldSetupWnd::CONTROL_BACK);
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(GameSettings().GetComputerPlayerCount(), 2);
    EXPECT_EQ(GetPrefs()->GetInt("RaceSetup", "NumOpponents", -1), 2);

    m_Screen->Show();
    Spinner(CWorldSetupWnd::CONTROL_WORLD_SIZE)->Decrement();
    m_Screen->SaveWorldSettingsToPrefs();
    EXPECT_EQ(GameSettings().GetComputerPlayerCount(), 0);
    EXPECT_EQ(GetPrefs()->GetInt("RaceSetup", "NumOpponents", -1), 0);
    EXPECT_EQ(GetPrefs()->GetString("WorldSetup", "WorldSize", ""), "TinyMaps");
    // What was saved is what the next visit shows.
    Spinner(CWorldSetupWnd::CONTROL_PACING)->SetSelectedIndex(3);
    m_Screen->SaveWorldSettingsToPrefs();
    EXPECT_EQ(GetPrefs()->GetInt("WorldSetup", "GamePacing", -1), 3);
    EXPECT_EQ(GetPrefs()->GetString("WorldSetup", "MapStyle", ""), "TinyMaps_Continents");
}

TEST_F(WorldSetupWndTest, ALoadedMapLimitsTheOpponentsUntilTheWorldIsRandomAgain)
{
    struct SCase
    {
        const char* name;
        const char* mapType;
        int32_t players;
        int32_t expected;
    };
    const SCase cases[] = {
        {"WorldSetupTest_Four", "TinyMaps", 4, 4},
        {"WorldSetupTest_TypeDecides", "SmallMaps", 0, 6},   // the type's "MaxSupportedPlayers"
        {"WorldSetupTest_Unknown", "NoSuchMaps", 0, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        auto* opponents = new COpponentSetupWnd(&m_Root);
        SmartPtr<CMultiplayerMapData> map = RegisterMap(c.name, c.mapType, c.players);
        ASSERT_TRUE(map);
        GameSettings().AddComputerPlayer("Faction_Brightwater", "Sovereign_Brightwater", "AIDiffLvl_Easy", 2);
        ChooseMap(map.Get());
        EXPECT_EQ(m_Screen->GetLoadedMapPlayerCount(), c.expected);
        EXPECT_STREQ(m_Screen->GetStaticText(CWorldSetupWnd::CONTROL_MAP_NAME), c.name);
        EXPECT_EQ(MapSettings().GetMapFileName(), c.name);
        EXPECT_EQ(GetPrefs()->GetString("WorldSetup", "LastLoadedMap", ""), c.name);
        EXPECT_EQ(GameSettings().GetComputerPlayerCount(), 0);
        EXPECT_TRUE(m_Screen->IsControlDisabled(CWorldSetupWnd::CONTROL_WORLD_SIZE));
        EXPECT_TRUE(m_Screen->IsControlDisabled(CWorldSetupWnd::CONTROL_MAP_STYLE));
        EXPECT_FALSE(m_Screen->IsControlDisabled(CWorldSetupWnd::CONTROL_RANDOM_MAP));

        Press(CWorldSetupWnd::CONTROL_NEXT);
        EXPECT_EQ(opponents->GetMaxPlayers(), c.expected);
        EXPECT_EQ(MapSettings().GetMapFileName(), c.name) << "the world is made on the map";

        m_Screen->Show();
        Press(CWorldSetupWnd::CONTROL_RANDOM_MAP);
        EXPECT_EQ(m_Screen->GetLoadedMapPlayerCount(), CWorldSetupWnd::RANDOM_WORLD);
        EXPECT_TRUE(MapSettings().IsRandomMap());
        EXPECT_EQ(GetPrefs()->GetString("WorldSetup", "LastLoadedMap", "x"), "");
        EXPECT_FALSE(m_Screen->IsControlDisabled(CWorldSetupWnd::CONTROL_WORLD_SIZE));
        EXPECT_TRUE(m_Screen->IsControlDisabled(CWorldSetupWnd::CONTROL_RANDOM_MAP));
        Press(CWorldSetupWnd::CONTROL_NEXT);
        EXPECT_EQ(opponents->GetMaxPlayers(), CWorldSetupWnd::RANDOM_WORLD);
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
    }
}

TEST_F(WorldSetupWndTest, TheLastLoadedMapComesBackAtTheFirstShowing)
{
    SmartPtr<CMultiplayerMapData> map = RegisterMap("WorldSetupTest_Last", "HugeMaps", 0);
    ASSERT_TRUE(map);
    Open("[WorldSetup]\nLastLoadedMap=worldsetuptest_last\n");
    EXPECT_STREQ(m_Screen->GetStaticText(CWorldSetupWnd::CONTROL_MAP_NAME), "WorldSetupTest_Last");
    EXPECT_EQ(m_Screen->GetLoadedMapPlayerCount(), 16);
    EXPECT_EQ(MapSettings().GetMapFileName(), "WorldSetupTest_Last");
    // The map's own world size shows, not the preference's (Small), and the
    // world is made with it.
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_WORLD_SIZE), "HugeMaps");
    EXPECT_STREQ(Selected(CWorldSetupWnd::CONTROL_MAP_STYLE), "CustomMapStyle");
    m_Screen->FillMapSettings();
    EXPECT_STREQ(MapSettings().GetMapTypeInternalName(), "HugeMaps");
    EXPECT_EQ(MapSettings().GetMapFileName(), "WorldSetupTest_Last");
    // The tooltip of a spinner is its selected entry's.
    CSpinner* pacing = Spinner(CWorldSetupWnd::CONTROL_PACING);
    pacing->SetSelectedIndex(2);
    ASSERT_NE(pacing->GetToolTipText(), nullptr);
    EXPECT_STREQ(pacing->GetToolTipText(), "A quick game: research runs fast and the game lasts 50 turns.");
    CSpinner* events = Spinner(CWorldSetupWnd::CONTROL_RANDOM_EVENTS);
    ASSERT_TRUE(events->SelectByName("Event_Festival"));
    EXPECT_STREQ(events->GetToolTipText(), "Festivals lead the world's random events.");
}
