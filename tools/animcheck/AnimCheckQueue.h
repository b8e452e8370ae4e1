#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CAnimationNode;

// The walker's animations by type, as the game's animation definitions
// would number them: the file holds no types of its own.
constexpr int32_t ANIMCHECK_TYPE_IDLE = 0;
constexpr int32_t ANIMCHECK_TYPE_WALK = 1;
constexpr int32_t ANIMCHECK_TYPE_ATTACK = 2;

// When the walker's queue plays what, in seconds from the first update.
struct SAnimCheckSchedule
{
    float walkEnd = 0.0f;     // the walk loops from 0 until here
    float attackStart = 0.0f;
    float attackEnd = 0.0f;
    float idleStart = 0.0f;   // random idles from here on
};

// Gives the walker file's animations (Walk, Attack, Idle, Idle2 in file
// order) their types, the idles their likelihoods 3 and 1, each its root
// motion as the file extracted it (the game's definitions give it), and
// merges the
// second attack file as attack 1, then binds every animation to the
// skeleton. E_FAIL, logged, when the node does not hold the four animations
// or the merge fails (the node keeps what it had).
HRESULT PrepareAnimCheckWalker(CAnimationNode& walker);

// The walker's queue: the walk as a loop of 3, then (with every playing
// controller eased out) the attack once, then idles chosen at random by
// likelihood at every loop end. Each entry starts where the one before ends
// by its duration. E_FAIL, logged, when an entry cannot be made.
HRESULT QueueAnimCheckWalker(CAnimationNode& walker, SAnimCheckSchedule& schedule);

// Moves the walker on by the root motion of its walk while the walk plays
// (time, in seconds from the first update, up to the walk's end): the
// motion data's rate over seconds, turned by the node's matrix.
void MoveAnimCheckWalker(CAnimationNode& walker, const SAnimCheckSchedule& schedule, float time, float seconds);
