#include "game/Screens/MainMapViewBackdrop.h"

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/TextureTileVertex.h"
#include "engine/UntexturedDrawing.h"

#include <atomic>
#include <new>
#include <vector>

namespace
{
std::atomic<uint32_t> g_MainMapViewBackdrop{0};

constexpr const char* BACKDROP_BUFFER_NAME = "MainMapViewBackdropQuad";
constexpr uint32_t BACKDROP_VERTICES = 4;

// Draws the quad where the view's scene would be; built whole, so the
// drawing thread reads nothing that changes.
class CBackdropDrawNode : public CDrawManagerNode
{
public:
    explicit CBackdropDrawNode(CVertexBufferWrapper* quad) : m_Quad(quad) { SetName("MainMapViewBackdrop"); }

    HRESULT Render(IRenderContext* context) override
    {
        // What was queued before lies under the quad: draw it first.
        if (CMWinStripEngine* strips = GetMWinStripEngine()) {
            strips->Flush(true);
        }
        if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
            text->RenderText();
            text->BeginFrame();
        }
        const CDrawManager* drawManager = GetDrawManager();
        const bool in3D = drawManager != nullptr && drawManager->IsWindowIn3D();
        DrawUntexturedVertices(m_Quad.Get(), GFXTOPOLOGY_TRIANGLESTRIP, in3D);
        return CDrawManagerNode::Render(context);
    }

private:
    SmartPtr<CVertexBufferWrapper> m_Quad;
};

// The strip (top left, top right, bottom left, bottom right) over the
// viewport, on the pixel centres as the screen-space quads lie.
std::vector<TextureTileVertex> MakeBackdropQuad(const GFXViewport& viewport, uint32_t argb)
{
    const float a = float((argb >> 24) & 0xFF) / 255.0f;
    const float r = float((argb >> 16) & 0xFF) / 255.0f;
    const float g = float((argb >> 8) & 0xFF) / 255.0f;
    const float b = float(argb & 0xFF) / 255.0f;
    const float left = float(viewport.x) - 0.5f;
    const float top = float(viewport.y) - 0.5f;
    const float right = left + float(viewport.width);
    const float bottom = top + float(viewport.height);
    std::vector<TextureTileVertex> vertices(BACKDROP_VERTICES);
    SetTextureTileVertex(vertices[0], left, top, 0.0f, 1.0f, r, g, b, a, 0.0f, 0.0f);
    SetTextureTileVertex(vertices[1], right, top, 0.0f, 1.0f, r, g, b, a, 1.0f, 0.0f);
    SetTextureTileVertex(vertices[2], left, bottom, 0.0f, 1.0f, r, g, b, a, 0.0f, 1.0f);
    SetTextureTileVertex(vertices[3], right, bottom, 0.0f, 1.0f, r, g, b, a, 1.0f, 1.0f);
    return vertices;
}
} // namespace

void SetMainMapViewBackdrop(uint32_t argb)
{
    g_MainMapViewBackdrop.store(argb);
}

uint32_t GetMainMapViewBackdrop()
{
    return g_MainMapViewBackdrop.load();
}

void AddMainMapViewBackdropNode(CDrawManagerNode* windowNode, const GFXViewport& viewport)
{
    const uint32_t argb = GetMainMapViewBackdrop();
    if (argb == 0 || windowNode == nullptr) {
        return;
    }
    SmartPtr<CVertexBufferWrapper> quad;
    quad.Attach(GetUntexturedVertexBuffer(BACKDROP_BUFFER_NAME, BACKDROP_VERTICES));
    if (!quad) {
        return;
    }
    // Filled anew with each tree: four vertices, and the view may have moved
    // or changed size. The upload task comes before the tree's frame.
    UploadUntexturedVertices(quad.Get(), MakeBackdropQuad(viewport, argb));
    CDrawManagerNode* node = new (std::nothrow) CBackdropDrawNode(quad.Get());
    if (node == nullptr) {
        return;
    }
    node->AddRef();
    windowNode->AddChild(node);
    node->Release();
}
