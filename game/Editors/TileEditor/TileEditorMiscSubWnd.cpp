// The tile editor's misc panel: the level of detail and the height
// placement of the view's selection.

#include "game/Editors/TileEditor/TileEditorMiscSubWnd.h"

#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <cstdio>

namespace
{
// Turns two spinners into the level of detail and terrain setting of the view's selection, and
// shows an object's own values in them. A change arrives in HandleMessage, which reads the spinner
// and writes to m_View; RefreshFromObject goes the other way, from object to spinners.
// SetupControls must have bound both spinner pointers first, which the base class does before it
// holds a view.
constexpr const char* TILE_MISC_PANEL_CLASS = "CTileEditorMiscSubWnd";

constexpr SMapEditorControlName TILE_MISC_CONTROL_NAMES[] = {
    {"Tile_Edit_Misc_Sheet", CTileEditorMiscSubWnd::CONTROL_SHEET},
    {"Tile_Edit_Misc_Zoom_Title", CTileEditorMiscSubWnd::CONTROL_LOD_TITLE},
    {"Tile_Edit_Misc_Zoom_Slider", CTileEditorMiscSubWnd::CONTROL_LOD},
    {"Tile_Edit_Misc_Height_Title", CTileEditorMiscSubWnd::CONTROL_HEIGHT_TITLE},
    {"Tile_Edit_Misc_Height_Spinner", CTileEditorMiscSubWnd::CONTROL_HEIGHT},
};

constexpr STileEditorPanelText TILE_MISC_TEXTS[] = {
    {CTileEditorMiscSubWnd::CONTROL_LOD_TITLE, "ZoomVisibility"},
    {CTileEditorMiscSubWnd::CONTROL_HEIGHT_TITLE, "HeightPlacement"},
};

// The highest level of detail band; entry e stands for band 7 - e.
constexpr int32_t TILE_MISC_TOP_LOD = 7;
} // namespace

CTileEditorMiscSubWnd::CTileEditorMiscSubWnd(MWin* parent)
    : CTileEditorToolPanel(parent, "TileEditMiscSubWnd", "screens\\TileEditMiscSubWnd.zudedo")
{
}

CTileEditorMiscSubWnd::~CTileEditorMiscSubWnd() = default;

intptr_t CTileEditorMiscSubWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                              uintptr_t data)
{
    if (GetMWinCode(message) != CSpinner::MSG_CHANGED) {
        return 0;
    }
    // The low 16 bits of the message carry the index of the control that sent it.
    const uint32_t index = message & 0xFFFFu;
    // data 1: the program chose the entry (a refresh), which clicks nothing.
    if (data == 0 && (index == CONTROL_LOD || index == CONTROL_HEIGHT)) {
        PlaySmallButtonSound();
    }
    // Without a view the change is still answered with 1, and its sound has already played.
    if (m_View == nullptr) {
        return 1;
    }
    if (index == CONTROL_LOD) {
        // The value is read back from the spinner, not from the message. A change made by the
        // program (data 1) reaches the view too; only its sound is left out.
        m_View->SetObjectLOD(GetLODValue());
    } else if (index == CONTROL_HEIGHT && m_HeightSpinner != nullptr) {
        m_View->SetIgnoreTerrain(m_HeightSpinner->GetSelectedIndex() != HEIGHT_AUTOMATIC ? 1 : 0);
    }
    return 1;
}

void CTileEditorMiscSubWnd::RefreshFromObject(CTileDesignObject* object)
{
    // Both spinners are needed: if one is missing, the other is not refreshed either.
    if (object == nullptr || m_LODSpinner == nullptr || m_HeightSpinner == nullptr) {
        return;
    }
    const int32_t lod = object->GetLOD();
    // -1 would ask for a ninth entry, which the spinner has not: it keeps
    // what it shows.
    if (lod >= 0 && lod <= TILE_MISC_TOP_LOD) {
        // Level 7 selects entry 0, level 4 entry 3 and level 0 entry 7. The range test comes first
        // because a negative difference would turn into a huge unsigned index.
        m_LODSpinner->SetSelectedIndex(uint32_t(TILE_MISC_TOP_LOD - lod));
    } else if (lod != -1) {
        m_LODSpinner->SetSelectedIndex(DEFAULT_LOD_ENTRY);
    }
    m_HeightSpinner->SetSelectedIndex(object->GetIgnoreTerrain() != 0 ? HEIGHT_FIXED : HEIGHT_AUTOMATIC);
}

int32_t CTileEditorMiscSubWnd::GetLODValue() const
{
    if (m_LODSpinner == nullptr || m_LODSpinner->GetValueCount() == 0) {
        return DEFAULT_LOD;
    }
    const uint32_t entry = m_LODSpinner->GetSelectedIndex();
    // The inverse of RefreshFromObject: entry 2 gives level 5. An entry of 8 or more gives level 4
    // and never a negative level.
    return entry < LOD_ENTRY_COUNT ? TILE_MISC_TOP_LOD - int32_t(entry) : DEFAULT_LOD;
}

void CTileEditorMiscSubWnd::SetupControls()
{
    MakeMapEditorControls(*this, TILE_MISC_CONTROL_NAMES, TILE_MISC_PANEL_CLASS);

    // The lookups need the controls made just above. The cast leaves null when the control is
    // absent or is no spinner, and the other methods test for that.
    m_LODSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_LOD));
    m_HeightSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_HEIGHT));
    if (m_LODSpinner != nullptr) {
        m_LODSpinner->RemoveAllValues();
        // The order of the entries is the meaning: "LODDistance0" is the text for level 7 and
        // "LODDistance7" the one for level 0. Reordering them would break the 7 - e mapping.
        for (uint32_t entry = 0; entry < LOD_ENTRY_COUNT; ++entry) {
            char key[32];
            std::snprintf(key, sizeof(key), "LODDistance%u", entry);
            m_LODSpinner->AddValue(GetTableString(STRING_TABLE, key, 0, 0), false, nullptr);
        }
        m_LODSpinner->SetSelectedIndex(DEFAULT_LOD_ENTRY);
    }
    if (m_HeightSpinner != nullptr) {
        m_HeightSpinner->RemoveAllValues();
        // The order of these two calls must match HEIGHT_AUTOMATIC (0) and HEIGHT_FIXED (1), as
        // the entry's index is all that is compared later.
        m_HeightSpinner->AddValue(GetTableString(STRING_TABLE, "HeightAutomatic", 0, 0), false, nullptr);
        m_HeightSpinner->AddValue(GetTableString(STRING_TABLE, "HeightFixed", 0, 0), false, nullptr);
        m_HeightSpinner->SetSelectedIndex(HEIGHT_AUTOMATIC);
    }
    SetTitleTexts(STRING_TABLE, TILE_MISC_TEXTS);
}
