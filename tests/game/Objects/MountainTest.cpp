/*
 * Checks which icon and offset a mountain gets from its width, environment and tile, and then how
 * a mountain and its parent share drawing and references. The first test calls static functions
 * and needs no objects. The second reads the draw calls caught by a recording sink, whose counts
 * add up over the whole test.
 */
#include "game/Objects/Mountain.h"

#include "tests/engine/RecordingSceneSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A mountain the test holds the one reference of.
CMountain* MakeMountain(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Leaves the reference count at one, which the caller must give back with Release.
    auto* mountain = new CMountain();
    mountain->SetKeepAlive(0);
    mountain->AddRef();
    mountain->SetTilePosition(x, y, 0.0f, 0.0f, false);
    mountain->SetSize(width, height);
    return mountain;
}
} // namespace

TEST(Mountain, IconFollowsWidthEnvironmentAndTile)
{
    struct SCase { int32_t width; int32_t environment; int32_t x; int32_t y; const char* texture; float offset; };
    // The number ending each name fits x + y wrapped into 0 to 3, plus one: (3, 6) gives 9, hence
    // 2, and (-3, 0) wraps to 1, hence 2 again. Width 8 shares the large icon with 3, and
    // environment 7 falls back to barren.
    const SCase cases[] = {
        {1, 2, 3, 6, "gfx/TacticalIcons/WorldMap_GrasslandMountains_Small_2.png", 0.0f},
        {3, 0, 4, 4, "gfx/TacticalIcons/WorldMap_BarrenMountains_Large_1.png", 1.0f},
        {2, 1, 1, 1, "gfx/TacticalIcons/WorldMap_DeadMountains_Med_3.png", 0.5f},
        {8, 7, 0, 3, "gfx/TacticalIcons/WorldMap_BarrenMountains_Large_4.png", 1.0f},
        {1, 1, -3, 0, "gfx/TacticalIcons/WorldMap_DeadMountains_Small_2.png", 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.texture);
        EXPECT_EQ(CMountain::GetIconTexture(c.width, c.environment, c.x, c.y), c.texture);
        EXPECT_FLOAT_EQ(CMountain::GetIconOffsetTiles(c.width), c.offset);
    }
}

TEST(Mountain, OnlyTheParentDrawsAndAShowAfterAHideDrawsAgain)
{
    CScopedRecordingSceneSink scoped;
    CRecordingSceneSink& sink = scoped.m_Sink;
    CMountain* master = MakeMountain(2, 2, 2, 2);
    CMountain* part = MakeMountain(3, 2, 2, 2);
    part->SetParentMountain(master);
    // The part holds a counted reference to its parent.
    EXPECT_EQ(master->GetRefCount(), 2);

    part->ApplyGraphicState(nullptr);
    EXPECT_TRUE(sink.CallsStartingWith("ClothIcon ").empty()) << "a mountain with a parent draws no icon";
    master->ApplyGraphicState(nullptr);
    ASSERT_EQ(sink.CallsStartingWith("ClothIcon ").size(), 1u);
    EXPECT_EQ(master->GetIconName().find("gfx/TacticalIcons/WorldMap_BarrenMountains_Med_"), 0u);

    master->HideGraphic();
    EXPECT_EQ(sink.CallsStartingWith("RemoveClothIcon ").size(), 1u);
    EXPECT_FALSE(master->IsGraphicBuilt());
    master->ShowGraphic();
    // The sink still holds the first draw, so two means one new icon.
    EXPECT_EQ(sink.CallsStartingWith("ClothIcon ").size(), 2u);

    // Destroying a kept-alive part lets its parent go.
    part->SetKeepAlive(1);
    part->SetDestroyed(true, false);
    EXPECT_EQ(part->PeekParentMountain(), nullptr);
    EXPECT_EQ(master->GetRefCount(), 1);
    part->SetKeepAlive(0);
    part->Release();
    master->Release();
}
