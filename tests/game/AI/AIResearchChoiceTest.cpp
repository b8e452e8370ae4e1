/*
 * Tests how a computer player scores technologies and picks the next one to research. The string
 * helpers build small XML definitions, which the fixture loads before it initialises the player;
 * each test then puts one technology tree into the player's technology manager. From there a test
 * either scores a single technology against hand-filled inputs or lets the player choose and reads
 * the research queue back. Scoring draws random numbers, so expected values hold only where a draw
 * is forced to 0 or the generator is seeded first.
 */
#include "game/AI/AIOpponent.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/TechManager.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
std::string Category(const char* name)
{
    return std::string("<TechCategory InternalName='") + name + "'><DisplayName>" + name +
           "</DisplayName></TechCategory>";
}

// The fields are pasted in as raw XML, so a caller adds a preference type or a trait without a
// further helper.
std::string Hint(const std::string& fields)
{
    return "<AIData InternalName='Hint'><AIPersonality>AI_General</AIPersonality>" + fields + "</AIData>";
}

// The text in more lands behind the cost, inside the technology's element, and carries either a
// hint or a prerequisite.
std::string Tech(const char* name, const char* category, int cost, const std::string& more = "")
{
    return TechXml(name, std::string("<DisplayName>") + name + "</DisplayName><Category>" + category +
                             "</Category><Cost>" + std::to_string(cost) + "</Cost>" + more);
}

// Every hint's priority is 1, so the priority draws are 0 and the scores
// are the Part's products alone.
const std::string TECHS_XML =
    Category("Civilization") + Category("Magic") + Category("Warfare") + Category("Lore") +
    Tech("Plain", "Lore", 100) + Tech("Ward", "Magic", 100) + Tech("Charter", "Civilization", 100) +
    Tech("Spear", "Warfare", 100) + Tech("Bowyer", "Lore", 100, Hint("<AIPrefType>AIPrefType_BOW</AIPrefType>")) +
    Tech("Root1", "Lore", 100) + Tech("Root2", "Lore", 100, TechPrereqXml("Root1")) +
    Tech("Root3", "Lore", 100, TechPrereqXml("Root2")) + Tech("Deep", "Lore", 100, TechPrereqXml("Root3")) +
    Tech("Lorebook", "Lore", 100, Hint("<AITrait>Builder</AITrait>")) + Tech("Cheap", "Lore", 10) + Tech("Dear", "Lore", 1000) + Tech("TwinA", "Lore", 50) + Tech("TwinB", "Lore", 50) +
    "<TechTree InternalName='Tree_All'><Category>Civilization</Category><Category>Magic</Category>"
    "<Category>Warfare</Category><Category>Lore</Category>"
    "<Tech>Plain</Tech><Tech>Ward</Tech><Tech>Charter</Tech><Tech>Spear</Tech><Tech>Bowyer</Tech>"
    "<Tech>Root1</Tech><Tech>Root2</Tech><Tech>Root3</Tech><Tech>Deep</Tech><Tech>Lorebook</Tech></TechTree>"
    "<TechTree InternalName='Tree_Pick'><Category>Lore</Category><Tech>Dear</Tech><Tech>Cheap</Tech></TechTree>"
    "<TechTree InternalName='Tree_Twins'><Category>Lore</Category><Tech>TwinA</Tech><Tech>TwinB</Tech></TechTree>";

class AIResearchChoice : public CTechDefinitionsTest
{
protected:
    // The technologies must be loaded before a test looks up a tree or a technology by name.
    void SetUp() override
    {
        CTechDefinitionsTest::SetUp();
        Load(TECHS_XML);
        m_Player.Initialize();
    }

    // Gives the player a fresh tree, and a test may call it again to switch trees. A failed ASSERT
    // leaves only this helper, so the test body still runs on afterwards.
    void UseTree(const char* name)
    {
        SmartPtr<CTechTree> tree;
        tree.Attach(FindTechTree(name));
        ASSERT_TRUE(tree);
        m_Player.GetTechManager()->InitializeFromTechTree(tree.Get());
    }

    uint32_t Score(const char* name, const CAIOpponent::SResearchInputs& inputs)
    {
        // The object returned by Tech lives until the end of the full expression, so the raw
        // pointer stays valid for the whole call.
        return m_Player.ScoreResearch(CTechDefinitionsTest::Tech(name).Get(), inputs);
    }

    // Copies the queue in its order, so a test compares content and sequence at once.
    std::vector<std::string> Queue() const
    {
        const auto& queue = m_Player.GetTechManager()->GetResearchQueue();
        return {queue.begin(), queue.end()};
    }

    // Members are built in this order and destroyed in reverse, so the context and the world exist
    // for the player's whole life.
    CScopedTechGameContext m_Context;
    CPlayerTestWorld m_World;
    CAIOpponent m_Player;
};
} // namespace

TEST_F(AIResearchChoice, ScoresFollowCategoryTraitsStocksAndCost)
{
    UseTree("Tree_All");
    using SInputs = CAIOpponent::SResearchInputs;
    SInputs calm;
    SInputs sorcerer;
    sorcerer.heldTraits = {"Sorcerer"};
    SInputs builder;
    builder.heldTraits = {"Builder"};
    SInputs warmonger;
    warmonger.heldTraits = {"WarMonger"};   // one trait however it is spelled
    warmonger.atWar = true;
    SInputs archer;
    // The second entry is the bow's weight: 5 turns the plain 1000 into 5000.
    archer.preferenceWeights = {0.0f, 5.0f, 0.0f, 0.0f, 0.0f};
    SInputs broke;
    broke.metal = -5;
    SInputs rich;
    rich.crystal = 10000;

    struct SCase
    {
        const char* tech;
        const SInputs* inputs;
        uint32_t score;
    };
    // Cost 100 and nothing missing: × 1000. The stock factors truncate.
    const SCase cases[] = {
        {"Plain", &calm, 1000},
        {"Deep", &calm, 250},            // three missing prerequisites: divisor 400, × 250
        {"Ward", &calm, 2000},           // 10^0.33 = 2.1
        {"Ward", &sorcerer, 8000},       // × 4 after the crystal factor
        {"Ward", &rich, 20000},          // 10000^0.33 = 20.9
        {"Charter", &calm, 2000},        // 10^0.25 = 1.8, doubled for the peace
        {"Charter", &builder, 16000},    // Builder counts three times, and peace
        {"Spear", &calm, 1000},
        {"Spear", &warmonger, 16000},    // three trait doublings and the war
        {"Spear", &broke, 0},            // a negative stock has no root: 0
        {"Bowyer", &archer, 5000},       // the bow preference multiplies
        {"Bowyer", &calm, 1000},         // a preference of 0 counts as 1
    };
    // No seed is needed here, since a draw modulo a priority of 1 is 0. Truncation comes before
    // the doublings: Charter's 1.8 becomes 1 and then 2, giving 2000, where truncating last would
    // turn 3.6 into 3 and give 3000.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tech);
        EXPECT_EQ(Score(c.tech, *c.inputs), c.score);
    }
}

TEST_F(AIResearchChoice, AHugeScoreIsClampedNotWrapped)
{
    UseTree("Tree_All");
    CAIOpponent::SResearchInputs inputs;
    // 4.0e9 times 1000 is 4e12, far beyond the 4294967295 that a uint32_t holds, so the score must
    // stop at that maximum.
    inputs.preferenceWeights = {0.0f, 4.0e9f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Score("Bowyer", inputs), std::numeric_limits<uint32_t>::max());
}

TEST_F(AIResearchChoice, TraitsNamedByTheHintAddADrawForEachEnd)
{
    UseTree("Tree_All");
    CAIOpponent::SResearchInputs inputs;
    // Both ends name the same trait, so a matching hint earns two separate draws instead of one.
    inputs.firstTrait = "Builder";
    inputs.lastTrait = "Builder";
    // "Plain" has no hint naming the trait: its score stays put.
    EXPECT_EQ(Score("Plain", inputs), 1000u);
    // Two priority draws (of 1), then a draw of 0-999 for each end of the
    // trait list that the technology's hint names.
    platform::CrtSrand(5);
    // These two results are thrown away because scoring spends two draws on the priority before it
    // reaches the traits.
    platform::CrtRand();
    platform::CrtRand();
    const uint32_t first = uint32_t(platform::CrtRand() % 1000);
    const uint32_t last = uint32_t(platform::CrtRand() % 1000);
    // Seeding again rewinds the sequence, so the scoring sees the same numbers that were just
    // predicted. The leading 1 in the expected value is the base that a technology without a
    // matching trait keeps.
    platform::CrtSrand(5);
    EXPECT_EQ(Score("Lorebook", inputs), (1 + first + last) * 1000);
}

TEST_F(AIResearchChoice, AnEmptyQueueTakesTheBestScoreAndTiesGoLater)
{
    UseTree("Tree_Pick");
    // The technology manager asks when the research step finds no research.
    EXPECT_EQ(m_Player.IsTalkTopicSet(12), 0);
    // The queue is empty at this point, so the research step itself has to trigger the choice.
    // Cheap and Dear differ only in cost, 10 against 1000, and the cost divides the score, so
    // Cheap wins although the tree lists Dear first.
    m_Player.GetTechManager()->DoResearch(5.0f);
    EXPECT_EQ(Queue(), std::vector<std::string>{"Cheap"});
    EXPECT_EQ(m_Player.IsTalkTopicSet(12), 1) << "talk topic \"Talk_WeHaveNewTechs\"";

    UseTree("Tree_Twins");
    // Both twins cost 50 and score the same; the later one in the tree wins, so an equal score has
    // to replace the best found so far.
    m_Player.ChooseNextResearch();
    EXPECT_EQ(Queue(), std::vector<std::string>{"TwinB"});
}

TEST_F(AIResearchChoice, NothingLeftToLearnLeavesTheQueueEmpty)
{
    UseTree("Tree_Pick");
    // Both technologies of the tree must really be unlocked, or the choice would still find a
    // candidate and the test would prove nothing.
    ASSERT_EQ(m_Player.GetTechManager()->UnlockTech("Cheap"), 1);
    ASSERT_EQ(m_Player.GetTechManager()->UnlockTech("Dear"), 1);
    m_Player.ChooseNextResearch();
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(m_Player.IsTalkTopicSet(12), 0) << "nothing to boast of";
}
