/*
 * Gets a named sprite from the global resource manager and passes its reference to the owner, or
 * answers false to be run again.
 */
#include "engine/CreateSpriteTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/ResourceManager.h"

CCreateSpriteTask::CCreateSpriteTask(const char* name, CSpriteWrapper** out)
    : m_Name(name != nullptr ? name : ""), m_Out(out)
{
}

bool CCreateSpriteTask::PerformTask()
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    CSpriteWrapper* sprite = resources != nullptr ? resources->GetSprite(m_Name.c_str(), true) : nullptr;
    if (sprite == nullptr) {
        EchoDebugMessage("WARNING: CCreateSpriteTask: Unable to get sprite: %s", m_Name.c_str());
        return false;
    }
    if (m_Out != nullptr) {
        *m_Out = sprite;
    } else {
        // Nobody takes the reference GetSprite gave, so it is returned here; otherwise it would
        // leak.
        sprite->Release();
    }
    return true;
}
