#pragma once

#include "platform/gfx/IGfxResources.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The resource objects both devices hand out. Each keeps its contents in
// memory (the CPU copy locks work on); the GL device adds its GL objects
// through the backend fields and the device's hooks, the null device keeps
// only the memory.
namespace platform
{
class CGfxDeviceCore;

// What the GL device keeps of a resource: GL object names, 0 when none.
struct SGfxBackendObject
{
    uint32_t name = 0;          // buffer, texture or renderbuffer
    uint32_t framebuffer = 0;   // a surface's own framebuffer, made on demand
    uint32_t target = 0;        // the GL texture target, 0 for buffers and renderbuffers
    bool renderbuffer = false;
    bool dirty = true;          // the memory copy is newer than the GL object
};

// The part every resource shares: reference count, pool, loss, priority and
// private data, and the link to the device that tracks it.
class CGfxResourceBase
{
public:
    CGfxResourceBase(CGfxDeviceCore* device, D3DRESOURCETYPE type, D3DPOOL pool, uint32_t usage,
                     D3DFORMAT format);
    virtual ~CGfxResourceBase();
    CGfxResourceBase(const CGfxResourceBase&) = delete;
    CGfxResourceBase& operator=(const CGfxResourceBase&) = delete;

    uint32_t AddReference();
    // Frees the object at 0 (through the device, which forgets it first).
    uint32_t ReleaseReference();
    uint32_t GetReferenceCount() const { return m_RefCount.load(); }

    D3DRESOURCETYPE GetResourceType() const { return m_Type; }
    D3DPOOL GetResourcePool() const { return m_Pool; }
    uint32_t GetUsage() const { return m_Usage; }
    D3DFORMAT GetFormat() const { return m_Format; }
    bool IsResourceLost() const { return m_Lost; }
    CGfxDeviceCore* GetDevice() const { return m_Device; }
    // The device's end or a loss: the GL part is gone (the device deleted
    // it); a default-pool object also loses its memory meaning.
    void MarkLost() { m_Lost = true; }
    void Orphan() { m_Device = nullptr; m_Lost = true; }

    uint32_t SetResourcePriority(uint32_t priority);
    uint32_t GetResourcePriority() const { return m_Priority; }
    HRESULT SetData(const SGfxGuid& key, const void* data, uint32_t size);
    HRESULT GetData(const SGfxGuid& key, void* data, uint32_t* size) const;
    HRESULT FreeData(const SGfxGuid& key);

    SGfxBackendObject& Backend() { return m_Backend; }
    // Sub-objects (the levels of a texture) have their own backend records.
    virtual void ForEachBackend(void (*visit)(SGfxBackendObject&, void*), void* context);

protected:
    // The end of a lock made with lockFlags: unless it was read-only or the
    // object is lost, the GL copy is stale and the device is told. True when
    // the device was told.
    bool FinishLock(uint32_t lockFlags, uint32_t face, uint32_t level);

    CGfxDeviceCore* m_Device;   // borrowed; null once the device is gone
    D3DRESOURCETYPE m_Type;
    D3DPOOL m_Pool;
    uint32_t m_Usage;
    D3DFORMAT m_Format;
    bool m_Lost = false;
    uint32_t m_Priority = 0;
    std::atomic<uint32_t> m_RefCount{1};
    std::map<std::array<uint8_t, 16>, std::vector<uint8_t>> m_PrivateData;
    SGfxBackendObject m_Backend;
};

// The resource interfaces' common members, forwarded to the base.
#define GFX_RESOURCE_MEMBERS                                                                                   \
    uint32_t AddRef() override { return AddReference(); }                                                      \
    uint32_t Release() override { return ReleaseReference(); }                                                 \
    D3DRESOURCETYPE GetType() const override { return GetResourceType(); }                                    \
    D3DPOOL GetPool() const override { return GetResourcePool(); }                                             \
    bool IsLost() const override { return IsResourceLost(); }                                                  \
    uint32_t SetPriority(uint32_t priority) override { return SetResourcePriority(priority); }                 \
    uint32_t GetPriority() const override { return GetResourcePriority(); }                                    \
    void PreLoad() override {}                                                                                 \
    HRESULT SetPrivateData(const SGfxGuid& key, const void* data, uint32_t size, uint32_t) override            \
    {                                                                                                          \
        return SetData(key, data, size);                                                                       \
    }                                                                                                          \
    HRESULT GetPrivateData(const SGfxGuid& key, void* data, uint32_t* size) const override                     \
    {                                                                                                          \
        return GetData(key, data, size);                                                                       \
    }                                                                                                          \
    HRESULT FreePrivateData(const SGfxGuid& key) override { return FreeData(key); }

// The buffer interfaces' lock members, forwarded to CGfxBuffer.
#define GFX_BUFFER_MEMBERS                                                                                     \
    GFX_RESOURCE_MEMBERS                                                                                       \
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags) override                         \
    {                                                                                                          \
        return LockBytes(offset, size, data, flags);                                                           \
    }                                                                                                          \
    HRESULT Unlock() override { return UnlockBytes(); }

// A vertex or an index buffer: bytes in memory, one lock at a time.
class CGfxBuffer : public CGfxResourceBase
{
public:
    CGfxBuffer(CGfxDeviceCore* device, D3DRESOURCETYPE type, uint32_t length, uint32_t usage, D3DFORMAT format,
               uint32_t fvf, D3DPOOL pool);

    HRESULT LockBytes(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    HRESULT UnlockBytes();
    std::vector<uint8_t>& Bytes() { return m_Bytes; }
    uint32_t GetLength() const { return uint32_t(m_Bytes.size()); }
    uint32_t GetFVFCode() const { return m_FVF; }
    bool IsLocked() const { return m_Locked; }
    // The bytes the last lock covered: what its Unlock uploads.
    uint32_t GetLastLockOffset() const { return m_LockOffset; }
    uint32_t GetLastLockSize() const { return m_LockSize; }

private:
    std::vector<uint8_t> m_Bytes;
    uint32_t m_FVF;
    bool m_Locked = false;
    uint32_t m_LockFlags = 0;
    uint32_t m_LockOffset = 0;
    uint32_t m_LockSize = 0;
};

class CGfxVertexBuffer final : public IGfxVertexBuffer, public CGfxBuffer
{
public:
    CGfxVertexBuffer(CGfxDeviceCore* device, uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool);
    GFX_BUFFER_MEMBERS
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) const override;
};

class CGfxIndexBuffer final : public IGfxIndexBuffer, public CGfxBuffer
{
public:
    CGfxIndexBuffer(CGfxDeviceCore* device, uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    GFX_BUFFER_MEMBERS
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) const override;
    uint32_t GetIndexSize() const { return m_Format == D3DFMT_INDEX32 ? 4 : 2; }
};

// One image in memory: a level of a texture or face, a volume slice set, or
// a standalone surface. Rows top first, pitch from GetFormatPitch.
struct SGfxImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t pitch = 0;        // bytes a row (of blocks)
    uint32_t slicePitch = 0;   // bytes a depth slice
    std::vector<uint8_t> bytes;
    bool locked = false;
    uint32_t lockFlags = 0;
    SGfxBackendObject backend;   // for standalone surfaces and render-target levels
};

class CGfxTextureBase;

// A surface: standalone (render target, depth-stencil, offscreen plain, the
// back buffer) or a level of a texture, whose count it then shares.
class CGfxSurface final : public IGfxSurface, public CGfxResourceBase
{
public:
    // Standalone.
    CGfxSurface(CGfxDeviceCore* device, uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage,
                D3DPOOL pool, D3DMULTISAMPLE_TYPE samples, uint32_t quality, bool lockable);
    // A level of a 2D texture or a cube face; borrows the image.
    CGfxSurface(CGfxTextureBase* container, uint32_t face, uint32_t level);

    uint32_t AddRef() override;
    uint32_t Release() override;
    D3DRESOURCETYPE GetType() const override { return D3DRTYPE_SURFACE; }
    D3DPOOL GetPool() const override { return GetResourcePool(); }
    bool IsLost() const override;
    uint32_t SetPriority(uint32_t priority) override { return SetResourcePriority(priority); }
    uint32_t GetPriority() const override { return GetResourcePriority(); }
    void PreLoad() override {}
    HRESULT SetPrivateData(const SGfxGuid& key, const void* data, uint32_t size, uint32_t) override
    {
        return SetData(key, data, size);
    }
    HRESULT GetPrivateData(const SGfxGuid& key, void* data, uint32_t* size) const override
    {
        return GetData(key, data, size);
    }
    HRESULT FreePrivateData(const SGfxGuid& key) override { return FreeData(key); }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) const override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect() override;

    SGfxImage& Image();
    const SGfxImage& Image() const;
    CGfxTextureBase* GetContainer() const { return m_Container; }
    uint32_t GetFace() const { return m_Face; }
    uint32_t GetLevel() const { return m_Level; }
    D3DMULTISAMPLE_TYPE GetSamples() const { return m_Samples; }
    bool IsLockable() const { return m_Lockable; }
    // The device's own back buffer and depth surface: Reset checks that no
    // one else holds them.
    void SetImplicit(bool implicit) { m_Implicit = implicit; }
    bool IsImplicit() const { return m_Implicit; }
    void ForEachBackend(void (*visit)(SGfxBackendObject&, void*), void* context) override;

private:
    CGfxTextureBase* m_Container = nullptr;   // null for standalone surfaces
    uint32_t m_Face = 0;
    uint32_t m_Level = 0;
    D3DMULTISAMPLE_TYPE m_Samples = D3DMULTISAMPLE_NONE;
    uint32_t m_Quality = 0;
    bool m_Lockable = true;
    bool m_Implicit = false;
    SGfxImage m_Image;   // standalone only
};

// A volume level; shares its texture's count.
class CGfxVolume final : public IGfxVolume
{
public:
    CGfxVolume(CGfxTextureBase* container, uint32_t level);
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetDesc(D3DVOLUME_DESC* desc) const override;
    HRESULT LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) override;
    HRESULT UnlockBox() override;

private:
    CGfxTextureBase* m_Container;
    uint32_t m_Level;
};

// Levels (and faces) in memory for the three texture kinds.
class CGfxTextureBase : public CGfxResourceBase
{
public:
    CGfxTextureBase(CGfxDeviceCore* device, D3DRESOURCETYPE type, uint32_t width, uint32_t height, uint32_t depth,
                    uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    ~CGfxTextureBase() override;

    uint32_t GetLevels() const { return m_LevelCount; }
    uint32_t GetFaceCount() const { return m_FaceCount; }
    SGfxImage& GetImage(uint32_t face, uint32_t level) { return m_Images[face * m_LevelCount + level]; }
    const SGfxImage& GetImage(uint32_t face, uint32_t level) const { return m_Images[face * m_LevelCount + level]; }
    bool HasLevel(uint32_t face, uint32_t level) const { return face < m_FaceCount && level < m_LevelCount; }
    uint32_t GetBaseWidth() const { return m_Images[0].width; }
    uint32_t GetBaseHeight() const { return m_Images[0].height; }
    uint32_t GetBaseDepth() const { return m_Images[0].depth; }

    // Into the interfaces' lock records; D3DERR_INVALIDCALL for a null one.
    HRESULT LockLevelRect(uint32_t face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags);
    HRESULT LockLevelBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags);
    HRESULT UnlockLevel(uint32_t face, uint32_t level);
    HRESULT FillSurfaceDesc(uint32_t level, D3DSURFACE_DESC* desc) const;
    // The surface object of a level, made once and kept (without a count of
    // its own); the caller adds the reference it hands out.
    CGfxSurface* GetLevelSurface(uint32_t face, uint32_t level);
    CGfxVolume* GetLevelVolume(uint32_t level);

    uint32_t SetLevelOfDetail(uint32_t lod);
    uint32_t GetLevelOfDetail() const { return m_LOD; }
    HRESULT SetAutoGenFilter(D3DTEXTUREFILTERTYPE filter);
    D3DTEXTUREFILTERTYPE GetAutoGenFilter() const { return m_AutoGenFilter; }
    // Box-filters every level below the first from the one above, in memory
    // (formats of 4-byte and 1-byte texels; others keep their levels).
    void BuildMipLevelsInMemory();
    void ForEachBackend(void (*visit)(SGfxBackendObject&, void*), void* context) override;

private:
    HRESULT LockLevel(uint32_t face, uint32_t level, const RECT* rect, const D3DBOX* box, uint32_t flags,
                      void** bits, int32_t* pitch, int32_t* slicePitch);

    uint32_t m_LevelCount;
    uint32_t m_FaceCount;
    uint32_t m_LOD = 0;
    D3DTEXTUREFILTERTYPE m_AutoGenFilter = 2;   // linear
    std::vector<SGfxImage> m_Images;             // face-major
    std::vector<std::unique_ptr<CGfxSurface>> m_Surfaces;
    std::vector<std::unique_ptr<CGfxVolume>> m_Volumes;
};

#define GFX_BASE_TEXTURE_MEMBERS                                                                               \
    GFX_RESOURCE_MEMBERS                                                                                       \
    uint32_t SetLOD(uint32_t lod) override { return SetLevelOfDetail(lod); }                                   \
    uint32_t GetLOD() const override { return GetLevelOfDetail(); }                                            \
    uint32_t GetLevelCount() const override { return GetLevels(); }                                            \
    HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override { return SetAutoGenFilter(filter); }    \
    D3DTEXTUREFILTERTYPE GetAutoGenFilterType() const override { return GetAutoGenFilter(); }                  \
    void GenerateMipSubLevels() override;                                                                      \
    IGfxTexture* QueryTexture() override;                                                                      \
    IGfxCubeTexture* QueryCubeTexture() override;                                                              \
    IGfxVolumeTexture* QueryVolumeTexture() override;

class CGfxTexture final : public IGfxTexture, public CGfxTextureBase
{
public:
    CGfxTexture(CGfxDeviceCore* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                D3DFORMAT format, D3DPOOL pool);
    GFX_BASE_TEXTURE_MEMBERS
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const override;
    HRESULT GetSurfaceLevel(uint32_t level, IGfxSurface** surface) override;
    HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags) override;
    HRESULT UnlockRect(uint32_t level) override;
    HRESULT AddDirtyRect(const RECT*) override { return S_OK; }
};

class CGfxCubeTexture final : public IGfxCubeTexture, public CGfxTextureBase
{
public:
    CGfxCubeTexture(CGfxDeviceCore* device, uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT format,
                    D3DPOOL pool);
    GFX_BASE_TEXTURE_MEMBERS
    HRESULT GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IGfxSurface** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                     uint32_t flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, uint32_t level) override;
};

class CGfxVolumeTexture final : public IGfxVolumeTexture, public CGfxTextureBase
{
public:
    CGfxVolumeTexture(CGfxDeviceCore* device, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                      uint32_t usage, D3DFORMAT format, D3DPOOL pool);
    GFX_BASE_TEXTURE_MEMBERS
    HRESULT GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) const override;
    HRESULT GetVolumeLevel(uint32_t level, IGfxVolume** volume) override;
    HRESULT LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags) override;
    HRESULT UnlockBox(uint32_t level) override;
};

// The CGfxTextureBase part of any texture interface, or null.
CGfxTextureBase* GetTextureBase(IGfxBaseTexture* texture);
CGfxSurface* GetSurfaceObject(IGfxSurface* surface);
CGfxBuffer* GetBufferObject(IGfxVertexBuffer* buffer);
CGfxBuffer* GetBufferObject(IGfxIndexBuffer* buffer);

class CGfxVertexDeclaration final : public IGfxVertexDeclaration
{
public:
    CGfxVertexDeclaration(std::vector<D3DVERTEXELEMENT9> elements, uint32_t fvf);
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) const override;
    uint32_t GetFVF() const override { return m_FVF; }
    // Without the end element.
    const std::vector<D3DVERTEXELEMENT9>& GetElements() const { return m_Elements; }
    uint32_t& BackendVertexArray() { return m_VertexArray; }

private:
    ~CGfxVertexDeclaration() override = default;
    std::vector<D3DVERTEXELEMENT9> m_Elements;
    uint32_t m_FVF;
    std::atomic<uint32_t> m_RefCount{1};
    uint32_t m_VertexArray = 0;   // unused: the GL device sets formats per draw
};
} // namespace platform
