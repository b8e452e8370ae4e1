/*
 * Runs an effect buffer's queued device work, each task forwarding to one method of the buffer it
 * holds.
 */
#include "engine/EffectBufferTasks.h"

#include "engine/EffectBuffer.h"

CEffectBufferAddParticlesTask::CEffectBufferAddParticlesTask(CEffectBuffer* buffer) : m_Buffer(buffer) {}

bool CEffectBufferAddParticlesTask::PerformTask()
{
    if (m_Buffer) {
        // The answer, 1 without a data buffer, is dropped, as the pending flag is cleared either
        // way.
        m_Buffer->UploadParticles();
    }
    return true;
}

CEffectBufferAddBeamsTask::CEffectBufferAddBeamsTask(CEffectBuffer* buffer) : m_Buffer(buffer) {}

bool CEffectBufferAddBeamsTask::PerformTask()
{
    if (m_Buffer) {
        m_Buffer->UploadBeams();
    }
    return true;
}

CEffectBufferCreateDynamicBufferTask::CEffectBufferCreateDynamicBufferTask(CEffectBuffer* buffer) : m_Buffer(buffer)
{
}

bool CEffectBufferCreateDynamicBufferTask::PerformTask()
{
    if (m_Buffer) {
        m_Buffer->CreateDynamicBuffer();
    }
    return true;
}
