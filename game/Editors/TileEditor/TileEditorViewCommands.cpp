// The tile editor view's numbered commands, which the editor window issues
// for its keys and panels: the ground's look, bounding boxes, the design's
// details, bloom, the grids and snapping, the selection's pick-up and
// deletion, camera steps, and nudges and randomisation of the held object.

#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Grid.h"
#include "engine/ICamera.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/TileEditorBaseGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"

namespace
{
// Carries out the view's numbered commands through one switch in ExecuteCommand. The ground look,
// the bounding boxes and the hidden grid keep their state in toggles shared by every view, while
// bloom, snapping, the grid's division and the randomise flags are members of the one view. A
// command whose target is absent, be it ground, design, camera or held object, leaves the scene as
// it is. ResetCommandToggles returns the shared toggles to their starting state.
constexpr float TILE_EDITOR_COMMAND_TURN = 0.1f;     // radians per nudge
constexpr float TILE_EDITOR_COMMAND_MOVE = 0.25f;    // units per nudge
constexpr float TILE_EDITOR_COMMAND_CAMERA_STEP = 3.5f;
constexpr float TILE_EDITOR_COMMAND_GROUND_DARK[4] = {0.0f, 0.0f, 0.0f, 0.25f};

// A toggle that takes its first value from what it switches, the first
// time it is used. One for the program, shared by every view.
struct STileEditorCommandToggle
{
    // False until the toggle has read its first value from the node; on means nothing before that.
    bool known = false;
    bool on = false;
};

STileEditorCommandToggle g_TileEditorGroundLook;
// Starts as known and off, so the first command 1 shows the boxes without asking any object for
// its state.
STileEditorCommandToggle g_TileEditorBoundingBoxes{true, false};
STileEditorCommandToggle g_TileEditorGridHidden;
} // namespace

void CTileEditorViewWindow::ResetCommandToggles()
{
    // Only the toggles change, not the nodes they switch. The ground and grid toggles become
    // unknown, so the next command 0 or 6 reads its node's state afresh.
    g_TileEditorGroundLook = STileEditorCommandToggle{};
    g_TileEditorBoundingBoxes = STileEditorCommandToggle{true, false};
    g_TileEditorGridHidden = STileEditorCommandToggle{};
}

void CTileEditorViewWindow::ExecuteCommand(uint32_t command)
{
    switch (command) {
    case 0: {
        // The ground's look: dark and flat, or textured with the quadrant
        // overlay.
        CTileEditorBaseGraphic* ground = m_BaseGraphic.Get();
        if (ground == nullptr) {
            return;
        }
        if (!g_TileEditorGroundLook.known) {
            // A ground that is not hidden gives false, which the flip below makes true, so the
            // first command then picks the dark look.
            g_TileEditorGroundLook = STileEditorCommandToggle{true, ground->IsHidden()};
        }
        g_TileEditorGroundLook.on = !g_TileEditorGroundLook.on;
        // Both branches set the same three properties, so each look fully replaces the other.
        if (g_TileEditorGroundLook.on) {
            ground->SetTintColor(TILE_EDITOR_COMMAND_GROUND_DARK[0], TILE_EDITOR_COMMAND_GROUND_DARK[1],
                                 TILE_EDITOR_COMMAND_GROUND_DARK[2], TILE_EDITOR_COMMAND_GROUND_DARK[3]);
            ground->SetUntextured(1);
            ground->SetSubTileHighlight(0);
        } else {
            ground->SetTintColor(1.0f, 1.0f, 1.0f, 1.0f);
            ground->SetUntextured(0);
            ground->SetSubTileHighlight(1);
        }
        return;
    }
    case 1: {
        // Flipped before the design is checked, so the state advances even when there is no design
        // to show it on.
        g_TileEditorBoundingBoxes.on = !g_TileEditorBoundingBoxes.on;
        if (!m_TileDesign) {
            return;
        }
        const uint32_t count = m_TileDesign->GetObjectCount();
        for (uint32_t index = 0; index < count; ++index) {
            SmartPtr<CTileDesignObject> object;
            // Attach takes over the reference GetObject returns, and the smart pointer releases it
            // at the end of each pass.
            object.Attach(m_TileDesign->GetObject(index));
            if (!object) {
                continue;
            }
            SmartPtr<CSceneNode> graphic;
            graphic.Attach(object->GetLastGraphic());
            if (graphic) {
                graphic->SetShowBoundingBox(g_TileEditorBoundingBoxes.on);
                graphic->SetBoundingBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
            }
        }
        return;
    }
    case 2:
        if (!m_TileDesign) {
            EchoDebugMessage("Couldn't output tile details: no valid TD in editor.");
            return;
        }
        m_TileDesign->ReportObjectDetail();
        return;
    case 3:
    case 4:
        // The window's own commands (thumbnail guide and outline).
        return;
    case 5:
        m_Bloom = m_Bloom != 0 ? 0 : 1;
        ApplyPostEffectSettings();
        return;
    case 6: {
        CGrid* grid = m_GridNode.Get();
        // Without a grid the toggle stays unknown and unflipped, so it can still take its first
        // value from a grid built later.
        if (!g_TileEditorGridHidden.known && grid != nullptr) {
            g_TileEditorGridHidden = STileEditorCommandToggle{true, grid->IsHidden()};
        }
        if (grid == nullptr) {
            return;
        }
        g_TileEditorGridHidden.on = !g_TileEditorGridHidden.on;
        grid->SetHidden(g_TileEditorGridHidden.on);
        // The ground's quadrant highlight follows the grid: hiding one turns off the other.
        // Command 0 sets the same highlight, so whichever command ran last decides it. The
        // quadrant grid node is not touched.
        if (m_BaseGraphic) {
            m_BaseGraphic->SetSubTileHighlight(g_TileEditorGridHidden.on ? 0 : 1);
        }
        return;
    }
    case 7:
        m_SnapToGrid = m_SnapToGrid != 0 ? 0 : 1;
        return;
    case 8:
        if (m_GridCellCount < MAX_GRID_CELLS) {
            // The count changes first, because the cell size and both builders are derived from
            // it. The builders need true here: with false they keep a grid that already exists,
            // with its old lines.
            m_GridCellCount *= 2;
            m_GridCellSize = TILE_SIZE / float(m_GridCellCount);
            BuildGrid(true);
            BuildQuadrantGrid(true);
        }
        return;
    case 9:
        // Stopping at 1 keeps the count from reaching 0, which the division below could not take.
        // Going from 2 cells to 1 also removes the quadrant grid, as half of one cell rounds down
        // to none.
        if (m_GridCellCount > 1) {
            m_GridCellCount /= 2;
            m_GridCellSize = TILE_SIZE / float(m_GridCellCount);
            BuildGrid(true);
            BuildQuadrantGrid(true);
        }
        return;
    case 10:
        PickUpSelection();
        return;
    case 11:
        DeleteSelection();
        return;
    case 12:
    case 13:
    case 14:
    case 15: {
        if (m_Camera == nullptr) {
            return;
        }
        GFXMatrix view;
        m_Camera->GetViewMatrix(&view);
        // The ground parts of the view's third column (where the camera
        // looks) and first column (its right).
        const float forwardX = view.m[2];
        const float forwardZ = view.m[10];
        const float rightX = view.m[0];
        const float rightZ = view.m[8];
        float stepX = 0.0f;
        float stepZ = 0.0f;
        // The vertical parts are dropped and the rest is not scaled back to length 1, so forward
        // steps shorten as the camera tilts down: at 60 degrees below the horizon the ground part
        // is 0.5 and the step 1.75 instead of 3.5.
        if (command == 12) {
            stepX = forwardX;
            stepZ = forwardZ;
        } else if (command == 13) {
            stepX = rightX;
            stepZ = rightZ;
        } else if (command == 14) {
            stepX = -forwardX;
            stepZ = -forwardZ;
        } else {
            stepX = -rightX;
            stepZ = -rightZ;
        }
        // The target's second coordinate is the ground's z, hence stepZ is added to GetTargetY.
        m_Camera->MoveTargetTo(m_Camera->GetTargetX() + TILE_EDITOR_COMMAND_CAMERA_STEP * stepX,
                               m_Camera->GetTargetY() + TILE_EDITOR_COMMAND_CAMERA_STEP * stepZ, true);
        return;
    }
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26: {
        if (!m_Object) {
            return;
        }
        // Each pair of steps is one axis, and within it even adds and odd subtracts. Command 24
        // gives step 3, which turns y by -0.1.
        const uint32_t step = command - 21;
        const float turn = (step % 2 == 0) ? TILE_EDITOR_COMMAND_TURN : -TILE_EDITOR_COMMAND_TURN;
        SVector3 rotation = m_Object->GetRotation();
        if (step < 2) {
            rotation.x += turn;
        } else if (step < 4) {
            rotation.y += turn;
        } else {
            rotation.z += turn;
        }
        m_Object->SetRotation(rotation);
        UpdatePlacement(false);
        return;
    }
    case 27:
        // Commands 27 to 33 only flip a flag; the held object is not changed here. The numbers do
        // not follow the axes: rotation is 27 for y, 31 for x and 32 for z.
        m_Randomize[RANDOM_ROTATION_Y] = m_Randomize[RANDOM_ROTATION_Y] != 0 ? 0 : 1;
        return;
    case 28:
        m_Randomize[RANDOM_POSITION_X] = m_Randomize[RANDOM_POSITION_X] != 0 ? 0 : 1;
        return;
    case 29:
        m_Randomize[RANDOM_POSITION_Y] = m_Randomize[RANDOM_POSITION_Y] != 0 ? 0 : 1;
        return;
    case 30:
        m_Randomize[RANDOM_POSITION_Z] = m_Randomize[RANDOM_POSITION_Z] != 0 ? 0 : 1;
        return;
    case 31:
        m_Randomize[RANDOM_ROTATION_X] = m_Randomize[RANDOM_ROTATION_X] != 0 ? 0 : 1;
        return;
    case 32:
        m_Randomize[RANDOM_ROTATION_Z] = m_Randomize[RANDOM_ROTATION_Z] != 0 ? 0 : 1;
        return;
    case 33:
        m_Randomize[RANDOM_SCALE] = m_Randomize[RANDOM_SCALE] != 0 ? 0 : 1;
        return;
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39: {
        if (!m_Object) {
            return;
        }
        // Same pairing as the turns above: command 39 gives step 5, which moves z by -0.25.
        const uint32_t step = command - 34;
        const float move = (step % 2 == 0) ? TILE_EDITOR_COMMAND_MOVE : -TILE_EDITOR_COMMAND_MOVE;
        SVector3 position = m_Object->GetPosition();
        if (step < 2) {
            position.x += move;
        } else if (step < 4) {
            position.y += move;
        } else {
            position.z += move;
        }
        m_Object->SetPosition(position);
        UpdatePlacement(false);
        return;
    }
    default:
        // 16..20 have no action; above 39 is no command.
        return;
    }
}
