#include "platform/video/Movie.h"

#include "platform/os/Clock.h"
#include "platform/video/MovieLibrary.h"
#include "platform/video/MovieSound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace platform
{
namespace
{
// Larger sides, and pictures of more pixels, are refused at open: tiles,
// textures and the picture are sized from them before a frame is seen, so a
// broken header must not ask for gigabytes.
constexpr uint32_t MAX_MOVIE_SIDE = 16384;
constexpr uint64_t MAX_MOVIE_PIXELS = uint64_t(4096) * 4096;

std::atomic<MovieClockFn> g_MovieClock{nullptr};
thread_local std::string g_MovieError;

void SetMovieError(std::string text)
{
    g_MovieError = std::move(text);
}

std::string WithLibraryText(const char* what, int code)
{
    return std::string(what) + " (" + MovieLibraryErrorText(code) + ")";
}

// The JPEG pixel formats are the plain ones with full-range values; the
// scaler wants the plain format and the range said apart.
AVPixelFormat PlainPixelFormat(AVPixelFormat format, bool& fullRange)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
        fullRange = true;
        return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P:
        fullRange = true;
        return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P:
        fullRange = true;
        return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P:
        fullRange = true;
        return AV_PIX_FMT_YUV440P;
    default:
        return format;
    }
}

int OpenInput(const std::string& path, AVFormatContext*& format)
{
    format = nullptr;
    return avformat_open_input(&format, path.c_str(), nullptr, nullptr);
}

// Frames in the file: its video packets, counted on a second reading of the
// file so that the playing one stays at its start. Matroska stores no frame
// count, and a clip cut short counts only what it still holds.
uint32_t CountFrames(const std::string& path, int videoIndex)
{
    AVFormatContext* format = nullptr;
    if (OpenInput(path, format) < 0) {
        return 0;
    }
    AVPacket* packet = av_packet_alloc();
    uint32_t frames = 0;
    while (packet != nullptr && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            ++frames;
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    return frames;
}

enum class EFrameResult
{
    GOT,      // a frame is in the decoder's frame
    BROKEN,   // a packet was refused: one frame lost
    ENDED,    // no more frames
};
} // namespace

struct CMovie::SState
{
    std::string path;
    AVFormatContext* format = nullptr;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    std::unique_ptr<CMovieSoundTrack> sound;
    bool soundOn = true;

    uint32_t width = 0;
    uint32_t height = 0;
    // Pixels a picture row: whole 64-byte blocks, as the scaler writes
    // rows in such blocks and may run past an unpadded row's end.
    uint32_t stride = 0;
    uint32_t frameCount = 0;
    AVRational frameRate{30, 1};
    // Read by ShouldSkip, which the drawing thread's frame copy may call.
    std::atomic<uint32_t> current{1};
    std::atomic<uint32_t> startMs{0};
    uint32_t decoded = 0;           // frames taken from the decoder since the start
    bool inputEnded = false;        // the decoder was told the file has ended

    mutable std::mutex pictureLock;  // guards picture and hasPicture
    std::vector<uint32_t> picture;   // B, G, R, A bytes; height rows of stride pixels
    bool hasPicture = false;
    std::vector<uint32_t> nextPicture;  // converted outside the lock, then swapped in

    ~SState()
    {
        sound.reset();
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&decoder);
        avformat_close_input(&format);
    }

    // Milliseconds after the start at which frame (1-based) is due.
    uint64_t FrameTimeMs(uint32_t frameNumber) const
    {
        return uint64_t(frameNumber - 1) * 1000u * uint64_t(frameRate.den) / uint64_t(frameRate.num);
    }

    uint32_t ElapsedMs() const
    {
        // Unsigned difference: right across the 32-bit clock's wrap.
        return GetMovieClock() - startMs.load();
    }

    EFrameResult ReceiveFrame(int& failure)
    {
        for (;;) {
            int result = avcodec_receive_frame(decoder, frame);
            if (result == 0) {
                return EFrameResult::GOT;
            }
            if (result == AVERROR_EOF) {
                return EFrameResult::ENDED;
            }
            if (result != AVERROR(EAGAIN)) {
                failure = result;
                return EFrameResult::BROKEN;
            }
            if (inputEnded) {
                return EFrameResult::ENDED;
            }
            result = av_read_frame(format, packet);
            if (result < 0) {
                // The end, or a file cut short: let the decoder give what it holds.
                inputEnded = true;
                avcodec_send_packet(decoder, nullptr);
                continue;
            }
            if (packet->stream_index == audioIndex && sound != nullptr && soundOn) {
                sound->Feed(packet);
            }
            if (packet->stream_index == videoIndex) {
                result = avcodec_send_packet(decoder, packet);
                av_packet_unref(packet);
                if (result < 0 && result != AVERROR(EAGAIN)) {
                    failure = result;
                    return EFrameResult::BROKEN;
                }
                continue;
            }
            av_packet_unref(packet);
        }
    }

    bool ConvertFrame()
    {
        if (frame->width <= 0 || frame->height <= 0) {
            SetMovieError("the decoder gave an empty frame");
            return false;
        }
        bool fullRange = frame->color_range == AVCOL_RANGE_JPEG;
        const AVPixelFormat source = PlainPixelFormat(AVPixelFormat(frame->format), fullRange);
        // A frame whose size differs from the file's header is scaled to the
        // header's: the tiles were made for that size.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, source, int(width), int(height),
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) {
            SetMovieError("the frame's pixel format cannot be converted");
            return false;
        }
        const int* coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
        sws_setColorspaceDetails(scaler, coefficients, fullRange ? 1 : 0, coefficients, 1, 0, 1 << 16, 1 << 16);
        // One spare row for the scaler's last block. The size comes from the
        // file: a picture too big for the memory left is a failure, not a throw.
        try {
            nextPicture.resize(size_t(stride) * (height + 1));
        } catch (const std::bad_alloc&) {
            SetMovieError("out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
            return false;
        }
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(nextPicture.data()), nullptr, nullptr, nullptr};
        const int strides[4] = {int(stride * 4), 0, 0, 0};
        const int rows = sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
        if (rows <= 0) {
            SetMovieError("the frame could not be converted to 32-bit pixels");
            return false;
        }
        std::lock_guard<std::mutex> hold(pictureLock);
        picture.swap(nextPicture);
        hasPicture = true;
        return true;
    }

    bool Rewind()
    {
        int result = av_seek_frame(format, videoIndex, 0, AVSEEK_FLAG_BACKWARD);
        if (result < 0) {
            // Not seekable this way: read the file again from its start.
            AVFormatContext* reopened = nullptr;
            result = OpenInput(path, reopened);
            if (result < 0) {
                SetMovieError(WithLibraryText("the movie cannot go back to its start", result));
                return false;
            }
            avformat_close_input(&format);
            format = reopened;
        }
        avcodec_flush_buffers(decoder);
        if (sound != nullptr) {
            sound->Reset();
        }
        decoded = 0;
        inputEnded = false;
        return true;
    }
};

void SetMovieClock(MovieClockFn clock)
{
    g_MovieClock.store(clock);
}

uint32_t GetMovieClock()
{
    const MovieClockFn clock = g_MovieClock.load();
    return clock != nullptr ? clock() : GetTickCount();
}

CMovie::CMovie(std::unique_ptr<SState> state) : m_State(std::move(state))
{
}

CMovie::~CMovie() = default;

std::unique_ptr<CMovie> CMovie::Open(const std::string& path, uint32_t frameRate, CMovieSoundOutput* sound)
{
    SetMovieError("");
    QuietMovieLibraryLog();
    auto state = std::make_unique<SState>();
    state->path = path;
    int result = OpenInput(path, state->format);
    if (result < 0) {
        SetMovieError(WithLibraryText("the file cannot be opened as a movie", result));
        return nullptr;
    }
    // The container's header is taken as it is, without probing frames:
    // a header that states no size is refused, not guessed from a frame.
    const AVCodec* codec = nullptr;
    result = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (result == AVERROR_STREAM_NOT_FOUND) {
        SetMovieError("the file has no video stream");
        return nullptr;
    }
    if (result < 0 || codec == nullptr) {
        AVStream* stream = result >= 0 ? state->format->streams[result] : nullptr;
        SetMovieError(std::string("no decoder for the video stream's codec ") +
                      (stream != nullptr ? avcodec_get_name(stream->codecpar->codec_id) : "(unknown)"));
        return nullptr;
    }
    state->videoIndex = result;
    AVStream* stream = state->format->streams[result];
    const int width = stream->codecpar->width;
    const int height = stream->codecpar->height;
    if (width <= 0 || height <= 0 || uint32_t(width) > MAX_MOVIE_SIDE || uint32_t(height) > MAX_MOVIE_SIDE ||
        uint64_t(width) * uint64_t(height) > MAX_MOVIE_PIXELS) {
        SetMovieError("the video size " + std::to_string(width) + "x" + std::to_string(height) +
                      " is refused (each side from 1 to 16384, at most 4096 x 4096 pixels in all)");
        return nullptr;
    }
    state->width = uint32_t(width);
    state->height = uint32_t(height);
    state->stride = (uint32_t(width) + 15) & ~15u;

    state->decoder = avcodec_alloc_context3(codec);
    if (state->decoder == nullptr || avcodec_parameters_to_context(state->decoder, stream->codecpar) < 0) {
        SetMovieError("the video decoder cannot be set up");
        return nullptr;
    }
    // One thread: frames come out in the order and at the call they were
    // asked for, and the drawing side finds no decoder threads running.
    state->decoder->thread_count = 1;
    result = avcodec_open2(state->decoder, codec, nullptr);
    if (result < 0) {
        SetMovieError(WithLibraryText("the video decoder refused the stream", result));
        return nullptr;
    }

    if (frameRate != 0) {
        state->frameRate = AVRational{int(std::min<uint32_t>(frameRate, 1000)), 1};
    } else if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0) {
        state->frameRate = stream->avg_frame_rate;
    } else if (stream->r_frame_rate.num > 0 && stream->r_frame_rate.den > 0) {
        state->frameRate = stream->r_frame_rate;
    }

    state->frameCount = CountFrames(path, state->videoIndex);
    if (state->frameCount == 0) {
        SetMovieError("the video stream holds no frame");
        return nullptr;
    }
    state->packet = av_packet_alloc();
    state->frame = av_frame_alloc();
    if (state->packet == nullptr || state->frame == nullptr) {
        SetMovieError("out of memory for the decoder's packets");
        return nullptr;
    }
    if (sound != nullptr) {
        const int audio = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, state->videoIndex, nullptr, 0);
        if (audio >= 0) {
            // A sound track that cannot be decoded leaves the movie silent.
            state->sound = CMovieSoundTrack::Open(sound, state->format->streams[audio]->codecpar);
            state->audioIndex = state->sound != nullptr ? audio : -1;
        }
    }

    state->startMs = GetMovieClock();
    std::unique_ptr<CMovie> movie(new CMovie(std::move(state)));
    // The first frame proves the stream decodes; the caller's first Decode
    // then finds it ready.
    if (!movie->Decode()) {
        SetMovieError("no frame could be decoded: " + std::string(GetMovieError()));
        return nullptr;
    }
    return movie;
}

uint32_t CMovie::GetWidth() const
{
    return m_State->width;
}

uint32_t CMovie::GetHeight() const
{
    return m_State->height;
}

uint32_t CMovie::GetFrameCount() const
{
    return m_State->frameCount;
}

uint32_t CMovie::GetCurrentFrame() const
{
    return m_State->current.load();
}

bool CMovie::Wait() const
{
    return m_State->ElapsedMs() < m_State->FrameTimeMs(m_State->current.load());
}

bool CMovie::Decode()
{
    SState& s = *m_State;
    const uint32_t target = s.current.load();
    if (s.decoded >= target) {
        return s.hasPicture;
    }
    // Frames between the last decoded and the current one are decoded and
    // not converted: later frames are coded from them.
    while (s.decoded < target) {
        int failure = 0;
        const EFrameResult result = s.ReceiveFrame(failure);
        if (result == EFrameResult::ENDED) {
            SetMovieError("frame " + std::to_string(target) + ": the video stream ended after frame " +
                          std::to_string(s.decoded));
            return false;
        }
        ++s.decoded;
        if (result == EFrameResult::BROKEN) {
            if (s.decoded == target) {
                SetMovieError(WithLibraryText(("frame " + std::to_string(target) + " cannot be decoded").c_str(),
                                              failure));
                return false;
            }
            continue;
        }
        const bool converted = s.decoded == target ? s.ConvertFrame() : true;
        av_frame_unref(s.frame);
        if (s.decoded == target) {
            return converted;
        }
    }
    return false;
}

bool CMovie::ShouldSkip() const
{
    const SState& s = *m_State;
    const uint32_t current = s.current.load();
    // At the last frame there is nothing to skip to: it is shown however late.
    return current < s.frameCount && s.ElapsedMs() >= s.FrameTimeMs(current + 1);
}

void CMovie::Next()
{
    SState& s = *m_State;
    const uint32_t current = s.current.load();
    if (current < s.frameCount) {
        s.current.store(current + 1);
    }
}

void CMovie::GoToFirstFrame()
{
    SState& s = *m_State;
    s.Rewind();
    s.current.store(1);
    s.startMs.store(GetMovieClock());
}

bool CMovie::CopyRect(void* destination, uint32_t pitch, uint32_t destinationHeight, uint32_t destinationX,
                      uint32_t destinationY, uint32_t sourceX, uint32_t sourceY, uint32_t width, uint32_t height,
                      EMovieCopyFormat format) const
{
    const SState& s = *m_State;
    const uint32_t destinationWidth = pitch / 4;
    if (destination == nullptr || sourceX >= s.width || sourceY >= s.height || destinationX >= destinationWidth ||
        destinationY >= destinationHeight) {
        return false;
    }
    const uint32_t copyWidth = std::min({width, s.width - sourceX, destinationWidth - destinationX});
    const uint32_t copyHeight = std::min({height, s.height - sourceY, destinationHeight - destinationY});
    if (copyWidth == 0 || copyHeight == 0) {
        return false;
    }
    std::lock_guard<std::mutex> hold(s.pictureLock);
    if (!s.hasPicture) {
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(destination);
    for (uint32_t row = 0; row < copyHeight; ++row) {
        const uint32_t* from = s.picture.data() + size_t(sourceY + row) * s.stride + sourceX;
        auto* to = reinterpret_cast<uint32_t*>(bytes + size_t(destinationY + row) * pitch + size_t(destinationX) * 4);
        if (format == EMovieCopyFormat::BGRA32) {
            std::memcpy(to, from, size_t(copyWidth) * 4);
        } else {
            for (uint32_t x = 0; x < copyWidth; ++x) {
                to[x] = from[x] | 0xFF000000u;
            }
        }
    }
    return true;
}

void CMovie::SetSoundOn(bool on)
{
    m_State->soundOn = on;
    if (m_State->sound != nullptr) {
        m_State->sound->SetOn(on);
    }
}

void CMovie::SetVolume(int32_t volume)
{
    if (m_State->sound != nullptr) {
        m_State->sound->SetVolume(volume);
    }
}

const char* GetMovieError()
{
    return g_MovieError.c_str();
}
} // namespace platform
