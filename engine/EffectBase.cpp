/*
 * Keeps the state shared by live effects and works out what derives from it: the fade's alpha, the
 * rotation matrix, the technique name and a strip's first frame. SetState only notes a fade's
 * start; UpdateFade turns it into alpha as time passes.
 */
#include "engine/EffectBase.h"

#include "engine/Core/SceneMatrix.h"
#include "platform/os/CrtRandom.h"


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
    // The caller receives a reference of its own and must release it.
    AddRef();
    return true;
}

void CEffectBase::SetState(int32_t state, int32_t restartFade)
{
    m_State = state;
    // Without a restart, a fade already running keeps its start time but follows the new state's
    // direction.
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
    // Compares a squared length, so any point within about 0.003 units of the origin counts as
    // reset.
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
    // Null only clears the flag; GetMatrix then returns null whatever m_Matrix still holds.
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
    // With a duration of 0.75 and 0.3 seconds elapsed the amount is 0.4, giving alpha 0.6 for a
    // non-zero state and 0.4 for state 0. A duration of 0 ends the fade at once, without a
    // division.
    float amount = m_FadeDuration > 0.0f ? elapsed / m_FadeDuration : 1.0f;
    if (!(m_FadeDuration > elapsed)) {
        m_Fading = 0;
        amount = 1.0f;
    }
    m_Alpha = m_State != 0 ? 1.0f - amount : amount;
}

std::string CEffectBase::MakeTechniqueName(const std::string& technique, int32_t depthBias, int32_t local)
{
    std::string name = technique;
    if (depthBias != 0) {
        name += "_DepthBias";
    }
    if (local != 0) {
        name += "_Local";
    }
    return name;
}

uint32_t CEffectBase::CountStripFrames(int32_t texturesInStrip)
{
    // The blueprint keeps it at 1 or more once loaded, but one built in
    // code may hold 0 or less, and the frame choice divides by it.
    return texturesInStrip > 0 ? uint32_t(texturesInStrip) : 1u;
}

// The frames argument must not be 0, as it is a divisor; CountStripFrames provides such a count.
// With 4 frames the random choice gives 0 to 3.
void CEffectBase::ChooseStripFrame(int32_t animated, int32_t startRandom, int32_t fps, uint32_t frames,
                                   uint32_t& frame, int32_t& stripFps)
{
    if (animated != 0) {
        frame = startRandom != 0 ? uint32_t(platform::CrtRand()) % frames : 0u;
        stripFps = fps;
    } else {
        frame = uint32_t(platform::CrtRand()) % frames;
        stripFps = 0;
    }
}
