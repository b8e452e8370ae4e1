// The tile editor view's effects: the blueprint previewed at the mouse
// before it is placed, the design's effect entries played through the
// view's attached-effect list, the marker model standing at each entry so
// that it can be picked, and the moving, scaling, picking up and deleting
// of the selected entry.

#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/AttachedEffectList.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/EffectTriggerDef.h"
#include "engine/IEffectManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/Terrain/PropModelTypeList.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Map/SubTileData.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/LODObjectGraphic.h"
#include "game/Shell/WorldLighting.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "platform/os/AsciiText.h"

#include <string>
#include <vector>

namespace
{
// The same path the placement code uses for shaded props, so the markers are drawn with the lit
// batch effect.
constexpr const char* EFFECT_PREVIEW_MARKER_FILE = "Gfx\\fx\\fxo\\OrvaneBatchLighting.fxo";
// The level of detail the markers follow: the editor draws them whatever
// its value.
constexpr int32_t EFFECT_PREVIEW_MARKER_LOD = 0;

// What the effect manager is handed for the preview: played in a loop,
// shown, under a new handle, without a target point.
constexpr int32_t EFFECT_PREVIEW_LOOP = 1;
constexpr uint8_t EFFECT_PREVIEW_SHOWN = 0;
constexpr int32_t EFFECT_PREVIEW_TARGET_POINT = 0;

// Only a node that has a parent is detached, so a null node or one already out of the scene is
// passed over. The caller's own reference is left alone.
void DetachEffectPreviewNode(CSceneNode* node)
{
    if (node != nullptr && node->GetParent() != nullptr) {
        node->GetParent()->RemoveChild(node);
    }
}

// Scaling by the marker scale, then the move to the entry's place.
void PlaceEffectPreviewMarker(CSceneNode* marker, const float position[3])
{
    // Only the diagonal and the elements 12 to 14 are written; the rest stays as GFXMatrix sets
    // itself up. The move is not scaled: an entry at x = 10 has its marker at x = 10 whatever
    // MARKER_SCALE is.
    GFXMatrix place;
    place.m[0] = CTileEditorViewWindow::MARKER_SCALE;
    place.m[5] = CTileEditorViewWindow::MARKER_SCALE;
    place.m[10] = CTileEditorViewWindow::MARKER_SCALE;
    place.m[12] = position[0];
    place.m[13] = position[1];
    place.m[14] = position[2];
    marker->SetWorldMatrix(place.m);
}

void CopyEffectPreviewColor(const SDefColor& colour, float out[4])
{
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}

// Compares addresses, not names: a different entry that happens to share a name counts as outside
// the design. The design must not be null; SetEffectScale tests it before calling.
bool IsEffectPreviewDesignEntry(const CTileDesign* design, const CEffectTriggerDef* entry)
{
    for (const CEffectTriggerDef* each : design->GetEffectTriggers()) {
        if (each == entry) {
            return true;
        }
    }
    return false;
}
} // namespace

// Checks the manager and the blueprint before touching anything, so a call that cannot succeed
// leaves a running preview as it was. The effect starts at the origin and UpdatePlacement then
// carries it along with the held object. The view's mode is left for the caller to set.
void CTileEditorViewWindow::StartEffectPreview(CDataDefObject* definition, bool followMouse)
{
    IEffectManager* effects = GetEffectManager();
    auto* blueprint = dynamic_cast<CEffectSequencerBlueprint*>(definition);
    if (effects == nullptr || blueprint == nullptr) {
        return;
    }
    RemovePreviewEffect();
    m_ObjectActive = 1;
    m_FollowingMouse = followMouse ? 1 : 0;
    // PlaceEffect stores this same name in the design's new entry, so the internal name steps in
    // when the blueprint has no display name.
    m_EffectName = blueprint->GetName().empty() ? std::string(blueprint->GetInternalName()) : blueprint->GetName();
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    m_EffectInstance = effects->StartEffect(origin, origin, origin, m_EffectName.c_str(), m_Scene, m_EffectScale,
                                            0.0f, EFFECT_PREVIEW_LOOP, EFFECT_PREVIEW_SHOWN, EFFECT_HANDLE_NONE,
                                            EFFECT_PREVIEW_TARGET_POINT);
}

// Silences the design's own entries as well as the preview. The entries stay in the design, and
// AttachDesignEffects starts them again.
void CTileEditorViewWindow::StopEffectPreview()
{
    m_AttachedEffects.Clear();
    RemovePreviewEffect();
}

// Turns the running preview into an entry of the design at the held object's position. The
// preview's handle and the held object are both kept, so the next call can place another copy of
// the same effect.
void CTileEditorViewWindow::PlaceEffect()
{
    if (GetEffectManager() == nullptr || m_EffectInstance == EFFECT_HANDLE_NONE || !m_TileDesign || !m_Object) {
        return;
    }
    const SVector3& position = m_Object->GetPosition();
    const float localPosition[3] = {position.x, position.y, position.z};
    // The entry aims nowhere of its own: a new trigger's target.
    const float localTarget[3] = {0.0f, 0.0f, 0.0f};
    const int32_t index =
        m_TileDesign->AddEffectTrigger(m_EffectName.c_str(), localPosition, localTarget, m_EffectScale, 1, 1);
    // A negative index means that no entry was added, so the effects, the footprint and the
    // owner's list are left as they were.
    if (index < 0) {
        return;
    }
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->ClearRenderSets();
    }
    float halfX = 0.0f;
    float halfZ = 0.0f;
    GetSubTileOffset(m_TileDesign->GetSubTileFlags(), CTileDesign::TILE_SIZE, CTileDesign::TILE_SIZE, halfX, halfZ);
    // GetSubTileOffset gives half extents, hence the doubling: a halfX of 25 makes a footprint 50
    // wide.
    m_FootprintWidth = 2.0f * halfX;
    m_FootprintDepth = 2.0f * halfZ;
    // The entries' positions are the tile's, as the placement and the
    // markers use them: played where they were put.
    AttachDesignEffects(0.0f, 0.0f, 0.0f);
    if (m_Owner != nullptr) {
        SmartPtr<CEffectTriggerDef> entry;
        // Attach takes over the reference that GetEffectTrigger hands out; Reset would add a
        // second one that nobody releases.
        entry.Attach(m_TileDesign->GetEffectTrigger(index));
        if (entry) {
            m_Owner->AddEmitterEntry(entry.Get());
        }
    }
    // Runs after the entry has been stored, so the random change falls on the held object and not
    // on the entry just placed.
    ApplyRandomization();
}

// Stores the scale for both kinds of placement, then passes it to whatever is in hand: the
// selected entry in the two effect modes, otherwise the held object and its graphic. With an
// effect being placed and no entry selected, only the stored values and the preview change.
void CTileEditorViewWindow::SetEffectScale(float scale)
{
    m_Scale = scale;
    m_EffectScale = scale;
    if (m_Mode == MODE_PLACING_EFFECT || m_Mode == MODE_EFFECT_SELECTED) {
        if (m_SelectedEffectEntry) {
            m_SelectedEffectEntry->GetData().scale = scale;
        }
    } else if (m_Object) {
        m_Object->SetScale(scale);
        SmartPtr<CSceneNode> graphic;
        graphic.Attach(GetHeldObjectGraphic());
        if (graphic) {
            IAnimatedLeafNode* leaf = nullptr;
            // A successful query adds a reference, which the Release below gives back. Graphics
            // that are not leaves fail the query and take their scale from the object's matrix
            // alone.
            if (graphic->QueryInterface(IID_ANIMATED_LEAF_NODE, reinterpret_cast<void**>(&leaf)) && leaf != nullptr) {
                // The object's scale is the leaf's second size factor.
                leaf->SetLeafSizeFactor2(scale);
                leaf->Release();
            }
        }
        ApplyHeldObjectMatrix();
    }
    // The preview follows the scale in every mode (the placement's next
    // move would give it the scale anyway).
    if (IEffectManager* effects = GetEffectManager(); effects != nullptr && m_EffectInstance != EFFECT_HANDLE_NONE) {
        effects->SetEffectScale(m_EffectInstance, scale);
    }
    // Clears the attached list and fills it again, so that the design's effects restart with the
    // changed scale.
    AttachDesignEffects(0.0f, 0.0f, 0.0f);
    // An entry held outside the design still plays; one of the design
    // already does.
    if (m_SelectedEffectEntry && (!m_TileDesign || !IsEffectPreviewDesignEntry(m_TileDesign.Get(), m_SelectedEffectEntry.Get()))) {
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        m_AttachedEffects.AttachTrigger(m_SelectedEffectEntry.Get(), origin, 0.0f, 1.0f);
    }
}

// The arguments are the new offset as a whole, while what is selected moves by the difference from
// the old one. Going from x = 2 to x = 5 shifts an entry at x = 10 to 13. Repeating the current
// offset shifts nothing.
void CTileEditorViewWindow::SetEffectOffset(float x, float y, float z)
{
    const SVector3 old = m_Offset;
    // Stored before any early return: even with nothing to move, UpdatePlacement adds this offset
    // to the next mouse position.
    m_Offset = SVector3{x, y, z};
    const float dx = x - old.x;
    const float dy = y - old.y;
    const float dz = z - old.z;
    if (m_Mode == MODE_PLACING_EFFECT || m_Mode == MODE_EFFECT_SELECTED) {
        if (!m_SelectedEffectEntry) {
            return;
        }
        float* position = m_SelectedEffectEntry->GetData().localPosition;
        position[0] += dx;
        position[1] += dy;
        position[2] += dz;
        if (m_SelectedEffectMarker) {
            PlaceEffectPreviewMarker(m_SelectedEffectMarker.Get(), position);
        }
        // The playing effects were attached at the old position, so they are attached again from
        // the changed entry.
        AttachDesignEffects(0.0f, 0.0f, 0.0f);
        return;
    }
    if (m_Object) {
        const SVector3& position = m_Object->GetPosition();
        m_Object->SetPosition(SVector3{position.x + dx, position.y + dy, position.z + dz});
        ApplyHeldObjectMatrix();
    }
}

// Drops the former selection first, then takes a reference to the entry, marks its marker and
// tells the owner. A null entry only deselects.
void CTileEditorViewWindow::SelectEffect(CEffectTriggerDef* entry)
{
    Deselect(false);
    ClearSelection();
    if (entry == nullptr) {
        // Nothing is selected any more: an effect selection ends with it.
        if (m_Mode == MODE_EFFECT_SELECTED) {
            SetMode(MODE_IDLE);
        }
        return;
    }
    m_SelectedEffectEntry.Reset(entry);
    m_ObjectActive = 1;
    m_FollowingMouse = 0;
    m_ReplacingSelection = 1;
    for (const SmartPtr<CSceneNode>& marker : m_EffectMarkers) {
        // Markers carry the internal name of their entry, given in CreateEffectMarker, and are
        // found by it without regard to case. The loop runs to the end, so of several markers with
        // the same name the last becomes the selected one.
        if (marker && platform::EqualsNoCase(marker->GetName(), entry->GetInternalName())) {
            marker->SetBoundingBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
            marker->SetShowBoundingBox(true);
            m_SelectedEffectMarker = marker;
        }
    }
    SetMode(MODE_EFFECT_SELECTED);
    if (m_Owner != nullptr) {
        m_Owner->SetToolsValueText(entry->GetInternalName());
        m_Owner->SelectEmitterEntry(entry, false);
    }
}

// Needed after an entry is removed, since the markers are separate nodes that hold only a copy of
// its name and position.
void CTileEditorViewWindow::RebuildEffectMarkers()
{
    if (!m_EffectMarkers.empty()) {
        ReleaseEffectMarkers();
    }
    if (!m_TileDesign) {
        return;
    }
    const int32_t count = int32_t(m_TileDesign->GetEffectTriggers().size());
    for (int32_t index = 0; index < count; ++index) {
        // An entry whose marker cannot be made is skipped, so an index into m_EffectMarkers need
        // not match the entry's index in the design. That is why markers are looked up by name.
        CreateEffectMarker(index);
    }
    // A selected entry keeps its marker marked through the rebuild.
    if (m_SelectedEffectEntry) {
        // Releasing the old markers also reset m_SelectedEffectMarker, so it has to be found again
        // among the new ones.
        for (const SmartPtr<CSceneNode>& marker : m_EffectMarkers) {
            if (platform::EqualsNoCase(marker->GetName(), m_SelectedEffectEntry->GetInternalName())) {
                marker->SetShowBoundingBox(true);
                m_SelectedEffectMarker = marker;
            }
        }
    }
}

// Builds the marker from the tagged prop with the view's colours and the default world light,
// names it after the entry and adds it to the scene. A missing scene, design, entry or prop, or a
// model that fails to load, means no marker; the effect itself can still play.
void CTileEditorViewWindow::CreateEffectMarker(int32_t index)
{
    if (m_Scene == nullptr || !m_TileDesign) {
        return;
    }
    SmartPtr<CEffectTriggerDef> entry;
    entry.Attach(m_TileDesign->GetEffectTrigger(index));
    auto* prop = dynamic_cast<CPropModelType*>(FindEffectMarkerProp());
    if (!entry || prop == nullptr) {
        return;
    }
    float colours[COLOR_COUNT][4];
    for (int32_t slot = 0; slot < COLOR_COUNT; ++slot) {
        CopyEffectPreviewColor(m_ColorTable[slot], colours[slot]);
    }
    // One variable receives both light colours in turn, so the ambient value is copied out before
    // the diffuse call overwrites it.
    SDefColor light;
    float ambient[4];
    float diffuse[4];
    float rim0[4];
    float rim1[4];
    GetDefaultWorldLightAmbient(light);
    CopyEffectPreviewColor(light, ambient);
    GetDefaultWorldLightDiffuse(light);
    CopyEffectPreviewColor(light, diffuse);
    CopyEffectPreviewColor(GetDefaultWorldRimLightColor0(), rim0);
    CopyEffectPreviewColor(GetDefaultWorldRimLightColor1(), rim1);
    SmartPtr<CSceneNode> marker;
    marker.Attach(CreateLODObjectGraphic(m_Scene, prop->GetModel().c_str(), EFFECT_PREVIEW_MARKER_FILE, &colours[0][0],
                                         COLOR_COUNT, m_TerrainTexture.Get(), EFFECT_PREVIEW_MARKER_LOD, ambient, diffuse,
                                         rim0, rim1, 0));
    if (!marker) {
        return;
    }
    marker->SetName(entry->GetInternalName());
    m_Scene->AddNode(marker.Get());
    PlaceEffectPreviewMarker(marker.Get(), entry->GetData().localPosition);
    marker->SetBoundingBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The box stays hidden until SelectEffect or the rebuild shows it for the selected entry.
    marker->SetShowBoundingBox(false);
    m_EffectMarkers.push_back(marker);
}

// The markers leave the scene before the list lets go of them; clearing the list alone would leave
// them as children of their parent nodes.
void CTileEditorViewWindow::ReleaseEffectMarkers()
{
    for (const SmartPtr<CSceneNode>& marker : m_EffectMarkers) {
        DetachEffectPreviewNode(marker.Get());
    }
    m_EffectMarkers.clear();
    // The selected marker was one of them.
    m_SelectedEffectMarker.Reset();
}

void CTileEditorViewWindow::RemovePreviewEffect()
{
    if (m_EffectInstance != EFFECT_HANDLE_NONE) {
        if (IEffectManager* effects = GetEffectManager()) {
            effects->RemoveEffect(m_EffectInstance);
        }
    }
    // The handle is forgotten even when there is no manager to ask, so a second call does nothing
    // and UpdatePlacement stops moving the effect.
    m_EffectInstance = EFFECT_HANDLE_NONE;
}

// Clearing first keeps entries from being attached twice, and it also ends the effects of entries
// since removed. Without a design the list simply stays empty.
void CTileEditorViewWindow::AttachDesignEffects(float x, float y, float z)
{
    m_AttachedEffects.Clear();
    if (!m_TileDesign) {
        return;
    }
    const float offset[3] = {x, y, z};
    m_AttachedEffects.AttachTriggers(&m_TileDesign->GetEffectTriggers(), offset, 0.0f, 1.0f);
}

// Takes the selected entry out of the design and carries on as a new placement of the same effect
// at the same scale. Everything that could prevent the preview is tested before the first change.
void CTileEditorViewWindow::PickUpSelectedEffect()
{
    if (!m_TileDesign || !m_SelectedEffectEntry) {
        return;
    }
    // Held here because the owner, the design and the selection may all let go of the entry below,
    // while its name and data are still being read.
    SmartPtr<CEffectTriggerDef> entry = m_SelectedEffectEntry;
    SmartPtr<CEffectSequencerBlueprint> blueprint;
    blueprint.Attach(FindEffectSequencer(entry->GetData().effectName.c_str()));
    if (!blueprint || GetEffectManager() == nullptr) {
        // Lifted without an effect to preview, the entry could never be put
        // down again: it stays where it is.
        EchoDebugMessage("WARNING: (CTileEditorViewWindow) The effect '%s' of '%s' cannot be previewed; the entry "
                         "stays in place.",
                         entry->GetData().effectName.c_str(), entry->GetInternalName());
        return;
    }
    // The placement starts the view's scale afresh: the entry's own is the
    // one it is put down with again.
    const float scale = entry->GetData().scale;
    if (m_Owner != nullptr) {
        m_Owner->RemoveEmitterEntry(entry.Get());
    }
    m_TileDesign->RemoveEffectTrigger(entry->GetInternalName());
    Deselect(true);
    m_ObjectActive = 0;
    m_FollowingMouse = 0;
    m_ReplacingSelection = 0;
    // Creates the held object that the preview follows and PlaceEffect reads its position from. It
    // also sets m_Scale back to 1, so an entry of scale 2.5 gets its 2.5 back only through the
    // later SetEffectScale.
    BeginPlacement(FindEffectMarkerProp(), true);
    StartEffectPreview(blueprint.Get(), true);
    SetEffectScale(scale);
    SetEffectOffset(m_Offset.x, m_Offset.y, m_Offset.z);
    SetMode(MODE_PLACING_EFFECT);
    AttachDesignEffects(0.0f, 0.0f, 0.0f);
    // The lifted entry is no longer in the design, so this takes its marker away.
    RebuildEffectMarkers();
}

void CTileEditorViewWindow::DeleteSelectedEffect()
{
    if (!m_TileDesign || !m_SelectedEffectEntry) {
        return;
    }
    // Keeps the entry alive through its own removal: RemoveEffectTrigger is given a pointer to the
    // name inside it.
    SmartPtr<CEffectTriggerDef> entry = m_SelectedEffectEntry;
    if (m_Owner != nullptr) {
        m_Owner->RemoveEmitterEntry(entry.Get());
    }
    m_TileDesign->RemoveEffectTrigger(entry->GetInternalName());
    Deselect(true);
    RebuildEffectMarkers();
    m_ObjectActive = 0;
    m_FollowingMouse = 0;
    m_ReplacingSelection = 0;
    SetMode(MODE_IDLE);
    // Attaching the remaining entries afresh is what silences the deleted one.
    AttachDesignEffects(0.0f, 0.0f, 0.0f);
}

// One prop serves both as the marker's model and as the object held while a picked up effect is
// placed. The tags are built once, on the first call.
CDataDefObject* CTileEditorViewWindow::FindEffectMarkerProp()
{
    static const std::vector<std::string> EFFECT_PREVIEW_MARKER_TAGS = {"Particle", "Tool"};
    SmartPtr<CPropModelType> prop;
    prop.Attach(FindPropModelTypeWithTags(EFFECT_PREVIEW_MARKER_TAGS));
    // Borrowed: the prop model list keeps every type it lists.
    return prop.Get();
}
