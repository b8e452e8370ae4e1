#include "game/Screens/TreeSceneViewWindow.h"

#include "game/SceneNodes/MWin3DGraphic.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/ICamera.h"
#include "engine/SceneNode.h"
#include "platform/gfx/GfxRecords.h"

#include <cmath>
#include <limits>
#include <new>

CTreeSceneViewWindow::CTreeSceneViewWindow(MWin* parent) : CSceneViewWindow(parent)
{
    SetMaxPanStep(MAX_PAN_STEP);
}

CTreeSceneViewWindow::~CTreeSceneViewWindow() = default;

bool CTreeSceneViewWindow::PickEntryAt(int32_t x, int32_t y, IResearchTreeEntry*& entry, GFXVector3& hit)
{
    entry = nullptr;
    // The pick takes screen pixels; the messages carry the view's own.
    int32_t screenX = x;
    int32_t screenY = y;
    LocalToScreen(screenX, screenY);
    // The pick leaves the point as it was when the ray finds no exact point
    // on the node: a NaN left in it means no hit point.
    const float none = std::numeric_limits<float>::quiet_NaN();
    GFXVector3 point{none, none, none};
    SmartPtr<CSceneNode> node;
    node.Attach(PickNodeWithPoint(screenX, screenY, &point));
    if (!node) {
        return false;
    }
    IMWin3DGraphic* graphic = nullptr;
    if (!node->QueryInterface(IID_MWIN_3D_GRAPHIC, reinterpret_cast<void**>(&graphic)) ||
        graphic == nullptr) {
        return false;
    }
    MWin* window = graphic->GetWindow();
    graphic->Release();
    // The window belongs to its screen, which outlives the message.
    entry = dynamic_cast<IResearchTreeEntry*>(window);
    if (entry == nullptr || std::isnan(point.x)) {
        entry = nullptr;
        return false;
    }
    hit = point;
    return true;
}

intptr_t CTreeSceneViewWindow::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code != MWIN_LEFT_DOUBLE_CLICK && code != MWIN_HOVER && code != MWIN_DRAG_START) {
        return CSceneViewWindow::HandleMessage(window, message, param, data);
    }
    if (code == MWIN_DRAG_START) {
        // The pan that follows glides instead of jumping; the smoothing
        // stays on for the camera's life.
        if (ICamera* camera = GetCamera()) {
            camera->SetSmoothing(true, DRAG_SMOOTHING_SECONDS);
        }
        return 1;
    }
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    IResearchTreeEntry* entry = nullptr;
    GFXVector3 hit{};
    const bool picked = PickEntryAt(x, y, entry, hit);
    if (code == MWIN_LEFT_DOUBLE_CLICK) {
        if (picked) {
            entry->OnDoubleClick(hit.x, hit.y, hit.z);
        }
        return 1;
    }
    bool shown = false;
    if (picked) {
        // The view's corner taken as 16-bit values, as the window's
        // rectangle is stored.
        const platform::RECT& rect = GetLayoutRect();
        const int32_t screenX = x + int16_t(rect.left);
        const int32_t screenY = y + int16_t(rect.top);
        IResearchTreeUnlockEntry* unlock = entry->FindUnlockEntryAt(hit.x, hit.y, hit.z);
        shown = unlock != nullptr && unlock->ShowToolTipAt(screenX, screenY) != 0;
        if (!shown) {
            std::string text;
            if (entry->GetUnlockTextAt(hit.x, hit.y, hit.z, text) != 0 && !text.empty()) {
                ShowTextToolTip(text.c_str(), x, y);
                shown = true;
            }
        }
        if (!shown) {
            shown = entry->ShowTechnologyCardAt(screenX, screenY) != 0;
        }
    }
    if (!shown) {
        if (CToolTipManager* manager = GetToolTipManager()) {
            manager->HideToolTip();
        }
    }
    return 1;
}

void CTreeSceneViewWindow::ShowTextToolTip(const char* text, int32_t x, int32_t y)
{
    CToolTipManager* manager = GetToolTipManager();
    if (manager == nullptr) {
        return;
    }
    SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText(text, 0));
    if (!tip) {
        return;
    }
    int32_t screenX = x;
    int32_t screenY = y;
    LocalToScreen(screenX, screenY);
    const platform::RECT owner = GetLayoutRect();
    manager->ShowToolTip(x, y, screenX, screenY, &owner, tip.Get());
}

MWin* CreateTreeSceneViewWindow(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* view = new (std::nothrow) CTreeSceneViewWindow(parent);
    if (view == nullptr) {
        return nullptr;
    }
    view->SetId(id);
    return view;
}

void RegisterTreeSceneViewWindowType()
{
    // Registered once; a second registration would be refused anyway.
    static const bool registered =
        SUCCEEDED(RegisterEFUserType(CTreeSceneViewWindow::USER_TYPE_NAME, &CreateTreeSceneViewWindow));
    (void)registered;
}
