/*
 * Exercises resource hoards and shards in a live 8 x 8 world: creation, drawing, visibility,
 * player actions, events, map records and saved games. The fixture loads its own resource types,
 * puts a sector mapper over a land grid and records scene calls as text, so drawing is checked by
 * searching those calls after ApplyGraphicState. Hoards are made through the world, which keeps
 * them; the tests mostly work with borrowed pointers. An improvement built over a hoard covers it
 * and takes it off the sector mapper, and the save tests check that this link is restored after
 * loading.
 */
#include "game/Game/ResourceHoard.h"
#include "game/Game/ResourceHoardFunctors.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/engine/TerritoryTestSupport.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/ScopedEffectManager.h"
#include "tests/game/World/WorldTestSupport.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/HoardEventRecords.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldListenerHoards.h"
#include "game/Map/MapFileRecords.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/HoardSaveRecords.h"
#include "game/World/WorldMapImage.h"
#include "game/World/WorldSaveSections.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// These must equal the indices AddPlayer returns, which SetUp asserts.
constexpr int32_t LOCAL = 0;
constexpr int32_t RIVAL = 1;

// The types differ where the tests need it. IronOre needs unlocking, has four designs and imposes
// an environment; Horses needs no unlocking and names neither a design nor an environment; the
// fire shard is flagged as needing an unlock but is expected to show without one.
const char* const RESOURCE_XML = R"(<ResourceTypes>
<ResourceType InternalName="Resource_IronOre"><Type>IronOre</Type><DisplayName>Iron Ore</DisplayName>
  <NeedsToBeUnlocked>1</NeedsToBeUnlocked><ClothIcon>Cloth_IronOre.png</ClothIcon>
  <TileDesign>Ore_A</TileDesign><TileDesign>Ore_B</TileDesign><TileDesign>Ore_C</TileDesign>
  <TileDesign>Ore_D</TileDesign><OnSelectSFX>SFX_Ore</OnSelectSFX>
  <EnvironmentType>DeadEnvironment</EnvironmentType><EnvironmentSpreadIntensity>0.5</EnvironmentSpreadIntensity>
  <EnvironmentSpreadRadius>2</EnvironmentSpreadRadius></ResourceType>
<ResourceType InternalName="Resource_Horses"><Type>Horses</Type><NeedsToBeUnlocked>0</NeedsToBeUnlocked>
  <ClothIcon>Cloth_Horses.png</ClothIcon></ResourceType>
<ResourceShardType InternalName="ShardType_Fire"><Type>FireShard</Type><NeedsToBeUnlocked>1</NeedsToBeUnlocked>
  <TileDesign>Shard_Fire_Tile</TileDesign></ResourceShardType>
</ResourceTypes>)";

// A live world on an 8 x 8 land map with its sector mapper, the hoard
// factory, the resource types above, a local and a rival player and a
// recording scene sink.
class ResourceHoardTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The factory is process-wide state, so the one found here is kept and TearDown puts it
        // back for later tests.
        m_PreviousFactory = GetDataDefFactory();
        RegisterDataDefTypes();
        // Definitions left by an earlier test would shift the type indices; IronOre is expected at
        // index 0.
        ResetDefinitions();
        InstallGameDefinitionSeams();
        ASSERT_EQ(GenericLoadXMLBuffer(RESOURCE_XML, std::strlen(RESOURCE_XML), "hoards.xml", nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        for (const char* design : {"Ore_A", "Ore_B", "Ore_C", "Ore_D", "Shard_Fire_Tile"}) {
            m_Designs.Add(design);
        }
        // After the definitions were reset: the grid's terrain types are
        // definitions too.
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(std::vector<std::string>(8, "LLLLLLLL"));
        // This reference is for the world's MapData. The tests that clear the world set MapData
        // and take the reference again.
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        // Tiles are 100 units wide, which the matrix test counts on, and 4 x 2 matches the grid's
        // 8 tiles a side.
        m_Mapper = CreateWorldSectorMapper(100, 4, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        // The tests start with the local player owning all the land; those about ownership hand it
        // to the rival and back.
        ClaimWholeGrid(*m_Mapper->GetTerritoryGrid(), LOCAL);
        RegisterResourceHoardFactory();
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), LOCAL);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), RIVAL);
        m_World->LocalPlayerIndex = LOCAL;
        // The flag is static and would otherwise carry over from a test that raised it.
        CResourceHoard::SetDisplayOptionChanged(0);
    }

    void TearDown() override
    {
        // The order follows who uses whom. The world and its objects go first, while the mapper,
        // the grid and the definitions they refer to still exist; the grid goes before the
        // definitions because its terrain types are among them. The factory is restored last.
        m_World->Clear();
        DestroyAllGameObjects();
        ResetGameObjectFactories();
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
        m_Grid.reset();
        UninstallGameDefinitionSeams();
        ResetDefinitions();
        SetDataDefFactory(m_PreviousFactory);
    }

    static void ResetDefinitions()
    {
        UnloadAllDefinitions();
        // This list gets a destroy pass of its own, and the check covers a definition set in which
        // it is absent.
        if (IDataDefTypeList* wildlands = GetDataDefTypeListByTag("WildlandsType")) {
            wildlands->DestroyPass();
        }
        ReleaseGlobalDefs();
        SetDataDefCreationCounters({});
    }

    // The world's new hoard (or shard); the world keeps it, the caller's
    // reference is dropped.
    CResourceHoard* Hoard(const char* typeName, int32_t x, int32_t y, int32_t facing = 0, int32_t id = -1)
    {
        SmartPtr<CResourceType> type;
        // The lookup returns a counted reference, and Attach takes it over without adding another.
        type.Attach(FindResourceTypeTimed(typeName));
        // An id of -1 takes the next number from the world's counter.
        CResourceHoard* hoard = m_World->CreateResourceHoard(nullptr, x, y, type.Get(), facing, id);
        if (hoard != nullptr) {
            // After this the pointer is borrowed: it is good as long as the world or somebody else
            // holds the hoard.
            hoard->Release();
        }
        return hoard;
    }
    CResourceHoard* Shard(int32_t x, int32_t y)
    {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceShardType("ShardType_Fire"));
        CResourceHoard* shard = m_World->CreateShard(nullptr, x, y, type.Get(), 9, -1);
        if (shard != nullptr) {
            shard->Release();
        }
        return shard;
    }
    CPlayer* Local() const { return m_World->GetPlayer(LOCAL); }
    void Unlock(const char* typeName)
    {
        Local()->UnlockResource(FindResourceTypeTimed(typeName), 1);
    }
    // A radius of 1.5 takes in the tile and its neighbours. The id 77 is what a test passes to
    // remove this sight source again.
    void See(int32_t x, int32_t y) { m_Mapper->GetVisibilityGrid()->AddSightSource(x, y, 1.5f, LOCAL, 77); }

    CScopedTileDesigns m_Designs;
    std::unique_ptr<CTestGrid> m_Grid;
    // Not owned through this pointer; TearDown ends the mapper with DestroyWorldSectorMapper.
    COrvaneSectorMapper* m_Mapper = nullptr;
    CScopedRecordingSceneSink m_Scene;
    DataDefFactoryFn m_PreviousFactory = nullptr;
};

// An improvement type "Mine" serving IronOre, registered for the test.
struct SMineType
{
    SMineType()
    {
        CImprovementType* type = FindOrCreateImprovementType("Mine");
        type->SetField("RequiresResource", "1");
        type->SetField("SupportedResourceType", "IronOre");
        // Drops the reference the lookup returned; the type stays registered until the destructor
        // runs.
        type->Release();
    }
    ~SMineType() { DestroyImprovementTypes(); }
};
} // namespace

TEST_F(ResourceHoardTest, CreationCountsIdsNamesFacingAndInfluence)
{
    CResourceHoard* first = Hoard("Resource_IronOre", 2, 2, 3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetKind(), GAME_OBJECT_KIND_RESOURCE_HOARD);
    // The default name is built from the id, and the first hoard of a fresh world gets 0.
    EXPECT_EQ(first->GetName(), "ResourceHoard 0");
    EXPECT_EQ(first->GetFacing(), 3);
    EXPECT_EQ(first->GetTileX(), 2);
    EXPECT_EQ(first->GetTileY(), 2);
    EXPECT_TRUE(first->IsRegistered());
    // Strength 0.5 and radius 2 are the spread values given for IronOre in the XML.
    EXPECT_FLOAT_EQ(first->GetInfluenceStrength(), 0.5f);
    EXPECT_EQ(first->GetInfluenceRadius(), 2);
    EXPECT_EQ(first->GetInfluenceSource(), 1) << "DeadEnvironment";
    EXPECT_EQ(first->GetResourceTypeName(), "Resource_IronOre");

    // An explicit id is used; the counter still rises by exactly one.
    CResourceHoard* explicitId = Hoard("Resource_Horses", 4, 4, 8, 5);
    ASSERT_NE(explicitId, nullptr);
    EXPECT_EQ(explicitId->GetObjectID(), 5);
    // Two hoards were made, so the counter is 2; the explicit id 5 does not pull it up to 6.
    EXPECT_EQ(m_World->NextResourceHoardID, 2);
    EXPECT_EQ(explicitId->GetFacing() % 2, 0) << "an open facing is one of 0, 2, 4, 6";
    EXPECT_EQ(explicitId->GetInfluenceSource(), -1) << "no environment named: none imposed";

    CResourceHoard* shard = Shard(6, 1);
    ASSERT_NE(shard, nullptr);
    EXPECT_EQ(shard->GetKind(), GAME_OBJECT_KIND_ORVANE_SHARD);
    EXPECT_EQ(shard->IsShard(), 1);
    // Shards are listed and numbered apart from hoards: this one leaves the hoard count at 2.
    EXPECT_EQ(m_World->GetNumShards(), 1);
    EXPECT_EQ(m_World->GetNumResourceHoards(), 2);
    EXPECT_EQ(m_World->NextShardID, 1);

    // Without a type nothing is made and no counter moves.
    EXPECT_EQ(m_World->CreateResourceHoard(nullptr, 1, 1, nullptr, 0, -1), nullptr);
    EXPECT_EQ(m_World->CreateShard(nullptr, 1, 1, nullptr, 0, -1), nullptr);
    EXPECT_EQ(m_World->NextResourceHoardID, 2);
    EXPECT_EQ(m_World->NextShardID, 1);

    // One deposit a tile: a new hoard takes the place of the old.
    CResourceHoard* replacement = Hoard("Resource_Horses", 2, 2);
    ASSERT_NE(replacement, nullptr);
    // The replaced hoard is marked as destroyed, and the lookup by tile must now give the new one.
    EXPECT_TRUE(first->IsDestroyed());
    SmartPtr<CResourceHoard> found;
    found.Attach(m_World->FindResourceHoardAtTile(2, 2, false));
    EXPECT_EQ(found.Get(), replacement);
}

TEST_F(ResourceHoardTest, QueriesAnswerNeutrallyWithoutAType)
{
    // A hoard on the stack with neither world nor type, so each query below has to cope with the
    // missing type by itself.
    CResourceHoard bare(nullptr, GAME_OBJECT_KIND_RESOURCE_HOARD);
    EXPECT_EQ(bare.GetResourceTypeIndex(), -1);
    EXPECT_EQ(bare.GetResourceInternalName(), nullptr);
    EXPECT_EQ(bare.GetResourceName(), nullptr);
    EXPECT_FALSE(bare.IsResourceKind("IronOre"));
    EXPECT_EQ(bare.IsShard(), 0);
    EXPECT_EQ(bare.GetResourceDisplayName(), "");
    EXPECT_EQ(bare.GetMedallionImage(), "");
    EXPECT_EQ(bare.PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 0);

    CResourceHoard* ore = Hoard("Resource_IronOre", 1, 1);
    ASSERT_NE(ore, nullptr);
    EXPECT_TRUE(ore->IsResourceKind("IronOre"));
    EXPECT_FALSE(ore->IsResourceKind("ironore")) << "the kind compares with case";
    EXPECT_STREQ(ore->GetResourceName(), "IronOre");
    EXPECT_EQ(ore->GetResourceDisplayName(), "Iron Ore");
    // IronOre is the first type in the XML, hence index 0, while a hoard without a type answers
    // -1.
    EXPECT_EQ(ore->GetResourceTypeIndex(), 0);
}

TEST_F(ResourceHoardTest, AHoardNeedingUnlockStaysUndrawnUntilUnlockedWhileAShardAlwaysShows)
{
    CResourceHoard* ore = Hoard("Resource_IronOre", 1, 1);
    CResourceHoard* shard = Shard(5, 5);
    ASSERT_NE(ore, nullptr);
    ASSERT_NE(shard, nullptr);
    EXPECT_FALSE(ore->IsShownToLocalPlayer());
    EXPECT_TRUE(shard->IsShownToLocalPlayer());

    ore->ApplyGraphicState(nullptr);
    shard->ApplyGraphicState(nullptr);
    // Hoards and shards count their ids separately, so both nodes may carry the number 0. The
    // design name after the bar tells them apart in the recorded calls.
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN ResHoardNode0|Ore_").size(), 0u);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN ResHoardNode" +
                                               std::to_string(shard->GetObjectID()) + "|Shard_Fire_Tile")
                  .size(),
              1u);
    SmartPtr<CSceneNode> graphic;
    // GetGraphic gives a counted reference, which the smart pointer takes over; here there is no
    // graphic yet.
    graphic.Attach(ore->GetGraphic());
    EXPECT_EQ(graphic.Get(), nullptr);

    Unlock("Resource_IronOre");
    EXPECT_TRUE(ore->IsShownToLocalPlayer());
    // The first pass drew nothing for the locked hoard, so a rebuild is requested before the
    // graphic state is applied again.
    ore->RequestRebuild(true);
    ore->ApplyGraphicState(nullptr);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN ResHoardNode0|Ore_").size(), 1u);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("ClothIcon Cloth_IronOre.png|1,1|90,90|FFFFFFFF").size(), 1u);

    // Without a local player every hoard shows.
    m_World->LocalPlayerIndex = -1;
    CResourceHoard* horses = Hoard("Resource_Horses", 3, 3);
    EXPECT_TRUE(horses->IsShownToLocalPlayer());
}

TEST_F(ResourceHoardTest, HiddenUntilExploredAndSeen)
{
    CResourceHoard* ore = Hoard("Resource_IronOre", 6, 6);
    ASSERT_NE(ore, nullptr);
    // UpdateHidden works out the state from the map and returns it; no sight source has reached
    // the tile yet.
    EXPECT_TRUE(ore->UpdateHidden());
    ore->SetHidden(false);
    EXPECT_TRUE(ore->IsHidden()) << "the argument is not used: an unexplored tile hides the hoard";

    See(6, 6);
    EXPECT_FALSE(ore->UpdateHidden());
    ore->SetHidden(true);
    EXPECT_FALSE(ore->IsHidden()) << "explored: shown whatever the argument";

    // Explored but out of sight: hidden again for UpdateHidden, not for SetHidden.
    m_Mapper->GetVisibilityGrid()->RemoveSightSourceById(LOCAL, 77);
    EXPECT_TRUE(ore->UpdateHidden());
    ore->SetHidden(true);
    EXPECT_FALSE(ore->IsHidden());
}

TEST_F(ResourceHoardTest, TheHudMarkerChangesTextureOnlyWhenTheLockChanges)
{
    Unlock("Resource_IronOre");
    CResourceHoard* ore = Hoard("Resource_IronOre", 2, 3);
    ASSERT_NE(ore, nullptr);
    See(2, 3);
    // SetHidden reads the explored state that See has just set; before that the hoard would count
    // as hidden.
    ore->SetHidden(false);
    ore->ApplyGraphicState(nullptr);
    EXPECT_TRUE(ore->IsLockedForLocalPlayer()) << "no improvement type serves IronOre";
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create HUD_MARKER ResHoardHUD0|HUD_Lock_01.png").size(), 1u);
    ASSERT_NE(ore->PeekHudIcon(), nullptr);
    EXPECT_EQ(ore->IsHudIconLocked(), 1);
    EXPECT_FALSE(ore->PeekHudIcon()->IsHidden()) << "shown without an option table";

    // A display option change refreshes the marker: the same lock, no new texture.
    CResourceHoard::SetDisplayOptionChanged(1);
    ore->ApplyGraphicState(nullptr);
    EXPECT_TRUE(m_Scene.m_Sink.CallsStartingWith("Texture ResHoardHUD0|").empty());

    {
        // The block limits the life of the Mine type. While it is registered something serves
        // IronOre, so the lock goes and the marker needs its other texture.
        SMineType mine;
        EXPECT_FALSE(ore->IsLockedForLocalPlayer());
        ore->ApplyGraphicState(nullptr);
        EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Texture ResHoardHUD0|HUD_Resource_01.png").size(), 1u);
        EXPECT_EQ(ore->IsHudIconLocked(), 0);
        // A second pass with the flag still raised finds the same lock state, so the count of
        // texture calls stays at 1.
        ore->ApplyGraphicState(nullptr);
        EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Texture ResHoardHUD0|").size(), 1u);
    }
    // Lowered again because the flag is shared by all hoards, not kept in this one.
    CResourceHoard::SetDisplayOptionChanged(0);

    // The marker goes with the graphic, and the cloth icon with it.
    m_Scene.m_Sink.m_Calls.clear();
    ore->RequestRemoveGraphic(true);
    ore->ApplyGraphicState(nullptr);
    EXPECT_EQ(ore->PeekHudIcon(), nullptr);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Release ResHoardHUD0").size(), 1u);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("RemoveClothIcon Cloth_IronOre.png|2,3").size(), 1u);
}

TEST_F(ResourceHoardTest, TheDesignIsPickedOnceAndKeptThroughRebuilds)
{
    Unlock("Resource_IronOre");
    CResourceHoard* ore = Hoard("Resource_IronOre", 4, 1);
    ASSERT_NE(ore, nullptr);
    // Which of the four designs is taken is left open; the test fixes the prefix and then holds
    // the hoard to its first choice.
    const std::string design = ore->GetTileDesignName();
    EXPECT_EQ(design.compare(0, 4, "Ore_"), 0);
    // With four designs, a fresh choice at each rebuild would hardly give the same one twelve
    // times running.
    for (int i = 0; i < 12; ++i) {
        ore->RequestRebuild(true);
        ore->ApplyGraphicState(nullptr);
    }
    const std::vector<std::string> made = m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN ResHoardNode0|");
    ASSERT_EQ(made.size(), 12u);
    for (const std::string& call : made) {
        EXPECT_EQ(call, "Create TILE_DESIGN ResHoardNode0|" + design + "||1");
    }
    // The twelve designs were made one after another, so a node that was not released on a rebuild
    // would show up in this count.
    EXPECT_EQ(m_Scene.m_Sink.GetLiveNodeCount(), 2) << "one tile design and one HUD marker, none leaked";

    // The matrix: the tile's centre, the height on the second axis.
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(ore->GetGraphic());
    ASSERT_NE(graphic.Get(), nullptr);
    // The cast relies on the recording sink, which makes its nodes as CSinkTestNode.
    const auto* node = static_cast<const CSinkTestNode*>(graphic.Get());
    // Tile (4, 1) at 100 units a tile has its centre at 4 x 100 + 50 = 450 and 1 x 100 + 50 = 150.
    // Elements 12 and 14 hold these two, with the height between them at 13.
    EXPECT_FLOAT_EQ(node->m_Matrix[12], 450.0f);
    EXPECT_FLOAT_EQ(node->m_Matrix[14], 150.0f);
}

// On the game's effect manager: each rebuild ends the effects the design
// started before and starts them once again; the hoard's end ends them.
TEST_F(ResourceHoardTest, ARebuildLeavesOneSetOfTheDesignsEffectsAndTheEndNone)
{
    // Registers the four designs again, this time with two effects each, so the expected count is
    // the same whichever design is picked.
    CScopedTileDesigns designs;
    for (const char* design : {"Ore_A", "Ore_B", "Ore_C", "Ore_D"}) {
        designs.Add(design, {"Hoard_Sparkle", "Hoard_Dust"});
    }
    CScopedEffectManager effects({"Hoard_Sparkle", "Hoard_Dust"});
    Unlock("Resource_IronOre");
    See(4, 1);
    CResourceHoard* ore = Hoard("Resource_IronOre", 4, 1);
    ASSERT_NE(ore, nullptr);
    for (int rebuild = 0; rebuild < 4; ++rebuild) {
        ore->RequestRebuild(true);
        ore->ApplyGraphicState(nullptr);
        // The manager needs a step to take in the effects that were ended and started by the
        // rebuild.
        effects.Step();
    }
    // If the old effects were left running, four rebuilds with two effects each would add up to 8.
    EXPECT_EQ(effects.Sequences(), 2u);
    EXPECT_EQ(effects.Instances(), 2u);
    ore->SetDestroyed(true, true);
    effects.Step();
    EXPECT_EQ(effects.Sequences(), 0u);
    EXPECT_EQ(effects.Instances(), 0u);
}

TEST_F(ResourceHoardTest, ACoveredHoardLeavesTheMapAndDrawsNothing)
{
    Unlock("Resource_IronOre");
    CResourceHoard* ore = Hoard("Resource_IronOre", 3, 3);
    ASSERT_NE(ore, nullptr);
    See(3, 3);
    ore->SetHidden(false);
    ore->ApplyGraphicState(nullptr);
    ASSERT_NE(ore->PeekHudIcon(), nullptr);
    m_Scene.m_Sink.m_Calls.clear();
    // Covering acts at once: the hoard is off the mapper, its marker hidden and its cloth icon
    // gone before any further ApplyGraphicState.
    ore->SetCoveredByImprovement(1);
    EXPECT_FALSE(ore->IsRegistered());
    EXPECT_TRUE(ore->PeekHudIcon()->IsHidden()) << "the marker goes with the graphic";
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("RemoveClothIcon Cloth_IronOre.png|3,3").size(), 1u);
    m_Scene.m_Sink.m_Calls.clear();
    // Even an explicit rebuild must not draw a covered hoard.
    ore->RequestRebuild(true);
    ore->ApplyGraphicState(nullptr);
    EXPECT_TRUE(m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN").empty());
    // Uncovering registers the hoard at once; the design is made by the rebuild that follows.
    ore->SetCoveredByImprovement(0);
    EXPECT_TRUE(ore->IsRegistered());
    ore->RequestRebuild(true);
    ore->ApplyGraphicState(nullptr);
    EXPECT_EQ(m_Scene.m_Sink.CallsStartingWith("Create TILE_DESIGN").size(), 1u);
}

TEST_F(ResourceHoardTest, ActionsLoreRazeThroughAnEventAndBuildRefusals)
{
    CResourceHoard* ore = Hoard("Resource_IronOre", 2, 5);
    ASSERT_NE(ore, nullptr);
    // The lore book is open to any player, so the rival gets 1 although the land is not his. An
    // action number the hoard does not know gives 0.
    EXPECT_EQ(ore->PerformAction(CResourceHoard::ACTION_LORE_BOOK, RIVAL), 1);
    EXPECT_EQ(ore->PerformAction(7, LOCAL), 0);

    // A player who does not own the tile razes nothing.
    ClaimWholeGrid(*m_Mapper->GetTerritoryGrid(), RIVAL);
    EXPECT_EQ(ore->PerformAction(CResourceHoard::ACTION_RAZE, LOCAL), 0);
    EXPECT_FALSE(ore->IsDestroyed());
    // No harvest building on another's land, nor without an improvement type.
    EXPECT_EQ(ore->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 0);
    ClaimWholeGrid(*m_Mapper->GetTerritoryGrid(), LOCAL);
    // The land is the local player's again, but no improvement type serves IronOre, which is the
    // second reason for a refusal.
    EXPECT_EQ(ore->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 0);

    // The raze the event carries: only the owner's takes the hoard away.
    CEventData_RazeResourceHoard* byRival = new CEventData_RazeResourceHoard(2, 5, RIVAL);
    CEvent rivalRaze(CEventData_RazeResourceHoard::EVENT_NAME, byRival);
    // The owner is checked again when the event is applied, since the record carries a player
    // index of its own that need not match the tile.
    EXPECT_EQ(ApplyRazeResourceHoard(*m_World, rivalRaze), 0);
    EXPECT_FALSE(ore->IsDestroyed());
    delete byRival;
    CEventData_RazeResourceHoard* byOwner = new CEventData_RazeResourceHoard(2, 5, LOCAL);
    CEvent ownerRaze(CEventData_RazeResourceHoard::EVENT_NAME, byOwner);
    EXPECT_EQ(ApplyRazeResourceHoard(*m_World, ownerRaze), 1);
    EXPECT_TRUE(ore->IsDestroyed());
    EXPECT_FALSE(ore->IsRegistered());
    delete byOwner;
    SmartPtr<CResourceHoard> gone;
    gone.Attach(m_World->FindResourceHoardAtTile(2, 5, false));
    EXPECT_EQ(gone.Get(), nullptr);
}

// The harvest building is paid for and travels as the wild-improvement
// event; the owner's list takes it, so the saved game keeps it. Two builds
// asked in one turn are each checked again where the cost is paid.
TEST_F(ResourceHoardTest, TheHarvestBuildingIsPaidForThroughTheBuildEvent)
{
    // The cost is written as a negative modifier: -30 means that 30 Gold is taken from the
    // builder.
    const char* mineXml = "<ImprovementTypes><ImprovementType InternalName='Improvement_OreMine'>"
                          "<RequiresResource>1</RequiresResource><SupportedResourceType>IronOre"
                          "</SupportedResourceType><LaborToBuild>-1</LaborToBuild><GameModifier>"
                          "<ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute>"
                          "<Value>-30</Value></GameModifier></ImprovementType></ImprovementTypes>";
    const char* goldXml = "<ResourceTypes><ResourceType InternalName='Gold'><Type>Gold</Type><Global>true</Global>"
                          "<Stored>true</Stored></ResourceType>"
                          "</ResourceTypes>";
    ASSERT_EQ(GenericLoadXMLBuffer(mineXml, std::strlen(mineXml), "mine.xml", nullptr, nullptr, 0), S_OK);
    // The fixture's types contain no Gold, so it is loaded here before the final pass over the
    // definitions.
    ASSERT_EQ(GenericLoadXMLBuffer(goldXml, std::strlen(goldXml), "gold.xml", nullptr, nullptr, 0), S_OK);
    FinishLoadingAllDefinitions();
    GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
    // The listener is what applies the build event; without it the queue would be processed and
    // nothing built.
    ASSERT_EQ(m_World->CreateWorldListener(), 1);
    CResourceHoard* first = Hoard("Resource_IronOre", 3, 3);
    CResourceHoard* second = Hoard("Resource_IronOre", 5, 5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CPlayer* owner = Local();

    EXPECT_EQ(first->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 0) << "no gold, no build";
    // A build the player cannot pay for is refused before an event is posted.
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), 0u);

    // 40 Gold pays for one mine of 30 but not for two. Both requests are accepted because nothing
    // is deducted until the events are applied.
    owner->SetResourceAmount("Gold", 40.0f, 1);
    EXPECT_EQ(first->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 1);
    EXPECT_EQ(second->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 1);
    SmartPtr<CBasicGameObject> standing;
    standing.Attach(m_World->GetImprovementAtTile(3, 3));
    EXPECT_EQ(standing.Get(), nullptr) << "built when the event is applied";
    // The first event finds 40 and leaves 40 - 30 = 10. The second is checked against those 10 and
    // builds nothing.
    GetGameEventCenter()->ProcessQueue();

    // An improvement may be kept in either of the player's two lists, so the sum is compared.
    EXPECT_EQ(owner->GetNumImprovements() + owner->GetNumSecondaryImprovements(), 1u);
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), 10.0f);
    standing.Attach(m_World->GetImprovementAtTile(3, 3));
    ASSERT_NE(standing.Get(), nullptr);
    EXPECT_EQ(dynamic_cast<CImprovement*>(standing.Get())->PeekResourceHoard(), first);
    standing.Attach(m_World->GetImprovementAtTile(5, 5));
    EXPECT_EQ(standing.Get(), nullptr) << "the second could no longer be paid";
    // With 10 Gold left, the request itself is now refused.
    EXPECT_EQ(second->PerformAction(CResourceHoard::ACTION_BUILD_IMPROVEMENT, LOCAL), 0);
}

TEST_F(ResourceHoardTest, TheSpawnEventMakesTheHoardAndKeepsItForTheOtherMachines)
{
    // The record gives a name, a tile and a type; the name must win over the default one built
    // from the id.
    CEventData_SpawnResourceHoard* record =
        new CEventData_SpawnResourceHoard("Wild Herd", 4, 6, "Resource_Horses", 0, "", 0, 1);
    CEvent event(CEventData_SpawnResourceHoard::EVENT_NAME, record);
    EXPECT_EQ(ApplySpawnResourceHoard(*m_World, event), 1);
    SmartPtr<CResourceHoard> made;
    made.Attach(m_World->FindResourceHoardAtTile(4, 6, false));
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_EQ(made->GetName(), "Wild Herd");
    // Applying the event stores the finished hoard in the record, so the same record can be sent
    // on.
    EXPECT_TRUE(record->GetHoard().IsPresent()) << "the record now travels as the archive";
    // Applied again (the record read back), nothing is made twice.
    EXPECT_EQ(ApplySpawnResourceHoard(*m_World, event), 1);
    // Still one hoard: the second run recognises what the record holds and reports success without
    // adding to the world.
    EXPECT_EQ(m_World->GetNumResourceHoards(), 1);
    delete record;

    CTestLog log;
    // A type name that matches no definition makes nothing, returns 0 and leaves one warning.
    CEventData_SpawnResourceHoard* unknown = new CEventData_SpawnResourceHoard("", 1, 1, "Resource_Gems", 0, "", 0, 0);
    CEvent unknownEvent(CEventData_SpawnResourceHoard::EVENT_NAME, unknown);
    EXPECT_EQ(ApplySpawnResourceHoard(*m_World, unknownEvent), 0);
    EXPECT_EQ(log.Count("WARNING: Event_SpawnResourceHoard: no resource type 'Resource_Gems'"), 1u);
    delete unknown;
}

TEST_F(ResourceHoardTest, PlacedNearATileOnFreeLandOnly)
{
    // The four strings repaint the upper four rows; the rows below keep their land but are out of
    // reach. The centre (3, 2) is land as well, yet it is not used for the deposit.
    m_Grid->Paint({"WWWWWWWW", "WWWWWWWW", "WWWLWWWW", "WWWLLWWW"});
    // The only free land tiles within reach of (3, 2) are (3, 3) and (4, 3).
    Hoard("Resource_Horses", 3, 3);
    m_World->PlaceResourceNearTile(3, 2, "Resource_IronOre", 1);
    SmartPtr<CResourceHoard> placed;
    placed.Attach(m_World->FindResourceHoardAtTile(4, 3, false));
    ASSERT_NE(placed.Get(), nullptr);
    EXPECT_EQ(placed->GetResourceTypeName(), "Resource_IronOre");

    CTestLog log;
    m_World->PlaceResourceNearTile(3, 2, "Resource_IronOre", 1);
    // The horses and the one placed deposit make 2; a call that finds no free tile changes
    // nothing.
    EXPECT_EQ(m_World->GetNumResourceHoards(), 2) << "no free land tile left";
    m_World->PlaceResourceNearTile(3, 2, "Resource_Gems", 1);
    EXPECT_EQ(log.Count("WARNING: CWorld::PlaceResourceNearTile: no resource type 'Resource_Gems'"), 1u);
}

TEST_F(ResourceHoardTest, SectionsRoundTripAndRelinkTheImprovementsHoard)
{
    Unlock("Resource_IronOre");
    CResourceHoard* ore = Hoard("Resource_IronOre", 1, 2, 4);
    CResourceHoard* horses = Hoard("Resource_Horses", 5, 5, 6);
    CResourceHoard* shard = Shard(7, 0);
    CResourceHoard* razed = Hoard("Resource_Horses", 6, 6);
    ASSERT_TRUE(ore != nullptr && horses != nullptr && shard != nullptr && razed != nullptr);
    // Two states that must survive or vanish: the covered hoard is saved with its flag, the
    // destroyed one is left out. Of three hoards made, two come back.
    ore->SetCoveredByImprovement(1);
    razed->SetDestroyed(true, true);
    const std::string design = ore->GetTileDesignName();

    // The last argument is 1 for an archive that is written and 0 for one that is read.
    CSaveArchive out("hoards", 300, CSaveArchive::NO_BUILD_NUMBER, 1);
    // The sections have no fixed place in the archive, so the loop below has to read them in this
    // same order.
    ASSERT_EQ(SaveShardSection(*m_World, &out), 1);
    ASSERT_EQ(SaveResourceHoardSection(*m_World, &out), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> saved(bytes, bytes + length);

    // Clearing the world lets its map go too, so MapData and its reference are set up again before
    // loading.
    m_World->Clear();
    m_World->MapData = &m_Grid->Map();
    m_Grid->Map().AddRef();
    // The counters are set by hand here, outside the two sections. With 4 the test can see that
    // loading two hoards under their saved ids does not move the counter.
    m_World->NextResourceHoardID = 4;
    m_World->NextShardID = 1;
    // Loading takes two passes over the same bytes: with false the section is read and checked but
    // makes nothing, with true it creates the objects. Each pass opens a new archive because
    // reading uses up the old one.
    for (bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "apply" : "check");
        CSaveArchive in("hoards", 300, CSaveArchive::NO_BUILD_NUMBER, 0);
        ASSERT_EQ(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
        EXPECT_EQ(LoadShardSection(*m_World, &in, apply), 1);
        EXPECT_EQ(LoadResourceHoardSection(*m_World, &in, apply), 1);
        // Both passes must consume exactly what was written, or a following section would be read
        // from the wrong position.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(m_World->GetNumResourceHoards(), apply ? 2 : 0) << "the check pass changes nothing";
    }
    EXPECT_EQ(m_World->GetNumShards(), 1);
    EXPECT_EQ(m_World->NextResourceHoardID, 4) << "the counter stays as the save left it";
    EXPECT_EQ(m_World->NextShardID, 1);
    SmartPtr<CResourceHoard> loaded;
    loaded.Attach(m_World->GetResourceHoardByID(0));
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->GetTileX(), 1);
    EXPECT_EQ(loaded->GetTileY(), 2);
    EXPECT_EQ(loaded->GetFacing(), 4);
    EXPECT_EQ(loaded->IsCoveredByImprovement(), 1);
    // The covered state is not just stored but acted on: the loaded hoard stays off the sector
    // mapper.
    EXPECT_FALSE(loaded->IsRegistered());
    EXPECT_EQ(loaded->GetName(), "ResourceHoard 0");
    SmartPtr<CResourceHoard> loadedShard;
    loadedShard.Attach(m_World->GetShard(0));
    ASSERT_NE(loadedShard.Get(), nullptr);
    EXPECT_EQ(loadedShard->GetTileX(), 7);
    EXPECT_EQ(loadedShard->GetResourceTypeName(), "ShardType_Fire");
}

TEST_F(ResourceHoardTest, HostileHoardSectionsAreRefusedWhole)
{
    Hoard("Resource_Horses", 2, 2);
    CSaveArchive good("hoards", 300, CSaveArchive::NO_BUILD_NUMBER, 1);
    // Taken before the section is written, so the offsets below count from the section's first
    // byte.
    const size_t start = good.GetPosition();   // past the header
    ASSERT_EQ(SaveResourceHoardSection(*m_World, &good), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(good.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> valid(bytes, bytes + length);

    // Copies the valid bytes and overwrites four of them with the value, lowest byte first. For
    // 5000, which is 0x1388, these are 0x88, 0x13, 0 and 0.
    auto withInt = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> copy = valid;
        for (int i = 0; i < 4; ++i) {
            copy[start + offset + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
        }
        return copy;
    };
    // count, the record's length, then the name's length and text, x, y.
    const size_t xOffset = 4 + 4 + 4 + std::string("Resource_Horses").size();
    // Each case spoils one thing in otherwise valid bytes. Offset 0 is the count; the x lies at 4
    // + 4 + 4 + 15 = 27, as the type name has 15 characters, and 99 is far beyond the 8 columns.
    // The last case drops 6 bytes, so the record claims more than is left.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    } cases[] = {
        {"count past the bytes", withInt(0, 5000), "records cannot be in the saved game"},
        {"negative count", withInt(0, -1), "records cannot be in the saved game"},
        {"tile off the map", withInt(xOffset, 99), "lies off the map"},
        {"record cut short", std::vector<uint8_t>(valid.begin(), valid.end() - 6), "record claims"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CSaveArchive in("hoards", 300, CSaveArchive::NO_BUILD_NUMBER, 0);
        ASSERT_EQ(in.OpenFromMemory(c.bytes.data(), c.bytes.size(), 0, 1), 1);
        // The check pass alone has to refuse the data, so that no apply pass is started on it.
        EXPECT_EQ(LoadResourceHoardSection(*m_World, &in, false), 0);
        EXPECT_TRUE(in.HasError());
        EXPECT_GE(log.Count("ERROR: "), 1u) << log.Read();
        EXPECT_EQ(log.Count(c.line), 1u) << log.Read();
    }
    // The hoard made at the start is still the one and only: none of the refused sections added to
    // the world.
    EXPECT_EQ(m_World->GetNumResourceHoards(), 1);
}

TEST_F(ResourceHoardTest, MapRecordsMakeTheirObjectsAndTheCaptureWritesThemBack)
{
    CWorldMapImage image(*m_World);
    SMapFileObject ore;
    ore.kind = MAP_OBJECT_RESOURCE;
    // The map file names resource types by their internal name, not by the shorter kind such as
    // IronOre.
    ore.typeName = "Resource_IronOre";
    SMapFileObject fire;
    fire.kind = MAP_OBJECT_SHARD;
    fire.objectName = "Shard_Highmoor";
    fire.typeName = "ShardType_Fire";
    SMapFileObject unknown;
    unknown.kind = MAP_OBJECT_RESOURCE;
    unknown.typeName = "Resource_Gems";
    CTestLog log;
    image.CreateMapObject(ore, 1, 1, false);
    image.CreateMapObject(fire, 2, 1, false);
    // An unknown type costs this one object and a warning; the objects after it are still made.
    image.CreateMapObject(unknown, 3, 1, false);
    image.CreateResourceHoard("Resource_Horses", 4, 1, 9);
    EXPECT_EQ(m_World->GetNumResourceHoards(), 2);
    EXPECT_EQ(m_World->GetNumShards(), 1);
    EXPECT_EQ(log.Count("WARNING: map object at 3,1 names the unknown resource type 'Resource_Gems'"), 1u);
    SmartPtr<CResourceHoard> shard;
    shard.Attach(m_World->GetShard(0));
    // The map's own object name replaces the default name.
    EXPECT_EQ(shard->GetName(), "Shard_Highmoor");

    std::vector<std::string> names;
    std::vector<float> rarities;
    image.GetResourceTypes(names, rarities);
    // Shard types are not offered here, although they are defined in the same XML.
    EXPECT_EQ(names, (std::vector<std::string>{"Resource_IronOre", "Resource_Horses"}));

    CMapSaver capture;
    // The capture has to match the world: 8 x 8 tiles in 2 x 2 sectors of 4 x 4.
    capture.SetDimensions(8, 8, 2, 2, 4, 4);
    image.CaptureMapObjects(capture);
    const std::vector<SMapFileObject>& records = capture.GetMapObjects();
    ASSERT_EQ(records.size(), 3u);
    // Shards are written before hoards, though here the ore was created before the shard.
    EXPECT_EQ(records[0].typeName, "ShardType_Fire");
    // Hoards by type name: horses before iron ore.
    EXPECT_EQ(records[1].typeName, "Resource_Horses");
    EXPECT_EQ(records[2].typeName, "Resource_IronOre");
    EXPECT_EQ(records[2].kind, MAP_OBJECT_RESOURCE);
    // The ore comes back with the tile it was created on; its order in the list changed, its place
    // did not.
    EXPECT_EQ(records[2].x, 1);
}

TEST_F(ResourceHoardTest, AnImprovementCoversItsHoardUntilItIsDestroyed)
{
    CResourceHoard* ore = Hoard("Resource_IronOre", 3, 4);
    ASSERT_NE(ore, nullptr);
    CImprovement* mine = new CImprovement(nullptr);
    mine->SetKeepAlive(0);
    // Keeps the improvement alive past SetDestroyed, until the Release further down.
    mine->AddRef();
    // This one call links both sides: the improvement remembers the hoard, and the hoard becomes
    // covered.
    mine->SetResourceHoard(ore);
    EXPECT_EQ(mine->PeekResourceHoard(), ore);
    EXPECT_EQ(mine->GetResourceHoardName(), ore->GetName());
    EXPECT_EQ(ore->IsCoveredByImprovement(), 1);
    EXPECT_FALSE(ore->IsRegistered()) << "a covered hoard leaves the sector mapper";
    SmartPtr<CBasicGameObject> onTile;
    onTile.Attach(m_Mapper->FindObjectOfKindAtTile(3, 4, GAME_OBJECT_KIND_RESOURCE_HOARD));
    EXPECT_EQ(onTile.Get(), nullptr);

    // Destroying the improvement frees the hoard at once, while the object itself still exists.
    mine->SetDestroyed(true, true);
    EXPECT_EQ(ore->IsCoveredByImprovement(), 0);
    EXPECT_TRUE(ore->IsRegistered());
    EXPECT_TRUE(ore->IsRebuildRequested()) << "the hoard shows again";
    mine->Release();
    EXPECT_EQ(ore->IsCoveredByImprovement(), 0) << "letting go of the improvement leaves the hoard uncovered";
}

TEST_F(ResourceHoardTest, ADeathShardGivesWayToTheShardOfTheTilesNewEnvironment)
{
    // The environment names the shard type that belongs to it, which is how the exchange knows
    // what to make of a death shard.
    const std::string xml = R"(<Defs>
<ResourceShardType InternalName="ShardType_Death"><Type>DeathShard</Type></ResourceShardType>
<ResourceShardType InternalName="ShardType_Life"><Type>LifeShard</Type></ResourceShardType>
<EnvironmentType InternalName="GrasslandEnvironment"><LifeShardType>ShardType_Life</LifeShardType></EnvironmentType>
</Defs>)";
    ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "shards.xml", nullptr, nullptr, 0), S_OK);
    FinishLoadingAllDefinitions();
    SmartPtr<CResourceType> death;
    death.Attach(FindResourceShardType("ShardType_Death"));
    // The facing 6 must reappear on the new shard. The creation reference is kept until the checks
    // are done, so the old shard can still be read after the exchange has destroyed it.
    CResourceHoard* old = m_World->CreateShard(nullptr, 2, 2, death.Get(), 6, -1);
    ASSERT_NE(old, nullptr);
    CImprovement* shrine = new CImprovement(nullptr);
    shrine->SetKeepAlive(0);
    m_World->AddImprovement(shrine);
    // The link matters for the exchange: it has to move the improvement from the old shard to the
    // new one.
    shrine->SetResourceHoard(old);

    // The last argument is the ID of the new environment. Here 2 finds the grassland type loaded
    // above, while 1 finds none.
    EXPECT_EQ(m_World->ExchangeShardForEnvironment(2, 2, 2), 1);
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_FALSE(old->IsRegistered());
    SmartPtr<CResourceHoard> fresh;
    fresh.Attach(m_World->FindShardAtTile(2, 2));
    ASSERT_NE(fresh.Get(), nullptr);
    EXPECT_EQ(fresh->GetResourceTypeName(), "ShardType_Life");
    EXPECT_EQ(fresh->GetFacing(), 6);
    EXPECT_EQ(shrine->PeekResourceHoard(), fresh.Get()) << "the improvement works the new shard";
    EXPECT_EQ(fresh->IsCoveredByImprovement(), 1);
    old->Release();

    // Already the environment's shard; a fire shard is no life or death shard.
    EXPECT_EQ(m_World->ExchangeShardForEnvironment(2, 2, 2), 0);
    Shard(5, 5);
    // The shard is there and so is the environment, but a fire shard is not exchanged, so the
    // answer is 0.
    EXPECT_EQ(m_World->ExchangeShardForEnvironment(5, 5, 2), 0);
    CTestLog log;
    CResourceHoard* other = m_World->CreateShard(nullptr, 6, 6, death.Get(), 0, -1);
    other->Release();
    // This time the shard would qualify, and it is the unknown environment that stops the exchange
    // and gets logged.
    EXPECT_EQ(m_World->ExchangeShardForEnvironment(6, 6, 1), 0);
    EXPECT_EQ(log.Count("OnEnvironmentChange_Shard() unable to find environment type with ID = 1"), 1u);
}

TEST_F(ResourceHoardTest, HoardsOfAKindAreFoundInARadiusAndWalkedWithShardsOnRequest)
{
    Hoard("Resource_IronOre", 1, 1);
    CResourceHoard* far = Hoard("Resource_IronOre", 7, 7);
    Shard(2, 1);
    SmartPtr<CResourceHoard> near;
    // The ore at (1, 1) lies within 2 tiles of (2, 2); the one at (7, 7) does not.
    near.Attach(m_World->FindResourceHoardOfTypeInRadius("IronOre", 2, 2, 2, false));
    ASSERT_NE(near.Get(), nullptr);
    EXPECT_EQ(near->GetTileX(), 1);
    SmartPtr<CResourceHoard> none;
    none.Attach(m_World->FindResourceHoardOfTypeInRadius("ironore", 2, 2, 2, false));
    EXPECT_EQ(none.Get(), nullptr) << "the kind compares with case";
    SmartPtr<CResourceHoard> shard;
    // The same search with a different last argument: the shard at (2, 1) is found when shards are
    // asked for and passed over when they are not.
    shard.Attach(m_World->FindResourceHoardOfTypeInRadius("FireShard", 2, 2, 1, true));
    EXPECT_NE(shard.Get(), nullptr);
    shard.Attach(m_World->FindResourceHoardOfTypeInRadius("FireShard", 2, 2, 1, false));
    EXPECT_EQ(shard.Get(), nullptr);

    std::vector<CResourceHoard*> found;
    CFindResourcesHoardsOfResourceType collect("IronOre", &found, false);
    collect.Visit(far);
    // A null visit is ignored, so both the count and the list stay at one entry.
    collect.Visit(nullptr);
    EXPECT_EQ(collect.GetCount(), 1);
    ASSERT_EQ(found.size(), 1u);
    // The functor adds a reference for a hoard it collects, and whoever owns the list has to
    // release it.
    found[0]->Release();

    // The plain helper accepts whatever it is shown: two hoards, or three objects with the shard.
    IResourceHoardFunctorHelper countAll;
    EXPECT_EQ(m_World->CountResourceHoards(countAll, false), 2);
    EXPECT_EQ(m_World->CountResourceHoards(countAll, true), 3);
    // No improvement type serves the kinds: nothing is built, on own land or not.
    CBuildImprovementOnResourceIfInMyTerritoryFunctor build(LOCAL);
    EXPECT_EQ(m_World->CountResourceHoards(build, true), 0);
}

// A saved game brings the players (and their improvements) back before the
// hoards: the hoard section gives each improvement its hoard again.
TEST_F(ResourceHoardTest, LoadedHoardsFindTheImprovementSavedOverThem)
{
    CResourceHoard* ore = Hoard("Resource_IronOre", 3, 4);
    ASSERT_NE(ore, nullptr);
    CImprovement* mine = new CImprovement(nullptr);
    mine->SetKeepAlive(0);
    mine->AddRef();
    // The improvement needs the hoard's tile, because loading finds the two for each other by
    // position.
    mine->SetTilePosition(3, 4, 0.0f, 0.0f, false);
    mine->SetResourceHoard(ore);
    CSaveArchive out("relink", 300, CSaveArchive::NO_BUILD_NUMBER, 1);
    // The improvement is written before the hoards, the order in which a saved game brings them
    // back.
    ASSERT_EQ(mine->Save(&out), 1);
    ASSERT_EQ(SaveResourceHoardSection(*m_World, &out), 1);
    mine->Release();
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> saved(bytes, bytes + length);

    m_World->Clear();
    m_World->MapData = &m_Grid->Map();
    m_Grid->Map().AddRef();
    CSaveArchive in("relink", 300, CSaveArchive::NO_BUILD_NUMBER, 0);
    ASSERT_EQ(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    CImprovement* loaded = new CImprovement(nullptr);
    loaded->SetKeepAlive(0);
    ASSERT_EQ(loaded->Load(&in), 1);
    m_World->AddImprovement(loaded);
    // The improvement comes back with the hoard's name but no pointer, since the hoard does not
    // exist until its section is applied.
    EXPECT_EQ(loaded->PeekResourceHoard(), nullptr) << "no hoard yet";
    EXPECT_EQ(loaded->GetResourceHoardName(), "ResourceHoard 0");
    // Remembers where the hoard section starts, because the check pass moves this archive to the
    // section's end.
    const size_t section = in.GetPosition();
    ASSERT_EQ(LoadResourceHoardSection(*m_World, &in, false), 1);
    CSaveArchive replay("relink", 300, CSaveArchive::NO_BUILD_NUMBER, 0);
    ASSERT_EQ(replay.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    // A second archive is brought to the same place for the apply pass. Its own position is
    // subtracted because opening has already moved it past the header.
    ASSERT_NE(replay.Skip(section - replay.GetPosition()), nullptr);
    ASSERT_EQ(LoadResourceHoardSection(*m_World, &replay, true), 1);

    SmartPtr<CResourceHoard> back;
    back.Attach(m_World->GetResourceHoard(0));
    ASSERT_NE(back.Get(), nullptr);
    // The apply pass creates the hoard and links it to the improvement already standing on its
    // tile.
    EXPECT_EQ(loaded->PeekResourceHoard(), back.Get());
    EXPECT_EQ(back->IsCoveredByImprovement(), 1);
    EXPECT_FALSE(back->IsRegistered());
}

TEST_F(ResourceHoardTest, EachLoadedHoardFindsTheImprovementOnItsOwnTile)
{
    // Hoards on mirrored tiles and one with no improvement over it; the
    // improvements are loaded in the other order than the hoards.
    const std::pair<int32_t, int32_t> tiles[] = {{3, 4}, {4, 3}, {6, 1}};
    // Holds the improvements until they are saved; they are not added to the world here.
    std::vector<SmartPtr<CImprovement>> mines;
    for (const auto& [x, y] : tiles) {
        CResourceHoard* hoard = Hoard("Resource_IronOre", x, y);
        ASSERT_NE(hoard, nullptr);
        // The hoard on (6, 1) stays without an improvement and must be left uncovered by the load.
        if (x == 6) {
            continue;
        }
        CImprovement* mine = new CImprovement(nullptr);
        mine->SetKeepAlive(0);
        mine->SetTilePosition(x, y, 0.0f, 0.0f, false);
        mine->SetResourceHoard(hoard);
        mines.emplace_back(mine);
    }
    CSaveArchive out("relink", 300, CSaveArchive::NO_BUILD_NUMBER, 1);
    // Writes (4, 3) before (3, 4), so pairing by order instead of by tile would link the wrong
    // ones.
    for (auto mine = mines.rbegin(); mine != mines.rend(); ++mine) {
        ASSERT_EQ((*mine)->Save(&out), 1);
    }
    ASSERT_EQ(SaveResourceHoardSection(*m_World, &out), 1);
    // Lets the improvements go once everything is written, so the loaded ones cannot be mixed up
    // with them.
    mines.clear();
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(out.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> saved(bytes, bytes + length);

    m_World->Clear();
    m_World->MapData = &m_Grid->Map();
    m_Grid->Map().AddRef();
    CSaveArchive in("relink", 300, CSaveArchive::NO_BUILD_NUMBER, 0);
    ASSERT_EQ(in.OpenFromMemory(saved.data(), saved.size(), 0, 1), 1);
    std::vector<CImprovement*> loaded;
    // Two improvements were written for the three hoards, so two are read before the hoard section
    // begins.
    for (int i = 0; i < 2; ++i) {
        CImprovement* mine = new CImprovement(nullptr);
        mine->SetKeepAlive(0);
        ASSERT_EQ(mine->Load(&in), 1);
        m_World->AddImprovement(mine);
        loaded.push_back(mine);
    }
    ASSERT_EQ(LoadResourceHoardSection(*m_World, &in, true), 1);

    ASSERT_EQ(m_World->GetNumResourceHoards(), 3);
    // Both coordinates are compared: with tiles (3, 4) and (4, 3), a lookup that swapped x and y
    // would still find an improvement, but the wrong one.
    for (CImprovement* mine : loaded) {
        SCOPED_TRACE(std::to_string(mine->GetTileX()) + "," + std::to_string(mine->GetTileY()));
        const CResourceHoard* hoard = mine->PeekResourceHoard();
        ASSERT_NE(hoard, nullptr);
        EXPECT_EQ(hoard->GetTileX(), mine->GetTileX());
        EXPECT_EQ(hoard->GetTileY(), mine->GetTileY());
        EXPECT_EQ(hoard->IsCoveredByImprovement(), 1);
    }
    SmartPtr<CResourceHoard> bare;
    bare.Attach(m_World->FindResourceHoardAtTile(6, 1, false));
    ASSERT_NE(bare.Get(), nullptr);
    // A hoard for which no improvement is found loads as a plain, uncovered deposit.
    EXPECT_EQ(bare->IsCoveredByImprovement(), 0);
}
