/*
 * Checks the editor's line grids on the null device, first by the vertices they generate and then
 * by the draw call they issue. The fixture only changes the folder, indexes the effects and makes
 * a scene; each test sets up its own grids. A grid takes its dimensions through SetGrid, has its
 * vertices and buffer after Initialize, and is then submitted by Render as a line list.
 */
#include "game/SceneNodes/EditorGuidelinesGraphic.h"

#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
// Guidelines on the null device with the install's effects indexed; draw
// tasks run as they are added.
class EditorGuidelinesGraphicTest : public SceneNodeGraphicsTest
{
protected:
    EditorGuidelinesGraphicTest() : previousFolder(std::filesystem::current_path()), scene(CreateScene())
    {
        std::filesystem::current_path(GetTestDataDir());
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~EditorGuidelinesGraphicTest() override { std::filesystem::current_path(previousFolder); }

    std::filesystem::path previousFolder;
    std::unique_ptr<CScene> scene;
};

float GuidelineLength(const SEditorGuidelineVertex& a, const SEditorGuidelineVertex& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

TEST_F(EditorGuidelinesGraphicTest, GridsLayTheirLinesWithColouredAxes)
{
    struct SCase
    {
        const char* name;
        uint32_t columns, rows;
        float cell;
        float origin[3];
        uint32_t vertices;
        float length;
    };
    // A grid has rows + 1 row lines, columns + 1 column lines and one up line, with two vertices
    // each: 5 x 5 gives 6 + 6 + 1 = 13 lines and 26 vertices, 0 x 0 gives 3 and 6. One length
    // serves a whole case because these grids are square and the up line is as tall as a side, 5 *
    // 100 = 500.
    const SCase cases[] = {
        {"0 x 0: three lines of length 0", 0, 0, 100.0f, {0.0f, 0.0f, 0.0f}, 6, 0.0f},
        {"the particle editor's 5 x 5 of 100: 13 lines", 5, 5, 100.0f, {-250.0f, 0.0f, -250.0f}, 26, 500.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CEditorGuidelinesGraphic> grid(new CEditorGuidelinesGraphic());
        grid->SetGrid(c.columns, c.rows, c.cell, c.cell, c.origin);
        ASSERT_EQ(grid->Initialize(scene.get()), S_OK);
        ASSERT_EQ(grid->GetVertexCount(), c.vertices);
        const auto& v = grid->GetVertices();
        ASSERT_EQ(v.size(), size_t(c.vertices));
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            EXPECT_FLOAT_EQ(GuidelineLength(v[i], v[i + 1]), c.length) << i;
        }
        // The first row line red, the first column line blue, the rest black,
        // the up line green, rising from the origin.
        const size_t firstColumn = 2 * (c.rows + 1);
        EXPECT_FLOAT_EQ(v[0].colour[0], 1.0f);
        EXPECT_FLOAT_EQ(v[firstColumn].colour[2], 1.0f);
        // With no rows, vertex 2 already belongs to the first column line, so there is no second
        // row line to measure.
        if (c.rows > 0) {
            EXPECT_FLOAT_EQ(v[2].colour[0], 0.0f);
            EXPECT_FLOAT_EQ(v[2].z - v[0].z, c.cell);
        }
        const SEditorGuidelineVertex& up = v[v.size() - 1];
        EXPECT_FLOAT_EQ(up.colour[1], 1.0f);
        EXPECT_FLOAT_EQ(up.x, c.origin[0]);
        EXPECT_FLOAT_EQ(up.y - c.origin[1], c.length);
        EXPECT_FLOAT_EQ(v[0].x, c.origin[0]);
        EXPECT_FLOAT_EQ(v[0].z, c.origin[2]);
    }
}

TEST_F(EditorGuidelinesGraphicTest, GridsOfOtherSizesGetTheirOwnBufferAndDrawAsLines)
{
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    SmartPtr<CEditorGuidelinesGraphic> small(new CEditorGuidelinesGraphic());
    small->SetGrid(2, 2, 10.0f, 10.0f, nullptr);
    ASSERT_EQ(small->Initialize(scene.get()), S_OK);
    SmartPtr<CEditorGuidelinesGraphic> large(new CEditorGuidelinesGraphic());
    large->SetGrid(5, 5, 100.0f, 100.0f, nullptr);
    ASSERT_EQ(large->Initialize(scene.get()), S_OK);
    ASSERT_NE(small->GetVertexBuffer(), nullptr);
    ASSERT_NE(large->GetVertexBuffer(), nullptr);
    EXPECT_NE(small->GetVertexBuffer(), large->GetVertexBuffer());

    // Clearing the records after both Initialize calls leaves only what Render issues to be
    // counted.
    device->ResetCallRecords();
    device->BeginScene();
    EXPECT_EQ(large->Render(scene.get()), S_OK);
    device->EndScene();
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    ASSERT_EQ(draw.count, 1u);
    // The arguments follow Direct3D 9's DrawPrimitive: type, start vertex, primitive count.
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_LINELIST));
    EXPECT_EQ(draw.args[2], 13u);   // lines
}
} // namespace
