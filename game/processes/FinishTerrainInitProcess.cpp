#include "game/processes/FinishTerrainInitProcess.h"

#include "engine/SceneNode.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/processes/ProcessTypes.h"

CFinishTerrainInitProcess::CFinishTerrainInitProcess(CSceneNode* terrain, IScene* scene)
    : CProcess(ProcessType::WORLD_ANIMATION), m_Terrain(terrain), m_Scene(scene)
{
    SetName("CFinishTerrainInitProcess");
    if (m_Terrain != nullptr) {
        m_Terrain->AddRef();
    }
}

CFinishTerrainInitProcess::~CFinishTerrainInitProcess()
{
    if (m_Terrain != nullptr) {
        m_Terrain->Release();
    }
}

void CFinishTerrainInitProcess::OnUpdate(uint32_t elapsedMs)
{
    CProcess::OnUpdate(elapsedMs);
    if (m_Terrain == nullptr) {
        Kill();
        return;
    }
    if (SUCCEEDED(GetSectorGraphicsFactory().FinishTerrainInit(m_Terrain, m_Scene))) {
        Kill();
    }
}
