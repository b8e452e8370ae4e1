/*
 * Answers the tree view's hover and double-click calls for a test entry and its icons. A world
 * point goes through the inverse of the graphic's world matrix into layout pixels, which are then
 * tested against the icon children's rectangles. Both icon queries take that one path through
 * FindIconAt, so they agree on which icon lies under the mouse. Until SetSceneGraphic has supplied
 * a graphic, no point finds an icon. The counters record what was shown or clicked.
 */
#include "game/Screens/TreeViewTestEntryWnd.h"

#include "engine/BoundingBox.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"
#include "platform/gfx/GfxRecords.h"

#include <new>

namespace
{
// Left and top edges count as inside, right and bottom as outside, so icons sharing an edge never
// both hold a point: with left 10 and right 20, x = 10 hits and x = 20 misses.
bool RectHolds(const platform::RECT& rect, float x, float y)
{
    return x >= float(rect.left) && x < float(rect.right) && y >= float(rect.top) && y < float(rect.bottom);
}
} // namespace

CTreeViewTestEntryWnd::CTreeViewTestEntryWnd(MWin* parent) : MWin(parent) {}

CTreeViewTestEntryWnd::~CTreeViewTestEntryWnd() = default;

MWin* CTreeViewTestEntryWnd::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* entry = new (std::nothrow) CTreeViewTestEntryWnd(parent);
    if (entry != nullptr) {
        entry->SetId(id);
    }
    return entry;
}

void CTreeViewTestEntryWnd::SetSceneGraphic(CSceneNode* graphic)
{
    m_Graphic = graphic;
}

bool CTreeViewTestEntryWnd::MapToWindow(const GFXVector3& point, float& x, float& y) const
{
    if (!m_Graphic) {
        return false;
    }
    // The graphic's world matrix takes the window's layout pixels to the
    // quad: its inverse brings the point back.
    GFXMatrix world;
    m_Graphic->GetWorldMatrix(&world);
    GFXMatrix inverse;
    // A matrix flattened to zero on one axis has no inverse; x and y then keep the caller's
    // values.
    if (!GFXMatrixInverse(&inverse, world)) {
        return false;
    }
    const GFXVector3 local = TransformCoord(point, inverse);
    x = local.x;
    y = local.y;
    return true;
}

CTreeViewTestUnlockWnd* CTreeViewTestEntryWnd::FindIconAt(float x, float y, float z)
{
    float px = 0.0f;
    float py = 0.0f;
    if (!MapToWindow(GFXVector3{x, y, z}, px, py)) {
        return nullptr;
    }
    // Children are tried in index order, so the lower index wins where icons overlap. Hidden icons
    // and children of other types are passed over.
    for (uint32_t i = 0; i < GetChildCount(); ++i) {
        auto* icon = dynamic_cast<CTreeViewTestUnlockWnd*>(GetChildAt(i));
        if (icon != nullptr && !icon->IsHidden(false) && RectHolds(icon->GetLayoutRect(), px, py)) {
            return icon;
        }
    }
    return nullptr;
}

IResearchTreeUnlockEntry* CTreeViewTestEntryWnd::FindUnlockEntryAt(float x, float y, float z)
{
    return FindIconAt(x, y, z);
}

int CTreeViewTestEntryWnd::GetUnlockTextAt(float x, float y, float z, std::string& text)
{
    // Emptied before the search, so that a miss returns 0 instead of reporting text left over from
    // the caller.
    text.clear();
    if (const CTreeViewTestUnlockWnd* icon = FindIconAt(x, y, z)) {
        text = icon->GetUnlockText();
    }
    return text.empty() ? 0 : 1;
}

int CTreeViewTestEntryWnd::ShowTechnologyCardAt(int32_t screenX, int32_t screenY)
{
    CToolTipManager* manager = GetToolTipManager();
    if (manager == nullptr || m_CardText.empty()) {
        return 0;
    }
    // No owner rectangle: the window's own lies where it would stand on the
    // screen, not where the scene shows it.
    SmartPtr<CToolTipData> card(CToolTipData::CToolTipDataWithText(m_CardText.c_str(), 0));
    manager->ShowToolTip(screenX, screenY, screenX, screenY, nullptr, card.Get());
    ++m_CardShows;
    return 1;
}

void CTreeViewTestEntryWnd::OnDoubleClick(float /*x*/, float /*y*/, float /*z*/)
{
    ++m_DoubleClicks;
}

CTreeViewTestUnlockWnd::CTreeViewTestUnlockWnd(MWin* parent) : MWin(parent) {}

MWin* CTreeViewTestUnlockWnd::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* icon = new (std::nothrow) CTreeViewTestUnlockWnd(parent);
    if (icon != nullptr) {
        icon->SetId(id);
    }
    return icon;
}

int CTreeViewTestUnlockWnd::ShowToolTipAt(int32_t screenX, int32_t screenY)
{
    SmartPtr<CToolTipData> tip;
    tip.Attach(GetToolTipData());
    if (!tip) {
        return 0;
    }
    if (CToolTipManager* manager = GetToolTipManager()) {
        manager->ShowToolTip(screenX, screenY, screenX, screenY, nullptr, tip.Get());
    }
    // Counted, and answered with 1, even without a manager: the result says that the icon has a
    // record, and it stops the view from going on to the unlock text or the card.
    ++m_ToolTipShows;
    return 1;
}

void RegisterTreeViewTestTypes()
{
    // Registered once; a second registration would be refused anyway.
    static const bool registered =
        SUCCEEDED(RegisterEFUserType(CTreeViewTestEntryWnd::USER_TYPE_NAME, &CTreeViewTestEntryWnd::Create)) &&
        SUCCEEDED(RegisterEFUserType(CTreeViewTestUnlockWnd::USER_TYPE_NAME, &CTreeViewTestUnlockWnd::Create));
    (void)registered;
}
