/*
 * Tests how the opponent set-up screen lists candidates, draws opponents and hands the result on.
 * A fixture builds a game being set up, puts the screen under a plain root window and opens it
 * through the popup manager; the tests then move spinners or send clicks, and read the outcome
 * from the game settings, the map settings, the preferences, the popup queue and the registries of
 * factions and unit types. Preferences, settings and map limits have to be in place before the
 * screen is opened, because it takes its starting values then. The registries, preferences and
 * game context are shared by the whole process, so the fixture restores them and checks that no
 * temporary definition is left behind.
 */
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/ChooseOpponentRows.h"
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"
#include "game/Screens/FrontEnd/ChooseOpponentWndMessageData.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/OpponentCandidates.h"
#include "game/Shell/PlayerSettings.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/FrontEnd/FrontEndScreenFixture.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr const char* SETUP_TEST_OWN_SOVEREIGN = "Sovereign_Brightwater";
// The second sovereign of the player's faction in the install's data.
constexpr const char* SETUP_TEST_SECOND_SOVEREIGN = "Sovereign_Brightwater_Heir";
// The screen names a temporary sovereign with this prefix, its trailing space included, followed
// by the internal name of the temporary faction. Tests rebuild that name to look the sovereign up.
constexpr const char* SETUP_TEST_TEMPORARY_PREFIX = "TEMP SOVEREIGN ";

// Gives one letter per opponent, so that a whole draw can be compared as a string such as "KKKEE".
// Allegiance 0 is the Kingdom and any other value counts as the Empire.
std::string SetupTestAllegianceLetter(const CPlayerSettings& opponent)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(opponent.GetFaction().c_str()));
    // A faction name that is not registered gives "?", which matches none of the expected strings,
    // so the test reports a mismatch instead of dereferencing null.
    if (!faction) {
        return "?";
    }
    return faction->GetAllegiance() == 0 ? "K" : "E";
}

// The install's definitions, layouts and tables; a game being set up whose
// player leads SETUP_TEST_OWN_SOVEREIGN, on map settings of their own and preferences
// of their own; the game's popup manager over a plain root with the screen
// made as the shell makes it, its extra faction data read from the install.
class OpponentSetupWndTest : public CFrontEndScreenTest
{
protected:
    OpponentSetupWndTest() : m_Manager(&m_Root)
    {
        // Starts with an empty preferences file, so no stored count, balance or difficulty decides
        // the screen's values unless a test writes one.
        UsePrefs("");
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        RegisterGameControls();
        SetOrvanePopupManager(&m_Manager);
        m_Settings = new CGameSettings();
        SmartPtr<CPlayerSettings> local;
        local.Attach(m_Settings->GetLocalPlayerSettings());
        local->SetSovereign(SETUP_TEST_OWN_SOVEREIGN);
        m_Settings->SetLocalPlayerFactionName("Faction_Brightwater");
        m_MapSettings = new CMapSettings();
        GetShellGameContext().SetGameSettings(m_Settings.Get());
        GetShellGameContext().SetMapSettings(m_MapSettings.Get());
        // The baselines are taken before the screen exists and before any candidates are prepared,
        // so they hold no temporary definitions. The destructor and several tests compare against
        // them.
        m_FactionCount = GetFactionCount();
        m_MajorFactionCount = GetMajorFactionCount();
        m_UnitTypeCount = GetUnitTypeCount();
        m_Screen = new COpponentSetupWnd(&m_Root);
        m_Screen->ReadExtraFactionData(InstallExtraFactionData());
    }
    ~OpponentSetupWndTest() override
    {
        // One test switches the shared context to a networked game, so the type is put back for
        // the tests that run later in the same process.
        GetShellGameContext().SetGameType(IGameContext::GAME_STANDARD);
        GetShellGameContext().SetGameSettings(nullptr);
        GetShellGameContext().SetMapSettings(nullptr);
        // The global pointer refers to a member of this fixture, so it is cleared before that
        // member is destroyed.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        // The screen hangs under the root and goes with its children. This and the deferred
        // deletion have to come before the count checks below, which ask what is left once the
        // screen is gone.
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        // Sovereigns added by RegisterSovereignCopy were not in the baseline, so they are
        // unregistered before the counts are compared. Destroying the vector comes too late for
        // that, since members are destroyed after this body.
        for (const SmartPtr<CUnitType>& type : m_ExtraSovereigns) {
            RemoveUnitType(type.Get());
        }
        ClearLayoutCache();
        ClearLayoutFileIndex();
        SetPrefs(nullptr);
        // These run after every test of the fixture, whatever it checked itself. They have to be
        // EXPECT, because GoogleTest's fatal ASSERT macros cannot be used in a constructor or
        // destructor.
        EXPECT_EQ(GetFactionCount(), m_FactionCount) << "a temporary faction outlived the screen";
        EXPECT_EQ(GetUnitTypeCount(), m_UnitTypeCount) << "a temporary sovereign outlived the screen";
    }

    static std::string InstallExtraFactionData()
    {
        return std::string(GetTestDataDir()) + "/Data/ExtraFactionData.xml";
    }

    // Replaces the process-wide preferences with ones read from the given ini text. A screen that
    // is already showing has to be hidden and opened again to take them up.
    std::string UsePrefs(const std::string& contents)
    {
        // Each call writes the same Prefs.ini, so the object opened on the earlier contents is
        // dropped before the file is replaced.
        SetPrefs(nullptr);
        m_PrefsPath = m_Folder.Write("Prefs.ini", contents);
        SetPrefs(std::make_unique<CPrefs>(m_PrefsPath, 0));
        return m_PrefsPath;
    }

    // A further sovereign of a faction, registered for the test only.
    void RegisterSovereignCopy(const char* name, const char* source)
    {
        // Must be called before Open, because the candidates are collected there. A failed ASSERT
        // leaves only this helper, not the calling test.
        SmartPtr<CUnitType> original;
        original.Attach(FindUnitTypeByName(source));
        ASSERT_TRUE(original);
        SmartPtr<CUnitType> copy(new CUnitType(original.Get()));
        copy->SetInternalName(name, 1);
        ASSERT_EQ(RegisterUnitType(copy.Get()), 1);
        // Kept so that the destructor can unregister it; this line is reached only if the
        // registration succeeded.
        m_ExtraSovereigns.push_back(copy);
    }

    void UseMap(const char* mapType, int32_t maxPlayers)
    {
        // A null mapType leaves the pointer empty and so sets no map type at all. The tests pass
        // -1 as maxPlayers for a random world, where the map type's own limits apply, and a
        // positive number for a loaded map.
        SmartPtr<CMapType> type;
        if (mapType != nullptr) {
            type.Attach(FindMapTypeByName(mapType));
            ASSERT_TRUE(type) << mapType;
        }
        m_MapSettings->SetMapType(type.Get());
        m_Screen->SetMaxPlayers(maxPlayers);
    }

    // As the world set-up's Next: the candidates, then the screen opened
    // through its popup kind (the first update loads the layout, the next
    // shows the screen).
    void Open()
    {
        m_Screen->PrepareCandidates();
        OpenOpponentSetup();
        m_Manager.Update();
        m_Manager.Update();
        ASSERT_FALSE(m_Screen->IsHidden(false)) << "the layout is the install's";
    }

    CSpinner& Spinner(uint32_t control) const
    {
        CSpinner* spinner = m_Screen->GetSpinner(control);
        EXPECT_NE(spinner, nullptr);
        return *spinner;
    }

    void Press(uint32_t control)
    {
        // Hands the click straight to the screen's handler, so no mouse position or popup update
        // is involved. The control number travels in 16 bits of the message and has to fit them.
        m_Screen->HandleMessage(m_Screen, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    std::vector<SmartPtr<CPlayerSettings>> Opponents() const
    {
        // Takes a snapshot in the settings' order. The vector holds smart pointers of its own, so
        // it does not follow later changes to the settings' list.
        std::vector<SmartPtr<CPlayerSettings>> opponents;
        for (int32_t i = 0; i < m_Settings->GetComputerPlayerCount(); ++i) {
            SmartPtr<CPlayerSettings> opponent;
            opponent.Attach(m_Settings->GetComputerPlayerSettings(i));
            opponents.push_back(opponent);
        }
        return opponents;
    }

    std::vector<int32_t> QueuedKinds() const
    {
        // Reads the requests from the front without running them. Tests look at it before the next
        // Update, while the requests are still waiting.
        std::vector<int32_t> kinds;
        for (size_t i = 0; i < m_Manager.GetQueueLength(); ++i) {
            kinds.push_back(m_Manager.GetRequestAt(i).m_PopupId);
        }
        return kinds;
    }

    // The candidates the screen made temporary, in order.
    std::vector<CUnitType*> TemporaryCandidates() const
    {
        std::vector<CUnitType*> found;
        for (size_t i = 0; i < m_Screen->GetCandidateCount(); ++i) {
            CUnitType* candidate = m_Screen->GetCandidate(i);
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the name begins with the prefix.
            if (std::string(candidate->GetInternalName()).rfind(SETUP_TEST_TEMPORARY_PREFIX, 0) == 0) {
                found.push_back(candidate);
            }
        }
        // The pointers are borrowed from the screen's candidate list, so they should not be used
        // after Back has emptied it.
        return found;
    }

    CScratchFolder m_Folder;
    std::string m_PrefsPath;
    // Declared before the manager, which is given its address: members are constructed in this
    // order and destroyed in reverse, so the root outlives the manager.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    SmartPtr<CGameSettings> m_Settings;
    SmartPtr<CMapSettings> m_MapSettings;
    std::vector<SmartPtr<CUnitType>> m_ExtraSovereigns;
    int32_t m_FactionCount = 0;
    int32_t m_MajorFactionCount = 0;
    int32_t m_UnitTypeCount = 0;
    COpponentSetupWnd* m_Screen = nullptr;   // the root's tree deletes it
};
} // namespace

TEST(OpponentSetupBalance, TheCountIsSplitByTheBalanceWithTheOddOneAwayFromThePlayer)
{
    struct SCase
    {
        const char* name;
        uint32_t balance;
        int32_t count;
        bool playerKingdom;
        int32_t kingdom;
        int32_t empire;
    };
    // An even split halves the count and gives the odd one to the side opposing the player: three
    // opponents are 1 and 2 for a Kingdom player, but 2 and 1 for an Empire player. In each row
    // the two shares add up to the count, except for the negative count, which gives two zeros.
    const SCase cases[] = {
        {"all Kingdom", 0, 5, true, 5, 0},
        {"mostly Kingdom of five", 1, 5, true, 3, 2},
        {"mostly Kingdom of four", 1, 4, true, 3, 1},
        {"mostly Kingdom of one", 1, 1, true, 1, 0},
        {"even of four", 2, 4, true, 2, 2},
        {"even of three, a Kingdom player", 2, 3, true, 1, 2},
        {"even of three, an Empire player", 2, 3, false, 2, 1},
        {"mostly Empire of four", 3, 4, true, 1, 3},
        {"mostly Empire of two", 3, 2, false, 1, 1},
        {"all Empire", 4, 5, true, 0, 5},
        {"beyond the levels acts as all Empire", 9, 3, true, 0, 3},
        {"no opponents", 1, 0, true, 0, 0},
        {"a negative count draws none", 2, -3, true, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at -1, which no case expects, so a result that was not written cannot pass
        // for a real 0.
        int32_t kingdom = -1;
        int32_t empire = -1;
        COpponentSetupWnd::SplitByBalance(c.balance, c.count, c.playerKingdom, kingdom, empire);
        EXPECT_EQ(kingdom, c.kingdom);
        EXPECT_EQ(empire, c.empire);
    }
}

TEST_F(OpponentSetupWndTest, ARepeatingNameGeneratorEndsInANumberedNameAfterItsTries)
{
    // Two factions hold the names a generator of one name would give.
    SmartPtr<CFactionConfig> source;
    source.Attach(FindFactionByName("Faction_Brightwater"));
    ASSERT_TRUE(source);
    std::vector<SmartPtr<CFactionConfig>> made;
    // Blocks the plain name and the first numbered one. With "Kingdom of Dup" and "Kingdom of Dup
    // 2" taken, the numbering moves on to 3; a result of "Dup 1" would also fail here, since
    // numbering starts at 2.
    for (const char* name : {"Kingdom of Dup", "Kingdom of Dup 2"}) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(CreateFactionCopy(name, source.Get()));
        made.push_back(faction);
    }
    int32_t calls = 0;
    std::string shortName;
    const auto repeating = [&calls] {
        ++calls;
        return std::string("Dup");
    };
    EXPECT_EQ(COpponentSetupWnd::MakeTemporaryFactionName("Kingdom of", repeating, shortName), "Kingdom of Dup 3");
    // The generator is asked exactly this many times before the search turns to numbers, so one
    // that keeps repeating itself cannot hold it up for ever.
    EXPECT_EQ(calls, COpponentSetupWnd::TEMPORARY_NAME_TRIES);
    // The number goes into the full name only; the short name stays as the generator gave it.
    EXPECT_EQ(shortName, "Dup");

    // A free name ends the search at once.
    const std::vector<std::string> offered = {"Dup", "Dup", "Fresh"};
    size_t next = 0;
    // The index doubles as a call counter. Calls 0 and 1 give "Dup", call 2 gives "Fresh" and
    // leaves next at 3. The clamp repeats the last name if more calls come, instead of reading
    // past the end.
    const auto freshThird = [&] { return offered[std::min(next++, offered.size() - 1)]; };
    EXPECT_EQ(COpponentSetupWnd::MakeTemporaryFactionName("Kingdom of", freshThird, shortName),
              "Kingdom of Fresh");
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(shortName, "Fresh");
    // The fixture's destructor compares the number of factions, so the two made here have to go.
    // The checks above are EXPECT, so a failure among them still reaches this loop.
    for (const SmartPtr<CFactionConfig>& faction : made) {
        RemoveFaction(faction.Get());
    }
}

TEST(OpponentSetupExtraFactionData, PairsAndNamesAreReadDepthFirstAndABrokenFileGivesNone)
{
    struct SCase
    {
        const char* name;
        const char* contents;   // null: no file
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        std::vector<std::string> cities;
        size_t warnings;
    };
    // A colour is packed as 0xFF followed by red, green and blue, so "1, 2, 3" becomes 0xFF010203.
    // Components keep their low eight bits: 300 is 0x12C and is stored as 0x2C. A missing colour
    // element gives plain 0, without the 0xFF. An empty City keeps its place as an empty name. A
    // truncated file logs one warning and yields nothing, not even the pair it had begun, while an
    // absent file yields nothing silently.
    const SCase cases[] = {
        {"pairs and names",
         "<Extra><PlayerColors><PlayerColor><ZoneOfControlColor>1, 2, 3</ZoneOfControlColor>"
         "<ClothMapColor>300, 0, 255</ClothMapColor></PlayerColor></PlayerColors>"
         "<CityNames><City>Alpha</City><City/><City>Gamma</City></CityNames></Extra>",
         {{0xFF010203u, 0xFF2C00FFu}},
         {"Alpha", "", "Gamma"},
         0},
        {"a missing colour reads 0 and nested elements are found",
         "<Extra><Group><PlayerColors><Row><PlayerColor><ClothMapColor>9, 9, 9</ClothMapColor></PlayerColor></Row>"
         "</PlayerColors></Group><Deep><CityNames><More><City>Inner</City></More></CityNames></Deep></Extra>",
         {{0u, 0xFF090909u}},
         {"Inner"},
         0},
        {"a truncated file", "<Extra><PlayerColors><PlayerColor><ZoneOfControlColor>1, 2, 3", {}, {}, 1},
        {"no file", nullptr, {}, {}, 0},
    };
    MWin root;
    auto* screen = new COpponentSetupWnd(&root);
    CScratchFolder folder;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // What an earlier read left must go as well.
        screen->ReadExtraFactionData(std::string(GetTestDataDir()) + "/Data/ExtraFactionData.xml");
        // Proves that there was something to clear. Without it, the empty results expected of the
        // truncated and absent files could come from a screen that had held no data to begin with.
        ASSERT_FALSE(screen->GetColourPairs().empty());
        const std::string path = folder.File(std::string(c.name) + ".xml");
        // For the null case nothing is written, yet the path is still passed on, so the screen is
        // asked to read a file that does not exist.
        if (c.contents != nullptr) {
            folder.Write(std::string(c.name) + ".xml", c.contents);
        }
        // Created after the install's file has been read, so the count covers the messages of the
        // read under test.
        CTestLog log;
        screen->ReadExtraFactionData(path);
        std::vector<std::pair<uint32_t, uint32_t>> pairs;
        for (const COpponentSetupWnd::SColourPair& pair : screen->GetColourPairs()) {
            pairs.emplace_back(pair.zoneOfControl, pair.cloth);
        }
        EXPECT_EQ(pairs, c.pairs);
        EXPECT_EQ(screen->GetCityNames(), c.cities);
        EXPECT_EQ(log.Count("WARNING: COpponentSetupWnd: "), c.warnings);
    }
    // This is a plain TEST without the fixture, so the screen and the popup windows have to be
    // cleaned up here.
    root.DeleteAllChildren();
    RunDeferredDeletion(1);
    ClearPopupWindows();
}

TEST_F(OpponentSetupWndTest, TheCountIsLimitedByTheMapAndSuggestsTheMapTypesDefault)
{
    struct SCase
    {
        const char* name;
        const char* mapType;
        int32_t maxPlayers;
        const char* prefs;
        int32_t handPicked;
        int32_t maximum;   // -1: the number of candidates
        int32_t value;
    };
    // A map for four players leaves room for three opponents, since the player takes one place.
    // MediumMaps suggests 5, as the stored 0 shows, but on the four-player map that is cut to 3,
    // and so is a stored 9. Opponents already picked outrank the stored number: 4 in the settings
    // win over a stored 2. Without a map type, the number of candidates is the only limit.
    const SCase cases[] = {
        {"a random world without a map type", nullptr, -1, "", 0, -1, 1},
        {"a random world takes the type's limits", "SmallMaps", -1, "", 0, 5, 3},
        {"a loaded map for four players", "MediumMaps", 4, "", 0, 3, 3},
        {"a stored 0 lets the type's default decide", "MediumMaps", -1, "[RaceSetup]\nNumOpponents=0\n", 0, 7, 5},
        {"a stored count", "MediumMaps", -1, "[RaceSetup]\nNumOpponents=2\n", 0, 7, 2},
        {"a stored count beyond the map", "MediumMaps", 4, "[RaceSetup]\nNumOpponents=9\n", 0, 3, 3},
        {"hand-picked opponents are counted", "MediumMaps", -1, "[RaceSetup]\nNumOpponents=2\n", 4, 7, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsePrefs(c.prefs);
        UseMap(c.mapType, c.maxPlayers);
        // All cases share one settings object, so the opponents picked for an earlier case would
        // otherwise be counted again.
        m_Settings->ClearComputerPlayers();
        for (int32_t i = 0; i < c.handPicked; ++i) {
            m_Settings->AddComputerPlayer("Faction_Karthuun", "Sovereign_Karthuun", "AIDiffLvl_Hard", 2 + i);
        }
        // From the second case on, the screen is still showing. Hiding it lets Open show it
        // afresh, so that it takes up this case's preferences and map.
        m_Screen->Hide();
        Open();
        // Read after Open, because that is what prepares the candidates.
        const int32_t maximum = c.maximum >= 0 ? c.maximum : int32_t(m_Screen->GetCandidateCount());
        EXPECT_EQ(Spinner(COpponentSetupWnd::CONTROL_COUNT).GetMinimum(), 1);
        EXPECT_EQ(Spinner(COpponentSetupWnd::CONTROL_COUNT).GetMaximum(), maximum);
        EXPECT_EQ(Spinner(COpponentSetupWnd::CONTROL_COUNT).GetValue(), c.value);
    }
}

TEST_F(OpponentSetupWndTest, TheCandidatesAreEveryOtherSovereignWithATemporaryFactionForTheSecondOfAFaction)
{
    Open();
    std::vector<CUnitType*> listed;
    SmartPtr<CUnitType> own;
    // The player's own sovereign comes back as the return value and is not part of the filled
    // list.
    own.Attach(m_Screen->GetCandidates(listed));
    ASSERT_TRUE(own);
    EXPECT_STREQ(own->GetInternalName(), SETUP_TEST_OWN_SOVEREIGN);
    EXPECT_EQ(listed.size(), m_Screen->GetCandidateCount());
    std::vector<CUnitType*> everySovereign;
    CollectSovereignUnitTypes(everySovereign, 1, 0, nullptr);
    // The collected sovereigns include the temporary copy that Open has just registered, so only
    // those not marked temporary are counted as defined.
    const size_t defined = size_t(std::count_if(everySovereign.begin(), everySovereign.end(),
                                                [](const CUnitType* type) { return type->IsTemporary() == 0; }));
    ReleaseUnitTypes(everySovereign);
    // Every other sovereign once, the second of the player's faction as its
    // temporary copy.
    EXPECT_EQ(listed.size() + 1, defined);
    for (CUnitType* candidate : listed) {
        EXPECT_STRNE(candidate->GetInternalName(), SETUP_TEST_OWN_SOVEREIGN);
        EXPECT_STRNE(candidate->GetInternalName(), SETUP_TEST_SECOND_SOVEREIGN);
    }
    ReleaseUnitTypes(listed);

    const std::vector<CUnitType*> temporary = TemporaryCandidates();
    // Fatal, because the first entry of each list is read below.
    ASSERT_EQ(temporary.size(), 1u);
    ASSERT_EQ(m_Screen->GetTemporaryFactionCount(), 1u);
    EXPECT_EQ(m_Screen->GetTemporarySovereignCount(), 1u);
    CUnitType* copy = temporary[0];
    CFactionConfig* faction = m_Screen->GetTemporaryFaction(0);
    const std::string name = faction->GetInternalName();
    ASSERT_EQ(name.rfind("Kingdom of ", 0), 0u) << name;
    // Sovereign and faction refer to each other by name: the copy's name is built from the
    // faction's, its faction to lead is that name, and the faction names the copy as its
    // sovereign. A change to one name has to be carried through to the others.
    EXPECT_EQ(std::string(copy->GetInternalName()), SETUP_TEST_TEMPORARY_PREFIX + name);
    EXPECT_EQ(copy->GetDisplayName(), "Corwin of Brightwater");
    EXPECT_EQ(copy->GetFactionToLead(), name);
    EXPECT_EQ(copy->IsTemporary(), 1);
    EXPECT_EQ(faction->IsTemporary(), 1);
    EXPECT_EQ(faction->GetDisplayName(), name);
    EXPECT_EQ(faction->GetShortName(), name.substr(std::string("Kingdom of ").size()));
    EXPECT_EQ(faction->GetSovereignUnitType(), copy->GetInternalName());
    EXPECT_EQ(faction->GetAllegiance(), 0) << "the copy keeps the allegiance of the faction it copies";
    // The first colour pair and the file's five city names, the empty one too.
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_ZONE_OF_CONTROL), 0xFFC440ACu);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_CLOTH_MAP), 0xFF962882u);
    EXPECT_EQ(faction->GetCityNames(),
              (std::vector<std::string>{"Harrowgate", "Wyvern Hollow", "", "Cinderfell", "Moorwatch"}));

    // Both registered, so the world being created finds them by name.
    SmartPtr<CUnitType> registered;
    registered.Attach(FindUnitTypeByName(copy->GetInternalName()));
    // Compares addresses, so the lookup has to return the very object that the screen lists and
    // not merely one with the same name.
    EXPECT_EQ(registered.Get(), copy);
    SmartPtr<CFactionConfig> listedFaction;
    listedFaction.Attach(FindFactionByName(name.c_str()));
    EXPECT_EQ(listedFaction.Get(), faction);
    SmartPtr<CFactionConfig> led;
    led.Attach(FindOpponentCandidateFaction(*copy));
    EXPECT_EQ(led.Get(), faction);
    EXPECT_EQ(GetMajorFactionCount(), m_MajorFactionCount + 1);
}

TEST_F(OpponentSetupWndTest, OnceTheColourPairsRunOutAFurtherSovereignOfAUsedFactionJoinsUnchanged)
{
    // Registered before Open, so the preparation meets three sovereigns of one faction: the
    // player's, the heir and this one.
    RegisterSovereignCopy("Test_Brightwater_Third", SETUP_TEST_SECOND_SOVEREIGN);
    const std::string path =
        m_Folder.Write("OnePair.xml", "<ExtraFactionData><PlayerColors><PlayerColor>"
                                      "<ZoneOfControlColor>10, 20, 30</ZoneOfControlColor>"
                                      "<ClothMapColor>40, 50, 60</ClothMapColor></PlayerColor></PlayerColors>"
                                      "<CityNames><City>First</City><City>Second</City></CityNames>"
                                      "</ExtraFactionData>");
    // Replaces the pairs and names that the fixture read from the install, leaving a single colour
    // pair to hand out.
    m_Screen->ReadExtraFactionData(path);
    Open();
    ASSERT_EQ(m_Screen->GetTemporaryFactionCount(), 1u);
    const CFactionConfig* faction = m_Screen->GetTemporaryFaction(0);
    // 10, 20, 30 are 0A, 14, 1E in hexadecimal and 40, 50, 60 are 28, 32, 3C, each behind the
    // leading FF.
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_ZONE_OF_CONTROL), 0xFF0A141Eu);
    EXPECT_EQ(faction->GetPackedColor(CFactionConfig::COLOR_CLOTH_MAP), 0xFF28323Cu);
    // The file's two names, then made-up ones up to the copied faction's five.
    const std::vector<std::string>& cities = faction->GetCityNames();
    ASSERT_EQ(cities.size(), 5u);
    EXPECT_EQ(cities[0], "First");
    EXPECT_EQ(cities[1], "Second");
    for (size_t i = 2; i < cities.size(); ++i) {
        EXPECT_FALSE(cities[i].empty()) << "the name generator names city " << i;
    }
    // The heir took the only pair; the third sovereign plays for the crown.
    bool thirdListed = false;
    // The third sovereign is looked for under its own name: without a colour pair it gets no
    // temporary faction and no renamed copy.
    for (size_t i = 0; i < m_Screen->GetCandidateCount(); ++i) {
        const std::string name = m_Screen->GetCandidate(i)->GetInternalName();
        thirdListed = thirdListed || name == "Test_Brightwater_Third";
    }
    EXPECT_TRUE(thirdListed);
    EXPECT_EQ(TemporaryCandidates().size(), 1u);
}

TEST_F(OpponentSetupWndTest, BackUnregistersTheTemporaryDefinitionsAndQueuesTheTitleThenTheWorldSetUp)
{
    Open();
    ASSERT_EQ(m_Screen->GetTemporaryFactionCount(), 1u);
    // The names are copied into strings now, because Back removes the faction and its sovereign
    // while the lookups below still need what they were called.
    const std::string faction = m_Screen->GetTemporaryFaction(0)->GetInternalName();
    const std::string sovereign = SETUP_TEST_TEMPORARY_PREFIX + faction;
    Press(COpponentSetupWnd::CONTROL_BACK);
    EXPECT_TRUE(m_Screen->IsHidden(false));
    EXPECT_EQ(m_Screen->GetCandidateCount(), 0u);
    EXPECT_EQ(m_Screen->GetTemporaryFactionCount(), 0u);
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(sovereign.c_str()));
    EXPECT_FALSE(type);
    SmartPtr<CFactionConfig> found;
    found.Attach(FindFactionByName(faction.c_str()));
    EXPECT_FALSE(found);
    // Checked here as well as in the destructor, since the destructor would also pass if the
    // definitions went only with the screen. Back alone has to remove them.
    EXPECT_EQ(GetFactionCount(), m_FactionCount);
    EXPECT_EQ(GetMajorFactionCount(), m_MajorFactionCount);
    EXPECT_EQ(GetUnitTypeCount(), m_UnitTypeCount);
    // The order matters, as the queue is read from the front: the title comes first and the world
    // set-up after it.
    EXPECT_EQ(QueuedKinds(), (std::vector<int32_t>{POPUP_KIND_TITLE, POPUP_KIND_WORLD_SETUP}));
}

TEST_F(OpponentSetupWndTest, OpponentsAreDrawnKingdomFirstThenEmpireFirstWithRisingTeams)
{
    // The candidates' factions: four of the Kingdom (one the heir's
    // temporary faction) and four of the Empire; three lead none.
    struct SCase { const char* name; uint32_t balance; int32_t count; const char* difficulty; const char* sides; };
    // The letters follow the order of the draw. With balance 0 and five opponents, all five should
    // be Kingdom, but there are only four, so the fifth comes from the Empire: "KKKKE". Asking for
    // ten gives eight, because both sides are then used up. Balance 1 with five asks for 3 and 2,
    // hence "KKKEE".
    const SCase cases[] = {
        {"mostly Kingdom of five", 1, 5, "AIDiffLvl_Hard", "KKKEE"},
        {"mostly Empire of four", 3, 4, "AIDiffLvl_Hard", "KEEE"},
        {"even of three: the extra one for the Empire", 2, 3, "AIDiffLvl_Hard", "KEE"},
        {"the Kingdom runs out", 0, 5, "AIDiffLvl_Normal", "KKKKE"},
        {"all Empire", 4, 2, "AIDiffLvl_Normal", "EE"},
        {"both run out", 0, 10, "AIDiffLvl_Normal", "KKKKEEEE"},
        {"a random difficulty each", 2, 4, COpponentSetupWnd::RANDOM_DIFFICULTY, "KKEE"},
    };
    Open();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Spinner(COpponentSetupWnd::CONTROL_COUNT).SetValue(c.count);
        // The spinners keep their values between cases, so a refused selection would quietly
        // repeat the previous case's choice. Requiring 1 stops the test there.
        ASSERT_EQ(Spinner(COpponentSetupWnd::CONTROL_BALANCE).SetSelectedIndex(c.balance), 1);
        ASSERT_EQ(Spinner(COpponentSetupWnd::CONTROL_DIFFICULTY).SelectByName(c.difficulty), 1);
        // The screen was opened once, so each draw here has to replace the opponents of the one
        // before. Left-over opponents would show as extra letters and wrong team numbers.
        m_Screen->PickOpponentsByAllegiance();
        std::string sides;
        std::vector<std::string> sovereigns;
        int32_t team = COpponentSetupWnd::FIRST_OPPONENT_TEAM;
        for (const SmartPtr<CPlayerSettings>& opponent : Opponents()) {
            sides += SetupTestAllegianceLetter(*opponent);
            // Teams rise by one from the first opponent team in the order of the draw, so no two
            // opponents share one.
            EXPECT_EQ(opponent->GetTeam(), team++);
            EXPECT_NE(opponent->GetSovereign(), SETUP_TEST_OWN_SOVEREIGN);
            // Counted before the sovereign is added, so any earlier appearance means that it was
            // drawn twice.
            EXPECT_EQ(std::count(sovereigns.begin(), sovereigns.end(), opponent->GetSovereign()), 0);
            sovereigns.push_back(opponent->GetSovereign());
            // Each opponent has to end up with the name of a real level. The random marker must
            // not be passed on as a difficulty, which the lookup below would show.
            if (std::string(c.difficulty) == COpponentSetupWnd::RANDOM_DIFFICULTY) {
                SmartPtr<CAIDifficultyLevel> level;
                level.Attach(FindAIDifficultyLevelByName(opponent->GetDifficulty().c_str()));
                EXPECT_TRUE(level) << opponent->GetDifficulty();
            } else {
                EXPECT_EQ(opponent->GetDifficulty(), c.difficulty);
            }
        }
        EXPECT_EQ(sides, c.sides);
    }
}

TEST_F(OpponentSetupWndTest, FillingTheSettingsStoresTheOpponentsAndTrimsHandPickedOnesToTheMap)
{
    // Four players leave at most three opponents, the limit that the second half of the test
    // relies on.
    UseMap("MediumMaps", 4);
    Open();
    Spinner(COpponentSetupWnd::CONTROL_COUNT).SetValue(2);
    Spinner(COpponentSetupWnd::CONTROL_BALANCE).SetSelectedIndex(4);
    Spinner(COpponentSetupWnd::CONTROL_DIFFICULTY).SelectByName("AIDiffLvl_Expert");
    // With true, opponents are drawn from the spinners and remembered in the preferences. The call
    // with false further down keeps the opponents that are already there and only cuts the list to
    // the limit.
    m_Screen->FillGameSettingsOpponents(true);
    const std::vector<SmartPtr<CPlayerSettings>> opponents = Opponents();
    ASSERT_EQ(opponents.size(), 2u);
    // Read back from the file, as the next start's quick start reads it.
    CPrefs stored(m_PrefsPath, 1);
    EXPECT_EQ(stored.GetInt("RaceSetup", "NumOpponents", -1), 2);
    for (size_t i = 0; i < opponents.size(); ++i) {
        const std::string& name = opponents[i]->GetSovereign();
        EXPECT_EQ(stored.GetString("RaceSetup", "LastOpponent" + std::to_string(i), ""), name);
        EXPECT_EQ(stored.GetString("RaceSetup", name + "_AIDifficulty", ""), "AIDiffLvl_Expert");
        // The first opponent gets team 2, so the one at index i is stored with i + 2.
        EXPECT_EQ(stored.GetInt("RaceSetup", name + "_TeamNum", -1), int32_t(i) + 2);
    }

    // Four picked by hand on a map for four players: the last one goes.
    m_Settings->ClearComputerPlayers();
    for (const char* sovereign : {"Sovereign_Karthuun", "Sovereign_Human_Male", "Sovereign_Human_Female",
                                  "Sovereign_Stonekin_Male"}) {
        m_Settings->AddComputerPlayer("", sovereign, "AIDiffLvl_Hard", 2);
    }
    CTestLog log;
    m_Screen->FillGameSettingsOpponents(false);
    ASSERT_EQ(m_Settings->GetComputerPlayerCount(), 3);
    // Cutting takes from the end: of the four, the first three stay in the order they were added,
    // and the last of those is now at the back.
    EXPECT_EQ(Opponents().back()->GetSovereign(), "Sovereign_Human_Female");
    EXPECT_EQ(log.Count("World Setup: Max opponents for selected map settings is 3, 4 are selected, truncating "
                        "the opponent list"),
              1u);
}

TEST_F(OpponentSetupWndTest, HandPickedOpponentsShowAsCustomUntilTheCountChanges)
{
    UsePrefs("[WorldSetup]\nOpponentAllegianceBalance=3\nAIOpponentDifficulty=AIDiffLvl_Hard\n");
    Open();
    // Customize: the choice opens with the count's limit and the difficulty.
    Press(COpponentSetupWnd::CONTROL_CUSTOMIZE);
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    // The cast gives null if the request carries any other kind of message data, and the fatal
    // check below stops the test before it is used. Update has not run yet, so the request is
    // still in the queue.
    const auto* request =
        dynamic_cast<const CChooseOpponentWndMessageData*>(m_Manager.GetRequestAt(0).GetMessageData());
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, POPUP_KIND_CHOOSE_OPPONENTS);
    EXPECT_EQ(request->GetMaxOpponents(), Spinner(COpponentSetupWnd::CONTROL_COUNT).GetMaximum());
    EXPECT_EQ(request->GetDifficulty(), "AIDiffLvl_Hard");

    // Back from the choice with two opponents of the player's choosing.
    m_Settings->ClearComputerPlayers();
    m_Settings->AddComputerPlayer("Faction_Karthuun", "Sovereign_Karthuun", "AIDiffLvl_Expert", 2);
    m_Settings->AddComputerPlayer("Faction_Velmora", "Sovereign_Human_Female", "AIDiffLvl_Easy", 3);
    // Showing the screen again is what makes it notice the picked opponents. The popup manager is
    // left out, as only the screen's own handling is of interest.
    m_Screen->Hide();
    m_Screen->Show();
    CSpinner& balance = Spinner(COpponentSetupWnd::CONTROL_BALANCE);
    CSpinner& difficulty = Spinner(COpponentSetupWnd::CONTROL_DIFFICULTY);
    // The levels and the random entry fill the indexes from 0 to the number of levels, so "Custom"
    // comes right after them, at that number plus one. The same value is the number of entries
    // once "Custom" has been taken away.
    const uint32_t custom = uint32_t(GetAIDifficultyLevelCount()) + 1;
    EXPECT_EQ(balance.GetSelectedIndex(), COpponentSetupWnd::BALANCE_CUSTOM);
    EXPECT_STREQ(balance.GetSelectedText(), "Custom");
    EXPECT_EQ(difficulty.GetSelectedIndex(), custom);
    EXPECT_STREQ(difficulty.GetSelectedText(), "Custom");
    EXPECT_EQ(Spinner(COpponentSetupWnd::CONTROL_COUNT).GetValue(), 2);
    // A second visit shows one "Custom" entry, not two.
    m_Screen->Hide();
    m_Screen->Show();
    EXPECT_EQ(balance.GetValueCount(), COpponentSetupWnd::BALANCE_CUSTOM + 1);
    EXPECT_EQ(difficulty.GetValueCount(), custom + 1);
    // The "Custom" entries are no choice to remember.
    m_Screen->SaveWorldSettingsToPrefs();
    // The spinners show "Custom" at this moment, yet the stored balance and difficulty have to
    // survive the save, because the screen returns to them below.
    EXPECT_EQ(GetPrefs()->GetInt("WorldSetup", "OpponentAllegianceBalance", -1), 3);
    EXPECT_EQ(GetPrefs()->GetString("WorldSetup", "AIOpponentDifficulty", ""), "AIDiffLvl_Hard");

    // The player steps the count: the hand-picked opponents go, and the
    // spinners are back at the stored choices.
    Spinner(COpponentSetupWnd::CONTROL_COUNT).Increment();
    EXPECT_EQ(m_Settings->GetComputerPlayerCount(), 0);
    EXPECT_EQ(balance.GetSelectedIndex(), 3u);
    EXPECT_EQ(balance.GetValueCount(), COpponentSetupWnd::BALANCE_CUSTOM);
    EXPECT_STREQ(difficulty.GetSelectedValueName(), "AIDiffLvl_Hard");
    EXPECT_EQ(difficulty.GetValueCount(), custom);
}

TEST_F(OpponentSetupWndTest, TheChoiceOfOpponentsListsTheSetUpsCandidatesWithTheTemporarySovereign)
{
    // The root owns the window through its child list, so no pointer is kept and the fixture's
    // clean-up deletes it. The test finds it again through GetChooseOpponentWnd.
    new CChooseOpponentWnd(&m_Root);
    Open();
    ASSERT_EQ(m_Screen->GetTemporaryFactionCount(), 1u);
    const std::string temporary =
        SETUP_TEST_TEMPORARY_PREFIX + std::string(m_Screen->GetTemporaryFaction(0)->GetInternalName());
    Press(COpponentSetupWnd::CONTROL_CUSTOMIZE);
    // As in Open, the first update loads the layout and the second shows the window.
    m_Manager.Update();
    m_Manager.Update();
    CChooseOpponentWnd* choice = GetChooseOpponentWnd();
    ASSERT_NE(choice, nullptr);
    ASSERT_FALSE(choice->IsHidden(false));
    ASSERT_NE(choice->GetPlayerRow(), nullptr);
    EXPECT_STREQ(choice->GetPlayerRow()->GetUnitType()->GetInternalName(), SETUP_TEST_OWN_SOVEREIGN);
    EXPECT_NE(choice->FindRow(temporary.c_str()), nullptr);
    // The second sovereign takes part only as its temporary copy. Listing it under its own name as
    // well would offer the same sovereign twice.
    EXPECT_EQ(choice->FindRow(SETUP_TEST_SECOND_SOVEREIGN), nullptr);
    // The opponents drawn at Customize are the choice's chosen rows.
    EXPECT_EQ(choice->GetChosenCount(), size_t(m_Settings->GetComputerPlayerCount()));
    // Every candidate is in exactly one of the two groups. The player's sovereign has a row of its
    // own and is not counted in either.
    EXPECT_EQ(choice->GetChosenCount() + choice->GetAvailableCount(), m_Screen->GetCandidateCount());
}

TEST_F(OpponentSetupWndTest, TheChoiceOpenedBeforeAnyPreparationListsWhatAPreparationGives)
{
    new CChooseOpponentWnd(&m_Root);
    // Open is not called, so no candidates have been prepared at this point. The temporary faction
    // found on the set-up screen afterwards shows that opening the choice had them prepared.
    OpenChooseOpponents(-1, nullptr);
    m_Manager.Update();
    m_Manager.Update();
    CChooseOpponentWnd* choice = GetChooseOpponentWnd();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(m_Screen->GetTemporaryFactionCount(), 1u);
    // No opponent has been picked or drawn, so all candidates are still available and none is
    // chosen.
    EXPECT_EQ(choice->GetAvailableCount(), m_Screen->GetCandidateCount());
    const std::string temporary =
        SETUP_TEST_TEMPORARY_PREFIX + std::string(m_Screen->GetTemporaryFaction(0)->GetInternalName());
    EXPECT_NE(choice->FindRow(temporary.c_str()), nullptr);
}

TEST_F(OpponentSetupWndTest, VictoryBoxesGoToTheMapSettingsAndAnOnlineGameIsWonByConquestAlone)
{
    // Conquest is stored as off on purpose, to show that the screen overrides it. The spell is
    // stored as off too, while the diplomatic and quest victories are left to their defaults.
    UsePrefs("[WorldSetup]\nVictoryConquest=0\nVictorySpell=0\nOpponentSurrenderThreshold=1\n");
    Open();
    // Conquest is forced on and cannot be switched off.
    EXPECT_EQ(m_Screen->GetVictoryState(COpponentSetupWnd::VICTORY_CONQUEST), 1);
    EXPECT_TRUE(m_Screen->IsControlDisabled(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST));
    EXPECT_TRUE(m_Screen->IsControlChecked(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST));
    EXPECT_FALSE(m_Screen->IsControlChecked(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST + 3));
    // The player switches the diplomatic victory off and the spell's on.
    Press(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST + 1);
    Press(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST + 3);
    EXPECT_FALSE(m_Screen->IsControlChecked(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST + 1));
    EXPECT_TRUE(m_Screen->IsControlChecked(COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST + 3));

    struct SCase { const char* name; int32_t gameType; int32_t conquest, diplomatic, quest, spell; };
    // The boxes stay the same for both cases; only the game type changes. An online game therefore
    // drops the quest and spell victories from the map settings although their boxes are still
    // checked.
    const SCase cases[] = {
        {"single player: the boxes", IGameContext::GAME_STANDARD, 1, 0, 1, 1},
        {"online: conquest only", IGameContext::GAME_NETWORKED, 1, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        GetShellGameContext().SetGameType(c.gameType);
        m_Screen->SaveWorldSettingsToPrefs();
        m_Screen->FillMapSettings();
        EXPECT_EQ(m_MapSettings->GetVictoryOption(CMapSettings::VICTORY_CONQUEST), c.conquest);
        EXPECT_EQ(m_MapSettings->GetVictoryOption(CMapSettings::VICTORY_DIPLOMATIC), c.diplomatic);
        EXPECT_EQ(m_MapSettings->GetVictoryOption(CMapSettings::VICTORY_MASTER_QUEST), c.quest);
        EXPECT_EQ(m_MapSettings->GetVictoryOption(CMapSettings::VICTORY_SPELL), c.spell);
        EXPECT_EQ(m_MapSettings->GetOpponentSurrenderThreshold(), 1);
    }
    // A random threshold is one of the four.
    Spinner(COpponentSetupWnd::CONTROL_SURRENDER).SetSelectedIndex(COpponentSetupWnd::SURRENDER_RANDOM);
    // The random choice is turned into an actual level when the map settings are filled. The draw
    // differs from run to run, so only its range can be checked: from 0 up to one less than the
    // number of levels.
    m_Screen->FillMapSettings();
    EXPECT_GE(m_MapSettings->GetOpponentSurrenderThreshold(), 0);
    EXPECT_LT(m_MapSettings->GetOpponentSurrenderThreshold(), int32_t(COpponentSetupWnd::SURRENDER_LEVELS));
}

TEST_F(OpponentSetupWndTest, AStoredDifficultyNoLevelHasFallsBackToEasy)
{
    struct SCase { const char* name; const char* stored; const char* selected; size_t warnings; };
    // An unknown name selects Easy and logs one warning. The random marker is not a level either,
    // but it is an entry of the spinner, so it is kept without a warning.
    const SCase cases[] = {
        {"a level that is gone", "AIDiffLvl_Gone", "AIDiffLvl_Easy", 1},
        {"random", "AIDiff_RANDOM", "AIDiff_RANDOM", 0},
        {"a level", "AIDiffLvl_Expert", "AIDiffLvl_Expert", 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UsePrefs(std::string("[WorldSetup]\nAIOpponentDifficulty=") + c.stored + "\n");
        // Created before Open, because the stored difficulty is read, and any warning logged,
        // while the screen opens.
        CTestLog log;
        m_Screen->Hide();
        Open();
        EXPECT_STREQ(Spinner(COpponentSetupWnd::CONTROL_DIFFICULTY).GetSelectedValueName(), c.selected);
        EXPECT_EQ(log.Count("WARNING: COpponentSetupWnd: [WorldSetup] AIOpponentDifficulty"), c.warnings);
    }
}
