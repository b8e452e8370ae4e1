// The unit's animation status (one number that tells its characters what to
// play), kept in step with its movement; the placement, colours and
// animation events of its world-map characters.
#include "game/Objects/Unit.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/IEffectManager.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeArtDef.h"
#include "game/Defs/GameItemTypeModelPack.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationPosition.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/ObjectMoveStatus.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/SceneNodes/UnitAnimationDriver.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr const char* UNIT_ANIMATION_SOURCE = "Objects\\Unit";
constexpr long THREAD_LINE_POSITION = 2817;
constexpr long THREAD_LINE_LOOK = 2934;
// The order flag of automatic exploring, which the explore move mode
// carries to the screens.
constexpr int32_t ORDER_FLAG_AUTO_EXPLORE = 6;
// The unit's own names of its statuses are the driver's numbers.
static_assert(CUnit::ANIMATION_IDLE == UnitAnimationStatus::Idle);
static_assert(CUnit::ANIMATION_MOVING == UnitAnimationStatus::Run);
static_assert(CUnit::ANIMATION_STEPPING == UnitAnimationStatus::MoveOrIdle);
static_assert(CUnit::ANIMATION_MOVING_OTHER == UnitAnimationStatus::Walk);
static_assert(CUnit::ANIMATION_DYING == UnitAnimationStatus::Death);
static_assert(CUnit::ANIMATION_FORTIFIED == UnitAnimationStatus::BattleIdle);
static_assert(CUnit::ANIMATION_WORKING == UnitAnimationStatus::WorkerDig);
static_assert(CUnit::ANIMATION_CAST_RANGED == UnitAnimationStatus::RangedAttackOnce);
static_assert(CUnit::ANIMATION_HIT == UnitAnimationStatus::OnHitOnce);
static_assert(CUnit::ANIMATION_CAST_TARGETED == UnitAnimationStatus::CastSpellRanged);
static_assert(CUnit::ANIMATION_CAST_MELEE == UnitAnimationStatus::CastSpellMelee);
static_assert(CUnit::ANIMATION_CAST_AREA == UnitAnimationStatus::CastSpellGlobal);
static_assert(CUnit::ANIMATION_WITH_ARGUMENT == UnitAnimationStatus::OverrideHold);
static_assert(CUnit::ANIMATION_WITH_ARGUMENT_FLAG == UnitAnimationStatus::OverrideOnce);
// The colour-table entry that carries the owner's colour, and the faction
// configuration's entry that stands in without an owner.
constexpr int32_t OWNER_COLOUR_ENTRY = 6;
constexpr int32_t FACTION_OWNER_COLOUR_ENTRY = 3;
constexpr int32_t LOOK_COLOUR_TABLE_SIZE = 18;
// A rating this far above the struck unit's flings a dying unit back.
constexpr uint32_t FLYBACK_RATING_MARGIN = 10;
constexpr const char* GENERIC_ATTACKER_PACK = "SoundPack_Generic_Attacker";
// The animation events that belong to an attack under way.
constexpr int32_t CUNIT_EVENT_ATTACK_HIT = 0;
constexpr int32_t CUNIT_EVENT_CAMERA_SHAKE = 3;
constexpr float HIT_SHAKE_SECONDS = 0.5f;
constexpr float HIT_SHAKE_STRENGTH = 0.25f;
// The slots of held weapons, and the last weapon kind (weapons and shields
// 0..8).
constexpr int32_t SLOT_FOREARMS = 6;
constexpr int32_t SLOT_WEAPON = 7;
constexpr int32_t SLOT_DEFENSE = 8;
constexpr int32_t ANIM_LAST_WEAPON_KIND = 8;

// What the player only hears or sees must not move the game's own
// sequence: the weapon's art variant draws from a generator of its own.
// Game thread only.
platform::CCrtRandomStream g_ArtVariantRandom;

// Statuses the characters play once; the unit then stands again.
bool IsOneShotStatus(int32_t status)
{
    return (status >= UnitAnimationStatus::AttackOnce && status <= UnitAnimationStatus::CastSpellRanged) ||
           status == UnitAnimationStatus::CastSpellGlobal || status == UnitAnimationStatus::Greeting ||
           status == UnitAnimationStatus::Awaken;
}

bool IsMovingStatus(int32_t status)
{
    return status == CUnit::ANIMATION_MOVING || status == CUnit::ANIMATION_STEPPING ||
           status == CUnit::ANIMATION_MOVING_OTHER;
}

// A sound of the pack of that name; empty without the pack or the sound.
std::string PickNamedPackSound(const char* packName, const char* sound)
{
    SmartPtr<CSoundPack> pack;
    pack.Attach(FindSoundPackByName(packName));
    return pack ? pack->PickSound(sound) : std::string();
}
} // namespace

// ---- Status ----

void CUnit::SetAnimationStatus(int32_t status, int32_t onlyIfChanged)
{
    if (onlyIfChanged != 0 && status == m_AnimationStatus) {
        return;
    }
    m_AnimationStatus = status;
    // A dying unit plays its death even where it is not drawn now, so that
    // it is gone when it comes into view.
    if (IsRegistered() || status == ANIMATION_DYING) {
        RequestLookUpdate(true);
        m_GraphicsDirty = 1;
    }
}

std::string CUnit::GetTypeAnimationText1(int32_t animationId) const
{
    return m_UnitType != nullptr ? m_UnitType->GetAnimationParticleName(animationId) : std::string();
}

std::string CUnit::GetTypeAnimationText2(int32_t animationId) const
{
    return m_UnitType != nullptr ? m_UnitType->GetAnimationParticleEventType(animationId) : std::string();
}

void CUnit::SetAnimationStatusWithArgument(int32_t argument, int32_t flag)
{
    m_AnimationArgument = argument;
    SetAnimationStatus(flag != 0 ? ANIMATION_WITH_ARGUMENT_FLAG : ANIMATION_WITH_ARGUMENT);
}

void CUnit::RefreshMovementAnimationStatus()
{
    int32_t status = m_AnimationStatus;
    const bool movesLeft = GetMovesLeft() > 0;
    if (IsMovingAlongPath()) {
        status = ANIMATION_STEPPING;
    } else if ((GetMoveModeCode() == MOVE_MODE_FOLLOW_ROUTE || HasDestination()) && movesLeft) {
        status = ANIMATION_MOVING;
    } else if (IsMovingStatus(status)) {
        status = ANIMATION_IDLE;
    }
    // A unit in the fog never keeps a status running.
    if (status != ANIMATION_IDLE && IsHiddenFromLocalPlayer()) {
        status = ANIMATION_IDLE;
    }
    SetAnimationStatus(status, 1);
}

void CUnit::ApplyMoveStatus(const CObjectMoveStatus& status)
{
    const int32_t modeBefore = GetMoveModeCode();
    CMobileGameObject::ApplyMoveStatus(status);
    int32_t received = status.GetUnitField();
    // Only a unit's records carry a status.
    if (received < 0) {
        received = m_AnimationStatus;
    }
    // A sender a step ahead may still say "moving" for a unit that has
    // stopped here.
    if ((received == ANIMATION_MOVING || received == ANIMATION_STEPPING) && !IsMovingAlongPath() &&
        GetPath().empty()) {
        received = ANIMATION_IDLE;
    }
    SetAnimationStatus(received, 1);
    if (GetMoveModeCode() != modeBefore && GetMoveModeCode() == MOVE_MODE_EXPLORE) {
        SetOrderFlag(ORDER_FLAG_AUTO_EXPLORE, 1);
    }
}

void CUnit::ResetAnimationStatusAfterUpdate()
{
    DispatchAnimationStatus();
}

void CUnit::DispatchAnimationStatus()
{
    if (m_GraphicsDirty == 0) {
        return;
    }
    const int32_t status = m_AnimationStatus;
    // A unit on its way runs where the status leaves the choice to the
    // members (stepping along a path).
    const int32_t moving = IsMovingAlongPath() || HasTargetPosition() ? 1 : 0;
    // Outside a fight on the map (a spell's hit, a greeting), and in a
    // fight with no pairing (an opponent without members), every member
    // acts; else the pairing of the battle set-up decides.
    bool paired = false;
    for (const std::unique_ptr<CharacterGfxData>& record : m_CharacterGfxData) {
        paired = paired || (record != nullptr && record->target != CharacterGfxData::NO_TARGET);
    }
    const int32_t active = m_InBattle == 0 || !paired ? 1 : 0;
    for (const std::unique_ptr<CharacterGfxData>& record : m_CharacterGfxData) {
        if (record != nullptr) {
            record->moving = moving;
            record->active = active;
        }
    }
    m_StatusDispatched = DispatchUnitAnimationStatus(this, status, &m_CharacterGfxData, PeekGraphic()) > 0 ? 1 : 0;
    if (status == ANIMATION_DYING) {
        m_DeathShown = 1;
    }
    if (IsOneShotStatus(status)) {
        m_AnimationStatus = ANIMATION_IDLE;
    }
    m_GraphicsDirty = 0;
}

// ---- Placement ----

void CUnit::PlaceCharacters()
{
    if (IsArmy()) {
        return;
    }
    const float yaw = GetRotation().y;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    for (size_t i = 0; i < m_AnimationQueue.size(); ++i) {
        SCharacterRecord& record = m_AnimationQueue[i];
        float x = 0.0f;
        float height = 0.0f;
        float depth = 0.0f;
        // The formation hands out a reference of its position's.
        SmartPtr<CUnitFormationPosition> position;
        if (m_Formation != nullptr) {
            position.Attach(m_Formation->GetPosition(int32_t(i)));
        }
        if (position != nullptr) {
            position->GetPosition3D(x, height, depth);
        }
        if (m_HoldCharacterOffsets == 0) {
            // Row vectors turned about the vertical axis; the formation's
            // depth becomes the map's y.
            record.offset[0] = x * c + depth * s;
            record.offset[1] = -x * s + depth * c;
        }
        for (float& angle : record.turn) {
            angle = 0.0f;
        }
        if (i < m_CharacterGfxData.size() && m_CharacterGfxData[i] != nullptr) {
            std::copy(record.offset, record.offset + 3, m_CharacterGfxData[i]->position);
        }
    }
    RequestPositionUpdate(true);
}

void CUnit::ApplyFacing()
{
    CMobileGameObject::ApplyFacing();
    PlaceCharacters();
}

void CUnit::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    CheckGameThread(UNIT_ANIMATION_SOURCE, THREAD_LINE_POSITION);
    CMobileGameObject::SetGraphicPosition(position, rotation);
    if (PeekGraphic() == nullptr) {
        return;
    }
    float height = position.z;
    const int32_t movement = GetMovementType();
    if ((movement == CUnitType::MOVEMENT_WATER || movement == CUnitType::MOVEMENT_AIR) &&
        height <= MIN_FLOATING_HEIGHT) {
        height = MIN_FLOATING_HEIGHT;
    }
    // The graphic stands on the ground; its characters rise to the unit's
    // own height above it.
    const float lift = height - GetTerrainHeight(position.x, position.y);
    ISceneSink& sink = GetSceneSink();
    for (size_t i = 0; i < m_AnimationQueue.size(); ++i) {
        // An army's members keep their places round the leader.
        if (i > 0 && IsArmy()) {
            break;
        }
        const SCharacterRecord& record = m_AnimationQueue[i];
        float matrix[16];
        SetRotationYMatrix(matrix, record.turn[1]);
        matrix[12] = record.offset[0];
        matrix[13] = lift + record.offset[2];
        matrix[14] = record.offset[1];
        sink.PlaceNode(record.character, matrix);
    }
}

// ---- Look ----

void CUnit::GetCharacterLookColours(float (*colours)[4]) const
{
    for (int32_t i = 0; i < CHARACTER_LOOK_COLOURS; ++i) {
        colours[i][0] = colours[i][1] = colours[i][2] = colours[i][3] = 0.0f;
    }
    const CPlayer* owner = GetOwnerPlayer();
    // The player hands out a reference of its faction's.
    SmartPtr<CFactionConfig> faction;
    if (owner != nullptr) {
        faction.Attach(owner->GetFactionConfig());
    }
    if (owner != nullptr) {
        UnpackFactionColor(owner->GetDisplayColor(1), colours[OWNER_COLOUR_ENTRY]);
    } else if (const auto* own = dynamic_cast<const CFactionConfig*>(m_FactionConfig)) {
        float table[LOOK_COLOUR_TABLE_SIZE][4];
        own->GetColorTable(table, LOOK_COLOUR_TABLE_SIZE);
        for (int i = 0; i < 4; ++i) {
            colours[OWNER_COLOUR_ENTRY][i] = table[FACTION_OWNER_COLOUR_ENTRY][i];
        }
    }
    // The heraldry: skin, hair and the two clothing colours of the owner's
    // faction (white when it has none; black without an owner), then a
    // leather brown the same for everyone.
    const int32_t heraldry[4] = {CFactionConfig::COLOR_UNIT_SKIN, CFactionConfig::COLOR_UNIT_HAIR,
                                 CFactionConfig::COLOR_UNIT_CLOTHING1, CFactionConfig::COLOR_UNIT_CLOTHING2};
    for (int32_t i = 0; i < 4; ++i) {
        float* colour = colours[LOOK_COLOUR_TABLE_SIZE + i];
        if (faction != nullptr) {
            UnpackFactionColor(faction->GetPackedColor(heraldry[i]), colour);
        } else if (owner != nullptr) {
            colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
        }
    }
    float* leather = colours[LOOK_COLOUR_TABLE_SIZE + 4];
    leather[0] = 0.337f;
    leather[1] = 0.2627f;
    leather[2] = 0.1059f;
    leather[3] = 1.0f;
}

void CUnit::UpdateGraphicLook()
{
    CheckGameThread(UNIT_ANIMATION_SOURCE, THREAD_LINE_LOOK);
    CMobileGameObject::UpdateGraphicLook();
    if (!m_AnimationQueue.empty()) {
        float colours[CHARACTER_LOOK_COLOURS][4];
        GetCharacterLookColours(colours);
        ISceneSink& sink = GetSceneSink();
        for (const SCharacterRecord& record : m_AnimationQueue) {
            sink.SetNodeColours(record.rider != nullptr ? record.rider : record.character, &colours[0][0],
                                CHARACTER_LOOK_COLOURS);
        }
    }
    ResetAnimationStatusAfterUpdate();
}

CSceneNode* CUnit::PeekCharacterNode(uint32_t index) const
{
    if (index >= m_AnimationQueue.size()) {
        return nullptr;
    }
    const SCharacterRecord& record = m_AnimationQueue[index];
    return record.rider != nullptr ? record.rider : record.character;
}

void CUnit::PlayCharacterEffect(uint32_t index, float delaySeconds, const char* name, const float* offset)
{
    IEffectManager* effects = GetEffectManager();
    if (name == nullptr || name[0] == '\0' || PeekCharacterNode(index) == nullptr || effects == nullptr) {
        return;
    }
    const SCharacterRecord& record = m_AnimationQueue[index];
    const SVector3& position = GetPosition();
    // Scene order: x, height, y.
    const float start[3] = {position.x + record.offset[0] + (offset != nullptr ? offset[0] : 0.0f),
                            position.z + record.offset[2] + (offset != nullptr ? offset[2] : 0.0f),
                            position.y + record.offset[1] + (offset != nullptr ? offset[1] : 0.0f)};
    const float rotation[3] = {0.0f, GetRotation().y, 0.0f};
    GetAttachedEffects().Add(effects->StartEffect(start, start, rotation, name, GetWorldMapEffectScene(), 1.0f, delaySeconds, 0, 0,
                                                  EFFECT_HANDLE_NONE, 0));
}

void CUnit::ResetCharacterAnimations()
{
    // The members stand again as the animation driver shows a unit at rest;
    // a node without its characters (a scene that records) hears the idle
    // of each figure.
    if (DispatchUnitAnimationStatus(this, UnitAnimationStatus::Idle, &m_CharacterGfxData, PeekGraphic()) > 0) {
        return;
    }
    ISceneSink& sink = GetSceneSink();
    for (const SCharacterRecord& record : m_AnimationQueue) {
        sink.PlayNodeAnimation(record.rider != nullptr ? record.rider : record.character, record.idleAnimation, 0,
                               0.0f);
    }
}

int32_t CUnit::IsCurrentAttackEvent(uint32_t index, int32_t event) const
{
    CSceneNode* character = PeekCharacterNode(index);
    return character != nullptr ? GetSceneSink().GetNodeAnimationEventFlag(character, event) : 0;
}

int32_t CUnit::GetCharacterAnimationTime(uint32_t index, int32_t event) const
{
    CSceneNode* character = PeekCharacterNode(index);
    return character != nullptr ? GetSceneSink().GetNodeAnimationEventValue(character, event) : -1;
}

int32_t CUnit::FindCharacterIndex(const CSceneNode* node) const
{
    if (node == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < m_AnimationQueue.size(); ++i) {
        if (m_AnimationQueue[i].character == node || m_AnimationQueue[i].rider == node) {
            return int32_t(i);
        }
    }
    return -1;
}

void CUnit::LogAnimationPack() const
{
    const std::string& packName = GetCharacterAnimationPack();
    EchoDebugMessage("Unit %s is using animation pack: %s", GetName().c_str(), packName.c_str());
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack(packName.c_str()));
    if (!pack) {
        return;
    }
    for (int32_t i = 0; i < pack->GetNumSubPacks(); ++i) {
        SmartPtr<COrvaneAnimationSubPack> subPack;
        subPack.Attach(FindAnimationSubPack(pack->GetSubPackName(i)));
        if (!subPack) {
            continue;
        }
        EchoDebugMessage(" + SubPack[%s]", subPack->GetInternalName());
        for (int32_t j = 0; j < subPack->GetNumAnimations(); ++j) {
            SmartPtr<COrvaneAnimation> animation;
            animation.Attach(FindAnimation(subPack->GetAnimationName(j)));
            if (animation) {
                EchoDebugMessage("   + Animation[%s]", animation->GetInternalName());
            }
        }
    }
}

bool CUnit::IsAnimationDone() const
{
    CSceneNode* first = PeekCharacterNode(0);
    if (first == nullptr) {
        return true;
    }
    // What the driver queued has played out once nothing but lasting
    // entries (the idle it settles in) is left on the first character.
    void* face = nullptr;
    CSceneNode* member = m_AnimationQueue.front().character;
    if (m_StatusDispatched != 0 && member != nullptr && member->QueryInterface(IID_ANIMATION_NODE, &face)) {
        auto* animations = static_cast<IAnimationNode*>(face);
        const bool idle = animations->IsAnimationQueueIdle() != 0;
        animations->Release();
        return idle;
    }
    return GetSceneSink().IsNodeAnimationDone(first);
}

// ---- Animation events of a fight on the world map ----

void CUnit::SetCombatTarget(CUnit* target, int32_t deathPending)
{
    if (target != nullptr) {
        target->AddRef();
        target->m_CombatDeathPending = deathPending != 0 ? 1 : 0;
    }
    if (m_CombatTarget != nullptr) {
        m_CombatTarget->Release();
    }
    m_CombatTarget = target;
}

std::string CUnit::GetAttackArtVariant() const
{
    if (m_UnitType == nullptr) {
        return std::string();
    }
    std::string variant;
    bool found = false;
    std::vector<CGameItemType*> worn;
    GetEquippedItemTypes(worn);
    for (CGameItemType* item : worn) {
        const bool weapon = item->GetWeaponType() >= 0 && item->GetWeaponType() <= ANIM_LAST_WEAPON_KIND &&
                            (item->HasSlotType(SLOT_FOREARMS) || item->HasSlotType(SLOT_WEAPON) ||
                             item->HasSlotType(SLOT_DEFENSE));
        if (!found && weapon) {
            found = true;
            SmartPtr<CGameItemTypeModelPack> pack;
            if (const CGameItemTypeArtDef* art = item->PeekArtDef()) {
                pack.Attach(art->FindPack(m_UnitType->GetUnitModelType().c_str()));
            }
            const std::vector<std::string>* texts = pack ? &pack->GetAttackSFX() : nullptr;
            if (texts != nullptr && !texts->empty()) {
                variant = (*texts)[size_t(g_ArtVariantRandom.Next()) % texts->size()];
            }
        }
        item->Release();
    }
    return variant;
}

void CUnitSceneNodeCallback(int32_t objectId, int32_t event, CSceneNode* node, const char* text)
{
    CWorld* world = GetWorld();
    SmartPtr<CUnit> unit;
    if (world != nullptr) {
        unit.Attach(world->GetUnitByID(objectId));
    }
    if (!unit) {
        return;
    }
    // A member's effect comes at its own character's moment, whichever
    // animation reached it.
    unit->StartPendingAnimationEffect(event, node);
    // The hit and the camera shake count only from the attack the
    // character plays now, not from one it has left.
    if (event == CUNIT_EVENT_ATTACK_HIT || event == CUNIT_EVENT_CAMERA_SHAKE) {
        const int32_t index = unit->FindCharacterIndex(node);
        if (index < 0 || unit->IsCurrentAttackEvent(uint32_t(index), event) == 0) {
            return;
        }
    }
    unit->OnMainMapAnimationEvent(event, text);
}

void CUnit::OnMainMapAnimationEvent(int32_t event, const char* text)
{
    IGamePresentation& presentation = GetGamePresentation();
    CUnit* target = m_CombatTarget;
    const std::string weaponPack = event == 0 || event == 2 ? GetAttackArtVariant() : std::string();
    const auto* ownPack = dynamic_cast<const CSoundPack*>(m_SoundPack);
    switch (event) {
    case 0: {
        if (target == nullptr) {
            return;
        }
        // The struck unit reacts at the blow: it dies (flung back by a far
        // stronger attacker) or flinches.
        if (target->m_CombatDeathPending != 0) {
            const COrvaneDefs* defs = GetGlobalDefs();
            if (defs != nullptr &&
                GetPowerRatingUpdated(1) >= target->GetPowerRatingUpdated(1) + FLYBACK_RATING_MARGIN) {
                target->SetFlybackParameters(defs->DeathFlybackMinDistance, defs->DeathFlybackMaxDistance,
                                             defs->DeathFlybackMinTime, defs->DeathFlybackMaxTime, -1, -1);
            }
            ++target->m_DeathAnimationCount;
            target->SetAnimationStatus(ANIMATION_DYING);
        } else {
            target->SetAnimationStatus(ANIMATION_HIT);
        }
        m_HitEventSeen = 1;
        std::string sound = weaponPack.empty() ? std::string() : PickNamedPackSound(weaponPack.c_str(),
                                                                                    "Attack_Hit_Generic");
        if (sound.empty()) {
            sound = PickNamedPackSound(GENERIC_ATTACKER_PACK, "Attack_Hit_Generic");
        }
        if (!sound.empty()) {
            presentation.PlaySound(sound.c_str(), 1, 1);
        }
        target->PlayTypeHitEffect();
        target->PlayHitEffect();
        target->RequestLookUpdate(true);
        return;
    }
    case 1:
        // An attack whose clip marks no blow: the reaction comes at its end.
        if (target != nullptr && m_HitEventSeen == 0) {
            target->SetAnimationStatus(target->m_CombatDeathPending != 0 ? ANIMATION_DYING : ANIMATION_HIT);
        }
        m_HitEventSeen = 0;
        return;
    case 2: {
        std::string sound = weaponPack.empty() ? std::string() : PickNamedPackSound(weaponPack.c_str(),
                                                                                    "Swing_Generic");
        if (sound.empty() && ownPack != nullptr) {
            sound = ownPack->PickSound("Swing_Generic");
        }
        if (sound.empty()) {
            sound = PickNamedPackSound(GENERIC_ATTACKER_PACK, "Swing_Generic");
        }
        if (!sound.empty()) {
            presentation.PlaySound(sound.c_str(), 1, 1);
        }
        return;
    }
    case 3:
        presentation.ShakeCamera(HIT_SHAKE_SECONDS, HIT_SHAKE_STRENGTH, 0.0f, 1);
        return;
    case 5:
        if (ownPack != nullptr && text != nullptr) {
            const std::string sound = ownPack->PickSound(text);
            if (!sound.empty()) {
                presentation.PlaySound(sound.c_str(), 1, 1);
            }
        }
        return;
    default:
        return;
    }
}
