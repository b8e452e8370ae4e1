#pragma once

#include "platform/sound/SoundLibrary.h"

#include <deque>
#include <string>
#include <vector>

// A sound library for tests: plays nothing, records every call as one line
// of text, answers handles, and keeps the state a real library would (status,
// volume, pan, loop count, position, distances) so that a test can read it
// and drive the statuses itself.
//
// Lines: the call's name, then its arguments separated by one space; handles
// print as "driver#N", "sample#N", "stream#N", "image#N" (numbered from 1 in
// allocation order, null as "null"), floats with "%g", texts as they are.
// A call that answers a handle ends with " -> " and the handle:
//   "OpenDigitalDriver 44100 16 2 0 -> driver#1"
//   "SetSampleVolumePan sample#2 0.5 0.5"
//   "OpenStream driver#1 Music/ThemeA.mp3 0 -> stream#1"
// Queries (LastError, SampleStatus, StreamStatus, StreamSampleHandle) are
// answered without a line, so that tests of what was done stay short.
//
// Statuses follow the library's rules: a new sample or stream is finished;
// start plays; stop pauses a playing one; resume continues a stopped one;
// end finishes. Nothing finishes by itself: the test calls SetSampleStatus.
// A stream's sample (StreamSampleHandle) shares the stream's status.
//
// FileRead answers an image for any path (nothing is read); FileSize answers
// the size on disk, or 1000 when there is no such file. Failures are asked
// for with FailCall.
//
// Threads: one thread, the test's.
namespace platform
{
class CRecordingSoundLibrary : public ISoundLibrary
{
public:
    // What a sample handle holds now; a stream's sample included.
    struct SSampleState
    {
        int32_t status = SOUND_STATUS_FINISHED;
        int32_t loopCount = 1;
        float volume = 1.0f;
        float pan = 0.5f;
        bool positioned = false; // a 3D position was given
        float position[3] = {0.0f, 0.0f, 0.0f};
        float maxDistance = 0.0f;
        float minDistance = 0.0f;
        int32_t starts = 0;      // StartSample / StartStream calls
        std::string file;        // the path read into the image it plays, or the stream's path
        bool released = false;
    };

    CRecordingSoundLibrary();
    ~CRecordingSoundLibrary() override;

    // Every later call named call (as in the lines: "OpenDigitalDriver",
    // "AllocateSampleHandle", "FileRead", "FileSize", "SetSampleFile",
    // "SetNamedSampleFile", "OpenStream", "Startup",
    // "SetListener3DOrientation") fails and sets errorText as the last error;
    // with a path, only calls on that path (FileRead, FileSize, OpenStream,
    // and the sample-file calls for an image read from it).
    void FailCall(const std::string& call, const std::string& errorText, const std::string& path = std::string());
    void ClearFailures();

    const std::vector<std::string>& GetCalls() const { return m_Calls; }
    // The lines that begin with prefix (a call's name, or a name and its
    // first arguments).
    std::vector<std::string> GetCallsStartingWith(const std::string& prefix) const;
    size_t CountCalls(const std::string& prefix) const;
    void ClearCalls();

    void SetSampleStatus(HSoundSample sample, int32_t status);
    void SetStreamStatus(HSoundStream stream, int32_t status);
    // Null for a handle this library did not give out.
    const SSampleState* FindSample(HSoundSample sample) const;
    // The stream's sample state; null for an unknown handle.
    const SSampleState* FindStream(HSoundStream stream) const;

    // What is still held: samples not released (streams' own excluded),
    // streams not closed, images not freed.
    size_t GetLiveSampleCount() const;
    size_t GetLiveStreamCount() const;
    size_t GetLiveImageCount() const;

    float GetListenerPosition(int axis) const { return m_Listener[axis]; }
    // facing x, y, z, up x, y, z
    float GetListenerOrientation(int index) const { return m_Orientation[index]; }
    bool IsStarted() const { return m_Started; }

    void SetRedistDirectory(const char* path) override;
    int32_t Startup() override;
    HSoundDriver OpenDigitalDriver(int32_t rate, int32_t bits, int32_t speakerCode, uint32_t flags) override;
    const char* LastError() override;
    void Shutdown() override;

    HSoundSample AllocateSampleHandle(HSoundDriver driver) override;
    void* FileRead(const char* path) override;
    int32_t FileSize(const char* path) override;
    int32_t SetSampleFile(HSoundSample sample, const void* image, int32_t flags) override;
    int32_t SetNamedSampleFile(HSoundSample sample, const char* decoderName, const void* image, int32_t size,
                               int32_t flags) override;
    void SetSampleLoopCount(HSoundSample sample, int32_t count) override;
    void StartSample(HSoundSample sample) override;
    void StopSample(HSoundSample sample) override;
    void ResumeSample(HSoundSample sample) override;
    void EndSample(HSoundSample sample) override;
    int32_t SampleStatus(HSoundSample sample) override;
    void SetSampleVolumePan(HSoundSample sample, float volume, float pan) override;
    void ReleaseSampleHandle(HSoundSample sample) override;
    void MemFreeLock(void* image) override;

    HSoundStream OpenStream(HSoundDriver driver, const char* path, int32_t flags) override;
    void SetStreamLoopCount(HSoundStream stream, int32_t count) override;
    void StartStream(HSoundStream stream) override;
    int32_t StreamStatus(HSoundStream stream) override;
    HSoundSample StreamSampleHandle(HSoundStream stream) override;
    void CloseStream(HSoundStream stream) override;

    void SetSample3DDistances(HSoundSample sample, float maxDistance, float minDistance, int32_t autoWet) override;
    void SetSample3DPosition(HSoundSample sample, float x, float y, float z) override;
    void SetListener3DPosition(HSoundDriver driver, float x, float y, float z) override;
    int32_t SetListener3DOrientation(HSoundDriver driver, float facingX, float facingY, float facingZ, float upX,
                                     float upY, float upZ) override;

private:
    struct SFailure
    {
        std::string call;
        std::string errorText;
        std::string path;
    };
    // Handles point at these records; a deque keeps their addresses.
    struct SRecord
    {
        char kind = 0;       // 'd' driver, 's' sample, 't' stream, 'i' image
        int32_t number = 0;  // N of "kind#N"
        bool live = true;
        SSampleState sample; // samples, and a stream's own sample
        SRecord* owner = nullptr;      // a stream's sample: its stream
        SRecord* streamSample = nullptr; // a stream: its sample
        std::string path;    // images and streams
    };

    SRecord* NewRecord(char kind);
    SRecord* FindRecord(const void* handle, char kind) const;
    SSampleState* FindSampleState(HSoundSample sample);
    bool Fails(const char* call, const std::string& path);
    void Record(std::string line);
    std::string Name(const void* handle, char kind) const;

    std::deque<SRecord> m_Records;
    int32_t m_Counts[4] = {0, 0, 0, 0};
    std::vector<SFailure> m_Failures;
    std::vector<std::string> m_Calls;
    std::string m_LastError;
    float m_Listener[3] = {0.0f, 0.0f, 0.0f};
    float m_Orientation[6] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}; // ahead along z, y up
    bool m_Started = false;
};
} // namespace platform
