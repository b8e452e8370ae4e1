/*
 * Checks how a horizontal pie bar turns values into pixel ends and strip vertices, chooses a
 * vertex buffer, finds the segment under a point and draws through its node. The fixture hangs one
 * bar under an 800 x 600 parent whose callback stores the parameter of each segment-pressed
 * message in a file-level vector. Every test passes its values through Fill, which replaces the
 * segments and recalculates the bar, before it reads ends, vertices or hits.
 */
#include "engine/GUI/PieBar.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Kept outside the fixture because the callback is a plain function with no pointer to it. It
// outlives a test, so the constructor empties it.
std::vector<uintptr_t> s_PieBarPressedSegments;

intptr_t BarParentCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t /*data*/)
{
    if (GetMWinCode(message) == CPieBar::MSG_SEGMENT_PRESSED) {
        s_PieBarPressedSegments.push_back(param);
    }
    return 1;
}

// A bar of 100 x 10 pixels at (20, 30) of a screen-sized parent.
class PieBarTest : public GuiDrawTest
{
protected:
    PieBarTest()
    {
        screen.SetSize(800, 600);
        screen.SetMessageCallback(&BarParentCallback);
        bar = new CPieBar(&screen);
        bar->SetId(NextControlId());
        bar->SetPosition(20, 30);
        bar->SetSize(100, 10);
        bar->SetHorizontal(true);
        s_PieBarPressedSegments.clear();
    }
    // The bar is deleted here as a child of screen, so no test may delete it as well.
    ~PieBarTest() override { screen.DeleteAllChildren(); }

    void Fill(const std::vector<uint32_t>& values, uint32_t total)
    {
        bar->GetSegments().clear();
        for (uint32_t value : values) {
            SPieBarSegment segment;
            segment.value = value;
            // The size before the push is the new segment's index, so the first tooltip is "part
            // 0".
            segment.toolTip = "part " + std::to_string(bar->GetSegments().size());
            bar->GetSegments().push_back(segment);
        }
        bar->SetTotal(total);
        bar->RecalculateRects();
    }

    std::vector<int32_t> Ends() const
    {
        std::vector<int32_t> ends;
        for (const SPieBarSegment& segment : bar->GetSegments()) {
            ends.push_back(segment.endPosition);
        }
        return ends;
    }

    MWin screen;
    CPieBar* bar = nullptr;   // a child of screen
};
} // namespace

TEST_F(PieBarTest, SegmentsTakeTheirShareOfTheBar)
{
    struct SCase
    {
        const char* name;
        std::vector<uint32_t> values;
        uint32_t total;
        std::vector<int32_t> ends;
        size_t stripVertices;
    };
    // Shares are cut to whole pixels one by one and then added: of 100 pixels, 1 of 1000 gets 0
    // and 999 get 99, so that bar ends at 99, not 100. A segment without width adds no vertices. A
    // drawn one takes 4, plus 2 to join it to the drawn one before: 3 * 4 + 2 * 2 = 16.
    const SCase cases[] = {
        {"1, 1, 2 of 4", {1, 1, 2}, 4, {25, 50, 100}, 16},
        {"total 0 draws nothing", {1, 1}, 0, {0, 0}, 0},
        {"a zero value keeps its place", {0, 2, 2}, 4, {0, 50, 100}, 10},
        {"a sliver under a pixel", {1, 999}, 1000, {0, 99}, 4},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.values, c.total);
        EXPECT_EQ(Ends(), c.ends);
        EXPECT_EQ(bar->GetStripVertices().size(), c.stripVertices);
        EXPECT_EQ(bar->GetSegmentBuffer()->GetUsedCount(), c.stripVertices);
    }
    // The strip runs along the bar in screen pixels.
    Fill({1, 1, 2}, 4);
    // With the bar at (20, 30), its lower edge is 30 + 10 = 40, the first segment ends at 20 + 25
    // = 45 and the last at 20 + 100 = 120.
    const std::vector<TextureTileVertex>& v = bar->GetStripVertices();
    EXPECT_FLOAT_EQ(v[0].x, 20.0f);
    EXPECT_FLOAT_EQ(v[1].y, 40.0f);
    EXPECT_FLOAT_EQ(v[3].x, 45.0f);
    EXPECT_FLOAT_EQ(v[15].x, 120.0f);
    EXPECT_EQ(bar->GetDividerVertices().size(), 6u);
}

TEST_F(PieBarTest, ManySegmentsGetABiggerBufferOfTheirOwn)
{
    // 43 segments need 43 * 4 + 42 * 2 = 256 vertices, which exactly fills the first buffer.
    Fill(std::vector<uint32_t>(43, 1), 43);
    EXPECT_EQ(bar->GetVertexCapacity(), 256u);
    const std::string small = bar->GetSegmentBuffer()->GetName();
    // 100 segments need 598 vertices: more than the first buffer holds.
    Fill(std::vector<uint32_t>(100, 1), 100);
    EXPECT_EQ(bar->GetStripVertices().size(), 598u);
    EXPECT_EQ(bar->GetVertexCapacity(), 1024u);
    EXPECT_NE(bar->GetSegmentBuffer()->GetName(), small);
    // The size is in bytes, at 40 bytes a vertex.
    EXPECT_EQ(bar->GetSegmentBuffer()->GetSize(), 1024u * 40u);
    EXPECT_EQ(bar->GetSegmentBuffer()->GetUsedCount(), 598u);
}

TEST_F(PieBarTest, AlphaScalesTheSegments)
{
    bar->SetAlpha(51);
    Fill({1}, 1);
    for (const TextureTileVertex& vertex : bar->GetStripVertices()) {
        // 51 / 255 = 0.2.
        EXPECT_FLOAT_EQ(vertex.a, 0.2f);
    }
}

TEST_F(PieBarTest, PressesAndHitsFindTheSegment)
{
    Fill({1, 1, 2}, 4);
    struct SCase { int32_t x; int32_t y; int32_t segment; };
    // Points are relative to the bar, whose segments end at 25, 50 and 100. An inner end belongs
    // to the next segment, so x = 25 hits segment 1, but the right edge x = 100 still hits the
    // last one.
    const SCase cases[] = {{0, 5, 0}, {24, 5, 0}, {25, 5, 1}, {99, 9, 2}, {100, 5, 2}, {101, 5, -1}, {50, 11, -1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(bar->SegmentAt(c.x, c.y), c.segment);
    }
    EXPECT_EQ(bar->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_DOWN, bar->GetId()), 0, PackGuiPoint(60, 5)), 1);
    // A press below the bar also returns 1 but sends the parent nothing, so the list keeps only
    // the press at x = 60.
    EXPECT_EQ(bar->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_DOWN, bar->GetId()), 0, PackGuiPoint(60, 50)), 1);
    EXPECT_EQ(s_PieBarPressedSegments, std::vector<uintptr_t>{2});
    // Moves count only while the bar holds the focus lock.
    EXPECT_EQ(bar->CallMessageCallback(MakeMWinMessage(MWIN_MOUSE_MOVE, bar->GetId()), 0, PackGuiPoint(60, 5)), 0);
    bar->CallMessageCallback(MakeMWinMessage(MWIN_HOVER, bar->GetId()), 0, PackGuiPoint(30, 5));
    EXPECT_EQ(bar->GetShownToolTip(), "part 1");
}

TEST_F(PieBarTest, TheNodeDrawsTheStripAndTheDividers)
{
    Fill({1, 1, 2}, 4);
    bar->ShowDividers(true);
    bar->UpdateNodeTree(nullptr, true);
    SmartPtr<CMWinNode> node;
    // GetNode hands out a reference of its own; Attach takes it over without adding another.
    node.Attach(bar->GetNode());
    ASSERT_NE(dynamic_cast<CPieBarNode*>(node.Get()), nullptr);
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    // Counted just before Render, so the difference of 2 is the strip and the dividers alone.
    const uint32_t before = DrawCalls();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), before + 2);
}
