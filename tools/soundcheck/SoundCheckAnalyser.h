#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// How loud each of a few pure tones is in a rendered mix, tick by tick: the
// mix (its channels averaged) is cut into blocks of one 20 ms tick (882
// frames at 44,100 Hz) and each block is Blackman-windowed and measured with the
// Goertzel filter at each tone's exact frequency, so a tone between the
// filter bins still reads at its full level. A level is the tone's peak
// amplitude (a full-scale sine is 1). Tones closer than about three bins
// (150 Hz at 44,100 Hz) leak into one another's figures.
//
// Threads: any.

// The peak amplitude of the tone at hz in frames[0..count) of a sound at
// rate frames a second.
double MeasureToneLevel(const float* frames, size_t count, double hz, double rate);

// Prints "tick" and the tones (in the order given) as a header line, then one
// line a whole block:
// the tick and each tone's level ("%.5f"). 0 with an "ERROR: soundcheck: "
// line on stderr when the file cannot be read, 1 otherwise.
int AnalyseSoundCheckMix(const std::string& path, const std::vector<uint32_t>& tonesHz, FILE* out);
