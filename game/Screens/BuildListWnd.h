#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CBuildListEntryWnd;
class CCity;
class CImprovement;
class CCustomListBox;
class CImprovementType;
class CMainResourcesEntryWnd;

// The panel of the world map's city build mode: what the selected city
// can build (improvement rows, then Demolish and Clear Forest, then what
// it knows but cannot build here, greyed with the reason), the city's
// specialisation and its seven main resources with the change the chosen
// improvement would bring. Choosing a row previews the type on the map
// (CMainGameWnd::PreviewImprovement); Build or a double click queues it
// (CCity::RequestQueueImprovement, or CWorld::PostBuildWildImprovement
// for a type built outside the city's grounds).
//
// Previews change nothing: the stat changes come from the city's
// breakdown with an extra finished improvement counted
// (CalcCityResourceBreakdown), never from an improvement attached to the
// city or put in the world's lists.
//
// Layout "screens/BuildListWnd.zudedo", window name and string table
// "BuildListWnd"; the row layouts are loaded with it.
//
// Ownership: the rows come from a pool owned here (the lists do not own
// them) and go with ReleaseResources or the panel; one reference to the
// city shown. The main game window makes the panel as its child; the
// global below points at it.
//
// Threads: the game thread.
class CBuildListWnd : public classEditFieldWin
{
public:
    enum EControl : uint32_t
    {
        CONTROL_BACK = 0,
        CONTROL_TITLE = 1,
        CONTROL_TOP_FRAME = 2,
        CONTROL_ROW_LIST = 3,
        CONTROL_CITY_NAME = 4,
        CONTROL_SPECIALISATION_TITLE = 5,
        CONTROL_SPECIALISATION_IMAGE = 6,
        CONTROL_SPECIALISATION_DESCRIPTION = 7,
        CONTROL_RESOURCE_GRID = 8,
        CONTROL_DONE = 9,
        CONTROL_BUILD = 10,
        CONTROL_PREVIOUS_CITY = 11,   // goes back, whatever its layout name says
        CONTROL_NEXT_CITY = 12,
        CONTROL_CITY_BUTTON_BACK = 13,
        CONTROL_CITY_BUTTON_MASK = 14,
        CONTROL_COUNT = 15
    };
    static constexpr const char* LAYOUT_FILE = "screens/BuildListWnd.zudedo";
    static constexpr const char* HEADER_LAYOUT_FILE = "screens/BuildListHeadderEntryWnd.zudedo";
    static constexpr uint32_t GREYED_TINT = 0x80C0C0C0u;

    // Hidden, under parent (the main game window); the global points at it.
    explicit CBuildListWnd(MWin* parent);
    // Clears the global.
    ~CBuildListWnd() override;

    // Once: the controls, then the base.
    void Initialize() override;
    // Drops the city, the selection and the preview; the main game window's
    // left container hidden and action 1 released; then hides.
    void Hide(bool notifyParent = false) override;
    // The train unit window hidden, the left container shown, action 1
    // held pressed, then shown and refreshed.
    void Show() override;
    // Once: the row layouts into the layout cache with their packs.
    void LoadResources() override;
    // 0 until the row layouts' packs are loaded, then the base's answer.
    int PollResources() override;
    // The top frame in the local player's colour.
    void OnFirstShow() override;
    // Clear, the pooled rows and resource rows deleted, then the base.
    void ReleaseResources() override;
    // 0x8405 selection, 0x8401 activation, 0x8020 buttons 9–12; mouse
    // codes 0x8004, 0x8006, 0x800A eaten; the rest 0.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The city shown (null: none); the reference replaced.
    void SetCity(CCity* city);
    CCity* GetCity() const { return m_City.Get(); }
    // Everything rebuilt from the model; nothing without the row list, a
    // city, a world or the city's owner.
    void Refresh() override;
    // A type the city already has (finished or not) or null clears the map's
    // placement preview; else the type is previewed.
    void SetPlacementImprovement(CImprovementType* type);
    // Asks the model to build the type in the shown city (only the local
    // player's city). 1 when a request went out.
    int32_t QueueImprovement(CImprovementType* type);
    // Lists emptied; city, selected row, tile-action rows dropped; the
    // pooled rows let go of what they show.
    void Clear();
    // The preview's improvement let go (its type belongs to the game's
    // definitions); made again at the next preview.
    void ReleaseScratch();

    // The stat changes of the row shown on the resource rows (comparison
    // mode for each resource the type would change). Never changes the
    // city or the world.
    void ShowStatChanges(CBuildListEntryWnd* row);

    // Null without the control.
    CCustomListBox* GetRowList() const;
    CCustomListBox* GetResourceGrid() const;
    // Not owned; null when none.
    CBuildListEntryWnd* GetSelectedRow() const { return m_SelectedRow; }
    CBuildListEntryWnd* GetDemolishRow() const { return m_DemolishRow; }
    CBuildListEntryWnd* GetClearForestRow() const { return m_ClearForestRow; }
    const std::vector<CMainResourcesEntryWnd*>& GetResourceRows() const { return m_ResourceRows; }

private:
    void SetupControls();
    void FillCityPanel(CCity* city);
    void FillResourceGrid(CCity* city);
    void RefreshTileActionRow(CBuildListEntryWnd* row, const char* costName, float goldAvailable, bool noForest);
    CBuildListEntryWnd* AcquirePooledRow(size_t index);
    CBuildListEntryWnd* MakeRow();
    void FitToList();
    void OnRowSelected(CBuildListEntryWnd* row);
    void OnRowActivated(CBuildListEntryWnd* row);
    void OnBuildPressed();
    void GoToCity(bool forward);
    void StartTileAction(CBuildListEntryWnd* row);
    // 1 when the shown city is the local player's.
    bool IsLocalPlayersCity() const;
    void MakeScratchImprovement();
    void ClearPreview();

    SmartPtr<CCity> m_City;
    std::vector<CBuildListEntryWnd*> m_Pool;            // owned
    CBuildListEntryWnd* m_DemolishRow = nullptr;        // owned
    CBuildListEntryWnd* m_ClearForestRow = nullptr;     // owned
    std::vector<CMainResourcesEntryWnd*> m_ResourceRows;   // owned
    CBuildListEntryWnd* m_SelectedRow = nullptr;        // not owned
    uint16_t m_NonListHeight = 0;
    uint16_t m_Width = 320;
    int32_t m_StudyHash = 0;
    // The preview's improvement: outside the world's lists and saves, never
    // left attached to a city (see ShowStatChanges). Made at the first show.
    SmartPtr<CImprovement> m_Scratch;
    bool m_ControlsMade = false;
    bool m_ResourcesQueued = false;
};

// The one panel; null before the main game window made it and once it is
// deleted.
CBuildListWnd* GetBuildListWnd();
