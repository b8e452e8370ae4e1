// The tile editor's screen as a host of its view: construction with the
// options window and the four panels, resources, the controls and their
// texts, the buttons, the window's own key commands, the level-of-detail
// display, the building colours and closing. Designs live in
// TileEditorWndDesigns.cpp, palettes in TileEditorWndPalettes.cpp, tool
// panels in TileEditorWndPanels.cpp.

#include "game/Editors/TileEditor/TileEditorWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Spinner.h"
#include "engine/IEffectManager.h"
#include "game/Editors/MapEditor/MapEditorControlNames.h"
#include "game/Editors/TileEditor/TileEditorAnimationSubWnd.h"
#include "game/Editors/TileEditor/TileEditorEmitterSubWnd.h"
#include "game/Editors/TileEditor/TileEditorMiscSubWnd.h"
#include "game/Editors/TileEditor/TileEditorOptionsWnd.h"
#include "game/Editors/TileEditor/TileEditorTransformSubWnd.h"
#include "game/Editors/TileEditor/TileEditorViewWindow.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/ColorPickerWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/TileDesigns/TileDesignObject.h"

#include <new>
#include <string>
#include <strings.h>

// Builds the tile editor screen from its layout and routes what the player does to the tile design
// view, the tool panels, the palettes and the colour picker. The constructor makes the options
// window and four parentless panels; Initialize then binds the layout's controls, attaches the
// panels to the tools sheet and connects the view last. Button and spinner messages enter through
// HandleMessage and go on to OnButton, while key commands enter through OnViewCommand. The
// level-of-detail spinner and its exclusive flag are combined into one filter that is handed to
// the view after each change. A control missing from the layout leaves its member null, so code
// that uses such a member tests it first.
CTileEditorWnd* g_pTileEditorWnd = nullptr;

namespace
{
// The key for registering this window as a popup. The constructor and destructor must pass the
// same string, or the registration would outlive the window.
constexpr const char* TILE_EDITOR_WND_CLASS = "CTileEditorWnd";
// The window is named "TileEditWnd", its texts are the table "TileEditorWnd".
constexpr const char* TILE_EDITOR_TEXT_TABLE = "TileEditorWnd";
constexpr const char* TILE_EDITOR_WND_NAME = "TileEditWnd";
constexpr const char* TILE_EDITOR_WND_LAYOUT = "screens\\TileEditWnd.zudedo";
// The layout of the simple palette rows. LoadResources queues it and PollResources holds back the
// window's own polling until it is ready.
constexpr const char* TILE_EDITOR_SIMPLE_ENTRY_LAYOUT = "screens\\TileEditSimpleEntryWnd.zudedo";
// The one layout AreResourcesReady looks at; RequestResources queues it.
constexpr const char* TILE_EDITOR_TRANSFORM_LAYOUT = "screens\\TileEditTransformSubWnd.zudedo";

// Sizes both tables below and the loop that fills the spinner from the texts "LODDistance0" to
// "LODDistance8". A new entry needs a value in both tables and a text of its own.
constexpr uint32_t TILE_EDITOR_LOD_ENTRIES = 9;
// Entry 7 stands for level 4 with selection 40 (LOD_ALL), so the editor starts without a single
// level picked.
constexpr uint32_t TILE_EDITOR_LOD_START_ENTRY = 7;
// Level and selection by the LOD spinner's entry.
constexpr int32_t TILE_EDITOR_LOD_LEVELS[TILE_EDITOR_LOD_ENTRIES] = {7, 6, 5, 4, 3, 2, 1, 4, 4};
// Entries 7 and 8 share level 4 in the table above and differ only here: 40 is LOD_ALL and 41 is
// LOD_UNCHANGED. For entries 0 to 6 the two tables agree, for example entry 2 gives 5 in both.
constexpr int32_t TILE_EDITOR_LOD_SELECTIONS[TILE_EDITOR_LOD_ENTRIES] = {7, 6, 5, 4, 3, 2, 1, 40, 41};

constexpr float TILE_EDITOR_MIN_OBJECT_SCALE = 0.01f;
// Without the transform panel the wheel's scaling stops lower.
constexpr float TILE_EDITOR_MAX_OBJECT_SCALE_NO_PANEL = 2.0f;

// The colour picker opens above and left of its swatch.
constexpr int32_t TILE_EDITOR_PICKER_LEFT_OF_RIGHT = 128;
constexpr int32_t TILE_EDITOR_PICKER_ABOVE_TOP = 256;

// A building colour: its swatch, its starting tint, the name the picker
// hands back and the design's colour index.
struct STileEditorBuildingColor
{
    uint32_t swatch;
    int32_t red;
    int32_t green;
    int32_t blue;
    const char* name;
    int32_t colorIndex;
};

// The position in this table is also the position in m_ColorSwatches, so reordering one without
// the other would tint the wrong button. The first row, for example, ties control 30 to the tint
// 212, 190, 148, the name "BuildingPrimaryColor" and design colour 6.
constexpr STileEditorBuildingColor TILE_EDITOR_BUILDING_COLORS[3] = {
    {CTileEditorWnd::CONTROL_COLOR_PRIMARY, 212, 190, 148, "BuildingPrimaryColor",
     CTileEditorWnd::COLOR_INDEX_PRIMARY},
    {CTileEditorWnd::CONTROL_COLOR_SECONDARY, 181, 186, 184, "BuildingSecondaryColor",
     CTileEditorWnd::COLOR_INDEX_SECONDARY},
    {CTileEditorWnd::CONTROL_COLOR_ROOF, 209, 41, 41, "BuildingRoofColor", CTileEditorWnd::COLOR_INDEX_ROOF},
};

// Each number must equal the matching CONTROL_ constant, since the rest of the window looks
// controls up by that number. The strings are the layout's names, odd spellings such as "Overide"
// included, and some differ from the constants: "Tile_Edit_List_Back" is CONTROL_PALETTE_LIST and
// "Tile_Edit_Tile_Size_Button_3" is the 2x2 button.
constexpr SMapEditorControlName TILE_EDITOR_CONTROL_NAMES[CTileEditorWnd::CONTROL_COUNT] = {
    {"Tile_Edit_Screen_Back", 0},
    {"Tile_Edit_MainMap", 1},
    {"Tile_Edit_Screen_Title", 2},
    {"Tile_Edit_Loading_Title", 3},
    {"Tile_Edit_New_Button", 4},
    {"Tile_Edit_New_Button_Title", 5},
    {"Tile_Edit_Load_Button", 6},
    {"Tile_Edit_Load_Button_Title", 7},
    {"Tile_Edit_Save_Map_Button", 8},
    {"Tile_Edit_Save_Map_Title", 9},
    {"Tile_Edit_Options_Button", 10},
    {"Tile_Edit_Options_Title", 11},
    {"Tile_Edit_Close_Button", 12},
    {"Tile_Edit_Pointer_Button", 13},
    {"Tile_Edit_Structure_Button", 14},
    {"Tile_Edit_Landscape_Button", 15},
    {"Tile_Edit_Particle_Button", 16},
    {"Tile_Edit_Pedestrians_Button", 17},
    {"Tile_Edit_Placeholders_Button", 18},
    {"Tile_Edit_Trees_Button", 19},
    {"Tile_Edit_Decal_Button", 20},
    {"Tile_Edit_Attributes_Back", 21},
    {"Tile_Edit_Attributes_Rollout_Back", 22},
    {"Tile_Edit_Attributes_Title", 23},
    {"Tile_Edit_Tile_Size_Button_1", 24},
    {"Tile_Edit_Tile_Size_Button_Title_1", 25},
    {"Tile_Edit_Tile_Size_Button_3", 26},
    {"Tile_Edit_Tile_Size_Button_Title_3", 27},
    {"Tile_Edit_Colors_Title", 28},
    {"Tile_Edit_Color_Primary_Title", 29},
    {"Tile_Edit_Color_Primary_Button_Swatch", 30},
    {"Tile_Edit_Color_Secondary_Title", 31},
    {"Tile_Edit_Color_Secondary_Button", 32},
    {"Tile_Edit_Color_Roof_Title", 33},
    {"Tile_Edit_Color_Roof_Button", 34},
    {"Tile_Edit_Attributes_Back_Rollup_Button", 35},
    {"Tile_Edit_Attributes_Rollout_Button", 36},
    {"Tile_Edit_Tools_Container", 37},
    {"Tile_Edit_Tools_Sheet", 38},
    {"Tile_Edit_Tools_Rollout_Back", 39},
    {"Tile_Edit_Tools_Title", 40},
    {"Tile_Edit_Tools_Value", 41},
    {"Tile_Edit_Tools_Favorite_Button", 42},
    {"Tile_Edit_Tools_Refresh_Button", 43},
    {"Tile_Edit_Tools_Clear_Button", 44},
    {"Tile_Edit_Tools_Button_1", 45},
    {"Tile_Edit_Tools_Button_Image_1", 46},
    {"Tile_Edit_Tools_Button_2", 47},
    {"Tile_Edit_Tools_Button_Image_2", 48},
    {"Tile_Edit_Tools_Button_3", 49},
    {"Tile_Edit_Tools_Button_Image_3", 50},
    {"Tile_Edit_Tools_Container_Rollup_Button", 51},
    {"Tile_Edit_Tools_Rollout_Back_Button", 52},
    {"Tile_Edit_List_Container", 53},
    {"Tile_Edit_List_Title", 54},
    {"Tile_Edit_List_Back", 55},
    {"Tile_Edit_Filter_Button_1", 56},
    {"Tile_Edit_Filter_Button_2", 57},
    {"Tile_Edit_Filter_Button_3", 58},
    {"Tile_Edit_Filter_Button_4", 59},
    {"Tile_Edit_Component_Grid_Back", 60},
    {"Tile_Edit_Component_Grid", 61},
    {"Tile_Edit_Component_Grid_Back_Button", 62},
    {"Tile_Edit_Component_Grid_Next_Button", 63},
    {"Tile_Edit_LOD_Spinner_Title", 64},
    {"Tile_Edit_LOD_Spinner", 65},
    {"Tile_Edit_LOD_Zoom_Title", 66},
    {"Tile_Edit_LOD_Zoom_Checkbox", 67},
    {"Tile_Edit_LOD_Overide_Title", 68},
    {"Tile_Edit_LOD_Overide_Checkbox", 69},
    {"Tile_Edit_Debug_Tile", 70},
    {"Tile_Edit_Thumbnail_Guide", 71},
};

// The texts of table "TileEditorWnd" by control.
constexpr SMapEditorControlName TILE_EDITOR_TEXTS[] = {
    {"WindowTitle", 2},     {"New", 5},         {"Load", 7},           {"Save", 9},
    {"Options", 11},        {"TileProperties", 23}, {"Tile1x1", 25},    {"Tile2x2", 27},
    {"Colors", 28},         {"ColorPrimary", 29}, {"ColorSecondary", 31}, {"ColorRoofs", 33},
    {"LODVisTitle", 64},    {"LODVisExclusive", 66}, {"LODVisOverride", 68},
};

// A panel made without a parent; a failed allocation leaves it absent.
template <typename TPanel>
TPanel* MakeTileEditorPanel(const char* className)
{
    // The nothrow form returns null when memory runs out, which is why users of the panels test
    // for null. The null parent matters as well: Initialize and the destructor recognise a panel
    // that nobody holds by its missing parent.
    TPanel* panel = new (std::nothrow) TPanel(nullptr);
    if (panel == nullptr) {
        EchoDebugMessage("WARNING: CTileEditorWnd: the %s could not be made", className);
    }
    return panel;
}

// A panel no window tree holds goes with the window; one on the tools sheet
// goes with the tree.
void DestroyLooseTileEditorPanel(MWin* panel)
{
    // A panel with a parent is deleted along with that parent's tree, so deleting it here too
    // would free it twice.
    if (panel != nullptr && panel->GetParent() == nullptr) {
        delete panel;
    }
}

void LoadTileEditorPanelResources(classEditFieldWin* panel)
{
    if (panel != nullptr) {
        panel->LoadResources();
    }
}

// The control's rectangle relative to the window (the layout's).
void GetTileEditorRectInWindow(const MWin* control, const MWin* window, int32_t& left, int32_t& top)
{
    left = 0;
    top = 0;
    // Sums the offsets of the control and its ancestors, stopping before the window itself. A
    // swatch at x 10 inside a container at x 200 gives 210. If the window is not among the
    // ancestors, the sum runs up to the root.
    for (const MWin* at = control; at != nullptr && at != window; at = at->GetParent()) {
        left += at->GetX();
        top += at->GetY();
    }
}
} // namespace

// Creation only: no control exists yet, so whatever needs one waits for Initialize. The panels
// stay parentless until then and belong to this window meanwhile.
CTileEditorWnd::CTileEditorWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(TILE_EDITOR_WND_NAME);
    SetLayoutFile(TILE_EDITOR_WND_LAYOUT);
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(TILE_EDITOR_WND_CLASS, this);
    // The first window keeps the global pointer. A second one would leave it alone, and the
    // destructor clears it only for the window it points to.
    if (g_pTileEditorWnd == nullptr) {
        g_pTileEditorWnd = this;
    }
    // The one options window, ours as its parent.
    if (g_pTileEditorOptionsWnd == nullptr) {
        // Made only when the global is empty, so m_OptionsWnd may be a window that already
        // existed. The destructor does not delete it; as a child it goes with its parent.
        g_pTileEditorOptionsWnd = new (std::nothrow) CTileEditorOptionsWnd(this);
        if (g_pTileEditorOptionsWnd == nullptr) {
            EchoDebugMessage("WARNING: CTileEditorWnd: the CTileEditorOptionsWnd could not be made");
        }
    }
    m_OptionsWnd = g_pTileEditorOptionsWnd;
    m_AnimationPanel = MakeTileEditorPanel<CTileEditorAnimationSubWnd>("CTileEditorAnimationSubWnd");
    m_EmitterPanel = MakeTileEditorPanel<CTileEditorEmitterSubWnd>("CTileEditorEmitterSubWnd");
    m_MiscPanel = MakeTileEditorPanel<CTileEditorMiscSubWnd>("CTileEditorMiscSubWnd");
    m_TransformPanel = MakeTileEditorPanel<CTileEditorTransformSubWnd>("CTileEditorTransformSubWnd");
}

CTileEditorWnd::~CTileEditorWnd()
{
    UnregisterPopupWindow(TILE_EDITOR_WND_CLASS, this);
    // Compares pointers before touching the view, because the view belongs to the layout's tree
    // and m_View alone does not show that it still exists. Clearing the owner keeps the view from
    // calling back into a destroyed window.
    if (m_View != nullptr && m_View == CurrentTileEditorView) {
        m_View->SetOwnerWindow(nullptr);
    }
    // Once the panels were put on the sheet, their pointers may already be stale here, and even
    // asking for a parent would read freed memory. The flag is therefore tested before any panel
    // is touched.
    if (!m_PanelsOnSheet) {
        DestroyLooseTileEditorPanel(m_AnimationPanel);
        DestroyLooseTileEditorPanel(m_EmitterPanel);
        DestroyLooseTileEditorPanel(m_MiscPanel);
        DestroyLooseTileEditorPanel(m_TransformPanel);
    }
    m_AnimationPanel = nullptr;
    m_EmitterPanel = nullptr;
    m_MiscPanel = nullptr;
    m_TransformPanel = nullptr;
    if (g_pTileEditorWnd == this) {
        g_pTileEditorWnd = nullptr;
    }
}

// Runs once, when the layout is there; PollResources calls it. The order matters: controls first,
// then texts, panels, swatches, filters and spinner, and the view at the end.
void CTileEditorWnd::Initialize()
{
    if (IsInitialized() || m_Initialized) {
        return;
    }
    // Set before the work starts, so a call that comes back in during setup returns at the test
    // above. The base class is initialized only at the very end.
    m_Initialized = true;
    // Has to come before the first GetControl below, since this is what makes the controls under
    // their numbers.
    RegisterControlNames();

    HideControl(CONTROL_THUMBNAIL_GUIDE, true, false);
    m_ThumbnailGuideShown = 0;
    m_PaletteList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_PALETTE_LIST));
    if (m_PaletteList != nullptr) {
        m_PaletteList->RemoveAllEntries();
    }
    m_ComponentGrid = dynamic_cast<CCustomListGrid*>(GetControl(CONTROL_COMPONENT_GRID));
    if (m_ComponentGrid != nullptr) {
        // The linked buttons page the grid: -1 steps back and 1 steps forward.
        m_ComponentGrid->AddLinkedControl(GetControl(CONTROL_COMPONENT_GRID_PREVIOUS), -1);
        m_ComponentGrid->AddLinkedControl(GetControl(CONTROL_COMPONENT_GRID_NEXT), 1);
    }

    for (const SMapEditorControlName& text : TILE_EDITOR_TEXTS) {
        // Texts whose control the layout leaves out are skipped, so a reduced layout still
        // initializes.
        if (GetControl(text.id) != nullptr) {
            SetStaticText(text.id, GetTableString(TILE_EDITOR_TEXT_TABLE, text.name, 0, 0));
        }
    }
    const std::string loading = std::string(GetTableString("General", "Loading", 0, 0)) + "...";
    if (MWin* title = GetControl(CONTROL_LOADING_TITLE)) {
        SetStaticText(CONTROL_LOADING_TITLE, loading.c_str());
        // Centres the title by integer halves: in a window 1024 wide, a title 200 wide lands at x
        // 512 - 100 = 412.
        title->SetPosition(GetWidth() / 2 - title->GetWidth() / 2, GetHeight() / 2 - title->GetHeight() / 2);
    }
    HideControl(CONTROL_LOADING_TITLE, true, false);

    HideControl(CONTROL_LIST_CONTAINER, true, false);
    HideControl(CONTROL_ATTRIBUTES_ROLLOUT_BACK, true, false);
    HideControl(CONTROL_TOOLS_ROLLOUT_BACK, true, false);
    if (m_OptionsWnd != nullptr) {
        m_OptionsWnd->BringToFront(true);
        m_OptionsWnd->Initialize();
    }

    m_ToolsSheet = GetControl(CONTROL_TOOLS_SHEET);
    if (m_ToolsSheet != nullptr) {
        m_ToolsSheet->Show();
        for (MWin* panel : {static_cast<MWin*>(m_AnimationPanel), static_cast<MWin*>(m_EmitterPanel),
                            static_cast<MWin*>(m_MiscPanel), static_cast<MWin*>(m_TransformPanel)}) {
            // A panel that already has a parent is left where it is, so it cannot end up in two
            // trees.
            if (panel != nullptr && panel->GetParent() == nullptr) {
                MWin::AttachChildWindow(m_ToolsSheet, panel, 0);
                panel->SetPosition(0, 0);
            }
        }
        // From here on the window tree owns the panels and the destructor leaves them alone.
        // Without a tools sheet the flag stays false and the window keeps ownership.
        m_PanelsOnSheet = true;
    }

    for (size_t i = 0; i < 3; ++i) {
        const STileEditorBuildingColor& colour = TILE_EDITOR_BUILDING_COLORS[i];
        // Null when the control is missing or is not a PushButton. One null swatch is enough to
        // make SetBuildingColor do nothing for all three colours.
        m_ColorSwatches[i] = dynamic_cast<PushButton*>(GetControl(colour.swatch));
        if (PushButton* swatch = m_ColorSwatches[i]) {
            // The swatch has to receive the mouse itself, or its click would not open the colour
            // picker.
            SetControlMouseTransparent(colour.swatch, false, false);
            swatch->EnableTint(true);
            swatch->SetTintColorRGB(colour.red, colour.green, colour.blue);
        }
    }

    // The filters start off and each toggle turns one on, filling the
    // palette of its tool as it goes.
    for (uint8_t& filter : m_StructureFilters) {
        filter = 0;
    }
    for (uint8_t& filter : m_LandscapeFilters) {
        filter = 0;
    }
    // ToggleFilter works on the filter set of the current tool, so the tool is switched to
    // Structure and then to Landscape for these loops. The pointer is put back further down.
    m_CurrentTool = CONTROL_STRUCTURE;
    for (int32_t position = 0; position < 4; ++position) {
        ToggleFilter(position);
    }
    m_CurrentTool = CONTROL_LANDSCAPE;
    for (int32_t position = 0; position < 4; ++position) {
        ToggleFilter(position);
    }

    m_LODSpinner = dynamic_cast<CSpinner*>(GetControl(CONTROL_LOD_SPINNER));
    if (m_LODSpinner != nullptr) {
        // Emptied first so that a value's index equals its place in the level tables. Entry 3, for
        // example, shows the text "LODDistance3" and stands for level 4.
        m_LODSpinner->RemoveAllValues();
        for (uint32_t entry = 0; entry < TILE_EDITOR_LOD_ENTRIES; ++entry) {
            const std::string key = "LODDistance" + std::to_string(entry);
            m_LODSpinner->AddValue(GetTableString(TILE_EDITOR_TEXT_TABLE, key.c_str(), 0, 0), false, nullptr);
        }
        m_LODSpinner->SetSelectedIndex(TILE_EDITOR_LOD_START_ENTRY);
    }
    // Flags and check boxes are cleared together; the toggles below set each box from its flag, so
    // the two must start out equal.
    m_LODExclusive = 0;
    m_LODOverride = 0;
    SetControlSelected(CONTROL_LOD_EXCLUSIVE, false);
    SetControlSelected(CONTROL_LOD_OVERRIDE, false);

    // Ends the temporary tool changes made for the filters. The tools panel is closed and the
    // palette list hidden again after them, so the editor opens with just the pointer active.
    m_CurrentTool = CONTROL_POINTER;
    SetControlSelected(CONTROL_POINTER, true);
    SetToolsPanelOpen(false);
    HideControl(CONTROL_LIST_CONTAINER, true, false);

    // Comes after the panels, swatches and spinner are set up, because it hands the view to the
    // panels and the view may call back into this window once it has an owner.
    AttachView();
    classEditFieldWin::Initialize();
}

void CTileEditorWnd::RegisterControlNames()
{
    // The view's control type is known before its record is made.
    CTileEditorViewWindow::RegisterUserType();
    MakeMapEditorControls(*this, TILE_EDITOR_CONTROL_NAMES, TILE_EDITOR_WND_CLASS);
}

void CTileEditorWnd::AttachView()
{
    // The cast also gives null when the control exists but is of another class. The window then
    // keeps working without a view, and the calls that need one are skipped.
    m_View = dynamic_cast<CTileEditorViewWindow*>(GetControl(CONTROL_VIEW));
    if (m_View == nullptr) {
        EchoDebugMessage("ERROR: CTileEditorWnd: the layout made no tile editor view (\"Tile_Edit_MainMap\")");
        return;
    }
    m_View->Show();
    // Undone in the destructor, which sets the owner back to null.
    m_View->SetOwnerWindow(this);
    if (m_TransformPanel != nullptr) {
        m_TransformPanel->SetView(m_View);
    }
    if (m_AnimationPanel != nullptr) {
        m_AnimationPanel->SetView(m_View);
    }
    if (m_MiscPanel != nullptr) {
        m_MiscPanel->SetView(m_View);
    }
    if (m_EmitterPanel != nullptr) {
        m_EmitterPanel->SetView(m_View);
    }
    // The number is a mask with one bit per quadrant: 15 is binary 1111, all four, which is the
    // 2x2 size. The buttons are set to match on the next line.
    m_View->SetTileQuadrants(15);
    SetTileSizeButtons(false);
}

void CTileEditorWnd::LoadResources()
{
    // The flag keeps the row layout from being queued again on repeated calls until
    // ReleaseResources clears it.
    QueueExtraLayouts(m_ExtraLayoutsQueued, {TILE_EDITOR_SIMPLE_ENTRY_LAYOUT});
    LoadTileEditorPanelResources(m_OptionsWnd);
    LoadTileEditorPanelResources(m_AnimationPanel);
    LoadTileEditorPanelResources(m_EmitterPanel);
    LoadTileEditorPanelResources(m_MiscPanel);
    LoadTileEditorPanelResources(m_TransformPanel);
    classEditFieldWin::LoadResources();
}

int CTileEditorWnd::PollResources()
{
    // The layout arrives some time after loading begins, so each poll checks for it and
    // initializes as soon as it is there.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    // The base class is asked only when the row layout is ready or was not queued. Until then the
    // method polls the panels and returns 0, so the caller has to poll again.
    if (!m_ExtraLayoutsQueued || AreExtraLayoutsReady({TILE_EDITOR_SIMPLE_ENTRY_LAYOUT})) {
        return classEditFieldWin::PollResources();
    }
    for (classEditFieldWin* panel :
         {static_cast<classEditFieldWin*>(m_OptionsWnd), static_cast<classEditFieldWin*>(m_AnimationPanel),
          static_cast<classEditFieldWin*>(m_EmitterPanel), static_cast<classEditFieldWin*>(m_MiscPanel),
          static_cast<classEditFieldWin*>(m_TransformPanel)}) {
        if (panel == nullptr || panel->PollResources() == 0) {
            break;
        }
    }
    return 0;
}

int CTileEditorWnd::AreResourcesReady()
{
    return IsExtraLayoutReady(TILE_EDITOR_TRANSFORM_LAYOUT) ? 1 : 0;
}

void CTileEditorWnd::RequestResources()
{
    QueueExtraLayout(TILE_EDITOR_TRANSFORM_LAYOUT);
    classEditFieldWin::RequestResources();
}

void CTileEditorWnd::OnFirstShow()
{
    if (m_View != nullptr) {
        m_View->OnFirstShow();
    }
    classEditFieldWin::OnFirstShow();
}

void CTileEditorWnd::ReleaseResources()
{
    // The rows and grid entries go before the view's resources and the base's. The window itself
    // stays and can load again.
    if (m_PaletteList != nullptr) {
        m_PaletteList->RemoveAllEntries();
    }
    if (m_ComponentGrid != nullptr) {
        m_ComponentGrid->RemoveAllEntries();
    }
    if (m_View != nullptr) {
        m_View->ReleaseResources();
    }
    classEditFieldWin::ReleaseResources();
    // The next LoadResources queues the rows' layout again.
    m_ExtraLayoutsQueued = false;
}

intptr_t CTileEditorWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    // A message word carries the control number in its low 16 bits and the message code apart from
    // it, so a click on control 24 arrives here as 24.
    const uint32_t control = message & 0xFFFFu;
    switch (GetMWinCode(message)) {
    // These messages end here: returning 1 without calling the base class keeps them from being
    // handled any further.
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_MIDDLE_CLICK:
    case MWIN_VALUE_CHANGED:
    case 0x8057:
    case MWIN_SLIDER_PASSED_ON:
        return 1;
    case MWIN_BUTTON_CLICKED:
        PlayButtonClickSound();
        OnButton(control);
        return 1;
    case CSpinner::MSG_CHANGED:
        // 1: the program chose the entry, not the player.
        if (data != 1) {
            PlaySmallButtonSound();
        }
        if (m_View != nullptr) {
            // The view gets the complete filter each time, not just the part that changed, so the
            // spinner and both toggles make the same call.
            m_View->SetLODFilter(GetLODLevel(), GetLODSelection(), m_LODExclusive != 0);
        }
        // The spinner's number, 65, matches no case in OnButton and lies outside both of its
        // ranges, so this has no further effect for it.
        OnButton(control);
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        OnPalettePick();
        return 1;
    default:
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
}

void CTileEditorWnd::OnButton(uint32_t control)
{
    switch (control) {
    case CONTROL_NEW:
        NewDesign();
        break;
    case CONTROL_LOAD:
        OpenLoadDesign();
        break;
    case CONTROL_SAVE:
        OpenSaveDesign();
        break;
    case CONTROL_OPTIONS:
        OpenTileEditorOptions(this);
        break;
    case CONTROL_CLOSE:
        CloseEditor();
        break;
    case CONTROL_TILE_SIZE_1X1:
        // Selects the 1x1 button even without a view. Mask 1 is a single quadrant, against 15 for
        // the 2x2 size below.
        SetTileSizeButtons(true);
        if (m_View != nullptr) {
            m_View->SetTileQuadrants(1);
        }
        break;
    case CONTROL_TILE_SIZE_2X2:
        SetTileSizeButtons(false);
        if (m_View != nullptr) {
            m_View->SetTileQuadrants(15);
        }
        break;
    case CONTROL_COLOR_PRIMARY:
    case CONTROL_COLOR_SECONDARY:
    case CONTROL_COLOR_ROOF:
        OpenColorPicker(control);
        break;
    case CONTROL_ATTRIBUTES_ROLLUP:
        HideControl(CONTROL_ATTRIBUTES_BACK, true, false);
        HideControl(CONTROL_ATTRIBUTES_ROLLOUT_BACK, false, false);
        break;
    case CONTROL_ATTRIBUTES_ROLLOUT:
        HideControl(CONTROL_ATTRIBUTES_BACK, false, false);
        HideControl(CONTROL_ATTRIBUTES_ROLLOUT_BACK, true, false);
        break;
    case CONTROL_TOOLS_REFRESH:
        ResetToolPanels();
        break;
    case CONTROL_TOOLS_CLEAR:
        if (m_TransformPanel != nullptr && m_EmitterPanel != nullptr && g_pTileEditorWnd != nullptr) {
            // Goes through OnViewCommand like a key press, so the button and the key share one
            // path to the view. It needs both the transform and the emitter panel.
            g_pTileEditorWnd->OnViewCommand(COMMAND_DELETE_SELECTION);
        }
        break;
    case CONTROL_TOOLS_BUTTON_1:
        OnToolsButton1();
        break;
    case CONTROL_TOOLS_BUTTON_2:
        OnToolsButton2();
        break;
    case CONTROL_TOOLS_BUTTON_3:
        OnToolsButton3();
        break;
    case CONTROL_TOOLS_ROLLUP:
        HideControl(CONTROL_TOOLS_CONTAINER, true, false);
        HideControl(CONTROL_TOOLS_ROLLOUT_BACK, false, false);
        break;
    case CONTROL_TOOLS_ROLLOUT:
        HideControl(CONTROL_TOOLS_CONTAINER, false, false);
        HideControl(CONTROL_TOOLS_ROLLOUT_BACK, true, false);
        break;
    case CONTROL_LOD_EXCLUSIVE:
        ToggleLODExclusive();
        break;
    case CONTROL_LOD_OVERRIDE:
        ToggleLODOverride();
        break;
    default:
        // Relies on the tool numbers 13 to 20 and the filter numbers 56 to 59 being consecutive.
        // CONTROL_FILTER_2, for example, becomes position 57 - 56 = 1. A number outside both
        // ranges is ignored.
        if (control >= CONTROL_POINTER && control <= CONTROL_DECALS) {
            SelectTool(control);
        } else if (control >= CONTROL_FILTER_1 && control <= CONTROL_FILTER_4) {
            ToggleFilter(int32_t(control - CONTROL_FILTER_1));
        }
        break;
    }
}

void CTileEditorWnd::SetControlSelected(uint32_t control, bool selected)
{
    // Hides the base method of the same name to add the test for a missing control, hence the
    // qualified call below; an unqualified one would call itself without end.
    if (GetControl(control) != nullptr) {
        classEditFieldWin::SetControlSelected(control, selected);
    }
}

void CTileEditorWnd::SetControlShown(uint32_t control, bool shown)
{
    // The base call takes "hidden", so the flag is inverted here.
    HideControl(control, !shown, false);
}

void CTileEditorWnd::SetTileSizeButtons(bool oneQuadrant)
{
    SetControlSelected(CONTROL_TILE_SIZE_1X1, oneQuadrant);
    SetControlSelected(CONTROL_TILE_SIZE_2X2, !oneQuadrant);
}

void CTileEditorWnd::OnViewCommand(int32_t command)
{
    if (command == COMMAND_THUMBNAIL_GUIDE) {
        // The flag flips only when the guide exists, so it cannot report a guide that is not on
        // screen.
        if (GetControl(CONTROL_THUMBNAIL_GUIDE) != nullptr) {
            m_ThumbnailGuideShown = m_ThumbnailGuideShown != 0 ? 0 : 1;
            SetControlShown(CONTROL_THUMBNAIL_GUIDE, m_ThumbnailGuideShown != 0);
        }
    } else if (command == COMMAND_OUTLINE) {
        m_OutlineShown = m_OutlineShown != 0 ? 0 : 1;
    }
    // Commands 3 and 4 are passed on as well, after their own state has changed. Negative commands
    // stop here, since the cast to unsigned would turn -1 into 4294967295.
    if (m_View != nullptr && command >= 0) {
        m_View->ExecuteCommand(uint32_t(command));
    }
}

// Has to be followed by HideLoadingMessage; the view stays hidden until that call.
void CTileEditorWnd::ShowLoadingMessage()
{
    SetControlShown(CONTROL_LOADING_TITLE, true);
    SetControlShown(CONTROL_VIEW, false);
}

void CTileEditorWnd::HideLoadingMessage()
{
    SetControlShown(CONTROL_LOADING_TITLE, false);
    SetControlShown(CONTROL_VIEW, true);
}

void CTileEditorWnd::InitViewEffects()
{
    if (m_View != nullptr) {
        m_View->InitDXSASEffects();
    }
}

void CTileEditorWnd::SetSelectedObjectLOD(int32_t level)
{
    if (m_View == nullptr) {
        return;
    }
    // The level is set first so that the panels, refreshed from the object below, show the new
    // value. With nothing selected, the refresh receives null.
    m_View->SetObjectLOD(level);
    SmartPtr<CTileDesignObject> object;
    object.Attach(m_View->GetSelectedObject());
    RefreshToolPanels(object.Get());
}

void CTileEditorWnd::ToggleSelectedIgnoreTerrain()
{
    if (m_View == nullptr) {
        return;
    }
    SmartPtr<CTileDesignObject> object;
    object.Attach(m_View->GetSelectedObject());
    // Unlike the level change above, this needs an object, because the new value is the opposite
    // of the one the object has now.
    if (!object) {
        return;
    }
    m_View->SetIgnoreTerrain(object->GetIgnoreTerrain() != 0 ? 0 : 1);
    RefreshToolPanels(object.Get());
}

void CTileEditorWnd::ToggleFreePitch()
{
    if (m_View != nullptr) {
        m_View->ToggleFreePitch();
    }
}

void CTileEditorWnd::SetToolsValueText(const char* text)
{
    if (GetControl(CONTROL_TOOLS_VALUE) != nullptr) {
        SetStaticText(CONTROL_TOOLS_VALUE, text != nullptr ? text : "");
    }
}

float CTileEditorWnd::GetMinObjectScale() const
{
    return TILE_EDITOR_MIN_OBJECT_SCALE;
}

float CTileEditorWnd::GetMaxObjectScale() const
{
    return m_TransformPanel != nullptr ? CTileEditorTransformSubWnd::GetScaleMaximum()
                                       : TILE_EDITOR_MAX_OBJECT_SCALE_NO_PANEL;
}

int32_t CTileEditorWnd::GetLODLevel() const
{
    // An empty spinner counts as no spinner, as there is no entry to look up.
    if (m_LODSpinner == nullptr || m_LODSpinner->GetValueCount() == 0) {
        return LOD_ALL;
    }
    const uint32_t entry = m_LODSpinner->GetSelectedIndex();
    // The bound keeps an index of 9 or more from reading past the table. Entry 8 gives level 4
    // here, while GetLODSelection gives 41 for it.
    return entry < TILE_EDITOR_LOD_ENTRIES ? TILE_EDITOR_LOD_LEVELS[entry] : LOD_ALL;
}

int32_t CTileEditorWnd::GetLODSelection() const
{
    if (m_LODSpinner == nullptr || m_LODSpinner->GetValueCount() == 0) {
        return LOD_ALL;
    }
    const uint32_t entry = m_LODSpinner->GetSelectedIndex();
    return entry < TILE_EDITOR_LOD_ENTRIES ? TILE_EDITOR_LOD_SELECTIONS[entry] : LOD_ALL;
}

void CTileEditorWnd::ToggleLODExclusive()
{
    m_LODExclusive = m_LODExclusive != 0 ? 0 : 1;
    SetControlSelected(CONTROL_LOD_EXCLUSIVE, m_LODExclusive != 0);
    if (m_View != nullptr) {
        m_View->SetLODFilter(GetLODLevel(), GetLODSelection(), m_LODExclusive != 0);
    }
}

void CTileEditorWnd::ToggleLODOverride()
{
    m_LODOverride = m_LODOverride != 0 ? 0 : 1;
    SetControlSelected(CONTROL_LOD_OVERRIDE, m_LODOverride != 0);
    // The override decides the level of new objects, not the filter: the
    // view gets the filter as it was.
    if (m_View != nullptr) {
        m_View->SetLODFilter(GetLODLevel(), GetLODSelection(), m_LODExclusive != 0);
    }
}

void CTileEditorWnd::OpenColorPicker(uint32_t swatch)
{
    PushButton* button = nullptr;
    const char* name = nullptr;
    for (size_t i = 0; i < 3; ++i) {
        if (TILE_EDITOR_BUILDING_COLORS[i].swatch == swatch) {
            // The loop finds the button and the colour name together. A number that is no swatch,
            // or a swatch missing from the layout, leaves the button null and nothing opens.
            button = m_ColorSwatches[i];
            name = TILE_EDITOR_BUILDING_COLORS[i].name;
        }
    }
    if (button == nullptr) {
        return;
    }
    const uint32_t tint = button->GetTintColor();
    // The leading colons are needed: inside the class the plain name means this method, which
    // takes one argument. The current tint is passed for both colours, and the name comes back
    // through SetBuildingColor. A result of 0 leaves nothing to position.
    if (::OpenColorPicker(tint, tint, name) == 0) {
        return;
    }
    if (CColorPickerWnd* picker = GetColorPickerWnd()) {
        int32_t left = 0;
        int32_t top = 0;
        GetTileEditorRectInWindow(button, this, left, top);
        // Places the picker from the swatch's corner within this window. A swatch at 500, 400 that
        // is 40 wide puts it at x 500 + 40 - 128 = 412 and y 400 - 256 = 144.
        picker->SetPosition(left + button->GetWidth() - TILE_EDITOR_PICKER_LEFT_OF_RIGHT,
                            top - TILE_EDITOR_PICKER_ABOVE_TOP);
    }
}

void CTileEditorWnd::SetBuildingColor(const char* name, uint32_t red, uint32_t green, uint32_t blue,
                                      uint32_t alpha)
{
    if (name == nullptr) {
        return;
    }
    // All three swatches must exist before any colour is accepted, even when the missing one is
    // not the one named.
    for (PushButton* swatch : m_ColorSwatches) {
        if (swatch == nullptr) {
            return;
        }
    }
    for (size_t i = 0; i < 3; ++i) {
        const STileEditorBuildingColor& colour = TILE_EDITOR_BUILDING_COLORS[i];
        if (strcasecmp(name, colour.name) != 0) {
            continue;
        }
        m_ColorSwatches[i]->SetTintColorRGB(int32_t(red), int32_t(green), int32_t(blue));
        if (m_View != nullptr) {
            m_View->SetColor(colour.colorIndex, red, green, blue, alpha);
            // The new colour is set first, so the rebuilt graphic picks it up. Without the
            // rebuild, the picture would still be the one made with the old colour.
            m_View->RebuildBaseGraphic();
        }
        return;
    }
}

void CTileEditorWnd::CloseEditor()
{
    // The preview stops before the effect sets are cleared, so it is not left running on effects
    // that are being removed.
    if (m_View != nullptr) {
        m_View->StopEffectPreview();
    }
    if (IEffectManager* effects = GetEffectManager()) {
        effects->ClearAllEffectSets();
    }
    if (GetOrvanePopupManager() != nullptr) {
        QueueGamePopup(POPUP_KIND_WORKSHOP, nullptr, false);
    }
    // The window is hidden, not deleted, so g_pTileEditorWnd, the controls and the shown design
    // stay for the next opening.
    Hide(true);
}

void CTileEditorWnd::ReleaseForShutdown()
{
    if (m_PaletteList != nullptr) {
        m_PaletteList->RemoveAllEntries();
    }
    ClearComponentGrid();
    if (m_View != nullptr) {
        // The preview ends first, then the design goes, then the view's resources. The base class
        // is not called here, so this clears the contents without releasing the window's own
        // layout.
        m_View->StopEffectPreview();
        m_View->ResetTileDesign(false);
        m_View->ReleaseResources();
    }
}
