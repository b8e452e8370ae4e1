#include "tests/game/World/LiveWorldTest.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"

#include <cstring>

namespace
{
const char* const ESCORT_QUEST =
    "<QuestDefs><QuestDef InternalName='Test_EscortHome'><DisplayName>Escort</DisplayName>"
    "<TriggerOrigin>EventLocation</TriggerOrigin>"
    "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
    "<QuestConditionDef InternalName='Home'><ID>0</ID><Class>Success</Class><Type>UnitEntersOriginCity</Type>"
    "<TextData>Militia</TextData></QuestConditionDef>"
    "<QuestChoiceDef InternalName='Done'><Description>Done</Description></QuestChoiceDef>"
    "</QuestObjectiveDef></QuestDef></QuestDefs>";

// The live game started again with the first player the local human
// player, who answers its quests itself.
class QuestOriginCityLiveTest : public CLiveWorldTest
{
protected:
    void SetUp() override
    {
        CLiveWorldTest::SetUp();
        EndHeadlessGame();
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.seed = 5;
        setup.humanFirstPlayer = true;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
    }
};
} // namespace

// The first player of a headless game can be the local human player, as in
// a local game; the computer player follows it.
TEST_F(QuestOriginCityLiveTest, TheFirstPlayerIsTheLocalHumanPlayer)
{
    ASSERT_NE(m_World->GetPlayer(0), nullptr);
    ASSERT_NE(m_World->GetPlayer(1), nullptr);
    EXPECT_EQ(m_World->LocalPlayerIndex, 0);
    EXPECT_EQ(m_World->GetPlayer(0)->IsHuman(), 1);
    EXPECT_EQ(m_World->IsPlayerAI(0), 0);
    EXPECT_NE(m_World->IsPlayerAI(1), 0);
    EXPECT_NE(m_World->IsMajorPlayer(1), 0);
}

// A quest offered at a city's hub tile points its origin-city condition at
// that city's hub; the first player leads its capital there.
TEST_F(QuestOriginCityLiveTest, OriginCityConditionTargetsTheCitysHub)
{
    ASSERT_EQ(GenericLoadXMLBuffer(ESCORT_QUEST, std::strlen(ESCORT_QUEST), "escort.xml", nullptr, nullptr, 0),
              S_OK);
    FinalizeQuestDefs();
    SmartPtr<CQuestDef> def;
    def.Attach(FindQuestDef("Test_EscortHome"));
    ASSERT_TRUE(def);
    CPlayer* player = m_World->GetPlayer(0);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetQuestManager(), nullptr);
    SmartPtr<CCity> capital;
    capital.Attach(player->GetCapitalCity());
    ASSERT_TRUE(capital);
    CQuestManager& manager = *player->GetQuestManager();
    const int32_t instance = manager.OfferQuest(def.Get(), player, capital->GetHubTileX(), capital->GetHubTileY(),
                                                9, -1, -1);
    ASSERT_GE(instance, 0);
    manager.RespondToOffer(instance, 1);
    EXPECT_EQ(manager.GetQuestState(instance), CQuestData::STATE_ACTIVE);
    const CQuestData* quest = manager.FindActiveQuest(instance);
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->GetSuccessTrackers().size(), 1u);
    SmartPtr<CBasicGameObject> target;
    target.Attach(quest->GetSuccessTrackers()[0]->GetTargetObject());
    SmartPtr<CImprovement> hub;
    hub.Attach(capital->GetCityHub());
    ASSERT_TRUE(hub);
    EXPECT_EQ(target.Get(), hub->GetGameObject());
}
