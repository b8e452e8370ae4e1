/*
 * Holds a reference to the painter from constructor to destructor and lets the result of
 * BuildStatePrimitives decide whether the task is done.
 */
#include "engine/CreateTextureTilesTask.h"

#include "engine/GUI/TexturePainter.h"

CCreateTextureTilesTask::CCreateTextureTilesTask(CTexturePainter* painter, uint32_t stateNumber)
    : m_Painter(painter), m_StateNumber(stateNumber)
{
    if (m_Painter != nullptr) {
        m_Painter->AddRef();
    }
}

CCreateTextureTilesTask::~CCreateTextureTilesTask()
{
    if (m_Painter != nullptr) {
        m_Painter->Release();
        m_Painter = nullptr;
    }
}

bool CCreateTextureTilesTask::PerformTask()
{
    // A count of 1 is the constructor's own reference.
    if (m_Painter == nullptr || m_Painter->GetRefCount() <= 1) {
        return true;
    }
    return SUCCEEDED(m_Painter->BuildStatePrimitives(m_StateNumber));
}
