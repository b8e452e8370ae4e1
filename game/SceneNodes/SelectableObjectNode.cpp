/*
 * Binds a node to a game object through its selectable interface, releasing the node afterwards
 * because the successful query added a reference to the node itself.
 */
#include "game/SceneNodes/SelectableObjectNode.h"

#include "engine/SceneNode.h"

void BindSelectableObjectNode(CSceneNode* node, int32_t kind, int32_t id)
{
    if (node == nullptr) {
        return;
    }
    void* face = nullptr;
    if (!node->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &face) || face == nullptr) {
        return;
    }
    auto* selectable = static_cast<CSelectableObjectNode*>(face);
    selectable->SetObjectID(id);
    selectable->SetObjectKind(kind);
    // The interface's reference is the node's own.
    node->Release();
}
