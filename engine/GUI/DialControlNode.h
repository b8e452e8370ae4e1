#pragma once

#include "engine/GUI/ColourGeometryNode.h"

class CVertexBufferWrapper;

// The dial's node: the window image, then the pointer as a triangle fan.
class CDialControlNode : public CColourGeometryNode
{
public:
    // Referenced; null draws nothing.
    void SetVertexBuffer(CVertexBufferWrapper* buffer);
};
