#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <functional>

class CCustomListBox;
class CCustomListBoxEntry;
class CCustomListGrid;
class CDataDefObject;
class CEffectTriggerDef;
class CMessageData;
class CPropModelType;
class CSpinner;
class CTileDesign;
class CTileDesignObject;
class CTileEditorAnimationSubWnd;
class CTileEditorEmitterSubWnd;
class CTileEditorGridEntryWnd;
class CTileEditorListGridEntryWnd;
class CTileEditorMiscSubWnd;
class CTileEditorOptionsWnd;
class CTileEditorSimpleListEntryWnd;
class CTileEditorTransformSubWnd;
class CTileEditorViewWindow;
class PushButton;

// The tile editor's screen (popup 32, "TileEditWnd"): the 3D view of one
// tile design (control 1) and the controls round it: New, Load, Save,
// Options and Close; the pointer and seven palette tools; the tile size
// and building colour buttons; the level-of-detail filter; the tools panel
// with its four editing panels; the palette list and the component grid.
// Made hidden by the shell with the other screens; reached through
// g_pTileEditorWnd. The editor never edits a registered design in place: it
// shows an unregistered editable design or a clone, and saving registers
// the shown design under the chosen name.
//
// Every control, panel and the view may be missing (a layout without it, a
// failed allocation); what needs one then does nothing.
//
// Threads: main thread; InitViewEffects also from a draw task.
class CTileEditorWnd : public classEditFieldWin
{
public:
    // The layout's controls by the index the window binds their names to.
    static constexpr uint32_t CONTROL_SCREEN_BACK = 0;
    static constexpr uint32_t CONTROL_VIEW = 1;
    static constexpr uint32_t CONTROL_SCREEN_TITLE = 2;
    static constexpr uint32_t CONTROL_LOADING_TITLE = 3;
    static constexpr uint32_t CONTROL_NEW = 4;
    static constexpr uint32_t CONTROL_NEW_TITLE = 5;
    static constexpr uint32_t CONTROL_LOAD = 6;
    static constexpr uint32_t CONTROL_LOAD_TITLE = 7;
    static constexpr uint32_t CONTROL_SAVE = 8;
    static constexpr uint32_t CONTROL_SAVE_TITLE = 9;
    static constexpr uint32_t CONTROL_OPTIONS = 10;
    static constexpr uint32_t CONTROL_OPTIONS_TITLE = 11;
    static constexpr uint32_t CONTROL_CLOSE = 12;
    // The tools, in order: pointer, then the Structure, Landscape, emitter,
    // Pedestrians, Resources, Trees and Decals palettes.
    static constexpr uint32_t CONTROL_POINTER = 13;
    static constexpr uint32_t CONTROL_STRUCTURE = 14;
    static constexpr uint32_t CONTROL_LANDSCAPE = 15;
    static constexpr uint32_t CONTROL_PARTICLE = 16;
    static constexpr uint32_t CONTROL_PEDESTRIANS = 17;
    static constexpr uint32_t CONTROL_PLACEHOLDERS = 18;
    static constexpr uint32_t CONTROL_TREES = 19;
    static constexpr uint32_t CONTROL_DECALS = 20;
    static constexpr uint32_t CONTROL_ATTRIBUTES_BACK = 21;
    static constexpr uint32_t CONTROL_ATTRIBUTES_ROLLOUT_BACK = 22;
    static constexpr uint32_t CONTROL_ATTRIBUTES_TITLE = 23;
    static constexpr uint32_t CONTROL_TILE_SIZE_1X1 = 24;
    static constexpr uint32_t CONTROL_TILE_SIZE_1X1_TITLE = 25;
    static constexpr uint32_t CONTROL_TILE_SIZE_2X2 = 26;
    static constexpr uint32_t CONTROL_TILE_SIZE_2X2_TITLE = 27;
    static constexpr uint32_t CONTROL_COLORS_TITLE = 28;
    static constexpr uint32_t CONTROL_COLOR_PRIMARY_TITLE = 29;
    static constexpr uint32_t CONTROL_COLOR_PRIMARY = 30;
    static constexpr uint32_t CONTROL_COLOR_SECONDARY_TITLE = 31;
    static constexpr uint32_t CONTROL_COLOR_SECONDARY = 32;
    static constexpr uint32_t CONTROL_COLOR_ROOF_TITLE = 33;
    static constexpr uint32_t CONTROL_COLOR_ROOF = 34;
    static constexpr uint32_t CONTROL_ATTRIBUTES_ROLLUP = 35;
    static constexpr uint32_t CONTROL_ATTRIBUTES_ROLLOUT = 36;
    static constexpr uint32_t CONTROL_TOOLS_CONTAINER = 37;
    static constexpr uint32_t CONTROL_TOOLS_SHEET = 38;
    static constexpr uint32_t CONTROL_TOOLS_ROLLOUT_BACK = 39;
    static constexpr uint32_t CONTROL_TOOLS_TITLE = 40;
    static constexpr uint32_t CONTROL_TOOLS_VALUE = 41;
    static constexpr uint32_t CONTROL_TOOLS_FAVORITE = 42;
    static constexpr uint32_t CONTROL_TOOLS_REFRESH = 43;
    static constexpr uint32_t CONTROL_TOOLS_CLEAR = 44;
    static constexpr uint32_t CONTROL_TOOLS_BUTTON_1 = 45;
    static constexpr uint32_t CONTROL_TOOLS_BUTTON_IMAGE_1 = 46;
    static constexpr uint32_t CONTROL_TOOLS_BUTTON_2 = 47;
    static constexpr uint32_t CONTROL_TOOLS_BUTTON_IMAGE_2 = 48;
    static constexpr uint32_t CONTROL_TOOLS_BUTTON_3 = 49;
    static constexpr uint32_t CONTROL_TOOLS_BUTTON_IMAGE_3 = 50;
    static constexpr uint32_t CONTROL_TOOLS_ROLLUP = 51;
    static constexpr uint32_t CONTROL_TOOLS_ROLLOUT = 52;
    static constexpr uint32_t CONTROL_LIST_CONTAINER = 53;
    static constexpr uint32_t CONTROL_LIST_TITLE = 54;
    static constexpr uint32_t CONTROL_PALETTE_LIST = 55;
    static constexpr uint32_t CONTROL_FILTER_1 = 56;
    static constexpr uint32_t CONTROL_FILTER_2 = 57;
    static constexpr uint32_t CONTROL_FILTER_3 = 58;
    static constexpr uint32_t CONTROL_FILTER_4 = 59;
    static constexpr uint32_t CONTROL_COMPONENT_GRID_BACK = 60;
    static constexpr uint32_t CONTROL_COMPONENT_GRID = 61;
    static constexpr uint32_t CONTROL_COMPONENT_GRID_PREVIOUS = 62;
    static constexpr uint32_t CONTROL_COMPONENT_GRID_NEXT = 63;
    static constexpr uint32_t CONTROL_LOD_SPINNER_TITLE = 64;
    static constexpr uint32_t CONTROL_LOD_SPINNER = 65;
    static constexpr uint32_t CONTROL_LOD_EXCLUSIVE_TITLE = 66;
    static constexpr uint32_t CONTROL_LOD_EXCLUSIVE = 67;
    static constexpr uint32_t CONTROL_LOD_OVERRIDE_TITLE = 68;
    static constexpr uint32_t CONTROL_LOD_OVERRIDE = 69;
    static constexpr uint32_t CONTROL_DEBUG_TILE = 70;
    static constexpr uint32_t CONTROL_THUMBNAIL_GUIDE = 71;
    static constexpr uint32_t CONTROL_COUNT = 72;

    // The window's own key commands (the rest go to the view unchanged).
    static constexpr int32_t COMMAND_THUMBNAIL_GUIDE = 3;
    static constexpr int32_t COMMAND_OUTLINE = 4;
    // The view command the Clear button issues: delete the selection.
    static constexpr int32_t COMMAND_DELETE_SELECTION = 11;

    // The colour indices of the design's building colours "PRIMARY",
    // "SECONDARY" and "ROOF".
    static constexpr int32_t COLOR_INDEX_PRIMARY = 6;
    static constexpr int32_t COLOR_INDEX_SECONDARY = 7;
    static constexpr int32_t COLOR_INDEX_ROOF = 8;

    // GetLODLevel and GetLODSelection without a spinner or without a chosen
    // entry: every level.
    static constexpr int32_t LOD_ALL = 40;
    // GetLODSelection for the spinner's last entry.
    static constexpr int32_t LOD_UNCHANGED = 41;

    // Sets g_pTileEditorWnd; makes the options window (this as its parent,
    // the global options window) and the four panels (no parent).
    explicit CTileEditorWnd(MWin* parent);
    // The panels that no window tree holds; clears g_pTileEditorWnd.
    ~CTileEditorWnd() override;

    // ---- Window, resources, keys and colours (TileEditorWnd.cpp) ----

    // Once: the 72 controls, texts, panels on the tools sheet, swatches,
    // the two filter sets, the LOD spinner, the pointer tool, the view.
    void Initialize() override;
    // Also the palette rows' layout, the options window's and the panels'.
    void LoadResources() override;
    int PollResources() override;
    // 1 when the transform panel's layout is already held.
    int AreResourcesReady() override;
    void RequestResources() override;
    void OnFirstShow() override;
    // The palette rows and grid entries removed, the view's resources, then
    // the base's.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Command 3 shows or hides the thumbnail guide (nothing without control
    // 71), 4 flips the outline; every command then goes to the view's
    // ExecuteCommand.
    virtual void OnViewCommand(int32_t command);

    // Control 3 shown and the view hidden (popup 32's start) and back.
    void ShowLoadingMessage();
    void HideLoadingMessage();
    // The view's post effects (from the draw task); nothing without a view.
    void InitViewEffects();
    // The selected object's level; then the panels refreshed from it.
    void SetSelectedObjectLOD(int32_t level);
    void ToggleSelectedIgnoreTerrain();
    void ToggleFreePitch();
    // 0 makes the draw node skip its outline pass.
    uint8_t IsOutlineShown() const { return m_OutlineShown; }
    uint8_t IsThumbnailGuideShown() const { return m_ThumbnailGuideShown; }
    // Control 41; null empties it.
    void SetToolsValueText(const char* text);
    float GetMinObjectScale() const;
    // 4.0 with a transform panel, else 2.0.
    float GetMaxObjectScale() const;

    // The LOD spinner's choice as the view's filter level and selection:
    // entries 0..6 give 7..1 for both, 7 gives 4 and 40, 8 gives 4 and 41,
    // no spinner or no entry 40 and 40.
    int32_t GetLODLevel() const;
    int32_t GetLODSelection() const;
    void ToggleLODExclusive();
    // Passes the exclusive flag, as the exclusive toggle does.
    void ToggleLODOverride();
    uint8_t GetLODExclusive() const { return m_LODExclusive; }
    uint8_t GetLODOverride() const { return m_LODOverride; }

    // The colour picker (popup 9) over the swatch (control 30, 32 or 34)
    // with its tint and its colour name; nothing for a missing swatch.
    void OpenColorPicker(uint32_t swatch);
    // The picker's answer: "BuildingPrimaryColor", "BuildingSecondaryColor"
    // or "BuildingRoofColor" (any case) tints that swatch and sets colour
    // 6, 7 or 8 of the design; any other name, or a missing swatch, changes
    // nothing. Colour bytes 0..255.
    void SetBuildingColor(const char* name, uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    // The effect preview stopped, every effect cleared, the workshop menu
    // queued (popup 12) and the window hidden.
    void CloseEditor();
    // The program's end: the palette rows and grid entries, the view's
    // design, placement object and graphics go before the definitions they
    // hold.
    void ReleaseForShutdown();

    // ---- Designs (TileEditorWndDesigns.cpp) ----

    // A new editable design ("tb_editable_tiledesign", unregistered) made
    // first and shown in place of the old one; the old one stays shown when
    // none can be made.
    void NewDesign();
    // The load dialog (popup 19) over tile designs, to load or to save.
    void OpenLoadDesign();
    void OpenSaveDesign();
    // The load dialog's answer: 3 loads the answer's design, 4 saves.
    void SetMessageData(CMessageData* data) override;
    // The shown design under the load dialog's chosen name: registered in
    // place of any of that name and written into the user's "Tiles" folder
    // (never "Core Tiles") with its shadow, then shown again as a clone. A
    // refused name or a failed write is told (popup 61) and leaves the
    // registry as it was. 1 when saved.
    int32_t SaveDesign();
    // The same under a given name (the dialog's answer and scripts).
    int32_t SaveDesignAs(const char* name);
    // The design shown in the view: the editable design itself, any other
    // as a clone; the tile size buttons follow its quadrant mask.
    void LoadDesignIntoView(CTileDesign* design);
    // The view's RefreshTileDesignGraphic (the shadow task's end).
    void RefreshDesignGraphic();
    // True for the editor's own designs, which the load dialog leaves out:
    // names containing "_mapeditortd" or "tb_editable_tiledesign" (case
    // matters).
    static bool IsEditorTileDesignName(const char* name);

    // ---- Palettes and the component grid (TileEditorWndPalettes.cpp) ----

    // The tool in the message word's low 16 bits (13..20).
    void SelectTool(uint32_t message);
    // Filter 0..3 of the current tool (14 or 15 only).
    void ToggleFilter(int32_t position);
    void FillStructurePalette();
    void FillLandscapePalette();
    void FillEmitterPalette();
    void FillPedestriansPalette();
    void FillResourcesPalette();
    void FillTreesPalette();
    void FillDecalPalette();
    // A prop model type or effect sequence as a row of the palette list.
    void AddPaletteRow(CDataDefObject* definition);
    void AddSimplePaletteRow(CDataDefObject* definition);
    // The palette list's selection changed (0x8405).
    void OnPalettePick();
    void AddObjectEntry(CTileDesignObject* object);
    void AddEmitterEntry(CEffectTriggerDef* effect);
    void SelectObjectEntry(CTileDesignObject* object, bool notify);
    void SelectEmitterEntry(CEffectTriggerDef* effect, bool notify);
    void RemoveObjectEntry(CTileDesignObject* object);
    void RemoveEmitterEntry(CEffectTriggerDef* effect);
    void ClearComponentGrid();
    void ClearGridSelection();
    void MarkGridEntryClicked();

    // ---- Tool panels and options (TileEditorWndPanels.cpp) ----

    // The view's edit mode: 1, 2 object buttons; 3, 4 effect buttons; any
    // other clears the tools.
    void OnViewModeChanged(int32_t mode);
    void ShowObjectToolButtons();
    void ShowEffectToolButtons();
    void OnToolsButton1();
    void OnToolsButton2();
    void OnToolsButton3();
    void ShowTransformPanel();
    void ShowAnimationPanel();
    void ShowEmitterPanel();
    void ShowMiscPanel();
    void HideToolPanels();
    void SetToolsPanelOpen(bool open);
    void CollapseToolsPanel();
    void ClearTools();
    // The Refresh button.
    void ResetToolPanels();
    // The transform, animation and misc panels from the object.
    void RefreshToolPanels(CTileDesignObject* object);
    void SetRotationSnap(uint32_t degrees);
    // 1 and 2 are terrain indices as they are; any other shows terrain 0.
    void SetEnvironmentDisplay(int32_t choice);
    uint8_t IsComponentGridShown() const { return m_ComponentGridShown; }
    // Shows or hides the component grid's frame (control 60).
    void SetComponentGridShown(uint8_t shown);

    // ---- Getters (all borrowed; null when missing) ----

    CTileEditorViewWindow* GetView() const { return m_View; }
    CTileEditorTransformSubWnd* GetTransformPanel() const { return m_TransformPanel; }
    CTileEditorAnimationSubWnd* GetAnimationPanel() const { return m_AnimationPanel; }
    CTileEditorEmitterSubWnd* GetEmitterPanel() const { return m_EmitterPanel; }
    CTileEditorMiscSubWnd* GetMiscPanel() const { return m_MiscPanel; }
    CTileEditorOptionsWnd* GetOptionsWindow() const { return m_OptionsWnd; }
    CCustomListBox* GetPaletteList() const { return m_PaletteList; }
    CCustomListGrid* GetComponentGrid() const { return m_ComponentGrid; }
    MWin* GetToolsSheet() const { return m_ToolsSheet; }
    PushButton* GetColorSwatch(int32_t index) const
    {
        return index >= 0 && index < 3 ? m_ColorSwatches[index] : nullptr;
    }
    CSpinner* GetLODSpinner() const { return m_LODSpinner; }
    uint32_t GetCurrentTool() const { return m_CurrentTool; }
    void SetCurrentTool(uint32_t tool) { m_CurrentTool = tool; }
    // Kingdom, Umbrant, Misc, Favorites.
    uint8_t* GetStructureFilters() { return m_StructureFilters; }
    const uint8_t* GetStructureFilters() const { return m_StructureFilters; }
    // Plants, Rocks, Other, Favorites.
    uint8_t* GetLandscapeFilters() { return m_LandscapeFilters; }
    const uint8_t* GetLandscapeFilters() const { return m_LandscapeFilters; }
    uint8_t IsGridEntryClicked() const { return m_GridEntryClicked; }
    bool IsEditorInitialized() const { return m_Initialized; }

private:
    // ---- TileEditorWnd.cpp ----
    void RegisterControlNames();
    void OnButton(uint32_t control);
    void AttachView();
    void SetControlSelected(uint32_t control, bool selected);
    void SetControlShown(uint32_t control, bool shown);
    void SetTileSizeButtons(bool oneQuadrant);

    // ---- Palette helpers (TileEditorWndPalettes.cpp) ----
    // A palette of the prop model types carrying the tag.
    void FillTaggedPalette(const char* titleKey, const char* tag);
    // A palette of the prop model types that pass the test, under the title
    // (a key of the window's table), with the filter buttons as
    // ShowPaletteFilters shows them for the labels and filter bytes.
    void FillPropTypePalette(const char* titleKey, const std::function<bool(const CPropModelType&)>& passes,
                             const char* const* labels, const uint8_t* filters);
    // Filter buttons 56..59 shown with the labels (keys of the window's
    // table) and selected as the filter bytes say; hidden for null labels.
    void ShowPaletteFilters(const char* const* labels, const uint8_t* filters);

    // ---- Tools buttons (TileEditorWndPanels.cpp) ----
    // The tools button shown selected and the other two not; then, by the
    // view's mode, the panel it opens for an object or for an effect (null:
    // none). Without a view every panel hides.
    void OpenToolsButton(uint32_t button, void (CTileEditorWnd::*showObjectPanel)(),
                         void (CTileEditorWnd::*showEffectPanel)());
    // The pick of a palette row by the current tool; nothing for a row of
    // another class.
    void PickPaletteRow(CCustomListBoxEntry* row);

    CTileEditorViewWindow* m_View = nullptr;            // control 1, a child of the layout
    uint32_t m_CurrentTool = CONTROL_POINTER;
    CCustomListBox* m_PaletteList = nullptr;            // control 55
    CCustomListGrid* m_ComponentGrid = nullptr;         // control 61
    MWin* m_ToolsSheet = nullptr;                       // control 38
    // Owned while no window tree holds them (see the destructor).
    CTileEditorAnimationSubWnd* m_AnimationPanel = nullptr;
    CTileEditorEmitterSubWnd* m_EmitterPanel = nullptr;
    CTileEditorMiscSubWnd* m_MiscPanel = nullptr;
    CTileEditorTransformSubWnd* m_TransformPanel = nullptr;
    // The panels on the tools sheet go with the window tree, which may have
    // deleted them before this window; only the others are this window's.
    bool m_PanelsOnSheet = false;
    CTileEditorOptionsWnd* m_OptionsWnd = nullptr;       // a child of this window
    uint8_t m_StructureFilters[4] = {};
    uint8_t m_LandscapeFilters[4] = {};
    PushButton* m_ColorSwatches[3] = {};                 // controls 30, 32, 34
    CSpinner* m_LODSpinner = nullptr;                    // control 65
    uint8_t m_LODExclusive = 0;
    uint8_t m_LODOverride = 0;
    uint8_t m_ComponentGridShown = 1;
    uint8_t m_ThumbnailGuideShown = 0;
    uint8_t m_OutlineShown = 1;
    uint8_t m_GridEntryClicked = 0;
    bool m_Initialized = false;
    bool m_ExtraLayoutsQueued = false;
};

// The program's tile editor window; null while none exists.
extern CTileEditorWnd* g_pTileEditorWnd;
