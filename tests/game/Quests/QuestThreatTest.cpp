#include "tests/game/Quests/QuestTestWorld.h"

#include "game/City/City.h"
#include "game/Defs/EncounterDef.h"
#include "game/Objects/Improvement.h"
#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestObjectiveDef.h"

#include <cstring>

namespace
{
// Stat types, and two creatures whose stats at level 1 give them a power
// rating: a wolf and a much stronger bear.
const char* const CREATURE_DEFINITIONS =
    "<Defs>"
    "<UnitStatType InternalName='UnitStat_HitPoints'><DisplayName>HP</DisplayName></UnitStatType>"
    "<UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName><IsPhysicalStat>1</IsPhysicalStat>"
    "<IsAttackStat>1</IsAttackStat></UnitStatType>"
    "<UnitStatType InternalName='UnitStat_Accuracy'><DisplayName>Accuracy</DisplayName></UnitStatType>"
    "<UnitType InternalName='Wolf'><LevelMilestone InternalName='Level1'><Level>1</Level>"
    "<UnitStat_HitPoints>10</UnitStat_HitPoints><UnitStat_Attack>3</UnitStat_Attack>"
    "<UnitStat_Accuracy>5</UnitStat_Accuracy></LevelMilestone></UnitType>"
    "<UnitType InternalName='Bear'><LevelMilestone InternalName='Level1'><Level>1</Level>"
    "<UnitStat_HitPoints>40</UnitStat_HitPoints><UnitStat_Attack>9</UnitStat_Attack>"
    "<UnitStat_Accuracy>8</UnitStat_Accuracy></LevelMilestone></UnitType>"
    "</Defs>";

std::string Encounter(const char* name, const std::string& units)
{
    std::string xml = std::string("<Encounter InternalName='") + name + "'>";
    std::string rest = units;
    for (size_t at = 0; at < rest.size(); ++at) {
        xml += std::string("<UnitInstance InternalName='U") + std::to_string(at) + "'><UnitType>" +
               (rest[at] == 'w' ? "Wolf" : rest[at] == 'b' ? "Bear" : "Nobody") + "</UnitType></UnitInstance>";
    }
    return xml + "</Encounter>";
}

std::string Choice(const char* name, const std::string& encounters)
{
    return std::string("<QuestChoiceDef InternalName='") + name + "'><Description>" + name + "</Description>" +
           encounters + "</QuestChoiceDef>";
}

class QuestThreatTest : public QuestTest
{
protected:
    void SetUp() override
    {
        QuestTest::SetUp();
        ASSERT_EQ(GenericLoadXMLBuffer(CREATURE_DEFINITIONS, std::strlen(CREATURE_DEFINITIONS), "creatures.xml",
                                       nullptr, nullptr, 0),
                  S_OK);
    }

    // The quest "Hunt" with one objective holding these choices.
    void LoadHunt(const std::string& choices, const std::string& conditions = "")
    {
        Load("<QuestDefs><QuestDef InternalName='Hunt'><DisplayName>Hunt</DisplayName>"
             "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>" +
             conditions + choices + "</QuestObjectiveDef></QuestDef></QuestDefs>");
    }

    SmartPtr<CQuestChoiceDef> ChoiceOf(int32_t index)
    {
        SmartPtr<CQuestObjectiveDef> objective;
        objective.Attach(Def("Hunt")->GetObjective(0));
        SmartPtr<CQuestChoiceDef> choice;
        if (objective) {
            choice.Attach(objective->GetChoice(index));
        }
        return choice;
    }

    static int32_t Estimate(CQuestChoiceDef& choice, int32_t index)
    {
        SmartPtr<CEncounterDef> encounter;
        encounter.Attach(choice.GetEncounter(index));
        return encounter ? encounter->EstimatePowerRating() : -1;
    }
};
} // namespace

// An encounter's strength is its units' power rating, leader and army
// together, made and destroyed on no map; types not found add nothing.
// A choice averages its encounters; the objective's threat averages the
// choices that have a strength, so a choice without a fight does not
// lower it.
TEST_F(QuestThreatTest, EncountersChoicesAndObjectiveThreat)
{
    LoadHunt(Choice("Wolves", Encounter("Pack", "ww") + Encounter("Lone", "wx")) +
             Choice("Bear", Encounter("Den", "b")) + Choice("Leave", "") +
             Choice("Nothing", Encounter("Empty", "x")));
    SmartPtr<CQuestChoiceDef> wolves = ChoiceOf(0);
    SmartPtr<CQuestChoiceDef> bear = ChoiceOf(1);
    SmartPtr<CQuestChoiceDef> leave = ChoiceOf(2);
    SmartPtr<CQuestChoiceDef> nothing = ChoiceOf(3);
    ASSERT_TRUE(wolves && bear && leave && nothing);
    const int32_t units = m_World->GetNumUnits();

    const int32_t lone = Estimate(*wolves, 1);
    const int32_t pack = Estimate(*wolves, 0);
    const int32_t den = Estimate(*bear, 0);
    EXPECT_GT(lone, 0);
    EXPECT_GT(pack, lone) << "the second wolf of the pack counts through the army";
    EXPECT_GT(den, pack);
    EXPECT_EQ(Estimate(*nothing, 0), 0) << "no unit type found";
    EXPECT_EQ(m_World->GetNumUnits(), units) << "the estimate's units are gone";

    EXPECT_FLOAT_EQ(wolves->GetAverageEncounterRating(), float(pack + lone) / 2.0f);
    EXPECT_FLOAT_EQ(leave->GetAverageEncounterRating(), 0.0f);
    EXPECT_FLOAT_EQ(nothing->GetAverageEncounterRating(), 0.0f);

    const int32_t instance = Accept("Hunt");
    const CQuestData* quest = Manager()->FindActiveQuest(instance);
    ASSERT_NE(quest, nullptr);
    EXPECT_FLOAT_EQ(quest->GetCurrentObjectiveThreat(), (float(pack + lone) / 2.0f + float(den)) / 2.0f);
}

TEST_F(QuestThreatTest, ObjectiveWithoutFightsHasNoThreat)
{
    LoadHunt(Choice("Leave", ""));
    const int32_t instance = Accept("Hunt");
    const CQuestData* quest = Manager()->FindActiveQuest(instance);
    ASSERT_NE(quest, nullptr);
    EXPECT_FLOAT_EQ(quest->GetCurrentObjectiveThreat(), 0.0f);
    CQuestData empty;
    EXPECT_FLOAT_EQ(empty.GetCurrentObjectiveThreat(), 0.0f) << "no def";
}

// The capital kind points at its player's capital hub, whichever city is
// the capital when asked; without a capital there is no target. (The
// origin-city kind is made only for a city on the map: see the live test.)
TEST_F(QuestThreatTest, CapitalConditionTargetsTheCapitalsHub)
{
    LoadHunt(Choice("Leave", ""), "<QuestConditionDef InternalName='Home'><ID>0</ID><Class>Success</Class>"
                                  "<Type>UnitEntersCapital</Type></QuestConditionDef>");
    const CQuestData* quest = Manager()->FindActiveQuest(Accept("Hunt"));
    ASSERT_NE(quest, nullptr);
    ASSERT_EQ(quest->GetSuccessTrackers().size(), 1u);
    CQuestConditionTracker& capitalKind = *quest->GetSuccessTrackers()[0];
    EXPECT_EQ(capitalKind.GetTargetObject(), nullptr) << "no capital";
    auto* hub = new CImprovement(nullptr);   // the city holds the only reference
    hub->SetKeepAlive(0);
    auto* city = new CCity(9);
    city->SetCityHub(hub);
    city->SetCapital(1);
    m_World->AddCity(city);
    ASSERT_EQ(Player()->AddCity(city, 1), 1);
    SmartPtr<CBasicGameObject> target;
    target.Attach(capitalKind.GetTargetObject());
    EXPECT_EQ(target.Get(), hub->GetGameObject());
    city->SetCapital(0);
    EXPECT_EQ(capitalKind.GetTargetObject(), nullptr) << "the city is no longer the capital";
}

// A goodie hut whose clearing the quest asks for rates itself by the quest's
// threat: truncated, read once and kept while the hut stays linked to that
// quest; without the quest flag or the link it rates 0.
TEST_F(QuestThreatTest, AHutLinkedToTheQuestKeepsTheThreatItFirstRead)
{
    LoadHunt(Choice("Wolves", Encounter("Pack", "ww") + Encounter("Lone", "w")) +
             Choice("Bear", Encounter("Den", "b")));
    const int32_t instance = Accept("Hunt");
    CQuestData* quest = Manager()->FindActiveQuest(instance);
    ASSERT_NE(quest, nullptr);
    const float threat = quest->GetCurrentObjectiveThreat();
    ASSERT_GT(threat, 1.0f);

    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    EXPECT_EQ(hut->GetQuestRating(), 0);
    hut->SetQuest(quest);
    EXPECT_EQ(hut->GetQuestRating(), 0) << "linked, but no quest attached";
    hut->SetQuestAttached(true);
    EXPECT_EQ(hut->GetQuestRating(), int32_t(threat));
    EXPECT_EQ(hut->GetQuestLevel(), int32_t(threat));
    EXPECT_EQ(hut->PeekQuest(), quest);

    // The flag off and on again: the kept rating, not a new read.
    hut->SetQuestAttached(false);
    EXPECT_EQ(hut->GetQuestRating(), 0);
    hut->SetQuestAttached(true);
    EXPECT_EQ(hut->GetQuestRating(), int32_t(threat));

    // Unlinked it rates 0, and lets go of the quest.
    const int32_t held = quest->GetRefCount();
    hut->SetQuest(nullptr);
    EXPECT_EQ(quest->GetRefCount(), held - 1);
    EXPECT_EQ(hut->GetQuestRating(), 0);
    hut->SetKeepAlive(0);
}
