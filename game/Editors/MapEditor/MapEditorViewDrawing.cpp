// The map editor view's part of the frame's draw tree: the map through the
// editor's draw-manager node, and the rectangle being dragged over it.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerNode.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MapEditorDrawManagerNode.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr const char* MAP_EDITOR_DRAW_OUTLINE_LINE = "MapEditorViewWindow_RectangleLine";
constexpr float MAP_EDITOR_DRAW_OUTLINE_WIDTH = 2.0f;
constexpr float MAP_EDITOR_DRAW_OUTLINE_COLOUR[4] = {0.494f, 0.125f, 0.145f, 1.0f};

uint32_t MapEditorViewColourByte(float value)
{
    const float scaled = std::round(value * 255.0f);
    return uint32_t(std::clamp(scaled, 0.0f, 255.0f));
}

// The rectangle being dragged, in screen pixels, drawn with the named line
// object where the frame is drawn.
class CMapEditorViewRectangleLineNode : public CDrawManagerNode
{
public:
    CMapEditorViewRectangleLineNode(const float (&points)[5][2], uint32_t colour) : m_Colour(colour)
    {
        SetName("MapEditorViewRectangleLine");
        for (int32_t i = 0; i < 5; ++i) {
            m_Points[i] = GFXVector2{points[i][0], points[i][1]};
        }
    }

    HRESULT Render(IRenderContext* context) override
    {
        CResourceManager* resources = CResourceManager::GetGlobal();
        IGFXLine* line = nullptr;
        if (resources != nullptr && SUCCEEDED(resources->GetD3DXLine(MAP_EDITOR_DRAW_OUTLINE_LINE, &line)) &&
            line != nullptr) {
            line->SetWidth(MAP_EDITOR_DRAW_OUTLINE_WIDTH);
            line->Draw(m_Points, 5, m_Colour);
            line->Release();
        }
        return CDrawManagerNode::Render(context);
    }

private:
    GFXVector2 m_Points[5];
    uint32_t m_Colour;
};
} // namespace

CDXSASDrawManagerNode* CMapEditorViewWindow::BuildSceneDrawNode()
{
    CScene* scene = GetScene();
    if (scene == nullptr) {
        return nullptr;
    }
    CMapEditorDrawManagerNode* node = CreateMapEditorDrawManagerNode(nullptr, GetDXSASEngine(), RENDER_MODE_SCENE);
    if (node == nullptr) {
        EchoDebugMessage("ERROR: CMapEditorDrawManagerNode::UpdateMWinNode - Failed to get new map editor draw "
                         "manager node - out of memory.");
        return nullptr;
    }
    node->SetName("MapEditorViewDMNode");
    node->SetScene(scene);
    node->SetRenderContext(scene);
    node->SetClothMapShown(m_ClothMapMode != 0 ? 1 : 0);
    scene->UpdateFrustum();
    FillMapEditorDrawManagerNode(node, scene, scene->GetFrustum());
    return node;
}

void CMapEditorViewWindow::AddOverlayDrawNodes(CDrawManagerNode* windowNode)
{
    if (m_RectangleActive == 0 || windowNode == nullptr) {
        return;
    }
    const float points[5][2] = {{m_RectStart[0], m_RectStart[1]},
                                {m_RectOutline[0][0], m_RectOutline[0][1]},
                                {m_RectOutline[1][0], m_RectOutline[1][1]},
                                {m_RectOutline[2][0], m_RectOutline[2][1]},
                                {m_RectStart[0], m_RectStart[1]}};
    const uint32_t colour = (MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[3]) << 24) |
                            (MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[0]) << 16) |
                            (MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[1]) << 8) |
                            MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[2]);
    CDrawManagerNode* outline = new (std::nothrow) CMapEditorViewRectangleLineNode(points, colour);
    if (outline == nullptr) {
        return;
    }
    outline->AddRef();
    windowNode->AddChild(outline);
    outline->Release();
}
