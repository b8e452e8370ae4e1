#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A movie file decoded frame by frame for the GUI's movie window: open with
// a frame rate, then each frame wait, decode, skip to catch up, copy
// rectangles of the decoded picture into locked 32-bit surfaces, and go on
// to the next frame. Frames are numbered from 1, as the window counts them.
// The clock that says when a frame is due is the movie system's clock
// (SetMovieClock), so a run on a fixed time step plays a movie the same
// every time. A movie's sound track plays through a movie sound output (an
// OpenAL source on the default device, or a null output that drops the
// sound where no device exists).
//
// Threads: a movie is opened, advanced and closed by one thread (the main
// thread); CopyRect may run on the drawing thread between those calls, as
// the movie window's frame-copy task does, and takes the movie's lock.
namespace platform
{
// The sound output movies play their sound tracks through. Opaque: made by
// OpenMovieSoundOutput, owned by the sound system. Complete here only so
// that its owner's std::unique_ptr can free it; the device stays private.
class CMovieSoundOutput
{
public:
    struct SDevice;
    explicit CMovieSoundOutput(std::unique_ptr<SDevice> device);
    // Closes the device; the movies that play through it must be closed first.
    ~CMovieSoundOutput();
    CMovieSoundOutput(const CMovieSoundOutput&) = delete;
    CMovieSoundOutput& operator=(const CMovieSoundOutput&) = delete;

    // Null for the null output.
    SDevice* GetDevice() const { return m_Device.get(); }

private:
    std::unique_ptr<SDevice> m_Device;
};

// Opens the default audio device for movie sound; a null output (sound is
// decoded and dropped) when the machine has no device or OpenAL fails.
// Never null.
std::unique_ptr<CMovieSoundOutput> OpenMovieSoundOutput();
// true when the output plays to a device, false for the null output.
bool IsMovieSoundAudible(const CMovieSoundOutput* output);
// Frees the output; the movies that play through it must be closed first.
void CloseMovieSoundOutput(std::unique_ptr<CMovieSoundOutput> output);

// The movie clock in milliseconds. The default reads GetTickCount; the
// shell installs its own (the frame times it has summed), so that a run on a
// fixed time step, and a test, steps it. Null restores the default.
using MovieClockFn = uint32_t (*)();
void SetMovieClock(MovieClockFn clock);
uint32_t GetMovieClock();

// How CopyRect writes pixels: 32-bit B, G, R, X with X = 255, or B, G, R, A
// with the movie's alpha (255 where the movie has none).
enum class EMovieCopyFormat : uint32_t
{
    BGRX32 = 3,
    BGRA32 = 5,
};

class CMovie
{
public:
    ~CMovie();
    CMovie(const CMovie&) = delete;
    CMovie& operator=(const CMovie&) = delete;

    // Opens the file and its first video stream (and first audio stream,
    // when sound is given). frameRate is the frames a second the movie
    // plays at (0 takes the file's own). Null on failure, with the reason in
    // GetMovieError: no file, no video stream, no decoder, a width or height
    // of 0 or above 16384, a picture of more than 4096 x 4096 pixels, or no
    // frame at all.
    static std::unique_ptr<CMovie> Open(const std::string& path, uint32_t frameRate, CMovieSoundOutput* sound);

    uint32_t GetWidth() const;
    uint32_t GetHeight() const;
    // Frames in the movie (at least 1 for an opened movie).
    uint32_t GetFrameCount() const;
    // The frame that the next Decode decodes, 1 .. frame count.
    uint32_t GetCurrentFrame() const;

    // true while it is not yet time for the current frame by the movie
    // clock: the caller draws nothing new this pass.
    bool Wait() const;
    // Decodes the current frame into the movie's picture. false when the
    // frame cannot be decoded (the picture keeps the last good frame; the
    // reason in GetMovieError).
    bool Decode();
    // true when the clock is more than a frame past the current frame's
    // time (the next frame is already due), so the caller should skip ahead
    // to catch up. Never at the last frame: there is nothing to skip to, and
    // a catch-up loop of Next and Decode ends there.
    bool ShouldSkip() const;
    // Moves to the next frame; nothing at the last frame.
    void Next();
    // Back to frame 1 (the clock restarts from now).
    void GoToFirstFrame();

    // Copies the rectangle (sourceX, sourceY, width, height) of the decoded
    // picture to (destinationX, destinationY) of a locked surface of pitch
    // bytes a row and destinationHeight rows. Clipped to the picture and to
    // the surface (pitch / 4 pixels wide); false with nothing copied when
    // nothing is decoded yet or the rectangle lies outside.
    bool CopyRect(void* destination, uint32_t pitch, uint32_t destinationHeight, uint32_t destinationX,
                  uint32_t destinationY, uint32_t sourceX, uint32_t sourceY, uint32_t width, uint32_t height,
                  EMovieCopyFormat format) const;

    // Sound track on or off (off silences and stops feeding the output).
    void SetSoundOn(bool on);
    // Volume of the sound track, 0 (silent) .. 32767 (full).
    void SetVolume(int32_t volume);

private:
    struct SState;
    explicit CMovie(std::unique_ptr<SState> state);
    std::unique_ptr<SState> m_State;
};

// The text of the last failure of Open or Decode on this thread ("" when
// none): what failed and the decoder's own text.
const char* GetMovieError();
} // namespace platform
