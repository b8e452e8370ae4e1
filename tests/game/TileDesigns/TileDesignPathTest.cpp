/*
 * Checks a path and its ordered waypoints in the two forms they are stored in: XML text and the
 * binary archive record. Waypoints go in as copies, and lookups hand out references that the tests
 * pass to SmartPtr. The archive test saves a path, loads it back, then changes the waypoint count
 * inside the saved bytes and loads again.
 */
#include "game/TileDesigns/TileDesignPath.h"

#include "engine/Core/SmartPtr.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "tests/game/TileDesigns/TileDesignTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

TEST(TileDesignPath, WaypointsAreNamedAfterTheirPathWhenWritten)
{
    CTileDesignPath path;
    path.SetField("InternalName", "Patrol");
    for (const char* direction : {"0,1", "1,0,0", "0,0,1"}) {
        // Lives for one pass of the loop only, which works because the path stores a copy of it.
        CTileDesignPathWaypoint waypoint;
        waypoint.SetField("Direction", direction);
        EXPECT_EQ(path.AddWaypointCopy(&waypoint), 1);
    }
    EXPECT_EQ(path.AddWaypointCopy(nullptr), 0);
    SmartPtr<CTileDesignPathWaypoint> first;
    first.Attach(path.GetWaypoint(0));
    // "0,1" leaves out z, which counts as 0.
    EXPECT_FLOAT_EQ(first->GetDirection().y, 1.0f);
    EXPECT_FLOAT_EQ(first->GetDirection().z, 0.0f);
    // No animation was set, so -1 stands for none, and it is written to the XML as such.
    EXPECT_EQ(first->GetAnimationID(), -1);
    EXPECT_EQ(path.GetWaypoint(3), nullptr);

    CXMLFileCreator writer("TileDesigns");
    path.WriteXMLElement(writer, writer.AddElement(pugi::xml_node(), CTileDesignPath::TAG));
    std::string text;
    writer.WriteToText(text);
    // The waypoints were never given names. Writing builds them from the path's name and the
    // position in the list, counted from 0.
    for (const char* name : {"Patrol_waypoint0", "Patrol_waypoint1", "Patrol_waypoint2"}) {
        EXPECT_NE(text.find(std::string("InternalName=\"") + name + "\""), std::string::npos) << name;
    }
    EXPECT_NE(text.find("<AnimationID>-1</AnimationID>"), std::string::npos);
    // Writing took no reference.
    EXPECT_EQ(first->GetRefCount(), 2);
}

// A count read from a record has to be checked against the data that is left before anything is
// sized by it.
TEST(TileDesignPath, AHostileWaypointCountFailsTheRecord)
{
    CTileDesignPath path;
    path.SetInternalName("TD_X_path0", 1);
    path.SetDesignElementName("_path0");
    CTileDesignPathWaypoint waypoint;
    waypoint.SetField("TimeToWaypoint", "2.5");
    waypoint.SetField("AnimationID", "4");
    path.AddWaypointCopy(&waypoint);
    path.AddWaypointCopy(&waypoint);
    // The last constructor argument is 1 for an archive that is written and 0 for one that is
    // read.
    CSaveArchive writer("path", 1, 0, 1);
    ASSERT_EQ(path.Save(&writer), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    writer.GetBuffer(&bytes, &length);
    // Copied out of the writer, so that the bytes can be changed later.
    std::vector<uint8_t> record(bytes, bytes + length);

    CSaveArchive reader("path", 1, 0, 0);
    ASSERT_EQ(reader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    CTileDesignPath read;
    ASSERT_EQ(read.Load(&reader), 1);
    ASSERT_EQ(read.GetWaypointCount(), 2u);
    EXPECT_EQ(read.GetDesignElementName(), "_path0");
    SmartPtr<CTileDesignPathWaypoint> second;
    second.Attach(read.GetWaypoint(1));
    EXPECT_FLOAT_EQ(second->GetTimeToWaypoint(), 2.5f);
    EXPECT_EQ(second->GetAnimationID(), 4);
    // A loaded waypoint points to the path that read it, not to the one that was saved.
    EXPECT_EQ(second->PeekDesignParent(), &read);

    // The count word follows the own name "_path0" (4 + 6 bytes).
    const std::string marker = "_path0";
    const auto at = std::search(record.begin(), record.end(), marker.begin(), marker.end());
    ASSERT_NE(at, record.end());
    const size_t countAt = size_t(at - record.begin()) + marker.size();
    // As a signed number this is 1073741824, which is positive, so a check for negative counts
    // alone would let it through.
    const int32_t hostile = 0x40000000;
    std::memcpy(record.data() + countAt, &hostile, 4);
    CSaveArchive hostileReader("path", 1, 0, 0);
    ASSERT_EQ(hostileReader.OpenFromMemory(record.data(), record.size(), 0, 1), 1);
    CTileDesignPath refused;
    EXPECT_EQ(refused.Load(&hostileReader), 0);
    // The failed load leaves the path without any waypoints.
    EXPECT_EQ(refused.GetWaypointCount(), 0u);
}
