#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinHandle.h"
#include "game/Defs/AnimationTypeNames.h"

#include <cstdint>
#include <memory>

class CCutScene;
class CGameSceneSink;
class CModelViewWindow;
class CSceneNode;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// The figure of a sovereign unit type standing in a screen's model view,
// for the set-up screens that let the player pick a sovereign (his own, his
// opponents'). A unit scene view is handed the preview unit and stages it
// itself by the cut scene "ChooseSovereignScene" (its camera and lights
// frame one standing figure) with its post effects; a plain scene view
// shows that cut scene with the figure added; a plain model view gets the
// figure as its content.
//
// The figure is that of a preview unit: a champion of the type on no map,
// without owner or id, named PREVIEW_UNIT_NAME, of the design of the
// faction the sovereign leads (whose colours it wears, as a unit without an
// owner's colours does in the game) and wearing its starting equipment, so
// that the figure shows what the sovereign starts with. That
// unit is never the world's: it is destroyed at every change of figure, on
// Clear and on Release, and no player list ever holds it, so no save keeps
// it. A unit scene view always gets one, in the front end before any game
// too. In the other views, without a world (the front end before any
// game) the figure comes from the unit type's own model alone.
//
// The view is borrowed: the screen that owns it calls Release (or
// SetView(nullptr)) when it goes; a view deleted before that (a screen's
// controls go before the screen) reads as none. The unit type and the
// figure are held with a reference each.
//
// Threads: the game thread (the main thread of the front end).
class CSovereignPreview
{
public:
    static constexpr const char* PREVIEW_UNIT_NAME = "CreateSovereignWnd_TempUnit";
    static constexpr const char* CUT_SCENE_NAME = "ChooseSovereignScene";
    // The figure's own standing idle, whatever the view: IDLE_ANIMATION in
    // a plain or scene view, IDLE_TYPE in a unit scene view.
    static constexpr int32_t STANDING_IDLE = -1;
    // The standing idle of a figure without weapon stance, as the scene-node
    // builder numbers its animations (the plain and scene views'); as an
    // animation type (a unit scene view's) 17 is an attack.
    static constexpr int32_t IDLE_ANIMATION = 17;
    // The animation type "Idle", held: the sovereign stands at ease, as on
    // the map, where "EquipIdle" would spread his arms for the equipment
    // screens (a unit scene view's idle; every people's pack has one).
    static constexpr int32_t IDLE_TYPE = IDLE_ANIMATION_TYPE;

    CSovereignPreview();
    // Release.
    ~CSovereignPreview();
    CSovereignPreview(const CSovereignPreview&) = delete;
    CSovereignPreview& operator=(const CSovereignPreview&) = delete;

    // The view the figure stands in; a figure shown in another view leaves
    // it first. Null: Release.
    void SetView(CModelViewWindow* view);
    // Borrowed; null until set.
    CModelViewWindow* GetView() const;

    // The type's figure replaces the one shown (whose preview unit is
    // destroyed), playing animation (in a unit scene view the animation
    // type, any of its animations; STANDING_IDLE the view's idle). 1 when
    // a figure stands in the view; 0 for a null type, without a view, or
    // when no figure could be made (a "WARNING: " names the type), and then
    // nothing is shown. Neither this nor Clear moves the thread's game
    // generator: a game started after a preview plays the same.
    int SetUnitType(CUnitType* type, int32_t animation = STANDING_IDLE);
    // The figure and the cut scene leave the view, the preview unit is
    // destroyed and released, the type let go. The view stays.
    void Clear();
    // Clear, then the view is forgotten.
    void Release();

    // Borrowed; null when nothing is shown.
    CUnitType* PeekUnitType() const { return m_UnitType.Get(); }
    // Borrowed; null without a figure (or, outside a unit scene view,
    // without a world).
    CUnit* PeekPreviewUnit() const { return m_Unit.Get(); }
    // Borrowed; null when nothing is shown. In a unit scene view the
    // view's own node of the unit.
    CSceneNode* PeekFigureNode() const;

private:
    // The unit scene view's way: the preview unit handed over and staged
    // by the view; keepStage: the next sovereign on the stage shown, whose
    // cut scene and camera stay (the unit before is destroyed after).
    int ShowInUnitView(CUnitSceneViewWindow& view, CUnitType& type, int32_t animation, bool keepStage);
    // The preview unit: a champion of the type on no map; one reference,
    // or null.
    static CUnit* CreatePreviewUnit(CUnitType& type);
    // The preview unit's figure (world) or the type's model (no world);
    // one reference, or null.
    CSceneNode* MakeFigure(CUnitType& type, int32_t animation);
    CSceneNode* MakeModelFigure(CUnitType& type, int32_t animation);
    void AttachCutScene();
    // A plain model view cannot hold the cut scene: its camera takes the
    // stage camera's pose and it shows the stage's backdrop itself.
    void StagePlainView();
    // The figure as the portrait shows it: the sovereign's faction colours,
    // the stage's light, one size whatever the player's unit size and the
    // camera's distance, no blinking (the portrait draws alike each run).
    void StageFigure(CUnitType& type);
    void DestroyPreviewUnit();

    // Borrowed through a handle: a screen's controls are deleted before the
    // screen (and the preview it holds), and a deleted view reads null.
    CMWinHandle m_View;
    SmartPtr<CUnitType> m_UnitType;
    SmartPtr<CUnit> m_Unit;
    SmartPtr<CSceneNode> m_Figure;
    SmartPtr<CCutScene> m_CutScene;
    // The figure's nodes were made through it; kept while they show.
    std::unique_ptr<CGameSceneSink> m_Sink;
};
