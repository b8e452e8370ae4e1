/*
 * Draws vertices in their own colours with no texture, in three steps: get a named buffer, fill it
 * through a draw task, draw it on the graphics thread. The steps share the buffer's used count: an
 * upload sets it, and DrawUntexturedVertices works out from it how many primitives to draw.
 * Emptying a buffer goes through the same task queue, so it keeps its place among the uploads. The
 * draw changes render states and the colour stage only for its own duration.
 */
#include "engine/UntexturedDrawing.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXTextureStages.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/TextureTileVertex.h"
#include "engine/UpdateVertexBufferTask.h"

#include <algorithm>

namespace
{
// Pushes a render state for one draw and pops it when the scope ends, when
// the push took.
class CPushedRenderState
{
public:
    CPushedRenderState(CRenderStateManager* states, uint32_t state, uint32_t value)
        : m_States(states), m_State(state)
    {
        // The success is remembered because popping after a failed push would take off a value
        // that somebody else had pushed.
        m_Pushed = m_States != nullptr && SUCCEEDED(m_States->PushRenderState(state, value));
    }
    ~CPushedRenderState()
    {
        if (m_Pushed) {
            m_States->PopRenderState(m_State);
        }
    }
    // A copy would pop the same push a second time.
    CPushedRenderState(const CPushedRenderState&) = delete;
    CPushedRenderState& operator=(const CPushedRenderState&) = delete;

private:
    CRenderStateManager* m_States;
    uint32_t m_State;
    bool m_Pushed = false;
};

bool IsUntexturedLayoutReady(CInputLayoutWrapper* layout)
{
    return layout != nullptr && layout->IsLoaded();
}

// Empties a buffer on the drawing side, queued behind the uploads before it:
// set at once, its count of 0 would be overwritten by an upload still
// waiting, and old vertices would be drawn again.
class CUntexturedEmptyBufferTask : public CDrawManagerTask
{
public:
    explicit CUntexturedEmptyBufferTask(CVertexBufferWrapper* buffer) : m_Buffer(buffer) {}

    const char* GetTaskName() const override { return "UntexturedEmptyBufferTask"; }
    bool PerformTask() override
    {
        // The old vertices stay in the buffer; a used count of 0 makes zero primitives, and
        // DrawUntexturedVertices then returns before drawing.
        m_Buffer->SetUsedCount(0);
        return true;
    }

private:
    // Holds the buffer until the task has run, even if the control lets go of it in the meantime.
    SmartPtr<CVertexBufferWrapper> m_Buffer;
};
} // namespace

uint32_t UntexturedBufferBytes(uint32_t vertexCapacity)
{
    return vertexCapacity * TEXTURE_TILE_VERTEX_BYTES;
}

CVertexBufferWrapper* GetUntexturedVertexBuffer(const std::string& name, uint32_t vertexCapacity)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr || name.empty() || vertexCapacity == 0) {
        return nullptr;
    }
    // Static (managed) buffers: they are rewritten only when the control
    // changes, and they survive a lost device with their contents.
    return resources->GetVertexBuffer(name.c_str(), UntexturedBufferBytes(vertexCapacity), 0, 0, true, true);
}

void UploadUntexturedVertices(CVertexBufferWrapper* buffer, const std::vector<TextureTileVertex>& vertices)
{
    CDrawManager* drawManager = GetDrawManager();
    if (buffer == nullptr || drawManager == nullptr) {
        return;
    }
    uint32_t count = uint32_t(vertices.size());
    // The room comes from the buffer's real size, since a lookup by name can return one smaller
    // than was asked for. The division rounds down to whole vertices: 1,000 bytes at 40 each hold
    // 25, so 30 given vertices are cut to 25.
    const uint32_t room = buffer->GetSize() / TEXTURE_TILE_VERTEX_BYTES;
    if (count > room) {
        EchoDebugMessage("WARNING: %s holds %u vertices, %u given: the rest are not drawn",
                         buffer->GetName().c_str(), unsigned(room), unsigned(count));
        count = room;
    }
    if (count == 0) {
        SmartPtr<CUntexturedEmptyBufferTask> empty(new CUntexturedEmptyBufferTask(buffer));
        drawManager->AddTask(empty.Get());
        return;
    }
    // No release function: the task copies the vertices, so the caller may
    // change them at once.
    SmartPtr<CUpdateVertexBufferTask> upload(new CUpdateVertexBufferTask(
        vertices.data(), count * TEXTURE_TILE_VERTEX_BYTES, nullptr, count, buffer, 0, 0));
    // The upload is tried at once, and only a result of 0, meaning it was not carried out here,
    // sends it to the queue.
    if (upload->CompleteIfReady() == 0) {
        drawManager->AddTask(upload.Get());
    }
}

uint32_t UntexturedPrimitiveCount(uint32_t topology, uint32_t vertexCount)
{
    // Seven vertices make 3 lines as a list and 6 as a strip, 2 triangles as a list and 5 as a
    // strip or fan; leftover vertices of a list are ignored. The strip and fan cases test the
    // count first because 0 - 1 would wrap to a huge unsigned number.
    switch (topology) {
    case GFXTOPOLOGY_POINTLIST:
        return vertexCount;
    case GFXTOPOLOGY_LINELIST:
        return vertexCount / 2;
    case GFXTOPOLOGY_LINESTRIP:
        return vertexCount >= 2 ? vertexCount - 1 : 0;
    case GFXTOPOLOGY_TRIANGLELIST:
        return vertexCount / 3;
    case GFXTOPOLOGY_TRIANGLESTRIP:
    case GFXTOPOLOGY_TRIANGLEFAN:
        return vertexCount >= 3 ? vertexCount - 2 : 0;
    // An unknown topology counts as no primitives, so the draw is skipped with S_OK and not
    // reported as an error.
    default:
        return 0;
    }
}

HRESULT DrawUntexturedVertices(CVertexBufferWrapper* buffer, uint32_t topology, bool in3D)
{
    GFX_THREAD_ONLY();
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || buffer == nullptr || !buffer->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IRenderer> renderer;
    // Attach takes over the reference that the getter returns, so it is given back on every path
    // out. The renderer is needed here only as proof that there is one.
    renderer.Attach(drawManager->GetRenderer());
    if (!renderer) {
        return E_FAIL;
    }
    SmartPtr<CInputLayoutWrapper> layout;
    layout.Attach(GetTextureTileInputLayout());
    const uint32_t primitives = UntexturedPrimitiveCount(topology, buffer->GetUsedCount());
    if (!IsUntexturedLayoutReady(layout.Get()) || primitives == 0) {
        return S_OK;
    }

    CRenderStateManager* states = GetRenderStateManager();
    // Both guards need names: an unnamed temporary would pop its state at the end of its own line,
    // before the draw. They pop when the function returns, lighting first, after the colour stage
    // has been put back.
    const CPushedRenderState depthWrite(states, GFXRS_ZWRITEENABLE, 0);
    const CPushedRenderState lighting(states, GFXRS_LIGHTING, 0);
    uint32_t savedOperation = GFXTOP_MODULATE;
    uint32_t savedArgument = GFXTA_TEXTURE;
    const bool saved = SUCCEEDED(drawManager->GetStageColorOperation(&savedOperation, &savedArgument));
    // Selecting the first argument, with the diffuse colour as that argument, passes the vertex
    // colour through unchanged; a modulate would mix in a second input.
    drawManager->SetStageColorOperation(GFXTOP_SELECTARG1, GFXTA_DIFFUSE);
    drawManager->UnbindStageTexture();

    drawManager->SetPrimitiveTopology(topology);
    drawManager->SetInputLayout(layout.Get());
    drawManager->SetVertexBuffer(0, buffer, 0, TEXTURE_TILE_VERTEX_BYTES);
    // The result is kept, not returned directly, so that the colour stage is put back after a
    // failed draw too.
    const HRESULT hr = in3D ? drawManager->DrawScreenSpace3D(primitives, 0, nullptr, nullptr)
                            : drawManager->DrawScreenSpace(primitives, 0, nullptr, nullptr, false);
    // If the old operation could not be read, the two variables hold only their starting values,
    // and these are not written to the stage.
    if (saved) {
        drawManager->SetStageColorOperation(savedOperation, savedArgument);
    }
    return hr;
}
