#pragma once

// A city for the screen tests over a live headless game: put on open land
// far from the cities and tiles the test has handed out before.
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/World/World.h"
#include "tests/game/World/OpenLandTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

// A city of the owner whose tile and ring are open land none handed out
// before; the tiles six around it are taken. Null (and a failed
// expectation naming the city) where the map has no such place left.
inline SmartPtr<CCity> MakeOpenLandCity(CWorld& world, TakenTestTiles& taken, int32_t owner, const char* name,
                                        const char* hubType = "CityHub1")
{
    SmartPtr<CCity> city;
    for (int32_t y = 2; y + 2 < world.GetMapHeight() && !city; ++y) {
        for (int32_t x = 2; x + 2 < world.GetMapWidth() && !city; ++x) {
            bool open = true;
            for (int32_t dy = -1; dy <= 1 && open; ++dy) {
                for (int32_t dx = -1; dx <= 1 && open; ++dx) {
                    open = IsOpenLandTile(world, x + dx, y + dy) && taken.count({x + dx, y + dy}) == 0;
                }
            }
            if (!open) {
                continue;
            }
            for (int32_t dy = -6; dy <= 6; ++dy) {
                for (int32_t dx = -6; dx <= 6; ++dx) {
                    taken.insert({x + dx, y + dy});
                }
            }
            city.Attach(world.CreateCity(owner, name, -1, x, y, hubType, 0, 0, 0, -1, 0, 1));
        }
    }
    EXPECT_TRUE(city) << name;
    return city;
}
