#include "game/SceneNodes/TacticalIconGraphic.h"

#include "engine/Batching/IQuadBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/BoundingBox.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/MapTextGraphic.h"
#include "game/SceneNodes/SceneNodeUtil.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
constexpr float ICON_HALF_PI = 1.57079632679f;
constexpr float ICON_ANIMATION_SECONDS = 0.8f;
// A size change at or below this, in world units, is no animation.
constexpr float ICON_SIZE_EPSILON = 0.0001f;
// The fog fade hides the icon above this transparency.
constexpr float ICON_HIDDEN_ABOVE = 0.9999f;
// From this visibility on the icon covers the model wholly.
constexpr float ICON_FULLY_SHOWN = 0.9999f;
// Even fully shown, the icon lets a little of the ground through.
constexpr float ICON_ALPHA_FACTOR = 0.9f;
constexpr int32_t ICON_FAST_MAP_TRANSITION_OPTION = 17;
// The key every icon's batch is shared under, with its picture and effect.
constexpr uint32_t ICON_BATCH_ID = 0;
constexpr uint32_t ICON_BATCH_SORT_KEY = 17;
constexpr int32_t ICON_LABEL_PASS = 4;

constexpr const char* ICON_LABEL_FACE = "Trajan Pro";
constexpr int32_t ICON_LABEL_BOLD = 1;
constexpr int32_t ICON_LABEL_ITALIC = 0;
constexpr float ICON_LABEL_DEVIATION = 0.0001f;
constexpr float ICON_LABEL_EXTRUSION = 0.005f;

// The layers' offsets (x, z) from the icon's centre, in layer order.
constexpr float ICON_LAYER_OFFSETS[CTacticalIconGraphic::LAYER_COUNT][2] = {
    {-50.0f, 50.0f}, {0.0f, 50.0f}, {50.0f, 50.0f}, {-50.0f, 0.0f}, {0.0f, 0.0f},
    {50.0f, 0.0f},   {-50.0f, -50.0f}, {0.0f, -50.0f}, {50.0f, -50.0f},
};

// Lays the quads, drawn in the x-y plane, flat on the ground: one matrix
// for every icon.
const GFXMatrix& GetIconGroundMatrix()
{
    static const GFXMatrix ground = [] {
        GFXMatrix matrix;
        SetRotationXMatrix(matrix.m, ICON_HALF_PI);
        return matrix;
    }();
    return ground;
}

GFXMatrix MakeIconQuadMatrix(float width, float height)
{
    GFXMatrix scaling;
    SetScalingMatrix(scaling.m, width, height, 1.0f);
    return GFXMatrixMultiply(scaling, GetIconGroundMatrix());
}

bool IsIconFastMapTransitionOn()
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options != nullptr && options->GetBoolOption(ICON_FAST_MAP_TRANSITION_OPTION) != 0;
}

bool IsIconPass(int32_t pass)
{
    return pass == 0 || pass == 1 || pass == 3;
}

// The model and what hangs under it updated as the scene's own walk would,
// had the model stayed in the tree; the model's own result.
HRESULT IconUpdateSubtree(CSceneNode* node, float seconds)
{
    if (node->IsHidden() && node->GetUpdateWhenHidden() == 0) {
        return S_OK;
    }
    const HRESULT result = node->Update(seconds);
    if (SUCCEEDED(result)) {
        for (int32_t index = 0; index < node->GetChildCount(); ++index) {
            if (CSceneNode* child = node->GetChild(index)) {
                IconUpdateSubtree(child, seconds);
            }
        }
    }
    if (node->IsBoundsDirty()) {
        node->RecalculateBoundingBox();
    }
    return result;
}

// Draws a node and, depth first, what is shown under it in the icon's pass,
// as the scene's walk draws a subtree. A node that cannot draw keeps its
// subtree back; the first failure is the result.
HRESULT IconRenderSubtree(CSceneNode* node, IRenderContext* context, int32_t pass)
{
    if (node == nullptr || node->IsHidden()) {
        return S_OK;
    }
    node->SetRenderPass(pass);
    HRESULT result = node->PreRender(context);
    if (FAILED(result)) {
        return result;
    }
    result = node->Render(context);
    if (FAILED(result)) {
        node->PostRender(context);
        return result;
    }
    for (int32_t index = 0; index < node->GetChildCount(); ++index) {
        const HRESULT drawn = IconRenderSubtree(node->GetChild(index), context, pass);
        if (FAILED(drawn) && SUCCEEDED(result)) {
            result = drawn;
        }
    }
    const HRESULT posted = node->PostRender(context);
    return FAILED(result) ? result : posted;
}

} // namespace

CTacticalIconGraphic::CTacticalIconGraphic()
{
    SetUpdateWhenHidden(1);
    RebuildIconMatrix();
}

CTacticalIconGraphic::~CTacticalIconGraphic()
{
    // A model still held must not keep a link to a node that is gone.
    DropModel();
}

bool CTacticalIconGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    switch (interfaceId) {
    case IID_TACTICAL_ICON_GRAPHIC:
        AddRef();
        *out = static_cast<ITacticalIconGraphic*>(this);
        return true;
    case IID_FOW_TRANSPARENCY_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    case IID_SELECTABLE_OBJECT_NODE:
        AddRef();
        *out = static_cast<CSelectableObjectNode*>(this);
        return true;
    case IID_CORE_UNKNOWN:
    case IID_SCENE_NODE:
        // Who asks for the node itself means the icon, not what it wraps.
        return CSceneNode::QueryInterface(interfaceId, out);
    default:
        if (m_Model) {
            return m_Model->QueryInterface(interfaceId, out);
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }
}

HRESULT CTacticalIconGraphic::Initialize(IRenderContext* context)
{
    m_Scene = dynamic_cast<IScene*>(context);
    CSceneNode::Initialize(context);
    if (const COrvaneSectorMapper* mapper = GetWorldSectorMapper()) {
        const float width = float(mapper->GetTileWidth());
        const float depth = float(mapper->GetTileHeight());
        CBoundingBox box;
        box.InitFromMinMax(GFXVector3{-width * 0.5f, 0.0f, -depth * 0.5f},
                           GFXVector3{width * 0.5f, depth, depth * 0.5f});
        SetLocalBoundingBox(&box);
        RecalculateBoundingBox();
    }
    RebuildIconMatrix();
    DropModel();
    for (SmartPtr<ISceneNodeBatch>& layer : m_LayerBatches) {
        layer.Reset();
    }
    RefreshIconBatch();
    return m_IconBatch ? S_OK : E_FAIL;
}

HRESULT CTacticalIconGraphic::Update(float seconds)
{
    if (IsSizeAnimating()) {
        m_AnimationSeconds = std::min(m_AnimationSeconds + seconds, ICON_ANIMATION_SECONDS);
        if (m_AnimationSeconds >= ICON_ANIMATION_SECONDS) {
            // The end size exactly, not the last step's rounding of it.
            m_Width = m_StartWidth + m_WidthChange;
            m_Height = m_StartHeight + m_HeightChange;
            StopSizeAnimation();
        } else {
            m_Width = m_StartWidth + m_WidthChange / ICON_ANIMATION_SECONDS * m_AnimationSeconds;
            m_Height = m_StartHeight + m_HeightChange / ICON_ANIMATION_SECONDS * m_AnimationSeconds;
        }
        RebuildIconMatrix();
    }
    if (GetFOWTransparencyFadeState() != FOW_TRANSPARENCY_FADE_IDLE) {
        UpdateFOWTransparencyFade(seconds);
        const float transparency = GetFOWTransparency();
        SetHidden(transparency > ICON_HIDDEN_ABOVE);
        m_Transparency = transparency;
        SetDirty(true);
    }
    if (const ICamera* camera = m_Scene != nullptr ? m_Scene->GetCamera() : nullptr) {
        m_ZoomScale = ScaleByDistance(camera->GetZoomFraction());
    }
    if (m_Text) {
        IconUpdateSubtree(m_Text.Get(), seconds);
    }
    return m_Model ? IconUpdateSubtree(m_Model.Get(), seconds) : S_OK;
}

HRESULT CTacticalIconGraphic::Render(IRenderContext* context)
{
    const float visibility = std::fabs(m_Transparency - 1.0f) * (1.0f - GetLODValue());
    const int32_t pass = GetRenderPass();
    HRESULT result = S_OK;
    if (IsIconPass(pass)) {
        result = RenderIconPass(context, visibility);
    } else if (pass == ICON_LABEL_PASS && m_Text && visibility > 0.0f) {
        result = RenderLabel(context);
    }
    const HRESULT box = CSceneNode::Render(context);
    return FAILED(result) ? result : box;
}

HRESULT CTacticalIconGraphic::RenderIconPass(IRenderContext* context, float visibility)
{
    const int32_t pass = GetRenderPass();
    if (IsIconFastMapTransitionOn()) {
        // The quick switch shows icons on the cloth map only, with no fade.
        if (!IsClothMapShown()) {
            return IconRenderSubtree(m_Model.Get(), context, pass);
        }
        visibility = 1.0f;
    } else if (visibility <= 0.0f) {
        return IconRenderSubtree(m_Model.Get(), context, pass);
    }
    if (!m_IconBatch) {
        return IconRenderSubtree(m_Model.Get(), context, pass);
    }
    CRenderStateManager* states = GetRenderStateManager();
    const GFXMatrix world = states != nullptr ? *states->GetWorld() : GFXMatrix();
    const float colour[4] = {m_Colour[0], m_Colour[1], m_Colour[2], m_Colour[3] * ICON_ALPHA_FACTOR * visibility};
    AddQuad(m_IconBatch.Get(), GFXMatrixMultiply(m_IconMatrix, world), colour);
    for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
        if (!m_LayerBatches[layer]) {
            continue;
        }
        // The layers keep their size on screen as the camera zooms, at
        // their fixed place about the icon's centre.
        GFXMatrix placed = world;
        placed.m[12] += ICON_LAYER_OFFSETS[layer][0];
        placed.m[14] += ICON_LAYER_OFFSETS[layer][1];
        placed.m[0] *= m_ZoomScale;
        placed.m[5] *= m_ZoomScale;
        placed.m[10] *= m_ZoomScale;
        AddQuad(m_LayerBatches[layer].Get(), GFXMatrixMultiply(m_LayerMatrices[layer], placed), colour);
    }
    if (visibility >= ICON_FULLY_SHOWN) {
        return S_OK;
    }
    return IconRenderSubtree(m_Model.Get(), context, pass);
}

HRESULT CTacticalIconGraphic::RenderLabel(IRenderContext* context)
{
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return S_OK;
    }
    const bool apply = states->GetRenderer() != nullptr;
    // A quarter turn about every axis stands the extruded text up, facing
    // the map's camera; the label's own rotation is added to it.
    GFXMatrix turn;
    SetRotationYawPitchRollMatrix(turn.m, m_TextRotation[0] + ICON_HALF_PI, m_TextRotation[1] + ICON_HALF_PI,
                                  m_TextRotation[2] + ICON_HALF_PI);
    GFXMatrix scaling;
    SetScalingMatrix(scaling.m, m_TextScale, m_TextScale, m_TextScale);
    const GFXMatrix stand = GFXMatrixMultiply(turn, scaling);
    GFXMatrix shift;
    SetTranslationMatrix(shift.m, m_TextPosition[0], m_TextPosition[1], m_TextPosition[2]);
    states->PushWorldMatrix(&stand, apply);
    states->PushWorldMatrix(&shift, apply);
    const HRESULT result = IconRenderSubtree(m_Text.Get(), context, GetRenderPass());
    states->PopWorldMatrix(apply);
    states->PopWorldMatrix(apply);
    return result;
}

void CTacticalIconGraphic::SetWorldMatrix(const float* matrix)
{
    if (matrix == nullptr || m_SeparateModelTransform == 0) {
        CSceneNode::SetWorldMatrix(matrix);
        return;
    }
    float place[16];
    SetTranslationMatrix(place, matrix[12], matrix[13], matrix[14]);
    CSceneNode::SetWorldMatrix(place);
    if (!m_Model) {
        return;
    }
    // The model's link runs through the icon: the world place that leaves
    // it the turn and scale alone under the icon just placed.
    float turn[16];
    std::copy(matrix, matrix + 16, turn);
    turn[12] = 0.0f;
    turn[13] = 0.0f;
    turn[14] = 0.0f;
    GFXMatrix iconWorld;
    GetWorldMatrix(&iconWorld);
    float modelWorld[16];
    MultiplyMatrices(modelWorld, turn, iconWorld.m);
    m_Model->SetWorldMatrix(modelWorld);
}

HRESULT CTacticalIconGraphic::RemoveChild(CSceneNode* node)
{
    if (node != nullptr && node == m_Model.Get()) {
        DropModel();
        return S_OK;
    }
    return CSceneNode::RemoveChild(node);
}

void CTacticalIconGraphic::ReleaseResources()
{
    m_Text.Reset();
    DropModel();
    CSceneNode::ReleaseResources();
}

bool CTacticalIconGraphic::IntersectRay(const GFXVector3& origin, const GFXVector3& direction,
                                        std::vector<SRayHit>& hits)
{
    if (m_Scene == nullptr || GetLODValue() < 1.0f || !m_Model) {
        return false;
    }
    void* face = nullptr;
    if (!m_Model->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &face) || face == nullptr) {
        return false;
    }
    // The interface's reference is the model's own.
    SmartPtr<CSceneNode> model;
    model.Attach(m_Model.Get());
    auto* selectable = static_cast<CSelectableObjectNode*>(face);
    // The model's own place under the icon (its local matrix, or whatever
    // more its world matrix puts in, such as a character's zoom scale).
    GFXMatrix modelWorld;
    GFXMatrix iconWorld;
    GFXMatrix iconInverse;
    model->GetWorldMatrix(&modelWorld);
    GetWorldMatrix(&iconWorld);
    GFXMatrix relative = modelWorld;
    if (GFXMatrixInverse(&iconInverse, iconWorld)) {
        relative = GFXMatrixMultiply(modelWorld, iconInverse);
    }
    GFXMatrix inverse;
    if (relative == GFXMatrix() || !GFXMatrixInverse(&inverse, relative)) {
        return selectable->IntersectRay(origin, direction, hits);
    }
    const GFXVector3 localOrigin = TransformCoord(origin, inverse);
    const GFXVector3 localDirection = GFXVec3Normalize(GFXVec3TransformNormal(direction, inverse));
    const size_t before = hits.size();
    const bool hit = selectable->IntersectRay(localOrigin, localDirection, hits);
    // The caller measures in the space it gave the ray in.
    for (size_t index = before; index < hits.size(); ++index) {
        const GFXVector3 point = TransformCoord(GFXVector3{hits[index].x, hits[index].y, hits[index].z}, relative);
        hits[index].x = point.x;
        hits[index].y = point.y;
        hits[index].z = point.z;
        hits[index].distance = GFXVec3Length(GFXVec3Subtract(point, origin));
    }
    return hit;
}

void CTacticalIconGraphic::SetImageFile(const char* fileName)
{
    m_ImageFile = fileName != nullptr ? fileName : "";
    if (m_Scene != nullptr) {
        RefreshIconBatch();
    }
}

void CTacticalIconGraphic::SetEffectFile(const char* fileName)
{
    m_EffectFile = fileName != nullptr ? fileName : "";
    if (m_Scene != nullptr) {
        RefreshIconBatch();
    }
}

void CTacticalIconGraphic::AnimateIconSize(float startWidth, float startHeight, float endWidth, float endHeight,
                                           int32_t grow)
{
    const float span = std::fabs(endWidth - startWidth);
    // The progress is read off the width: without a span there is no
    // progress to read, and the icon takes the size it heads for.
    if (span <= ICON_SIZE_EPSILON) {
        if (grow != 0) {
            SetIconSize(endWidth, endHeight);
        } else {
            SetIconSize(startWidth, startHeight);
        }
        return;
    }
    if (grow != 0) {
        m_StartWidth = startWidth;
        m_StartHeight = startHeight;
        m_WidthChange = endWidth - startWidth;
        m_HeightChange = endHeight - startHeight;
        m_AnimationSeconds = (1.0f - (endWidth - m_Width) / span) * ICON_ANIMATION_SECONDS;
    } else {
        m_StartWidth = endWidth;
        m_StartHeight = endHeight;
        m_WidthChange = startWidth - endWidth;
        m_HeightChange = startHeight - endHeight;
        m_AnimationSeconds = (endWidth - m_Width) / span * ICON_ANIMATION_SECONDS;
    }
}

void CTacticalIconGraphic::SetIconSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    StopSizeAnimation();
    RebuildIconMatrix();
}

void CTacticalIconGraphic::SetIconColor(float red, float green, float blue, float alpha)
{
    m_Colour[0] = red;
    m_Colour[1] = green;
    m_Colour[2] = blue;
    m_Colour[3] = alpha;
}

void CTacticalIconGraphic::SetModelNode(CSceneNode* model)
{
    if (model == nullptr || model == this || model == m_Model.Get()) {
        return;
    }
    // Held across the moves below: its old parent may hold the last
    // reference.
    SmartPtr<CSceneNode> held(model);
    // A model replaced is not left drawn by nobody and linked to this icon.
    DropModel();
    CSceneNode* former = model->GetParent();
    if (former != nullptr) {
        former->RemoveChild(model);
    }
    // A child of this icon becomes its model where it is.
    if (former == this) {
        former = nullptr;
    }
    m_Model = held;
    model->SetParent(this);
    CBoundingBox box;
    model->GetBoundingBox(&box);
    SetLocalBoundingBox(&box);
    if (former != nullptr) {
        former->AddChild(this);
    }
}

CSceneNode* CTacticalIconGraphic::GetModelNode() const
{
    if (m_Model) {
        m_Model->AddRef();
    }
    return m_Model.Get();
}

CSceneNode* CTacticalIconGraphic::GetTextGraphic() const
{
    if (m_Text) {
        m_Text->AddRef();
    }
    return m_Text.Get();
}

HRESULT CTacticalIconGraphic::SetLabelText(IScene* scene, int32_t size, const char* text, int32_t /*unused1*/,
                                           int32_t /*unused2*/)
{
    if (text == nullptr || text[0] == '\0') {
        m_Text.Reset();
        m_TextSize = 0;
        return S_OK;
    }
    m_TextSize = size;
    m_Text.Attach(CreateMapTextGraphic(scene, ICON_LABEL_FACE, m_TextSize, ICON_LABEL_BOLD, ICON_LABEL_ITALIC, text,
                                       ICON_LABEL_DEVIATION, ICON_LABEL_EXTRUSION, m_TextHeight));
    return m_Text ? S_OK : E_FAIL;
}

void CTacticalIconGraphic::SetTextPosition(float x, float y, float z)
{
    m_TextPosition[0] = x;
    m_TextPosition[1] = y;
    m_TextPosition[2] = z;
}

void CTacticalIconGraphic::SetTextRotation(float yaw, float pitch, float roll)
{
    m_TextRotation[0] = yaw;
    m_TextRotation[1] = pitch;
    m_TextRotation[2] = roll;
}

void CTacticalIconGraphic::SetTextColor(float red, float green, float blue, float alpha)
{
    if (m_Text) {
        ApplyTextColor(red, green, blue, alpha);
    }
}

void CTacticalIconGraphic::ApplyTextColor(float red, float green, float blue, float alpha)
{
    if (m_Text) {
        m_Text->SetMapTextColor(red, green, blue, alpha);
    }
}

GFXColorValue CTacticalIconGraphic::GetTextColor() const
{
    return m_Text ? m_Text->GetMapTextColor() : GFXColorValue{};
}

void CTacticalIconGraphic::SetLayerImage(int32_t layer, const char* fileName, float width, float height)
{
    if (layer < 0 || layer >= LAYER_COUNT) {
        return;
    }
    m_LayerBatches[layer].Reset();
    if (fileName == nullptr || fileName[0] == '\0') {
        return;
    }
    if (m_Scene != nullptr) {
        m_LayerBatches[layer].Attach(FindOrCreateQuadBatch(m_Scene, ICON_BATCH_ID, ICON_BATCH_SORT_KEY, fileName,
                                                           m_EffectFile.c_str(), 0));
    }
    m_LayerMatrices[layer] = MakeIconQuadMatrix(width, height);
}

ISceneNodeBatch* CTacticalIconGraphic::GetLayerBatch(int32_t layer) const
{
    return layer >= 0 && layer < LAYER_COUNT ? m_LayerBatches[layer].Get() : nullptr;
}

bool CTacticalIconGraphic::IsSizeAnimating() const
{
    return std::fabs(m_WidthChange) > ICON_SIZE_EPSILON || std::fabs(m_HeightChange) > ICON_SIZE_EPSILON;
}

void CTacticalIconGraphic::StopSizeAnimation()
{
    m_StartWidth = 0.0f;
    m_StartHeight = 0.0f;
    m_WidthChange = 0.0f;
    m_HeightChange = 0.0f;
    m_AnimationSeconds = 0.0f;
}

void CTacticalIconGraphic::RebuildIconMatrix()
{
    m_IconMatrix = MakeIconQuadMatrix(m_Width, m_Height);
}

void CTacticalIconGraphic::RefreshIconBatch()
{
    m_IconBatch.Reset();
    if (m_Scene == nullptr || m_ImageFile.empty()) {
        return;
    }
    m_IconBatch.Attach(FindOrCreateQuadBatch(m_Scene, ICON_BATCH_ID, ICON_BATCH_SORT_KEY, m_ImageFile.c_str(),
                                             m_EffectFile.c_str(), 0));
}

void CTacticalIconGraphic::DropModel()
{
    if (!m_Model) {
        return;
    }
    SmartPtr<CSceneNode> model(std::move(m_Model));
    if (model->GetParent() == this) {
        model->SetParent(nullptr);
    }
}

float CTacticalIconGraphic::GetLODValue() const
{
    return m_Scene != nullptr ? m_Scene->GetLODValue(m_LODIndex) : 1.0f;
}

void CTacticalIconGraphic::AddQuad(ISceneNodeBatch* batch, const GFXMatrix& matrix, const float colour[4])
{
    void* face = nullptr;
    if (batch == nullptr || !batch->QueryInterface(IID_QUAD_BATCH, &face) || face == nullptr) {
        return;
    }
    auto* quads = static_cast<IQuadBatch*>(face);
    // A batch already filled for the frame (or full, with no overflow to be
    // had) refuses: the quad is left out this frame, nothing else.
    quads->AddQuad(matrix.m, colour, 0.0f);
    quads->Release();
}
