#include "engine/EffectBase.h"

#include "engine/Core/SceneMatrix.h"


bool CEffectBase::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != EFFECT_IID_UNKNOWN && interfaceId != EFFECT_IID_EFFECT) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IEffect*>(this);
    AddRef();
    return true;
}

void CEffectBase::SetState(int32_t state, int32_t restartFade)
{
    m_State = state;
    if (restartFade != 0) {
        m_Fading = 1;
        m_FadeStart = m_CurrentTime;
    }
}

void CEffectBase::SetPosition(const GFXVector3& position)
{
    const float fromOrigin = m_PreviousPosition.x * m_PreviousPosition.x +
                             m_PreviousPosition.y * m_PreviousPosition.y +
                             m_PreviousPosition.z * m_PreviousPosition.z;
    if (fromOrigin <= 0.00001f) {
        m_PreviousPosition = m_Position;
    }
    m_Position = position;
}

void CEffectBase::SetTargetPoint(const GFXVector3& target)
{
    m_Target = target;
    m_TargetPointSet = 1;
}

void CEffectBase::SetMatrix(const GFXMatrix* matrix)
{
    m_HasMatrix = matrix != nullptr ? 1 : 0;
    if (matrix != nullptr) {
        m_Matrix = *matrix;
    }
}

void CEffectBase::GetRotationMatrix(GFXMatrix* matrix) const
{
    if (matrix == nullptr) {
        return;
    }
    if (m_Rotation.x == 0.0f && m_Rotation.y == 0.0f && m_Rotation.z == 0.0f) {
        SetIdentityMatrix(matrix->m);
        return;
    }
    SetRotationYawPitchRollMatrix(matrix->m, m_Rotation.y, m_Rotation.x, m_Rotation.z);
}

void CEffectBase::UpdateFade(float time)
{
    if (m_Fading == 0) {
        return;
    }
    float elapsed = time - m_FadeStart;
    float amount = m_FadeDuration > 0.0f ? elapsed / m_FadeDuration : 1.0f;
    if (!(m_FadeDuration > elapsed)) {
        m_Fading = 0;
        amount = 1.0f;
    }
    m_Alpha = m_State != 0 ? 1.0f - amount : amount;
}
