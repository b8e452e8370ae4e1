/*
 * Runs CTextureWrapper against a texture double kept in plain memory and checks the size ratio and
 * the per-texel hit map. With the hit test enabled, SetTexture asks the texture for its
 * description, locks it when the texels have to be read, and keeps a map that PixelHit answers
 * from later. The double counts its locks and can refuse them, so a test can tell a map read from
 * texels from one made without reading. A CTestLog has to exist before the call whose message it
 * counts.
 */
#include "engine/Renderer/Handles/TextureWrapper.h"

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/IGFXTexture.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A 2D texture of one level whose texels the test writes, 4 bytes each with
// alpha last, in rows of a pitch wider than the row.
class CTexelTextureDouble final : public CCoreUnknownImpl<IGFXTexture>
{
public:
    // The texels start as 0xFF, so each one is fully opaque until SetAlpha changes it. A width of
    // 0 still gives a pitch of 8, so the buffer is not empty even for the size 0 case.
    CTexelTextureDouble(uint32_t width, uint32_t height, uint32_t format)
        : m_Width(width), m_Height(height), m_Format(format), m_Texels(size_t(Pitch()) * height, 0xFF)
    {
    }
    // The 8 extra bytes catch a reader that steps by width * 4. At width 4 the pitch is 24; a step
    // of 16 would take the alpha of texel (2, 1) from byte 27, which belongs to texel (0, 1), and
    // find 129 where 128 was written.
    int32_t Pitch() const { return int32_t(m_Width * 4 + 8); }
    // Neither coordinate is checked against the size. At width 4, texel (1, 1) has its alpha at 1
    // * 24 + 1 * 4 + 3 = byte 31.
    void SetAlpha(uint32_t x, uint32_t y, uint8_t alpha) { m_Texels[size_t(y) * Pitch() + x * 4 + 3] = alpha; }

    bool lockFails = false;
    int locks = 0;
    int unlocks = 0;

    bool QueryInterface(uint32_t, void**) override { return false; }
    GFXTEXTURETYPE GetType() const override { return GFXTEXTURETYPE(3); }
    uint32_t GetLevelCount() override { return 1; }
    uint32_t SetLOD(uint32_t) override { return 0; }
    uint32_t GetLOD() override { return 0; }
    void SetPriority(GFXTEXTUREPRIORITY) override {}
    GFXTEXTUREPRIORITY GetPriority() const override { return GFXTEXTUREPRIORITY(2); }
    HRESULT SetPrivateData(const GFXGuid&, const void*, uint32_t, uint32_t) override { return E_FAIL; }
    HRESULT GetPrivateData(const GFXGuid&, void*, uint32_t*) override { return E_FAIL; }
    HRESULT FreePrivateData(const GFXGuid&) override { return E_FAIL; }
    // Only format, width and height are written; other members of the description keep what the
    // caller had in them.
    HRESULT GetLevelDesc(uint32_t level, GFXSurfaceDesc* desc) override
    {
        if (level != 0 || desc == nullptr) {
            return E_FAIL;
        }
        desc->format = m_Format;
        desc->width = m_Width;
        desc->height = m_Height;
        return S_OK;
    }
    IGFXSurface* GetTextureSurfaceLevel(uint32_t) override { return nullptr; }
    HRESULT LockRect(GFXLOCKTYPE, uint32_t level, GFXLockedRect* locked, const GFXRect*) override
    {
        // A refused lock returns before the counter moves, so locks counts successful locks only.
        if (lockFails || level != 0 || locked == nullptr) {
            return E_FAIL;
        }
        ++locks;
        locked->pitch = Pitch();
        // Points straight into the vector, which is never resized after construction, so the
        // pointer holds for the life of the double. The requested rectangle is ignored and the
        // address is that of texel (0, 0).
        locked->bits = m_Texels.data();
        return S_OK;
    }
    HRESULT UnlockRect(uint32_t) override
    {
        ++unlocks;
        return S_OK;
    }
    HRESULT GetVolumeLevelDesc(uint32_t, GFXVolumeDesc*) override { return E_FAIL; }
    ICoreUnknown* GetVolumeLevel(uint32_t) override { return nullptr; }
    HRESULT LockBox(GFXLOCKTYPE, uint32_t, GFXLockedBox*, const GFXBox*) override { return E_FAIL; }
    HRESULT UnlockBox(uint32_t) override { return E_FAIL; }
    IGFXSurface* GetCubeMapSurface(GFXCUBEMAPFACE, uint32_t) override { return nullptr; }
    HRESULT LockCubeRect(GFXCUBEMAPFACE, uint32_t, GFXLockedRect*, const GFXRect*, GFXLOCKTYPE) override
    {
        return E_FAIL;
    }
    HRESULT UnlockCubeRect(GFXCUBEMAPFACE, uint32_t) override { return E_FAIL; }
    void SetReleaseCheck(bool) override {}

private:
    uint32_t m_Width;
    uint32_t m_Height;
    uint32_t m_Format;
    // Must stay declared after m_Width: members are initialized in declaration order, and the size
    // of this buffer comes from Pitch(), which reads m_Width.
    std::vector<uint8_t> m_Texels;
};
} // namespace

TEST(TextureWrapper, ImageToTextureRatio)
{
    struct SCase { const char* name; uint32_t imageW, imageH, textureW, textureH; float x, y; };
    // The ratio is image size over texture size, held at 1 at most: 600 / 512 would be about 1.17
    // and gives 1. A texture size of 0 also gives 1 instead of a division by zero.
    const SCase cases[] = {
        {"padded to a power of two", 300, 100, 512, 128, 300.0f / 512.0f, 100.0f / 128.0f},
        {"100 x 60 in 128 x 64",     100, 60, 128, 64, 0.78125f, 0.9375f},
        {"exact size",               256, 256, 256, 256, 1.0f, 1.0f},
        {"texture smaller",          600, 600, 512, 512, 1.0f, 1.0f},
        {"no texture size",          64, 64, 0, 0, 1.0f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
        STextureDescription description;
        description.width = c.textureW;
        description.height = c.textureH;
        handle->SetDescription(description);
        handle->SetImageSize(c.imageW, c.imageH);
        // Starts at a value that no case expects, so a call that writes nothing fails the test.
        float x = 0.0f;
        float y = 0.0f;
        handle->GetImageToTextureRatio(&x, &y);
        EXPECT_FLOAT_EQ(x, c.x);
        EXPECT_FLOAT_EQ(y, c.y);
    }
}

TEST(TextureWrapper, PixelHitReadsOnlyItsOwnData)
{
    SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
    handle->SetName("Button.png");
    {
        CTestLog log;
        EXPECT_EQ(handle->PixelHit(0, 0), 0);
        EXPECT_EQ(log.Count("WARNING: CTextureWrapper::PixelHit: no pixel hit data"), 1u);
    }
    // 2 x 2 with the right column opaque.
    handle->SetPixelHitData({0, 1, 0, 1}, 2, 2);
    // The map is stored row by row, so (1, 1) is entry 1 * 2 + 1 = 3, which is 1, and (0, 1) is
    // entry 2, which is 0.
    EXPECT_EQ(handle->PixelHit(1, 1), 1);
    EXPECT_EQ(handle->PixelHit(0, 1), 0);
    EXPECT_EQ(handle->PixelHit(2, 0), 0);    // outside the image
    EXPECT_EQ(handle->PixelHit(-1, 0), 0);

    // Data shorter than its stated size is refused; the old data stays.
    CTestLog log;
    // One byte is given where 4 x 4 needs 16.
    handle->SetPixelHitData({1}, 4, 4);
    EXPECT_EQ(log.Count("ERROR: CTextureWrapper: pixel hit data of Button.png"), 1u);
    EXPECT_EQ(handle->PixelHit(1, 0), 1);
}

// The comparison is strict: at threshold 128 an alpha of 128 is no hit and 129 is one; at
// threshold 1 an alpha of 1 is no hit and 2 is one.
TEST(TextureWrapper, PixelHitsAreTexelsWhoseAlphaExceedsTheThreshold)
{
    // Row 0 carries the alphas 0, 1, 2, 128; row 1 129, 255, 128, 127.
    const uint8_t alphas[2][4] = {{0, 1, 2, 128}, {129, 255, 128, 127}};
    struct SCase { const char* name; bool enable; uint8_t threshold; std::vector<int> hits; };
    const SCase cases[] = {
        {"picking threshold 128", true, 128, {0, 0, 0, 0, 1, 1, 0, 0}},
        {"default threshold 1",   true, 1,   {0, 0, 1, 1, 1, 1, 1, 1}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTexelTextureDouble> texture(new CTexelTextureDouble(4, 2, GFXFMT_A8R8G8B8));
        for (uint32_t y = 0; y < 2; ++y) {
            for (uint32_t x = 0; x < 4; ++x) {
                texture->SetAlpha(x, y, alphas[y][x]);
            }
        }
        SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
        // Enabled before SetTexture because the map is built inside that call: the lock and its
        // unlock have both been counted by the time it returns.
        handle->SetPixelHitTest(c.enable, c.threshold);
        handle->SetTexture(texture.Get());
        EXPECT_EQ(texture->locks, 1);
        EXPECT_EQ(texture->unlocks, 1);
        for (int i = 0; i < 8; ++i) {
            // The index runs along the rows of four: i = 5 is texel (1, 1) with alpha 255, a hit
            // under both thresholds.
            EXPECT_EQ(handle->PixelHit(i % 4, i / 4), c.hits[size_t(i)]) << "texel " << i;
        }
    }
}

TEST(TextureWrapper, PixelHitDataOnlyFromTexelsWithAlpha)
{
    SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
    handle->SetName("Panel.png");
    {
        // With the test off the texture is never locked.
        SmartPtr<CTexelTextureDouble> texture(new CTexelTextureDouble(2, 2, GFXFMT_A8R8G8B8));
        handle->SetTexture(texture.Get());
        EXPECT_EQ(texture->locks, 0);
    }
    handle->SetPixelHitTest(true, 128);
    // line: the warning of a texture that gives no map; null where a map is made.
    struct SCase { const char* name; uint32_t width; uint32_t format; bool lockFails; const char* line; int hit; };
    const SCase cases[] = {
        {"16-bit texels with alpha give no map", 2, GFXFMT_A4R4G4B4, false,
         "WARNING: InitPerPixelData: texture Panel.png of format 26 has no 32-bit texels with alpha", 0},
        // Without alpha every texel is opaque; the texture is not even locked.
        {"no alpha: all hits", 2, GFXFMT_X8R8G8B8, true, nullptr, 1},
        {"16 bits, no alpha: all hits", 2, GFXFMT_R5G6B5, true, nullptr, 1},
        {"size 0", 0, GFXFMT_A8B8G8R8, false, "WARNING: InitPerPixelData detected size 0 texture: Panel.png", 0},
        {"failed lock: no hits", 2, GFXFMT_A8B8G8R8, true, nullptr, 0},
        {"32-bit ABGR reads", 2, GFXFMT_A8B8G8R8, false, nullptr, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One wrapper serves all the cases, so the map is emptied first and a hit can come only
        // from this round's texture.
        handle->SetPixelHitData({}, 0, 0);
        SmartPtr<CTexelTextureDouble> texture(new CTexelTextureDouble(c.width, 2, c.format));
        // A texture whose texels must be read gives no hit when its lock fails, so the hits of the
        // two formats without alpha show that they were never read.
        texture->lockFails = c.lockFails;
        CTestLog log;
        handle->SetTexture(texture.Get());
        if (c.line != nullptr) {
            EXPECT_EQ(log.Count(c.line), 1u);
            // No map at all: PixelHit says so.
            EXPECT_EQ(handle->PixelHit(0, 0), 0);
            EXPECT_EQ(log.Count("WARNING: CTextureWrapper::PixelHit: no pixel hit data"), 1u);
        } else {
            // Counted before PixelHit is called, so it covers only what SetTexture logged.
            EXPECT_EQ(log.Count("WARNING: "), 0u);
            EXPECT_EQ(handle->PixelHit(1, 1), c.hit);
        }
    }
}
