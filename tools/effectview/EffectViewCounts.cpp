#include "tools/effectview/EffectViewCounts.h"

#include "engine/DrawManager.h"
#include "engine/EffectManager.h"
#include "engine/EffectRenderer.h"

#include <cstdio>

void ReadEffectViewCounts(uint32_t renderSets, uint64_t& previousUploadTotal, SEffectViewCounts& counts)
{
    counts = SEffectViewCounts();
    counts.renderSets = renderSets;
    // Both were made by their Create functions: the real classes.
    if (auto* manager = static_cast<CEffectManager*>(GetEffectManager())) {
        counts.sequences = uint32_t(manager->GetSequenceCount());
        counts.instances = uint32_t(manager->GetInstanceCount());
    }
    if (auto* renderer = static_cast<CEffectRenderer*>(GetEffectRenderer())) {
        SEffectRendererStatistics statistics;
        renderer->GetStatistics(statistics);
        counts.particles = statistics.particles;
        counts.segments = statistics.segments;
        counts.tinyBuffers = renderer->GetTinyBuffersInUse();
        counts.smallBuffers = renderer->GetSmallBuffersInUse();
        counts.largeBuffers = renderer->GetLargeBuffersInUse();
        counts.beamBuffers = statistics.beamBuffersInUse;
        counts.bytesUploaded = statistics.bytesUploaded - previousUploadTotal;
        previousUploadTotal = statistics.bytesUploaded;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        counts.drawCalls = drawManager->GetLastFrameDrawCalls();
    }
}

std::string FormatEffectViewCounts(const SEffectViewCounts& counts)
{
    char line[256];
    std::snprintf(line, sizeof(line),
                  "sequences %u, instances %u, particles %u, segments %u, render sets %u, buffers tiny %u small %u "
                  "large %u beam %u, uploaded %llu B, draw calls %u",
                  counts.sequences, counts.instances, counts.particles, counts.segments, counts.renderSets,
                  counts.tinyBuffers, counts.smallBuffers, counts.largeBuffers, counts.beamBuffers,
                  static_cast<unsigned long long>(counts.bytesUploaded), counts.drawCalls);
    return line;
}
