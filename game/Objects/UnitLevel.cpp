// The unit's type, level, experience, stored stats and moves.
#include "game/Objects/Unit.h"

#include "engine/Core/IntegerConversion.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The eighths of a move point in one move point.
constexpr float MOVE_POINT_EIGHTHS = 8.0f;

// The type's stat values of that level replace those of the same names; the
// unit's other stored stats stay.
void WriteLevelStats(const CUnitType& type, int32_t level, std::map<std::string, float>& stats)
{
    std::map<std::string, float> values;
    type.GetBaseStatsAtLevel(uint32_t(level), values);
    for (const auto& entry : values) {
        stats[entry.first] = entry.second;
    }
}

// The global constants, or their defaults before any are loaded.
const SOrvaneRuleValues& GetRules()
{
    static const SOrvaneRuleValues defaults;
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? static_cast<const SOrvaneRuleValues&>(*defs) : defaults;
}
} // namespace

void CUnit::SetUnitType(CUnitType* unitType)
{
    if (unitType != nullptr) {
        // The new one is held before the old goes, so adopting the held
        // type again never drops its last reference.
        unitType->AddRef();
        if (m_UnitType != nullptr) {
            m_UnitType->Release();
        }
        m_UnitType = unitType;
    }
    if (m_UnitType == nullptr) {
        return;
    }
    SetLevel(1, 0);
    SetMovementType(m_UnitType->GetMovementType());
    // The model texts are the type's model, skeleton, eye texture and
    // animation pack, in that order.
    m_ModelName = m_UnitType->GetModelPath();
    m_TypeText2 = m_UnitType->GetSkeletonPath();
    m_EyeTextureName = m_UnitType->GetEyeTexture();
    m_TypeText4 = m_UnitType->GetAnimationPack();
    m_ModelScale = m_UnitType->GetModelScale();
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        if (modifier != nullptr) {
            modifier->Release();
        }
    }
    m_GameModifiers.clear();
    const int32_t maximum = TruncateToInt32(GetUnitStat("UnitStat_HitPoints"));
    SetMaxHitPoints(maximum);
    SetHitPoints(maximum);
    // A unit without an owner cannot look its upgrades up: it is equipped
    // once it has one (the world's placement), unless the type has none.
    const bool upgrades = m_UnitType->HasEquipmentUpgrades();
    if (GetOwner() != -1 || !upgrades) {
        InitEquipment(-1);
    }
    if (upgrades) {
        m_AvailableActions.insert(ACTION_UPGRADE_WEAPONS);
        m_AvailableActions.insert(ACTION_UPGRADE_ARMOR);
    }
}

void CUnit::SetLevel(int32_t level, int32_t restoreHitPoints)
{
    // Level 0 and below have no stats; the world asks for 1 in their place.
    m_Level = std::max<int32_t>(1, level);
    if (m_UnitType != nullptr) {
        WriteLevelStats(*m_UnitType, m_Level, m_StatValues);
    }
    const bool wasFull = GetHitPoints() == GetMaxHitPoints();
    const int32_t maximum = TruncateToInt32(GetUnitStat("UnitStat_HitPoints"));
    SetMaxHitPoints(maximum);
    if (wasFull || GetHitPoints() > maximum || restoreHitPoints != 0) {
        SetHitPoints(maximum);
    }
    CalculateMaxMoves();
    if (restoreHitPoints != 0) {
        ResetMovesForTurn();
    }
    SetSightRadius(TruncateToInt32(GetUnitStat("UnitStat_Sight")));
    m_NextLevelExperience = ComputeNextLevelExperience(m_Level);
    m_PowerRatingDirty = 1;
}

int32_t CUnit::ComputeNextLevelExperience(int32_t level)
{
    const SOrvaneRuleValues& rules = GetRules();
    const double value = std::pow(double(level), double(rules.ExpBaseOnPointsToLevelUnit)) *
                             double(rules.MultiplierOnPointsToLevelUnit) +
                         9.0 * double(level);
    return TruncateToInt32(value);
}

int32_t CUnit::AdjustExperienceGain(int32_t amount, int32_t noBonus, const CBasicGameObject* source)
{
    if (noBonus == 0 && source == nullptr) {
        amount = TruncateToInt32((double(GetUnitStat("UnitStat_ExpBonus")) / 100.0 + 1.0) * double(amount));
    }
    if (IsChampion() || IsSovereign() || source != nullptr) {
        return amount;
    }
    const int32_t result = TruncateToInt32(double(GetRules().ExpMultiplierOnDesignedUnits) * double(amount));
    return (amount > 0 && result < 1) ? 1 : result;
}

int32_t CUnit::GainExperience(int32_t amount, int32_t noBonus, const CBasicGameObject* source)
{
    if (GetOwnerPlayer() == nullptr) {
        return 0;
    }
    const int64_t total = int64_t(m_Experience) + int64_t(AdjustExperienceGain(amount, noBonus, source));
    m_Experience = int32_t(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max()));
    int32_t levels = 0;
    while (m_NextLevelExperience > 0 && m_Experience >= m_NextLevelExperience) {
        m_Experience -= m_NextLevelExperience;
        LevelUp();
        ++levels;
        if (IsChampion() ||
            (m_UnitType != nullptr && m_UnitType->GetPerksOnLevelUp() != 0)) {
            ++m_PendingLevelUps;
            // A human owner here chooses in the level-up window; a computer
            // player's choice is its own turn's.
            const CPlayer* owner = GetOwnerPlayer();
            const CWorld* world = GetWorld();
            if (owner != nullptr && owner->IsHuman() != 0 && world != nullptr &&
                GetOwner() == world->LocalPlayerIndex) {
                GetGamePresentation().QueueUnitLevelUp(this, m_Level);
            }
        }
    }
    return levels > 0 ? 1 : 0;
}

void CUnit::LevelUp()
{
    if (m_Level < std::numeric_limits<int32_t>::max()) {
        ++m_Level;
    }
    // Every machine hears of it (quests and triggers), from the deciding one.
    PostLeveledUp();
    if (m_UnitType != nullptr) {
        WriteLevelStats(*m_UnitType, m_Level, m_StatValues);
    }
    const bool wasFull = GetHitPoints() == GetMaxHitPoints();
    const int32_t maximum = TruncateToInt32(GetUnitStat("UnitStat_HitPoints"));
    SetMaxHitPoints(maximum);
    if (wasFull || GetHitPoints() > maximum) {
        SetHitPoints(maximum);
    }
    CalculateMaxMoves();
    SetSightRadius(TruncateToInt32(GetUnitStat("UnitStat_Sight")));
    m_NextLevelExperience = ComputeNextLevelExperience(m_Level);
    m_PowerRatingDirty = 1;
}

void CUnit::SetStoredStat(const char* statName, float value)
{
    if (statName == nullptr || statName[0] == '\0') {
        return;
    }
    m_StatValues[statName] = value;
    m_PowerRatingDirty = 1;
}

int32_t CUnit::CalculateMaxMoves()
{
    if (m_UnitType == nullptr) {
        return 0;
    }
    int32_t moves = TruncateToInt32(MOVE_POINT_EIGHTHS * double(GetUnitStat("UnitStat_Moves")));
    SetMovesPerTurn(moves);
    if (m_IsTransport != 0) {
        return moves;
    }
    // An army moves at the pace of its slowest member, unless it is
    // organized: its leader, or a sovereign member with more moves, has the
    // "Organized" ability.
    bool organized = HasOrganizedAbility();
    for (uint32_t index = 0; index < GetGroupedObjectCount(); ++index) {
        CBasicGameObject* object = GetGroupedObject(index);
        const CUnit* member = dynamic_cast<const CUnit*>(object);
        if (member != nullptr) {
            const int32_t memberMoves = member->GetMovesPerTurn();
            if (memberMoves < moves && !organized) {
                moves = memberMoves;
                SetMovesPerTurn(moves);
            }
            else if (member->IsSovereign() && memberMoves > moves && member->HasOrganizedAbility()) {
                organized = true;
                moves = memberMoves;
                SetMovesPerTurn(moves);
            }
        }
        if (object != nullptr) {
            object->Release();
        }
    }
    return moves;
}

void CUnit::ResetMovesForTurn()
{
    int32_t moves = GetMovesPerTurn();
    const int32_t limit = GetRules().CreaturesMoveLimit;
    const CPlayer* owner = GetOwnerPlayer();
    if (limit != -1 && owner != nullptr && owner->GetFactionKind() == FACTION_KIND_CREATURE) {
        moves = std::min<int32_t>(TruncateToInt32(double(limit) * MOVE_POINT_EIGHTHS), moves);
    }
    SetMovesLeft(moves);
}
