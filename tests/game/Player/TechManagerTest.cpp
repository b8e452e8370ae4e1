/*
 * Checks how a technology manager orders, prices, pays for and saves research, with small
 * technology trees written as XML text. SetUp loads the definitions for the fixture's tests; a
 * typical test then fills a manager from a named tree or a saved record, feeds it points or
 * unlocks, and compares queue, counts and costs. Where the kind of player matters, the manager is
 * taken from a player the test controls, since excess points and new choices depend on its owner.
 * Some save records are assembled by hand, so their field order has to match what the manager
 * reads.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/Player.h"
#include "game/Player/TechState.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"
#include "tests/game/Player/PlayerTestDoubles.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace
{
std::string CategoryXml(const char* name)
{
    return std::string("<TechCategory InternalName='") + name + "'><DisplayName>" + name +
           "</DisplayName></TechCategory>";
}

// The extra XML goes in after the cost, which is how prerequisites, the repeatable flag and the
// appearance chance get into a definition without a helper of their own.
std::string TechIn(const char* name, const char* category, int cost, const std::string& more = "")
{
    return TechXml(name, std::string("<DisplayName>") + name + "</DisplayName><Category>" + category +
                             "</Category><Cost>" + std::to_string(cost) + "</Cost>" + more);
}

// The order of the categories matters: the tests address them by index, so in TechTree_Queue Lore
// is 0, War is 1 and Craft is 2.
std::string TreeXml(const char* name, const std::vector<const char*>& categories,
                    const std::vector<const char*>& techs)
{
    std::string xml = std::string("<TechTree InternalName='") + name + "'>";
    for (const char* category : categories) {
        xml += std::string("<Category>") + category + "</Category>";
    }
    for (const char* tech : techs) {
        xml += std::string("<Tech>") + tech + "</Tech>";
    }
    return xml + "</TechTree>";
}

// T needs B and A, B needs C; T also names a technology outside the tree.
// The diamond: Top needs Left and Right, both need Base; Right is of
// another category. Loop_X and Loop_Y need each other.
const std::string TECHS_XML =
    "<TechCategory InternalName='Lore'><Color>1, 2, 3</Color><Image_ResearchLevel>one.png</Image_ResearchLevel>"
    "<Image_ResearchLevel>two.png</Image_ResearchLevel></TechCategory>" +
    CategoryXml("War") + CategoryXml("Craft") +
    TechIn("A", "Lore", 10) + TechIn("C", "Lore", 10) + TechIn("B", "Lore", 10, TechPrereqXml("C")) +
    TechIn("T", "Lore", 10, TechPrereqXml("B") + TechPrereqXml("A") + TechPrereqXml("Outside")) +
    TechIn("Outside", "Lore", 10) + TechIn("Again", "Craft", 10, "<Infinite>1</Infinite>") +
    TechIn("Base", "Lore", 1) + TechIn("Left", "Lore", 10, TechPrereqXml("Base")) +
    TechIn("Right", "War", 100, TechPrereqXml("Base")) +
    TechIn("Top", "Lore", 1000, TechPrereqXml("Left") + TechPrereqXml("Right")) +
    TechIn("Loop_X", "Lore", 5, TechPrereqXml("Loop_Y")) + TechIn("Loop_Y", "Lore", 5, TechPrereqXml("Loop_X")) +
    TechIn("Half", "Lore", 1, "<AppearanceChance>50</AppearanceChance>") +
    TechIn("Never", "Lore", 1, "<AppearanceChance>0</AppearanceChance>") +
    TreeXml("TechTree_Queue", {"Lore", "War", "Craft"}, {"A", "B", "C", "T", "Again"}) +
    TreeXml("TechTree_Diamond", {"Lore", "War"}, {"Base", "Left", "Right", "Top"}) +
    TreeXml("TechTree_Loop", {"Lore"}, {"Loop_X", "Loop_Y"});

// A player whose kind and research choice the test sets and watches.
class CResearchPlayer : public CPlayer
{
public:
    bool IsAI() const override { return m_AI; }
    float GetAIIntelligenceFactor() const override { return m_Factor; }
    // Counts the request and chooses nothing, so a queue that ran empty stays empty and the test
    // can see both the queue and the number of requests.
    void ChooseNextResearch() override { ++m_Choices; }

    bool m_AI = false;
    float m_Factor = 1.0f;
    int32_t m_Choices = 0;
};

// Shared ground of the tests below. The context and the world are members, so they exist before
// SetUp runs and outlive the managers and players local to a test body.
class TechManager : public CTechDefinitionsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the definitions are loaded into it; the tests
        // look up trees, categories and technologies by name from then on.
        CTechDefinitionsTest::SetUp();
        Load(TECHS_XML);
    }

    // Returns void because a fatal googletest assertion needs that. Such an assertion leaves this
    // helper alone, so the calling test would go on with a manager that was not filled.
    static void Fill(CTechManager& manager, const char* treeName)
    {
        SmartPtr<CTechTree> tree;
        // Attach takes over the reference the lookup hands out, so the smart pointer releases it
        // at the end of the helper.
        tree.Attach(FindTechTree(treeName));
        ASSERT_TRUE(tree);
        manager.InitializeFromTechTree(tree.Get());
    }

    // Copies the names into a vector so that they compare directly with an expected list. The two
    // calls must refer to the same container, or the iterator pair would not match.
    static std::vector<std::string> Queue(const CTechManager& manager)
    {
        return {manager.GetResearchQueue().begin(), manager.GetResearchQueue().end()};
    }

    // Sets the target on the manager directly, without going through a player as
    // SetCurrentTechResearch does.
    static void Target(CTechManager& manager, const char* name) { manager.SetResearchTarget(Tech(name).Get()); }

    CScopedTechGameContext m_Context;
    CPlayerTestWorld m_World;
};

// The queue is sorted by depth in the prerequisite graph, so that nothing comes before what it
// needs. B has depth 2 because it needs C, and T has depth 3 because its longest chain is C, B, T.
TEST_F(TechManager, TargetQueuesMissingPrerequisitesShallowestFirst)
{
    CTechManager manager;
    Fill(manager, "TechTree_Queue");
    EXPECT_EQ(manager.HasTech("Outside"), 0);
    // T names Outside as a prerequisite, but the manager does not hold it, so it must neither
    // enter the queue nor keep T from being queued.
    Target(manager, "T");
    // Depths A 1, C 1, B 2, T 3; "Outside" is not in the tree.
    EXPECT_EQ(Queue(manager), (std::vector<std::string>{"A", "C", "B", "T"}));

    // A learned prerequisite is no longer queued; a learned target leaves
    // the queue as it was.
    EXPECT_EQ(manager.UnlockTech("c"), 1);
    // The unlock above spelled the name in lower case and still found C. Setting the target builds
    // the queue anew, now without C.
    Target(manager, "T");
    EXPECT_EQ(Queue(manager), (std::vector<std::string>{"A", "B", "T"}));
    // T can be unlocked while A and B are still unlearned: UnlockTech does not ask for
    // prerequisites, the queue alone respects them.
    ASSERT_EQ(manager.UnlockTech("T"), 1);
    Target(manager, "T");
    EXPECT_EQ(Queue(manager), (std::vector<std::string>{"A", "B", "T"}));
    // A repeatable technology can be the target again.
    ASSERT_EQ(manager.UnlockTech("Again"), 1);
    // Again has no prerequisites, so the new queue is that one entry and the old path to T is
    // dropped.
    Target(manager, "Again");
    EXPECT_EQ(Queue(manager), (std::vector<std::string>{"Again"}));
}

// Follows unlocks through the counters. Half of a technology's cost becomes knowledge in its
// category, and the cost grows by ten percent of the base per earlier unlock. The growth is
// linear: costs run 10, 11, 12, so the third unlock gives 6 points and not 6.05.
TEST_F(TechManager, UnlockCountsKnowledgeAndRepeats)
{
    ReadXml("<OrvaneDefs><KnowledgeFromResearchPercentage>50</KnowledgeFromResearchPercentage>"
            "<TechCostPercentageIncreasePerTech>10</TechCostPercentageIncreasePerTech></OrvaneDefs>");
    ASSERT_NE(GetGlobalDefs(), nullptr);
    CTestLog log;
    CTechManager manager;
    Fill(manager, "TechTree_Queue");
    EXPECT_EQ(manager.UnlockTech("Nowhere"), 0);
    EXPECT_EQ(manager.UnlockTech("A"), 1);
    // The k-th unlock costs cost(k - 1): 10, then 11 for the second.
    EXPECT_FLOAT_EQ(manager.GetKnowledge(0), 5.0f);
    EXPECT_EQ(manager.UnlockTech("Again"), 1);
    EXPECT_EQ(manager.UnlockTech("Again"), 1);
    EXPECT_FLOAT_EQ(manager.GetKnowledge(2), 5.5f + 6.0f);
    // A repeatable technology never counts as unlocked, since it must stay open for research. Code
    // that wants to know whether it was learned at all has to use IsTechKnown or the count in its
    // state.
    EXPECT_EQ(manager.IsTechUnlocked("Again"), 0);
    EXPECT_EQ(manager.FindTechState("Again")->TimesUnlocked, 2);
    // Known once learned, a repeatable one too; not before, nor outside.
    EXPECT_TRUE(manager.IsTechKnown("Again"));
    EXPECT_TRUE(manager.IsTechKnown("a"));
    EXPECT_FALSE(manager.IsTechKnown("B"));
    EXPECT_FALSE(manager.IsTechKnown("Nowhere"));
    // Learning a technology twice that is not repeatable is logged but still carried out: it
    // returns 1 and raises the counters.
    EXPECT_EQ(manager.UnlockTech("A"), 1);
    EXPECT_NE(log.Read().find("WARNING: Non-repeatable tech A has been unlocked 2 times"), std::string::npos);
    // The counters count unlocks, not distinct technologies: A twice and Again twice make 4, split
    // 2 and 2 between Lore and Craft.
    EXPECT_EQ(manager.GetUnlockedCount(), 4);
    EXPECT_EQ(manager.GetUnlockedCountInCategory(0), 2);
    EXPECT_EQ(manager.GetUnlockedCountInCategory(2), 2);
    EXPECT_EQ(manager.GetLastUnlockedTech(), "A");
    // The percentages are global. Left in place, they would raise the costs that other tests
    // expect to be plain, such as the 10 points for A.
    ReleaseGlobalDefs();
}

// Gives 25 points to a queue whose entries cost 10 and compares the two ways the excess is
// treated. The local player learns A and keeps 15. The computer player pays 10 for A and 10 for B,
// which leaves 5.
TEST_F(TechManager, ResearchStepOverflowLocalVersusComputer)
{
    struct SCase
    {
        const char* name;
        bool ai;
        int32_t localIndex;
        std::vector<std::string> queueAfter;
        int32_t unlocked;
        float overflow;
        size_t popups;
        int32_t choices;
    };
    const SCase cases[] = {
        // The local player learns one technology per step; the excess waits.
        {"local player", false, 0, {"B", "T"}, 1, 15.0f, 1, 0},
        // A computer player's excess goes on at once along its queue.
        // Setting the research again rebuilds the queue as the path to the
        // new front alone, so T leaves it and a choice is asked for.
        {"computer player", true, 1, {}, 2, 5.0f, 0, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row decides whether player 0 is the local player: with index 0 it is, with index 1
        // it is somebody else.
        m_World.m_Queries.m_LocalPlayer = c.localIndex;
        // The recorded calls belong to the world, which the rows share, so the popup of the first
        // row would otherwise be counted in the second.
        m_World.m_Presentation.m_Presentation.m_Calls.clear();
        CResearchPlayer player;
        player.SetPlayerIndex(0);
        player.Initialize();
        player.m_AI = c.ai;
        CTechManager& manager = *player.GetTechManager();
        Fill(manager, "TechTree_Queue");
        // With C learned beforehand, the next two entries, A and B, are both open and cost 10
        // each.
        ASSERT_EQ(manager.UnlockTech("C"), 1);
        // Set through the player, so that player and manager agree on the current research before
        // the points arrive.
        player.SetCurrentTechResearch("T");
        ASSERT_EQ(Queue(manager), (std::vector<std::string>{"A", "B", "T"}));
        EXPECT_EQ(manager.DoResearch(25.0f), 1);
        EXPECT_EQ(Queue(manager), c.queueAfter);
        // The 1 is C, unlocked by hand above.
        EXPECT_EQ(manager.GetUnlockedCount(), 1 + c.unlocked);
        EXPECT_FLOAT_EQ(manager.GetResearchOverflow(), c.overflow);
        EXPECT_EQ(m_World.m_Presentation.m_Presentation.Count("ShowResearchLearnedPopup"), c.popups);
        EXPECT_EQ(player.m_Choices, c.choices);
    }
}

// Points that arrive while nothing is queued are not kept as overflow: the 50 here vanish, and the
// computer player is asked once for a choice.
TEST_F(TechManager, EmptyQueueLosesThePointsAndAsksAComputerPlayerToChoose)
{
    CResearchPlayer player;
    player.SetPlayerIndex(2);
    player.Initialize();
    player.m_AI = true;
    player.m_Factor = 2.0f;
    CTechManager& manager = *player.GetTechManager();
    Fill(manager, "TechTree_Queue");
    EXPECT_EQ(manager.DoResearch(50.0f), 0);
    EXPECT_EQ(player.m_Choices, 1);
    EXPECT_FLOAT_EQ(manager.GetResearchOverflow(), 0.0f);
    // The factor doubles the points: 4 × 2 of A's 10.
    Target(manager, "A");
    EXPECT_EQ(manager.DoResearch(4.0f), 0);
    EXPECT_FLOAT_EQ(manager.GetCurrentResearchFraction(""), 0.8f);
    // Without a name the current research is meant. 2 of its 10 points remain, and at a rate of 1
    // that takes 2 turns: the estimate takes the rate as given and does not apply the player's
    // factor.
    EXPECT_EQ(manager.GetTurnsForNamedTech(1.0f, nullptr), 2);
    // A rate of zero would never finish; -1 says so and also avoids a division by zero.
    EXPECT_EQ(manager.GetTurnsForNamedTech(0.0f, "A"), -1);
    // Completing gives exactly what is missing, through the factor.
    manager.CompleteCurrentResearch();
    EXPECT_EQ(manager.IsTechUnlocked("A"), 1);
    // The amount goes through the factor and back, so rounding may leave a tiny rest; hence a
    // tolerance and not an exact comparison.
    EXPECT_NEAR(manager.GetResearchOverflow(), 0.0f, 1e-4f);
    // A was the only queued entry, so finishing it empties the queue and brings the second
    // request.
    EXPECT_EQ(player.m_Choices, 2);
}

// Needs no definitions and therefore no fixture. A part turn counts as a whole one, so 10 points
// at 3 per turn take 4 turns. For the huge cost of an unknown technology the result must be held
// at INT32_MAX, because converting a float beyond the integer range is undefined in C++.
TEST(TechManagerTurns, CostOutsideTheTreeIsHeldAtTheLargestTurnCount)
{
    CTechManager manager;
    struct SCase { float remaining; float rate; int32_t turns; };
    const SCase cases[] = {
        {10.0f, 3.0f, 4},
        {0.0f, 3.0f, 0},
        {5.0f, 0.0f, -1},
        {CTechManager::UNKNOWN_TECH_COST, 0.5f, INT32_MAX},
        {CTechManager::UNKNOWN_TECH_COST, 2.0f, INT32_MAX},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(manager.GetTurnsToResearch(c.remaining, c.rate), c.turns) << c.remaining << " at " << c.rate;
    }
}

// Tiers count prerequisites within one category, while costs follow prerequisites across
// categories. Top is therefore tier 3 through Left and Base, yet its price includes Right from
// War.
TEST_F(TechManager, TiersAndDiamondCosts)
{
    CTechManager manager;
    Fill(manager, "TechTree_Diamond");
    CTechManager::DepthMap tiers;
    manager.ComputeTechTiers(tiers);
    // Right is of its own category: it adds no tier to Top's chain.
    EXPECT_EQ(tiers, (CTechManager::DepthMap{{"Base", 1}, {"Left", 2}, {"Right", 1}, {"Top", 3}}));
    std::vector<CTechManager::TierMap> byCategory;
    manager.GetTechsByCategoryAndTier(byCategory);
    // The tree lists two categories, but the result has three entries; a category without
    // technologies of this tree gets an empty map.
    ASSERT_EQ(byCategory.size(), 3u);
    EXPECT_EQ(byCategory[0], (CTechManager::TierMap{{1, "Base"}, {2, "Left"}, {3, "Top"}}));
    EXPECT_EQ(byCategory[1], (CTechManager::TierMap{{1, "Right"}}));
    EXPECT_TRUE(byCategory[2].empty());

    // Base is on two chains and counted on each.
    EXPECT_FLOAT_EQ(manager.GetTotalCostWithPrereqs("Top"), 1000.0f + 10.0f + 1.0f + 100.0f + 1.0f);
    // A is defined but not in this tree, so its price is the marker for an unknown cost and not
    // its 10 points.
    EXPECT_FLOAT_EQ(manager.GetTotalCostWithPrereqs("A"), CTechManager::UNKNOWN_TECH_COST);
    ASSERT_EQ(manager.UnlockTech("Base"), 1);
    // Learning Base removes it from both chains at once: 1000 + 10 + 100 remain.
    EXPECT_FLOAT_EQ(manager.GetRemainingCostWithPrereqs("Top"), 1110.0f);
    // The figures are written into the shared technology definitions, not kept in the manager, so
    // they stand until the next update and do not follow later unlocks by themselves.
    manager.UpdateTechCostsToReach();
    EXPECT_FLOAT_EQ(Tech("Top")->GetCostToReach(), 1110.0f);
    EXPECT_FLOAT_EQ(Tech("Right")->GetCostToReach(), 100.0f);
    EXPECT_FLOAT_EQ(Tech("Base")->GetCostToReach(), 0.0f);
    // The figure is the price of the queue that choosing the technology
    // would give.
    for (const char* name : {"Left", "Right", "Top"}) {
        // For Top the queue is Left, Right and Top, 10 + 100 + 1000. Base is learned already, so
        // no technology shared by two chains is left to count.
        Target(manager, name);
        EXPECT_FLOAT_EQ(manager.GetQueueRemainingCost(manager.GetResearchQueue()), Tech(name)->GetCostToReach())
            << name;
    }
}

// Loop_X and Loop_Y need each other, so a walk that did not remember its path would recurse
// without end. Here each is visited once: the total is 5 + 5, and the queue still ends with the
// chosen target.
TEST_F(TechManager, PrerequisiteCyclesEndEveryWalk)
{
    // The log capture is opened before the walks, so that the cycle warning falls within it.
    CTestLog log;
    CTechManager manager;
    Fill(manager, "TechTree_Loop");
    CTechManager::DepthMap tiers;
    manager.ComputeTechTiers(tiers);
    EXPECT_EQ(tiers.size(), 2u);
    EXPECT_FLOAT_EQ(manager.GetTotalCostWithPrereqs("Loop_X"), 10.0f);
    Target(manager, "Loop_X");
    EXPECT_EQ(Queue(manager), (std::vector<std::string>{"Loop_Y", "Loop_X"}));
    manager.UpdateTechCostsToReach();
    EXPECT_NE(log.Read().find("WARNING: CTechManager: prerequisite cycle"), std::string::npos);
}

// Repeats the draw with the same seed to predict the result. This holds only while AddTech takes
// its number from CrtRand, reduces it to 0 to 99 and compares it with the chance; an extra draw
// before that would break the prediction.
TEST_F(TechManager, AppearanceAdmitsDrawsBelowTheChance)
{
    int admitted = 0;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        platform::CrtSrand(seed);
        const bool expected = platform::CrtRand() % 100 < 50;
        // Seeds again because the prediction used up the first number, and AddTech has to draw
        // that same one.
        platform::CrtSrand(seed);
        CTechManager manager;
        EXPECT_EQ(manager.AddTech(Tech("Half").Get(), 0), expected ? 1 : 0) << seed;
        // The smallest draw is 0, which is not below a chance of 0, so Never is refused for every
        // seed.
        EXPECT_EQ(manager.AddTech(Tech("Never").Get(), 0), 0) << seed;
        admitted += expected ? 1 : 0;
        // Forced, or already present: no draw decides.
        EXPECT_EQ(manager.AddTech(Tech("Never").Get(), 1), 1);
        EXPECT_EQ(manager.AddTech(Tech("Never").Get(), 1), 0);
    }
    // Wide bounds around the expected 100 of 200. They make sure that both outcomes really
    // occurred, not that the generator is fair.
    EXPECT_GT(admitted, 50);
    EXPECT_LT(admitted, 150);
}

// A manager record written by hand in an older form.
std::vector<uint8_t> WriteOldRecord(int32_t version, const std::vector<std::string>& techs)
{
    CSaveArchive archive("test archive", version, TEST_ARCHIVE_BUILD, 1);
    archive.WriteString("A");
    archive.WriteInt32(-1);
    archive.WriteInt32(1);
    archive.WriteInt32(0);
    // Fields that came with later versions are left out for older ones. Reader and writer must
    // switch at the same version, or all the fields after this one would be read out of place.
    if (version >= CTechManager::VERSION_RESEARCH_OVERFLOW) {
        archive.WriteFloat(2.5f);
    }
    archive.WriteInt32(1);
    archive.WriteString("Lore");
    archive.WriteInt32(int32_t(techs.size()));
    for (const std::string& name : techs) {
        archive.WriteString(name);
    }
    archive.WriteInt32(int32_t(techs.size()));
    for (const std::string& name : techs) {
        archive.WriteString(name);
        // B is the one technology marked as not learned, since it is also the one queued and
        // partly researched further down.
        archive.WriteInt32(name == "B" ? 0 : 1);
        // Without this field a learned A loads with an unlock count of 0, although it still counts
        // as unlocked.
        if (version >= STechState::VERSION_TIMES_UNLOCKED) {
            archive.WriteInt32(name == "B" ? 0 : 1);
        }
        archive.WriteInt32(0);
    }
    archive.WriteInt32(1);
    archive.WriteString("B");
    archive.WriteInt32(3);
    archive.WriteInt32(1);
    archive.WriteInt32(0);
    archive.WriteInt32(0);
    if (version >= CTechManager::VERSION_KNOWLEDGE) {
        archive.WriteInt32(3);
        archive.WriteFloat(7.0f);
        archive.WriteFloat(0.0f);
        archive.WriteFloat(0.0f);
    }
    archive.WriteInt32(int32_t(techs.size()));
    for (size_t i = 0; i < techs.size(); ++i) {
        // Weights 1, 2, 3 by position make a shift visible: if the second name is dropped on
        // loading, 1 and 3 must remain.
        archive.WriteFloat(float(i + 1));
    }
    archive.WriteInt32(1);
    archive.WriteString("B");
    // 4 of B's 10 points, which the loading test sees as a fraction of 0.4.
    archive.WriteFloat(4.0f);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    // The buffer belongs to the local archive, so the bytes are copied out before it is destroyed.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Comparing the bytes of two saves covers fields that have no accessor here. The checks after it
// guard against a load and save that agree on something wrong.
TEST_F(TechManager, SaveLoadSaveGivesTheSameBytes)
{
    CTechManager manager;
    Fill(manager, "TechTree_Queue");
    ASSERT_EQ(manager.UnlockTech("C"), 1);
    ASSERT_EQ(manager.UnlockTech("Again"), 1);
    Target(manager, "T");
    manager.AddResearchPoints("A", 4.0f);
    const std::vector<uint8_t> first = SaveToBytes(manager, TEST_ARCHIVE_VERSION);
    // Not filled from a tree: its technologies, queue and counts all have to come from the record.
    CTechManager loaded;
    ASSERT_EQ(LoadFromBytes(loaded, first), 1);
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), first);
    EXPECT_EQ(Queue(loaded), (std::vector<std::string>{"A", "B", "T"}));
    EXPECT_EQ(loaded.IsTechUnlocked("C"), 1);
    EXPECT_EQ(loaded.FindTechState("Again")->TimesUnlocked, 1);
    EXPECT_EQ(loaded.GetTechCountInCategory(0), 4);
}

// The versions are picked so that each step from one row to the next adds one field: first the
// overflow, then the unlock counts, then the knowledge. What a version lacks loads as zero.
TEST_F(TechManager, OlderRecordsAndUnresolvedNames)
{
    struct SCase
    {
        const char* name;
        int32_t version;
        float overflow;
        int32_t timesOfA;
        float knowledge;
    };
    const SCase cases[] = {
        {"version 42: no overflow", 42, 0.0f, 0, 0.0f},
        {"version 120: no unlock counts", 120, 2.5f, 0, 0.0f},
        {"version 142: no knowledge", 142, 2.5f, 1, 0.0f},
        {"current", TEST_ARCHIVE_VERSION, 2.5f, 1, 7.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTechManager manager;
        // "Gone" has no definition: its state and weight go with it, and B
        // keeps its own.
        ASSERT_EQ(LoadFromBytes(manager, WriteOldRecord(c.version, {"A", "Gone", "B"})), 1);
        EXPECT_FLOAT_EQ(manager.GetResearchOverflow(), c.overflow);
        ASSERT_EQ(manager.GetTechs().size(), 2u);
        EXPECT_EQ(manager.IsTechUnlocked("A"), 1);
        EXPECT_EQ(manager.IsTechUnlocked("B"), 0);
        EXPECT_EQ(manager.FindTechState("Gone"), nullptr);
        EXPECT_EQ(manager.FindTechState("A")->TimesUnlocked, c.timesOfA);
        EXPECT_EQ(manager.GetTechWeights(), (std::vector<float>{1.0f, 3.0f}));
        EXPECT_FLOAT_EQ(manager.GetKnowledge(0), c.knowledge);
        EXPECT_EQ(Queue(manager), (std::vector<std::string>{"B"}));
        EXPECT_FLOAT_EQ(manager.GetCurrentResearchFraction(""), 0.4f);
    }
}

// Feeds damaged records to a manager that already holds a tree and a queue. A refusal must leave
// both as they were, so loading has to check a record completely before it takes anything over.
TEST_F(TechManager, HostileRecordsAreRefusedWhole)
{
    const std::vector<uint8_t> good = WriteOldRecord(TEST_ARCHIVE_VERSION, {"A", "B"});
    std::vector<uint8_t> truncated(good.begin(), good.end() - 6);
    // The technology count sits after the header (8 bytes), "A" (5), three
    // words, the overflow and the category list (4 + 8).
    const size_t techCount = 8 + 5 + 12 + 4 + 12;
    std::vector<uint8_t> huge = good;
    // The highest byte of a little-endian count of 2: 0x7F turns it into 2130706434, and 0xFF
    // below turns it negative.
    huge[techCount + 3] = 0x7F;
    std::vector<uint8_t> negative = good;
    negative[techCount + 3] = 0xFF;
    CSaveArchive overCap("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    overCap.WriteString("");
    overCap.WriteInt32(-1);
    overCap.WriteInt32(0);
    overCap.WriteInt32(0);
    overCap.WriteFloat(0.0f);
    overCap.WriteInt32(int32_t(CTechManager::MAX_SAVED_ENTRIES + 1));
    // Runs one past the cap and writes as many names as the count announces. The data is therefore
    // not short, and the cap itself has to refuse the record.
    for (uint32_t i = 0; i <= CTechManager::MAX_SAVED_ENTRIES; ++i) {
        overCap.WriteString("");
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(overCap.GetBuffer(&bytes, &length), 1);
    const std::vector<uint8_t> tooMany(bytes, bytes + length);

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"truncated", truncated}, {"huge count", huge}, {"negative count", negative}, {"over the cap", tooMany}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        CTestLog log;
        CTechManager manager;
        Fill(manager, "TechTree_Queue");
        Target(manager, "B");
        EXPECT_EQ(LoadFromBytes(manager, c.second), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
        // Nothing of the refused record was taken.
        EXPECT_EQ(Queue(manager), (std::vector<std::string>{"C", "B"}));
        // The tree gave 5 technologies; the damaged records are built from one with 2.
        EXPECT_EQ(manager.GetTechs().size(), 5u);
    }
}

// Traded points go to a technology of the category that can be researched now. Aiming at B queues
// C and B, while A is open but not queued, so the two possible picks have different effects on the
// queue.
TEST_F(TechManager, TradedKnowledgeFinishesAResearchableTechnology)
{
    CResearchPlayer player;
    player.SetPlayerIndex(3);
    player.Initialize();
    CTechManager& manager = *player.GetTechManager();
    Fill(manager, "TechTree_Queue");
    Target(manager, "B");
    SmartPtr<CTechCategory> lore;
    lore.Attach(FindTechCategory("Lore"));
    ASSERT_TRUE(lore);
    // Only A and C are open in Lore: either finishes with 10 points.
    manager.ApplyTradedTechKnowledge(lore.Get(), 0);
    EXPECT_EQ(manager.GetUnlockedCount(), 0);
    // The pick between A and C is random. The seed makes a run repeatable, but the checks accept
    // either result and do not rely on which one it gives.
    platform::CrtSrand(7);
    manager.ApplyTradedTechKnowledge(lore.Get(), 10);
    EXPECT_EQ(manager.GetUnlockedCount(), 1);
    if (manager.IsTechUnlocked("C") != 0) {
        // C was the current research: the queue moved on, and the research
        // was set again to its new front.
        EXPECT_EQ(Queue(manager), (std::vector<std::string>{"B"}));
        // B is still queued after C, so no new choice is needed.
        EXPECT_EQ(player.m_Choices, 0);
    } else {
        EXPECT_EQ(manager.IsTechUnlocked("A"), 1);
        EXPECT_EQ(Queue(manager), (std::vector<std::string>{"C", "B"}));
    }
    // A category without candidates loses the points after two messages.
    CTestLog log;
    SmartPtr<CTechCategory> war;
    war.Attach(FindTechCategory("War"));
    // Right, the one War technology, is not in this tree, so the category offers nothing to
    // research.
    manager.ApplyTradedTechKnowledge(war.Get(), 10);
    EXPECT_NE(log.Read().find("couldn't find a backup tech, knowledge lost"), std::string::npos);
    EXPECT_EQ(manager.GetUnlockedCount(), 1);
}
} // namespace

namespace
{
// What is carried into a new chapter is learned again, on top of the stored unlock counter. The
// record holds 5 unlocks: C, B and three of Again. With no starting technology all 5 are repeated,
// giving 10; if the faction already knows B, whose stored count is 0, B is not repeated and the
// result is 9.
TEST_F(TechManager, CampaignStateLearnsTheCarriedTechnologiesAgain)
{
    CTechManager carried;
    Fill(carried, "TechTree_Queue");
    ASSERT_EQ(carried.UnlockTech("C"), 1);
    ASSERT_EQ(carried.UnlockTech("B"), 1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(carried.UnlockTech("Again"), 1);
    }
    // A learned record stored without a count (as a faction's starting
    // technology is carried).
    const_cast<STechState*>(carried.FindTechState("B"))->TimesUnlocked = 0;
    carried.AddResearchPoints("A", 4.0f);
    CSaveArchive archive("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    ASSERT_EQ(carried.SaveCampaignState(&archive), 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);

    // The new chapter's faction already knows its starting technologies:
    // those are learned again only by their stored count.
    struct SCase { const char* name; const char* startingTech; int32_t unlocked; int32_t timesB; int32_t timesC; };
    const SCase cases[] = {
        {"no starting technology", "", 10, 1, 1},
        {"B known from the start", "B", 9, 0, 1},
        {"C known from the start, stored once", "C", 10, 1, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CFactionConfig> faction(new CFactionConfig());
        faction->SetKeepAlive(0);
        faction->SetField("KnownStartingTech", c.startingTech);
        CResearchPlayer player;
        player.SetPlayerIndex(0);
        player.Initialize();
        player.SetFaction(faction.Get(), 0);
        CTechManager& manager = *player.GetTechManager();
        // Progress made before the load. The record carries 4 points for A, so the fraction of 0.1
        // checked at the end shows that the 1 point held here won.
        manager.AddResearchPoints("A", 1.0f);
        CSaveArchive reader("test archive", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_TRUE(reader.OpenFromMemory(bytes, length, 0, 1));
        ASSERT_EQ(manager.LoadCampaignState(&reader), 1);
        // Loading must use up the record exactly, or whatever follows it in an archive would be
        // read from the wrong position.
        EXPECT_EQ(reader.GetRemaining(), 0u);
        // The stored 5 unlocks and those made again; Again learned 3 times
        // more.
        EXPECT_EQ(manager.GetUnlockedCount(), c.unlocked);
        EXPECT_EQ(manager.IsTechUnlocked("B"), 1);
        EXPECT_EQ(manager.FindTechState("B")->TimesUnlocked, c.timesB);
        EXPECT_EQ(manager.FindTechState("C")->TimesUnlocked, c.timesC);
        EXPECT_EQ(manager.FindTechState("Again")->TimesUnlocked, 3);
        EXPECT_EQ(manager.IsTechUnlocked("Again"), 0);
        // Points held before the load keep their value.
        EXPECT_FLOAT_EQ(manager.GetCurrentResearchFraction("A"), 0.1f);
        player.SetFaction(nullptr, 0);
    }
}

// Indexes outside the list give a neutral answer: no name, the default colour or a count of 0. The
// colour text 1, 2, 3 becomes 0xFF010203, with full opacity added.
TEST_F(TechManager, CategoryAccessorsAndUnlearnedList)
{
    CTechManager manager;
    Fill(manager, "TechTree_Queue");
    EXPECT_EQ(manager.GetTechCategoryCount(), 3);
    EXPECT_STREQ(manager.GetTechCategoryName(1), "War");
    EXPECT_EQ(manager.GetTechCategoryName(3), nullptr);
    EXPECT_EQ(manager.GetTechCategoryColor(0), 0xFF010203u);
    EXPECT_EQ(manager.GetTechCategoryColor(-1), CTechManager::DEFAULT_CATEGORY_COLOR);
    // Lore has two images, so level 5 falls back to the last one; War has none and gives null.
    EXPECT_STREQ(manager.GetTechCategoryResearchLevelImage(0, 5), "two.png");
    EXPECT_EQ(manager.GetTechCategoryResearchLevelImage(1, 0), nullptr);
    EXPECT_EQ(manager.GetTechCountInCategory(0), 4);
    EXPECT_EQ(manager.GetTechCountInCategory(7), 0);
    ASSERT_EQ(manager.UnlockTech("A"), 1);
    ASSERT_EQ(manager.UnlockTech("Again"), 1);
    std::vector<CTechData*> open;
    // A repeatable technology is back among the unlearned after its unlock.
    EXPECT_EQ(manager.CollectTechsNotUnlocked(open), 4);
    for (CTechData* tech : open) {
        // The list hands a counted reference to the caller, who has to release every entry.
        tech->Release();
    }
}
} // namespace
