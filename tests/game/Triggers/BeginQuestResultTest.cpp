#include "tests/game/Quests/QuestTestWorld.h"

#include "game/Triggers/GameTriggerResult.h"
#include "game/Triggers/TriggerManager.h"

#include <algorithm>

namespace
{
// "Errand" waits for a kill; "Forced" may not be refused and has no
// objectives, so a computer player that takes it finishes it at once.
const char* const QUESTS =
    "<QuestDefs>"
    "<QuestDef InternalName='Errand'><DisplayName>Errand</DisplayName>"
    "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
    "<QuestConditionDef InternalName='Goal'><Type>UnitKilled</Type><TextData>Wolf</TextData>"
    "<NumericData>1</NumericData></QuestConditionDef></QuestObjectiveDef></QuestDef>"
    "<QuestDef InternalName='Forced'><DisplayName>Forced</DisplayName><AllowQuestRejection>0</AllowQuestRejection>"
    "</QuestDef>"
    "</QuestDefs>";

class BeginQuestResultTest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        ASSERT_EQ(CreateTriggerManager(), 1);
        Load(QUESTS);
    }

    void TearDown() override
    {
        DestroyTriggerManager();
        QuestTest::TearDown();
    }

    static SmartPtr<CGameTriggerResult> Begin(const char* quest, const char* playerID)
    {
        SmartPtr<CGameTriggerResult> result;
        result.Attach(CreateTriggerResult(2));
        result->SetField("QuestName", quest);
        result->SetField("PlayerID", playerID);
        result->SetField("LogText", "A task is given.");
        return result;
    }

    static size_t LogSize() { return GetTriggerManager()->GetCampaignLog().size(); }
};
} // namespace

// The quest goes to the player at PlayerID, whoever fired the trigger: the
// local player sees the offer, a computer player takes it at once.
TEST_F(BeginQuestResultTest, OffersTheQuestToThePlayerAtPlayerID)
{
    EXPECT_EQ(Begin("errand", "0")->Run(Player(1), nullptr), 1);
    ASSERT_EQ(Manager(0)->GetNumOfferedQuests(), 1);
    EXPECT_EQ(Manager(1)->GetNumOfferedQuests() + Manager(1)->GetNumActiveQuests(), 0);
    const CQuestData* offer = Manager(0)->FindOfferedQuest(0);
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->IsQuestDef("Errand"));
    EXPECT_EQ(offer->GetTriggerType(), CQuestDef::TRIGGER_OTHER);
    EXPECT_EQ(offer->GetTileX(), -1);
    EXPECT_EQ(offer->GetTileY(), -1);
    const std::vector<std::string>& calls = m_Shown.m_Presentation.m_Calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowQuestPopup 0|0||0|0"), 1);
    Manager(0)->RespondToOffer(0, 1);
    EXPECT_TRUE(Manager(0)->IsQuestActive("Errand"));
    EXPECT_EQ(LogSize(), 1u);

    EXPECT_EQ(Begin("Forced", "1")->Run(nullptr, nullptr), 1);
    EXPECT_EQ(Manager(1)->GetNumCompletedQuests(), 1) << "taken and finished in the same call";
    EXPECT_EQ(LogSize(), 2u);
}

// An unknown quest only logs; a PlayerID that names no player does nothing.
TEST_F(BeginQuestResultTest, MissingQuestOrPlayer)
{
    EXPECT_EQ(Begin("NoSuchQuest", "0")->Run(Player(0), nullptr), 1);
    EXPECT_EQ(Manager(0)->GetNumOfferedQuests(), 0);
    EXPECT_EQ(LogSize(), 1u);
    for (const char* id : {"-1", "2", "99"}) {
        EXPECT_EQ(Begin("Errand", id)->Run(Player(0), nullptr), 0) << id;
    }
    EXPECT_EQ(Manager(0)->GetNumOfferedQuests(), 0);
    EXPECT_EQ(LogSize(), 1u);
}
