/*
 * Checks the positions, column order, connecting lines and camera boxes that CResearchTreeLayout
 * works out for a research tree. The tests build an SResearchLayoutInput, by hand through
 * MakeInput or from a CTechManager through FillResearchLayoutInput, and pass it to Layout, which
 * returns 1 when it laid the tree out and 0 when it left the old result standing. The helpers then
 * read nodes, lines and dummy points back by name, category and level. Layout acts again only when
 * the number of technologies changes, so the tests use a fresh layout object for unrelated trees.
 */
#include "game/Screens/Research/ResearchTreeLayout.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TechTree.h"
#include "game/Defs/TechTreeLists.h"
#include "game/Player/TechManager.h"
#include "game/Screens/Research/ResearchTreeLayoutInput.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Defs/TechTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Node 255 x 75: columns 331.5 apart, rows 72 apart, lines attached 114.75
// from a node's centre.
constexpr float WIDTH = 255.0f;
constexpr float HEIGHT = 75.0f;
// 1.3 node widths: 1.3 * 255 = 331.5, which leaves a gap of 76.5 between neighbouring columns.
constexpr float COLUMN = 331.5f;
// 0.45 node widths, a little less than the half width of 127.5, so a line ends 12.75 inside the
// node's edge.
constexpr float ATTACH = 114.75f;

// A technology as a test writes it down. The level is stated by hand and not derived from the
// prerequisites, so a test can place a technology in any column, even with empty columns before
// it.
struct STreeTech
{
    std::string name;
    int32_t category;
    uint32_t level;
    std::vector<std::string> prerequisites;
};

// The input the model would give for the technologies: each filed under its
// level, a level's names in byte order as the tech manager files them.
SResearchLayoutInput MakeInput(std::vector<STreeTech> techs)
{
    // The vector is taken by value, so the sort leaves the caller's list alone. Tests may list
    // technologies in any order; the order inside a column before parents count is by name.
    std::sort(techs.begin(), techs.end(),
              [](const STreeTech& a, const STreeTech& b) { return a.name < b.name; });
    SResearchLayoutInput input;
    input.nodeWidth = WIDTH;
    input.nodeHeight = HEIGHT;
    // One map per category, empty ones included. The category of a technology is used below as an
    // index without a check, so it must lie in 0 to CATEGORY_COUNT - 1.
    input.levelMaps.assign(CResearchTreeLayout::CATEGORY_COUNT, {});
    for (const STreeTech& tech : techs) {
        // Entries with an equal level stay in the order they are inserted, so the sort above
        // decides the order of names within a level.
        input.levelMaps[size_t(tech.category)].emplace(tech.level, tech.name);
        input.techs.push_back({tech.name, tech.category, int32_t(tech.level), tech.prerequisites});
    }
    return input;
}

// Returns a reference into the layout, so it must not be kept across another Layout or a Clear.
const SResearchLayoutNode& NodeOf(const CResearchTreeLayout& layout, const char* name)
{
    const SResearchLayoutNode* node = layout.FindNode(name);
    EXPECT_NE(node, nullptr) << name;
    // An unknown name has already failed the test through EXPECT_NE; the blank node only lets the
    // remaining checks run without a null dereference. It is static because a reference to it
    // leaves the function.
    static const SResearchLayoutNode none;
    return node != nullptr ? *node : none;
}

// Top entry first.
std::vector<std::string> ColumnNames(const CResearchTreeLayout& layout, int32_t category, uint32_t level)
{
    std::vector<std::string> names;
    const SResearchCategoryLayout* tree = layout.GetCategory(category);
    // Columns are indexed by the level itself, so level 1 is columns[1]. A missing category or
    // column gives an empty list, which then fails the caller's comparison instead of reading out
    // of range.
    if (tree == nullptr || level >= tree->columns.size()) {
        return names;
    }
    for (const SResearchColumnEntry& entry : tree->columns[level]) {
        // The entry's index counts into nodes or into segments depending on isNode. The "dummy "
        // prefix keeps the two kinds apart in the expected lists, as in "dummy Left>Top".
        names.push_back(entry.isNode ? tree->nodes[entry.index].tech
                                     : "dummy " + tree->segments[entry.index].from + ">" +
                                           tree->segments[entry.index].to);
    }
    return names;
}

// The tree lies in the plane of x and z, so y must be 0 at every point checked here. The text
// names the case when a check fails inside a loop.
void ExpectPoint(const GFXVector3& point, float x, float z, const std::string& what)
{
    EXPECT_FLOAT_EQ(point.x, x) << what;
    EXPECT_FLOAT_EQ(point.y, 0.0f) << what;
    EXPECT_FLOAT_EQ(point.z, z) << what;
}

// Compares the name exactly, case included, unlike the layout's own look-ups. The pointer leads
// into the node's lines; null means that no line comes from that prerequisite.
const SResearchLayoutLine* LineFrom(const SResearchLayoutNode& node, const char* from)
{
    for (const SResearchLayoutLine& line : node.lines) {
        if (line.from == from) {
            return &line;
        }
    }
    return nullptr;
}
}

TEST(ResearchTreeLayout, ColumnsStandCentredOnZeroAtTheirLevel)
{
    struct SCase
    {
        uint32_t level;
        size_t count;
        std::vector<float> zs;   // top to bottom
    };
    // One row pitch is 0.96 H = 72, so two entries stand at +-0.48 H.
    const SCase cases[] = {
        {1, 1, {0.0f}},
        {1, 2, {36.0f, -36.0f}},
        {2, 3, {72.0f, 0.0f, -72.0f}},
        {3, 2, {36.0f, -36.0f}},
    };
    const char* const names[] = {"Tech_A", "Tech_B", "Tech_C"};
    for (const SCase& test : cases) {
        std::vector<STreeTech> techs;
        for (size_t i = 0; i < test.count; ++i) {
            techs.push_back({names[i], 0, test.level, {}});
        }
        // A new layout per case, so that Layout returns 1 whatever count the case before had.
        CResearchTreeLayout layout;
        ASSERT_EQ(layout.Layout(MakeInput(techs)), 1);
        for (size_t i = 0; i < test.count; ++i) {
            const std::string what = std::to_string(test.count) + " at level " + std::to_string(test.level);
            // Level 1 stands at x = 0. The three entries at level 2 stand at 331.5 and the two at
            // level 3 at 663, although the columns to their left are empty: a column's x depends
            // on the level alone.
            ExpectPoint(NodeOf(layout, names[i]).position, float(test.level - 1) * COLUMN, test.zs[i], what);
        }
    }
}

TEST(ResearchTreeLayout, LongLinesPassThroughOneDummyPointPerCrossedColumn)
{
    struct SCase
    {
        uint32_t span;                 // columns from the prerequisite to the technology
        std::vector<uint32_t> levels;  // of the dummy points
    };
    const SCase cases[] = {{2, {2}}, {3, {2, 3}}};
    for (const SCase& test : cases) {
        // A chain Root, Step_2 .. up to the column before Top; Top needs the
        // last step and Root itself.
        std::vector<STreeTech> techs = {{"Root", 0, 1, {}}};
        std::string previous = "Root";
        // With span 3 this adds Step_2 and Step_3, and Top goes to level 4. Root's line to Top
        // then crosses levels 2 and 3, while each link of the chain joins neighbouring columns.
        for (uint32_t level = 2; level <= test.span; ++level) {
            const std::string name = "Step_" + std::to_string(level);
            techs.push_back({name, 0, level, {previous}});
            previous = name;
        }
        techs.push_back({"Top", 0, test.span + 1, {previous, "Root"}});
        CResearchTreeLayout layout;
        ASSERT_EQ(layout.Layout(MakeInput(techs)), 1);
        const std::string what = "span " + std::to_string(test.span);

        std::vector<const SResearchTreeSegment*> points;
        // The look-up ignores case: the technology was entered as "Top".
        layout.CollectSegmentsTo(points, "TOP", 0);
        ASSERT_EQ(points.size(), test.levels.size()) << what;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i]->level, test.levels[i]) << what;
            EXPECT_EQ(points[i]->from, "Root") << what;
            EXPECT_FLOAT_EQ(points[i]->position.x, float(test.levels[i] - 1) * COLUMN) << what;
        }
        std::vector<const SResearchTreeSegment*> fromRoot;
        layout.CollectSegmentsFrom(fromRoot, "root", 0);
        // Compares pointers: both look-ups must give the same stored points in the same order. It
        // also shows that Root's short line to Step_2 added no point.
        EXPECT_EQ(fromRoot, points) << what;
        // The step the chain goes through needs no point: it is in the column
        // before Top.
        layout.CollectSegmentsTo(points, previous.c_str(), 0);
        // The vector still held Top's points before this call, so an empty result also shows that
        // the look-up replaces the old contents.
        EXPECT_TRUE(points.empty()) << what;

        // Root's line: its right edge, the points in level order, Top's left edge.
        layout.CollectSegmentsTo(points, "Top", 0);
        const SResearchLayoutNode& top = NodeOf(layout, "Top");
        const SResearchLayoutLine* line = LineFrom(top, "Root");
        ASSERT_NE(line, nullptr) << what;
        ASSERT_EQ(line->points.size(), test.levels.size() + 2) << what;
        // Root stands at x = 0, so its line starts at x = 114.75, at the height of Root's centre.
        ExpectPoint(line->points.front(), ATTACH, NodeOf(layout, "Root").position.z, what);
        for (size_t i = 0; i < points.size(); ++i) {
            ExpectPoint(line->points[i + 1], points[i]->position.x, points[i]->position.z, what);
        }
        ExpectPoint(line->points.back(), top.position.x - ATTACH, top.position.z, what);
        // The short line from the last step has no point between.
        const SResearchLayoutLine* shortLine = LineFrom(top, previous.c_str());
        ASSERT_NE(shortLine, nullptr) << what;
        EXPECT_EQ(shortLine->points.size(), 2u) << what;
    }
}

TEST(ResearchTreeLayout, APrerequisiteOfAnotherCategoryDrawsNothing)
{
    // Charter (category 1) needs Ward (category 0) two columns to its left
    // by level; Guild of category 1 needs Charter.
    CResearchTreeLayout layout;
    // Within one category, the step from level 1 to level 3 would need a dummy point at level 2.
    // Here neither a line nor a point may appear, in either category.
    ASSERT_EQ(layout.Layout(MakeInput({{"Ward", 0, 1, {}},
                                       {"Charter", 1, 3, {"Ward"}},
                                       {"Guild", 1, 4, {"Charter"}}})),
              1);
    int32_t category = -1;
    const SResearchLayoutNode* charter = layout.FindNode("charter", &category);
    ASSERT_NE(charter, nullptr);
    EXPECT_EQ(category, 1);
    EXPECT_TRUE(charter->lines.empty());
    for (int32_t c = 0; c < 2; ++c) {
        EXPECT_TRUE(layout.GetCategory(c)->segments.empty()) << c;
    }
    EXPECT_EQ(NodeOf(layout, "Guild").lines.size(), 1u);
    EXPECT_TRUE(NodeOf(layout, "Ward").lines.empty());
}

TEST(ResearchTreeLayout, FirstColumnKeepsLevelMapOrderAndLaterColumnsFollowTheirParents)
{
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(MakeInput({{"Gamma", 0, 1, {}},
                                       {"Alpha", 0, 1, {}},
                                       {"Beta", 0, 1, {}},
                                       {"Under_Gamma", 0, 2, {"Gamma"}},
                                       {"Under_Alpha", 0, 2, {"Alpha"}},
                                       {"Between", 0, 2, {"Beta", "Gamma"}}})),
              1);
    // The names were given as Gamma, Alpha, Beta. Places count from 0 at the top: Alpha 0, Beta 1,
    // Gamma 2.
    EXPECT_EQ(ColumnNames(layout, 0, 1), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Averages: Under_Alpha 0, Between 1.5, Under_Gamma 2.
    EXPECT_EQ(ColumnNames(layout, 0, 2), (std::vector<std::string>{"Under_Alpha", "Between", "Under_Gamma"}));
    EXPECT_FLOAT_EQ(NodeOf(layout, "Under_Alpha").position.z, 72.0f);
}

TEST(ResearchTreeLayout, AnEntryWithoutParentInThePreviousColumnKeepsItsPlace)
{
    // Lone stands at level 2 without a parent in column 1 (its average would
    // be 0 / 0); the others are sorted around it.
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(MakeInput({{"Ant", 0, 1, {}},
                                       {"Zed", 0, 1, {}},
                                       {"Apple", 0, 2, {"Zed"}},
                                       {"Lone", 0, 2, {}},
                                       {"Mango", 0, 2, {"Ant"}},
                                       {"Pear", 0, 2, {"Ant"}}})),
              1);
    // The column starts by name as Apple, Lone, Mango, Pear. Ant has place 0 and Zed place 1, so
    // Mango and Pear average 0 and Apple 1. Lone holds place 1, the others fill places 0, 2 and 3,
    // and the tie of Mango and Pear keeps their name order.
    EXPECT_EQ(ColumnNames(layout, 0, 2), (std::vector<std::string>{"Mango", "Lone", "Pear", "Apple"}));
}

TEST(ResearchTreeLayout, ADummyPointCountsEveryParentOfTheTechnologyItLeadsTo)
{
    // Column 2: Right_Step (parent Right, place 1) and the dummy point
    // Left>Top; Top needs Left (place 0) and Right (place 1): average 0.5.
    // Mid_Step needs Left: 0. So: Mid_Step, dummy, Right_Step.
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(MakeInput({{"Left", 0, 1, {}},
                                       {"Right", 0, 1, {}},
                                       {"Right_Step", 0, 2, {"Right"}},
                                       {"Mid_Step", 0, 2, {"Left"}},
                                       {"Top", 0, 3, {"Left", "Right_Step", "Right"}}})),
              1);
    // Right is two columns left of Top too: its own point.
    EXPECT_EQ(ColumnNames(layout, 0, 2), (std::vector<std::string>{"Mid_Step", "dummy Left>Top", "dummy Right>Top",
                                                                    "Right_Step"}));
}

TEST(ResearchTreeLayout, AnEmptyCategoryGetsNoNodesAndTheNarrowedOriginBox)
{
    CResearchTreeLayout layout;
    // Before the first Layout there is no category to return, not even an empty one.
    EXPECT_EQ(layout.GetCategory(0), nullptr);
    ASSERT_EQ(layout.Layout(MakeInput({{"Solo", 0, 1, {}}, {"Deep", 2, 1, {}}, {"Deeper", 2, 2, {"Deep"}}})), 1);
    const SResearchCategoryLayout* empty = layout.GetCategory(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->nodes.empty());
    // Without nodes the box is the origin: x runs from 0 + 200 to 0 - 200. The minimum may thus
    // exceed the maximum, and code that uses the box can't rely on their order.
    ExpectPoint(empty->cameraMin, 200.0f, 50.0f, "min");
    ExpectPoint(empty->cameraMax, -200.0f, 50.0f, "max");
    // The box of a laid-out category: x from the nodes narrowed by 200,
    // z over the nodes shifted by 50 (the origin counts).
    const SResearchCategoryLayout* deep = layout.GetCategory(2);
    ExpectPoint(deep->cameraMin, 200.0f, 50.0f, "deep min");
    // The nodes stand at x = 0 and 331.5, so the maximum is 131.5, again below the minimum of 200.
    ExpectPoint(deep->cameraMax, COLUMN - 200.0f, 50.0f, "deep max");
    // Categories 0 to 2 exist after a layout, with or without technologies; an index outside them
    // gives null.
    EXPECT_EQ(layout.GetCategory(3), nullptr);
    EXPECT_EQ(layout.GetCategory(-1), nullptr);
}

TEST(ResearchTreeLayout, LaysOutAgainOnlyWhenTheTechnologyCountChanges)
{
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(MakeInput({{"One", 0, 1, {}}, {"Two", 0, 2, {"One"}}})), 1);
    EXPECT_EQ(layout.GetLaidOutCount(), 2u);
    // Another tree of the same count changes nothing.
    EXPECT_EQ(layout.Layout(MakeInput({{"Other", 1, 1, {}}, {"Else", 1, 1, {}}})), 0);
    EXPECT_EQ(layout.FindNode("Other"), nullptr);
    ExpectPoint(NodeOf(layout, "Two").position, COLUMN, 0.0f, "kept");

    EXPECT_EQ(layout.Layout(MakeInput({{"Other", 1, 1, {}}, {"Else", 1, 1, {}}, {"Third", 1, 1, {}}})), 1);
    // A new layout replaces the old one as a whole; nothing of the former tree is left to find.
    EXPECT_EQ(layout.FindNode("Two"), nullptr);
    ASSERT_NE(layout.FindNode("Third"), nullptr);

    // Clear sets the count back to 0, so the same three technologies are laid out again below.
    layout.Clear();
    EXPECT_EQ(layout.GetLaidOutCount(), 0u);
    EXPECT_EQ(layout.GetCategory(1), nullptr);
    EXPECT_EQ(layout.Layout(MakeInput({{"Other", 1, 1, {}}, {"Else", 1, 1, {}}, {"Third", 1, 1, {}}})), 1);
}

TEST(ResearchTreeLayout, SegmentLookUpsRefuseBadArgumentsAndFindExistingPoints)
{
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(MakeInput({{"Root", 0, 1, {}}})), 1);
    // The arguments are the start, the end, the category and the level. An empty name or a
    // category outside 0 to 2 gives null.
    EXPECT_EQ(layout.FindOrCreateSegment("", "Top", 0, 2), nullptr);
    EXPECT_EQ(layout.FindOrCreateSegment("Root", "", 0, 2), nullptr);
    EXPECT_EQ(layout.FindOrCreateSegment("Root", "Top", 3, 2), nullptr);
    EXPECT_EQ(layout.FindOrCreateSegment("Root", "Top", -1, 2), nullptr);
    // Top is no node of this layout: a point can be made for names that the tree does not hold.
    SResearchTreeSegment* made = layout.FindOrCreateSegment("Root", "Top", 0, 3);
    ASSERT_NE(made, nullptr);
    layout.FindOrCreateSegment("Root", "Top", 0, 2);
    // The same names in other case, with the same category and level, find the first point instead
    // of adding one. Its address is read afresh from the category, so the check does not depend on
    // the earlier pointer surviving the second insertion.
    EXPECT_EQ(layout.FindOrCreateSegment("ROOT", "top", 0, 3), &layout.GetCategory(0)->segments[0]);
    EXPECT_EQ(layout.GetCategory(0)->segments.size(), 2u);
    std::vector<const SResearchTreeSegment*> points;
    layout.CollectSegmentsFrom(points, "root", 0);
    ASSERT_EQ(points.size(), 2u);
    // Level 3 was created before level 2, so the result is ordered by level and not by creation.
    EXPECT_EQ(points[0]->level, 2u);
    EXPECT_EQ(points[1]->level, 3u);
    // A category out of range empties the vector rather than leaving the two points of the last
    // call in it.
    layout.CollectSegmentsFrom(points, "root", 5);
    EXPECT_TRUE(points.empty());
}

// The sample's research definitions and its default tree, as a player holds it.
class ResearchTreeLayoutOnSampleData : public CTechDefinitionsTest
{
protected:
    // A failed ASSERT here leaves SetUp and keeps the test body from running, so the tests can
    // rely on a filled m_Input.
    void SetUp() override
    {
        CTechDefinitionsTest::SetUp();
        for (const char* file : {"ResourceTypes.xml", "Techs.xml"}) {
            const std::string text = ReadDataFile(file);
            ASSERT_FALSE(text.empty()) << file;
            ReadXml(text, file);
        }
        FinishLoadingAllDefinitions();
        SmartPtr<CTechTree> tree;
        tree.Attach(FindTechTree("TechTree_Vuzoviz"));
        ASSERT_TRUE(tree);
        m_Manager.InitializeFromTechTree(tree.Get());
        FillResearchLayoutInput(m_Manager, m_Input);
    }

    void TearDown() override
    {
        // The manager lets go of its state before the base class tears down, the reverse of the
        // order in SetUp.
        m_Manager.Reset();
        CTechDefinitionsTest::TearDown();
    }

    // Declared ahead of the manager, so it is constructed before it and destroyed after it.
    CScopedTechGameContext m_Context;
    CTechManager m_Manager;
    SResearchLayoutInput m_Input;
};

TEST_F(ResearchTreeLayoutOnSampleData, CraftTreeDiamondStandsAtItsGoldenPositions)
{
    const int32_t craft = m_Manager.FindTechCategoryIndex("TechCat_Craft");
    ASSERT_EQ(craft, 2);
    const CTechManager::TierMap expectedLevels = {
        {1, "Mining"}, {2, "Tech_Masonry"}, {2, "Tech_Smelting"}, {3, "Tech_Engineering"}};
    EXPECT_EQ(m_Input.levelMaps[size_t(craft)], expectedLevels);

    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(m_Input), 1);
    const SResearchCategoryLayout* tree = layout.GetCategory(craft);
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->nodes.size(), 4u);
    EXPECT_TRUE(tree->segments.empty());
    ExpectPoint(NodeOf(layout, "Mining").position, 0.0f, 0.0f, "Mining");
    // Masonry and Smelting both have Mining, place 0, as parent. The tie keeps the name order,
    // which puts Masonry in the upper row.
    ExpectPoint(NodeOf(layout, "Tech_Masonry").position, 331.5f, 36.0f, "Masonry");
    ExpectPoint(NodeOf(layout, "Tech_Smelting").position, 331.5f, -36.0f, "Smelting");
    ExpectPoint(NodeOf(layout, "Tech_Engineering").position, 663.0f, 0.0f, "Engineering");
    // The nodes span x 0 to 663 and z -36 to 36. Narrowing x by 200 gives 200 to 463, and shifting
    // z by 50 gives 14 to 86.
    ExpectPoint(tree->cameraMin, 200.0f, 14.0f, "camera min");
    ExpectPoint(tree->cameraMax, 463.0f, 86.0f, "camera max");

    struct SLine
    {
        // Mind the order of the fields when adding a row: startX comes last, after the end point.
        const char* tech;
        const char* from;
        float startZ;
        float endX;
        float endZ;
        float startX;
    };
    // The x values are a node's centre plus or minus 114.75: 331.5 - 114.75 = 216.75, 331.5 +
    // 114.75 = 446.25 and 663 - 114.75 = 548.25.
    const SLine lines[] = {
        {"Tech_Masonry", "Mining", 0.0f, 216.75f, 36.0f, 114.75f},
        {"Tech_Smelting", "Mining", 0.0f, 216.75f, -36.0f, 114.75f},
        {"Tech_Engineering", "Tech_Smelting", -36.0f, 548.25f, 0.0f, 446.25f},
        {"Tech_Engineering", "Tech_Masonry", 36.0f, 548.25f, 0.0f, 446.25f},
    };
    for (const SLine& expected : lines) {
        const SResearchLayoutLine* line = LineFrom(NodeOf(layout, expected.tech), expected.from);
        const std::string what = std::string(expected.from) + " to " + expected.tech;
        ASSERT_NE(line, nullptr) << what;
        ASSERT_EQ(line->points.size(), 2u) << what;
        ExpectPoint(line->points[0], expected.startX, expected.startZ, what);
        ExpectPoint(line->points[1], expected.endX, expected.endZ, what);
    }
    // Engineering lists Smelting first: its lines in record order.
    EXPECT_EQ(NodeOf(layout, "Tech_Engineering").lines.front().from, "Tech_Smelting");
    EXPECT_TRUE(NodeOf(layout, "Mining").lines.empty());
}

TEST_F(ResearchTreeLayoutOnSampleData, CrossCategoryPrerequisitesLeaveCivicsWithoutTheirLines)
{
    const int32_t civics = m_Manager.FindTechCategoryIndex("TechCat_Civics");
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(m_Input), 1);
    // Guilds needs Mining (Craft), Town Charters Ward Stones (Arcana): both
    // open the Civics tree; the infinite Civic Mastery follows Town Charters.
    EXPECT_EQ(ColumnNames(layout, civics, 1), (std::vector<std::string>{"Tech_Guilds", "Tech_TownCharters"}));
    EXPECT_EQ(ColumnNames(layout, civics, 2), (std::vector<std::string>{"Tech_CivicMastery"}));
    EXPECT_TRUE(NodeOf(layout, "Tech_Guilds").lines.empty());
    EXPECT_TRUE(NodeOf(layout, "Tech_TownCharters").lines.empty());
    EXPECT_EQ(NodeOf(layout, "Tech_CivicMastery").lines.size(), 1u);
    // Laying out the same tree again does nothing.
    EXPECT_EQ(layout.Layout(m_Input), 0);
}

class ResearchTreeLayoutOnOwnData : public CTechDefinitionsTest
{
protected:
    CScopedTechGameContext m_Context;
};

TEST_F(ResearchTreeLayoutOnOwnData, AMissingPrerequisiteIsWarnedOnceAndItsLineSkipped)
{
    // Top names Tech_Nowhere, defined nowhere, and Outside, defined but not
    // in the tree: only the former is a fault.
    const std::string category = "<TechCategory InternalName='Lore'><DisplayName>Lore</DisplayName></TechCategory>";
    const std::string inLore = "<Category>Lore</Category><Cost>10</Cost>";
    // Tech_Nowhere is listed ahead of Root, so the test also shows that a prerequisite that can't
    // be found does not stop the ones after it.
    Load(category + TechXml("Root", inLore) + TechXml("Outside", inLore) +
         TechXml("Top", inLore + TechPrereqXml("Tech_Nowhere") + TechPrereqXml("Root") + TechPrereqXml("Outside")) +
         "<TechTree InternalName='TechTree_Test'><Category>Lore</Category><Tech>Root</Tech><Tech>Top</Tech>"
         "</TechTree>");
    SmartPtr<CTechTree> tree;
    tree.Attach(FindTechTree("TechTree_Test"));
    ASSERT_TRUE(tree);
    CTechManager manager;
    manager.InitializeFromTechTree(tree.Get());
    SResearchLayoutInput input;
    FillResearchLayoutInput(manager, input);

    CTestLog log;
    CResearchTreeLayout layout;
    ASSERT_EQ(layout.Layout(input), 1);
    // Exactly one warning in total means that Outside is passed over in silence and that
    // Tech_Nowhere is not reported a second time during the layout.
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("Tech_Nowhere"), 1u) << log.Read();
    const SResearchLayoutNode& top = NodeOf(layout, "Top");
    ASSERT_EQ(top.lines.size(), 1u);
    EXPECT_EQ(top.lines[0].from, "Root");
    // Root alone puts Top at level 2, so x is 331.5; the two prerequisites outside the tree don't
    // move it.
    ExpectPoint(top.position, COLUMN, 0.0f, "Top");
    // The manager is local to the test, so it is reset here, before the fixture's TearDown runs.
    manager.Reset();
}
