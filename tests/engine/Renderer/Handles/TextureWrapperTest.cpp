#include "engine/Renderer/Handles/TextureWrapper.h"

#include "engine/Core/SmartPtr.h"
#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

TEST(TextureWrapper, ImageToTextureRatio)
{
    struct SCase { const char* name; uint32_t imageW, imageH, textureW, textureH; float x, y; };
    const SCase cases[] = {
        {"padded to a power of two", 300, 100, 512, 128, 300.0f / 512.0f, 100.0f / 128.0f},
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
    EXPECT_EQ(handle->PixelHit(1, 1), 1);
    EXPECT_EQ(handle->PixelHit(0, 1), 0);
    EXPECT_EQ(handle->PixelHit(2, 0), 0);    // outside the image
    EXPECT_EQ(handle->PixelHit(-1, 0), 0);

    // Data shorter than its stated size is refused; the old data stays.
    CTestLog log;
    handle->SetPixelHitData({1}, 4, 4);
    EXPECT_EQ(log.Count("ERROR: CTextureWrapper: pixel hit data of Button.png"), 1u);
    EXPECT_EQ(handle->PixelHit(1, 0), 1);
}
