// A row of the tile editor's emitter palette: a picture and a title for an
// effect sequence (or a prop model type or tile design by its kind).

#include "game/Editors/TileEditor/TileEditorSimpleListEntryWnd.h"

#include "engine/Data/DataDefObject.h"
#include "engine/EffectSequencerBlueprint.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Editors/TileEditor/TileEditorEntryRows.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

// Makes a palette row stand for one data object and shows its picture and title. The kind must be
// set first, because SetDefinition refuses everything while it is -1 and otherwise uses it to
// choose the accepted class. SetImage and SetTitle come after that, since with empty input they
// fall back on what the row holds. A prop model type or effect sequence is kept in m_Definition
// and a tile design in m_TileDesign, never both.
CTileEditorSimpleListEntryWnd::CTileEditorSimpleListEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("TileEditSimpleEntryWnd");
    SetControlName("TileBuilder_Simple_Entry_Back", CONTROL_BACK);
    SetControlName("TileBuilder_Simple_Entry_Image", CONTROL_IMAGE);
    SetControlName("TileBuilder_Simple_Entry_Title", CONTROL_TITLE);
    LoadTileEditorRowLayout(*this, GetLayoutName(), CONTROL_BACK, false);
}

CTileEditorSimpleListEntryWnd::~CTileEditorSimpleListEntryWnd()
{
    m_Kind = KIND_NONE;
}

const char* CTileEditorSimpleListEntryWnd::GetLayoutName()
{
    // Static, so the returned pointer stays valid after the call.
    static const std::string name = "screens\\TileEditSimpleEntryWnd.zudedo";
    return name.c_str();
}

int CTileEditorSimpleListEntryWnd::SetDefinition(CDataDefObject* definition)
{
    if (definition == nullptr || m_Kind == KIND_NONE) {
        return 0;
    }
    // Both are emptied before the class is checked: a definition refused below leaves the row
    // holding nothing, not its former content.
    m_TileDesign.Reset();
    m_Definition.Reset();
    switch (m_Kind) {
    case KIND_PROP_MODEL:
    case KIND_PROP_MODEL_OTHER:
        if (dynamic_cast<CPropModelType*>(definition) == nullptr) {
            return 0;
        }
        // The type id is written into the caller's own object, which the row then shares.
        definition->SetTypeID(CPropModelType::TYPE_ID);
        m_Definition.Reset(definition);
        break;
    case KIND_EFFECT_SEQUENCE:
        if (dynamic_cast<CEffectSequencerBlueprint*>(definition) == nullptr) {
            return 0;
        }
        definition->SetTypeID(CEffectSequencerBlueprint::TYPE_ID);
        m_Definition.Reset(definition);
        break;
    case KIND_TILE_DESIGN:
        // The row stands for what the registry holds under the name, not for
        // a copy handed in.
        if (dynamic_cast<CTileDesign*>(definition) != nullptr) {
            // Only the name of the passed design is used. m_Definition stays null for this kind,
            // so GetDefinition returns null and PeekTileDesign gives the content.
            m_TileDesign.Attach(FindTileDesign(definition->GetInternalName()));
        }
        break;
    default:
        break;
    }
    return 1;
}

CDataDefObject* CTileEditorSimpleListEntryWnd::GetDefinition() const
{
    CDataDefObject* definition = m_Definition.Get();
    if (definition != nullptr) {
        // The added reference belongs to the caller, who must release it; PeekDefinition adds
        // none.
        definition->AddRef();
    }
    return definition;
}

void CTileEditorSimpleListEntryWnd::SetImage(const char* path)
{
    // Null and an empty path are treated alike.
    m_Image = path != nullptr ? path : "";
    if (m_Image.empty()) {
        if (m_Kind == KIND_PROP_MODEL || m_Kind == KIND_PROP_MODEL_OTHER) {
            // The picture comes from the held definition, so SetDefinition has to run before this.
            m_Image = GetTileEditorRowThumb(m_Definition.Get());
        } else {
            m_Image = DEFAULT_ICON;
        }
    }
    // m_Image now holds the path chosen, so GetImage returns the fallback and not the empty path
    // passed in.
    ShowTileEditorRowImage(*this, CONTROL_IMAGE, m_Image.c_str());
}

void CTileEditorSimpleListEntryWnd::SetTitle(const char* text)
{
    if (GetControl(CONTROL_TITLE) == nullptr) {
        return;
    }
    if (text != nullptr && text[0] != '\0') {
        SetStaticText(CONTROL_TITLE, text);
        return;
    }
    // The definition is asked first, then the tile design; a row holding neither gets an empty
    // title, which clears the old text.
    const char* name = m_Definition ? m_Definition->GetInternalName()
                       : m_TileDesign ? m_TileDesign->GetInternalName()
                                      : "";
    SetStaticText(CONTROL_TITLE, name);
}
