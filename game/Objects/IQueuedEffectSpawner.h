#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAttachedEffectList;
class CDrawContext;
class CEffectTriggerDef;

// An effect a map object asked for, spawned at its next graphic update.
// Positions and rotation in render order (x, height, y).
struct SQueuedEffect
{
    float position[3] = {0.0f, 0.0f, 0.0f};
    float secondPosition[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    std::string name;
    float scale = 1.0f;
    float extra = 0.0f;
    int32_t valueA = 0;
    int32_t valueB = 0;
    int32_t valueC = -1;
};

// The effect manager's spawn operations as the map objects use them.
// Without an installed spawner there is no effect manager: queued effects
// wait and ambient effects are not made.
//
// Threads: game thread only.
class IQueuedEffectSpawner
{
public:
    virtual ~IQueuedEffectSpawner() = default;
    virtual void SpawnEffect(const SQueuedEffect& effect, CDrawContext* drawContext) = 0;
    // Starts each enabled trigger at the position (render order) turned by
    // yaw radians about the vertical axis, and attaches the effects to the list.
    virtual void SpawnAmbientEffects(const std::vector<CEffectTriggerDef*>& triggers, const float position[3], float yaw,
                                     float scale, CAttachedEffectList& list) = 0;
};

// Null when no effect manager exists. The caller keeps the spawner alive while installed.
IQueuedEffectSpawner* GetQueuedEffectSpawner();
void SetQueuedEffectSpawner(IQueuedEffectSpawner* spawner);
