// The world map's filing order of units across a save: a loaded game files
// a tile's units as the saved one did, not player by player.
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/City/CityWorldFixture.h"

#include "engine/Core/SaveArchive.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/World/MapFilingOrder.h"
#include "game/World/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
class MapFilingOrderTest : public CityMapWorldTest
{
protected:
    // A unit on the map and in the world's lists, which free it.
    CUnit* Place(int32_t owner, int32_t x, int32_t y)
    {
        auto* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(m_NextId++);
        unit->SetOwner(owner);
        unit->SetSectorMapper(m_Mapper);
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        m_Mapper->AddObject(unit);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        return unit;
    }

    // The units a walk of the tile meets, in its order.
    std::vector<CBasicGameObject*> TileOrder(int32_t x, int32_t y)
    {
        std::vector<CBasicGameObject*> held;
        m_Mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, held);
        const std::vector<CBasicGameObject*> units = held;
        for (CBasicGameObject* unit : held) {
            unit->Release();
        }
        return units;
    }

    static std::vector<uint8_t> SaveOrder()
    {
        CSaveArchive archive("filing order test", MAP_FILING_ORDER_SAVE_VERSION, TEST_ARCHIVE_BUILD, 1);
        WriteMapFilingOrder(&archive);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    static int32_t ReadOrder(const std::vector<uint8_t>& bytes, std::vector<int32_t>& ids)
    {
        CSaveArchive archive("filing order test", MAP_FILING_ORDER_SAVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
            return -1;
        }
        return ReadMapFilingOrder(&archive, ids);
    }

    int32_t m_NextId = 300;
};
} // namespace

// Player 1's unit came to the tile first, so a unit stepping onto it meets
// that one first. A load files the units player by player, player 0's
// first; the saved order puts player 1's first again.
TEST_F(MapFilingOrderTest, ALoadedMapFilesATilesUnitsInTheSavedOrder)
{
    ASSERT_EQ(AddPlayer(), 0);
    ASSERT_EQ(AddPlayer(), 1);
    CUnit* first = Place(1, 5, 5);
    CUnit* away = Place(0, 12, 12);
    CUnit* second = Place(0, 5, 5);
    using Units = std::vector<CBasicGameObject*>;
    ASSERT_EQ(TileOrder(5, 5), (Units{first, second}));
    const std::vector<uint8_t> bytes = SaveOrder();

    for (CUnit* unit : {first, away, second}) {
        m_Mapper->RemoveObject(unit);
    }
    for (CUnit* unit : {away, second, first}) {
        m_Mapper->AddObject(unit);
    }
    ASSERT_EQ(TileOrder(5, 5), (Units{second, first}));

    std::vector<int32_t> ids;
    ASSERT_EQ(ReadOrder(bytes, ids), 1);
    EXPECT_EQ(ids, (std::vector<int32_t>{first->GetObjectID(), away->GetObjectID(), second->GetObjectID()}));
    ApplyMapFilingOrder(*m_World, ids);
    EXPECT_EQ(TileOrder(5, 5), (Units{first, second}));

    // A count beyond the bytes left is refused and the ids read before stay.
    std::vector<uint8_t> cut = bytes;
    cut.resize(cut.size() - 4);
    EXPECT_EQ(ReadOrder(cut, ids), 0);
    EXPECT_EQ(ids.size(), 3u);
}
