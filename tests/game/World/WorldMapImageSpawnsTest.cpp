#include "game/World/WorldMapImage.h"

#include "game/Quests/QuestDefRegistry.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class WorldMapImageSpawnsTest : public CDefinitionsTest
{
};

std::string QuestXml(const char* name, int level, int rating, int chance)
{
    return std::string("<QuestDef InternalName='") + name + "'><TriggerType>QuestLocation</TriggerType>" +
           "<QuestLevel>" + std::to_string(level) + "</QuestLevel><SpawnRating>" + std::to_string(rating) +
           "</SpawnRating><TriggerChance>" + std::to_string(chance) + "</TriggerChance></QuestDef>";
}
} // namespace

// The map's quest spawns name their quest, or draw one for their level: the
// world's side of the map image must find both, or no quest spawn of a map
// is ever placed.
TEST_F(WorldMapImageSpawnsTest, TheWorldsMapImageFindsTheQuestsOfQuestSpawnsAndDrawsRandomOnes)
{
    ReadXml("<QuestDefs>" + QuestXml("Quest_Watch", 2, 2, 100) + QuestXml("Quest_Realm", 1, 3, 0) + "</QuestDefs>");
    FinalizeQuestDefs();

    int32_t level = -1;
    EXPECT_EQ(CWorldMapImage::FindQuest("Quest_Watch", level), 1);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(CWorldMapImage::FindQuest("quest_realm", level), 1) << "names are found in any letter case";
    EXPECT_EQ(level, 1);
    level = -1;
    EXPECT_EQ(CWorldMapImage::FindQuest("Quest_Missing", level), 0);
    EXPECT_EQ(level, -1);

    platform::CrtSrand(4);
    EXPECT_EQ(CWorldMapImage::DrawRandomQuest(2), "Quest_Watch");
    EXPECT_EQ(CWorldMapImage::DrawRandomQuest(3), "") << "a quest without a chance is never drawn";
    EXPECT_EQ(CWorldMapImage::DrawRandomQuest(-1), "") << "no level, no draw";
}
