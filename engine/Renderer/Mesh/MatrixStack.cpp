/*
 * Keeps matrices of 16 floats whose last entry is the current transform, which the load and
 * multiply methods change in place. The rotate, scale and translate methods build a temporary
 * matrix and pass it to MultMatrix or MultMatrixLocal, which settle the side it is multiplied on.
 * Callers bracket a nested transform with Push and Pop.
 */
#include "engine/Renderer/Mesh/MatrixStack.h"

#include "engine/Core/SceneMatrix.h"

CMatrixStack::CMatrixStack() : m_Entries(1)
{
    SetIdentityMatrix(m_Entries.back().data());
}

HRESULT CMatrixStack::Push()
{
    // May reallocate, which invalidates pointers obtained from GetTop.
    m_Entries.push_back(m_Entries.back());
    return S_OK;
}

HRESULT CMatrixStack::Pop()
{
    // back() in the other methods needs at least one entry.
    if (m_Entries.size() <= 1) {
        return E_FAIL;
    }
    m_Entries.pop_back();
    return S_OK;
}

HRESULT CMatrixStack::LoadIdentity()
{
    SetIdentityMatrix(m_Entries.back().data());
    return S_OK;
}

HRESULT CMatrixStack::LoadMatrix(const float* m)
{
    if (m == nullptr) {
        return E_INVALIDARG;
    }
    for (int i = 0; i < 16; ++i) {
        m_Entries.back()[i] = m[i];
    }
    return S_OK;
}

HRESULT CMatrixStack::MultMatrix(const float* m)
{
    if (m == nullptr) {
        return E_INVALIDARG;
    }
    // The top is both operand and result, so MultiplyMatrices must allow that overlap.
    MultiplyMatrices(m_Entries.back().data(), m_Entries.back().data(), m);
    return S_OK;
}

HRESULT CMatrixStack::MultMatrixLocal(const float* m)
{
    if (m == nullptr) {
        return E_INVALIDARG;
    }
    MultiplyMatrices(m_Entries.back().data(), m, m_Entries.back().data());
    return S_OK;
}

HRESULT CMatrixStack::RotateAxis(const SVector3& axis, float radians)
{
    float m[16];
    SetRotationAxisMatrix(m, axis, radians);
    return MultMatrix(m);
}

HRESULT CMatrixStack::RotateAxisLocal(const SVector3& axis, float radians)
{
    float m[16];
    SetRotationAxisMatrix(m, axis, radians);
    return MultMatrixLocal(m);
}

HRESULT CMatrixStack::RotateYawPitchRoll(float yaw, float pitch, float roll)
{
    float m[16];
    SetRotationYawPitchRollMatrix(m, yaw, pitch, roll);
    return MultMatrix(m);
}

HRESULT CMatrixStack::RotateYawPitchRollLocal(float yaw, float pitch, float roll)
{
    float m[16];
    SetRotationYawPitchRollMatrix(m, yaw, pitch, roll);
    return MultMatrixLocal(m);
}

HRESULT CMatrixStack::Scale(float x, float y, float z)
{
    float m[16];
    SetScalingMatrix(m, x, y, z);
    return MultMatrix(m);
}

HRESULT CMatrixStack::ScaleLocal(float x, float y, float z)
{
    float m[16];
    SetScalingMatrix(m, x, y, z);
    return MultMatrixLocal(m);
}

HRESULT CMatrixStack::Translate(float x, float y, float z)
{
    float m[16];
    SetTranslationMatrix(m, x, y, z);
    return MultMatrix(m);
}

// After Scale(2, 2, 2) on identity, x = 3 goes to 7 with Translate(1, 0, 0) but to 8 with
// TranslateLocal.
HRESULT CMatrixStack::TranslateLocal(float x, float y, float z)
{
    float m[16];
    SetTranslationMatrix(m, x, y, z);
    return MultMatrixLocal(m);
}
