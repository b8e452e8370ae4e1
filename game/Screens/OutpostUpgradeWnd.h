#pragma once

#include "engine/Camera.h"
#include "engine/Core/SmartPtr.h"
#include "game/Screens/FullscreenBackgroundWnd.h"

#include <cstdint>

class CCustomListBox;
class CImprovement;
class CImprovementType;
class CUnitSceneViewWindow;
class ICamera;

// The full-screen page of one outpost (popup kind 67,
// "OutpostUpgradeWnd"): a close-up of the outpost on the world map, the
// name of the city it belongs to, the upgrades it carries and the outpost
// upgrades the local player may build on it. Build (or a double click on an
// upgrade row) asks the world for the module on the outpost's tile; the row
// moves to the built list at once, before the world has applied the event.
// Rows the player cannot build are greyed and build nothing.
//
// While it shows, the world map's scene renders through the window's own
// camera (the map's is given back at Hide), the tile-yield icons are off,
// the map's animated objects go on moving with the GUI update ticks, and
// the characters flagged to hide behind screens are not drawn
// (IsOutpostUpgradeHidingCharacters).
//
// Made hidden by the shell's window factory, registered as the kind's
// window and kept in the program-wide GetOutpostUpgradeWnd.
//
// Ownership: the outpost is held with one reference while shown; the lists
// own their rows; the saved map camera is borrowed from the map's scene.
//
// Threads: game thread.
class COutpostUpgradeWnd : public COrvaneFullscreenBackgroundWnd
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_TITLE = 1;
    static constexpr uint32_t CONTROL_BUILD = 2;
    static constexpr uint32_t CONTROL_DONE = 3;
    static constexpr uint32_t CONTROL_UPGRADE_LIST = 4;
    static constexpr uint32_t CONTROL_BUILT_TITLE = 5;
    static constexpr uint32_t CONTROL_BUILT_LIST = 6;
    static constexpr uint32_t CONTROL_BUILT_UP = 7;
    static constexpr uint32_t CONTROL_BUILT_DOWN = 8;
    static constexpr uint32_t CONTROL_SCENE = 9;
    static constexpr uint32_t CONTROL_CITY_TITLE = 10;
    static constexpr uint32_t CONTROL_CITY_NAME = 11;
    static constexpr uint32_t CONTROL_COUNT = 12;
    static constexpr const char* CLASS_NAME = "COutpostUpgradeWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\OutpostUpgradeWnd.zudedo";
    static constexpr const char* STRING_TABLE = "OutpostUpgradeWnd";
    static constexpr const char* BACKGROUND_CONTROL = "Outpost_Upgrade_Back";

    // Hidden, a child of the parent; registers as the kind's window and the
    // global.
    explicit COutpostUpgradeWnd(MWin* parent);
    // Unregisters, clears the global when it is this window, releases the
    // outpost.
    ~COutpostUpgradeWnd() override;

    // Once: the controls from the layout, the lists and the scene control
    // kept, then the base; registers for GUI update ticks.
    void Initialize() override;
    // Nothing when already hidden. Gives the map its camera back; in a
    // running game also switches the close-up state off, restores the
    // tile-yield option, clears the shown flag and the outpost, then the
    // base (which lowers the full-screen count once) and shows the main
    // game window.
    void Hide(bool notifyParent = false) override;
    // The base's Show over a hidden main game window, then the close-up,
    // the outpost's close-up state, tile-yield icons off, the shown flag.
    void Show() override;
    // The two row layouts loaded and their texture packs queued once, then
    // the base.
    void LoadResources() override;
    // 0 until both row layouts' textures are in, then the base.
    int PollResources() override;
    // Initialises when needed, clears the outpost; a
    // COutpostUpgradeWndMessageData fills the window, other records only
    // leave it empty.
    void SetMessageData(CMessageData* data) override;
    // The scene control takes the shell's post effects, then the base.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The outpost's attached upgrades, in their order, as built rows.
    void FillBuiltList();
    // The outpost upgrades the local player has unlocked or may research,
    // less those the outpost carries; the ones the player cannot build
    // greyed. Selects the first row.
    void FillUpgradeList();
    // The selected upgrade row's type asked of the world for the outpost;
    // nothing for an unavailable row, without an outpost or a selected row,
    // or when the outpost is not the local player's.
    void BuildSelectedUpgrade();
    // The close-up camera of the outpost put into the world map's scene
    // (the map's own camera saved first); nothing without the scene
    // control, the map view or its scene.
    void SetUpOutpostView();
    // Both lists emptied, the scene control's scene cleared, the outpost
    // released, the city name emptied; nothing before Initialize.
    void ClearOutpost();

    // Borrowed; null while hidden.
    CImprovement* GetOutpost() const { return m_Outpost.Get(); }
    // Borrowed; null before Initialize or with a layout without them.
    CCustomListBox* GetUpgradeList() const { return m_UpgradeList; }
    CCustomListBox* GetBuiltList() const { return m_BuiltList; }
    CUnitSceneViewWindow* GetSceneControl() const { return m_Scene; }
    const CCamera& GetCloseUpCamera() const { return m_Camera; }
    // The map's camera while the close-up is in the map's scene; null
    // otherwise.
    ICamera* GetSavedMapCamera() const { return m_SavedMapCamera; }

private:
    void RestoreMapCamera();

    SmartPtr<CImprovement> m_Outpost;
    CCustomListBox* m_UpgradeList = nullptr;   // control 4
    CCustomListBox* m_BuiltList = nullptr;     // control 6
    CUnitSceneViewWindow* m_Scene = nullptr;   // control 9
    CCamera m_Camera;
    ICamera* m_SavedMapCamera = nullptr;       // borrowed from the map's scene
    bool m_SavedTileYields = true;
    bool m_RowPacksQueued = false;
};

// The registered window, or null.
COutpostUpgradeWnd* GetOutpostUpgradeWnd();
