#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/GameEndTestDoubles.h"
#include "tests/game/World/TestTextTables.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LOCAL = 0;
// The last saved-game version whose player record holds no list of
// available improvements.
constexpr int32_t VERSION_BEFORE_IMPROVEMENT_LIST = 241;

// "Workshop" costs Gold twice (30 and 30) and yields Materials 10;
// "Shrine" costs nothing; "IronMine" stands on iron ore and "Lodge" on open
// land, both finished at once; "Tower" two a player; "Keep" needs city level 2.
const char* const IMPROVEMENT_XML = R"(<ImprovementTypes>
<ImprovementType InternalName="Workshop"><DisplayName>Workshop</DisplayName><RequiresCity>0</RequiresCity><LaborToBuild>5</LaborToBuild>
  <GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute><Value>-30</Value></GameModifier>
  <GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute><Value>-30</Value></GameModifier>
  <GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Materials</Attribute><Value>10</Value></GameModifier>
</ImprovementType>
<ImprovementType InternalName="Shrine"><DisplayName>Shrine</DisplayName><RequiresCity>0</RequiresCity><LaborToBuild>5</LaborToBuild></ImprovementType>
<ImprovementType InternalName="IronMine"><DisplayName>Iron Mine</DisplayName><LaborToBuild>-1</LaborToBuild>
  <RequiresResource>1</RequiresResource><SupportedResourceType>Resource_IronOre</SupportedResourceType>
  <GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute><Value>-20</Value></GameModifier>
</ImprovementType>
<ImprovementType InternalName="Lodge"><DisplayName>Lodge</DisplayName><LaborToBuild>-1</LaborToBuild></ImprovementType>
<ImprovementType InternalName="Tower"><DisplayName>Tower</DisplayName><AllowedPerFaction>2</AllowedPerFaction>
</ImprovementType>
<ImprovementType InternalName="Keep"><DisplayName>Keep</DisplayName><ReqCityLevel>2</ReqCityLevel></ImprovementType>
<ImprovementType InternalName="CityHub1"><DisplayName>Town Hall</DisplayName><IsCityHub>1</IsCityHub>
  <RequiresCity>0</RequiresCity>
  <GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute><Value>-100</Value></GameModifier>
</ImprovementType>
</ImprovementTypes>)";

// Two players on an 8 x 8 map of land with its sector mapper and the
// improvement and hoard factories; the local player keeps Gold.
class PlayerImprovementsTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
        ReadXml(IMPROVEMENT_XML, "improvements.xml");
        FinishLoadingAllDefinitions();
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        m_PlayerDefinitions.AddResource("Gold", {1, 0});
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(8, "LLLLLLLL"));
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 2, 2), nullptr);
        RegisterImprovementFactories();
        RegisterResourceHoardFactory();
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), LOCAL);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 1);
        m_World->LocalPlayerIndex = LOCAL;
    }

    void TearDown() override
    {
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldSectorMapper();
        DestroyWorldObject();
        m_Grid.reset();
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        CDefinitionsTest::TearDown();
    }

    CPlayer& Local() { return *m_World->GetPlayer(LOCAL); }
    static SmartPtr<CImprovementType> Type(const char* name)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(name));
        return type;
    }
    void SetGold(float gold) { Local().SetResourceAmount("Gold", gold, 1); }
    void PlaceOre(int32_t x, int32_t y)
    {
        SmartPtr<CResourceType> ore;
        ore.Attach(FindResourceTypeTimed("Resource_IronOre"));
        CResourceHoard* hoard = m_World->CreateResourceHoard(nullptr, x, y, ore.Get(), 0, -1);
        ASSERT_NE(hoard, nullptr);
        hoard->Release();
    }
    CImprovementBuildInfo Request(const char* type, int32_t x, int32_t y)
    {
        CImprovementBuildInfo request(LOCAL, Type(type).Get());
        request.SetTile(x, y, SubTileData(15), 0);
        request.Facing = 0;   // no random facing
        return request;
    }
    // The improvement on the tile, borrowed (the world keeps it).
    CImprovement* At(int32_t x, int32_t y)
    {
        CImprovement* improvement = m_World->GetImprovementAtTile(x, y);
        if (improvement != nullptr) {
            improvement->Release();
        }
        return improvement;
    }

    COrvaneDefs* m_Defs = nullptr;
    CTestPlayerDefinitions m_PlayerDefinitions;
    std::unique_ptr<CTestGrid> m_Grid;
    CWorld* m_World = nullptr;
    CScopedRecordingPresentation m_Presentation;
};
} // namespace

TEST_F(PlayerImprovementsTest, CostsAreSummedToBuildButTakenOneByOneToAfford)
{
    SmartPtr<CImprovementType> workshop = Type("Workshop");
    SmartPtr<CImprovementType> shrine = Type("Shrine");
    SetGold(50.0f);
    // Each 30 alone is covered; the 60 they make together is not.
    EXPECT_EQ(Local().CanAffordConstructionCost(workshop.Get()), 1);
    CResourceQuantity missing;
    EXPECT_EQ(Local().HasResourcesToBuild(workshop.Get(), nullptr, &missing), 0);
    EXPECT_STREQ(missing.GetInternalName(), "Gold");
    EXPECT_EQ(missing.GetAmount(), 60.0f);
    SetGold(60.0f);
    EXPECT_EQ(Local().HasResourcesToBuild(workshop.Get(), nullptr, nullptr), 1);
    // Nothing to pay: always payable.
    SetGold(0.0f);
    EXPECT_EQ(Local().CanAffordConstructionCost(shrine.Get()), 1);
    EXPECT_EQ(Local().HasResourcesToBuild(shrine.Get(), nullptr, nullptr), 1);
    EXPECT_EQ(Local().CanAffordConstructionCost(nullptr), 0);
    EXPECT_EQ(Local().HasResourcesToBuild(nullptr, nullptr, nullptr), 0);
}

TEST_F(PlayerImprovementsTest, APlayersLimitedImprovementsCountAgainstItsAllowance)
{
    SmartPtr<CImprovementType> tower = Type("Tower");
    EXPECT_EQ(Local().CanBuildLimitedImprovement(tower.Get()), 1);
    Local().IncrementLimitedImprovementCount("Tower");
    Local().IncrementLimitedImprovementCount("Tower");
    EXPECT_EQ(Local().CanBuildLimitedImprovement(tower.Get()), 0);
    Local().UnregisterLimitedImprovement("Tower");
    EXPECT_EQ(Local().CanBuildLimitedImprovement(tower.Get()), 1);
    EXPECT_EQ(Local().CanBuildLimitedImprovement(Type("Shrine").Get()), 1);
}

TEST_F(PlayerImprovementsTest, UnlockingMakesATypeAvailableOnce)
{
    CPlayer& rival = *m_World->GetPlayer(1);
    EXPECT_EQ(rival.GetNumAvailableImprovements(), 0u);
    EXPECT_EQ(rival.UnlockImprovement("Shrine"), 1);
    EXPECT_EQ(rival.GetNumAvailableImprovements(), 1u);
    EXPECT_EQ(rival.UnlockImprovement("shrine"), 0) << "names compare without case";
    EXPECT_EQ(rival.AddAvailableImprovement(Type("Shrine").Get()), 0);
    EXPECT_EQ(rival.AddAvailableImprovement(nullptr), 0);
    // Every shown type without prerequisites is available after a rebuild.
    rival.RebuildAvailableImprovements();
    EXPECT_EQ(rival.GetNumAvailableImprovements(), 6u);
}

// A player read without a list of available improvements (an older saved
// game) has it again from what it may build.
TEST_F(PlayerImprovementsTest, ALoadedPlayerHasItsAvailableImprovementsAgain)
{
    CPlayer& rival = *m_World->GetPlayer(1);
    ASSERT_EQ(rival.GetNumAvailableImprovements(), 0u);
    rival.OnGameLoaded();
    EXPECT_EQ(rival.GetNumAvailableImprovements(), 6u);
}

// A loaded player lists the available improvement types the saved one
// listed, in its order: unlocking appends a type where a rebuild lists the
// registry's order (and every type open by then), and the computer players
// draw their choice of improvement in the list's order. A record older than
// the list rebuilds it.
TEST_F(PlayerImprovementsTest, ALoadedPlayerListsItsAvailableImprovementsAsSaved)
{
    CPlayer& rival = *m_World->GetPlayer(1);
    ASSERT_EQ(rival.UnlockImprovement("Keep"), 1);
    ASSERT_EQ(rival.UnlockImprovement("Shrine"), 1);
    const std::vector<std::string> saved = {"Keep", "Shrine"};
    ASSERT_EQ(rival.GetAvailableImprovementNames(), saved);
    // The last archive version whose player record has no list.
    constexpr int32_t VERSION_WITHOUT_LIST = 241;
    const struct
    {
        int32_t version;
        std::vector<std::string> expected;
    } cases[] = {
        {GAME_SAVE_VERSION, saved},
        {VERSION_WITHOUT_LIST, {"Workshop", "Shrine", "IronMine", "Lodge", "Tower", "Keep"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> bytes = SaveToBytes(rival, c.version);
        CPlayer loaded;
        loaded.Initialize();
        ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
        loaded.OnGameLoaded();
        EXPECT_EQ(loaded.GetAvailableImprovementNames(), c.expected);
    }
}

// A new game's players start with the list a loaded game rebuilds: learning
// a technology later only adds that technology's types, so types open from
// the start (here all six) would be missing until a load.
TEST_F(PlayerImprovementsTest, TurnZeroGivesEveryPlayerTheListALoadRebuilds)
{
    m_World->OnTurnZero();
    for (int32_t index : {LOCAL, 1}) {
        CPlayer& player = *m_World->GetPlayer(index);
        const size_t started = player.GetNumAvailableImprovements();
        EXPECT_EQ(started, 6u) << "player " << index;
        player.OnGameLoaded();
        EXPECT_EQ(player.GetNumAvailableImprovements(), started) << "player " << index;
    }
}

TEST_F(PlayerImprovementsTest, TheBuildListIsRebuiltPerCityAndTurnInOneSlot)
{
    // Cities are made without a reference: the pointers take the first.
    SmartPtr<CCity> a(new CCity(1));
    SmartPtr<CCity> b(new CCity(2));
    Local().RefreshCityBuildList(a.Get());
    Local().RefreshCityBuildList(a.Get());
    EXPECT_EQ(Local().GetCityBuildListRebuilds(), 1u);
    Local().RefreshCityBuildList(b.Get());
    Local().RefreshCityBuildList(a.Get());
    EXPECT_EQ(Local().GetCityBuildListRebuilds(), 3u) << "A, B, A: one slot";
    // A newly available type or a new turn makes the list stale.
    Local().RebuildAvailableImprovements();
    Local().RefreshCityBuildList(a.Get());
    EXPECT_EQ(Local().GetCityBuildListRebuilds(), 4u);
    ++m_World->TurnNumber;
    Local().RefreshCityBuildList(a.Get());
    EXPECT_EQ(Local().GetCityBuildListRebuilds(), 5u);
    Local().RefreshCityBuildList(nullptr);
    EXPECT_EQ(Local().GetCityBuildListRebuilds(), 5u);
}

TEST_F(PlayerImprovementsTest, ABuildOnTheWrongGroundIsRefused)
{
    SetGold(100.0f);
    PlaceOre(2, 2);
    // A type without a resource may not stand on a hoard, a resource type
    // only on a hoard it harvests.
    EXPECT_EQ(Local().BuildWildImprovement(Request("Lodge", 2, 2)), 0);
    EXPECT_EQ(Local().BuildWildImprovement(Request("IronMine", 4, 4)), 0);
    EXPECT_EQ(Local().BuildWildImprovement(Request("IronMine", 9, 9)), 0) << "off the map";
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_EQ(Local().GetNumImprovements(), 0u);

    ASSERT_EQ(Local().BuildWildImprovement(Request("IronMine", 2, 2)), 1);
    CImprovement* mine = At(2, 2);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->IsConstructionComplete());
    EXPECT_TRUE(mine->IsOutpost()) << "placed outside cities";
    EXPECT_EQ(Local().GetNumImprovements(), 1u);
    EXPECT_EQ(Local().GetGold(), 80.0f);
}

TEST_F(PlayerImprovementsTest, ARefusedReplacementLeavesTheStandingImprovement)
{
    ASSERT_EQ(Local().BuildWildImprovement(Request("Lodge", 5, 5)), 1);
    CImprovement* lodge = At(5, 5);
    ASSERT_NE(lodge, nullptr);
    // The mine needs ore, which the tile lacks: refused before the lodge
    // is touched.
    CImprovementBuildInfo replace = Request("IronMine", 5, 5);
    replace.Replace = 1;
    EXPECT_EQ(Local().BuildWildImprovement(replace), 0);
    EXPECT_EQ(At(5, 5), lodge);
    EXPECT_FALSE(lodge->IsBeingReplaced());
}

TEST_F(PlayerImprovementsTest, ThePlacementSoundLeavesTheGameGeneratorAlone)
{
    // The same build by a player of another machine draws what the game
    // draws (the new improvement's own value); the local one may add no draw.
    CImprovementBuildInfo rivals = Request("Lodge", 6, 6);
    rivals.Owner = 1;
    platform::CrtSrand(77);
    ASSERT_EQ(m_World->GetPlayer(1)->BuildWildImprovement(rivals), 1);
    const int expected = platform::CrtRand();
    EXPECT_TRUE(m_Presentation.m_Presentation.m_Calls.empty());
    platform::CrtSrand(77);
    ASSERT_EQ(Local().BuildWildImprovement(Request("Lodge", 3, 3)), 1);
    EXPECT_EQ(platform::CrtRand(), expected);
    size_t sounds = 0;
    for (const std::string& call : m_Presentation.m_Presentation.m_Calls) {
        if (call.rfind("PlaySound PlaceBuilding_", 0) == 0) {
            ++sounds;
            const char number = call[std::string("PlaySound PlaceBuilding_").size()];
            EXPECT_TRUE(number >= '1' && number <= '3') << call;
        }
    }
    EXPECT_EQ(sounds, 1u);
}

TEST_F(PlayerImprovementsTest, ListsTakeObjectsOnceWhereTheyMust)
{
    ASSERT_EQ(Local().BuildWildImprovement(Request("Lodge", 1, 1)), 1);
    CImprovement* lodge = At(1, 1);
    ASSERT_NE(lodge, nullptr);
    // A finished improvement is filed once however often it is added.
    Local().AddImprovement(lodge);
    EXPECT_EQ(Local().GetNumImprovements(), 1u);
    EXPECT_EQ(Local().GetNumSecondaryImprovements(), 0u);
    std::vector<CImprovement*> outposts;
    Local().CollectOutposts(outposts);
    EXPECT_EQ(outposts.size(), 1u);
    std::vector<CImprovement*> outside;
    Local().CollectImprovementsOutsideCities(outside);
    EXPECT_EQ(outside.size(), 1u);

    // Without unique a city is appended again.
    SmartPtr<CCity> city(new CCity(4));
    EXPECT_EQ(Local().AddCity(city.Get(), 1), 1);
    EXPECT_EQ(Local().AddCity(city.Get(), 1), 0);
    EXPECT_EQ(Local().AddCity(city.Get(), 0), 1);
    EXPECT_EQ(Local().GetNumCities(), 2u);
    EXPECT_TRUE(Local().HasSeenFirstTimeEvent("FirstCity"));

    // The known-object count is the caller's list afterwards.
    EXPECT_EQ(Local().AddKnownObject(lodge), 1);
    CPlayer::ObjectList known = {lodge};
    lodge->AddRef();
    EXPECT_EQ(Local().CollectKnownObjects(0, known), 2);
    EXPECT_EQ(Local().CollectKnownObjects(lodge->GetKind() + 1, known), 2);
    for (std::vector<CImprovement*>* list : {&outposts, &outside}) {
        for (CImprovement* improvement : *list) {
            improvement->Release();
        }
    }
    for (CBasicGameObject* object : known) {
        object->Release();
    }
    Local().RemoveCity(city.Get());
    Local().RemoveCity(city.Get());
}

TEST_F(PlayerImprovementsTest, UnitCollectorsLeaveArmyMembersOut)
{
    UnitPtr<CUnit> leader(new CUnit(nullptr, nullptr, nullptr));
    UnitPtr<CUnit> member(new CUnit(nullptr, nullptr, nullptr));
    member->SetArmy(leader.get());
    Local().AddUnit(leader.get());
    Local().AddUnit(member.get());
    std::vector<CUnit*> outside;
    EXPECT_EQ(Local().CollectUnitsNotInArmy(outside), 1);
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0], leader.get());
    outside[0]->Release();
    EXPECT_EQ(Local().FindUnit([&](CUnit* unit) { return unit == member.get(); }), member.get());
    EXPECT_EQ(Local().FindUnit([](CUnit*) { return false; }), nullptr);
    member->SetArmy(nullptr);
    Local().RemoveUnit(member.get());
    Local().RemoveUnit(leader.get());
}

TEST_F(PlayerImprovementsTest, RefusalTextsComeFromTheTablesThroughTheCheckedFormatter)
{
    CTestTextTables tables;
    tables.Set("MainGameWnd", "ResourceHoardBuild", "Build:\\n");
    tables.Set("MainGameWnd", "ResourceHoardCannotBuild", "Cannot build.\\n");
    tables.Set("MainGameWnd", "ResourceHoardRequiresResource", "Needs:\\n");
    // A table text whose conversions do not fit its arguments.
    tables.Set("Warnings", "CityBuildNotEnoughResource", "%d more %s");
    SmartPtr<CImprovementType> mine = Type("IronMine");

    SetGold(10.0f);
    std::string text;
    EXPECT_EQ(Local().CheckResourceHoardBuild(mine.Get(), &text), 0);
    EXPECT_EQ(text, "Cannot build.\nNeeds:\n20 Gold");
    SetGold(30.0f);
    text.clear();
    EXPECT_EQ(Local().CheckResourceHoardBuild(mine.Get(), &text), 1);
    EXPECT_EQ(text, "Build:\nIron Mine: 20 Gold");

    CTestLog log;
    EXPECT_EQ(Local().CheckCityHubCost(&text), 0);
    EXPECT_EQ(text, "Not enough 100 Gold");
    EXPECT_NE(log.Read().find("ERROR: city hub cost warning"), std::string::npos) << log.Read();
    SetGold(100.0f);
    EXPECT_EQ(Local().CheckCityHubCost(nullptr), 1);
}

// The world's "BuildWildImprovement" map modifier builds for the caster's
// owner on the tile, or says it could not.
TEST_F(PlayerImprovementsTest, AMapModifierBuildsAWildImprovementForTheCastersOwner)
{
    SetGold(100.0f);
    UnitPtr<CUnit> caster(new CUnit(nullptr, nullptr, nullptr));
    caster->SetObjectID(60);
    caster->SetOwner(LOCAL);
    const struct
    {
        const char* type;
        bool withCaster;
        bool built;
    } cases[] = {{"Lodge", false, false}, {"IronMine", true, false}, {"Lodge", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.withCaster ? " cast" : ""));
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Map");
        modifier->SetField("Attribute", "BuildWildImprovement");
        modifier->SetField("StrVal", c.type);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (c.withCaster) {
            instance->SetActingUnit(caster.get());
        }
        CTestLog log;
        m_World->ApplyGameModifier_Map(instance.Get(), 4, 4, 0);
        EXPECT_EQ(log.Count("WARNING: Map modifier \"BuildWildImprovement\" failed to place an improvement"),
                  c.built ? 0u : 1u);
        EXPECT_EQ(At(4, 4) != nullptr, c.built);
    }
    EXPECT_EQ(At(4, 4)->GetOwner(), LOCAL);
    EXPECT_TRUE(At(4, 4)->IsOutpost());
}
