// The effects a map object's tile design starts, on the game's effect
// manager: they run once per graphic, and end with a rebuild, a take or the
// object's destruction.
#include "game/Objects/Dungeon.h"
#include "game/Objects/GoodieHut.h"

#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/DungeonTypeList.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "tests/engine/BasicGameObjectTestDoubles.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/Objects/ScopedEffectManager.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr int32_t MAP_FX_PLAYER = 0;

// A champion of no player standing where it is put.
class CMapFxChampion : public CUnit
{
public:
    CMapFxChampion() : CUnit(nullptr, nullptr, nullptr) { SetKeepAlive(0); }
    bool IsChampion() const override { return true; }
};

// An 8 x 8 map of 100-unit tiles seen by the local player 0 at (2, 3), a
// recording scene sink, and, once the types are read, the design
// "Site_Design" with two effect triggers running on the game's manager.
class MapObjectEffectsTest : public CDefinitionsTest
{
protected:
    MapObjectEffectsTest() : m_Players(MAP_FX_PLAYER, {MAP_FX_PLAYER}) {}

    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ASSERT_EQ(m_Mapper.Initialize(100, 100, 4, 4, 2, 2), S_OK);
        m_Mapper.GetVisibilityGrid()->AddSightSource(2, 3, 1.0f, MAP_FX_PLAYER, 900);
    }

    // After the definitions: reading them again would unload the effects.
    void StartEffects()
    {
        m_Designs.Add("Site_Design", {"MapFx_Smoke", "MapFx_Glow"});
        m_Effects = std::make_unique<CScopedEffectManager>(std::vector<std::string>{"MapFx_Smoke", "MapFx_Glow"});
    }

    SmartPtr<CGoodieHut> MakeHut(const std::string& fields)
    {
        ReadXml("<GoodieHutTypes><GoodieHutType InternalName='Site'><TileDesign>Site_Design</TileDesign>" + fields +
                "<Treasure><Liklihood>5</Liklihood></Treasure></GoodieHutType></GoodieHutTypes>");
        FinishLoadingAllDefinitions();
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType("Site"));
        SmartPtr<CGoodieHut> hut(new CGoodieHut(type.Get()));
        Place(*hut);
        return hut;
    }

    // On the seen tile; placed before it knows the mapper, so that no
    // filing of the mapper holds it past the test's last reference.
    void Place(CSelectableObject& object)
    {
        object.SetPosition(250.0f, 350.0f, 0.0f);
        object.SetSectorMapper(&m_Mapper);
    }

    CScopedTileDesigns m_Designs;
    CInstalledPlayerQueries m_Players;
    COrvaneSectorMapper m_Mapper;
    CScopedRecordingSceneSink m_Scene;
    std::unique_ptr<CScopedEffectManager> m_Effects;
};
} // namespace

TEST_F(MapObjectEffectsTest, AHutRunsOneSetOfItsDesignsEffectsThroughRebuildsAndEndsThemWhenDestroyed)
{
    SmartPtr<CGoodieHut> hut = MakeHut("");
    StartEffects();
    hut->BuildGraphic(nullptr);
    m_Effects->Step();
    EXPECT_EQ(m_Effects->Sequences(), 2u);
    EXPECT_EQ(m_Effects->Instances(), 2u);
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        hut->RebuildGraphic(nullptr);
        hut->UpdateGraphicLook();
        m_Effects->Step();
    }
    EXPECT_EQ(m_Effects->Sequences(), 2u) << "one set after the rebuilds, not one more a rebuild";
    EXPECT_EQ(m_Effects->Instances(), 2u);

    hut->SetDestroyed(true, true);
    m_Effects->Step();
    EXPECT_EQ(m_Effects->Sequences(), 0u);
    EXPECT_EQ(m_Effects->Instances(), 0u);
    hut->RemoveGraphic();
}

TEST_F(MapObjectEffectsTest, ATakenHutThatStopsItsParticlesLeavesNoneRunningAndMakesNoneAgain)
{
    SmartPtr<CGoodieHut> hut = MakeHut("<Destructable>0</Destructable>");
    StartEffects();
    hut->BuildGraphic(nullptr);
    m_Effects->Step();
    ASSERT_EQ(m_Effects->Instances(), 2u);

    SmartPtr<CMapFxChampion> champion(new CMapFxChampion());
    champion->SetPosition(250.0f, 350.0f, 0.0f);
    hut->OnEnter(champion.Get(), nullptr);
    ASSERT_EQ(hut->IsLooted(), 1);
    ASSERT_FALSE(hut->IsDestroyed());
    m_Effects->Step();
    EXPECT_EQ(m_Effects->Sequences(), 0u);
    EXPECT_EQ(m_Effects->Instances(), 0u);
    // Still in sight, shown again and rebuilt: the taken hut stays still.
    hut->UpdateGraphicLook();
    hut->ShowGraphic();
    hut->RebuildGraphic(nullptr);
    m_Effects->Step();
    EXPECT_EQ(m_Effects->Sequences(), 0u);
    hut->RemoveGraphic();
}

TEST_F(MapObjectEffectsTest, ADungeonsRebuildReplacesItsEffectsAndItsEndRemovesThem)
{
    ReadXml("<DungeonTypes><DungeonType InternalName='Cave'><TileDesign>Site_Design</TileDesign>"
            "<Room><ID>0</ID><ExplorationCost>5</ExplorationCost></Room></DungeonType></DungeonTypes>");
    FinishLoadingAllDefinitions();
    SmartPtr<CDungeonType> type;
    type.Attach(FindDungeonType("Cave"));
    ASSERT_TRUE(type);
    StartEffects();
    {
        // Shown by its hidden flag alone: no mapper needed.
        SmartPtr<CDungeon> dungeon(new CDungeon(type.Get()));
        dungeon->SetPosition(250.0f, 350.0f, 0.0f);
        dungeon->BuildGraphic(nullptr);
        dungeon->RebuildGraphic(nullptr);
        // A build over the graphic it has, without a removal first.
        dungeon->BuildGraphic(nullptr);
        m_Effects->Step();
        EXPECT_EQ(m_Effects->Sequences(), 2u);
        EXPECT_EQ(m_Effects->Instances(), 2u);
        dungeon->RemoveGraphic();
        EXPECT_EQ(m_Effects->Sequences(), 0u);
        dungeon->BuildGraphic(nullptr);
        EXPECT_EQ(m_Effects->Sequences(), 2u);
    }
    // The object's end takes the last set with it.
    m_Effects->Step();
    EXPECT_EQ(m_Effects->Sequences(), 0u);
    EXPECT_EQ(m_Effects->Instances(), 0u);
}
