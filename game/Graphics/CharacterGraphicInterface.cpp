/*
 * Keeps what game code asks of a character in members that drawing reads later, and hands the
 * settings that concern a whole figure further down. The handing down is recursive:
 * PassOnToCharacters calls the same setter on the characters it finds, and each of those passes it
 * on in turn. Shadow offset, rotation and anchor only mark the shadow dirty, while the scale flags
 * go straight to the decals. A held item runs through three methods: SetHeldItem fixes its bone
 * and matrix, RenderAttachedNodes draws it, and RenderAttachedNode holds back whatever else hangs
 * on that bone.
 */
#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Graphics/CharacterGraphicInternal.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/FOWMaskCells.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "platform/anim/AnimSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

// How game code sets a character up (ICharacterGraphic), what it passes on
// to the characters hung on its bones, and the held item drawn in its hand.

namespace
{
// The texture set's other files: "_s" or "_n" before the extension.
std::string CharacterTextureVariant(const std::string& name, const char* suffix)
{
    // A dot counts as the start of an extension only after the last slash. "a/body.dds" with "_s"
    // gives "a/body_s.dds", while "set.v2/body" has its dot in the folder and gives
    // "set.v2/body_s".
    const size_t dot = name.find_last_of('.');
    const size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + suffix;
    }
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// Alpha sits in the top byte, then red, green and blue. 0x80FF0000 gives red 1.0, green and blue
// 0.0 and alpha 128 / 255, about 0.5.
GFXColorValue UnpackCharacterColour(uint32_t argb)
{
    return GFXColorValue{float((argb >> 16) & 0xFFu) / 255.0f, float((argb >> 8) & 0xFFu) / 255.0f,
                         float(argb & 0xFFu) / 255.0f, float((argb >> 24) & 0xFFu) / 255.0f};
}

// Marks a held item that has no bone to sit on: every point multiplied by this matrix lands on
// zero, so nothing of the item shows. A default GFXMatrix would not do, since it is the identity.
GFXMatrix ZeroCharacterMatrix()
{
    GFXMatrix zero;
    std::fill(std::begin(zero.m), std::end(zero.m), 0.0f);
    return zero;
}

// The bone the name stands for in the first skeleton: a local frame's bone,
// else a bone of that name (any letter case); -1 when there is none.
int32_t FindCharacterBoneIndex(CCharacterGraphic& node, const char* name)
{
    // The local frame wins over a bone of the same name, so a model can redirect the name to
    // another bone.
    const int32_t framed = node.GetBoneIndexOfFrame(0, name);
    if (framed >= 0) {
        return framed;
    }
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(node.GetFileData()->GetSkeleton(0));
    IHavokSkeleton* kit = nullptr;
    if (!skeleton || !skeleton->QueryInterface(ANIMIID_HAVOK_SKELETON, reinterpret_cast<void**>(&kit)) ||
        kit == nullptr) {
        return -1;
    }
    int32_t found = -1;
    if (platform::anim::CAnimSkeleton* data = kit->GetHavokObject()) {
        // The loop ends at the first match, so of two bones with the same name the lower index is
        // taken.
        for (size_t bone = 0; bone < data->bones.size() && found < 0; ++bone) {
            if (strcasecmp(data->bones[bone].name.c_str(), name) == 0) {
                found = int32_t(bone);
            }
        }
        // GetHavokObject gave a reference along with the pointer. It is dropped only after the
        // names have been read, and the interface itself is released last.
        data->RemoveReference();
    }
    kit->Release();
    return found;
}
} // namespace

// Both decals get the same flags as the model, so that a shadow does not keep another size than
// its figure when the camera zooms. A decal made later is not reached from here.
void CCharacterGraphic::SetScaleFlags(int32_t scaleOnZoom, int32_t constantScale)
{
    m_ScaleOnZoom = scaleOnZoom;
    m_ConstantScale = constantScale;
    if (m_ShadowDecal) {
        m_ShadowDecal->SetDecalScaleFlags(scaleOnZoom, constantScale);
    }
    if (m_ClothShadowDecal) {
        m_ClothShadowDecal->SetDecalScaleFlags(scaleOnZoom, constantScale);
    }
    // Comes after the flags are stored, so that the refresh works with the new ones.
    RefreshZoomScale();
}

void CCharacterGraphic::SetShadowOffset(float x, float y, float z)
{
    m_ShadowOffset[0] = x;
    m_ShadowOffset[1] = y;
    m_ShadowOffset[2] = z;
    m_ShadowDirty = 1;
}

void CCharacterGraphic::SetShadowRotation(float radians)
{
    m_ShadowRotation = radians;
    m_ShadowDirty = 1;
}

// Only the name is stored, null as an empty string; a shadow decal that already exists is not
// touched.
void CCharacterGraphic::SetShadowTextureName(const char* fileName)
{
    m_ShadowTexture = CharacterOrEmpty(fileName);
}

void CCharacterGraphic::SetLightMapName(const char* fileName)
{
    m_LightMapName = CharacterOrEmpty(fileName);
}

// The slot order is fixed: ambient, diffuse, first rim, second rim. Whether the character uses its
// own lighting is a separate switch, set by SetOwnLighting.
void CCharacterGraphic::SetOwnLightColors(const SDefColor& ambient, const SDefColor& diffuse, const SDefColor& rim0,
                                          const SDefColor& rim1)
{
    m_OwnLightColors[0] = ambient;
    m_OwnLightColors[1] = diffuse;
    m_OwnLightColors[2] = rim0;
    m_OwnLightColors[3] = rim1;
}

// One file name stands for three textures: "body.dds" also asks for "body_s.dds" and "body_n.dds".
// An id out of range changes nothing; a null or empty name clears the material's set.
void CCharacterGraphic::SetMaterialTextureSet(int32_t materialId, const char* fileName)
{
    if (materialId < 0 || materialId >= MATERIAL_ID_COUNT) {
        return;
    }
    STextureSet& set = m_TextureSets[materialId];
    // Cleared before anything is loaded, so that a failed load cannot leave the old specular or
    // normal map beside a new diffuse texture.
    set = STextureSet{};
    if (fileName == nullptr || fileName[0] == '\0') {
        return;
    }
    const std::string name(fileName);
    set.diffuse.Attach(FetchCharacterTexture(name.c_str()));
    if (!set.diffuse) {
        // The section keeps its model's own texture.
        EchoDebugMessage("WARNING: CCharacterGraphic::SetMaterialTextureSet could not load texture %s for material %d",
                         name.c_str(), materialId);
    }
    // Asked for even when the diffuse texture failed. A set without these two files is not
    // reported here; the pointers just stay null.
    set.specular.Attach(FetchCharacterTexture(CharacterTextureVariant(name, "_s").c_str()));
    set.normal.Attach(FetchCharacterTexture(CharacterTextureVariant(name, "_n").c_str()));
}

// Borrowed: the texture set keeps the reference. Null for an id out of range as well as for a
// material without a loaded texture.
CTextureWrapper* CCharacterGraphic::GetMaterialTexture(int32_t materialId) const
{
    return materialId >= 0 && materialId < MATERIAL_ID_COUNT ? m_TextureSets[materialId].diffuse.Get() : nullptr;
}

// A kind out of range reads like an event that has not happened: 0 here and -1 from
// GetAnimationEventValue, the same values ClearAnimationEvents writes.
int32_t CCharacterGraphic::GetAnimationEventFlag(int32_t kind) const
{
    return kind >= 0 && kind < CHARACTER_EVENT_FLAG_COUNT ? m_EventFlags[kind] : 0;
}

int32_t CCharacterGraphic::GetAnimationEventValue(int32_t kind) const
{
    return kind >= 0 && kind < CHARACTER_EVENT_FLAG_COUNT ? m_EventValues[kind] : -1;
}

int32_t CCharacterGraphic::ClearAnimationEvents()
{
    std::fill(std::begin(m_EventFlags), std::end(m_EventFlags), 0);
    std::fill(std::begin(m_EventValues), std::end(m_EventValues), -1);
    return -1;
}

// Keys are not checked for duplicates: adding one key twice makes two entries, and
// RemoveColorPulse takes out the first it finds. Attached characters get the pulse too, child
// nodes do not.
void CCharacterGraphic::AddColorPulse(uint32_t key, float red, float green, float blue, float alpha)
{
    SColorPulse pulse;
    pulse.key = key;
    pulse.rgba[0] = red;
    pulse.rgba[1] = green;
    pulse.rgba[2] = blue;
    pulse.rgba[3] = alpha;
    m_Pulses.push_back(pulse);
    PassOnToCharacters(false, [&](CCharacterGraphic& character) {
        character.AddColorPulse(key, red, green, blue, alpha);
    });
}

void CCharacterGraphic::RemoveColorPulse(uint32_t key)
{
    const auto found =
        std::find_if(m_Pulses.begin(), m_Pulses.end(), [key](const SColorPulse& pulse) { return pulse.key == key; });
    if (found == m_Pulses.end()) {
        // The pulse was added further down the figure.
        PassOnToCharacters(false, [key](CCharacterGraphic& character) { character.RemoveColorPulse(key); });
        return;
    }
    m_Pulses.erase(found);
    // The entry now at the index pulses on; past the end it starts over.
    if (m_PulseIndex >= m_Pulses.size()) {
        m_PulseIndex = 0;
    }
}

// The sign of the stored rate is the direction the pulse is running in and is kept; the sign of
// the argument is ignored. A stored -2 with a new rate of 5 becomes -5.
void CCharacterGraphic::SetColorPulseRate(float rate)
{
    m_PulseRate = m_PulseRate < 0.0f ? -std::fabs(rate) : std::fabs(rate);
}

void CCharacterGraphic::SetAnchorNode(CSceneNode* anchor)
{
    m_Anchor = anchor;
    m_ShadowDirty = 1;
}

void CCharacterGraphic::SetHUDGraphic(CSceneNode* hud)
{
    m_HUD = hud;
}

void CCharacterGraphic::SetHUDOffset(float x, float y, float z)
{
    m_HUDOffset[0] = x;
    m_HUDOffset[1] = y;
    m_HUDOffset[2] = z;
}

// Replaces the whole placement instead of adding to it, so an earlier offset is gone. Elements 12
// and 14 are the x and z translation; the height stays 0.
void CCharacterGraphic::SetPlacementOffset(float x, float z)
{
    m_Placement = GFXMatrix{};
    m_Placement.m[12] = x;
    m_Placement.m[14] = z;
}


// Unlike a colour pulse, this goes to child nodes as well as to attached characters.
void CCharacterGraphic::SetPewter(int32_t pewter)
{
    m_Pewter = pewter;
    PassOnToCharacters(true, [pewter](CCharacterGraphic& character) { character.SetPewter(pewter); });
}

// Model scale and zoom scale multiply: 2 and 1.5 give 3. GetScaledBoundingBox uses the same
// product, and the two must stay alike.
void CCharacterGraphic::GetScaleMatrix(GFXMatrix* out) const
{
    if (out != nullptr) {
        *out = CharacterScaling(m_ModelScale * m_ZoomScale);
    }
}

// The packed form and the four-float form both end in the GFXColorValue overload, so a change to
// what setting a colour does belongs there. The other three colours work the same way.
void CCharacterGraphic::SetColor1(uint32_t argb)
{
    SetColor1(UnpackCharacterColour(argb));
}

void CCharacterGraphic::SetColor1(float red, float green, float blue, float alpha)
{
    SetColor1(GFXColorValue{red, green, blue, alpha});
}

void CCharacterGraphic::SetColor2(uint32_t argb)
{
    SetColor2(UnpackCharacterColour(argb));
}

void CCharacterGraphic::SetColor2(float red, float green, float blue, float alpha)
{
    SetColor2(GFXColorValue{red, green, blue, alpha});
}

void CCharacterGraphic::SetColor3(uint32_t argb)
{
    SetColor3(UnpackCharacterColour(argb));
}

void CCharacterGraphic::SetColor3(float red, float green, float blue, float alpha)
{
    SetColor3(GFXColorValue{red, green, blue, alpha});
}

void CCharacterGraphic::SetColor4(uint32_t argb)
{
    SetColor4(UnpackCharacterColour(argb));
}

void CCharacterGraphic::SetColor4(float red, float green, float blue, float alpha)
{
    SetColor4(GFXColorValue{red, green, blue, alpha});
}

void CCharacterGraphic::SetOutlineColor(float red, float green, float blue)
{
    m_OutlineColor[0] = red;
    m_OutlineColor[1] = green;
    m_OutlineColor[2] = blue;
    m_OutlineColor[3] = 1.0f;
}

// Three cases: the "no item" kind puts the item away, kind 0 takes it up, and any other kind
// leaves the present state alone. Without a usable bone the item still counts as held, but with
// the zero matrix.
void CCharacterGraphic::SetHeldItem(int32_t kind)
{
    if (kind == CHARACTER_NO_HELD_ITEM) {
        m_HeldItem = kind;
        return;
    }
    // The table holds the one item of kind 0.
    if (kind != 0) {
        return;
    }
    m_HeldItem = kind;
    const char* boneName = HELD_ITEM_BONE_NAME;
    if (boneName == nullptr || boneName[0] == '\0') {
        m_HeldMatrix = ZeroCharacterMatrix();
        return;
    }
    const int32_t bone = FindCharacterBoneIndex(*this, boneName);
    if (bone < 0) {
        m_HeldMatrix = ZeroCharacterMatrix();
        return;
    }
    m_HeldBone = bone;
    // Taken once, when the item is picked up. The bone's movement is read at each draw and
    // multiplied on after this matrix.
    GetBoneMatrix(&m_HeldMatrix, 0, bone);
}

// Suppressing gives the decals up entirely instead of hiding them. Lifting it builds them anew
// only when the shadow decal is missing, so repeated calls make no second pair.
void CCharacterGraphic::SetShadowsSuppressed(int32_t suppressed)
{
    if (suppressed != 0) {
        for (SmartPtr<CDecalGraphic>* decal : {&m_ShadowDecal, &m_ClothShadowDecal}) {
            if (*decal) {
                (*decal)->ReleaseResources();
            }
            decal->Reset();
        }
    } else if (!m_ShadowDecal) {
        CreateShadowDecals();
    }
}

void CCharacterGraphic::SetOwnLighting(int32_t own)
{
    m_OwnLighting = own;
    PassOnToCharacters(true, [own](CCharacterGraphic& character) { character.SetOwnLighting(own); });
}

// Showing starts every attached effect whatever its tag; hiding stops only those with a tag other
// than 0.
void CCharacterGraphic::SetAttachmentsHidden(int32_t hidden)
{
    // An effect without the stop-with-owner flag keeps running while its
    // owner hides.
    ForEachAttachedParticleEffect([hidden](IParticleEffectNode& effect) {
        if (hidden == 0) {
            effect.Start();
        } else if (effect.GetEffectTag() != 0) {
            effect.Stop();
        }
    });
    PassOnToCharacters(false, [hidden](CCharacterGraphic& character) { character.SetAttachmentsHidden(hidden); });
}

void CCharacterGraphic::GetPlacementMatrix(GFXMatrix* out) const
{
    if (out != nullptr) {
        *out = m_Placement;
    }
}

void CCharacterGraphic::GetScaledBoundingBox(CBoundingBox* out)
{
    CBoundingBox box;
    COrvaneAnimationNode::GetBoundingBox(&box);
    if (!box.IsEmpty()) {
        // A uniform scale turns the corners into the new box's corners; a
        // negative one swaps them.
        const float scale = m_ModelScale * m_ZoomScale;
        // With a scale of -2, an extent from -1 to 2 becomes 2 and -4, and the swap turns it into
        // -4 to 2. An empty box skips this and is returned empty.
        GFXVector3 low{box.GetMin().x * scale, box.GetMin().y * scale, box.GetMin().z * scale};
        GFXVector3 high{box.GetMax().x * scale, box.GetMax().y * scale, box.GetMax().z * scale};
        if (scale < 0.0f) {
            std::swap(low, high);
        }
        box.InitFromMinMax(low, high);
    }
    if (out != nullptr) {
        *out = box;
    }
}

void CCharacterGraphic::SetStackIndex(int32_t index)
{
    m_StackIndex = index;
    PassOnToCharacters(false, [index](CCharacterGraphic& character) { character.SetStackIndex(index); });
}

void CCharacterGraphic::SetUseTileMask(int32_t use)
{
    m_UseTileMask = use;
    PassOnToCharacters(false, [use](CCharacterGraphic& character) { character.SetUseTileMask(use); });
}

HRESULT CCharacterGraphic::RenderAttachedNodes(IRenderContext* context)
{
    const HRESULT hr = COrvaneAnimationNode::RenderAttachedNodes(context);
    if (FAILED(hr) || m_HeldItem == CHARACTER_NO_HELD_ITEM) {
        return hr;
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return E_FAIL;
    }
    SmartPtr<ISceneNodeBatch> batch;
    // The batch comes with a reference that the smart pointer takes over. When it is missing the
    // base result is returned, so the character itself still counts as drawn.
    batch.Attach(GetHeldItemBatch());
    void* face = nullptr;
    if (!batch || !batch->QueryInterface(IID_ORVANE_MODEL_BATCH, &face) || face == nullptr) {
        return hr;
    }
    auto* model = static_cast<IOrvaneModelBatch*>(face);
    GFXMatrix bone;
    GetBoneTransformMatrix(0, m_HeldBone, &bone);
    // Row vectors: the item's own matrix applies first, then the moving bone.
    const GFXMatrix world = GFXMatrixMultiply(m_HeldMatrix, bone);
    // Must come before GetWorld is read for the mask position and for the instance. No return may
    // stand between this and the pop below, or the matrix stack is left one too deep.
    states->PushWorldMatrix(&world, true);
    // The item is masked as its character is: a unit's not at all.
    const GFXVector3 mask = GetFOWMaskPosition();
    const float maskPosition[3] = {mask.x, mask.y, mask.z};
    float position[3] = {FOW_MASK_NOWHERE[0], FOW_MASK_NOWHERE[1], FOW_MASK_NOWHERE[2]};
    if (m_UseTileMask != 0) {
        ChooseFOWMaskPosition(maskPosition, states->GetWorld()->m, position);
    }
    // The batch wants opacity, so a transparency of 0.25 is passed as 0.75.
    model->AddInstance(*states->GetWorld(), 1.0f - GetTransparency(), GetFOWColorFadeValue(), position,
                       m_UseTileMask != 0 ? m_TileMaskFilter : 0);
    states->PopWorldMatrix(true);
    model->Release();
    return hr;
}

HRESULT CCharacterGraphic::RenderAttachedNode(IRenderContext* context, CSceneNode* node, int32_t skeleton,
                                              int32_t bone, int32_t locator, const GFXMatrix& localMatrix,
                                              CRenderStateManager* states)
{
    // The item takes the hand: what the hand carries otherwise waits.
    if (m_HeldItem != CHARACTER_NO_HELD_ITEM && bone == m_HeldBone) {
        // Success, because a node left out on purpose is no drawing error. It stays attached and
        // is drawn again once the item is put away.
        return S_OK;
    }
    return COrvaneAnimationNode::RenderAttachedNode(context, node, skeleton, bone, locator, localMatrix, states);
}
