#pragma once

#include "engine/DrawManagerNode.h"
#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <string>

// A rectangle dragged over a map view, in screen pixels: the five points of
// its closed outline drawn with the resource manager's line object of the
// given name (made where the frame is drawn), at the width and colour
// (ARGB) given. Made each frame by the view that drags it.
//
// Threads: made on the main thread; drawn on the thread that draws.
class CScreenBoxLineNode : public CDrawManagerNode
{
public:
    CScreenBoxLineNode(const char* nodeName, const char* lineName, float width, const float (&points)[5][2],
                       uint32_t colour);

    HRESULT Render(IRenderContext* context) override;

private:
    std::string m_LineName;
    float m_Width;
    GFXVector2 m_Points[5];
    uint32_t m_Colour;
};
