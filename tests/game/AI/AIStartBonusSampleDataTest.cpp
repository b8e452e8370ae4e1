/*
 * Grants the computer player's head start against the game's real data files and checks that the
 * names it uses are found there. The fixture loads four XML files, sets up the event center and
 * gives the player a level with a factor of 5.5. The test then repeats the grant under twelve
 * seeds and gathers the decision notes; the absence of warnings and the items named in the notes
 * together give the verdict.
 */
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Champion.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/AI/AITestWorld.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestTerrain.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The test world with the game's own perks, items, resources and goodie
// huts, and player 0 at the hardest intelligence factor (g = 55).
class AIStartBonusSampleData : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        // Saved before RegisterDataDefTypes so that TearDown can put back the factory that was in
        // place.
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        for (const char* file : {"AbilityBonuses.xml", "GameItems.xml", "ResourceTypes.xml", "GoodieHuts.xml"}) {
            const std::string text = ReadDataFile(file);
            // A fatal failure in SetUp skips the test body, though googletest still calls
            // TearDown, with m_Level still empty.
            ASSERT_FALSE(text.empty()) << file;
            ASSERT_EQ(GenericLoadXMLBuffer(text.data(), text.size(), file, nullptr, nullptr, 0), S_OK) << file;
        }
        FinishLoadingAllDefinitions();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        m_Level = SmartPtr<CAIDifficultyLevel>(new CAIDifficultyLevel());
        m_Level->SetKeepAlive(0);
        ASSERT_EQ(m_Level->SetField("AIIntelligenceFactor", "5.5"), 1);
        Self().SetDifficultyLevel(m_Level.Get());
    }

    void TearDown() override
    {
        // Users go before what they use: the world's objects first, then the level, the event
        // center and the definitions.
        m_World->Clear();
        m_Level = SmartPtr<CAIDifficultyLevel>();
        DestroyGameEventCenter();
        UnloadAllDefinitions();
        ReleaseGlobalDefs();
        SetDataDefFactory(m_PreviousFactory);
        AITestWorld::TearDown();
    }

    DataDefFactoryFn m_PreviousFactory = nullptr;
    SmartPtr<CAIDifficultyLevel> m_Level;
};
} // namespace

// Every perk, item, resource and goodie hut the head start names is in the
// game's data: over draws that reach each perk set, nothing is skipped,
// and every set's item is given.
TEST_F(AIStartBonusSampleData, EveryNamedBonusIsInTheGamesData)
{
    CScopedTerrainTypes terrain;
    terrain.AddOnePerCategory();
    for (int32_t x = 0; x < MAP_SIDE; ++x) {
        for (int32_t y = 0; y < MAP_SIDE; ++y) {
            m_World->MapData->PeekTile(uint32_t(x), uint32_t(y))->SetTerrainType(CScopedTerrainTypes::Get("Land"));
        }
    }
    auto* sovereign = PlaceMadeUnit(new CChampion(0, nullptr, nullptr, nullptr), 0, 20, 8, 8);
    Self().SetSovereign(sovereign);
    std::set<std::string> given;
    CTestLog log;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        platform::CrtSrand(seed);
        m_World->TurnNumber = 1;
        Self().GrantDifficultyStartBonuses();
        // Taken after each grant because the list of notes is capped and drops its oldest. The set
        // folds repeats, so a count of 1 below means the item came up at least once in the twelve
        // rounds.
        for (const std::string& note : Self().TakeDecisionNotes()) {
            given.insert(note);
        }
    }
    // The factor 5.5 from SetUp appears here as 55, ten times as much.
    EXPECT_EQ(Self().GetIntelligenceLevel(), 55);
    EXPECT_EQ(log.Count("WARNING: CAIOpponent: start"), 0u);
    for (const char* item : {"LeatherBoots", "LeatherVambraces", "LeatherGreaves", "AmuletOfFrost", "AmuletOfFlames",
                             "AmuletOfHaste"}) {
        EXPECT_EQ(given.count(std::string("Start bonus ") + item), 1u) << item;
    }
    // Run while the sovereign and the definitions still exist; TearDown removes both.
    GetGameEventCenter()->ProcessQueue();
}
