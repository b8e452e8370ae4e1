#include "platform/video/Movie.h"

#include "platform/video/MovieClipWriter.h"
#include "tests/TestPaths.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace
{
uint32_t g_TestClockMs = 0;

uint32_t TestClock()
{
    return g_TestClockMs;
}

std::string SampleMovie(const char* name)
{
    return std::string(GetTestDataDir()) + "/Movies/" + name;
}

std::string Fixture(const char* name)
{
    return std::string(GetTestSourceDir()) + "/platform/video/data/" + name;
}

// Every test steps the movie clock itself; the default clock comes back after.
class MovieTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_TestClockMs = 5000;
        SetMovieClock(&TestClock);
    }
    void TearDown() override { SetMovieClock(nullptr); }

    // The frame number the decoded picture shows in its cell row.
    static uint32_t ShownFrame(const CMovie& movie)
    {
        std::vector<uint32_t> pixels(size_t(movie.GetWidth()) * movie.GetHeight());
        EXPECT_TRUE(movie.CopyRect(pixels.data(), movie.GetWidth() * 4, movie.GetHeight(), 0, 0, 0, 0,
                                   movie.GetWidth(), movie.GetHeight(), EMovieCopyFormat::BGRX32));
        return ReadMovieFrameCode(pixels.data(), movie.GetWidth(), movie.GetHeight());
    }

    // What the window's frame advance does: catch up while late, then decode.
    static void CatchUp(CMovie& movie)
    {
        while (movie.ShouldSkip()) {
            movie.Next();
        }
        EXPECT_TRUE(movie.Decode()) << GetMovieError();
    }
};

bool Near(uint32_t pixel, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((pixel >> shift) & 0xFF);
        const int b = int((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) {
            return false;
        }
    }
    return true;
}
} // namespace

TEST_F(MovieTest, OpensTheSampleClipsAtTheirFirstFrame)
{
    struct SCase { const char* name; uint32_t width; uint32_t height; };
    const SCase cases[] = {
        {"Bars320.mkv", 320, 240},
        {"Wide3000.mkv", 3000, 500},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie(c.name), 0, nullptr);
        ASSERT_NE(movie, nullptr) << GetMovieError();
        EXPECT_STREQ(GetMovieError(), "");
        EXPECT_EQ(movie->GetWidth(), c.width);
        EXPECT_EQ(movie->GetHeight(), c.height);
        EXPECT_EQ(movie->GetFrameCount(), 60u);
        EXPECT_EQ(movie->GetCurrentFrame(), 1u);
        EXPECT_TRUE(movie->Decode());
        EXPECT_EQ(ShownFrame(*movie), 1u);

        // The decoded picture is the card the clip was made from, within
        // what lossy coding changes.
        std::vector<uint32_t> card(size_t(c.width) * c.height);
        DrawMovieTestCard(1, c.width, c.height, card.data());
        std::vector<uint32_t> pixels(card.size());
        ASSERT_TRUE(movie->CopyRect(pixels.data(), c.width * 4, c.height, 0, 0, 0, 0, c.width, c.height,
                                    EMovieCopyFormat::BGRA32));
        size_t far = 0;
        for (size_t i = 0; i < card.size(); ++i) {
            far += Near(pixels[i], card[i], 12) ? 0 : 1;
        }
        EXPECT_LT(far, card.size() / 100);
    }
}

TEST_F(MovieTest, FramesFollowTheSteppedClock)
{
    g_TestClockMs = 0xFFFFFF00u;   // the clock wraps while the movie plays
    std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie("Bars320.mkv"), 0, nullptr);
    ASSERT_NE(movie, nullptr) << GetMovieError();
    const uint32_t start = g_TestClockMs;
    struct SStep { uint32_t atMs; bool advance; bool wait; bool skip; uint32_t frame; };
    // 30 frames a second: frame n is due at (n - 1) * 1000 / 30 ms, rounded down.
    const SStep steps[] = {
        {0, false, false, false, 1},
        {32, false, false, false, 1},
        {33, false, false, true, 1},      // frame 2 is due: frame 1 is late
        {33, true, false, false, 2},
        {33, true, true, false, 3},       // frame 3 is due at 66 ms
        {66, false, false, false, 3},
        {1000, true, false, false, 31},   // the catch-up stops at the due frame
        {1000, true, true, false, 32},
        {9000, true, false, false, 60},   // long past the end: held at the last frame
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.atMs);
        g_TestClockMs = start + step.atMs;
        if (step.advance) {
            if (movie->ShouldSkip()) {
                CatchUp(*movie);
            } else {
                movie->Next();
                EXPECT_TRUE(movie->Decode());
            }
        }
        EXPECT_EQ(movie->Wait(), step.wait);
        EXPECT_EQ(movie->ShouldSkip(), step.skip);
        EXPECT_EQ(movie->GetCurrentFrame(), step.frame);
        EXPECT_EQ(ShownFrame(*movie), step.frame);
    }
    movie->Next();
    EXPECT_EQ(movie->GetCurrentFrame(), 60u);
}

TEST_F(MovieTest, SkipsAndGoesBackInEitherCoding)
{
    // Every frame a picture of its own, and frames coded from the one before.
    for (const char* name : {"Bars320.mkv", "Wide3000.mkv"}) {
        SCOPED_TRACE(name);
        const uint32_t start = g_TestClockMs;
        std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie(name), 0, nullptr);
        ASSERT_NE(movie, nullptr) << GetMovieError();
        g_TestClockMs = start + 1467;   // frame 45
        CatchUp(*movie);
        EXPECT_EQ(movie->GetCurrentFrame(), 45u);
        EXPECT_EQ(ShownFrame(*movie), 45u);

        g_TestClockMs += 100;
        movie->GoToFirstFrame();
        EXPECT_EQ(movie->GetCurrentFrame(), 1u);
        EXPECT_FALSE(movie->Wait());   // the clock starts again from now
        EXPECT_FALSE(movie->ShouldSkip());
        EXPECT_TRUE(movie->Decode()) << GetMovieError();
        EXPECT_EQ(ShownFrame(*movie), 1u);
        movie->Next();
        EXPECT_TRUE(movie->Wait());
        EXPECT_TRUE(movie->Decode()) << GetMovieError();
        EXPECT_EQ(ShownFrame(*movie), 2u);
    }
}

TEST_F(MovieTest, AFrameRateGivenAtOpenSetsThePace)
{
    const uint32_t start = g_TestClockMs;
    std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie("Bars320.mkv"), 60, nullptr);
    ASSERT_NE(movie, nullptr) << GetMovieError();
    g_TestClockMs = start + 500;
    CatchUp(*movie);
    EXPECT_EQ(movie->GetCurrentFrame(), 31u);
}

TEST_F(MovieTest, CopyRectClipsToPictureAndSurface)
{
    std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie("Wide3000.mkv"), 0, nullptr);
    ASSERT_NE(movie, nullptr) << GetMovieError();
    std::vector<uint32_t> card(size_t(3000) * 500);
    DrawMovieTestCard(1, 3000, 500, card.data());
    constexpr uint32_t SENTINEL = 0x12345678u;
    struct SCase {
        const char* name;
        uint32_t surfaceWidth, pitchPixels, surfaceHeight;   // the pitch may hold padding
        uint32_t destinationX, destinationY, sourceX, sourceY, width, height;
        EMovieCopyFormat format;
        bool copied;
        uint32_t copiedWidth, copiedHeight;
    };
    const SCase cases[] = {
        {"second tile, clipped to the picture", 1024, 1024, 512, 0, 0, 2048, 0, 2048, 512,
         EMovieCopyFormat::BGRX32, true, 952, 500},
        {"first tile, clipped to the surface", 256, 260, 128, 0, 0, 0, 0, 2048, 512,
         EMovieCopyFormat::BGRA32, true, 256, 128},
        {"placed in the surface", 64, 64, 64, 10, 20, 100, 30, 16, 8, EMovieCopyFormat::BGRA32, true, 16, 8},
        {"source outside the picture", 64, 64, 64, 0, 0, 3000, 0, 16, 16, EMovieCopyFormat::BGRX32, false, 0, 0},
        {"destination outside the surface", 64, 64, 64, 64, 0, 0, 0, 16, 16, EMovieCopyFormat::BGRX32, false, 0, 0},
        {"empty rectangle", 64, 64, 64, 0, 0, 0, 0, 0, 16, EMovieCopyFormat::BGRX32, false, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> surface(size_t(c.pitchPixels) * c.surfaceHeight, SENTINEL);
        EXPECT_EQ(movie->CopyRect(surface.data(), c.pitchPixels * 4, c.surfaceHeight, c.destinationX, c.destinationY,
                                  c.sourceX, c.sourceY, c.width, c.height, c.format),
                  c.copied);
        size_t written = 0;
        size_t wrong = 0;
        for (uint32_t y = 0; y < c.surfaceHeight; ++y) {
            for (uint32_t x = 0; x < c.pitchPixels; ++x) {
                const uint32_t pixel = surface[size_t(y) * c.pitchPixels + x];
                const bool inside = x >= c.destinationX && x < c.destinationX + c.copiedWidth &&
                                    y >= c.destinationY && y < c.destinationY + c.copiedHeight;
                if (!inside) {
                    wrong += pixel == SENTINEL ? 0 : 1;
                    continue;
                }
                ++written;
                const uint32_t sx = c.sourceX + x - c.destinationX;
                const uint32_t sy = c.sourceY + y - c.destinationY;
                wrong += Near(pixel, card[size_t(sy) * 3000 + sx], 24) ? 0 : 1;
            }
        }
        EXPECT_EQ(written, size_t(c.copiedWidth) * c.copiedHeight);
        EXPECT_LT(wrong, written / 50 + 1);
    }
}

TEST_F(MovieTest, BadMoviesAreRefusedWithTheReason)
{
    CScratchFolder folder;
    const std::string notAMovie = folder.Write("Notes.mkv", "these are not the frames you are looking for\n");
    // A clip cut in its first frame holds no frame at all.
    struct SCase { const char* name; std::string path; const char* reason; };
    const SCase cases[] = {
        {"missing file", folder.File("Missing.mkv"), "cannot be opened"},
        {"not a movie", notAMovie, "cannot be opened"},
        {"cut in its first frame", Fixture("Truncated.mkv"), "no frame"},
        {"sound track only", Fixture("NoVideo.mkv"), "no video stream"},
        {"0 x 0 header", Fixture("ZeroSize.mkv"), "0x0 is refused"},
        {"absurd header size", Fixture("HugeSize.mkv"), "40000x30000 is refused"},
        {"absurd picture area", Fixture("HugeArea.mkv"), "16000x16000 is refused"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CMovie::Open(c.path, 0, nullptr), nullptr);
        EXPECT_NE(std::string(GetMovieError()).find(c.reason), std::string::npos) << GetMovieError();
    }
}

TEST_F(MovieTest, AClipCutShortPlaysWhatItHolds)
{
    CScratchFolder folder;
    const std::string cut = folder.File("Cut.mkv");
    std::filesystem::copy_file(SampleMovie("Bars320.mkv"), cut);
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    std::unique_ptr<CMovie> movie = CMovie::Open(cut, 0, nullptr);
    ASSERT_NE(movie, nullptr) << GetMovieError();
    EXPECT_LT(movie->GetFrameCount(), 60u);
    EXPECT_GT(movie->GetFrameCount(), 10u);
    for (uint32_t frame = 1; frame < movie->GetFrameCount(); ++frame) {
        movie->Next();
        movie->Decode();
    }
    EXPECT_EQ(movie->GetCurrentFrame(), movie->GetFrameCount());
    EXPECT_GE(ShownFrame(*movie), movie->GetFrameCount() - 1);
}

TEST_F(MovieTest, SoundTrackPlaysThroughWhateverOutputThereIs)
{
    // Machines without an audio device get the null output; both decode the
    // track as the movie advances.
    std::unique_ptr<CMovieSoundOutput> output = OpenMovieSoundOutput();
    ASSERT_NE(output, nullptr);
    {
        std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie("Bars320.mkv"), 0, output.get());
        ASSERT_NE(movie, nullptr) << GetMovieError();
        movie->SetVolume(16384);
        for (uint32_t frame = 1; frame < 60; ++frame) {
            if (frame == 20) {
                movie->SetSoundOn(false);
            }
            if (frame == 30) {
                movie->SetSoundOn(true);
                movie->SetVolume(40000);   // clamped to full
            }
            movie->Next();
            EXPECT_TRUE(movie->Decode());
        }
        movie->GoToFirstFrame();
        EXPECT_TRUE(movie->Decode());
        EXPECT_EQ(ShownFrame(*movie), 1u);
    }
    CloseMovieSoundOutput(std::move(output));
}

TEST_F(MovieTest, CopiesOnAnotherThreadWhileTheMovieAdvances)
{
    std::unique_ptr<CMovie> movie = CMovie::Open(SampleMovie("Bars320.mkv"), 0, nullptr);
    ASSERT_NE(movie, nullptr) << GetMovieError();
    std::atomic<bool> done{false};
    std::atomic<uint32_t> copies{0};
    std::thread drawing([&] {
        std::vector<uint32_t> tile(256 * 256);
        while (!done.load()) {
            if (movie->CopyRect(tile.data(), 256 * 4, 256, 0, 0, 0, 0, 320, 240, EMovieCopyFormat::BGRX32)) {
                copies.fetch_add(1);
            }
            movie->ShouldSkip();
        }
    });
    for (uint32_t frame = 1; frame < 60; ++frame) {
        movie->Next();
        movie->Decode();
    }
    done.store(true);
    drawing.join();
    EXPECT_EQ(ShownFrame(*movie), 60u);
}

TEST(MovieClipWriter, RefusesClipsItCannotMake)
{
    CScratchFolder folder;
    struct SCase { const char* name; uint32_t width, height, frames, fps, toneHz; bool hasVideo; };
    const SCase cases[] = {
        {"odd width", 321, 240, 4, 30, 0, true},
        {"no frames", 320, 240, 0, 30, 0, true},
        {"no frame rate", 320, 240, 4, 0, 0, true},
        {"too wide", 16386, 16, 4, 30, 0, true},
        {"neither picture nor sound", 320, 240, 4, 30, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SMovieClip clip;
        clip.width = c.width;
        clip.height = c.height;
        clip.frameCount = c.frames;
        clip.framesPerSecond = c.fps;
        clip.toneHz = c.toneHz;
        clip.hasVideo = c.hasVideo;
        std::string error;
        EXPECT_FALSE(WriteMovieClip(folder.File("Clip.mkv"), clip, error));
        EXPECT_FALSE(error.empty());
    }
    SMovieClip clip;
    clip.frameCount = 2;
    std::string error;
    EXPECT_FALSE(WriteMovieClip(folder.File("No/Such/Folder.mkv"), clip, error));
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

TEST(MovieClipWriter, TheLosslessCodingKeepsAPaintersAlphaExactly)
{
    CScratchFolder folder;
    // Per frame a different clear, half-clear and opaque quarter.
    auto paint = [](uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels) {
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t alpha = (x < width / 2 ? 0u : 0x80u) + (y < height / 2 ? 0u : 0x7Fu);
                pixels[size_t(y) * width + x] = (alpha << 24) | (frame * 40u << 16) | (x * 8u << 8) | (y * 8u);
            }
        }
    };
    SMovieClip clip;
    clip.width = 16;
    clip.height = 16;
    clip.frameCount = 3;
    clip.codec = EMovieClipCodec::FFV1;
    clip.painter = paint;
    std::string error;
    ASSERT_TRUE(WriteMovieClip(folder.File("Alpha.mkv"), clip, error)) << error;
    SetMovieClock(nullptr);
    std::unique_ptr<CMovie> movie = CMovie::Open(folder.File("Alpha.mkv"), 0, nullptr);
    ASSERT_NE(movie, nullptr) << GetMovieError();
    ASSERT_TRUE(movie->Decode()) << GetMovieError();
    std::vector<uint32_t> expected(16 * 16);
    paint(1, 16, 16, expected.data());
    std::vector<uint32_t> pixels(expected.size());
    ASSERT_TRUE(movie->CopyRect(pixels.data(), 16 * 4, 16, 0, 0, 0, 0, 16, 16, EMovieCopyFormat::BGRA32));
    EXPECT_EQ(pixels, expected);
}
