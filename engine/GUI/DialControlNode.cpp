/*
 * Passes the pointer's buffer to the inherited SetGeometry as a triangle fan.
 */
#include "engine/GUI/DialControlNode.h"

#include "engine/Renderer/GFXTypes.h"

void CDialControlNode::SetVertexBuffer(CVertexBufferWrapper* buffer)
{
    SetGeometry(0, buffer, GFXTOPOLOGY_TRIANGLEFAN);
}
