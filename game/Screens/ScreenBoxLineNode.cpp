/*
 * Keeps its own copy of the corners, line name, width and colour, so the caller's array may go
 * once the constructor returns, and draws them on each Render call.
 */
#include "game/Screens/ScreenBoxLineNode.h"

#include "engine/Renderer/IGFXLine.h"
#include "engine/ResourceManager.h"

CScreenBoxLineNode::CScreenBoxLineNode(const char* nodeName, const char* lineName, float width,
                                       const float (&points)[5][2], uint32_t colour)
    : m_LineName(lineName), m_Width(width), m_Colour(colour)
{
    SetName(nodeName);
    for (int32_t i = 0; i < 5; ++i) {
        m_Points[i] = GFXVector2{points[i][0], points[i][1]};
    }
}

HRESULT CScreenBoxLineNode::Render(IRenderContext* context)
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    IGFXLine* line = nullptr;
    // Without a line object the outline is skipped, but the base class still renders.
    if (resources != nullptr && SUCCEEDED(resources->GetD3DXLine(m_LineName.c_str(), &line)) && line != nullptr) {
        line->SetWidth(m_Width);
        line->Draw(m_Points, 5, m_Colour);
        // Gives back the reference GetD3DXLine handed out for this draw.
        line->Release();
    }
    return CDrawManagerNode::Render(context);
}
