#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

class CEffectBuffer;

// The device writes of an effect buffer, run on the device's thread (at once
// without a graphics thread). Each holds one reference on its buffer from
// construction to destruction and completes after one attempt.

// Copies the buffer's particle array into its data buffer.
class CEffectBufferAddParticlesTask : public CDrawManagerTask
{
public:
    explicit CEffectBufferAddParticlesTask(CEffectBuffer* buffer);
    const char* GetTaskName() const override { return "EffectBufferAddParticlesTask"; }
    int CompleteIfReady() override { return 0; }
    bool PerformTask() override;

private:
    SmartPtr<CEffectBuffer> m_Buffer;
};

// Writes the buffer's segments as vertices into its data buffer.
class CEffectBufferAddBeamsTask : public CDrawManagerTask
{
public:
    explicit CEffectBufferAddBeamsTask(CEffectBuffer* buffer);
    const char* GetTaskName() const override { return "EffectBufferAddBeamsTask"; }
    int CompleteIfReady() override { return 0; }
    bool PerformTask() override;

private:
    SmartPtr<CEffectBuffer> m_Buffer;
};

// Makes the buffer's own dynamic data buffer.
class CEffectBufferCreateDynamicBufferTask : public CDrawManagerTask
{
public:
    explicit CEffectBufferCreateDynamicBufferTask(CEffectBuffer* buffer);
    const char* GetTaskName() const override { return "EffectBufferCreateDynamicBufferTask"; }
    int CompleteIfReady() override { return 0; }
    bool PerformTask() override;

private:
    SmartPtr<CEffectBuffer> m_Buffer;
};
