#pragma once

#include "engine/Core/Process.h"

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
