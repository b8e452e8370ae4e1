/*
 * Plays samples and streams through OpenAL on a real device, or mixes them in memory when a
 * loopback or null output is asked for or no device opens. Callers hold raw pointers as handles;
 * the library looks them up in its own containers under m_Lock, then works on the voice with the
 * driver's context current on the calling thread. A service thread refills the voices of device
 * outputs and mixes null outputs at clock pace, while loopback outputs advance when RenderLoopback
 * asks. Startup must come before a driver is opened, and Shutdown ends the thread before it frees
 * anything.
 */
#include "platform/sound/SoundLibrary.h"

#include "platform/sound/OpenALVoice.h"
#include "platform/sound/SoundFile.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform
{
class COpenALSoundLibrary;

// The device and context are plain handles that no destructor closes. Shutdown destroys the
// context and then closes the device; OpenDriver must close the device itself when it gives up
// halfway.
struct SSoundDriver
{
    ESoundOutput output = ESoundOutput::Null; // what it really sends to
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // The rate asked for in OpenDigitalDriver. The null output turns elapsed time into frames with
    // it.
    int32_t rate = 44100;
    // The null output's pace: frames mixed since it opened.
    std::chrono::steady_clock::time_point opened;
    int64_t mixedFrames = 0;
    // Interleaved stereo with room for LOOPBACK_MIX_FRAMES frames, which is 2048 floats. Mixing a
    // longer piece in one go would write past its end.
    std::vector<float> mix;
};

struct SSoundStream;

struct SSoundSample
{
    SSoundDriver* driver = nullptr;
    SSoundStream* stream = nullptr; // the stream this sample plays, if any
    COpenALVoice voice;
};

// Ties a stream to the one sample that plays it. Neither pointer owns anything: m_Samples owns the
// sample and m_Streams the stream, so closing a stream has to remove both entries.
struct SSoundStream
{
    SSoundDriver* driver = nullptr;
    SSoundSample* sample = nullptr;
};

namespace
{
// Frames mixed between two service passes of a driver mixed here: the
// shortest buffer queue a voice keeps is far longer.
constexpr int32_t LOOPBACK_MIX_FRAMES = 1024;
// The service thread's pass: voices refilled, the null output mixed.
constexpr std::chrono::milliseconds SOUND_SERVICE_PERIOD(10);
// A null output that fell behind (the process was stopped) mixes at most
// this much at once and lets the rest go.
constexpr int64_t NULL_OUTPUT_CATCH_UP_MS = 250;
// FileRead keeps whole files in memory: larger ones are refused.
constexpr uintmax_t MAX_SOUND_FILE_BYTES = 256u * 1024u * 1024u;

// The speaker codes of the sound system's channel-configuration table. The
// loopback and null outputs mix stereo whatever the code; a device keeps the
// layout the system gives it, except that headphones ask for HRTF.
struct SSpeakerCode
{
    int32_t code;
    bool headphones;
};
constexpr SSpeakerCode SPEAKER_CODES[] = {
    {16, false},  {1, false},   {32, true},   {2, false},   {48, false},  {64, false},
    {80, false},  {96, false},  {112, false}, {128, false}, {144, false},
};

// The result points into the constant table and stays valid for good. Null means an unlisted code,
// which makes OpenDriver refuse the driver.
const SSpeakerCode* FindSpeakerCode(int32_t code)
{
    for (const SSpeakerCode& entry : SPEAKER_CODES) {
        if (entry.code == code) {
            return &entry;
        }
    }
    return nullptr;
}

// Makes a driver's context current on this thread for one call and leaves
// the thread with none, so that other OpenAL users of the process (the movie
// player's output) keep their own current context.
class CSoundContextScope
{
public:
    // Scopes must not nest: the inner one would leave the thread without a context for the rest of
    // the outer one. Helpers that expect a current context therefore open no scope themselves.
    explicit CSoundContextScope(const SSoundDriver* driver)
    {
        alcSetThreadContext(driver != nullptr ? driver->context : nullptr);
    }
    ~CSoundContextScope() { alcSetThreadContext(nullptr); }
    CSoundContextScope(const CSoundContextScope&) = delete;
    CSoundContextScope& operator=(const CSoundContextScope&) = delete;
};

// Reading the code also clears it in OpenAL, so a second call reports no error. The code 0xA004
// gives "OpenAL error 0xA004".
std::string SoundAlcErrorText(ALCdevice* device)
{
    const ALCenum code = alcGetError(device);
    char text[64];
    std::snprintf(text, sizeof(text), "OpenAL error 0x%04X", unsigned(code));
    return text;
}

// Every driver of every OpenAL library, for the free functions that are
// given only a driver. Taken before a library's own lock, never after it.
std::mutex g_SoundDriverLock;
// A driver is entered once it has opened and taken out as the first step of Shutdown, so one found
// here stays alive for as long as g_SoundDriverLock is held.
std::unordered_map<const SSoundDriver*, COpenALSoundLibrary*> g_SoundDrivers;
} // namespace

// Threads: the game thread calls the interface; the service thread refills
// and mixes; RenderLoopback may come from another thread. m_Lock guards
// every member but m_Thread (game thread only).
class COpenALSoundLibrary : public ISoundLibrary
{
public:
    explicit COpenALSoundLibrary(ESoundOutput output) : m_Output(output) {}
    ~COpenALSoundLibrary() override { Shutdown(); }
    COpenALSoundLibrary(const COpenALSoundLibrary&) = delete;
    COpenALSoundLibrary& operator=(const COpenALSoundLibrary&) = delete;

    // Uses the driver without looking it up: GetDriverOutput has found it in g_SoundDrivers and
    // still holds that lock.
    ESoundOutput GetOutput(const SSoundDriver* driver)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return driver->output;
    }

    // Writes interleaved stereo, so frames needs room for 2 * count values. The work is cut to the
    // size of driver->mix: 2500 frames are mixed as 1024, 1024 and 452. Voices are refilled before
    // each piece, so a long request does not drain their queues. An output that is not loopback
    // yields 0.
    int32_t Render(SSoundDriver* driver, int16_t* frames, int32_t count)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (driver->output != ESoundOutput::Loopback || frames == nullptr || count <= 0) {
            return 0;
        }
        CSoundContextScope scope(driver);
        for (int32_t done = 0; done < count;) {
            const int32_t piece = std::min(LOOPBACK_MIX_FRAMES, count - done);
            MixPiece(driver, piece);
            for (int32_t i = 0; i < 2 * piece; ++i) {
                // Scales to the 16-bit range and rounds: 0.5 becomes 16384. Full scale 1.0 would
                // be 32768, one more than int16_t holds, so the clamp must come before the cast.
                const float value = std::nearbyint(driver->mix[size_t(i)] * 32768.0f);
                frames[2 * done + i] = int16_t(std::clamp(value, -32768.0f, 32767.0f));
            }
            done += piece;
        }
        return count;
    }

    void SetRedistDirectory(const char* path) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_RedistDirectory = path != nullptr ? path : "";
    }

    int32_t Startup() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Started = true;
        return 1;
    }

    // Opens under m_Lock but registers the driver after letting go of it. Taking g_SoundDriverLock
    // while holding m_Lock would reverse the order that GetDriverOutput and RenderLoopback use,
    // and the threads could deadlock.
    HSoundDriver OpenDigitalDriver(int32_t rate, int32_t bits, int32_t speakerCode, uint32_t flags) override
    {
        SSoundDriver* opened = nullptr;
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            opened = OpenDriver(rate, bits, speakerCode);
            // One thread serves all drivers of the library, and a loopback driver alone needs
            // none. The new thread waits for m_Lock until this block ends.
            if (opened != nullptr && opened->output != ESoundOutput::Loopback && !m_Thread.joinable()) {
                // Shutdown leaves this flag set; without the reset a thread started after a new
                // Startup would end at once.
                m_Stopping = false;
                m_Thread = std::thread([this] { RunService(); });
            }
        }
        if (opened != nullptr) {
            std::lock_guard<std::mutex> hold(g_SoundDriverLock);
            g_SoundDrivers[opened] = this;
        }
        return opened;
    }

    // The text is that of the latest failure, since successful calls do not clear it. The pointer
    // refers to m_LastError itself, so copy the text if it must outlast the next failing call.
    const char* LastError() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_LastError.c_str();
    }

    // The order matters. Drivers leave the global table first, so RenderLoopback can no longer
    // reach them; then the thread ends; then voices go while their contexts still exist; then
    // contexts, devices and file images. A second call finds everything empty and does no harm,
    // which lets the destructor call it again.
    void Shutdown() override
    {
        {
            std::lock_guard<std::mutex> hold(g_SoundDriverLock);
            for (auto it = g_SoundDrivers.begin(); it != g_SoundDrivers.end();) {
                it = it->second == this ? g_SoundDrivers.erase(it) : std::next(it);
            }
        }
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Stopping = true;
        }
        m_Wake.notify_all();
        if (m_Thread.joinable()) {
            // Joined without m_Lock, because the service thread needs that lock to wake from its
            // wait and see m_Stopping.
            m_Thread.join();
        }
        std::lock_guard<std::mutex> hold(m_Lock);
        // Voices give their sources back in their own context.
        for (auto& [handle, sample] : m_Samples) {
            CSoundContextScope scope(sample->driver);
            sample.reset();
        }
        m_Samples.clear();
        m_Streams.clear();
        for (std::unique_ptr<SSoundDriver>& driver : m_Drivers) {
            // The context goes first: OpenAL does not close a device that still has one.
            alcDestroyContext(driver->context);
            alcCloseDevice(driver->device);
        }
        m_Drivers.clear();
        for (auto& [image, size] : m_Images) {
            std::free(image);
        }
        m_Images.clear();
        m_Started = false;
    }

    // The new sample has no sound yet; SetSampleFile or SetNamedSampleFile gives it one. The
    // handle is the address of the heap object, so it stays valid when m_Samples grows, until the
    // sample is released or the library shuts down.
    HSoundSample AllocateSampleHandle(HSoundDriver driver) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!IsDriver(driver, "AllocateSampleHandle")) {
            return nullptr;
        }
        auto sample = std::make_unique<SSoundSample>();
        sample->driver = driver;
        SSoundSample* handle = sample.get();
        m_Samples.emplace(handle, std::move(sample));
        return handle;
    }

    // Returns a malloc block that the library keeps in m_Images together with its size; it is
    // given back through MemFreeLock, or by Shutdown at the latest. A null path is treated as an
    // empty name and fails at the size query.
    void* FileRead(const char* path) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        const std::string name = path != nullptr ? path : "";
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(name, error);
        if (error) {
            m_LastError = "FileRead: cannot read '" + name + "': " + error.message();
            return nullptr;
        }
        if (size > MAX_SOUND_FILE_BYTES) {
            m_LastError = "FileRead: '" + name + "' is too large (" + std::to_string(size) + " bytes)";
            return nullptr;
        }
        FILE* file = std::fopen(name.c_str(), "rb");
        // An empty file still gets one byte, so that it has a non-null address of its own to serve
        // as handle and map key.
        void* image = std::malloc(size_t(std::max<uintmax_t>(size, 1)));
        // Exactly the size measured above must arrive. A file that shrank in between fails here;
        // one that grew is cut at the old size.
        const bool read = file != nullptr && image != nullptr && std::fread(image, 1, size_t(size), file) == size;
        if (file != nullptr) {
            std::fclose(file);
        }
        if (!read) {
            std::free(image);
            m_LastError = "FileRead: cannot read '" + name + "'";
            return nullptr;
        }
        m_Images[image] = size_t(size);
        return image;
    }

    // Returns -1 on failure, since 0 is the valid size of an empty file. Sizes above 2147483647
    // also fail, as the result could not hold them.
    int32_t FileSize(const char* path) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        const std::string name = path != nullptr ? path : "";
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(name, error);
        if (error || size > uintmax_t(INT32_MAX)) {
            m_LastError = "FileSize: cannot read '" + name + "'";
            return -1;
        }
        return int32_t(size);
    }

    // Takes no size from the caller, so the image has to be one that FileRead returned: its length
    // comes from m_Images. The const_cast serves the map's key type; the image is not changed
    // here.
    int32_t SetSampleFile(HSoundSample sample, const void* image, int32_t flags) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        const auto known = m_Images.find(const_cast<void*>(image));
        if (known == m_Images.end()) {
            m_LastError = "SetSampleFile: the image was not read by FileRead";
            return 0;
        }
        return GiveSound(sample, ".wav", image, known->second, "SetSampleFile");
    }

    int32_t SetNamedSampleFile(HSoundSample sample, const char* decoderName, const void* image, int32_t size,
                               int32_t flags) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        size_t bytes = size > 0 ? size_t(size) : 0;
        const auto known = m_Images.find(const_cast<void*>(image));
        // The size FileRead saw bounds what is read, whatever the caller says.
        if (known != m_Images.end() && (bytes == 0 || bytes > known->second)) {
            // With an image of 1000 bytes, a given size of 0, -5 or 5000 becomes 1000, while 600
            // stays 600. For a block that FileRead did not return, the caller's size is used as it
            // is.
            bytes = known->second;
        }
        return GiveSound(sample, decoderName, image, bytes, "SetNamedSampleFile");
    }

    void SetSampleLoopCount(HSoundSample sample, int32_t count) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "SetSampleLoopCount")) {
            found->voice.SetLoopCount(count);
        }
    }

    // There is no result to check: an unknown handle or a voice that cannot start shows up in
    // LastError alone.
    void StartSample(HSoundSample sample) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "StartSample")) {
            StartVoice(found, "StartSample");
        }
    }

    void StopSample(HSoundSample sample) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "StopSample")) {
            CSoundContextScope scope(found->driver);
            found->voice.Stop();
        }
    }

    void ResumeSample(HSoundSample sample) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "ResumeSample")) {
            CSoundContextScope scope(found->driver);
            found->voice.Resume();
        }
    }

    void EndSample(HSoundSample sample) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "EndSample")) {
            CSoundContextScope scope(found->driver);
            found->voice.End();
        }
    }

    // An unknown handle gives 0 and sets the error text. The driver's context is made current even
    // for this query, as the voice may have to ask OpenAL.
    int32_t SampleStatus(HSoundSample sample) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SSoundSample* found = FindSample(sample, "SampleStatus");
        if (found == nullptr) {
            return 0;
        }
        CSoundContextScope scope(found->driver);
        return found->voice.GetStatus();
    }

    void SetSampleVolumePan(HSoundSample sample, float volume, float pan) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "SetSampleVolumePan")) {
            CSoundContextScope scope(found->driver);
            found->voice.SetVolumePan(volume, pan);
        }
    }

    // A stream's sample is refused because SSoundStream keeps a plain pointer to it, which
    // StartStream, StreamStatus and CloseStream follow without a check.
    void ReleaseSampleHandle(HSoundSample sample) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SSoundSample* found = FindSample(sample, "ReleaseSampleHandle");
        if (found == nullptr) {
            return;
        }
        if (found->stream != nullptr) {
            m_LastError = "ReleaseSampleHandle: a stream's sample is released by closing the stream";
            return;
        }
        DestroySample(found);
    }

    // Null is ignored without an error. A block is freed only if it is in m_Images, so a second
    // call with the same address is reported instead of freeing twice, as long as FileRead has not
    // handed that address out again.
    void MemFreeLock(void* image) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (image == nullptr) {
            return;
        }
        const auto known = m_Images.find(image);
        if (known == m_Images.end()) {
            m_LastError = "MemFreeLock: the block was not read by FileRead";
            return;
        }
        std::free(image);
        m_Images.erase(known);
    }

    // Builds a sample and a stream that point at each other. The sample gets a file reader in
    // place of a decoded sound, so nothing of either is kept when the file cannot be opened.
    HSoundStream OpenStream(HSoundDriver driver, const char* path, int32_t flags) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!IsDriver(driver, "OpenStream")) {
            return nullptr;
        }
        std::string error;
        std::unique_ptr<CSoundFileReader> reader = CSoundFileReader::Open(path, &error);
        if (reader == nullptr) {
            m_LastError = "OpenStream: " + error;
            return nullptr;
        }
        auto sample = std::make_unique<SSoundSample>();
        auto stream = std::make_unique<SSoundStream>();
        sample->driver = driver;
        sample->stream = stream.get();
        sample->voice.SetReader(std::move(reader));
        stream->driver = driver;
        stream->sample = sample.get();
        SSoundStream* handle = stream.get();
        // The raw addresses are fetched before ownership moves into the maps; the moved-from
        // pointers are empty afterwards.
        m_Samples.emplace(sample.get(), std::move(sample));
        m_Streams.emplace(handle, std::move(stream));
        return handle;
    }

    void SetStreamLoopCount(HSoundStream stream, int32_t count) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundStream* found = FindStream(stream, "SetStreamLoopCount")) {
            found->sample->voice.SetLoopCount(count);
        }
    }

    void StartStream(HSoundStream stream) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundStream* found = FindStream(stream, "StartStream")) {
            StartVoice(found->sample, "StartStream");
        }
    }

    int32_t StreamStatus(HSoundStream stream) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SSoundStream* found = FindStream(stream, "StreamStatus");
        if (found == nullptr) {
            return 0;
        }
        CSoundContextScope scope(found->driver);
        return found->sample->voice.GetStatus();
    }

    // The sample returned takes the ordinary volume, pan and 3D calls, but cannot be given another
    // sound or be released by itself. It stays valid until CloseStream.
    HSoundSample StreamSampleHandle(HSoundStream stream) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SSoundStream* found = FindStream(stream, "StreamSampleHandle");
        return found != nullptr ? found->sample : nullptr;
    }

    // The sample goes first, since it is reached through the stream. Both go under one hold of
    // m_Lock, so the service thread does not see one without the other.
    void CloseStream(HSoundStream stream) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        SSoundStream* found = FindStream(stream, "CloseStream");
        if (found == nullptr) {
            return;
        }
        DestroySample(found->sample);
        m_Streams.erase(found);
    }

    void SetSample3DDistances(HSoundSample sample, float maxDistance, float minDistance, int32_t autoWet) override
    {
        // There is no reverb to wet: autoWet has nothing to act on.
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "SetSample3DDistances")) {
            CSoundContextScope scope(found->driver);
            found->voice.SetDistances(maxDistance, minDistance);
        }
    }

    void SetSample3DPosition(HSoundSample sample, float x, float y, float z) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (SSoundSample* found = FindSample(sample, "SetSample3DPosition")) {
            CSoundContextScope scope(found->driver);
            found->voice.SetPosition(x, y, z);
        }
    }

    void SetListener3DPosition(HSoundDriver driver, float x, float y, float z) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!IsDriver(driver, "SetListener3DPosition")) {
            return;
        }
        CSoundContextScope scope(driver);
        // The z axis is mirrored, as OpenAL's default listener looks along -z: a position of (1,
        // 2, 3) is passed on as (1, 2, -3).
        alListener3f(AL_POSITION, x, y, -z);
    }

    int32_t SetListener3DOrientation(HSoundDriver driver, float facingX, float facingY, float facingZ, float upX,
                                     float upY, float upZ) override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (!IsDriver(driver, "SetListener3DOrientation")) {
            return 0;
        }
        // A facing along the up vector leaves left and right undefined.
        const float crossX = facingY * upZ - facingZ * upY;
        const float crossY = facingZ * upX - facingX * upZ;
        const float crossZ = facingX * upY - facingY * upX;
        const float crossLength = std::sqrt(crossX * crossX + crossY * crossY + crossZ * crossZ);
        // The cross product has length 0 for parallel or zero vectors. Facing (0, 0, 1) with up
        // (0, 1, 0) gives (-1, 0, 0), length 1, and passes. Written as a negated test so that NaN
        // input is refused too.
        if (!(crossLength > 1e-6f)) {
            m_LastError = "SetListener3DOrientation: the facing and up vectors are zero or parallel";
            return 0;
        }
        CSoundContextScope scope(driver);
        // Facing comes first, then up, in the order AL_ORIENTATION expects. Both z values are
        // mirrored like the positions: facing (0, 0, 1) becomes (0, 0, -1). Mirroring only one of
        // the two would tilt or swap the listener's sides.
        const ALfloat orientation[6] = {facingX, facingY, -facingZ, upX, upY, -upZ};
        alListenerfv(AL_ORIENTATION, orientation);
        return 1;
    }

private:
    // Called with m_Lock held. Arguments are checked before any device is touched, and each
    // failure sets m_LastError and returns null. The driver joins m_Drivers as the last step, so
    // the service thread does not meet a half-built one.
    SSoundDriver* OpenDriver(int32_t rate, int32_t bits, int32_t speakerCode)
    {
        if (!m_Started) {
            m_LastError = "OpenDigitalDriver: the sound library was not started";
            return nullptr;
        }
        if (bits != 16) {
            m_LastError = "OpenDigitalDriver: only 16-bit output is offered, not " + std::to_string(bits) + " bits";
            return nullptr;
        }
        if (rate < 8000 || rate > 192000) {
            m_LastError = "OpenDigitalDriver: no output at " + std::to_string(rate) + " Hz";
            return nullptr;
        }
        const SSpeakerCode* speakers = FindSpeakerCode(speakerCode);
        if (speakers == nullptr) {
            m_LastError = "OpenDigitalDriver: unknown speaker configuration " + std::to_string(speakerCode);
            return nullptr;
        }
        auto driver = std::make_unique<SSoundDriver>();
        driver->rate = rate;
        if (m_Output == ESoundOutput::Device) {
            // A failure here is not final: the device stays null and the branch below falls back
            // to the null output, which GetDriverOutput then reports.
            driver->device = alcOpenDevice(nullptr);
        }
        if (driver->device != nullptr) {
            driver->output = ESoundOutput::Device;
            // A zero-terminated list of name and value pairs. Without headphones the choice of
            // HRTF is left to OpenAL rather than forbidden.
            const ALCint attributes[] = {ALC_FREQUENCY, rate, ALC_HRTF_SOFT,
                                         speakers->headphones ? ALC_TRUE : ALC_DONT_CARE_SOFT, 0};
            driver->context = alcCreateContext(driver->device, attributes);
        } else {
            // No device: a loopback device stands in, mixed here on demand
            // (loopback output) or by the service thread (null output).
            driver->output = m_Output == ESoundOutput::Loopback ? ESoundOutput::Loopback : ESoundOutput::Null;
            driver->device = alcLoopbackOpenDeviceSOFT(nullptr);
            if (driver->device == nullptr) {
                m_LastError = "OpenDigitalDriver: no sound output can be opened";
                return nullptr;
            }
            // Asked before the context is made, because the frames come out in just this format
            // and rate, and driver->mix is laid out for stereo floats.
            if (alcIsRenderFormatSupportedSOFT(driver->device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
                alcCloseDevice(driver->device);
                m_LastError = "OpenDigitalDriver: no stereo mix at " + std::to_string(rate) + " Hz";
                return nullptr;
            }
            // Float output: no dither and no limiter stand between the mix
            // and the frames measured.
            const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                         ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE,
                                         ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
            driver->context = alcCreateContext(driver->device, attributes);
        }
        if (driver->context == nullptr) {
            // The error text has to be fetched before the device is closed, as the code is read
            // from that device.
            m_LastError = "OpenDigitalDriver: no mixing context: " + SoundAlcErrorText(driver->device);
            alcCloseDevice(driver->device);
            return nullptr;
        }
        {
            CSoundContextScope scope(driver.get());
            // The distance model belongs to the context, so each new driver has to set it while
            // its own context is current.
            alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        }
        // The null output's clock starts here with mixedFrames at 0, so time spent opening the
        // device does not count as frames due.
        driver->opened = std::chrono::steady_clock::now();
        driver->mix.resize(2 * size_t(LOOPBACK_MIX_FRAMES));
        m_Drivers.push_back(std::move(driver));
        // The vector holds pointers, so this address stays the same when more drivers are added.
        return m_Drivers.back().get();
    }

    // Compares addresses and does not follow the pointer, so a null handle or one from before a
    // Shutdown can be tested without touching freed memory. The call name goes in front of the
    // error text.
    bool IsDriver(const SSoundDriver* driver, const char* call)
    {
        for (const std::unique_ptr<SSoundDriver>& open : m_Drivers) {
            if (open.get() == driver) {
                return true;
            }
        }
        m_LastError = std::string(call) + ": no such driver";
        return false;
    }

    // Looks up by address like IsDriver. The caller must hold m_Lock for as long as it uses the
    // result.
    SSoundSample* FindSample(HSoundSample sample, const char* call)
    {
        const auto found = m_Samples.find(sample);
        if (found == m_Samples.end()) {
            m_LastError = std::string(call) + ": no such sample";
            return nullptr;
        }
        return found->second.get();
    }

    SSoundStream* FindStream(HSoundStream stream, const char* call)
    {
        const auto found = m_Streams.find(stream);
        if (found == m_Streams.end()) {
            m_LastError = std::string(call) + ": no such stream";
            return nullptr;
        }
        return found->second.get();
    }

    // Shared end of both file setters, called with m_Lock held. The image is decoded in full
    // before the voice is touched, so a failed decode leaves the sample with the sound it had.
    // Returns 1 on success and 0 otherwise.
    int32_t GiveSound(HSoundSample sample, const char* decoderName, const void* image, size_t size, const char* call)
    {
        SSoundSample* found = FindSample(sample, call);
        if (found == nullptr) {
            return 0;
        }
        if (found->stream != nullptr) {
            m_LastError = std::string(call) + ": a stream's sample plays its stream";
            return 0;
        }
        auto sound = std::make_shared<SSoundData>();
        std::string error;
        if (DecodeSoundImage(image, size, decoderName, *sound, &error) == 0) {
            m_LastError = std::string(call) + ": " + error;
            return 0;
        }
        CSoundContextScope scope(found->driver);
        found->voice.SetSound(std::move(sound));
        return 1;
    }

    void StartVoice(SSoundSample* sample, const char* call)
    {
        CSoundContextScope scope(sample->driver);
        std::string error;
        if (sample->voice.Start(&error) == 0) {
            m_LastError = std::string(call) + ": " + error;
        }
    }

    // Erasing the map entry destroys the voice, which gives its OpenAL source back and needs the
    // driver's context for that. The scope outlives the erase and clears the thread's context
    // afterwards.
    void DestroySample(SSoundSample* sample)
    {
        CSoundContextScope scope(sample->driver);
        m_Samples.erase(sample);
    }

    // With the driver's context current.
    void ServiceVoices(const SSoundDriver* driver)
    {
        for (auto& [handle, sample] : m_Samples) {
            if (sample->driver == driver) {
                sample->voice.Service();
            }
        }
    }

    // With the driver's context current: voices refilled, then piece frames
    // mixed into driver->mix.
    void MixPiece(SSoundDriver* driver, int32_t piece)
    {
        ServiceVoices(driver);
        // A piece may be at most LOOPBACK_MIX_FRAMES, the size of driver->mix; both callers cut
        // their requests to that. Refilling comes first so that this piece can already contain the
        // new data.
        alcRenderSamplesSOFT(driver->device, driver->mix.data(), piece);
        driver->mixedFrames += piece;
    }

    // Holds m_Lock except while waiting, so a pass never overlaps a call from the game thread.
    // Loopback drivers are skipped, because mixing here would take frames away from
    // RenderLoopback.
    void RunService()
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        while (!m_Stopping) {
            // The wait gives up m_Lock and takes it back. Waking early is harmless, since the
            // frames due are worked out from the clock and not from the number of passes.
            m_Wake.wait_for(hold, SOUND_SERVICE_PERIOD);
            if (m_Stopping) {
                break;
            }
            const auto now = std::chrono::steady_clock::now();
            for (std::unique_ptr<SSoundDriver>& driver : m_Drivers) {
                if (driver->output == ESoundOutput::Loopback) {
                    continue;
                }
                CSoundContextScope scope(driver.get());
                if (driver->output == ESoundOutput::Device) {
                    ServiceVoices(driver.get());
                    continue;
                }
                const int64_t elapsedMs =
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - driver->opened).count();
                // Counts from the opening time, so rounding does not add up over passes. At 44100
                // Hz, 1000 ms after opening with 43659 frames mixed, 441 are due.
                int64_t due = elapsedMs * driver->rate / 1000 - driver->mixedFrames;
                const int64_t catchUp = NULL_OUTPUT_CATCH_UP_MS * driver->rate / 1000;
                if (due > catchUp) {
                    // Skipped frames are booked as mixed, or they would be due again in the next
                    // pass. At 44100 Hz the limit is 11025 frames: with 44100 due, 33075 are
                    // dropped and 11025 mixed, as ten pieces of 1024 and one of 785.
                    driver->mixedFrames += due - catchUp;
                    due = catchUp;
                }
                while (due > 0) {
                    const int32_t piece = int32_t(std::min<int64_t>(LOOPBACK_MIX_FRAMES, due));
                    MixPiece(driver.get(), piece);
                    due -= piece;
                }
            }
        }
    }

    // The output asked for. A driver's own output field may differ: it is Null when Device was
    // wanted but none opened.
    const ESoundOutput m_Output;
    std::mutex m_Lock;
    // Notified by Shutdown, so that the service thread ends without sitting out its period.
    std::condition_variable m_Wake;
    std::thread m_Thread;
    bool m_Stopping = false;
    bool m_Started = false;
    std::string m_RedistDirectory;
    std::string m_LastError;
    std::vector<std::unique_ptr<SSoundDriver>> m_Drivers;
    // The key is the handle itself and equals the address of the owned object. Streams' samples
    // are kept here too, so ServiceVoices refills them along with the rest.
    std::unordered_map<const SSoundSample*, std::unique_ptr<SSoundSample>> m_Samples;
    std::unordered_map<const SSoundStream*, std::unique_ptr<SSoundStream>> m_Streams;
    // Blocks returned by FileRead and not yet freed, with the byte count that limits what the
    // decoders read from them.
    std::unordered_map<void*, size_t> m_Images;
};

std::unique_ptr<ISoundLibrary> CreateOpenALSoundLibrary(ESoundOutput output)
{
    // OpenAL reads its log level when it is first used; a user who set one
    // keeps it.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // No device is opened yet; that waits for Startup and OpenDigitalDriver.
    return std::make_unique<COpenALSoundLibrary>(output);
}

// An unknown or null driver also reads as Null, so this answer alone does not prove that the
// driver is open.
ESoundOutput GetDriverOutput(HSoundDriver driver)
{
    std::lock_guard<std::mutex> hold(g_SoundDriverLock);
    const auto found = g_SoundDrivers.find(driver);
    return found != g_SoundDrivers.end() ? found->second->GetOutput(driver) : ESoundOutput::Null;
}

// Keeps g_SoundDriverLock during the whole mix. A Shutdown on another thread waits at its first
// step until the mix is done, so the driver cannot vanish underneath it. Returns the frames
// written, 0 for an unknown driver.
int32_t RenderLoopback(HSoundDriver driver, int16_t* frames, int32_t count)
{
    std::lock_guard<std::mutex> hold(g_SoundDriverLock);
    const auto found = g_SoundDrivers.find(driver);
    return found != g_SoundDrivers.end() ? found->second->Render(driver, frames, count) : 0;
}
} // namespace platform
