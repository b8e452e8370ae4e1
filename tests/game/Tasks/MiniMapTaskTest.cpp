/*
 * Runs the map picture task and the view frustum task through a test draw manager and checks the
 * texture bytes they leave behind. Each texture starts out filled with a marker byte, a task is
 * handed to the draw manager, and a pixel is read back to tell a copy from an untouched texture.
 * HasCopied and IsCompleted are checked separately, because a task may finish without having
 * written anything.
 */
#include "game/Tasks/MiniMapTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "game/Tasks/DrawViewFrustumTask.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace
{
class MiniMapTaskTest : public NullDrawManagerTest
{
protected:
    MiniMapTaskTest()
    {
        EXPECT_TRUE(SUCCEEDED(Start()));
        renderer.Attach(drawManager.GetRenderer());
    }

    // A handle over a blank dynamic texture of the size, every byte 0xEE.
    SmartPtr<CTextureWrapper> MakeTexture(uint32_t width, uint32_t height)
    {
        IGFXTexture* texture = nullptr;
        renderer->CreateTexture(&texture, width, height, 1, GFXFMT_A8R8G8B8, GFXACCESS_DYNAMIC);
        SmartPtr<CTextureWrapper> handle(new CTextureWrapper());
        handle->SetName("MiniMapTexture");
        handle->SetTexture(texture);
        if (texture != nullptr) {
            GFXLockedRect locked;
            if (SUCCEEDED(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr))) {
                for (uint32_t y = 0; y < height; ++y) {
                    // Rows are stepped by the locked pitch, which may be larger than 4 * width.
                    std::memset(static_cast<uint8_t*>(locked.bits) + y * size_t(locked.pitch), 0xEE, 4 * width);
                }
                texture->UnlockRect(0);
            }
            // Drops the reference from CreateTexture; from here on the texture is reached through
            // the handle.
            texture->Release();
        }
        return handle;
    }

    // Bytes 0..3 of the texture's pixel (x, y).
    std::array<uint8_t, 4> ReadPixel(CTextureWrapper& handle, uint32_t x, uint32_t y)
    {
        SmartPtr<IGFXTexture> texture;
        texture.Attach(handle.GetTexture());
        GFXLockedRect locked;
        // Stays all zero if the lock fails, which matches neither the 0xEE marker nor any pixel
        // the tests expect, so a failed read cannot pass.
        std::array<uint8_t, 4> out{};
        if (SUCCEEDED(texture->LockRect(GFXLOCK_READ, 0, &locked, nullptr))) {
            const uint8_t* pixel = static_cast<const uint8_t*>(locked.bits) + y * size_t(locked.pitch) + 4 * x;
            std::copy(pixel, pixel + 4, out.begin());
            texture->UnlockRect(0);
        }
        return out;
    }

    // Columns of 2 x map size pixels, each pixel red = column, green = row,
    // blue 7, alpha 200.
    static MiniMapPixelsPtr MakePixels(int32_t mapWidth, int32_t mapHeight)
    {
        auto pixels = std::make_shared<SMiniMapPixels>();
        pixels->mapWidth = mapWidth;
        pixels->mapHeight = mapHeight;
        pixels->columns.resize(size_t(2 * mapWidth));
        for (size_t c = 0; c < pixels->columns.size(); ++c) {
            std::vector<uint8_t>& column = pixels->columns[c];
            column.resize(size_t(4 * 2 * mapHeight));
            for (size_t r = 0; r < column.size() / 4; ++r) {
                // The cast wraps above 255: a 128 map gives columns 0 to 255, the most that keep
                // distinct values.
                column[4 * r] = uint8_t(c);
                column[4 * r + 1] = uint8_t(r);
                column[4 * r + 2] = 7;
                column[4 * r + 3] = 200;
            }
        }
        return pixels;
    }

    SmartPtr<IRenderer> renderer;
};

TEST_F(MiniMapTaskTest, ATextureTwiceTheMapIsFilledAnyOtherIsLeftAlone)
{
    struct SCase
    {
        const char* name;
        int32_t mapWidth;
        int32_t mapHeight;
        bool copied;
    };
    // The texture is 256 x 256 throughout. A 100 x 128 map gives a 200 x 256 picture, so each
    // refused case is wrong in one dimension only and both have to be compared.
    const SCase cases[] = {
        {"128 x 128 map", 128, 128, true},
        {"100 x 128 map", 100, 128, false},
        {"128 x 100 map", 128, 100, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTextureWrapper> texture = MakeTexture(256, 256);
        SmartPtr<CMiniMapTask> task(new CMiniMapTask(MakePixels(c.mapWidth, c.mapHeight), texture.Get(), nullptr));
        drawManager.AddTask(task.Get());
        // A size mismatch also completes the task; it is not kept queued for a better texture.
        EXPECT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->HasCopied(), c.copied);
        // Red and blue change places: the texture is blue, green, red, alpha.
        const std::array<uint8_t, 4> pixel = ReadPixel(*texture, 255, 254);
        if (c.copied) {
            // Column 255, row 254 is stored as red 255, green 254, blue 7. The unequal coordinates
            // would also expose swapped x and y.
            EXPECT_EQ(pixel, (std::array<uint8_t, 4>{7, 254, 255, 200}));
            EXPECT_EQ(ReadPixel(*texture, 0, 0), (std::array<uint8_t, 4>{7, 0, 0, 200}));
        } else {
            EXPECT_EQ(pixel, (std::array<uint8_t, 4>{0xEE, 0xEE, 0xEE, 0xEE}));
        }
    }
}

TEST_F(MiniMapTaskTest, AReplacedPictureIsNotCopiedAndAMissingTextureIsWaitedFor)
{
    auto slot = std::make_shared<CMiniMapPixelSlot>();
    const MiniMapPixelsPtr older = MakePixels(128, 128);
    // Same size and same bytes as the older picture, so only being the slot's current one can
    // decide which is copied.
    const MiniMapPixelsPtr newer = MakePixels(128, 128);
    slot->SetCurrent(newer);
    SmartPtr<CTextureWrapper> texture = MakeTexture(256, 256);
    SmartPtr<CMiniMapTask> stale(new CMiniMapTask(older, texture.Get(), slot));
    drawManager.AddTask(stale.Get());
    EXPECT_TRUE(stale->IsCompleted());
    EXPECT_FALSE(stale->HasCopied());
    // A copy would have left blue, 7, in this byte.
    EXPECT_EQ(ReadPixel(*texture, 3, 3)[0], 0xEE);

    SmartPtr<CMiniMapTask> current(new CMiniMapTask(newer, texture.Get(), slot));
    drawManager.AddTask(current.Get());
    EXPECT_TRUE(current->HasCopied());

    // A handle whose device texture is not made yet keeps the task queued.
    SmartPtr<CTextureWrapper> empty(new CTextureWrapper());
    SmartPtr<CMiniMapTask> waiting(new CMiniMapTask(newer, empty.Get(), slot));
    drawManager.AddTask(waiting.Get());
    // One more pass over the queue must still not complete the task while its handle is empty.
    drawManager.RunTaskPass();
    EXPECT_FALSE(waiting->IsCompleted());
    drawManager.ReleaseAllTasks();
}

TEST_F(MiniMapTaskTest, TheFrustumOverlayIsCopiedOnlyIntoATextureOfItsOwnSize)
{
    // The overlay has the window's size, whatever the map: 64 x 64 pictures
    // of a 128 x 128 and a 32 x 32 map both fit a 64 x 64 texture; a
    // texture of an earlier, smaller overlay is not written.
    SmartPtr<CTextureWrapper> small = MakeTexture(32, 32);
    // The picture is 64 x 64, twice its map, while the texture equals the map's own size; matching
    // the map instead of the picture would wrongly copy.
    SmartPtr<CDrawViewFrustumTask> guarded(new CDrawViewFrustumTask(MakePixels(32, 32), small.Get()));
    drawManager.AddTask(guarded.Get());
    EXPECT_TRUE(guarded->IsCompleted());
    EXPECT_FALSE(guarded->HasCopied());
    EXPECT_EQ(ReadPixel(*small, 31, 31)[0], 0xEE);

    for (int32_t mapSide : {128, 32}) {
        SCOPED_TRACE(mapSide);
        // For map side 128, twice the map would be 256, so a copy into 64 x 64 shows that the
        // picture's real size counts.
        MiniMapPixelsPtr overlay = SMiniMapPixels::Make(mapSide, mapSide, 64, 64);
        SmartPtr<CTextureWrapper> fitting = MakeTexture(64, 64);
        SmartPtr<CDrawViewFrustumTask> copied(new CDrawViewFrustumTask(overlay, fitting.Get()));
        drawManager.AddTask(copied.Get());
        EXPECT_TRUE(copied->HasCopied());
        // Nothing is drawn into the overlay here, so opaque white is what Make fills it with;
        // equal bytes cannot show the channel order.
        EXPECT_EQ(ReadPixel(*fitting, 63, 62), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    }
}
} // namespace
