/*
 * Builds the payload that opens the editor, with its own copy of the effect name.
 */
#include "game/Editors/ParticleEditor/ParticleEditorMessageData.h"

CParticleEditorMessageData::CParticleEditorMessageData(int32_t returnTarget, const char* effectName)
    : m_ReturnTarget(returnTarget), m_EffectName(effectName != nullptr ? effectName : "")
{
}

CParticleEditorMessageData::~CParticleEditorMessageData() = default;
