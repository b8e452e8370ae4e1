#pragma once

#include "engine/SceneNode.h"

#include <cstdint>
#include <string>
#include <vector>

// The scene drawcheck draws each frame, as scene nodes the way the game's
// views hold them (DrawCheckNodes.h): a view that sets the camera, 3D boxes
// with their debug boxes (two of them outside the view, so the frustum culls
// them), and a screen-space group: images at 1:1 (files, pack entries and
// atlas images), images in every tile mode, and lines. Every device object
// is asked of the resource manager deferred: the draw tasks make them on the
// graphics thread. Every node joins the live scene-node registry, so a
// device loss reaches it.

// A rectangle of the back buffer, in pixels.
struct SPixelRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class CTextureWrapper;

struct SDrawCheckScene
{
    // The file images' textures, each once, loaded or not (borrowed: the
    // nodes hold them). All are in the device's default pool.
    std::vector<CTextureWrapper*> textures;
    CSceneNode* root = nullptr;   // one reference
    SPixelRect checker;           // where the checker lands at 1:1
    uint32_t nodeCount = 0;       // scene nodes in the tree
};

// The scene's textures not loaded now.
uint32_t CountUnloadedTextures(const SDrawCheckScene& scene);
// Builds the scene for a back buffer of width x height, asking for its
// textures, buffers, layouts, lines and the install's texture pack by name.
// False, with an ERROR line, when a node cannot be made or the checker image
// is not indexed; an image that is missing or broken only leaves its place
// empty.
bool BuildDrawCheckScene(const std::string& install, int32_t width, int32_t height, SDrawCheckScene& scene);
// Releases the tree (the registry keeps its own references until collected).
void ReleaseDrawCheckScene(SDrawCheckScene& scene);
// The view's frustum, for the draw tree's culling.
void GetDrawCheckFrustum(int32_t width, int32_t height, struct CFrustum& frustum);
