/*
 * Runs the life and the locks of buffers, surfaces, textures and vertex declarations on top of
 * byte arrays in memory. A lock checks its arguments, notes its flags and returns a pointer
 * straight into those bytes; the matching unlock clears the lock and goes through FinishLock,
 * which marks the object dirty and calls the device's hook. The surfaces and volumes of a texture
 * are thin views: they send reference counts, locks and image lookups to the texture that owns
 * them. When the last reference to a device resource goes, the device is told to forget it before
 * it is deleted.
 */
#include "platform/gfx/GfxResourceObjects.h"

#include "platform/gfx/GfxDeviceCore.h"
#include "platform/gfx/GfxLog.h"
#include "platform/gfx/GfxResult.h"

#include <algorithm>
#include <cstring>

namespace platform
{
namespace
{
// A fixed-size key: the optimiser cannot lose track of its length as it
// does with a vector's, which made g++ warn of unbounded compares at -O3.
std::array<uint8_t, 16> MakeKey(const SGfxGuid& key)
{
    std::array<uint8_t, 16> bytes;
    std::memcpy(bytes.data(), key.bytes, bytes.size());
    return bytes;
}

// The depth formats that CGfxSurface::LockRect lets through; it turns away a depth surface of
// another format even if it was created lockable.
bool IsLockableDepthFormat(D3DFORMAT format)
{
    return format == D3DFMT_D16_LOCKABLE || format == D3DFMT_D32F_LOCKABLE || format == D3DFMT_D32_LOCKABLE ||
           format == D3DFMT_S8_LOCKABLE;
}

// Sizes of 0 are raised to 1, so an image has at least one texel in each direction. The bytes
// start as zeros.
void InitializeImage(SGfxImage& image, D3DFORMAT format, uint32_t width, uint32_t height, uint32_t depth)
{
    image.width = std::max(1u, width);
    image.height = std::max(1u, height);
    image.depth = std::max(1u, depth);
    image.pitch = GetFormatPitch(format, image.width);
    image.slicePitch = GetFormatLevelSize(format, image.width, image.height);
    // The product is taken in size_t, because slicePitch times depth can pass 32 bits for a large
    // volume.
    image.bytes.assign(size_t(image.slicePitch) * image.depth, 0);
}

// The address of a rectangle's (and box's) first texel; false when the
// region is empty, outside the image or off the 4-pixel grid of DXT formats.
bool LocateRegion(SGfxImage& image, D3DFORMAT format, const RECT* rect, const D3DBOX* box, uint8_t** bits)
{
    // Without a rectangle or box the region is the whole image, which starts at offset 0. The
    // callers here pass one of the two at most; with both, the box would replace the rectangle's
    // values.
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t front = 0;
    uint32_t right = image.width;
    uint32_t bottom = image.height;
    uint32_t back = image.depth;
    if (rect != nullptr) {
        // The signs are checked before the casts below, as a negative left would turn into a huge
        // unsigned number. With left at 0 or more and right above it, right is positive too.
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top) {
            return false;
        }
        left = uint32_t(rect->left);
        top = uint32_t(rect->top);
        right = uint32_t(rect->right);
        bottom = uint32_t(rect->bottom);
    }
    if (box != nullptr) {
        if (box->Right <= box->Left || box->Bottom <= box->Top || box->Back <= box->Front) {
            return false;
        }
        left = box->Left;
        top = box->Top;
        front = box->Front;
        right = box->Right;
        bottom = box->Bottom;
        back = box->Back;
    }
    // Left, top and front need no test of their own: each is already below its opposite edge, or
    // is 0.
    if (right > image.width || bottom > image.height || back > image.depth) {
        return false;
    }
    size_t offset = size_t(front) * image.slicePitch;
    // Compressed rows are rows of 4x4 blocks, 8 bytes a block for DXT1 and 16 for the others. In a
    // DXT1 image with a pitch of 32, left 8 and top 4 give 1 * 32 + 2 * 8 = byte 48.
    if (IsBlockCompressedFormat(format)) {
        if (left % 4 != 0 || top % 4 != 0) {
            return false;
        }
        offset += size_t(top / 4) * image.pitch + size_t(left / 4) * (format == D3DFMT_DXT1 ? 8 : 16);
    } else {
        // Here pitch counts single texel rows: with 4 bytes a texel and a pitch of 64, left 3 and
        // top 2 give 2 * 64 + 3 * 4 = byte 140.
        offset += size_t(top) * image.pitch + size_t(left) * GetFormatBytesPerPixel(format);
    }
    *bits = image.bytes.data() + offset;
    return true;
}
} // namespace

// --- CGfxResourceBase

CGfxResourceBase::CGfxResourceBase(CGfxDeviceCore* device, D3DRESOURCETYPE type, D3DPOOL pool, uint32_t usage,
                                   D3DFORMAT format)
    : m_Device(device), m_Type(type), m_Pool(pool), m_Usage(usage), m_Format(format)
{
}

CGfxResourceBase::~CGfxResourceBase() = default;

uint32_t CGfxResourceBase::AddReference()
{
    return ++m_RefCount;
}

// Returns the count that is left. At 0 the object deletes itself, so it must have been made with
// new and the caller must not touch it afterwards.
uint32_t CGfxResourceBase::ReleaseReference()
{
    // Without this test a count of 0 would wrap round to 4294967295 and the object would seem to
    // be held again.
    if (m_RefCount.load() == 0) {
        GfxLog("ERROR: display device: a resource was released once more than it was held");
        return 0;
    }
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        // The device is told while the object is still whole, so virtual calls such as
        // ForEachBackend still reach the derived class. An orphaned resource has no device left to
        // tell.
        if (m_Device != nullptr) {
            m_Device->ForgetResource(this);
        }
        delete this;
    }
    // Returns the local copy, since m_RefCount is gone once the object has been deleted.
    return count;
}

uint32_t CGfxResourceBase::SetResourcePriority(uint32_t priority)
{
    const uint32_t previous = m_Priority;
    m_Priority = priority;
    return previous;
}

// Stores a copy of the caller's bytes and replaces what the key held before. A null pointer is
// accepted with size 0 and leaves an empty entry, which GetData then finds with size 0.
HRESULT CGfxResourceBase::SetData(const SGfxGuid& key, const void* data, uint32_t size)
{
    if (data == nullptr && size > 0) {
        return D3DERR_INVALIDCALL;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_PrivateData[MakeKey(key)] = std::vector<uint8_t>(bytes, bytes + size);
    return S_OK;
}

// Meant to be called twice: first with null data to learn the size, then with a buffer. For 12
// stored bytes, a buffer of 8 gets D3DERR_MOREDATA, nothing is copied and size is set to 12. An
// unknown key leaves size as it was.
HRESULT CGfxResourceBase::GetData(const SGfxGuid& key, void* data, uint32_t* size) const
{
    if (size == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const auto found = m_PrivateData.find(MakeKey(key));
    if (found == m_PrivateData.end()) {
        return D3DERR_NOTFOUND;
    }
    const uint32_t needed = uint32_t(found->second.size());
    if (data == nullptr) {
        *size = needed;
        return S_OK;
    }
    if (*size < needed) {
        *size = needed;
        return D3DERR_MOREDATA;
    }
    std::memcpy(data, found->second.data(), needed);
    *size = needed;
    return S_OK;
}

HRESULT CGfxResourceBase::FreeData(const SGfxGuid& key)
{
    return m_PrivateData.erase(MakeKey(key)) > 0 ? S_OK : D3DERR_NOTFOUND;
}

void CGfxResourceBase::ForEachBackend(void (*visit)(SGfxBackendObject&, void*), void* context)
{
    visit(m_Backend, context);
}

// Each successful unlock in this code ends here, with the flags its lock was made with. Buffers
// and standalone surfaces pass face 0 and level 0.
bool CGfxResourceBase::FinishLock(uint32_t lockFlags, uint32_t face, uint32_t level)
{
    if ((lockFlags & D3DLOCK_READONLY) != 0 || m_Lost) {
        return false;
    }
    // Set before the device is called, so the hook finds the object already marked, and set even
    // when there is no device to call.
    m_Backend.dirty = true;
    if (m_Device == nullptr) {
        return false;
    }
    m_Device->OnResourceUnlocked(this, face, level);
    return true;
}

// --- Buffers

CGfxBuffer::CGfxBuffer(CGfxDeviceCore* device, D3DRESOURCETYPE type, uint32_t length, uint32_t usage,
                       D3DFORMAT format, uint32_t fvf, D3DPOOL pool)
    : CGfxResourceBase(device, type, pool, usage, format), m_Bytes(length, 0), m_FVF(fvf)
{
}

// Refuses a second lock while one is open and in that case leaves the caller's pointer as it was;
// the later failures set it to null. The pointer aims into m_Bytes, which therefore must not be
// resized during a lock.
HRESULT CGfxBuffer::LockBytes(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (data == nullptr || m_Locked) {
        return D3DERR_INVALIDCALL;
    }
    *data = nullptr;
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    const uint32_t length = GetLength();
    // A size of 0 means everything from offset on: in a buffer of 100 bytes, offset 40 locks 60.
    // An offset equal to the length gives an empty lock that succeeds.
    if (size == 0 && offset <= length) {
        size = length - offset;
    }
    // Compares with length - offset rather than adding offset and size, as the sum could wrap past
    // 32 bits and slip under the length. The first test keeps the subtraction from going below 0.
    if (offset > length || size > length - offset) {
        return D3DERR_INVALIDCALL;
    }
    m_Locked = true;
    // Kept for the unlock, which gets no arguments: the flags decide whether the device is told,
    // and the range stays readable through GetLastLockOffset and GetLastLockSize.
    m_LockFlags = flags;
    m_LockOffset = offset;
    m_LockSize = size;
    *data = m_Bytes.data() + offset;
    return S_OK;
}

// Succeeds for each open lock, including a read-only one or one whose buffer was lost meanwhile;
// FinishLock then just skips the device. The lock is cleared first, so the device's hook sees an
// unlocked buffer.
HRESULT CGfxBuffer::UnlockBytes()
{
    if (!m_Locked) {
        return D3DERR_INVALIDCALL;
    }
    m_Locked = false;
    FinishLock(m_LockFlags, 0, 0);
    return S_OK;
}

CGfxVertexBuffer::CGfxVertexBuffer(CGfxDeviceCore* device, uint32_t length, uint32_t usage, uint32_t fvf,
                                   D3DPOOL pool)
    : CGfxBuffer(device, D3DRTYPE_VERTEXBUFFER, length, usage, D3DFMT_VERTEXDATA, fvf, pool)
{
}

HRESULT CGfxVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    desc->Format = D3DFMT_VERTEXDATA;
    desc->Type = D3DRTYPE_VERTEXBUFFER;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = GetLength();
    desc->FVF = GetFVFCode();
    return S_OK;
}

CGfxIndexBuffer::CGfxIndexBuffer(CGfxDeviceCore* device, uint32_t length, uint32_t usage, D3DFORMAT format,
                                 D3DPOOL pool)
    : CGfxBuffer(device, D3DRTYPE_INDEXBUFFER, length, usage, format, 0, pool)
{
}

// The format comes from the object, as index buffers differ in it, while a vertex buffer reports a
// constant one.
HRESULT CGfxIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_INDEXBUFFER;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Size = GetLength();
    return S_OK;
}

// --- Surfaces

CGfxSurface::CGfxSurface(CGfxDeviceCore* device, uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage,
                         D3DPOOL pool, D3DMULTISAMPLE_TYPE samples, uint32_t quality, bool lockable)
    : CGfxResourceBase(device, D3DRTYPE_SURFACE, pool, usage, format),
      m_Samples(samples),
      m_Quality(quality),
      m_Lockable(lockable)
{
    // A surface is a single slice, hence depth 1. A surface that belongs to a texture skips this
    // and leaves m_Image empty, as its pixels are in the texture.
    InitializeImage(m_Image, format, width, height, 1);
}

CGfxSurface::CGfxSurface(CGfxTextureBase* container, uint32_t face, uint32_t level)
    : CGfxResourceBase(nullptr, D3DRTYPE_SURFACE, container->GetResourcePool(), container->GetUsage(),
                       container->GetFormat()),
      m_Container(container),
      m_Face(face),
      m_Level(level)
{
    // The base starts its count at 1, but the texture owns this object through a unique_ptr and
    // takes its references, so the surface's own count stays at 0.
    m_RefCount.store(0);
}

// Holding a level holds the whole texture, so the image behind the surface cannot vanish while the
// caller keeps it. The number returned is then the texture's count.
uint32_t CGfxSurface::AddRef()
{
    return m_Container != nullptr ? m_Container->AddReference() : AddReference();
}

// On a level the last release deletes the texture and with it this very surface, so no member may
// be read after the call.
uint32_t CGfxSurface::Release()
{
    return m_Container != nullptr ? m_Container->ReleaseReference() : ReleaseReference();
}

// A level's own m_Lost says nothing about the texture, which is the object the device marks; the
// container is asked instead.
bool CGfxSurface::IsLost() const
{
    return m_Container != nullptr ? m_Container->IsResourceLost() : IsResourceLost();
}

// Code that works on pixels should go through here and not through m_Image, which holds nothing
// for a level of a texture.
SGfxImage& CGfxSurface::Image()
{
    return m_Container != nullptr ? m_Container->GetImage(m_Face, m_Level) : m_Image;
}

const SGfxImage& CGfxSurface::Image() const
{
    return m_Container != nullptr ? static_cast<const CGfxTextureBase*>(m_Container)->GetImage(m_Face, m_Level)
                                  : m_Image;
}

// Usage, pool and format of a level were copied from its texture on construction; its size is read
// from the texture's image, so level 1 of a 64x32 texture reports 32x16.
HRESULT CGfxSurface::GetDesc(D3DSURFACE_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const SGfxImage& image = Image();
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->MultiSampleType = m_Samples;
    desc->MultiSampleQuality = m_Quality;
    desc->Width = image.width;
    desc->Height = image.height;
    return S_OK;
}

// A level passes the call on, and the texture's own rules then apply. For a standalone surface a
// null record or an open lock fails without touching the record; later failures leave it with null
// bits and pitch 0.
HRESULT CGfxSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags)
{
    if (m_Container != nullptr) {
        return m_Container->LockLevelRect(m_Face, m_Level, locked, rect, flags);
    }
    if (locked == nullptr || m_Image.locked) {
        return D3DERR_INVALIDCALL;
    }
    locked->pBits = nullptr;
    locked->Pitch = 0;
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    // A multisampled surface has no single image to hand out, and depth is
    // the GPU's own unless the format promises a lockable one.
    if (m_Samples != D3DMULTISAMPLE_NONE || !m_Lockable ||
        (IsDepthStencilFormat(m_Format) && !IsLockableDepthFormat(m_Format))) {
        return D3DERR_INVALIDCALL;
    }
    uint8_t* bits = nullptr;
    if (!LocateRegion(m_Image, m_Format, rect, nullptr, &bits)) {
        return D3DERR_INVALIDCALL;
    }
    // The device hears of a render target's lock before the caller sees the pixels, and only once
    // nothing can refuse the lock any more. The address in bits is already worked out, so the hook
    // may rewrite m_Image.bytes but must not resize it.
    if (m_Device != nullptr && (m_Usage & D3DUSAGE_RENDERTARGET) != 0) {
        m_Device->OnResourceLocking(this, 0, 0);
    }
    m_Image.locked = true;
    m_Image.lockFlags = flags;
    locked->pBits = bits;
    locked->Pitch = int32_t(m_Image.pitch);
    return S_OK;
}

// The lock flags stay in the image after the lock is cleared, which is why FinishLock can still
// read them.
HRESULT CGfxSurface::UnlockRect()
{
    if (m_Container != nullptr) {
        return m_Container->UnlockLevel(m_Face, m_Level);
    }
    if (!m_Image.locked) {
        return D3DERR_INVALIDCALL;
    }
    m_Image.locked = false;
    FinishLock(m_Image.lockFlags, 0, 0);
    return S_OK;
}

// Two records are visited: the one of the resource itself and the one inside its image. The
// visitor has to cope with records that hold no GL object.
void CGfxSurface::ForEachBackend(void (*visit)(SGfxBackendObject&, void*), void* context)
{
    visit(m_Backend, context);
    visit(m_Image.backend, context);
}

// --- Volumes

CGfxVolume::CGfxVolume(CGfxTextureBase* container, uint32_t level) : m_Container(container), m_Level(level) {}

// A volume has no count of its own and always belongs to a texture, so there is no standalone case
// as with surfaces.
uint32_t CGfxVolume::AddRef()
{
    return m_Container->AddReference();
}

uint32_t CGfxVolume::Release()
{
    return m_Container->ReleaseReference();
}

// The cast picks the const GetImage. Face 0 is the only face a volume texture has.
HRESULT CGfxVolume::GetDesc(D3DVOLUME_DESC* desc) const
{
    if (desc == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const SGfxImage& image = static_cast<const CGfxTextureBase*>(m_Container)->GetImage(0, m_Level);
    desc->Format = m_Container->GetFormat();
    desc->Type = D3DRTYPE_VOLUME;
    desc->Usage = m_Container->GetUsage();
    desc->Pool = m_Container->GetResourcePool();
    desc->Width = image.width;
    desc->Height = image.height;
    desc->Depth = image.depth;
    return S_OK;
}

HRESULT CGfxVolume::LockBox(D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags)
{
    return m_Container->LockLevelBox(m_Level, locked, box, flags);
}

HRESULT CGfxVolume::UnlockBox()
{
    return m_Container->UnlockLevel(0, m_Level);
}

// --- Textures

namespace
{
// The texture as the interface of one kind, with a reference; null when it
// is of another kind.
template <class TInterface, class TTexture>
TInterface* QueryTextureKind(TTexture* texture)
{
    // A cast across the class's bases: the object is asked at run time whether it also implements
    // the wanted interface. The reference is added only on success, and the caller must release
    // it.
    TInterface* kind = dynamic_cast<TInterface*>(texture);
    if (kind != nullptr) {
        texture->AddReference();
    }
    return kind;
}

// A level's object (what findLevel gives; null for no such level) to the
// caller, with a reference on the texture, which its levels share.
template <class TInterface, class TFind>
HRESULT HandOutLevel(CGfxTextureBase& texture, TInterface** out, TFind findLevel)
{
    // A missing level leaves null in the caller's pointer and takes no reference, so a failed call
    // needs no Release.
    if (out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    *out = findLevel();
    if (*out == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    texture.AddReference();
    return S_OK;
}
} // namespace

CGfxTextureBase::CGfxTextureBase(CGfxDeviceCore* device, D3DRESOURCETYPE type, uint32_t width, uint32_t height,
                                 uint32_t depth, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : CGfxResourceBase(device, type, pool, usage, format)
{
    const uint32_t fullChain = GetFullMipLevelCount(width, height, depth);
    // An automatically mipmapped texture shows one level; its lower levels
    // exist only in the GPU's copy.
    if ((usage & D3DUSAGE_AUTOGENMIPMAP) != 0) {
        m_LevelCount = 1;
    } else {
        // Requests beyond the full chain are cut down to it: with a chain of 9 levels, 12 gives 9,
        // 3 gives 3, and 0 asks for all 9.
        m_LevelCount = levels == 0 ? fullChain : std::min(levels, fullChain);
    }
    m_FaceCount = type == D3DRTYPE_CUBETEXTURE ? 6 : 1;
    // Both counts must be set by now, because GetImage computes its index from m_LevelCount. A
    // cube with 9 levels has 54 images, and face 2, level 1 is number 2 * 9 + 1 = 19.
    m_Images.resize(size_t(m_FaceCount) * m_LevelCount);
    for (uint32_t face = 0; face < m_FaceCount; ++face) {
        for (uint32_t level = 0; level < m_LevelCount; ++level) {
            // Each side halves per level and stops at 1: level 5 of a 64x16 texture is 2x1, as 16
            // >> 5 would be 0.
            InitializeImage(GetImage(face, level), format, std::max(1u, width >> level),
                            std::max(1u, height >> level), std::max(1u, depth >> level));
        }
    }
    // Only empty slots are made here; GetLevelSurface and GetLevelVolume fill one when it is first
    // asked for.
    m_Surfaces.resize(m_Images.size());
    if (type == D3DRTYPE_VOLUMETEXTURE) {
        m_Volumes.resize(m_LevelCount);
    }
}

CGfxTextureBase::~CGfxTextureBase() = default;

// The shared lock of all three texture kinds. The outputs are cleared before the first check, so
// each failure leaves null bits and zero pitches. The lock belongs to one image, so other levels
// and faces can be locked at the same time.
HRESULT CGfxTextureBase::LockLevel(uint32_t face, uint32_t level, const RECT* rect, const D3DBOX* box,
                                   uint32_t flags, void** bits, int32_t* pitch, int32_t* slicePitch)
{
    *bits = nullptr;
    *pitch = 0;
    if (slicePitch != nullptr) {
        *slicePitch = 0;
    }
    if (!HasLevel(face, level)) {
        return D3DERR_INVALIDCALL;
    }
    SGfxImage& image = GetImage(face, level);
    if (image.locked) {
        return D3DERR_INVALIDCALL;
    }
    if (m_Lost) {
        return D3DERR_DEVICELOST;
    }
    // The default pool holds what the GPU draws with; only dynamic textures
    // offer their memory there, and render targets and depth never do.
    if (m_Pool == D3DPOOL_DEFAULT && (m_Usage & D3DUSAGE_DYNAMIC) == 0) {
        return D3DERR_INVALIDCALL;
    }
    // Stands apart from the pool test because a dynamic usage or another pool passes that one;
    // these two usages are refused whatever the pool.
    if ((m_Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0) {
        return D3DERR_INVALIDCALL;
    }
    uint8_t* start = nullptr;
    if (!LocateRegion(image, m_Format, rect, box, &start)) {
        return D3DERR_INVALIDCALL;
    }
    image.locked = true;
    image.lockFlags = flags;
    *bits = start;
    *pitch = int32_t(image.pitch);
    if (slicePitch != nullptr) {
        *slicePitch = int32_t(image.slicePitch);
    }
    return S_OK;
}

// Goes through a local pointer so that pBits is written on success and on failure alike; Pitch is
// filled in directly by LockLevel.
HRESULT CGfxTextureBase::LockLevelRect(uint32_t face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                                       uint32_t flags)
{
    if (locked == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    void* bits = nullptr;
    const HRESULT result = LockLevel(face, level, rect, nullptr, flags, &bits, &locked->Pitch, nullptr);
    locked->pBits = bits;
    return result;
}

// Volume textures have a single face, so it is fixed at 0. The box takes the place of the
// rectangle, and the slice pitch is asked for as well.
HRESULT CGfxTextureBase::LockLevelBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags)
{
    if (locked == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    void* bits = nullptr;
    const HRESULT result = LockLevel(0, level, nullptr, box, flags, &bits, &locked->RowPitch, &locked->SlicePitch);
    locked->pBits = bits;
    return result;
}

HRESULT CGfxTextureBase::UnlockLevel(uint32_t face, uint32_t level)
{
    if (!HasLevel(face, level) || !GetImage(face, level).locked) {
        return D3DERR_INVALIDCALL;
    }
    SGfxImage& image = GetImage(face, level);
    image.locked = false;
    // FinishLock must stay first in this condition: it does the real work of the unlock, and
    // behind the usage test it would be skipped for textures without automatic mipmaps. Its true
    // result also proves that m_Device is not null for the call below.
    if (FinishLock(image.lockFlags, face, level) && (m_Usage & D3DUSAGE_AUTOGENMIPMAP) != 0 && level == 0) {
        m_Device->OnTextureMipsRequested(this);
    }
    return S_OK;
}

HRESULT CGfxTextureBase::FillSurfaceDesc(uint32_t level, D3DSURFACE_DESC* desc) const
{
    if (desc == nullptr || level >= m_LevelCount) {
        return D3DERR_INVALIDCALL;
    }
    // Face 0 can stand for all faces, since the constructor gives each face the same sizes.
    const SGfxImage& image = GetImage(0, level);
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->MultiSampleType = D3DMULTISAMPLE_NONE;
    desc->MultiSampleQuality = 0;
    desc->Width = image.width;
    desc->Height = image.height;
    return S_OK;
}

// Repeated calls for one level return the same object, so private data set on a level surface is
// still there when it is fetched again. No reference is added here; HandOutLevel does that.
CGfxSurface* CGfxTextureBase::GetLevelSurface(uint32_t face, uint32_t level)
{
    if (!HasLevel(face, level)) {
        return nullptr;
    }
    std::unique_ptr<CGfxSurface>& surface = m_Surfaces[face * m_LevelCount + level];
    if (!surface) {
        surface = std::make_unique<CGfxSurface>(this, face, level);
    }
    return surface.get();
}

CGfxVolume* CGfxTextureBase::GetLevelVolume(uint32_t level)
{
    if (m_Type != D3DRTYPE_VOLUMETEXTURE || level >= m_LevelCount) {
        return nullptr;
    }
    if (!m_Volumes[level]) {
        m_Volumes[level] = std::make_unique<CGfxVolume>(this, level);
    }
    return m_Volumes[level].get();
}

// Returns the previous value, as SetResourcePriority does. The new one is limited to the last
// level: 20 on a texture of 9 levels becomes 8. In other pools the value stays 0.
uint32_t CGfxTextureBase::SetLevelOfDetail(uint32_t lod)
{
    const uint32_t previous = m_LOD;
    // Only managed textures keep levels to skip.
    if (m_Pool == D3DPOOL_MANAGED) {
        m_LOD = std::min(lod, m_LevelCount - 1);
    }
    return previous;
}

// Point and linear are the only filters taken; another one leaves the current filter in place. The
// choice is only stored, and no levels are rebuilt here.
HRESULT CGfxTextureBase::SetAutoGenFilter(D3DTEXTUREFILTERTYPE filter)
{
    if (filter != D3DTEXF_POINT && filter != D3DTEXF_LINEAR) {
        return D3DERR_INVALIDCALL;
    }
    m_AutoGenFilter = filter;
    return S_OK;
}

// Averages byte by byte, so each texel byte counts as one channel. A texture with one level is
// left unchanged, which includes those with automatic mipmaps. No dirty flag is set and no device
// hook is called.
void CGfxTextureBase::BuildMipLevelsInMemory()
{
    const uint32_t bytes = GetFormatBytesPerPixel(m_Format);
    if (bytes != 4 && bytes != 1) {
        return;
    }
    for (uint32_t face = 0; face < m_FaceCount; ++face) {
        // Levels go from large to small, because each one is computed from the result just written
        // above it.
        for (uint32_t level = 1; level < m_LevelCount; ++level) {
            const SGfxImage& above = GetImage(face, level - 1);
            SGfxImage& image = GetImage(face, level);
            for (uint32_t z = 0; z < image.depth; ++z) {
                for (uint32_t y = 0; y < image.height; ++y) {
                    for (uint32_t x = 0; x < image.width; ++x) {
                        for (uint32_t channel = 0; channel < bytes; ++channel) {
                            uint32_t sum = 0;
                            // The corner number's low bit steps in x and its high bit in y, which
                            // gives the 2x2 block at (2x, 2y). The clamp matters once a side has
                            // shrunk to 1: above a 1-wide level, both x samples read column 0.
                            for (uint32_t corner = 0; corner < 4; ++corner) {
                                const uint32_t sx = std::min(above.width - 1, x * 2 + (corner & 1));
                                const uint32_t sy = std::min(above.height - 1, y * 2 + (corner >> 1));
                                const uint32_t sz = std::min(above.depth - 1, z * 2);
                                sum += above.bytes[size_t(sz) * above.slicePitch + size_t(sy) * above.pitch +
                                                   size_t(sx) * bytes + channel];
                            }
                            // Adding 2 before the division rounds to nearest: samples 1, 2, 2 and
                            // 2 sum to 7 and give 9 / 4 = 2, where plain division would give 1.
                            image.bytes[size_t(z) * image.slicePitch + size_t(y) * image.pitch + size_t(x) * bytes +
                                        channel] = uint8_t((sum + 2) / 4);
                        }
                    }
                }
            }
        }
    }
}

// Visits the texture's own record and then one for each face and level, in the order of m_Images.
void CGfxTextureBase::ForEachBackend(void (*visit)(SGfxBackendObject&, void*), void* context)
{
    visit(m_Backend, context);
    for (SGfxImage& image : m_Images) {
        visit(image.backend, context);
    }
}

// The bodies for the members that GFX_BASE_TEXTURE_MEMBERS declares, the same for each texture
// class; a member added there without a body needs one here. GenerateMipSubLevels does nothing
// without the automatic mipmap usage, without a device or after a loss. A query for the class's
// own kind returns the object with a new reference, the other two return null.
#define GFX_BASE_TEXTURE_DEFINITIONS(CLASS)                                                                    \
    void CLASS::GenerateMipSubLevels()                                                                         \
    {                                                                                                          \
        if ((m_Usage & D3DUSAGE_AUTOGENMIPMAP) != 0 && m_Device != nullptr && !m_Lost) {                       \
            m_Device->OnTextureMipsRequested(this);                                                            \
        }                                                                                                      \
    }                                                                                                          \
    IGfxTexture* CLASS::QueryTexture() { return QueryTextureKind<IGfxTexture>(this); }                         \
    IGfxCubeTexture* CLASS::QueryCubeTexture() { return QueryTextureKind<IGfxCubeTexture>(this); }             \
    IGfxVolumeTexture* CLASS::QueryVolumeTexture() { return QueryTextureKind<IGfxVolumeTexture>(this); }

GFX_BASE_TEXTURE_DEFINITIONS(CGfxTexture)
GFX_BASE_TEXTURE_DEFINITIONS(CGfxCubeTexture)
GFX_BASE_TEXTURE_DEFINITIONS(CGfxVolumeTexture)

CGfxTexture::CGfxTexture(CGfxDeviceCore* device, uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                         D3DFORMAT format, D3DPOOL pool)
    : CGfxTextureBase(device, D3DRTYPE_TEXTURE, width, height, 1, levels, usage, format, pool)
{
}

HRESULT CGfxTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const
{
    return FillSurfaceDesc(level, desc);
}

HRESULT CGfxTexture::GetSurfaceLevel(uint32_t level, IGfxSurface** surface)
{
    return HandOutLevel(*this, surface, [&]() { return GetLevelSurface(0, level); });
}

HRESULT CGfxTexture::LockRect(uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect, uint32_t flags)
{
    return LockLevelRect(0, level, locked, rect, flags);
}

HRESULT CGfxTexture::UnlockRect(uint32_t level)
{
    return UnlockLevel(0, level);
}

CGfxCubeTexture::CGfxCubeTexture(CGfxDeviceCore* device, uint32_t edge, uint32_t levels, uint32_t usage,
                                 D3DFORMAT format, D3DPOOL pool)
    : CGfxTextureBase(device, D3DRTYPE_CUBETEXTURE, edge, edge, 1, levels, usage, format, pool)
{
}

HRESULT CGfxCubeTexture::GetLevelDesc(uint32_t level, D3DSURFACE_DESC* desc) const
{
    return FillSurfaceDesc(level, desc);
}

// A face outside the cube is caught by HasLevel, so the caller gets null and D3DERR_INVALIDCALL.
HRESULT CGfxCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, uint32_t level, IGfxSurface** surface)
{
    return HandOutLevel(*this, surface, [&]() { return GetLevelSurface(face, level); });
}

HRESULT CGfxCubeTexture::LockRect(D3DCUBEMAP_FACES face, uint32_t level, D3DLOCKED_RECT* locked, const RECT* rect,
                                  uint32_t flags)
{
    return LockLevelRect(face, level, locked, rect, flags);
}

HRESULT CGfxCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, uint32_t level)
{
    return UnlockLevel(face, level);
}

CGfxVolumeTexture::CGfxVolumeTexture(CGfxDeviceCore* device, uint32_t width, uint32_t height, uint32_t depth,
                                     uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool)
    : CGfxTextureBase(device, D3DRTYPE_VOLUMETEXTURE, width, height, depth, levels, usage, format, pool)
{
}

// Has its own body instead of FillSurfaceDesc because the volume record also carries a depth and
// has no multisample fields.
HRESULT CGfxVolumeTexture::GetLevelDesc(uint32_t level, D3DVOLUME_DESC* desc) const
{
    if (desc == nullptr || level >= GetLevels()) {
        return D3DERR_INVALIDCALL;
    }
    const SGfxImage& image = GetImage(0, level);
    desc->Format = m_Format;
    desc->Type = D3DRTYPE_VOLUME;
    desc->Usage = m_Usage;
    desc->Pool = m_Pool;
    desc->Width = image.width;
    desc->Height = image.height;
    desc->Depth = image.depth;
    return S_OK;
}

HRESULT CGfxVolumeTexture::GetVolumeLevel(uint32_t level, IGfxVolume** volume)
{
    return HandOutLevel(*this, volume, [&]() { return GetLevelVolume(level); });
}

HRESULT CGfxVolumeTexture::LockBox(uint32_t level, D3DLOCKED_BOX* locked, const D3DBOX* box, uint32_t flags)
{
    return LockLevelBox(level, locked, box, flags);
}

HRESULT CGfxVolumeTexture::UnlockBox(uint32_t level)
{
    return UnlockLevel(0, level);
}

// The interface and CGfxTextureBase are separate bases of the texture classes, so a static_cast
// could not get from one to the other. A null pointer gives null, as does an object of a foreign
// class. No reference is added, here or in the three functions below.
CGfxTextureBase* GetTextureBase(IGfxBaseTexture* texture)
{
    return dynamic_cast<CGfxTextureBase*>(texture);
}

CGfxSurface* GetSurfaceObject(IGfxSurface* surface)
{
    return dynamic_cast<CGfxSurface*>(surface);
}

CGfxBuffer* GetBufferObject(IGfxVertexBuffer* buffer)
{
    return dynamic_cast<CGfxBuffer*>(buffer);
}

CGfxBuffer* GetBufferObject(IGfxIndexBuffer* buffer)
{
    return dynamic_cast<CGfxBuffer*>(buffer);
}

// --- Vertex declarations

CGfxVertexDeclaration::CGfxVertexDeclaration(std::vector<D3DVERTEXELEMENT9> elements, uint32_t fvf)
    : m_Elements(std::move(elements)), m_FVF(fvf)
{
}

uint32_t CGfxVertexDeclaration::AddRef()
{
    return ++m_RefCount;
}

// Deletes the object at 0. The destructor is private, so this is the only way to end a
// declaration. Unlike device resources it has no device to notify.
uint32_t CGfxVertexDeclaration::Release()
{
    const uint32_t count = --m_RefCount;
    if (count == 0) {
        delete this;
    }
    return count;
}

// Counts include the end element, which m_Elements leaves out: a declaration of 3 elements reports
// 4. Null elements asks only for that number. An array that is too short gets nothing, and count
// keeps the caller's value.
HRESULT CGfxVertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, uint32_t* count) const
{
    if (count == nullptr) {
        return D3DERR_INVALIDCALL;
    }
    const uint32_t needed = uint32_t(m_Elements.size()) + 1;
    if (elements == nullptr) {
        *count = needed;
        return S_OK;
    }
    if (*count < needed) {
        return D3DERR_INVALIDCALL;
    }
    std::copy(m_Elements.begin(), m_Elements.end(), elements);
    elements[needed - 1] = D3DDECL_END();
    *count = needed;
    return S_OK;
}
} // namespace platform
