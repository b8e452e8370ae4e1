#pragma once

#include <cstdint>

class CBasicGameObject;
class CCity;
class CDepthStencilSurfaceWrapper;
class CSurfaceWrapper;
class CUnit;

// What the world map view asks of the main game screen: its selection and
// panels, its order for the units of its lists, the hovered tile, its
// first-frame focus, its HUD and where the map's picture goes. The main
// game window answers it; until one is installed the default does what a
// game without that window needs (the local sovereign is selected and
// centred at the start) and nothing else.
//
// Threads: main thread.
class IMainGameScreen
{
public:
    virtual ~IMainGameScreen() = default;

    // The object the screen's panels show, with a reference for the
    // caller, or null (no panel shows one without the screen).
    virtual CBasicGameObject* GetSelectedObject() { return nullptr; }
    // Whether the army panel is shown.
    virtual bool IsArmyPanelShown() const { return false; }
    // The screen orders the units selected in its unit list to the tile
    // under the click (x, y in window pixels; target may be null); true when
    // it gave an order, and the view then gives none.
    virtual bool OrderSelectedUnitsAt(int32_t /*x*/, int32_t /*y*/, CUnit* /*target*/) { return false; }
    // The tile under the mouse on the world map.
    virtual void SetHoveredTile(int32_t /*x*/, int32_t /*y*/) {}
    // The view's first frame of a game: the local player's sovereign
    // selected and the view centred on it.
    virtual void FocusFirstFrame();
    // The screen's step before the view selects an object of the local
    // player (its empire tree follows).
    virtual void OnOwnObjectSelected(CBasicGameObject* /*object*/) {}
    // The panel of a newly selected object.
    virtual void ShowUnitPanel(CUnit* /*unit*/) {}
    virtual void ShowCityPanel(CCity* /*city*/) {}
    virtual void ShowObjectPanel(CBasicGameObject* /*object*/) {}
    virtual void RefreshSelectionPortrait() {}
    virtual void RefreshSelectionPortraitFor(CBasicGameObject* /*object*/) {}
    virtual void SetHUDHidden(int32_t /*hidden*/) {}
    virtual bool IsHUDHidden() const { return false; }
    // Where the map view's post effects end (null: the device's buffers).
    virtual void SetMapRenderTarget(CSurfaceWrapper* /*surface*/) {}
    virtual void SetMapDepthSurface(CDepthStencilSurfaceWrapper* /*surface*/) {}
};

// Borrowed: the installer keeps it alive until it installs null, which puts
// the default back.
void SetMainGameScreen(IMainGameScreen* screen);
// The installed screen or the default one: never null.
IMainGameScreen& GetMainGameScreen();
