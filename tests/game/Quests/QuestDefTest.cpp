/*
 * Checks quest definitions from XML text to the registry, to random picks and to the saved image
 * and back. Nearly all tests go through one global registry: text is read into it, finalizing
 * files the defs and settles their ids, and lookups, draws and saving then work on the result.
 * Tests that load an image empty the registry first, so that what they find can only come from the
 * bytes. The field and version tests instead use single objects outside the registry. Draws also
 * depend on the global random generator, which is seeded right before a pick whose roll matters.
 */
#include "game/Quests/QuestDef.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/TreasureDef.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestObjectiveDef.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The helpers are static because they keep nothing in the fixture: they act on the registry
// through free functions, so two calls in one test build on each other.
class QuestDefTest : public CDefinitionsTest
{
protected:
    static SmartPtr<CQuestDef> Find(const char* name)
    {
        // A name that is not found leaves the pointer empty, which is why callers assert on it
        // before they use it.
        SmartPtr<CQuestDef> def;
        def.Attach(FindQuestDef(name));
        return def;
    }

    // Drops the result of finalizing. A test that expects a refusal has to call the two steps
    // itself, as the one about circles does.
    static void ReadAndFinalize(const std::string& xml)
    {
        ReadXml(xml);
        FinalizeQuestDefs();
    }

    static std::vector<uint8_t> SaveRegistry()
    {
        // The last argument chooses the direction: 1 here for writing, 0 in LoadRegistry for
        // reading.
        CSaveArchive archive("quests", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
        // EXPECT is used because the fatal ASSERT macros only compile in functions that return
        // void. After a failed save the bytes written so far are still returned.
        EXPECT_EQ(SaveQuestDefs(archive), 1);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        archive.GetBuffer(&bytes, &length);
        // The bytes are copied out while the local archive still exists, so the result does not
        // depend on its buffer.
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    static int LoadRegistry(const std::vector<uint8_t>& bytes)
    {
        CSaveArchive archive("quests", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 0);
        // A 0 from this helper can mean that the bytes could not be opened or that the load itself
        // refused them.
        if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
            return 0;
        }
        return LoadQuestDefs(archive);
    }
};

// One def whose fields and children show each rule of reading.
const char* const SHAPE_XML =
    "<QuestDefs><QuestDef InternalName='Quest_A'>"
    "<DisplayName>A</DisplayName><TriggerType>TURNNUMBER</TriggerType><QuestClass>Epic</QuestClass>"
    "<RequirementNumericData>5</RequirementNumericData><Requirement>MinCities</Requirement>"
    "<RequirementStringData>walled</RequirementStringData><RequirementNumericData>7</RequirementNumericData>"
    "<QuestObjectiveDef InternalName='Objective_0'><ObjectiveID>0</ObjectiveID><ConditionMetText>Pick</ConditionMetText>"
    "<QuestConditionDef InternalName='Win'><ID>0</ID><Class>Success</Class><Type>UnitKilled</Type>"
    "<Flag>SetQuestVictory</Flag><Flag>Bogus</Flag><DependentCondition>2</DependentCondition>"
    "<Objective><Text>first</Text></Objective><Objective><Text>second</Text><IsOptional>1</IsOptional></Objective>"
    "</QuestConditionDef>"
    "<QuestConditionDef InternalName='Lose'><Class>Optional</Class><Type>Explore</Type></QuestConditionDef>"
    "<QuestConditionDef InternalName='Unlock'><ID>2</ID><Class>ChoiceUnlock</Class><Type>CheckForItem</Type>"
    "</QuestConditionDef>"
    "<QuestChoiceDef InternalName='Fight'><RequiredConditionID>3</RequiredConditionID>"
    "<RequiredConditionID>3</RequiredConditionID>"
    "<Encounter InternalName='Pack'><BattleIdentifier>Pack</BattleIdentifier>"
    "<UnitInstance InternalName='Wolf'><UnitType>Monster_Wolf</UnitType></UnitInstance></Encounter>"
    "<Treasure InternalName='Purse'><Title>Purse</Title></Treasure></QuestChoiceDef>"
    "</QuestObjectiveDef></QuestDef>"
    "<QuestDef InternalName='Quest_B'><TriggerType>Dungeon</TriggerType></QuestDef>"
    "<QuestDef InternalName='Quest_C'><TriggerType>QuestLocation</TriggerType></QuestDef>"
    "</QuestDefs>";

// Builds one bare def without the outer QuestDefs element, so that several can be joined and
// wrapped by the caller. Rating, chance and the starting-point flag vary; the preferred location
// is the same for all, and the starting-point draw later resolves it.
std::string QuestLocationXml(const char* name, int rating, int chance, int startingPoint = 0)
{
    return std::string("<QuestDef InternalName='") + name + "'><TriggerType>QuestLocation</TriggerType>" +
           "<SpawnRating>" + std::to_string(rating) + "</SpawnRating><TriggerChance>" + std::to_string(chance) +
           "</TriggerChance><IsStartingPointQuest>" + std::to_string(startingPoint) +
           "</IsStartingPointQuest><PrefQuestLoc>QuestSite_Shrine</PrefQuestLoc></QuestDef>";
}
} // namespace

TEST_F(QuestDefTest, ReadsADefWithItsObjectivesConditionsAndChoices)
{
    // Capturing starts before the read, because the warning about the type Explore is raised
    // during it.
    CTestLog log;
    ReadAndFinalize(SHAPE_XML);
    EXPECT_NE(log.Read().find("WARNING: Invalid quest condition type Explore"), std::string::npos);

    SmartPtr<CQuestDef> def = Find("QUEST_A");
    ASSERT_TRUE(def) << "names compare in any letter case";
    EXPECT_EQ(def->GetQuestDefID(), 0);
    // "Epic" is neither of the two known class texts, so the def ends up in the class for
    // everything else.
    EXPECT_EQ(def->GetQuestClass(), CQuestDef::CLASS_OTHER);
    EXPECT_EQ(def->GetImage(), CQuestDef::DEFAULT_IMAGE);
    // A preferred location that was never set reads as null, not as an empty string.
    EXPECT_EQ(def->GetPrefQuestLoc(), nullptr);
    ASSERT_EQ(def->GetRequirements().size(), 1u) << "numeric data before any requirement has no effect";
    // The Requirement tag opens a record and later data tags fill the latest one: the 5 comes
    // before any record and is lost, then MinCities opens one that takes "walled" and 7.
    EXPECT_EQ(def->GetRequirements()[0].name, "MinCities");
    EXPECT_EQ(def->GetRequirements()[0].text, "walled");
    EXPECT_EQ(def->GetRequirements()[0].number, 7);

    SmartPtr<CQuestObjectiveDef> objective;
    objective.Attach(def->GetObjective(0));
    ASSERT_TRUE(objective);
    EXPECT_EQ(def->GetObjective(1), nullptr);
    EXPECT_EQ(objective->GetChoiceText(), "Pick");
    // This counter is 0 even though the XML gave three conditions. They are found in the per-class
    // lists checked next, one in each.
    EXPECT_EQ(objective->GetNumConditionsRead(), 0);
    ASSERT_EQ(objective->GetNumSuccessConditions(), 1);
    ASSERT_EQ(objective->GetNumFailureConditions(), 1) << "any class text but the two known makes a failure";
    ASSERT_EQ(objective->GetNumChoiceUnlockConditions(), 1);

    SmartPtr<CQuestConditionDef> win;
    // Condition names, like quest names, are found in any letter case: the XML says "Win".
    win.Attach(objective->FindCondition("win"));
    ASSERT_TRUE(win);
    EXPECT_EQ(win->GetType(), CQuestConditionDef::TYPE_UNIT_KILLED);
    EXPECT_TRUE(win->HasFlag(CQuestConditionDef::FLAG_SET_QUEST_VICTORY));
    EXPECT_EQ(win->GetFlags().size(), 1u) << "an unknown flag adds nothing";
    EXPECT_TRUE(win->HasDependentCondition(2));
    // -1 is also what GetRequiredConditionID gives for a missing entry, so it must not pass for a
    // real dependency.
    EXPECT_FALSE(win->HasDependentCondition(-1));
    EXPECT_STREQ(win->GetObjectiveText(), "second") << "a second objective line replaces the first";
    // The flag stands only in the second Objective element, so it shows that the second line was
    // taken whole and not just its text.
    EXPECT_EQ(win->GetObjectiveIsOptional(), 1);
    SmartPtr<CQuestConditionDef> lose;
    lose.Attach(objective->GetFailureCondition(0));
    // The def is kept despite its unknown type Explore; the warning checked at the top is the only
    // other trace of it.
    EXPECT_EQ(lose->GetType(), CQuestConditionDef::TYPE_UNIT_KILLED) << "an unknown type makes a kill condition";
    EXPECT_EQ(lose->GetObjectiveText(), nullptr);

    SmartPtr<CQuestChoiceDef> choice;
    choice.Attach(objective->GetChoice(0));
    ASSERT_TRUE(choice);
    // The id 3 matches neither of the ids written in the XML, 0 and 2, and is kept all the same.
    EXPECT_EQ(choice->GetNumRequiredConditions(), 1) << "a repeated id is kept once";
    EXPECT_EQ(choice->GetRequiredConditionID(1), -1);
    SmartPtr<CEncounterDef> encounter;
    encounter.Attach(choice->GetEncounter(0));
    ASSERT_TRUE(encounter);
    EXPECT_EQ(encounter->GetBattleIdentifier(), "Pack");
    SmartPtr<CTreasureDef> treasure;
    treasure.Attach(choice->GetTreasure(0));
    ASSERT_TRUE(treasure);
    EXPECT_EQ(treasure->GetTitle(), "Purse");
}

TEST_F(QuestDefTest, TriggerTypesFileDefsInTheirCategoriesAndIdsFollowReading)
{
    ReadAndFinalize(SHAPE_XML);
    struct SCase { const char* name; int32_t category; int32_t id; };
    // Ids follow the order of reading, while categories follow the trigger text, so the two orders
    // differ: Quest_C is read last and gets id 2, but has the lowest category of the three.
    const SCase cases[] = {
        {"Quest_A", 8, 0},   // "TURNNUMBER": any letter case
        {"Quest_B", 9, 1},   // an unknown text: no trigger offers it
        {"Quest_C", 7, 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CQuestDef> def = Find(c.name);
        ASSERT_TRUE(def);
        EXPECT_EQ(def->GetTriggerType(), c.category);
        EXPECT_EQ(def->GetQuestDefID(), c.id);
        SmartPtr<CQuestDef> filed;
        // Index 0 is enough because each of the three categories holds exactly one def.
        filed.Attach(GetQuestDefInCategory(c.category, 0));
        // Pointers are compared, not contents: every way of looking up a def has to reach the same
        // object.
        EXPECT_EQ(filed.Get(), def.Get());
        SmartPtr<CQuestDef> byID;
        byID.Attach(FindQuestDefByID(c.id));
        EXPECT_EQ(byID.Get(), def.Get());
    }
    EXPECT_EQ(GetNumQuestDefs(), 3);
    EXPECT_EQ(GetNumQuestDefsInCategory(10), 0);
    EXPECT_EQ(GetQuestDefInCategory(10, 0), nullptr);
    // Flat indexes run through the categories in order: 7, 8, 9.
    SmartPtr<CQuestDef> first;
    // Quest_C of category 7 comes first, then Quest_A of 8 and Quest_B of 9. Index 3 is therefore
    // one past the end and gives null.
    first.Attach(GetQuestDefByIndex(0));
    EXPECT_STREQ(first->GetInternalName(), "Quest_C");
    EXPECT_EQ(GetQuestDefByIndex(3), nullptr);

    // The member pointer lets one loop check different getters, as long as they are const and
    // return an int32_t.
    struct SField { const char* tag; const char* value; int32_t (CQuestDef::*get)() const; int32_t expected; };
    // Unknown texts do not fail but fall into the value after the known ones: 2 for a class, 3 for
    // an origin. Text that is no number reads as 0.
    const SField fields[] = {
        {"QuestClass", "Major", &CQuestDef::GetQuestClass, 0},
        {"QuestClass", "minor", &CQuestDef::GetQuestClass, 1},
        {"QuestClass", "Epic", &CQuestDef::GetQuestClass, 2},
        {"TriggerOrigin", "capitalcity", &CQuestDef::GetTriggerOrigin, 0},
        {"TriggerOrigin", "EventLocation", &CQuestDef::GetTriggerOrigin, 1},
        {"TriggerOrigin", "FactionLeader", &CQuestDef::GetTriggerOrigin, 2},
        {"TriggerOrigin", "Nowhere", &CQuestDef::GetTriggerOrigin, 3},
        {"TriggerChance", "abc", &CQuestDef::GetTriggerChance, 0},
    };
    for (const SField& f : fields) {
        SCOPED_TRACE(std::string(f.tag) + "=" + f.value);
        // Each row gets a fresh def, so a value set by an earlier row cannot make a later one
        // pass.
        CQuestDef def;
        // The result tells whether the tag is known, not whether the value makes sense: "Nowhere"
        // and "abc" are still answered with 1, while NoSuchTag below gives 0.
        EXPECT_EQ(def.SetField(f.tag, f.value), 1);
        EXPECT_EQ((def.*f.get)(), f.expected);
    }
    CQuestDef def;
    EXPECT_EQ(def.SetField("NoSuchTag", "1"), 0);
}

TEST_F(QuestDefTest, TheImageKeepsEveryFieldAndTheNextIdFollowsIt)
{
    const std::string sample = ReadDataFile("English/Core Quests/CoreQuests.xml");
    // Stops here if the sample text is empty, since the counts and names below depend on it.
    ASSERT_FALSE(sample.empty());
    ReadAndFinalize(sample);
    ReadAndFinalize(SHAPE_XML);
    // The second read adds to the registry and does not replace it: three sample defs and three
    // from SHAPE_XML.
    ASSERT_EQ(GetNumQuestDefs(), 6);
    const std::vector<uint8_t> image = SaveRegistry();
    const std::vector<std::string> before = DescribeAllDefinitions();

    UnloadQuestDefs();
    ASSERT_EQ(GetNumQuestDefs(), 0);
    ASSERT_EQ(LoadRegistry(image), 1);
    // Equal bytes alone would not reveal a field that is never written, as it would be absent from
    // both images. The description taken before unloading can show such a loss.
    EXPECT_EQ(SaveRegistry(), image) << "a def read back writes the same bytes";
    EXPECT_EQ(DescribeAllDefinitions(), before);

    SmartPtr<CQuestDef> rites = Find("Quest_AshenShrineRites");
    ASSERT_TRUE(rites);
    EXPECT_STREQ(rites->GetPrefQuestLoc(), "QuestSite_AshenShrine");
    EXPECT_STREQ(rites->GetAcceptButtonText(), "Climb the hill");
    SmartPtr<CQuestObjectiveDef> objective;
    objective.Attach(rites->GetObjective(0));
    SmartPtr<CQuestConditionDef> enter;
    enter.Attach(objective->GetSuccessCondition(0));
    EXPECT_STREQ(enter->GetObjectiveText(), "Reach the Ashen Shrine");
    SmartPtr<CQuestChoiceDef> walkAway;
    walkAway.Attach(objective->GetChoice(1));
    EXPECT_EQ(walkAway->IsQuestFailure(), 1);

    // The ids of the image were 0 to 5: a def read later gets 6.
    SmartPtr<CQuestDef> later;
    later.Attach(NewQuestDef("Quest_Later"));
    FinalizeQuestDefs();
    // Loading has to move the id counter past the highest id it read. Otherwise the new def could
    // share an id with a loaded one, and a lookup by id would be ambiguous.
    EXPECT_EQ(later->GetQuestDefID(), 6);
}

TEST_F(QuestDefTest, TheSampleQuestsUseEveryConditionType)
{
    ReadAndFinalize(ReadDataFile("English/Core Quests/CoreQuests.xml"));
    std::set<int32_t> types;
    std::vector<CQuestDef*> defs;
    CollectAllQuestDefs(defs);
    for (CQuestDef* def : defs) {
        for (int32_t o = 0; o < def->GetNumObjectives(); ++o) {
            SmartPtr<CQuestObjectiveDef> objective;
            objective.Attach(def->GetObjective(o));
            // The three getters have the same signature, so one loop can walk the success, failure
            // and unlock lists in turn.
            for (auto get : {&CQuestObjectiveDef::GetSuccessCondition, &CQuestObjectiveDef::GetFailureCondition,
                             &CQuestObjectiveDef::GetChoiceUnlockCondition}) {
                // No count is needed: a getter returns null past the last condition, which ends
                // the walk.
                for (int32_t c = 0;; ++c) {
                    SmartPtr<CQuestConditionDef> condition;
                    condition.Attach(((*objective).*get)(c));
                    if (!condition) {
                        break;
                    }
                    types.insert(condition->GetType());
                }
            }
        }
        // CollectAllQuestDefs hands out a reference with each pointer. It is given back only after
        // the last use of the def.
        def->Release();
    }
    // A misspelled type in the sample would be read as a kill condition and add nothing new,
    // leaving the set short.
    EXPECT_EQ(types.size(), size_t(CQuestConditionDef::TYPE_COUNT));
    SmartPtr<CQuestDef> watch = Find("Quest_TheLongWatch");
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->GetTriggerType(), CQuestDef::TRIGGER_TURN_NUMBER);
    SmartPtr<CQuestDef> pick;
    pick.Attach(PickQuestDefForSpawnRating(1, nullptr, 0));
    EXPECT_STREQ(pick ? pick->GetInternalName() : "", "Quest_AshenShrineRites");
}

TEST_F(QuestDefTest, SpawnDrawsFollowTheSeedAndTheChances)
{
    ReadAndFinalize("<QuestDefs>" + QuestLocationXml("Low", 1, 100) + QuestLocationXml("High", 1, 300) +
                    QuestLocationXml("NoChance", 3, 0) + QuestLocationXml("Sure", 2, 1, 1) +
                    QuestLocationXml("Start", 4, 500, 1) + "</QuestDefs>");
    const std::vector<CQuestDef*> none;
    for (uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        // The same rolls, taken from a stream of the same seed.
        platform::CCrtRandomStream rolls(seed);
        // The rolls have to be taken in the order in which the defs stand in the XML, Low before
        // High, because both come from one sequence. Each lies between 0 and its chance minus 1.
        const int low = rolls.Next() % 100;
        const int high = rolls.Next() % 300;
        // The highest roll wins if it is above 0, and a tie stays with the earlier def. Rolls of
        // 40 and 250 give High, 60 and 60 give Low, 0 and 0 give nothing.
        const char* expected = high > low ? "High" : (low > 0 ? "Low" : "");
        // Seeded directly before the pick: any other draw in between would shift the rolls away
        // from those computed above.
        platform::CrtSrand(seed);
        SmartPtr<CQuestDef> drawn;
        drawn.Attach(PickQuestDefForSpawnRating(1, &none, 0));
        EXPECT_STREQ(drawn ? drawn->GetInternalName() : "", expected);
    }
    SmartPtr<CQuestDef> high = Find("High");
    // The list holds plain pointers; the smart pointer above keeps the def alive while it is used.
    const std::vector<CQuestDef*> excluded = {high.Get()};
    platform::CrtSrand(3);
    SmartPtr<CQuestDef> notHigh;
    notHigh.Attach(PickQuestDefForSpawnRating(1, &excluded, 0));
    // With High excluded, Low is the only candidate, and it may still roll 0, so no result is also
    // right.
    EXPECT_TRUE(!notHigh || notHigh->GetInternalName() == std::string("Low"));

    EXPECT_EQ(PickQuestDefForSpawnRating(3, nullptr, 0), nullptr) << "a chance of 0 never enters the table";
    // Any number modulo 1 is 0, and winning takes a roll above 0, so this def can never be drawn
    // here.
    EXPECT_EQ(PickQuestDefForSpawnRating(2, nullptr, 0), nullptr) << "a chance of 1 always rolls 0";
    // The chances for rating 1 add up to 100 + 300 = 400, which equals the minimum and does not
    // exceed it.
    EXPECT_EQ(PickQuestDefForSpawnRating(1, nullptr, 400), nullptr) << "the sum is not above the minimum";
    EXPECT_EQ(PickQuestDefForSpawnRating(0, nullptr, 0), nullptr);
    EXPECT_EQ(PickQuestDefForSpawnRating(11, nullptr, 0), nullptr);

    // Among the starting-point defs only "Start" can roll above 0; its
    // location type is found by the preferred name.
    ReadXml("<QuestLocationTypes><QuestLocationType InternalName='QuestSite_Shrine'><Name>S</Name>"
            "</QuestLocationType></QuestLocationTypes>");
    // "Start" rolls from 0 to 499 and would lose on a 0. The fixed seed keeps the outcome the same
    // on every run.
    platform::CrtSrand(5);
    CQuestLocationType* location = nullptr;
    SmartPtr<CQuestDef> start;
    start.Attach(PickStartingPointQuestDef(&location, nullptr));
    SmartPtr<CQuestLocationType> held;
    // Taken over before the assertions, because a failing ASSERT leaves the test at once and the
    // location's reference would not be released.
    held.Attach(location);
    ASSERT_TRUE(start);
    EXPECT_STREQ(start->GetInternalName(), "Start");
    ASSERT_TRUE(held);
    EXPECT_STREQ(held->GetInternalName(), "QuestSite_Shrine");
}

TEST_F(QuestDefTest, OlderImagesLeaveLaterFieldsAtTheirDefaults)
{
    CQuestChoiceDef choice;
    choice.SetField("QuestFailure", "1");
    choice.SetField("RequiredConditionID", "4");
    CQuestObjectiveDef objective;
    objective.SetField("AutoFulfillSuccessConditionsOnSetup", "1");
    CQuestDef def;
    def.SetField("SuccessCutscene", "Win.mkv");
    def.SetField("FullscreenMovie", "Intro.mkv");
    // This flag and the next default to 1, so they are set to 0. A value that was not stored then
    // shows up as a 1 after reading.
    def.SetField("AllowQuestRejection", "0");
    def.SetField("AICanGoOnQuest", "0");

    struct SCase { int32_t version; int32_t failure; int32_t required; int32_t autoFulfill; bool cutscene;
                   bool movie; int32_t rejection; int32_t aiCanGo; };
    // Each row names a saved version and the fields that survive it. Between 8 and 11 the required
    // conditions, the auto-fulfill flag and the rejection flag appear; by 72 the choice's failure
    // flag and the movie, by 124 the AI flag, and only in the last row the cutscene.
    const SCase cases[] = {
        {8, 0, 0, 0, false, false, 1, 1},
        {11, 0, 1, 1, false, false, 0, 1},
        {72, 1, 1, 1, false, true, 0, 1},
        {124, 1, 1, 1, false, true, 0, 0},
        {TEST_ARCHIVE_VERSION, 1, 1, 1, true, true, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CQuestChoiceDef choiceRead;
        // The object is written in the layout of the row's version and read into a new one, so a
        // field absent from the bytes keeps the value a new object starts with.
        ASSERT_EQ(LoadFromBytes(choiceRead, SaveToBytes(choice, c.version)), 1);
        EXPECT_EQ(choiceRead.IsQuestFailure(), c.failure);
        EXPECT_EQ(choiceRead.GetNumRequiredConditions(), c.required);
        CQuestObjectiveDef objectiveRead;
        ASSERT_EQ(LoadFromBytes(objectiveRead, SaveToBytes(objective, c.version)), 1);
        EXPECT_EQ(objectiveRead.IsAutoFulfill(), c.autoFulfill);
        CQuestDef defRead;
        ASSERT_EQ(LoadFromBytes(defRead, SaveToBytes(def, c.version)), 1);
        EXPECT_EQ(defRead.GetSuccessCutscene().empty(), !c.cutscene);
        EXPECT_EQ(defRead.GetFullscreenMovie().empty(), !c.movie);
        EXPECT_EQ(defRead.AllowsQuestRejection(), c.rejection);
        EXPECT_EQ(defRead.CanAIGoOnQuest(), c.aiCanGo);
    }
}

TEST_F(QuestDefTest, BadImagesFailTheLoadWithAnErrorLine)
{
    ReadAndFinalize(SHAPE_XML);
    const std::vector<uint8_t> image = SaveRegistry();
    // Returns a changed copy and leaves the image intact for the other rows. The value is written
    // low byte first, so 11 becomes 0B 00 00 00; the cast to unsigned turns -1 into four FF bytes.
    const auto withInt32At = [&image](size_t offset, int32_t value) {
        std::vector<uint8_t> bytes = image;
        for (size_t i = 0; i < 4; ++i) {
            bytes[offset + i] = uint8_t(uint32_t(value) >> (8 * i));
        }
        return bytes;
    };
    // The stream's header takes 8 bytes; the unfiled count follows, then
    // the number of categories.
    const size_t header = 8;
    struct SCase { const char* what; std::vector<uint8_t> bytes; };
    // With the header of 8 bytes, the unfiled count sits at offset 8 and the category count at 12.
    // A change to the start of the stream's layout means adjusting these offsets.
    const SCase cases[] = {
        {"cut short", std::vector<uint8_t>(image.begin(), image.begin() + std::ptrdiff_t(image.size() / 2))},
        {"a hostile unfiled count", withInt32At(header, 0x7FFFFFFF)},
        {"a negative unfiled count", withInt32At(header, -1)},
        {"eleven categories", withInt32At(header + 4, 11)},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        UnloadQuestDefs();
        // Each row has its own log, so that the error line is looked for in what this load
        // reported.
        CTestLog log;
        EXPECT_EQ(LoadRegistry(c.bytes), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }

    CQuestDef def;
    CQuestDef requirements;
    // Repeating the tag adds a new record each time, even with the same text; unlike required
    // condition ids, requirements are not merged.
    for (int i = 0; i < 3; ++i) {
        requirements.SetField("Requirement", "R");
    }
    std::vector<uint8_t> bytes = SaveToBytes(requirements, TEST_ARCHIVE_VERSION);
    // The requirement count is the last count before three records of
    // "R", "" and 0 (5 + 4 + 4 bytes each).
    const size_t countAt = bytes.size() - 3 * 13 - 4;
    for (size_t i = 0; i < 4; ++i) {
        // Low byte first this makes 0x40000000, or 1,073,741,824 records, with bytes for only
        // three left. The count is positive, so a check for negative numbers would not stop it.
        bytes[countAt + i] = i == 3 ? 0x40 : 0;
    }
    CTestLog log;
    EXPECT_EQ(LoadFromBytes(def, bytes), 0);
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
}

TEST_F(QuestDefTest, ObjectivesThatPassOnInACircleAreRefusedAtLoad)
{
    struct SCase { const char* what; const char* objectives; bool refused; };
    // The objectives carry no ids of their own, so 0 means A and 1 means B. One without conditions
    // passes straight on to the next, and without NextObjectiveID that is the one after it. A
    // circle of such objectives would never come to rest, whereas a single condition makes the
    // quest wait there.
    const SCase cases[] = {
        {"two pointing at each other",
         "<QuestObjectiveDef InternalName='A'><NextObjectiveID>1</NextObjectiveID><Description>a</Description>"
         "</QuestObjectiveDef><QuestObjectiveDef InternalName='B'><NextObjectiveID>0</NextObjectiveID>"
         "<Description>b</Description></QuestObjectiveDef>",
         true},
        {"one pointing at itself, reached from the first",
         "<QuestObjectiveDef InternalName='A'><Description>a</Description></QuestObjectiveDef>"
         "<QuestObjectiveDef InternalName='B'><NextObjectiveID>1</NextObjectiveID><Description>b</Description>"
         "</QuestObjectiveDef>",
         true},
        {"a circle broken by a condition",
         "<QuestObjectiveDef InternalName='A'><NextObjectiveID>1</NextObjectiveID><Description>a</Description>"
         "</QuestObjectiveDef><QuestObjectiveDef InternalName='B'><NextObjectiveID>0</NextObjectiveID>"
         "<QuestConditionDef InternalName='C'><Type>UnitLevelUp</Type></QuestConditionDef></QuestObjectiveDef>",
         false},
        {"a chain running off the end",
         "<QuestObjectiveDef InternalName='A'><Description>a</Description></QuestObjectiveDef>"
         "<QuestObjectiveDef InternalName='B'><Description>b</Description></QuestObjectiveDef>",
         false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row reuses the name Circle and expects a count of 0 or 1, so defs of the row
        // before have to be gone.
        UnloadQuestDefs();
        CTestLog log;
        ReadXml(std::string("<QuestDefs><QuestDef InternalName='Circle'>") + c.objectives + "</QuestDef></QuestDefs>");
        // Reading accepts the circle; it is finalizing that finds it, returns 0 and leaves the def
        // out of the registry.
        EXPECT_EQ(FinalizeQuestDefs(), c.refused ? 0 : 1);
        EXPECT_EQ(GetNumQuestDefs(), c.refused ? 0 : 1);
        // Comparing with the flag checks both directions: a refused quest must be named in an
        // error, and an accepted one must not be.
        EXPECT_EQ(log.Read().find("ERROR: quest def 'Circle'") != std::string::npos, c.refused);
    }
}

TEST_F(QuestDefTest, ObjectiveLinesMatchTheirTagsExactly)
{
    CObjectiveDef line;
    EXPECT_EQ(line.SetField("Text", "Hold the ford"), 1);
    // Unlike the names of quests and conditions, these tags are case-sensitive. The refused call
    // also leaves the text set above untouched, as the read at the end shows.
    EXPECT_EQ(line.SetField("text", "lower case"), 0);
    EXPECT_EQ(line.SetField("Icon", ""), 0) << "an empty value is not taken";
    EXPECT_EQ(line.SetField("IsOptional", "1"), 1);
    CObjectiveDef read;
    ASSERT_EQ(LoadFromBytes(read, SaveToBytes(line, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(read.GetText(), "Hold the ford");
    EXPECT_EQ(read.GetIcon(), "");
    EXPECT_EQ(read.IsOptional(), 1);
}
