#pragma once

#include <cstdint>

class CSceneNode;

// What kind of node the scene is asked for; the scene graph makes the
// matching node class (an animation node, a particle node, a merged
// tile-design graphic) where a plain group node is not enough.
enum ESceneNodeKind : int32_t
{
    // Holds other nodes; shows nothing itself.
    SCENE_NODE_GROUP,
    // An animated model: resource is the model, effect its shader effect.
    SCENE_NODE_CHARACTER,
    // A particle effect: resource is the effect sequence, scale its size.
    SCENE_NODE_PARTICLES,
    // A tile design drawn as one merged graphic: resource is the tile
    // design, effect its terrain texture.
    SCENE_NODE_TILE_DESIGN,
};

// One node asked of the scene. The texts are borrowed for the call.
struct SSceneNodeRequest
{
    ESceneNodeKind kind = SCENE_NODE_GROUP;
    const char* name = nullptr;
    const char* resource = nullptr;
    const char* effect = nullptr;
    float scale = 1.0f;
};

// The one way the game model and the definitions put nodes into the 3D
// scene: create a node, hang it under another (or under the scene's root),
// place it, show or hide it, and let it go. The scene graph implements it
// once it exists; until then the default sink makes no node, so every
// caller must take a null node in its stride. Tests install a recording
// double.
//
// Ownership: CreateNode hands out one reference, which the caller gives
// back through ReleaseNode. A parent holds its own reference on each child.
//
// Threads: the game thread; the installer installs before and uninstalls
// after every caller runs.
class ISceneSink
{
public:
    virtual ~ISceneSink() = default;

    // A new, shown node with one reference for the caller; null when the
    // sink makes none.
    virtual CSceneNode* CreateNode(const SSceneNodeRequest& request) = 0;
    // Hangs child under parent, or under the scene's root for a null parent.
    // A null child does nothing.
    virtual void AttachNode(CSceneNode* parent, CSceneNode* child) = 0;
    // The node's world matrix: 16 floats, row-major, for row vectors.
    virtual void PlaceNode(CSceneNode* node, const float* worldMatrix) = 0;
    virtual void ShowNode(CSceneNode* node, bool shown) = 0;
    // Takes the node out of its parent and drops the caller's reference.
    // Null does nothing.
    virtual void ReleaseNode(CSceneNode* node) = 0;
};

// Borrowed: the installer keeps the sink alive until it installs null, which
// puts the default back.
void SetSceneSink(ISceneSink* sink);
// The installed sink or the default: never null.
ISceneSink& GetSceneSink();
