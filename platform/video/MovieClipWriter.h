#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Writes the sample and test movies in Matroska: a test card (colour bars,
// the frame number in big digits, and the frame number as a row of eight
// black or white cells that survives lossy coding) or frames a painter of
// the caller's draws, with an optional sine tone as 16-bit PCM sound track.
// Every encoder runs with its bit-exact flags and the container writes no
// date or random ids, so one description (and a painter in integers) gives
// the same bytes on every machine.
namespace platform
{
enum class EMovieClipCodec : uint32_t
{
    MJPEG,   // every frame a JPEG picture
    MPEG4,   // one key frame, then frames holding only what changed
    FFV1,    // lossless, every frame whole, with the pixels' alpha
};

// Paints frame (1-based) in 32-bit B, G, R, A pixels, width x height, rows
// packed. Only the FFV1 codec keeps the alpha; the others code the colour.
using MovieFramePainter = std::function<void(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)>;

struct SMovieClip
{
    uint32_t width = 320;
    uint32_t height = 240;
    uint32_t frameCount = 60;
    uint32_t framesPerSecond = 30;
    EMovieClipCodec codec = EMovieClipCodec::MJPEG;
    uint32_t quantiser = 8;        // 2 (finest) .. 31 (smallest file)
    uint32_t toneHz = 0;           // 0: no sound track
    uint32_t toneSampleRate = 22050;
    bool hasVideo = true;          // false: a sound track alone
    MovieFramePainter painter;     // empty: the test card
    // The broken files the decoder must refuse: the frames are coded at the
    // size above but the file's header claims this one.
    bool claimSize = false;
    uint32_t claimedWidth = 0;
    uint32_t claimedHeight = 0;
};

// false with the reason in error (what failed and the library's text).
bool WriteMovieClip(const std::string& path, const SMovieClip& clip, std::string& error);

// The test card of frame (1-based) in 32-bit B, G, R, A pixels (A = 255),
// width x height, rows packed.
void DrawMovieTestCard(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels);

// The frame number the card's cell row shows (0 .. 255) in a decoded
// picture of the card, read from the cells' centres.
uint32_t ReadMovieFrameCode(const uint32_t* pixels, uint32_t width, uint32_t height);
} // namespace platform
