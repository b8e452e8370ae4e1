#include "tests/game/Quests/QuestTestWorld.h"

#include "game/Defs/QuestLocationType.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Objects/QuestLocation.h"
#include "tests/game/World/TestTextTables.h"

#include <string>

namespace
{
// "Relic" (a quest location's, spawn rating 1, never by chance), "Deadly"
// (rating 4), "Census" (a population of 20) and "Anniversary" (turn 30).
const char* const TRIGGERED_QUESTS =
    "<QuestDefs>"
    "<PlayerAbilityType InternalName='A_QuestingRating'><UsedAsMultiplier>0</UsedAsMultiplier></PlayerAbilityType>"
    "<QuestDef InternalName='Relic'><TriggerType>QuestLocation</TriggerType><SpawnRating>1</SpawnRating>"
    "<TriggerChance>0</TriggerChance><QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
    "<QuestConditionDef InternalName='Goal'><Type>UnitKilled</Type><TextData>Wolf</TextData></QuestConditionDef>"
    "</QuestObjectiveDef></QuestDef>"
    "<QuestDef InternalName='Deadly'><TriggerType>QuestLocation</TriggerType><SpawnRating>4</SpawnRating></QuestDef>"
    "<QuestDef InternalName='Census'><TriggerType>TotalPopulation</TriggerType><TriggerData>20</TriggerData>"
    "</QuestDef>"
    "<QuestDef InternalName='Anniversary'><TriggerType>TurnNumber</TriggerType><TriggerData>30</TriggerData>"
    "</QuestDef>"
    "</QuestDefs>";

class QuestTriggersTest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        // Texts are their keys, so a message shows which entries it used.
        m_Texts.SetKeysAsTexts("QuestText", {"QuestReqsNotMetTitle", "QuestReqsNotMet", "QuestingTech2",
                                             "QuestingTech3", "QuestingTech4", "QuestingTech5"});
        m_Texts.SetKeysAsTexts("OrvaneDefs", {"ThreatLevel_Average", "ThreatLevel_Strong", "ThreatLevel_Deadly",
                                              "ThreatLevel_Epic"});
        m_Texts.Set("QuestText", "QuestLevelNeeded", "%s / %s");
        m_Type = new CQuestLocationType();
        m_Type->AddRef();
        m_Type->SetInternalName("QuestSite_Shrine", 1);
    }
    void TearDown() override
    {
        m_World->Clear();
        m_Type->SetKeepAlive(0);
        m_Type->Release();
        QuestTest::TearDown();
    }

    CQuestLocation* PlaceLocation(const char* quest, int32_t x, int32_t y)
    {
        auto* location = new CQuestLocation(m_Type);
        location->SetKeepAlive(0);   // the world's list holds the only reference
        location->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        location->SetQuestName(quest);
        m_World->AddQuestLocation(location);
        return location;
    }

    void Visit(int32_t x, int32_t y, int32_t unit)
    {
        CEventData_QuestLocationVisited visit(x, y, 0, unit);
        m_World->SendQuestEvent(8, &visit);
    }

    CTestTextTables m_Texts;
    CQuestLocationType* m_Type = nullptr;
};
} // namespace

// A visit offers the location's quest whatever its chance; a second visit
// before the answer shows the same offer again; accepting marks the
// location; declining removes it. A quest above the player's questing rating is not offered: the
// visitor is told what it needs.
TEST_F(QuestTriggersTest, QuestLocationVisitsOfferTheirQuest)
{
    Load(TRIGGERED_QUESTS);
    ASSERT_EQ(Player()->AdjustAbility("A_QuestingRating", 3.0f), 1);
    CQuestLocation* relic = PlaceLocation("Relic", 3, 4);
    PlaceLocation("Deadly", 6, 6);
    PlaceUnit(0, 30, 3, 4);

    Visit(3, 4, 30);
    ASSERT_EQ(Manager()->GetNumOfferedQuests(), 1);
    Visit(3, 4, 30);
    EXPECT_EQ(Manager()->GetNumOfferedQuests(), 1);
    EXPECT_EQ(m_Shown.m_Presentation.Count("ShowQuestPopup"), 2u) << "the same offer, shown again";
    const int32_t instance = Manager()->GetNextInstance() - 1;
    EXPECT_EQ(Manager()->FindOfferedQuest(instance)->PeekQuestUnit()->GetObjectID(), 30);
    Manager()->RespondToOffer(instance, 1);
    EXPECT_TRUE(relic->IsQuestTaken());
    EXPECT_TRUE(Manager()->IsQuestActive("Relic"));

    // Declined, the location goes at the next flush.
    CQuestLocation* census = PlaceLocation("Census", 5, 2);
    Visit(5, 2, 30);
    ASSERT_EQ(Manager()->GetNumOfferedQuests(), 1);
    Manager()->RespondToOffer(Manager()->GetNextInstance() - 1, 0);
    EXPECT_FALSE(census->IsDestroyed());
    m_World->FlushQuestRemovals();
    EXPECT_TRUE(census->IsDestroyed());

    Visit(6, 6, 30);
    EXPECT_EQ(Manager()->GetNumOfferedQuests(), 0);
    EXPECT_EQ(m_Shown.m_Presentation.m_Calls.back(),
              "ShowAIMessage QuestReqsNotMetTitle|QuestReqsNotMet\n\n(QuestingTech4 / ThreatLevel_Deadly)|" +
                  std::string(CQuestDef::DEFAULT_IMAGE));
}

// A population quest waits for its population; a turn-number quest is drawn
// at its turn and, once offered, never again for the player.
TEST_F(QuestTriggersTest, PopulationAndTurnNumberOffers)
{
    Load(TRIGGERED_QUESTS);
    for (int32_t population : {19, 20}) {
        CEventData_FactionPopulationChange change(population - 1, population, 0);
        m_World->SendQuestEvent(1, &change);
        EXPECT_EQ(Manager()->GetNumOfferedQuests(), population >= 20 ? 1 : 0) << population;
    }
    EXPECT_TRUE(Manager()->FindOfferedQuest(0)->IsQuestDef("Census"));

    SmartPtr<CQuestDef> anniversary = Def("Anniversary");
    EXPECT_EQ(Manager()->CheckTurnNumberTriggers(Player(), 8, 29), -1);
    EXPECT_EQ(Manager()->CheckTurnNumberTriggers(Player(1), 8, 30), -1) << "the local player's only";
    const int32_t drawn = Manager()->CheckTurnNumberTriggers(Player(), 8, 30);
    EXPECT_EQ(drawn, anniversary->GetQuestDefID());
    Manager()->OfferTurnQuest(Player(), 8, drawn, 1, 1, -1, -1);
    EXPECT_EQ(Manager()->GetNumOfferedQuests(), 2);
    EXPECT_EQ(Manager()->CheckTurnNumberTriggers(Player(), 8, 30), -1);
}
