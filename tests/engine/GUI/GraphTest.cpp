#include "engine/GUI/Graph.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/GuiDrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
const float RED[4] = {1.0f, 0.0f, 0.0f, 1.0f};
const float BLUE[4] = {0.0f, 0.0f, 1.0f, 0.5f};

std::vector<SGraphPoint> Line(uint32_t count)
{
    std::vector<SGraphPoint> points;
    for (uint32_t i = 0; i < count; ++i) {
        points.push_back({float(i), float(i % 100)});
    }
    return points;
}

// A graph of 100 x 50 pixels at (10, 20) of a screen-sized parent.
class GraphTest : public GuiDrawTest
{
protected:
    GraphTest()
    {
        screen.SetSize(800, 600);
        graph = new CGraph(&screen);
        graph->SetId(NextControlId());
        graph->SetPosition(10, 20);
        graph->SetSize(100, 50);
        graph->RecalculateRects();
    }
    ~GraphTest() override { screen.DeleteAllChildren(); }

    // The node as the next frame draws it.
    SmartPtr<CMWinNode> FrameNode()
    {
        graph->UpdateNodeTree(nullptr, true);
        SmartPtr<CMWinNode> node;
        node.Attach(graph->GetNode());
        node->OnDrawTreeHandedOver();
        node->OnDrawTreeSwappedIn();
        return node;
    }

    MWin screen;
    CGraph* graph = nullptr;   // a child of screen
};

TEST_F(GraphTest, EachSegmentIsTwoVerticesAndTheBufferGrowsBySteps)
{
    struct SCase
    {
        const char* name;
        std::vector<uint32_t> seriesPoints;
        uint32_t vertices;
        uint32_t capacity;
    };
    const SCase cases[] = {
        {"one point adds nothing", {1}, 0, 0},
        {"n points add 2n - 2", {4}, 6, 512},
        {"an empty series between two", {3, 0, 2}, 6, 512},
        {"600 vertices in 1024", {301}, 600, 1024},
        {"no series", {}, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        graph->ClearSeries();
        for (size_t i = 0; i < c.seriesPoints.size(); ++i) {
            graph->SetSeries(int32_t(i), RED, Line(c.seriesPoints[i]), false);
        }
        graph->Rebuild();
        EXPECT_EQ(graph->GetVertices().size(), c.vertices);
        EXPECT_EQ(graph->GetVertexCapacity(), c.capacity);
        CVertexBufferWrapper* buffer = graph->GetLineBuffer();
        EXPECT_EQ(buffer != nullptr, c.capacity > 0);
        if (buffer != nullptr) {
            // The buffer really has the room its capacity claims.
            EXPECT_EQ(buffer->GetSize(), c.capacity * 40u);
            EXPECT_EQ(buffer->GetUsedCount(), c.vertices);
        }
    }
}

TEST_F(GraphTest, GrowingTakesABufferOfTheNewSize)
{
    graph->SetSeries(1, RED, Line(10), true);
    ASSERT_EQ(graph->GetVertexCapacity(), 512u);
    const std::string small = graph->GetLineBuffer()->GetName();
    graph->SetSeries(1, RED, Line(400), true);
    ASSERT_EQ(graph->GetVertexCapacity(), 1024u);
    EXPECT_NE(graph->GetLineBuffer()->GetName(), small);
    EXPECT_EQ(graph->GetLineBuffer()->GetSize(), 1024u * 40u);
    EXPECT_EQ(graph->GetLineBuffer()->GetUsedCount(), 798u);
}

TEST_F(GraphTest, PointsMapOntoTheRectangleAndStayOnItsBorder)
{
    // x 0..100 over 100 pixels from 10, y 0..100 over 50 pixels up from 70.
    graph->SetSeries(7, BLUE, {{0.0f, 0.0f}, {50.0f, 50.0f}, {200.0f, -30.0f}}, true);
    const std::vector<TextureTileVertex>& v = graph->GetVertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[0].y, 70.0f);
    EXPECT_FLOAT_EQ(v[1].x, 60.0f);
    EXPECT_FLOAT_EQ(v[1].y, 45.0f);
    // The second segment starts where the first ended.
    EXPECT_FLOAT_EQ(v[2].x, v[1].x);
    EXPECT_FLOAT_EQ(v[2].y, v[1].y);
    // Beyond the range: on the right and bottom border.
    EXPECT_FLOAT_EQ(v[3].x, 110.0f);
    EXPECT_FLOAT_EQ(v[3].y, 70.0f);
    EXPECT_FLOAT_EQ(v[3].b, 1.0f);
    EXPECT_FLOAT_EQ(v[3].a, 0.5f);

    // A new range and a resize redraw from the stored points.
    graph->SetRange(0, 50, 0.0f, 50.0f, true);
    EXPECT_FLOAT_EQ(graph->GetVertices()[1].x, 110.0f);
    EXPECT_FLOAT_EQ(graph->GetVertices()[1].y, 20.0f);
    graph->SetSize(200, 50);
    graph->RecalculateRects();
    EXPECT_FLOAT_EQ(graph->GetVertices()[1].x, 210.0f);
}

TEST_F(GraphTest, AZeroSpanMapsAsOneUnit)
{
    CTestLog log;
    graph->SetRange(5, 5, 3.0f, 3.0f, false);
    graph->SetSeries(1, RED, {{5.0f, 3.0f}, {6.0f, 4.0f}}, true);
    const std::vector<TextureTileVertex>& v = graph->GetVertices();
    ASSERT_EQ(v.size(), 2u);
    for (const TextureTileVertex& vertex : v) {
        EXPECT_TRUE(std::isfinite(vertex.x));
        EXPECT_TRUE(std::isfinite(vertex.y));
    }
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[0].y, 70.0f);
    // One unit past the minimum is one unit of span: the far corner.
    EXPECT_FLOAT_EQ(v[1].x, 110.0f);
    EXPECT_FLOAT_EQ(v[1].y, 20.0f);
    // A minimum above the maximum does not wrap: the axis runs backwards.
    graph->SetRange(100, 0, 0.0f, 100.0f, true);
    EXPECT_FLOAT_EQ(graph->GetVertices()[0].x, 105.0f);
}

TEST_F(GraphTest, TheNodeDrawsTheLinesAsALineList)
{
    graph->SetSeries(1, RED, Line(5), true);
    SmartPtr<CMWinNode> node = FrameNode();
    ASSERT_NE(dynamic_cast<CGraphNode*>(node.Get()), nullptr);
    device->ResetCallRecords();
    node->PreRender(nullptr);
    EXPECT_EQ(node->Render(nullptr), S_OK);
    EXPECT_EQ(DrawCalls(), 1u);
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_LINELIST));
    EXPECT_EQ(draw.args[2], 4u);

    // A hidden node, and one whose graph let its buffer go, draw nothing.
    node->SetHidden(true);
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), E_FAIL);
    graph->ClearSeries();
    graph->Rebuild();
    node = FrameNode();
    device->ResetCallRecords();
    EXPECT_EQ(node->Render(nullptr), E_FAIL);
    EXPECT_EQ(DrawCalls(), 0u);
}

TEST_F(GraphTest, TheFactoryMakesAGraph)
{
    SLayoutRecord record;
    record.SetType(LAYOUT_TYPE_GRAPH_WND, "GraphWnd");
    record.name = "History";
    record.width = 60;
    record.height = 30;
    MWin* control = CreateControlFromLayout(&screen, nullptr, record, 0);
    CGraph* made = dynamic_cast<CGraph*>(control);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "History");
    EXPECT_NE(made->GetId(), 0);
}
} // namespace
