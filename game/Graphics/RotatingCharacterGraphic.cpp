/*
 * Turns a character model steadily with time and hands the result to the renderer as two extra
 * world matrices. Update works out the angles and stores one rotation matrix under the node lock;
 * PreRender copies it under the same lock, then pushes the rotation and the fixed scale.
 * PostRender takes both off again, so the two draw steps must run as a pair.
 */
#include "game/Graphics/RotatingCharacterGraphic.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Shell/WorldMapViewServices.h"

CRotatingCharacterGraphic::CRotatingCharacterGraphic(const char* modelFile, const char* skeletonFile,
                                                     const char* effectFile, int32_t noAnimation, float speedX,
                                                     float speedY, float speedZ, float startX, float startY,
                                                     float startZ, float scale)
    : CCharacterGraphic(modelFile, skeletonFile, effectFile, noAnimation),
      m_Speeds{speedX, speedY, speedZ},
      m_Angles{startX, startY, startZ},
      m_StartAngles{startX, startY, startZ}
{
    SetScalingMatrix(m_ScaleMatrix.m, scale, scale, scale);
    // The start angles show from the first draw, before any update.
    float rotation[16];
    float turnX[16];
    float turnY[16];
    SetRotationZMatrix(rotation, startZ);
    SetRotationXMatrix(turnX, startX);
    SetRotationYMatrix(turnY, startY);
    MultiplyMatrices(rotation, rotation, turnX);
    MultiplyMatrices(m_RotationMatrix.m, rotation, turnY);
}

CRotatingCharacterGraphic::~CRotatingCharacterGraphic() = default;

HRESULT CRotatingCharacterGraphic::Update(float seconds)
{
    if (IsClothMapActive()) {
        return S_OK;
    }
    {
        CRecursiveLockGuard hold(GetNodeLock());
        m_ElapsedSeconds += seconds;
        for (int axis = 0; axis < 3; ++axis) {
            // Worked out afresh from the total time and not wrapped to one turn: speed 0.5, start
            // 1 and 4 seconds give 0.5 * 4 + 1 = 3 radians.
            m_Angles[axis] = m_ElapsedSeconds * m_Speeds[axis] + m_StartAngles[axis];
        }
        float rotation[16];
        float turnX[16];
        float turnY[16];
        SetRotationZMatrix(rotation, m_Angles[2]);
        SetRotationXMatrix(turnX, m_Angles[0]);
        SetRotationYMatrix(turnY, m_Angles[1]);
        MultiplyMatrices(rotation, rotation, turnX);
        MultiplyMatrices(m_RotationMatrix.m, rotation, turnY);
    }
    // The block above has ended, so this method no longer holds the node lock while the character
    // itself is updated.
    return CCharacterGraphic::Update(seconds);
}

GFXMatrix CRotatingCharacterGraphic::GetRotationMatrix() const
{
    CRecursiveLockGuard hold(GetNodeLock());
    // Returned by value: the copy is made before the lock goes, so a draw never sees a
    // half-written matrix.
    return m_RotationMatrix;
}

HRESULT CRotatingCharacterGraphic::PreRender(IRenderContext* context)
{
    const HRESULT hr = CCharacterGraphic::PreRender(context);
    m_PushedSpin = 0;
    if (CRenderStateManager* states = GetRenderStateManager()) {
        const bool apply = states->GetRenderer() != nullptr;
        const GFXMatrix rotation = GetRotationMatrix();
        states->PushWorldMatrix(&rotation, apply);
        states->PushWorldMatrix(&m_ScaleMatrix, apply);
        // Set only after both pushes, so that PostRender pops two matrices or none and the world
        // stack stays balanced.
        m_PushedSpin = 1;
    }
    return hr;
}

HRESULT CRotatingCharacterGraphic::PostRender(IRenderContext* context)
{
    if (m_PushedSpin != 0) {
        if (CRenderStateManager* states = GetRenderStateManager()) {
            const bool apply = states->GetRenderer() != nullptr;
            states->PopWorldMatrix(apply);
            states->PopWorldMatrix(apply);
        }
    }
    m_PushedSpin = 0;
    return CCharacterGraphic::PostRender(context);
}
