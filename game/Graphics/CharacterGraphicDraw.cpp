/*
 * Steers the character effect through a draw: its parameters and techniques are looked up by name
 * at initialisation, then a technique is chosen for the node, a pass with its parameters for each
 * mesh section, and the light values for the render context. Begin and end calls choose separately
 * from the same state, chiefly the render pass and m_Pewter, so that state has to stay the same
 * between a begin and its matching end. The technique begun outside the outline pass is kept in
 * m_BegunTechnique until EndTechnique takes it back.
 */
#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/IScene.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"
#include "game/Graphics/CharacterGraphicInternal.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Shell/WorldLighting.h"
#include "game/Shell/WorldTint.h"

#include <iterator>

// How a character feeds the character effect while the engine draws it:
// the outline pass, the pewter look, texture sets, environment maps and
// specular values per material, blinking eyes, pulsing colours, scrolling
// materials and the world's lights.

namespace
{
// In the order of CCharacterGraphic's parameter list.
const char* const CHARACTER_PARAMETER_NAMES[] = {
    "fNearPlane", "fFarPlane", "OutlineColor", "vTileCenterPosition", "fMaskIndex", "texTransparencyMap", "View",
    "OutlineSize", "OutlineSizeDistanceModifier", "OutlineMaximumSizeDistance", "vAnimationData", "texLightMap",
    "fSpecularIntensity", "fSpecularExponent", "texEnvironmentMap", "fFOWColorStrength", "fElapsedSeconds",
    "fMaterialColor", "texTerrain", "texCrest",
};

// In the order of CCharacterGraphic's technique list.
const char* const CHARACTER_TECHNIQUE_NAMES[] = {
    "AnimationNode_Geometry_NonSkinning_Pewter_WorldSpace",
    "AnimationNode_Geometry_NonSkinning_Pewter_TangentSpace",
    "AnimationNode_Geometry_Skinning_Pewter_WorldSpace",
    "AnimationNode_Geometry_Skinning_Pewter_TangentSpace",
    "OutlineRenderCCWSkinned20",
    "OutlineRenderCCWUnskinned20",
    "OutlineRenderCWSkinned20",
    "OutlineRenderCWUnskinned20",
};

// The eyes' texture holds this many frames side by side.
constexpr float CHARACTER_EYE_FRAME_COUNT = 3.0f;
// The eyes' frame by blink state: open, half shut, shut, half shut.
constexpr int32_t CHARACTER_EYE_FRAMES[] = {2, 1, 0, 1};
// The frame used whenever the blink state doesn't count; it equals the table's entry for state 0.
constexpr int32_t CHARACTER_EYES_OPEN = 2;

// The section passes of the character effect's techniques.
constexpr int32_t CHARACTER_PASS_COLOURED = 0;
// Pass numbers are positions handed to GetPass, so they have to follow the order of the passes
// inside the effect's techniques.
constexpr int32_t CHARACTER_PASS_TRANSPARENT = 1;
constexpr int32_t CHARACTER_PASS_EYES = 4;
constexpr int32_t CHARACTER_PASS_CREST = 5;
constexpr int32_t CHARACTER_PASS_SCROLLING = 6;
// The pewter techniques' passes.
constexpr int32_t CHARACTER_PEWTER_PASS_PLAIN = 0;
constexpr int32_t CHARACTER_PEWTER_PASS_EYES = 1;
// Negative, so it can't be mistaken for a pass; callers compare against it before they cast the
// pass to unsigned.
constexpr int32_t CHARACTER_SECTION_NOT_DRAWN = -1;

// A texture is bound only once it has loaded: an unloaded one leaves what
// is bound.
void SetCharacterTexture(IGFXEffectParameter* parameter, CTextureWrapper* wrapper)
{
    if (parameter == nullptr || wrapper == nullptr || !wrapper->IsLoaded()) {
        return;
    }
    SmartPtr<IGFXTexture> texture;
    texture.Attach(wrapper->GetTexture());
    // Even a loaded wrapper may yield no texture object, and then the old binding stays too.
    if (texture) {
        parameter->SetTexture(texture.Get());
    }
}

void SetCharacterVector(IGFXEffectParameter* parameter, float x, float y, float z, float w)
{
    if (parameter != nullptr) {
        const GFXVector4 value{x, y, z, w};
        parameter->SetVector(&value);
    }
}

// The ids whose sections take their material colour (and a pulse).
bool IsCharacterColouredMaterial(int32_t id)
{
    // Both ends of the range count, so 1 and 8 are coloured; the two scrolling materials are added
    // by name.
    return (id >= 1 && id <= 8) || id == MATERIAL_SCROLLTRANSMASK || id == MATERIAL_WATER;
}

// The width the eyes' texture reports; 0 while it has not loaded.
float CharacterEyesTextureSize(CTextureWrapper* eyes)
{
    if (eyes == nullptr || !eyes->IsLoaded()) {
        return 0.0f;
    }
    SmartPtr<IGFXTexture> texture;
    texture.Attach(eyes->GetTexture());
    GFXSurfaceDesc desc;
    // The size comes from the top mip level. The null test stands first because the query goes
    // through the texture; if there is no object or the query fails, the wrapper's image width is
    // used instead.
    if (!texture || FAILED(texture->GetLevelDesc(0, &desc))) {
        return float(eyes->GetImageWidth());
    }
    return float(desc.width);
}
} // namespace

HRESULT CCharacterGraphic::InitializeEffectParameters()
{
    // Names are matched to slots by index alone, so the name tables and the lists must grow
    // together. These checks catch a differing length, but not a differing order.
    static_assert(std::size(CHARACTER_PARAMETER_NAMES) == size_t(CHARACTER_PARAM_COUNT));
    static_assert(std::size(CHARACTER_TECHNIQUE_NAMES) == size_t(CHARACTER_TECH_COUNT));
    // A failure is handed back so that the task tries again once the effect
    // has loaded.
    const HRESULT engine = COrvaneAnimationNode::InitializeEffectParameters();
    if (FAILED(engine)) {
        return engine;
    }
    if (!LookUpEffectParameters(CHARACTER_PARAMETER_NAMES, CHARACTER_PARAM_COUNT, m_CharacterParameters)) {
        return S_OK;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(GetEffectWrapper()->GetEffectObject());
    // Held until the method returns, so the technique slots are refilled and Restore runs under
    // the node's lock.
    CRecursiveLockGuard hold(GetNodeLock());
    for (int32_t i = 0; i < CHARACTER_TECH_COUNT; ++i) {
        // Emptied first, so that without an effect object the slot ends up null and keeps no
        // technique from an earlier effect.
        m_CharacterTechniques[i].Reset();
        if (effect) {
            m_CharacterTechniques[i].Attach(effect->GetTechniqueByName(CHARACTER_TECHNIQUE_NAMES[i]));
        }
    }
    Restore();
    return S_OK;
}

bool CCharacterGraphic::HasSkinnedMeshes() const
{
    // One mesh binding is enough to make the whole model count as skinned.
    return GetFileData()->GetMeshBindingCount() != 0;
}

// Picks one of four techniques from skinning and mirroring: a mirrored skinned model gets the CCW
// skinned one, an unmirrored rigid model the CW unskinned one. The pointer is borrowed from
// m_CharacterTechniques and is null while that slot is empty.
IGFXEffectTechnique* CCharacterGraphic::ChooseOutlineTechnique() const
{
    // A mirrored model's triangles wind the other way round.
    const bool skinned = HasSkinnedMeshes();
    if (m_Mirrored != 0) {
        return m_CharacterTechniques[skinned ? CHARACTER_TECH_OUTLINE_CCW_SKINNED : CHARACTER_TECH_OUTLINE_CCW_RIGID]
            .Get();
    }
    return m_CharacterTechniques[skinned ? CHARACTER_TECH_OUTLINE_CW_SKINNED : CHARACTER_TECH_OUTLINE_CW_RIGID].Get();
}

IGFXEffectTechnique* CCharacterGraphic::ChoosePewterTechnique() const
{
    // The engine lights in tangent space where a mesh brings a normal map.
    CAnimationHKBFileData* file = GetFileData();
    bool tangent = false;
    // The search stops at the first mesh with a normal map, and that one mesh puts the whole model
    // on the tangent space technique. With no meshes, world space is chosen.
    for (uint32_t m = 0; m < file->GetMeshCount() && !tangent; ++m) {
        SmartPtr<IMesh> mesh;
        mesh.Attach(file->GetMesh(m));
        tangent = mesh && mesh->HasNormalTexture();
    }
    if (HasSkinnedMeshes()) {
        return m_CharacterTechniques[tangent ? CHARACTER_TECH_PEWTER_SKINNED_TANGENT
                                             : CHARACTER_TECH_PEWTER_SKINNED_WORLD]
            .Get();
    }
    return m_CharacterTechniques[tangent ? CHARACTER_TECH_PEWTER_RIGID_TANGENT : CHARACTER_TECH_PEWTER_RIGID_WORLD]
        .Get();
}

// Replaces the engine's technique in two cases: the outline pass takes an outline technique, and a
// pewter character takes a pewter one. Otherwise the engine's choice goes through unchanged, after
// the light map has been bound.
HRESULT CCharacterGraphic::BeginTechnique(IGFXEffectTechnique* technique)
{
    if (GetRenderPass() == CHARACTER_OUTLINE_PASS) {
        IGFXEffectTechnique* outline = ChooseOutlineTechnique();
        SetOutlineTechnique(outline);
        return COrvaneAnimationNode::BeginTechnique(outline);
    }
    if (m_Pewter == 0) {
        SetCharacterTexture(m_CharacterParameters[CHARACTER_PARAM_LIGHT_MAP].Get(), m_LightMap.Get());
        // Kept so that EndTechnique can close exactly what was begun. The outline branch returns
        // earlier and leaves this member alone.
        m_BegunTechnique = technique;
    } else {
        m_BegunTechnique = ChoosePewterTechnique();
    }
    return COrvaneAnimationNode::BeginTechnique(m_BegunTechnique.Get());
}

HRESULT CCharacterGraphic::EndTechnique(IGFXEffectTechnique* technique)
{
    if (GetRenderPass() == CHARACTER_OUTLINE_PASS) {
        return COrvaneAnimationNode::EndTechnique(ChooseOutlineTechnique());
    }
    SmartPtr<IGFXEffectTechnique> begun;
    // The swap empties the member while the local keeps the technique alive through the base call.
    // If nothing was stored, the caller's technique is ended instead.
    std::swap(begun, m_BegunTechnique);
    return COrvaneAnimationNode::EndTechnique(begun ? begun.Get() : technique);
}

// Maps a material id to a pass of the technique in use. The two looks number their passes
// differently: the eyes are pass 4 normally but pass 1 in pewter. BeginSectionPass and
// EndSectionPass both ask here, so they reach the same pass as long as m_Pewter doesn't change
// between them.
int32_t CCharacterGraphic::ChooseSectionPass(int32_t materialId) const
{
    const bool pewter = m_Pewter != 0;
    switch (materialId) {
    case MATERIAL_SCROLLTRANSMASK:
    case MATERIAL_WATER:
        return pewter ? CHARACTER_PEWTER_PASS_PLAIN : CHARACTER_PASS_SCROLLING;
    case MATERIAL_TRANS:
        return pewter ? CHARACTER_PEWTER_PASS_PLAIN : CHARACTER_PASS_TRANSPARENT;
    case MATERIAL_EYES:
        return pewter ? CHARACTER_PEWTER_PASS_EYES : CHARACTER_PASS_EYES;
    case MATERIAL_CREST:
        // A figurine is all metal: no crest is painted on it.
        return pewter ? CHARACTER_SECTION_NOT_DRAWN : CHARACTER_PASS_CREST;
    default:
        // The coloured materials, the faction colour, the cliff pieces and
        // unknown ids.
        return pewter ? CHARACTER_PEWTER_PASS_PLAIN : CHARACTER_PASS_COLOURED;
    }
}

int32_t CCharacterGraphic::GetEyeFrame() const
{
    // Pewter eyes stay open, as do eyes with blinking off. The range test guards the table lookup:
    // state 1 gives frame 1, state 2 gives frame 0, while -1 or 4 falls back to the open frame 2.
    if (m_Pewter != 0 || m_BlinkEnabled == 0 || m_BlinkState < 0 ||
        m_BlinkState >= int32_t(std::size(CHARACTER_EYE_FRAMES))) {
        return CHARACTER_EYES_OPEN;
    }
    return CHARACTER_EYE_FRAMES[m_BlinkState];
}

// Binds diffuse, specular and normal either all from the character's set for this id or all from
// the mesh material; the two sources are never mixed. The set's diffuse texture alone decides, so
// a set without one is ignored even if it has the other two. The id is range checked before it
// indexes the sets.
void CCharacterGraphic::SetSectionTextures(int32_t materialId, const CMeshMaterial& material)
{
    // The eyes' own set stands at their id, given by the factory.
    const bool ownSet = materialId >= 0 && materialId < MATERIAL_ID_COUNT && m_TextureSets[materialId].diffuse;
    SmartPtr<CTextureWrapper> diffuse;
    SmartPtr<CTextureWrapper> specular;
    SmartPtr<CTextureWrapper> normal;
    if (ownSet) {
        const STextureSet& set = m_TextureSets[materialId];
        diffuse = set.diffuse;
        specular = set.specular;
        normal = set.normal;
    } else {
        // Only the first texture of each kind, index 0, is taken from the material.
        diffuse.Attach(material.GetDiffuseTexture(0));
        specular.Attach(material.GetSpecularTexture(0));
        normal.Attach(material.GetNormalTexture(0));
    }
    SetCharacterTexture(GetEffectParameter(PARAM_TEX_DIFFUSE), diffuse.Get());
    SetCharacterTexture(GetEffectParameter(PARAM_TEX_SPECULAR), specular.Get());
    SetCharacterTexture(GetEffectParameter(PARAM_TEX_NORMAL), normal.Get());
}

void CCharacterGraphic::SetSectionColour(int32_t materialId)
{
    IGFXEffectParameter* colour = m_CharacterParameters[CHARACTER_PARAM_MATERIAL_COLOR].Get();
    if (IsCharacterColouredMaterial(materialId)) {
        float rgba[4];
        // Copied to a local, so that the pulse below changes what is sent and not the stored
        // material colour.
        std::copy(GetMaterialColor(materialId), GetMaterialColor(materialId) + 4, rgba);
        if (!m_Pulses.empty()) {
            // An index past the end falls back to the first pulse; the list is known not to be
            // empty here.
            const SColorPulse& pulse = m_Pulses[m_PulseIndex < m_Pulses.size() ? m_PulseIndex : 0];
            for (int c = 0; c < 4; ++c) {
                // Moves each channel towards the pulse colour by m_PulseAmount: 0 leaves the base,
                // 1 gives the pulse. With a base of 0.2, a pulse of 1.0 and an amount of 0.25 the
                // result is 0.2 + 0.25 * 0.8 = 0.4. Alpha is blended in the same way.
                rgba[c] += m_PulseAmount * (pulse.rgba[c] - rgba[c]);
            }
        }
        SetCharacterVector(colour, rgba[0], rgba[1], rgba[2], rgba[3]);
        // Only the normal look's scrolling pass is given the time; pewter draws these materials
        // with its plain pass.
        if (m_Pewter == 0 && (materialId == MATERIAL_SCROLLTRANSMASK || materialId == MATERIAL_WATER)) {
            SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_ELAPSED_SECONDS].Get(), m_PhaseTime);
        }
        return;
    }
    // The crest writes no colour, so the parameter keeps the value it had before this section.
    if (materialId == MATERIAL_CREST) {
        return;
    }
    // White is written out for the remaining materials, because the parameter would otherwise
    // still hold the colour of a section drawn earlier.
    SetCharacterVector(colour, 1.0f, 1.0f, 1.0f, 1.0f);
    if (materialId == MATERIAL_EYES) {
        // Packs the texture width, the number of frames and the frame to show. Open eyes in a
        // texture 192 wide send 192, 3, 2, 0; without a loaded eyes texture the width is 0.
        SetCharacterVector(m_CharacterParameters[CHARACTER_PARAM_ANIMATION_DATA].Get(),
                           CharacterEyesTextureSize(m_TextureSets[MATERIAL_EYES].diffuse.Get()),
                           CHARACTER_EYE_FRAME_COUNT, float(GetEyeFrame()), 0.0f);
    }
}

// Sets everything the section needs and then begins its pass, so the values are in place when
// BeginPass runs. A missing material gives E_INVALIDARG. A section that isn't drawn, a missing
// technique and a pass the technique doesn't have all give E_FAIL, and no pass is begun.
HRESULT CCharacterGraphic::BeginSectionPass(uint32_t mesh, const CMeshMaterial* material)
{
    // The plain outline is left to the engine, because the pass numbers used below belong to the
    // geometry and pewter techniques.
    if (GetRenderPass() == CHARACTER_OUTLINE_PASS && m_Pewter == 0) {
        return COrvaneAnimationNode::BeginSectionPass(mesh, material);
    }
    if (material == nullptr) {
        return E_INVALIDARG;
    }
    const int32_t id = material->GetMaterialID();
    const bool known = id >= 0 && id < MATERIAL_ID_COUNT;
    if (known) {
        // The slot after the last material id holds the pewter map, which all known materials
        // share in that look; the array therefore needs MATERIAL_ID_COUNT + 1 entries. An unknown
        // id leaves the bound map alone.
        SetCharacterTexture(m_CharacterParameters[CHARACTER_PARAM_ENVIRONMENT_MAP].Get(),
                            m_EnvironmentMaps[m_Pewter != 0 ? MATERIAL_ID_COUNT : id].Get());
    }
    SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_FOW_COLOR_STRENGTH].Get(), GetFOWColorFadeValue());
    SetSectionTextures(id, *material);
    SetCharacterTexture(m_CharacterParameters[CHARACTER_PARAM_TEX_TERRAIN].Get(), GetTerrainTexture());
    SetCharacterTexture(m_CharacterParameters[CHARACTER_PARAM_TEX_CREST].Get(), GetCrestTexture());
    SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_SPECULAR_INTENSITY].Get(),
                      GetMaterialSpecularIntensity(id, m_Pewter != 0));
    SetCharacterFloat(m_CharacterParameters[CHARACTER_PARAM_SPECULAR_EXPONENT].Get(),
                      GetMaterialSpecularExponent(id, m_Pewter != 0));
    SetSectionColour(id);
    const int32_t pass = ChooseSectionPass(id);
    IGFXEffectTechnique* technique = m_Pewter != 0 ? ChoosePewterTechnique() : GetGeometryTechnique(mesh);
    // The order matters: the undrawn marker and the null technique are ruled out before the pass
    // is cast and compared with the technique's count.
    if (pass == CHARACTER_SECTION_NOT_DRAWN || technique == nullptr || uint32_t(pass) >= technique->GetPassCount()) {
        return E_FAIL;
    }
    IGFXEffectPass* begun = technique->GetPass(uint32_t(pass), false);
    return begun != nullptr ? begun->BeginPass() : E_FAIL;
}

// Mirrors BeginSectionPass step by step, with the same early exits, and finds the pass again
// instead of remembering it. Whatever made the begin return E_FAIL before reaching a pass does the
// same here, so no pass is ended that was not begun.
HRESULT CCharacterGraphic::EndSectionPass(uint32_t mesh, const CMeshMaterial* material)
{
    if (GetRenderPass() == CHARACTER_OUTLINE_PASS && m_Pewter == 0) {
        return COrvaneAnimationNode::EndSectionPass(mesh, material);
    }
    if (material == nullptr) {
        return E_INVALIDARG;
    }
    const int32_t pass = ChooseSectionPass(material->GetMaterialID());
    IGFXEffectTechnique* technique = m_Pewter != 0 ? ChoosePewterTechnique() : GetGeometryTechnique(mesh);
    if (pass == CHARACTER_SECTION_NOT_DRAWN || technique == nullptr || uint32_t(pass) >= technique->GetPassCount()) {
        return E_FAIL;
    }
    IGFXEffectPass* begun = technique->GetPass(uint32_t(pass), false);
    return begun != nullptr ? begun->EndPass() : E_FAIL;
}

// The first section whose material has a texture set of its own decides for the whole mesh. The
// suffix then depends only on whether a light map was named, not on whether it has loaded. With no
// such section, or no mesh, the result is E_FAIL and suffix is left untouched.
HRESULT CCharacterGraphic::GetTechniqueSuffix(uint32_t meshIndex, std::string& suffix)
{
    SmartPtr<IMesh> mesh;
    mesh.Attach(GetFileData()->GetMesh(meshIndex));
    for (uint32_t s = 0; mesh && s < mesh->GetSectionCount(); ++s) {
        SmartPtr<IMeshSection> section;
        section.Attach(mesh->GetSection(s));
        const CMeshMaterial* material = section ? section->GetMaterial() : nullptr;
        const int32_t id = material != nullptr ? material->GetMaterialID() : -1;
        if (id >= 0 && id < MATERIAL_ID_COUNT && m_TextureSets[id].diffuse) {
            suffix = m_LightMapName.empty() ? "_Diffuse" : "_Diffuse_LightMap";
            return S_OK;
        }
    }
    return E_FAIL;
}

// Sends direction, ambient and rim directions, starting from the base class's values.
// m_OwnLighting keeps the node's own direction and leaves the rim directions as the base call set
// them. Pewter replaces the ambient, diffuse and rim colours with those in m_Colors.
void CCharacterGraphic::SetLightingParameters(IRenderContext* context)
{
    if (context == nullptr) {
        return;
    }
    // The node's own values first; what the world decides replaces them.
    COrvaneAnimationNode::SetLightingParameters(context);
    // A context that isn't a scene gives null here and counts as having no camera.
    auto* scene = dynamic_cast<IScene*>(context);
    const bool camera = scene != nullptr && (scene->GetRenderCamera() != nullptr || scene->GetCamera() != nullptr);
    const bool pewter = m_Pewter != 0;
    float direction[4];
    GetLightDirection(direction);
    // A preview without a camera keeps the light it was given.
    if (m_OwnLighting == 0 && (camera || pewter)) {
        SDefVector3 world;
        GetDefaultWorldLightDir(world);
        // Only x, y and z are replaced; the fourth value stays as the node gave it.
        direction[0] = world.x;
        direction[1] = world.y;
        direction[2] = world.z;
    }
    SetCharacterVector(GetEffectParameter(PARAM_LIGHT_DIR), direction[0], direction[1], direction[2], direction[3]);
    float ambient[4];
    if (pewter) {
        // m_Colors is read in a fixed order: ambient, diffuse, first rim, second rim.
        const GFXColorValue& a = m_Colors[0];
        ambient[0] = a.r;
        ambient[1] = a.g;
        ambient[2] = a.b;
        ambient[3] = a.a;
        const GFXColorValue& diffuse = m_Colors[1];
        const GFXColorValue& rim0 = m_Colors[2];
        const GFXColorValue& rim1 = m_Colors[3];
        SetCharacterVector(GetEffectParameter(PARAM_LIGHT_DIFFUSE), diffuse.r, diffuse.g, diffuse.b, diffuse.a);
        SetCharacterVector(GetEffectParameter(PARAM_RIM_LIGHT_DIFFUSE0), rim0.r, rim0.g, rim0.b, rim0.a);
        SetCharacterVector(GetEffectParameter(PARAM_RIM_LIGHT_DIFFUSE1), rim1.r, rim1.g, rim1.b, rim1.a);
    } else {
        GetLightAmbient(ambient);
    }
    // The world tint is blended into the ambient light alone, after the choice above, so it
    // reaches both looks.
    const SDefColor tinted = BlendWithWorldTint(ambient[0], ambient[1], ambient[2], ambient[3]);
    SetCharacterVector(GetEffectParameter(PARAM_LIGHT_AMBIENT), tinted.r, tinted.g, tinted.b, tinted.a);
    if (m_OwnLighting == 0) {
        const SDefVector3 rim0 = GetDefaultWorldRimLightDirection0();
        const SDefVector3 rim1 = GetDefaultWorldRimLightDirection1();
        const float first[3] = {rim0.x, rim0.y, rim0.z};
        const float second[3] = {rim1.x, rim1.y, rim1.z};
        // These two take arrays of three floats, unlike the four-value vectors above, and are
        // skipped if the effect has no such parameter.
        if (IGFXEffectParameter* p = GetEffectParameter(PARAM_RIM_LIGHT_DIR0)) {
            p->SetFloatArray(first, 3);
        }
        if (IGFXEffectParameter* p = GetEffectParameter(PARAM_RIM_LIGHT_DIR1)) {
            p->SetFloatArray(second, 3);
        }
    }
}
