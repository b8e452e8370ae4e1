#pragma once

#include <cstdint>
#include <string>

class CSaveArchive;

// One timed frame of an effect sequence: at `time` seconds after the
// sequence starts, the blueprint named `effectName` (a child of the
// sequencer) becomes a live effect. `fired` is 0 in every stored form; the
// effect manager sets it in its running copy once it has made the effect.
struct SEffectSequenceFrame
{
    // Effect name, time, fired (a text and two 4-byte values).
    void Save(CSaveArchive* archive) const;
    // 1 when read whole; a short stream leaves the archive's error set.
    int Load(CSaveArchive* archive);

    std::string effectName;
    float time = 0.0f;
    int32_t fired = 0;
};
