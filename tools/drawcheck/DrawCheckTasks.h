#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <vector>

class CVertexBufferWrapper;

// What the game's restore task does once the device has been reset: the
// cached device objects and the live scene nodes make again what they let
// go of at the loss.
class CRestoreResourcesTask : public CDrawManagerTask
{
public:
    const char* GetTaskName() const override { return "RestoreResourcesTask"; }
    bool PerformTask() override;
};

// Copies vertices into a buffer once the buffer's deferred creation has
// made it; waits (retries) until then.
class CFillVertexBufferTask : public CDrawManagerTask
{
public:
    // The buffer gets one reference.
    CFillVertexBufferTask(CVertexBufferWrapper* buffer, const void* bytes, uint32_t length, uint32_t elementCount);
    ~CFillVertexBufferTask() override;

    const char* GetTaskName() const override { return "FillVertexBufferTask"; }
    bool PerformTask() override;

private:
    CVertexBufferWrapper* m_Buffer;   // one reference
    std::vector<uint8_t> m_Bytes;
    uint32_t m_ElementCount;
};
