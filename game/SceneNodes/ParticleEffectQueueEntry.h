#pragma once

#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Core/SmartPtr.h"

#include <string>

class CBasicGameObject;

// Starts a particle effect on a unit when its turn in an animation queue
// comes, so that an attack's sparks start with the attack. Takes no time:
// it completes as it starts. Holds its unit, so a unit released meanwhile
// (a dead one) still shows the effect.
class CParticleEffectQueueEntry : public CAnimationQueueEntry
{
public:
    // unit may be null (then nothing starts); a reference is held.
    CParticleEffectQueueEntry(CSceneNode* target, float delay, CBasicGameObject* unit, const char* effectName,
                              float scale, float offsetX, float offsetY, float offsetZ);
    ~CParticleEffectQueueEntry() override;

    float GetDuration() override;
    void OnStart() override;
    // Kind "particle", the effect's name, its scale as the speed.
    void Describe(SAnimationQueueEntryInfo& out) const override;

    CBasicGameObject* GetUnit() const { return m_Unit.Get(); }
    const std::string& GetEffectName() const { return m_EffectName; }
    float GetScale() const { return m_Scale; }
    const float* GetOffset() const { return m_Offset; }

private:
    SmartPtr<CBasicGameObject> m_Unit;
    float m_Scale;
    std::string m_EffectName;
    float m_Offset[3];
};
