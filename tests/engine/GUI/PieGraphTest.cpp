#include "engine/GUI/PieGraph.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const SPieColour PIE_RED{1.0f, 0.0f, 0.0f, 1.0f};
const SPieColour PIE_BLUE{0.0f, 0.0f, 0.5f, 0.5f};

// What the pie graph's parent heard last.
struct SPieHeard
{
    uint32_t message = 0;
    uintptr_t param = 0;
};
SPieHeard g_PieHeard;

intptr_t RecordPieParent(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t /*data*/)
{
    g_PieHeard.message = message;
    g_PieHeard.param = param;
    return 0;
}

// A pie graph of 100 x 100 at (20, 30) of a screen-sized parent.
class PieGraphTest : public GuiDrawTest
{
protected:
    PieGraphTest()
    {
        screen.SetSize(800, 600);
        screen.SetMessageCallback(&RecordPieParent);
        pie = new CPieGraph(&screen);
        pie->SetId(NextControlId());
        pie->SetPosition(20, 30);
        pie->SetSize(100, 100);
        pie->RecalculateRects();
        g_PieHeard = SPieHeard();
    }
    ~PieGraphTest() override
    {
        MWin::UnlockFocus(pie);
        screen.DeleteAllChildren();
    }

    void AddSlices(std::initializer_list<int32_t> values)
    {
        int32_t id = 0;
        for (int32_t value : values) {
            const std::string tip = "slice " + std::to_string(id);
        pie->AddSlice(id++, value, tip.c_str(), &PIE_RED, &PIE_BLUE, nullptr, false);
        }
        pie->RebuildGeometry();
    }

    intptr_t Send(uint32_t code, int32_t x, int32_t y, uint16_t id = 0)
    {
        return pie->CallMessageCallback(MakeMWinMessage(code, id != 0 ? id : pie->GetId()), 0, PackGuiPoint(x, y));
    }

    MWin screen;
    CPieGraph* pie = nullptr;   // a child of screen
};

TEST_F(PieGraphTest, EachPercentIsOneRimVertex)
{
    struct SCase
    {
        const char* name;
        std::vector<int32_t> values;
        uint32_t slices;
        size_t fanVertices;
    };
    const SCase cases[] = {
        {"thirds: 34 rim vertices each", {1, 1, 1}, 3, 1 + 102 + 1},
        {"one slice: a full disc", {7}, 1, 1 + 100 + 1},
        {"zero and negative values add nothing", {0, -5, 4}, 1, 1 + 100 + 1},
        {"halves", {2, 2}, 2, 1 + 100 + 1},
        // Halves of a saturated total: the rim stops at slices + 101 vertices.
        {"a total past 32 bits saturates", {2147483647, 2147483647, 2147483647}, 3, 3 + 101 + 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        pie->ClearSlices();
        for (int32_t value : c.values) {
            pie->AddSlice(1, value, nullptr, nullptr, nullptr, nullptr, false);
        }
        pie->RebuildGeometry();
        EXPECT_EQ(pie->GetSliceCount(), c.slices);
        EXPECT_EQ(pie->GetFanVertices().size(), c.fanVertices);
        EXPECT_EQ(pie->GetDividerVertices().size(), 2u * c.slices);
        EXPECT_EQ(pie->GetFanBuffer()->GetUsedCount(), c.fanVertices);
    }
    // The first rim vertex lies at the start angle on the rim, the centre first.
    pie->ClearSlices();
    AddSlices({1});
    const std::vector<TextureTileVertex>& fan = pie->GetFanVertices();
    EXPECT_FLOAT_EQ(fan[0].x, 70.0f);
    EXPECT_FLOAT_EQ(fan[0].y, 80.0f);
    EXPECT_FLOAT_EQ(fan[1].x, 120.0f);
    EXPECT_NEAR(fan[1].y, 80.0f, 0.001f);
    // The rim runs from the start colour to the end colour.
    EXPECT_NEAR(fan[100].b, 0.5f, 0.001f);
    EXPECT_NEAR(fan[1].r, 0.99f, 0.001f);
}

TEST_F(PieGraphTest, ManySlicesGetBuffersOfTheirSize)
{
    std::vector<int32_t> values(300, 1);
    for (int32_t value : values) {
        pie->AddSlice(1, value, nullptr, nullptr, nullptr, nullptr, false);
    }
    pie->SetShowDividers(true);
    pie->RebuildGeometry();
    const size_t fan = pie->GetFanVertices().size();
    EXPECT_EQ(fan, 1u + 300u + 1u);
    EXPECT_GE(pie->GetFanBuffer()->GetSize(), fan * 40u);
    EXPECT_EQ(pie->GetFanBuffer()->GetUsedCount(), fan);
    EXPECT_GE(pie->GetDividerBuffer()->GetSize(), 600u * 40u);
    EXPECT_EQ(pie->GetDividerBuffer()->GetUsedCount(), 600u);
}

TEST_F(PieGraphTest, HitTestsFindTheSliceUnderEveryPixelOfTheDisc)
{
    // Start angle 0, y down: slice 0 the lower half, slice 1 the upper.
    AddSlices({1, 1});
    EXPECT_EQ(pie->HitTestSlice(50, 75), 0);
    EXPECT_EQ(pie->HitTestSlice(50, 25), 1);
    EXPECT_EQ(pie->HitTestSlice(2, 2), -1);      // a corner outside the disc
    EXPECT_EQ(pie->HitTestSlice(-1, 50), -1);    // outside the window
    EXPECT_EQ(pie->HitTestSlice(50, 101), -1);
    EXPECT_EQ(pie->HitTestSlice(100, 50), -1);   // the right edge is tested, off the disc
    // Along the border of the two halves every pixel belongs to one slice.
    for (int32_t x = 52; x < 96; ++x) {
        SCOPED_TRACE(x);
        EXPECT_NE(pie->HitTestSlice(x, 50), -1);
        EXPECT_NE(pie->HitTestSlice(x, 49), -1);
    }
    // No pixel well inside the rim is lost between the slices' polygons.
    uint32_t lost = 0;
    for (int32_t y = 0; y < 100; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            const float dx = float(x) + 0.5f - 50.0f;
            const float dy = float(y) + 0.5f - 50.0f;
            if (std::sqrt(dx * dx + dy * dy) < 47.0f && pie->HitTestSlice(x, y) == -1) {
                ++lost;
            }
        }
    }
    EXPECT_EQ(lost, 0u);
    pie->ClearSlices();
    EXPECT_EQ(pie->HitTestSlice(50, 50), -1);
}

TEST_F(PieGraphTest, HoverHighlightsTheSliceAndItsPartnerOnce)
{
    AddSlices({1, 1, 1, 1});
    pie->LinkSlices(2, 0);
    pie->LinkSlices(3, 3);    // the same slice twice: nothing
    pie->LinkSlices(1, 42);   // an id no slice has: nothing
    EXPECT_EQ(pie->GetSlice(1).linked, 0);
    EXPECT_EQ(pie->GetSlice(3).linked, 0);
    EXPECT_EQ(pie->GetSlice(2).linkedIndex, 0u);

    // Slice 2 covers the upper left quarter (angles pi..3pi/2).
    ASSERT_EQ(pie->HitTestSlice(25, 25), 2);
    const uint32_t rebuilds = pie->GetRebuildCount();
    EXPECT_EQ(Send(MWIN_HOVER, 25, 25), 1);
    EXPECT_TRUE(pie->IsHighlightOn());
    EXPECT_EQ(pie->GetHighlightedIndex(), 2u);
    EXPECT_EQ(pie->GetRebuildCount(), rebuilds + 1);
    // The slice's text became the window's tooltip, and the request went
    // on to the parent.
    ASSERT_NE(pie->GetToolTipText(), nullptr);
    EXPECT_STREQ(pie->GetToolTipText(), "slice 2");
    EXPECT_EQ(GetMWinCode(g_PieHeard.message), MWIN_HOVER);
    // Rim vertices of slices 2 and 0 (its partner) are 0.2 brighter; 1 is not.
    const std::vector<TextureTileVertex>& fan = pie->GetFanVertices();
    EXPECT_NEAR(fan[1 + 2 * 25 + 5].g, 0.2f, 0.001f);   // slice 2
    EXPECT_NEAR(fan[5].g, 0.2f, 0.001f);                // slice 0
    EXPECT_NEAR(fan[1 + 25 + 5].g, 0.0f, 0.001f);       // slice 1
    // The same slice again: no new geometry.
    Send(MWIN_HOVER, 26, 24);
    EXPECT_EQ(pie->GetRebuildCount(), rebuilds + 1);
    // Off the disc: the highlight goes.
    Send(MWIN_HOVER, 1, 1);
    EXPECT_FALSE(pie->IsHighlightOn());
    EXPECT_EQ(pie->GetRebuildCount(), rebuilds + 2);
    // Without tooltips the request stops at the graph.
    SetGuiToolTipsEnabled(false);
    g_PieHeard = SPieHeard();
    EXPECT_EQ(Send(MWIN_HOVER, 25, 25), 1);
    EXPECT_EQ(g_PieHeard.message, 0u);
    SetGuiToolTipsEnabled(true);
}

TEST_F(PieGraphTest, AlphaFadesTheFan)
{
    AddSlices({1});
    EXPECT_FLOAT_EQ(pie->GetFanVertices()[1].a, 0.995f);   // 1 - (1 - 0.5) / 100
    pie->SetAlpha(128);
    pie->RebuildGeometry();
    EXPECT_NEAR(pie->GetFanVertices()[0].a, 128.0f / 255.0f, 0.0001f);
    EXPECT_NEAR(pie->GetFanVertices()[100].a, 0.5f * 128.0f / 255.0f, 0.0001f);
}

TEST_F(PieGraphTest, ClicksAndLockedPointerMovesReportTheSlice)
{
    AddSlices({1, 1});
    EXPECT_EQ(Send(MWIN_LEFT_DOWN, 50, 75), 1);
    EXPECT_EQ(g_PieHeard.message, MakeMWinMessage(CPieGraph::MSG_SLICE_PRESSED, pie->GetId()));
    EXPECT_EQ(g_PieHeard.param, 0u);
    g_PieHeard = SPieHeard();
    EXPECT_EQ(Send(MWIN_LEFT_DOWN, 1, 1), 1);   // no slice: nothing sent
    EXPECT_EQ(g_PieHeard.message, 0u);

    // Pointer moves count only while the graph holds the focus lock.
    EXPECT_EQ(Send(MWIN_MOUSE_MOVE, 50, 25), 0);
    ASSERT_EQ(MWin::LockFocus(pie), nullptr);
    EXPECT_EQ(Send(MWIN_MOUSE_MOVE, 50, 25), 1);
    EXPECT_EQ(g_PieHeard.message, MakeMWinMessage(CPieGraph::MSG_SLICE_POINTER, pie->GetId()));
    EXPECT_EQ(g_PieHeard.param, 1u);

    // Disabled, mouse input is swallowed.
    pie->SetDisabled(true, false);
    g_PieHeard = SPieHeard();
    EXPECT_EQ(Send(MWIN_LEFT_DOWN, 50, 75), 1);
    EXPECT_EQ(g_PieHeard.message, 0u);
}

TEST_F(PieGraphTest, TheNodeDrawsTheFanThenTheDividers)
{
    AddSlices({1, 2, 3});
    pie->SetShowDividers(true);
    pie->UpdateNodeTree(nullptr, true);
    SmartPtr<CMWinNode> node;
    node.Attach(pie->GetNode());
    ASSERT_NE(dynamic_cast<CPieGraphNode*>(node.Get()), nullptr);
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), 2u);
    // The last draw: three divider lines.
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_LINELIST));
    EXPECT_EQ(draw.args[2], 3u);

    // Dividers off: the fan alone.
    pie->SetShowDividers(false);
    pie->UpdateNodeTree(nullptr, true);
    node.Attach(pie->GetNode());
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), 1u);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).args[0], uint32_t(platform::D3DPT_TRIANGLEFAN));

    // Cleared: the old pie is not drawn on.
    pie->SetShowDividers(true);
    pie->ClearSlices();
    EXPECT_EQ(pie->GetFanBuffer()->GetUsedCount(), 0u);
    pie->UpdateNodeTree(nullptr, true);
    node.Attach(pie->GetNode());
    node->OnDrawTreeHandedOver();
    node->OnDrawTreeSwappedIn();
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), 0u);
}

TEST(PieGraph, TheFactoryMakesAPieGraph)
{
    MWin owner;
    owner.SetSize(800, 600);
    SLayoutRecord record;
    record.SetType(LAYOUT_TYPE_PIE_GRAPH, "PieGraph");
    record.name = "Shares";
    record.width = 60;
    record.height = 60;
    auto* pie = dynamic_cast<CPieGraph*>(CreateControlFromLayout(&owner, nullptr, record, 0));
    ASSERT_NE(pie, nullptr);
    EXPECT_EQ(pie->GetName(), "Shares");
    EXPECT_EQ(pie->GetAlpha(), 0);
    owner.DeleteAllChildren();
}
} // namespace
