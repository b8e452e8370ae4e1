#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <array>
#include <vector>

// A stack of 4 x 4 row-vector matrices (SceneMatrix.h) for nested
// transforms, starting with one identity entry. The plain forms apply the
// new transform after the top (top = top M: in the top's own frame last),
// the Local forms before it (top = M top), which is how a child's local
// matrix joins its parent's.
//
// Reference counted for the holders that share it; one thread at a time.
class CMatrixStack : public CCoreRefCount
{
public:
    CMatrixStack();

    // The new top is a copy of the old one.
    HRESULT Push();
    // E_FAIL when only the bottom entry is left: the stack never empties.
    HRESULT Pop();
    // Borrowed: valid until the next change.
    const float* GetTop() const { return m_Entries.back().data(); }
    size_t GetDepth() const { return m_Entries.size(); }

    HRESULT LoadIdentity();
    // E_INVALIDARG for null.
    HRESULT LoadMatrix(const float* m);
    HRESULT MultMatrix(const float* m);
    HRESULT MultMatrixLocal(const float* m);
    HRESULT RotateAxis(const SVector3& axis, float radians);
    HRESULT RotateAxisLocal(const SVector3& axis, float radians);
    HRESULT RotateYawPitchRoll(float yaw, float pitch, float roll);
    HRESULT RotateYawPitchRollLocal(float yaw, float pitch, float roll);
    HRESULT Scale(float x, float y, float z);
    HRESULT ScaleLocal(float x, float y, float z);
    HRESULT Translate(float x, float y, float z);
    HRESULT TranslateLocal(float x, float y, float z);

private:
    std::vector<std::array<float, 16>> m_Entries;
};
