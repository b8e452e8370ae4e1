#include "engine/EffectParticleBeam.h"

CEffectParticleBeam::CEffectParticleBeam() = default;

CEffectParticleBeam::~CEffectParticleBeam() = default;

// Waits for: CBeamBlueprint
void CEffectParticleBeam::Update(float, float) {}

float CEffectParticleBeam::GetDuration() const
{
    return 0.0f;
}

int32_t CEffectParticleBeam::GetBounds(GFXVector3*, GFXVector3*)
{
    return 0;
}

// Waits for: CBeamBlueprint
int32_t CEffectParticleBeam::Init(CBeamBlueprint*, const GFXMatrix*, const GFXVector3&, const GFXVector3&, int32_t, float,
                                  float, int32_t)
{
    return 0;
}

void CEffectParticleBeam::SpawnBolts(float) {}
