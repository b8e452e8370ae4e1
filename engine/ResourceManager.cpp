/*
 * Caches graphics objects in one table per kind, keyed by name or indexed path, so that equal
 * requests share one object. A getter resolves its key, FindOrMake builds and stores the object on
 * a miss, and HandOut adds the caller's reference and queues a reload if the object is not loaded.
 * One recursive lock guards the tables and the file index. Around a device reset, Invalidate must
 * run before Restore. The free functions at the end reach the global manager and cope with its
 * absence.
 */
#include "engine/ResourceManager.h"

#include "engine/Renderer/Handles/SpriteWrapper.h"

#include "platform/gfx/GfxResult.h"
#include "platform/gfx/IGfxDevice.h"

#include "engine/CalcPerPixelDataTask.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PathParts.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZUDedoFile.h"
#include "engine/DrawManager.h"
#include "engine/ReloadGraphicTask.h"
#include "engine/Renderer/Direct3D9/GFXLine9.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/BufferWrapper.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/Handles/VolumeTextureWrapper.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/TextureAtlas.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
using EKind = EResourceKind;
// Hashed: a hit among thousands of names is one probe, where a tree cost a
// cache miss and a name comparison a level. Transparent: a lookup by a
// borrowed name builds no string. The passes over a table add nothing to it,
// so no rehash moves what they walk.
struct STableNameHash
{
    using is_transparent = void;
    // Hashing through string_view gives a std::string and a borrowed name the same value. Together
    // with is_transparent and std::equal_to<>, that lets find take a name without building a key.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using CResourceTable =
    std::unordered_map<std::string, SmartPtr<CGraphicWrapper>, STableNameHash, std::equal_to<>>;

using CTableHold = std::lock_guard<std::recursive_mutex>;

// Holds one reference of its own, taken in CreateGlobal and given back in ReleaseGlobal. The free
// functions at the end of the file test it for null before use.
CResourceManager* s_GlobalResourceManager = nullptr;

// Picking asks for texels whose alpha is above half.
constexpr uint8_t RESOURCE_PIXEL_HIT_THRESHOLD = 128;

// The walks of the tables, each in the order its pass has always taken:
// objects that others are made from go first, or last, as the pass needs.
constexpr EKind RELEASE_UNUSED_ORDER[] = {
    EKind::Texture,         EKind::Surface,      EKind::RenderTarget,     EKind::DepthStencilSurface,
    EKind::VolumeTexture,   EKind::CubeTexture,  EKind::Effect,           EKind::ResourceTexture,
    EKind::Sprite,          EKind::InputLayout,  EKind::VertexBuffer,     EKind::IndexBuffer,
    EKind::GeneratedTexture, EKind::GeneratedVolumeTexture, EKind::GeneratedCubeTexture, EKind::Mesh,
    EKind::Frame,
};
// For the step before a device reset. Frames, layouts, buffers, effects, meshes and sprites hear
// of the loss before the textures and surfaces do. A kind left out of this list would not be told
// at all, so a new kind has to be added to each of these orders.
constexpr EKind INVALIDATE_ORDER[] = {
    EKind::Frame,         EKind::InputLayout,      EKind::VertexBuffer,           EKind::IndexBuffer,
    EKind::Effect,        EKind::Mesh,             EKind::Sprite,                 EKind::Texture,
    EKind::GeneratedTexture, EKind::Surface,       EKind::RenderTarget,           EKind::DepthStencilSurface,
    EKind::VolumeTexture, EKind::GeneratedVolumeTexture, EKind::CubeTexture,      EKind::GeneratedCubeTexture,
    EKind::ResourceTexture,
};
// For the step after a reset: textures and surfaces come back first, then meshes, frames and
// effects, so that what may refer to a texture is restored once the texture has been.
constexpr EKind RESTORE_ORDER[] = {
    EKind::Texture,       EKind::GeneratedTexture, EKind::Surface,       EKind::RenderTarget,
    EKind::DepthStencilSurface, EKind::VolumeTexture, EKind::GeneratedVolumeTexture, EKind::CubeTexture,
    EKind::GeneratedCubeTexture, EKind::Mesh,     EKind::Frame,         EKind::Effect,
    EKind::ResourceTexture, EKind::Sprite,        EKind::InputLayout,   EKind::VertexBuffer,
    EKind::IndexBuffer,
};
// For emptying the cache. Here the place of Sprite also decides when the line table is emptied, as
// ReleaseAll clears the lines right after the sprites.
constexpr EKind RELEASE_ALL_ORDER[] = {
    EKind::InputLayout,   EKind::VertexBuffer,  EKind::IndexBuffer,    EKind::Frame,
    EKind::Effect,        EKind::Mesh,          EKind::Sprite,         EKind::Texture,
    EKind::Surface,       EKind::RenderTarget,  EKind::DepthStencilSurface, EKind::VolumeTexture,
    EKind::CubeTexture,   EKind::ResourceTexture, EKind::GeneratedTexture, EKind::GeneratedVolumeTexture,
    EKind::GeneratedCubeTexture,
};

// One kind's lines of the memory report. A total shown in KB is divided by
// 1024; two of the byte totals are too, as the report has always shown them.
struct SMemoryReportKind
{
    // The table to report, which also decides in ReportedBytes where an object's size is read.
    EKind kind;
    // The label at the start of an object's own line, printed in the detailed report.
    const char* entry;
    // A format that takes one long, the number of entries in the table.
    const char* count;
    // A format that takes one long, printed in summary mode when the kind's total is above zero.
    const char* total;
    bool totalInKilobytes;
};

// Sprites have no row here, so they are neither listed nor part of the grand total. The formats
// expect a long, which is why the report casts each value before printing it.
constexpr SMemoryReportKind MEMORY_REPORT_KINDS[] = {
    {EKind::Texture, "TEXTURE", "Num Loaded Textures: %ld", "Textures: %ld KB", true},
    {EKind::GeneratedTexture, "GENERATED TEXTURE", "Num Generated Textures: %ld", "Gen Textures: %ld KB", true},
    {EKind::Surface, "SURFACE", "Num Surface: %ld", "Surfaces: %ld KB", true},
    {EKind::RenderTarget, "RENDER TARGET", "Num Render Targets: %ld", "Render Targets: %ld KB", true},
    {EKind::DepthStencilSurface, "DEPTH STENCIL SURFACE", "Num Depth Stencil Surfaces  %ld",
     "Depth Stencil Surfaces: %ld KB", true},
    {EKind::VolumeTexture, "VOLUME TEXTURE", "Num volume textures: %ld", "Volume Textures: %ld KB", true},
    {EKind::GeneratedVolumeTexture, "GENERATED VOLUME TEXTURE", "Num generated volume textures: %ld",
     "Gen Volume Textures: %ld KB", true},
    {EKind::CubeTexture, "CUBE TEXTURE", "Num cube textures: %ld", "Cube Textures: %ld KB", true},
    {EKind::GeneratedCubeTexture, "GENERATED CUBE TEXTURE", "Num gen cube textures: %ld", "Gen Cube Textures: %ld",
     true},
    {EKind::Mesh, "MESH", "Num meshses: %ld", "Meshes: %ld KB", true},
    {EKind::Frame, "FRAME", "Num frames: %ld", "Frames: %ld KB", true},
    {EKind::Effect, "EFFECT", "Num effects: %ld", "Effects: %ld KB", true},
    {EKind::ResourceTexture, "RESOURCE TEXTURE", "Num resource textures: %ld", "Resource Textures: %ld KB", true},
    {EKind::InputLayout, "VERTEX DECLARATION", "Num input layouts: %ld", "Vertex Decl: %ld", false},
    {EKind::VertexBuffer, "VERTEX BUFFER", "Num vertex buffers: %ld", "Vertex Buffers: %ld", true},
    {EKind::IndexBuffer, "INDEX BUFFER", "Num index buffers: %ld", "Index Buffers: %ld KB", true},
};

// The bytes one object is charged in the report: a buffer's size, else
// what its load charged it.
uint32_t ReportedBytes(EKind kind, const CGraphicWrapper& object)
{
    // The cast relies on these two tables holding nothing but buffer wrappers, which is what
    // GetVertexBuffer and GetIndexBuffer store in them.
    if (kind == EKind::VertexBuffer || kind == EKind::IndexBuffer) {
        return static_cast<const CBufferWrapper&>(object).GetSize();
    }
    return object.GetMemorySize();
}

bool ContainsText(const char* text, const char* part)
{
    // A case-sensitive match anywhere in the text, not just at its end: "a.png" and "a.png.tmp"
    // both contain ".png", while "A.PNG" does not.
    return std::string(text).find(part) != std::string::npos;
}

bool EndsWithScreenExtension(const std::string& path)
{
    static const std::string extension = ".dxscreen";
    if (path.size() < extension.size()) {
        return false;
    }
    for (size_t i = 0; i < extension.size(); ++i) {
        // Compares the tail of the path from its first extension character on, lowering just the
        // letters A to Z. "ui/MAIN.DXSCREEN" matches, and so does a path that is the extension
        // alone.
        const char c = path[path.size() - extension.size() + i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != extension[i]) {
            return false;
        }
    }
    return true;
}

// Hands the object to the draw manager as a task instead of loading it in the caller's request.
// Without a draw manager nothing is queued and the object stays unloaded; the next HandOut tries
// again.
void QueueReload(CGraphicWrapper* object)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<CReloadGraphicTask> task(new CReloadGraphicTask(object));
    drawManager->AddTask(task.Get());
}

// A handle a draw-manager builder handed out with a reference, taken over.
template <class THandle>
SmartPtr<THandle> Adopt(THandle* handle)
{
    // Attach takes over the reference the builder already counted. Constructing the SmartPtr from
    // the pointer would add a second one that nobody gives back. A null handle yields an empty
    // SmartPtr, which FindOrMake reads as a failed build.
    SmartPtr<THandle> held;
    held.Attach(handle);
    return held;
}
} // namespace

// The cache's whole state behind one pointer. The lock is recursive because locked methods call
// each other: GetCubeTexture calls GetFileTexture, which calls FindPath, and each takes it again
// on the same thread.
struct CResourceManager::STables
{
    std::array<CResourceTable, size_t(EKind::Count)> kinds;
    std::map<std::string, SmartPtr<CTextureAtlas>> atlases;
    std::map<std::string, SmartPtr<IGFXLine>> lines;
    std::set<std::string> loadedPacks;
    // The index too: the pack load on the graphics thread reads it.
    std::recursive_mutex lock;

    // Indexes without a range check, so the kind must be below EKind::Count. GetResourceCount
    // tests that itself before it calls this.
    CResourceTable& Of(EKind kind) { return kinds[size_t(kind)]; }
    const CResourceTable& Of(EKind kind) const { return kinds[size_t(kind)]; }
};

CResourceManager::CResourceManager() : m_Tables(std::make_unique<STables>())
{
}

CResourceManager::~CResourceManager()
{
    // Run while m_Tables still exists, so that wrappers held elsewhere lose their cache mark
    // before the tables go.
    ReleaseAll();
}

// Can be called repeatedly: a manager that exists is kept and S_OK returned. The AddRef is the
// global pointer's own reference, apart from those taken by each CResourceManagerRef.
HRESULT CResourceManager::CreateGlobal()
{
    if (s_GlobalResourceManager != nullptr) {
        return S_OK;
    }
    s_GlobalResourceManager = new (std::nothrow) CResourceManager();
    if (s_GlobalResourceManager == nullptr) {
        EchoDebugMessage("ERROR: CResourceManager: out of memory for the global resource manager");
        return E_OUTOFMEMORY;
    }
    s_GlobalResourceManager->AddRef();
    return S_OK;
}

CResourceManager* CResourceManager::GetGlobal()
{
    return s_GlobalResourceManager;
}

void CResourceManager::ReleaseGlobal()
{
    CResourceManager* manager = s_GlobalResourceManager;
    if (manager == nullptr) {
        return;
    }
    // Forgotten first: a wrapper released with the cache must not find it.
    s_GlobalResourceManager = nullptr;
    // Drops the global pointer's reference. A result above zero means that others still hold the
    // manager; it then lives on, although GetGlobal no longer returns it.
    const int32_t remaining = manager->Release();
    if (remaining > 0) {
        DebugMessage("WARNING: GameUninitialize: Global Resource Manager has leaked.  Refs: %ld", long(remaining));
    }
}

// A lookup that makes nothing: an unknown key gives null, and so does a key stored with a null
// object, through the overload below.
CGraphicWrapper* CResourceManager::HandOut(EKind kind, const std::string& key)
{
    const CResourceTable& table = m_Tables->Of(kind);
    const auto found = table.find(key);
    return found == table.end() ? nullptr : HandOut(found->second.Get());
}

// The way out of the cache for the wrapper getters. The caller owns the reference added here and
// has to release it. Objects made with defer arrive here unloaded, so this is also what gets their
// load under way.
CGraphicWrapper* CResourceManager::HandOut(CGraphicWrapper* object)
{
    if (object == nullptr) {
        return nullptr;
    }
    object->AddRef();
    if (!object->IsLoaded()) {
        QueueReload(object);
    }
    return object;
}

void CResourceManager::Store(EKind kind, const std::string& key, CGraphicWrapper* object)
{
    // Restore makes it again after a reset, in the restore task.
    if (object != nullptr) {
        object->SetRestoredByCache(true);
    }
    // The table takes a reference of its own, so a caller that holds one from the object's
    // creation still has to release it. An object already stored under the key is replaced.
    m_Tables->Of(kind)[key] = SmartPtr<CGraphicWrapper>(object);
}

// The shared path of most getters; the caller must hold the lock. On a miss, make builds the
// object, and it is stored only if that worked, so a failed build leaves no entry and the next
// request tries again. On a hit, make does not run: sizes, formats and flags of a later request
// are ignored and the stored object is returned. THandle must match what the kind's table holds.
template <class THandle, class TMake>
THandle* CResourceManager::FindOrMake(EKind kind, const std::string& key, bool create, TMake make)
{
    const CResourceTable& table = m_Tables->Of(kind);
    if (table.find(key) == table.end()) {
        CDrawManager* drawManager = GetDrawManager();
        if (!create || drawManager == nullptr) {
            return nullptr;
        }
        const SmartPtr<THandle> made = make(*drawManager);
        if (!made) {
            return nullptr;
        }
        Store(kind, key, made.Get());
    }
    // Looked up again so that hit and miss leave the same way, with one reference for the caller.
    // The reference in made ends with its block and the table's remains.
    return static_cast<THandle*>(HandOut(kind, key));
}

// Builds a texture wrapper without storing it and returns it with one reference, which callers
// take over through Adopt or Attach. An empty packPath makes it a file texture, any other a pack
// texture. With defer the wrapper is set up but not created on the device.
CTextureWrapper* CResourceManager::MakeTexture(const std::string& name, const std::string& packPath, bool defer,
                                               bool pixelHit, uintptr_t keep, uint32_t poolKind)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return nullptr;
    }
    auto* texture = new CTextureWrapper();
    texture->AddRef();
    texture->SetName(name);
    texture->SetSource(packPath.empty() ? ETextureSource::File : ETextureSource::Pack, packPath);
    STextureDescription description;
    description.access = poolKind;
    texture->SetDescription(description);
    // A managed texture keeps its object through a reset.
    texture->SetRecreateOnReset(poolKind != GFXACCESS_MANAGED);
    texture->SetPixelHitTest(pixelHit, RESOURCE_PIXEL_HIT_THRESHOLD);
    texture->SetKeep(keep);
    if (!defer && FAILED(drawManager->CreateTexture(texture))) {
        texture->Release();
        return nullptr;
    }
    return texture;
}

// Finds a texture by its indexed path, so different names that resolve to one file share an
// object. A name the index does not know gives null, even with create set. On a hit, create, defer
// and warn play no part.
CTextureWrapper* CResourceManager::GetTexture(const char* name, bool create, bool defer, bool warn,
                                              int32_t /*reserved*/, bool pixelHit, uintptr_t keep)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr || name[0] == '\0' || GetDrawManager() == nullptr) {
        return nullptr;
    }
    // The base's look-up: the lock is held already, and this is the hit path.
    const char* path = CFileHashMap::FindPath(name);
    if (path == nullptr) {
        return nullptr;
    }
    CResourceTable& table = m_Tables->Of(EKind::Texture);
    // The hit is the common case (every image of every window, each frame
    // its tree is rebuilt): one lookup by the index's own path, no copy.
    const auto found = table.find(std::string_view(path));
    if (found != table.end() && found->second) {
        auto* texture = static_cast<CTextureWrapper*>(found->second.Get());
        // Picking can be asked for later than the texture itself. The first such request turns it
        // on and sets keep; once it is enabled, a later request changes neither.
        if (pixelHit && !texture->IsPixelHitTestEnabled()) {
            texture->SetPixelHitTest(true, RESOURCE_PIXEL_HIT_THRESHOLD);
            texture->SetKeep(keep);
            // An unloaded texture builds its data when it loads.
            if (texture->IsLoaded()) {
                // The texture is loaded already, so its load will not build the hit data any more;
                // a task does it instead.
                SmartPtr<CCalcPerPixelDataTask> task(new CCalcPerPixelDataTask(texture));
                GetDrawManager()->AddTask(task.Get());
            }
        }
        return static_cast<CTextureWrapper*>(HandOut(texture));
    }
    const std::string key(path);
    return FindOrMake<CTextureWrapper>(EKind::Texture, key, create, [&](CDrawManager&) {
        std::error_code error;
        // The index can name a file that has since gone from disk. The check runs only when a
        // texture is about to be made, so the hit path does not touch the disk, and it just logs:
        // the creation below decides.
        if (warn && !std::filesystem::exists(key, error)) {
            DebugMessage("Texture %s does not exist", key.c_str());
        }
        // Kept textures live for the whole run: the managed pool spares them
        // a reload after every reset.
        const uint32_t poolKind = keep != 0 ? GFXACCESS_MANAGED : GFXACCESS_DYNAMIC;
        return Adopt(MakeTexture(key, std::string(), defer, pixelHit, keep, poolKind));
    });
}

// Uses the name itself as the key, without the file index, so it finds what
// LoadTexturesFromScreenFile stored under a pack's entry name. A null packPath counts as empty,
// and MakeTexture then treats the name as a file.
CTextureWrapper* CResourceManager::GetPackTexture(const char* name, const char* packPath, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CTextureWrapper>(EKind::Texture, key, create, [&](CDrawManager&) {
        return Adopt(MakeTexture(key, packPath != nullptr ? packPath : "", defer, false, 0, GFXACCESS_MANAGED));
    });
}

// For textures given by size and format instead of a file. They live in the GeneratedTexture
// table, apart from file textures, so the same name may be used in both without a clash. The name
// is the key as it stands.
CTextureWrapper* CResourceManager::GetUnmanagedTexture(const char* name, uint32_t width, uint32_t height,
                                                       uint32_t levels, uint32_t format, uint32_t poolKind,
                                                       bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CTextureWrapper>(
        EKind::GeneratedTexture, key, create, [&](CDrawManager& drawManager) -> SmartPtr<CTextureWrapper> {
            SmartPtr<CTextureWrapper> texture(new CTextureWrapper());
            texture->SetName(key);
            STextureDescription description;
            description.width = width;
            description.height = height;
            description.levels = drawManager.CapMipLevels(levels);
            description.format = format;
            description.access = poolKind;
            texture->SetDescription(description);
            texture->SetImageSize(width, height);
            texture->SetRecreateOnReset(poolKind != GFXACCESS_MANAGED);
            // Charged at four bytes a texel for the top level, whatever the format and the number
            // of levels: 256 by 256 counts as 262144 bytes. The figure serves the memory report
            // and does not size the texture.
            texture->SetMemorySize(width * height * 4);
            if (!defer && FAILED(drawManager.CreateTexture(texture.Get()))) {
                DebugMessage("Resource Manager Failed to create unmanaged texture: %s", name);
                return nullptr;
            }
            return texture;
        });
}

// Serves image files and plain surfaces alike. An indexed name is keyed by its path and takes its
// size from the image; any other name is keyed as it stands. A width and height of -1 mean an
// image or nothing, so an unindexed name then returns null before the table is looked at.
CSurfaceWrapper* CResourceManager::GetSurface(const char* name, int32_t width, int32_t height, uint32_t format,
                                              uint32_t poolKind, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const char* path = FindPath(name);
    if (path == nullptr && width == -1 && height == -1) {
        return nullptr;
    }
    const std::string key(path != nullptr ? path : name);
    // Plain surfaces live in system memory whatever the pool asked for.
    (void)poolKind;
    return FindOrMake<CSurfaceWrapper>(
        EKind::Surface, key, create, [&](CDrawManager& drawManager) -> SmartPtr<CSurfaceWrapper> {
            // An indexed image gives the surface its size; any other name needs one.
            if (path == nullptr && (width <= 0 || height <= 0)) {
                return nullptr;
            }
            SmartPtr<CSurfaceWrapper> surface(new CSurfaceWrapper());
            surface->SetName(key);
            if (path == nullptr) {
                surface->SetSize(uint32_t(width), uint32_t(height));
            }
            surface->SetImageFile(path != nullptr);
            surface->SetFormat(format);
            if (!defer && FAILED(drawManager.CreateSurface(surface.Get()))) {
                return nullptr;
            }
            // Computed after the creation because an image surface is given no size above; only a
            // plain one is. A plain 640 by 480 surface is charged 1228800 bytes.
            surface->SetMemorySize(surface->GetWidth() * surface->GetHeight() * 4);
            return surface;
        });
}

// Needs both a name and a pack path. The key is the name alone and the table is the one GetSurface
// uses, so a second pack asking for the same name gets the surface of the first.
CSurfaceWrapper* CResourceManager::GetPackSurface(const char* name, const char* packPath, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr || name[0] == '\0' || packPath == nullptr || packPath[0] == '\0') {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CSurfaceWrapper>(
        EKind::Surface, key, create, [&](CDrawManager& drawManager) -> SmartPtr<CSurfaceWrapper> {
            SmartPtr<CSurfaceWrapper> surface(new CSurfaceWrapper());
            surface->SetName(key);
            surface->SetPackPath(packPath);
            surface->SetImageFile(true);
            if (!defer && FAILED(drawManager.CreateSurface(surface.Get()))) {
                return nullptr;
            }
            return surface;
        });
}

// Shared by volume and cube textures, whose wrappers differ only in type here. The draw manager is
// required even for a hit, so without one this returns null where FindOrMake alone would still
// find the object.
template <class THandle>
THandle* CResourceManager::GetFileTexture(EKind kind, const char* name, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    CDrawManager* drawManager = GetDrawManager();
    if (name == nullptr || drawManager == nullptr) {
        return nullptr;
    }
    const char* path = FindPath(name);
    if (path == nullptr) {
        return nullptr;
    }
    const std::string key(path);
    return FindOrMake<THandle>(kind, key, create, [&](CDrawManager&) -> SmartPtr<THandle> {
        SmartPtr<THandle> texture(new THandle());
        texture->SetName(key);
        texture->SetSource(ETextureSource::File);
        STextureDescription description;
        description.levels = CDrawManager::MIP_LEVELS_FROM_FILE;
        description.access = GFXACCESS_MANAGED;
        texture->SetDescription(description);
        // The wrapper loads itself here, while the generated kinds go through the draw manager. If
        // that fails the wrapper is dropped and nothing is cached.
        if (!defer && FAILED(texture->CreateResource())) {
            return nullptr;
        }
        return texture;
    });
}

CVolumeTextureWrapper* CResourceManager::GetVolumeTexture(const char* name, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    return GetFileTexture<CVolumeTextureWrapper>(EKind::VolumeTexture, name, create, defer);
}

CCubeTextureWrapper* CResourceManager::GetCubeTexture(const char* name, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    return GetFileTexture<CCubeTextureWrapper>(EKind::CubeTexture, name, create, defer);
}

// The three-dimensional form of GetUnmanagedTexture, with a table of its own. Here too the size
// and format count only on the request that makes the texture.
CVolumeTextureWrapper* CResourceManager::GetGeneratedVolumeTexture(const char* name, uint32_t width,
                                                                   uint32_t height, uint32_t depth, uint32_t levels,
                                                                   uint32_t format, uint32_t poolKind, bool create,
                                                                   bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CVolumeTextureWrapper>(
        EKind::GeneratedVolumeTexture, key, create,
        [&](CDrawManager& drawManager) -> SmartPtr<CVolumeTextureWrapper> {
            SmartPtr<CVolumeTextureWrapper> texture(new CVolumeTextureWrapper());
            texture->SetName(key);
            STextureDescription description;
            description.width = width;
            description.height = height;
            description.levels = drawManager.CapMipLevels(levels);
            description.format = format;
            description.access = poolKind;
            texture->SetVolumeDescription(description, depth);
            // Depth multiplies the charge: 64 by 64 by 64 at four bytes gives 1048576 bytes, again
            // for the top level alone.
            texture->SetMemorySize(width * height * depth * 4);
            if (!defer && FAILED(drawManager.CreateVolumeTexture(texture.Get()))) {
                DebugMessage("Resource Manager Failed to create generated volume texture: %s", name);
                return nullptr;
            }
            return texture;
        });
}

CCubeTextureWrapper* CResourceManager::GetGeneratedCubeTexture(const char* name, uint32_t edgeLength,
                                                               uint32_t levels, uint32_t format, uint32_t poolKind,
                                                               bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CCubeTextureWrapper>(
        EKind::GeneratedCubeTexture, key, create, [&](CDrawManager& drawManager) -> SmartPtr<CCubeTextureWrapper> {
            SmartPtr<CCubeTextureWrapper> texture(new CCubeTextureWrapper());
            texture->SetName(key);
            STextureDescription description;
            description.width = edgeLength;
            description.height = edgeLength;
            description.levels = drawManager.CapMipLevels(levels);
            description.format = format;
            description.access = poolKind;
            texture->SetDescription(description);
            // Six square faces at four bytes a texel: an edge of 128 gives 128 * 128 * 6 * 4 =
            // 393216 bytes.
            texture->SetMemorySize(edgeLength * edgeLength * 6 * 4);
            // A deferred texture counts as a success here, so it is stored unloaded and HandOut
            // queues its load.
            const HRESULT hr = defer ? S_OK : drawManager.CreateCubeTexture(texture.Get());
            if (FAILED(hr)) {
                // The second field says why, so the line names more than the texture.
                DebugMessage("Resource Manager Failed to create generated Cube texture: %s : %s", name,
                             platform::GetGfxResultName(hr));
                return nullptr;
            }
            return texture;
        });
}

// Does not go through FindOrMake, because the load is tried on hits as well: a surface that was
// cached unloaded is taken from the device on the next call that does not defer.
CSurfaceWrapper* CResourceManager::GetBackBufferSurface(const char* name, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    CDrawManager* drawManager = GetDrawManager();
    if (name == nullptr || drawManager == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    CResourceTable& table = m_Tables->Of(EKind::Surface);
    const auto found = table.find(key);
    if (found == table.end() || !found->second) {
        CSurfaceWrapper* made = nullptr;
        if (FAILED(drawManager->GetBackBufferSurface(name, &made, true))) {
            return nullptr;
        }
        Store(EKind::Surface, key, made);
        // The table has its own reference by now; this gives back the one that came with the
        // creation.
        made->Release();
    }
    auto* surface = static_cast<CSurfaceWrapper*>(table[key].Get());
    // Asked for now, it is taken now; a failure leaves it to a reload task.
    if (!defer && !surface->IsLoaded()) {
        drawManager->CreateSurface(surface);
    }
    return static_cast<CSurfaceWrapper*>(HandOut(EKind::Surface, key));
}

// Differs from most getters in what a failed creation means: the wrapper is stored and returned
// unloaded instead of null. A caller therefore cannot take a non-null result as a target ready for
// drawing.
CRenderTargetSurfaceWrapper* CResourceManager::GetRenderTargetSurface(const char* name, uint32_t width,
                                                                      uint32_t height, uint32_t format,
                                                                      uint32_t multisampleType,
                                                                      uint32_t multisampleQuality, bool create,
                                                                      bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CRenderTargetSurfaceWrapper>(
        EKind::RenderTarget, key, create, [&](CDrawManager& drawManager) {
            SmartPtr<CRenderTargetSurfaceWrapper> surface(new CRenderTargetSurfaceWrapper());
            surface->SetName(key);
            surface->SetSize(width, height);
            surface->SetFormat(format);
            surface->SetMultisample(multisampleType, multisampleQuality);
            surface->SetMemorySize(width * height * 4);
            // A failed load leaves it unloaded: HandOut queues its reload.
            if (!defer) {
                drawManager.CreateRenderTarget(surface.Get());
            }
            return surface;
        });
}

// Takes the size as floats and has no defer flag, so the surface is created at once or not stored
// at all. Sizes are cut to whole pixels: 1280.7 becomes 1280.
CDepthStencilSurfaceWrapper* CResourceManager::GetDepthStencilSurface(const char* name, float width, float height,
                                                                      uint32_t format, uint32_t multisampleType,
                                                                      uint32_t multisampleQuality, bool discard,
                                                                      bool create)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CDepthStencilSurfaceWrapper>(
        EKind::DepthStencilSurface, key, create,
        [&](CDrawManager& drawManager) -> SmartPtr<CDepthStencilSurfaceWrapper> {
            // Written as a negated comparison so that NaN is refused too, since any comparison
            // with NaN is false. The upper bound keeps the conversion to uint32_t within range.
            if (!(width >= 0.0f) || !(height >= 0.0f) || width > 65536.0f || height > 65536.0f) {
                return nullptr;
            }
            // A format that is no depth format is replaced by the draw
            // manager with the device's own depth format.
            SmartPtr<CDepthStencilSurfaceWrapper> surface(new CDepthStencilSurfaceWrapper());
            surface->SetName(key);
            surface->SetSize(uint32_t(width), uint32_t(height));
            surface->SetFormat(format);
            surface->SetMultisample(multisampleType, multisampleQuality);
            surface->SetDiscard(discard);
            surface->SetMemorySize(uint32_t(width) * uint32_t(height) * 4);
            if (FAILED(drawManager.CreateDepthStencilSurface(surface.Get()))) {
                return nullptr;
            }
            return surface;
        });
}

// Wraps the device's own depth surface under a name. It shares its table with
// GetDepthStencilSurface, so a name used by one is found by the other.
CDepthStencilSurfaceWrapper* CResourceManager::GetDeviceDepthStencilSurface(const char* name)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    // Made on every miss: there is no create flag.
    return FindOrMake<CDepthStencilSurfaceWrapper>(
        EKind::DepthStencilSurface, key, true,
        [&](CDrawManager& drawManager) -> SmartPtr<CDepthStencilSurfaceWrapper> {
            SmartPtr<CDepthStencilSurfaceWrapper> surface(new CDepthStencilSurfaceWrapper());
            surface->SetName(key);
            surface->SetUsesDeviceSurface(true);
            if (FAILED(drawManager.CreateDepthStencilSurface(surface.Get()))) {
                return nullptr;
            }
            // The size is read back after the creation, because no size was given to the wrapper
            // before it.
            surface->SetMemorySize(surface->GetWidth() * surface->GetHeight() * 4);
            return surface;
        });
}

// The draw manager builds the wrapper and returns it with a reference, which Adopt takes over. On
// failure Adopt gets null, so nothing is stored. A later request for the same name with more bytes
// still gets the first buffer.
CVertexBufferWrapper* CResourceManager::GetVertexBuffer(const char* name, uint32_t bytes, uint32_t access,
                                                        uint32_t usage, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CVertexBufferWrapper>(EKind::VertexBuffer, key, create, [&](CDrawManager& drawManager) {
        CVertexBufferWrapper* made = nullptr;
        return Adopt(FAILED(drawManager.CreateVertexBuffer(name, &made, bytes, access, usage, defer)) ? nullptr
                                                                                                      : made);
    });
}

// As GetVertexBuffer, with one more choice: indices32 sets the index width for the builder, and
// like the size it counts only on the request that makes the buffer.
CIndexBufferWrapper* CResourceManager::GetIndexBuffer(const char* name, uint32_t bytes, bool indices32,
                                                      uint32_t access, uint32_t usage, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CIndexBufferWrapper>(EKind::IndexBuffer, key, create, [&](CDrawManager& drawManager) {
        CIndexBufferWrapper* made = nullptr;
        return Adopt(FAILED(drawManager.CreateIndexBuffer(name, &made, bytes, indices32, access, usage, defer))
                         ? nullptr
                         : made);
    });
}

// The key is the name alone and the elements are not compared, so two different layouts need two
// different names.
CInputLayoutWrapper* CResourceManager::GetInputLayout(const char* name, const GFXInputElement* elements,
                                                      int32_t elementCount, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CInputLayoutWrapper>(EKind::InputLayout, key, create, [&](CDrawManager& drawManager) {
        CInputLayoutWrapper* made = nullptr;
        return Adopt(FAILED(drawManager.CreateInputLayout(name, &made, elements, elementCount, defer)) ? nullptr
                                                                                                        : made);
    });
}

// Has no create flag and so makes the sprite on any miss. With defer it is stored unloaded and its
// load queued by HandOut.
CSpriteWrapper* CResourceManager::GetSprite(const char* name, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return nullptr;
    }
    const std::string key(name);
    return FindOrMake<CSpriteWrapper>(EKind::Sprite, key, true, [&](CDrawManager& drawManager) {
        SmartPtr<CSpriteWrapper> made(new CSpriteWrapper());
        made->SetName(key);
        if (!defer && FAILED(drawManager.CreateSprite(made.Get()))) {
            return SmartPtr<CSpriteWrapper>();
        }
        return made;
    });
}

bool CResourceManager::HasVertexBuffer(const char* name) const
{
    const CTableHold hold(m_Tables->lock);
    // A plain test: it adds no reference and queues no reload. The null check has to come first,
    // as the lookup would read the name.
    return name != nullptr && m_Tables->Of(EKind::VertexBuffer).count(name) != 0;
}

// The key is the resolved path, not the name asked for. A compiled effect that falls back on its
// source therefore shares one entry with a direct request for that source.
CEffectWrapper* CResourceManager::GetEffect(const char* name, bool create, bool defer)
{
    const CTableHold hold(m_Tables->lock);
    std::string key;
    if (!ResolveEffectPath(name, key)) {
        return nullptr;
    }
    return FindOrMake<CEffectWrapper>(EKind::Effect, key, create, [&](CDrawManager& drawManager) {
        CEffectWrapper* made = nullptr;
        const HRESULT hr = drawManager.LoadEffect(key.c_str(), &made, defer);
        // A success without an object is treated as a failure as well, so that no null entry is
        // cached.
        if (FAILED(hr) || made == nullptr) {
            DebugMessage("PDrawManager::LoadEffect failed in CResourceManager::GetEffect on %s, HRESULT = %x",
                         key.c_str(), unsigned(hr));
            return SmartPtr<CEffectWrapper>();
        }
        return Adopt(made);
    });
}

// Fills key only when it returns true. The name is looked up as given first; if it contains
// ".fxo", the source beside it is tried next, so "fx/glow.fxo" leads to a lookup of "fx/glow.fx".
bool CResourceManager::ResolveEffectPath(const char* name, std::string& key) const
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return false;
    }
    const char* path = FindPath(name);
    if (path != nullptr) {
        key = path;
        return true;
    }
    DebugMessage("WARNING: CResourceManager::GetEffect could not find file: %s", name);
    // Only a compiled effect has a source to fall back on.
    if (!ContainsText(name, ".fxo")) {
        return false;
    }
    const SPathParts parts = SplitPath(name);
    const std::string source = parts.drive + parts.folder + parts.name + ".fx";
    const char* sourcePath = FindPath(source.c_str());
    if (sourcePath == nullptr) {
        return false;
    }
    DebugMessage("CResourceManager::GetEffect found source file for effect: %s (This will be compiled at run-time "
                 "and used)",
                 sourcePath);
    key = sourcePath;
    return true;
}

// Takes the texture out of the cache and drops the table's reference. Whoever else holds it keeps
// a working object, while the next request by name makes a new one. The key is found as the
// getters find it: the plain name for generated textures, the indexed path for the others.
void CResourceManager::ReleaseTexture(const char* name, bool generated)
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr) {
        return;
    }
    std::string key;
    if (generated) {
        key = name;
    } else {
        const char* path = FindPath(name);
        if (path == nullptr) {
            return;
        }
        key = path;
    }
    CResourceTable& table = m_Tables->Of(generated ? EKind::GeneratedTexture : EKind::Texture);
    const auto found = table.find(key);
    if (found != table.end()) {
        // Its other holders are left with it: the handle list restores it now.
        if (found->second) {
            found->second->SetRestoredByCache(false);
        }
        // Erased after the flag is changed, since this may release the last reference and the
        // object with it.
        table.erase(found);
    }
}

// Returns null for an unknown atlas without making one; atlases come only from LoadTextureAtlas.
// No reference is added, and ReleaseAll or a new index for the same pack drops the atlas.
const SAtlasImage* CResourceManager::FindAtlasImage(const char* atlasName, const char* imageName) const
{
    const CTableHold hold(m_Tables->lock);
    if (atlasName == nullptr) {
        return nullptr;
    }
    const char* path = FindPath(atlasName);
    const auto found = m_Tables->atlases.find(path != nullptr ? path : atlasName);
    return found != m_Tables->atlases.end() ? found->second->FindImage(imageName) : nullptr;
}

// A pack counts as loaded once its whole walk has succeeded, or at once for a .dxscreen path. A
// load that failed part of the way does not count and can be tried again.
int CResourceManager::IsTexturePackLoaded(const char* name) const
{
    const CTableHold hold(m_Tables->lock);
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const char* path = FindPath(name);
    return m_Tables->loadedPacks.count(path != nullptr ? path : name) != 0 ? 1 : 0;
}

// Loads the textures and the atlas index of a pack into the cache in one walk over its entries. A
// pack marked as loaded returns at once. The mark is set at the end, so a failure leaves the pack
// unmarked, though textures stored up to then stay in the table.
HRESULT CResourceManager::LoadTexturesFromScreenFile(const char* path)
{
    const CTableHold hold(m_Tables->lock);
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    if (IsTexturePackLoaded(path)) {
        return S_OK;
    }
    const std::string packPath(path);
    if (EndsWithScreenExtension(packPath)) {
        // A path with this extension is only marked as loaded; it is never opened as a pack here.
        m_Tables->loadedPacks.insert(packPath);
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<CZUDedoFile> pack(new CZUDedoFile(path, 0));
    if (drawManager == nullptr || !pack->Open()) {
        EchoDebugMessage("ERROR: LoadTexturesFromScreenFile cannot open the texture pack '%s'", path);
        return E_FAIL;
    }
    uint32_t textures = 0;
    bool holdsLayout = false;
    // The walk stops at the first result that is not a success, so the end of the pack and a
    // failed step both end the loop the same way.
    for (HRESULT walk = pack->FirstEntry(); SUCCEEDED(walk); walk = pack->NextEntry()) {
        const char* entry = pack->GetCurrentEntryName();
        if (entry == nullptr || entry[0] == '\0') {
            continue;
        }
        if (std::string_view(entry) == "package.ini") {
            holdsLayout = true;
        } else if (ContainsText(entry, ".png") || ContainsText(entry, ".dds")) {
            SmartPtr<CTextureWrapper> loose;
            // With create false this finds only a texture that is already cached under its indexed
            // path. Such a file takes the place of the pack's copy and counts as a texture of the
            // pack. Attach takes over the reference that GetTexture added, so it is given back at
            // once.
            loose.Attach(GetTexture(entry, false, false, true, 1, false, 1));
            if (loose) {
                ++textures;
                continue;
            }
            size_t size = 0;
            // Reads the entry just to pass over empty or unreadable ones, which then do not fail
            // the pack. The bytes are not handed on: MakeTexture gets the pack path and the entry
            // name instead.
            if (pack->ReadCurrentEntry(&size) == nullptr || size == 0) {
                continue;
            }
            // Pack textures are drawn at once and often: made now, kept for
            // the run, with their hit data for picking.
            SmartPtr<CTextureWrapper> texture;
            texture.Attach(MakeTexture(entry, packPath, false, true, 1, GFXACCESS_MANAGED));
            if (!texture) {
                EchoDebugMessage("ERROR: LoadTexturesFromScreenFile failed to load a texture '%s' from screen file "
                                 "'%s'",
                                 entry, path);
                return E_FAIL;
            }
            // The keep value of 1 given above stops ReleaseUnusedResources from dropping the
            // texture when the cache is its last holder.
            Store(EKind::Texture, entry, texture.Get());
            ++textures;
        } else if (ContainsText(entry, ".tai")) {
            size_t size = 0;
            const uint8_t* bytes = pack->ReadCurrentEntry(&size);
            if (bytes != nullptr && size != 0) {
                // The atlas is filed under the pack's path, so a second index in the same pack
                // replaces the first. The result is not checked, and a pack can load without a
                // usable atlas.
                LoadTextureAtlas(path, reinterpret_cast<const char*>(bytes), size);
            }
        }
    }
    // A layout drawn by text and tints alone (a card's text row) needs no
    // picture: its pack is loaded with nothing in it.
    if (textures == 0 && !holdsLayout) {
        EchoDebugMessage("ERROR: LoadTexturesFromScreenFile: texture pack '%s' holds no texture", path);
        return E_FAIL;
    }
    m_Tables->loadedPacks.insert(packPath);
    return S_OK;
}

HRESULT CResourceManager::LoadTextureAtlas(const char* packName, const char* text, size_t length)
{
    const CTableHold hold(m_Tables->lock);
    if (packName == nullptr || packName[0] == '\0' || text == nullptr) {
        return E_FAIL;
    }
    // The atlas is read from a copy of its own: the pack's bytes may go
    // while the index is read. A copy that cannot be made reads nothing.
    std::vector<char> copy;
    try {
        // Catching std::exception covers both ways the copy can fail: not enough memory and a
        // length above what a vector allows.
        copy.assign(text, text + length);
    } catch (const std::exception&) {
        EchoDebugMessage("ERROR: CResourceManager::LoadTextureAtlas: no memory for the %zu-byte index of %s", length,
                         packName);
        return E_FAIL;
    }
    SmartPtr<CTextureAtlas> atlas(new CTextureAtlas(packName));
    atlas->ReadIndex(copy.data(), copy.size());
    // Replaces an atlas already stored for the pack. The SmartPtr assignment releases the old one.
    m_Tables->atlases[packName] = atlas;
    return S_OK;
}

// Drops what the cache alone still holds. Each table is walked once, so an object that was held by
// something dropped later in the same pass stays until the next call.
void CResourceManager::ReleaseUnusedResources()
{
    const CTableHold hold(m_Tables->lock);
    for (EKind kind : RELEASE_UNUSED_ORDER) {
        CResourceTable& table = m_Tables->Of(kind);
        for (auto entry = table.begin(); entry != table.end();) {
            CGraphicWrapper* object = entry->second.Get();
            // The table's reference is the only one; a sprite is dropped
            // whatever its state, any other object only once loaded and unkept.
            const bool unused = object != nullptr && object->GetRefCount() == 1 &&
                                (kind == EKind::Sprite || (object->GetKeep() == 0 && object->IsLoaded()));
            if (!unused) {
                ++entry;
                continue;
            }
            if (kind != EKind::Sprite) {
                // Frees the resource while the wrapper is still whole; the erase below then
                // releases the last reference.
                object->ReleaseResource();
            }
            // Only erase gives the next position after a removal; advancing the erased iterator
            // would be undefined.
            entry = table.erase(entry);
        }
        if (kind == EKind::Sprite) {
            ReleaseUnusedLines();
        }
    }
}

// To be called before the device is reset. Direct3D 9 refuses a reset while resources outside the
// managed pool are still alive, so each cached object is told to let go of what it must. The
// entries stay in the tables, which lets Restore find them again.
HRESULT CResourceManager::Invalidate()
{
    const CTableHold hold(m_Tables->lock);
    DebugMessage("ResourceManager::Invalidate");
    for (EKind kind : INVALIDATE_ORDER) {
        for (auto& entry : m_Tables->Of(kind)) {
            if (entry.second) {
                entry.second->OnDeviceLost();
            }
        }
        if (kind == EKind::Sprite) {
            InvalidateLines();
        }
    }
    return S_OK;
}

// The counterpart of Invalidate, for after a successful reset. Results of the single objects are
// not collected, so S_OK says that the pass has run, not that each object is loaded again; HandOut
// queues those that are not.
HRESULT CResourceManager::Restore()
{
    const CTableHold hold(m_Tables->lock);
    for (EKind kind : RESTORE_ORDER) {
        for (auto& entry : m_Tables->Of(kind)) {
            if (entry.second) {
                entry.second->OnDeviceReset();
            }
        }
        // The lines follow the sprites here as they do in Invalidate, though they are no graphic
        // wrappers and have a table of their own.
        if (kind == EKind::Sprite) {
            for (auto& entry : m_Tables->lines) {
                if (entry.second) {
                    entry.second->OnResetDevice();
                }
            }
        }
    }
    return S_OK;
}

// Prints one block per kind and a grand total. With summaryOnly at 0 each object gets a line; with
// any other value the kind's total is printed in place of them.
HRESULT CResourceManager::ReportMemoryUsage(int summaryOnly) const
{
    const CTableHold hold(m_Tables->lock);
    uint64_t all = 0;
    for (const SMemoryReportKind& report : MEMORY_REPORT_KINDS) {
        const CResourceTable& table = m_Tables->Of(report.kind);
        // By name, so two reports of one state read the same.
        std::vector<const CResourceTable::value_type*> entries;
        entries.reserve(table.size());
        for (const auto& entry : table) {
            if (entry.second) {
                entries.push_back(&entry);
            }
        }
        std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        uint64_t total = 0;
        for (const auto* entry : entries) {
            const uint32_t bytes = ReportedBytes(report.kind, *entry->second);
            total += bytes;
            if (summaryOnly == 0) {
                DebugMessage("%s: (%s): %ld bytes, %ld Refs", report.entry, entry->first.c_str(), long(bytes),
                             long(entry->second->GetRefCount()));
            }
        }
        // Counts the table's entries, including any stored with a null object, which the list
        // above leaves out.
        DebugMessage(report.count, long(table.size()));
        if (summaryOnly != 0 && total > 0) {
            // The division rounds down: 1536 bytes are shown as 1 KB, and 900 bytes as 0.
            DebugMessage(report.total, long(report.totalInKilobytes ? total / 1024 : total));
        }
        all += total;
    }
    DebugMessage("TOTAL MEMORY: %ld bytes", long(all));
    return S_OK;
}

// Empties the cache but not the file index. Objects held elsewhere survive without the cache's
// reference; clearing their mark first hands their restoring over to the handle list.
void CResourceManager::ReleaseAll()
{
    const CTableHold hold(m_Tables->lock);
    m_Tables->atlases.clear();
    for (EKind kind : RELEASE_ALL_ORDER) {
        CResourceTable& table = m_Tables->Of(kind);
        for (auto& entry : table) {
            if (entry.second) {
                entry.second->SetRestoredByCache(false);
            }
        }
        table.clear();
        if (kind == EKind::Sprite) {
            m_Tables->lines.clear();
        }
    }
}

// Lines are cached like the other objects but are not wrappers, so they skip FindOrMake and
// HandOut. The result comes back through line with a reference the caller has to release, and line
// is null after a failed creation.
HRESULT CResourceManager::GetD3DXLine(const char* name, IGFXLine** line)
{
    const CTableHold hold(m_Tables->lock);
    if (line == nullptr || name == nullptr) {
        return E_INVALIDARG;
    }
    *line = nullptr;
    const auto found = m_Tables->lines.find(name);
    if (found != m_Tables->lines.end() && found->second) {
        *line = found->second.Get();
        (*line)->AddRef();
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    IGFXLine* made = nullptr;
    const HRESULT hr = CreateGFXLine(drawManager != nullptr ? drawManager->GetD3DDevice() : nullptr, &made);
    if (FAILED(hr)) {
        // Leaves before the table is touched, so a failed creation adds no empty entry.
        return hr;
    }
    // The table keeps the creation's reference; the caller gets one more.
    m_Tables->lines[name].Attach(made);
    made->AddRef();
    *line = made;
    return hr;
}

size_t CResourceManager::GetLineCount() const
{
    const CTableHold hold(m_Tables->lock);
    return m_Tables->lines.size();
}

// Called from Invalidate with the lock held. Each line is told of the lost device whether or not
// someone else holds it; other holders are only logged.
void CResourceManager::InvalidateLines()
{
    for (auto& entry : m_Tables->lines) {
        if (!entry.second) {
            continue;
        }
        // The table's reference and the one read here: anything above
        // means someone still holds the line through the reset.
        const int32_t references = entry.second->AddRef() - 1;
        entry.second->Release();
        entry.second->OnLostDevice();
        if (references > 1) {
            DebugMessage("D3DXLine %s has ref count %lu", entry.first.c_str(), static_cast<unsigned long>(references));
        }
    }
}

// Called from ReleaseUnusedResources with the lock held. A count of 1 means the table holds the
// only reference; erasing the entry releases the line.
void CResourceManager::ReleaseUnusedLines()
{
    for (auto entry = m_Tables->lines.begin(); entry != m_Tables->lines.end();) {
        if (entry->second && entry->second->GetRefCount() == 1) {
            entry = m_Tables->lines.erase(entry);
        } else {
            ++entry;
        }
    }
}

// This and the methods down to ListPaths put the cache's lock around the file index of the base
// class. One lock for both means that a getter's path lookup and its table access cannot be split
// by another thread's change.
void CResourceManager::SetKeepDirectories(int32_t keep)
{
    const CTableHold hold(m_Tables->lock);
    CFileHashMap::SetKeepDirectories(keep);
}

void CResourceManager::SetBaseFolder(const char* folder)
{
    const CTableHold hold(m_Tables->lock);
    CFileHashMap::SetBaseFolder(folder);
}

void CResourceManager::AddEntry(uint32_t key, const std::string& path, bool replace)
{
    const CTableHold hold(m_Tables->lock);
    CFileHashMap::AddEntry(key, path, replace);
}

void CResourceManager::AddFile(const std::string& path, bool replace)
{
    const CTableHold hold(m_Tables->lock);
    CFileHashMap::AddFile(path, replace);
}

void CResourceManager::RemoveFile(const std::string& path)
{
    const CTableHold hold(m_Tables->lock);
    CFileHashMap::RemoveFile(path);
}

const char* CResourceManager::FindPathByKey(uint32_t key) const
{
    const CTableHold hold(m_Tables->lock);
    return CFileHashMap::FindPathByKey(key);
}

// The lock covers the lookup, not the later use of the returned pointer. GetTexture calls the base
// directly, as it holds the lock already, while other getters come through here and lock again.
const char* CResourceManager::FindPath(const char* name) const
{
    const CTableHold hold(m_Tables->lock);
    return CFileHashMap::FindPath(name);
}

// Holds the lock for the whole scan, so requests from other threads wait until the folder has been
// read.
void CResourceManager::ScanFolder(const std::string& folder, const std::string& mask, bool replace)
{
    const CTableHold hold(m_Tables->lock);
    CFileHashMap::ScanFolder(folder, mask, replace);
}

bool CResourceManager::IsInsideScannedFolder(const std::string& path) const
{
    const CTableHold hold(m_Tables->lock);
    return CFileHashMap::IsInsideScannedFolder(path);
}

uint32_t CResourceManager::ListPaths(std::vector<std::string>& out) const
{
    const CTableHold hold(m_Tables->lock);
    return CFileHashMap::ListPaths(out);
}

size_t CResourceManager::GetResourceCount(EKind kind) const
{
    const CTableHold hold(m_Tables->lock);
    // The one place that accepts an out-of-range kind: it counts as 0 and does not index past the
    // array.
    return kind < EKind::Count ? m_Tables->Of(kind).size() : 0;
}

// Makes the global manager if there is none, then takes a reference of its own beside the global
// pointer's. If the manager cannot be made, m_Manager is null and the destructor does nothing.
CResourceManagerRef::CResourceManagerRef()
{
    if (CResourceManager::GetGlobal() == nullptr) {
        CResourceManager::CreateGlobal();
    }
    m_Manager = CResourceManager::GetGlobal();
    if (m_Manager != nullptr) {
        m_Manager->AddRef();
    }
}

CResourceManagerRef::~CResourceManagerRef()
{
    if (m_Manager == nullptr) {
        return;
    }
    // In the usual case the global pointer and this object hold one reference each, a count of 2,
    // and the release leaves 1. Below 2, this release would destroy the manager, so it is skipped
    // and logged.
    if (m_Manager->GetRefCount() < 2) {
        DebugMessage("Prevented Global Resource Manager from being released too early.");
        return;
    }
    m_Manager->Release();
}

// Sets the folder and the keep-directories setting as a pair: a folder turns it on, null clears
// the folder and turns it off. Nothing is scanned here.
HRESULT SetResourceBaseDirectory(const char* folder)
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager == nullptr) {
        return E_FAIL;
    }
    if (folder != nullptr) {
        manager->SetBaseFolder(folder);
        manager->SetKeepDirectories(1);
    } else {
        manager->SetBaseFolder(nullptr);
        manager->SetKeepDirectories(0);
    }
    return S_OK;
}

// Scans at once with replace set, so a file found now takes over an indexed name. S_OK means the
// scan was started with valid arguments, even if no file matched.
HRESULT AddResourceFilePath(const char* folder, const char* pattern)
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager == nullptr || folder == nullptr || pattern == nullptr) {
        return E_FAIL;
    }
    manager->ScanFolder(folder, pattern, true);
    return S_OK;
}

HRESULT AddGraphicsResourceFolder(const char* folder)
{
    // Data files are found by file name alone, so every folder under it may
    // hold any of these; a file scanned later replaces one of its name.
    for (const char* pattern : {"*.tga", "*.png", "*.dds", "*.x", "*.fx", "*.fxo", "*.hkb"}) {
        // Fails only without a manager or a folder, which is known at the first pattern, so an
        // error comes back before anything is scanned.
        const HRESULT hr = AddResourceFilePath(folder, pattern);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

// Adds a single file to the index, replacing one of the same name. Without a manager or a path it
// does nothing and reports nothing.
void AddResourceFile(const char* path)
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager != nullptr && path != nullptr) {
        manager->AddFile(path, true);
    }
}

// With a manager the index alone decides, and a name it does not know gives null. The checks below
// apply just when there is no manager; then the caller's own pointer is returned and no file is
// looked for.
const char* FindResourceFilePath(const char* name)
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    if (manager != nullptr) {
        return manager->FindPath(name);
    }
    // Without the index a name is taken as it is, but only as a name below
    // the working folder: one from a file must not climb out of it.
    if (name == nullptr || name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':')) {
        return nullptr;
    }
    for (const char* at = name; *at != '\0'; ++at) {
        const bool partStart = at == name || at[-1] == '/' || at[-1] == '\\';
        // Two dots count only as a whole path part: "a/../b" is refused, while "a..b" and "..a"
        // pass. The tests run left to right, so at[2] is read only after two dots and the
        // terminator is not passed.
        const bool dots = at[0] == '.' && at[1] == '.' && (at[2] == '\0' || at[2] == '/' || at[2] == '\\');
        if (partStart && dots) {
            return nullptr;
        }
    }
    return name;
}

// Having no manager counts as a success, since there is then no cached object that could hold up a
// device reset.
HRESULT InvalidateResources()
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    return manager != nullptr ? manager->Invalidate() : S_OK;
}

HRESULT RestoreResources()
{
    CResourceManager* manager = CResourceManager::GetGlobal();
    const HRESULT hr = manager != nullptr ? manager->Restore() : S_OK;
    if (CDrawManager* drawManager = GetDrawManager()) {
        // Cleared after the restore pass and whatever its result, also when there is no manager,
        // so the draw manager does not go on waiting for a restore.
        drawManager->SetResourceRestorePending(false);
    }
    return hr;
}
