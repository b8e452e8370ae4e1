/*
 * Extends the engine's animated model node with a separate skeleton file, queued animation files,
 * dodge events, distance fog, material passes and attached effects. Initialize loads the skeleton
 * and pairs it with the model's mesh bindings; LoadQueuedAnimationFiles then loads what
 * QueueAnimationFile collected and adds the dodge events. In drawing, Render writes the values
 * common to the whole model and calls the base, while BeginSectionPass and EndSectionPass choose
 * the effect pass and parameters for one mesh section by its material id. The setters store values
 * under the node lock for later drawing.
 */
#include "game/SceneNodes/OrvaneAnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IMeshBinding.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Core/DebugLog.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "game/Defs/EffectAttachment.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/Shell/DistanceFog.h"
#include "platform/anim/AnimSkeleton.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <iterator>

namespace
{
// Read when a node is constructed, so a change affects nodes made afterwards and not those already
// standing. It is atomic because the setter and a constructor may run on different threads.
std::atomic<int32_t> g_OrvaneShowSkeletons{0};

// The order is a contract: LookUpEffectParameters stores the handle for name i at index i, and the
// drawing code reads it back through the ORVANE_PARAM constants. A name inserted here without its
// constant would shift the ones after it.
const char* const ORVANE_PARAMETER_NAMES[] = {
    "fFogNearPlane", "fFogFarPlane", "vFogColor",     "fFogMaxInterpolation", "fMaterialColor",
    "texTerrain",    "texCrest",     "fTransparency", "fElapsedSeconds",
};

// The render pass of the map views' outline drawing.
constexpr int32_t ORVANE_OUTLINE_RENDER_PASS = 3;

// An attack's dodge window opens this long before its hit ends and stays
// open this long.
constexpr float DODGE_LEAD_SECONDS = 0.5f;
constexpr float DODGE_WINDOW_SECONDS = 0.05f;
// Events at or below this time are refused by the animation: a window that
// would open before the start opens just after the playable start.
constexpr float DODGE_EARLIEST_SECONDS = 0.0001f;
constexpr float DODGE_START_MARGIN_SECONDS = 0.001f;

// The types basic mode loads: idle, equip idle, cloth pose, the mirror
// idles, the equip slots and the equip idles.
bool IsBasicModeAnimationType(int32_t type)
{
    // Type 52 passes, for example, while 54 and 65 fall into the gaps between the ranges and are
    // refused.
    return type == 0 || type == 2 || type == 11 || (type >= 51 && type <= 53) || (type >= 59 && type <= 64) ||
           (type >= 66 && type <= 72);
}

void SetOrvaneFloat(IGFXEffectParameter* parameter, float value)
{
    // An effect need not declare every parameter. A name it lacks has a null handle, and the write
    // is simply dropped.
    if (parameter != nullptr) {
        parameter->SetFloat(value);
    }
}

void SetOrvaneVector(IGFXEffectParameter* parameter, float x, float y, float z, float w)
{
    if (parameter != nullptr) {
        const GFXVector4 value{x, y, z, w};
        parameter->SetVector(&value);
    }
}

// Binds the texture only when the parameter exists and the texture is
// loaded: an unloaded texture leaves what is bound.
void SetOrvaneTexture(IGFXEffectParameter* parameter, CTextureWrapper* wrapper)
{
    if (parameter == nullptr || wrapper == nullptr || !wrapper->IsLoaded()) {
        return;
    }
    SmartPtr<IGFXTexture> texture;
    texture.Attach(wrapper->GetTexture());
    if (texture) {
        parameter->SetTexture(texture.Get());
    }
}

bool ContainsLeftInAnyCase(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper) {
        // The cast to unsigned char is required: toupper has undefined behaviour for negative
        // values, which a plain char can hold for non-ASCII letters.
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    // Matches anywhere in the name, so "Bip01 LeftHand" counts and so would "Cleft".
    return upper.find("LEFT") != std::string::npos;
}

// The name of the bone in the skeleton's kit data; empty when unknown.
std::string OrvaneBoneName(ISkeleton* skeleton, int32_t bone)
{
    if (skeleton == nullptr || bone < 0) {
        return {};
    }
    IHavokSkeleton* kit = nullptr;
    // A successful query and GetHavokObject each yield a counted reference. The name is copied out
    // before both are released, so the result does not depend on the skeleton staying alive.
    if (!skeleton->QueryInterface(ANIMIID_HAVOK_SKELETON, reinterpret_cast<void**>(&kit)) || kit == nullptr) {
        return {};
    }
    std::string name;
    if (platform::anim::CAnimSkeleton* data = kit->GetHavokObject()) {
        // A bone index beyond the kit's list gives an empty name, which the mirroring in
        // GetBoneMatrix treats as not left.
        if (size_t(bone) < data->bones.size()) {
            name = data->bones[size_t(bone)].name;
        }
        data->RemoveReference();
    }
    kit->Release();
    return name;
}
} // namespace

int32_t COrvaneAnimationNode::SetShowSkeletons(int32_t show)
{
    g_OrvaneShowSkeletons.store(show);
    return show;
}

int32_t COrvaneAnimationNode::GetShowSkeletons()
{
    return g_OrvaneShowSkeletons.load();
}

COrvaneAnimationNode::COrvaneAnimationNode(const char* modelFile, const char* skeletonFile, const char* effectFile,
                                           int32_t noAnimation)
    : CAnimationNode(modelFile, effectFile, g_OrvaneShowSkeletons.load(), noAnimation),
      m_SkeletonFileName(skeletonFile != nullptr ? skeletonFile : "")
{
    // The base constructor received the same switch as an argument; these calls turn on the
    // drawing of the bones and their axes for this node.
    if (g_OrvaneShowSkeletons.load() != 0) {
        SetDrawSkeleton(1);
        SetDrawBoneAxes(1);
    }
}

COrvaneAnimationNode::~COrvaneAnimationNode() = default;

bool COrvaneAnimationNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_ORVANE_ANIMATION_NODE) {
        AddRef();
        *out = static_cast<IOrvaneAnimationNode*>(this);
        return true;
    }
    return CAnimationNode::QueryInterface(interfaceId, out);
}

void COrvaneAnimationNode::SetTerrainTexture(CTextureWrapper* texture)
{
    CRecursiveLockGuard hold(GetNodeLock());
    m_TerrainTexture = texture;
}

void COrvaneAnimationNode::SetCrestTexture(CTextureWrapper* texture)
{
    CRecursiveLockGuard hold(GetNodeLock());
    m_CrestTexture = texture;
}

void COrvaneAnimationNode::SetTransparency(float transparency)
{
    CRecursiveLockGuard hold(GetNodeLock());
    // Render reads this under the same lock, so a change from another thread takes effect between
    // two parameter updates.
    m_Transparency = transparency;
}

void COrvaneAnimationNode::SetMaterialColor(int32_t materialId, const float* rgba)
{
    if (materialId < 0 || materialId >= MATERIAL_ID_COUNT || rgba == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(GetNodeLock());
    // Copies four floats, so the caller's array needs at least that many and can be discarded
    // afterwards.
    std::copy(rgba, rgba + 4, m_MaterialColors[materialId]);
}

const float* COrvaneAnimationNode::GetMaterialColor(int32_t materialId) const
{
    // Points into the node's own table: the pointer is valid only while the node lives, and it
    // shows later SetMaterialColor changes.
    return materialId >= 0 && materialId < MATERIAL_ID_COUNT ? m_MaterialColors[materialId] : nullptr;
}

void COrvaneAnimationNode::QueueAnimationFile(int32_t type, int32_t typeIndex, const char* fileName,
                                              uint32_t cropFrames, uint32_t likelihood, CAnimationMotionData* motion)
{
    // Basic mode drops the file at queueing time without a message. A later ActivateAnimation for
    // that type then finds no animation unless one was loaded another way.
    if (IsBasicMode() && !IsBasicModeAnimationType(type)) {
        return;
    }
    SQueuedAnimationFile record;
    record.fileName = fileName != nullptr ? fileName : "";
    record.type = type;
    record.typeIndex = typeIndex;
    record.cropFrames = cropFrames;
    record.likelihood = likelihood;
    record.motion = motion;
    m_QueuedFiles.push_back(std::move(record));
}

HRESULT COrvaneAnimationNode::LoadQueuedAnimationFiles()
{
    // Files load in the order they were queued, and the loop does not stop for one that brings
    // nothing. The function returns S_OK in any case.
    for (const SQueuedAnimationFile& record : m_QueuedFiles) {
        // Through the interface, so a subclass's load applies; kit data kept
        // for the controllers.
        static_cast<IAnimationNode*>(this)->LoadHKBFile(record.fileName.c_str(), record.type, record.typeIndex,
                                                        record.cropFrames, record.likelihood, record.motion.Get(), 1);
    }
    // Has to be noted before the queue is cleared, since the pairing below is wanted only when
    // something was loaded.
    const bool loaded = !m_QueuedFiles.empty();
    m_QueuedFiles.clear();
    // A file of animations brings bindings that no skeleton drives until
    // they are paired: without the pairs no controller can be made.
    if (loaded) {
        BindAllAnimations();
    }
    // Runs even with an empty queue and covers all animations in the file data, including ones
    // that came in with the model or skeleton file.
    AddDodgeEvents();
    return S_OK;
}

void COrvaneAnimationNode::AddDodgeEvents()
{
    CAnimationHKBFileData* file = GetFileData();
    for (uint32_t i = 0; i < file->GetAnimationCount(); ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(file->GetAnimation(i));
        // Only attacks with a hit end get a window. The check for an existing "hkDodgeOn" respects
        // authored events and keeps a second call from adding the pair again.
        if (!animation || !animation->HasAnnotation("hkAttackHitOff") || animation->HasAnnotation("hkDodgeOn")) {
            continue;
        }
        float hitOff = 0.0f;
        const uint32_t track = animation->FindAnnotation("hkAttackHitOff", hitOff);
        // A hit ending at 1.2 seconds gives a window from 0.7 to 0.75.
        float dodge = hitOff - DODGE_LEAD_SECONDS;
        // A hit ending at 0.3 would put the window at -0.2. With a duration of 2.0 and a playable
        // duration of 1.8, the window opens at 0.201 and closes at 0.251 instead.
        if (dodge <= DODGE_EARLIEST_SECONDS) {
            // A hit too early for a window before it: the window opens as
            // the playable part starts (after the cropped frames).
            dodge = animation->GetDuration() - animation->GetPlayableDuration() + DODGE_START_MARGIN_SECONDS;
        }
        // Both events go on the track that carries the hit annotation, so they stay with the
        // attack they belong to.
        animation->AddAnnotation(track, "hkDodgeOn", dodge);
        animation->AddAnnotation(track, "hkDodgeOff", dodge + DODGE_WINDOW_SECONDS);
    }
}

void COrvaneAnimationNode::ActivateAnimation(int32_t type, int32_t typeIndex, float blendSeconds, bool on)
{
    const int32_t animation = FindAnimationIndexByAnimationTypeAndTypeIndex(type, typeIndex);
    if (animation == -1) {
        EchoDebugMessage("ActivateAnimation could not find animation with type %d and index %d", type, typeIndex);
        return;
    }
    // One animation can have a controller for each skeleton, and all of them are switched so that
    // the parts of the model blend together.
    for (uint32_t skeleton = 0; skeleton < GetSkeletonCount(); ++skeleton) {
        SmartPtr<IAnimationController> controller;
        controller.Attach(GetAnimationController(int32_t(skeleton), animation));
        if (!controller) {
            continue;
        }
        const int32_t status = controller->GetEaseStatus();
        if (on) {
            // Turning on skips a controller with status 0, and turning off skips one with status
            // 2; the other states get a new ease.
            if (status != 0) {
                controller->SetMasterWeight(1.0f);
                // The engine makes its controllers standing still: one
                // turned on plays.
                if (controller->GetPlaybackSpeed() == 0.0f) {
                    // Only a speed of exactly 0 is replaced, so a slower, faster or reversed speed
                    // set earlier survives the activation.
                    controller->SetPlaybackSpeed(1.0f);
                }
                controller->EaseIn(blendSeconds);
            }
        } else if (status != 2) {
            controller->EaseOut(blendSeconds);
        }
    }
}

// The result is the number of animations gone through, not the number that were eased out.
int32_t COrvaneAnimationNode::DeactivateAllAnimations(float blendSeconds)
{
    const int32_t animations = int32_t(GetAnimationCount());
    for (int32_t animation = 0; animation < animations; ++animation) {
        for (uint32_t skeleton = 0; skeleton < GetSkeletonCount(); ++skeleton) {
            // Only controllers made so far: asking for one would make it.
            if (HasAnimationController(int32_t(skeleton), animation) == 0) {
                continue;
            }
            SmartPtr<IAnimationController> controller;
            controller.Attach(GetAnimationController(int32_t(skeleton), animation));
            // A controller already at status 2 is left alone, so its ease out does not begin again
            // with a new blend time.
            if (controller && controller->GetEaseStatus() != 2) {
                controller->EaseOut(blendSeconds);
            }
        }
    }
    return animations;
}

void COrvaneAnimationNode::SetFogEnabled(bool enabled)
{
    CRecursiveLockGuard hold(GetNodeLock());
    m_FogEnabled = enabled;
}

// Creates one particle effect for each attachment that names one, and hangs it on the model. An
// attachment whose effect cannot be created is skipped and the rest go on.
void COrvaneAnimationNode::AttachEffects(IScene* scene, const std::vector<CEffectAttachment*>& attachments)
{
    for (const CEffectAttachment* attachment : attachments) {
        if (attachment == nullptr || !attachment->HasEffect()) {
            continue;
        }
        const SDefVector3& rotation = attachment->GetEffectRotation();
        SmartPtr<CParticleEffectNode> effect;
        effect.Attach(CreateParticleEffectNode(scene, attachment->GetEffectName().c_str(), 1,
                                               attachment->GetEffectScale(), rotation.x, rotation.y, rotation.z,
                                               attachment->GetEffectLODLevel(), nullptr, 0));
        if (!effect) {
            continue;
        }
        const SDefVector3& position = attachment->GetEffectPosition();
        // The offset is set before attaching, so the effect is never attached at a position
        // without it.
        effect->SetOffset(position.x, position.y, position.z);
        // The bone of that name, else the attachment point of that name,
        // else the model itself.
        const char* point = attachment->GetAttachmentPoint().c_str();
        // Zero means that nothing of that name was found. The short circuit keeps the order of
        // preference: a matching bone stops the search, so the effect is attached only once.
        if (AttachNodeToFrameByName(0, point, effect.Get(), 0, 0, -1, nullptr, 0) == 0 &&
            AttachNodeToLocatorByName(-1, point, effect.Get(), 0) == 0) {
            // The last resort means that a misspelled attachment point still shows its effect,
            // placed relative to the model as a whole.
            AttachNodeWithKey(-1, effect.Get(), 0);
        }
    }
}

// Writes fog and transparency into the effect before the base draws, because the sections drawn
// there use these values.
HRESULT COrvaneAnimationNode::Render(IRenderContext* context)
{
    {
        // The lock covers only the parameter writes; the block ends before the base class renders.
        CRecursiveLockGuard hold(GetNodeLock());
        IGFXEffectParameter* nearPlane = m_OrvaneParameters[ORVANE_PARAM_FOG_NEAR_PLANE].Get();
        IGFXEffectParameter* farPlane = m_OrvaneParameters[ORVANE_PARAM_FOG_FAR_PLANE].Get();
        IGFXEffectParameter* colour = m_OrvaneParameters[ORVANE_PARAM_FOG_COLOR].Get();
        IGFXEffectParameter* maxInterpolation = m_OrvaneParameters[ORVANE_PARAM_FOG_MAX_INTERPOLATION].Get();
        if (m_FogEnabled) {
            auto* scene = dynamic_cast<IScene*>(context);
            ICamera* camera = scene != nullptr ? scene->GetRenderCamera() : nullptr;
            // The camera being rendered with takes precedence, and the scene's main camera serves
            // when there is none.
            if (camera == nullptr && scene != nullptr) {
                camera = scene->GetCamera();
            }
            // Without a camera the two plane values are not written and the effect keeps its
            // former ones, while colour and strength are still updated.
            if (camera != nullptr) {
                GFXVector3 eye;
                GFXVector3 target;
                camera->GetEye(&eye);
                camera->GetTarget(&target);
                const float dx = target.x - eye.x;
                const float dy = target.y - eye.y;
                const float dz = target.z - eye.z;
                // The fog planes are fractions of the distance from eye to target, so the fog
                // moves with the zoom. An eye at the origin and a target at (3, 4, 12) are 13
                // apart, and a near plane of 0.5 then lies at 6.5.
                const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
                SetOrvaneFloat(nearPlane, distance * GetDistanceFogFrame().nearPlane);
                SetOrvaneFloat(farPlane, distance * GetDistanceFogFrame().farPlane);
            }
            const SDefColor fog = GetDistanceFogFrame().color;
            SetOrvaneVector(colour, fog.r, fog.g, fog.b, 1.0f);
            SetOrvaneFloat(maxInterpolation, GetDistanceFogFrame().maxInterpolation);
        } else {
            // Effect parameters keep what was last written, so switching fog off needs explicit
            // zeros; leaving them alone would keep the earlier fog.
            SetOrvaneFloat(nearPlane, 0.0f);
            SetOrvaneFloat(farPlane, 0.0f);
            SetOrvaneVector(colour, 0.0f, 0.0f, 0.0f, 0.0f);
            SetOrvaneFloat(maxInterpolation, 0.0f);
        }
        SetOrvaneFloat(m_OrvaneParameters[ORVANE_PARAM_TRANSPARENCY].Get(), m_Transparency);
    }
    return CAnimationNode::Render(context);
}

HRESULT COrvaneAnimationNode::Initialize(IRenderContext* context)
{
    // The base result is what the function returns at the end. The problems reported below are
    // warnings and do not change it.
    const HRESULT engine = CAnimationNode::Initialize(context);
    m_Scene = dynamic_cast<IScene*>(context);
    CAnimationHKBFileData* file = GetFileData();
    const std::string& model = GetModelFileName();
    if (file->GetSkeletonCount() != 0) {
        EchoDebugMessage("WARNING: File: %s includes a skeleton, when it should not", model.c_str());
    }
    // A merged tile design of plants and turned props alone has no model
    // file and no merged mesh: nothing is missing there.
    if (file->GetMeshCount() == 0 && !model.empty()) {
        EchoDebugMessage("WARNING: File %s does not include mesh data", model.c_str());
    }
    // Counted before the skeleton file is loaded, because that file may add bindings of its own
    // and the later warning is about the model alone.
    const uint32_t bindings = file->GetMeshBindingCount();
    if (!m_SkeletonFileName.empty()) {
        // The file data accumulates over loads, so only a comparison with the earlier count shows
        // whether the skeleton file brought a mesh.
        const uint32_t meshes = file->GetMeshCount();
        LoadHKBFile(m_SkeletonFileName.c_str(), -1, -1, 0, 0, nullptr, 1);
        if (file->GetSkeletonCount() == 0) {
            EchoDebugMessage("WARNING: File %s does not include skeleton data", m_SkeletonFileName.c_str());
        }
        if (file->GetMeshCount() > meshes) {
            EchoDebugMessage("WARNING: File %s includes a mesh when it should not", m_SkeletonFileName.c_str());
        }
    }
    // A model with no skeleton from either file is complete here: there is nothing to pair its
    // bindings with.
    if (file->GetSkeletonCount() == 0) {
        return engine;
    }
    if (bindings == 0) {
        EchoDebugMessage("WARNING: File %s does not include mesh binding data", model.c_str());
    }
    // A skin made apart from its skeleton is moved by the first skeleton.
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(file->GetSkeleton(0));
    // Counts again instead of using the earlier number, so bindings that arrived with the skeleton
    // file are paired too. A skeleton already set on a binding is replaced by the first one.
    for (uint32_t i = 0; i < file->GetMeshBindingCount(); ++i) {
        SmartPtr<IMeshBinding> binding;
        binding.Attach(file->GetMeshBinding(i));
        if (binding) {
            binding->SetSkeleton(skeleton.Get());
        }
    }
    // Such a skin's scene named no skeleton to draw it by either: it is
    // drawn with the palette of the skeleton it was just given.
    for (uint32_t i = 0; i < file->GetSceneDataNodeCount(); ++i) {
        SmartPtr<CAnimationSceneDataNode> node;
        node.Attach(file->GetSceneDataNode(i));
        if (node && node->GetKind() == ANIMATION_SCENE_NODE_SKINNED_MESH) {
            auto* skinned = static_cast<CAnimationSceneSkinnedMeshDataNode*>(node.Get());
            // Only a negative index means that no skeleton was named; an index the scene data
            // supplies is kept.
            if (skinned->GetSkeletonIndex() < 0) {
                skinned->SetSkeletonIndex(0);
            }
        }
    }
    return engine;
}

// Maps a material id to the pass of the geometry technique that draws it. The numbers must agree
// with the order of passes in the effect file, and ids not listed use pass 0.
uint32_t COrvaneAnimationNode::GetMaterialPass(int32_t materialId)
{
    switch (materialId) {
    case MATERIAL_TERRAINBLEND:
        return 2;
    case MATERIAL_TERRAINONLY:
        return 3;
    case MATERIAL_TRANS:
    case MATERIAL_EYES:
    case MATERIAL_CREST:
        return 1;
    case MATERIAL_SCROLLTRANSMASK:
    case MATERIAL_WATER:
        return 6;
    default:
        return 0;
    }
}

IGFXEffectPass* COrvaneAnimationNode::FindSectionPass(uint32_t mesh, const CMeshMaterial* material) const
{
    IGFXEffectTechnique* technique = GetGeometryTechnique(mesh);
    if (technique == nullptr) {
        return nullptr;
    }
    const uint32_t pass = GetMaterialPass(material->GetMaterialID());
    // An effect with fewer passes gives null instead of an index out of range. Water uses pass 6,
    // for instance, so its technique must have at least seven passes; with fewer, the section's
    // begin and end return E_FAIL.
    return pass < technique->GetPassCount() ? technique->GetPass(pass, false) : nullptr;
}

// Textures and parameters are set before BeginPass, so that the pass starts with this section's
// values.
HRESULT COrvaneAnimationNode::BeginSectionPass(uint32_t mesh, const CMeshMaterial* material)
{
    if (material == nullptr) {
        return E_INVALIDARG;
    }
    {
        // The wrappers are held only for this block. A missing or unloaded texture is not bound,
        // and the one from an earlier section then stays in place.
        SmartPtr<CTextureWrapper> diffuse;
        SmartPtr<CTextureWrapper> specular;
        SmartPtr<CTextureWrapper> normal;
        diffuse.Attach(material->GetDiffuseTexture(0));
        specular.Attach(material->GetSpecularTexture(0));
        normal.Attach(material->GetNormalTexture(0));
        SetOrvaneTexture(GetEffectParameter(PARAM_TEX_DIFFUSE), diffuse.Get());
        SetOrvaneTexture(GetEffectParameter(PARAM_TEX_SPECULAR), specular.Get());
        SetOrvaneTexture(GetEffectParameter(PARAM_TEX_NORMAL), normal.Get());
    }
    // The outline draws each section with pass 0 of its own technique, whatever the material, so
    // the choice by material id below is skipped.
    if (GetRenderPass() == ORVANE_OUTLINE_RENDER_PASS) {
        IGFXEffectPass* pass = m_OutlineTechnique ? m_OutlineTechnique->GetPass(0, false) : nullptr;
        return pass != nullptr ? pass->BeginPass() : E_FAIL;
    }
    const int32_t id = material->GetMaterialID();
    IGFXEffectParameter* materialColour = m_OrvaneParameters[ORVANE_PARAM_MATERIAL_COLOR].Get();
    switch (id) {
    // These ids index the colour table directly; SetMaterialColor fills the entries.
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: {
        const float* c = m_MaterialColors[id];
        SetOrvaneVector(materialColour, c[0], c[1], c[2], c[3]);
        break;
    }
    case MATERIAL_TERRAINBLEND:
    case MATERIAL_TERRAINONLY:
        SetOrvaneTexture(m_OrvaneParameters[ORVANE_PARAM_TEX_TERRAIN].Get(), m_TerrainTexture.Get());
        break;
    case MATERIAL_TRANS:
    case MATERIAL_EYES:
        break;
    case MATERIAL_SCROLLTRANSMASK:
    case MATERIAL_WATER:
        // Time comes from the scene, so nodes in one scene scroll in step. Without a scene it
        // stays at 0 and the surface stands still.
        SetOrvaneFloat(m_OrvaneParameters[ORVANE_PARAM_ELAPSED_SECONDS].Get(),
                       m_Scene != nullptr ? m_Scene->GetTotalTime() : 0.0f);
        break;
    case MATERIAL_CREST:
        SetOrvaneTexture(m_OrvaneParameters[ORVANE_PARAM_TEX_CREST].Get(), m_CrestTexture.Get());
        break;
    default:
        // Faction colour, cliff pieces and unknown ids draw in their
        // textures' own colours.
        SetOrvaneVector(materialColour, 1.0f, 1.0f, 1.0f, 1.0f);
        break;
    }
    IGFXEffectPass* pass = FindSectionPass(mesh, material);
    return pass != nullptr ? pass->BeginPass() : E_FAIL;
}

// Finds the pass again by the same rules as BeginSectionPass instead of remembering it. The render
// pass, the outline technique and the material id must therefore stay the same between the two
// calls, or a different pass would be ended.
HRESULT COrvaneAnimationNode::EndSectionPass(uint32_t mesh, const CMeshMaterial* material)
{
    if (material == nullptr) {
        return E_INVALIDARG;
    }
    if (GetRenderPass() == ORVANE_OUTLINE_RENDER_PASS) {
        IGFXEffectPass* pass = m_OutlineTechnique ? m_OutlineTechnique->GetPass(0, false) : nullptr;
        return pass != nullptr ? pass->EndPass() : E_FAIL;
    }
    IGFXEffectPass* pass = FindSectionPass(mesh, material);
    return pass != nullptr ? pass->EndPass() : E_FAIL;
}

HRESULT COrvaneAnimationNode::InitializeEffectParameters()
{
    const HRESULT engine = CAnimationNode::InitializeEffectParameters();
    // A failure in the base skips the lookup of this class's own parameters.
    if (FAILED(engine)) {
        return engine;
    }
    LookUpEffectParameters(ORVANE_PARAMETER_NAMES, ORVANE_PARAM_COUNT, m_OrvaneParameters);
    // The lookup's result is not passed on: an effect that is not loaded leaves the handles as
    // they were, and the setters skip null ones.
    return S_OK;
}

bool COrvaneAnimationNode::LookUpEffectParameters(const char* const* names, int count,
                                                  SmartPtr<IGFXEffectParameter>* out)
{
    CEffectWrapper* wrapper = GetEffectWrapper();
    // A false result means that nothing in the output array was touched. The caller must supply
    // room for as many handles as there are names.
    if (wrapper == nullptr || !wrapper->IsLoaded()) {
        return false;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(wrapper->GetEffectObject());
    if (!effect) {
        return false;
    }
    // Render reads the handles under this lock, so it cannot see a set that is only half replaced.
    CRecursiveLockGuard hold(GetNodeLock());
    for (int i = 0; i < count; ++i) {
        out[i].Attach(effect->GetParameterByName(names[i]));
    }
    return true;
}

void COrvaneAnimationNode::GetBoneMatrix(GFXMatrix* out, int32_t skeleton, int32_t bone)
{
    // The base fills the matrix first, and the early returns below leave that result unchanged.
    CAnimationNode::GetBoneMatrix(out, skeleton, bone);
    if (out == nullptr || skeleton < 0) {
        return;
    }
    SmartPtr<ISkeleton> held;
    held.Attach(GetFileData()->GetSkeleton(uint32_t(skeleton)));
    // Left bones are recognised by name alone. An unknown bone or missing kit data has an empty
    // name and is not mirrored.
    if (!ContainsLeftInAnyCase(OrvaneBoneName(held.Get(), bone))) {
        return;
    }
    // Scaling (-1, 1, 1) before the bone: row vectors, so the first row
    // turns round.
    for (int column = 0; column < 4; ++column) {
        // The first four elements are the first row, so a row of (1, 0, 0, 0) becomes (-1, 0, 0,
        // 0). The other rows, including the translation, stay as they are.
        out->m[column] = -out->m[column];
    }
}

int32_t COrvaneAnimationNode::DetachNode(CSceneNode* node, int32_t recalculateBounds)
{
    // An effect left running on a node that is no longer drawn would play
    // on where nobody sees it.
    StopFlaggedParticleEffects(node);
    return CAnimationNode::DetachNode(node, recalculateBounds);
}

void COrvaneAnimationNode::SetHiddenWithEffects(bool hidden)
{
    // Hiding stops only effects with a tag other than 0, so the others keep running. Showing
    // starts all of them, including those that were never stopped.
    ForEachAttachedParticleEffect([hidden](IParticleEffectNode& effect) {
        if (!hidden) {
            effect.Start();
        } else if (effect.GetEffectTag() != 0) {
            effect.Stop();
        }
    });
    SetHidden(hidden);
}

// Stops the tagged effects of a node and of everything attached below it. A node can be an effect,
// an animation node or neither, so each interface is asked for separately.
void COrvaneAnimationNode::StopFlaggedParticleEffects(CSceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    void* face = nullptr;
    if (node->QueryInterface(IID_PARTICLE_EFFECT_NODE, &face) && face != nullptr) {
        SmartPtr<IParticleEffectNode> effect;
        // The query has already added a reference; Attach takes it over without adding another, so
        // it is released at the end of the block.
        effect.Attach(static_cast<IParticleEffectNode*>(face));
        if (effect->GetEffectTag() != 0) {
            effect->Stop();
        }
    }
    // Cleared so that the pointer from the first query cannot be mistaken for the result of the
    // second.
    face = nullptr;
    if (!node->QueryInterface(IID_ANIMATION_NODE, &face) || face == nullptr) {
        return;
    }
    SmartPtr<IAnimationNode> animation;
    animation.Attach(static_cast<IAnimationNode*>(face));
    const int32_t count = animation->GetAttachedNodeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CSceneNode> attached;
        attached.Attach(animation->GetAttachedNodeAt(i));
        // The recursion ends at nodes that are not animation nodes or have nothing attached. A
        // null entry returns at once.
        StopFlaggedParticleEffects(attached.Get());
    }
}

void COrvaneAnimationNode::CalcAnimationMotionData(int32_t type, int32_t typeIndex, CAnimationMotionData* out)
{
    if (out == nullptr) {
        return;
    }
    CAnimationHKBFileData* file = GetFileData();
    SmartPtr<ISkeletalAnimation> animation;
    // The first animation with matching type and index ends the search. If there is none, the
    // caller's data is left untouched.
    for (uint32_t i = 0; i < file->GetAnimationCount() && !animation; ++i) {
        SmartPtr<ISkeletalAnimation> candidate;
        candidate.Attach(file->GetAnimation(i));
        if (candidate && candidate->GetAnimationType() == type && candidate->GetTypeIndex() == typeIndex) {
            animation = candidate;
        }
    }
    if (!animation) {
        return;
    }
    SmartPtr<CAnimationMotionData> motion;
    motion.Attach(animation->GetMotionData());
    // An animation without motion data stands still, so the output is zeroed to keep old values
    // from moving the model.
    if (!motion) {
        std::fill(std::begin(out->m_Totals), std::end(out->m_Totals), 0.0f);
        std::fill(std::begin(out->m_Rates), std::end(out->m_Rates), 0.0f);
        out->m_Factor = 0.0f;
        return;
    }
    const float duration = animation->GetDuration();
    for (int axis = 0; axis < 3; ++axis) {
        // An animation of no length has no rate rather than an endless one.
        out->m_Rates[axis] = duration > 0.0f ? motion->m_Totals[axis] / duration : 0.0f;
    }
    out->m_Factor = motion->m_Factor;
}

void COrvaneAnimationNode::SetOutlineTechnique(IGFXEffectTechnique* technique)
{
    CRecursiveLockGuard hold(GetNodeLock());
    // With no technique set, BeginSectionPass returns E_FAIL for the sections of an outline pass.
    m_OutlineTechnique = technique;
}
