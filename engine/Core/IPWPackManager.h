#pragma once

#include "engine/Core/IZUDedo.h"

#include <cstdint>

// Keeps every open layout pack by file name, so that each pack is opened
// once however many layouts read from it. Reference-counted.
class IPWPackManager
{
public:
    // With ZUDEDO_INTERFACE_ID or PACK_MANAGER_INTERFACE_ID: *out is the
    // manager, with a reference added for the caller, and 1. Otherwise *out
    // is null and 0.
    virtual int QueryInterface(int32_t id, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
    virtual void SetDebugName(const char* name) = 0;

    // Opens the pack and keeps it under its file name. 1 when it was opened;
    // 0 when it cannot be opened or the name is already kept.
    virtual int LoadPack(const char* fileName) = 0;
    // Drops the pack kept under the name. 1 when it was there.
    virtual int UnloadPack(const char* fileName) = 0;
    // The pack kept under the exact file name, with a reference added for the
    // caller to release; with loadIfMissing a pack not yet kept is loaded
    // first. Null for a null name or a pack that is not there.
    virtual IZUDedo* GetPack(const char* fileName, int loadIfMissing) = 0;

protected:
    virtual ~IPWPackManager() = default;
};
