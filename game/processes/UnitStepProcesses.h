#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"
#include "game/processes/ProcessTypes.h"

#include <cstdint>

class CBasicGameObject;

// One-step processes chained behind a flight: each acts in its first
// update on a unit (world map) or a tactical unit and ends; any other kind
// of object only ends. The object is referenced until the process goes.
//
// Threads: game thread only, as the process manager runs them.

// Gives the object an animation status (left alone when it has it already).
class CUnitSetAnimationStatusProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = ProcessType::WORLD_ANIMATION;

    CUnitSetAnimationStatusProcess(CBasicGameObject* object, int32_t status);
    ~CUnitSetAnimationStatusProcess() override;

    void OnInitialize() override;

private:
    SmartPtr<CBasicGameObject> m_Object;
    int32_t m_Status;
};

// Puts the object on a tile.
class CUnitMoveToTileProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = ProcessType::WORLD_ANIMATION;

    CUnitMoveToTileProcess(CBasicGameObject* object, int32_t x, int32_t y);
    ~CUnitMoveToTileProcess() override;

    void OnInitialize() override;

private:
    SmartPtr<CBasicGameObject> m_Object;
    int32_t m_X;
    int32_t m_Y;
};
