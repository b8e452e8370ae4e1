#include "WorldTestSupport.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Map/MapTestGrid.h"

#include "engine/RecordingEffectManager.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t LOCAL_PLAYER = 0;

// A 16 x 16 world map of 100-unit tiles with its sector mapper, a recording
// scene sink and effect manager.
class WorldTileMarkersTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Grid.Build(std::vector<std::string>(16, std::string(16, 'L')));
        m_Grid.Map().AddRef();
        m_World->MapData = &m_Grid.Map();
        m_World->LocalPlayerIndex = LOCAL_PLAYER;
        m_Mapper = CreateWorldSectorMapper(100, 8, 2, 2);
        ASSERT_NE(m_Mapper, nullptr);
        SetSceneSink(&m_Sink);
        SetEffectManager(&m_Effects);
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        SetEffectManager(nullptr);
        SetSceneSink(nullptr);
        DestroyWorldSectorMapper();
    }

    void See(int32_t x, int32_t y) { m_Mapper->GetVisibilityGrid()->AddSightSource(x, y, 1.0f, LOCAL_PLAYER, 900); }

    CTestGrid m_Grid;
    COrvaneSectorMapper* m_Mapper = nullptr;
    CRecordingSceneSink m_Sink;
    CRecordingEffectManager m_Effects;
};
} // namespace

TEST_F(WorldTileMarkersTest, ARememberedEffectEndsTheOneTheTileKeptBefore)
{
    // The manager's first handle is 0: a tile keeps it like any other.
    EXPECT_EQ(m_World->PlayEffectAtTile(2, 3, "Sparks", 1.5f, 0, true), 0);
    EXPECT_EQ(m_World->TileEffects.at({2, 3}), 0);
    EXPECT_EQ(m_World->PlayEffectAtTile(2, 3, "Smoke", 1.0f, 0, true), 1);
    EXPECT_EQ(m_Effects.m_OwnCalls, (std::vector<std::string>{"StartEffect Sparks|250,0,350", "StartEffect Smoke|250,0,350",
                                                               "RemoveEffect 0"}));
    EXPECT_EQ(m_World->TileEffects.at({2, 3}), 1);

    // Not remembered: the tile keeps what it had.
    EXPECT_EQ(m_World->PlayEffectAtTile(2, 3, "Flash", 1.0f, 0, false), 2);
    EXPECT_EQ(m_World->TileEffects.at({2, 3}), 1);

    // Off the map, or a tactical map that does not exist: nothing starts.
    m_Effects.m_OwnCalls.clear();
    EXPECT_EQ(m_World->PlayEffectAtTile(16, 0, "Sparks", 1.0f, 0, true), EFFECT_HANDLE_NONE);
    EXPECT_EQ(m_World->PlayEffectAtTile(-1, 0, "Sparks", 1.0f, 0, true), EFFECT_HANDLE_NONE);
    EXPECT_EQ(m_World->PlayEffectAtTile(1, 1, "Sparks", 1.0f, 1, true), EFFECT_HANDLE_NONE);
    EXPECT_TRUE(m_Effects.m_OwnCalls.empty());

    m_World->StopTileEffect(2, 3, false);
    m_World->StopTileEffect(2, 3, false);   // forgotten: asked once
    EXPECT_EQ(m_Effects.m_OwnCalls, std::vector<std::string>{"RemoveEffect 1"});
    EXPECT_TRUE(m_World->TileEffects.empty());
}

TEST_F(WorldTileMarkersTest, StackMarkersShowWhereTheLocalPlayerSees)
{
    See(1, 1);
    m_World->SetStackMarker(1, 1, 3, 0, nullptr);
    m_World->SetStackMarker(12, 12, 2, 1, nullptr);   // in the fog
    m_World->SetStackMarker(5, 5, 1, 0, nullptr);     // one unit: no marker
    m_World->SetStackMarker(6, 6, 4, -1, nullptr);    // no owner: no marker
    ASSERT_EQ(m_World->TileMarkers.size(), 2u);
    EXPECT_EQ(m_Sink.CallsStartingWith("Create").size(), 2u);
    EXPECT_EQ(m_Sink.CallsStartingWith("Create HUD_MARKER StackMarker 1,1|HUD_UnitStack_3.png|").size(), 1u);
    EXPECT_EQ(m_Sink.CallsStartingWith("Create HUD_MARKER StackMarker 12,12|HUD_UnitStack_2.png|").size(), 1u);
    EXPECT_EQ(m_Sink.CallsStartingWith("Place StackMarker 1,1"),
              std::vector<std::string>{"Place StackMarker 1,1|150,150,150"});
    EXPECT_EQ(m_Sink.CallsStartingWith("Show"),
              (std::vector<std::string>{"Show StackMarker 1,1|1", "Show StackMarker 12,12|0"}));

    // A bigger stack takes a new picture on the same marker.
    m_World->SetStackMarker(1, 1, 12, 0, nullptr);
    EXPECT_EQ(m_Sink.CallsStartingWith("Texture"),
              std::vector<std::string>{"Texture StackMarker 1,1|HUD_UnitStack_9Plus.png"});

    // The sight moves: the refresh follows it.
    m_Mapper->GetVisibilityGrid()->RemoveSightSource(1, 1, LOCAL_PLAYER, 900);
    See(12, 12);
    m_World->RefreshStackMarkerVisibility();
    EXPECT_EQ(m_Sink.CallsStartingWith("Show"),
              (std::vector<std::string>{"Show StackMarker 1,1|1", "Show StackMarker 12,12|0",
                                        "Show StackMarker 1,1|0", "Show StackMarker 12,12|1"}));

    // The reveal cheat uncovers the whole map: every marker shows at once.
    m_World->ToggleRevealMap();
    EXPECT_EQ(m_Sink.CallsStartingWith("Show StackMarker 1,1").back(), "Show StackMarker 1,1|1");

    m_World->RemoveStackMarker(1, 1);
    m_World->RemoveStackMarker(1, 1);
    EXPECT_EQ(m_Sink.CallsStartingWith("Release"), std::vector<std::string>{"Release StackMarker 1,1"});
    EXPECT_EQ(m_World->TileMarkers.size(), 1u);
}
