#pragma once

#include "engine/Core/CoreRefCount.h"

#include <string>

// A named fixed frame of a file's scene (an empty leaf of its node tree),
// where other objects can be placed. The matrix is 16 floats, row vectors.
//
// Threads: filled on the loading thread, then read-only.
class CAnimationLocator : public CCoreRefCount
{
public:
    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }
    // A null pointer is ignored.
    void GetMatrix(float* out16) const;
    void SetMatrix(const float* matrix16);

private:
    std::string m_Name;
    float m_Matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
