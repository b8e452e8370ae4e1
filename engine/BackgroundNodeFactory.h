#pragma once

struct GFXRect;
class CSceneNode;
class CTextureWrapper;

// Picture nodes for the backdrops of 3D views, over a rectangle in screen
// pixels (right and bottom outside). Each returns the node with one
// reference for the caller, or null when the node cannot be made. A name
// the resource manager does not know still gives a node (warned of; it
// draws nothing).

// The image repeated at its own size (a CTiledBackgroundNode) when it is
// smaller than the rectangle either way, else one stretched upright picture
// (a CBackgroundNode). The size is the texture's, or while it loads the
// image file's; an image of no known size is stretched.
CSceneNode* CreateBackgroundNodeFromImage(const char* imageName, const GFXRect& rect);
// One stretched upright picture of the texture (referenced).
CSceneNode* CreateBackgroundNodeFromTexture(CTextureWrapper* texture, const GFXRect& rect);
