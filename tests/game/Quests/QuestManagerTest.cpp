#include "tests/game/Quests/QuestTestWorld.h"

#include "engine/Core/ContainerUtils.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/TestTextTables.h"

#include <string>

namespace
{
using QuestManagerTest = QuestTest;

// Three quests that wait for a kill: "Once" (offered once per player),
// "Again" (repeatable, held back with a retry chance of 100 %) and
// "Forced" (no rejection, no objectives); "Quick" ends as soon as it starts.
const char* const QUESTS =
    "<QuestDefs>"
    "<QuestDef InternalName='Once'><DisplayName>Once</DisplayName><AIAcceptChance>0</AIAcceptChance>"
    "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
    "<QuestConditionDef InternalName='Goal'><Type>UnitKilled</Type><TextData>Wolf</TextData>"
    "<NumericData>1</NumericData></QuestConditionDef></QuestObjectiveDef></QuestDef>"
    "<QuestDef InternalName='Again'><DisplayName>Again</DisplayName><Repeatable>1</Repeatable>"
    "<TriggerType>QuestLocation</TriggerType><PostTriggerChance>10000</PostTriggerChance>"
    "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
    "<QuestConditionDef InternalName='Goal'><Type>UnitKilled</Type><TextData>Wolf</TextData>"
    "<NumericData>1</NumericData></QuestConditionDef></QuestObjectiveDef></QuestDef>"
    "<QuestDef InternalName='Forced'><DisplayName>Forced</DisplayName><AllowQuestRejection>0</AllowQuestRejection>"
    "<AIAcceptChance>0</AIAcceptChance></QuestDef>"
    "<QuestDef InternalName='Quick'><DisplayName>Quick</DisplayName>"
    "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID></QuestObjectiveDef></QuestDef>"
    "</QuestDefs>";
} // namespace

// An offer is shown to the local player; declining files it as failed, and a
// quest offered once is never offered again to that player (a repeatable one
// is). A computer player answers at once: a quest it must take is completed
// on the spot, one it may refuse is refused at an accept chance of 0.
TEST_F(QuestManagerTest, OffersAnswersAndAvailability)
{
    Load(QUESTS);
    CQuestManager& manager = *Manager();
    SmartPtr<CQuestDef> once = Def("Once");
    SmartPtr<CQuestDef> again = Def("Again");
    ASSERT_TRUE(once && again);
    EXPECT_EQ(manager.OfferQuest(nullptr, Player(), 0, 0, 9, -1, -1), -1);

    const int32_t first = manager.OfferQuest(once.Get(), Player(), 2, 3, 9, -1, -1);
    EXPECT_EQ(m_Shown.m_Presentation.m_Calls.back(), "ShowQuestPopup 0|" + std::to_string(first) + "||0|0");
    EXPECT_EQ(manager.GetQuestState(first), 0) << "offered";
    EXPECT_FALSE(manager.IsQuestDefAvailable(once->GetQuestDefID())) << "taken as soon as it is offered";
    manager.RespondToOffer(first, 0);
    EXPECT_TRUE(manager.IsInstanceFailed(first));
    EXPECT_EQ(manager.GetNumOfferedQuests(), 0);
    EXPECT_FALSE(manager.IsQuestDefAvailable(once->GetQuestDefID())) << "even after the decline";

    const int32_t repeat = manager.OfferQuest(again.Get(), Player(), 0, 0, 9, -1, -1);
    manager.RespondToOffer(repeat, 1);
    EXPECT_TRUE(manager.IsQuestActive("AGAIN"));
    EXPECT_EQ(manager.GetQuestState(repeat), CQuestData::STATE_ACTIVE);
    EXPECT_TRUE(manager.IsQuestDefAvailable(again->GetQuestDefID()));
    EXPECT_TRUE(manager.IsQuestDefInUse(again->GetQuestDefID()));

    CQuestManager& computer = *Manager(1);
    const int32_t forced = computer.OfferQuest(Def("Forced").Get(), Player(1), 0, 0, 9, -1, -1);
    EXPECT_TRUE(computer.IsInstanceCompleted(forced)) << "accepted and completed in the same call";
    const int32_t refused = computer.OfferQuest(once.Get(), Player(1), 0, 0, 9, -1, -1);
    EXPECT_TRUE(computer.IsInstanceFailed(refused));
    EXPECT_EQ(computer.GetNumOfferedQuests(), 0);
}

// At the quest limit an offer is held back as a pending trigger, and the
// visitor of a quest location hears of the limit through the checked
// formatter (a text that does not take the limit falls back to ours); below
// the limit again, the retry offers it. A pending offer whose unit is gone
// is dropped.
TEST_F(QuestManagerTest, LimitHoldsOffersBackAndRetriesOfferThem)
{
    CTestLog log;
    Load(QUESTS);
    CTestTextTables texts;
    texts.Set("QuestText", "QuestLimitTitle", "Limit");
    CQuestManager& manager = *Manager();
    manager.SetQuestLimit(2);
    SmartPtr<CQuestDef> again = Def("Again");
    const int32_t first = manager.TryOfferQuest(again.Get(), Player(), 0, 0, 7, -1, -1);
    const int32_t second = manager.TryOfferQuest(again.Get(), Player(), 0, 0, 7, -1, -1);
    EXPECT_NE(first, -1);
    EXPECT_NE(second, -1);
    EXPECT_TRUE(manager.IsAtQuestLimit());

    const struct
    {
        const char* format;
        const char* shown;
    } cases[] = {{"At most %d quests.", "ShowMessageBox Limit|At most 2 quests.|"},
                 {"At most %s quests.", "ShowMessageBox Limit|You can pursue no more than 2 quests at once.|"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        texts.Set("QuestText", "QuestLimitReached", c.format);
        EXPECT_EQ(manager.TryOfferQuest(again.Get(), Player(), 4, 5, 7, -1, -1), -1);
        EXPECT_EQ(m_Shown.m_Presentation.m_Calls.back().rfind(c.shown, 0), 0u) << m_Shown.m_Presentation.m_Calls.back();
    }
    EXPECT_NE(log.Read().find("ERROR: quest limit text"), std::string::npos);
    ASSERT_EQ(manager.GetPendingTriggers().size(), 2u);
    EXPECT_EQ(manager.GetNumOfferedQuests(), 2);

    manager.RetryPendingTriggers();
    EXPECT_EQ(manager.GetPendingTriggers().size(), 2u) << "nothing while at the limit";
    manager.RespondToOffer(first, 0);
    manager.RetryPendingTriggers();
    EXPECT_EQ(manager.GetPendingTriggers().size(), 1u);
    ASSERT_EQ(manager.GetNumOfferedQuests(), 2);
    CQuestData* retried = manager.FindOfferedQuest(manager.GetNextInstance() - 1);
    ASSERT_NE(retried, nullptr);
    EXPECT_EQ(retried->GetTileX(), 4);
    EXPECT_EQ(retried->GetTriggerType(), 7);

    // A held-back offer for a unit that no longer exists goes unoffered.
    manager.RespondToOffer(second, 0);
    manager.RespondToOffer(retried->GetInstance(), 0);
    manager.SetQuestLimit(0);
    manager.TryOfferQuest(again.Get(), Player(), 0, 0, 7, 999, -1);
    manager.SetQuestLimit(5);
    const int32_t offeredBefore = manager.GetNextInstance();
    while (!manager.GetPendingTriggers().empty()) {
        manager.RetryPendingTriggers();
    }
    EXPECT_EQ(manager.GetNextInstance(), offeredBefore + 1) << "one of the two held back had no unit left";
}

// The manager's block carries its four lists, the taken and barred defs and
// its counters; a def it never mentions is available again. An empty
// manager writes its zero counts. A block cut short or with a hostile count
// is refused and leaves the manager empty.
TEST_F(QuestManagerTest, SavedBlockRoundTripsAndRefusesBadInput)
{
    CTestLog log;
    Load(QUESTS);
    CQuestManager& manager = *Manager();
    SmartPtr<CQuestDef> once = Def("Once");
    SmartPtr<CQuestDef> again = Def("Again");
    SmartPtr<CQuestDef> quick = Def("Quick");
    const int32_t declined = manager.OfferQuest(once.Get(), Player(), 0, 0, 9, -1, -1);
    manager.RespondToOffer(declined, 0);
    const int32_t active = Accept("Again");
    const int32_t completed = Accept("Quick");
    const int32_t offered = manager.OfferQuest(again.Get(), Player(), 1, 1, 9, -1, -1);

    CSaveArchive empty("quests", SAVE_VERSION_QUESTS, -1, 1);
    CQuestManager(3).Save(empty);
    EXPECT_EQ(Bytes(empty).size(), 8u + 4u * (4 + 2 + 3));

    CSaveArchive out("quests", SAVE_VERSION_QUESTS, -1, 1);
    manager.Save(out);
    const std::vector<uint8_t> bytes = Bytes(out);
    {
        CSaveArchive in("quests", SAVE_VERSION_QUESTS, -1, 0);
        ASSERT_EQ(in.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        CQuestManager copy(0);
        ASSERT_EQ(copy.Load(in), 1);
        EXPECT_EQ(copy.GetQuestState(declined), CQuestData::STATE_FAILED);
        EXPECT_EQ(copy.GetQuestState(active), CQuestData::STATE_ACTIVE);
        EXPECT_EQ(copy.GetQuestState(completed), CQuestData::STATE_COMPLETED);
        ASSERT_NE(copy.FindOfferedQuest(offered), nullptr);
        EXPECT_EQ(copy.GetNextInstance(), manager.GetNextInstance());
        EXPECT_EQ(copy.GetQuestLimit(), manager.GetQuestLimit());
        EXPECT_FALSE(copy.IsQuestDefAvailable(once->GetQuestDefID()));
        EXPECT_FALSE(copy.IsQuestDefAvailable(quick->GetQuestDefID()));
        EXPECT_TRUE(copy.IsQuestDefAvailable(again->GetQuestDefID())) << "repeatable, never taken";
        EXPECT_TRUE(copy.IsQuestDefAvailable(12345)) << "never mentioned";
        ASSERT_NE(copy.GetActiveQuest(0), nullptr);
        EXPECT_EQ(copy.GetActiveQuest(0)->GetSuccessTrackers().size(), 1u);
    }

    std::vector<uint8_t> hostile(bytes);
    for (size_t i = 0; i < 4; ++i) {
        hostile[8 + i] = 0xFF;   // the offered count: -1
    }
    for (const std::vector<uint8_t>& broken :
         {std::vector<uint8_t>(bytes.begin(), bytes.end() - 6), hostile}) {
        CSaveArchive in("quests", SAVE_VERSION_QUESTS, -1, 0);
        ASSERT_EQ(in.OpenFromMemory(broken.data(), broken.size(), 0, 1), 1);
        CQuestManager copy(0);
        EXPECT_EQ(copy.Load(in), 0);
        EXPECT_EQ(copy.GetNumOfferedQuests() + copy.GetNumActiveQuests() + copy.GetNumFailedQuests(), 0);
    }
    EXPECT_NE(log.Read().find("ERROR: CQuestManager::Load"), std::string::npos);
}

// The player's record carries its quests from the quest version on (a
// presence word, then the block); an older record has none, and a player
// without quests (a multiplayer game) reads a block through and drops it.
TEST_F(QuestManagerTest, PlayerRecordCarriesItsQuestsFromTheQuestVersion)
{
    Load(QUESTS);
    const int32_t active = Accept("Again");
    for (int32_t version : {SAVE_VERSION_QUESTS, SAVE_VERSION_QUESTS - 1}) {
        SCOPED_TRACE(version);
        const std::vector<uint8_t> bytes = SaveToBytes(*Player(), version);
        CPlayer loaded;
        loaded.Initialize();
        ASSERT_EQ(LoadFromBytes(loaded, bytes), 1);
        ASSERT_NE(loaded.GetQuestManager(), nullptr);
        EXPECT_EQ(loaded.GetQuestManager()->GetQuestState(active),
                  version >= SAVE_VERSION_QUESTS ? CQuestData::STATE_ACTIVE : 0);

        CPlayer withoutQuests;
        ASSERT_EQ(LoadFromBytes(withoutQuests, bytes), 1);
        EXPECT_EQ(withoutQuests.GetQuestManager(), nullptr);
    }
}

// The sample quests run for a player through an end of turn, and their
// trackers travel through the saved block unchanged.
TEST_F(QuestManagerTest, SampleQuestsTravelThroughTheSavedBlock)
{
    Load(ReadDataFile("English/Core Quests/CoreQuests.xml"));
    std::vector<CQuestDef*> defs;
    ASSERT_GT(CollectAllQuestDefs(defs), 0);
    for (CQuestDef* def : defs) {
        Accept(def->GetInternalName(), 0, 2, 2);
    }
    ReleaseAllAndClear(defs);
    m_World->SendQuestEvent(11, nullptr);
    EXPECT_GT(Manager()->GetNumActiveQuests(), 0);

    CSaveArchive out("quests", SAVE_VERSION_QUESTS, -1, 1);
    Manager()->Save(out);
    const std::vector<uint8_t> bytes = Bytes(out);
    CSaveArchive in("quests", SAVE_VERSION_QUESTS, -1, 0);
    ASSERT_EQ(in.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    CQuestManager copy(0);
    ASSERT_EQ(copy.Load(in), 1);
    CSaveArchive again("quests", SAVE_VERSION_QUESTS, -1, 1);
    copy.Save(again);
    EXPECT_EQ(Bytes(again), bytes);
}
