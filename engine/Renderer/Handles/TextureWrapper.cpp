/*
 * Owns one reference to a texture together with what is needed to make it again: description,
 * source and pack path. The recreate flag steers both device callbacks, so a loss either drops the
 * texture for the reset to remake or leaves it alone. Each texture handed to SetTexture may also
 * yield a map of one byte per texel, built from its alpha, which PixelHit later reads without
 * locking the texture.
 */
#include "engine/Renderer/Handles/TextureWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/IGFXTexture.h"

#include <new>

namespace
{
// Formats whose texels carry no alpha at all: every texel is opaque.
bool IsOpaqueFormat(uint32_t format)
{
    switch (format) {
    case GFXFMT_R8G8B8:
    case GFXFMT_X8R8G8B8:
    case GFXFMT_R5G6B5:
    case GFXFMT_X1R5G5B5:
    case GFXFMT_R3G3B2:
    case GFXFMT_X4R4G4B4:
    case GFXFMT_X8B8G8R8:
    case GFXFMT_L8:
        return true;
    // Formats not listed count as possibly having alpha; InitPerPixelData then reads the two it
    // knows how to and refuses the rest.
    default:
        return false;
    }
}
} // namespace

CTextureWrapper::~CTextureWrapper()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
}

void CTextureWrapper::ResetTextureValues()
{
    // Released rather than forgotten: a description reset on a loaded handle
    // would otherwise leak the texture.
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
    m_Description = STextureDescription{};
    m_Source = ETextureSource::Blank;
    m_PackPath.clear();
    m_RecreateOnReset = true;
    m_ImageWidth = 0;
    m_ImageHeight = 0;
    m_PixelHits.clear();
    m_PixelHitWidth = 0;
    m_PixelHitHeight = 0;
    // Hit testing falls back to off, so a handle used again needs SetPixelHitTest before its next
    // SetTexture to get a map.
    m_PixelHitTest = false;
    m_AlphaThreshold = 1;
}

void CTextureWrapper::ResetDescription()
{
    CGraphicWrapper::ResetDescription();
    ResetTextureValues();
}

void CTextureWrapper::Unload()
{
    // Comes before the base class and the reset: it works only while the handle is loaded, and its
    // log line uses the name.
    ReleaseResource();
    CGraphicWrapper::Unload();
    ResetTextureValues();
}

HRESULT CTextureWrapper::OnDeviceReset()
{
    // With the flag off, OnDeviceLost kept the texture, so there is nothing to make here.
    return m_RecreateOnReset ? CreateResource() : S_OK;
}

HRESULT CTextureWrapper::OnDeviceLost()
{
    if (m_RecreateOnReset) {
        ReleaseResource();
    }
    return S_OK;
}

void CTextureWrapper::ReleaseResource()
{
    if (!IsLoaded()) {
        return;
    }
    if (m_Texture != nullptr) {
        // The handle's own reference accounts for 1; any other count means somebody still holds
        // the texture, which is logged, and the handle's reference is released all the same.
        if (m_Texture->GetRefCount() != 1) {
            DebugMessage("The texture in texture wrapper %s was not fully released before resetting the device",
                         GetName().c_str());
        }
        m_Texture->Release();
        m_Texture = nullptr;
    }
    SetLoaded(false);
}

HRESULT CTextureWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CTextureWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateTexture(this);
}

void CTextureWrapper::SetTexture(IGFXTexture* texture)
{
    // Taken before the old reference is dropped, so that setting the same texture again cannot
    // destroy it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
    m_Texture = texture;
    if (texture != nullptr) {
        // Reads m_Texture, so it must follow the assignment. A map that cannot be built does not
        // stop the handle from becoming loaded.
        InitPerPixelData();
        SetLoaded(true);
    }
}

IGFXTexture* CTextureWrapper::GetTexture() const
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}

void CTextureWrapper::SetSource(ETextureSource source, const std::string& packPath)
{
    m_Source = source;
    // A path given with any other source is dropped, so a stale pack path never outlives a change
    // of source.
    m_PackPath = source == ETextureSource::Pack ? packPath : std::string();
}

void CTextureWrapper::SetImageSize(uint32_t width, uint32_t height)
{
    m_ImageWidth = width;
    m_ImageHeight = height;
}

void CTextureWrapper::GetImageToTextureRatio(float* x, float* y) const
{
    // An image 200 wide in a texture 256 wide gives 0.78125, the part of the axis the image fills;
    // an image 300 wide in the same texture gives 1.0. Either out pointer may be null.
    const uint32_t textureWidth = m_Description.width;
    const uint32_t textureHeight = m_Description.height;
    if (x != nullptr) {
        *x = textureWidth > m_ImageWidth && textureWidth != 0 ? float(m_ImageWidth) / float(textureWidth) : 1.0f;
    }
    if (y != nullptr) {
        *y = textureHeight > m_ImageHeight && textureHeight != 0 ? float(m_ImageHeight) / float(textureHeight)
                                                                 : 1.0f;
    }
}

void CTextureWrapper::SetPixelHitTest(bool enable, uint8_t threshold)
{
    // Only stores the settings: a map already built keeps the old threshold until InitPerPixelData
    // runs again.
    m_PixelHitTest = enable;
    m_AlphaThreshold = threshold;
}

void CTextureWrapper::InitPerPixelData()
{
    if (m_Texture == nullptr || !m_PixelHitTest) {
        return;
    }
    GFXSurfaceDesc desc;
    if (FAILED(m_Texture->GetLevelDesc(0, &desc))) {
        EchoDebugMessage("WARNING: InitPerPixelData: no level 0 in texture %s, no pixel hit data",
                         GetName().c_str());
        return;
    }
    const uint32_t width = desc.width;
    const uint32_t height = desc.height;
    // Multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and pass for an empty
    // texture.
    if (uint64_t(width) * height == 0) {
        EchoDebugMessage("WARNING: InitPerPixelData detected size 0 texture: %s", GetName().c_str());
        return;
    }
    // A picture without alpha covers its whole rectangle: a pack's opaque
    // panel must be as clickable as one that spells its alpha out.
    const bool opaque = IsOpaqueFormat(desc.format);
    // The alpha is read as the fourth byte of each 32-bit texel: in any
    // other format that byte is colour, a neighbour's texel or none, and the
    // map would be noise.
    if (!opaque && desc.format != GFXFMT_A8R8G8B8 && desc.format != GFXFMT_A8B8G8R8) {
        EchoDebugMessage("WARNING: InitPerPixelData: texture %s of format %u has no 32-bit texels with alpha, "
                         "no pixel hit data",
                         GetName().c_str(), desc.format);
        return;
    }
    std::vector<uint8_t> hits;
    try {
        // Opaque formats start with every texel a hit and are finished; the others start with none
        // and gain hits from the alpha below.
        hits.assign(size_t(width) * height, opaque ? 1 : 0);
    } catch (const std::bad_alloc&) {
        EchoDebugMessage("WARNING: Out of memory in InitPerPixelData");
        return;
    }
    if (opaque) {
        SetPixelHitData(std::move(hits), width, height);
        return;
    }
    GFXLockedRect locked;
    // When the lock fails or its rows are unusable, the map stays all zero and is still stored, so
    // PixelHit answers 0 without its missing-data warning.
    if (SUCCEEDED(m_Texture->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
        // A pitch shorter than a row would read past the lock's rows.
        if (locked.bits != nullptr && locked.pitch >= 0 && uint64_t(locked.pitch) >= uint64_t(width) * 4) {
            const uint8_t* rows = static_cast<const uint8_t*>(locked.bits);
            for (uint32_t y = 0; y < height; ++y) {
                // Rows are pitch bytes apart, which may exceed width * 4. For width 3 and pitch
                // 16, texel (2, 1) has its alpha at byte 16 + 2 * 4 + 3 = 27, while its place in
                // the tightly packed map is 1 * 3 + 2 = 5.
                const uint8_t* row = rows + size_t(y) * size_t(locked.pitch);
                for (uint32_t x = 0; x < width; ++x) {
                    // Strictly greater: threshold 128 makes 129 the lowest hit, and threshold 255
                    // gives no hits.
                    if (row[size_t(x) * 4 + 3] > m_AlphaThreshold) {
                        hits[size_t(y) * width + x] = 1;
                    }
                }
            }
        }
        // Pairs with the successful lock, so it runs even when the rows were rejected.
        m_Texture->UnlockRect(0);
    }
    SetPixelHitData(std::move(hits), width, height);
}

void CTextureWrapper::SetPixelHitData(std::vector<uint8_t> data, uint32_t width, uint32_t height)
{
    // A list shorter than its stated size would be read past its end.
    if (uint64_t(width) * height > data.size()) {
        EchoDebugMessage("ERROR: CTextureWrapper: pixel hit data of %s holds %zu bytes, not %ux%u", GetName().c_str(),
                         data.size(), width, height);
        return;
    }
    // Data longer than width * height is accepted; PixelHit never reaches the surplus.
    m_PixelHits = std::move(data);
    m_PixelHitWidth = width;
    m_PixelHitHeight = height;
}

int CTextureWrapper::PixelHit(int32_t x, int32_t y) const
{
    if (m_PixelHits.empty()) {
        DebugMessage("WARNING: CTextureWrapper::PixelHit: no pixel hit data");
        return 0;
    }
    // Checked per axis, because x = 3 in a map 3 wide would otherwise read the first texel of the
    // next row.
    if (x < 0 || y < 0 || uint32_t(x) >= m_PixelHitWidth || uint32_t(y) >= m_PixelHitHeight) {
        return 0;
    }
    return m_PixelHits[size_t(y) * m_PixelHitWidth + size_t(x)] != 0 ? 1 : 0;
}
