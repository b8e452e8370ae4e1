#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CSpinner;

// The new-map dialog (popup kind 25, "NewMapWnd"): a map size (one of the
// map types), a landmass (one of that type's styles) and two switches, a
// blank map and a map without objects. Create hands the four to the map
// editor window and starts building the editor world. Made hidden by the
// map editor window (its parent) and reached through g_pMapEditorNewMapWnd.
//
// The choices are set up once and kept from one opening to the next.
//
// Threads: main thread.
class CMapEditorNewMapWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_SIZE_TITLE = 1;
    static constexpr uint32_t CONTROL_SIZE = 2;
    static constexpr uint32_t CONTROL_LAND_TITLE = 3;
    static constexpr uint32_t CONTROL_LAND = 4;
    static constexpr uint32_t CONTROL_CANCEL = 5;
    static constexpr uint32_t CONTROL_CREATE = 6;
    static constexpr uint32_t CONTROL_BLANK_MAP = 7;
    static constexpr uint32_t CONTROL_BLANK_MAP_TITLE = 8;
    static constexpr uint32_t CONTROL_NO_OBJECTS = 9;
    static constexpr uint32_t CONTROL_NO_OBJECTS_TITLE = 10;

    explicit CMapEditorNewMapWnd(MWin* parent);
    ~CMapEditorNewMapWnd() override;

    // Once: the controls, their texts, the map types into the size spinner
    // and the chosen type's styles into the landmass spinner.
    void Initialize() override;
    // The first opening initialises the dialog.
    int PollResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The landmass spinner emptied and filled with the styles of the map
    // type the size spinner shows, the first of them shown; left empty
    // (logged) when the type has no styles.
    void FillLandmassSpinner();
    // Create: the choices to the editor window, which builds a new world,
    // and the dialog hides; 1 when the world's process started. Without map
    // types or without a landmass nothing starts and the dialog stays open
    // (0, logged); without an editor window nothing starts (0, logged) and
    // the dialog hides.
    int32_t CreateMap();

    int32_t GetBlankMap() const { return m_BlankMap; }
    int32_t GetNoObjects() const { return m_NoObjects; }
    // Borrowed; null before the controls exist.
    CSpinner* GetSizeSpinner() const { return m_SizeSpinner; }
    CSpinner* GetLandSpinner() const { return m_LandSpinner; }

private:
    void SetupControls();
    void FillSizeSpinner();
    void OnButton(uint32_t control);
    // The switch flipped and its check box shown by the new value.
    void ToggleSwitch(uint32_t control, int32_t& value);
    // The check box checked and highlighted while the value is not 0.
    void ShowSwitch(uint32_t control, int32_t value);

    CSpinner* m_SizeSpinner = nullptr;   // control 2, a child of the layout
    CSpinner* m_LandSpinner = nullptr;   // control 4, a child of the layout
    int32_t m_BlankMap = 0;
    int32_t m_NoObjects = 0;
};

// Queues the new-map dialog (popup kind 25). 1 when queued; 0 without a
// popup manager or without the dialog (logged).
int OpenNewMapDialog();

// The map editor's new-map dialog; null while none exists.
extern CMapEditorNewMapWnd* g_pMapEditorNewMapWnd;
