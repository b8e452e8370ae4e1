#pragma once

#include "engine/Batching/ModelBatch.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <vector>

// The developer program's model batch: it stores each instance's world
// matrix (row vectors) and alpha, writes them into the instance stream or
// the constant arrays the base draws from, and chains batches of its own
// class when 32 are full. The game keeps its own model batches; this one
// shows the base's hooks at work.
//
// Threads: as CModelBatch; AddInstance on the thread that draws the
// scene's nodes.
class CAnimCheckModelBatch : public CModelBatch
{
public:
    // Refused while the batch is updated or without a scene; a full batch
    // passes the instance down its chain. Only the first three columns of
    // world reach the shader (an affine matrix).
    void AddInstance(const GFXMatrix& world, float alpha = 1.0f);
    // This batch's own instances (not the chain's).
    const std::vector<GFXMatrix>& GetWorlds() const { return m_Worlds; }

    // One reference for the caller; null when out of memory.
    static CAnimCheckModelBatch* Create(const char* effectFileName);

protected:
    int32_t UpdateInstanceBuffer() override;
    void FillInstanceArrays(uint32_t first) override;
    CSceneNodeBatch* CreateOverflowBatch() override;

private:
    std::vector<GFXMatrix> m_Worlds;
    std::vector<float> m_AlphaValues;
};
