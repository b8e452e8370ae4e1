#pragma once

#include <cstdint>

struct GFXRect;
class CSceneNode;
class CTextureWrapper;

// Picture nodes for the backdrops of scene and model view windows, over a
// rectangle in screen pixels (right and bottom outside). Each returns the
// node with one reference for the caller, or null when the node cannot be
// made; a parent given takes the node as its child (a reference of its own).

// One stretched upright picture of the named texture in the node's display
// mode (the fit flag of CBackgroundNode::Set). A name the resource manager
// does not know still gives a node (it warns and draws nothing): a view
// keeps its layering either way.
CSceneNode* CreateBackgroundNode(CSceneNode* parent, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 const char* textureName, int32_t mode);
// The image repeated at its own size (a CTiledBackgroundNode) when the
// rectangle is wider or higher than it, else one stretched upright picture
// in mode 1. The size is the texture's, or while it loads the image file's;
// an image of no known size is stretched. Null when the resource manager
// cannot be had or does not know the texture.
CSceneNode* CreateFittingBackgroundNode(CSceneNode* parent, int32_t left, int32_t top, int32_t right,
                                        int32_t bottom, const char* textureName);
// One stretched upright picture of the texture (referenced).
CSceneNode* CreateBackgroundNodeFromTexture(CTextureWrapper* texture, const GFXRect& rect);
