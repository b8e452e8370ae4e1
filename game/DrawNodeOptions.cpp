/*
 * Holds two process-wide option words; they are copied one at a time, so a read during a set can
 * pair a new value with an old one.
 */
#include "game/DrawNodeOptions.h"

#include <atomic>

namespace
{
std::atomic<int> g_OutlinesOff{0};
std::atomic<int> g_ParticleEffectsOff{0};
} // namespace

SDrawNodeOptions GetDrawNodeOptions()
{
    SDrawNodeOptions options;
    options.outlinesOff = g_OutlinesOff.load();
    options.particleEffectsOff = g_ParticleEffectsOff.load();
    return options;
}

void SetDrawNodeOptions(const SDrawNodeOptions& options)
{
    g_OutlinesOff = options.outlinesOff;
    g_ParticleEffectsOff = options.particleEffectsOff;
}
