#pragma once

#include <cstdint>
#include <string>

// What one step of effectview did, as its line prints it.
struct SEffectViewCounts
{
    uint32_t sequences = 0;        // running sequences of the current set
    uint32_t instances = 0;        // live emitters and beams of the current set
    uint32_t particles = 0;        // particles the particle buffers in use hold on the device
    uint32_t segments = 0;         // beam segments the beam buffers lent out hold
    uint32_t renderSets = 0;       // the renderer's, after its Update
    uint32_t tinyBuffers = 0;      // particle buffers in use, by pool
    uint32_t smallBuffers = 0;
    uint32_t largeBuffers = 0;
    uint32_t beamBuffers = 0;
    uint64_t bytesUploaded = 0;    // copied into device buffers since the last step
    uint32_t drawCalls = 0;        // the whole frame's (the ground's one too)
};

// The manager's and the renderer's counts after a step; bytesUploaded is
// the difference to previousUploadTotal, which takes the new total.
void ReadEffectViewCounts(uint32_t renderSets, uint64_t& previousUploadTotal, SEffectViewCounts& counts);

// "instances 2, particles 31, segments 0, render sets 2, buffers tiny 1
// small 0 large 0 beam 0, uploaded 2232 B, draw calls 3".
std::string FormatEffectViewCounts(const SEffectViewCounts& counts);
