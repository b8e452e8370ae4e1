// An entry of the tile editor's component grid: one object or effect of the
// shown design, selected in the view by a click.

#include "game/Editors/TileEditor/TileEditorGridEntryWnd.h"

#include "engine/EffectTriggerDef.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Editors/TileEditor/TileEditorEntryRows.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <string>
#include <strings.h>

CTileEditorGridEntryWnd::CTileEditorGridEntryWnd(CCustomListBox* grid) : CCustomListBoxEntry(grid)
{
    SetName("TileEditorGridEntry");
    SetControlName("Title_Edit_Grid_Entry", CONTROL_BACK);
    SetControlName("Title_Edit_Grid_Entry_Picture", CONTROL_PICTURE);
    // The back takes the click that selects the entry in the view.
    LoadTileEditorRowLayout(*this, GetLayoutName(), CONTROL_BACK, true);
}

CTileEditorGridEntryWnd::~CTileEditorGridEntryWnd() = default;

const char* CTileEditorGridEntryWnd::GetLayoutName()
{
    static const std::string name = "screens\\TileEditGridEntryWnd.zudedo";
    return name.c_str();
}

void CTileEditorGridEntryWnd::SetObject(CTileDesignObject* object)
{
    m_Object.Reset(object);
    if (GetControl(CONTROL_PICTURE) == nullptr) {
        return;
    }
    const char* thumb = nullptr;
    if (object != nullptr && object->GetObjectType() == CPropModelType::TYPE_ID) {
        thumb = object->GetThumbnail();
    }
    ShowTileEditorRowImage(*this, CONTROL_PICTURE, thumb);
    const std::string name = object != nullptr ? object->GetModelDisplayName() : std::string();
    SetControlToolTipText(CONTROL_PICTURE, name.c_str(), TOOLTIP_WINDOW_BASIC);
}

void CTileEditorGridEntryWnd::SetEffect(CEffectTriggerDef* effect, const char* imagePath)
{
    m_Effect.Reset(effect);
    if (GetControl(CONTROL_PICTURE) == nullptr) {
        return;
    }
    const bool noPath = imagePath == nullptr || strcasecmp(imagePath, "") == 0;
    SetPictureFrame(CONTROL_PICTURE, noPath ? EFFECT_ICON : imagePath, false);
}

intptr_t CTileEditorGridEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_MOUSE_MOVE || code == MWIN_RIGHT_CLICK) {
        return 1;
    }
    if (code != MWIN_LEFT_CLICK) {
        return 0;
    }
    if (m_View != nullptr) {
        if (m_Object) {
            m_View->SelectObject(m_Object.Get());
        } else if (m_Effect) {
            m_View->SelectEffect(m_Effect.Get());
        }
    }
    // The mark keeps the grid's selection notice that follows from being
    // taken as a pick in the palette. When the view has already selected
    // this entry no notice follows, and a mark left standing would swallow
    // the next real pick.
    if (m_Owner != nullptr && WillGridNotifySelection()) {
        m_Owner->MarkGridEntryClicked();
    }
    return 0;
}

bool CTileEditorGridEntryWnd::WillGridNotifySelection() const
{
    const CCustomListBox* grid = GetOwnerList();
    if (grid == nullptr) {
        return false;
    }
    if (!IsSelected()) {
        return true;
    }
    const uint32_t flags = grid->GetSelectionFlags();
    return (flags & CCustomListBox::SELECT_TOGGLE) == 0 && (flags & CCustomListBox::SELECT_RESELECT) != 0;
}
