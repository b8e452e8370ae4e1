#pragma once

#include "engine/ObjectPool.h"
#include "game/DrawNodePasses.h"
#include "game/MapDrawManagerNode.h"

#include <cstdint>

class CDXSASEngine;
class CSceneNode;
class IScene;

// The draw-manager node of the tactical battle view: the battlefield's
// underlay, terrain, cliffs, chasm edges and water, the HUD quads over the
// units and whatever else the scene holds, drawn per render mode.
//
// Threads: see CMapDrawManagerNode.
class CTacticalMapDrawManagerNode : public CMapDrawManagerNode
{
public:
    // Borrowed; cleared and refilled before each draw.
    struct SLists
    {
        DrawNodeItemList terrain;
        DrawNodeItemList cliffs;
        DrawNodeItemList chasmEdges;
        DrawNodeItemList water;
        DrawNodeItemList underlays;   // IID_TACTICAL_UNDERLAY_GRAPHIC
        DrawNodeItemList hudGraphics;
        DrawNodeItemList otherItems;
    };

    CTacticalMapDrawManagerNode() = default;

    void OnReleaseToPool() override;
    void SetRenderMode(int32_t mode) override;
    HRESULT RenderPasses(IScene* scene) override;

    SLists& GetLists() { return m_Lists; }
    const SLists& GetLists() const { return m_Lists; }
    void ClearLists();

private:
    SLists m_Lists;
};

CObjectPool<CTacticalMapDrawManagerNode>& GetTacticalMapDrawManagerNodePool();

// As CreateMainMapDrawManagerNode, from the tactical pool.
CTacticalMapDrawManagerNode* CreateTacticalMapDrawManagerNode(CSceneNode* attached, CDXSASEngine* engine,
                                                              int32_t mode);

// The tactical view's fill: every list cleared, the scene walked without a
// frustum test, the HUD quads sorted. The number of nodes classified.
uint32_t FillTacticalMapDrawManagerNode(CTacticalMapDrawManagerNode* node, IScene* scene);
