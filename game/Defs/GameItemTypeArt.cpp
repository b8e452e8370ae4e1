/*
 * Answers an item type's art questions by forwarding them to its art def, which chooses a model
 * pack for the given unit model type. Icon, tint, sound, particle and animation queries go through
 * FindItemArtPack and fall back to a fixed value when it finds no pack; the model queries ask the
 * art def directly. Nothing is cached, so each call looks the pack up again. The code reads
 * m_ArtDef without taking a lock, so the art def must not be replaced while a query runs.
 */
#include "game/Defs/GameItemType.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeModel.h"
#include "game/Defs/GameItemTypeModelPack.h"
#include "game/Defs/SoundPack.h"

#include <string>

namespace
{
// The pack the art chooses for the model type; empty without art or packs.
SmartPtr<CGameItemTypeModelPack> FindItemArtPack(const CGameItemTypeArtDef* artDef, const char* modelType)
{
    SmartPtr<CGameItemTypeModelPack> pack;
    if (artDef != nullptr) {
        // Attach takes over the reference FindPack hands out, so the smart pointer releases it
        // once and no caller has to.
        pack.Attach(artDef->FindPack(modelType));
    }
    return pack;
}

// The text of the chosen pack, or null without one. The text is the
// pack's, which lives as long as the art def the item holds.
const char* GetItemArtText(const CGameItemTypeArtDef* artDef, const char* modelType,
                           const std::string& (CGameItemTypeModelPack::*text)() const)
{
    SmartPtr<CGameItemTypeModelPack> pack = FindItemArtPack(artDef, modelType);
    // The local reference ends on return, yet the pointer stays valid because the accessor returns
    // a reference to the pack's own string. An accessor returning a string by value would leave it
    // dangling.
    return pack ? ((*pack).*text)().c_str() : nullptr;
}

// For accessors that pick a sound and already return a C string. Null means no pack was found.
const char* GetItemArtSound(const CGameItemTypeArtDef* artDef, const char* modelType,
                            const char* (CGameItemTypeModelPack::*pick)() const)
{
    SmartPtr<CGameItemTypeModelPack> pack = FindItemArtPack(artDef, modelType);
    return pack ? ((*pack).*pick)() : nullptr;
}
} // namespace

const char* CGameItemType::GetIconFile(const char* modelType) const
{
    return GetItemArtText(m_ArtDef, modelType, &CGameItemTypeModelPack::GetIconFile);
}

std::string CGameItemType::GetIconBackgroundFile(const char* modelType) const
{
    const char* icon = GetIconFile(modelType);
    // A std::string must not be built from a null pointer, so a missing icon becomes empty text.
    std::string file = icon != nullptr ? icon : "";
    const size_t nameStart = file.find_last_of("\\/");
    const size_t dot = file.find_last_of('.');
    // A dot counts only after the last separator: "gfx/sword.png" (separator 3, dot 9) gives
    // "gfx/sword_bg.png", while "art.v2/sword" (separator 6, dot 3) gives "art.v2/sword_bg". npos
    // is the largest size_t, so a name without a folder needs its own test.
    const bool hasExtension = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    file.insert(hasExtension ? dot : file.size(), "_bg");
    return file;
}

int32_t CGameItemType::GetTintR(const char* modelType) const
{
    SmartPtr<CGameItemTypeModelPack> pack = FindItemArtPack(m_ArtDef, modelType);
    return pack ? pack->GetTintR() : 255;
}

int32_t CGameItemType::GetTintG(const char* modelType) const
{
    SmartPtr<CGameItemTypeModelPack> pack = FindItemArtPack(m_ArtDef, modelType);
    return pack ? pack->GetTintG() : 255;
}

int32_t CGameItemType::GetTintB(const char* modelType) const
{
    SmartPtr<CGameItemTypeModelPack> pack = FindItemArtPack(m_ArtDef, modelType);
    return pack ? pack->GetTintB() : 255;
}

const char* CGameItemType::GetRandomSFX(const char* modelType) const
{
    return GetItemArtSound(m_ArtDef, modelType, &CGameItemTypeModelPack::GetRandomSFX);
}

const char* CGameItemType::GetRandomEquipSFX(const char* modelType) const
{
    return GetItemArtSound(m_ArtDef, modelType, &CGameItemTypeModelPack::GetRandomEquipSFX);
}

const char* CGameItemType::GetRandomAttackSFX(const char* modelType) const
{
    return GetItemArtSound(m_ArtDef, modelType, &CGameItemTypeModelPack::GetRandomAttackSFX);
}

const char* CGameItemType::GetOnHitParticleName(const char* modelType) const
{
    return GetItemArtText(m_ArtDef, modelType, &CGameItemTypeModelPack::GetOnHitParticleName);
}

const char* CGameItemType::GetMapParticle(const char* modelType) const
{
    return GetItemArtText(m_ArtDef, modelType, &CGameItemTypeModelPack::GetMapParticle);
}

const char* CGameItemType::GetMountedAnimationPack(const char* modelType) const
{
    return GetItemArtText(m_ArtDef, modelType, &CGameItemTypeModelPack::GetMountedAnimationPack);
}

int32_t CGameItemType::GetMapParticleScale(const char* modelType) const
{
    SmartPtr<CGameItemTypeModelPack> pack = FindItemArtPack(m_ArtDef, modelType);
    return pack ? pack->GetMapParticleScale() : 100;
}

CSoundPack* CGameItemType::GetSoundPack(const char* modelType) const
{
    const char* name = GetItemArtText(m_ArtDef, modelType, &CGameItemTypeModelPack::GetSoundPack);
    // The caller owns the reference on the returned pack and must release it.
    return FindSoundPackByName(name != nullptr ? name : "");
}

CGameItemTypeModel* CGameItemType::GetModel(int32_t index, const char* modelType) const
{
    return m_ArtDef != nullptr ? m_ArtDef->GetModel(index, modelType) : nullptr;
}

void CGameItemType::GetModels(std::vector<CGameItemTypeModel*>& out, const char* modelType) const
{
    if (m_ArtDef != nullptr) {
        m_ArtDef->GetModels(out, modelType);
    }
}

bool CGameItemType::HasArtForModelType(const char* modelType) const
{
    // True is no promise of a pack: without an art def this holds for every model type, while
    // GetIconFile still returns null.
    return m_ArtDef == nullptr || m_ArtDef->HasPackFor(modelType);
}
