/*
 * Decodes and encodes 16-bit sound through libsndfile, from memory, from a path in one go, or from
 * a path piece by piece. The in-memory route checks the image first, then lends it to libsndfile
 * through callbacks that share one cursor. Both whole-sound routes end in the same read loop,
 * which fills the caller's data only once everything has decoded. The piecewise reader owns its
 * open file for as long as it lives and proves at opening that the sound decodes. Errors travel as
 * text through an optional string.
 */
#include "platform/sound/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace platform
{
namespace
{
// Frames decoded at a time when a whole file is read.
constexpr sf_count_t SOUND_READ_FRAMES = 16384;

void SetSoundFileError(std::string* error, const std::string& text)
{
    if (error != nullptr) {
        *error = text;
    }
}

// A file image in memory seen by libsndfile as a read-only file.
struct SSoundImageFile
{
    const unsigned char* data = nullptr;
    sf_count_t size = 0;
    sf_count_t position = 0;
};

// The five callbacks below receive the SSoundImageFile given to sf_open_virtual as user; the bytes
// stay the caller's and are neither copied nor freed.
sf_count_t SoundImageLength(void* user)
{
    return static_cast<SSoundImageFile*>(user)->size;
}

sf_count_t SoundImageSeek(sf_count_t offset, int whence, void* user)
{
    SSoundImageFile* file = static_cast<SSoundImageFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) {
        base = file->position;
    } else if (whence == SEEK_END) {
        base = file->size;
    }
    const sf_count_t target = base + offset;
    // The end itself is a valid target, where reads then yield 0 bytes. A refused seek leaves the
    // cursor alone: with size 100 and position 90, SEEK_CUR by 20 gives 110, so the answer is -1
    // and position stays 90.
    if (target < 0 || target > file->size) {
        return -1;
    }
    file->position = target;
    return target;
}

sf_count_t SoundImageRead(void* destination, sf_count_t count, void* user)
{
    SSoundImageFile* file = static_cast<SSoundImageFile*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, file->size - file->position);
    // A request past the end is shortened: with 10 bytes left, asking for 16 copies 10 and answers
    // 10.
    const sf_count_t taken = std::min(count, available);
    if (taken > 0) {
        std::memcpy(destination, file->data + file->position, size_t(taken));
        file->position += taken;
    }
    return taken;
}

// Fills the write slot of the callback table; the image is opened with SFM_READ, and nothing is
// ever stored.
sf_count_t SoundImageWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t SoundImageTell(void* user)
{
    return static_cast<SSoundImageFile*>(user)->position;
}

// Assembles the value byte by byte, so neither host byte order nor alignment matters: hex bytes 10
// 01 00 00 give 272.
uint32_t ReadWaveLittle32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// libsndfile plays what there is of a wave file cut short; a file that is
// missing part of its sound is refused here instead, so that a damaged file
// is reported rather than heard clipped.
bool CheckWaveImage(const unsigned char* bytes, size_t size, std::string* error)
{
    if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        SetSoundFileError(error, "not a wave file");
        return false;
    }
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte size. The
    // loop condition guarantees those 8 bytes are present, which also keeps the subtraction for
    // remaining from wrapping.
    size_t offset = 12;
    while (offset + 8 <= size) {
        const uint32_t chunkSize = ReadWaveLittle32(bytes + offset + 4);
        const size_t remaining = size - offset - 8;
        if (std::memcmp(bytes + offset, "data", 4) == 0) {
            if (chunkSize > remaining) {
                SetSoundFileError(error, "truncated wave file: the data chunk declares " + std::to_string(chunkSize) +
                                    " bytes and " + std::to_string(remaining) + " are present");
                return false;
            }
            // The first data chunk settles the matter; whatever follows it is not examined.
            return true;
        }
        // A chunk that runs past the end leaves no room for a data chunk after it.
        if (chunkSize > remaining) {
            break;
        }
        // RIFF pads chunks of odd size to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
        // If the pad byte is missing at the end, offset passes size by one and the loop stops.
        offset += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    SetSoundFileError(error, "truncated wave file: no data chunk");
    return false;
}

int32_t ReadWholeSound(SNDFILE* file, const SF_INFO& info, SSoundData& sound, std::string* error)
{
    // Decoding goes into a local, so the caller's sound keeps its old content on every failure.
    SSoundData decoded;
    decoded.rate = info.samplerate;
    decoded.channels = info.channels;
    if (decoded.rate <= 0 || decoded.channels <= 0) {
        SetSoundFileError(error, "the file names no rate or channels");
        return 0;
    }
    std::vector<int16_t> piece(size_t(SOUND_READ_FRAMES) * size_t(decoded.channels));
    for (;;) {
        const sf_count_t frames = sf_readf_short(file, piece.data(), SOUND_READ_FRAMES);
        if (frames <= 0) {
            break;
        }
        // Frames are counted per channel set, samples singly: 100 stereo frames append 200 values.
        decoded.samples.insert(decoded.samples.end(), piece.begin(), piece.begin() + frames * decoded.channels);
    }
    // The loop ends alike at the end of the sound and on a decoding error; only the error state
    // tells them apart.
    if (sf_error(file) != SF_ERR_NO_ERROR) {
        SetSoundFileError(error, std::string("the sound does not decode: ") + sf_strerror(file));
        return 0;
    }
    if (decoded.samples.empty()) {
        SetSoundFileError(error, "the file holds no sound");
        return 0;
    }
    sound = std::move(decoded);
    return 1;
}
} // namespace

int32_t DecodeSoundImage(const void* image, size_t size, const char* decoderName, SSoundData& sound,
                         std::string* error)
{
    if (image == nullptr || size == 0) {
        SetSoundFileError(error, "no file image");
        return 0;
    }
    const char* name = decoderName != nullptr ? decoderName : "";
    const bool wave = strcasecmp(name, ".wav") == 0;
    const bool mp3 = strcasecmp(name, ".mp3") == 0;
    if (!wave && !mp3) {
        SetSoundFileError(error, std::string("no decoder for '") + name + "'");
        return 0;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(image);
    if (wave && !CheckWaveImage(bytes, size, error)) {
        return 0;
    }
    // Lives on the stack and is used by libsndfile through its address, so the file must be closed
    // before this function returns.
    SSoundImageFile memory;
    memory.data = bytes;
    memory.size = sf_count_t(size);
    SF_VIRTUAL_IO io = {SoundImageLength, SoundImageSeek, SoundImageRead, SoundImageWrite, SoundImageTell};
    SF_INFO info = {};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (file == nullptr) {
        SetSoundFileError(error, std::string("the image does not decode: ") + sf_strerror(nullptr));
        return 0;
    }
    // libsndfile picks the format from the content, not from decoderName, so the two are compared
    // here. A wave image named ".mp3" opens without trouble and is refused at this point.
    const int type = info.format & SF_FORMAT_TYPEMASK;
    int32_t result = 0;
    if (wave && type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX) {
        SetSoundFileError(error, "not a wave file");
    } else if (mp3 && type != SF_FORMAT_MPEG) {
        SetSoundFileError(error, "not an MP3 stream");
    } else {
        result = ReadWholeSound(file, info, sound, error);
    }
    sf_close(file);
    return result;
}

int32_t ReadSoundFile(const char* path, SSoundData& sound, std::string* error)
{
    SF_INFO info = {};
    SNDFILE* file = sf_open(path != nullptr ? path : "", SFM_READ, &info);
    if (file == nullptr) {
        SetSoundFileError(error, std::string("cannot read '") + (path != nullptr ? path : "") + "': " + sf_strerror(nullptr));
        return 0;
    }
    // No wave check or type comparison comes first, unlike DecodeSoundImage: any format libsndfile
    // opens is taken.
    const int32_t result = ReadWholeSound(file, info, sound, error);
    sf_close(file);
    return result;
}

int32_t WriteSoundFile(const char* path, ESoundFileType type, const SSoundData& sound, std::string* error)
{
    // Samples must divide into whole frames: 5 values in 2 channels leave 1 over and are refused.
    if (sound.rate <= 0 || sound.channels <= 0 || sound.samples.size() % size_t(sound.channels) != 0) {
        SetSoundFileError(error, "no rate or channels, or a frame cut short");
        return 0;
    }
    SF_INFO info = {};
    info.samplerate = sound.rate;
    info.channels = sound.channels;
    info.format = type == ESoundFileType::Wav ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                              : SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    const std::string name = path != nullptr ? path : "";
    SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        SetSoundFileError(error, "cannot write '" + name + "': " + sf_strerror(nullptr));
        return 0;
    }
    const sf_count_t frames = sf_count_t(sound.GetFrameCount());
    // A sound without frames skips the write and still counts as success if closing succeeds.
    const sf_count_t written = frames > 0 ? sf_writef_short(file, sound.samples.data(), frames) : 0;
    // The text is copied now because the handle is gone after sf_close.
    const std::string failure = written != frames ? sf_strerror(file) : "";
    // Closing writes the header and flushes the encoder: its result counts too.
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        SetSoundFileError(error, "cannot write '" + name + "': " + (failure.empty() ? sf_error_number(closed) : failure));
        return 0;
    }
    return 1;
}

// Closes the file on destruction, so the early returns in Open need no cleanup of their own.
struct CSoundFileReader::SHandle
{
    SNDFILE* file = nullptr;
    ~SHandle()
    {
        if (file != nullptr) {
            sf_close(file);
        }
    }
};

std::unique_ptr<CSoundFileReader> CSoundFileReader::Open(const char* path, std::string* error)
{
    const std::string name = path != nullptr ? path : "";
    auto handle = std::make_unique<SHandle>();
    SF_INFO info = {};
    handle->file = sf_open(name.c_str(), SFM_READ, &info);
    if (handle->file == nullptr) {
        SetSoundFileError(error, "cannot open '" + name + "': " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.samplerate <= 0 || info.channels <= 0) {
        SetSoundFileError(error, "'" + name + "' names no rate or channels");
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<CSoundFileReader> reader(new CSoundFileReader(std::move(handle), info.samplerate, info.channels));
    // A file that opens may still not decode: try its first frames now, so a
    // broken track is refused when it is opened rather than heard as silence.
    std::vector<int16_t> first(size_t(info.channels) * 64);
    // One decoded frame is enough, so sounds shorter than 64 frames pass. Seeking back to 0 makes
    // the caller's first Read start at the beginning.
    if (reader->Read(first.data(), 64) == 0 || reader->Seek(0) == 0) {
        SetSoundFileError(error, "'" + name + "' holds no sound that decodes");
        return nullptr;
    }
    return reader;
}

CSoundFileReader::CSoundFileReader(std::unique_ptr<SHandle> handle, int32_t rate, int32_t channels)
    : m_Handle(std::move(handle)), m_Rate(rate), m_Channels(channels)
{
}

// Defined here because destroying the unique_ptr needs the complete SHandle, which the header only
// declares.
CSoundFileReader::~CSoundFileReader() = default;

size_t CSoundFileReader::Read(int16_t* frames, size_t frameCount)
{
    // frames needs room for frameCount times the channel count. A decoding error also answers 0,
    // just like the end.
    const sf_count_t read = sf_readf_short(m_Handle->file, frames, sf_count_t(frameCount));
    return read > 0 ? size_t(read) : 0;
}

int32_t CSoundFileReader::Seek(int64_t frame)
{
    return sf_seek(m_Handle->file, sf_count_t(frame), SEEK_SET) == sf_count_t(frame) ? 1 : 0;
}
} // namespace platform
