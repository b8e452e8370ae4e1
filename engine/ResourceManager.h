#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/FileHashMap.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGraphicWrapper;
class IGFXLine;
class CCubeTextureWrapper;
class CDepthStencilSurfaceWrapper;
class CEffectWrapper;
class CIndexBufferWrapper;
class CInputLayoutWrapper;
class CRenderTargetSurfaceWrapper;
class CSpriteWrapper;
class CSurfaceWrapper;
class CTextureWrapper;
class CVertexBufferWrapper;
class CVolumeTextureWrapper;
struct GFXInputElement;
struct SAtlasImage;

// The kinds of device object the cache keeps, one table each.
enum class EResourceKind
{
    Texture,
    Surface,
    VolumeTexture,
    CubeTexture,
    Effect,
    Frame,
    ResourceTexture,
    Mesh,
    GeneratedTexture,
    GeneratedVolumeTexture,
    GeneratedCubeTexture,
    InputLayout,
    VertexBuffer,
    IndexBuffer,
    DepthStencilSurface,
    RenderTarget,
    Sprite,
    Count,
};

// The one process-wide cache of device objects by name, and the index of
// data files by short name it resolves file names through (the file-hash
// base: names without regard to case, the four image formats of one base
// name sharing one key, the file indexed last winning).
//
// The first request for a name has the draw manager make the handle; later
// requests hand out the same handle with one more reference. A handle that
// is not loaded when it is handed out gets a reload task, so a deferred
// request returns at once and the device work runs in the task pass. The
// tables hold one reference each; what only the cache still holds stays
// until ReleaseUnusedResources, so an object dropped and asked for again
// within a few frames is not loaded twice. Texture packs (ZIP archives)
// serve their ".png" and ".dds" entries as textures kept for the whole run,
// and their ".tai" entry as the pack's texture atlas.
//
// Table keys compare byte by byte: file textures and the other file kinds
// are keyed by the full path the index gives, every other kind by the name
// as given.
//
// Threads: getters run on the main thread (asking for deferred creation)
// and inside draw tasks on the graphics thread, where a pack load also fills
// the tables; Invalidate, Restore and ReleaseUnusedResources run where the
// draw tasks run. So every public entry holds the manager's one lock, the
// file index's included (the index entries below hide the base's). It is
// recursive, as builders call back into the manager, and held across the
// loaders too: the only locks taken under it (the task queue, the live
// handle list) are leaves that never wait on it, and no loader waits for
// the other thread. A path FindPath answers stays valid until the index
// changes, which only the main thread does while setting up its folders.
class CResourceManager : public CCoreRefCount, public CFileHashMap
{
public:
    CResourceManager();
    // ReleaseAll.
    ~CResourceManager() override;

    // Makes the global cache when there is none; the global pointer holds
    // one reference. S_OK or E_OUTOFMEMORY.
    static HRESULT CreateGlobal();
    // Borrowed; null until CreateGlobal.
    static CResourceManager* GetGlobal();
    // Drops the global pointer's reference and forgets the cache; a cache
    // still referenced elsewhere is reported as a leak.
    static void ReleaseGlobal();

    // Every getter hands out the object with a reference for the caller, or
    // null; create asks for the object on a miss, defer has the draw
    // manager build only the handle and leave its device object to a reload
    // task.
    //
    // A file texture, keyed by the indexed path: a name the index does not
    // know gives null. warn logs a file missing on disk (the load still goes
    // ahead). pixelHit on a hit switches the hit test on (threshold 128) and
    // has the hit data built. keep marks the texture never to be dropped as
    // unused. reserved has no effect.
    CTextureWrapper* GetTexture(const char* name, bool create, bool defer, bool warn = false, int32_t reserved = 1,
                                bool pixelHit = false, uintptr_t keep = 0);
    // The entry name of a texture pack, keyed by the name itself; without a
    // pack path the name is loaded as a file.
    CTextureWrapper* GetPackTexture(const char* name, const char* packPath, bool create, bool defer);
    // A blank texture of the given description; poolKind as GFXTEXTUREACCESS.
    CTextureWrapper* GetUnmanagedTexture(const char* name, uint32_t width, uint32_t height, uint32_t levels,
                                         uint32_t format, uint32_t poolKind, bool create, bool defer);
    // A system-memory surface: of an indexed image file (keyed by its path,
    // sized by the image), else blank of width x height under the name as
    // given; an unknown name of size (-1, -1) gives null.
    CSurfaceWrapper* GetSurface(const char* name, int32_t width, int32_t height, uint32_t format, uint32_t poolKind,
                                bool create, bool defer);
    // A system-memory surface of a texture pack's image entry, keyed by the
    // entry name itself, as pack textures are; sized by the image. The entry
    // is read again from the pack whenever the surface is made. Without a
    // pack path: null.
    CSurfaceWrapper* GetPackSurface(const char* name, const char* packPath, bool create, bool defer);
    // A volume or cube texture of an image file, keyed by the indexed path
    // (an unknown name gives null); the levels are the file's.
    CVolumeTextureWrapper* GetVolumeTexture(const char* name, bool create, bool defer);
    CCubeTextureWrapper* GetCubeTexture(const char* name, bool create, bool defer);
    // Blank textures: their levels are lowered to the draw manager's mip cap.
    CVolumeTextureWrapper* GetGeneratedVolumeTexture(const char* name, uint32_t width, uint32_t height,
                                                     uint32_t depth, uint32_t levels, uint32_t format,
                                                     uint32_t poolKind, bool create, bool defer);
    CCubeTextureWrapper* GetGeneratedCubeTexture(const char* name, uint32_t edgeLength, uint32_t levels,
                                                 uint32_t format, uint32_t poolKind, bool create, bool defer);
    // Stands for the device's back buffer, under the name as given; made on
    // every miss. Without defer an unloaded one takes the back buffer at
    // once rather than in a reload task. Like a render target, one whose
    // immediate load failed is still handed out, unloaded.
    CSurfaceWrapper* GetBackBufferSurface(const char* name, bool defer);
    // A render target whose immediate load failed is still handed out,
    // unloaded, with a reload task like any other.
    CRenderTargetSurfaceWrapper* GetRenderTargetSurface(const char* name, uint32_t width, uint32_t height,
                                                        uint32_t format, uint32_t multisampleType,
                                                        uint32_t multisampleQuality, bool create, bool defer);
    // Made at once; the size is truncated toward zero. A format that is not
    // a depth format takes the format of the device's depth-stencil surface.
    CDepthStencilSurfaceWrapper* GetDepthStencilSurface(const char* name, float width, float height,
                                                        uint32_t format, uint32_t multisampleType,
                                                        uint32_t multisampleQuality, bool discard, bool create);
    // Stands for the device's own depth-stencil surface; made on every miss.
    CDepthStencilSurfaceWrapper* GetDeviceDepthStencilSurface(const char* name);
    CVertexBufferWrapper* GetVertexBuffer(const char* name, uint32_t bytes, uint32_t access, uint32_t usage,
                                          bool create, bool defer);
    CIndexBufferWrapper* GetIndexBuffer(const char* name, uint32_t bytes, bool indices32, uint32_t access,
                                        uint32_t usage, bool create, bool defer);
    // The handle keeps a copy of the elements (elementCount -1 counts up to
    // the end element).
    CInputLayoutWrapper* GetInputLayout(const char* name, const GFXInputElement* elements, int32_t elementCount,
                                        bool create, bool defer);
    bool HasVertexBuffer(const char* name) const;
    // A sprite by name, made on every miss; with defer its device object is
    // left to a reload task. Null for a null name, without a draw manager,
    // or when the immediate creation failed.
    CSpriteWrapper* GetSprite(const char* name, bool defer);
    // The named line object in *line with a reference for the caller, made
    // on the draw manager's device on a miss (the failure's result, nothing
    // stored). E_INVALIDARG for a null name or out pointer. Graphics thread.
    HRESULT GetD3DXLine(const char* name, IGFXLine** line);
    size_t GetLineCount() const;

    // An effect by file name, through ResolveEffectPath; a creation that
    // fails is logged and stores nothing.
    CEffectWrapper* GetEffect(const char* name, bool create, bool defer);
    // The key an effect is cached under: the indexed path of name, or, for
    // an unknown ".fxo", the indexed path of its ".fx" source beside it (the
    // source is compiled at run time). False (logged) when neither is known.
    bool ResolveEffectPath(const char* name, std::string& key) const;

    // Drops the table's reference of a texture (generated: of the generated
    // textures, by the name as given); other holders keep theirs.
    void ReleaseTexture(const char* name, bool generated);

    // Borrowed from the atlas stored for the pack; null when either is unknown.
    const SAtlasImage* FindAtlasImage(const char* atlasName, const char* imageName) const;
    int IsTexturePackLoaded(const char* name) const;
    // Caches every ".png" and ".dds" entry of the pack as a kept texture and
    // reads its ".tai" entry as the pack's atlas. S_OK; E_FAIL for a pack
    // that cannot be opened or yields no texture (not marked loaded, so a
    // later call tries again); the failure of a texture that cannot be made
    // (logged; textures stored before it stay). A ".pwscreen" path holds no
    // textures and is only marked loaded.
    HRESULT LoadTexturesFromScreenFile(const char* path);
    // Reads an atlas index of length bytes (no terminator needed) into an
    // atlas stored under the pack name, replacing one stored before. E_FAIL
    // for an empty pack name, null text or a copy that cannot be made.
    HRESULT LoadTextureAtlas(const char* packName, const char* text, size_t length);

    // Drops the loaded objects that only the tables still hold, unless kept.
    void ReleaseUnusedResources();
    // Around a device reset: every handle drops, then makes again, its
    // device object as its pool requires. S_OK.
    HRESULT Invalidate();
    HRESULT Restore();
    // Count lines always; entry lines unless summaryOnly, total lines only
    // with it; then "TOTAL MEMORY". S_OK.
    HRESULT ReportMemoryUsage(int summaryOnly) const;
    // Drops every table's references and empties the tables; the index and
    // the loaded packs stay.
    virtual void ReleaseAll();

    size_t GetResourceCount(EResourceKind kind) const;

    // The file index's entries, under the manager's lock.
    void SetKeepDirectories(int32_t keep);
    void SetBaseFolder(const char* folder);
    void AddEntry(uint32_t key, const std::string& path, bool replace);
    void AddFile(const std::string& path, bool replace);
    void RemoveFile(const std::string& path);
    const char* FindPathByKey(uint32_t key) const;
    const char* FindPath(const char* name) const;
    void ScanFolder(const std::string& folder, const std::string& mask, bool replace);
    bool IsInsideScannedFolder(const std::string& path) const;
    uint32_t ListPaths(std::vector<std::string>& out) const;

private:
    struct STables;

    // The table's object for key with a reference for the caller, a reload
    // task queued when it is not loaded; null for none.
    CGraphicWrapper* HandOut(EResourceKind kind, const std::string& key);
    // The same for an object already found; null stays null.
    CGraphicWrapper* HandOut(CGraphicWrapper* object);
    void Store(EResourceKind kind, const std::string& key, CGraphicWrapper* object);
    // The line table's steps of Invalidate and ReleaseUnusedResources.
    void InvalidateLines();
    void ReleaseUnusedLines();
    // Makes a file or pack texture handle with a reference for the caller;
    // null when the immediate load failed.
    CTextureWrapper* MakeTexture(const std::string& name, const std::string& packPath, bool defer, bool pixelHit,
                                 uintptr_t keep, uint32_t poolKind);
    // The common getter of the file-based cube and volume textures.
    template <class THandle>
    THandle* GetFileTexture(EResourceKind kind, const char* name, bool create, bool defer);
    // Every getter's steps once it has its key: a hit is handed out; a miss
    // gives null without create or a draw manager, else make(draw manager)
    // builds the object (null: nothing stored, null handed out), the table
    // keeps it under the key and it is handed out. The lock is the caller's.
    template <class THandle, class TMake>
    THandle* FindOrMake(EResourceKind kind, const std::string& key, bool create, TMake make);

    std::unique_ptr<STables> m_Tables;
};

// Keeps the global cache alive for a scope, making it when there is none.
// Its destructor never lets the count fall below 1: the global pointer's
// reference is ReleaseGlobal's to drop.
class CResourceManagerRef
{
public:
    CResourceManagerRef();
    ~CResourceManagerRef();
    CResourceManagerRef(const CResourceManagerRef&) = delete;
    CResourceManagerRef& operator=(const CResourceManagerRef&) = delete;

    // Borrowed for the guard's life; null when none could be made.
    CResourceManager* Get() const { return m_Manager; }

private:
    CResourceManager* m_Manager = nullptr;   // one reference
};

// Over the global cache. With a folder, keys are hashed from the folder's
// place in a path onward (upper-cased); with null, from the file name alone.
// E_FAIL without a cache.
HRESULT SetResourceBaseDirectory(const char* folder);
// Indexes every file of folder and its sub-folders matching pattern
// ("*.dds"), replacing entries of the same key. E_FAIL without a cache.
HRESULT AddResourceFilePath(const char* folder, const char* pattern);
// Indexes what the game draws from a graphics folder (an install's or a
// mod's Gfx): images, models, effects and animations. E_FAIL without a cache.
HRESULT AddGraphicsResourceFolder(const char* folder);
void AddResourceFile(const char* path);
// The indexed path; null when unknown. Without a cache the name itself,
// unless it is absolute or climbs out of its folder ("..": null).
const char* FindResourceFilePath(const char* name);
// S_OK without a cache.
HRESULT InvalidateResources();
HRESULT RestoreResources();
