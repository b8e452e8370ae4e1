#include "WorldTestSupport.h"

#include "engine/Core/GridPoint.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Map/MapDataDefClasses.h"
#include "game/Map/MapSaver.h"
#include "game/Objects/Unit.h"
#include "tests/game/Objects/UnitPtr.h"
#include "../../engine/Core/TestLog.h"
#include "../../platform/os/ScratchFolder.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A world with an empty battle map and a user folder of its own; the
// install's tactical maps are the data folder's.
class WorldTacticalMapTest : public WorldTest
{
protected:
    WorldTacticalMapTest() : m_User("SUNDERMOOR_USER_DIR", (m_Scratch.Path() + "/user").c_str()) {}

    void SetUp() override
    {
        WorldTest::SetUp();
        RegisterMapDataDefClasses();
        RegisterDataDefTypes();
        m_World->CreateTacticalMapData();
    }

    std::string LoadedMapName() const
    {
        SmartPtr<CMapSaver> image;
        image.Attach(m_World->GetTacticalMapImage());
        return image.Get() != nullptr ? image->GetDisplayName() : std::string();
    }

    CScratchFolder m_Scratch;
    CScopedEnvironment m_User;
};
}

// Only plain map names are read: anything that could reach another folder
// is refused with an error; "" is the generic field.
TEST_F(WorldTacticalMapTest, NamedMapsAreReadByPlainNameOnly)
{
    const struct
    {
        const char* name;
        int32_t loaded;
        size_t errors;
    } cases[] = {
        {"", 1, 0},
        {"T_Generic_01", 1, 0},
        {"NoSuchField", 0, 0},
        {"../TacticalMaps/T_Generic_01", 0, 1},
        {"TacticalMaps/T_Generic_01", 0, 1},
        {"TacticalMaps\\T_Generic_01", 0, 1},
        {"/etc/passwd", 0, 1},
        {"C:T_Generic_01", 0, 1},
        {"..", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        EXPECT_EQ(m_World->LoadNamedTacticalMap(c.name), c.loaded);
        EXPECT_EQ(log.Count("ERROR: "), c.errors) << log.Read();
    }
    EXPECT_EQ(LoadedMapName(), "Generic Field");

    m_World->ReleaseTacticalMapData();
    EXPECT_EQ(m_World->LoadNamedTacticalMap("T_Generic_01"), 0) << "no battle map to read it into";
}

// The user's copy of a map wins; a battle whose tile names no map is fought
// on the generic field.
TEST_F(WorldTacticalMapTest, UserMapsFirstAndTheGenericFieldAsFallback)
{
    m_Scratch.Write("user/Maps/TacticalMaps/T_Generic_01.xml",
                    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<OrvaneMap>\n"
                    "\t<DisplayName>From user</DisplayName>\n\t<MapTileWidth>4</MapTileWidth>\n"
                    "\t<MapTileHeight>2</MapTileHeight>\n\t<TileData>8,0</TileData>\n</OrvaneMap>\n");
    EXPECT_EQ(m_World->LoadNamedTacticalMap("T_Generic_01"), 1);
    EXPECT_EQ(LoadedMapName(), "From user");

    UnitPtr<CUnit> attacker(new CUnit(nullptr, nullptr, nullptr));
    UnitPtr<CUnit> defender(new CUnit(nullptr, nullptr, nullptr));
    EXPECT_EQ(m_World->GenerateTacticalMap(nullptr, defender.get(), nullptr), 0);
    EXPECT_EQ(m_World->GenerateTacticalMap(attacker.get(), nullptr, nullptr), 0) << "no defender and no city";
    m_Scratch.Write("user/Maps/TacticalMaps/T_Generic_01.xml", "not a map");
    EXPECT_EQ(m_World->GenerateTacticalMap(attacker.get(), defender.get(), nullptr), 1);
    EXPECT_EQ(LoadedMapName(), "Generic Field");
}

// A battle puts each unit on a start tile of its side and leaves out a unit
// that finds none free, so every battle map of the sample data holds a full
// army a side: distinct tiles on the map, off its blocked tiles, none shared
// with the other side. The sample data lets a player gather 5 units an army;
// the developer tools and benchmarks field up to 8.
TEST_F(WorldTacticalMapTest, SampleBattleMapsHoldAFullArmyASide)
{
    constexpr size_t FULL_ARMY = 8;
    const char* const maps[] = {"T_Generic_01", "T_Fortified_01", "Tactical_Woodland_Ridge",
                                "Tactical_Woodland_Clearing"};
    for (const char* name : maps) {
        SCOPED_TRACE(name);
        ASSERT_EQ(m_World->LoadNamedTacticalMap(name), 1);
        const CMapData& map = *m_World->TacticalMapData;
        std::set<std::pair<int32_t, int32_t>> taken;
        for (const std::vector<CGridPoint>* side : {&map.GetAttackerStartPoints(), &map.GetDefenderStartPoints()}) {
            size_t usable = 0;
            for (const CGridPoint& tile : *side) {
                SCOPED_TRACE(std::to_string(tile.m_X) + "," + std::to_string(tile.m_Y));
                ASSERT_TRUE(tile.m_X >= 0 && tile.m_Y >= 0 && uint32_t(tile.m_X) < map.GetWidth() &&
                            uint32_t(tile.m_Y) < map.GetHeight());
                const bool open = map.IsTileBlocked(uint32_t(tile.m_X), uint32_t(tile.m_Y), 0) == 0;
                const bool fresh = taken.insert({tile.m_X, tile.m_Y}).second;
                EXPECT_TRUE(open) << "a start tile on a blocked tile";
                EXPECT_TRUE(fresh) << "a start tile given twice";
                usable += open && fresh ? 1 : 0;
            }
            EXPECT_GE(usable, FULL_ARMY);
        }
    }
}
