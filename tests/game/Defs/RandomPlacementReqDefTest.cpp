/*
 * Checks the defaults and text parsing of a placement requirement, then saves one filled
 * requirement at several archive versions and loads each image into a new object. Fields that a
 * version does not store must come back as defaults.
 */
#include "game/Defs/RandomPlacementReqDef.h"

#include "engine/Core/SaveArchive.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RandomPlacementReqDef, ParsesAndCarriesItsFields)
{
    CTestLog log;
    CRandomPlacementReqDef req;
    EXPECT_FLOAT_EQ(req.ObjectsPerLandTile, 0.02f);
    EXPECT_EQ(req.DistanceBetweenObjects, 2);
    EXPECT_EQ(req.DistanceBetweenObjectTypes, 8);
    // The value matches whatever its case, but the tag name does not: objecttype is refused
    // further down.
    EXPECT_EQ(req.SetField("ObjectType", "mOnStErLaIr"), 1);
    EXPECT_EQ(req.ObjectType, PLACEMENT_OBJECT_MONSTER_LAIR);
    // An unknown value still returns 1, as the tag is known. It replaces the earlier MonsterLair
    // with none and logs a warning.
    EXPECT_EQ(req.SetField("ObjectType", "Camp"), 1);
    EXPECT_EQ(req.ObjectType, PLACEMENT_OBJECT_NONE);
    EXPECT_EQ(log.Count("WARNING: RandomPlacementRequirementDef with invalid object type Camp"), 1u);
    EXPECT_EQ(req.SetField("objecttype", "Shard"), 0);

    req.SetField("ObjectType", "QuestLocation");
    req.SetField("NumStartingPointObjects", "2");
    req.SetField("StartingPointObjectRange", "9");
    req.SetField("QuestsPerSpawnLevel", "4.5");
    req.SetField("NPCCampsPerPlayerPerSpawnLevel", "0.5");
    req.SetField("DisplayName", "Quest sites");

    struct SCase
    {
        int32_t version;
        int32_t startingObjects;
        int32_t range;
        float camps;
        float quests;
    };
    // Older versions lose more: 224 falls back to 2.0 quests, 100 also to 1.0 camps, and 72 also
    // to 0 starting objects and a range of 5.
    const SCase cases[] = {{230, 2, 9, 0.5f, 4.5f}, {224, 2, 9, 0.5f, 2.0f}, {100, 2, 9, 1.0f, 2.0f}, {72, 0, 5, 1.0f, 2.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CRandomPlacementReqDef loaded;
        ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(req, c.version)), 1);
        EXPECT_EQ(loaded.ObjectType, PLACEMENT_OBJECT_QUEST_LOCATION);
        EXPECT_EQ(loaded.DisplayName, "Quest sites");
        EXPECT_EQ(loaded.NumStartingPointObjects, c.startingObjects);
        EXPECT_EQ(loaded.StartingPointObjectRange, c.range);
        EXPECT_FLOAT_EQ(loaded.NPCCampsPerPlayerPerSpawnLevel, c.camps);
        EXPECT_FLOAT_EQ(loaded.QuestsPerSpawnLevel, c.quests);
    }
}
