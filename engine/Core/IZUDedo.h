#pragma once

#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>

// Interface ids answered by the layout packs and their manager: each object
// answers both with itself.
constexpr int32_t ZUDEDO_INTERFACE_ID = 58;
constexpr int32_t PACK_MANAGER_INTERFACE_ID = 123;

// A ".zudedo" layout pack: a ZIP archive of screen layouts whose entries are
// read once and then served from a cache. Reference-counted; the pointers it
// answers stay valid as long as the pack lives.
class IZUDedo
{
public:
    // With ZUDEDO_INTERFACE_ID or PACK_MANAGER_INTERFACE_ID: *out is the
    // pack, with a reference added for the caller, and 1. Otherwise *out is
    // null and 0.
    virtual int QueryInterface(int32_t id, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
    virtual void SetDebugName(const char* name) = 0;

    // The size of the entry (read into the cache on first use); 0 when absent.
    virtual size_t GetEntrySize(const char* name) = 0;
    // The entry's bytes, exactly its size, no terminator; entry names match
    // without regard to ASCII letter case. Null when the pack is not open or
    // the entry is absent or empty.
    virtual const uint8_t* GetEntryData(const char* name) = 0;
    // S_OK with the first or next entry current; E_FAIL at the end, on an
    // error, or when the pack is not open.
    virtual HRESULT FirstEntry() = 0;
    virtual const char* GetCurrentEntryName() const = 0;
    virtual HRESULT NextEntry() = 0;
    // The current entry's bytes and size (through size, when not null); null
    // and 0 for an empty or unreadable entry.
    virtual const uint8_t* ReadCurrentEntry(size_t* size) = 0;

protected:
    // Deleted through Release, never by its holders.
    virtual ~IZUDedo() = default;
};
