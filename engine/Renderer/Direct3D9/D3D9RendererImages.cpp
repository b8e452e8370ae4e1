/*
 * Each operation resolves engine textures and surfaces to Direct3D 9 objects through
 * QueryInterface, takes the device from AcquireDevice, and passes a CImage between decoding,
 * conversion and upload. The file and memory loaders for textures meet in LoadTextureFromSource,
 * those for surfaces in LoadIntoSurface, and the savers in SaveDeviceImage. Filtering and callback
 * filling read the texture back, change the CImage and upload it again. FillTextureWithFunction
 * instead draws a quad on the device, so it saves the device state it changes and restores it
 * afterwards. References are held in CGfxHolder objects, so early returns release them.
 */
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9Renderer.h"
#include "engine/Renderer/Direct3D9/D3D9RendererUtility.h"
#include "engine/Renderer/Direct3D9/D3D9ResourceAccess.h"
#include "engine/Renderer/Direct3D9/GFXTexture9.h"
#include "engine/Renderer/Direct3D9/GfxHolder.h"
#include "engine/Renderer/Direct3D9/IGFXSurface9.h"
#include "engine/Renderer/Direct3D9/IGFXTexture9.h"
#include "engine/Renderer/Direct3D9/TextureImageTransfer.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/GFXInterfaceIds.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageConvert.h"
#include "engine/Renderer/Image/ImageFile.h"
#include "engine/Renderer/Image/ImageFill.h"
#include "engine/Renderer/Image/ImageFilter.h"
#include "engine/Renderer/Image/ImageLoader.h"
#include "engine/Renderer/Image/PixelFormat.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxTypes.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/gfx/IGfxResources.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

// Textures made from image files, image descriptions, surface loads and
// saves, and texture fills and filters: the image modules do the work on
// the CPU and the results travel through the device's locks.

namespace
{
// Level 0 of a 2D image of a texel format, cut to the rectangle (right and
// bottom outside it). E_INVALIDARG (logged) for an empty rectangle, one
// reaching outside the image, or a block format, whose rows are not texels.
HRESULT CropImage(const CImage& source, const GFXRect& rect, CImage& out)
{
    // The sign and order tests come before the casts: once left >= 0 and left < right hold, right
    // is positive and its conversion to uint32_t keeps its value. Right and bottom may equal the
    // width and height, because they lie just outside the rectangle.
    const bool inside = rect.left >= 0 && rect.top >= 0 && rect.left < rect.right && rect.top < rect.bottom &&
                        uint32_t(rect.right) <= source.GetWidth() && uint32_t(rect.bottom) <= source.GetHeight();
    if (!inside || source.GetKind() != platform::D3DRTYPE_TEXTURE || IsBlockFormat(source.GetFormat())) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) source rectangle (%d, %d, %d, %d) does not fit a %u x %u image",
                         rect.left, rect.top, rect.right, rect.bottom, source.GetWidth(), source.GetHeight());
        return E_INVALIDARG;
    }
    const uint32_t width = uint32_t(rect.right - rect.left);
    const uint32_t height = uint32_t(rect.bottom - rect.top);
    HRESULT hr = out.Create(platform::D3DRTYPE_TEXTURE, source.GetFormat(), width, height, 1, 1);
    if (FAILED(hr)) {
        return hr;
    }
    const SImageLevel from = source.GetLevel(0, 0);
    SImageLevel to = out.GetLevel(0, 0);
    // The pitch of a row one texel wide is the size of a texel. This holds only because block
    // formats were refused above.
    const uint32_t texelBytes = GetRowPitch(source.GetFormat(), 1);
    for (uint32_t row = 0; row < height; ++row) {
        // The two images have their own row pitches, so rows are copied one at a time. For the
        // rectangle (2, 1, 6, 3) with 4-byte texels and a source pitch of 32, row 0 starts at 1 *
        // 32 + 2 * 4 = 40 and 16 bytes are copied.
        const uint8_t* start = from.data + size_t(uint32_t(rect.top) + row) * from.rowPitch +
                               size_t(rect.left) * texelBytes;
        std::copy(start, start + size_t(width) * texelBytes, to.data + size_t(row) * to.rowPitch);
    }
    return S_OK;
}

// Where the file bytes come from: a file name, or bytes in memory named for
// the messages.
struct SImageSource
{
    // Set in both cases; with bytes present it serves only as a label.
    const char* fileName = nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};

// Non-null bytes decide the route, not a missing name, since the in-memory callers set both
// fields.
HRESULT LoadSourceImage(const SImageSource& source, const SImageLoadRequest& request, CImage& image, SImageInfo* info)
{
    if (source.bytes != nullptr) {
        return LoadImageForTexture(source.bytes, source.size, source.fileName, request, image, info);
    }
    return LoadImageFileForTexture(source.fileName, request, image, info);
}

// One-dimensional and two-dimensional kinds both fall to the default, as Direct3D 9 has no
// separate 1D texture. Unknown kinds would land there too, so LoadTextureFromSource checks the
// range before it gets here.
platform::D3DRESOURCETYPE GetRequestedResourceType(uint32_t kind)
{
    switch (kind) {
    case GFXTEXTURE_VOLUME:
        return platform::D3DRTYPE_VOLUMETEXTURE;
    case GFXTEXTURE_CUBE:
        return platform::D3DRTYPE_CUBETEXTURE;
    default:
        return platform::D3DRTYPE_TEXTURE;
    }
}

// The engine's kind of a loaded image: a flat image one texel high is
// one-dimensional.
GFXTEXTURETYPE GetLoadedKind(const CImage& image)
{
    switch (image.GetKind()) {
    case platform::D3DRTYPE_VOLUMETEXTURE:
        return GFXTEXTURE_VOLUME;
    case platform::D3DRTYPE_CUBETEXTURE:
        return GFXTEXTURE_CUBE;
    default:
        // The height alone decides: a 256 x 1 image is recorded as GFXTEXTURE_1D even when the
        // caller asked for GFXTEXTURE_2D.
        return image.GetHeight() == 1 ? GFXTEXTURE_1D : GFXTEXTURE_2D;
    }
}

// Translates format, resource type and file format from the image modules' numbering to the
// engine's. The out pointer is not tested here, so callers with an optional info must test it
// first.
void FillGFXImageInfo(GFXImageInfo* out, const SImageInfo& in)
{
    out->width = in.width;
    out->height = in.height;
    out->depth = in.depth;
    out->mipLevels = in.mipLevels;
    out->format = GetGFXFormat(in.format);
    out->resourceType = GetGFXTextureType(in.resourceType);
    out->imageFileFormat = GetGFXImageFileFormat(in.fileFormat);
}

// A device texture of the image's kind, size, levels and format, filled
// with it.
HRESULT MakeDeviceTexture(platform::IGfxDevice* device, const CImage& image, const SResourcePlacement& placement,
                          CGfxHolder<platform::IGfxBaseTexture>& out)
{
    HRESULT hr = E_FAIL;
    // Each kind has its own create call with its own interface type, so each branch receives into
    // a typed pointer and then hands the reference to the common base holder.
    if (image.GetKind() == platform::D3DRTYPE_VOLUMETEXTURE) {
        platform::IGfxVolumeTexture* made = nullptr;
        hr = device->CreateVolumeTexture(image.GetWidth(), image.GetHeight(), image.GetDepth(), image.GetLevelCount(),
                                         placement.usage, image.GetFormat(), placement.pool, &made);
        out.Reset(made);
    } else if (image.GetKind() == platform::D3DRTYPE_CUBETEXTURE) {
        platform::IGfxCubeTexture* made = nullptr;
        // Only the width is passed, because the faces of a cube texture are square.
        hr = device->CreateCubeTexture(image.GetWidth(), image.GetLevelCount(), placement.usage, image.GetFormat(),
                                       placement.pool, &made);
        out.Reset(made);
    } else {
        platform::IGfxTexture* made = nullptr;
        hr = device->CreateTexture(image.GetWidth(), image.GetHeight(), image.GetLevelCount(), placement.usage,
                                   image.GetFormat(), placement.pool, &made);
        out.Reset(made);
    }
    if (SUCCEEDED(hr)) {
        hr = UploadImageToTexture(device, out.Get(), image);
    }
    // A texture that was created but could not be filled is released here, so the caller gets
    // either a filled texture or an empty holder.
    if (FAILED(hr)) {
        out.Reset();
    }
    return hr;
}

// One attempt: decode at the levels asked, then make and fill the texture.
HRESULT LoadDeviceTexture(platform::IGfxDevice* device, const SImageSource& source, uint32_t levels, uint32_t kind,
                          const SResourcePlacement& placement, CImage& image, SImageInfo& info,
                          CGfxHolder<platform::IGfxBaseTexture>& out)
{
    // Only the kind and level count are set; the other request fields keep their defaults.
    // LoadIntoSurface, by contrast, also fixes size and format.
    SImageLoadRequest request;
    request.kind = GetRequestedResourceType(kind);
    request.levels = levels;
    const HRESULT hr = LoadSourceImage(source, request, image, &info);
    if (FAILED(hr)) {
        return hr;
    }
    // The decoded image and info stay with the caller, which still needs them after the upload to
    // record the texture's kind and report the file's details.
    return MakeDeviceTexture(device, image, placement, out);
}

// Supplies the wording for the error message only; 1D and 2D kinds share the plain noun.
const char* KindNoun(uint32_t kind)
{
    return kind == GFXTEXTURE_VOLUME ? "volume texture" : kind == GFXTEXTURE_CUBE ? "cube texture" : "texture";
}

// The engine texture's device texture, with a reference, or null.
platform::IGfxBaseTexture* DeviceTextureOf(IGFXTexture* texture)
{
    void* out = nullptr;
    if (texture == nullptr || !texture->QueryInterface(GFXIID_TEXTURE9, &out)) {
        return nullptr;
    }
    // The holder owns the reference QueryInterface gave and drops it on return. The device texture
    // returned below carries a reference of its own, which the caller must release.
    CGfxHolder<IGFXTexture9> texture9(static_cast<IGFXTexture9*>(out));
    return texture9->GetD3DBaseTexture();
}

// The surface counterpart of DeviceTextureOf: null for a null surface or one without the Direct3D
// 9 interface, otherwise a device surface whose reference passes to the caller.
platform::IGfxSurface* DeviceSurfaceOf(IGFXSurface* surface)
{
    void* out = nullptr;
    if (surface == nullptr || !surface->QueryInterface(GFXIID_SURFACE9, &out)) {
        return nullptr;
    }
    CGfxHolder<IGFXSurface9> surface9(static_cast<IGFXSurface9*>(out));
    return surface9->GetD3DSurface();
}

// Writes the image read takes from a device surface or texture (source,
// whose reference this takes over; may be null) to the file. E_FAIL without
// a file name, source or device (borrowed).
template <class TSource>
HRESULT SaveDeviceImage(platform::IGfxDevice* device, TSource* source, const char* fileName,
                        uint32_t imageFileFormat, HRESULT (*read)(platform::IGfxDevice*, TSource*, CImage&))
{
    // Held before any check, so the reference is released on the early E_FAIL return as well.
    CGfxHolder<TSource> held(source);
    if (fileName == nullptr || !held || device == nullptr) {
        return E_FAIL;
    }
    CImage image;
    HRESULT hr = read(device, held.Get(), image);
    if (SUCCEEDED(hr)) {
        // The engine's file-format numbers are the image modules' own.
        hr = WriteImageToFile(fileName, image, ImageFileFormat(imageFileFormat));
    }
    return hr;
}

// Carries the engine's fill through the plain context pointer that FillImage hands to its
// callback.
struct SFillTrampoline
{
    const GFXTextureFill* fill = nullptr;
};

// Adapts the image module's float arrays to the engine's vector types for each call. The context
// must point to an SFillTrampoline, because the cast below is unchecked.
void CallTextureFill(float colour[4], const float position[3], const float texelSize[3], void* context)
{
    const GFXTextureFill* fill = static_cast<SFillTrampoline*>(context)->fill;
    // The vector starts with the incoming colour, so a component the engine's callback leaves
    // alone goes back unchanged.
    GFXVector4 out{colour[0], colour[1], colour[2], colour[3]};
    fill->fill(&out, GFXVector3{position[0], position[1], position[2]},
               GFXVector3{texelSize[0], texelSize[1], texelSize[2]}, fill->data);
    colour[0] = out.x;
    colour[1] = out.y;
    colour[2] = out.z;
    colour[3] = out.w;
}

// Loads a whole image file into a whole surface in the surface's format,
// without filtering.
HRESULT LoadIntoSurface(platform::IGfxDevice* device, IGFXSurface* surface, const SImageSource& source,
                        GFXImageInfo* info, const char* operation)
{
    // A null surface yields an empty holder, so callers need not test the surface themselves.
    CGfxHolder<platform::IGfxSurface> target(DeviceSurfaceOf(surface));
    if (!target) {
        return E_FAIL;
    }
    platform::D3DSURFACE_DESC desc;
    // The device is only tested here, not used, so a missing one takes the same logged failure
    // path as a failed GetDesc.
    HRESULT hr = device == nullptr ? E_FAIL : target->GetDesc(&desc);
    CImage image;
    SImageInfo read;
    if (SUCCEEDED(hr)) {
        SImageLoadRequest request;
        // Size and format come from the target's description, so the decoded image already matches
        // the surface when it is uploaded. One level and a depth of 1 describe a single surface.
        request.width = desc.Width;
        request.height = desc.Height;
        request.depth = 1;
        request.levels = 1;
        request.format = desc.Format;
        request.filter = IMAGE_FILTER_NONE;
        request.mipFilter = IMAGE_FILTER_NONE;
        hr = LoadSourceImage(source, request, image, &read);
    }
    if (SUCCEEDED(hr)) {
        hr = UploadImageToSurface(device, target.Get(), image);
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to load a surface in ::%s.", operation);
        return hr;
    }
    // The caller's info is written only after the upload succeeded; on failure it keeps its old
    // contents.
    if (info != nullptr) {
        FillGFXImageInfo(info, read);
    }
    return hr;
}

// The file-loading operations after their own checks. autoMipmaps: whether
// the device makes mip levels itself, which decides levels 0 and -1 when
// retryOneLevel is set.
HRESULT LoadTextureFromSource(platform::IGfxDevice* device, bool autoMipmaps, IGFXTexture** texture,
                              const SImageSource& source, int32_t levels, uint32_t access, GFXImageInfo* info,
                              uint32_t kind, const char* operation, bool retryOneLevel)
{
    // A kind the loader does not know would leave the caller an empty
    // texture reported as made; it is refused instead.
    SResourcePlacement placement;
    if (kind < GFXTEXTURE_1D || kind > GFXTEXTURE_CUBE) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) ::%s was given the unknown texture kind %u for %s.", operation, kind,
                         source.fileName != nullptr ? source.fileName : "(unnamed)");
        return E_INVALIDARG;
    }
    // Turns the engine's access number into the usage and pool the create calls need. An unknown
    // number stops here, before anything is decoded.
    if (!GetTexturePlacement(access, placement)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unknown access type %u passed to ::%s.", access, operation);
        return E_INVALIDARG;
    }
    // The caller's value stays in levels, since the final error message reports what was asked for
    // rather than what was tried.
    int32_t useLevels = levels;
    // With retryOneLevel set, 0 and -1 both become -1 on a device that makes mip levels and 1 on
    // one that does not. Another count, such as 3, passes through unchanged.
    if (retryOneLevel && (levels == 0 || levels == -1)) {
        // Without automatic mipmaps on the device a chain is not worth
        // making: the texture keeps its top level only.
        useLevels = autoMipmaps ? -1 : 1;
    }
    CImage image;
    SImageInfo read;
    CGfxHolder<platform::IGfxBaseTexture> made;
    // A level count of -1 becomes 0xFFFFFFFF in this conversion.
    HRESULT hr = LoadDeviceTexture(device, source, uint32_t(useLevels), kind, placement, image, read, made);
    // Only the full-chain request gets a second attempt. A failure with an explicit count, or with
    // the count already lowered to 1, is final.
    if (FAILED(hr) && retryOneLevel && useLevels == -1) {
        EchoDebugMessage("WARNING: (CD3D9Renderer) ::%s failed to auto generate mip levels for texture: %s.  "
                         "Attempting to use 1 mip level.",
                         operation, source.fileName);
        // Decodes the source again with one level, writing to the same image, info and holder, so
        // the code below sees the results of the attempt that succeeded.
        hr = LoadDeviceTexture(device, source, 1, kind, placement, image, read, made);
        if (SUCCEEDED(hr)) {
            EchoDebugMessage("Using 1 mip level was successful.");
        }
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) ::%s failed to create a %s.", operation, KindNoun(kind));
        EchoDebugMessage("Texture file name: %s  Mip levels: %ld  Usage:%ld", source.fileName, long(levels),
                         long(placement.usage));
        return hr;
    }
    // The kind comes from the image that was loaded, not from the kind requested.
    const GFXTEXTURETYPE recorded = GetLoadedKind(image);
    // The non-throwing form returns null when memory runs out. The holder still owns the device
    // texture at that point, so the early return below releases it.
    auto* object = new (std::nothrow) CGFXTexture9(made.Get(), recorded);
    if (object == nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) ::%s was unable to allocate memory for a new renderer texture object.",
                         operation);
        return E_OUTOFMEMORY;
    }
    // The engine texture now has the device texture's reference. Without the detach, the holder
    // would release that same reference at the end of this function.
    made.Detach();
    // This reference goes out with the pointer, and the caller must release it.
    object->AddRef();
    *texture = object;
    if (info != nullptr) {
        FillGFXImageInfo(info, read);
        // Replaces the type FillGFXImageInfo wrote, so the info agrees with the texture object: an
        // image one texel high is reported as one-dimensional in both.
        info->resourceType = recorded;
    }
    return hr;
}

} // namespace

HRESULT CD3D9Renderer::CreateTextureFromFile(IGFXTexture** texture, const char* fileName, int32_t levels,
                                             uint32_t access, GFXImageInfo* info, uint32_t kind)
{
    GFX_THREAD_ONLY();
    if (texture == nullptr || fileName == nullptr) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateTextureFromFile.");
        return E_FAIL;
    }
    GFXCaps caps;
    // A failed capability query counts as no automatic mipmaps, and the flag is then not read. On
    // such a device, levels 0 and -1 give a texture with a single level.
    const bool autoMipmaps = SUCCEEDED(GetDeviceCaps(&caps)) && (caps.caps2 & GFXCAPS2_CANAUTOGENMIPMAP) != 0;
    return LoadTextureFromSource(device.Get(), autoMipmaps, texture, SImageSource{fileName, nullptr, 0}, levels,
                                 access, info, kind, "CreateTextureFromFile", true);
}

// The resource name is opened as a file name and the unnamed pointer is ignored. Unlike
// CreateTextureFromFile, this passes levels on as given, with no capability query and no retry at
// one level.
HRESULT CD3D9Renderer::CreateTextureFromResource(IGFXTexture** texture, const void*, const char* resourceName,
                                                 int32_t levels, uint32_t access, GFXImageInfo* info, uint32_t kind)
{
    GFX_THREAD_ONLY();
    if (texture == nullptr || resourceName == nullptr) {
        return E_INVALIDARG;
    }
    // The program's resources are its data files: the module has no part.
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateTextureFromResource.");
        return E_FAIL;
    }
    return LoadTextureFromSource(device.Get(), false, texture, SImageSource{resourceName, nullptr, 0}, levels,
                                 access, info, kind, "CreateTextureFromResource", false);
}

HRESULT CD3D9Renderer::CreateTextureFromFileInMemory(IGFXTexture** texture, const void* bytes, uint32_t byteCount,
                                                     int32_t levels, uint32_t access, GFXImageInfo* info,
                                                     uint32_t kind)
{
    GFX_THREAD_ONLY();
    // The two null arguments give different codes: E_FAIL for the texture pointer and E_INVALIDARG
    // for the bytes.
    if (texture == nullptr) {
        return E_FAIL;
    }
    if (bytes == nullptr) {
        return E_INVALIDARG;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!device) {
        EchoDebugMessage(
            "ERROR: (CD3D9Renderer) Unable to query the Direct3D9 device ::CreateTextureFromFileInMemory.");
        return E_FAIL;
    }
    // The bracketed name stands in for a file name in messages; the non-null bytes are what is
    // read. The level count is used as given and a failure is not retried.
    return LoadTextureFromSource(device.Get(), false, texture,
                                 SImageSource{"(file in memory)", static_cast<const uint8_t*>(bytes), byteCount},
                                 levels, access, info, kind, "CreateTextureFromFileInMemory", false);
}

HRESULT CD3D9Renderer::LoadSurfaceFromFile(IGFXSurface* surface, const char* fileName, GFXImageInfo* info)
{
    GFX_THREAD_ONLY();
    if (fileName == nullptr) {
        return E_FAIL;
    }
    // The holder may be empty here; LoadIntoSurface tests both the device and the surface and
    // returns E_FAIL.
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    return LoadIntoSurface(device.Get(), surface, SImageSource{fileName, nullptr, 0}, info, "LoadSurfaceFromFile");
}

HRESULT CD3D9Renderer::LoadSurfaceFromFileInMemory(IGFXSurface* surface, const void* bytes, uint32_t byteCount,
                                                   GFXImageInfo* info)
{
    GFX_THREAD_ONLY();
    // This test is needed because null bytes would make LoadSourceImage take the label "(file in
    // memory)" for the name of a file to open.
    if (bytes == nullptr) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    return LoadIntoSurface(device.Get(), surface,
                           SImageSource{"(file in memory)", static_cast<const uint8_t*>(bytes), byteCount}, info,
                           "LoadSurfaceFromFileInMemory");
}

// Reads the source surface into an image, crops it if asked, resizes it to the destination,
// converts it if the formats differ and uploads it. Each step runs only if the one before
// succeeded, so the destination is not touched until the last.
HRESULT CD3D9Renderer::LoadSurfaceFromSurface(IGFXSurface* destination, const GFXRect* destinationRect,
                                              IGFXSurface* source, const GFXRect* sourceRect, uint32_t filter)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxSurface> to(DeviceSurfaceOf(destination));
    CGfxHolder<platform::IGfxSurface> from(DeviceSurfaceOf(source));
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!to || !from || !device) {
        return E_FAIL;
    }
    // The whole destination: the image modules write whole images.
    if (destinationRect != nullptr) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) ::LoadSurfaceFromSurface fills whole surfaces only.");
        return E_INVALIDARG;
    }
    platform::D3DSURFACE_DESC desc;
    CImage read;
    CImage resized;
    HRESULT hr = to->GetDesc(&desc);
    if (SUCCEEDED(hr)) {
        hr = ReadSurfaceToImage(device.Get(), from.Get(), read);
    }
    if (SUCCEEDED(hr) && sourceRect != nullptr) {
        CImage cropped;
        hr = CropImage(read, *sourceRect, cropped);
        // The swap makes the cropped part the input of the resize. If the crop failed, the later
        // steps are skipped, so what the swap leaves in read does not matter.
        read.Swap(cropped);
    }
    if (SUCCEEDED(hr)) {
        // A 64 x 64 crop loaded into a 128 x 128 surface is scaled up here with the caller's
        // filter. The mip filter is none because just one level is made.
        hr = ResizeImage(read, desc.Width, desc.Height, 1, 1, GetD3DXFilter(filter), IMAGE_FILTER_NONE, resized);
    }
    // The format is compared after the resize, and surfaces that already match skip the
    // conversion.
    if (SUCCEEDED(hr) && resized.GetFormat() != desc.Format) {
        // A load converts as a load from a file does: an X8R8G8B8 image
        // onto an A8R8G8B8 cursor, say.
        CImage converted;
        hr = ConvertImage(resized, desc.Format, converted);
        resized.Swap(converted);
    }
    if (SUCCEEDED(hr)) {
        hr = UploadImageToSurface(device.Get(), to.Get(), resized);
    }
    return hr;
}

// The whole texture goes to the CPU and back: the upload writes the complete image, not only the
// levels that were regenerated.
HRESULT CD3D9Renderer::FilterTexture(IGFXTexture* texture, uint32_t sourceLevel, uint32_t filter)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxBaseTexture> target(DeviceTextureOf(texture));
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!target || !device) {
        return E_FAIL;
    }
    CImage image;
    HRESULT hr = ReadTextureToImage(device.Get(), target.Get(), image);
    if (SUCCEEDED(hr)) {
        // The "default" source level (all bits set) is the top level.
        hr = GenerateMipLevels(image, sourceLevel == uint32_t(-1) ? 0 : sourceLevel, GetD3DXFilter(filter));
    }
    if (SUCCEEDED(hr)) {
        hr = UploadImageToTexture(device.Get(), target.Get(), image);
    }
    return hr;
}

HRESULT CD3D9Renderer::FillTexture(IGFXTexture* texture, const GFXTextureFill& fill)
{
    GFX_THREAD_ONLY();
    if (texture == nullptr || fill.fill == nullptr) {
        return E_FAIL;
    }
    // The kind is tested before the device is acquired or the texture read, so a texture outside
    // the four known kinds costs nothing.
    const GFXTEXTURETYPE kind = texture->GetType();
    if (kind < GFXTEXTURE_1D || kind > GFXTEXTURE_CUBE) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxBaseTexture> target(DeviceTextureOf(texture));
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    if (!target || !device) {
        return E_FAIL;
    }
    CImage image;
    HRESULT hr = ReadTextureToImage(device.Get(), target.Get(), image);
    // Lives on this stack frame and points at the caller's fill, so it serves only for callbacks
    // made before FillImage returns.
    SFillTrampoline trampoline{&fill};
    if (SUCCEEDED(hr)) {
        hr = FillImage(image, CallTextureFill, &trampoline);
    }
    if (SUCCEEDED(hr)) {
        hr = UploadImageToTexture(device.Get(), target.Get(), image);
    }
    return hr;
}

HRESULT CD3D9Renderer::GetImageInfoFromFile(const char* fileName, GFXImageInfo* info)
{
    GFX_THREAD_ONLY();
    if (info == nullptr || fileName == nullptr) {
        return E_FAIL;
    }
    SImageInfo read;
    // The leading :: picks the image module's free function. Without it the name would find this
    // member, which takes a GFXImageInfo pointer instead.
    const HRESULT hr = ::GetImageInfoFromFile(fileName, read);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) Unable to get the image information in ::GetImageInfoFromFile.");
        return hr;
    }
    FillGFXImageInfo(info, read);
    return hr;
}

HRESULT CD3D9Renderer::GetImageInfoFromFileInMemory(const void* bytes, uint32_t byteCount, GFXImageInfo* info)
{
    GFX_THREAD_ONLY();
    if (info == nullptr || bytes == nullptr) {
        return E_FAIL;
    }
    SImageInfo read;
    const HRESULT hr = GetImageInfoFromMemory(static_cast<const uint8_t*>(bytes), byteCount, "(file in memory)", read);
    // The caller's info is written only on success. A failure returns the code without logging
    // here, unlike the version that takes a file name.
    if (SUCCEEDED(hr)) {
        FillGFXImageInfo(info, read);
    }
    return hr;
}

HRESULT CD3D9Renderer::SaveSurfaceToFile(const char* fileName, IGFXSurface* surface, uint32_t imageFileFormat)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    // SaveDeviceImage takes over the reference DeviceSurfaceOf returns and turns a null surface,
    // file name or device into E_FAIL.
    return SaveDeviceImage(device.Get(), DeviceSurfaceOf(surface), fileName, imageFileFormat, ReadSurfaceToImage);
}

HRESULT CD3D9Renderer::SaveTextureToFile(const char* fileName, IGFXTexture* texture, uint32_t imageFileFormat)
{
    GFX_THREAD_ONLY();
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    return SaveDeviceImage(device.Get(), DeviceTextureOf(texture), fileName, imageFileFormat, ReadTextureToImage);
}

namespace
{
// The states a texture function's quad changes, and what it needs of them.
struct SFunctionFillState
{
    platform::D3DRENDERSTATETYPE state;
    uint32_t value;
};
// Depth, stencil, alpha test, blending and scissoring are off so that the function's colour
// reaches each texel unaltered. No culling makes the quad's winding irrelevant, and 0xF enables
// writing of red, green, blue and alpha.
const SFunctionFillState FUNCTION_FILL_STATES[] = {
    {platform::D3DRS_ZENABLE, 0},
    {platform::D3DRS_ZWRITEENABLE, 0},
    {platform::D3DRS_ALPHATESTENABLE, 0},
    {platform::D3DRS_ALPHABLENDENABLE, 0},
    {platform::D3DRS_STENCILENABLE, 0},
    {platform::D3DRS_SCISSORTESTENABLE, 0},
    {platform::D3DRS_CULLMODE, platform::D3DCULL_NONE},
    {platform::D3DRS_FILLMODE, platform::D3DFILL_SOLID},
    {platform::D3DRS_COLORWRITEENABLE, 0xF},
};
// Sizes the array of saved values as well as both loops, so a row added to the table is saved and
// restored without further changes.
constexpr size_t FUNCTION_FILL_STATE_COUNT = sizeof(FUNCTION_FILL_STATES) / sizeof(FUNCTION_FILL_STATES[0]);

// The layout must match D3DFVF_XYZ | D3DFVF_TEX1, which the draw sets: three position floats, then
// two texture coordinates. Its size, 20 bytes, is the stride.
struct SFunctionFillVertex
{
    float x, y, z;
    float u, v;
};

// Passes the quad's corners through as clip-space positions with no matrices, so whatever
// transforms the device holds have no effect.
const char* const FUNCTION_FILL_VERTEX = R"(#version 450 core
in vec4 a_Position;
in vec4 a_TexCoord0;
out vec2 v_TexCoord;
void main()
{
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
    v_TexCoord = a_TexCoord0.xy;
}
)";

// The fragment program around a texture function: each fragment is one
// texel, and its interpolated coordinate is the texel's centre.
std::string BuildFunctionFillFragment(const char* source, const char* entryPoint, uint32_t width, uint32_t height)
{
    char header[256];
    // A 256 x 128 texture gives TEXEL_SIZE = vec3(0.00390625, 0.0078125, 0.0). Nine significant
    // digits are enough to keep a float's exact value.
    std::snprintf(header, sizeof header,
                  "#version 450 core\nin vec2 v_TexCoord;\nout vec4 o_Colour;\n"
                  "const vec3 TEXEL_SIZE = vec3(%.9g, %.9g, 0.0);\n",
                  1.0 / double(width), 1.0 / double(height));
    std::string text = header;
    // The function's text follows the header, so it can use TEXEL_SIZE, but it must not bring its
    // own #version line, which GLSL accepts only at the start.
    text += source;
    text += "\nvoid main()\n{\n    o_Colour = ";
    // An entry point named Noise gives the line o_Colour = Noise(vec3(v_TexCoord, 0.0),
    // TEXEL_SIZE); so the function takes two vec3 values and returns a vec4.
    text += entryPoint;
    text += "(vec3(v_TexCoord, 0.0), TEXEL_SIZE);\n}\n";
    return text;
}
} // namespace

// Draws one quad over level 0 with a program built around the given GLSL function. The other
// levels are left alone; FilterTexture can rebuild them from the top one.
HRESULT CD3D9Renderer::FillTextureWithFunction(IGFXTexture* texture, const char* source, const char* entryPoint)
{
    GFX_THREAD_ONLY();
    // Only textures recorded as 2D pass. One loaded from an image a single texel high counts as 1D
    // and is refused.
    if (texture == nullptr || source == nullptr || entryPoint == nullptr || texture->GetType() != GFXTEXTURE_2D) {
        return E_FAIL;
    }
    GFXSurfaceDesc description;
    // The zero test also protects the divisions by width and height in BuildFunctionFillFragment.
    if (FAILED(texture->GetLevelDesc(0, &description)) || description.width == 0 || description.height == 0) {
        return E_FAIL;
    }
    CGfxHolder<platform::IGfxDevice> device(AcquireDevice());
    IGFXSurface* levelSurface = texture->GetTextureSurfaceLevel(0);
    CGfxHolder<platform::IGfxSurface> level(DeviceSurfaceOf(levelSurface));
    // The device surface in level has its own reference, so the engine's surface can go now,
    // before the check below may return.
    if (levelSurface != nullptr) {
        levelSurface->Release();
    }
    if (!device || !level) {
        return E_FAIL;
    }
    const std::string fragment = BuildFunctionFillFragment(source, entryPoint, description.width, description.height);
    CGfxHolder<platform::IGfxProgram> program;
    std::string errors;
    // The program is built before any device state is touched, which is why a failed build can
    // return directly without restoring anything.
    HRESULT hr = device->CreateProgram(FUNCTION_FILL_VERTEX, fragment.c_str(), program.Receive(), &errors);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) The texture function %s does not build:", entryPoint);
        EchoDebugMessage("%s", errors.c_str());
        return E_FAIL;
    }

    // What the quad changes, to be put back whatever happens.
    CGfxHolder<platform::IGfxSurface> savedTarget;
    CGfxHolder<platform::IGfxSurface> savedDepth;
    CGfxHolder<platform::IGfxProgram> savedProgram;
    CGfxHolder<platform::IGfxVertexDeclaration> savedDeclaration;
    uint32_t savedFVF = 0;
    platform::D3DVIEWPORT9 savedViewport;
    uint32_t savedStates[FUNCTION_FILL_STATE_COUNT] = {};
    // These getters add references, which the holders release at the end. A slot with nothing
    // bound leaves its holder empty, and the restore code below relies on that.
    device->GetRenderTarget(0, savedTarget.Receive());
    device->GetDepthStencilSurface(savedDepth.Receive());
    device->GetProgram(savedProgram.Receive());
    device->GetVertexDeclaration(savedDeclaration.Receive());
    device->GetFVF(&savedFVF);
    device->GetViewport(&savedViewport);
    for (size_t i = 0; i < FUNCTION_FILL_STATE_COUNT; ++i) {
        // The old value must be read before it is overwritten; savedStates uses the same index as
        // the table.
        device->GetRenderState(FUNCTION_FILL_STATES[i].state, &savedStates[i]);
        device->SetRenderState(FUNCTION_FILL_STATES[i].state, FUNCTION_FILL_STATES[i].value);
    }

    // If the target cannot be set, the drawing is skipped but the restore code still runs, because
    // the render states have already changed.
    hr = device->SetRenderTarget(0, level.Get());
    if (SUCCEEDED(hr)) {
        // Direct3D 9 needs a depth surface at least as large as the render target, so one left
        // bound from a smaller back buffer could spoil the draw.
        device->SetDepthStencilSurface(nullptr);
        device->SetProgram(program.Get());
        device->SetFVF(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1);
        // The corners at -1 and 1 cover the whole viewport, which SetRenderTarget has reset to the
        // full surface. The v coordinate is 0 at the top, so in a 4 x 4 texture the top left texel
        // gets (0.125, 0.125).
        const SFunctionFillVertex quad[4] = {
            {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
            {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
            {1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
            {1.0f, -1.0f, 0.0f, 1.0f, 1.0f},
        };
        // Inside a frame the scene has begun already.
        const bool began = SUCCEEDED(device->BeginScene());
        // Four vertices in a strip make the two triangles of the quad.
        hr = device->DrawPrimitiveUP(platform::D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SFunctionFillVertex));
        // The scene is ended only if it was begun here; otherwise the caller's frame would be cut
        // short.
        if (began) {
            device->EndScene();
        }
    }

    for (size_t i = 0; i < FUNCTION_FILL_STATE_COUNT; ++i) {
        device->SetRenderState(FUNCTION_FILL_STATES[i].state, savedStates[i]);
    }
    // Direct3D 9 does not accept a null surface for render target 0, hence the test. A null depth
    // surface is allowed and means none is bound.
    if (savedTarget) {
        device->SetRenderTarget(0, savedTarget.Get());
    }
    device->SetDepthStencilSurface(savedDepth.Get());
    device->SetProgram(savedProgram.Get());
    // A declaration and an FVF replace each other on the device, so only one is put back, and the
    // FVF only when no declaration was saved.
    if (savedDeclaration) {
        device->SetVertexDeclaration(savedDeclaration.Get());
    } else {
        device->SetFVF(savedFVF);
    }
    // The viewport must follow the render target, because SetRenderTarget resets it to the size of
    // the new target.
    device->SetViewport(&savedViewport);
    // The result still comes from setting the target or drawing; the outcome of the restoring
    // calls does not change it.
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: (CD3D9Renderer) The texture function %s could not draw into its texture.",
                         entryPoint);
    }
    return hr;
}
