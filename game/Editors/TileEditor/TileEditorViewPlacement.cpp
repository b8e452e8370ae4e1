/*
 * Holds one object in the tile editor view and puts numbered copies of it into the design. A
 * placement starts by creating an unregistered object and a boxed preview graphic for its prop
 * model, either from a definition or from an object to be moved. Each update then turns the mouse
 * into a ground point, snaps it if wanted, adds the view's offset and passes the object's matrix
 * to the graphic and its position to any previewed effect. Placing copies the object under a fresh
 * name and leaves the original in hand. The object is the source of truth; the graphic only
 * follows it.
 */
#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/IEffectManager.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/UnitType.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/LODObjectGraphic.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignGraphicKey.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <new>
#include <string>

namespace
{
constexpr const char* TILE_VIEW_PREVIEW_BATCH_EFFECT = "Gfx\\fx\\fxo\\OrvaneBatch.fxo";
constexpr const char* TILE_VIEW_PREVIEW_LIT_BATCH_EFFECT = "Gfx\\fx\\fxo\\OrvaneBatchLighting.fxo";
constexpr const char* TILE_VIEW_PREVIEW_CREST = "gfx/logos/new_faction_crest.png";
constexpr const char* TILE_VIEW_PREVIEW_UNIT_NAME = "PedestrianUnit";
// The preview shows at every distance.
constexpr int32_t TILE_VIEW_PREVIEW_LOD_INDEX = -1;
// These ranges reach to either side of the value: a position moves by up to 2.5 each way, a
// rotation by up to half a turn in radians, a scale by up to 0.05.
constexpr float TILE_VIEW_RANDOM_POSITION_RANGE = 2.5f;
constexpr float TILE_VIEW_RANDOM_ROTATION_RANGE = 3.14159265f;
constexpr float TILE_VIEW_RANDOM_SCALE_RANGE = 0.05f;
constexpr int32_t TILE_VIEW_RANDOM_DIVISOR = 32767;

// Numbers every copy placed by any view of the program: names stay unique
// across designs made one after another.
int32_t s_PlacedCopyCounter = 0;

// A uniform value in [value - range, value + range] from the game's
// C-runtime-compatible generator.
float RandomizeTileViewValue(float value, float range)
{
    // The remainder runs from 0 to 32766, so unit stays just below 1. With value 10 and range 2.5,
    // a remainder of 0 gives 7.5, 16383 gives almost exactly 10, and 32766 gives just under 12.5.
    const float unit = float(platform::CrtRand() % TILE_VIEW_RANDOM_DIVISOR) / float(TILE_VIEW_RANDOM_DIVISOR);
    return (value - range) + 2.0f * range * unit;
}

// The first of the cell windows [-50 + i * size, -50 + (i + 1) * size],
// i = 0 .. cellCount, that holds the value (ends included); past the last
// move the window stays where it ended.
float FindTileViewCellWindowStart(float value, uint32_t cellCount, float cellSize)
{
    const float first = -CTileEditorViewWindow::HALF_TILE;
    uint32_t moves = 0;
    for (; moves < cellCount; ++moves) {
        const float start = first + float(moves) * cellSize;
        // A value on a shared edge belongs to the lower window: with cells of 10, 0 is found in
        // [-10, 0]. SnapToGrid still lands on 0, because that is the window's nearer end.
        if (value >= start && value <= start + cellSize) {
            return start;
        }
    }
    return first + float(moves) * cellSize;
}

void TileViewColorsToRGBA(const SDefColor* colours, float (*out)[4])
{
    for (int32_t slot = 0; slot < CTileEditorViewWindow::COLOR_COUNT; ++slot) {
        out[slot][0] = colours[slot].r;
        out[slot][1] = colours[slot].g;
        out[slot][2] = colours[slot].b;
        out[slot][3] = colours[slot].a;
    }
}
} // namespace

// Finds the cell around the point and moves the point to the nearest of its four corners. With 10
// cells of size 10, (13, -47) lies in the cell from (10, -50) to (20, -40) and becomes (10, -50).
void CTileEditorViewWindow::SnapToGrid(float* groundX, float* groundZ, uint32_t cellCount, float cellSize)
{
    // Written as a negated comparison so that a NaN cell size is refused along with zero and
    // negative ones. The coordinates then stay as they came in.
    if (groundX == nullptr || groundZ == nullptr || cellCount == 0 || !(cellSize > 0.0f)) {
        return;
    }
    const float lowX = FindTileViewCellWindowStart(*groundX, cellCount, cellSize);
    const float lowZ = FindTileViewCellWindowStart(*groundZ, cellCount, cellSize);
    const float highX = lowX + cellSize;
    const float highZ = lowZ + cellSize;
    // On equal distances the first corner in this order wins.
    const float corners[4][2] = {{lowX, lowZ}, {highX, lowZ}, {lowX, highZ}, {highX, highZ}};
    int32_t nearest = 0;
    float nearestDistance = 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        const float dx = corners[i][0] - *groundX;
        const float dz = corners[i][1] - *groundZ;
        const float distance = dx * dx + dz * dz;
        // The strict comparison is what keeps the earlier corner on a tie: (15, 15), the middle of
        // a cell of size 10, goes to (10, 10).
        if (i == 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    *groundX = corners[nearest][0];
    *groundZ = corners[nearest][1];
}

// Numbering starts again at 0, so the next copies can get names that were given out before.
// PlaceObject finds its copy by that name, which matters if a design still holds such copies.
void CTileEditorViewWindow::ResetPlacedCopyCounter()
{
    s_PlacedCopyCounter = 0;
}

// The preview graphic comes first; without one, the last graphic of the held object is used, as
// for a selected object. The result carries a reference for the caller, who takes it over with
// Attach. It is null when there is neither.
CSceneNode* CTileEditorViewWindow::GetHeldObjectGraphic() const
{
    if (m_PreviewGraphic) {
        m_PreviewGraphic->AddRef();
        return m_PreviewGraphic.Get();
    }
    return m_Object ? m_Object->GetLastGraphic() : nullptr;
}

// Brings the graphic up to date after the object has been changed outside UpdatePlacement. Without
// an object or a graphic it does nothing.
void CTileEditorViewWindow::ApplyHeldObjectMatrix()
{
    if (!m_Object) {
        return;
    }
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(GetHeldObjectGraphic());
    if (graphic) {
        GFXMatrix world;
        m_Object->GetWorldMatrix(world.m);
        graphic->SetWorldMatrix(world.m);
    }
}

// Replaces whatever was selected or held with a new object at the origin, unturned and at scale 1.
// The result is 1 only if a preview graphic was made. A 0 can still leave an active object without
// a preview, which is why BeginMoveCopy looks at m_Object and m_ObjectActive instead.
int32_t CTileEditorViewWindow::BeginPlacement(CDataDefObject* definition, bool followMouse)
{
    if (definition == nullptr || !m_TileDesign) {
        return 0;
    }
    // Held across: the selection released below may be the only holder.
    const SmartPtr<CDataDefObject> keep(definition);
    ClearSelection();
    Deselect(true);
    CreatePlacementObject();
    if (!m_Object) {
        return 0;
    }
    m_ObjectActive = 1;
    m_FollowingMouse = followMouse ? 1 : 0;
    const auto* prop = dynamic_cast<const CPropModelType*>(definition);
    if (prop != nullptr && definition->GetTypeID() == CPropModelType::TYPE_ID) {
        // The object takes the model's name: copies are numbered after it.
        m_Object->SetObjectDef(definition, CPropModelType::TYPE_ID, 1);
    }
    m_Object->SetPosition(SVector3{});
    m_Object->SetRotation(SVector3{});
    m_PlacementPosition = SVector3{};
    m_Rotation = SVector3{};
    m_RotationSpeed = SVector3{};
    // The model's own scale is kept apart from the one the user sets: a model of scale 0.8 starts
    // with a base of 0.8 and a user scale of 1.
    m_Object->SetBaseScale(prop != nullptr ? prop->GetScale() : 1.0f);
    m_Object->SetScale(1.0f);
    m_Scale = 1.0f;
    m_Object->ClearDesignParent();
    if (m_Owner != nullptr) {
        m_Owner->SetToolsValueText(m_Object->GetInternalName());
    }
    // Comes last because the graphic is built from the object's definition and scale and is placed
    // by its matrix.
    CreatePreviewGraphic();
    return m_PreviewGraphic ? 1 : 0;
}

// If memory runs out, m_Object is left empty, and BeginPlacement takes that as failure.
void CTileEditorViewWindow::CreatePlacementObject()
{
    Deselect(true);
    CTileDesignObject* object = new (std::nothrow) CTileDesignObject();
    if (object == nullptr) {
        m_Object.Reset();
        return;
    }
    // Not a registered definition: the last release frees it.
    object->SetKeepAlive(0);
    object->SetTagName(CTileDesignObject::TAG);
    object->SetTypeID(CTileDesignObject::TYPE_ID);
    m_Object.Reset(object);
}

// Starts a placement that looks like an existing object, and only while nothing is held or
// following the mouse. The source is not removed from the design here.
void CTileEditorViewWindow::BeginMoveCopy(CTileDesignObject* source)
{
    if (m_ObjectActive != 0 || m_Object || m_FollowingMouse != 0 || !m_TileDesign || source == nullptr) {
        return;
    }
    // BeginPlacement clears the selection, which may hold the last reference to the source, and
    // the source is still read afterwards.
    const SmartPtr<CTileDesignObject> keep(source);
    SmartPtr<CDataDefObject> definition;
    definition.Attach(source->GetObjectDef());
    BeginPlacement(definition.Get(), true);
    if (!m_Object || m_ObjectActive == 0) {
        return;
    }
    // Copied only now because BeginPlacement zeroes the transform. The preview graphic picks the
    // values up at the next UpdatePlacement.
    m_Object->SetPosition(source->GetPosition());
    m_Object->SetRotation(source->GetRotation());
    m_Object->SetRotationSpeed(source->GetRotationSpeed());
    m_Object->SetScale(source->GetScale());
    // A move keeps what the panels set besides the transform.
    m_Object->SetLOD(source->GetLOD());
    m_Object->SetIgnoreTerrain(source->GetIgnoreTerrain());
    // BeginPlacement cleared the design parent; a moved object gets the view's design back.
    m_Object->SetDesignParent(m_TileDesign.Get());
    m_ObjectActive = 1;
}

// Makes the one preview graphic for the held object, using the model's tags to choose between a
// unit, a character, an animated leaf and a plain model. The old graphic goes first, so on any
// failure the view is left with no preview rather than an outdated one.
void CTileEditorViewWindow::CreatePreviewGraphic()
{
    ReleasePreviewGraphic();
    if (!m_Object || m_Scene == nullptr || m_Object->GetObjectType() != CPropModelType::TYPE_ID) {
        return;
    }
    SmartPtr<CDataDefObject> definition;
    definition.Attach(m_Object->GetObjectDef());
    const auto* model = dynamic_cast<const CPropModelType*>(definition.Get());
    if (model == nullptr) {
        return;
    }
    float own[COLOR_COUNT][4];
    TileViewColorsToRGBA(m_ColorTable, own);
    float colours[COLOR_COUNT][4];
    // Works out the final colours from the model and the view's own table. The same result goes to
    // the factories that take colours and to the graphic's registration below.
    MakePropModelColors(*model, own, colours);
    const STileDesignLighting lighting = GetDefaultTileDesignLighting();

    SmartPtr<CSceneNode> graphic;
    if (model->HasTag("Pedestrian")) {
        // A pedestrian with a unit type is shown through a temporary unit. If that type cannot be
        // found, there is no preview; the character path is not tried instead.
        if (model->HasUnitType()) {
            SmartPtr<CUnitType> unitType;
            unitType.Attach(model->FindUnitType());
            if (unitType) {
                // The unit lives only to the end of this block, while the scene node it made is
                // held by graphic.
                SmartPtr<CMobileGameObject> unit;
                unit.Attach(CreateUnlistedUnitObject(TILE_VIEW_PREVIEW_UNIT_NAME, unitType.Get()));
                if (auto* asUnit = dynamic_cast<CUnit*>(unit.Get())) {
                    graphic.Attach(asUnit->CreateTemporarySceneNode(0, 1, 0, 1));
                }
            }
        } else {
            SmartPtr<CCharacterGraphic> character;
            character.Attach(CreatePropCharacterModel(m_Scene, model->GetModel().c_str(),
                                                      model->GetSkeleton().c_str(), *model, TILE_VIEW_PREVIEW_CREST,
                                                      model->GetAnimationPath().c_str(), colours, 0));
            if (character) {
                AttachPropModelAttachments(character.Get(), *model, m_Scene, TILE_VIEW_PREVIEW_CREST, colours, 0,
                                           character.Get());
                character->RecalculateBoundingBox();
                // Assigned, not attached: character gives up its own reference at the end of the
                // block, so graphic needs one for itself.
                graphic = character.Get();
            }
        }
    } else if (model->HasTag("AnimatedLeaf")) {
        // The model's scale and the object's scale go in as separate size factors. SetEffectScale
        // later changes only the second.
        graphic.Attach(CreateAnimatedLeafNode(m_Scene, model->GetModel().c_str(), model->GetScale(),
                                              m_Object->GetScale(), model->GetLeafOffset(), TILE_VIEW_PREVIEW_LOD_INDEX, 0));
    } else {
        const float ambient[4] = {lighting.ambient.r, lighting.ambient.g, lighting.ambient.b, lighting.ambient.a};
        const float diffuse[4] = {lighting.diffuse.r, lighting.diffuse.g, lighting.diffuse.b, lighting.diffuse.a};
        const float rim0[4] = {lighting.rim0.r, lighting.rim0.g, lighting.rim0.b, lighting.rim0.a};
        const float rim1[4] = {lighting.rim1.r, lighting.rim1.g, lighting.rim1.b, lighting.rim1.a};
        graphic.Attach(CreateLODObjectGraphic(m_Scene, model->GetModel().c_str(),
                                              model->IsShaded() ? TILE_VIEW_PREVIEW_LIT_BATCH_EFFECT : TILE_VIEW_PREVIEW_BATCH_EFFECT,
                                              &colours[0][0], COLOR_COUNT, m_TerrainTexture.Get(), TILE_VIEW_PREVIEW_LOD_INDEX,
                                              ambient, diffuse, rim0, rim1, 0));
    }
    // A model that cannot be made leaves the placement without a preview;
    // the factories have said why.
    if (!graphic) {
        return;
    }
    m_Scene->AddNode(graphic.Get());
    graphic->SetBoundingBoxColor(1.0f, 1.0f, 1.0f, 1.0f);
    graphic->SetShowBoundingBox(true);
    SDefColor keyColours[COLOR_COUNT];
    for (int32_t slot = 0; slot < COLOR_COUNT; ++slot) {
        keyColours[slot] = SDefColor{colours[slot][0], colours[slot][1], colours[slot][2], colours[slot][3]};
    }
    // Registered with the scene key, colours and lighting that belong to this preview; the colours
    // are turned back into SDefColor for it.
    m_Object->RegisterGraphic(graphic.Get(), GetTileDesignGraphicKeyScene(m_Scene), keyColours, COLOR_COUNT, nullptr,
                              lighting);
    m_PreviewGraphic = graphic;
    // Shown where the object stands, not at the origin until the mouse moves.
    ApplyHeldObjectMatrix();
}

// Takes the graphic out of its parent before dropping the view's reference, since a parent would
// otherwise keep it in the scene.
void CTileEditorViewWindow::ReleasePreviewGraphic()
{
    if (!m_PreviewGraphic) {
        return;
    }
    if (CSceneNode* parent = m_PreviewGraphic->GetParent()) {
        parent->RemoveChild(m_PreviewGraphic.Get());
    }
    m_PreviewGraphic.Reset();
}

// Moves the held object to the mouse if it follows it, then brings its graphic and the previewed
// effect to where the object now stands. It needs an object and at least one of those two to show.
void CTileEditorViewWindow::UpdatePlacement(bool snapAllowed)
{
    if (!m_Object) {
        return;
    }
    // The effect manager matters only to the previewed effect: an object
    // follows the mouse without one.
    IEffectManager* effects = GetEffectManager();
    const bool previewEffect = effects != nullptr && m_EffectInstance != -1;
    SmartPtr<CSceneNode> graphic;
    graphic.Attach(GetHeldObjectGraphic());
    if (!graphic && !previewEffect) {
        return;
    }
    // A mouse outside the view counts as being on its edge: with a width of 800, x = 950 is read
    // as 800 and x = -20 as 0.
    const int32_t x = std::clamp(int32_t(m_MouseX), 0, int32_t(m_Viewport.width));
    const int32_t y = std::clamp(int32_t(m_MouseY), 0, int32_t(m_Viewport.height));
    float groundX = 0.0f;
    float groundZ = 0.0f;
    const bool onGround = ScreenToGround(x, y, &groundX, &groundZ);
    // When the mouse misses the ground, the object keeps its last position instead of jumping to
    // (0, 0).
    if (m_FollowingMouse != 0 && snapAllowed && onGround) {
        if (m_SnapToGrid != 0) {
            SnapToGrid(&groundX, &groundZ, m_GridCellCount, m_GridCellSize);
        }
        // The offset is added after snapping, so it can hold the object off the grid: a ground x
        // of 13 snaps to 10, and an offset of 2.5 gives 12.5. The height comes from the offset
        // alone.
        const SVector3 position{m_Offset.x + groundX, m_Offset.y, m_Offset.z + groundZ};
        m_PlacementPosition = position;
        m_Object->SetPosition(position);
    }
    // Also for a selected object: a turn or scale by wheel or key shows at
    // once.
    if (graphic) {
        GFXMatrix world;
        m_Object->GetWorldMatrix(world.m);
        graphic->SetWorldMatrix(world.m);
    }
    if (previewEffect) {
        const SVector3& position = m_Object->GetPosition();
        const GFXVector3 at{position.x, position.y, position.z};
        effects->SetEffectPosition(m_EffectInstance, &at);
        effects->SetEffectScale(m_EffectInstance, m_EffectScale);
    }
}

// Lends the held object a numbered name while it is copied, then gives the old one back. With the
// counter at 7, "Tree" is copied as "Tree7" and the next copy is "Tree8"; without the restoring
// step it would be "Tree78".
void CTileEditorViewWindow::PlaceObject(const SDefColor* colours, int32_t count, CTextureWrapper* texture)
{
    // The design graphic keeps the ground texture it was made with.
    (void)texture;
    if (m_ObjectActive == 0 || !m_TileDesign || !m_Object) {
        return;
    }
    // A copy of the text is needed, because the object's name is overwritten before it is
    // restored.
    const std::string kept = m_Object->GetInternalName();
    const std::string numbered = kept + std::to_string(s_PlacedCopyCounter);
    ++s_PlacedCopyCounter;
    m_Object->SetInternalName(numbered.c_str(), 1);
    const CSceneNode* keyScene = m_Scene != nullptr ? GetTileDesignGraphicKeyScene(m_Scene) : nullptr;
    m_TileDesign->AddObjectCopy(m_Object.Get(), colours, count, nullptr, nullptr, keyScene);
    m_Object->SetInternalName(kept.c_str(), 1);
    SmartPtr<CTileDesignObject> placed;
    // The result of AddObjectCopy is not used; the new copy is found by its number, and only a
    // copy that was really added reaches the owner's list.
    placed.Attach(m_TileDesign->FindObject(numbered.c_str()));
    if (placed && m_Owner != nullptr) {
        m_Owner->AddObjectEntry(placed.Get());
    }
}

// Shifts the held object by random amounts in the components that are switched on. It starts from
// the current values, so repeated calls add up: a scale of 1 that became 1.04 next falls between
// 0.99 and 1.09.
void CTileEditorViewWindow::ApplyRandomization()
{
    if (!m_Object) {
        return;
    }
    SVector3 position = m_Object->GetPosition();
    SVector3 rotation = m_Object->GetRotation();
    float scale = m_Object->GetScale();
    if (m_Randomize[RANDOM_POSITION_X] != 0) {
        position.x = RandomizeTileViewValue(position.x, TILE_VIEW_RANDOM_POSITION_RANGE);
    }
    if (m_Randomize[RANDOM_POSITION_Y] != 0) {
        position.y = RandomizeTileViewValue(position.y, TILE_VIEW_RANDOM_POSITION_RANGE);
    }
    if (m_Randomize[RANDOM_POSITION_Z] != 0) {
        position.z = RandomizeTileViewValue(position.z, TILE_VIEW_RANDOM_POSITION_RANGE);
    }
    // Each switched-on component draws one number and the others draw none. The Y turn draws
    // before X and Z, so changing this order changes the results for a given random sequence.
    if (m_Randomize[RANDOM_ROTATION_Y] != 0) {
        rotation.y = RandomizeTileViewValue(rotation.y, TILE_VIEW_RANDOM_ROTATION_RANGE);
    }
    if (m_Randomize[RANDOM_ROTATION_X] != 0) {
        rotation.x = RandomizeTileViewValue(rotation.x, TILE_VIEW_RANDOM_ROTATION_RANGE);
    }
    if (m_Randomize[RANDOM_ROTATION_Z] != 0) {
        rotation.z = RandomizeTileViewValue(rotation.z, TILE_VIEW_RANDOM_ROTATION_RANGE);
    }
    if (m_Randomize[RANDOM_SCALE] != 0) {
        scale = RandomizeTileViewValue(scale, TILE_VIEW_RANDOM_SCALE_RANGE);
    }
    m_Object->SetPosition(position);
    m_Object->SetRotation(rotation);
    m_Object->SetScale(scale);
    // The panels are refreshed even if nothing was switched on.
    if (m_Owner != nullptr) {
        m_Owner->RefreshToolPanels(m_Object.Get());
    }
}
