#include "engine/DrawTreeBuilder.h"

#include "engine/BoundingBox.h"
#include "engine/DrawManagerNode.h"
#include "engine/SceneNode.h"

int BuildDrawTree(CSceneNode* sceneNode, std::vector<CSceneNode*>* collected, CDrawManagerNode* parent,
                  IRenderContext* initArgument, const CFrustum* frustum, uint32_t* culled)
{
    if (sceneNode == nullptr || parent == nullptr || sceneNode->IsHidden()) {
        return 0;
    }
    sceneNode->SetDirty(false);
    if (!sceneNode->IsInitialized()) {
        sceneNode->Initialize(initArgument);
    }
    if (frustum != nullptr) {
        // Only the corners are taken: the graphics thread may be drawing the
        // box's debug lines (its device objects and colour) meanwhile.
        const CBoundingBox* bounds = sceneNode->GetBoundingBox(nullptr);
        CBoundingBox box;
        if (bounds != nullptr && !bounds->IsEmpty()) {
            box.InitFromMinMax(bounds->GetMin(), bounds->GetMax());
        }
        if (!box.IsEmpty()) {
            GFXMatrix world;
            sceneNode->GetWorldMatrix(&world);
            box.Transform(&world);
            if (frustum->IsBoundingBoxOutsideFrustum(box)) {
                if (culled != nullptr) {
                    ++*culled;
                }
                return 0;
            }
        }
    }
    CDrawManagerNode* drawNode = CreateForMWinNode(sceneNode);
    if (drawNode == nullptr) {
        return 0;
    }
    // Held while the subtree is built: the parent's reference alone would
    // make the node's next release its return to the pool.
    drawNode->AddRef();
    parent->AddChild(drawNode);
    if (collected != nullptr && sceneNode->IsDeferredRender()) {
        collected->push_back(sceneNode);
    }
    int made = 1;
    const int32_t childCount = sceneNode->GetChildCount();
    for (int32_t index = 0; index < childCount; ++index) {
        made += BuildDrawTree(sceneNode->GetChild(index), collected, drawNode, initArgument, frustum, culled);
    }
    drawNode->Release();
    return made;
}
