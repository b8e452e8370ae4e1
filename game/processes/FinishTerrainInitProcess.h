#pragma once

#include "engine/Core/Process.h"
#include "game/processes/MapGraphicInitData.h"

#include <cstdint>

class CSceneNode;
class IScene;

// Added by a terrain graphic whose data were not ready for the second step
// of its set-up: tries that step (the sector graphics factory's
// FinishTerrainInit) every frame until it succeeds, then ends. No limit on
// the retries and nothing logged for them.
//
// Threads: the game thread (the shell's process manager).
class CFinishTerrainInitProcess : public CProcess
{
public:
    // Holds a reference to the terrain (null: the process ends at once); the
    // scene is the one the terrain was initialised in, borrowed.
    CFinishTerrainInitProcess(CSceneNode* terrain, IScene* scene);
    ~CFinishTerrainInitProcess() override;

    void OnUpdate(uint32_t elapsedMs) override;

private:
    CSceneNode* m_Terrain;
    IScene* m_Scene;
};

// Whether the map view's terrain grid is complete: true once it holds a
// terrain and every terrain in it is initialised with its section ready.
// On the first call that finds terrains (finishing still false) each one
// not yet initialised gets a CFinishTerrainInitProcess on the shell's
// process manager, and finishing becomes true, so that a view waiting for
// its grid adds them once. The scene is the view's, borrowed.
bool AreGridTerrainsReady(SectorGraphicGrid grid, int32_t columns, int32_t rows, IScene* scene, bool& finishing);
