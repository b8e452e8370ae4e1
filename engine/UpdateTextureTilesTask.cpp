/*
 * Applies a move, a colour and a texture clip to tile vertices that already exist. The setters
 * only record what is wanted and have no lock of their own, so they belong before the task is
 * queued. PerformTask then takes one of two paths, the mapped vertex buffer or the painter's
 * states, and both change their vertices through UpdateVertex.
 */
#include "engine/UpdateTextureTilesTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Handles/TexturePainterBuffer.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"

#include <algorithm>

CUpdateTextureTilesTask::CUpdateTextureTilesTask(CVertexBufferWrapper* vertexBuffer, const TextureStateTable* states,
                                                 std::recursive_mutex* lock)
    : m_VertexBuffer(vertexBuffer), m_States(states), m_Lock(lock)
{
    if (m_VertexBuffer != nullptr) {
        m_VertexBuffer->AddRef();
    }
}

CUpdateTextureTilesTask::~CUpdateTextureTilesTask()
{
    if (m_VertexBuffer != nullptr) {
        m_VertexBuffer->Release();
        m_VertexBuffer = nullptr;
    }
}

void CUpdateTextureTilesTask::SetTranslation(int32_t dx, int32_t dy)
{
    // A second call replaces the offset and does not add to it: (3, 0) and then (2, 0) moves by 2.
    m_TranslateRequest = true;
    m_Dx = dx;
    m_Dy = dy;
}

void CUpdateTextureTilesTask::SetColor(float r, float g, float b, float a)
{
    m_ColorRequest = true;
    m_Color = STileColor{r, g, b, a};
}

void CUpdateTextureTilesTask::SetClipRect(const float* rect)
{
    m_ClipRequest = true;
    m_HasClipRect = rect != nullptr;
    if (rect != nullptr) {
        std::copy(rect, rect + 4, m_ClipRect);
    }
}

// Applies the requests to one vertex. The offset is a parameter because the buffer path uses one
// for all its vertices, while the states path has one for each state.
void CUpdateTextureTilesTask::UpdateVertex(TextureTileVertex& vertex, int32_t dx, int32_t dy) const
{
    if (dx != 0 || dy != 0) {
        TranslateTileVertex(vertex, float(dx), float(dy));
    }
    if (m_ColorRequest) {
        SetTileVertexColor(vertex, m_Color.r, m_Color.g, m_Color.b, m_Color.a);
    }
    // With u limits 0.25 and 0.75, a u of 0.9 becomes 0.75. With limits 0.8 and 0.2 every u ends
    // at 0.2, because the maximum is applied last.
    if (m_ClipRequest && m_HasClipRect) {
        // Not std::clamp: a rectangle given inside out must not be undefined.
        vertex.u = std::min(std::max(vertex.u, m_ClipRect[0]), m_ClipRect[1]);
        vertex.v = std::min(std::max(vertex.v, m_ClipRect[2]), m_ClipRect[3]);
    }
}

bool CUpdateTextureTilesTask::UpdateBuffer()
{
    SmartPtr<IGFXBuffer> buffer;
    buffer.Attach(m_VertexBuffer->GetBuffer());
    void* data = nullptr;
    // Nothing has been changed yet when this gives up, so the retry cannot move a vertex twice.
    if (!buffer || FAILED(buffer->Map(GFXLOCK_READWRITE, &data)) || data == nullptr) {
        return false;
    }
    // Never past the buffer, whatever count its user recorded.
    const uint32_t count = std::min(m_VertexBuffer->GetUsedCount(), buffer->GetSize() / TEXTURE_TILE_VERTEX_BYTES);
    auto* vertices = static_cast<TextureTileVertex*>(data);
    const int32_t dx = m_TranslateRequest ? m_Dx : 0;
    const int32_t dy = m_TranslateRequest ? m_Dy : 0;
    for (uint32_t index = 0; index < count; ++index) {
        UpdateVertex(vertices[index], dx, dy);
    }
    buffer->Unmap();
    return true;
}

void CUpdateTextureTilesTask::UpdateStates()
{
    // Starts without a mutex and stays so when none was given; otherwise it holds the lock until
    // the whole table has been walked.
    std::unique_lock<std::recursive_mutex> hold;
    if (m_Lock != nullptr) {
        hold = std::unique_lock<std::recursive_mutex>(*m_Lock);
    }
    for (const auto& [number, state] : *m_States) {
        if (state == nullptr) {
            continue;
        }
        // m_Dx and m_Dy are not used on this path: the translate request only says that pending
        // offsets are to be applied.
        int32_t dx = 0;
        int32_t dy = 0;
        if (m_TranslateRequest) {
            // Each state moves by its own offset: states moved at different
            // times share one task.
            state->TakePendingOffset(&dx, &dy);
            // Cleared along with the reading, so that a later task walking the same table does not
            // apply this move again.
            state->SetPendingOffset(0, 0);
        }
        SmartPtr<CTexturePainterBuffer> painterBuffer;
        painterBuffer.Attach(state->GetPainterBuffer());
        if (!painterBuffer) {
            continue;
        }
        STextureTileStrip& strip = *painterBuffer->GetStrip();
        // The smaller of the recorded count and the real size: a count of 100 over 80 vertices
        // updates 80.
        const size_t count = std::min<size_t>(strip.vertexCount, strip.vertices.size());
        for (size_t index = 0; index < count; ++index) {
            UpdateVertex(strip.vertices[index], dx, dy);
        }
    }
}

bool CUpdateTextureTilesTask::PerformTask()
{
    GFX_THREAD_ONLY();
    if (!m_ColorRequest && !m_TranslateRequest && !m_ClipRequest) {
        return true;
    }
    // A loaded buffer with no vertices in use falls through to the states.
    if (m_VertexBuffer != nullptr && m_VertexBuffer->IsLoaded() && m_VertexBuffer->GetUsedCount() > 0) {
        return UpdateBuffer();
    }
    if (m_States == nullptr) {
        // A buffer still loading is waited for; with neither a buffer nor
        // states there is nothing that could ever be updated.
        return m_VertexBuffer == nullptr;
    }
    UpdateStates();
    return true;
}
