/*
 * Holds a reference to its texture from construction to destruction, so the texture outlives the
 * wait, and builds the pixel-hit data only if it is loaded by then.
 */
#include "engine/CalcPerPixelDataTask.h"

#include "engine/Renderer/Handles/TextureWrapper.h"

CCalcPerPixelDataTask::CCalcPerPixelDataTask(CTextureWrapper* texture) : m_Texture(texture)
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
}

CCalcPerPixelDataTask::~CCalcPerPixelDataTask()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
}

bool CCalcPerPixelDataTask::PerformTask()
{
    if (m_Texture != nullptr && m_Texture->IsLoaded()) {
        m_Texture->InitPerPixelData();
    }
    return true;
}
