/*
 * Carries three pieces of the water graphic's work to where draw tasks run. Each constructor
 * stores its arguments, and PerformTask later makes one call on the graphic with them. It returns
 * true when that call succeeded or there is no graphic, and false when the call gave a failed
 * HRESULT.
 */
#include "game/SceneNodes/WaterGraphicTasks.h"

#include "game/SceneNodes/WaterGraphic.h"

#include <utility>

CWaterGraphicFinishInitTask::CWaterGraphicFinishInitTask(CWaterGraphic* water, IRenderContext* context)
    : m_Water(water), m_Context(context)
{
}

CWaterGraphicFinishInitTask::~CWaterGraphicFinishInitTask() = default;

bool CWaterGraphicFinishInitTask::PerformTask()
{
    return !m_Water || SUCCEEDED(m_Water->FinishInitialize(m_Context));
}

CWaterGraphicGenerateTransparencyMapTask::CWaterGraphicGenerateTransparencyMapTask(CWaterGraphic* water,
                                                                                   std::vector<uint8_t> alphas,
                                                                                   std::vector<float> heights)
    : m_Water(water), m_Alphas(std::move(alphas)), m_Heights(std::move(heights))
{
}

CWaterGraphicGenerateTransparencyMapTask::~CWaterGraphicGenerateTransparencyMapTask() = default;

bool CWaterGraphicGenerateTransparencyMapTask::PerformTask()
{
    // Both buffers go over as bare pointers without their lengths, so they must already have the
    // size the graphic expects. Heights come first here, although the constructor takes alphas
    // first.
    return !m_Water || SUCCEEDED(m_Water->GenerateTransparencyMapTexture(m_Heights.data(), m_Alphas.data()));
}

CWaterGraphicCreateTileColorsTextureTask::CWaterGraphicCreateTileColorsTextureTask(CWaterGraphic* water)
    : m_Water(water)
{
}

CWaterGraphicCreateTileColorsTextureTask::~CWaterGraphicCreateTileColorsTextureTask() = default;

bool CWaterGraphicCreateTileColorsTextureTask::PerformTask()
{
    return !m_Water || SUCCEEDED(m_Water->CreateTileColorsTexture());
}
