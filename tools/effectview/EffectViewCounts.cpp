/*
 * Gathers one step's figures from the effect manager, the effect renderer and the draw manager,
 * and turns them into the text of the step's log line. Particles and segments are summed by a walk
 * over the renderer's quad tree, the pool figures are asked of the renderer itself. The step calls
 * it after its frame is drawn, so the buffers and draw calls are that frame's.
 */
#include "tools/effectview/EffectViewCounts.h"

#include "engine/DrawManager.h"
#include "engine/EffectManager.h"
#include "engine/EffectBuffer.h"
#include "engine/EffectRenderSet.h"
#include "engine/EffectRenderer.h"

#include <cstdio>
#include <mutex>

namespace
{
// What the render sets of node and below hold: the particles and segments
// their buffers hold on the device, the beam buffers they borrowed.
void CountNode(SEffectQuadNode& node, SEffectViewCounts& counts)
{
    // Children come before this node's lock is taken, so the walk holds one node's lock at a time.
    for (SEffectQuadNode* child : node.children) {
        if (child != nullptr) {
            CountNode(*child, counts);
        }
    }
    // The graphics thread may be drawing this node's sets.
    std::lock_guard<std::mutex> hold(node.lock);
    for (const CEffectRenderSet* set : node.renderSets) {
        for (const CEffectBuffer* buffer : set->GetBuffers()) {
            // A dynamic buffer counts as a beam buffer even while it holds no segments.
            if (buffer->IsDynamic() != 0) {
                counts.segments += buffer->GetUploadedCount();
                ++counts.beamBuffers;
            } else {
                counts.particles += buffer->GetUploadedCount();
            }
        }
    }
}
} // namespace

void ReadEffectViewCounts(uint32_t renderSets, uint64_t& previousUploadTotal, SEffectViewCounts& counts)
{
    // CountNode only adds, so the counts start from zero; a manager or renderer that is absent
    // leaves its fields at 0.
    counts = SEffectViewCounts();
    counts.renderSets = renderSets;
    // Both were made by their Create functions: the real classes.
    if (auto* manager = static_cast<CEffectManager*>(GetEffectManager())) {
        counts.sequences = uint32_t(manager->GetSequenceCount());
        counts.instances = uint32_t(manager->GetInstanceCount());
    }
    if (auto* renderer = static_cast<CEffectRenderer*>(GetEffectRenderer())) {
        if (SEffectQuadNode* root = renderer->GetRoot()) {
            CountNode(*root, counts);
        }
        counts.tinyBuffers = renderer->GetTinyBuffersInUse();
        counts.smallBuffers = renderer->GetSmallBuffersInUse();
        counts.largeBuffers = renderer->GetLargeBuffersInUse();
        // The total keeps growing: with 1000 before and 3232 now, the step uploaded 2232. A
        // previous total of 0 yields everything uploaded so far.
        const uint64_t total = GetEffectBufferBytesUploaded();
        counts.bytesUploaded = total - previousUploadTotal;
        previousUploadTotal = total;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        counts.drawCalls = drawManager->GetLastFrameDrawCalls();
    }
}

std::string FormatEffectViewCounts(const SEffectViewCounts& counts)
{
    // Room for the longest line: 120 characters of fixed text, ten 32-bit numbers of 10 digits and
    // one 64-bit number of 20 make 240, plus the terminator. A new field needs this sum redone, as
    // snprintf would cut the line short.
    char line[256];
    std::snprintf(line, sizeof(line),
                  "sequences %u, instances %u, particles %u, segments %u, render sets %u, buffers tiny %u small %u "
                  "large %u beam %u, uploaded %llu B, draw calls %u",
                  counts.sequences, counts.instances, counts.particles, counts.segments, counts.renderSets,
                  counts.tinyBuffers, counts.smallBuffers, counts.largeBuffers, counts.beamBuffers,
                  static_cast<unsigned long long>(counts.bytesUploaded), counts.drawCalls);
    return line;
}
