#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A 16-bit PCM WAV file written a block of interleaved frames at a time, for
// the game's mix when it renders into memory. The header's sizes are only
// right once the file is closed; a run cut short leaves a file whose header
// says it is empty.
//
// Threads: one thread at a time.
class CWaveMixWriter
{
public:
    CWaveMixWriter() = default;
    // Closes the file.
    ~CWaveMixWriter();
    CWaveMixWriter(const CWaveMixWriter&) = delete;
    CWaveMixWriter& operator=(const CWaveMixWriter&) = delete;

    // 1 when the file was made (a file open before is closed first); 0 with
    // an "ERROR: " line when it cannot be, or for a rate or channel count
    // below 1.
    int Open(const std::string& path, int32_t rate, int32_t channels);
    // frameCount frames of the channel count given to Open. Nothing while
    // closed.
    void Write(const int16_t* samples, size_t frameCount);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    uint64_t GetFrameCount() const { return m_Frames; }

private:
    void WriteHeader();

    std::FILE* m_File = nullptr;
    int32_t m_Rate = 0;
    int32_t m_Channels = 0;
    uint64_t m_Frames = 0;
};
