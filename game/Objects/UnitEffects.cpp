// What a unit gives back when clicked or struck: its click sound and the
// effects played on it.
#include "game/Objects/Unit.h"

#include "engine/Core/SmartPtr.h"
#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/WorldMapViewServices.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Effects stand this share of the model's height above the unit's feet.
constexpr float EFFECT_HEIGHT_FACTOR = 0.6f;
constexpr const char* GENERIC_TYPE_HIT_EFFECT = "Generic_OnHit";
constexpr const char* GENERIC_HIT_EFFECT = "BtlFX_SwordSlash_1";
constexpr int32_t CREATURE_CLICK_SOUNDS = 3;
constexpr int32_t EFFECTS_WEAPON_SLOT = 7;
// How far a unit's own sounds carry, in world units: the distance beyond
// which it is silent and the one within which it plays at full volume.
constexpr float FAR_SOUND_MAXIMUM = 10000.0f;
constexpr float FAR_SOUND_MINIMUM = 300.0f;
constexpr float NEAR_SOUND_MAXIMUM = 3000.0f;
constexpr float NEAR_SOUND_MINIMUM = 100.0f;

// What the player only hears must not move the game's own sequence: the
// click sounds draw from a generator of their own. Game thread only.
platform::CCrtRandomStream g_ClickRandom;
} // namespace

void CUnit::PlayClickSound()
{
    const auto* pack = dynamic_cast<const CSoundPack*>(m_SoundPack);
    std::string sound = pack != nullptr ? pack->PickSound("Click_Generic") : std::string();
    if (sound.empty()) {
        const CPlayer* owner = GetOwnerPlayer();
        if (owner == nullptr || owner->GetFactionKind() != FACTION_KIND_CREATURE) {
            GetGamePresentation().PlayPaperClickSound();
            return;
        }
        char name[64];
        std::snprintf(name, sizeof(name), "Click_GenericCreature_%lu",
                      static_cast<unsigned long>(g_ClickRandom.Next() % CREATURE_CLICK_SOUNDS + 1));
        sound = name;
    }
    GetGamePresentation().PlaySound(sound.c_str(), 1, 1);
}

int CUnit::PlaySelectionSound()
{
    PlayClickSound();
    return 1;
}

void CUnit::PlayUnitSound(const char* name, uint32_t option, int32_t farIfSelected, int32_t farAlways)
{
    if (IsDestroyed()) {
        return;
    }
    if (name != nullptr && name[0] != '\0') {
        NoteSoundAsked(name);
    }
    CreateSoundEmitter();
    if (!HasSoundEmitter()) {
        return;
    }
    if (name == nullptr || name[0] == '\0') {
        StopSound();
        return;
    }
    PlaySound(name, option);
    const SVector3& position = GetPosition();
    SetSoundPosition(position.x, position.y, position.z);
    const bool far = farAlways != 0 || (farIfSelected != 0 && IsSelected());
    SetSoundDistances(far ? FAR_SOUND_MAXIMUM : NEAR_SOUND_MAXIMUM, far ? FAR_SOUND_MINIMUM : NEAR_SOUND_MINIMUM);
}

void CUnit::PlayEffectOnUnit(const char* name, float scale, float a, float b)
{
    if (name == nullptr || name[0] == '\0' || IsHiddenFromLocalPlayer() || !IsRegistered()) {
        return;
    }
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr) {
        return;
    }
    const float height = EFFECT_HEIGHT_FACTOR * GetSceneSink().GetNodeHeight(PeekGraphic());
    const SVector3& position = GetPosition();
    const SVector3& rotation = GetRotation();
    // Scene order: x, height, y.
    const float start[3] = {position.x + a, position.z + b + height, position.y + b};
    const float turn[3] = {rotation.x, rotation.z, rotation.y};
    GetAttachedEffects().Add(
        effects->StartEffect(start, start, turn, name, GetWorldMapEffectScene(), scale, 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0));
}

void CUnit::PlayParticleEffect(const char* name, float scale, float offsetX, float offsetY, float offsetZ)
{
    IEffectManager* effects = GetEffectManager();
    if (name == nullptr || name[0] == '\0' || PeekCharacterNode(0) == nullptr || effects == nullptr) {
        return;
    }
    const SCharacterRecord& record = m_AnimationQueue[0];
    const SVector3& position = GetPosition();
    // The record's offset is ground x, y and height; the effect's is in
    // scene order: x, height, y.
    const float start[3] = {position.x + record.offset[0] + offsetX, position.z + record.offset[2] + offsetY,
                            position.y + record.offset[1] + offsetZ};
    const float rotation[3] = {0.0f, GetRotation().y, 0.0f};
    GetAttachedEffects().Add(effects->StartEffect(start, start, rotation, name, GetWorldMapEffectScene(), scale, 0.0f,
                                                  0, 0, EFFECT_HANDLE_NONE, 0));
}

float CUnit::GetCharacterScale() const
{
    return PeekGraphic() != nullptr ? m_ModelScale : 1.0f;
}

void CUnit::PlayTypeHitEffect()
{
    // The type's own hit effect, else the generic one, as large as the
    // model is drawn.
    const float scale = PeekGraphic() != nullptr ? m_ModelScale : 1.0f;
    const char* typeEffect = m_UnitType != nullptr ? m_UnitType->GetOnHitParticleName().c_str() : "";
    PlayEffectOnUnit(typeEffect[0] != '\0' ? typeEffect : GENERIC_TYPE_HIT_EFFECT, scale, 0.0f, 0.0f);
}

void CUnit::PlayHitEffect()
{
    if (IsHiddenFromLocalPlayer() || !IsRegistered()) {
        return;
    }
    // The attacker's weapon names what its blow looks like.
    std::string effect;
    if (m_CombatTarget != nullptr && m_CombatTarget->m_UnitType != nullptr) {
        const char* modelType = m_CombatTarget->m_UnitType->GetUnitModelType().c_str();
        std::vector<CGameItemType*> worn;
        m_CombatTarget->GetEquippedItemTypes(worn);
        for (CGameItemType* item : worn) {
            const char* particle = item->HasSlotType(EFFECTS_WEAPON_SLOT) ? item->GetOnHitParticleName(modelType)
                                                                           : nullptr;
            if (effect.empty() && particle != nullptr) {
                effect = particle;
            }
            item->Release();
        }
    }
    PlayEffectOnUnit(effect.empty() ? GENERIC_HIT_EFFECT : effect.c_str(), 1.0f, 0.0f, 0.0f);
}
