#include "tools/guiview/GuiViewTree.h"

#include "tools/guiview/GuiViewRunner.h"

#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/ResearchTreeNodeGraphic.h"
#include "game/Screens/TreeSceneViewWindow.h"
#include "game/Screens/TreeViewTestEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/ICamera.h"
#include "engine/Scene.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Each entry's 200 x 80 pixels as 50 x 20 world units, lying flat.
constexpr float ENTRY_WIDTH = 50.0f;
constexpr float ENTRY_HEIGHT = 20.0f;
constexpr float LIE_FLAT = -1.5707964f;
// The camera looks down the tree from its near side (north up), the first
// tier on the left.
constexpr float CAMERA_PITCH = 1.1f;
constexpr float CAMERA_YAW = -1.5707964f;
constexpr float CAMERA_ZOOM = 230.0f;

struct SPlacedEntry
{
    const char* name;
    float x;
    float z;
    int32_t from[2];   // the entries it leads from (indexes), -1 for none
};

// Three tiers of two: each entry leads from one or two of the tier before.
constexpr SPlacedEntry ENTRIES[] = {
    {"Entry1", -90.0f, 22.0f, {-1, -1}}, {"Entry2", -90.0f, -22.0f, {-1, -1}},
    {"Entry3", 0.0f, 22.0f, {0, -1}},    {"Entry4", 0.0f, -22.0f, {0, 1}},
    {"Entry5", 90.0f, 22.0f, {2, -1}},   {"Entry6", 90.0f, -22.0f, {2, 3}},
};

// Where the entries live once they left the screen's drawing: a child of
// the screen (it goes with the screen's windows) that draws nothing, takes
// no mouse and never asks for a redraw, so that the entries are only seen
// through their window graphics.
class CTreeEntryHolder : public MWin
{
public:
    explicit CTreeEntryHolder(MWin* parent) : MWin(parent) { SetName("TreeEntries"); }
    void UpdateNodeTree(CDrawManagerNode* /*parentNode*/, bool /*force*/) override {}
    bool IsNodeTreeDirty() const override { return false; }
    MWin* FindWindowAtPoint(int32_t /*x*/, int32_t /*y*/) override { return nullptr; }
};

struct STreeState
{
    std::vector<CTreeViewTestEntryWnd*> entries;   // borrowed: the holder's children
    // Borrowed: the tree view's scene holds them and goes with the screen,
    // before the draw manager their window trees come from (a reference
    // kept here would be let go at exit, after it).
    std::vector<CMWin3DGraphic*> graphics;
    bool built = false;                            // the graphics' trees built since the screen showed
    std::vector<uint32_t> confirms;                // each entry's double clicks reported
    std::string toolTip = "-";
    std::string camera;
};
STreeState s_Tree;

CTreeSceneViewWindow* FindView(classEditFieldWin& screen)
{
    return dynamic_cast<CTreeSceneViewWindow*>(screen.FindDescendantByName("TreeView"));
}

// The string table's text under the key, or "".
std::string TextOf(classEditFieldWin& screen, const std::string& key)
{
    const char* text = screen.GetString(key.c_str(), 1, 0);
    return text != nullptr ? text : "";
}

void FillIcons(classEditFieldWin& screen, CTreeViewTestEntryWnd& entry)
{
    for (uint32_t i = 0; i < entry.GetChildCount(); ++i) {
        auto* icon = dynamic_cast<CTreeViewTestUnlockWnd*>(entry.GetChildAt(i));
        if (icon == nullptr) {
            continue;
        }
        icon->SetUnlockText(TextOf(screen, icon->GetName() + "Text").c_str());
        const std::string tip = TextOf(screen, icon->GetName() + "Tip");
        if (!tip.empty()) {
            SmartPtr<CToolTipData> record(CToolTipData::CToolTipDataWithText(tip.c_str(), 0));
            icon->SetToolTipData(record.Get());
        }
    }
}

// The connectors of one entry: from the right edge of each entry it leads
// from to its own left edge.
void AddConnectors(CTreeSceneViewWindow& view, const SPlacedEntry& placed, CTreeViewTestEntryWnd& entry)
{
    SmartPtr<CResearchTreeNodeGraphic> node;
    node.Attach(CreateResearchTreeNodeGraphic(view.GetScene(), placed.name, nullptr, nullptr, &entry, 1.0f, 1.0f));
    if (!node) {
        std::printf("ERROR: guiview: the connectors of %s could not be made\n", placed.name);
        return;
    }
    node->SetName((std::string(placed.name) + " Connectors").c_str());
    for (int32_t from : placed.from) {
        if (from < 0) {
            continue;
        }
        const SPlacedEntry& start = ENTRIES[from];
        node->AddConnector(start.x + 0.5f * ENTRY_WIDTH, 0.0f, start.z, placed.x - 0.5f * ENTRY_WIDTH, 0.0f,
                           placed.z);
    }
    view.AddSceneNode(node.Get());
}

std::string DescribeCamera(CTreeSceneViewWindow& view)
{
    const ICamera* camera = view.GetCamera();
    if (camera == nullptr) {
        return "none";
    }
    // Whole units, never "-0".
    char text[64];
    std::snprintf(text, sizeof(text), "target %ld %ld", std::lround(camera->GetTargetX()) + 0L,
                  std::lround(camera->GetTargetY()) + 0L);
    return text;
}

void SetStatus(classEditFieldWin& screen, const std::string& text)
{
    if (MWin* status = screen.FindDescendantByName("StatusText")) {
        status->SetText(text.c_str());
    }
}

// The tooltip shown, on one line; "-" for none.
std::string ShownToolTip()
{
    const classToolTipWin* tip = GetGenericToolTipWindow();
    const char* text = tip != nullptr && !tip->IsHidden(true) ? tip->GetText() : nullptr;
    std::string shown = text != nullptr && *text != '\0' ? text : "-";
    for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at + 2)) {
        shown.replace(at, 1, "\\n");
    }
    return shown;
}
} // namespace

bool IsGuiViewTree(const std::string& layout)
{
    return layout == GUIVIEW_TREE_LAYOUT;
}

void FillGuiViewTree(classEditFieldWin& screen)
{
    s_Tree = STreeState();
    CTreeSceneViewWindow* view = FindView(screen);
    if (view == nullptr || view->GetScene() == nullptr) {
        std::printf("ERROR: guiview: the tree screen has no tree view\n");
        return;
    }
    // The tree screen's tooltips come up at the hover.
    SetToolTipsDelay(0);
    auto* holder = new CTreeEntryHolder(&screen);
    for (const SPlacedEntry& placed : ENTRIES) {
        auto* entry = dynamic_cast<CTreeViewTestEntryWnd*>(screen.FindDescendantByName(placed.name));
        if (entry == nullptr) {
            std::printf("WARNING: guiview: the tree screen has no entry %s\n", placed.name);
            s_Tree.entries.push_back(nullptr);
            continue;
        }
        // The layout hangs its controls under the screen's frame.
        if (MWin* parent = entry->GetParent()) {
            parent->RemoveChild(entry);
        }
        holder->AddChild(entry);
        entry->RecalculateRects();
        entry->SetCardText(TextOf(screen, std::string(placed.name) + "Card").c_str());
        FillIcons(screen, *entry);
        SmartPtr<CMWin3DGraphic> graphic;
        graphic.Attach(CreateMWin3DGraphic(view->GetScene(), entry, ENTRY_WIDTH, ENTRY_HEIGHT));
        if (!graphic) {
            std::printf("ERROR: guiview: the window graphic of %s could not be made\n", placed.name);
            s_Tree.entries.push_back(nullptr);
            continue;
        }
        graphic->SetName((std::string(placed.name) + " MWin3DNode").c_str());
        graphic->SetRotationX(LIE_FLAT);
        graphic->SetPosition(placed.x, 0.0f, placed.z);
        view->AddSceneNode(graphic.Get());
        entry->SetSceneGraphic(graphic.Get());
        s_Tree.entries.push_back(entry);
        s_Tree.graphics.push_back(graphic.Get());
    }
    s_Tree.confirms.assign(s_Tree.entries.size(), 0);
    // After every entry: a pick finds the entry before the connectors'
    // never-culled boxes at the same height.
    for (size_t i = 0; i < s_Tree.entries.size(); ++i) {
        if (s_Tree.entries[i] != nullptr) {
            AddConnectors(*view, ENTRIES[i], *s_Tree.entries[i]);
        }
    }
    view->SetAutoRotate(false);
    view->SetDragPanEnabled(true);
    view->SetDragRotateEnabled(false);
    if (ICamera* camera = view->GetCamera()) {
        camera->SetRotation(CAMERA_PITCH, CAMERA_YAW);
        camera->SetZoom(CAMERA_ZOOM, true);
    }
    view->Show();
}

void ReportGuiViewTreeChanges(classEditFieldWin& screen, CGuiViewRunner& runner)
{
    // Made while the screen was hidden, the graphics hold no window tree
    // yet: the first report comes once the screen shows.
    if (!s_Tree.built && !screen.IsHidden(true)) {
        for (CMWin3DGraphic* graphic : s_Tree.graphics) {
            graphic->RebuildWindowNodes();
        }
        s_Tree.built = true;
    }
    const std::string toolTip = ShownToolTip();
    if (toolTip != s_Tree.toolTip) {
        s_Tree.toolTip = toolTip;
        runner.PrintLine("  tooltip %s", toolTip.c_str());
    }
    for (size_t i = 0; i < s_Tree.entries.size(); ++i) {
        const CTreeViewTestEntryWnd* entry = s_Tree.entries[i];
        if (entry == nullptr || entry->GetDoubleClickCount() == s_Tree.confirms[i]) {
            continue;
        }
        s_Tree.confirms[i] = entry->GetDoubleClickCount();
        const std::string name = TextOf(screen, std::string(ENTRIES[i].name) + "Name");
        runner.PrintLine("  confirm %s %s", ENTRIES[i].name, name.c_str());
        SetStatus(screen, "Confirmed: " + name);
    }
    if (CTreeSceneViewWindow* view = FindView(screen)) {
        const std::string camera = DescribeCamera(*view);
        if (camera != s_Tree.camera) {
            s_Tree.camera = camera;
            runner.PrintLine("  camera %s", camera.c_str());
        }
    }
}
