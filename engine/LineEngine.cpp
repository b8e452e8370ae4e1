/*
 * Collects coloured points in a CPU array and sends them to the graphics device as one batch.
 * Create has to succeed first; it sizes the array and the vertex buffer to the same capacity. Each
 * batch then runs Begin, AddPoint for each point, and End, which uploads the filled part of the
 * array and, if asked, draws it with the topology of Begin's kind. m_VertexCount ties these
 * together: Begin zeroes it, AddPoint advances it, and End reads it without resetting it.
 */
#include "engine/LineEngine.h"

#include "engine/BufferUpload.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "platform/gfx/GfxTypes.h"

#include <atomic>
#include <cstdio>
#include <limits>

namespace
{
// Position fills bytes 0 to 11, colour 12 to 27 and the texture coordinate 28 to 35, 36 bytes in
// all. SVertex must keep this layout, since its array is what End uploads.
const GFXInputElement LINE_ENGINE_ELEMENTS[] = {
    MakeInputElement(GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0),
    MakeInputElement(GFXDECLUSAGE_COLOR, 0, GFXDECLTYPE_FLOAT4, 12),
    MakeInputElement(GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 28),
    GFXInputElementEnd(),
};
const char* const LINE_ENGINE_LAYOUT = "LineEngineInputLayout";

std::atomic<int32_t> g_LineEngineInstances{0};

// Takes one byte of the colour to the range 0 to 1: for 0xFF804020, shift 16 picks 0x80, and 128 /
// 255 gives about 0.502.
float LineColourChannel(uint32_t argb, int shift)
{
    return float((argb >> shift) & 0xFFu) / 255.0f;
}
} // namespace

namespace PM
{
// fetch_add returns the value before the increment, so the first engine is number 0, and engines
// built at once on different threads still get different numbers.
CLineEngine::CLineEngine() : m_InstanceNumber(g_LineEngineInstances.fetch_add(1)) {}

CLineEngine::~CLineEngine() = default;

HRESULT CLineEngine::Create(uint32_t capacity, bool isStatic)
{
    // Everything is dropped before the checks, so each failing return leaves a capacity of 0 and
    // AddPoint then refuses every point.
    m_VertexBuffer.Reset();
    m_InputLayout.Reset();
    m_Vertices.clear();
    m_Capacity = 0;
    m_VertexCount = 0;
    // Dividing the limit avoids the overflow that capacity * VERTEX_BYTES could hit below; at 36
    // bytes a vertex the largest capacity accepted is 119304647.
    if (capacity == 0 || capacity > std::numeric_limits<uint32_t>::max() / VERTEX_BYTES) {
        EchoDebugMessage("ERROR: (CLineEngine) A line engine of %u vertices cannot be made.", capacity);
        return E_INVALIDARG;
    }
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: (CLineEngine) No resource manager for the line engine's buffers.");
        return E_FAIL;
    }
    // Deferred: made by the draw manager, or at the first End on the
    // graphics thread, whichever comes first.
    m_InputLayout.Attach(resources->GetInputLayout(LINE_ENGINE_LAYOUT, LINE_ENGINE_ELEMENTS, -1, true, true));
    char name[64];
    std::snprintf(name, sizeof(name), "PM::CLineEngine - Vertex Buffer%02d", m_InstanceNumber);
    m_VertexBuffer.Attach(resources->GetVertexBuffer(
        name, capacity * VERTEX_BYTES, isStatic ? GFXBUFFERACCESS_STATIC : GFXBUFFERACCESS_DYNAMIC_WRITEONLY, 0,
        true, true));
    if (!m_InputLayout || !m_VertexBuffer) {
        EchoDebugMessage("ERROR: (CLineEngine) The line engine's input layout or vertex buffer %s was not made.",
                         name);
        m_InputLayout.Reset();
        m_VertexBuffer.Reset();
        return E_FAIL;
    }
    // The array gets its full size here, so AddPoint writes by index and never allocates.
    m_Vertices.assign(capacity, SVertex());
    m_Capacity = capacity;
    // End chooses its lock by this flag: a dynamic buffer is locked with discard, as its old
    // points are not needed, and a static one with no flags.
    m_Static = isStatic;
    return S_OK;
}

void CLineEngine::Begin(int32_t kind, int32_t argument)
{
    m_Kind = kind;
    m_BeginArgument = argument;
    m_VertexCount = 0;
    m_OverflowLogged = false;
}

HRESULT CLineEngine::AddPoint(float x, float y, float z)
{
    if (m_VertexCount >= m_Capacity) {
        // Once a Begin: a skeleton too big for its engine would otherwise
        // log every bone of every frame.
        if (!m_OverflowLogged) {
            EchoDebugMessage("WARNING: (CLineEngine) More than %u points between Begin and End; the rest are not "
                             "drawn.",
                             m_Capacity);
            m_OverflowLogged = true;
        }
        return E_OUTOFMEMORY;
    }
    SVertex& vertex = m_Vertices[m_VertexCount++];
    vertex.x = x;
    vertex.y = y;
    vertex.z = z;
    vertex.r = LineColourChannel(m_Color, 16);
    vertex.g = LineColourChannel(m_Color, 8);
    vertex.b = LineColourChannel(m_Color, 0);
    vertex.a = LineColourChannel(m_Color, 24);
    return S_OK;
}

HRESULT CLineEngine::End(bool draw)
{
    // One point makes no line, so a batch this small counts as success and uploads nothing. This
    // also stops an engine without buffers, whose count stays 0, before m_VertexBuffer is
    // dereferenced.
    if (m_VertexCount < 2) {
        return S_OK;
    }
    GFX_THREAD_ONLY();
    CDrawManager* drawManager = GetDrawManager();
    // The copy's result decides before the draw's: a buffer that kept the
    // last points would draw them again.
    const EBufferUpload copied =
        UploadToBuffer(*m_VertexBuffer, m_Vertices.data(), m_VertexCount * VERTEX_BYTES, 0,
                       m_Static ? 0 : platform::D3DLOCK_DISCARD, m_VertexCount, "CLineEngine");
    if (copied != EBufferUpload::Copied) {
        EchoDebugMessage("ERROR: (CLineEngine) The line engine's points were not copied into %s.",
                         m_VertexBuffer->GetName().c_str());
        return E_FAIL;
    }
    if (!draw) {
        return S_OK;
    }
    if (!m_InputLayout->IsLoaded()) {
        m_InputLayout->CreateResource();
    }
    // From here the first failure skips the remaining steps and is the result returned. A null
    // draw manager fails only now, after the upload, so End without drawing works without one.
    HRESULT hr = drawManager != nullptr ? S_OK : E_FAIL;
    if (SUCCEEDED(hr)) {
        hr = drawManager->SetPrimitiveTopology(GetTopology(m_Kind));
    }
    if (SUCCEEDED(hr)) {
        hr = drawManager->SetInputLayout(m_InputLayout.Get());
    }
    if (SUCCEEDED(hr)) {
        hr = drawManager->SetVertexBuffer(0, m_VertexBuffer.Get(), 0, VERTEX_BYTES);
    }
    if (SUCCEEDED(hr)) {
        hr = drawManager->Draw(m_VertexCount, 0);
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CQuadEngine) Rendering call failed.");
    }
    return hr;
}

uint32_t CLineEngine::GetTopology(int32_t kind)
{
    // Four points give three joined segments as a strip but two separate ones as a list; any other
    // kind draws them as points.
    switch (kind) {
    case KIND_LINE_STRIP:
        return GFXTOPOLOGY_LINESTRIP;
    case KIND_LINE_LIST:
        return GFXTOPOLOGY_LINELIST;
    default:
        return GFXTOPOLOGY_POINTLIST;
    }
}
} // namespace PM
