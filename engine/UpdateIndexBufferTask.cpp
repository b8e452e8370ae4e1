/*
 * Hands index bytes to UploadToBuffer from one of three sources: the caller's own bytes, a private
 * copy of them, or a generated run of ascending indices. Whichever constructor ran, m_Bytes and
 * m_Length describe the source, so PerformTask treats them alike. Its result decides whether the
 * task is run again, so the bytes and the buffer reference are held until the destructor.
 */
#include "engine/UpdateIndexBufferTask.h"

#include "engine/BufferUpload.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"

#include <algorithm>
#include <cstring>

CUpdateIndexBufferTask::CUpdateIndexBufferTask(const void* indices, uint32_t length,
                                               ReleaseBytesFunction releaseBytes, uint32_t indexCount,
                                               CIndexBufferWrapper* buffer, uint32_t lockOffset,
                                               uint32_t lockFlags)
    : m_Bytes(indices), m_Length(length), m_ReleaseBytes(releaseBytes), m_IndexCount(indexCount),
      m_Buffer(buffer), m_LockOffset(lockOffset), m_LockFlags(lockFlags)
{
    if (m_ReleaseBytes == nullptr) {
        m_Bytes = nullptr;
        m_Length = 0;
        if (indices != nullptr && indexCount > 0) {
            // Length 12 for 6 indices gives 2 bytes each, and length 24 gives 4. Every other
            // quotient also takes 4, so the copy's size follows from the count, not from length.
            m_IndexSize = length / indexCount == 2 ? 2 : 4;
            m_Copy.assign(size_t(indexCount) * m_IndexSize, 0);
            // A short length leaves zeros rather than reading past its end.
            std::memcpy(m_Copy.data(), indices, std::min<size_t>(length, m_Copy.size()));
            // m_Bytes points into m_Copy, so m_Copy must not be resized after this.
            m_Bytes = m_Copy.data();
            m_Length = uint32_t(m_Copy.size());
        }
    }
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
}

CUpdateIndexBufferTask::CUpdateIndexBufferTask(CIndexBufferWrapper* buffer, uint32_t indexCount, bool use32Bit,
                                               uint32_t lockOffset)
    : m_IndexCount(indexCount), m_IndexSize(use32Bit ? 4 : 2), m_Buffer(buffer), m_LockOffset(lockOffset)
{
    m_Copy.resize(size_t(indexCount) * m_IndexSize);
    for (uint32_t index = 0; index < indexCount; ++index) {
        if (use32Bit) {
            std::memcpy(&m_Copy[size_t(index) * 4], &index, 4);
        } else {
            // 16 bits hold indices up to 65535; index 65536 would be stored as 0.
            const uint16_t value = uint16_t(index);
            std::memcpy(&m_Copy[size_t(index) * 2], &value, 2);
        }
    }
    m_Bytes = m_Copy.empty() ? nullptr : m_Copy.data();
    m_Length = uint32_t(m_Copy.size());
    if (m_Buffer != nullptr) {
        m_Buffer->AddRef();
    }
}

CUpdateIndexBufferTask::~CUpdateIndexBufferTask()
{
    // The task's own copies have no release function and go with the vector.
    if (m_ReleaseBytes != nullptr && m_Bytes != nullptr) {
        m_ReleaseBytes(m_Bytes);
    }
    if (m_Buffer != nullptr) {
        m_Buffer->Release();
    }
}

bool CUpdateIndexBufferTask::PerformTask()
{
    // With nothing to copy a retry could change nothing, so the task counts as done.
    if (m_Buffer == nullptr || m_Bytes == nullptr || m_Length == 0) {
        return true;
    }
    const EBufferUpload upload =
        UploadToBuffer(*m_Buffer, m_Bytes, m_Length, m_LockOffset, m_LockFlags, m_IndexCount, GetTaskName());
    // Missing or busy: the next pass tries again. A copy that can never fit
    // is given up at once.
    return upload == EBufferUpload::Copied || upload == EBufferUpload::DoesNotFit;
}
