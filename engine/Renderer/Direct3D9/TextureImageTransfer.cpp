/*
 * Moves pixels between CPU images and device textures or surfaces, in both directions. The texture
 * functions first describe the resource with GetShape, then let CpuCanLock choose between locking
 * it directly and going through system memory. TransferLevels does the direct work for flat, cube
 * and volume textures and hands each locked level to CopyRows, whose flag sets the direction.
 * Reads build a separate image and swap it into the caller's at the end, so a failed read leaves
 * that image as it was. Device objects sit in holders, which release them on early returns too.
 */
#include "engine/Renderer/Direct3D9/TextureImageTransfer.h"

#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Image/Image.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/IGfxResources.h"

#include <algorithm>
#include <cstring>

namespace
{
using platform::D3DFORMAT;
using platform::D3DRESOURCETYPE;

// Copies rows between an image level and a locked region; the image's rows
// are packed, the lock's rows are 'pitch' apart.
void CopyRows(uint8_t* locked, uint32_t pitch, uint32_t slicePitch, SImageLevel& level, bool toImage)
{
    // The smaller pitch bounds the copy on both sides. With 20-byte image rows and a lock pitch of
    // 32, each row copies 20 bytes, and the device pointer advances 32 while the image pointer
    // advances 20.
    const uint32_t rowBytes = std::min(level.rowPitch, pitch);
    for (uint32_t slice = 0; slice < level.depth; ++slice) {
        for (uint32_t row = 0; row < level.rowCount; ++row) {
            uint8_t* device = locked + size_t(slice) * slicePitch + size_t(row) * pitch;
            uint8_t* image = level.data + size_t(slice) * level.slicePitch + size_t(row) * level.rowPitch;
            if (toImage) {
                std::memcpy(image, device, rowBytes);
            } else {
                std::memcpy(device, image, rowBytes);
            }
        }
    }
}

// One face's levels through the texture's own locks.
HRESULT TransferLevels(platform::IGfxBaseTexture* texture, CImage& image, uint32_t lockFlags, bool toImage)
{
    // Only levels that both sides have are copied: a texture with 1 level and an image with 7
    // transfer just level 0.
    const uint32_t levels = std::min(texture->GetLevelCount(), image.GetLevelCount());
    // The texture's kind is found by trying each query in turn. The holder releases the reference
    // the query gave when the if statement ends, early returns included.
    if (CGfxHolder<platform::IGfxTexture> flat(texture->QueryTexture()); flat) {
        for (uint32_t level = 0; level < levels; ++level) {
            SImageLevel part = image.GetLevel(0, level);
            platform::D3DLOCKED_RECT locked;
            // A failed lock leaves nothing to unlock, so returning at once is enough; levels
            // already transferred keep their new contents.
            const HRESULT hr = flat->LockRect(level, &locked, nullptr, lockFlags);
            if (FAILED(hr)) {
                return hr;
            }
            CopyRows(static_cast<uint8_t*>(locked.pBits), uint32_t(locked.Pitch), 0, part, toImage);
            flat->UnlockRect(level);
        }
        return S_OK;
    }
    if (CGfxHolder<platform::IGfxCubeTexture> cube(texture->QueryCubeTexture()); cube) {
        // The image stores its levels per face, so the face index selects both the image part and
        // the surface to lock.
        for (uint32_t face = 0; face < 6; ++face) {
            for (uint32_t level = 0; level < levels; ++level) {
                SImageLevel part = image.GetLevel(face, level);
                platform::D3DLOCKED_RECT locked;
                const HRESULT hr = cube->LockRect(face, level, &locked, nullptr, lockFlags);
                if (FAILED(hr)) {
                    return hr;
                }
                CopyRows(static_cast<uint8_t*>(locked.pBits), uint32_t(locked.Pitch), 0, part, toImage);
                cube->UnlockRect(face, level);
            }
        }
        return S_OK;
    }
    if (CGfxHolder<platform::IGfxVolumeTexture> volume(texture->QueryVolumeTexture()); volume) {
        for (uint32_t level = 0; level < levels; ++level) {
            SImageLevel part = image.GetLevel(0, level);
            platform::D3DLOCKED_BOX locked;
            const HRESULT hr = volume->LockBox(level, &locked, nullptr, lockFlags);
            if (FAILED(hr)) {
                return hr;
            }
            // Volumes pass a real slice pitch, since the device may pad between slices as well as
            // between rows. The other kinds pass 0 because they have a single slice.
            CopyRows(static_cast<uint8_t*>(locked.pBits), uint32_t(locked.RowPitch), uint32_t(locked.SlicePitch),
                     part, toImage);
            volume->UnlockBox(level);
        }
        return S_OK;
    }
    return E_FAIL;
}

// What must match between an image and a texture, and what a staging copy is made from. The
// default depth of 1 stands for flat and cube textures, whose descriptions carry no depth.
struct STextureShape
{
    D3DRESOURCETYPE kind = platform::D3DRTYPE_TEXTURE;
    D3DFORMAT format = platform::D3DFMT_UNKNOWN;
    uint32_t usage = 0;
    platform::D3DPOOL pool = platform::D3DPOOL_MANAGED;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t levels = 0;
};

// Describes the texture from its level 0. Fails when the texture is none of the three kinds or its
// description cannot be read.
HRESULT GetShape(platform::IGfxBaseTexture* texture, STextureShape& shape)
{
    // Set before the branches because the volume case rebuilds the whole structure and passes this
    // count back in.
    shape.levels = texture->GetLevelCount();
    platform::D3DSURFACE_DESC desc;
    if (CGfxHolder<platform::IGfxTexture> flat(texture->QueryTexture()); flat) {
        shape.kind = platform::D3DRTYPE_TEXTURE;
        if (FAILED(flat->GetLevelDesc(0, &desc))) {
            return E_FAIL;
        }
    } else if (CGfxHolder<platform::IGfxCubeTexture> cube(texture->QueryCubeTexture()); cube) {
        shape.kind = platform::D3DRTYPE_CUBETEXTURE;
        if (FAILED(cube->GetLevelDesc(0, &desc))) {
            return E_FAIL;
        }
    } else if (CGfxHolder<platform::IGfxVolumeTexture> volume(texture->QueryVolumeTexture()); volume) {
        platform::D3DVOLUME_DESC box;
        if (FAILED(volume->GetLevelDesc(0, &box))) {
            return E_FAIL;
        }
        shape = STextureShape{platform::D3DRTYPE_VOLUMETEXTURE, box.Format, box.Usage, box.Pool,
                              box.Width, box.Height, box.Depth, shape.levels};
        return S_OK;
    } else {
        return E_FAIL;
    }
    shape.format = desc.Format;
    shape.usage = desc.Usage;
    shape.pool = desc.Pool;
    shape.width = desc.Width;
    shape.height = desc.Height;
    return S_OK;
}

// Default-pool textures can be locked only when they are dynamic; those in other pools can be
// locked whatever their usage. A default-pool render target therefore gives false, and a managed
// texture gives true.
bool CpuCanLock(platform::D3DPOOL pool, uint32_t usage)
{
    return pool != platform::D3DPOOL_DEFAULT || (usage & platform::D3DUSAGE_DYNAMIC) != 0;
}

// A system-memory texture of the same shape, for resources the CPU cannot lock.
HRESULT MakeStagingTexture(platform::IGfxDevice* device, const STextureShape& shape,
                           CGfxHolder<platform::IGfxBaseTexture>& staging)
{
    // Size, format and level count repeat the target's, because UpdateTexture copies between
    // textures of matching layout. Usage is 0, as a render-target or similar usage does not belong
    // in system memory.
    HRESULT hr = E_FAIL;
    if (shape.kind == platform::D3DRTYPE_TEXTURE) {
        platform::IGfxTexture* made = nullptr;
        hr = device->CreateTexture(shape.width, shape.height, shape.levels, 0, shape.format,
                                   platform::D3DPOOL_SYSTEMMEM, &made);
        // The create call needs a pointer of the exact kind, while the holder keeps the base type.
        // Reset takes over the new reference without adding one.
        staging.Reset(made);
    } else if (shape.kind == platform::D3DRTYPE_CUBETEXTURE) {
        platform::IGfxCubeTexture* made = nullptr;
        hr = device->CreateCubeTexture(shape.width, shape.levels, 0, shape.format, platform::D3DPOOL_SYSTEMMEM,
                                       &made);
        staging.Reset(made);
    } else {
        platform::IGfxVolumeTexture* made = nullptr;
        hr = device->CreateVolumeTexture(shape.width, shape.height, shape.depth, shape.levels, 0, shape.format,
                                         platform::D3DPOOL_SYSTEMMEM, &made);
        staging.Reset(made);
    }
    return hr;
}
} // namespace

// Fills every level of the texture from the image. Kind, format and size must be equal, with no
// conversion or scaling; the image may have more levels than the texture, but not fewer.
HRESULT UploadImageToTexture(platform::IGfxDevice* device, platform::IGfxBaseTexture* texture, const CImage& image)
{
    STextureShape shape;
    if (device == nullptr || texture == nullptr || FAILED(GetShape(texture, shape)) ||
        image.GetKind() != shape.kind || image.GetFormat() != shape.format || image.GetWidth() != shape.width ||
        image.GetHeight() != shape.height || image.GetDepth() != shape.depth || image.GetLevelCount() < shape.levels) {
        return E_FAIL;
    }
    // The locks write through the image's levels; they are only read here.
    CImage& source = const_cast<CImage&>(image);
    if (CpuCanLock(shape.pool, shape.usage)) {
        // Discard is valid only for dynamic resources. It suits them here because the old contents
        // are being replaced, so the driver need not wait for draws that still use them.
        const uint32_t flags = (shape.usage & platform::D3DUSAGE_DYNAMIC) != 0 ? platform::D3DLOCK_DISCARD : 0;
        return TransferLevels(texture, source, flags, false);
    }
    // The image goes into a lockable system-memory texture first, and UpdateTexture then copies
    // that to the default-pool target.
    CGfxHolder<platform::IGfxBaseTexture> staging;
    HRESULT hr = MakeStagingTexture(device, shape, staging);
    if (SUCCEEDED(hr)) {
        hr = TransferLevels(staging.Get(), source, 0, false);
    }
    if (SUCCEEDED(hr)) {
        hr = device->UpdateTexture(staging.Get(), texture);
    }
    return hr;
}

// Replaces the image with a copy of the texture in the same kind, format, size and level count.
// The image's previous contents do not matter.
HRESULT ReadTextureToImage(platform::IGfxDevice* device, platform::IGfxBaseTexture* texture, CImage& image)
{
    STextureShape shape;
    if (device == nullptr || texture == nullptr || FAILED(GetShape(texture, shape))) {
        return E_FAIL;
    }
    CImage read;
    HRESULT hr = read.Create(shape.kind, shape.format, shape.width, shape.height, shape.depth, shape.levels);
    if (FAILED(hr)) {
        return hr;
    }
    if (CpuCanLock(shape.pool, shape.usage)) {
        hr = TransferLevels(texture, read, platform::D3DLOCK_READONLY, true);
    } else if (shape.kind == platform::D3DRTYPE_TEXTURE) {
        // Level by level through the render-target read-back.
        CGfxHolder<platform::IGfxTexture> flat(texture->QueryTexture());
        // The loop stops at the first failed level, since hr is part of its condition. Each round
        // holds its own surface and releases it before the next.
        for (uint32_t level = 0; SUCCEEDED(hr) && level < shape.levels; ++level) {
            CGfxHolder<platform::IGfxSurface> surface;
            hr = flat->GetSurfaceLevel(level, surface.Receive());
            CImage one;
            if (SUCCEEDED(hr)) {
                hr = ReadSurfaceToImage(device, surface.Get(), one);
            }
            if (SUCCEEDED(hr)) {
                SImageLevel to = read.GetLevel(0, level);
                const SImageLevel from = one.GetLevel(0, 0);
                // ReadSurfaceToImage gives a one-level image, so its level 0 is this texture's
                // current level. For a 64x64 texture at level 2, a 16x16 image lands in level 2 of
                // the result.
                std::memcpy(to.data, from.data, std::min(to.size, from.size));
            }
        }
    } else {
        // Cube and volume textures that cannot be locked have no read-back path here.
        hr = E_FAIL;
    }
    if (SUCCEEDED(hr)) {
        image.Swap(read);
    }
    return hr;
}

// Writes level 0 of the image to a surface of equal format and size; further image levels are
// ignored.
HRESULT UploadImageToSurface(platform::IGfxDevice* device, platform::IGfxSurface* surface, const CImage& image)
{
    platform::D3DSURFACE_DESC desc;
    if (device == nullptr || surface == nullptr || FAILED(surface->GetDesc(&desc)) ||
        image.GetFormat() != desc.Format || image.GetWidth() != desc.Width || image.GetHeight() != desc.Height) {
        return E_FAIL;
    }
    SImageLevel level = const_cast<CImage&>(image).GetLevel(0, 0);
    platform::D3DLOCKED_RECT locked;
    // The lock itself is the test of whether the CPU can reach the surface; a refusal leads to the
    // staging path rather than an error.
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, 0))) {
        CopyRows(static_cast<uint8_t*>(locked.pBits), uint32_t(locked.Pitch), 0, level, false);
        return surface->UnlockRect();
    }
    CGfxHolder<platform::IGfxSurface> staging;
    HRESULT hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                     platform::D3DPOOL_SYSTEMMEM, staging.Receive());
    if (SUCCEEDED(hr)) {
        // Calls itself with the staging surface as target, so the checks and the row copy are
        // reused. System-memory surfaces can be locked, which ends the recursion at the branch
        // above.
        hr = UploadImageToSurface(device, staging.Get(), image);
    }
    if (SUCCEEDED(hr)) {
        // Null rectangle and null point mean the whole surface, copied to the top left corner.
        hr = device->UpdateSurface(staging.Get(), nullptr, surface, nullptr);
    }
    return hr;
}

// Gives the image one flat level with the surface's format and size. ReadTextureToImage relies on
// this for each level it cannot lock.
HRESULT ReadSurfaceToImage(platform::IGfxDevice* device, platform::IGfxSurface* surface, CImage& image)
{
    platform::D3DSURFACE_DESC desc;
    if (device == nullptr || surface == nullptr || FAILED(surface->GetDesc(&desc))) {
        return E_FAIL;
    }
    CImage read;
    HRESULT hr = read.Create(platform::D3DRTYPE_TEXTURE, desc.Format, desc.Width, desc.Height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    SImageLevel level = read.GetLevel(0, 0);
    platform::D3DLOCKED_RECT locked;
    if (SUCCEEDED(surface->LockRect(&locked, nullptr, platform::D3DLOCK_READONLY))) {
        CopyRows(static_cast<uint8_t*>(locked.pBits), uint32_t(locked.Pitch), 0, level, true);
        surface->UnlockRect();
    } else {
        // A render target: copied into system memory first.
        CGfxHolder<platform::IGfxSurface> staging;
        // GetRenderTargetData needs a system-memory target of the same size and format as the
        // source, so both come from the surface's own description.
        hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, platform::D3DPOOL_SYSTEMMEM,
                                                 staging.Receive());
        if (SUCCEEDED(hr)) {
            hr = device->GetRenderTargetData(surface, staging.Get());
        }
        if (SUCCEEDED(hr)) {
            hr = staging->LockRect(&locked, nullptr, platform::D3DLOCK_READONLY);
        }
        if (FAILED(hr)) {
            return hr;
        }
        CopyRows(static_cast<uint8_t*>(locked.pBits), uint32_t(locked.Pitch), 0, level, true);
        staging->UnlockRect();
    }
    // Reached only after a complete copy; the caller's former pixels leave with the local image.
    image.Swap(read);
    return S_OK;
}
