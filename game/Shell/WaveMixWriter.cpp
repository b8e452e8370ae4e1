/*
 * Writes PCM samples to a WAV file as they arrive, with the sizes filled in last. Open puts down a
 * header for zero frames, Write appends samples behind it and adds to m_Frames, and Close goes
 * back to byte 0 and writes the header again from the final count. A null m_File marks the closed
 * state; WriteHeader does not test for it, so it needs an open file positioned at the start.
 */
#include "game/Shell/WaveMixWriter.h"

#include "engine/Core/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// 12 bytes of RIFF and WAVE tags, 24 of the "fmt " chunk and 8 of the "data" chunk's head.
constexpr uint32_t HEADER_BYTES = 44;
constexpr uint32_t BYTES_PER_SAMPLE = 2;
// The RIFF sizes are 32-bit: a longer mix keeps the largest size they hold.
constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFu - HEADER_BYTES;

// Low byte first; bits above the 16th are dropped.
void PutU16(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void PutU32(uint8_t* at, uint32_t value)
{
    PutU16(at, value & 0xFFFFu);
    PutU16(at + 2, value >> 16);
}
} // namespace

CWaveMixWriter::~CWaveMixWriter()
{
    Close();
}

int CWaveMixWriter::Open(const std::string& path, int32_t rate, int32_t channels)
{
    // Runs before m_Frames and the format change, since the earlier file's final header is made
    // from them. The earlier file is closed even when the new request is refused.
    Close();
    if (rate < 1 || channels < 1) {
        DebugMessage("ERROR: CWaveMixWriter: no mix file for rate %d and %d channels", int(rate), int(channels));
        return 0;
    }
    m_File = std::fopen(path.c_str(), "wb");
    if (m_File == nullptr) {
        DebugMessage("ERROR: CWaveMixWriter: cannot write the mix file %s", path.c_str());
        return 0;
    }
    m_Rate = rate;
    m_Channels = channels;
    m_Frames = 0;
    // Takes up the first 44 bytes, so that the samples land behind them.
    WriteHeader();
    return 1;
}

void CWaveMixWriter::Write(const int16_t* samples, size_t frameCount)
{
    if (m_File == nullptr || samples == nullptr || frameCount == 0) {
        return;
    }
    // Little-endian whatever the machine's order is.
    const size_t count = frameCount * size_t(m_Channels);
    std::vector<uint8_t> bytes(count * BYTES_PER_SAMPLE);
    for (size_t i = 0; i < count; ++i) {
        // The cast keeps the bit pattern: -2 becomes 0xFFFE and is stored as FE FF.
        PutU16(&bytes[i * BYTES_PER_SAMPLE], uint16_t(samples[i]));
    }
    std::fwrite(bytes.data(), 1, bytes.size(), m_File);
    m_Frames += frameCount;
}

void CWaveMixWriter::Close()
{
    if (m_File == nullptr) {
        return;
    }
    std::fseek(m_File, 0, SEEK_SET);
    WriteHeader();
    std::fclose(m_File);
    m_File = nullptr;
}

void CWaveMixWriter::WriteHeader()
{
    const uint32_t blockAlign = uint32_t(m_Channels) * BYTES_PER_SAMPLE;
    // Multiplied and limited in 64 bits before narrowing, so a long mix cannot wrap to a small
    // size. 48000 stereo frames give 48000 * 4 = 192000.
    const uint32_t dataBytes = uint32_t(std::min(m_Frames * blockAlign, MAX_DATA_BYTES));
    uint8_t header[HEADER_BYTES];
    std::memcpy(header, "RIFF", 4);
    // Counts what follows the first 8 bytes: 192000 data bytes give 192036.
    PutU32(header + 4, dataBytes + HEADER_BYTES - 8);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    PutU16(header + 20, 1); // PCM
    PutU16(header + 22, uint32_t(m_Channels));
    PutU32(header + 24, uint32_t(m_Rate));
    PutU32(header + 28, uint32_t(m_Rate) * blockAlign);
    PutU16(header + 32, blockAlign);
    PutU16(header + 34, BYTES_PER_SAMPLE * 8);
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, dataBytes);
    std::fwrite(header, 1, HEADER_BYTES, m_File);
}
