/*
 * Turns a clip description into a Matroska file. WriteMovieClip checks the description, opens the
 * encoder, adds the streams and writes the header; then its loop writes, for each frame, a slice
 * of the tone and a picture. The picture is painted into 32-bit pixels, copied or converted into
 * the encoder's frame and coded, and its packets go to the container. One SClipWrite carries the
 * library objects through these steps, and sound and picture take turns with its single packet.
 * The test card is drawn and read with the same CodeCell positions, so both need the same size.
 */
#include "platform/video/MovieClipWriter.h"

#include "platform/video/MovieLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace platform
{
namespace
{
constexpr uint32_t MAX_CLIP_SIDE = 16384;
constexpr uint32_t CODE_CELLS = 8;

// 3 x 5 digit shapes, a row of three bits each, top row first.
const uint8_t DIGIT_ROWS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// 75 % colour bars as R, G, B.
const uint8_t BAR_COLOURS[7][3] = {
    {191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0}, {191, 0, 191}, {191, 0, 0}, {0, 0, 191},
};

uint32_t Bgra(uint32_t r, uint32_t g, uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The right and bottom edges are exclusive and cut to the picture. A left or top edge outside it
// makes the loops run zero times, so callers may pass boxes that stick out.
void FillRect(uint32_t* pixels, uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t right,
              uint32_t bottom, uint32_t colour)
{
    right = std::min(right, width);
    bottom = std::min(bottom, height);
    for (uint32_t y = top; y < bottom; ++y) {
        for (uint32_t x = left; x < right; ++x) {
            pixels[size_t(y) * width + x] = colour;
        }
    }
}

// Edges of coloured areas lie on a 16-pixel grid and edges between greys
// on an 8-pixel one, so that every block the coders split a picture into
// is flat: the card then codes to little more than one value a block.
uint32_t Grid(uint32_t width, uint32_t height)
{
    // Small pictures use a grid of 1, which leaves edges where they fall; at 32 pixels wide a code
    // cell is 4 pixels, and a 16-pixel grid would round many edges onto each other.
    return (width >= 64 && height >= 64) ? 16 : 1;
}

uint32_t Snap(uint32_t value, uint32_t grid)
{
    // Rounds down to a multiple of grid, so Snap(45, 16) is 32. The lower limit of 1 is needed
    // because CodeCell passes grid / 2, which is 0 for a grid of 1.
    return value / std::max(1u, grid) * std::max(1u, grid);
}

uint32_t CodeBandTop(uint32_t width, uint32_t height)
{
    return Snap(height * 3 / 4, Grid(width, height));
}

struct SCell
{
    uint32_t left, top, right, bottom;
};

// Cell i shows bit 7 - i of the frame number, the highest bit on the left.
SCell CodeCell(uint32_t index, uint32_t width, uint32_t height)
{
    const uint32_t grid = Grid(width, height);
    const uint32_t bandTop = CodeBandTop(width, height);
    // At 320 x 240 the band starts at 176 and cell 1 spans 40 to 80, snapped to 32 to 80. Its
    // right edge is computed just as the left edge of cell 2, so neighbours meet without gap or
    // overlap.
    const uint32_t left = Snap(index * width / CODE_CELLS, grid);
    const uint32_t right = Snap((index + 1) * width / CODE_CELLS, grid);
    // About a quarter of the cell is trimmed from each side, in 8-pixel steps on the 16-pixel
    // grid. Cell 1 above is 48 wide, so 12 becomes 8 and it is painted from 40 to 72; vertically
    // 64 / 4 stays 16, giving 192 to 224.
    const uint32_t insetX = Snap((right - left) / 4, grid / 2);
    const uint32_t insetY = Snap((height - bandTop) / 4, grid / 2);
    return SCell{left + insetX, bandTop + insetY, right - insetX, height - insetY};
}

std::string LibraryText(const char* what, int code)
{
    return std::string(what) + " (" + MovieLibraryErrorText(code) + ")";
}

// Owns what one write makes, so every return path frees it.
struct SClipWrite
{
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    // The free calls accept null, so this works however far the write got. The file handle hangs
    // on the format context and has to be closed before that context is freed.
    ~SClipWrite()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format != nullptr) {
            avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Integer colour conversion, so the coded bytes do not depend on the
// machine's vector units. Full-range (JPEG) or studio-range (MPEG) luma and
// chroma, chroma averaged over 2 x 2 pixels.
void ConvertToYuv420(const std::vector<uint32_t>& bgra, uint32_t width, uint32_t height, bool fullRange,
                     AVFrame* frame)
{
    auto channel = [](uint32_t pixel, int shift) { return int32_t((pixel >> shift) & 0xFF); };
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = frame->data[0] + size_t(y) * frame->linesize[0];
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = bgra[size_t(y) * width + x];
            const int32_t r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
            // The full-range weights add up to 256, so white gives 255. The studio weights add up
            // to 220, so white gives 219 + 16 = 235 and black 16. The 128 rounds before the shift.
            row[x] = fullRange ? uint8_t((77 * r + 150 * g + 29 * b + 128) >> 8)
                               : uint8_t(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
        }
    }
    for (uint32_t cy = 0; cy < (height + 1) / 2; ++cy) {
        uint8_t* rowU = frame->data[1] + size_t(cy) * frame->linesize[1];
        uint8_t* rowV = frame->data[2] + size_t(cy) * frame->linesize[2];
        for (uint32_t cx = 0; cx < (width + 1) / 2; ++cx) {
            int32_t r = 0, g = 0, b = 0;
            for (uint32_t dy = 0; dy < 2; ++dy) {
                for (uint32_t dx = 0; dx < 2; ++dx) {
                    const uint32_t x = std::min(cx * 2 + dx, width - 1);
                    const uint32_t y = std::min(cy * 2 + dy, height - 1);
                    const uint32_t p = bgra[size_t(y) * width + x];
                    r += channel(p, 16);
                    g += channel(p, 8);
                    b += channel(p, 0);
                }
            }
            r = (r + 2) / 4;
            g = (g + 2) / 4;
            b = (b + 2) / 4;
            // The three weights of each line sum to zero, so a grey pixel gives (0 + 128) >> 8 = 0
            // and lands on the neutral value 128 in both ranges.
            if (fullRange) {
                rowU[cx] = uint8_t(((-43 * r - 85 * g + 128 * b + 128) >> 8) + 128);
                rowV[cx] = uint8_t(((128 * r - 107 * g - 21 * b + 128) >> 8) + 128);
            } else {
                rowU[cx] = uint8_t(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                rowV[cx] = uint8_t(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
            }
        }
    }
}

// FFV1 takes the pixels as they are: 32-bit words A, R, G, B from the high
// byte down, as the painters write them.
void CopyPackedPixels(const std::vector<uint32_t>& bgra, uint32_t width, uint32_t height, AVFrame* frame)
{
    for (uint32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(frame->data[0] + size_t(y) * frame->linesize[0]);
        std::copy_n(bgra.data() + size_t(y) * width, width, row);
    }
}

AVCodecID EncoderId(EMovieClipCodec codec)
{
    switch (codec) {
    case EMovieClipCodec::MJPEG:
        return AV_CODEC_ID_MJPEG;
    case EMovieClipCodec::FFV1:
        return AV_CODEC_ID_FFV1;
    default:
        return AV_CODEC_ID_MPEG4;
    }
}

AVPixelFormat EncoderPixelFormat(EMovieClipCodec codec)
{
    switch (codec) {
    case EMovieClipCodec::MJPEG:
        // The full-range form of YUV 4:2:0. It has to agree with the colour range set in
        // OpenEncoder and with the fullRange argument WriteMovieClip passes for MJPEG, or the
        // levels come out wrong.
        return AV_PIX_FMT_YUVJ420P;
    case EMovieClipCodec::FFV1:
        return AV_PIX_FMT_RGB32;
    default:
        return AV_PIX_FMT_YUV420P;
    }
}

bool OpenEncoder(SClipWrite& write, const SMovieClip& clip, std::string& error)
{
    const bool jpeg = clip.codec == EMovieClipCodec::MJPEG;
    const bool lossless = clip.codec == EMovieClipCodec::FFV1;
    const AVCodec* codec = avcodec_find_encoder(EncoderId(clip.codec));
    if (codec == nullptr) {
        error = "no built-in encoder for the clip's codec";
        return false;
    }
    write.encoder = avcodec_alloc_context3(codec);
    if (write.encoder == nullptr) {
        error = "out of memory for the encoder";
        return false;
    }
    AVCodecContext* encoder = write.encoder;
    encoder->width = int(clip.width);
    encoder->height = int(clip.height);
    encoder->time_base = AVRational{1, int(clip.framesPerSecond)};
    encoder->framerate = AVRational{int(clip.framesPerSecond), 1};
    encoder->pix_fmt = EncoderPixelFormat(clip.codec);
    encoder->color_range = jpeg || lossless ? AVCOL_RANGE_JPEG : AVCOL_RANGE_MPEG;
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    if (!lossless) {
        encoder->flags |= AV_CODEC_FLAG_QSCALE;
        // The quality is given in the library's lambda units, hence the factor. Values out of
        // range are pulled in and not refused: 0 codes as 2 and 40 as 31.
        encoder->global_quality = FF_QP2LAMBDA * int(std::clamp(clip.quantiser, 2u, 31u));
    }
    encoder->thread_count = 1;
    if (clip.codec == EMovieClipCodec::MPEG4) {
        // One key frame: the card changes only in its counter.
        encoder->gop_size = int(clip.frameCount);
        encoder->max_b_frames = 0;
    }
    // Matroska keeps the codec's setup data in the track header and not in the packets. The flag
    // has to be set before avcodec_open2, which produces that data.
    if ((write.format->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    const int result = avcodec_open2(encoder, codec, nullptr);
    if (result < 0) {
        error = LibraryText("the encoder refused the clip's settings", result);
        return false;
    }
    write.frame = av_frame_alloc();
    if (write.frame == nullptr) {
        error = "out of memory for a frame";
        return false;
    }
    write.frame->format = encoder->pix_fmt;
    write.frame->width = encoder->width;
    write.frame->height = encoder->height;
    if (av_frame_get_buffer(write.frame, 0) < 0) {
        error = "out of memory for a frame";
        return false;
    }
    return true;
}

// Sends one frame (null: the end) and writes every packet that comes out.
bool EncodeFrame(SClipWrite& write, AVStream* stream, AVFrame* frame, std::string& error)
{
    int result = avcodec_send_frame(write.encoder, frame);
    if (result < 0) {
        error = LibraryText("the encoder refused a frame", result);
        return false;
    }
    for (;;) {
        result = avcodec_receive_packet(write.encoder, write.packet);
        // Neither code is a failure: the first means the encoder wants another frame before it
        // gives more, the second that it is empty after the closing null frame.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
            return true;
        }
        if (result < 0) {
            error = LibraryText("the encoder failed", result);
            return false;
        }
        // The encoder counts in frames and the stream in the unit the container settled on. With
        // milliseconds at 30 frames a second, frame 1 goes to 33 and frame 2 to 67.
        av_packet_rescale_ts(write.packet, write.encoder->time_base, stream->time_base);
        write.packet->stream_index = stream->index;
        // The call takes over the packet's data and leaves the packet blank, so the next round can
        // fill it again.
        result = av_interleaved_write_frame(write.format, write.packet);
        if (result < 0) {
            error = LibraryText("writing a video packet failed", result);
            return false;
        }
    }
}

bool WriteTone(SClipWrite& write, AVStream* stream, const SMovieClip& clip, uint32_t chunk, std::string& error)
{
    const uint64_t rate = clip.toneSampleRate;
    // Both ends are computed from the start of the clip, so rounding does not add up. At 8000 Hz
    // and 30 frames a second the chunks hold 266, 267 and 267 samples, which is exactly 800 after
    // three frames.
    const uint64_t first = chunk * rate / clip.framesPerSecond;
    const uint64_t last = (chunk + 1) * rate / clip.framesPerSecond;
    const int samples = int(last - first);
    if (av_new_packet(write.packet, samples * 2) < 0) {
        error = "out of memory for a sound packet";
        return false;
    }
    constexpr double TWO_PI = 6.283185307179586;
    for (int i = 0; i < samples; ++i) {
        // The phase follows the sample's place in the whole track, so the wave continues smoothly
        // from one chunk to the next.
        const double phase = TWO_PI * double(clip.toneHz) * double(first + uint64_t(i)) / double(rate);
        const int16_t value = int16_t(std::lround(8192.0 * std::sin(phase)));
        // The track is declared little-endian, so the low byte goes first whatever the machine's
        // own order. The cast to unsigned makes the shift work on the bit pattern of negative
        // samples: -2 is stored as FE FF.
        write.packet->data[2 * i] = uint8_t(uint16_t(value) & 0xFF);
        write.packet->data[2 * i + 1] = uint8_t(uint16_t(value) >> 8);
    }
    write.packet->pts = int64_t(first);
    write.packet->dts = int64_t(first);
    write.packet->duration = samples;
    write.packet->stream_index = stream->index;
    av_packet_rescale_ts(write.packet, AVRational{1, int(rate)}, stream->time_base);
    const int result = av_interleaved_write_frame(write.format, write.packet);
    if (result < 0) {
        error = LibraryText("writing a sound packet failed", result);
        return false;
    }
    return true;
}

bool CheckClip(const SMovieClip& clip, std::string& error)
{
    if (clip.hasVideo && (clip.width < 2 || clip.height < 2 || clip.width > MAX_CLIP_SIDE ||
                          clip.height > MAX_CLIP_SIDE || clip.width % 2 != 0 || clip.height % 2 != 0)) {
        error = "frame size " + std::to_string(clip.width) + "x" + std::to_string(clip.height) +
                " refused (even sides from 2 to 16384)";
        return false;
    }
    // The rate divides in WriteTone, so it must not be 0. The frame count also sets the length of
    // a clip that has sound alone: 60 frames at 30 a second make 2 seconds.
    if (clip.frameCount == 0 || clip.framesPerSecond == 0 || clip.framesPerSecond > 240) {
        error = "a clip needs frames and a frame rate from 1 to 240";
        return false;
    }
    if (!clip.hasVideo && clip.toneHz == 0) {
        error = "a clip needs a picture or a sound track";
        return false;
    }
    if (clip.toneHz != 0 && (clip.toneSampleRate < 8000 || clip.toneSampleRate > 96000)) {
        error = "tone sample rate " + std::to_string(clip.toneSampleRate) + " refused (8000 to 96000)";
        return false;
    }
    return true;
}
} // namespace

bool WriteMovieClip(const std::string& path, const SMovieClip& clip, std::string& error)
{
    if (!CheckClip(clip, error)) {
        return false;
    }
    QuietMovieLibraryLog();
    SClipWrite write;
    int result = avformat_alloc_output_context2(&write.format, nullptr, "matroska", path.c_str());
    if (result < 0 || write.format == nullptr) {
        error = LibraryText("no Matroska writer", result);
        return false;
    }
    // No date, writing-application text or random track and segment ids.
    write.format->flags |= AVFMT_FLAG_BITEXACT;
    write.packet = av_packet_alloc();
    if (write.packet == nullptr) {
        error = "out of memory for a packet";
        return false;
    }

    AVStream* video = nullptr;
    if (clip.hasVideo) {
        if (!OpenEncoder(write, clip, error)) {
            return false;
        }
        video = avformat_new_stream(write.format, nullptr);
        if (video == nullptr || avcodec_parameters_from_context(video->codecpar, write.encoder) < 0) {
            error = "no video stream could be added";
            return false;
        }
        video->time_base = write.encoder->time_base;
        video->avg_frame_rate = write.encoder->framerate;
        // Only the container's copy changes and the encoder keeps the real size. It must follow
        // the parameter copy above, which would overwrite it, and precede the header.
        if (clip.claimSize) {
            video->codecpar->width = int(clip.claimedWidth);
            video->codecpar->height = int(clip.claimedHeight);
        }
    }
    AVStream* sound = nullptr;
    if (clip.toneHz != 0) {
        sound = avformat_new_stream(write.format, nullptr);
        if (sound == nullptr) {
            error = "no sound stream could be added";
            return false;
        }
        AVCodecParameters* par = sound->codecpar;
        par->codec_type = AVMEDIA_TYPE_AUDIO;
        par->codec_id = AV_CODEC_ID_PCM_S16LE;
        par->format = AV_SAMPLE_FMT_S16;
        par->sample_rate = int(clip.toneSampleRate);
        av_channel_layout_default(&par->ch_layout, 1);
        par->bits_per_coded_sample = 16;
        par->block_align = 2;
        sound->time_base = AVRational{1, int(clip.toneSampleRate)};
    }

    // The file is opened after the encoder and streams are ready, so refused encoder settings
    // leave an existing file at this path untouched.
    result = avio_open(&write.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (result < 0) {
        error = LibraryText("the file cannot be made", result);
        return false;
    }
    result = avformat_write_header(write.format, nullptr);
    if (result < 0) {
        error = LibraryText("the Matroska writer refused the streams", result);
        return false;
    }
    std::vector<uint32_t> card(clip.hasVideo ? size_t(clip.width) * clip.height : 0);
    for (uint32_t i = 0; i < clip.frameCount; ++i) {
        if (sound != nullptr && !WriteTone(write, sound, clip, i, error)) {
            return false;
        }
        if (video == nullptr) {
            continue;
        }
        // The encoder may still hold a reference to the last picture. In that case the frame gets
        // a buffer of its own here, so painting over it cannot change what is being coded.
        if (av_frame_make_writable(write.frame) < 0) {
            error = "out of memory for a frame";
            return false;
        }
        if (clip.painter) {
            clip.painter(i + 1, clip.width, clip.height, card.data());
        } else {
            DrawMovieTestCard(i + 1, clip.width, clip.height, card.data());
        }
        if (clip.codec == EMovieClipCodec::FFV1) {
            CopyPackedPixels(card, clip.width, clip.height, write.frame);
        } else {
            ConvertToYuv420(card, clip.width, clip.height, clip.codec == EMovieClipCodec::MJPEG, write.frame);
        }
        write.frame->pts = i;
        write.frame->quality = write.encoder->global_quality;
        if (!EncodeFrame(write, video, write.frame, error)) {
            return false;
        }
    }
    if (video != nullptr && !EncodeFrame(write, video, nullptr, error)) {
        return false;
    }
    result = av_write_trailer(write.format);
    if (result < 0) {
        error = LibraryText("finishing the file failed", result);
        return false;
    }
    return true;
}

void DrawMovieTestCard(uint32_t frame, uint32_t width, uint32_t height, uint32_t* pixels)
{
    const uint32_t grid = Grid(width, height);
    const uint32_t bandTop = CodeBandTop(width, height);
    for (uint32_t bar = 0; bar < 7; ++bar) {
        const uint8_t* c = BAR_COLOURS[bar];
        // The last bar ends at the picture's edge, since snapping could leave a strip unpainted: a
        // width of 330 would round down to 320.
        const uint32_t right = bar == 6 ? width : Snap((bar + 1) * width / 7, grid);
        FillRect(pixels, width, height, Snap(bar * width / 7, grid), 0, right, bandTop, Bgra(c[0], c[1], c[2]));
    }
    FillRect(pixels, width, height, 0, bandTop, width, height, Bgra(0, 0, 0));
    for (uint32_t i = 0; i < CODE_CELLS; ++i) {
        const SCell cell = CodeCell(i, width, height);
        // Only the low eight bits are shown: frame 5 lights cells 5 and 7, and so does frame 261.
        const bool set = ((frame >> (CODE_CELLS - 1 - i)) & 1) != 0;
        FillRect(pixels, width, height, cell.left, cell.top, cell.right, cell.bottom,
                 set ? Bgra(255, 255, 255) : Bgra(48, 48, 48));
    }

    // The counter: white digits in a black box centred over the bars, each
    // digit 3 x 5 blocks of about a fifteenth of the height.
    const std::string digits = std::to_string(frame);
    const uint32_t block = std::max(1u, Snap(height / 15, grid));
    // Each digit takes three blocks and a gap, with one more gap at the left. Two digits at 320 x
    // 240 have 16-pixel blocks, so the box is 9 * 16 = 144 wide and 112 high, its left edge at 80
    // and its top at 32.
    const uint32_t boxWidth = (uint32_t(digits.size()) * 4 + 1) * block;
    const uint32_t boxHeight = 7 * block;
    const uint32_t boxLeft = width > boxWidth ? Snap((width - boxWidth) / 2, grid) : 0;
    const uint32_t boxTop = bandTop > boxHeight ? Snap((bandTop - boxHeight) / 2, grid) : 0;
    FillRect(pixels, width, height, boxLeft, boxTop, boxLeft + boxWidth, boxTop + boxHeight, Bgra(0, 0, 0));
    for (size_t d = 0; d < digits.size(); ++d) {
        const uint8_t* rows = DIGIT_ROWS[digits[d] - '0'];
        const uint32_t digitLeft = boxLeft + (uint32_t(d) * 4 + 1) * block;
        for (uint32_t row = 0; row < 5; ++row) {
            for (uint32_t column = 0; column < 3; ++column) {
                if (((rows[row] >> (2 - column)) & 1) == 0) {
                    continue;
                }
                const uint32_t x = digitLeft + column * block;
                const uint32_t y = boxTop + (row + 1) * block;
                FillRect(pixels, width, height, x, y, x + block, y + block, Bgra(255, 255, 255));
            }
        }
    }
}

uint32_t ReadMovieFrameCode(const uint32_t* pixels, uint32_t width, uint32_t height)
{
    uint32_t code = 0;
    for (uint32_t i = 0; i < CODE_CELLS; ++i) {
        const SCell cell = CodeCell(i, width, height);
        const uint32_t p = pixels[size_t((cell.top + cell.bottom) / 2) * width + (cell.left + cell.right) / 2];
        // A mean of the three channels is enough, as the cells are grey: drawn at 255 or 48, they
        // lie well to either side of 150 even after lossy coding shifts them a little.
        const uint32_t luma = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        // The first cell read ends up as bit 7. Frame 300 therefore reads as 44, and a caller has
        // to count the rounds of 256 itself.
        code = (code << 1) | (luma > 150 ? 1u : 0u);
    }
    return code;
}
} // namespace platform
