// The draw manager's creation of the device resources its handles hold.
#include "engine/DrawManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ZUDedoFile.h"
#include "engine/FXIncludeParser.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/GFXSprite9.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/3DFontWrapper.h"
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
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXSprite.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/IRendererSettings.h"

#include <new>

namespace
{
// The handle a creation function works on: the caller's, or a new one
// named name with a reference for the caller, dropped again when Make
// fails. Get is null, with a line naming the kind of handle, when no
// handle could be made.
template <class THandle>
class CHandleSlot
{
public:
    // handle must not be null, which the creation functions check first, and *handle must be set:
    // null asks for a new handle, anything else is taken as a live one. A handle passed in keeps
    // its own name and gets no extra reference; name then goes unused.
    CHandleSlot(THandle** handle, const char* name, const char* kind) : m_Handle(handle)
    {
        if (*handle != nullptr) {
            return;
        }
        *handle = new (std::nothrow) THandle();
        if (*handle == nullptr) {
            EchoDebugMessage("ERROR: CDrawManager: out of memory for the %s handle %s", kind, name ? name : "");
            return;
        }
        (*handle)->AddRef();
        (*handle)->SetName(name != nullptr ? name : "");
        // Set only for a handle built here, so that Abandon can tell it from one the caller
        // already had.
        m_Made = true;
    }

    // Reads through the caller's pointer, so it turns null as soon as Abandon has dropped a new
    // handle.
    THandle* Get() const { return *m_Handle; }

    // Unless deferred, the object create makes (with a reference, given up
    // here) goes to the handle through store, which takes its own reference;
    // a failure, E_FAIL without a renderer, is Abandon's.
    template <class TObject, class TCreate, class TStore>
    HRESULT Make(IRenderer* renderer, bool defer, TCreate create, TStore store)
    {
        // Tested before the renderer: a deferred request succeeds even when there is no renderer
        // yet. What the caller stored on the handle beforehand is all a later load has to go by.
        if (defer) {
            return S_OK;
        }
        if (renderer == nullptr) {
            return Abandon(E_FAIL);
        }
        // Make does not ask whether the handle is loaded, unlike CreateHandleObject: a second call
        // with the same handle creates another object and stores that one.
        TObject* object = nullptr;
        const HRESULT hr = create(&object);
        if (FAILED(hr)) {
            return Abandon(hr);
        }
        store(object);
        object->Release();
        return S_OK;
    }

private:
    HRESULT Abandon(HRESULT result)
    {
        // Gives back the reference the constructor added and nulls the caller's pointer, so a
        // failed call hands out no new handle. A handle that was passed in stays with its caller,
        // together with any parameters set on it before Make.
        if (m_Made) {
            (*m_Handle)->Release();
            *m_Handle = nullptr;
        }
        return result;
    }

    THandle** m_Handle;
    bool m_Made = false;
};

// The depth formats a depth-stencil surface may ask for: D16_LOCKABLE, D32,
// D15S1, D24S8, D24X8, D24X4S4, D16, D24FS8. Anything else means "as the
// device's own".
bool IsRequestableDepthFormat(uint32_t format)
{
    // The cases stand in the order of the names above, from 70 for D16_LOCKABLE to 83 for D24FS8.
    // False is not an error: CreateDepthStencilSurface then looks up the format of the device's
    // current surface.
    switch (format) {
    case 70:
    case 71:
    case 73:
    case 75:
    case 77:
    case 79:
    case 80:
    case 83: return true;
    default: return false;
    }
}

// A file or pack texture takes the size and format of what was made (its
// top level) and keeps the image's size apart; the levels asked for stay,
// so a reload asks the same.
void TakeLoadedDescription(CTextureWrapper* handle, IGFXTexture* texture, const GFXImageInfo& info)
{
    // Works on a copy and writes it back whole, so the fields not touched here, such as levels and
    // access, keep the values asked for.
    STextureDescription description = handle->GetDescription();
    GFXSurfaceDesc level;
    // A 300x200 image held in a 512x256 texture gives a description of 512x256 and an image size
    // of 300x200. If the level cannot be read, the image's size serves for both and the format
    // stays as it was.
    if (SUCCEEDED(texture->GetLevelDesc(0, &level))) {
        description.width = level.width;
        description.height = level.height;
        description.format = level.format;
    } else {
        description.width = info.width;
        description.height = info.height;
    }
    handle->SetDescription(description);
    handle->SetImageSize(info.width, info.height);
}

// The device object of a texture or surface handle, made by create: S_OK
// at once when the handle is loaded; the creation's failure (E_FAIL for a
// success without an object), with the handle left as it was. store hands
// the object to the handle, which takes its own reference.
template <class TObject, class THandle, class TCreate, class TStore>
HRESULT CreateHandleObject(IRenderer* renderer, THandle* handle, TCreate create, TStore store)
{
    // The null test comes before every use of the handle, so the callbacks below may use it
    // unchecked, and callers may pass a null handle on to get E_INVALIDARG.
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    // Asked before the renderer is looked at: a loaded handle answers S_OK even without one, and
    // repeating a call never makes a second object.
    if (handle->IsLoaded()) {
        return S_OK;
    }
    if (renderer == nullptr) {
        return E_FAIL;
    }
    TObject* object = nullptr;
    const HRESULT hr = create(&object);
    // The object is checked as well as the result, since store and Release below need a real one.
    // On a failed result nothing is released here, so a create callback that fails must clean up
    // after itself.
    if (FAILED(hr) || object == nullptr) {
        return FAILED(hr) ? hr : E_FAIL;
    }
    store(object);
    object->Release();
    return S_OK;
}

// A texture made from the handle's stored description.
template <class THandle, class TCreate, class TStore>
HRESULT CreateHandleTexture(IRenderer* renderer, THandle* handle, TCreate create, TStore store)
{
    // Turns a create that takes a description into the one-argument form CreateHandleObject calls.
    // The description is read only when that call happens, after the null and loaded tests.
    return CreateHandleObject<IGFXTexture>(
        renderer, handle, [&](IGFXTexture** texture) { return create(handle->GetDescription(), texture); }, store);
}

// For handles that keep their texture through SetTexture. Those that need more done, such as a
// volume texture or one read from an image, pass a store of their own to the overload above.
template <class THandle, class TCreate>
HRESULT CreateHandleTexture(IRenderer* renderer, THandle* handle, TCreate create)
{
    return CreateHandleTexture(renderer, handle, create,
                               [handle](IGFXTexture* texture) { handle->SetTexture(texture); });
}

// One entry of a texture pack, read for one load: the pack is opened for
// it and let go with it, so a deferred handle keeps its pack's path, never
// its bytes.
struct SPackEntry
{
    // bytes comes from this pack, so the entry has to live until the renderer has finished
    // reading. Both users keep it as a local across their renderer calls.
    SmartPtr<CZUDedoFile> pack;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;

    HRESULT Read(const std::string& packPath, const std::string& name)
    {
        pack.Reset(new CZUDedoFile(packPath.c_str(), 0));
        if (!pack->Open()) {
            EchoDebugMessage("ERROR: CDrawManager: texture pack %s cannot be opened for %s", packPath.c_str(),
                             name.c_str());
            return E_FAIL;
        }
        const size_t entrySize = pack->GetEntrySize(name.c_str());
        bytes = pack->GetEntryData(name.c_str());
        // The size is checked before it is narrowed to 32 bits: an entry of 4294967297 bytes would
        // otherwise pass as 1 byte. An empty entry counts as missing, and bytes goes back to null
        // so a failed read leaves no pointer behind.
        if (bytes == nullptr || entrySize == 0 || entrySize > UINT32_MAX) {
            EchoDebugMessage("ERROR: CDrawManager: texture pack %s has no entry %s", packPath.c_str(), name.c_str());
            bytes = nullptr;
            return E_FAIL;
        }
        size = uint32_t(entrySize);
        return S_OK;
    }
};

// The surface counterpart of CreateHandleTexture. The handle is captured unchecked because store
// runs only after CreateHandleObject has ruled out null.
template <class THandle, class TCreate>
HRESULT CreateHandleSurface(IRenderer* renderer, THandle* handle, TCreate create)
{
    return CreateHandleObject<IGFXSurface>(renderer, handle, create,
                                           [handle](IGFXSurface* surface) { handle->SetSurface(surface); });
}
} // namespace

HRESULT CDrawManager::CreateVertexBuffer(const char* name, CVertexBufferWrapper** handle, uint32_t bytes,
                                         uint32_t access, uint32_t usage, bool defer)
{
    // A deferred request only builds the handle: any thread may make it.
    if (!defer) {
        GFX_THREAD_ONLY();
    }
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    CHandleSlot<CVertexBufferWrapper> slot(handle, name, "vertex buffer");
    if (slot.Get() == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Stored before Make, so a deferred handle carries all that is needed to create its buffer
    // later. For a handle passed in, they replace its old parameters even if the creation then
    // fails.
    slot.Get()->SetCreationParameters(bytes, access, usage);
    // The lambdas use m_Renderer unchecked, as Make calls them only after its own null test.
    // SetBuffer gets access as a yes or no: 0 gives false, any other value true.
    return slot.Make<IGFXBuffer>(
        m_Renderer, defer,
        [&](IGFXBuffer** buffer) { return m_Renderer->CreateVertexBuffer(buffer, bytes, access, usage); },
        [&](IGFXBuffer* buffer) { slot.Get()->SetBuffer(buffer, access != 0); });
}

HRESULT CDrawManager::CreateIndexBuffer(const char* name, CIndexBufferWrapper** handle, uint32_t bytes,
                                        bool indices32, uint32_t access, uint32_t usage, bool defer)
{
    // A deferred request only builds the handle: any thread may make it.
    if (!defer) {
        GFX_THREAD_ONLY();
    }
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    CHandleSlot<CIndexBufferWrapper> slot(handle, name, "index buffer");
    if (slot.Get() == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The index width is stored with the size: the byte count alone does not tell whether 600
    // bytes are 300 indices of 16 bits or 150 of 32.
    slot.Get()->SetCreationParameters(bytes, indices32, access, usage);
    return slot.Make<IGFXBuffer>(
        m_Renderer, defer,
        [&](IGFXBuffer** buffer) { return m_Renderer->CreateIndexBuffer(buffer, bytes, indices32, access, usage); },
        [&](IGFXBuffer* buffer) { slot.Get()->SetBuffer(buffer, access != 0); });
}

HRESULT CDrawManager::CreateInputLayout(const char* name, CInputLayoutWrapper** handle,
                                        const GFXInputElement* elements, int32_t elementCount, bool defer)
{
    // A deferred request only builds the handle: any thread may make it.
    if (!defer) {
        GFX_THREAD_ONLY();
    }
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    CHandleSlot<CInputLayoutWrapper> slot(handle, name, "input layout");
    if (slot.Get() == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The handle's own list may be what was passed in: copy only another one.
    if (elements != slot.Get()->GetElements()) {
        slot.Get()->SetElements(elements, elementCount);
    }
    // The layout is built from the handle's list, not from the arguments, so creation now and
    // creation later work from the same data. When the caller passed the handle's own list,
    // elementCount is not used and the handle's count applies.
    return slot.Make<IGFXInputLayout>(
        m_Renderer, defer,
        [&](IGFXInputLayout** layout) {
            return m_Renderer->CreateInputLayout(layout, slot.Get()->GetElements(), slot.Get()->GetElementCount());
        },
        [&](IGFXInputLayout* layout) { slot.Get()->SetLayout(layout); });
}

HRESULT CDrawManager::CreateRenderTarget(CRenderTargetSurfaceWrapper* handle)
{
    GFX_THREAD_ONLY();
    // Size, format and multisampling are read from the handle when the surface is made, so they
    // must be set on it before this call. A null handle is turned away by CreateHandleObject
    // before the lambda runs.
    return CreateHandleSurface(m_Renderer, handle, [this, handle](IGFXSurface** surface) {
        return m_Renderer->CreateRenderTarget(surface, handle->GetWidth(), handle->GetHeight(), handle->GetFormat(),
                                              handle->GetMultisampleType(), handle->GetMultisampleQuality(), false);
    });
}

HRESULT CDrawManager::CreateDepthStencilSurface(CDepthStencilSurfaceWrapper* handle)
{
    GFX_THREAD_ONLY();
    return CreateHandleSurface(m_Renderer, handle, [this, handle](IGFXSurface** surface) {
        // Two kinds of handle meet here: one gets a surface made to its own size, the other shares
        // the depth surface the device is using now.
        if (!handle->UsesDeviceSurface()) {
            // Format 75 is used as asked; 0, for one, is not in the list and gives way to the
            // current surface's format. That format is written to the handle, so a reload asks for
            // the same one. If the current surface cannot be read, the creation goes ahead with
            // the format unchanged.
            if (!IsRequestableDepthFormat(handle->GetFormat())) {
                IGFXSurface* current = nullptr;
                GFXSurfaceDesc description;
                if (SUCCEEDED(m_Renderer->GetDepthStencilSurface(&current)) && current != nullptr &&
                    SUCCEEDED(current->GetDesc(&description))) {
                    handle->SetFormat(description.format);
                }
                // Outside the test above, so that the reference is given back even when the
                // surface was fetched but its description could not be read.
                if (current != nullptr) {
                    current->Release();
                }
            }
            return m_Renderer->CreateDepthStencilSurface(surface, handle->GetWidth(), handle->GetHeight(),
                                                         handle->GetFormat(), handle->GetMultisampleType(),
                                                         handle->GetMultisampleQuality(), handle->GetDiscard());
        }
        // The size and format of a shared surface are the device's choice, so they are copied to
        // the handle. Failing to read them does not fail the load: only the result of fetching the
        // surface counts.
        const HRESULT hr = m_Renderer->GetDepthStencilSurface(surface);
        GFXSurfaceDesc description;
        if (SUCCEEDED(hr) && *surface != nullptr && SUCCEEDED((*surface)->GetDesc(&description))) {
            handle->SetDescription(&description);
        }
        return hr;
    });
}

HRESULT CDrawManager::CreateTexture(CTextureWrapper* handle)
{
    GFX_THREAD_ONLY();
    // A null handle takes this branch on purpose: its source cannot be asked, and
    // CreateHandleObject answers it with E_INVALIDARG before the lambda runs.
    if (handle == nullptr || handle->GetSource() == ETextureSource::Blank) {
        return CreateHandleTexture(m_Renderer, handle, [this](const STextureDescription& d, IGFXTexture** texture) {
            return m_Renderer->CreateTexture(texture, d.width, d.height, d.levels, d.format, d.access);
        });
    }
    // Shared by the two callbacks: creation fills it and store reads it. Both run before
    // CreateHandleTexture returns, so they may hold a reference to this local.
    GFXImageInfo info;
    return CreateHandleTexture(
        m_Renderer, handle,
        [this, handle, &info](const STextureDescription&, IGFXTexture** texture) {
            return CreateImageTexture(handle, texture, &info, GFXTEXTURE_2D);
        },
        [handle, &info](IGFXTexture* texture) {
            // The texture may be larger than its image (a power of two): the
            // description takes the texture's size, the image size stays apart.
            TakeLoadedDescription(handle, texture, info);
            // Read again after TakeLoadedDescription, so the memory counted is the texture's and
            // not the image's. Four bytes a texel, top level only: a 300x200 image in a 512x256
            // texture counts 512 * 256 * 4 = 524288 bytes.
            const STextureDescription& description = handle->GetDescription();
            handle->SetMemorySize(description.width * description.height * 4);
            handle->SetTexture(texture);
        });
}

// Serves the 2D, cube and volume loads alike, which differ only in kind. Any source other than
// File is read as a pack entry, so callers must deal with Blank handles first, as all three do.
HRESULT CDrawManager::CreateImageTexture(CTextureWrapper* handle, IGFXTexture** texture, GFXImageInfo* info,
                                         uint32_t kind)
{
    // The renderer makes the kind asked for out of the image it reads.
    if (handle->GetSource() == ETextureSource::File) {
        return m_Renderer->CreateTextureFromFile(texture, handle->GetName().c_str(),
                                                 int32_t(handle->GetDescription().levels),
                                                 handle->GetDescription().access, info, kind);
    }
    return CreatePackTexture(handle, texture, info, kind);
}

HRESULT CDrawManager::CreatePackTexture(CTextureWrapper* handle, IGFXTexture** texture, GFXImageInfo* info,
                                        uint32_t kind)
{
    // Local to this load: the pack stays open while the renderer reads the bytes and is let go on
    // return, whether the creation worked or not.
    SPackEntry entry;
    const HRESULT hr = entry.Read(handle->GetPackPath(), handle->GetName());
    if (FAILED(hr)) {
        return hr;
    }
    return m_Renderer->CreateTextureFromFileInMemory(texture, entry.bytes, entry.size,
                                                     int32_t(handle->GetDescription().levels),
                                                     handle->GetDescription().access, info, kind);
}

HRESULT CDrawManager::CreateCubeTexture(CCubeTextureWrapper* handle)
{
    GFX_THREAD_ONLY();
    if (handle == nullptr || handle->GetSource() == ETextureSource::Blank) {
        // Only the width is passed on, since the faces of a cube are square; a height in the
        // description has no effect here.
        return CreateHandleTexture(m_Renderer, handle, [this](const STextureDescription& d, IGFXTexture** texture) {
            return m_Renderer->CreateCubeTexture(texture, d.width, d.levels, d.format, d.access);
        });
    }
    GFXImageInfo info;
    return CreateHandleTexture(
        m_Renderer, handle,
        [this, handle, &info](const STextureDescription&, IGFXTexture** texture) {
            return CreateImageTexture(handle, texture, &info, GFXTEXTURE_CUBE);
        },
        [handle, &info](IGFXTexture* texture) {
            TakeLoadedDescription(handle, texture, info);
            const STextureDescription& description = handle->GetDescription();
            // Six square faces at four bytes a texel, top level only: an edge of 256 counts 256 *
            // 256 * 6 * 4 = 1572864 bytes.
            handle->SetMemorySize(description.width * description.width * 6 * 4);
            handle->SetTexture(texture);
        });
}

HRESULT CDrawManager::CreateVolumeTexture(CVolumeTextureWrapper* handle)
{
    GFX_THREAD_ONLY();
    if (handle == nullptr || handle->GetSource() == ETextureSource::Blank) {
        // The depth is not part of STextureDescription, so it is read from the handle. The texture
        // goes in through SetVolumeTexture, which is why the overload with its own store is used.
        return CreateHandleTexture(
            m_Renderer, handle,
            [this, handle](const STextureDescription& d, IGFXTexture** texture) {
                return m_Renderer->CreateVolumeTexture(texture, d.width, d.height, handle->GetDepth(), d.levels,
                                                       d.format, d.access);
            },
            [handle](IGFXTexture* texture) { handle->SetVolumeTexture(texture); });
    }
    GFXImageInfo info;
    return CreateHandleTexture(
        m_Renderer, handle,
        [this, handle, &info](const STextureDescription&, IGFXTexture** texture) {
            return CreateImageTexture(handle, texture, &info, GFXTEXTURE_VOLUME);
        },
        [handle, &info](IGFXTexture* texture) {
            TakeLoadedDescription(handle, texture, info);
            // A copy, where the 2D and cube loads keep a reference: it is handed to
            // SetVolumeDescription and used again after it, so it must not depend on what that
            // call changes in the handle.
            const STextureDescription description = handle->GetDescription();
            handle->SetVolumeDescription(description, info.depth);
            // The depth comes from the image's info, because TakeLoadedDescription takes over only
            // width, height and format. A 64x64 volume 16 deep counts 64 * 64 * 16 * 4 = 262144
            // bytes.
            handle->SetMemorySize(description.width * description.height * info.depth * 4);
            handle->SetVolumeTexture(texture);
        });
}

HRESULT CDrawManager::CreateSurface(CSurfaceWrapper* handle)
{
    GFX_THREAD_ONLY();
    const HRESULT made = CreateHandleSurface(m_Renderer, handle, [this, handle](IGFXSurface** surface) {
        // The back buffer already exists, so nothing is created or filled: the handle takes a
        // reference to it and copies its size and format.
        if (handle->IsBackBuffer()) {
            const HRESULT hr = m_Renderer->GetBackBuffer(surface, 0, 0);
            GFXSurfaceDesc description;
            if (SUCCEEDED(hr) && *surface != nullptr && SUCCEEDED((*surface)->GetDesc(&description))) {
                handle->SetDescription(&description);
            }
            return hr;
        }
        // An image surface (a file, or a pack entry whose bytes are read for
        // this load) takes the image's size and format and is filled from
        // it; so is a handle without a size, named after a file.
        const bool fromPack = !handle->GetPackPath().empty();
        const bool fromImage =
            fromPack || handle->IsImageFile() || handle->GetWidth() == 0 || handle->GetHeight() == 0;
        // Declared out here because its bytes are needed twice, first for the image's size and
        // format and then for its pixels.
        SPackEntry entry;
        if (fromPack) {
            const HRESULT hr = entry.Read(handle->GetPackPath(), handle->GetName());
            if (FAILED(hr)) {
                return hr;
            }
        }
        // The image's header is read before the surface is made, since the surface has to be
        // created at the image's size and format. Both are written to the handle, from which the
        // creation below takes them.
        if (fromImage) {
            GFXImageInfo info;
            const HRESULT hr = fromPack ? m_Renderer->GetImageInfoFromFileInMemory(entry.bytes, entry.size, &info)
                                        : m_Renderer->GetImageInfoFromFile(handle->GetName().c_str(), &info);
            if (FAILED(hr)) {
                return hr;
            }
            handle->SetSize(info.width, info.height);
            handle->SetFormat(info.format);
        }
        HRESULT hr = m_Renderer->CreateOffscreenPlainSurface(surface, handle->GetWidth(), handle->GetHeight(),
                                                             handle->GetFormat(), GFXACCESS_SYSTEMMEM);
        if (SUCCEEDED(hr) && fromImage && *surface != nullptr) {
            hr = fromPack ? m_Renderer->LoadSurfaceFromFileInMemory(*surface, entry.bytes, entry.size, nullptr)
                          : m_Renderer->LoadSurfaceFromFile(*surface, handle->GetName().c_str(), nullptr);
            // CreateHandleObject does not release an object when the result is a failure, so a
            // surface that could not be filled has to be dropped here or its reference would be
            // lost.
            if (FAILED(hr)) {
                (*surface)->Release();
                *surface = nullptr;
            }
        }
        return hr;
    });
    // Success means the handle is not null, as null gives E_INVALIDARG. The size is read after the
    // load, when an image or the back buffer has set it: 640x480 counts 640 * 480 * 4 = 1228800
    // bytes.
    if (SUCCEEDED(made)) {
        handle->SetMemorySize(handle->GetWidth() * handle->GetHeight() * 4);
    }
    return made;
}

HRESULT CDrawManager::GetBackBufferSurface(const char* name, CSurfaceWrapper** handle, bool defer)
{
    if (!defer) {
        GFX_THREAD_ONLY();
    }
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    // The size and format come from the back buffer now, even for a handle
    // that takes the surface later.
    GFXSurfaceDesc description;
    // Checked before the slot is built, so without a back buffer the caller's pointer is left as
    // it was and no handle is made.
    if (m_BackBuffer == nullptr || FAILED(m_BackBuffer->GetDesc(&description))) {
        EchoDebugMessage("ERROR: CDrawManager: no back buffer to stand for in %s", name != nullptr ? name : "");
        return E_FAIL;
    }
    CHandleSlot<CSurfaceWrapper> slot(handle, name, "back-buffer surface");
    if (slot.Get() == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Set before Make so that a deferred handle is complete: the mark is what later sends
    // CreateSurface down its back-buffer branch.
    slot.Get()->SetDescription(&description);
    slot.Get()->SetBackBuffer(true);
    return slot.Make<IGFXSurface>(
        m_Renderer, defer, [&](IGFXSurface** surface) { return m_Renderer->GetBackBuffer(surface, 0, 0); },
        [&](IGFXSurface* surface) { slot.Get()->SetSurface(surface); });
}

HRESULT CDrawManager::CreateSprite(CSpriteWrapper* handle)
{
    GFX_THREAD_ONLY();
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    if (handle->IsLoaded()) {
        return S_OK;
    }
    // Sprites are made from m_Device and not from m_Renderer, so this repeats the steps of
    // CreateHandleObject, whose test for a renderer does not fit.
    IGFXSprite* sprite = nullptr;
    const HRESULT hr = CreateGFXSprite(m_Device, &sprite);
    if (FAILED(hr)) {
        // Without a device the answer is E_FAIL whatever CreateGFXSprite returned, matching what
        // the other functions answer without a renderer.
        return m_Device == nullptr ? E_FAIL : hr;
    }
    handle->SetSprite(sprite);
    sprite->Release();
    return S_OK;
}

HRESULT CDrawManager::Create3DText(C3DFontWrapper* handle)
{
    GFX_THREAD_ONLY();
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    if (handle->IsLoaded()) {
        return S_OK;
    }
    if (m_Renderer == nullptr) {
        return E_FAIL;
    }
    // One call yields two objects, the mesh and its adjacency, so CreateHandleObject, which
    // handles one, is not used.
    IGFXMesh* mesh = nullptr;
    IGFXMeshBuffer* adjacency = nullptr;
    // The handle's extra text names the font; its name is the key it is cached under.
    const HRESULT hr = m_Renderer->CreateTextMesh(handle->GetExtraText().c_str(), handle->GetText().c_str(),
                                                  handle->GetDeviation(), handle->GetExtrusion(), &mesh, &adjacency);
    if (FAILED(hr)) {
        return hr;
    }
    // The handle is given both objects before the local references are dropped below. Whether it
    // counts as loaded is set by the mesh alone; the adjacency may be null without changing that.
    handle->SetMesh(mesh);
    handle->SetSecondObject(adjacency);
    handle->SetLoaded(mesh != nullptr);
    if (mesh != nullptr) {
        mesh->Release();
    }
    if (adjacency != nullptr) {
        adjacency->Release();
    }
    return S_OK;
}

HRESULT CDrawManager::LoadEffect(const char* path, CEffectWrapper** handle, bool defer)
{
    if (!defer) {
        GFX_THREAD_ONLY();
    }
    if (handle == nullptr) {
        return E_INVALIDARG;
    }
    // The path becomes the name of a new handle, and the effect is then read from the handle's
    // name. With a handle passed in, that handle's own name decides which file is loaded, not
    // path.
    CHandleSlot<CEffectWrapper> slot(handle, path, "effect");
    if (slot.Get() == nullptr) {
        return E_OUTOFMEMORY;
    }
    return slot.Make<IGFXEffect>(
        m_Renderer, defer,
        [&](IGFXEffect** effect) {
            // The parser has to last for the whole compile, which receives it as a bare pointer;
            // it is deleted when the callback returns.
            const std::unique_ptr<CFXIncludeParser> includes = CreateIncludeParser();
            return m_Renderer->CreateEffectFromFile(effect, slot.Get()->GetName().c_str(), includes.get(), 0);
        },
        [&](IGFXEffect* effect) { slot.Get()->SetEffect(effect); });
}

HRESULT CDrawManager::CreateEffect(CEffectWrapper* handle)
{
    GFX_THREAD_ONLY();
    // Can finish what LoadEffect deferred, since the handle's name is the path. Unlike LoadEffect,
    // it leaves a loaded handle alone and never drops the handle when the creation fails.
    return CreateHandleObject<IGFXEffect>(
        m_Renderer, handle,
        [this, handle](IGFXEffect** effect) {
            const std::unique_ptr<CFXIncludeParser> includes = CreateIncludeParser();
            return m_Renderer->CreateEffectFromFile(effect, handle->GetName().c_str(), includes.get(), 0);
        },
        [handle](IGFXEffect* effect) { handle->SetEffect(effect); });
}

std::unique_ptr<CFXIncludeParser> CDrawManager::CreateIncludeParser()
{
    // LoadEffect and CreateEffect both get their parser here, so an include is looked for in the
    // same folders whether the effect is loaded at once or later. Each call builds a new parser,
    // owned by the caller.
    auto parser = std::make_unique<CFXIncludeParser>();
    for (const char* folder : {"gfx/fx/", "gfx/fx/fxo/", "gfx/fx/include/"}) {
        parser->AddSearchPath(folder);
    }
    return parser;
}

uint32_t CDrawManager::CapMipLevels(uint32_t levels) const
{
    // With a cap of 4, a request for 10 levels gives 4 and one for 3 stays 3. MIP_LEVELS_FROM_FILE
    // is a marker and not a count, so it passes unchanged, and so does 0, as no unsigned cap is
    // below it.
    const uint32_t cap = uint32_t(m_MipLevelCap);
    return levels != MIP_LEVELS_FROM_FILE && cap < levels ? cap : levels;
}
