#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CCustomListBox;
class CMapEditorListEntryWnd;
class CMapEditorViewWindow;
class CMapSaver;
class CMessageData;
class CSceneNode;

// The map editor's full screen (popup kind 23, "MapEditorWnd"): the 3D view
// (control 13), the title bar's Close and the loading text, the info lines.
// It builds the editor world, a new one from the new-map parameters or one
// from a loaded map file, and tears it down when it hides. Made hidden by
// the shell with the other screens; reached through g_pMapEditorWnd.
//
// While the game type is the map editor's the shell's frame calls Update
// in place of the main game screen's.
//
// Threads: main thread.
class CMapEditorWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_NEW = 1;
    static constexpr uint32_t CONTROL_LOAD = 3;
    static constexpr uint32_t CONTROL_SAVE_MAP = 5;
    static constexpr uint32_t CONTROL_SAVE_STAMP = 7;
    static constexpr uint32_t CONTROL_CLOSE = 9;
    static constexpr uint32_t CONTROL_INFO = 10;
    static constexpr uint32_t CONTROL_LOADING_TEXT = 11;
    static constexpr uint32_t CONTROL_FRAME_TOP = 12;
    static constexpr uint32_t CONTROL_VIEW = 13;
    static constexpr uint32_t CONTROL_MAP_INFO = 16;
    static constexpr uint32_t CONTROL_LIST_CONTAINER = 17;
    static constexpr uint32_t CONTROL_LIST_TITLE = 18;
    static constexpr uint32_t CONTROL_LIST_BOX = 19;
    // The list's left button (Cancel or Details) and right one (Select,
    // Delete or Done).
    static constexpr uint32_t CONTROL_LIST_LEFT = 20;
    static constexpr uint32_t CONTROL_LIST_RIGHT = 21;
    static constexpr uint32_t CONTROL_POINTER = 22;
    static constexpr uint32_t CONTROL_WAND = 23;
    static constexpr uint32_t CONTROL_SCREENSHOT = 24;
    static constexpr uint32_t CONTROL_TRIGGER_GROUP = 26;
    static constexpr uint32_t CONTROL_TRIGGER_GROUP_IMAGE = 27;
    static constexpr uint32_t CONTROL_TRIGGER_TOOLBAR_TOGGLE = 28;
    static constexpr uint32_t CONTROL_TRIGGER_TOOLBAR = 29;
    static constexpr uint32_t CONTROL_TRIGGER_LIST = 30;
    static constexpr uint32_t CONTROL_SHOW_ALL_TRIGGERS = 31;
    static constexpr uint32_t CONTROL_RESTRICTION_LIST = 32;
    static constexpr uint32_t CONTROL_SHOW_ALL_RESTRICTIONS = 33;
    static constexpr uint32_t CONTROL_MAP_GROUP = 34;
    static constexpr uint32_t CONTROL_MAP_TOOLBAR_TOGGLE = 35;
    static constexpr uint32_t CONTROL_MAP_GROUP_IMAGE = 36;
    static constexpr uint32_t CONTROL_MAP_TOOLBAR = 37;
    static constexpr uint32_t CONTROL_LAND = 38;
    static constexpr uint32_t CONTROL_WILDLANDS = 48;
    static constexpr uint32_t CONTROL_OBJECT_GROUP = 49;
    static constexpr uint32_t CONTROL_OBJECT_TOOLBAR_TOGGLE = 50;
    static constexpr uint32_t CONTROL_OBJECT_GROUP_IMAGE = 51;
    static constexpr uint32_t CONTROL_OBJECT_TOOLBAR = 52;
    static constexpr uint32_t CONTROL_SHARD = 53;
    static constexpr uint32_t CONTROL_TILE_MODIFIER = 66;
    static constexpr uint32_t CONTROL_TOOL_OPTIONS = 67;
    static constexpr uint32_t CONTROL_TOOL_OPTIONS_TITLE = 68;
    // The spawn-option spinners: spawn on, rating, wander radius, owner,
    // count, level.
    static constexpr uint32_t CONTROL_SPAWN_ON = 71;
    static constexpr uint32_t CONTROL_SPAWN_RATING = 74;
    static constexpr uint32_t CONTROL_WANDER_RADIUS = 77;
    static constexpr uint32_t CONTROL_OWNER = 80;
    static constexpr uint32_t CONTROL_SPAWN_COUNT = 83;
    static constexpr uint32_t CONTROL_LEVEL = 86;
    // The trigger toolbar's two dialog buttons; the layout names no id for
    // them, the window files their names under these.
    static constexpr uint32_t CONTROL_NEW_TRIGGER = 88;
    static constexpr uint32_t CONTROL_NEW_RESTRICTION = 89;
    // The title bar's Options (the editor's cloth-map zoom); the control
    // table has no id for it.
    static constexpr uint32_t CONTROL_OPTIONS = 90;
    static constexpr uint32_t DEFAULT_SEED = 1339085923u;

    explicit CMapEditorWnd(MWin* parent);
    ~CMapEditorWnd() override;

    // Once: the controls, the group buttons' pictures, the editor's eight
    // dialogs (each made once, with this window as parent), then the
    // new-map dialog opened.
    void Initialize() override;
    void Hide(bool notifyParent = false) override;
    void Show() override;
    // Also the tool list entries' layout.
    void LoadResources() override;
    int PollResources() override;
    // The load dialog's answer (a CLoadWndReturnMessage): a map to load.
    void SetMessageData(CMessageData* data) override;
    void OnFirstShow() override;
    // The tool list emptied, the view's resources, then the base's.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Builds the editor world once (from the map image when a map was
    // loaded); the view starts its map graphics.
    void InitMap();
    // 1 when a load was pending (the map file read into the map image).
    int32_t LoadRequestedMap();
    // The map image's placed items into the view's lists.
    void ApplyMapImageMarkers();
    void ReleaseEditorWorld();
    // The program's end: the map image and the view's map graphics go,
    // before the definitions they hold; the game context is left to the
    // shell's own end of the game.
    void ReleaseForShutdown();
    // Out-of-range indices fall back to the first type and style (InitMap
    // checks them again: the map types may have changed since).
    void SetNewMapParameters(int32_t typeIndex, int32_t styleIndex, int32_t blankMap, int32_t noObjects);
    // The named map file (a saved map's name as the world set-up lists it)
    // is loaded and built by a new world-creation process; nothing for an
    // empty name.
    void RequestMapLoad(const char* mapName);
    void SetSeed(uint32_t seed) { m_Seed = seed; }
    // The seed every new map takes from here on (a scripted run's), without
    // a new world-creation process.
    void KeepSeed(uint32_t seed)
    {
        m_Seed = seed;
        m_KeepSeed = 1;
    }
    uint32_t GetSeed() const { return m_Seed; }
    // Also starts a new world-creation process (a regeneration).
    void SetKeepSeed(int32_t keep);
    // The frame's work while the game type is the map editor's: the tool
    // options panel, the view's objects, the map-info line.
    void Update(float seconds);
    // Close: the arrow cursor, the editor no longer running, the workshop
    // menu queued (popup 12) and the window hidden (its world released).
    void Close();

    void SetInfoText(const char* text);
    void ShowLoadingText();
    void HidePanelsForScreenshot(bool hide);
    // The kind's button (the restriction list's for 28; the pointer for the
    // wand and for kinds without one), then SelectToolButton.
    void SelectToolKind(int32_t kind);
    // The tool of a tool button (control id); an id that is no tool button
    // stops the view's tool and leaves the screen's kind as it was.
    void SelectToolButton(uint32_t button);
    // The button checked and highlighted in place of the one checked before
    // (one for the program).
    void CheckToolButton(uint32_t button);
    // The trigger palette's two dialogs; each is remembered as the palette's
    // last command and closes the trigger toolbar (or opens it).
    void OpenNewTriggerDialog();
    void OpenNewRestrictionDialog();
    // The view's scene node of the sector (row, column), with a reference;
    // null without a view or off the map.
    CSceneNode* GetEditorTile(int32_t row, int32_t column) const;
    int32_t GetToolKind() const { return m_ToolKind; }
    uint32_t GetLastMapTool() const { return m_LastMapTool; }
    uint32_t GetLastObjectTool() const { return m_LastObjectTool; }
    uint32_t GetLastTriggerTool() const { return m_LastTriggerTool; }
    const std::string& GetMapName() const { return m_MapName; }
    int32_t IsLoadRequested() const { return m_LoadRequested; }
    void SetMapReady(int32_t ready) { m_MapReady = ready; }
    int32_t IsMapReady() const { return m_MapReady; }
    // How many editor worlds InitMap has built: a script waiting for the
    // world it asked for tells it from the one before.
    int32_t GetMapBuildCount() const { return m_MapBuildCount; }
    int32_t IsCampaignMap() const { return m_CampaignMap; }
    int32_t IsTacticalMap() const { return m_TacticalMap; }
    int32_t GetMapTypeIndex() const { return m_MapTypeIndex; }
    int32_t GetMapStyleIndex() const { return m_MapStyleIndex; }
    // The map type's internal name ("" when there is none).
    std::string GetMapTypeName() const;
    // Index of the map type (internal or display name, any case); -1 when
    // none has it.
    static int32_t FindMapTypeIndex(const char* name);
    // Index of the style among the type's styles; -1 when none has it.
    static int32_t FindMapStyleIndex(int32_t typeIndex, const char* name);
    // Borrowed; null before the layout made it.
    CMapEditorViewWindow* GetView() const { return m_View; }

    // Keys:
    // What the key commands ask of the view (MapEditorWndKeys.cpp); each
    // does nothing without a view.
    // Direction 0..8; the direction given, 0 without a view.
    int32_t SetActiveDirection(int32_t direction);
    // The new switch; 0 without a view.
    int32_t ToggleToolInfo();
    void RotateStampPlacement(float radians);
    void ChangeBrushSize(int32_t larger);
    void PlaceForestOnBrushedTiles();
    // The brushed tiles into the view's working stamp (Ctrl+C).
    void CaptureStampFromSelection();
    // Captured, written to its file and let go (Ctrl+S).
    void SaveStampFromSelection();
    // Index 0..3: up, down, left, right; held 1 while the key is down.
    void SetScrollKeyHeld(int32_t index, int32_t held);

private:
    static constexpr size_t PANEL_COUNT = 13;

    void SetupControls();
    void CreateDialogs();
    void OnButton(uint32_t control);
    void OnSpinnerChanged(uint32_t control, int32_t index);
    void OpenSaveMap();
    void OpenSaveStamp();
    // The list's left button: the chosen trigger's details.
    void OnListLeftButton();
    void ToggleControl(uint32_t control);

    CMapEditorViewWindow* m_View = nullptr;   // a child of the layout
    CCustomListBox* m_ListBox = nullptr;      // control 19, a child of the layout
    // The tool list's entries: made and deleted by this window, shown by
    // the list box.
    std::vector<CMapEditorListEntryWnd*> m_ListEntries;
    // Control ids of the last tool chosen in each palette (0: none yet);
    // the trigger palette's also 88 or 89 for its two dialogs.
    uint32_t m_LastMapTool = 0;
    uint32_t m_LastObjectTool = 0;
    uint32_t m_LastTriggerTool = 0;
    int32_t m_ToolKind = 0;
    // The list value of the stamp entry whose stamp the view captures; -1
    // for none.
    int32_t m_EditableStampEntry = -1;
    int32_t m_OptionsShown = 0;
    int32_t m_MapReady = 0;
    int32_t m_MapBuildCount = 0;
    int32_t m_BuildFromImage = 0;
    int32_t m_MapTypeIndex = 0;
    int32_t m_MapStyleIndex = 2;
    int32_t m_ForestQuantity = 3;
    int32_t m_MountainQuantity = 1;
    int32_t m_BlankMap = 0;
    int32_t m_NoObjects = 0;
    int32_t m_TacticalMap = 0;
    int32_t m_CampaignMap = 0;
    int32_t m_LoadRequested = 0;
    std::string m_MapName;
    SmartPtr<CMapSaver> m_MapImage;
    uint32_t m_Seed = DEFAULT_SEED;
    int32_t m_KeepSeed = 0;
    bool m_ControlsMade = false;
    bool m_ExtraLayoutsQueued = false;
    // Which of the list, options, object and map panels, the trigger
    // toolbar and the tool buttons down the left showed before a
    // screenshot hid them.
    bool m_PanelShown[PANEL_COUNT] = {};

    // Tool list:
    // The list panel of the tool kind and the spawn options
    // (MapEditorWndToolList.cpp).
public:
    // The view's tool kind's list made anew (kinds without a list leave it
    // as it is), then the entry of the value chosen with notification; for
    // -1 the first entry when none is chosen.
    void RebuildToolList(int32_t value);
    // The list box emptied and every entry deleted.
    void ClearToolList();
    // The chosen entry's value (or definition) handed to the view.
    void OnListSelection(int32_t value);
    // A new entry of the list box with its icon (null or "" the default)
    // and title, owned by this window; null without a list box. The caller
    // adds it to the list box.
    CMapEditorListEntryWnd* CreateListEntry(const char* icon, const char* title);
    // The tool options panel's texts and spinners for the current tool.
    void ShowSpawnOptions(const char* title);
    // For a pick on the map; none of these notifies. The first entry whose
    // definition has that internal name (exactly; "" does nothing).
    void SelectEntryByName(const char* name);
    void SelectEntryByValue(int32_t value);
    void SelectFirstListEntry();
    // The spinners at a picked object's spawn values (the view takes them).
    void SetSpawnOptionSpinners(int32_t spawnOn, int32_t rating, int32_t wanderRadius, int32_t owner,
                                int32_t count, int32_t level);
    // Borrowed; null before the layout made it.
    CCustomListBox* GetListBox() const { return m_ListBox; }
    const std::vector<CMapEditorListEntryWnd*>& GetListEntries() const { return m_ListEntries; }
    int32_t GetEditableStampEntry() const { return m_EditableStampEntry; }

private:
    // The common frame of every list: emptied, shown, titled, its buttons
    // named.
    void BeginToolList(const char* title, const char* leftButton, const char* rightButton);
    // Laid out, the window fitted to it.
    void EndToolList();
    // An entry made and added to the list box with its value and
    // definition (null for none).
    CMapEditorListEntryWnd* AddToolListEntry(const char* icon, const char* title, int32_t value,
                                             class CDataDefObject* definition);
    // The builders by tool kind.
    void BuildTerrainList(int32_t kind);
    void BuildStampList();
    void BuildEnvironmentList();
    void BuildShardList();
    void BuildGoodieHutList();
    void BuildQuestList();
    void BuildResourceList();
    void BuildImprovementList();
    void BuildUnitList(int32_t kind);
    void BuildPropList();
    void BuildStartPointList();
    void BuildMinorFactionList();
    void BuildTileModifierList();
    void BuildWildlandsList();
    void BuildTriggerList();
    void BuildRestrictionList();
    // The view takes the editor's tool kind and the entry's definition.
    void HandListEntryToView(CMapEditorListEntryWnd* entry);
    // Resets the spawn options after a spawning tool's entry was chosen.
    void ResetSpawnOptions();
    // The spinner emptied and filled with the texts (its first one shown).
    void FillSpinner(uint32_t control, const std::vector<std::string>& texts);
    // The spinner's entry chosen, which tells this window; nothing for a
    // negative index or one past its entries.
    void SelectSpinnerIndex(uint32_t control, int32_t index);
};

// The program's map editor window; null while none exists.
extern CMapEditorWnd* g_pMapEditorWnd;
