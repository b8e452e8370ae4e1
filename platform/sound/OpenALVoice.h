#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

// One sample of the OpenAL sound library: the sound it plays (decoded whole
// in memory, or read from a file piece by piece), its loop count, status,
// volume, pan and 3D placement, and while it plays an OpenAL source with a
// short queue of buffers that Service keeps filled.
//
// The source is taken when the sample starts and given back when it
// finishes, so idle samples (an object's emitter that played once) hold no
// OpenAL source: the device offers a few hundred only.
//
// Loops are counted here, not by OpenAL: each play reads the sound from its
// start again, so a loop count n plays exactly n times and a stream loops as
// a sample does.
//
// Threads: every call with the library's lock held and the voice's context
// current on the calling thread.
namespace platform
{
struct SSoundData;
class CSoundFileReader;

class COpenALVoice
{
public:
    COpenALVoice();
    // Gives back the source and buffers: the context must be current.
    ~COpenALVoice();
    COpenALVoice(const COpenALVoice&) = delete;
    COpenALVoice& operator=(const COpenALVoice&) = delete;

    // Either sound replaces the other and ends what played.
    void SetSound(std::shared_ptr<const SSoundData> sound);
    void SetReader(std::unique_ptr<CSoundFileReader> reader);
    bool HasSound() const;

    void SetLoopCount(int32_t count);
    // 1 when it plays; 0 with *error set when no source could be had (it
    // then stays finished). A voice without sound stays finished.
    int32_t Start(std::string* error);
    void Stop();
    void Resume();
    void End();
    // The library's status values; a playing voice that has played out its
    // loops becomes finished here or in Service.
    int32_t GetStatus();

    void SetVolumePan(float volume, float pan);
    void SetDistances(float maxDistance, float minDistance);
    // On the game's left-handed axes; the first position makes the voice a
    // positional one for good.
    void SetPosition(float x, float y, float z);

    // Takes back played buffers, queues new ones, restarts a source that ran
    // dry before its sound ended, and notices the end.
    void Service();

private:
    struct SQueued
    {
        uint32_t buffer = 0;
        int64_t startFrame = 0; // where in the sound the buffer begins
        int32_t playsLeft = 0;  // plays left when it was read, 0 endless
    };

    int32_t GetChannels() const;
    int32_t GetRate() const;
    size_t ReadFrames(int16_t* frames, size_t frameCount);
    bool SeekFrame(int64_t frame);
    bool AcquireSource(std::string* error);
    void ReleaseSource();
    void ClearQueue();
    void ReclaimPlayed();
    void Fill();
    void ApplyPlacement();
    // Queues again from where playback is now, after a change that queued
    // buffers cannot follow (mono for a positional voice, a new pan).
    void Requeue();
    void Convert(const int16_t* in, size_t frames, int16_t* out) const;

    std::shared_ptr<const SSoundData> m_Sound;
    std::unique_ptr<CSoundFileReader> m_Reader;

    uint32_t m_Source = 0;              // 0 while idle
    std::vector<uint32_t> m_Buffers;    // made with the source
    std::vector<uint32_t> m_FreeBuffers;
    std::deque<SQueued> m_Queued;       // in play order
    bool m_QueuedMono = false;          // the channel count of what is queued

    int32_t m_Status;
    int32_t m_LoopCount = 1;
    int32_t m_PlaysLeft = 0;            // of the current start, 0 endless
    int64_t m_ReadFrame = 0;            // the next frame Fill reads
    bool m_Exhausted = true;            // the last play is read to its end

    float m_Volume = 1.0f;
    float m_Pan = 0.5f;
    bool m_Positioned = false;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_MinDistance = 1.0f;
    float m_MaxDistance;

    std::vector<int16_t> m_ReadScratch;
    std::vector<int16_t> m_OutScratch;
};
} // namespace platform
