#pragma once

#include "engine/EffectSequenceFrame.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CScene;

// One running effect sequence in the effect manager: the sequencer's frames
// copied at the start (the manager marks them fired as it makes their
// effects), where and how the sequence plays, and the handles of the live
// effects it has made. Keyed in the manager by its handle.
//
// Threads: the effect manager's, on the game thread.
struct SEffectSequenceRecord
{
    std::string name;                          // the sequencer's internal name
    std::vector<SEffectSequenceFrame> frames;  // filled by FillSequenceRecord
    float position[3] = {0.0f, 0.0f, 0.0f};    // where emitters and beams start
    float target[3] = {0.0f, 0.0f, 0.0f};      // the end point of every beam fired
    float rotation[3] = {0.0f, 0.0f, 0.0f};    // pitch, yaw, roll in radians, for emitters
    float targetPoint[3] = {0.0f, 0.0f, 0.0f}; // set only through the target-point call
    std::unique_ptr<GFXMatrix> matrix;         // owned; none unless a caller gave one
    float startTime = 0.0f;                    // clock seconds: start call plus delay
    float duration = 0.0f;                     // seconds, the sequencer's GetDuration
    int32_t handle = -1;
    std::vector<int32_t> children;             // handles of the effects fired, in firing order
    uint8_t loop = 0;                          // nonzero: restarts when it ends
    float scale = 1.0f;
    uint8_t state = 0;                         // 0 shown, 1 hidden
    int32_t targetPointSet = 0;                // 1 once a target point was set
    CScene* scene = nullptr;                   // borrowed: the scene the effect plays in
};
