/*
 * Plays one sound through an OpenAL source by feeding it short buffers of 16-bit frames. Start
 * takes a source, rewinds the sound and fills the queue; after that Service has to run regularly
 * to take back played buffers and refill them, until the last play is both read and heard and End
 * gives the source back. Frames go from ReadFrames through Convert into the buffers Fill queues.
 * m_Queued mirrors OpenAL's own queue, which lets Requeue find the frame being heard and convert
 * again from there.
 */
#include "platform/sound/OpenALVoice.h"

#include "platform/sound/SoundFile.h"
#include "platform/sound/SoundLibrary.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace platform
{
namespace
{
// Frames a buffer holds (93 ms at 44.1 kHz) and buffers queued ahead: about
// a third of a second, which a service pass every 10 ms keeps well ahead of
// the device.
constexpr size_t VOICE_BUFFER_FRAMES = 4096;
constexpr size_t VOICE_QUEUE_LENGTH = 4;

float ClampVoiceLevel(float value)
{
    // NaN fails both comparisons and becomes 0.
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

// Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give a negative
// sample.
int16_t ClampVoiceSample(int32_t value)
{
    return int16_t(std::clamp(value, -32768, 32767));
}
} // namespace

COpenALVoice::COpenALVoice() : m_Status(SOUND_STATUS_FINISHED), m_MaxDistance(FLT_MAX)
{
}

COpenALVoice::~COpenALVoice()
{
    ReleaseSource();
}

// End comes first because the queued buffers hold frames of the old sound. A null sound is
// accepted and leaves the voice with nothing to play, so that Start returns 0.
void COpenALVoice::SetSound(std::shared_ptr<const SSoundData> sound)
{
    End();
    m_Reader.reset();
    m_Sound = std::move(sound);
}

void COpenALVoice::SetReader(std::unique_ptr<CSoundFileReader> reader)
{
    End();
    m_Sound.reset();
    m_Reader = std::move(reader);
}

bool COpenALVoice::HasSound() const
{
    return m_Sound != nullptr || m_Reader != nullptr;
}

// A negative count becomes 0, which Fill treats as endless.
void COpenALVoice::SetLoopCount(int32_t count)
{
    m_LoopCount = std::max(count, 0);
}

// Also restarts a voice that is playing: End gives its source back and a new one is taken. Each
// failure path leaves the status finished, as End set it.
int32_t COpenALVoice::Start(std::string* error)
{
    End();
    if (!HasSound()) {
        if (error != nullptr) {
            *error = "the sample has no sound to play";
        }
        return 0;
    }
    if (!AcquireSource(error)) {
        return 0;
    }
    m_PlaysLeft = m_LoopCount;
    m_Exhausted = !SeekFrame(0);
    // Must be set before ApplyPlacement and Fill, since both choose between mono and stereo by it.
    m_QueuedMono = m_Positioned;
    ApplyPlacement();
    Fill();
    // Nothing queued means the seek failed or the first read gave no frames, so the source is
    // given back at once rather than held by a silent voice.
    if (m_Queued.empty()) {
        ReleaseSource();
        if (error != nullptr) {
            *error = "the sound could not be read";
        }
        return 0;
    }
    alSourcePlay(m_Source);
    m_Status = SOUND_STATUS_PLAYING;
    return 1;
}

void COpenALVoice::Stop()
{
    // GetStatus runs Service first, so a voice that has just played out becomes finished here and
    // is not marked as stopped, which Resume would start again.
    if (GetStatus() != SOUND_STATUS_PLAYING) {
        return;
    }
    alSourcePause(m_Source);
    m_Status = SOUND_STATUS_STOPPED;
}

void COpenALVoice::Resume()
{
    if (m_Status != SOUND_STATUS_STOPPED) {
        return;
    }
    // Set before Service, which does nothing unless the status is playing.
    m_Status = SOUND_STATUS_PLAYING;
    // A paused source continues where it paused; one queued again while
    // stopped starts at the head of its queue, which is that same place.
    alSourcePlay(m_Source);
    Service();
}

// Sound, loop count, volume, pan and placement are kept, so Start can play the same sound again.
void COpenALVoice::End()
{
    ReleaseSource();
    m_Exhausted = true;
    m_Status = SOUND_STATUS_FINISHED;
}

int32_t COpenALVoice::GetStatus()
{
    if (m_Status == SOUND_STATUS_PLAYING) {
        Service();
    }
    return m_Status;
}

void COpenALVoice::SetVolumePan(float volume, float pan)
{
    m_Volume = ClampVoiceLevel(volume);
    const float newPan = ClampVoiceLevel(pan);
    const bool panChanged = newPan != m_Pan;
    m_Pan = newPan;
    // Without a source the values are only stored: AcquireSource applies the volume and Convert
    // reads the pan at the next start.
    if (m_Source == 0) {
        return;
    }
    alSourcef(m_Source, AL_GAIN, m_Volume);
    // Pan is mixed into the queued frames of a sound at the listener; a
    // positional one is placed by its position instead.
    if (panChanged && !m_QueuedMono) {
        Requeue();
    }
}

void COpenALVoice::SetDistances(float maxDistance, float minDistance)
{
    // Keeps 0 <= minimum <= maximum. A NaN fails the comparisons, giving 0 for the minimum and the
    // minimum for the maximum; a maximum of 5 with a minimum of 10 gives 10 for both.
    m_MinDistance = minDistance > 0.0f ? minDistance : 0.0f;
    m_MaxDistance = maxDistance > m_MinDistance ? maxDistance : m_MinDistance;
    if (m_Source != 0) {
        ApplyPlacement();
    }
}

void COpenALVoice::SetPosition(float x, float y, float z)
{
    m_Positioned = true;
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
    if (m_Source == 0) {
        return;
    }
    if (!m_QueuedMono) {
        // OpenAL places mono sources only.
        Requeue();
    } else {
        ApplyPlacement();
    }
}

void COpenALVoice::Service()
{
    if (m_Status != SOUND_STATUS_PLAYING || m_Source == 0) {
        return;
    }
    // Reclaiming goes before Fill, which can only write to free buffers.
    ReclaimPlayed();
    Fill();
    ALint state = AL_STOPPED;
    alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
        return;
    }
    if (!m_Queued.empty()) {
        // The device played everything queued before the next pass came:
        // go on from the new buffers rather than end early.
        alSourcePlay(m_Source);
        return;
    }
    // Both conditions are needed: the last frame is read while earlier buffers are still sounding,
    // so m_Exhausted alone would cut off the end of the sound.
    if (m_Exhausted) {
        End();
    }
}

int32_t COpenALVoice::GetChannels() const
{
    if (m_Sound != nullptr) {
        return m_Sound->channels;
    }
    return m_Reader != nullptr ? m_Reader->GetChannels() : 1;
}

int32_t COpenALVoice::GetRate() const
{
    if (m_Sound != nullptr) {
        return m_Sound->rate;
    }
    return m_Reader != nullptr ? m_Reader->GetRate() : 44100;
}

// Returns fewer frames than asked near the end and 0 at it, which Fill takes as the end of a play.
// m_ReadFrame is left alone here; Fill advances it after queuing the buffer.
size_t COpenALVoice::ReadFrames(int16_t* frames, size_t frameCount)
{
    if (m_Reader != nullptr) {
        return m_Reader->Read(frames, frameCount);
    }
    if (m_Sound == nullptr) {
        return 0;
    }
    const size_t total = m_Sound->GetFrameCount();
    // A position past the end is pulled back to it, so that total - from cannot wrap. With 10000
    // frames and m_ReadFrame at 8192, 1808 frames are taken.
    const size_t from = size_t(std::min<int64_t>(m_ReadFrame, int64_t(total)));
    const size_t taken = std::min(frameCount, total - from);
    const size_t channels = size_t(m_Sound->channels);
    std::memcpy(frames, m_Sound->samples.data() + from * channels, taken * channels * sizeof(int16_t));
    return taken;
}

bool COpenALVoice::SeekFrame(int64_t frame)
{
    m_ReadFrame = frame;
    if (m_Reader != nullptr) {
        return m_Reader->Seek(frame) != 0;
    }
    return m_Sound != nullptr;
}

// All or nothing: m_Source is set only once both the source and its buffers exist, so a failure
// leaves the voice idle.
bool COpenALVoice::AcquireSource(std::string* error)
{
    if (m_Source != 0) {
        return true;
    }
    // Clears an error left by an earlier call, which would otherwise be taken for a failure of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (error != nullptr) {
            *error = "no sound source left to play on";
        }
        return false;
    }
    m_Buffers.assign(VOICE_QUEUE_LENGTH, 0);
    alGenBuffers(ALsizei(VOICE_QUEUE_LENGTH), m_Buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        m_Buffers.clear();
        if (error != nullptr) {
            *error = "no sound buffers left to play from";
        }
        return false;
    }
    m_Source = source;
    m_FreeBuffers = m_Buffers;
    alSourcef(m_Source, AL_GAIN, m_Volume);
    return true;
}

void COpenALVoice::ReleaseSource()
{
    if (m_Source == 0) {
        return;
    }
    alSourceStop(m_Source);
    // OpenAL refuses to delete a buffer that is still attached to a source, so the queue is
    // detached before the deletes.
    alSourcei(m_Source, AL_BUFFER, 0);
    alDeleteSources(1, &m_Source);
    alDeleteBuffers(ALsizei(m_Buffers.size()), m_Buffers.data());
    m_Source = 0;
    m_Buffers.clear();
    m_FreeBuffers.clear();
    m_Queued.clear();
}

void COpenALVoice::ClearQueue()
{
    // The buffer of a source can't be changed while it plays or is paused, so it is stopped first.
    alSourceStop(m_Source);
    // Detaching the buffer list unqueues every buffer, played or not.
    alSourcei(m_Source, AL_BUFFER, 0);
    m_Queued.clear();
    m_FreeBuffers = m_Buffers;
}

void COpenALVoice::ReclaimPlayed()
{
    ALint played = 0;
    alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &played);
    // OpenAL unqueues the oldest buffer first and Fill appends to both queues in the same order,
    // so the front of m_Queued is the entry that belongs to the returned buffer.
    for (ALint i = 0; i < played && !m_Queued.empty(); ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(m_Source, 1, &buffer);
        m_FreeBuffers.push_back(buffer);
        m_Queued.pop_front();
    }
}

void COpenALVoice::Fill()
{
    const size_t inChannels = size_t(std::max(GetChannels(), 1));
    const size_t outChannels = m_QueuedMono ? 1 : 2;
    m_ReadScratch.resize(VOICE_BUFFER_FRAMES * inChannels);
    m_OutScratch.resize(VOICE_BUFFER_FRAMES * outChannels);
    while (!m_FreeBuffers.empty() && !m_Exhausted) {
        const size_t frames = ReadFrames(m_ReadScratch.data(), VOICE_BUFFER_FRAMES);
        if (frames == 0) {
            // The end of one play: an empty sound or the last play ends the
            // voice, any other play starts the sound again.
            if (m_ReadFrame == 0 || m_PlaysLeft == 1 || !SeekFrame(0)) {
                m_Exhausted = true;
                break;
            }
            // With a loop count of 3 this goes 3, 2, 1, and the end of the play at 1 is the last.
            // A count of 0 is never lowered and so never reaches 1.
            if (m_PlaysLeft > 1) {
                --m_PlaysLeft;
            }
            continue;
        }
        Convert(m_ReadScratch.data(), frames, m_OutScratch.data());
        const ALuint buffer = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        alBufferData(buffer, outChannels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, m_OutScratch.data(),
                     ALsizei(frames * outChannels * sizeof(int16_t)), GetRate());
        ALuint queued = buffer;
        alSourceQueueBuffers(m_Source, 1, &queued);
        // Stores the position from before the advance below, so startFrame is the first frame in
        // this buffer.
        m_Queued.push_back({buffer, m_ReadFrame, m_PlaysLeft});
        m_ReadFrame += int64_t(frames);
    }
}

void COpenALVoice::ApplyPlacement()
{
    if (m_Source == 0) {
        return;
    }
    if (m_QueuedMono) {
        // OpenAL's axes are right-handed: z points out of the screen.
        alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_FALSE);
        alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_FALSE);
        alSource3f(m_Source, AL_POSITION, m_Position[0], m_Position[1], -m_Position[2]);
        alSourcef(m_Source, AL_REFERENCE_DISTANCE, m_MinDistance);
        alSourcef(m_Source, AL_MAX_DISTANCE, m_MaxDistance);
        alSourcef(m_Source, AL_ROLLOFF_FACTOR, 1.0f);
        return;
    }
    // At the listener, unattenuated, each channel straight to its speaker.
    alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(m_Source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSource3f(m_Source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(m_Source, AL_ROLLOFF_FACTOR, 0.0f);
}

void COpenALVoice::Requeue()
{
    // Nothing is left to convert again: the next Fill uses the new settings.
    if (m_Queued.empty()) {
        m_QueuedMono = m_Positioned;
        ApplyPlacement();
        return;
    }
    const bool wasPlaying = m_Status == SOUND_STATUS_PLAYING;
    alSourcePause(m_Source);
    // AL_SAMPLE_OFFSET counts from the head of the queue, played buffers included. With those
    // removed first, it counts from the start of m_Queued.front().
    ReclaimPlayed();
    ALint offset = 0;
    alGetSourcei(m_Source, AL_SAMPLE_OFFSET, &offset);
    int64_t frame = m_ReadFrame;
    int32_t playsLeft = m_PlaysLeft;
    if (!m_Queued.empty()) {
        // A front buffer starting at frame 8192 with an offset of 1000 continues at frame 9192.
        // Its own playsLeft is taken too, because Fill may have read ahead into a later play and
        // lowered m_PlaysLeft.
        frame = m_Queued.front().startFrame + offset;
        playsLeft = m_Queued.front().playsLeft;
    }
    ClearQueue();
    m_PlaysLeft = playsLeft;
    // Going back can make an already exhausted sound readable again, so the flag is worked out
    // anew.
    m_Exhausted = !SeekFrame(frame);
    m_QueuedMono = m_Positioned;
    ApplyPlacement();
    Fill();
    // A stopped voice stays silent with its new queue; Resume then starts at the head of it.
    if (wasPlaying) {
        alSourcePlay(m_Source);
        Service();
    }
}

void COpenALVoice::Convert(const int16_t* in, size_t frames, int16_t* out) const
{
    const int32_t channels = std::max(GetChannels(), 1);
    if (m_QueuedMono) {
        for (size_t f = 0; f < frames; ++f) {
            int32_t sum = 0;
            for (int32_t c = 0; c < channels; ++c) {
                sum += in[f * size_t(channels) + size_t(c)];
            }
            // The average of the channels: 1000 and 3000 give 2000.
            out[f] = ClampVoiceSample(sum / channels);
        }
        return;
    }
    // Equal gain at the centre; towards a side the other channel falls to 0.
    const float leftGain = std::min(1.0f, 2.0f * (1.0f - m_Pan));
    const float rightGain = std::min(1.0f, 2.0f * m_Pan);
    for (size_t f = 0; f < frames; ++f) {
        const int16_t* frame = in + f * size_t(channels);
        const int16_t left = frame[0];
        // A mono sound feeds both sides; of more than two channels only the first two are heard.
        const int16_t right = channels > 1 ? frame[1] : frame[0];
        out[2 * f] = ClampVoiceSample(int32_t(std::lround(left * leftGain)));
        out[2 * f + 1] = ClampVoiceSample(int32_t(std::lround(right * rightGain)));
    }
}
} // namespace platform
