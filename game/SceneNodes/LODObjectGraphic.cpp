/*
 * Draws an object by adding an instance to a shared model batch instead of issuing a draw of its
 * own. The model, effect, texture, parameters and colours form the key by which the batch is
 * found; setters store them, and a pending flag makes the next update look the batch up and take
 * over its bounding box. The same update advances whichever fades are running. Render then
 * combines the level of detail with the fades and passes the result to the batch with the world
 * matrix. Initialize runs a first update, so the key should be filled in before it.
 */
#include "game/SceneNodes/LODObjectGraphic.h"

#include "engine/Batching/IModelBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SceneNodeRegistry.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/FOWFadeDefaults.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "game/World/IGameContext.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// The level-of-detail objects' shared batches.
constexpr uint32_t LOD_OBJECT_BATCH_ID = 12;
constexpr uint32_t LOD_OBJECT_BATCH_SORT_KEY = 16;
// The game type of the editors, where everything is drawn whatever the zoom.
constexpr int32_t LOD_OBJECT_EDITOR_GAME_TYPE = 4;
// At or below this level value the object is not drawn.
constexpr float LOD_OBJECT_HIDDEN_AT = 0.00001f;

// Copies four floats; a null source leaves the colour already stored.
void CopyLODObjectFloats(float out[4], const float* values)
{
    if (values != nullptr) {
        std::copy(values, values + 4, out);
    }
}
} // namespace

CLODObjectGraphic::CLODObjectGraphic() : CFOWColorFadeNode(FOW_OBJECT_FOG_COLOR)
{
    SetDeferredRender(true);
}

CLODObjectGraphic::~CLODObjectGraphic() = default;

// Each face is a different base of the object, so its cast can give a different address. The
// caller must turn the void pointer back into exactly the type cast to here.
bool CLODObjectGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_LOD_OBJECT_GRAPHIC) {
        AddRef();
        *out = static_cast<ILODObjectGraphic*>(this);
        return true;
    }
    if (out != nullptr && interfaceId == IID_FOW_COLOR_FADE_NODE) {
        AddRef();
        *out = static_cast<IFOWColorFadeNode*>(this);
        return true;
    }
    if (out != nullptr && interfaceId == IID_FOW_TRANSPARENCY_FADE_NODE) {
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CLODObjectGraphic::Initialize(IRenderContext* context)
{
    // Dropping the batch and raising the flag makes a repeated Initialize look the batch up again
    // with the scene given now.
    m_Batch.Reset();
    m_RebuildPending = true;
    m_Scene = dynamic_cast<IScene*>(context);
    const HRESULT result = CSceneNode::Initialize(context);
    if (FAILED(result)) {
        return result;
    }
    // Zero seconds finds the batch without moving a fade on. A failed look-up does not fail
    // Initialize; the object just draws nothing.
    Update(0.0f);
    return S_OK;
}

HRESULT CLODObjectGraphic::Update(float seconds)
{
    if (m_RebuildPending) {
        LookUpBatch();
    }
    if (GetFOWTransparencyFadeState() != FOW_TRANSPARENCY_FADE_IDLE) {
        UpdateFOWTransparencyFade(seconds);
    }
    if (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE) {
        UpdateFOWColorFade(seconds);
    }
    return S_OK;
}

void CLODObjectGraphic::LookUpBatch()
{
    // The old batch goes first, so after a failed look-up the object holds none and Render skips
    // it. The whole parameter array is passed, so rows never set by a caller are part of the key
    // too.
    m_Batch.Reset();
    m_Batch.Attach(FindOrCreateModelBatch(m_Scene, LOD_OBJECT_BATCH_ID, LOD_OBJECT_BATCH_SORT_KEY,
                                          m_ModelName.c_str(), m_EffectName.c_str(), m_Texture.Get(),
                                          &m_Parameters[0][0], PARAMETER_COUNT, m_Colors[0], m_Colors[1],
                                          m_Colors[2], m_Colors[3], 1));
    if (!m_Batch) {
        EchoDebugMessage("LODObjectGraphic FAILED to get new model batch");
    } else {
        void* out = nullptr;
        // The object's size is known only from the model, so its box is taken from the batch, and
        // recalculated, each time a look-up succeeds.
        if (m_Batch->QueryInterface(IID_MODEL_BATCH, &out) && out != nullptr) {
            auto* model = static_cast<IModelBatch*>(out);
            SetLocalBoundingBox(model->GetBoundingBox());
            RecalculateBoundingBox();
            model->Release();
        }
    }
    // A failed look-up is tried again only once the key changes.
    m_RebuildPending = false;
    // The query only tests whether the parent is a ground cover, so its reference is given back at
    // once. Such a parent recalculates its own box here, since this child's box may just have
    // changed.
    CSceneNode* parent = GetParent();
    void* cover = nullptr;
    if (parent != nullptr && parent->QueryInterface(IID_GROUND_COVER_GRAPHIC, &cover) && cover != nullptr) {
        static_cast<ICoreUnknown*>(cover)->Release();
        parent->RecalculateBoundingBox();
    }
}

// The two factors multiply, so either one alone can hide the object: transparency 0.25 at level
// value 0.5 gives alpha 0.75 * 0.5 = 0.375.
float CLODObjectGraphic::ChooseInstanceAlpha(float lodValue) const
{
    return (1.0f - GetFOWTransparency()) * lodValue;
}

HRESULT CLODObjectGraphic::Render(IRenderContext* context)
{
    // Comes before the visibility tests, so the box is drawn even for an object that is faded out
    // or has no batch.
    if (GetShowBoundingBox()) {
        RenderBoundingBox(context);
    }
    // The scene being rendered is preferred over the one kept by Initialize; with neither, the
    // object counts as fully near.
    auto* scene = dynamic_cast<IScene*>(context);
    if (scene == nullptr) {
        scene = m_Scene;
    }
    float lod = scene != nullptr ? scene->GetLODValue(m_LODLevel) : 1.0f;
    // Must stand before the hidden test below, or distant objects would vanish in the editors.
    if (GetGameContext().GetGameType() == LOD_OBJECT_EDITOR_GAME_TYPE) {
        lod = 1.0f;
    }
    if (lod <= LOD_OBJECT_HIDDEN_AT || !m_Batch || m_Batch->IsUpdated() != 0) {
        return S_OK;
    }
    CRenderStateManager* states = GetRenderStateManager();
    void* out = nullptr;
    // AddInstance belongs to this more specific interface, so a batch that does not answer it
    // takes no instance.
    if (states == nullptr || !m_Batch->QueryInterface(IID_ORVANE_MODEL_BATCH, &out) || out == nullptr) {
        return S_OK;
    }
    auto* batch = static_cast<IOrvaneModelBatch*>(out);
    const GFXVector3 mask = GetFOWMaskPosition();
    const float maskPosition[3] = {mask.x, mask.y, mask.z};
    float position[3];
    // The choice is made from the node's own mask position and the current world matrix; the batch
    // gets only the result.
    ChooseFOWMaskPosition(maskPosition, states->GetWorld()->m, position);
    // The world matrix is read from the render states, so this node's transform must already be
    // set there when Render is called.
    batch->AddInstance(*states->GetWorld(), ChooseInstanceAlpha(lod), GetFOWColorFadeValue(), position,
                       m_MaskFilter);
    batch->Release();
    return S_OK;
}

// The pending flag is left as it is, so a released batch returns only after Initialize or a setter
// raises it. The texture has to be given again.
void CLODObjectGraphic::ReleaseResources()
{
    m_Batch.Reset();
    m_Texture.Reset();
}

void CLODObjectGraphic::SetLODObjectModelName(const char* name)
{
    // Null is stored as empty. The name is used at the next look-up, which Initialize requests.
    m_ModelName = name != nullptr ? name : "";
}

void CLODObjectGraphic::SetLODObjectEffectName(const char* name)
{
    m_EffectName = name != nullptr ? name : "";
}

void CLODObjectGraphic::SetLODObjectParameters(const float* values, uint32_t count)
{
    if (values == nullptr || count == 0) {
        return;
    }
    // The count is in rows of four floats: 2 copies 8 floats. Rows beyond the array are dropped,
    // and rows not supplied keep their earlier values.
    const uint32_t copied = std::min(count, PARAMETER_COUNT);
    std::memcpy(m_Parameters, values, copied * 4 * sizeof(float));
    m_RebuildPending = true;
}

void CLODObjectGraphic::SetLODObjectColors1(const float first[4], const float second[4])
{
    // Either colour may be null to keep its present value; a look-up is requested in both cases.
    CopyLODObjectFloats(m_Colors[0], first);
    CopyLODObjectFloats(m_Colors[1], second);
    m_RebuildPending = true;
}

void CLODObjectGraphic::SetLODObjectColors2(const float third[4], const float fourth[4])
{
    CopyLODObjectFloats(m_Colors[2], third);
    CopyLODObjectFloats(m_Colors[3], fourth);
    m_RebuildPending = true;
}

void CLODObjectGraphic::SetLODObjectTexture(CTextureWrapper* texture)
{
    m_Texture = SmartPtr<CTextureWrapper>(texture);
    m_RebuildPending = true;
}

const float* CLODObjectGraphic::GetLODObjectParameter(uint32_t index) const
{
    // The pointer leads to four floats inside this object, so it lasts no longer than the object
    // and shows later changes.
    return index < PARAMETER_COUNT ? m_Parameters[index] : nullptr;
}

CLODObjectGraphic* CreateLODObjectGraphic(IScene* scene, const char* modelName, const char* effectName,
                                          const float* colours, uint32_t colourCount, CTextureWrapper* texture,
                                          int32_t lodIndex, const float ambient[4], const float diffuse[4],
                                          const float rimLight0[4], const float rimLight1[4], int32_t maskFilter)
{
    if (scene == nullptr || modelName == nullptr || effectName == nullptr || modelName[0] == '\0' ||
        effectName[0] == '\0') {
        EchoDebugMessage("WARNING: CreateLODObjectGraphic - invalid parameters");
        return nullptr;
    }
    auto* object = new (std::nothrow) CLODObjectGraphic();
    if (object == nullptr) {
        EchoDebugMessage("WARNING: Failed to create LOD Object - out of memory");
        return nullptr;
    }
    // This becomes the caller's reference on success and is what the failure path below releases.
    object->AddRef();
    object->SetLODObjectModelName(modelName);
    object->SetLODObjectEffectName(effectName);
    object->SetLODObjectLevel(lodIndex);
    // Null colours are accepted and leave the parameters as constructed.
    object->SetLODObjectParameters(colours, colourCount);
    object->SetLODObjectTexture(texture);
    object->SetLODObjectMaskFilter(maskFilter);
    object->SetLODObjectColors1(ambient, diffuse);
    object->SetLODObjectColors2(rimLight0, rimLight1);
    // Every part of the key is set by now, so the look-up inside Initialize runs once with the
    // final values. Registration waits for success, so a failed object is released without having
    // been registered here.
    if (FAILED(object->Initialize(scene))) {
        EchoDebugMessage("WARNING: Failed to create LOD Object: %s", modelName);
        object->Release();
        return nullptr;
    }
    RegisterSceneNode(object);
    return object;
}
