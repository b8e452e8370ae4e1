/*
 * Carries vertex bytes to UploadToBuffer, either as a copy made at construction or as the caller's
 * memory, which is given back in the destructor. PerformTask makes a single attempt and reports
 * done whatever came of it.
 */
#include "engine/UpdateVertexBufferTask.h"

#include "engine/BufferUpload.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"

CUpdateVertexBufferTask::CUpdateVertexBufferTask(const void* bytes, uint32_t length, ReleaseBytesFunction releaseBytes,
                                                 uint32_t elementCount, CVertexBufferWrapper* buffer,
                                                 uint32_t lockOffset, uint32_t lockFlags)
    : m_Bytes(bytes), m_Length(length), m_ReleaseBytes(releaseBytes), m_ElementCount(elementCount),
      m_Buffer(buffer), m_LockOffset(lockOffset), m_LockFlags(lockFlags)
{
    if (m_ReleaseBytes == nullptr && bytes != nullptr && length > 0) {
        const auto* first = static_cast<const uint8_t*>(bytes);
        // After this copy the caller may free or reuse its bytes at once.
        m_Copy.assign(first, first + length);
        m_Bytes = m_Copy.data();
    }
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
}

CUpdateVertexBufferTask::~CUpdateVertexBufferTask()
{
    // Bytes given with a release function must stay valid until this call, even if the upload was
    // skipped.
    if (m_ReleaseBytes != nullptr && m_Bytes != nullptr) {
        m_ReleaseBytes(m_Bytes);
    }
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
}

bool CUpdateVertexBufferTask::PerformTask()
{
    if (m_Buffer != nullptr && m_Bytes != nullptr && m_Length > 0) {
        UploadToBuffer(*m_Buffer, m_Bytes, m_Length, m_LockOffset, m_LockFlags, m_ElementCount, GetTaskName());
    }
    return true;
}
