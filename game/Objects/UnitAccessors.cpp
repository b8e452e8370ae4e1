// The small operations through which the game reads and changes a unit:
// typed stat getters, forwards to its type and grouping, owner queries and
// its moves.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/WeightPercent.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace
{
// The monster class of a unit without a type.
constexpr int32_t UNIT_DEFAULT_CREATURE_TYPE = 4;
// The categories GetCategory answers besides the type's own value.
constexpr int32_t UNIT_CATEGORY_RANGED = 1;
constexpr int32_t UNIT_CATEGORY_STATIONARY = 2;
constexpr int32_t UNIT_CATEGORY_TRANSPORT = 3;
constexpr int32_t UNIT_CATEGORY_MOUNTED = 4;
constexpr int32_t UNIT_CATEGORY_MONSTER = 5;
// The material slot of a unit type's crest colour.
constexpr int32_t CREST_COLOUR_SLOT = 14;
} // namespace

// Like the getters that follow, this passes a fixed name to GetUnitStat. The string is the stat's
// data key, so a stat renamed in the data has to be renamed here too.
float CUnit::GetChanceToCrit() const
{
    return GetUnitStat("UnitStat_ChanceToCrit");
}

float CUnit::GetChanceToAvoidCrit() const
{
    return GetUnitStat("UnitStat_ChanceToAvoidCrit");
}

float CUnit::GetChanceToAvoidProne() const
{
    return GetUnitStat("UnitStat_ChanceToAvoidProne");
}

float CUnit::GetArmorPierce() const
{
    return GetUnitStat("UnitStat_ArmorPierce");
}

float CUnit::GetStationedCityGrowthBoost() const
{
    return GetUnitStat("UnitStat_StationedCityGrowthBoost");
}

float CUnit::GetMagicResist() const
{
    return GetUnitStat("UnitStat_MagicResist");
}

float CUnit::GetMagicPower() const
{
    return GetUnitStat("UnitStat_MagicPower");
}

float CUnit::GetMaxHitPointsStat() const
{
    return GetUnitStat("UnitStat_HitPoints");
}

float CUnit::GetAccuracy() const
{
    return GetUnitStat("UnitStat_Accuracy");
}

float CUnit::GetDodge() const
{
    return GetUnitStat("UnitStat_Dodge");
}

float CUnit::GetDodgeAgainstRanged() const
{
    return GetUnitStat("UnitStat_DodgeAgainstRanged");
}

float CUnit::GetCombinedPhysicalDefense() const
{
    return GetUnitStat("UnitStat_CombinedPhysicalDefense");
}

float CUnit::GetCombatSpeed() const
{
    return GetUnitStat("UnitStat_CombatSpeed");
}

// This is the stat, not the moves the unit still has left; those are kept by CMobileGameObject and
// changed through SetMovesLeft.
float CUnit::GetMovesStat() const
{
    return GetUnitStat("UnitStat_Moves");
}

float CUnit::GetSight() const
{
    return GetUnitStat("UnitStat_Sight");
}

float CUnit::GetIntelligence() const
{
    return GetUnitStat("UnitStat_Intelligence");
}

float CUnit::GetStrength() const
{
    return GetUnitStat("UnitStat_Strength");
}

// Both stats are computed with the extra item, so a caller can ask for the load as it would be
// with that item. Either output pointer may be null. The leading :: on the final call is needed
// because this member's name hides the free function.
int32_t CUnit::GetWeightPercent(CGameItemType* extraItemType, float* current, float* capacity) const
{
    const float weight = GetUnitStat("UnitStat_CurrentWeight", extraItemType);
    const float limit = GetUnitStat("UnitStat_WeightCapacity", extraItemType);
    if (current != nullptr) {
        *current = weight;
    }
    if (capacity != nullptr) {
        *capacity = limit;
    }
    // A capacity of 0 would divide by zero: the bounded percentage instead.
    return ::GetWeightPercent(weight, limit);
}

// The four values are minimum distance, maximum distance, minimum time and maximum time, in that
// order. GetAttackMotion hands them back in the same order, so the two must change together.
void CUnit::SetAttackMotion(const float values[4], const int32_t words[2])
{
    m_FlybackMinDistance = values[0];
    m_FlybackMaxDistance = values[1];
    m_FlybackMinTime = values[2];
    m_FlybackMaxTime = values[3];
    m_FlybackValueA = words[0];
    m_FlybackValueB = words[1];
    m_FlybackSet = 1;
}

// Until SetAttackMotion has run, this returns 0 and leaves both arrays unwritten, so the caller
// has to test the result before using them. Reading does not clear the stored motion.
int32_t CUnit::GetAttackMotion(float values[4], int32_t words[2]) const
{
    if (m_FlybackSet == 0) {
        return 0;
    }
    values[0] = m_FlybackMinDistance;
    values[1] = m_FlybackMaxDistance;
    values[2] = m_FlybackMinTime;
    values[3] = m_FlybackMaxTime;
    words[0] = m_FlybackValueA;
    words[1] = m_FlybackValueB;
    return 1;
}

// The text belongs to the unit type and is not a copy. A unit without a type gives null, which
// callers must expect.
const char* CUnit::GetUnitTypeName() const
{
    return m_UnitType != nullptr ? m_UnitType->GetInternalName() : nullptr;
}

int32_t CUnit::GetUnitTypeNameHash() const
{
    return m_UnitType != nullptr ? m_UnitType->GetNameHash() : 0;
}

int32_t CUnit::GetTileRadius() const
{
    return m_UnitType != nullptr ? m_UnitType->GetTileRadius() : 0;
}

// The spell is fetched just to see whether there is one; the smart pointer gives its reference
// back on return.
bool CUnit::HasRangedWeapon() const
{
    SmartPtr<CSpellDef> spell;
    spell.Attach(GetRangedAttackSpell());
    return spell.Get() != nullptr;
}

// The order of the steps decides. Being a transport wins outright, then the type's own value is
// adjusted by a pending backswing, a ranged weapon and a mount. A type value of 0 becomes 1 with a
// ranged weapon, 4 with a mount and no ranged weapon, and stays 0 with neither.
int32_t CUnit::GetCategory() const
{
    if (IsTransport()) {
        return UNIT_CATEGORY_TRANSPORT;
    }
    int32_t category = m_UnitType != nullptr ? m_UnitType->GetBattleAnimationBehavior() : 0;
    const auto* tactical = dynamic_cast<const CTacticalUnit*>(GetTacticalUnit());
    // A pending backswing overrides the type's value, even that of a monster, and has to be
    // applied before the next test so that the result is kept.
    if (tactical != nullptr && tactical->IsBackswingPending() != 0) {
        category = UNIT_CATEGORY_STATIONARY;
    }
    // These two categories are not changed by equipment: a monster with a ranged weapon stays 5.
    const bool kept = category == UNIT_CATEGORY_STATIONARY || category == UNIT_CATEGORY_MONSTER;
    const bool shoots = HasRangedWeapon();
    if (shoots && !kept) {
        category = UNIT_CATEGORY_RANGED;
    }
    // The mount is tested last because it walks through all equipped items; the cheaper conditions
    // before it often make that unnecessary.
    if (!shoots && !kept && HasMountEquipped()) {
        category = UNIT_CATEGORY_MOUNTED;
    }
    return category;
}

std::string CUnit::GetMountName() const
{
    std::vector<CGameItemType*> types;
    GetEquippedItemTypes(types);
    std::string name;
    // The loop runs to the end even after a mount is found, because each item type in the list has
    // a reference to release. The test for an empty name keeps the first match.
    for (CGameItemType* type : types) {
        if (name.empty() && type->HasSlotType(ITEM_SLOT_MOUNT)) {
            name = type->GetInternalName();
        }
        type->Release();
    }
    return name;
}

bool CUnit::HasMountEquipped() const
{
    return !GetMountName().empty();
}

CGameItemType* CUnit::GetWeaponItemType() const
{
    // The defense slot is looked at before the weapon slot, so a weapon carried there is the one
    // returned. Accessories and items not meant for the weapon slot, such as a plain shield, are
    // passed over. The caller must release the result.
    for (int32_t slot : {int32_t(ITEM_SLOT_DEFENSE), int32_t(ITEM_SLOT_WEAPON)}) {
        CGameItemType* type = GetEquippedItemType(slot);
        if (type == nullptr) {
            continue;
        }
        if (type->GetIsAccessory() == 0 && type->HasSlotType(ITEM_SLOT_WEAPON)) {
            return type;
        }
        type->Release();
    }
    return nullptr;
}

// A unit without a weapon item reaches 1.
int32_t CUnit::GetWeaponTacticalRange() const
{
    SmartPtr<CGameItemType> weapon;
    weapon.Attach(GetWeaponItemType());
    return weapon.Get() != nullptr ? weapon->GetTacticalRange() : 1;
}

const char* CUnit::GetGroupingTypeName() const
{
    return m_GroupingType != nullptr ? m_GroupingType->GetInternalName() : nullptr;
}

const char* CUnit::GetFormationName() const
{
    return m_Formation != nullptr ? m_Formation->GetInternalName() : nullptr;
}

// The multiplier is held at 0 or above, so a strong reduction makes a spell free but does not give
// mana back. The product is rounded up: a cost of 5 at 0.5 is 2.5 and is charged as 3.
float CUnit::GetTacticalSpellManaCost(const CSpellDef* spell) const
{
    if (spell == nullptr) {
        return 0.0f;
    }
    float multiplier = GetUnitStat("UnitStat_TacticalSpellManaCost_Multiplier");
    if (multiplier < 0.0f) {
        multiplier = 0.0f;
    }
    return std::ceil(spell->GetManaCost() * multiplier);
}

// Rounds the magnitude up and then puts the sign back, so negative numbers move away from zero:
// 2.1 gives "3" and -2.1 gives "-3". A plain ceil would turn -2.1 into -2.
std::string CUnit::FormatWholeNumberRoundedUp(float x)
{
    const long whole = long(std::ceil(std::fabs(double(x))));
    char text[32];
    std::snprintf(text, sizeof(text), "%ld", x < 0.0f ? -whole : whole);
    return text;
}

int32_t CUnit::GetCreatureType() const
{
    return m_UnitType != nullptr ? m_UnitType->GetCreatureType()
                                 : UNIT_DEFAULT_CREATURE_TYPE;
}

int32_t CUnit::IsPioneer() const
{
    return m_UnitType != nullptr &&
                   platform::EqualsNoCase(m_UnitType->GetClassName(), "Pioneer")
               ? 1
               : 0;
}

int32_t CUnit::IsQuestUnit() const
{
    return m_UnitType != nullptr ? m_UnitType->IsQuestUnit() : 0;
}

int32_t CUnit::GetGroupingTroopCount() const
{
    return m_GroupingType != nullptr ? m_GroupingType->GetTroopCount() : 0;
}

// The null test is needed besides the count, since GetGroupingTroopCount answers 0 for a unit
// without a grouping and that would not equal 1.
int32_t CUnit::IsSingleTroop() const
{
    return m_GroupingType == nullptr || GetGroupingTroopCount() == 1 ? 1 : 0;
}

// With withArmy set, each member is asked for its own army as well, so nested armies are counted.
// The sum is built in 64 bits and capped: two units of 2000000000 give 2147483647 instead of
// overflowing.
int32_t CUnit::GetTroopCount(int32_t withArmy) const
{
    int64_t troops = m_TroopCount;
    if (withArmy != 0) {
        for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
            if (CUnit* member = GetArmyMember(i)) {
                troops += member->GetTroopCount(1);
                member->Release();
            }
        }
    }
    return troops > INT32_MAX ? INT32_MAX : int32_t(troops);
}

void CUnit::SetTroopCount(int32_t troops)
{
    // A number above the grouping's size is ignored, not cut down: with a grouping of 4, a call
    // with 5 leaves the old count. A unit without a grouping has no upper limit here.
    if (m_GroupingType != nullptr && GetGroupingTroopCount() < troops) {
        return;
    }
    m_TroopCount = troops;
    m_PowerRatingDirty = 1;
}

void CUnit::SetGroupingType(CUnitGroupingType* groupingType)
{
    if (groupingType == nullptr) {
        return;
    }
    // The new grouping is referenced before the old one is released, so passing the grouping the
    // unit already has cannot destroy it in between.
    groupingType->AddRef();
    if (m_GroupingType != nullptr) {
        m_GroupingType->Release();
    }
    m_GroupingType = groupingType;
    // The reference that comes with the found formation passes to m_Formation, hence no AddRef.
    // When no formation fits the troop count, the unit keeps the one it had.
    if (CUnitFormation* formation = FindUnitFormationForTroopCount(GetGroupingTroopCount(), 0)) {
        if (m_Formation != nullptr) {
            m_Formation->Release();
        }
        m_Formation = formation;
    }
    // Both refreshes come after grouping and formation are in place, so they do not work with a
    // mix of old and new.
    RefreshStats();
    RecalculateResourceProduction();
}

bool CUnit::IsOwnedByCreatureFaction() const
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    return owner != nullptr && owner->GetFactionKind() == FACTION_KIND_CREATURE;
}

float CUnit::GetOwnerRelationLevelWith(int32_t player) const
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    return owner != nullptr ? owner->GetRelationLevelWith(player) : 0.0f;
}

// Cancels the present destination before the override changes. Null is allowed and just removes
// the override; the new object is referenced before the old one is released, in case they are the
// same.
void CUnit::SetAIOverride(CCoreRefCount* aiOverride)
{
    RequestCancelDestination(1, 1, 0, 0);
    if (aiOverride != nullptr) {
        aiOverride->AddRef();
    }
    ReleaseAndNull(m_AIOverride);
    m_AIOverride = aiOverride;
}

// Army members change owner through plain SetOwner, so this reaches one level down and does not
// follow armies the members may lead.
void CUnit::SetOwnerWithArmy(int32_t player, int32_t withArmy)
{
    SetOwner(player);
    if (withArmy == 0) {
        return;
    }
    for (uint32_t i = 0; i < GetArmyMemberCount(); ++i) {
        if (CUnit* member = GetArmyMember(i)) {
            member->SetOwner(player);
            member->Release();
        }
    }
}

// The unit list is flagged when the count leaves or reaches 0. Going from 3 to 2 does not flag it,
// while 1 to 0 and 0 to 3 do.
void CUnit::SetMovesLeft(int32_t moves)
{
    const int32_t before = CMobileGameObject::GetMovesLeft();
    CMobileGameObject::SetMovesLeft(moves);
    if (before == 0 || moves == 0) {
        if (CWorld* world = GetWorld()) {
            world->UnitListRefreshFlag.store(1);
        }
    }
}

// A nonzero plain goes straight to the base class and so leaves the unit list's refresh flag
// alone.
void CUnit::SetMovesLeftAs(int32_t moves, int32_t plain)
{
    if (plain != 0) {
        CMobileGameObject::SetMovesLeft(moves);
    } else {
        SetMovesLeft(moves);
    }
}

// A custom name wins over the type's. The pointer goes into a string held by the unit or its type,
// so it should be copied if it has to outlast a renaming.
const char* CUnit::GetDisplayName() const
{
    if (!m_CustomName.empty()) {
        return m_CustomName.c_str();
    }
    return m_UnitType != nullptr ? m_UnitType->GetDisplayName().c_str() : nullptr;
}

// Two stats take their icon from the unit itself, which lets it differ from unit to unit; the
// others use the icon of the stat type.
const char* CUnit::GetStatIcon(const CUnitStatType* statType) const
{
    if (statType == nullptr) {
        return nullptr;
    }
    // Compared byte for byte: the stat names are fixed data keys.
    const std::string_view name = statType->GetInternalName();
    if (name == "UnitStat_CombinedAttack") {
        return m_AttackIcon.c_str();
    }
    if (name == "UnitStat_DefenseDisplay") {
        return m_DefenseIcon.c_str();
    }
    return statType->GetIcon().c_str();
}

// Tries the type's crest colour, then the owner's crest, then the faction design set by SetDesign.
// The array is written only when 1 is returned, so on 0 the caller needs a colour of its own.
int32_t CUnit::GetColorForDisplay(float rgba[4]) const
{
    if (m_UnitType != nullptr) {
        for (const CUnitType::SColorEntry& entry : m_UnitType->GetColors()) {
            if (entry.slot == CREST_COLOUR_SLOT) {
                std::copy(entry.rgba, entry.rgba + 4, rgba);
                return 1;
            }
        }
    }
    const CPlayer* owner = GetOwnerPlayer();
    SmartPtr<CLogoType> crest;
    if (owner != nullptr) {
        crest.Attach(owner->GetLogoType());
    }
    if (crest) {
        const CLogoType::Color colour = crest->GetSubColor(0);
        std::copy(colour.begin(), colour.end(), rgba);
        return 1;
    }
    if (const auto* design = dynamic_cast<const CFactionConfig*>(m_FactionConfig)) {
        UnpackFactionColor(design->GetPackedColor(CFactionConfig::COLOR_FACTION), rgba);
        return 1;
    }
    return 0;
}

// The position is turned into a tile and back, so different points in one tile lead to the same x
// and y, while the height is passed on as given. Without a sector mapper there is no order and the
// result is 0.
int32_t CUnit::MoveToPosition(const SVector3& position, int32_t /*unused*/)
{
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    const int32_t tileX = mapper->PositionToTileX(position.x);
    const int32_t tileY = mapper->PositionToTileY(position.y);
    SVector3 target{float(mapper->TileXToWorld(tileX, true)), float(mapper->TileYToWorld(tileY, true)), position.z};
    // On the battle map a unit steps about inside its own tile.
    const bool tactical = mapper == GetTacticalSectorMapper();
    // Here the exact position is kept; the snapped one would send each small step to the same
    // point of the tile.
    if (tactical && tileX == GetTileX() && tileY == GetTileY()) {
        target = position;
    }
    return MoveOrder(tileX, tileY, target);
}

// The question goes to m_AIUnitBehavior; the object stored by SetAIOverride plays no part in it.
// With either side missing the answer is 0.
int32_t CUnit::AskAIOverrideWithTarget(const CAIUnitBehavior* target) const
{
    if (m_AIUnitBehavior == nullptr || target == nullptr) {
        return 0;
    }
    return m_AIUnitBehavior->IsSameAs(target);
}

// A unit without a behaviour has nothing to object with, so the answer is 1.
int32_t CUnit::AIOverrideAcceptsJoin(const CUnit* other) const
{
    return m_AIUnitBehavior != nullptr ? m_AIUnitBehavior->IsCarriedBy(other) : 1;
}

void CUnit::SetPendingEffect(const char* name, float valueA, int32_t valueB, float valueC, int32_t valueD,
                             int32_t valueE, const float* position)
{
    // Every call writes all the fields, with an empty name and a zero position standing in for
    // null pointers, so nothing of an earlier effect remains.
    m_AttackAnimation.effectName = name != nullptr ? name : "";
    m_AttackAnimation.valueA = valueA;
    m_AttackAnimation.valueB = valueB;
    m_AttackAnimation.valueC = valueC;
    m_AttackAnimation.valueD = valueD;
    m_AttackAnimation.valueE = valueE;
    for (int32_t i = 0; i < 3; ++i) {
        m_AttackAnimation.position[i] = position != nullptr ? position[i] : 0.0f;
    }
}

// Shows the stat as it would be with the preview item, rounded up: 12.2 is printed as "13".
std::string CUnit::FormatUnitStat(const char* statName, CGameItemType* previewItem) const
{
    return FormatWholeNumberRoundedUp(GetUnitStat(statName, previewItem));
}

const char* CUnit::GetTypeText() const
{
    // An override counts as soon as it exists, so an empty one hides the type's description.
    if (m_TextOverride != nullptr) {
        return m_TextOverride->c_str();
    }
    return m_UnitType != nullptr ? m_UnitType->GetDescription().c_str() : nullptr;
}

const char* CUnit::GetTypeNameText() const
{
    return m_UnitType != nullptr ? m_UnitType->GetShownDisplayName().c_str() : nullptr;
}

const char* CUnit::GetTypeHeaderText() const
{
    return m_UnitType != nullptr ? m_UnitType->GetClassName().c_str() : nullptr;
}

const char* CUnit::GetMedallionFrame() const
{
    if (m_UnitType == nullptr || m_UnitType->PeekMedallions() == nullptr) {
        return nullptr;
    }
    return m_UnitType->GetMedallionBackImage(CMedallionList::SLOT_DEFAULT);
}

// The name is cleared first, so a unit without a type gives an empty one. A picture set on the
// type is used as it is; otherwise the presentation receives the string and is asked for a
// generated portrait.
void CUnit::GetPortraitImage(std::string& name)
{
    name.clear();
    if (m_UnitType == nullptr) {
        return;
    }
    const char* picture = m_UnitType->GetMedallionImage(CMedallionList::SLOT_DEFAULT);
    if (picture != nullptr && picture[0] != '\0') {
        name = picture;
        return;
    }
    GetGamePresentation().GeneratePortraitIfNeeded(this, name, 0);
}

int32_t CUnit::GetGenderValue() const
{
    return m_UnitType != nullptr ? m_UnitType->GetGender() : 0;
}

float CUnit::GetMovementSpeed() const
{
    const float factor = m_AnimationQueue.empty() ? 1.0f : m_AnimationQueue.front().speedFactor;
    return GetMoveSpeed() * factor;
}

// The reference is taken before the old design is released, so setting the same design again does
// not destroy it. Null clears it, and GetColorForDisplay then loses its last fallback.
void CUnit::SetDesign(CDataDefObject* design)
{
    if (design != nullptr) {
        design->AddRef();
    }
    ReleaseAndNull(m_FactionConfig);
    m_FactionConfig = design;
}

