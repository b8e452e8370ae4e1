#include "tools/soundcheck/SoundCheckAnalyser.h"

#include <sndfile.h>

#include <cmath>
#include <memory>

namespace
{
// One game tick of sound at the file's rate: 20 ms.
constexpr double TICK_SECONDS = 0.02;

struct SAnalysedFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
} // namespace

double MeasureToneLevel(const float* frames, size_t count, double hz, double rate)
{
    if (count < 2 || rate <= 0.0) {
        return 0.0;
    }
    // Goertzel at an arbitrary frequency: the windowed block's spectrum at
    // exactly hz, so the level does not depend on where hz falls between
    // the bins of the block's length.
    const double omega = 2.0 * M_PI * hz / rate;
    const double coefficient = 2.0 * std::cos(omega);
    double previous = 0.0;
    double beforePrevious = 0.0;
    double windowSum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        // Blackman: its side lobes lie 58 dB down, so a tone three bins
        // away (150 Hz in a tick) reads under a thousandth of its level.
        const double phase = 2.0 * M_PI * double(i) / double(count - 1);
        const double window = 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
        windowSum += window;
        const double value = double(frames[i]) * window + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = value;
    }
    const double real = previous - beforePrevious * std::cos(omega);
    const double imaginary = beforePrevious * std::sin(omega);
    // A sine of amplitude A gives A/2 times the window's sum.
    return 2.0 * std::sqrt(real * real + imaginary * imaginary) / windowSum;
}

int AnalyseSoundCheckMix(const std::string& path, const std::vector<uint32_t>& tonesHz, FILE* out)
{
    SF_INFO info = {};
    std::unique_ptr<SNDFILE, SAnalysedFileCloser> file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file) {
        std::fprintf(stderr, "ERROR: soundcheck: %s cannot be read: %s\n", path.c_str(), sf_strerror(nullptr));
        return 0;
    }
    if (info.channels < 1 || info.samplerate <= 0) {
        std::fprintf(stderr, "ERROR: soundcheck: %s has %d channels at %d Hz\n", path.c_str(), info.channels,
                     info.samplerate);
        return 0;
    }
    const size_t blockFrames = size_t(std::lround(TICK_SECONDS * info.samplerate));
    const size_t channels = size_t(info.channels);
    std::vector<float> block(blockFrames * channels);
    std::vector<float> mono(blockFrames);
    std::fprintf(out, "tick");
    for (const uint32_t hz : tonesHz) {
        std::fprintf(out, " %u", hz);
    }
    std::fprintf(out, "\n");
    for (int32_t tick = 0;; ++tick) {
        const sf_count_t read = sf_readf_float(file.get(), block.data(), sf_count_t(blockFrames));
        // A part block at the end is no whole tick: its level would read low.
        if (read != sf_count_t(blockFrames)) {
            break;
        }
        for (size_t i = 0; i < blockFrames; ++i) {
            float sum = 0.0f;
            for (size_t c = 0; c < channels; ++c) {
                sum += block[i * channels + c];
            }
            mono[i] = sum / float(channels);
        }
        std::fprintf(out, "%d", tick);
        for (const uint32_t hz : tonesHz) {
            std::fprintf(out, " %.5f", MeasureToneLevel(mono.data(), blockFrames, double(hz), info.samplerate));
        }
        std::fprintf(out, "\n");
    }
    return 1;
}
