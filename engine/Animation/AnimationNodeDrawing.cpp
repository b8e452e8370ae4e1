/*
 * Prepares an animated node's effect and draws its meshes, skeleton lines and normals. The effect
 * is obtained first; its parameters and one technique per mesh are looked up later on the graphics
 * thread and may be missing, so users test for null. Render fixes one pose for the whole call,
 * from this node or copied from its pose source, and the mesh, skeleton and attachment code reads
 * it through GetRenderPalettes and GetRenderTransforms. Each mesh follows the same nesting: world
 * matrix, technique, section pass, draw. The normals and skeleton views share one line engine and
 * the skeleton technique.
 */
#include "engine/Animation/AnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationNodeInitializeEffectParametersTask.h"
#include "engine/Animation/AnimationNodeInternal.h"
#include "engine/Animation/BoneTransformMatrix.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/LineEngine.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The warnings of the graphics-thread checks name this file as the Part's
// callers know it.
constexpr const char* NODE_DRAWING_FILE = "Animation\\AnimationNode";

bool IsNodeWrapperLoaded(const CGraphicWrapper* wrapper)
{
    return wrapper != nullptr && wrapper->IsLoaded();
}

// Clamps to the range 0 to 1, then rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128.
// Without the clamp a larger value would spill into the neighbouring channel when the caller
// shifts and combines the bytes.
uint32_t PackNodeColourChannel(float value)
{
    if (value >= 1.0f) {
        return 255u;
    }
    if (value <= 0.0f) {
        return 0u;
    }
    return uint32_t(255.0f * value + 0.5f);
}

// The texture part of a technique name from what the mesh has.
const char* NodeTechniqueTexturePart(bool diffuse, bool specular, bool normal)
{
    if (diffuse) {
        if (specular && normal) {
            return "_DiffuseSpecularNormal";
        }
        if (specular) {
            return "_DiffuseSpecular";
        }
        return normal ? "_DiffuseNormal" : "_Diffuse";
    }
    if (specular && normal) {
        return "_SpecularNormal";
    }
    if (specular) {
        return "_Specular";
    }
    return normal ? "_Normal" : "";
}

// A missing wrapper or texture sets null on purpose. Otherwise a section without, say, a normal
// map would be drawn with the one left by the section before it.
void SetNodeTextureParameter(IGFXEffectParameter* parameter, CTextureWrapper* wrapper)
{
    if (parameter == nullptr) {
        return;
    }
    SmartPtr<IGFXTexture> texture;
    if (wrapper != nullptr) {
        texture.Attach(wrapper->GetTexture());
    }
    parameter->SetTexture(texture.Get());
}
} // namespace

// S_OK means the effect was obtained, not that it can be drawn with: the parameters are not looked
// up here, and the task is queued only if there is a draw manager. The old effect is dropped
// before the lookup, so a failed lookup leaves the node without one; a null file name leaves the
// old one in place.
HRESULT CAnimationNode::InitializeEffect(const char* effectFileName)
{
    if (effectFileName == nullptr) {
        return E_INVALIDARG;
    }
    m_Effect.Reset();
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources == nullptr) {
        EchoDebugMessage("ERROR: CAnimationNode::InitializeEffect FAILED because resource manager is NULL");
        return E_FAIL;
    }
    m_Effect.Attach(resources->GetEffect(effectFileName, true, true));
    if (!m_Effect) {
        EchoDebugMessage("ERROR: CAnimationNode::InitializeEffect FAILED to get effect from resource manager: %s",
                         effectFileName);
        return E_FAIL;
    }
    SmartPtr<CAnimationNodeInitializeEffectParametersTask> task(new CAnimationNodeInitializeEffectParametersTask(this));
    if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
        drawManager->AddTask(task.Get());
    }
    return S_OK;
}

HRESULT CAnimationNode::InitializeEffectParameters()
{
    CheckGraphicsThread(NODE_DRAWING_FILE, __LINE__);
    if (!IsNodeWrapperLoaded(m_Effect.Get())) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return E_FAIL;
    }
    CRecursiveLockGuard hold(m_NodeLock);
    // The index serves both arrays, so s_ParameterNames has to keep the order of EEffectParameter.
    // A name the effect lacks is not treated as an error; the code that sets values skips
    // parameters that are null.
    for (int i = 0; i < PARAM_COUNT; ++i) {
        m_Parameters[i].Attach(effect->GetParameterByName(s_ParameterNames[i]));
    }
    return InitializeTechniques();
}

// Failing here tells InitializeTechniques to build the suffix from the mesh's textures. A version
// that succeeds replaces that part of the name entirely, even with an empty string.
HRESULT CAnimationNode::GetTechniqueSuffix(uint32_t /*mesh*/, std::string& /*suffix*/)
{
    return E_FAIL;
}

// Rebuilds the techniques from nothing, under the lock Render holds while it uses them. Slots are
// indexed by mesh, so a technique that is not found leaves a null in its slot and does not shift
// the others. Without a loaded effect the old techniques stay and the result is still S_OK.
HRESULT CAnimationNode::InitializeTechniques()
{
    if (!IsNodeWrapperLoaded(m_Effect.Get())) {
        return S_OK;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return S_OK;
    }
    CRecursiveLockGuard hold(m_NodeLock);
    m_SkeletonTechnique.Reset();
    m_GeometryTechniques.clear();
    const uint32_t meshes = m_FileData->GetMeshCount();
    m_GeometryTechniques.resize(meshes);
    for (uint32_t m = 0; m < meshes; ++m) {
        // The first scene data node that draws the mesh decides.
        const char* skinning = "NonSkinning";
        for (uint32_t n = 0; n < m_FileData->GetSceneDataNodeCount(); ++n) {
            SmartPtr<CAnimationSceneDataNode> node;
            node.Attach(m_FileData->GetSceneDataNode(n));
            if (node && node->GetMeshIndex() == int32_t(m)) {
                if (node->GetKind() == ANIMATION_SCENE_NODE_SKINNED_MESH) {
                    skinning = "Skinning";
                }
                break;
            }
        }
        // A skinned mesh with diffuse and normal textures gives
        // AnimationNode_Geometry_Skinning_DiffuseNormal. A mesh attached whole to one bone counts
        // as NonSkinning, because its bone goes into the world matrix and not into the palette.
        std::string name = std::string("AnimationNode_Geometry_") + skinning;
        std::string suffix;
        if (SUCCEEDED(GetTechniqueSuffix(m, suffix))) {
            name += suffix;
        } else {
            SmartPtr<IMesh> mesh;
            mesh.Attach(m_FileData->GetMesh(m));
            if (mesh) {
                name += NodeTechniqueTexturePart(mesh->HasDiffuseTexture(), mesh->HasSpecularTexture(), mesh->HasNormalTexture());
            }
        }
        m_GeometryTechniques[m].Attach(effect->GetTechniqueByName(name.c_str()));
        if (!m_GeometryTechniques[m]) {
            EchoDebugMessage("WARNING: %s technique not detected in %s", name.c_str(), m_EffectFileName.c_str());
        }
    }
    m_SkeletonTechnique.Attach(effect->GetTechniqueByName("AnimationNode_Skeleton"));
    if (!m_SkeletonTechnique) {
        EchoDebugMessage("WARNING: AnimationNode_Skeleton technique not detected in %s", m_EffectFileName.c_str());
    }
    return S_OK;
}

HRESULT CAnimationNode::InitializeLineEngine()
{
    m_LineEngine.reset();
    uint32_t bones = 0;
    for (uint32_t i = 0; i < m_FileData->GetSkeletonCount(); ++i) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(m_FileData->GetSkeleton(i));
        bones += skeleton ? skeleton->GetBoneCount() : 0;
    }
    uint32_t vertices = 0;
    for (uint32_t m = 0; m < m_FileData->GetMeshCount(); ++m) {
        SmartPtr<IMesh> mesh;
        mesh.Attach(m_FileData->GetMesh(m));
        for (uint32_t s = 0; mesh && s < mesh->GetSectionCount(); ++s) {
            SmartPtr<IMeshSection> section;
            section.Attach(mesh->GetSection(s));
            vertices += section ? section->GetVertexCount() : 0;
        }
    }
    // A bone needs up to 8 points: 2 for the line to its parent and 2 for each of three axes. A
    // vertex needs 2 for its normal. The views are drawn in separate batches, so the larger need
    // is enough: 50 bones and 3000 vertices give max(400, 6000) = 6000. An empty model still gets
    // room for one line.
    uint32_t capacity = std::max(8 * bones, 2 * vertices);
    if (capacity == 0) {
        capacity = 2;
    }
    m_LineEngine = std::make_unique<PM::CLineEngine>();
    return m_LineEngine->Create(capacity, false);
}

HRESULT CAnimationNode::BeginTechnique(IGFXEffectTechnique* technique)
{
    return technique != nullptr ? technique->Begin(0) : E_FAIL;
}

HRESULT CAnimationNode::EndTechnique(IGFXEffectTechnique* technique)
{
    return technique != nullptr ? technique->End() : E_FAIL;
}

// Textures are set before the pass begins, so the pass starts with this section's own. A null
// material leaves the texture parameters as they were. EndSectionPass may follow only if this
// succeeded, which is why RenderMesh skips a section that fails here.
HRESULT CAnimationNode::BeginSectionPass(uint32_t mesh, const CMeshMaterial* material)
{
    IGFXEffectTechnique* technique = GetGeometryTechnique(mesh);
    if (technique == nullptr) {
        return E_FAIL;
    }
    if (material != nullptr) {
        SmartPtr<CTextureWrapper> diffuse;
        SmartPtr<CTextureWrapper> specular;
        SmartPtr<CTextureWrapper> normal;
        diffuse.Attach(material->GetDiffuseTexture(0));
        specular.Attach(material->GetSpecularTexture(0));
        normal.Attach(material->GetNormalTexture(0));
        SetNodeTextureParameter(m_Parameters[PARAM_TEX_DIFFUSE].Get(), diffuse.Get());
        SetNodeTextureParameter(m_Parameters[PARAM_TEX_SPECULAR].Get(), specular.Get());
        SetNodeTextureParameter(m_Parameters[PARAM_TEX_NORMAL].Get(), normal.Get());
    }
    IGFXEffectPass* pass = technique->GetPass(0, false);
    return pass != nullptr ? pass->BeginPass() : E_FAIL;
}

HRESULT CAnimationNode::EndSectionPass(uint32_t mesh, const CMeshMaterial* /*material*/)
{
    IGFXEffectTechnique* technique = GetGeometryTechnique(mesh);
    IGFXEffectPass* pass = technique != nullptr ? technique->GetPass(0, false) : nullptr;
    return pass != nullptr ? pass->EndPass() : E_FAIL;
}

IGFXEffectTechnique* CAnimationNode::GetGeometryTechnique(uint32_t mesh) const
{
    return mesh < m_GeometryTechniques.size() ? m_GeometryTechniques[mesh].Get() : nullptr;
}

IGFXEffectParameter* CAnimationNode::GetEffectParameter(EEffectParameter parameter) const
{
    return parameter >= 0 && parameter < PARAM_COUNT ? m_Parameters[parameter].Get() : nullptr;
}

// Copies whatever the state manager holds at this moment, so it has to be called after the world
// matrix is pushed and again for each new one. The values still need a CommitChanges on the
// technique before the draw.
void CAnimationNode::SetWorldTransformParameters(CRenderStateManager& states)
{
    if (IGFXEffectParameter* p = m_Parameters[PARAM_WORLD_VIEW_PROJ].Get()) {
        p->SetMatrix(states.GetWorldViewProjection());
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_WORLD].Get()) {
        p->SetMatrix(states.GetWorld());
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_WORLD_INVERSE].Get()) {
        p->SetMatrix(states.GetWorldInverse());
    }
}

// The table pairs each four-float vector with its parameter, so an added entry must point to at
// least four floats. The rim light directions have three and are therefore set as arrays below.
// Nothing here depends on the mesh, so once per Render is enough.
void CAnimationNode::SetLightingParameters(IRenderContext* /*context*/)
{
    const struct
    {
        EEffectParameter parameter;
        const float* values;
    } vectors[] = {
        {PARAM_LIGHT_AMBIENT, m_LightAmbient},          {PARAM_LIGHT_DIFFUSE, m_LightDiffuse},
        {PARAM_LIGHT_DIR, m_LightDirection},            {PARAM_RIM_LIGHT_DIFFUSE0, m_RimLightDiffuse0},
        {PARAM_RIM_LIGHT_DIFFUSE1, m_RimLightDiffuse1},
    };
    for (const auto& entry : vectors) {
        if (IGFXEffectParameter* p = m_Parameters[entry.parameter].Get()) {
            const GFXVector4 value{entry.values[0], entry.values[1], entry.values[2], entry.values[3]};
            p->SetVector(&value);
        }
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_RIM_LIGHT_DIR0].Get()) {
        p->SetFloatArray(m_RimLightDirection0, 3);
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_RIM_LIGHT_DIR1].Get()) {
        p->SetFloatArray(m_RimLightDirection1, 3);
    }
}

// With geometry, skeleton and normals all switched off, the call ends before the attachments and
// the base class are reached. Otherwise it settles the pose, sets the values shared by all meshes,
// and draws the meshes, skeleton lines, normals and attachments in that order.
HRESULT CAnimationNode::Render(IRenderContext* context)
{
    if (context == nullptr) {
        return E_FAIL;
    }
    if (m_DrawGeometry == 0 && m_DrawSkeleton == 0 && m_DrawNormals == 0) {
        return S_OK;
    }
    // The source's pose is copied under the source's lock alone, before this
    // node's lock is taken: a detach on the game thread holds the source's
    // lock while it takes this node's (to drop the pose source), so holding
    // both here in the other order could deadlock the two threads.
    SmartPtr<IAnimationNode> source;
    {
        CRecursiveLockGuard hold(m_NodeLock);
        source.Reset(m_PoseSource);
    }
    const bool copied = source && CopySourcePose(*source);
    CRecursiveLockGuard hold(m_NodeLock);
    // Clears the pose pointers on each way out, including the early failure below. They point into
    // buffers that are steady only while m_NodeLock is held, and as this object is declared after
    // the lock guard, it is destroyed before the lock is released.
    struct SRenderPoseScope
    {
        CAnimationNode& node;
        ~SRenderPoseScope()
        {
            node.m_RenderingPose = false;
            node.m_RenderPalettes = nullptr;
            node.m_RenderTransforms = nullptr;
        }
    } renderPose{*this};
    m_RenderingPose = true;
    if (!source) {
        m_RenderPalettes = GetMatrixPalettes();
        m_RenderTransforms = GetModelTransforms();
    } else if (copied && m_PoseSource == source.Get()) {
        // Used only if the copy succeeded and the source is still the same one, since it could
        // have been changed while this node's lock was free.
        m_RenderPalettes = &m_SourcePalettes;
        m_RenderTransforms = &m_SourceTransforms;
    }
    // Otherwise the source went while its pose was copied: the node draws
    // without a pose this once, as it will from now on.
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return E_FAIL;
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_VIEW_INVERSE].Get()) {
        p->SetMatrix(states->GetViewInverse());
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_VIEW_PROJ].Get()) {
        p->SetMatrix(states->GetViewProjection());
    }
    if (IGFXEffectParameter* p = m_Parameters[PARAM_EYE_POS].Get()) {
        // If the context is no scene, or the scene has no camera, the parameter keeps its last
        // value. The fourth component is 1 because the eye is a point, not a direction.
        IScene* scene = dynamic_cast<IScene*>(context);
        ICamera* camera = scene != nullptr ? scene->GetRenderCamera() : nullptr;
        if (camera != nullptr) {
            GFXVector3 eye;
            camera->GetEye(&eye);
            const GFXVector4 value{eye.x, eye.y, eye.z, 1.0f};
            p->SetVector(&value);
        }
    }
    SetLightingParameters(context);

    if (m_DrawGeometry != 0 && !m_GeometryTechniques.empty()) {
        RenderGeometry(*states);
    }

    // BeginTechnique fails for a null technique, so m_SkeletonTechnique needs no further test
    // inside. Each End call stands where its Begin has succeeded, which keeps technique and pass
    // balanced when one of them fails.
    if (m_DrawSkeleton != 0 && SUCCEEDED(BeginTechnique(m_SkeletonTechnique.Get()))) {
        if (m_FileData->GetSkeletonCount() != 0) {
            SetWorldTransformParameters(*states);
            m_SkeletonTechnique->CommitChanges();
            IGFXEffectPass* pass = m_SkeletonTechnique->GetPass(0, false);
            if (pass != nullptr && SUCCEEDED(pass->BeginPass())) {
                for (uint32_t i = 0; i < m_FileData->GetSkeletonCount(); ++i) {
                    RenderSkeleton(int32_t(i));
                }
                pass->EndPass();
            }
        }
        EndTechnique(m_SkeletonTechnique.Get());
    }

    if (m_DrawNormals != 0 && m_LineEngine && SUCCEEDED(BeginTechnique(m_SkeletonTechnique.Get()))) {
        IGFXEffectPass* pass = m_SkeletonTechnique->GetPass(0, false);
        if (pass != nullptr) {
            // The lines are in the meshes' own space: the node's transforms.
            SetWorldTransformParameters(*states);
            m_SkeletonTechnique->CommitChanges();
        }
        if (pass != nullptr && SUCCEEDED(pass->BeginPass())) {
            // One batch spans all meshes, because RenderNormals only adds points and leaves Begin
            // and End to its caller. RenderSkeleton, by contrast, opens a batch of its own on each
            // call.
            m_LineEngine->Begin(PM::CLineEngine::KIND_LINE_LIST, 0);
            m_LineEngine->SetColor(0xFFFFFF00u);
            for (uint32_t m = 0; m < m_FileData->GetMeshCount(); ++m) {
                RenderNormals(m);
            }
            m_LineEngine->End(true);
            pass->EndPass();
        }
        EndTechnique(m_SkeletonTechnique.Get());
    }

    // The chosen pose is still in force here, so nodes on bones are placed from the same pose as
    // the meshes. An attached node that draws this node's pose locks m_NodeLock again on this
    // thread in CopySourcePose, which works because the lock is recursive.
    RenderAttachedNodes(context);
    return CSceneNode::Render(context);
}

// Copies palettes and transforms so that drawing can go on after the source's lock is released.
// Must be called without this node's m_NodeLock held, for the reason given in Render. On false the
// previous copy remains, and Render does not use it. A source of another class has no m_NodeLock
// to take, so the guard gets null.
bool CAnimationNode::CopySourcePose(IAnimationNode& source)
{
    auto* node = dynamic_cast<CAnimationNode*>(&source);
    CRecursiveLockGuard hold(node != nullptr ? &node->m_NodeLock : nullptr);
    const std::vector<std::vector<GFXMatrix>>* palettes = source.GetMatrixPalettes();
    const std::vector<std::vector<SBoneTransform>>* transforms = source.GetModelTransforms();
    if (palettes == nullptr || transforms == nullptr) {
        return false;
    }
    // Assigned element by element, so that from the second frame on the
    // copy reuses its storage.
    m_SourcePalettes.resize(palettes->size());
    for (size_t i = 0; i < palettes->size(); ++i) {
        m_SourcePalettes[i].assign((*palettes)[i].begin(), (*palettes)[i].end());
    }
    m_SourceTransforms.resize(transforms->size());
    for (size_t i = 0; i < transforms->size(); ++i) {
        m_SourceTransforms[i].assign((*transforms)[i].begin(), (*transforms)[i].end());
    }
    return true;
}

// During Render a null result means there is no pose to draw, and it must not fall back to
// GetPalettesToDraw, which could lead to the source's own buffers. That is why m_RenderingPose is
// kept as a separate flag and null is not used as the sign.
const std::vector<std::vector<GFXMatrix>>* CAnimationNode::GetRenderPalettes()
{
    return m_RenderingPose ? m_RenderPalettes : GetPalettesToDraw();
}

const std::vector<std::vector<SBoneTransform>>* CAnimationNode::GetRenderTransforms()
{
    return m_RenderingPose ? m_RenderTransforms : GetTransformsToDraw();
}

// A mesh used by several scene data nodes is drawn once for each, with that node's matrix. Nodes
// without a mesh are skipped. The kind decides how bones enter: not at all, through the palette,
// or through the world matrix.
void CAnimationNode::RenderGeometry(CRenderStateManager& states)
{
    for (uint32_t n = 0; n < m_FileData->GetSceneDataNodeCount(); ++n) {
        SmartPtr<CAnimationSceneDataNode> node;
        node.Attach(m_FileData->GetSceneDataNode(n));
        if (!node || node->GetMeshIndex() < 0) {
            continue;
        }
        const uint32_t mesh = uint32_t(node->GetMeshIndex());
        IGFXEffectTechnique* technique = GetGeometryTechnique(mesh);
        GFXMatrix matrix;
        node->GetMatrix(matrix.m);
        switch (node->GetKind()) {
        case ANIMATION_SCENE_NODE_UNSKINNED_MESH:
            // The push has to come before the parameters are set, as they are read back from the
            // state manager. The pop stands outside the technique's test, so the matrix stack is
            // restored even when the technique is missing.
            states.PushWorldMatrix(&matrix, true);
            SetWorldTransformParameters(states);
            if (SUCCEEDED(BeginTechnique(technique))) {
                RenderMesh(mesh);
                EndTechnique(technique);
            }
            states.PopWorldMatrix(true);
            break;
        case ANIMATION_SCENE_NODE_SKINNED_MESH: {
            states.PushWorldMatrix(&matrix, true);
            SetWorldTransformParameters(states);
            if (SUCCEEDED(BeginTechnique(technique))) {
                const int32_t skeleton = static_cast<CAnimationSceneSkinnedMeshDataNode&>(*node).GetSkeletonIndex();
                IGFXEffectParameter* palette = m_Parameters[PARAM_MAT_PALETTE].Get();
                const std::vector<std::vector<GFXMatrix>>* palettes = GetRenderPalettes();
                // Set after the technique has begun and committed for each section in RenderMesh.
                // The sign is tested before the cast, because -1 as a size_t would be a huge
                // index.
                if (skeleton >= 0 && palette != nullptr && palettes != nullptr &&
                    size_t(skeleton) < palettes->size()) {
                    const std::vector<GFXMatrix>& matrices = (*palettes)[size_t(skeleton)];
                    if (!matrices.empty()) {
                        palette->SetMatrixArray(matrices.data(), uint32_t(matrices.size()));
                    }
                }
                RenderMesh(mesh);
                EndTechnique(technique);
            }
            states.PopWorldMatrix(true);
            break;
        }
        case ANIMATION_SCENE_NODE_UNSKINNED_ATTACHED_MESH: {
            const auto& attached = static_cast<CAnimationSceneUnskinnedAttachedMeshDataNode&>(*node);
            const std::vector<std::vector<SBoneTransform>>* transforms = GetRenderTransforms();
            GFXMatrix bone;
            // If any index is out of range or there is no pose, bone keeps its default value and
            // the mesh is still drawn. Signs are tested before the casts and the skeleton before
            // its bones, as each step makes the next lookup valid.
            if (transforms != nullptr && attached.GetSkeletonIndex() >= 0 &&
                size_t(attached.GetSkeletonIndex()) < transforms->size() && attached.GetBoneIndex() >= 0 &&
                size_t(attached.GetBoneIndex()) < (*transforms)[size_t(attached.GetSkeletonIndex())].size()) {
                BoneTransformToMatrix(
                    (*transforms)[size_t(attached.GetSkeletonIndex())][size_t(attached.GetBoneIndex())], false, bone);
            }
            // The bone applies first, then the node's own placement.
            const GFXMatrix world = GFXMatrixMultiply(bone, matrix);
            states.PushWorldMatrix(&world, true);
            SetWorldTransformParameters(states);
            if (SUCCEEDED(BeginTechnique(technique))) {
                RenderMesh(mesh);
                EndTechnique(technique);
            }
            states.PopWorldMatrix(true);
            break;
        }
        default:
            break;
        }
    }
}

// Expects the caller to have begun a technique and set the world parameters. A section without a
// material or whose pass fails is skipped and the rest are still drawn, so S_OK does not mean that
// everything appeared. The missing technique is logged once per node, not on each frame.
HRESULT CAnimationNode::RenderMesh(uint32_t meshIndex)
{
    CheckGraphicsThread(NODE_DRAWING_FILE, __LINE__);
    SmartPtr<IMesh> mesh;
    mesh.Attach(m_FileData->GetMesh(meshIndex));
    if (!mesh) {
        return E_FAIL;
    }
    CDrawManager* drawManager = GetDrawManager();
    IGFXEffectTechnique* technique = GetGeometryTechnique(meshIndex);
    // A game node may begin a technique of its own (the outline pass) even
    // where the mesh's is missing; without the mesh's technique there is
    // nothing to commit the section's values to, so the mesh is not drawn.
    if (technique == nullptr) {
        if (!m_MissingTechniqueLogged.exchange(true)) {
            EchoDebugMessage("WARNING: CAnimationNode::RenderMesh: mesh %u of %s has no technique and is not drawn",
                             meshIndex, m_ModelFileName.c_str());
        }
        return E_FAIL;
    }
    for (uint32_t s = 0; s < mesh->GetSectionCount(); ++s) {
        SmartPtr<IMeshSection> section;
        section.Attach(mesh->GetSection(s));
        const CMeshMaterial* material = section ? section->GetMaterial() : nullptr;
        if (material == nullptr || FAILED(BeginSectionPass(meshIndex, material))) {
            continue;
        }
        if (IGFXEffectParameter* p = m_Parameters[PARAM_BONES_PER_VERTEX].Get()) {
            p->SetInt(int32_t(section->GetBonesPerVertex()));
        }
        SmartPtr<CVertexBufferWrapper> vertices;
        SmartPtr<CIndexBufferWrapper> indices;
        SmartPtr<CInputLayoutWrapper> layout;
        vertices.Attach(section->GetVertexBuffer());
        indices.Attach(section->GetIndexBuffer());
        layout.Attach(section->GetInputLayout());
        // Buffers may not be loaded yet; the section is then left out for this frame, but its pass
        // is still ended below.
        if (drawManager != nullptr && IsNodeWrapperLoaded(vertices.Get()) && IsNodeWrapperLoaded(indices.Get()) &&
            IsNodeWrapperLoaded(m_Effect.Get())) {
            drawManager->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
            drawManager->SetIndexBuffer(indices.Get());
            drawManager->SetVertexBuffer(0, vertices.Get(), 0, section->GetVertexSize());
            drawManager->SetInputLayout(layout.Get());
            // The bone count was set after the pass began, so it has to be committed here to reach
            // this section's draw.
            technique->CommitChanges();
            drawManager->DrawIndexed(0, 0, section->GetVertexCount(), section->GetTriangleCount());
        }
        EndSectionPass(meshIndex, material);
    }
    return S_OK;
}

// Adds two points per vertex to the batch that Render has opened: the position and the position
// plus m_NormalLength times the normal. With length 2, position (1,0,0) and normal (0,1,0), the
// line ends at (1,2,0). Vertices are used as stored, without the palette, so the normals of a
// skinned mesh do not follow its animation.
HRESULT CAnimationNode::RenderNormals(uint32_t meshIndex)
{
    CheckGraphicsThread(NODE_DRAWING_FILE, __LINE__);
    if (!m_LineEngine) {
        return E_FAIL;
    }
    SmartPtr<IMesh> mesh;
    mesh.Attach(m_FileData->GetMesh(meshIndex));
    if (!mesh) {
        return E_FAIL;
    }
    for (uint32_t s = 0; s < mesh->GetSectionCount(); ++s) {
        SmartPtr<IMeshSection> section;
        section.Attach(mesh->GetSection(s));
        if (!section) {
            continue;
        }
        // Every format starts with the position and the normal; the stride
        // is the section's own vertex size, whatever the format.
        const uint32_t stride = section->GetVertexSize();
        const uint32_t count = section->GetVertexCount();
        SmartPtr<CVertexBufferWrapper> wrapper;
        wrapper.Attach(section->GetVertexBuffer());
        // Position and normal take six floats, or 24 bytes. A smaller stride would read into the
        // next vertex, and a stride of zero would divide by zero below.
        if (stride < 6 * sizeof(float) || count == 0 || !IsNodeWrapperLoaded(wrapper.Get())) {
            continue;
        }
        SmartPtr<IGFXBuffer> buffer;
        buffer.Attach(wrapper->GetBuffer());
        void* data = nullptr;
        if (!buffer || FAILED(buffer->Map(GFXLOCK_READ, &data)) || data == nullptr) {
            continue;
        }
        // Never read past the buffer, whatever the section claims.
        const uint32_t fit = std::min(count, buffer->GetSize() / stride);
        // With a buffer of 1000 bytes and a stride of 32, at most 31 whole vertices are read, even
        // if the section claims 40. The bytes are copied out with memcpy, so the stride need not
        // keep the floats aligned.
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        for (uint32_t v = 0; v < fit; ++v) {
            float vertex[6];
            std::memcpy(vertex, bytes + size_t(v) * stride, sizeof(vertex));
            m_LineEngine->AddPoint(vertex[0], vertex[1], vertex[2]);
            m_LineEngine->AddPoint(vertex[0] + m_NormalLength * vertex[3], vertex[1] + m_NormalLength * vertex[4],
                                   vertex[2] + m_NormalLength * vertex[5]);
        }
        buffer->Unmap();
    }
    return S_OK;
}

// Draws one skeleton as lines in model space, in its own batch inside the pass Render has begun.
// With animation switched off it draws nothing but leaves the view on; a missing pose, line
// engine, core or skeleton turns the view off.
HRESULT CAnimationNode::RenderSkeleton(int32_t skeletonIndex)
{
    CheckGraphicsThread(NODE_DRAWING_FILE, __LINE__);
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    auto fail = [this](const char* message) {
        EchoDebugMessage("%s", message);
        // Logged once: the view turns itself off.
        m_DrawSkeleton = 0;
        m_DrawBoneAxes = 0;
        return E_FAIL;
    };
    const std::vector<std::vector<SBoneTransform>>* transforms = GetRenderTransforms();
    if (transforms == nullptr) {
        return fail("ERROR: CAnimationNode::RenderSkeleton FAILED because there is no model transforms array");
    }
    if (!m_LineEngine) {
        return fail("ERROR: CAnimationNode::RenderSkeleton FAILED because there is no line engine (Check the "
                    "bUseLineEngine parameter value in the constructor)");
    }
    if (skeletonIndex < 0 || size_t(skeletonIndex) >= transforms->size() ||
        (*transforms)[size_t(skeletonIndex)].empty()) {
        return fail("ERROR: CAnimationNode::RenderSkeleton FAILED because the model transform array is NULL");
    }
    SmartPtr<IAnimationCore> core;
    if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    if (!core) {
        return fail("ERROR: CAnimationNode::RenderSkeleton FAILED because animation core is NULL");
    }
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(m_FileData->GetSkeleton(uint32_t(skeletonIndex)));
    if (!skeleton) {
        return fail("ERROR: CAnimationNode::RenderSkeleton FAILED because skeleton core is NULL");
    }
    const std::vector<SBoneTransform>& bones = (*transforms)[size_t(skeletonIndex)];
    // Element 3 goes into the top byte, followed by elements 0, 1 and 2. A colour of {1, 0.5, 0,
    // 1} gives the bytes 255, 255, 128 and 0, so 0xFFFF8000.
    const uint32_t colour = (PackNodeColourChannel(m_SkeletonColor[3]) << 24) | (PackNodeColourChannel(m_SkeletonColor[0]) << 16) |
                            (PackNodeColourChannel(m_SkeletonColor[1]) << 8) | PackNodeColourChannel(m_SkeletonColor[2]);
    m_LineEngine->Begin(PM::CLineEngine::KIND_LINE_LIST, 0);
    // Three bones in a chain have parents -1, 0 and 1, which makes two connecting lines. With axes
    // on, nine more follow: 11 lines or 22 points, within the 24 that InitializeLineEngine counts
    // for three bones. The root has no parent and gets no connecting line.
    for (uint32_t k = 0; k < bones.size(); ++k) {
        const SBoneTransform& bone = bones[k];
        const int16_t parent = skeleton->GetParentIndex(k);
        if (parent != -1 && parent >= 0 && size_t(parent) < bones.size()) {
            m_LineEngine->SetColor(colour);
            m_LineEngine->AddPoint(bone.translation.x, bone.translation.y, bone.translation.z);
            const SBoneTransform& up = bones[size_t(parent)];
            m_LineEngine->AddPoint(up.translation.x, up.translation.y, up.translation.z);
        }
        if (m_DrawBoneAxes != 0) {
            const uint32_t axisColours[3] = {0x7FFF0000u, 0x7F00FF00u, 0x7F0000FFu};
            for (int axis = 0; axis < 3; ++axis) {
                platform::anim::SAnimVector4 unit;
                (axis == 0 ? unit.x : axis == 1 ? unit.y : unit.z) = 1.0f;
                // Turning a unit axis by the bone's rotation gives its direction in model space.
                // Adding the bone's translation ends the line one unit away from the joint,
                // whatever the bone's scale.
                const platform::anim::SAnimVector4 turned = platform::anim::RotateVector(bone.rotation, unit);
                m_LineEngine->SetColor(axisColours[axis]);
                m_LineEngine->AddPoint(bone.translation.x, bone.translation.y, bone.translation.z);
                m_LineEngine->AddPoint(bone.translation.x + turned.x, bone.translation.y + turned.y,
                                       bone.translation.z + turned.z);
            }
        }
    }
    return m_LineEngine->End(true);
}
