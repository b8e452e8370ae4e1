/*
 * Loads personalities from XML and checks how their children are filed, looked up, saved and
 * loaded again. Reading only collects the elements; the lookups by key work after loading has been
 * finished, so the tests finish loading before they ask for children. Lookups of a personality
 * return a counted reference, which a small holder or an explicit Release gives back. Two helpers
 * turn all loaded personalities into bytes and open such bytes for reading, so that a round trip
 * can be compared byte for byte and a record can be cut short.
 */
#include "game/AI/AIPersonality.h"

#include "game/AI/AICondition.h"
#include "game/AI/AIDomesticPolicy.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using AIPersonality = CDefinitionsTest;

// Phases listed out of name order; a construction priority of one city level
// given twice (in another letter case); a nameless limit; a condition and an
// order without keys; two orders for one condition; a second element of the
// personality's name that adds a relation weight.
const char* const WARLORD_XML = R"(<AIPersonalities>
<AIPersonality InternalName="AI_Warlord">
  <AIGamePhase InternalName="Phase_Late"><AIGamePhaseTurnEnd>150</AIGamePhaseTurnEnd>
    <AIPriority InternalName="Warfare"><Type>Research</Type><PriorityValue>3</PriorityValue></AIPriority>
    <AIPriority InternalName="Untyped"><PriorityValue>9</PriorityValue></AIPriority>
  </AIGamePhase>
  <AIGamePhase InternalName="Phase_Early"><AIGamePhaseTurnEnd>50</AIGamePhaseTurnEnd></AIGamePhase>
  <AIConstructionPriority><CityLevel>Town</CityLevel>
    <AIPriority InternalName="Economy"><PriorityValue>1</PriorityValue></AIPriority></AIConstructionPriority>
  <AIConstructionPriority><CityLevel>town</CityLevel>
    <AIPriority InternalName="Economy"><PriorityValue>2.5</PriorityValue></AIPriority>
    <AIPriority InternalName="Merchant"><PriorityValue>1.5</PriorityValue></AIPriority>
    <AIPriority InternalName="Untyped"><PriorityValue>0.25</PriorityValue></AIPriority></AIConstructionPriority>
  <AIUnitDesignRule><AIUnitCategory>Archer</AIUnitCategory>
    <AIUnitResourceLimit><ResourceName>Metal</ResourceName><LimitValue>4</LimitValue></AIUnitResourceLimit>
    <AIUnitResourceLimit><LimitValue>9</LimitValue></AIUnitResourceLimit></AIUnitDesignRule>
  <AIMilitaryPolicy>
    <AICondition><MilitaryStrength>Weak</MilitaryStrength><AITrainingUnitsMultiplier>2.5</AITrainingUnitsMultiplier>
      <aitrainpriority_archer>0.5</aitrainpriority_archer></AICondition>
    <AICondition><AITrainingUnitFocus>Nobody</AITrainingUnitFocus></AICondition>
    <AIOrderOfBattle><MilitaryCondition>weak</MilitaryCondition><AISovereignProtection>Guard</AISovereignProtection>
      </AIOrderOfBattle>
    <AIOrderOfBattle><MilitaryCondition>Weak</MilitaryCondition><AISovereignProtection>Flee</AISovereignProtection>
      </AIOrderOfBattle>
    <AIOrderOfBattle><AISovereignProtection>Lost</AISovereignProtection></AIOrderOfBattle>
  </AIMilitaryPolicy>
  <AIDomesticPolicy><QuestingPriority>0.5</QuestingPriority>
    <goodiehutpriority>7</goodiehutpriority></AIDomesticPolicy>
  <AIRelationsWeight InternalName="Weight_War"><Weight>-7.9</Weight><Icon>war.png</Icon></AIRelationsWeight>
</AIPersonality>
<AIPersonality InternalName="ai_warlord">
  <AIRelationsWeight InternalName="Weight_Trade"><Weight>3</Weight><DifferenceMaxValue>20</DifferenceMaxValue>
  </AIRelationsWeight>
</AIPersonality>
</AIPersonalities>)";

// Holds the reference of a lookup for one scope, so a failing ASSERT that leaves the test early
// still gives it back.
struct SHeldPersonality
{
    explicit SHeldPersonality(const char* name) : personality(FindAIPersonality(name)) {}
    // An unknown name leaves the pointer null, and then there is nothing to release.
    ~SHeldPersonality()
    {
        if (personality != nullptr) {
            personality->Release();
        }
    }
    CAIPersonality* personality;
};

// Writes every loaded personality and returns the bytes. Equal definitions must give equal bytes,
// which the round trip relies on.
std::vector<uint8_t> SavePersonalities()
{
    CSaveArchive archive("personalities", DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    EXPECT_EQ(SaveAIPersonalities(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // Copied out because the buffer belongs to the archive, which is gone when this function
    // returns.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Opens the bytes with the same version and build number they were saved with. The last
// constructor argument is 0 for reading, where the saving side passes 1.
std::unique_ptr<CSaveArchive> OpenPersonalityBytes(const std::vector<uint8_t>& bytes)
{
    auto reader = std::make_unique<CSaveArchive>("personalities", DEFINITION_STREAM_VERSION,
                                                 DEFINITION_STREAM_BUILD_NUMBER, 0);
    EXPECT_EQ(reader->OpenFromMemory(bytes.data(), bytes.size(), 0, 1), 1);
    return reader;
}
} // namespace

TEST_F(AIPersonality, FilesItsChildrenByTheirKeysWhenLoadingEnds)
{
    ReadXml(WARLORD_XML);
    // AI_Warlord and ai_warlord are one personality, as names ignore letter case. The second
    // element adds to the first and does not replace it.
    ASSERT_EQ(CountOf("AIPersonality"), 1u);
    SHeldPersonality held("AI_WARLORD");
    CAIPersonality* warlord = held.personality;
    ASSERT_NE(warlord, nullptr);
    EXPECT_TRUE(warlord->GetGamePhases().GetEntries().empty()) << "filed only when loading ends";
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);

    // The later construction priority of a level replaces the earlier.
    ASSERT_EQ(warlord->GetConstructionPriorities().GetEntries().size(), 1u);
    const CAIConstructionPriority* town = warlord->FindConstructionPriority("TOWN");
    ASSERT_NE(town, nullptr);
    // The value 2.5 comes from the second element. The first one's 1 is neither kept nor added.
    EXPECT_FLOAT_EQ(town->FindPriority("economy")->GetPriorityValue(), 2.5f);
    // A phase keeps only typed priorities; a construction priority keeps untyped ones.
    const CAIGamePhase* late = warlord->GetGamePhases().Find("Phase_Late");
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late->FindPriority("Warfare"), nullptr);
    EXPECT_EQ(late->FindPriority("Untyped"), nullptr);
    EXPECT_NE(town->FindPriority("Untyped"), nullptr);

    const CAIUnitDesignRule* archer = warlord->FindUnitDesignRule("archer");
    ASSERT_NE(archer, nullptr);
    ASSERT_EQ(archer->GetLimits().GetEntries().size(), 1u) << "the nameless limit is dropped";
    EXPECT_EQ(archer->FindLimit("METAL")->GetLimitValue(), 4);

    const CAIMilitaryPolicy* military = warlord->GetMilitaryPolicy();
    ASSERT_NE(military, nullptr);
    // Two conditions were given. The one without a MilitaryStrength has no key to be filed under
    // and is dropped.
    ASSERT_EQ(military->GetConditions().GetEntries().size(), 1u);
    const CAICondition* weak = military->FindCondition("WEAK");
    ASSERT_NE(weak, nullptr);
    EXPECT_FLOAT_EQ(weak->GetTrainingUnitsMultiplier(), 2.5f);
    // The XML writes this element in lower case, and it is still taken: a condition's element
    // names ignore case, unlike those of the domestic policy below.
    EXPECT_FLOAT_EQ(weak->GetTrainPriorityArcher(), 0.5f);
    // Three orders shrink to one: the order without a condition is dropped, and weak and Weak
    // share a key, where the later Flee replaces Guard.
    ASSERT_EQ(military->GetOrdersOfBattle().GetEntries().size(), 1u);
    EXPECT_EQ(military->FindOrderOfBattle("Weak")->GetSovereignProtection(), "Flee");

    const CAIDomesticPolicy* domestic = warlord->GetDomesticPolicy();
    ASSERT_NE(domestic, nullptr);
    EXPECT_FLOAT_EQ(domestic->GetQuestingPriority(), 0.5f);
    // The lower-case element with 7 was ignored, so the default of 1 remains.
    EXPECT_FLOAT_EQ(domestic->GetGoodieHutPriority(), 1.0f) << "its names are matched with their case";
    EXPECT_EQ(domestic->GetCityTileDistancePreference(), 6);

    // The second element of the name added its weight; weights read whole numbers.
    EXPECT_EQ(warlord->GetRelationWeights().GetEntries().size(), 2u);
    CAIRelationWeight* war = warlord->GetRelationWeight("weight_war");
    ASSERT_NE(war, nullptr);
    // -7.9 is cut toward zero to -7 and not rounded to -8.
    EXPECT_FLOAT_EQ(war->GetWeight(), -7.0f);
    // This getter hands out a reference of its own, unlike the Find calls above, whose results are
    // not released here.
    war->Release();
    // The weight exists but sets no maximum. An unknown weight gives the same -1, so the value
    // cannot tell the two apart.
    EXPECT_EQ(warlord->GetRelationWeightDifferenceMax("Weight_War"), -1);
    EXPECT_EQ(warlord->GetRelationWeightDifferenceMax("Weight_Trade"), 20);
    EXPECT_EQ(warlord->GetRelationWeightDifferenceMax("Weight_None"), -1);
    EXPECT_EQ(warlord->GetRelationWeight("Weight_None"), nullptr);
}

// A phase still counts on the turn it ends: turn 50 is Early, turn 51 is Late. Once turn 150 has
// passed nothing is left to choose, and the first phase by name takes over, which makes turn 200
// Early again.
TEST_F(AIPersonality, ChoosesThePhaseThatEndsNextAndMultipliesByCityLevel)
{
    ReadXml(WARLORD_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    SHeldPersonality held("AI_Warlord");
    ASSERT_NE(held.personality, nullptr);
    struct SPhaseCase { int32_t turn; const char* phase; };
    const SPhaseCase phases[] = {
        {10, "Phase_Early"}, {50, "Phase_Early"}, {51, "Phase_Late"}, {120, "Phase_Late"},
        {200, "Phase_Early"},   // every phase ended: the first in name order
    };
    for (const SPhaseCase& c : phases) {
        SCOPED_TRACE(c.turn);
        CAIGamePhase* phase = held.personality->GetGamePhaseForTurn(c.turn);
        ASSERT_NE(phase, nullptr);
        EXPECT_STREQ(phase->GetInternalName(), c.phase);
        // Each call returns a new reference, so it is released on every pass.
        phase->Release();
    }

    // Has to exist before the loop, since the message is logged while the last case runs.
    CTestLog log;
    // The values of all names that match are added: Economy 2.5 and Merchant 1.5 give 4, where
    // multiplying would give 3.75. Prestige has no entry and adds nothing. If no name matches, the
    // list is empty or the level is unknown, the result is 1 and the value it scales stays as it
    // was.
    struct SMultiplierCase { const char* level; std::vector<std::string> names; float multiplier; };
    const SMultiplierCase multipliers[] = {
        {"Town", {"Economy", "Merchant", "Prestige"}, 4.0f},
        {"Town", {"Prestige"}, 1.0f},
        {"Town", {}, 1.0f},
        {"", {"Economy"}, 1.0f},
        {"Capital", {"Economy"}, 1.0f},   // no priority for the level: logged
    };
    for (const SMultiplierCase& c : multipliers) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(held.personality->GetImprovementMultiplier(c.level, c.names), c.multiplier);
    }
    EXPECT_EQ(log.Count("cannot find construction priority for city level name: Capital"), 1u);
}

// The fallback to the first phase by name needs at least one phase. Without any the result is
// null, which callers have to expect.
TEST_F(AIPersonality, WithoutPhasesHasNoPhase)
{
    CAIPersonality* empty = GetOrCreateAIPersonality("AI_Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetGamePhaseForTurn(10), nullptr);
    empty->Release();
}

TEST_F(AIPersonality, ListIsSortedByHashAndConfirmsAHashMatchByName)
{
    // "AP" and "B0" share a name hash: two personalities all the same.
    CAIPersonality* first = GetOrCreateAIPersonality("AI_AP");
    CAIPersonality* second = GetOrCreateAIPersonality("AI_B0");
    CAIPersonality* general = GetOrCreateAIPersonality("AI_General");
    // The rest of the test rests on this collision. If the hash changed and the names no longer
    // met, the lookups would pass without ever needing the comparison by name.
    ASSERT_EQ(first->GetNameHash(), second->GetNameHash());
    EXPECT_NE(first, second);
    EXPECT_EQ(CountOf("AIPersonality"), 3u);
    // Looks up all three, so a search that stops at the first equal hash fails for one of the
    // colliding pair, whichever comes first.
    for (CAIPersonality* wanted : {first, second, general}) {
        SHeldPersonality found(wanted->GetInternalName());
        EXPECT_EQ(found.personality, wanted);
    }
    EXPECT_EQ(FindAIPersonality("AI_Missing"), nullptr);
    EXPECT_EQ(FindAIPersonality(nullptr), nullptr);
    const std::vector<CDataDefObject*> listed = ListOf("AIPersonality");
    for (size_t i = 1; i < listed.size(); ++i) {
        // Less or equal, because the colliding pair stands side by side with the same hash.
        EXPECT_LE(listed[i - 1]->GetNameHash(), listed[i]->GetNameHash());
    }
    // Creating a personality also hands out a reference, one for each of the three calls.
    for (CAIPersonality* personality : {first, second, general}) {
        personality->Release();
    }
}

TEST_F(AIPersonality, RecordRoundTripsAndAShortOneIsRefusedWhole)
{
    ReadXml(WARLORD_XML);
    // This one has a domestic policy and no military policy, so the record must also carry that a
    // part is absent.
    ReadXml("<AIPersonalities><AIPersonality InternalName='AI_Builder'>"
            "<AIDomesticPolicy><CityTileDistancePreference>4</CityTileDistancePreference></AIDomesticPolicy>"
            "</AIPersonality></AIPersonalities>");
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    const std::vector<uint8_t> saved = SavePersonalities();

    // Empties the list first, so that whatever is found afterwards can only come from the saved
    // bytes.
    DeleteAIPersonalities();
    std::unique_ptr<CSaveArchive> reader = OpenPersonalityBytes(saved);
    ASSERT_EQ(LoadAIPersonalities(reader.get()), 1);
    // Comparing the bytes covers every saved field at once, and also the order in which the
    // entries are written.
    EXPECT_EQ(SavePersonalities(), saved);
    {
        // The inner scope gives the reference back before the personalities are deleted again
        // below.
        SHeldPersonality builder("AI_Builder");
        ASSERT_NE(builder.personality, nullptr);
        EXPECT_EQ(builder.personality->GetMilitaryPolicy(), nullptr);
        EXPECT_EQ(builder.personality->GetDomesticPolicy()->GetCityTileDistancePreference(), 4);
    }

    // Cut anywhere, the block adds nothing and says so.
    for (size_t cut : {size_t(10), saved.size() / 3, saved.size() / 2, saved.size() - 1}) {
        SCOPED_TRACE(cut);
        DeleteAIPersonalities();
        CTestLog log;
        std::unique_ptr<CSaveArchive> shortReader =
            OpenPersonalityBytes(std::vector<uint8_t>(saved.begin(), saved.begin() + std::ptrdiff_t(cut)));
        EXPECT_EQ(LoadAIPersonalities(shortReader.get()), 0);
        // Only the prefix is checked, since the place of the cut decides which read fails and so
        // which message appears.
        EXPECT_GE(log.Count("ERROR: "), 1u);
        EXPECT_EQ(CountOf("AIPersonality"), 0u);
    }
}
