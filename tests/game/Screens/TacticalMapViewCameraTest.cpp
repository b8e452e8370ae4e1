// The tactical map view's camera and frame: the farthest camera distance a
// battle map gives, the box the target keeps to, the world's fog put back
// after a battle, the battle's time scale and the key set's rows.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ICamera.h"
#include "engine/KeyMapManager.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Shell/DistanceFog.h"
#include "tests/game/Screens/TacticalMapViewFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using TacticalMapViewCameraTest = CTacticalMapViewTest;

// A battle map of 16 x 16 tiles where only the tiles listed have terrain.
SmartPtr<CMapData> MapWithTerrainAt(const std::vector<std::pair<int32_t, int32_t>>& tiles)
{
    SmartPtr<CMapData> map(new CMapData());
    EXPECT_EQ(map->Initialize(16, 16, 3, 3, 100.0f, 100.0f, 4, 4, 400.0f, 400.0f), 1);
    SmartPtr<CTerrainType> land(new CTerrainType());
    land->SetKeepAlive(0);
    land->SetInternalName("OpenField", 1);
    for (const auto& [x, y] : tiles) {
        EXPECT_EQ(map->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), land.Get(), 0, nullptr), 1);
    }
    return map;
}

std::vector<std::pair<int32_t, int32_t>> RowOfTen(int32_t x, int32_t y)
{
    std::vector<std::pair<int32_t, int32_t>> tiles;
    for (int32_t i = 0; i < 10; ++i) {
        tiles.emplace_back(x + i, y);
    }
    return tiles;
}

struct SKeyRecorder
{
    std::vector<int32_t> commands;
};

int RecordKey(void* userData, int32_t command, intptr_t pressed)
{
    if (pressed == 1) {
        static_cast<SKeyRecorder*>(userData)->commands.push_back(command);
    }
    return 1;
}
} // namespace

// The farthest distance is twice the widest span of the map's terrain less
// the tangent of the field of view. The first tile with terrain is the
// reference wherever it lies, (0, 0) too; a map too small for the closest
// distance keeps the camera at it.
TEST(TacticalMapViewCamera, TheFarthestDistanceIsTwiceTheTerrainsSpanNeverBelowTheClosest)
{
    const float fov = CTacticalMapViewWindow::FIELD_OF_VIEW;
    const float farthestOfNine = 2.0f * (900.0f - std::tan(fov));
    struct SCase
    {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> tiles;
        float largest;
        float farthest;
    };
    const SCase cases[] = {
        {"ten in a row from (3, 2)", RowOfTen(3, 2), 900.0f, farthestOfNine},
        {"ten in a row from (0, 0)", RowOfTen(0, 0), 900.0f, farthestOfNine},
        {"a diagonal", {{0, 0}, {3, 4}}, 500.0f, 2.0f * (500.0f - std::tan(fov))},
        {"one tile", {{5, 5}}, 0.0f, CTacticalMapViewWindow::MIN_DISTANCE},
        {"two neighbours", {{5, 5}, {6, 5}}, 100.0f, CTacticalMapViewWindow::MIN_DISTANCE},
        {"no terrain", {}, 0.0f, CTacticalMapViewWindow::MIN_DISTANCE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SmartPtr<CMapData> map = MapWithTerrainAt(c.tiles);
        const float largest = CTacticalMapViewWindow::ComputeLargestTileDistance(map.Get(), 16, 16);
        EXPECT_FLOAT_EQ(largest, c.largest);
        EXPECT_FLOAT_EQ(CTacticalMapViewWindow::ComputeMaxCameraDistance(largest, fov), c.farthest);
    }
    EXPECT_FLOAT_EQ(CTacticalMapViewWindow::ComputeLargestTileDistance(nullptr, 16, 16), 0.0f);
}

// Fully zoomed out the target stays in the middle fifth of the map each
// way; fully zoomed in it may reach every edge.
TEST_F(TacticalMapViewCameraTest, ZoomedOutTheTargetKeepsToTheMiddleFifth)
{
    float minimum[2] = {0.0f, 0.0f};
    float maximum[2] = {0.0f, 0.0f};
    CTacticalMapViewWindow::ComputeCameraBounds(1200.0f, 800.0f, 0.0f, minimum, maximum);
    EXPECT_FLOAT_EQ(minimum[0], 480.0f);
    EXPECT_FLOAT_EQ(maximum[0], 720.0f);
    EXPECT_FLOAT_EQ(minimum[1], 320.0f);
    EXPECT_FLOAT_EQ(maximum[1], 480.0f);
    CTacticalMapViewWindow::ComputeCameraBounds(1200.0f, 800.0f, 1.0f, minimum, maximum);
    EXPECT_FLOAT_EQ(minimum[0], 0.0f);
    EXPECT_FLOAT_EQ(maximum[1], 800.0f);

    // The view's own camera over the battle map, sent to its corners.
    m_View->SetupTacticalCamera();
    ICamera* camera = m_View->GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetZoom(camera->GetZoomMax(), true);
    ASSERT_FLOAT_EQ(m_View->GetZoomFraction(), 0.0f);
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const float width = float(mapper->GetSectorWorldWidth() * mapper->GetSectorsAcross());
    const float height = float(mapper->GetSectorWorldHeight() * mapper->GetSectorsDown());
    m_View->SetCameraBounds();
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, std::pair{width, height}, std::pair{-5000.0f, 9000.0f}}) {
        camera->SetTarget(x, y);
        camera->Update(0.0f);
        EXPECT_GE(camera->GetTargetX(), 0.4f * width - 0.01f);
        EXPECT_LE(camera->GetTargetX(), 0.6f * width + 0.01f);
        EXPECT_GE(camera->GetTargetY(), 0.4f * height - 0.01f);
        EXPECT_LE(camera->GetTargetY(), 0.6f * height + 0.01f);
    }
}

// A battle shows in its own fog; its end puts the world's near plane, far
// plane and colour back exactly, and a second end changes nothing.
TEST_F(TacticalMapViewCameraTest, TheWorldsFogComesBackExactlyAfterTheBattle)
{
    SetDistanceFogPlanes(1.25f, 6.5f);
    const SDefColor world{0.1f, 0.2f, 0.3f, 0.4f};
    SetDistanceFogColor(world, 0.0f);
    BuildBattlefield();
    EXPECT_FLOAT_EQ(GetFogNearPlane(), CTacticalMapViewWindow::FOG_NEAR);
    EXPECT_FLOAT_EQ(GetFogFarPlane(), CTacticalMapViewWindow::FOG_FAR);
    EXPECT_EQ(m_View->InitMapGfx(), E_FAIL) << "a second start while building";

    EXPECT_EQ(m_View->ReleaseTileHighlight(), 0);
    EXPECT_EQ(GetFogNearPlane(), 1.25f);
    EXPECT_EQ(GetFogFarPlane(), 6.5f);
    EXPECT_TRUE(GetFogColor() == world);
    EXPECT_EQ(m_View->ReleaseTileHighlight(), E_FAIL);
    EXPECT_EQ(GetFogNearPlane(), 1.25f);
}

// Shift plays the battle at 4.0; otherwise at the battle's own speed, whose
// inverse the idle animations take; without a battle at the constants'.
TEST_F(TacticalMapViewCameraTest, ShiftPlaysTheBattleAtFourTimesItsPace)
{
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    EXPECT_FLOAT_EQ(CTacticalMapViewWindow::ComputeTimeScale(true), 4.0f);
    const float speed = m_Battle->GetPlaybackSpeedModifier();
    ASSERT_GT(speed, 0.0f);
    EXPECT_FLOAT_EQ(CTacticalMapViewWindow::ComputeTimeScale(false), speed);
    EXPECT_FLOAT_EQ(defs->PlaybackSpeedModifierTactical_Idle, 1.0f / speed);
    m_Battle->Reset();
    ASSERT_EQ(GetTacticalBattle()->IsSetUp(), 0);
}

// The digits 1 to 7 are the quick slots' commands 20 to 26, with no
// modifier; the camera keys need theirs.
TEST(TacticalMapViewCamera, TheDigitsOneToSevenAreTheQuickSlots)
{
    CKeyMapManager keys;
    SKeyRecorder recorder;
    ASSERT_NE(keys.CreateKeyMap(CTacticalMapViewWindow::KEYS_TACTICAL, &RecordKey, &recorder,
                                CTacticalMapViewWindow::GetTacticalMapKeys(), 0),
              nullptr);
    ASSERT_EQ(keys.ActivateKeyMap(CTacticalMapViewWindow::KEYS_TACTICAL, false), S_OK);
    for (int32_t digit = 0; digit < 7; ++digit) {
        EXPECT_EQ(keys.DispatchKey('1' + digit, 0, 1, 1), S_OK);
    }
    EXPECT_EQ(recorder.commands, (std::vector<int32_t>{20, 21, 22, 23, 24, 25, 26}));
    recorder.commands.clear();
    EXPECT_EQ(keys.DispatchKey('8', 0, 1, 1), E_FAIL);
    EXPECT_EQ(keys.DispatchKey('1', 0x4000, 1, 1), E_FAIL);
    EXPECT_EQ(keys.DispatchKey(0x10A, 0xC000, 1, 1), S_OK);
    EXPECT_EQ(keys.DispatchKey(0x10A, 0x8000, 1, 1), S_OK);
    EXPECT_EQ(recorder.commands, (std::vector<int32_t>{15, 5}));
}

// Without a battle screen on show no key acts on the view.
TEST_F(TacticalMapViewCameraTest, KeysDoNothingWithoutTheBattleScreen)
{
    for (int32_t command : {0, 1, 14, 15, 20, 26}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(m_View->HandleKeyCommand(command, 1), 0);
    }
    EXPECT_FLOAT_EQ(GetFogNearPlane(), 1.5f);
}
