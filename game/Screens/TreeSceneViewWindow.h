#pragma once

#include "engine/GUI/SceneViewWindow.h"

#include <cstdint>
#include <string>

class MemManager;

// An unlock icon on a research-tree entry: a building, unit or spell the
// technology unlocks.
class IResearchTreeUnlockEntry
{
public:
    virtual ~IResearchTreeUnlockEntry() = default;
    // Shows the icon's own tooltip record at the point (screen pixels): 1
    // when it has one, 0 otherwise (nothing shown then).
    virtual int ShowToolTipAt(int32_t screenX, int32_t screenY) = 0;
};

// What the tree view asks of the window a window graphic of its scene
// shows: every such window is a technology entry of the tree. Points are
// where the view's ray meets the entry's quad, in world units of the
// tree's scene.
class IResearchTreeEntry
{
public:
    virtual ~IResearchTreeEntry() = default;
    // The unlock icon whose rectangle holds the point (borrowed: the entry
    // keeps it), or null.
    virtual IResearchTreeUnlockEntry* FindUnlockEntryAt(float x, float y, float z) = 0;
    // The text of the unlock icons under the point; non-zero when it is not
    // empty. text is emptied first.
    virtual int GetUnlockTextAt(float x, float y, float z, std::string& text) = 0;
    // The entry's technology card as a tooltip at the point (screen
    // pixels): 1 when shown, 0 otherwise.
    virtual int ShowTechnologyCardAt(int32_t screenX, int32_t screenY) = 0;
    // Asks the research screen to make its selected technology the
    // player's research; the point is not used.
    virtual void OnDoubleClick(float x, float y, float z) = 0;
};

// The 3D view the research screen shows its technology tree in: every
// entry window stands in the view's scene as a window graphic
// (CMWin3DGraphic), joined by connector nodes (CResearchTreeNodeGraphic).
// Over the scene view it picks the entry under the mouse: the hover shows
// the tooltip of the unlock icon there, else the icons' text, else the
// technology card, and hides the tooltip over anything else; a double
// click on an entry confirms the screen's selected technology; a left drag
// pans the camera smoothly (0.15 s), never more than 100 world units a
// mouse move. Everything else behaves as in any scene view.
//
// Picking goes through the scene view's: the node standing highest on the
// camera's up axis wins, the first in tree order among equals. Connector
// nodes never cull (their box is huge), so a screen adds its entries'
// graphics before the connectors, or lower the connectors, for the entries
// to win over them.
//
// Layouts make it by the control type "TreeSceneViewWindow"
// (RegisterUserType, called by the shell at start-up).
//
// Threads: game (GUI) thread.
class CTreeSceneViewWindow : public CSceneViewWindow
{
public:
    static constexpr const char* USER_TYPE_NAME = "TreeSceneViewWindow";
    // A model view starts with 10 world units.
    static constexpr float MAX_PAN_STEP = 100.0f;
    // Seconds the camera takes to catch up with a drag.
    static constexpr float DRAG_SMOOTHING_SECONDS = 0.15f;

    // The scene view, then the largest pan step of a mouse move.
    explicit CTreeSceneViewWindow(MWin* parent = nullptr);
    ~CTreeSceneViewWindow() override;

    // Double click, tooltip request and drag start answered here (1); the
    // rest as the scene view. The point word is the view's own coordinates.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // With a tooltip manager: the text as a tooltip (window kind 0) at the
    // point (the view's coordinates). Without one, nothing.
    void ShowTextToolTip(const char* text, int32_t x, int32_t y);

    // The entry window of a picked node and where the ray met it (world
    // units); false for no node, a node that is no window graphic, a
    // graphic without a window, a window that is no entry, or no hit point.
    // The point is the view's own coordinates.
    bool PickEntryAt(int32_t x, int32_t y, IResearchTreeEntry*& entry, GFXVector3& hit);
};

// The layout factory of "TreeSceneViewWindow": the view with the parent as
// its only argument, given the control's id; null when out of memory.
MWin* CreateTreeSceneViewWindow(MWin* parent, MemManager* pool, uint16_t id);
// Registers the factory once with the layout system.
void RegisterTreeSceneViewWindowType();
