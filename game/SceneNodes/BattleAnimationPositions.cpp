#include "game/SceneNodes/BattleAnimationPositions.h"

#include "platform/os/CrtRandom.h"
#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Directions.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/Vector3.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/UnitAnimationAccessors.h"

#include <cmath>
#include <cstddef>

namespace
{
// [GameOptions] AllowUnitBattleMovementWithinTile: off, no member leaves its place.
constexpr int32_t BATTLE_POSITIONS_MOVEMENT_OPTION = 42;
// How far short of a prone defender's own member an attacker stops, in world units.
constexpr float BATTLE_POSITIONS_PRONE_MELEE_DISTANCE = 15.0f;
constexpr float BATTLE_POSITIONS_PRONE_WIDE_DISTANCE = 25.0f;
// The meeting line shifts by up to this many world units.
constexpr float BATTLE_POSITIONS_JITTER_RANGE = 20.0f;

bool IsBattlePositionsUnit(const CBasicGameObject* unit)
{
    return dynamic_cast<const CUnit*>(unit) != nullptr || dynamic_cast<const CTacticalUnit*>(unit) != nullptr;
}

// The list of a unit of one of the two kinds; null for anything else.
CharacterGfxDataList* GetBattlePositionsList(CBasicGameObject* unit)
{
    return IsBattlePositionsUnit(unit) ? GetUnitMemberDataList(unit) : nullptr;
}

// The maul of this turn or of the previous one; a world unit's are those
// of the tactical unit fighting for it (none outside a battle).
bool IsBattlePositionsMauling(CBasicGameObject* unit)
{
    const CTacticalUnit* tactical = dynamic_cast<const CTacticalUnit*>(unit);
    if (const CUnit* worldUnit = dynamic_cast<const CUnit*>(unit)) {
        tactical = dynamic_cast<const CTacticalUnit*>(worldUnit->GetTacticalUnit());
    }
    return tactical != nullptr && (tactical->IsMaulActive() != 0 || tactical->WasMaulActiveBefore() != 0);
}

float GetBattlePositionsMeleeDistance()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->MeleeAttackDistance : SOrvanePresentationValues{}.MeleeAttackDistance;
}

float GetBattlePositionsWideDistance()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->WideAttackDistance : SOrvanePresentationValues{}.WideAttackDistance;
}

SVector3 SubtractBattlePositions(const SVector3& a, const SVector3& b)
{
    return SVector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// A vector of length 0 stays 0: two units on one spot give no direction,
// and a division by the length would fill the points with NaN.
SVector3 NormalizeBattlePositionsVector(const SVector3& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(length > 0.0f)) {
        return SVector3{};
    }
    return SVector3{v.x / length, v.y / length, v.z / length};
}

const CharacterGfxData* GetBattlePositionsRecord(const CharacterGfxDataList& list, int32_t index)
{
    if (index < 0 || size_t(index) >= list.size()) {
        return nullptr;
    }
    return list[size_t(index)].get();
}

bool IsBattlePositionsEngaged(const CharacterGfxData* record)
{
    return record != nullptr && record->dead == 0 && record->target != CharacterGfxData::NO_TARGET;
}

// The first index of the living members: they are the last `living` entries.
size_t GetFirstLivingIndex(const CharacterGfxDataList& list)
{
    const size_t living = size_t(CountLivingMembers(&list));
    return list.size() - living;
}

// Living members that are engaged with an engaged member of the other list.
int32_t CountMutuallyEngaged(const CharacterGfxDataList& own, const CharacterGfxDataList& other)
{
    int32_t count = 0;
    for (size_t i = GetFirstLivingIndex(own); i < own.size(); ++i) {
        const CharacterGfxData* record = own[i].get();
        if (IsBattlePositionsEngaged(record) &&
            IsBattlePositionsEngaged(GetBattlePositionsRecord(other, record->target))) {
            ++count;
        }
    }
    return count;
}

int32_t CountBattleLinePoints(const CharacterGfxDataList& first, const CharacterGfxDataList& second)
{
    const int32_t countFirst = CountMutuallyEngaged(first, second);
    const int32_t countSecond = CountMutuallyEngaged(second, first);
    return countFirst > countSecond ? countFirst : countSecond;
}

// The side: which unit a rule walks and how far short of its point.
struct SBattlePositionsSide
{
    CBasicGameObject* unit = nullptr;
    CharacterGfxDataList* list = nullptr;
    SVector3 position;
    // Along the direction from the rule's first unit to its second; each
    // side stops short of its point on its own side, so the first's shift
    // is negative and the second's positive.
    float shift = 0.0f;
};

// The k-th living member with a target (list order) walks to point k.
void HandOutBattleOffsets(const SBattlePositionsSide& side, const std::vector<SBattleLinePoint>& points,
                          const SVector3& dir)
{
    size_t k = 0;
    const CharacterGfxDataList& list = *side.list;
    for (size_t i = GetFirstLivingIndex(list); i < list.size() && k < points.size(); ++i) {
        const CharacterGfxData* record = list[i].get();
        if (!IsBattlePositionsEngaged(record)) {
            continue;
        }
        const SBattleLinePoint& point = points[k];
        const float offset[3] = {point.x - side.position.x + dir.x * side.shift,
                                 point.y - side.position.y + dir.y * side.shift, 0.0f};
        SetMemberBattleTarget(side.unit, uint32_t(i), offset);
        ++k;
    }
}

enum class EBattlePositionsMoved
{
    First,
    Second,
    Both,
};

enum class EBattlePositionsPoints
{
    MeetingLine,
    DefenderMembers,
};

// The steps every position rule shares: the meeting points, the direction
// between the units and the offsets of the sides the rule moves.
void PositionBattleSides(CBasicGameObject* x, CBasicGameObject* y, EBattlePositionsMoved moved,
                         EBattlePositionsPoints pointsKind, float distanceX, float distanceY)
{
    CharacterGfxDataList* listX = GetBattlePositionsList(x);
    CharacterGfxDataList* listY = GetBattlePositionsList(y);
    if (listX == nullptr || listY == nullptr) {
        return;
    }
    // A maul keeps the members where they struck: no random shift then.
    const bool jitter = !IsBattlePositionsMauling(x);
    const std::vector<SBattleLinePoint> points = pointsKind == EBattlePositionsPoints::MeetingLine
                                                     ? ComputeBattleLinePoints(x, y, jitter, listX, listY)
                                                     : ComputeDefenderMemberPoints(x, y, listX, listY);
    if (points.empty()) {
        return;
    }
    const SVector3 positionX = GetUnitPosition(x);
    const SVector3 positionY = GetUnitPosition(y);
    const SVector3 dir = NormalizeBattlePositionsVector(SubtractBattlePositions(positionY, positionX));
    if (moved != EBattlePositionsMoved::Second) {
        HandOutBattleOffsets({x, listX, positionX, -distanceX}, points, dir);
    }
    if (moved != EBattlePositionsMoved::First) {
        HandOutBattleOffsets({y, listY, positionY, distanceY}, points, dir);
    }
}

void PositionBattle_MeleeVsMelee(CBasicGameObject* x, CBasicGameObject* y)
{
    const float melee = GetBattlePositionsMeleeDistance();
    PositionBattleSides(x, y, EBattlePositionsMoved::Both, EBattlePositionsPoints::MeetingLine, melee, melee);
}

void PositionBattle_WideVsWide(CBasicGameObject* x, CBasicGameObject* y)
{
    PositionBattleSides(x, y, EBattlePositionsMoved::Both, EBattlePositionsPoints::MeetingLine,
                        GetBattlePositionsWideDistance(), GetBattlePositionsMeleeDistance());
}

void PositionBattle_WideVsMelee(CBasicGameObject* x, CBasicGameObject* y)
{
    PositionBattleSides(x, y, EBattlePositionsMoved::Both, EBattlePositionsPoints::MeetingLine,
                        GetBattlePositionsMeleeDistance(), GetBattlePositionsWideDistance());
}

// The melee side walks; the stationary one stays.
void PositionBattle_MeleeToStationary(CBasicGameObject* x, CBasicGameObject* y)
{
    const float melee = GetBattlePositionsMeleeDistance();
    const EBattlePositionsMoved moved = GetBattleAnimationBehavior(x) != BattleAnimationBehavior::Melee
                                            ? EBattlePositionsMoved::Second
                                            : EBattlePositionsMoved::First;
    PositionBattleSides(x, y, moved, EBattlePositionsPoints::MeetingLine, melee, melee);
}

// A ranged unit steps toward a defender that does not come to it.
void PositionBattle_ToStationaryByDefender(CBasicGameObject* x, CBasicGameObject* y)
{
    const float melee = GetBattlePositionsMeleeDistance();
    const EBattlePositionsMoved moved = GetBattleAnimationBehavior(y) != BattleAnimationBehavior::Melee
                                            ? EBattlePositionsMoved::First
                                            : EBattlePositionsMoved::Second;
    PositionBattleSides(x, y, moved, EBattlePositionsPoints::MeetingLine, melee, melee);
}

void PositionBattle_WideToStationary(CBasicGameObject* x, CBasicGameObject* y)
{
    PositionBattleSides(x, y, EBattlePositionsMoved::First, EBattlePositionsPoints::MeetingLine,
                        GetBattlePositionsWideDistance(), 0.0f);
}

void PositionBattle_MeleeToProne(CBasicGameObject* x, CBasicGameObject* y)
{
    PositionBattleSides(x, y, EBattlePositionsMoved::First, EBattlePositionsPoints::DefenderMembers,
                        BATTLE_POSITIONS_PRONE_MELEE_DISTANCE, 0.0f);
}

void PositionBattle_WideToProne(CBasicGameObject* x, CBasicGameObject* y)
{
    PositionBattleSides(x, y, EBattlePositionsMoved::First, EBattlePositionsPoints::DefenderMembers,
                        BATTLE_POSITIONS_PRONE_WIDE_DISTANCE, 0.0f);
}

void PositionBattle_IfFirstMelee(CBasicGameObject* x, CBasicGameObject* y)
{
    if (GetBattleAnimationBehavior(x) == BattleAnimationBehavior::Melee) {
        PositionBattle_MeleeVsMelee(x, y);
    }
}

void PositionBattle_SameBehavior(CBasicGameObject* a, CBasicGameObject* b, int32_t behavior)
{
    if (behavior == BattleAnimationBehavior::Melee) {
        PositionBattle_MeleeVsMelee(a, b);
    } else if (behavior == BattleAnimationBehavior::WideAttack) {
        PositionBattle_WideVsWide(a, b);
    }
}

bool IsBattlePositionsStationary(int32_t behavior)
{
    return behavior == BattleAnimationBehavior::Stationary || behavior == BattleAnimationBehavior::Monster;
}

void WarnNoBattlePositions(int32_t a, int32_t b)
{
    EchoDebugMessage("WARNING: No battle animation positions calculated for behavior %ld vs %ld", long(a),
                     long(b));
}

void PositionBattle_MixedBehavior(CBasicGameObject* a, CBasicGameObject* b, int32_t behaviorA, int32_t behaviorB)
{
    namespace B = BattleAnimationBehavior;
    // Monsters and prone units never walk, and nobody walks to them first.
    if (behaviorA == B::Monster || behaviorA == B::Prone) {
        return;
    }
    if (behaviorA == B::Boat || behaviorB == B::Boat) {
        WarnNoBattlePositions(behaviorA, behaviorB);
        return;
    }
    const bool stationaryB = IsBattlePositionsStationary(behaviorB);
    switch (behaviorA) {
    case B::Melee:
        if (behaviorB == B::Ranged) {
            PositionBattle_IfFirstMelee(a, b);
        } else if (stationaryB) {
            PositionBattle_MeleeToStationary(a, b);
        } else if (behaviorB == B::WideAttack) {
            PositionBattle_MeleeVsMelee(a, b);
        } else if (behaviorB == B::Prone) {
            PositionBattle_MeleeToProne(a, b);
        }
        break;
    case B::Ranged:
        if (behaviorB == B::Melee || behaviorB == B::WideAttack) {
            // A wide attacker is no melee unit: it waits for the shot.
            PositionBattle_IfFirstMelee(b, a);
        } else if (stationaryB || behaviorB == B::Prone) {
            PositionBattle_ToStationaryByDefender(a, b);
        }
        break;
    case B::Stationary:
        if (behaviorB == B::Melee) {
            PositionBattle_MeleeToStationary(b, a);
        } else if (behaviorB == B::Ranged) {
            PositionBattle_ToStationaryByDefender(b, a);
        } else if (behaviorB == B::WideAttack) {
            PositionBattle_WideToStationary(b, a);
        }
        break;
    case B::WideAttack:
        if (behaviorB == B::Melee || behaviorB == B::Ranged) {
            PositionBattle_WideVsMelee(a, b);
        } else if (stationaryB) {
            PositionBattle_WideToStationary(a, b);
        } else if (behaviorB == B::Prone) {
            PositionBattle_WideToProne(a, b);
        }
        break;
    default:
        break;
    }
}

// Pairs each living member of `fewer` with one of `more`, from the back of
// `fewer` against the front of `more`'s living members.
void PairOneToOne(CharacterGfxDataList& fewer, int32_t livingFewer, CharacterGfxDataList& more,
                  int32_t livingMore)
{
    const int32_t sizeFewer = int32_t(fewer.size());
    const int32_t sizeMore = int32_t(more.size());
    for (int32_t i = sizeFewer - livingFewer; i < sizeFewer; ++i) {
        const int32_t j = (sizeMore - livingMore) + (sizeFewer - 1 - i);
        if (fewer[size_t(i)] != nullptr) {
            fewer[size_t(i)]->target = j;
        }
        if (more[size_t(j)] != nullptr) {
            more[size_t(j)]->target = i;
        }
    }
}

// Every living member of `more` takes a member of `fewer` in turn by its
// list index; each of `fewer` faces the first that chose it.
void PairSpread(CharacterGfxDataList& more, int32_t livingMore, CharacterGfxDataList& fewer, int32_t livingFewer)
{
    const int32_t sizeMore = int32_t(more.size());
    const int32_t firstFewer = int32_t(fewer.size()) - livingFewer;
    int32_t j = firstFewer;
    for (int32_t i = sizeMore - livingMore; i < sizeMore; ++i) {
        if (more[size_t(i)] != nullptr) {
            more[size_t(i)]->target = j;
        }
        CharacterGfxData* chosen = fewer[size_t(j)].get();
        if (chosen != nullptr && chosen->target == CharacterGfxData::NO_TARGET) {
            chosen->target = i;
        }
        j = firstFewer + (i + 1) % livingFewer;
    }
}
} // namespace

int32_t GetBattleAnimationBehavior(CBasicGameObject* unit)
{
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    if (options == nullptr || options->GetBoolOption(BATTLE_POSITIONS_MOVEMENT_OPTION) == 0) {
        return BattleAnimationBehavior::Stationary;
    }
    if (const auto* worldUnit = dynamic_cast<const CUnit*>(unit)) {
        return worldUnit->GetCategory();
    }
    if (const auto* tactical = dynamic_cast<const CTacticalUnit*>(unit)) {
        // Knocked down during this turn it is still the unit it was; its
        // world unit then answers Stationary.
        if (tactical->WasProneAtTurnStart() != 0) {
            return BattleAnimationBehavior::Prone;
        }
        const CUnit* worldUnit = tactical->GetWorldUnit();
        return worldUnit != nullptr ? worldUnit->GetCategory() : BattleAnimationBehavior::Melee;
    }
    return BattleAnimationBehavior::Melee;
}

void ClearBattleTargets(CBasicGameObject* unit)
{
    CharacterGfxDataList* list = GetBattlePositionsList(unit);
    if (list == nullptr) {
        return;
    }
    for (std::unique_ptr<CharacterGfxData>& record : *list) {
        if (record != nullptr) {
            record->target = CharacterGfxData::NO_TARGET;
        }
    }
}

void ChooseCharacterGfxDataBattleTargets(CBasicGameObject* first, CBasicGameObject* second)
{
    namespace B = BattleAnimationBehavior;
    const int32_t a = GetBattleAnimationBehavior(first);
    const int32_t b = GetBattleAnimationBehavior(second);
    const bool aWalks = a == B::Melee || a == B::WideAttack;
    const bool spread = (aWalks && IsBattlePositionsStationary(b)) || (IsBattlePositionsStationary(a) && b == B::Melee);
    if (spread) {
        ChooseCharacterGfxDataBattleTargets_Spread(first, second);
    } else {
        ChooseCharacterGfxDataBattleTargets_OneToOne(first, second);
    }
}

void ChooseCharacterGfxDataBattleTargets_OneToOne(CBasicGameObject* first, CBasicGameObject* second)
{
    CharacterGfxDataList* listA = GetBattlePositionsList(first);
    CharacterGfxDataList* listB = GetBattlePositionsList(second);
    if (listA == nullptr || listB == nullptr) {
        return;
    }
    const int32_t livingA = CountLivingMembers(listA);
    const int32_t livingB = CountLivingMembers(listB);
    if (livingA == 0 || livingB == 0) {
        EchoDebugMessage("WARNING: ChooseCharacterGfxDataBattleTargets_OneToOne detected %ld attackers and %ld "
                         "defenders, aborting",
                         long(livingA), long(livingB));
        return;
    }
    if (livingA < livingB) {
        PairOneToOne(*listA, livingA, *listB, livingB);
    } else {
        PairOneToOne(*listB, livingB, *listA, livingA);
    }
}

void ChooseCharacterGfxDataBattleTargets_Spread(CBasicGameObject* first, CBasicGameObject* second)
{
    CharacterGfxDataList* listA = GetBattlePositionsList(first);
    CharacterGfxDataList* listB = GetBattlePositionsList(second);
    if (listA == nullptr || listB == nullptr) {
        return;
    }
    const int32_t livingA = CountLivingMembers(listA);
    const int32_t livingB = CountLivingMembers(listB);
    // Nobody to choose: the turn by the other side's count would divide by 0.
    if (livingA == 0 || livingB == 0) {
        return;
    }
    if (livingA > livingB) {
        PairSpread(*listA, livingA, *listB, livingB);
    } else {
        PairSpread(*listB, livingB, *listA, livingA);
    }
}

void CalculateBattleAnimationPositions(CBasicGameObject* first, CBasicGameObject* second)
{
    if (!IsBattlePositionsUnit(first) || !IsBattlePositionsUnit(second)) {
        return;
    }
    const int32_t a = GetBattleAnimationBehavior(first);
    const int32_t b = GetBattleAnimationBehavior(second);
    if (a == b) {
        PositionBattle_SameBehavior(first, second, a);
    } else {
        PositionBattle_MixedBehavior(first, second, a, b);
    }
}

std::vector<SBattleLinePoint> ComputeBattleLinePoints(CBasicGameObject* first, CBasicGameObject* second,
                                                      bool jitter, const CharacterGfxDataList* firstList,
                                                      const CharacterGfxDataList* secondList)
{
    std::vector<SBattleLinePoint> points;
    if (first == nullptr || second == nullptr || firstList == nullptr || secondList == nullptr) {
        return points;
    }
    const int32_t count = CountBattleLinePoints(*firstList, *secondList);
    if (count <= 0) {
        return points;
    }
    points.resize(size_t(count));

    int32_t tileSize = 0;
    if (const CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper()) {
        tileSize = mapper->GetTileWidth() > mapper->GetTileHeight() ? mapper->GetTileWidth() : mapper->GetTileHeight();
    }
    int32_t spacing = 0;
    if (count == 2) {
        spacing = tileSize / 2;
    } else if (count > 2) {
        spacing = tileSize / (count - 1);
    }

    // Ordered by object id, so that the line does not depend on which unit
    // is named first.
    const bool firstIsLow = first->GetObjectID() <= second->GetObjectID();
    const SVector3 low = GetUnitPosition(firstIsLow ? first : second);
    const SVector3 high = GetUnitPosition(firstIsLow ? second : first);
    const SVector3 across = SubtractBattlePositions(low, high);
    const SVector3 centre{high.x + 0.5f * across.x, high.y + 0.5f * across.y, high.z + 0.5f * across.z};
    const SVector3 side = NormalizeBattlePositionsVector(SVector3{across.y, -across.x, 0.0f});

    SVector3 shift;
    if (jitter) {
        // A generator of its own: placing members must not move the game's
        // numbers, and the same two units on the same tiles always meet on
        // the same line.
        const int64_t seed = int64_t(first->GetTileX()) + first->GetTileY() + second->GetTileX() +
                             second->GetTileY() + first->GetObjectID() + second->GetObjectID();
        platform::CCrtRandomStream stream(static_cast<uint32_t>(seed));
        const float r = BATTLE_POSITIONS_JITTER_RANGE * float(stream.Next()) / float(platform::CRT_RAND_MAX);
        // Toward the unit of the lower id, whichever is named first.
        const SVector3 towardLow = NormalizeBattlePositionsVector(SVector3{across.x, across.y, 0.0f});
        shift = SVector3{r * towardLow.x, r * towardLow.y, 0.0f};
    }

    for (int32_t k = 0; k < count; ++k) {
        int32_t steps = (k + 1) / 2;
        if (k % 2 == 1) {
            steps = -steps;
        }
        const float along = float(spacing) * float(steps);
        SBattleLinePoint& point = points[size_t(k)];
        point.x = centre.x + side.x * along + shift.x;
        point.y = centre.y + side.y * along + shift.y;
        point.z = centre.z;
    }
    return points;
}

std::vector<SBattleLinePoint> ComputeDefenderMemberPoints(CBasicGameObject* first, CBasicGameObject* second,
                                                          const CharacterGfxDataList* firstList,
                                                          const CharacterGfxDataList* secondList)
{
    std::vector<SBattleLinePoint> points;
    if (first == nullptr || second == nullptr || firstList == nullptr || secondList == nullptr) {
        return points;
    }
    // One point per member the rules walk (living, with a target, in list
    // order), at the defender member it fights: the pairing reverses the
    // order, and the defender's dead lie at the front of its list.
    const SVector3 origin = GetUnitPosition(second);
    for (size_t i = GetFirstLivingIndex(*firstList); i < firstList->size(); ++i) {
        const CharacterGfxData* record = (*firstList)[i].get();
        if (!IsBattlePositionsEngaged(record)) {
            continue;
        }
        SBattleLinePoint point{origin.x, origin.y, origin.z};
        // A target past the defender's list (or a member without a record)
        // gives the defender's own position.
        if (const CharacterGfxData* target = GetBattlePositionsRecord(*secondList, record->target)) {
            point.x += target->position[0];
            point.y += target->position[1];
            point.z += target->position[2];
        }
        points.push_back(point);
    }
    return points;
}

void SetUpBattleAnimation(CBasicGameObject* attacker, CBasicGameObject* defender)
{
    if (!IsBattlePositionsUnit(attacker) || !IsBattlePositionsUnit(defender)) {
        return;
    }
    ClearBattleTargets(attacker);
    ClearBattleTargets(defender);
    ChooseCharacterGfxDataBattleTargets(attacker, defender);
    CalculateBattleAnimationPositions(attacker, defender);
    CBasicGameObject* const units[2] = {attacker, defender};
    for (size_t side = 0; side < 2; ++side) {
        CBasicGameObject* unit = units[side];
        const CBasicGameObject* other = units[1 - side];
        if (IsUnitProne(unit) != 0) {
            continue;
        }
        // Two units on one tile have no direction to turn to.
        const int32_t facing = unit->GetDirectionToTile(other->GetTileX(), other->GetTileY());
        if (facing != DIRECTION_NONE) {
            unit->SetFacing(facing);
        }
    }
}
