// The map editor view's part of the frame's draw tree: the map through the
// editor's draw-manager node, and the rectangle being dragged over it.

#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManagerNode.h"
#include "engine/Scene.h"
#include "game/DrawNodeRenderModes.h"
#include "game/MapEditorDrawManagerNode.h"
#include "game/Screens/ScreenBoxLineNode.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr const char* MAP_EDITOR_DRAW_OUTLINE_LINE = "MapEditorViewWindow_RectangleLine";
constexpr float MAP_EDITOR_DRAW_OUTLINE_WIDTH = 2.0f;
// Red, green, blue, alpha. The packing in AddOverlayDrawNodes picks them by index and puts alpha
// in the top byte.
constexpr float MAP_EDITOR_DRAW_OUTLINE_COLOUR[4] = {0.494f, 0.125f, 0.145f, 1.0f};

// Rounds to the nearest step: 0.494 * 255 = 125.97 gives 126. The clamp comes before the
// conversion, because turning a negative or too large float into an unsigned integer is undefined.
uint32_t MapEditorViewColourByte(float value)
{
    const float scaled = std::round(value * 255.0f);
    return uint32_t(std::clamp(scaled, 0.0f, 255.0f));
}
} // namespace

// Null without a scene or when the node cannot be made, so the caller has to allow for a frame
// without a map.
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
    // The fill below is given the scene's frustum, so it must be brought up to date first.
    scene->UpdateFrustum();
    FillMapEditorDrawManagerNode(node, scene, scene->GetFrustum());
    return node;
}

void CMapEditorViewWindow::AddOverlayDrawNodes(CDrawManagerNode* windowNode)
{
    if (m_RectangleActive == 0 || windowNode == nullptr) {
        return;
    }
    // The start is repeated as the fifth point to close the line. From start (2, 3) to corner (8,
    // 7) it runs (2, 3), (8, 3), (8, 7), (2, 7), (2, 3).
    const float points[5][2] = {{m_RectStart[0], m_RectStart[1]},
                                {m_RectOutline[0][0], m_RectOutline[0][1]},
                                {m_RectOutline[1][0], m_RectOutline[1][1]},
                                {m_RectOutline[2][0], m_RectOutline[2][1]},
                                {m_RectStart[0], m_RectStart[1]}};
    // Alpha, red, green, blue from the top byte down; the constant above packs to 0xFF7E2025.
    const uint32_t colour = (MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[3]) << 24) |
                            (MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[0]) << 16) |
                            (MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[1]) << 8) |
                            MapEditorViewColourByte(MAP_EDITOR_DRAW_OUTLINE_COLOUR[2]);
    CDrawManagerNode* outline = new (std::nothrow)
        CScreenBoxLineNode("MapEditorViewRectangleLine", MAP_EDITOR_DRAW_OUTLINE_LINE, MAP_EDITOR_DRAW_OUTLINE_WIDTH,
                           points, colour);
    if (outline == nullptr) {
        return;
    }
    // This method's own reference spans the hand-over and is dropped after it, so nothing is held
    // here once the outline is in the window node.
    outline->AddRef();
    windowNode->AddChild(outline);
    outline->Release();
}
