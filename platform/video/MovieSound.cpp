/*
 * Plays movie sound through OpenAL. An output owns one device and context, or nothing when no
 * device could be opened, and a track's OpenAL calls first pass UseContext, which fails for such
 * an output. A track takes compressed packets in Feed, decodes them, converts the samples to
 * 16-bit stereo and hands them to Queue, which puts them on a streaming source. Tracks keep a
 * plain pointer to their output, so the output has to outlive them.
 */
#include "platform/video/MovieSound.h"

#include "platform/video/Movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

namespace platform
{
struct CMovieSoundOutput::SDevice
{
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

CMovieSoundOutput::CMovieSoundOutput(std::unique_ptr<SDevice> device) : m_Device(std::move(device))
{
}

CMovieSoundOutput::~CMovieSoundOutput()
{
    if (m_Device == nullptr) {
        return;
    }
    // A context must not be current while it is destroyed, and the device can be closed only after
    // its contexts are gone, which fixes the order here.
    if (alcGetCurrentContext() == m_Device->context) {
        alcMakeContextCurrent(nullptr);
    }
    alcDestroyContext(m_Device->context);
    alcCloseDevice(m_Device->device);
}

namespace
{
// Buffers one track may have queued: about a second of sound at a frame's
// worth a buffer. A movie that runs ahead of its sound (a stepped clock
// faster than real time) drops what does not fit instead of growing.
constexpr size_t MAX_QUEUED_BUFFERS = 32;

// OpenAL calls act on the current context of the whole process, so it is switched whenever another
// one is in place. False means there is no device and the caller has to skip its OpenAL calls.
bool UseContext(const CMovieSoundOutput* output)
{
    const CMovieSoundOutput::SDevice* device = output != nullptr ? output->GetDevice() : nullptr;
    if (device == nullptr) {
        return false;
    }
    if (alcGetCurrentContext() != device->context) {
        alcMakeContextCurrent(device->context);
    }
    return true;
}
} // namespace

// Does not return null: without a device the output is empty, tracks can still be opened on it,
// and IsMovieSoundAudible tells the two cases apart.
std::unique_ptr<CMovieSoundOutput> OpenMovieSoundOutput()
{
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return std::make_unique<CMovieSoundOutput>(nullptr);
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return std::make_unique<CMovieSoundOutput>(nullptr);
    }
    auto opened = std::make_unique<CMovieSoundOutput::SDevice>();
    opened->device = device;
    opened->context = context;
    return std::make_unique<CMovieSoundOutput>(std::move(opened));
}

bool IsMovieSoundAudible(const CMovieSoundOutput* output)
{
    return output != nullptr && output->GetDevice() != nullptr;
}

void CloseMovieSoundOutput(std::unique_ptr<CMovieSoundOutput> output)
{
    output.reset();
}

struct CMovieSoundTrack::SState
{
    CMovieSoundOutput* output = nullptr;
    AVCodecContext* decoder = nullptr;
    SwrContext* converter = nullptr;
    AVFrame* frame = nullptr;
    int sampleRate = 0;
    bool on = true;
    float gain = 1.0f;
    std::vector<int16_t> samples;   // the last frame converted, interleaved stereo
    ALuint source = 0;
    std::vector<ALuint> buffers;    // every buffer made
    std::vector<ALuint> freeBuffers;

    ~SState()
    {
        if (source != 0 && UseContext(output)) {
            // Buffers attached to a source cannot be deleted, so the source is stopped, detached
            // and removed first.
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
            alDeleteSources(1, &source);
            if (!buffers.empty()) {
                alDeleteBuffers(ALsizei(buffers.size()), buffers.data());
            }
        }
        av_frame_free(&frame);
        swr_free(&converter);
        avcodec_free_context(&decoder);
    }

    void StopAndUnqueue()
    {
        if (source == 0 || !UseContext(output)) {
            return;
        }
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        // Setting the buffer to 0 took the whole queue off the stopped source, so every buffer is
        // free again.
        freeBuffers = buffers;
    }

    void Queue(const int16_t* data, int sampleFrames)
    {
        if (source == 0 || sampleFrames <= 0 || !UseContext(output)) {
            return;
        }
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        // Only buffers already played can be taken back. They are used again before a new one is
        // made, so the number grows only when all are waiting to play.
        while (processed-- > 0) {
            ALuint done = 0;
            alSourceUnqueueBuffers(source, 1, &done);
            freeBuffers.push_back(done);
        }
        if (freeBuffers.empty() && buffers.size() < MAX_QUEUED_BUFFERS) {
            ALuint made = 0;
            alGenBuffers(1, &made);
            if (alGetError() == AL_NO_ERROR) {
                buffers.push_back(made);
                freeBuffers.push_back(made);
            }
        }
        // With all 32 buffers waiting, this block of sound is dropped. The same happens if no
        // buffer could be made.
        if (freeBuffers.empty()) {
            return;
        }
        const ALuint buffer = freeBuffers.back();
        freeBuffers.pop_back();
        // Two channels of two bytes make 4 bytes a sample frame, so 1024 frames are 4096 bytes.
        alBufferData(buffer, AL_FORMAT_STEREO16, data, ALsizei(sampleFrames) * 4, sampleRate);
        alSourceQueueBuffers(source, 1, &buffer);
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // A source that ran dry stops; it starts again with the new buffer.
        if (state != AL_PLAYING) {
            alSourcePlay(source);
        }
    }
};

std::unique_ptr<CMovieSoundTrack> CMovieSoundTrack::Open(CMovieSoundOutput* output,
                                                         const AVCodecParameters* parameters)
{
    if (output == nullptr || parameters == nullptr) {
        return nullptr;
    }
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (codec == nullptr) {
        return nullptr;
    }
    auto state = std::make_unique<SState>();
    state->output = output;
    state->decoder = avcodec_alloc_context3(codec);
    if (state->decoder == nullptr || avcodec_parameters_to_context(state->decoder, parameters) < 0) {
        return nullptr;
    }
    state->decoder->thread_count = 1;
    if (avcodec_open2(state->decoder, codec, nullptr) < 0) {
        return nullptr;
    }
    AVChannelLayout inLayout{};
    if (av_channel_layout_copy(&inLayout, &state->decoder->ch_layout) < 0) {
        return nullptr;
    }
    // Some streams give only a channel count, and the converter needs a real layout; a count of 2
    // becomes stereo. The count is saved first because uninit clears it.
    if (inLayout.order == AV_CHANNEL_ORDER_UNSPEC) {
        const int channels = std::max(1, inLayout.nb_channels);
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_default(&inLayout, channels);
    }
    const int inRate = state->decoder->sample_rate;
    // OpenAL plays any common rate itself; others are resampled.
    state->sampleRate = (inRate >= 8000 && inRate <= 96000) ? inRate : 44100;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    const int made = swr_alloc_set_opts2(&state->converter, &stereo, AV_SAMPLE_FMT_S16, state->sampleRate,
                                         &inLayout, state->decoder->sample_fmt, inRate > 0 ? inRate : 44100, 0,
                                         nullptr);
    av_channel_layout_uninit(&inLayout);
    if (made < 0 || swr_init(state->converter) < 0) {
        return nullptr;
    }
    state->frame = av_frame_alloc();
    if (state->frame == nullptr) {
        return nullptr;
    }
    if (UseContext(output)) {
        // Clears an older error, so the check below speaks only of alGenSources. If no source can
        // be made the track still opens: source stays 0 and Queue drops the sound.
        alGetError();
        alGenSources(1, &state->source);
        if (alGetError() != AL_NO_ERROR) {
            state->source = 0;
        } else {
            alSourcei(state->source, AL_SOURCE_RELATIVE, AL_TRUE);
        }
    }
    return std::unique_ptr<CMovieSoundTrack>(new CMovieSoundTrack(std::move(state)));
}

CMovieSoundTrack::CMovieSoundTrack(std::unique_ptr<SState> state) : m_State(std::move(state))
{
}

CMovieSoundTrack::~CMovieSoundTrack() = default;

void CMovieSoundTrack::Feed(const AVPacket* packet)
{
    SState& s = *m_State;
    if (!s.on || avcodec_send_packet(s.decoder, packet) < 0) {
        return;
    }
    while (avcodec_receive_frame(s.decoder, s.frame) >= 0) {
        // An upper limit that counts samples the resampler held back, so the buffer is large
        // enough; converted may be smaller.
        const int capacity = swr_get_out_samples(s.converter, s.frame->nb_samples);
        if (capacity > 0) {
            s.samples.resize(size_t(capacity) * 2);
            uint8_t* out = reinterpret_cast<uint8_t*>(s.samples.data());
            const int converted = swr_convert(s.converter, &out, capacity,
                                              const_cast<const uint8_t**>(s.frame->extended_data),
                                              s.frame->nb_samples);
            if (converted > 0) {
                s.Queue(s.samples.data(), converted);
            }
        }
        av_frame_unref(s.frame);
    }
}

void CMovieSoundTrack::Reset()
{
    SState& s = *m_State;
    s.StopAndUnqueue();
    avcodec_flush_buffers(s.decoder);
    // A second init empties the resampler, so no samples from before the jump run into the sound
    // after it.
    swr_init(s.converter);
}

void CMovieSoundTrack::SetOn(bool on)
{
    m_State->on = on;
    // Sound queued before switching off is thrown away, so switching on again starts with the next
    // packet fed.
    if (!on) {
        Reset();
    }
}

void CMovieSoundTrack::SetVolume(int32_t volume)
{
    SState& s = *m_State;
    // Values outside the range are pulled in: -5 gives silence, 16384 about half gain and 40000
    // full gain.
    s.gain = float(std::clamp(volume, 0, 32767)) / 32767.0f;
    if (s.source != 0 && UseContext(s.output)) {
        alSourcef(s.source, AL_GAIN, s.gain);
    }
}
} // namespace platform
