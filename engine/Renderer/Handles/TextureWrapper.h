#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <cstdint>
#include <string>
#include <vector>

class IGFXTexture;

// What a texture handle's texture is made from again after a device loss.
struct STextureDescription
{
    uint32_t width = 0;
    uint32_t height = 0;   // the edge length for cube textures
    uint32_t levels = 0;
    uint32_t format = 0;   // a GFXFORMAT
    uint32_t access = 0;   // a GFXTEXTUREACCESS
};

// Where a texture handle's texture is made from: a blank texture of the
// description's size, the image file named by the handle's name, or the
// entry of that name in a texture pack (a ZIP archive) at the pack path.
enum class ETextureSource
{
    Blank,
    File,
    Pack,
};

// The handle of a flat texture, and the base of the cube- and volume-texture
// handles. While the recreate flag is set (the default) a loss drops the
// texture and the reset makes it again from the stored description. It may
// also keep per-pixel hit data for picking against the image's opaque parts.
class CTextureWrapper : public CGraphicWrapper
{
public:
    CTextureWrapper() = default;
    ~CTextureWrapper() override;

    void ResetDescription() override;
    void Unload() override;
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Only while loaded; logs a reference still held elsewhere.
    void ReleaseResource() override;
    // S_OK without work when loaded.
    HRESULT CreateResource() override;

    // Keeps texture with a reference (releasing the old one); a non-null
    // texture marks the handle loaded and, with the pixel-hit test on, has
    // its hit data built (InitPerPixelData).
    void SetTexture(IGFXTexture* texture);
    // With a reference for the caller; null when unloaded. What the
    // renderer's SetTexture is given.
    IGFXTexture* GetTexture() const;

    void SetDescription(const STextureDescription& description) { m_Description = description; }
    const STextureDescription& GetDescription() const { return m_Description; }
    // A pack path only matters for ETextureSource::Pack; the entry is read
    // again each time the texture is made.
    void SetSource(ETextureSource source, const std::string& packPath = std::string());
    ETextureSource GetSource() const { return m_Source; }
    const std::string& GetPackPath() const { return m_PackPath; }
    void SetRecreateOnReset(bool recreate) { m_RecreateOnReset = recreate; }
    bool GetRecreateOnReset() const { return m_RecreateOnReset; }

    // The size of the image the texture was made from, for the ratio below.
    void SetImageSize(uint32_t width, uint32_t height);
    uint32_t GetImageWidth() const { return m_ImageWidth; }
    uint32_t GetImageHeight() const { return m_ImageHeight; }
    // Image size over texture size on each axis; 1.0 where the texture is not
    // larger than the image.
    void GetImageToTextureRatio(float* x, float* y) const;
    // Off by default. A texel is a hit when its alpha exceeds threshold (the
    // default 1: alpha 2 and above; picking asks for 128). Takes effect with
    // the next InitPerPixelData.
    void SetPixelHitTest(bool enable, uint8_t threshold);
    bool IsPixelHitTestEnabled() const { return m_PixelHitTest; }
    // With the test on, the hit data of mip level 0 from the texture's
    // alpha. Formats whose 32-bit texels carry an 8-bit alpha in the fourth
    // byte are read; a format without alpha is opaque, every texel a hit,
    // and is not locked. Any other format (an alpha that is no such byte), a
    // size of 0 or no memory leaves none ("WARNING: "); a failed lock leaves
    // data without hits.
    // Graphics thread: it locks the texture.
    void InitPerPixelData();
    // One byte a pixel, row by row, of width x height: nonzero is opaque.
    void SetPixelHitData(std::vector<uint8_t> data, uint32_t width, uint32_t height);
    // 1 when the pixel at (x, y) of the image is opaque; 0 outside the image
    // or without data ("WARNING: " then).
    int PixelHit(int32_t x, int32_t y) const;

protected:
    void ResetTextureValues();

    IGFXTexture* m_Texture = nullptr;   // one reference

private:
    STextureDescription m_Description;
    ETextureSource m_Source = ETextureSource::Blank;
    std::string m_PackPath;
    bool m_RecreateOnReset = true;
    uint32_t m_ImageWidth = 0;
    uint32_t m_ImageHeight = 0;
    std::vector<uint8_t> m_PixelHits;
    uint32_t m_PixelHitWidth = 0;
    uint32_t m_PixelHitHeight = 0;
    bool m_PixelHitTest = false;
    uint8_t m_AlphaThreshold = 1;
};
