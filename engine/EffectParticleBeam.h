#pragma once

#include "engine/EffectBase.h"

#include <cstdint>
#include <string>

class CBeamBlueprint;

// A live beam: lightning between an origin and a target. Each bolt is a
// chain of jittered straight segments with occasional side branches, every
// segment handed to the effect renderer (GetEffectRenderer; none installed:
// nothing is submitted), which draws it for its own lifetime. A beam has no
// fade and no box: a non-zero state stops new bolts at once.
//
// Made by the effect manager: new, AddRef, SetScene, Init, SetState(state, 1).
// Threads: the effect manager's thread only.
class CEffectParticleBeam : public CEffectBase
{
public:
    CEffectParticleBeam();
    // Releases the blueprint.
    ~CEffectParticleBeam() override;

    void Update(float time, float elapsed) override;
    void OnRemove() override {}
    // The blueprint's emitter lifetime; 0 without a blueprint.
    float GetDuration() const override;
    // 0: a beam is never culled by a box.
    int32_t GetBounds(GFXVector3* minimum, GFXVector3* maximum) override;
    void SetScene(CScene* scene) override { m_Scene = scene; }
    CScene* GetScene() const override { return m_Scene; }

    // 0 without a blueprint, else 1. Takes a reference on the blueprint;
    // the matrix is copied (kept, not applied to the bolts; null: none).
    // targetPointFlag is not used: SetTargetPoint sets the flag.
    int32_t Init(CBeamBlueprint* blueprint, const GFXMatrix* matrix, const GFXVector3& position,
                 const GFXVector3& target, int32_t handle, float startTime, float scale,
                 int32_t targetPointFlag);

    const char* GetTechnique() const { return m_Technique.c_str(); }
    float GetSpawnCount() const { return m_SpawnCount; }
    float GetLastSpawnTime() const { return m_LastSpawnTime; }
    const GFXVector3& GetOriginOffset() const { return m_OriginOffset; }

private:
    void SpawnBolts(float time);

    GFXVector3 m_OriginOffset;
    CBeamBlueprint* m_Blueprint = nullptr;   // one reference, Init to destruction
    std::string m_Technique;
    float m_LastSpawnTime = 0.0f;   // clock seconds
    float m_SpawnCount = 0.0f;
    CScene* m_Scene = nullptr;      // borrowed
    int32_t m_CapLogged = 0;        // one update's bolts were cut once already
};
