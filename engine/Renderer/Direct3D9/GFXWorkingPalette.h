#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"

#include <vector>

// The bone-matrix palette a model's skinned containers share: as large as
// the largest palette among them.
class CGFXWorkingPalette : public CCoreUnknownImpl<IGFXWorkingPalette>
{
public:
    // More bones than any skin of ours has; a larger request is refused.
    static constexpr uint32_t MAX_SIZE = 4096;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    uint32_t GetSize() const override { return uint32_t(m_Matrices.size()); }
    HRESULT Resize(uint32_t size) override;
    // Null while empty.
    GFXMatrix* GetMatrices() { return m_Matrices.empty() ? nullptr : m_Matrices.data(); }

private:
    std::vector<GFXMatrix> m_Matrices;
};
