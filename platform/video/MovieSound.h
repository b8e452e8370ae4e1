#pragma once

#include <cstdint>
#include <memory>

struct AVCodecParameters;
struct AVPacket;

// One movie's sound track: its packets decoded, converted to 16-bit stereo
// and queued on a streaming OpenAL source of the movie sound output (or
// dropped by the null output). Used by CMovie on the thread that advances
// the movie.
namespace platform
{
class CMovieSoundOutput;

class CMovieSoundTrack
{
public:
    // Null when the track's codec cannot be decoded or converted (the movie
    // then plays without sound).
    static std::unique_ptr<CMovieSoundTrack> Open(CMovieSoundOutput* output, const AVCodecParameters* parameters);
    ~CMovieSoundTrack();
    CMovieSoundTrack(const CMovieSoundTrack&) = delete;
    CMovieSoundTrack& operator=(const CMovieSoundTrack&) = delete;

    // Decodes one packet of the track and queues its samples; nothing while
    // the track is off.
    void Feed(const AVPacket* packet);
    // Drops what is queued and decoded so far (the movie went back).
    void Reset();
    void SetOn(bool on);
    // 0 .. 32767, as the movie's volume.
    void SetVolume(int32_t volume);

private:
    struct SState;
    explicit CMovieSoundTrack(std::unique_ptr<SState> state);
    std::unique_ptr<SState> m_State;
};
} // namespace platform
