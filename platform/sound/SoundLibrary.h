#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The sound library the game's sound system plays through: digital drivers,
// samples played from a file's memory image, streams decoded from a path,
// loop counts, pause and resume, volume and pan, 3D positions and distances
// under one listener, and the text of the last failure.
//
// Conventions shared by every implementation:
// - Handles are opaque; null means failed. Calls given a null or unknown
//   handle do nothing (queries answer 0 or null) and set the last error.
// - Loop count 0 plays endlessly; n > 0 plays the sound n times.
// - Status: a sample that was never started, or ended, or played out its
//   loops is SOUND_STATUS_FINISHED; started and not paused PLAYING; paused
//   by StopSample STOPPED. Starting always begins at the start; resuming
//   continues a stopped sample where it paused and leaves a finished one
//   finished.
// - Volume is a gain of 0..1 (1 is the file's own level); pan 0 left,
//   0.5 centre, 1 right.
// - A sample never given a 3D position plays at the listener, unattenuated.
//   Once given one it plays as a mono source attenuated by inverse distance,
//   clamped: full level up to the minimum distance, half at twice it, no
//   further fall beyond the maximum.
// - Positions are in the game's units on its left-handed axes (x right, y up,
//   z ahead for an unturned camera); the listener's orientation is a facing
//   and an up vector on the same axes. Left stays left whatever the
//   library's own axes are.
// - Operations that can fail answer non-zero (or a handle) on success and set
//   the text LastError returns on failure; it is written to the log as is.
//
// Threads: one library is used from the game thread; implementations that mix
// on a thread of their own guard their state inside.
namespace platform
{
struct SSoundDriver;
struct SSoundSample;
struct SSoundStream;
using HSoundDriver = SSoundDriver*;
using HSoundSample = SSoundSample*;
using HSoundStream = SSoundStream*;

constexpr int32_t SOUND_STATUS_FINISHED = 2;
constexpr int32_t SOUND_STATUS_PLAYING = 4;
constexpr int32_t SOUND_STATUS_STOPPED = 8;

class ISoundLibrary
{
public:
    virtual ~ISoundLibrary() = default;

    // Set-up. The redistributable folder names where plug-ins would be
    // loaded from; the OpenAL library has none and only keeps the text.
    virtual void SetRedistDirectory(const char* path) = 0;
    // Non-zero when the library is ready.
    virtual int32_t Startup() = 0;
    // Rate in Hz, bits per output sample (16), the speaker code of the sound
    // system's channel-configuration table, flags 0. Null on failure.
    virtual HSoundDriver OpenDigitalDriver(int32_t rate, int32_t bits, int32_t speakerCode, uint32_t flags) = 0;
    // Never null; empty when nothing failed yet. Valid until the next call.
    virtual const char* LastError() = 0;
    // Closes every driver with its samples and streams; Startup may follow.
    virtual void Shutdown() = 0;

    // Samples.
    virtual HSoundSample AllocateSampleHandle(HSoundDriver driver) = 0;
    // The whole file in a block the library remembers the size of; null when
    // the file cannot be read. Free with MemFreeLock.
    virtual void* FileRead(const char* path) = 0;
    // Bytes, or -1 when the file cannot be read.
    virtual int32_t FileSize(const char* path) = 0;
    // A ".wav" image read by FileRead. Non-zero when accepted. The sample
    // takes its own copy of the sound: the image may be freed afterwards.
    virtual int32_t SetSampleFile(HSoundSample sample, const void* image, int32_t flags) = 0;
    // The decoder is named by the file's extension (".wav", ".mp3"); a size
    // of 0 or less takes the size FileRead remembers. Non-zero when accepted.
    virtual int32_t SetNamedSampleFile(HSoundSample sample, const char* decoderName, const void* image, int32_t size,
                                       int32_t flags) = 0;
    virtual void SetSampleLoopCount(HSoundSample sample, int32_t count) = 0;
    virtual void StartSample(HSoundSample sample) = 0;
    // Pauses; the position is kept.
    virtual void StopSample(HSoundSample sample) = 0;
    virtual void ResumeSample(HSoundSample sample) = 0;
    // Stops for good: the status becomes finished.
    virtual void EndSample(HSoundSample sample) = 0;
    virtual int32_t SampleStatus(HSoundSample sample) = 0;
    virtual void SetSampleVolumePan(HSoundSample sample, float volume, float pan) = 0;
    // A stream's own sample is released by CloseStream only.
    virtual void ReleaseSampleHandle(HSoundSample sample) = 0;
    // Frees a FileRead image; null is ignored.
    virtual void MemFreeLock(void* image) = 0;

    // Streams: decoded from the file in pieces while they play.
    virtual HSoundStream OpenStream(HSoundDriver driver, const char* path, int32_t flags) = 0;
    virtual void SetStreamLoopCount(HSoundStream stream, int32_t count) = 0;
    virtual void StartStream(HSoundStream stream) = 0;
    virtual int32_t StreamStatus(HSoundStream stream) = 0;
    // The sample through which the stream's volume, pause, resume and
    // position are driven; it lives as long as the stream.
    virtual HSoundSample StreamSampleHandle(HSoundStream stream) = 0;
    virtual void CloseStream(HSoundStream stream) = 0;

    // Positional sound and the listener.
    virtual void SetSample3DDistances(HSoundSample sample, float maxDistance, float minDistance, int32_t autoWet) = 0;
    virtual void SetSample3DPosition(HSoundSample sample, float x, float y, float z) = 0;
    virtual void SetListener3DPosition(HSoundDriver driver, float x, float y, float z) = 0;
    // Non-zero when the pose was taken.
    virtual int32_t SetListener3DOrientation(HSoundDriver driver, float facingX, float facingY, float facingZ,
                                             float upX, float upY, float upZ) = 0;
};

// Where the OpenAL library's drivers send their sound.
enum class ESoundOutput
{
    Device,   // the system's default device; the null output where none opens
    Null,     // mixed at real-time pace and discarded, so statuses move on as with a device
    Loopback, // mixed only when RenderLoopback asks, into the caller's memory
};

// The output named by the environment variable SUNDERMOOR_AUDIO: "device"
// (also when unset or empty), "null" or "loopback". Any other value gives
// the device output and is written to *unknownValue (when given) so that the
// caller can warn.
ESoundOutput ChooseSoundOutput(std::string* unknownValue = nullptr);

// OpenAL Soft under the library, libsndfile decoding. OpenAL's own log on
// stderr is quiet unless the user set ALSOFT_LOGLEVEL.
std::unique_ptr<ISoundLibrary> CreateOpenALSoundLibrary(ESoundOutput output);

// What a driver of the OpenAL library really sends to: a device driver that
// found no device is Null. Null too for a handle that is no such driver.
ESoundOutput GetDriverOutput(HSoundDriver driver);

// Mixes count frames of a loopback driver (16-bit stereo interleaved, 2 values
// a frame, at the driver's rate) into frames, servicing its streams and loops
// as the mix goes. Answers the frames written: count, or 0 (frames left
// untouched) when the driver is not a loopback driver of the OpenAL library.
int32_t RenderLoopback(HSoundDriver driver, int16_t* frames, int32_t count);
} // namespace platform
