#pragma once

#include "engine/EffectBase.h"

#include <cstdint>
#include <string>

class CEmitterBlueprint;
struct SEffectParticleData;

// A live particle emitter: turns an emitter blueprint into particles, each
// computed once, completely, and handed to the effect renderer
// (GetEffectRenderer; none installed: nothing is submitted). Particles owed
// by the spawn rate accumulate as a fraction; whole ones are emitted, spread
// evenly in time since the last spawn and along the path the emitter moved.
// A point light of the blueprint is added to the draw manager every update.
//
// Made by the effect manager: new, AddRef, SetScene, Init, SetState(state, 1).
// Threads: the effect manager's thread only.
class CEffectParticleEmitter : public CEffectBase
{
public:
    CEffectParticleEmitter();
    // Releases the blueprint.
    ~CEffectParticleEmitter() override;

    void Update(float time, float elapsed) override;
    void OnRemove() override {}
    // The blueprint's emitter lifetime; 0 without a blueprint.
    float GetDuration() const override;
    // The blueprint's box scaled, through the matrix, moved by the position.
    int32_t GetBounds(GFXVector3* minimum, GFXVector3* maximum) override;
    void SetScene(CScene* scene) override { m_Scene = scene; }
    CScene* GetScene() const override { return m_Scene; }

    // 0 without a blueprint (the emitter stays not alive), else 1. Takes a
    // reference on the blueprint; the matrix is copied (null: none).
    int32_t Init(CEmitterBlueprint* blueprint, const GFXMatrix* matrix, const GFXVector3& position,
                 const GFXVector3& rotation, int32_t handle, float startTime, float scale);

    int32_t HasPointLight() const { return m_PointLightPresent; }
    // Red, green, blue, alpha in 0..1; also marks the light present.
    void SetPointLightColor(const float colour[4]);
    void GetPointLightColor(float colour[4]) const;
    // Also marks the light present.
    void SetPointLightRange(float range);
    float GetPointLightRange() const { return m_PointLightRange; }

    // The technique name handed to every particle.
    const char* GetTechnique() const { return m_Technique.c_str(); }
    // Particles owed, whole and fraction.
    float GetSpawnCount() const { return m_SpawnCount; }
    float GetLastSpawnTime() const { return m_LastSpawnTime; }
    const GFXVector3& GetLightPosition() const { return m_LightPosition; }

private:
    void SpawnParticles(float time);
    // The owed count cut to what the renderer's pools can still take (with
    // no renderer, to what they hold at most); the cut part is dropped, and
    // the first cut of an emitter logs a "WARNING: ".
    float CapSpawnCount(float owed);

    GFXVector3 m_EmitterOffset;
    CEmitterBlueprint* m_Blueprint = nullptr;   // one reference, Init to destruction
    std::string m_Technique;
    float m_LastSpawnTime = 0.0f;   // clock seconds
    float m_SpawnCount = 0.0f;
    CScene* m_Scene = nullptr;      // borrowed
    int32_t m_PointLightPresent = 0;
    float m_PointLightColor[4] = {};
    float m_PointLightRange = 0.0f;
    GFXVector3 m_LightPosition;
    int32_t m_CapLogged = 0;        // the renderer's room cut the owed count once already
};
