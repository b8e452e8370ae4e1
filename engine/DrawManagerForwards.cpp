// The draw manager's one-line forwards to the renderer: each answers E_FAIL
// without a renderer, and the handle forms also for a null handle or one
// whose device object is not made.

#include "engine/DrawManager.h"

#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"

namespace
{
// The object a handle gives out carries a reference for the forward.
template <class T>
struct SHeld
{
    // Takes over the reference the getter handed out, without an AddRef of its own, so the
    // destructor's one Release balances it. Null is accepted and means there is nothing to
    // release.
    explicit SHeld(T* object) : m_Object(object) {}
    ~SHeld()
    {
        if (m_Object != nullptr) {
            m_Object->Release();
        }
    }
    // A copy would release the same reference a second time, so copying is ruled out.
    SHeld(const SHeld&) = delete;
    SHeld& operator=(const SHeld&) = delete;
    T* m_Object;
};
} // namespace

HRESULT CDrawManager::SetPrimitiveTopology(uint32_t topology)
{
    return m_Renderer != nullptr ? m_Renderer->SetPrimitiveTopology(topology) : E_FAIL;
}

// The handle forwards share this pattern: both pointers are tested before the handle is asked for
// its object, and the holder lives until the return value is computed, so its reference covers the
// renderer's whole call.
HRESULT CDrawManager::SetInputLayout(CInputLayoutWrapper* layout)
{
    if (m_Renderer == nullptr || layout == nullptr) {
        return E_FAIL;
    }
    SHeld<IGFXInputLayout> held(layout->GetLayout());
    return held.m_Object != nullptr ? m_Renderer->SetInputLayout(held.m_Object) : E_FAIL;
}

HRESULT CDrawManager::SetVertexBuffer(uint32_t stream, CVertexBufferWrapper* buffer, uint32_t offset,
                                      uint32_t stride)
{
    if (m_Renderer == nullptr || buffer == nullptr) {
        return E_FAIL;
    }
    SHeld<IGFXBuffer> held(buffer->GetBuffer());
    // Stream, offset and stride reach the renderer as given; no range is checked here.
    return held.m_Object != nullptr ? m_Renderer->SetVertexBuffer(stream, held.m_Object, offset, stride) : E_FAIL;
}

HRESULT CDrawManager::SetIndexBuffer(CIndexBufferWrapper* buffer)
{
    if (m_Renderer == nullptr || buffer == nullptr) {
        return E_FAIL;
    }
    SHeld<IGFXBuffer> held(buffer->GetBuffer());
    return held.m_Object != nullptr ? m_Renderer->SetIndexBuffer(held.m_Object) : E_FAIL;
}

HRESULT CDrawManager::Draw(uint32_t vertexCount, uint32_t firstVertex)
{
    return m_Renderer != nullptr ? m_Renderer->Draw(vertexCount, firstVertex) : E_FAIL;
}

HRESULT CDrawManager::DrawIndexed(int32_t baseVertexIndex, uint32_t firstIndex, uint32_t vertexCount,
                                  uint32_t primitiveCount)
{
    return m_Renderer != nullptr ? m_Renderer->DrawIndexed(baseVertexIndex, firstIndex, vertexCount, primitiveCount)
                                 : E_FAIL;
}

// Unlike the handles above, the mesh is passed on untested and without a reference taken here, so
// the caller must keep it alive through the call.
HRESULT CDrawManager::DrawMeshSubset(IGFXMesh* mesh, uint32_t subset)
{
    return m_Renderer != nullptr ? m_Renderer->DrawMeshSubset(mesh, subset) : E_FAIL;
}

// Reads the pair of stage 0 values that SetStageColorOperation writes, so a caller can save them
// and put them back later.
HRESULT CDrawManager::GetStageColorOperation(uint32_t* operation, uint32_t* argument1)
{
    if (m_Renderer == nullptr || operation == nullptr || argument1 == nullptr) {
        return E_FAIL;
    }
    // Read into locals first, so on failure neither output is touched and the caller never gets
    // one new value beside an old one.
    uint32_t readOperation = 0;
    uint32_t readArgument = 0;
    HRESULT hr = m_Renderer->GetTextureStageState(0, GFXTSS_COLOROP, &readOperation);
    // The second read is skipped once the first fails, and hr then carries the failing call's own
    // code.
    if (SUCCEEDED(hr)) {
        hr = m_Renderer->GetTextureStageState(0, GFXTSS_COLORARG1, &readArgument);
    }
    if (FAILED(hr)) {
        return hr;
    }
    *operation = readOperation;
    *argument1 = readArgument;
    return S_OK;
}

HRESULT CDrawManager::SetStageColorOperation(uint32_t operation, uint32_t argument1)
{
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    // The argument is not tried when the operation fails. When just the argument fails, the
    // operation set here stays set.
    const HRESULT hr = m_Renderer->SetTextureStageState(0, GFXTSS_COLOROP, operation);
    return FAILED(hr) ? hr : m_Renderer->SetTextureStageState(0, GFXTSS_COLORARG1, argument1);
}

// Touches stage 0 alone; textures bound to other stages stay bound.
HRESULT CDrawManager::UnbindStageTexture()
{
    return m_Renderer != nullptr ? m_Renderer->SetTexture(0, nullptr) : E_FAIL;
}

HRESULT CDrawManager::SetStreamSourceFrequency(uint32_t stream, uint32_t value)
{
    return m_Renderer != nullptr ? m_Renderer->SetStreamSourceFrequency(stream, value) : E_FAIL;
}

HRESULT CDrawManager::GetStreamSourceFrequency(uint32_t stream, uint32_t* value)
{
    return m_Renderer != nullptr ? m_Renderer->GetStreamSourceFrequency(stream, value) : E_FAIL;
}

HRESULT CDrawManager::SetRenderTarget(uint32_t index, IGFXSurface* surface)
{
    return m_Renderer != nullptr ? m_Renderer->SetRenderTarget(index, surface) : E_FAIL;
}

HRESULT CDrawManager::SetDepthStencilSurface(IGFXSurface* surface)
{
    return m_Renderer != nullptr ? m_Renderer->SetDepthStencilSurface(surface) : E_FAIL;
}

HRESULT CDrawManager::FilterTexture(CTextureWrapper* texture, uint32_t sourceLevel, uint32_t filter)
{
    if (m_Renderer == nullptr || texture == nullptr) {
        return E_FAIL;
    }
    SHeld<IGFXTexture> held(texture->GetTexture());
    return held.m_Object != nullptr ? m_Renderer->FilterTexture(held.m_Object, sourceLevel, filter) : E_FAIL;
}

int CDrawManager::GetMaxMultisampleCount() const
{
    if (m_Renderer == nullptr) {
        return 0;
    }
    // The renderer's "not chosen" answer is no count at all.
    const uint32_t samples = m_Renderer->GetMaxMultisampleType();
    // Compared while still unsigned: 16 gives 16, but 0xFFFFFFFF fails the test and gives 0, where
    // casting first would have made it -1 and let it through.
    return samples <= 16 ? int(samples) : 0;
}

// Without a renderer neither output is written, so the result must be checked before they are
// used.
HRESULT CDrawManager::CreateTextMesh(const char* fontName, const char* text, float deviation, float extrusion,
                                     IGFXMesh** mesh, IGFXMeshBuffer** adjacency)
{
    return m_Renderer != nullptr ? m_Renderer->CreateTextMesh(fontName, text, deviation, extrusion, mesh, adjacency)
                                 : E_FAIL;
}

// Null without a renderer, so callers must test the pointer before use.
IRendererSettings* CDrawManager::GetRendererSettings() const
{
    return m_Renderer != nullptr ? m_Renderer->GetSettings() : nullptr;
}
