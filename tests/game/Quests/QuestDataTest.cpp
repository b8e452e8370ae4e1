/*
 * Runs quests from their XML text to their end state and checks each stage on the way. A test
 * loads a definition, accepts the quest to get an instance number, sends game events into the
 * world and asks the manager for the state of that instance. Acceptance has to come before the
 * events, both because the quest must be running and because battle names contain the instance
 * number. The later tests go below the manager to the quest data itself, for its escorts and
 * objects, its rewards, its choices and its saved block. World, manager and recorded popups are
 * shared through the fixture, so tests that loop over cases start over before each one.
 */
#include "tests/game/Quests/QuestTestWorld.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Objects/WorldProp.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"

#include <functional>

namespace
{
using QuestDataTest = QuestTest;

// Wraps the objectives in a file with a single quest whose display name equals its internal name.
// The text is joined without escaping, so a name with a quote, an ampersand or an angle bracket
// would break the XML.
std::string Quest(const char* name, const std::string& objectives)
{
    return std::string("<QuestDefs><QuestDef InternalName='") + name + "'><DisplayName>" + name +
           "</DisplayName>" + objectives + "</QuestDef></QuestDefs>";
}

// Each condition made here is named Goal, and the save test looks for that name. An objective that
// needs a second condition writes it out in full under a name of its own.
std::string Condition(const std::string& fields)
{
    return "<QuestConditionDef InternalName='Goal'>" + fields + "</QuestConditionDef>";
}

// The type is not entered in the registry. That is enough for units that are handed the type
// directly; a type that a reward looks up by name has to be registered, as Squire is below.
SmartPtr<CUnitType> MakeUnitType(const char* name)
{
    SmartPtr<CUnitType> type(new CUnitType());
    type->SetKeepAlive(0);
    type->SetInternalName(name, 1);
    return type;
}

// The victim's player comes first and the killer last: (1, "Wolf", 0) is player 0 killing a wolf
// of player 1. The record lives on the stack and is gone once the call returns.
void SendKill(CWorld& world, int32_t victimPlayer, const char* type, int32_t killerPlayer)
{
    CEventData_UnitKilled record(victimPlayer, type, "", -1, killerPlayer);
    world.SendQuestEvent(5, &record);
}

// Outcome 0 is a win for the attacker and 1 a win for the defender, as the victory and defeat rows
// below show. The name is that of the group fought, in the form Pack_0_ followed by the quest's
// instance number.
void SendBattle(CWorld& world, int32_t attacker, int32_t defender, int32_t outcome, const char* name)
{
    CEventData_BattleFinished record(1, attacker, defender, -1, outcome);
    record.AddName(name);
    world.SendQuestEvent(10, &record);
}
} // namespace

// Objectives without conditions pass on in the same call and the quest ends;
// objectives that lead back to each other through automatic choices are
// caught at once instead of recursing without end.
TEST_F(QuestDataTest, ObjectiveChainsEndAndCyclesFailTheQuest)
{
    // Created before the quests run, since the error line of the failing quest is read back from
    // it at the end.
    CTestLog log;
    // Chain has neither conditions nor choices, so nothing holds it at A, and B has only a message
    // to show before the end. In Loop each objective has one automatic choice, and each choice
    // names the other objective.
    Load("<QuestDefs>"
         "<QuestDef InternalName='Chain'><DisplayName>Chain</DisplayName>"
         "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID></QuestObjectiveDef>"
         "<QuestObjectiveDef InternalName='B'><ObjectiveID>1</ObjectiveID><SuccessMessage>Done</SuccessMessage>"
         "</QuestObjectiveDef></QuestDef>"
         "<QuestDef InternalName='Loop'><DisplayName>Loop</DisplayName>"
         "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
         "<QuestChoiceDef InternalName='Go'><NextObjectiveID>1</NextObjectiveID><AutoSelectChoice>1</AutoSelectChoice>"
         "</QuestChoiceDef></QuestObjectiveDef>"
         "<QuestObjectiveDef InternalName='B'><ObjectiveID>1</ObjectiveID>"
         "<QuestChoiceDef InternalName='Back'><NextObjectiveID>0</NextObjectiveID>"
         "<AutoSelectChoice>1</AutoSelectChoice></QuestChoiceDef></QuestObjectiveDef></QuestDef>"
         "</QuestDefs>");
    const int32_t chain = Accept("Chain");
    EXPECT_EQ(Manager()->GetQuestState(chain), CQuestData::STATE_COMPLETED);
    EXPECT_EQ(m_Shown.m_Presentation.Count("ShowQuestPopup"), 2u) << "the offer, then the success message";

    // Accepting walks from A through Go to B and through Back to A again. The state is already
    // failed when the call returns, without an event having been sent.
    const int32_t loop = Accept("Loop");
    EXPECT_EQ(Manager()->GetQuestState(loop), CQuestData::STATE_FAILED);
    EXPECT_TRUE(Manager()->IsInstanceFailed(loop));
    EXPECT_NE(log.Read().find("ERROR: quest 'Loop'"), std::string::npos);
}

// Success needs every success condition when all are required, any one
// otherwise.
TEST_F(QuestDataTest, AllRequiredWaitsForEveryConditionAnyOtherwise)
{
    for (const char* all : {"1", "0"}) {
        SCOPED_TRACE(all);
        // Both passes load a quest named Hunt, so the first one must be cleared away before the
        // second is defined.
        StartOver();
        Load(Quest("Hunt", std::string("<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>"
                                       "<AllSuccessConditionsRequired>") +
                               all + "</AllSuccessConditionsRequired>" +
                               Condition("<ID>0</ID><Type>UnitKilled</Type><TextData>Wolf</TextData>"
                                         "<NumericData>1</NumericData>") +
                               "<QuestConditionDef InternalName='Fight'><ID>1</ID><Type>BattleFinished</Type>"
                               "<TextData>Pack</TextData><MoreTextData>Victory</MoreTextData></QuestConditionDef>"
                               "</QuestObjectiveDef>"));
        const int32_t instance = Accept("Hunt");
        SendKill(*m_World, 1, "Wolf", 0);
        // The kill meets one condition of two. With all required the quest stays at 1 and waits
        // for the battle; otherwise it is at 2 already.
        EXPECT_EQ(Manager()->GetQuestState(instance), all[0] == '1' ? 1 : 2);
        // Sent in both passes. Where the kill alone was enough, this later event finds a finished
        // quest and must leave it completed.
        SendBattle(*m_World, 0, 1, 0, ("Pack_0_" + std::to_string(instance)).c_str());
        EXPECT_EQ(Manager()->GetQuestState(instance), CQuestData::STATE_COMPLETED);
    }
}

// Each condition kind is driven by the game events it reads; the quest
// completes once its one condition is met, fails once it is blocked.
TEST_F(QuestDataTest, ConditionKindsFollowTheirGameEvents)
{
    struct SCase
    {
        const char* name;
        const char* fields;
        // Takes the instance number because battle names end in it, and that number is known only
        // once the quest has been accepted.
        std::function<void(int32_t)> events;
        int32_t state;
    };
    const SCase cases[] = {
        {"kills count only the target type, up to the count",
         "<Type>UnitKilled</Type><TextData>Wolf</TextData><NumericData>3</NumericData>",
         [this](int32_t) {
             SendKill(*m_World, 1, "Bear", 0);
             SendKill(*m_World, 1, "Wolf", 0);
             SendKill(*m_World, 1, "Wolf", 1);   // another player's kill
             SendKill(*m_World, 1, "Wolf", 0);
             // Four kills have been sent and two of them count, so the target of 3 is still one
             // short. Had the bear or the other player's wolf been counted, the quest would no
             // longer be active here.
             EXPECT_EQ(Manager()->GetNumActiveQuests(), 1);
             SendKill(*m_World, 1, "Wolf", 0);
         },
         CQuestData::STATE_COMPLETED},
        {"the faction Player counts the player's own losses",
         "<Type>UnitKilled</Type><Faction>Player</Faction><TextData>Wolf</TextData><NumericData>1</NumericData>",
         [this](int32_t) { SendKill(*m_World, 0, "Wolf", 1); }, CQuestData::STATE_COMPLETED},
        {"a battle won against the quest's group",
         "<Type>BattleFinished</Type><TextData>Pack</TextData><MoreTextData>Victory</MoreTextData>",
         [this](int32_t instance) {
             SendBattle(*m_World, 0, 1, 0, "Other_0_0");
             // Player 0 defends this time and the outcome is 1, so victory has to be judged by the
             // side the player was on and not by the outcome number alone.
             SendBattle(*m_World, 1, 0, 1, ("Pack_0_" + std::to_string(instance)).c_str());
         },
         CQuestData::STATE_COMPLETED},
        {"a defeat does not count as a victory",
         "<Type>BattleFinished</Type><TextData>Pack</TextData><MoreTextData>Victory</MoreTextData>",
         [this](int32_t instance) {
             // The same outcome as in the row above, but with player 0 attacking, so the other
             // side won. The condition is neither met nor blocked and the quest goes on.
             SendBattle(*m_World, 0, 1, 1, ("Pack_0_" + std::to_string(instance)).c_str());
         },
         CQuestData::STATE_ACTIVE},
        {"a battle fought by others against a group that is gone blocks it",
         "<Type>BattleFinished</Type><TextData>Pack</TextData><MoreTextData>Victory</MoreTextData>",
         [this](int32_t instance) {
             // Player 0 takes no part in this battle. With the group beaten by someone else the
             // victory can no longer be had, so the quest fails instead of waiting forever.
             SendBattle(*m_World, 1, 2, 0, ("Pack_0_" + std::to_string(instance)).c_str());
         },
         CQuestData::STATE_FAILED},
        {"a visit to the quest's location by the player's unit",
         "<Type>UnitEntersQuestLocation</Type>",
         [this](int32_t) {
             // The visit records below name these units by number, so both are placed in the world
             // first.
             PlaceUnit(0, 30);
             PlaceUnit(1, 31);
             // The quest is accepted on tile (3, 4). The first visit is by the right unit on the
             // wrong tile, (5, 4); the second is on the right tile but by player 1 with unit 31.
             // The last one fits in both respects.
             CEventData_QuestLocationVisited elsewhere(5, 4, 0, 30);
             m_World->SendQuestEvent(8, &elsewhere);
             CEventData_QuestLocationVisited foreign(3, 4, 1, 31);
             m_World->SendQuestEvent(8, &foreign);
             EXPECT_EQ(Manager()->GetNumActiveQuests(), 1) << "another tile, another player's unit";
             CEventData_QuestLocationVisited visit(3, 4, 0, 30);
             m_World->SendQuestEvent(8, &visit);
         },
         CQuestData::STATE_COMPLETED},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        // None of the rows sets a Class, and a condition without one counts towards success. The
        // failure seen in one row therefore comes from a blocked success condition.
        Load(Quest("Task", std::string("<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>") +
                               Condition(c.fields) + "</QuestObjectiveDef>"));
        const int32_t instance = Accept("Task", 0, 3, 4);
        c.events(instance);
        EXPECT_EQ(Manager()->GetQuestState(instance), c.state);
    }
}

// A hut cleared with an escorted unit in the group delivers that unit: it
// leaves the group and the game, and the hut goes with the quest. Rewards
// given for the quest tell it what they made.
TEST_F(QuestDataTest, EscortedUnitIsDeliveredAtTheHut)
{
    // TextData is matched against the hut's name and MoreTextData against the unit type to be
    // delivered, so both must equal the names given to the objects below.
    Load(Quest("Escort", "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>" +
                             Condition("<Type>ClearGoodieHut</Type><TextData>Ruins</TextData>"
                                       "<MoreTextData>Prisoner</MoreTextData><Flag>DestroyUnit</Flag>") +
                             "</QuestObjectiveDef>"));
    SmartPtr<CUnitType> knight = MakeUnitType("Knight");
    SmartPtr<CUnitType> prisoner = MakeUnitType("Prisoner");
    CUnit* leader = PlaceUnit(0, 20);
    leader->SetUnitType(knight.Get());
    // The smart pointer keeps its own hold on the unit, so it can still be asked whether it was
    // destroyed after it has left the group.
    SmartPtr<CUnit> member(new CUnit(prisoner.Get(), nullptr, nullptr));
    member->SetKeepAlive(0);
    member->SetObjectID(21);
    member->SetOwner(0);
    ASSERT_EQ(leader->AddArmyMember(member.Get(), 1), 1);
    CCountedGoodieHut* hut = MakeHut(50, 6, 6);
    hut->SetName("Ruins");
    m_World->AddGoodieHut(hut, false);

    const int32_t instance = Accept("Escort", 0, 6, 6);
    // Fetched while the quest is active. The same pointer goes on being used after completion, for
    // the lists and for the reward.
    CQuestData* quest = Manager()->FindActiveQuest(instance);
    ASSERT_NE(quest, nullptr);
    // The quest refers to its hut and its escort by object number. Both must be entered before the
    // hut is cleared, since being in the group is not enough: the knight leads it and still does
    // not count as a quest unit.
    quest->AddQuestObject(50);
    quest->AddEscortedUnit(21);
    EXPECT_TRUE(CQuestConditionTracker::IsQuestUnitInGroup(quest, leader, "Prisoner"));
    EXPECT_FALSE(CQuestConditionTracker::IsQuestUnitInGroup(quest, leader, "Knight")) << "not escorted";

    // The record names the hut, the player and the leader, but not the prisoner. The escorted unit
    // has to be found through the leader's group.
    CEventData_GoodieHutCleared cleared(50, 0, 20);
    m_World->SendQuestEvent(0, &cleared);
    EXPECT_EQ(Manager()->GetQuestState(instance), CQuestData::STATE_COMPLETED);
    EXPECT_TRUE(member->IsDestroyed());
    EXPECT_EQ(leader->GetArmyMemberCount(), 0u);
    EXPECT_FALSE(leader->IsDestroyed());
    EXPECT_TRUE(quest->GetEscortedUnits().empty());
    EXPECT_FALSE(quest->HasQuestObject(50));
    // The prisoner is destroyed while the event is handled, and the hut leaves the quest's list
    // then too. The hut itself is checked only after this flush of pending removals.
    m_World->FlushQuestRemovals();
    EXPECT_TRUE(hut->IsDestroyed());

    // What a reward given for the quest makes stays the quest's: the unit
    // that joins the army is escorted, the prop it places a quest object.
    CUnitType* squire = new CUnitType();
    squire->SetInternalName("Squire", 1);
    // The reward names the unit type by text, so it has to be in the registry before the treasures
    // are granted.
    ASSERT_EQ(RegisterUnitType(squire), 1);
    SmartPtr<CTreasureDef> reward;
    reward.Attach(dynamic_cast<CTreasureDef*>(CreateUnlistedDataDef(CTreasureDef::TAG, "Reward")));
    ASSERT_TRUE(reward);
    const std::vector<std::vector<std::pair<const char*, const char*>>> modifiers = {
        {{"ModType", "Unit"}, {"Attribute", "UnitJoinArmy"}, {"StrVal", "Squire"}},
        {{"ModType", "Map"}, {"Attribute", "CreateWorldProp"}, {"StrVal", "Standing_Stone"}},
    };
    for (size_t i = 0; i < modifiers.size(); ++i) {
        SmartPtr<CDataDefObject> modifier;
        modifier.Attach(reward->CreateChild("GameModifier", ("Mod" + std::to_string(i)).c_str()));
        for (const auto& [tag, text] : modifiers[i]) {
            modifier->SetField(tag, text);
        }
        // The fields were set by hand and not by a loader, so the step that ends loading is called
        // here, after the last field and before the modifier joins the reward.
        modifier->OnEndLoadData();
        ASSERT_EQ(reward->AddChild(modifier.Get()), 1);
    }
    quest->GrantTreasures({reward.Get()}, 6, 6, Player(), leader, nullptr);
    // The delivery above left the army empty, so the one member now must be the new squire.
    ASSERT_EQ(leader->GetArmyMemberCount(), 1u);
    CUnit* joined = leader->GetArmyMember(0);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(quest->GetEscortedUnits(), std::vector<int32_t>{joined->GetObjectID()});
    // GetArmyMember hands back a reference that the caller gives up again. The object number is
    // read before that.
    joined->Release();
    ASSERT_EQ(m_World->WorldProps.size(), 1u);
    EXPECT_EQ(quest->GetQuestObjects(), std::vector<int32_t>{m_World->WorldProps[0]->GetObjectID()});
    // The world is cleared first so that the squire in the army is gone before its type leaves the
    // registry.
    m_World->Clear();
    RemoveUnitType(squire);
}

// Choices: an unlock condition not met makes its choice unavailable; a
// choice naming no next objective moves on as its objective would (it used
// to re-arm an objective that leaves the quest stuck); re-arming a choice
// re-arms the children of its trackers too.
TEST_F(QuestDataTest, ChoicesMoveOnAndReArm)
{
    // The wolf is the only condition counted towards success. Key has the class ChoiceUnlock and
    // is tied to the choice Locked through its ID 5, so it decides whether that choice is open and
    // does not hold up the objective.
    Load(Quest("Pick", "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>" +
                           Condition("<ID>0</ID><Type>UnitKilled</Type><TextData>Wolf</TextData>"
                                     "<NumericData>1</NumericData>") +
                           "<QuestConditionDef InternalName='Key'><ID>5</ID><Class>ChoiceUnlock</Class>"
                           "<Type>UnitKilled</Type><TextData>Troll</TextData><NumericData>1</NumericData>"
                           "</QuestConditionDef>"
                           "<QuestChoiceDef InternalName='Onward'><Description>Onward</Description>"
                           "</QuestChoiceDef>"
                           "<QuestChoiceDef InternalName='Locked'><Description>Locked</Description>"
                           "<RequiredConditionID>5</RequiredConditionID></QuestChoiceDef>"
                           "</QuestObjectiveDef>"
                           "<QuestObjectiveDef InternalName='B'><ObjectiveID>1</ObjectiveID>" +
                           Condition("<Type>UnitKilled</Type><TextData>Bear</TextData><NumericData>1</NumericData>") +
                           "</QuestObjectiveDef>"));
    const int32_t instance = Accept("Pick");
    SendKill(*m_World, 1, "Wolf", 0);
    ASSERT_EQ(m_Shown.m_Presentation.Count("ShowQuestChoicePopup"), 1u);
    // The number after each choice tells whether it can be taken. No troll has been killed, so
    // Locked is shown with 0 and not left out.
    EXPECT_EQ(m_Shown.m_Presentation.m_Calls.back(),
              "ShowQuestChoicePopup Pick|" + std::to_string(instance) + "|Onward:1|Locked:0");
    // Picks Onward by its position in the list. It names no next objective, so the quest goes from
    // index 0 to the following one, index 1.
    Player()->OnQuestChoiceMade(instance, 0);
    EXPECT_EQ(Manager()->GetCurrentObjectiveIndex("Pick"), 1);
    // Completing on the bear shows that objective B was really armed by the choice and not merely
    // made current.
    SendKill(*m_World, 1, "Bear", 0);
    EXPECT_EQ(Manager()->GetQuestState(instance), CQuestData::STATE_COMPLETED);

    // These trackers belong to no quest. Setting the parent alone must reach the child in both
    // directions: 1 marks both as met, 0 clears both.
    std::unique_ptr<CQuestConditionTracker> parent = CreateQuestConditionTrackerOfType(1);
    parent->AddChildTracker(CreateQuestConditionTrackerOfType(10));
    parent->SetMet(1);
    EXPECT_EQ(parent->GetChildren()[0]->IsMet(), 1);
    parent->SetMet(0);
    EXPECT_EQ(parent->GetChildren()[0]->IsMet(), 0) << "re-armed with its parent";
}

// A running quest's block reads back into the same state and trackers; a
// block cut short, a hostile count or an unknown tracker type fails the read
// with an "ERROR: " line; a tracker with nothing left to watch is read
// through so the block after it stays in step.
TEST_F(QuestDataTest, SavedBlockRoundTripsAndRefusesBadInput)
{
    CTestLog log;
    Load(Quest("Hunt", "<QuestObjectiveDef InternalName='A'><ObjectiveID>0</ObjectiveID>" +
                           Condition("<ID>0</ID><Type>UnitKilled</Type><TextData>Wolf</TextData>"
                                     "<NumericData>3</NumericData>") +
                           "<QuestConditionDef InternalName='Home'><ID>1</ID><Type>UnitEntersOriginCity</Type>"
                           "<Class>Failure</Class></QuestConditionDef>"
                           "</QuestObjectiveDef>"));
    const int32_t instance = Accept("Hunt", 0, 2, 2);
    // One of the three kills is made before saving, so the block holds a count that is under way.
    SendKill(*m_World, 1, "Wolf", 0);
    CQuestData* quest = Manager()->FindActiveQuest(instance);
    ASSERT_NE(quest, nullptr);
    // No unit 77 is placed. The quest keeps the bare number, and the copy below must give it back
    // unchanged.
    quest->AddEscortedUnit(77);

    const int32_t version = SAVE_VERSION_QUESTS;
    CSaveArchive out("quest", version, -1, 1);
    // The archive gets this real block, then one written by hand, then a marker word. Nothing
    // separates them, so each read must use up exactly its own block.
    quest->Save(out);
    // A tracker of the origin-city kind, which has no city to watch here.
    out.WriteInt32(0);   // state
    out.WriteString("Hunt");
    // Nine numbers lie between the quest's name and the escort count. The fields carry no tags, so
    // one number too many or too few would shift all that follows.
    for (int32_t value : {2, 2, 0, 0, 0, 0, 9, 0, 0}) {
        out.WriteInt32(value);
    }
    for (int32_t value : {0, 0, -1}) {   // no escorts, no objects, no unit
        out.WriteInt32(value);
    }
    out.WriteInt32(1);   // one success tracker
    out.WriteInt32(7);
    out.WriteString("Home");
    for (int32_t value : {0, 0, -1, -1, 12, -1, 0}) {   // shared, city, unit, no children
        out.WriteInt32(value);
    }
    out.WriteInt32(0);
    out.WriteInt32(0);
    out.WriteInt32(0x5A5A);   // what follows the block
    const std::vector<uint8_t> bytes = Bytes(out);

    {
        CSaveArchive in("quest", version, -1, 0);
        ASSERT_EQ(in.OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
        CQuestData copy;
        ASSERT_EQ(copy.Load(in), 1);
        EXPECT_EQ(copy.GetInstance(), instance);
        EXPECT_EQ(copy.GetState(), CQuestData::STATE_ACTIVE);
        EXPECT_EQ(copy.GetEscortedUnits(), std::vector<int32_t>{77});
        ASSERT_EQ(copy.GetSuccessTrackers().size(), 1u);
        EXPECT_STREQ(copy.GetSuccessTrackers()[0]->GetConditionName(), "Goal");
        // The saved failure condition watches the city on tile (2, 2), where none stands, so its
        // tracker is dropped on reading while the success tracker is kept.
        EXPECT_EQ(copy.GetFailureTrackers().size(), 0u) << "no city stands on the quest's tile";
        CQuestData second;
        // Begins where the first load stopped, and so succeeds only if that one also read through
        // the tracker it dropped. Here the sole success tracker is dropped in the same way, which
        // leaves the list empty.
        ASSERT_EQ(second.Load(in), 1);
        EXPECT_TRUE(second.GetSuccessTrackers().empty());
        EXPECT_EQ(in.ReadInt32(), 0x5A5A) << "the dropped tracker was read through";
        // The kill count went along: two more kills finish it.
        for (int32_t i = 0; i < 2; ++i) {
            SendKill(*m_World, 1, "Wolf", 0);
        }
        EXPECT_EQ(Manager()->GetQuestState(instance), CQuestData::STATE_COMPLETED);
    }

    // The escort count lies at byte 56: 8 bytes ahead of the block, 4 for the state, 4 for the
    // length of the name, 4 for its letters and 9 * 4 for the numbers. Keeping 30 bytes ends the
    // data inside the third of those nine numbers. If the fields ahead of the count change, this
    // offset must change with them.
    const struct
    {
        const char* what;
        size_t cut;          // bytes kept; 0 keeps all
        size_t patchAt;      // where a hostile word goes; 0 none
        int32_t patch;
    } bad[] = {
        {"cut short", 30, 0, 0},
        {"hostile escort count", 0, 8 + 4 + 4 + 4 + 9 * 4, 0x7FFFFFFF},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.what);
        // Each case damages a copy of its own, so the bytes stay whole for the next one.
        std::vector<uint8_t> broken(bytes);
        if (b.cut != 0) {
            broken.resize(b.cut);
        }
        if (b.patchAt != 0) {
            for (size_t i = 0; i < 4; ++i) {
                // Writes the word lowest byte first, as the archive stores it: 0x7FFFFFFF becomes
                // FF FF FF 7F.
                broken[b.patchAt + i] = uint8_t((uint32_t(b.patch) >> (8 * i)) & 0xFF);
            }
        }
        CSaveArchive in("quest", version, -1, 0);
        // Opening succeeds even with damaged contents. It is Load that has to refuse them.
        ASSERT_EQ(in.OpenFromMemory(broken.data(), broken.size(), 0, 1), 1);
        CQuestData copy;
        EXPECT_EQ(copy.Load(in), 0);
    }
    CSaveArchive unknown("quest", version, -1, 1);
    unknown.WriteInt32(1);
    unknown.WriteString("Hunt");
    // The same layout as the block written by hand above: nine numbers, no escorts, no objects, no
    // unit, then one success tracker of type 42. A known tracker with nothing to watch can be read
    // through, but the length of an unknown one cannot be told, so the whole load fails.
    for (int32_t value : {0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, -1, 1, 42}) {
        unknown.WriteInt32(value);
    }
    unknown.WriteString("Goal");
    const std::vector<uint8_t> unknownBytes = Bytes(unknown);
    CSaveArchive in("quest", version, -1, 0);
    ASSERT_EQ(in.OpenFromMemory(unknownBytes.data(), unknownBytes.size(), 0, 1), 1);
    CQuestData copy;
    EXPECT_EQ(copy.Load(in), 0);
    EXPECT_NE(log.Read().find("ERROR: CQuestData::Load: a tracker of unknown type 42"), std::string::npos);
}
