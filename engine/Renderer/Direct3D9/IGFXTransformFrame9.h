#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Renderer/GFXMath.h"

struct SGFXMeshContainerRecord;

// The plain record of a frame, in the layout animation code walks without
// the objects: name, local matrix, first container, next sibling, first
// child. The frame object keeps the three links pointing at the records of
// the objects it links to.
struct SGFXFrameRecord
{
    const char* name = "";
    GFXMatrix transformationMatrix;
    SGFXMeshContainerRecord* meshContainer = nullptr;
    SGFXFrameRecord* sibling = nullptr;
    SGFXFrameRecord* firstChild = nullptr;
};

// A frame object's native face, answered for GFXIID_TRANSFORM_FRAME9.
class IGFXTransformFrame9 : public ICoreUnknown
{
public:
    // Valid while the frame lives; the animation controller writes the
    // local matrix through it.
    virtual SGFXFrameRecord* GetFrameRecord() = 0;
};
