/*
 * Plays one named particle effect on a unit when its turn comes and finishes within the same call.
 * The constructor copies the name, scale and offsets, OnStart finds out by cast which kind of unit
 * it holds and passes these values to it, and Describe reports them.
 */
#include "game/SceneNodes/ParticleEffectQueueEntry.h"

#include "engine/BasicGameObject.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"

CParticleEffectQueueEntry::CParticleEffectQueueEntry(CSceneNode* target, float delay, CBasicGameObject* unit,
                                                     const char* effectName, float scale, float offsetX,
                                                     float offsetY, float offsetZ)
    : CAnimationQueueEntry(target, delay),
      m_Unit(unit),
      m_Scale(scale),
      m_EffectName(effectName != nullptr ? effectName : ""),
      m_Offset{offsetX, offsetY, offsetZ}
{
}

CParticleEffectQueueEntry::~CParticleEffectQueueEntry()
{
    m_Unit.Reset();
    m_EffectName.clear();
}

float CParticleEffectQueueEntry::GetDuration()
{
    EnsureInitialized();
    return 0.0f;
}

void CParticleEffectQueueEntry::OnStart()
{
    // A null unit or an empty name plays nothing, yet the entry still finishes below, so the queue
    // is not held up.
    CBasicGameObject* unit = m_Unit.Get();
    if (unit != nullptr && !m_EffectName.empty()) {
        if (auto* worldUnit = dynamic_cast<CUnit*>(unit)) {
            // The effect grows with the unit's model.
            worldUnit->PlayParticleEffect(m_EffectName.c_str(), m_Scale * worldUnit->GetCharacterScale(),
                                          m_Offset[0], m_Offset[1], m_Offset[2]);
        } else if (auto* tacticalUnit = dynamic_cast<CTacticalUnit*>(unit)) {
            // Here the scale goes through as given: with m_Scale 2 and a character scale of 1.5
            // the branch above passes 3, this one 2.
            tacticalUnit->PlayParticleEffect(m_EffectName.c_str(), m_Scale, m_Offset[0], m_Offset[1], m_Offset[2]);
        }
    }
    // Takes no time: the queue moves on to the next entry in this update.
    Finish();
}

void CParticleEffectQueueEntry::Describe(SAnimationQueueEntryInfo& out) const
{
    CAnimationQueueEntry::Describe(out);
    out.kind = "particle";
    out.name = m_EffectName;
    out.speed = m_Scale;
}
