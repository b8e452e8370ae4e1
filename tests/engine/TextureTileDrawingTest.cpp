#include "engine/TextureTileDrawing.h"

#include "platform/gfx/GfxTypes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureTileVertex.h"
#include "tests/TestPaths.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <filesystem>

// Tiles draw through the screen-space effect of the install, started as the
// game starts it (effects indexed, the install folder the working folder).
class TextureTileDrawingTest : public NullDrawManagerTest
{
protected:
    TextureTileDrawingTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }

    ~TextureTileDrawingTest() override
    {
        ReleaseTextureTileInputLayout();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    std::filesystem::path previousFolder;
};

TEST_F(TextureTileDrawingTest, DrawsTheStripIndexedInScreenSpace)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CVertexBufferWrapper> vertices;
    vertices.Attach(resources->GetVertexBuffer("TileVertices", 4 * TEXTURE_TILE_VERTEX_BYTES, 0, 0, true, false));
    SmartPtr<CIndexBufferWrapper> indices;
    indices.Attach(resources->GetIndexBuffer("TileIndices", 8, false, 0, 0, true, false));
    ASSERT_TRUE(vertices && indices);
    vertices->SetUsedCount(4);

    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_TRUE(SUCCEEDED(DrawTextureTiles(vertices.Get(), indices.Get(), 2, nullptr, nullptr)));
    device->EndScene();
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(draw.args[3], 4u);   // the vertices in use
    EXPECT_EQ(draw.args[5], 2u);
}

// The shared layout is made deferred: the first tiles drawn before the
// draw manager made it still draw (a window texture drawn once keeps what
// this draw gives).
TEST_F(TextureTileDrawingTest, DrawsBeforeTheSharedLayoutWasMade)
{
    // Asked for before the device exists, as the windows' first draws ask.
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetTextureTileInputLayout());
    ASSERT_TRUE(layout);
    ASSERT_TRUE(SUCCEEDED(Start()));
    ASSERT_FALSE(layout->IsLoaded());
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CVertexBufferWrapper> vertices;
    vertices.Attach(resources->GetVertexBuffer("TileVertices", 4 * TEXTURE_TILE_VERTEX_BYTES, 0, 0, true, false));
    SmartPtr<CIndexBufferWrapper> indices;
    indices.Attach(resources->GetIndexBuffer("TileIndices", 8, false, 0, 0, true, false));
    ASSERT_TRUE(vertices && indices);
    vertices->SetUsedCount(4);

    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_TRUE(SUCCEEDED(DrawTextureTiles(vertices.Get(), indices.Get(), 2, nullptr, nullptr)));
    device->EndScene();
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 1u);
    EXPECT_TRUE(layout->IsLoaded());
}
