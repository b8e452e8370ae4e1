/*
 * Builds a strip of image-sized tiles from a texture and a rectangle, keeps it in a vertex and an
 * index buffer, and draws it over the whole screen. SetRect does the layout: it fills m_Strip,
 * fits the buffers to it, then queues one upload for each. Render never reads the strip; it takes
 * its counts from the buffers, where the upload tasks leave them. While the texture is still
 * loading, SetRect keeps only the rectangle and a waiting flag, and Update calls it again once the
 * texture is there.
 */
#include "engine/TiledBackgroundNode.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TextureStateData.h"
#include "engine/TextureTileDrawing.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <string>
#include <vector>

CTiledBackgroundNode::CTiledBackgroundNode() = default;

CTiledBackgroundNode::~CTiledBackgroundNode()
{
    if (m_VertexBuffer != nullptr) {
        m_VertexBuffer->Release();
        m_VertexBuffer = nullptr;
    }
    if (m_IndexBuffer != nullptr) {
        m_IndexBuffer->Release();
        m_IndexBuffer = nullptr;
    }
}

HRESULT CTiledBackgroundNode::Set(const GFXRect* rect, const char* textureName)
{
    // The texture comes first because SetRect looks at m_Texture to choose between laying out,
    // waiting and drawing nothing. The return value is that of SetRect alone.
    LoadTexture(textureName, false);
    return SetRect(rect);
}

HRESULT CTiledBackgroundNode::SetRect(const GFXRect* rect)
{
    if (rect == nullptr) {
        return E_POINTER;
    }
    m_Rect = *rect;
    // The old layout is dropped before any of the returns below, so a missing texture or an empty
    // rectangle leaves a count of 0 and Render draws nothing, although the buffers may still hold
    // the previous tiles.
    m_Strip.Clear();
    m_PrimitiveCount.store(0);
    // An unloaded texture has no size and would be stretched over the
    // rectangle as one tile: wait for it instead.
    m_LayoutWaits = m_Texture != nullptr && !IsTextureLoaded();
    // Without a texture the waiting flag is false, so Update does not try again; the next layout
    // then needs another call of Set or SetRect.
    if (m_Texture == nullptr || m_LayoutWaits) {
        return S_OK;
    }

    std::vector<int32_t> xEdges;
    std::vector<int32_t> yEdges;
    std::vector<float> u;
    std::vector<float> v;
    CTextureStateData::CalcCoordinates(nullptr, m_Texture, m_Rect, GFXRect{}, TILE_THREE_PART_TILED, xEdges, yEdges,
                                       u, v);
    const STileColor color{m_Color.r, m_Color.g, m_Color.b, m_Color.a};
    const uint32_t quads = BuildTextureTileStrip(xEdges, yEdges, u, v, color, TILE_THREE_PART_TILED, 0.0f, m_Strip);
    if (quads == 0) {
        return S_OK;
    }
    // The buffers are fitted before the uploads are queued because each upload takes the buffer
    // pointer as it stands: queued earlier, it would go to a buffer that is about to be replaced.
    FitBuffers();
    QueueVertexUpload();
    QueueIndexUpload();
    // The count is raised last and only with both buffers present. Render uses it as a switch, not
    // as the number to draw.
    if (m_VertexBuffer != nullptr && m_IndexBuffer != nullptr) {
        m_PrimitiveCount.store(GetTileStripPrimitiveCount(quads));
    }
    return S_OK;
}

void CTiledBackgroundNode::FitBuffers()
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    const uint32_t vertexBytes = m_Strip.vertexCount * TEXTURE_TILE_VERTEX_BYTES;
    // Only a buffer that is too small is replaced, so a shrinking rectangle keeps the larger one.
    // With 40-byte vertices, a strip of 8 needs 320 bytes and still fits a buffer made for 16.
    if (m_VertexBuffer != nullptr && m_VertexBuffer->GetSize() < vertexBytes) {
        m_VertexBuffer->Release();
        m_VertexBuffer = nullptr;
    }
    if (m_VertexBuffer == nullptr) {
        // A new name for a larger buffer: the cache would hand back the
        // small one under the old name.
        std::string name = "TiledBackGroundNodeVB";
        AppendUniqueSuffix(name);
        m_VertexBuffer = resources.Get()->GetVertexBuffer(name.c_str(), vertexBytes, 0, 0, true, true);
    }
    const bool indices32 = m_Strip.Uses32BitIndices();
    const uint32_t indexBytes = m_Strip.indexCount * m_Strip.GetIndexSize();
    // The index width is fixed when the buffer is made, so a change between 16 and 32 bits forces
    // a new buffer even when the old one has room enough.
    if (m_IndexBuffer != nullptr && (m_IndexBuffer->GetSize() < indexBytes || m_IndexBuffer->Is32Bit() != indices32)) {
        m_IndexBuffer->Release();
        m_IndexBuffer = nullptr;
    }
    if (m_IndexBuffer == nullptr) {
        std::string name = "TiledBackGroundNodeIB";
        AppendUniqueSuffix(name);
        m_IndexBuffer = resources.Get()->GetIndexBuffer(name.c_str(), indexBytes, indices32, 0, 0, true, true);
    }
}

void CTiledBackgroundNode::QueueVertexUpload()
{
    CDrawManager* drawManager = GetDrawManager();
    if (m_VertexBuffer == nullptr || drawManager == nullptr || m_Strip.vertexCount == 0) {
        return;
    }
    // The tasks copy the strip and set the counts in use on the graphics
    // thread, which draws with them.
    SmartPtr<CUpdateVertexBufferTask> upload(
        new CUpdateVertexBufferTask(m_Strip.vertices.data(), m_Strip.vertexCount * TEXTURE_TILE_VERTEX_BYTES, nullptr,
                                    m_Strip.vertexCount, m_VertexBuffer, 0, 0));
    drawManager->AddTask(upload.Get());
}

void CTiledBackgroundNode::QueueIndexUpload()
{
    CDrawManager* drawManager = GetDrawManager();
    if (m_IndexBuffer == nullptr || drawManager == nullptr || m_Strip.indexCount == 0) {
        return;
    }
    SmartPtr<CUpdateIndexBufferTask> upload(
        new CUpdateIndexBufferTask(m_Strip.GetIndexData(), m_Strip.indexCount * m_Strip.GetIndexSize(), nullptr,
                                   m_Strip.indexCount, m_IndexBuffer, 0, 0));
    drawManager->AddTask(upload.Get());
}

HRESULT CTiledBackgroundNode::SetColor(int32_t index, const GFXColorValue* color)
{
    // There is one tint for the whole node, hence index 0 only.
    if (index != 0 || color == nullptr) {
        return E_INVALIDARG;
    }
    // The colour is stored for the next layout and also written into the present vertices, which
    // saves a new layout; the indices do not change and are not sent again. While the layout waits
    // the strip is empty, so nothing is uploaded and SetRect applies the stored colour later.
    m_Color = *color;
    for (TextureTileVertex& vertex : m_Strip.vertices) {
        SetTileVertexColor(vertex, color->r, color->g, color->b, color->a);
    }
    QueueVertexUpload();
    return S_OK;
}

HRESULT CTiledBackgroundNode::Update(float seconds)
{
    if (m_LayoutWaits && IsTextureLoaded()) {
        // SetRect writes m_Rect from the pointer it gets, so it is handed a copy and not the
        // member itself. It also clears the waiting flag now that the texture is loaded, so this
        // runs once for each wait.
        const GFXRect rect = m_Rect;
        SetRect(&rect);
    }
    return CBackgroundNodeBase::Update(seconds);
}

HRESULT CTiledBackgroundNode::Render(IRenderContext* /*context*/)
{
    GFX_THREAD_ONLY();
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return E_FAIL;
    }
    GFXViewport saved;
    const bool haveViewport = SUCCEEDED(drawManager->GetViewport(&saved));
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    drawManager->GetScreenSize(screenWidth, screenHeight);
    GFXViewport whole;
    // A negative size cast to unsigned would become huge (-1 gives 4,294,967,295), so anything
    // below 1 becomes 0.
    whole.width = screenWidth > 0 ? uint32_t(screenWidth) : 0u;
    whole.height = screenHeight > 0 ? uint32_t(screenHeight) : 0u;
    whole.minZ = saved.minZ;
    whole.maxZ = saved.maxZ;
    drawManager->SetViewport(whole);

    // The counts are those the upload tasks set on this thread, so a strip
    // laid out meanwhile on the game thread never draws with the counts of
    // the one before: 6q - 1 indices make 6q - 4 triangles.
    const uint32_t indices = m_IndexBuffer != nullptr ? m_IndexBuffer->GetUsedCount() : 0;
    // One quad has 5 indices and gives 5 - 3 = 2 triangles; two quads have 11 and give 8. The test
    // for 5 also keeps the unsigned subtraction from wrapping on an empty buffer.
    const uint32_t primitives = indices >= 5 ? indices - 3 : 0;
    // Both counts are needed: m_PrimitiveCount falls to 0 as soon as the game thread starts a new
    // layout, while the buffers' own counts stay as the last upload left them.
    if (m_PrimitiveCount.load() > 0 && primitives > 0 && IsTextureLoaded() && m_VertexBuffer != nullptr &&
        m_VertexBuffer->GetUsedCount() > 0) {
        // Until the buffers and the shared layout have loaded it draws
        // nothing and fails; that is no failure of the frame's.
        DrawTextureTiles(m_VertexBuffer, m_IndexBuffer, primitives, m_Texture, nullptr);
    }

    // Put back only if it could be read; otherwise saved holds no viewport of the draw manager's.
    if (haveViewport) {
        drawManager->SetViewport(saved);
    }
    return S_OK;
}
