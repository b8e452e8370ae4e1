#pragma once

#include "engine/Core/ICoreUnknown.h"

#include <cstdint>

// A batch whose instances change rarely: its owner fills it once and sets it
// persistent, and from then on the frame's EndFrame and ClearInstances
// leave its instances and buffers alone, UpdateBuffers does nothing and new
// instances are refused, so it draws the same buffers every frame.
//
// The counting operations are the batch's own (one count per object).
class IPersistentSceneNodeBatch : public ICoreUnknown
{
public:
    virtual void SetPersistent(int32_t persistent) = 0;
    virtual int32_t IsPersistent() const = 0;
};
