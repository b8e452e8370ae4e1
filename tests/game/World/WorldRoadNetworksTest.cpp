#include "WorldTestSupport.h"

#include "engine/Core/SaveArchive.h"
#include "game/Objects/Road.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Networks keyed by place id, filled by hand; roads read from records, which
// list themselves with the world as a loaded road does.
class WorldRoadNetworksTest : public WorldTest
{
protected:
    void TearDown() override
    {
        for (CRoad* road : m_Roads) {
            road->Release();
        }
        WorldTest::TearDown();
    }

    void Places(std::initializer_list<std::pair<int32_t, int32_t>> entries)
    {
        for (const auto& [id, parent] : entries) {
            m_World->RoadNetworks[id] = parent;
        }
    }

    // A road from one place to another, empty path; the caller's reference
    // is kept by the fixture.
    CRoad* Road(int32_t from, int32_t to)
    {
        CSaveArchive writer("road", 230, 1983, 1);
        for (int32_t value : {int32_t(m_Roads.size()) + 100, -1, from, to, 0}) {
            writer.WriteInt32(value);
        }
        writer.WriteFloat(0.0f);
        writer.WriteInt32(0);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        writer.GetBuffer(&bytes, &length);
        std::vector<uint8_t> record(bytes, bytes + length);
        CSaveArchive reader("road", 230, 1983, 0);
        EXPECT_EQ(reader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
        auto* road = new CRoad();
        road->AddRef();
        EXPECT_EQ(road->Load(&reader), 1);
        m_Roads.push_back(road);
        return road;
    }

    std::vector<CRoad*> m_Roads;
};
} // namespace

TEST_F(WorldRoadNetworksTest, ARoadPutsTheSecondEndUnderTheFirstEndsRoot)
{
    Places({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    Road(1, 2);
    Road(4, 3);
    Road(2, 3);   // 3's root is 4: the whole network 4 goes under 1
    EXPECT_EQ(m_World->GetNumRoads(), 3);
    for (int32_t place : {1, 2, 3, 4}) {
        EXPECT_EQ(m_World->FindRoadNetworkRoot(place), 1) << place;
    }
    EXPECT_EQ(m_World->AreInSameRoadNetwork(2, 4), 1);
    // A road listed twice is listed once and joins nothing again.
    m_World->AddRoad(m_Roads.front());
    EXPECT_EQ(m_World->GetNumRoads(), 3);
}

TEST_F(WorldRoadNetworksTest, AnEndWithoutARootJoinsNothing)
{
    Places({{1, 1}, {2, 2}});
    Road(-1, 2);   // no first end: writing its -1 root would cut 2 off
    Road(9, 2);    // a first end not in the map
    Road(1, 9);    // a second end not in the map
    EXPECT_EQ(m_World->RoadNetworks.at(2), 2);
    EXPECT_EQ(m_World->FindRoadNetworkRoot(2), 2);
    EXPECT_EQ(m_World->FindRoadNetworkRoot(1), 1);
    EXPECT_EQ(m_World->FindRoadNetworkRoot(9), -1);
    EXPECT_EQ(m_World->FindRoadNetworkRoot(-1), -1);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(-1, -1), 0);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(9, 9), 0);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(1, 2), 0);
}

TEST_F(WorldRoadNetworksTest, TheRootLookupShortensOnlyTheFirstEntryAndSurvivesBrokenChains)
{
    Places({{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 6}, {7, 8}, {8, 7}});
    EXPECT_EQ(m_World->FindRoadNetworkRoot(4), 1);
    EXPECT_EQ(m_World->RoadNetworks.at(4), 1);
    EXPECT_EQ(m_World->RoadNetworks.at(3), 2);
    EXPECT_EQ(m_World->FindRoadNetworkRoot(5), -1);   // parent 6 missing
    EXPECT_EQ(m_World->FindRoadNetworkRoot(7), -1);   // a cycle has no root
}

TEST_F(WorldRoadNetworksTest, RemovingARoadAndRebuildingSeparatesItsEnds)
{
    Places({{1, 1}, {2, 2}, {3, 3}});
    CRoad* first = Road(1, 2);
    Road(2, 3);
    ASSERT_EQ(m_World->AreInSameRoadNetwork(1, 3), 1);

    m_World->RemoveRoad(first, false);
    EXPECT_EQ(m_World->GetNumRoads(), 1);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(1, 3), 1) << "without rebuild the networks stay";

    m_World->RemoveRoad(first, true);   // no longer listed: no rebuild
    EXPECT_EQ(m_World->AreInSameRoadNetwork(1, 3), 1);

    m_World->AddRoad(first);
    m_World->RemoveRoad(first, true);
    // No cities: the remaining road's ends are the whole map.
    EXPECT_EQ(m_World->FindRoadNetworkRoot(1), -1);
    EXPECT_EQ(m_World->AreInSameRoadNetwork(2, 3), 1);
}
