#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CDXSASEngine;
struct SToolGraphics;

// The effect chain behind scenecheck's view, made as a view makes its own:
// an engine from the DXSAS factory, initialised on the thread that draws
// (a task), its effects loaded through the resource manager (deferred) and
// added enabled under their names; the engine's retry task initialises an
// effect once its file has been made.
struct SSceneCheckEffect
{
    std::string name;   // the chain runs its effects in name order
    std::string file;   // a data name such as "Gfx\\fx\\fxo\\Blur.fxo"
};

// A float UI value set from a thread of its own once the effects were
// added (the engine queues it behind their enables).
struct SSceneCheckUIValue
{
    std::string effect;
    std::string uiName;
    float value = 0.0f;
};

// The effects --post names: Blur, Sepia or both.
std::vector<SSceneCheckEffect> GetSceneCheckPostEffects(const std::string& post);

// The engine for the back buffer's viewport with the effects added. False,
// with an ERROR line, when the engine cannot be made or initialised (an
// effect that cannot be had is logged and left out).
bool StartSceneCheckPost(const std::vector<SSceneCheckEffect>& effects, SToolGraphics& graphics,
                         SmartPtr<CDXSASEngine>& engine);

// Queues the values from another thread and waits for it. Without the
// graphics thread the draw manager runs each task at once on that thread,
// as it would for the game.
void SetSceneCheckUIValues(CDXSASEngine& engine, const std::vector<SSceneCheckUIValue>& values);

// What the chain is now, for the frame's line: the enabled effects in the
// order the chain runs them (those that never initialised, which it runs
// without, named apart), how many runs so far read the reset pulse true
// (counted by the "ResetPulseProbe" script command the engine is given, in
// effects with a parameter of the semantic "fxcomposer_resetpulse"), and the
// UI values asked for as the effects hold them. On the thread that draws,
// between frames.
std::string DescribeSceneCheckChain(CDXSASEngine& engine, const std::vector<SSceneCheckEffect>& effects,
                                    const std::vector<SSceneCheckUIValue>& values);
