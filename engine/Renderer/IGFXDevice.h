#pragma once

#include "engine/Core/ICoreUnknown.h"

// The device object the renderer driver makes and owns; the renderer reaches
// the device inside through GFXIID_DEVICE9.
class IGFXDevice : public ICoreUnknown
{
public:
    // Never null.
    virtual const char* GetName() const = 0;
};
