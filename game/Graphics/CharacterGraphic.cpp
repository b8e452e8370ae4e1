#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IScene.h"

#include <algorithm>
#include <new>

namespace
{
const char* CharacterOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// The pack's animations are all equally likely: the figure plays one.
constexpr uint32_t CHARACTER_PACK_LIKELIHOOD = 100;
} // namespace

CCharacterGraphic::CCharacterGraphic(const char* modelFile, const char* animationPack, const char* effectFile,
                                     const float (*colours)[4], int32_t colourCount, const char* shadowDecal)
    : CAnimationNode(CharacterOrEmpty(modelFile), CharacterOrEmpty(effectFile), 0, 0),
      m_AnimationPack(CharacterOrEmpty(animationPack)),
      m_ShadowDecal(CharacterOrEmpty(shadowDecal))
{
    const int32_t kept = colours != nullptr ? std::clamp(colourCount, 0, COLOR_COUNT) : 0;
    for (int32_t slot = 0; slot < kept; ++slot) {
        std::copy(colours[slot], colours[slot] + 4, m_Colors[slot]);
    }
}

bool CCharacterGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId == IID_CHARACTER_GRAPHIC) {
        AddRef();
        *out = static_cast<CCharacterGraphic*>(this);
        return true;
    }
    return CAnimationNode::QueryInterface(interfaceId, out);
}

HRESULT CCharacterGraphic::Initialize(IRenderContext* context)
{
    const HRESULT hr = CAnimationNode::Initialize(context);
    if (FAILED(hr)) {
        return hr;
    }
    CAnimationHKBFileData* file = GetFileData();
    if (file->GetMeshCount() == 0 && file->GetSkeletonCount() == 0) {
        EchoDebugMessage("ERROR: CCharacterGraphic::Initialize FAILED to load model: %s", GetModelFileName().c_str());
        return E_FAIL;
    }
    const uint32_t firstPackAnimation = file->GetAnimationCount();
    // The pack keeps its kit data: its bindings make the controllers.
    if (!m_AnimationPack.empty() &&
        FAILED(LoadHKBFile(m_AnimationPack.c_str(), -1, -1, 0, CHARACTER_PACK_LIKELIHOOD, nullptr, 1))) {
        EchoDebugMessage("WARNING: CCharacterGraphic::Initialize could not merge animation pack %s into %s",
                         m_AnimationPack.c_str(), GetModelFileName().c_str());
    }
    BindAllAnimations();
    StartDefaultAnimation(firstPackAnimation);
    // Waits for: CDecalGraphicBatchManager
    // The shadow decal under the figure is drawn by the decal batches.
    return S_OK;
}

const float* CCharacterGraphic::GetColor(int32_t slot) const
{
    return slot >= 0 && slot < COLOR_COUNT ? m_Colors[slot] : nullptr;
}

void CCharacterGraphic::StartDefaultAnimation(uint32_t firstPackAnimation)
{
    const uint32_t count = GetAnimationCount();
    if (count == 0 || GetSkeletonCount() == 0) {
        return;
    }
    const uint32_t animation = firstPackAnimation < count ? firstPackAnimation : 0;
    SmartPtr<IAnimationController> controller;
    controller.Attach(GetAnimationController(0, int32_t(animation)));
    if (!controller) {
        return;
    }
    controller->SetLocalTime(controller->GetCropStart());
    controller->SetPlaybackSpeed(1.0f);
    // 0: no cycle limit, the walk loops for as long as the figure lives.
    controller->SetMaxCycles(0);
    controller->EaseIn(0.0f);
    m_DefaultAnimation = int32_t(animation);
}

CCharacterGraphic* CreateCharacterGraphic(IScene* scene, const char* modelFile, const char* animationPack,
                                          const char* effectFile, const float (*colours)[4], int32_t colourCount,
                                          const char* shadowDecal)
{
    if (scene == nullptr) {
        EchoDebugMessage("ERROR: CreateCharacterGraphic - scene ptr is NULL");
        return nullptr;
    }
    CCharacterGraphic* node =
        new (std::nothrow) CCharacterGraphic(modelFile, animationPack, effectFile, colours, colourCount, shadowDecal);
    if (node == nullptr) {
        EchoDebugMessage("ERROR: CreateCharacterGraphic - failed. out of memory");
        return nullptr;
    }
    node->AddRef();
    if (FAILED(node->Initialize(scene))) {
        node->Release();
        return nullptr;
    }
    return node;
}
