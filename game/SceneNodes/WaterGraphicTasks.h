#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <vector>

class CWaterGraphic;
class IRenderContext;

// The draw tasks of the water graphic. Each holds one reference to the
// graphic; a null graphic completes at once. Threads: built on the game
// thread, performed where draw tasks run.

// The second half of the set-up; queued again while it fails.
class CWaterGraphicFinishInitTask : public CDrawManagerTask
{
public:
    // context is borrowed: the scene outlives its graphics' tasks.
    CWaterGraphicFinishInitTask(CWaterGraphic* water, IRenderContext* context);
    ~CWaterGraphicFinishInitTask() override;

    const char* GetTaskName() const override { return "WaterGraphicUpdatFinishInitTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CWaterGraphic> m_Water;
    IRenderContext* m_Context;
};

// Uploads a computed transparency map; owns the two buffers.
class CWaterGraphicGenerateTransparencyMapTask : public CDrawManagerTask
{
public:
    CWaterGraphicGenerateTransparencyMapTask(CWaterGraphic* water, std::vector<uint8_t> alphas,
                                             std::vector<float> heights);
    ~CWaterGraphicGenerateTransparencyMapTask() override;

    const char* GetTaskName() const override { return "WaterGraphicUpdateTransparencyMapTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CWaterGraphic> m_Water;
    std::vector<uint8_t> m_Alphas;
    std::vector<float> m_Heights;
};

// Writes the sector's tile colours texture.
class CWaterGraphicCreateTileColorsTextureTask : public CDrawManagerTask
{
public:
    explicit CWaterGraphicCreateTileColorsTextureTask(CWaterGraphic* water);
    ~CWaterGraphicCreateTileColorsTextureTask() override;

    const char* GetTaskName() const override { return "WaterGraphicCreateTileColorsTextureTask"; }
    bool PerformTask() override;

private:
    SmartPtr<CWaterGraphic> m_Water;
};
