#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class IRenderContext;
class IScene;
class ISceneNodeBatch;

// One map object's planned path as dots on the ground: every frame it is
// drawn, each dot becomes a billboard of the shared path-line batch (its
// texture and effect), carrying its place along the line, which the
// effect's dot animation runs along.
//
// Threads: filled on the game thread; drawn where drawing runs, the dots
// copied out under the node's lock.
class CPathLineNode : public CSceneNode
{
public:
    // The width of a dot in world units, and its height before the map
    // view's vertical stretch (6 at the nearest zoom): a dot is round there
    // and keeps its look on the ground as the view tilts away.
    static constexpr float DOT_SIZE = 12.0f;
    static constexpr float DOT_HEIGHT = DOT_SIZE / 6.0f;

    CPathLineNode(const char* textureName, const char* effectName);
    ~CPathLineNode() override;

    // The shared batch of the scene drawing it (made on the first draw).
    HRESULT Render(IRenderContext* context) override;

    // count dots of three floats each (x, height, y), copied; null or 0
    // clears the line. The colour (RGBA) tints every path line.
    void SetDots(const float* points, int32_t count, uint32_t colour);
    size_t GetDotCount() const;
    // Borrowed; null before the first draw in a scene.
    ISceneNodeBatch* GetBatch() const { return m_Batch.Get(); }

private:
    std::string m_TextureName;
    std::string m_EffectName;
    std::vector<float> m_Dots;
    mutable std::mutex m_DotsLock;
    SmartPtr<ISceneNodeBatch> m_Batch;
};
