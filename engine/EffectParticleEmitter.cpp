#include "engine/EffectParticleEmitter.h"

CEffectParticleEmitter::CEffectParticleEmitter() = default;

CEffectParticleEmitter::~CEffectParticleEmitter() = default;

// Waits for: CEmitterBlueprint
void CEffectParticleEmitter::Update(float, float) {}

float CEffectParticleEmitter::GetDuration() const
{
    return 0.0f;
}

int32_t CEffectParticleEmitter::GetBounds(GFXVector3*, GFXVector3*)
{
    return 0;
}

// Waits for: CEmitterBlueprint
int32_t CEffectParticleEmitter::Init(CEmitterBlueprint*, const GFXMatrix*, const GFXVector3&, const GFXVector3&, int32_t,
                                     float, float)
{
    return 0;
}

void CEffectParticleEmitter::SetPointLightColor(const float colour[4])
{
    for (int i = 0; i < 4; ++i) {
        m_PointLightColor[i] = colour[i];
    }
    m_PointLightPresent = 1;
}

void CEffectParticleEmitter::GetPointLightColor(float colour[4]) const
{
    for (int i = 0; i < 4; ++i) {
        colour[i] = m_PointLightColor[i];
    }
}

void CEffectParticleEmitter::SetPointLightRange(float range)
{
    m_PointLightRange = range;
    m_PointLightPresent = 1;
}

void CEffectParticleEmitter::SpawnParticles(float) {}

float CEffectParticleEmitter::CapSpawnCount(float owed)
{
    return owed;
}
