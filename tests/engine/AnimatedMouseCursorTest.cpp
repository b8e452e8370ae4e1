/*
 * Drives an animated mouse cursor on a null device and checks its frame stepping, hot spot, image
 * changes, device reset and the task that sends a frame. The fixture writes a folder of PNG strips
 * with a Default.ini, and each test makes its cursor from one of these images. Every strip frame
 * has a red level of its own, so one pixel of the device's cursor tells which frame was sent, and
 * the device's update counter tells whether anything was sent. Ticks are posted by hand, so no
 * result depends on real time.
 */
#include "engine/AnimatedMouseCursor.h"

#include "platform/gfx/NullGfxDevice.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Image/Image.h"
#include "engine/Renderer/Image/ImageCodecs.h"
#include "engine/ResourceManager.h"
#include "engine/UpdateMouseCursorImageTask.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// 238, a level that frames 1 to 4 (40, 80, 120, 160) never have, so a leftover column that shows
// cannot pass for a frame.
constexpr uint32_t LEFTOVER_RED = 0xEE;

// The red level of strip frame k (1-based).
uint32_t FrameRed(int32_t frame)
{
    // MakeStrip shifts the result into one byte of the pixel, so it must stay below 256: frame 6
    // (240) is the last that fits.
    return uint32_t(frame) * 40;
}

// A width x 32 strip of frameCount frames of frameWidth columns, frame k
// red FrameRed(k), the columns beyond the frames red LEFTOVER_RED.
std::vector<uint8_t> MakeStrip(uint32_t width, int32_t frameCount, uint32_t frameWidth)
{
    CImage image;
    image.Create(platform::D3DRTYPE_TEXTURE, platform::D3DFMT_A8R8G8B8, width, 32, 1, 1);
    SImageLevel level = image.GetLevel(0, 0);
    for (uint32_t y = 0; y < 32; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // With 32-column frames x = 31 is frame 1 and x = 32 frame 2. In the 130-wide strip x
            // = 128 and 129 give frame 5, past the count of 4, and so get the leftover red.
            const uint32_t frame = x / frameWidth + 1;
            const uint32_t red = frame <= uint32_t(frameCount) ? FrameRed(int32_t(frame)) : LEFTOVER_RED;
            const uint32_t argb = 0xFF000000u | (red << 16);
            // Rows are found by rowPitch, which may exceed width * 4. In little-endian order the
            // bytes are blue, green, red, alpha, which puts red at offset 2, where ShownRed reads
            // it.
            std::memcpy(level.data + size_t(y) * level.rowPitch + size_t(x) * 4, &argb, 4);
        }
    }
    std::vector<uint8_t> bytes;
    WritePngImage(image, "strip", bytes);
    return bytes;
}

void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // cursor reads it.
    std::ofstream(path, std::ios::binary) << text;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A cursor folder of its own: "Strip.png", four 32-column frames and two
// leftover columns, hot spot (3, 5); "Plain.png" without a section;
// "Zero.png" with "Frames" 0.
class AnimatedMouseCursorTest : public NullDrawManagerTest
{
protected:
    AnimatedMouseCursorTest()
    {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the name, so each starts by removing what is there.
        folder = fs::temp_directory_path() / ("sundermoor_cursor_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        WriteFile(folder / "Default.ini",
                  std::string("[Strip]\nFrames=4\nHot spot x=3\nHot spot y=5\n[Zero]\nFrames=0\n"));
        WriteFile(folder / "Strip.png", MakeStrip(130, 4, 32));
        WriteFile(folder / "Plain.png", MakeStrip(32, 1, 32));
        // Two frames are drawn although the section says 0, so the image is wider than the 32
        // columns the cursor shows.
        WriteFile(folder / "Zero.png", MakeStrip(64, 2, 32));
        // ASSERT_ macros return from the function and cannot be used in a constructor; after a
        // failure here the test body still runs.
        EXPECT_TRUE(SUCCEEDED(Start()));
        EXPECT_TRUE(SUCCEEDED(CResourceManager::CreateGlobal()));
    }

    ~AnimatedMouseCursorTest() override
    {
        std::error_code error;
        // The overload with an error code reports a failed removal without throwing; an exception
        // leaving a destructor would end the program.
        fs::remove_all(folder, error);
    }

    // The cursor made on the folder, its tick paced by the test alone.
    CAnimatedMouseCursor* Create(const char* image)
    {
        drawManager.CreateMouseCursor(nullptr, false, folder.string().c_str(), image);
        CAnimatedMouseCursor* cursor = drawManager.GetMouseCursor();
        if (cursor != nullptr) {
            // At an hour a tick, the half second a test passes in never makes one due.
            // ResetPending then drops any tick already waiting, so only PostTick advances the
            // frame. Callers must check the result for null.
            cursor->GetFrameTick().SetSecondsPerTick(3600.0f);
            cursor->GetFrameTick().ResetPending();
        }
        return cursor;
    }

    // The red level the device's cursor shows at a pixel.
    uint32_t ShownRed(uint32_t x, uint32_t y) const
    {
        const platform::SGfxCursorImage& image = device->GetCursorImage();
        if (image.argb.size() < size_t(image.width) * image.height * 4 || x >= image.width || y >= image.height) {
            // No byte can equal this, so an image that is missing or too small fails the
            // comparison instead of being read out of bounds.
            return 0xFFFF;
        }
        // Rows follow each other without padding: pixel (31, 31) of a 32-wide image is byte (31 *
        // 32 + 31) * 4 + 2 = 4094.
        return image.argb[(size_t(y) * image.width + x) * 4 + 2];
    }

    // Making a cursor already sends a frame, so tests compare this with a count saved earlier, not
    // with a fixed number.
    uint32_t Updates() const { return device->GetCursorImage().updates; }

    fs::path folder;
};
} // namespace

TEST_F(AnimatedMouseCursorTest, StripFramesFollowTheTickAndWrap)
{
    CAnimatedMouseCursor* cursor = Create("Strip.png");
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->GetFrameCount(), 4);
    EXPECT_EQ(cursor->GetCurrentFrame(), 1);
    const platform::SGfxCursorImage& shown = device->GetCursorImage();
    EXPECT_EQ(shown.width, 32u);
    EXPECT_EQ(shown.height, 32u);
    EXPECT_EQ(shown.hotSpotX, 3u);
    EXPECT_EQ(shown.hotSpotY, 5u);
    EXPECT_EQ(ShownRed(0, 0), FrameRed(1));

    // No tick due: the frame stays.
    drawManager.UpdateMouseCursor(0.5f);
    EXPECT_EQ(cursor->GetCurrentFrame(), 1);
    const uint32_t before = Updates();

    for (int32_t expected : {2, 3, 4, 1, 2}) {
        SCOPED_TRACE(expected);
        cursor->GetFrameTick().PostTick();
        // Zero elapsed time leaves the posted tick as the only reason to advance.
        drawManager.UpdateMouseCursor(0.0f);
        EXPECT_EQ(cursor->GetCurrentFrame(), expected);
        // The whole 32 x 32 cursor is the frame: the two leftover columns
        // of the 130-wide strip never show.
        EXPECT_EQ(ShownRed(0, 0), FrameRed(expected));
        // The far corner catches a cursor that is filled only in part or cut across two frames.
        EXPECT_EQ(ShownRed(31, 31), FrameRed(expected));
    }
    EXPECT_EQ(Updates(), before + 5);

    // The GUI's update message advances it too; a button press does not.
    cursor->GetFrameTick().PostTick();
    drawManager.HandleCursorMessage(0x0201u << 16, 0);
    EXPECT_EQ(cursor->GetCurrentFrame(), 2);
    // The tick posted above is still pending after the button press, so this message needs no new
    // one to step from 2 to 3.
    drawManager.HandleCursorMessage(CAnimatedMouseCursor::UPDATE_MESSAGE << 16, 16);
    EXPECT_EQ(cursor->GetCurrentFrame(), 3);
}

TEST_F(AnimatedMouseCursorTest, SingleFrameImagesNeverAnimate)
{
    struct SCase { const char* image; const char* warning; };
    const SCase cases[] = {
        {"Plain.png", nullptr},
        {"Zero.png", "WARNING: mouse cursor: "},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.image);
        // Must exist before Create, since the warning may come while the cursor is made. A new log
        // for each case keeps the counts apart.
        CTestLog log;
        CAnimatedMouseCursor* cursor = Create(c.image);
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetFrameCount(), 1);
        EXPECT_EQ(cursor->GetHotSpotX(), 0);
        EXPECT_EQ(cursor->GetHotSpotY(), 0);
        // "Frames" 0 is one frame of the whole width: the first 32 columns.
        EXPECT_EQ(ShownRed(0, 0), FrameRed(1));
        const uint32_t sent = Updates();
        cursor->GetFrameTick().PostTick();
        drawManager.UpdateMouseCursor(0.0f);
        EXPECT_EQ(cursor->GetCurrentFrame(), 1);
        EXPECT_EQ(Updates(), sent);
        // Exactly one warning for "Frames" 0: the update after the tick does not repeat it.
        EXPECT_EQ(log.Count("WARNING: mouse cursor: "), c.warning != nullptr ? 1u : 0u);
    }
}

TEST_F(AnimatedMouseCursorTest, ImageChangesKeepOrDropTheHeldImage)
{
    CAnimatedMouseCursor* cursor = Create("Strip.png");
    ASSERT_NE(cursor, nullptr);
    CSurfaceWrapper* strip = cursor->GetImage();
    ASSERT_NE(strip, nullptr);
    // Leaves frame 1 first, so that the return to it below can be seen.
    cursor->GetFrameTick().PostTick();
    drawManager.UpdateMouseCursor(0.0f);
    ASSERT_EQ(cursor->GetCurrentFrame(), 2);

    // The same file again keeps the image and sends frame 1 again.
    const uint32_t sent = Updates();
    cursor->SetImage("Strip.png");
    EXPECT_EQ(cursor->GetImage(), strip);
    EXPECT_EQ(cursor->GetCurrentFrame(), 1);
    EXPECT_EQ(Updates(), sent + 1);
    EXPECT_EQ(ShownRed(0, 0), FrameRed(1));

    // A missing file forgets the name; the device keeps what it shows.
    cursor->SetImage("Missing.png");
    EXPECT_EQ(cursor->GetImageFile(), "");
    EXPECT_EQ(Updates(), sent + 1);
    EXPECT_EQ(ShownRed(0, 0), FrameRed(1));

    // Another image of the folder replaces it.
    cursor->SetImage("Plain.png");
    EXPECT_EQ(cursor->GetImageFile(), "Plain.png");
    EXPECT_NE(cursor->GetImage(), nullptr);
    // One update for the repeated file, none for the missing one, one for this. Plain.png has the
    // same red as strip frame 1, so the counter, not the pixel, shows that it was sent.
    EXPECT_EQ(Updates(), sent + 2);
}

TEST_F(AnimatedMouseCursorTest, DeviceResetMakesTheSurfacesAgainAndResends)
{
    CAnimatedMouseCursor* cursor = Create("Strip.png");
    ASSERT_NE(cursor, nullptr);
    cursor->GetFrameTick().PostTick();
    drawManager.UpdateMouseCursor(0.0f);
    const uint32_t sent = Updates();

    LoseDevice();
    ASSERT_TRUE(SUCCEEDED(drawManager.ValidateDevice()));
    ASSERT_NE(cursor->GetImage(), nullptr);
    EXPECT_TRUE(cursor->GetImage()->IsLoaded());
    EXPECT_TRUE(cursor->GetCursorSurface()->IsLoaded());
    EXPECT_EQ(cursor->GetCurrentFrame(), 1);
    // Only that something was sent again matters here, not how many updates the reset takes.
    EXPECT_GT(Updates(), sent);
    EXPECT_EQ(ShownRed(0, 0), FrameRed(1));
}

TEST_F(AnimatedMouseCursorTest, TaskWaitsForItsSurfacesAndDropsAFrameOutsideTheImage)
{
    SmartPtr<CResourceManager> resources(CResourceManager::GetGlobal());
    CAnimatedMouseCursor* cursor = Create("Strip.png");
    ASSERT_NE(cursor, nullptr);
    CSurfaceWrapper* image = cursor->GetImage();
    CSurfaceWrapper* surface = cursor->GetCursorSurface();

    SmartPtr<CSurfaceWrapper> unloaded(new CSurfaceWrapper());
    SmartPtr<CUpdateMouseCursorImageTask> waiting(new CUpdateMouseCursorImageTask(unloaded.Get(), surface, 1, 4, 0, 0));
    // False means not done yet: the source surface was never loaded.
    EXPECT_FALSE(waiting->PerformTask());

    CTestLog log;
    const uint32_t sent = Updates();
    // Frame 5 would start at column 128 of the 130-wide strip, where only two columns are left.
    // Unlike the waiting task, this one returns true, so it counts as finished although nothing
    // was sent.
    SmartPtr<CUpdateMouseCursorImageTask> beyond(new CUpdateMouseCursorImageTask(image, surface, 5, 4, 0, 0));
    EXPECT_TRUE(beyond->PerformTask());
    EXPECT_EQ(log.Count("ERROR: mouse cursor frame 5 of 4"), 1u);
    EXPECT_EQ(Updates(), sent);
}
