/*
 * Draws the parts of a test frame: a camera, coloured boxes, screen-space images cut into tiles,
 * and lines. Each Render sets its states or draws its own geometry first and then calls the base
 * class, so a group's states are in force when the nodes below it draw. A tiled image moves
 * through stages, from finding its texture through computing tiles to drawing them, and takes up
 * an unfinished stage again in the next frame. Nodes reach the renderer and the task queue through
 * the global draw manager, and release the references they hold in their destructors.
 */
#include "tools/drawcheck/DrawCheckNodes.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CreateD3DXLineTask.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/TextureAtlas.h"
#include "engine/TextureStateData.h"
#include "engine/TextureTileDrawing.h"
#include "engine/TextureTileVertex.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"

#include <atomic>
#include <utility>

namespace
{
// Atomic, so the totals can be read on one thread while nodes count on another.
std::atomic<uint32_t> g_Invalidated{0};
std::atomic<uint32_t> g_Restored{0};

// Gives up a held reference and clears the pointer, so a second call does nothing.
// UploadAtlasStrip depends on that: it releases the buffers before asking for new ones, and the
// destructor may release the same members again.
template <typename T>
void ReleaseHeld(T*& object)
{
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

// The renderer for one node's drawing, with a reference for the scope.
SmartPtr<IRenderer> HoldRenderer()
{
    SmartPtr<IRenderer> renderer;
    // Without a draw manager the result stays empty, so callers test it before they draw.
    if (CDrawManager* drawManager = GetDrawManager()) {
        renderer.Attach(drawManager->GetRenderer());
    }
    return renderer;
}
} // namespace

uint32_t GetInvalidatedNodeCount()
{
    return g_Invalidated.load();
}

uint32_t GetRestoredNodeCount()
{
    return g_Restored.load();
}

HRESULT CDrawCheckNode::Invalidate()
{
    // Counted before the base call, so a call that fails there is counted too.
    ++g_Invalidated;
    return CSceneNode::Invalidate();
}

HRESULT CDrawCheckNode::Restore()
{
    ++g_Restored;
    return CSceneNode::Restore();
}

HRESULT CViewNode::Render(IRenderContext* context)
{
    SmartPtr<IRenderer> renderer = HoldRenderer();
    if (renderer) {
        // The fixed pipeline reads the device's transforms, the effects (the
        // debug boxes' lines) the render-state manager's.
        renderer->SetTransform(GFXTS_VIEW, m_View);
        renderer->SetTransform(GFXTS_PROJECTION, m_Projection);
        if (CRenderStateManager* states = GetRenderStateManager()) {
            states->SetViewProjection(m_View, m_Projection);
        }
        // Set anew in each frame, because CScreenGroupNode switches depth off and blending on and
        // does not put them back.
        renderer->SetRenderState(GFXRS_ZENABLE, 1);
        renderer->SetRenderState(GFXRS_ZWRITEENABLE, 1);
        renderer->SetRenderState(GFXRS_LIGHTING, 0);
        renderer->SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
        renderer->SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
        // Keeps a texture left bound by earlier drawing off the untextured boxes.
        renderer->SetTexture(0, nullptr);
    }
    return CDrawCheckNode::Render(context);
}

CBoxNode::CBoxNode(CVertexBufferWrapper* vertices, CInputLayoutWrapper* layout)
    : m_Vertices(vertices), m_Layout(layout)
{
    // Neither pointer is tested, here or in Render, so both must be non-null.
    m_Vertices->AddRef();
    m_Layout->AddRef();
}

CBoxNode::~CBoxNode()
{
    ReleaseHeld(m_Vertices);
    ReleaseHeld(m_Layout);
}

HRESULT CBoxNode::Render(IRenderContext* context)
{
    SmartPtr<IRenderer> renderer = HoldRenderer();
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(m_Vertices->GetBuffer());
    SmartPtr<IGFXInputLayout> layout;
    layout.Attach(m_Layout->GetLayout());
    // The upload task has run once the buffer counts its vertices.
    if (renderer && buffer && layout && m_Vertices->GetUsedCount() != 0) {
        renderer->SetInputLayout(layout.Get());
        renderer->SetVertexBuffer(0, buffer.Get(), 0, 16);
        renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
        renderer->Draw(m_Vertices->GetUsedCount(), 0);
        // Nothing stays bound past the draw: a buffer bound at a loss would
        // hold up the reset.
        renderer->SetVertexBuffer(0, nullptr, 0, 0);
    }
    // The debug box.
    return CDrawCheckNode::Render(context);
}

// Sets the states before the base call and leaves them set afterwards. The blend weighs the new
// colour by its alpha and the old one by the rest: 200 at alpha 0.25 over 100 gives 50 + 75 = 125.
HRESULT CScreenGroupNode::Render(IRenderContext* context)
{
    SmartPtr<IRenderer> renderer = HoldRenderer();
    if (renderer) {
        renderer->SetRenderState(GFXRS_ZENABLE, 0);
        renderer->SetRenderState(GFXRS_ZWRITEENABLE, 0);
        renderer->SetRenderState(GFXRS_LIGHTING, 0);
        renderer->SetRenderState(GFXRS_ALPHABLENDENABLE, 1);
        renderer->SetRenderState(GFXRS_SRCBLEND, GFXBLEND_SRCALPHA);
        renderer->SetRenderState(GFXRS_DESTBLEND, GFXBLEND_INVSRCALPHA);
    }
    return CDrawCheckNode::Render(context);
}

// A file source is settled here. A pack source is left to Render, since its pack may not have
// loaded yet.
CTileImageNode::CTileImageNode(const STileSource& source, const GFXRect& rect, const GFXRect& borders,
                               uint32_t flags, float angle, const STileColor& colour, CTextureWrapper* mask)
    : m_Source(source), m_Rect(rect), m_Borders(borders), m_Flags(flags), m_Angle(angle),
      m_State(new CTextureStateData()), m_Mask(mask)
{
    m_State->AddRef();
    m_State->SetColor(colour.r, colour.g, colour.b, colour.a);
    if (m_Mask != nullptr) {
        m_Mask->AddRef();
    }
    if (!m_Source.file.empty()) {
        // Asked for deferred: a reload task makes it on the graphics thread.
        m_State->SetTexture(m_Source.file.c_str(), nullptr, false);
        // Keeps Render from ever looking for a pack on behalf of a file source.
        m_Resolved = true;
    }
}

CTileImageNode::~CTileImageNode()
{
    ReleaseHeld(m_Vertices);
    ReleaseHeld(m_Indices);
    ReleaseHeld(m_Mask);
    ReleaseHeld(m_State);
}

CTextureWrapper* CTileImageNode::GetTexture() const
{
    return m_State->GetTexture();
}

// Render ignores the result and goes by m_Resolved, so a pack that is not loaded yet is simply
// asked for again in the next frame.
bool CTileImageNode::ResolvePackSource()
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr || resources->IsTexturePackLoaded(m_Source.packPath.c_str()) == 0) {
        return false;
    }
    // Set before the lookups: an image or texture missing from a loaded pack is warned about once,
    // not in every frame, and the node stays empty.
    m_Resolved = true;
    std::string entry = m_Source.entry;
    if (!m_Source.atlasImage.empty()) {
        const SAtlasImage* image =
            resources->FindAtlasImage(m_Source.packPath.c_str(), m_Source.atlasImage.c_str());
        if (image == nullptr) {
            DebugMessage("WARNING: drawcheck: the pack %s has no atlas image %s", m_Source.packPath.c_str(),
                         m_Source.atlasImage.c_str());
            return true;
        }
        m_State->SetAtlasImage(image);
        // The atlas image names the texture it lies in, and that is the entry to fetch from the
        // pack.
        entry = image->atlasTexture;
        // Takes the size of the image within the atlas. With left 10, right 0 and an image 64
        // wide, right becomes 74; BuildTiles then finds a filled rectangle and does not use the
        // size of the whole atlas texture.
        if (m_Rect.right <= m_Rect.left) {
            m_Rect.right = m_Rect.left + image->imageWidth;
            m_Rect.bottom = m_Rect.top + image->imageHeight;
        }
    }
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(resources->GetPackTexture(entry.c_str(), m_Source.packPath.c_str(), true, true));
    if (!texture) {
        DebugMessage("WARNING: drawcheck: the pack %s has no texture %s", m_Source.packPath.c_str(), entry.c_str());
        return true;
    }
    m_State->SetTextureWrapper(texture.Get());
    return true;
}

// Runs in each frame until it yields primitives; after that the tiles are kept. It returns early
// while the texture is unknown or still loading.
void CTileImageNode::BuildTiles()
{
    CTextureWrapper* texture = m_State->GetTexture();
    if (texture == nullptr || !texture->IsLoaded()) {
        return;
    }
    // Only the horizontal edges decide: if right is not beyond left, a bottom edge that was given
    // is replaced as well.
    if (m_Rect.right <= m_Rect.left) {
        m_Rect.right = m_Rect.left + int32_t(texture->GetImageWidth());
        m_Rect.bottom = m_Rect.top + int32_t(texture->GetImageHeight());
    }
    if (m_State->GetName().empty()) {
        // The base of its buffers' names: one a node.
        m_State->SetName(GetName());
    }
    // Always with borders: without them the tiles take the plain stretch
    // whatever the mode (zero borders change nothing in the other modes).
    m_Primitives = m_State->CalcPrimitives(m_Rect, &m_Borders, m_Angle, m_Flags, &m_Vertices, &m_Indices);
    if (m_Primitives != 0 && m_State->GetAtlasImage() != nullptr) {
        UploadAtlasStrip();
    }
}

// Copies the strip that CalcPrimitives left in the painter buffer into named buffers and queues
// their uploads. Each failure sets m_Primitives back to 0, so Render draws nothing and builds the
// tiles again in the next frame.
void CTileImageNode::UploadAtlasStrip()
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    SmartPtr<CTexturePainterBuffer> painter;
    painter.Attach(m_State->GetPainterBuffer());
    CDrawManager* drawManager = GetDrawManager();
    if (resources == nullptr || !painter || drawManager == nullptr) {
        m_Primitives = 0;
        return;
    }
    const STextureTileStrip& strip = *painter->GetStrip();
    // A state named "Logo" gets the buffers DrawCheck_Logo_Vertices and DrawCheck_Logo_Indices.
    const std::string name = "DrawCheck_" + m_State->GetName();
    const uint32_t vertexBytes = strip.vertexCount * TEXTURE_TILE_VERTEX_BYTES;
    // The index size depends on the strip: 600 indices take 1200 bytes at 2 bytes each and 2400 at
    // 4.
    const uint32_t indexBytes = strip.indexCount * strip.GetIndexSize();
    // The members are overwritten just below, so references from an earlier pass have to be given
    // back first.
    ReleaseHeld(m_Vertices);
    ReleaseHeld(m_Indices);
    m_Vertices = resources->GetVertexBuffer((name + "_Vertices").c_str(), vertexBytes, 0, 0, true, true);
    m_Indices = resources->GetIndexBuffer((name + "_Indices").c_str(), indexBytes, strip.Uses32BitIndices(), 0, 0,
                                          true, true);
    if (m_Vertices == nullptr || m_Indices == nullptr) {
        m_Primitives = 0;
        return;
    }
    m_Vertices->SetUsedCount(strip.vertexCount);
    m_Indices->SetUsedCount(strip.indexCount);
    SmartPtr<CUpdateVertexBufferTask> vertices(new CUpdateVertexBufferTask(
        strip.vertices.data(), vertexBytes, nullptr, strip.vertexCount, m_Vertices, 0, 0));
    drawManager->AddTask(vertices.Get());
    SmartPtr<CUpdateIndexBufferTask> indices(
        new CUpdateIndexBufferTask(strip.GetIndexData(), indexBytes, nullptr, strip.indexCount, m_Indices, 0, 0));
    drawManager->AddTask(indices.Get());
}

// Each frame does only what is still open: m_Resolved ends the search for the source, and a
// non-zero m_Primitives ends the tile building.
HRESULT CTileImageNode::Render(IRenderContext* context)
{
    if (!m_Resolved) {
        ResolvePackSource();
    }
    if (m_Primitives == 0) {
        BuildTiles();
    }
    // A mask that is still loading holds back the whole image, so it never appears unmasked.
    if (m_Primitives != 0 && (m_Mask == nullptr || m_Mask->IsLoaded())) {
        DrawTextureTiles(m_Vertices, m_Indices, m_Primitives, m_State->GetTexture(), m_Mask);
    }
    return CDrawCheckNode::Render(context);
}

CLineNode::CLineNode(const char* lineName, float width, std::vector<GFXVector2> points, uint32_t colour)
    : m_Points(std::move(points)), m_Colour(colour)
{
    if (CDrawManager* drawManager = GetDrawManager()) {
        // The task gets the address of m_Line and fills it in later, so the node must stay alive
        // and in place until the task has run. Without a draw manager nothing is queued and m_Line
        // stays null.
        SmartPtr<CCreateD3DXLineTask> create(new CCreateD3DXLineTask(lineName, width, &m_Line));
        drawManager->AddTask(create.Get());
    }
}

CLineNode::~CLineNode()
{
    ReleaseHeld(m_Line);
}

HRESULT CLineNode::Render(IRenderContext* context)
{
    // A polyline needs two points for its first segment; five points make four. With fewer, or
    // before the line object exists, only the base class draws.
    if (m_Line != nullptr && m_Points.size() >= 2) {
        m_Line->Draw(m_Points.data(), uint32_t(m_Points.size()), m_Colour);
    }
    return CDrawCheckNode::Render(context);
}
