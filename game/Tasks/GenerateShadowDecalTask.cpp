#include "game/Tasks/GenerateShadowDecalTask.h"

#include "engine/Core/DebugLog.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

CGenerateShadowDecalTask::CGenerateShadowDecalTask(CTileDesign* design, int32_t size, int32_t flags)
    : m_Design(design), m_Size(size), m_Flags(flags)
{
    if (m_Design != nullptr) {
        m_Design->AddRef();
        m_ShadowFileName = CTileDesignManager::GetBaseName(m_Design->GetInternalName()) + "_shadow.png";
    }
}

CGenerateShadowDecalTask::~CGenerateShadowDecalTask()
{
    if (m_Design != nullptr) {
        m_Design->Release();
    }
}

bool CGenerateShadowDecalTask::PerformTask()
{
    if (m_Design == nullptr) {
        return true;
    }
    // Waits for: CMergedTileDesignGraphic
    // The design is drawn in an offscreen scene of the task's own: without
    // one the task ends without a texture rather than waiting in the queue
    // forever, and names nothing as written.
    EchoDebugMessage("WARNING: CGenerateShadowDecalTask: no renderer; the %dx%d shadow %s of tile design '%s' was "
                     "not made",
                     int(m_Size), int(m_Size), m_ShadowFileName.c_str(), m_Design->GetInternalName());
    return true;
}
