#pragma once

#include "game/Editors/TileEditor/TileEditorPanelControls.h"

#include <cstdint>

class CSpinner;
class CTileDesignObject;

// The tile editor's misc panel ("TileEditMiscSubWnd"): the level of detail
// at which the placed or selected object shows (eight distances, entry e
// standing for level 7 - e) and whether its height follows the terrain.
// Every change goes straight to the view. Newly placed objects take the
// panel's level unless the window's LOD override is on.
//
// Made by the tile editor window without a parent, attached to its tools
// sheet, and given the view when the window has it.
//
// Threads: main thread.
class CTileEditorMiscSubWnd : public CTileEditorToolPanel
{
public:
    // The panel's texts, its title ("WindowTitle") among them.
    static constexpr const char* STRING_TABLE = "TileEditMiscSubWnd";

    static constexpr uint32_t CONTROL_SHEET = 0;
    static constexpr uint32_t CONTROL_LOD_TITLE = 1;
    static constexpr uint32_t CONTROL_LOD = 2;
    static constexpr uint32_t CONTROL_HEIGHT_TITLE = 3;
    static constexpr uint32_t CONTROL_HEIGHT = 4;
    static constexpr uint32_t CONTROL_COUNT = 5;

    static constexpr uint32_t LOD_ENTRY_COUNT = 8;
    // Entry 3: level 4, also the level without a spinner.
    static constexpr uint32_t DEFAULT_LOD_ENTRY = 3;
    static constexpr int32_t DEFAULT_LOD = 4;
    static constexpr uint32_t HEIGHT_AUTOMATIC = 0;
    static constexpr uint32_t HEIGHT_FIXED = 1;

    // Names its layout; LoadResources or Initialize loads it.
    explicit CTileEditorMiscSubWnd(MWin* parent);
    ~CTileEditorMiscSubWnd() override;

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The spinners show the object (null, or a missing spinner, does
    // nothing). A level outside 0..7 shows entry 3, except -1 (the object
    // has no band of its own), which leaves the LOD spinner as it was.
    void RefreshFromObject(CTileDesignObject* object);
    // 7 - the LOD entry; 4 without a spinner (or without entries).
    int32_t GetLODValue() const;

    // Borrowed; null before the controls exist or when the layout lacks one.
    CSpinner* GetLODSpinner() const { return m_LODSpinner; }
    CSpinner* GetHeightSpinner() const { return m_HeightSpinner; }

private:
    // Once: the controls, the spinners' entries (LOD entry 3, height
    // automatic), the texts.
    void SetupControls() override;

    CSpinner* m_LODSpinner = nullptr;      // control 2; children of the layout
    CSpinner* m_HeightSpinner = nullptr;   // control 4
};
