/*
 * Holds what map view nodes share whatever lists they keep: the pool resets, the choice of scene
 * and the stored mode. Drawing enters through Render with that mode, and RenderContents hands the
 * chosen scene to the concrete class's RenderPasses.
 */
#include "game/MapDrawManagerNode.h"

#include "game/DrawNodePasses.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/TacticalMapDrawManagerNode.h"

void CMapDrawManagerNode::OnReleaseToPool()
{
    CDXSASDrawManagerNode::OnReleaseToPool();
    m_Scene = nullptr;
}

void CMapDrawManagerNode::OnTakeFromPool()
{
    CDXSASDrawManagerNode::OnTakeFromPool();
    m_Scene = nullptr;
    // As after construction: a factory that keeps the mode must not hand a
    // view the mode of the node's last user.
    m_RenderMode = 0;
}

HRESULT CMapDrawManagerNode::Render(IRenderContext* context)
{
    return DrawNodePasses::RenderNode(this, m_Scene, context, m_RenderMode);
}

HRESULT CMapDrawManagerNode::RenderContents(IRenderContext* context)
{
    IScene* scene = DrawNodePasses::ChooseScene(m_Scene, context);
    if (scene == nullptr) {
        return E_FAIL;
    }
    return RenderPasses(scene);
}

void CMapDrawManagerNode::StoreRenderMode(int32_t mode)
{
    // Stores any value, -1 included, so the caller must have filtered out RENDER_MODE_UNCHANGED.
    m_RenderMode = mode;
    DrawNodePasses::ApplyModeToScene(m_Scene, mode);
}

void ReleaseMapDrawManagerNodePools()
{
    GetMainMapDrawManagerNodePool().ReleaseChunks();
    GetTacticalMapDrawManagerNodePool().ReleaseChunks();
}
