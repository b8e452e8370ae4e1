/*
 * Performs two draw tasks: one restores resources and then scene nodes, the other copies its own
 * bytes into a vertex buffer. The fill task returns false while the buffer cannot be filled, which
 * asks for another try.
 */
#include "tools/drawcheck/DrawCheckTasks.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"

#include <algorithm>
#include <cstring>

bool CRestoreResourcesTask::PerformTask()
{
    RestoreResources();
    RestoreSceneNodes();
    DebugMessage("RestoreResourcesTask: the device's resources are back");
    return true;
}

// The bytes are copied, so the caller's memory may go once the constructor returns.
CFillVertexBufferTask::CFillVertexBufferTask(CVertexBufferWrapper* buffer, const void* bytes, uint32_t length,
                                             uint32_t elementCount)
    : m_Buffer(buffer), m_Bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length),
      m_ElementCount(elementCount)
{
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
}

CFillVertexBufferTask::~CFillVertexBufferTask()
{
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
}

bool CFillVertexBufferTask::PerformTask()
{
    // Nothing to fill counts as done; false would have the task tried again for nothing.
    if (m_Buffer == nullptr || m_Bytes.empty()) {
        return true;
    }
    IGFXBuffer* buffer = m_Buffer->GetBuffer();
    if (buffer == nullptr) {
        // The reload task queued with the request has not made it yet.
        return false;
    }
    void* data = nullptr;
    const bool filled = SUCCEEDED(buffer->Map(GFXLOCK_WRITE, &data)) && data != nullptr;
    if (filled) {
        // The smaller size bounds the copy, so it never runs past the buffer's end.
        std::memcpy(data, m_Bytes.data(), std::min<size_t>(m_Bytes.size(), buffer->GetSize()));
        buffer->Unmap();
        m_Buffer->SetUsedCount(m_ElementCount);
    }
    // Gives back GetBuffer's reference, whether or not the mapping worked.
    buffer->Release();
    return filled;
}
