// A row of the tile editor's palette list: a prop model type, an effect
// sequence or a decal texture, shown by its picture with its title as the
// picture's tooltip.

#include "game/Editors/TileEditor/TileEditorListGridEntryWnd.h"

#include "engine/Data/DataDefObject.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Editors/TileEditor/TileEditorEntryRows.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

CTileEditorListGridEntryWnd::CTileEditorListGridEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("TileEditListGridEntryWnd");
    SetControlName("TileBuilder_Grid_Entry_Back", CONTROL_BACK);
    SetControlName("TileBuilder_Grid_Entry_Image", CONTROL_IMAGE);
    // The back takes the clicks the list turns into the row's selection.
    LoadTileEditorRowLayout(*this, GetLayoutName(), CONTROL_BACK, true);
}

CTileEditorListGridEntryWnd::~CTileEditorListGridEntryWnd() = default;

const char* CTileEditorListGridEntryWnd::GetLayoutName()
{
    static const std::string name = "screens\\TileEditListGridEntryWnd.zudedo";
    return name.c_str();
}

int CTileEditorListGridEntryWnd::SetDefinition(CDataDefObject* definition)
{
    if (definition == nullptr) {
        return 0;
    }
    m_Definition.Reset();
    if (dynamic_cast<CPropModelType*>(definition) != nullptr ||
        dynamic_cast<CEffectSequencerBlueprint*>(definition) != nullptr) {
        m_Definition.Reset(definition);
    }
    return 1;
}

CDataDefObject* CTileEditorListGridEntryWnd::GetDefinition() const
{
    CDataDefObject* definition = m_Definition.Get();
    if (definition != nullptr) {
        definition->AddRef();
    }
    return definition;
}

void CTileEditorListGridEntryWnd::SetImage(const char* path)
{
    m_Image = path != nullptr ? path : "";
    if (m_Image.empty()) {
        m_Image = GetTileEditorRowThumb(m_Definition.Get());
    }
    ShowTileEditorRowImage(*this, CONTROL_IMAGE, m_Image.c_str());
}

void CTileEditorListGridEntryWnd::SetTitle(const char* text)
{
    m_Title = text != nullptr ? text : "";
    if (m_Title.empty() && m_Definition) {
        m_Title = m_Definition->GetInternalName();
    }
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetControlToolTipText(CONTROL_IMAGE, m_Title.c_str(), TOOLTIP_WINDOW_BASIC);
    }
}

intptr_t CTileEditorListGridEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param,
                                                    uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    return code == MWIN_MOUSE_MOVE || code == MWIN_RIGHT_CLICK ? 1 : 0;
}
