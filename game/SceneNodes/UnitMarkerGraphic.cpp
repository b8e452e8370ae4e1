/*
 * Draws a unit's graphic standing on a playing piece and blends between the unit alone and the
 * unit on its piece as the scene's LOD value falls from 1 to 0. Attaching a unit puts the marker
 * in the unit's place in the scene tree, so the marker itself updates, renders, hides and picks
 * the unit, and passes on interface requests it doesn't answer. Initialization finds the shared
 * model batch first, then reads the unit's placement from the model's locator. Each update works
 * out one size, which rendering and picking then apply to piece and unit alike.
 */
#include "game/SceneNodes/UnitMarkerGraphic.h"

#include "engine/Animation/AnimationLocator.h"
#include "engine/Batching/IModelBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SectorMapper.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldMapViewServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The pieces' batches draw after the scenery's.
constexpr uint32_t MARKER_BATCH_SORT_KEY = 19;
// Name of the locator in the piece's model that InitMatrices reads to find where the unit stands.
constexpr const char* MARKER_PLACEMENT_LOCATOR = "UnitPlacement";
// The piece is drawn this much larger than its model; the unit stands on
// it this large.
constexpr float MARKER_PIECE_SCALE = 1.3f;
constexpr float MARKER_UNIT_SCALE = 2.4f;
// Piece scale from construction until InitMatrices succeeds and puts MARKER_PIECE_SCALE in its
// place.
constexpr float MARKER_START_PIECE_SCALE = 2.4f;
// The fog the piece fades toward.
constexpr GFXColorValue MARKER_FOG_COLOUR{0.2f, 0.2f, 0.2f, 1.0f};
// Display options read by the marker.
constexpr int32_t MARKER_OPTION_UNIT_SCALE = 15;
// While this is on, Render takes the piece amount as 1 whatever the LOD value is.
constexpr int32_t MARKER_OPTION_CLOTH_MAP_ONLY = 16;
// While this is on, the unit is drawn straight at its place on the piece, with no blend from its
// own place.
constexpr int32_t MARKER_OPTION_FAST_MAP_TRANSITION = 17;
// "UnitScale" 0 .. 4 multiply the size by these.
constexpr float MARKER_UNIT_SCALE_FACTORS[] = {0.75f, 1.0f, 1.5f, 2.5f, 4.0f};
// A size this close to 1 counts as 1, and Render then pushes no size matrix.
constexpr float MARKER_SIZE_EPSILON = 0.000001f;
// At this piece amount the unit stands wholly on the piece.
constexpr float MARKER_FULL_AMOUNT = 0.9999f;
// A piece amount above this moves the picking ray onto the piece.
constexpr float MARKER_PICK_AMOUNT = 0.00001f;
// The unit drawn on the piece only in these render passes (4 the units of
// the cloth map's own pass); the piece is never drawn in pass 4.
constexpr int32_t MARKER_UNIT_PASS = 4;
// Also the pass assumed when there is no scene to ask.
constexpr int32_t MARKER_MAIN_PASS = 0;

GFXMatrix MarkerScaling(float scale)
{
    GFXMatrix matrix;
    SetScalingMatrix(matrix.m, scale, scale, scale);
    return matrix;
}

// Asks the node for an interface and returns it with a reference that the caller must release, or
// null when the node is null or lacks it. The cast from void* is right only because QueryInterface
// stores a pointer of exactly the requested type.
template <class TFace>
TFace* QueryMarkerFace(CSceneNode* node, uint32_t interfaceId)
{
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(interfaceId, &out) || out == nullptr) {
        return nullptr;
    }
    return static_cast<TFace*>(out);
}

// A face of the batch with its reference for the caller; null without a
// batch or the face.
template <class TFace>
TFace* QueryBatchFace(ISceneNodeBatch* batch, uint32_t interfaceId)
{
    void* out = nullptr;
    if (batch == nullptr || !batch->QueryInterface(interfaceId, &out) || out == nullptr) {
        return nullptr;
    }
    return static_cast<TFace*>(out);
}

// Updates a node before its children, all the way down. The child count is read again on each
// round, so a change made by an update is noticed.
void UpdateMarkerTree(CSceneNode* node, float seconds)
{
    node->Update(seconds);
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        if (CSceneNode* child = node->GetChild(index)) {
            UpdateMarkerTree(child, seconds);
        }
    }
}

// Treats the point as a row vector, with the translation in elements 12 to 14, then divides by w.
// A w of almost zero leaves the result undivided instead of blowing it up.
GFXVector3 TransformMarkerPoint(const GFXMatrix& m, const GFXVector3& p)
{
    const float x = p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12];
    const float y = p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13];
    const float z = p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14];
    const float w = p.x * m.m[3] + p.y * m.m[7] + p.z * m.m[11] + m.m[15];
    const float inverse = std::fabs(w) > 1e-12f ? 1.0f / w : 1.0f;
    return {x * inverse, y * inverse, z * inverse};
}

// Leaves out the translation, since a direction has no place. The length isn't brought back to 1:
// through the inverse of a 2.4 scaling, a length of 1 becomes about 0.417, so the same multiple of
// the direction still reaches the matching point.
GFXVector3 TransformMarkerDirection(const GFXMatrix& m, const GFXVector3& v)
{
    return {v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
            v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]};
}

// Without an options table every option reads as off.
bool IsMarkerBoolOptionOn(int32_t option)
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options != nullptr && options->GetBoolOption(option) != 0;
}
} // namespace

// Sets matrices that can be drawn with before, or without, a successful InitMatrices, and makes
// all piece colours opaque white until SetColors is called.
CUnitMarkerGraphic::CUnitMarkerGraphic() : CFOWColorFadeNode(MARKER_FOG_COLOUR)
{
    m_Placement = MarkerScaling(MARKER_PIECE_SCALE);
    m_PieceMatrix = MarkerScaling(MARKER_START_PIECE_SCALE);
    for (auto& colour : m_Colors) {
        colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
    }
}

// Goes through SetUnitGraphic so that the character's pointer back to this marker is cleared
// before the marker is gone.
CUnitMarkerGraphic::~CUnitMarkerGraphic()
{
    SetUnitGraphic(nullptr);
    m_Batch.Reset();
}

// Answers for the marker's own faces and hands other requests to the unit, so asking a marker for
// a character graphic yields the unit's. The reference then belongs to the unit, not to the
// marker. The casts matter: each base may sit at a different address within the object.
bool CUnitMarkerGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    switch (interfaceId) {
    case IID_UNIT_MARKER_GRAPHIC:
        AddRef();
        *out = static_cast<IUnitMarkerGraphic*>(this);
        return true;
    case IID_SELECTABLE_OBJECT_NODE:
        AddRef();
        *out = static_cast<CSelectableObjectNode*>(this);
        return true;
    case IID_FOW_COLOR_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWColorFadeNode*>(this);
        return true;
    case IID_CORE_UNKNOWN:
    case IID_SCENE_NODE:
        // The node is itself: the tree's walks hold the marker, not the
        // unit it carries.
        return CSceneNode::QueryInterface(interfaceId, out);
    default:
        break;
    }
    if (m_UnitGraphic) {
        return m_UnitGraphic->QueryInterface(interfaceId, out);
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// The batch is required, and its absence fails the call. A missing placement is only logged,
// because the constructor's matrices still serve.
HRESULT CUnitMarkerGraphic::Initialize(IRenderContext* context)
{
    m_Scene = dynamic_cast<IScene*>(context);
    const HRESULT result = CSceneNode::Initialize(context);
    if (FAILED(result)) {
        return result;
    }
    LookUpBatch();
    if (!m_Batch) {
        return E_FAIL;
    }
    if (auto* model = QueryBatchFace<IModelBatch>(m_Batch.Get(), IID_MODEL_BATCH)) {
        SetLocalBoundingBox(model->GetBoundingBox());
        model->Release();
        RecalculateBoundingBox();
    }
    if (FAILED(InitMatrices())) {
        EchoDebugMessage("WARNING: CUnitMarkerGraphic::InitMatrices FAILED");
    }
    return S_OK;
}

// Finds or creates the batch for the current model, effect and colours, lit by the world's default
// lights. The old batch is let go first. Later changes to the names or colours reach the batch
// only through another call of this method.
void CUnitMarkerGraphic::LookUpBatch()
{
    m_Batch.Reset();
    SDefColor ambient;
    SDefColor diffuse;
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    const SDefColor rim0 = GetDefaultWorldRimLightColor0();
    const SDefColor rim1 = GetDefaultWorldRimLightColor1();
    const float lights[4][4] = {{ambient.r, ambient.g, ambient.b, ambient.a},
                                {diffuse.r, diffuse.g, diffuse.b, diffuse.a},
                                {rim0.r, rim0.g, rim0.b, rim0.a},
                                {rim1.r, rim1.g, rim1.b, rim1.a}};
    m_Batch.Attach(FindOrCreateModelBatch(m_Scene, UNIT_MARKER_BATCH_ID, MARKER_BATCH_SORT_KEY, m_ModelName.c_str(),
                                          m_EffectName.c_str(), nullptr, &m_Colors[0][0], COLOR_COUNT, lights[0],
                                          lights[1], lights[2], lights[3], 1));
}

// Builds the unit's place on the piece from the model's locator. The locator's offset is enlarged
// with the piece, so the unit still meets the enlarged model: an offset of (1, -10, 2) becomes
// (1.3, 13, 2.6).
HRESULT CUnitMarkerGraphic::InitMatrices()
{
    auto* model = QueryBatchFace<IModelBatch>(m_Batch.Get(), IID_MODEL_BATCH);
    if (model == nullptr) {
        return E_FAIL;
    }
    CAnimationLocator* locator = model->FindLocatorByName(MARKER_PLACEMENT_LOCATOR);
    model->Release();
    if (locator == nullptr) {
        EchoDebugMessage("WARNING: CUnitMarkerGraphic could not find locator with name: %s",
                         MARKER_PLACEMENT_LOCATOR);
        return E_FAIL;
    }
    GFXMatrix placement;
    locator->GetMatrix(placement.m);
    locator->Release();
    // Only the diagonal is replaced, so the unit's size comes from the constant and not from the
    // locator.
    placement.m[0] = placement.m[5] = placement.m[10] = MARKER_UNIT_SCALE;
    // The pieces' locators give their height downward.
    placement.m[12] *= MARKER_PIECE_SCALE;
    placement.m[13] *= -MARKER_PIECE_SCALE;
    placement.m[14] *= MARKER_PIECE_SCALE;
    m_Placement = placement;
    m_PieceMatrix = MarkerScaling(MARKER_PIECE_SCALE);
    return S_OK;
}

// Works out the size for this frame and then updates the unit, which no tree walk reaches because
// it has no parent. A hidden marker, or one under a hidden parent, stops early with size 1, and
// its fade and unit stand still meanwhile.
HRESULT CUnitMarkerGraphic::Update(float seconds)
{
    m_Size = 1.0f;
    const CSceneNode* parent = GetParent();
    if (IsHidden() || (parent != nullptr && parent->IsHidden())) {
        return S_OK;
    }
    // A character can opt out of scaling with the zoom; a unit without a character face is scaled.
    bool cameraScaled = true;
    if (auto* character = QueryMarkerFace<ICharacterGraphic>(m_UnitGraphic.Get(), IID_CHARACTER_GRAPHIC)) {
        cameraScaled = character->GetScaleOnZoom() != 0;
        character->Release();
    }
    const ICamera* camera = m_Scene != nullptr ? m_Scene->GetCamera() : nullptr;
    if (cameraScaled && camera != nullptr && IsScaleOnZoom()) {
        m_Size = ScaleByDistance(camera->GetZoomFraction());
    }
    // The player's choice multiplies the zoom's size: a zoom size of 1.2 with option 3 gives 1.2 *
    // 2.5 = 3. A value outside the table changes nothing.
    if (const CPrefsOptionTable* options = GetPrefsOptionTable()) {
        const int32_t option = options->GetIntOption(MARKER_OPTION_UNIT_SCALE);
        if (option >= 0 && option < int32_t(std::size(MARKER_UNIT_SCALE_FACTORS))) {
            m_Size *= MARKER_UNIT_SCALE_FACTORS[option];
        }
    }
    if (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE) {
        UpdateFOWColorFade(seconds);
    }
    if (m_UnitGraphic) {
        UpdateMarkerTree(m_UnitGraphic.Get(), seconds);
    }
    return S_OK;
}

// Pushes the marker's local matrix, which PostRender must pop, so the two have to be called in
// pairs around Render.
HRESULT CUnitMarkerGraphic::PreRender(IRenderContext* /*context*/)
{
    return PushLocalMatrixOnStackOnly();
}

HRESULT CUnitMarkerGraphic::PostRender(IRenderContext* /*context*/)
{
    return PopLocalMatrixOnStackOnly();
}

// 1 means the unit alone and 0 the unit wholly on its piece. Without a scene the unit counts as
// alone.
float CUnitMarkerGraphic::GetLODValue() const
{
    return m_Scene != nullptr ? m_Scene->GetLODValue(m_LODIndex) : 1.0f;
}

// Draws a node and its visible descendants in the marker's render pass. With bind off, the root's
// PreRender and PostRender are skipped because the caller has already pushed the root's transform;
// children are always bound. A hidden child is skipped with all below it, but the root's own
// hidden flag is left to the caller.
HRESULT CUnitMarkerGraphic::RenderTree(CSceneNode* node, IRenderContext* context, bool bind)
{
    if (node == nullptr) {
        return S_OK;
    }
    if (context == nullptr) {
        return E_FAIL;
    }
    node->SetRenderPass(GetRenderPass());
    if (bind) {
        node->PreRender(context);
    }
    node->Render(context);
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        CSceneNode* child = node->GetChild(index);
        if (child != nullptr && !child->IsHidden()) {
            RenderTree(child, context, true);
        }
    }
    return bind ? node->PostRender(context) : S_OK;
}

// Draws the unit with its own transform, without the marker's size. The character's marker flag is
// cleared first, since an earlier frame may have set it in RenderUnitOnPiece.
void CUnitMarkerGraphic::RenderUnitAlone(IRenderContext* context)
{
    if (!m_UnitGraphic || m_UnitGraphic->IsHidden()) {
        return;
    }
    if (auto* character = QueryMarkerFace<ICharacterGraphic>(m_UnitGraphic.Get(), IID_CHARACTER_GRAPHIC)) {
        character->SetDrawnOnMarker(0);
        character->Release();
    }
    RenderTree(m_UnitGraphic.Get(), context, true);
}

// Chooses between the unit alone and the piece with the unit on it. A hidden unit hides the piece
// as well, but a marker carrying no unit still draws its piece.
HRESULT CUnitMarkerGraphic::Render(IRenderContext* context)
{
    if (m_UnitGraphic && m_UnitGraphic->IsHidden()) {
        return S_OK;
    }
    if (!m_Batch) {
        RenderUnitAlone(context);
        return S_OK;
    }
    auto* scene = dynamic_cast<IScene*>(context);
    if (scene == nullptr) {
        scene = m_Scene;
    }
    // The amount is the LOD value turned round: 1 gives 0 and the unit alone, 0.25 gives 0.75, a
    // piece mostly faded in.
    float amount = 1.0f - (scene != nullptr ? scene->GetLODValue(m_LODIndex) : 1.0f);
    if (IsMarkerBoolOptionOn(MARKER_OPTION_CLOTH_MAP_ONLY)) {
        amount = 1.0f;
    } else if (amount <= 0.0f) {
        RenderUnitAlone(context);
        return S_OK;
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return S_OK;
    }
    // The size is pushed around both draws so that piece and unit grow together, and it must be
    // popped under the same condition to keep the matrix stack balanced.
    const bool scaled = std::fabs(m_Size - 1.0f) > MARKER_SIZE_EPSILON;
    if (scaled) {
        const GFXMatrix size = MarkerScaling(m_Size);
        states->PushWorldMatrix(&size, false);
    }
    RenderPiece(scene, amount);
    RenderUnitOnPiece(context, amount);
    if (scaled) {
        states->PopWorldMatrix(false);
    }
    return S_OK;
}

// Adds one instance to the shared batch instead of drawing at once. Render has already checked the
// batch and the render state manager, so neither is tested for null here.
void CUnitMarkerGraphic::RenderPiece(IScene* scene, float amount)
{
    const int32_t pass = scene != nullptr ? scene->GetRenderPass() : MARKER_MAIN_PASS;
    if (pass == MARKER_UNIT_PASS || m_Batch->IsEnabled() == 0) {
        return;
    }
    auto* batch = QueryBatchFace<IOrvaneModelBatch>(m_Batch.Get(), IID_ORVANE_MODEL_BATCH);
    if (batch == nullptr) {
        return;
    }
    CRenderStateManager* states = GetRenderStateManager();
    states->PushWorldMatrix(&m_PieceMatrix, false);
    // Copied, because the stack's top changes again when the matrix is popped.
    const GFXMatrix world = *states->GetWorld();
    // The position is turned into tile numbers and back, so pieces anywhere on one tile pass the
    // same point. The height stays 0, and without a mapper the whole point stays at the origin.
    float centre[3] = {0.0f, 0.0f, 0.0f};
    if (const COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        const CSectorMapper& tiles = *mapper;
        centre[0] = float(tiles.TileXToWorld(tiles.PositionToTileX(world.m[12]), true));
        centre[2] = float(tiles.TileYToWorld(tiles.PositionToTileY(world.m[14]), true));
    }
    // A unit fading out of sight takes its piece with it.
    float opacity = 1.0f;
    if (auto* fade = QueryMarkerFace<IFOWTransparencyFadeNode>(m_UnitGraphic.Get(), IID_FOW_TRANSPARENCY_FADE_NODE)) {
        opacity = 1.0f - fade->GetFOWTransparency();
        fade->Release();
    }
    // The two fades multiply: an amount of 0.8 with a unit 0.25 transparent draws the piece at 0.8
    // * 0.75 = 0.6.
    batch->AddInstance(world, amount * opacity, GetFOWColorFadeValue(), centre, 0);
    batch->Release();
    states->PopWorldMatrix(false);
}

// Draws the unit in the main pass and the unit pass only. While the cloth map is active, it is
// drawn only if m_AlwaysShowUnit is set.
void CUnitMarkerGraphic::RenderUnitOnPiece(IRenderContext* context, float amount)
{
    const auto* scene = dynamic_cast<const IScene*>(context);
    const int32_t pass = scene != nullptr ? scene->GetRenderPass() : MARKER_MAIN_PASS;
    if ((pass != MARKER_UNIT_PASS && pass != MARKER_MAIN_PASS) || !m_UnitGraphic) {
        return;
    }
    if (m_AlwaysShowUnit == 0 && IsClothMapActive()) {
        return;
    }
    GFXMatrix scale;
    GFXMatrix offset;
    if (auto* character = QueryMarkerFace<ICharacterGraphic>(m_UnitGraphic.Get(), IID_CHARACTER_GRAPHIC)) {
        character->SetDrawnOnMarker(1);
        character->GetScaleMatrix(&scale);
        character->GetPlacementMatrix(&offset);
        character->Release();
    }
    // A copy, so that the blend below leaves the stored placement as it was for the next frame.
    GFXMatrix placement = m_Placement;
    if (amount < MARKER_FULL_AMOUNT && GetPrefsOptionTable() != nullptr &&
        !IsMarkerBoolOptionOn(MARKER_OPTION_FAST_MAP_TRANSITION)) {
        // The unit's own place in the marker's space: it hangs under
        // nobody, so its local matrix is its whole transform; the size the
        // marker pushes is taken out again.
        const GFXMatrix own =
            GFXMatrixMultiply(GFXMatrixMultiply(scale, *m_UnitGraphic->GetLocalMatrix(nullptr)),
                              MarkerScaling(1.0f / m_Size));
        // Each element moves in a straight line from the unit's own transform to the placement.
        // With an own scale of 1 and a placement scale of 2.4, an amount of 0.5 gives 1.7.
        for (int i = 0; i < 16; ++i) {
            placement.m[i] = own.m[i] + (m_Placement.m[i] - own.m[i]) * amount;
        }
    }
    CRenderStateManager* states = GetRenderStateManager();
    states->PushWorldMatrix(&placement, false);
    states->PushWorldMatrix(&offset, false);
    // The root isn't bound: its own local matrix is already part of the blend, or is replaced by
    // the placement, and applying it again would move the unit off the piece.
    RenderTree(m_UnitGraphic.Get(), context, false);
    states->PopWorldMatrix(false);
    states->PopWorldMatrix(false);
}

// Lets go of the unit, which also takes the marker out of its parent. The batch is kept until the
// destructor or the next lookup.
void CUnitMarkerGraphic::ReleaseResources()
{
    SetUnitGraphic(nullptr);
}

// Joins the piece's box, scaled like the piece, with the unit's box in world space. Empty boxes
// are left out so they can't distort the sum, and if both are empty the node gets no box at all.
// Fails without a model batch.
HRESULT CUnitMarkerGraphic::RecalculateBoundingBox()
{
    auto* model = QueryBatchFace<IModelBatch>(m_Batch.Get(), IID_MODEL_BATCH);
    if (model == nullptr) {
        return E_FAIL;
    }
    CBoundingBox box;
    if (const CBoundingBox* own = model->GetBoundingBox(); own != nullptr && !own->IsEmpty()) {
        box.InitFromMinMax(own->GetMin(), own->GetMax());
        box.Transform(&m_PieceMatrix);
    }
    model->Release();
    if (m_UnitGraphic) {
        CBoundingBox unit;
        m_UnitGraphic->GetLocalBoundingBox(&unit);
        if (!unit.IsEmpty()) {
            GFXMatrix world;
            m_UnitGraphic->GetWorldMatrix(&world);
            unit.Transform(&world);
            box.AddBox(unit);
        }
    }
    SetLocalBoundingBox(box.IsEmpty() ? nullptr : &box);
    return CSceneNode::RecalculateBoundingBox();
}

// The unit is no child of the marker, so the flag has to be passed on by hand. Render also tests
// the unit's flag, not the marker's.
void CUnitMarkerGraphic::SetHidden(bool hidden)
{
    CSceneNode::SetHidden(hidden);
    if (m_UnitGraphic) {
        m_UnitGraphic->SetHidden(hidden);
    }
}

// Gives marker and unit the same fog value, so that the piece and the figure on it don't differ in
// shade.
void CUnitMarkerGraphic::SetFOWColorFadeValue(float value)
{
    CFOWColorFadeNode::SetFOWColorFadeValue(value);
    if (auto* fade = QueryMarkerFace<IFOWColorFadeNode>(m_UnitGraphic.Get(), IID_FOW_COLOR_FADE_NODE)) {
        fade->SetFOWColorFadeValue(value);
        fade->Release();
    }
}

void CUnitMarkerGraphic::StartFOWColorFade(int32_t state)
{
    CFOWColorFadeNode::StartFOWColorFade(state);
    if (auto* fade = QueryMarkerFace<IFOWColorFadeNode>(m_UnitGraphic.Get(), IID_FOW_COLOR_FADE_NODE)) {
        fade->StartFOWColorFade(state);
        fade->Release();
    }
}

// Picks the unit, not the piece. When the piece shows, the ray is moved into the unit's space by
// the inverse of placement and size, in the order they are applied when drawing; if that matrix
// has no inverse, the ray is used as given.
bool CUnitMarkerGraphic::IntersectRay(const GFXVector3& origin, const GFXVector3& direction,
                                      std::vector<SRayHit>& hits)
{
    if (m_Scene == nullptr || !m_UnitGraphic) {
        return false;
    }
    GFXVector3 from = origin;
    GFXVector3 along = direction;
    if (1.0f - GetLODValue() > MARKER_PICK_AMOUNT) {
        const GFXMatrix onPiece = GFXMatrixMultiply(m_Placement, MarkerScaling(m_Size));
        GFXMatrix inverse;
        if (GFXMatrixInverse(&inverse, onPiece)) {
            from = TransformMarkerPoint(inverse, origin);
            along = TransformMarkerDirection(inverse, direction);
        }
    }
    auto* selectable = QueryMarkerFace<CSelectableObjectNode>(m_UnitGraphic.Get(), IID_SELECTABLE_OBJECT_NODE);
    if (selectable == nullptr) {
        return false;
    }
    const bool hit = selectable->IntersectRay(from, along, hits);
    // The selectable face's reference is the unit graphic's own.
    m_UnitGraphic->Release();
    return hit;
}

// Null is stored as an empty name. The name is read only when the batch is looked up, so set it
// before Initialize.
void CUnitMarkerGraphic::SetModelName(const char* name)
{
    m_ModelName = name != nullptr ? name : "";
}

void CUnitMarkerGraphic::SetEffectName(const char* name)
{
    m_EffectName = name != nullptr ? name : "";
}

// Swaps the carried unit, and null just drops it. The marker leaves its own parent, the old
// character forgets the marker, and the marker then takes the new node's place under that node's
// parent. A node without a parent leaves the marker without one too. The old unit isn't put back
// into the tree.
void CUnitMarkerGraphic::SetUnitGraphic(CSceneNode* node)
{
    if (node == this) {
        return;
    }
    // Held across the moves below: its parent may hold the last reference.
    SmartPtr<CSceneNode> held(node);
    // So may the marker's: it is let go of last (the destructor comes here
    // without a parent, and so takes no reference).
    CSceneNode* parent = GetParent();
    if (parent != nullptr) {
        AddRef();
        parent->RemoveChild(this);
    }
    if (auto* character = QueryMarkerFace<ICharacterGraphic>(m_UnitGraphic.Get(), IID_CHARACTER_GRAPHIC)) {
        character->SetMarkerGraphic(nullptr);
        character->SetDrawnOnMarker(0);
        character->Release();
    }
    m_UnitGraphic.Reset();
    if (node != nullptr) {
        // Must be read before RemoveChild cuts the link, as the marker is added to this parent
        // below.
        CSceneNode* former = node->GetParent();
        if (former != nullptr) {
            former->RemoveChild(node);
        }
        m_UnitGraphic = held;
        if (former != nullptr) {
            former->AddChild(this);
        }
        RecalculateBoundingBox();
    }
    // Matches the AddRef above, taken under the same condition. It may destroy the marker, so
    // nothing may touch a member after it.
    if (parent != nullptr) {
        Release();
    }
}

// Returns the unit with a reference that the caller must release, or null when there is none.
CSceneNode* CUnitMarkerGraphic::GetUnitGraphic() const
{
    if (m_UnitGraphic) {
        m_UnitGraphic->AddRef();
    }
    return m_UnitGraphic.Get();
}

// The count is in colours of four floats, so 2 copies eight floats. Colours beyond COLOR_COUNT are
// ignored, and with fewer the remaining ones keep their values.
void CUnitMarkerGraphic::SetColors(const float* colours, uint32_t count)
{
    if (colours == nullptr) {
        return;
    }
    std::memcpy(m_Colors, colours, std::min(count, COLOR_COUNT) * 4 * sizeof(float));
    // The batch was given its colours when it was looked up, so new ones need a new lookup. Before
    // Initialize the colours are simply kept for the first one.
    if (m_Batch && m_Scene != nullptr) {
        LookUpBatch();
    }
}

// Changes the unit's size on the piece but not its position. A successful InitMatrices writes the
// same three elements, so a scale set before Initialize is lost.
void CUnitMarkerGraphic::SetPlacementScale(float scale)
{
    m_Placement.m[0] = m_Placement.m[5] = m_Placement.m[10] = scale;
}
