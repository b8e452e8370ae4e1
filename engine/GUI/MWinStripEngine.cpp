#include "engine/GUI/MWinStripEngine.h"

#include "engine/BufferUpload.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/GfxTypes.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <limits>
#include <new>

namespace
{
const GFXInputElement STRIP_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16),
    GFXInputElementEnd(),
};
const GFXInputElement MASKED_STRIP_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_D3DCOLOR, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 16),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 24),
    GFXInputElementEnd(),
};
// The most places one StartStrip writes: two joining copies, the vertex
// twice.
constexpr uint32_t STRIP_JOIN_PLACES = 4;
constexpr uint32_t MIN_DRAWN_VERTICES = 3;

std::atomic<int32_t> g_StripEngineIds{0};
// Published whole: the graphics thread may already be drawing frames when
// the shell makes the engine, and finds either none or a ready one.
std::atomic<CMWinStripEngine*> g_StripEngine{nullptr};

uint32_t ChannelByte(float channel, int shift)
{
    // Truncated and kept to its byte: 1.0 gives 255, a stray 1.2 wraps as
    // the packing always did rather than spilling into the next channel.
    return (uint32_t(int32_t(channel * 255.0f)) & 0xFFu) << shift;
}

template <class TWrapper>
void ReleaseHandle(TWrapper*& handle)
{
    if (handle != nullptr) {
        handle->Release();
        handle = nullptr;
    }
}

// Loads a layout the resource manager made deferred; true when it is ready.
bool IsLayoutReady(CInputLayoutWrapper* layout)
{
    if (layout == nullptr) {
        return false;
    }
    if (!layout->IsLoaded()) {
        layout->CreateResource();
    }
    return layout->IsLoaded();
}

// Appends the joining copies and the vertex twice, or the vertex alone in
// an empty batch; the caller has made room for STRIP_JOIN_PLACES.
template <class TVertex>
void JoinStrip(std::vector<TVertex>& vertices, uint32_t& count, uint32_t& parity, const TVertex& vertex)
{
    if (count == 0) {
        vertices[count++] = vertex;
        parity ^= 1u;
        return;
    }
    const TVertex last = vertices[count - 1];
    if (parity == 0) {
        vertices[count++] = last;
    }
    vertices[count++] = last;
    vertices[count++] = vertex;
    vertices[count++] = vertex;
    parity = 0;
}
} // namespace

CMWinStripEngine::CMWinStripEngine() : m_Id(g_StripEngineIds.fetch_add(1)) {}

CMWinStripEngine::~CMWinStripEngine()
{
    Shutdown();
}

bool CMWinStripEngine::Initialize(uint32_t capacity, bool isStatic)
{
    ReleaseResources();
    m_ShutDown = false;
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: (CMWinStripEngine) No resource manager for the strip engine's buffers.");
        return false;
    }
    if (capacity > std::numeric_limits<uint32_t>::max() / sizeof(SMWinStripMaskedVertex)) {
        EchoDebugMessage("ERROR: (CMWinStripEngine) A strip engine of %u vertices cannot be made.", capacity);
        return false;
    }
    m_Usage = isStatic ? GFXBUFFERACCESS_STATIC : GFXBUFFERACCESS_DYNAMIC_WRITEONLY;
    char name[96];
    std::snprintf(name, sizeof(name), "CMWinStripEngine - Input Layout%d", m_Id);
    m_InputLayout = resources->GetInputLayout(name, STRIP_ELEMENTS, -1, true, true);
    std::snprintf(name, sizeof(name), "CMWinStripEngine - Masked Input Layout%d", m_Id);
    m_MaskedInputLayout = resources->GetInputLayout(name, MASKED_STRIP_ELEMENTS, -1, true, true);
    if (capacity > 0) {
        // Deferred: made by the draw manager, or at the first upload on the
        // graphics thread, whichever comes first.
        std::snprintf(name, sizeof(name), "CMWinStripEngine - Vertex Buffer%02d", m_Id);
        m_VertexBuffer = resources->GetVertexBuffer(name, uint32_t(capacity * sizeof(SMWinStripVertex)), m_Usage,
                                                    0, true, true);
        // A name of its own: the resource manager shares buffers by name.
        std::snprintf(name, sizeof(name), "CMWinStripEngine - Masked Vertex Buffer%02d", m_Id);
        m_MaskedVertexBuffer = resources->GetVertexBuffer(
            name, uint32_t(capacity * sizeof(SMWinStripMaskedVertex)), m_Usage, 0, true, true);
    }
    m_Vertices.assign(capacity, SMWinStripVertex());
    m_MaskedVertices.assign(capacity, SMWinStripMaskedVertex());
    m_Capacity = capacity;
    m_Count = 0;
    return true;
}

void CMWinStripEngine::Shutdown()
{
    ReleaseTextures();
    ReleaseResources();
    m_Begun = 0;
    if (!m_ShutDown) {
        // The tuning aid for the capacity the shell asks for.
        DebugMessage("MWin Strip Engine: Max used verts was %ld verts", long(m_MaxUsed));
        m_ShutDown = true;
    }
}

int CMWinStripEngine::Begin(CTextureWrapper* texture, CTextureWrapper* mask, bool in3D)
{
    // Referenced before the old ones go: Begin again with the batch's own
    // texture must not free it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (mask != nullptr) {
        mask->AddRef();
    }
    ReleaseTextures();
    m_Texture = texture;
    m_Mask = mask;
    m_Begun = 1;
    m_Count = 0;
    m_In3D = in3D ? 1 : 0;
    m_Parity = 1;
    return 1;
}

int CMWinStripEngine::Flush(bool draw)
{
    m_MaxUsed = std::max(m_MaxUsed, m_Count);
    if (m_Begun == 0) {
        return 0;
    }
    ++m_FlushCount;
    int uploaded = 0;
    if (m_Count >= 2) {
        uploaded = Upload();
        if (draw) {
            Draw();
        }
    }
    ReleaseTextures();
    m_Begun = 0;
    return uploaded;
}

CTextureWrapper* CMWinStripEngine::GetTexture(bool addRef) const
{
    if (addRef && m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}

template <class TVertex>
void CMWinStripEngine::AppendVertex(std::vector<TVertex>& vertices, const TVertex& vertex)
{
    if (m_Count >= m_Capacity) {
        Restart();
        if (m_Capacity == 0) {
            return;
        }
    }
    vertices[m_Count++] = vertex;
    m_Parity ^= 1u;
}

template <class TVertex>
void CMWinStripEngine::AppendStrip(std::vector<TVertex>& vertices, const TVertex& vertex)
{
    // A batch with fewer free places than one join is drawn first; an
    // engine smaller than one join still starts strips in an empty batch.
    if (m_Count > 0 && m_Capacity - m_Count < STRIP_JOIN_PLACES) {
        Restart();
    }
    if (m_Capacity == 0) {
        return;
    }
    JoinStrip(vertices, m_Count, m_Parity, vertex);
}

void CMWinStripEngine::AddVertex(const SMWinStripVertex& vertex)
{
    AppendVertex(m_Vertices, vertex);
}

void CMWinStripEngine::StartStrip(const SMWinStripVertex& vertex)
{
    AppendStrip(m_Vertices, vertex);
}

void CMWinStripEngine::AddMaskedVertex(const SMWinStripMaskedVertex& vertex)
{
    AppendVertex(m_MaskedVertices, vertex);
}

void CMWinStripEngine::StartMaskedStrip(const SMWinStripMaskedVertex& vertex)
{
    AppendStrip(m_MaskedVertices, vertex);
}

void CMWinStripEngine::AddVertex(float x, float y, float z, float u, float v, float r, float g, float b, float a,
                                 bool startStrip)
{
    SMWinStripVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.color = PackColor(r, g, b, a);
    vertex.u = u;
    vertex.v = v;
    if (startStrip) {
        StartStrip(vertex);
    } else {
        AddVertex(vertex);
    }
}

void CMWinStripEngine::AddMaskedVertex(float x, float y, float z, float u, float v, float maskU, float maskV,
                                       float r, float g, float b, float a, bool startStrip)
{
    SMWinStripMaskedVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.color = PackColor(r, g, b, a);
    vertex.u = u;
    vertex.v = v;
    vertex.maskU = maskU;
    vertex.maskV = maskV;
    if (startStrip) {
        StartMaskedStrip(vertex);
    } else {
        AddMaskedVertex(vertex);
    }
}

uint32_t CMWinStripEngine::PackColor(float r, float g, float b, float a)
{
    return ChannelByte(a, 24) | ChannelByte(r, 16) | ChannelByte(g, 8) | ChannelByte(b, 0);
}

void CMWinStripEngine::PopDepth()
{
    if (m_Depth > 0) {
        --m_Depth;
    }
}

SMWinStripVertex CMWinStripEngine::GetVertex(uint32_t index) const
{
    return index < m_Count ? m_Vertices[index] : SMWinStripVertex();
}

SMWinStripMaskedVertex CMWinStripEngine::GetMaskedVertex(uint32_t index) const
{
    return index < m_Count ? m_MaskedVertices[index] : SMWinStripMaskedVertex();
}

int CMWinStripEngine::Upload()
{
    if (m_Count < MIN_DRAWN_VERTICES) {
        return 0;
    }
    const bool masked = m_Mask != nullptr;
    CVertexBufferWrapper* buffer = masked ? m_MaskedVertexBuffer : m_VertexBuffer;
    if (buffer == nullptr) {
        return 0;
    }
    const void* bytes = masked ? static_cast<const void*>(m_MaskedVertices.data())
                               : static_cast<const void*>(m_Vertices.data());
    const uint32_t stride = masked ? uint32_t(sizeof(SMWinStripMaskedVertex)) : uint32_t(sizeof(SMWinStripVertex));
    // The whole buffer is written each batch: a dynamic one is discarded,
    // so the device never waits for the batch drawn before.
    const uint32_t lockFlags = m_Usage == GFXBUFFERACCESS_DYNAMIC_WRITEONLY ? platform::D3DLOCK_DISCARD : 0;
    const EBufferUpload copied =
        UploadToBuffer(*buffer, bytes, m_Count * stride, 0, lockFlags, m_Count, "CMWinStripEngine");
    return copied == EBufferUpload::Copied ? 1 : 0;
}

void CMWinStripEngine::Draw()
{
    if (m_Count < MIN_DRAWN_VERTICES) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    const bool masked = m_Mask != nullptr;
    CVertexBufferWrapper* buffer = masked ? m_MaskedVertexBuffer : m_VertexBuffer;
    CInputLayoutWrapper* layout = masked ? m_MaskedInputLayout : m_InputLayout;
    // Only the batch's own kind must be ready: the other kind's buffer is
    // made at its own first upload, and waiting for it lost every unmasked
    // batch drawn before a masked one had ever been.
    if (drawManager == nullptr || buffer == nullptr || !buffer->IsLoaded() || !IsLayoutReady(layout)) {
        return;
    }
    drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLESTRIP);
    drawManager->SetInputLayout(layout);
    drawManager->SetVertexBuffer(0, buffer, 0,
                                 masked ? uint32_t(sizeof(SMWinStripMaskedVertex))
                                        : uint32_t(sizeof(SMWinStripVertex)));
    // The screen-space draws count primitives: a strip of n vertices has n - 2.
    const uint32_t primitives = m_Count - 2;
    if (m_In3D != 0) {
        if (FAILED(drawManager->DrawScreenSpace3D(primitives, 0, m_Texture, m_Mask))) {
            EchoDebugMessage("ERROR: (CMWinStripEngine) Rendering call failed (Draw2DIn3D).");
            return;
        }
    } else if (FAILED(drawManager->DrawScreenSpace(primitives, 0, m_Texture, m_Mask, false))) {
        EchoDebugMessage("ERROR: (CMWinStripEngine) Rendering call failed (Draw2D).");
        return;
    }
    ++m_DrawCount;
}

void CMWinStripEngine::Restart()
{
    // Held across the flush, which lets the batch's references go.
    CTextureWrapper* texture = GetTexture(true);
    CTextureWrapper* mask = m_Mask;
    if (mask != nullptr) {
        mask->AddRef();
    }
    const bool in3D = m_In3D != 0;
    Flush(true);
    Begin(texture, mask, in3D);
    if (texture != nullptr) {
        texture->Release();
    }
    if (mask != nullptr) {
        mask->Release();
    }
}

void CMWinStripEngine::ReleaseTextures()
{
    ReleaseHandle(m_Texture);
    ReleaseHandle(m_Mask);
}

void CMWinStripEngine::ReleaseResources()
{
    ReleaseHandle(m_VertexBuffer);
    ReleaseHandle(m_MaskedVertexBuffer);
    ReleaseHandle(m_InputLayout);
    ReleaseHandle(m_MaskedInputLayout);
    m_Vertices.clear();
    m_Vertices.shrink_to_fit();
    m_MaskedVertices.clear();
    m_MaskedVertices.shrink_to_fit();
    m_Capacity = 0;
    m_Count = 0;
}

int CreateStripEngine(uint32_t capacity)
{
    auto* engine = new (std::nothrow) CMWinStripEngine();
    if (engine == nullptr) {
        return 0;
    }
    // An engine whose buffers could not be had still stands: it draws
    // nothing, and its users need not ask.
    engine->Initialize(capacity, false);
    // A second creation replaces the first rather than leaking it (made so
    // only while no frame draws).
    delete g_StripEngine.exchange(engine);
    return 1;
}

void ReleaseMWinStripEngine()
{
    CMWinStripEngine* engine = g_StripEngine.exchange(nullptr);
    if (engine == nullptr) {
        return;
    }
    engine->Shutdown();
    delete engine;
}

CMWinStripEngine* GetMWinStripEngine()
{
    return g_StripEngine.load();
}
