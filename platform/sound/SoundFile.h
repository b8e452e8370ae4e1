#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// WAV and MP3 files decoded to and encoded from 16-bit frames, for the sound
// library and for the developer programs that write or measure sound.
// Every function answers 1 on success and 0 with a reason in *error
// (when given); nothing half-read is handed out.
namespace platform
{
// Interleaved 16-bit frames: frames() = samples.size() / channels.
struct SSoundData
{
    int32_t rate = 0;
    int32_t channels = 0;
    std::vector<int16_t> samples;

    size_t GetFrameCount() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

enum class ESoundFileType
{
    Wav, // 16-bit PCM
    Mp3, // MPEG layer III
};

// A whole file image decoded by the decoder its extension names (".wav" or
// ".mp3", any letter case). Refuses an image of another kind, a truncated
// wave file, and one that holds no sound.
int32_t DecodeSoundImage(const void* image, size_t size, const char* decoderName, SSoundData& sound,
                         std::string* error);

// Any file the decoder reads, whole.
int32_t ReadSoundFile(const char* path, SSoundData& sound, std::string* error);

int32_t WriteSoundFile(const char* path, ESoundFileType type, const SSoundData& sound, std::string* error);

// A file decoded piece by piece while it plays.
class CSoundFileReader
{
public:
    // Null with *error set when the file cannot be opened, does not decode,
    // or holds no sound.
    static std::unique_ptr<CSoundFileReader> Open(const char* path, std::string* error);
    ~CSoundFileReader();
    CSoundFileReader(const CSoundFileReader&) = delete;
    CSoundFileReader& operator=(const CSoundFileReader&) = delete;

    int32_t GetRate() const { return m_Rate; }
    int32_t GetChannels() const { return m_Channels; }
    // Up to frameCount frames into frames (channels values each); 0 at the end.
    size_t Read(int16_t* frames, size_t frameCount);
    // 1 when the next Read starts at frame.
    int32_t Seek(int64_t frame);

private:
    struct SHandle;
    explicit CSoundFileReader(std::unique_ptr<SHandle> handle, int32_t rate, int32_t channels);

    std::unique_ptr<SHandle> m_Handle;
    int32_t m_Rate;
    int32_t m_Channels;
};
} // namespace platform
