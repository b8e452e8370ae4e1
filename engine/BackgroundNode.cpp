#include "engine/BackgroundNode.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateVertexBufferTask.h"

#include <string>

namespace
{
constexpr uint32_t QUAD_VERTICES = 4;
constexpr uint32_t QUAD_BYTES = QUAD_VERTICES * TEXTURE_TILE_VERTEX_BYTES;
// Four vertices of a strip make two triangles.
constexpr uint32_t QUAD_PRIMITIVES = 2;
} // namespace

CBackgroundNode::CBackgroundNode()
{
    const float corners[QUAD_VERTICES][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (uint32_t index = 0; index < QUAD_VERTICES; ++index) {
        InitTextureTileVertex(m_Vertices[index]);
        SetTileVertexTexCoord(m_Vertices[index], corners[index][0], corners[index][1]);
    }
}

CBackgroundNode::~CBackgroundNode()
{
    if (m_VertexBuffer != nullptr) {
        m_VertexBuffer->Release();
        m_VertexBuffer = nullptr;
    }
}

HRESULT CBackgroundNode::Set(const GFXRect* rect, const char* textureName, int32_t fitFlag)
{
    if (!LoadTexture(textureName, true)) {
        EchoDebugMessage("WARNING: CBackgroundNode::Set did not find texture: %s", textureName);
    }
    SetFitFlag(fitFlag);
    return SetRect(rect);
}

HRESULT CBackgroundNode::SetRect(const GFXRect* rect)
{
    if (rect == nullptr) {
        return E_POINTER;
    }
    if (m_VertexBuffer == nullptr) {
        std::string name = "BackGroundNodeVB";
        AppendUniqueSuffix(name);
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            m_VertexBuffer = resources.Get()->GetVertexBuffer(name.c_str(), QUAD_BYTES, 0, 0, true, true);
        }
    }
    m_Left = float(rect->left) - 0.5f;
    m_Top = float(rect->top) - 0.5f;
    m_Right = float(rect->right) - 0.5f;
    m_Bottom = float(rect->bottom) - 0.5f;
    m_Rect = GFXRect{int32_t(m_Left), int32_t(m_Top), int32_t(m_Right), int32_t(m_Bottom)};

    // The viewport reaches the rectangle's right and bottom edges, and
    // drawing takes its size as the screen's: the quad's half-pixel edges
    // then land exactly on the outer pixels' borders. One pixel short, the
    // last column and row would stay undrawn and the image be squeezed. A
    // rectangle left of or above the screen has no viewport there: a
    // negative size would wrap to a huge unsigned one.
    m_Viewport.x = 0;
    m_Viewport.y = 0;
    m_Viewport.width = rect->right > 0 ? uint32_t(rect->right) : 0u;
    m_Viewport.height = rect->bottom > 0 ? uint32_t(rect->bottom) : 0u;

    PlaceVertices();
    QueueUpload();
    return S_OK;
}

void CBackgroundNode::PlaceVertices()
{
    // Mirrored, u = 0 lies on the right edge; the coordinates stay with
    // their vertices, so vertex 0 carries (0, 0) either way.
    const float left = m_Upright != 0 ? m_Left : m_Right;
    const float right = m_Upright != 0 ? m_Right : m_Left;
    SetTileVertexPosition(m_Vertices[0], left, m_Top, 0.0f);
    SetTileVertexPosition(m_Vertices[1], left, m_Bottom, 0.0f);
    SetTileVertexPosition(m_Vertices[2], right, m_Top, 0.0f);
    SetTileVertexPosition(m_Vertices[3], right, m_Bottom, 0.0f);
}

void CBackgroundNode::QueueUpload()
{
    CDrawManager* drawManager = GetDrawManager();
    if (m_VertexBuffer == nullptr || drawManager == nullptr) {
        return;
    }
    // The task copies the quad: the game thread may change it meanwhile.
    SmartPtr<CUpdateVertexBufferTask> upload(
        new CUpdateVertexBufferTask(m_Vertices, QUAD_BYTES, nullptr, QUAD_VERTICES, m_VertexBuffer, 0, 0));
    drawManager->AddTask(upload.Get());
}

void CBackgroundNode::SetUpright(int32_t upright)
{
    if (upright != m_Upright) {
        m_Upright = upright;
        PlaceVertices();
    }
    QueueUpload();
}

HRESULT CBackgroundNode::FitTextureToRect(const GFXRect* rect)
{
    if (m_FitFlag != 0) {
        m_UOffset = 0.0f;
        m_VOffset = 0.0f;
    }
    if (!IsTextureLoaded()) {
        return E_FAIL;
    }
    if (rect == nullptr) {
        return E_POINTER;
    }
    uint32_t imageWidth = m_Texture->GetImageWidth();
    uint32_t imageHeight = m_Texture->GetImageHeight();
    if (imageWidth == 0 || imageHeight == 0) {
        imageWidth = m_Texture->GetDescription().width;
        imageHeight = m_Texture->GetDescription().height;
    }
    const float width = float(rect->right - rect->left);
    const float height = float(rect->bottom - rect->top);
    if (width <= 0.0f || height <= 0.0f || imageWidth == 0 || imageHeight == 0) {
        return E_INVALIDARG;
    }
    const float aspect = float(imageWidth) / float(imageHeight);
    if (height < width) {
        m_UOffset = 0.0f;
        m_VOffset = (width * aspect - height) / (2.0f * width * aspect);
    } else if (height > width) {
        m_UOffset = (height / aspect - width) / (2.0f * height / aspect);
        m_VOffset = 0.0f;
    } else {
        m_UOffset = 0.0f;
        m_VOffset = 0.0f;
    }
    // Each corner moves toward the middle of the image, so the rectangle
    // shows a centred crop at the image's proportions. The coordinates stay
    // with their vertices whichever way the quad faces, so the signs follow
    // the vertex, not the side of the screen it is on.
    const float uSign[QUAD_VERTICES] = {1.0f, 1.0f, -1.0f, -1.0f};
    const float vSign[QUAD_VERTICES] = {1.0f, -1.0f, 1.0f, -1.0f};
    for (uint32_t index = 0; index < QUAD_VERTICES; ++index) {
        TextureTileVertex& vertex = m_Vertices[index];
        SetTileVertexTexCoord(vertex, vertex.u + uSign[index] * m_UOffset, vertex.v + vSign[index] * m_VOffset);
    }
    return S_OK;
}

HRESULT CBackgroundNode::SetColor(int32_t index, const GFXColorValue* color)
{
    if (index != 0 || color == nullptr) {
        return E_INVALIDARG;
    }
    m_Color = *color;
    for (TextureTileVertex& vertex : m_Vertices) {
        SetTileVertexColor(vertex, color->r, color->g, color->b, color->a);
    }
    return S_OK;
}

HRESULT CBackgroundNode::Render(IRenderContext* /*context*/)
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

    GFXViewport viewport = m_Viewport;
    viewport.minZ = saved.minZ;
    viewport.maxZ = saved.maxZ;
    drawManager->SetViewport(viewport);
    drawManager->SetScreenSize(int32_t(viewport.width), int32_t(viewport.height));

    HRESULT result = S_OK;
    if (IsTextureLoaded() && m_VertexBuffer != nullptr && m_VertexBuffer->IsLoaded()) {
        result = DrawQuad();
    }

    if (haveViewport) {
        drawManager->SetViewport(saved);
    }
    drawManager->SetScreenSize(screenWidth, screenHeight);
    return result;
}

HRESULT CBackgroundNode::DrawQuad()
{
    CDrawManager* drawManager = GetDrawManager();
    CRenderStateManager* states = GetRenderStateManager();
    const bool pushed = states != nullptr && SUCCEEDED(states->PushRenderState(GFXRS_ZWRITEENABLE, 0));
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetTextureTileInputLayout());
    // The shared layout may still be loading: this frame shows nothing.
    if (layout && layout->IsLoaded()) {
        drawManager->SetInputLayout(layout.Get());
        drawManager->SetVertexBuffer(0, m_VertexBuffer, 0, TEXTURE_TILE_VERTEX_BYTES);
        drawManager->DrawScreenSpace(QUAD_PRIMITIVES, 0, m_Texture, nullptr, true);
    }
    return pushed ? states->PopRenderState(GFXRS_ZWRITEENABLE) : S_OK;
}
