/*
 * Turns a click on the tile view into a selection, a placement or a path waypoint, and manages how
 * the selected object is let go, moved or deleted. OnClick branches on the current mode; in the
 * selecting modes Pick gathers the boxes the ray meets, ChooseHit settles on one, and SelectObject
 * or SelectEffect makes it current. The methods share m_Object, m_ObjectActive, m_FollowingMouse,
 * m_ReplacingSelection and m_Mode, and m_Object can stay set while m_ObjectActive is 0, so both
 * have to be tested before the object is treated as selected. The owner window is optional and is
 * told of changes wherever it exists.
 */
#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/BoundingBox.h"
#include "engine/EffectTriggerDef.h"
#include "engine/ICamera.h"
#include "engine/SceneNode.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "platform/os/AsciiText.h"

#include <vector>

namespace
{
constexpr uint32_t TILE_VIEW_CTRL = 0x4000;
// A waypoint added by a click: facing +z, reached after 10 seconds, no
// animation of its own.
constexpr float TILE_VIEW_WAYPOINT_TIME = 10.0f;
constexpr int32_t TILE_VIEW_WAYPOINT_ANIMATION = -1;

// The keys as the shell reads them now, not as of the click's message.
bool IsTileViewCtrlHeld()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    // Without a shell the key counts as not held, so a click in idle mode still picks.
    return shell != nullptr && (shell->GetModifierFlags(0) & TILE_VIEW_CTRL) != 0;
}

// The node's box (its own, else the box round its children) placed by its
// world matrix; true with the box's volume when the ray meets it.
bool RayMeetsTileViewNodeBox(CSceneNode* node, const GFXVector3& origin, const GFXVector3& direction, float* volume)
{
    // Pick passes whatever graphic an object has, which may be none; such an object cannot be hit.
    if (node == nullptr) {
        return false;
    }
    CBoundingBox box;
    node->GetLocalBoundingBox(&box);
    if (box.IsEmpty()) {
        node->GetBoundingBox(&box);
    }
    if (box.IsEmpty()) {
        return false;
    }
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    box.Transform(&world);
    // The test and the volume both use the box after its transform, so sizes are compared as
    // placed in the world. Extents of 2, 3 and 4 give 24; the volume only ranks the hits. It is
    // left unwritten when the ray misses.
    if (!box.IntersectsRay(origin, direction)) {
        return false;
    }
    *volume = box.GetExtent(0) * box.GetExtent(1) * box.GetExtent(2);
    return true;
}

// An object without a graphic is passed over. The colour is set only when showing, since a hidden
// box needs none.
void ShowTileViewObjectBox(CTileDesignObject* object, bool show)
{
    if (object == nullptr) {
        return;
    }
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(object->GetLastGraphic());
    if (graphic) {
        if (show) {
            graphic->SetBoundingBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
        }
        graphic->SetShowBoundingBox(show);
    }
}
} // namespace

// Returns 1 when the ray met at least one box, even if the selection ends up the same, and 0
// otherwise. A click on empty ground leaves the selection as it is.
int32_t CTileEditorViewWindow::Pick(int32_t x, int32_t y)
{
    if (m_Camera == nullptr || !m_TileDesign) {
        return 0;
    }
    GFXVector3 origin;
    GFXVector3 direction;
    if (FAILED(m_Camera->GetPickRay(x, y, &origin, &direction))) {
        return 0;
    }
    std::vector<SPickHit> hits;
    const uint32_t objectCount = m_TileDesign->GetObjectCount();
    for (uint32_t i = 0; i < objectCount; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_TileDesign->GetObject(i));
        if (!object) {
            continue;
        }
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(object->GetLastGraphic());
        SPickHit hit;
        if (RayMeetsTileViewNodeBox(graphic.Get(), origin, direction, &hit.volume)) {
            // The index counts design objects here and effect markers in the loop below; the
            // marker flag tells ChooseHit which list it belongs to.
            hit.index = int32_t(i);
            hits.push_back(hit);
        }
    }
    for (size_t i = 0; i < m_EffectMarkers.size(); ++i) {
        SPickHit hit;
        if (RayMeetsTileViewNodeBox(m_EffectMarkers[i].Get(), origin, direction, &hit.volume)) {
            hit.index = int32_t(i);
            hit.marker = true;
            hits.push_back(hit);
        }
    }
    if (hits.empty()) {
        return 0;
    }
    ChooseHit(hits);
    return 1;
}

void CTileEditorViewWindow::ChooseHit(const std::vector<SPickHit>& hits)
{
    if (hits.empty() || !m_TileDesign) {
        return;
    }
    // The smallest box first, the next smallest as the runner-up whatever
    // order the hits came in: a second click on the spot takes the other.
    size_t best = 0;
    // Volumes 8, 2, 5 run like this: the 2 becomes best and pushes the 8 down to runner-up, then
    // the 5 replaces the 8. With equal volumes the earlier hit stays best. A runner-up of -1 means
    // there was a single hit.
    int32_t runnerUp = -1;
    for (size_t i = 1; i < hits.size(); ++i) {
        if (hits[i].volume < hits[best].volume) {
            runnerUp = int32_t(best);
            best = i;
        } else if (runnerUp < 0 || hits[i].volume < hits[size_t(runnerUp)].volume) {
            runnerUp = int32_t(i);
        }
    }
    const SPickHit* candidates[2] = {&hits[best], runnerUp >= 0 ? &hits[size_t(runnerUp)] : nullptr};
    SmartPtr<CTileDesignObject> chosenObject;
    SmartPtr<CEffectTriggerDef> chosenEntry;
    bool chosenMarker = false;
    bool found = false;
    for (const SPickHit* candidate : candidates) {
        if (candidate == nullptr) {
            continue;
        }
        SmartPtr<CTileDesignObject> object;
        SmartPtr<CEffectTriggerDef> entry;
        bool current = false;
        if (candidate->marker) {
            // The marker is named after its entry; its place in the list
            // is the entry's index only while every marker could be made.
            const CSceneNode* marker = m_EffectMarkers[size_t(candidate->index)].Get();
            for (CEffectTriggerDef* listed : m_TileDesign->GetEffectTriggers()) {
                if (listed != nullptr && platform::EqualsNoCase(listed->GetInternalName(), marker->GetName())) {
                    entry = listed;
                    break;
                }
            }
            // No entry carries the marker's name, so its position in the marker list is tried as
            // the entry index.
            if (!entry) {
                entry.Attach(m_TileDesign->GetEffectTrigger(candidate->index));
            }
            if (!entry) {
                continue;
            }
            current = entry == m_SelectedEffectEntry;
        } else {
            object.Attach(m_TileDesign->GetObject(uint32_t(candidate->index)));
            if (!object) {
                continue;
            }
            current = object == m_Object;
        }
        chosenObject = object;
        chosenEntry = entry;
        chosenMarker = candidate->marker;
        found = true;
        // A candidate that is not selected yet wins at once. If the smallest is already selected,
        // the loop goes on and the runner-up overwrites it, so repeated clicks alternate between
        // the two. If the runner-up is absent or cannot be resolved, the current one stays chosen.
        if (!current) {
            break;
        }
    }
    if (!found) {
        return;
    }
    if (chosenMarker) {
        SelectEffect(chosenEntry.Get());
    } else {
        SelectObject(chosenObject.Get());
    }
}

void CTileEditorViewWindow::SelectObject(CTileDesignObject* object)
{
    // Held across: the object may be the one released below.
    const SmartPtr<CTileDesignObject> keep(object);
    // Passing false drops m_Object without releasing its graphics. ClearSelection then covers what
    // Deselect leaves: the boxes round the effect markers and the owner's value text.
    Deselect(false);
    ClearSelection();
    if (object == nullptr) {
        // Nothing selected is the idle mode, not an empty object mode.
        SetMode(MODE_IDLE);
        if (m_Owner != nullptr) {
            m_Owner->RefreshToolPanels(nullptr);
        }
        return;
    }
    // The fields are filled before SetMode because SetMode calls the owner, which may then look at
    // the selection. Changing to this mode does not clear them.
    m_Object = keep;
    m_ObjectActive = 1;
    m_FollowingMouse = 0;
    m_ReplacingSelection = 1;
    ShowTileViewObjectBox(object, true);
    SetMode(MODE_OBJECT_SELECTED);
    if (m_Owner != nullptr) {
        SmartPtr<CDataDefObject> definition;
        definition.Attach(object->GetObjectDef());
        // A prop is shown under its definition's name, anything else under the object's own name.
        const bool prop = definition && object->GetObjectType() == CPropModelType::TYPE_ID;
        m_Owner->SetToolsValueText(prop ? definition->GetInternalName() : object->GetInternalName());
        m_Owner->SelectObjectEntry(object, false);
        m_Owner->RefreshToolPanels(object);
    }
}

// Narrower than Deselect: it leaves m_ObjectActive, the selected marker, the effect name and the
// preview alone, so callers pair the two.
void CTileEditorViewWindow::ClearSelection()
{
    if (m_Object) {
        ShowTileViewObjectBox(m_Object.Get(), false);
        m_Object.Reset();
    }
    for (const SmartPtr<CSceneNode>& marker : m_EffectMarkers) {
        if (marker) {
            marker->SetShowBoundingBox(false);
        }
    }
    m_SelectedEffectEntry.Reset();
    if (m_Owner != nullptr) {
        m_Owner->SetToolsValueText("");
    }
}

// With release true, m_Object stays set and only its graphics may go; with false the reference
// itself is dropped. Either way m_ObjectActive becomes 0 and the effect selection is cleared. The
// mode is not touched, which lets SetMode call this without recursion.
void CTileEditorViewWindow::Deselect(bool release)
{
    // The preview belongs to the placement object alone: whichever way the
    // object is let go, its preview leaves the scene.
    ReleasePreviewGraphic();
    if (m_Object) {
        ShowTileViewObjectBox(m_Object.Get(), false);
        if (release) {
            // A design object's graphic belongs to the design graphic, which
            // still draws it: only the placement object's own go.
            if (IndexOfSelectedObject() < 0) {
                m_Object->ReleaseGraphics();
            }
        } else {
            m_Object.Reset();
        }
    }
    // Nothing is live once the selection is gone.
    m_ObjectActive = 0;
    m_SelectedEffectEntry.Reset();
    m_SelectedEffectMarker.Reset();
    m_EffectName.clear();
    RemovePreviewEffect();
    if (m_Owner != nullptr) {
        m_Owner->ClearGridSelection();
    }
}

// Values outside MODE_IDLE to MODE_PATH are ignored. Asking for idle while already idle still
// clears the selection, but the owner is told only of a real change, and after m_Mode holds the
// new value.
void CTileEditorViewWindow::SetMode(int32_t mode)
{
    if (mode < MODE_IDLE || mode > MODE_PATH) {
        return;
    }
    if (mode == MODE_IDLE) {
        Deselect(true);
        m_ObjectActive = 0;
        m_FollowingMouse = 0;
        m_ReplacingSelection = 0;
        RemovePreviewEffect();
    } else if (mode == MODE_PLACING_OBJECT || mode == MODE_PATH) {
        RemovePreviewEffect();
    }
    const bool changed = mode != m_Mode;
    m_Mode = mode;
    if (changed && m_Owner != nullptr) {
        m_Owner->OnViewModeChanged(mode);
    }
}

void CTileEditorViewWindow::CancelAction()
{
    switch (m_Mode) {
    case MODE_IDLE:
    case MODE_OBJECT_SELECTED:
    case MODE_EFFECT_SELECTED: {
        const int32_t old = m_Mode;
        // This drops m_Object first, so Deselect(true) below finds no object whose graphics it
        // could release. The owner hears of the idle mode only once all the state is cleared.
        ClearSelection();
        m_Mode = MODE_IDLE;
        Deselect(true);
        m_ObjectActive = 0;
        m_FollowingMouse = 0;
        m_ReplacingSelection = 0;
        RemovePreviewEffect();
        if (old != MODE_IDLE && m_Owner != nullptr) {
            m_Owner->OnViewModeChanged(MODE_IDLE);
        }
        break;
    }
    case MODE_PLACING_OBJECT:
    case MODE_PLACING_EFFECT:
        SetMode(MODE_IDLE);
        break;
    // Path mode ends up here: it is not left, and only the tools panel is collapsed.
    default:
        break;
    }
    if (m_Owner != nullptr) {
        m_Owner->CollapseToolsPanel();
    }
}

void CTileEditorViewWindow::OnClick(int32_t x, int32_t y)
{
    switch (m_Mode) {
    case MODE_IDLE:
        // Ctrl holds back picking in idle mode only; with something selected a click picks
        // regardless.
        if (!IsTileViewCtrlHeld()) {
            Pick(x, y);
        }
        break;
    case MODE_PLACING_OBJECT:
        // A click that came without a move first still places where it
        // points.
        UpdatePlacement(true);
        PlaceObject(m_ColorTable, COLOR_COUNT, m_TerrainTexture.Get());
        // PickUpSelection sets both flags, so a moved object is put down once and the view goes
        // idle. Otherwise the mode is not changed here and the next click can place again.
        if (m_FollowingMouse != 0 && m_ReplacingSelection != 0) {
            Deselect(true);
            SetMode(MODE_IDLE);
        }
        break;
    case MODE_OBJECT_SELECTED:
    case MODE_EFFECT_SELECTED:
        Pick(x, y);
        break;
    case MODE_PLACING_EFFECT:
        UpdatePlacement(true);
        PlaceEffect();
        RebuildEffectMarkers();
        break;
    case MODE_PATH: {
        float groundX = 0.0f;
        float groundZ = 0.0f;
        // A click whose ray finds no ground adds no waypoint. The new point lies at height 0.
        if (m_TileDesign && ScreenToGround(x, y, &groundX, &groundZ)) {
            m_TileDesign->AddWaypointToPath(m_CurrentPath, SVector3{groundX, 0.0f, groundZ},
                                            SVector3{0.0f, 0.0f, 1.0f}, TILE_VIEW_WAYPOINT_TIME, TILE_VIEW_WAYPOINT_ANIMATION);
        }
        break;
    }
    default:
        break;
    }
}

// Moves an object by making a copy that follows the mouse and taking the original out of the
// design. If no object is live, or one already follows the mouse, a selected effect is picked up
// instead.
void CTileEditorViewWindow::PickUpSelection()
{
    if (m_ObjectActive == 0 || !m_Object || m_FollowingMouse != 0 || !m_TileDesign) {
        if (m_SelectedEffectEntry) {
            PickUpSelectedEffect();
        }
        return;
    }
    const SmartPtr<CTileDesign> design = m_TileDesign;
    // Read before Deselect(false), which resets m_Object and would turn the answer into -1.
    const int32_t index = IndexOfSelectedObject();
    const SmartPtr<CTileDesignObject> held = m_Object;
    if (m_Owner != nullptr) {
        m_Owner->RemoveObjectEntry(held.Get());
    }
    Deselect(false);
    SmartPtr<CTileDesignObject> source;
    if (index >= 0) {
        source.Attach(design->GetObject(uint32_t(index)));
    }
    if (source) {
        BeginMoveCopy(source.Get());
    }
    // Deselect left m_Object empty and m_ObjectActive at 0, so this passes on only if
    // BeginMoveCopy set both.
    if (!source || !m_Object || m_ObjectActive == 0) {
        // Nothing to move: the object stays in the design (and its list).
        if (source && m_Owner != nullptr) {
            m_Owner->AddObjectEntry(source.Get());
        }
        m_Object.Reset();
        ReleasePreviewGraphic();
        m_ObjectActive = 0;
        m_FollowingMouse = 0;
        return;
    }
    // The original goes only now that its copy exists, so a failed copy leaves the design as it
    // was.
    design->RemoveObject(uint32_t(index));
    CreatePreviewGraphic();
    m_ObjectActive = 1;
    m_FollowingMouse = 1;
    m_ReplacingSelection = 1;
    SetMode(MODE_PLACING_OBJECT);
    RemovePreviewEffect();
    UpdatePlacement(true);
}

void CTileEditorViewWindow::DeleteSelection()
{
    if (!m_TileDesign) {
        return;
    }
    // Only an object of the design: the placement object is not one, and a
    // design object may carry its model's name.
    if (m_ObjectActive != 0 && m_Object && IndexOfSelectedObject() >= 0) {
        const SmartPtr<CTileDesignObject> held = m_Object;
        if (m_Owner != nullptr) {
            m_Owner->RemoveObjectEntry(held.Get());
        }
        // Removal comes before Deselect(true): once the object is no longer listed,
        // IndexOfSelectedObject gives -1 and Deselect releases its graphics, which it would
        // otherwise keep for the design.
        m_TileDesign->RemoveObjectByName(held->GetInternalName());
        Deselect(true);
        // Gone from the design: the panels and keys must not reach it.
        m_Object.Reset();
        m_ObjectActive = 0;
        m_FollowingMouse = 0;
        m_ReplacingSelection = 0;
        SetMode(MODE_IDLE);
        return;
    }
    if (m_SelectedEffectEntry) {
        DeleteSelectedEffect();
    }
}

// Both the object itself and its name, ignoring case, must match. Gives -1 without a selection or
// design, and for the placement object, which is not in the design.
int32_t CTileEditorViewWindow::IndexOfSelectedObject() const
{
    if (!m_Object || !m_TileDesign) {
        return -1;
    }
    const uint32_t count = m_TileDesign->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesignObject> listed;
        listed.Attach(m_TileDesign->GetObject(i));
        if (listed == m_Object && platform::EqualsNoCase(listed->GetInternalName(), m_Object->GetInternalName())) {
            return int32_t(i);
        }
    }
    return -1;
}

// Adds a reference for the caller, who must release it; null when there is no object. The object
// may be one that is held but not active.
CTileDesignObject* CTileEditorViewWindow::GetSelectedObject() const
{
    if (m_Object) {
        m_Object->AddRef();
    }
    return m_Object.Get();
}

void CTileEditorViewWindow::SetObjectRotation(float x, float y, float z)
{
    // Kept in the view even with no object held; with one, its matrix is reapplied so the turn
    // shows.
    m_Rotation = SVector3{x, y, z};
    if (m_Object) {
        m_Object->SetRotation(m_Rotation);
        ApplyHeldObjectMatrix();
    }
}

void CTileEditorViewWindow::ResetOffset()
{
    m_Offset = SVector3{};
}

void CTileEditorViewWindow::SetRotationSpeed(float x, float y, float z)
{
    m_RotationSpeed = SVector3{x, y, z};
    // The object turns while any speed is set; a copy placed from it makes
    // its design animated.
    if (m_Object) {
        m_Object->SetRotationSpeed(m_RotationSpeed);
    }
}

void CTileEditorViewWindow::SetObjectLOD(int32_t level)
{
    // Unlike the rotation and its speed, the level is not remembered: without an object the call
    // has no effect.
    if (m_Object) {
        m_Object->SetLOD(level);
    }
}

void CTileEditorViewWindow::SetIgnoreTerrain(int32_t flag)
{
    if (m_Object) {
        m_Object->SetIgnoreTerrain(flag);
    }
}
