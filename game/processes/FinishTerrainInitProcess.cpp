/*
 * Retries one terrain's set-up per process, and checks a whole grid for readiness, adding such
 * processes for the terrains that need them. The caller must keep the finishing flag between its
 * calls, since it alone prevents a second set of processes.
 */
#include "game/processes/FinishTerrainInitProcess.h"

#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/SceneNodes/SectorGraphicsFactory.h"
#include "game/SceneNodes/TerrainGraphic.h"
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

bool AreGridTerrainsReady(SectorGraphicGrid grid, int32_t columns, int32_t rows, IScene* scene, bool& finishing)
{
    if (grid == nullptr) {
        return false;
    }
    bool any = false;
    bool ready = true;
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            // Empty entries and graphics of another type are skipped and do not hold the grid
            // back.
            auto* terrain = dynamic_cast<CTerrainGraphic*>(GetGridEntry(grid, column, row));
            if (terrain == nullptr) {
                continue;
            }
            any = true;
            // A terrain made before the device could take its buffers
            // finishes its set-up in a process of its own.
            if (!finishing && !terrain->IsInitialized()) {
                if (CBasicGameShell* shell = GetBasicGameShell()) {
                    shell->AddProcess(new CFinishTerrainInitProcess(terrain, scene));
                }
            }
            // The loop goes on after ready turns false, so that the remaining terrains still get
            // their processes.
            ready = ready && terrain->IsInitialized() && terrain->IsSectionReady() != 0;
        }
    }
    // Set after the loop: set inside it, only the first terrain could get a process.
    if (any) {
        finishing = true;
    }
    // A grid without terrains counts as not ready.
    return any && ready;
}
