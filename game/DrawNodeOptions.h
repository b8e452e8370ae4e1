#pragma once

// The two video options the game's draw-manager nodes test while they draw:
// the shell copies them here whenever it reads its preferences ("Video"
// "Outlines" and "ParticleEffects", both on by default).
//
// Threads: set on the game thread, read on the drawing thread; each word is
// atomic.
struct SDrawNodeOptions
{
    int outlinesOff = 0;
    int particleEffectsOff = 0;
};

SDrawNodeOptions GetDrawNodeOptions();
void SetDrawNodeOptions(const SDrawNodeOptions& options);
