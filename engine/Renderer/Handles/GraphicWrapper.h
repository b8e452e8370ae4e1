#pragma once

#include "engine/Core/CoreRefCount.h"
#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <string>

// The base of the named handles through which the engine holds its device
// resources (buffers, textures, surfaces, sprites, text meshes, input
// layouts). A handle keeps the resource's engine object, the parameters it
// was made with and a loaded flag, so that across a device loss it can drop
// a default-pool resource and have the draw manager make it again without
// its users noticing.
//
// Every live handle is listed, so the draw manager can take them all through
// a loss (OnDeviceLostAll, OnDeviceResetAll). A handle the resource cache
// holds is made again by the cache's restore, in the restore task after
// the reset, not by OnDeviceResetAll.
//
// Threads: a handle is made on any thread (a deferred request), reset and
// used on the graphics thread. The list takes a lock of its own.
class CGraphicWrapper : public CCoreRefCount
{
public:
    CGraphicWrapper();
    ~CGraphicWrapper() override;
    CGraphicWrapper(const CGraphicWrapper&) = delete;
    CGraphicWrapper& operator=(const CGraphicWrapper&) = delete;

    // Forgets the creation parameters and the loaded flag.
    virtual void ResetDescription();
    // Drops the resource and the names; the loaded flag is left to
    // ReleaseResource. The handle can be named and loaded again.
    virtual void Unload();
    // After a reset: makes again what OnDeviceLost dropped. The creation's
    // result; S_OK when there was nothing to make.
    virtual HRESULT OnDeviceReset();
    // Before a reset: drops what lives in the device's default pool. Never fails.
    virtual HRESULT OnDeviceLost();
    virtual void ReleaseResource();
    // S_OK, or the creation's failure with the handle left unloaded, so the
    // next call tries again.
    virtual HRESULT CreateResource();

    // Unloads first. A non-empty name also gives the file title (the last
    // part without extension) and the folder (drive and directory, no
    // trailing separator).
    void SetName(const std::string& name, const std::string& extraText = std::string());
    const std::string& GetName() const { return m_Name; }
    const std::string& GetFileTitle() const { return m_FileTitle; }
    const std::string& GetExtraText() const { return m_ExtraText; }
    const std::string& GetFolder() const { return m_Folder; }

    bool IsLoaded() const { return m_Loaded; }
    void SetLoaded(bool loaded) { m_Loaded = loaded; }
    // While nonzero the resource cache never drops the handle as unused
    // (pack textures, pixel-hit images).
    void SetKeep(uintptr_t keep) { m_Keep = keep; }
    uintptr_t GetKeep() const { return m_Keep; }
    // Bytes charged to the handle in the cache's memory report; Unload clears it.
    void SetMemorySize(uint32_t bytes) { m_MemorySize = bytes; }
    uint32_t GetMemorySize() const { return m_MemorySize; }
    // Meaning set by the handle's users; borrowed.
    void SetOwnerData(void* data) { m_OwnerData = data; }
    void* GetOwnerData() const { return m_OwnerData; }

    // Set by the resource cache for the handles it stores.
    void SetRestoredByCache(bool restored) { m_RestoredByCache = restored; }
    bool IsRestoredByCache() const { return m_RestoredByCache; }

    // OnDeviceLost on every live handle, in the order they were made.
    static void OnDeviceLostAll();
    // OnDeviceReset on every live handle the cache does not restore; the
    // first failure, after all were tried.
    static HRESULT OnDeviceResetAll();
    static size_t GetLiveCount();

private:
    std::string m_Name;
    std::string m_FileTitle;
    std::string m_ExtraText;
    std::string m_Folder;
    // Atomic: the graphics thread loads what other threads ask whether loaded.
    std::atomic<bool> m_Loaded{false};
    bool m_RestoredByCache = false;
    uintptr_t m_Keep = 0;
    uint32_t m_MemorySize = 0;
    void* m_OwnerData = nullptr;
};
