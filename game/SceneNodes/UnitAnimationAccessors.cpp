// What the unit animation driver and the battle placement read of a unit:
// one answer for a world unit and for the tactical unit fighting for one,
// so that neither has to tell the two apart.
#include "game/SceneNodes/UnitAnimationAccessors.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/Vector3.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"

namespace
{
// The plain "Death" animation type.
constexpr int32_t ACCESSOR_DEATH_TYPE = 15;
// Above this intelligence a unit is no dumb creature.
constexpr float ACCESSOR_INTELLIGENCE_LIMIT = 8.0f;

// dynamic_cast turns a null pointer into null, so callers may pass a null unit and simply fall
// through to their default value.
CUnit* AsWorldUnit(CBasicGameObject* unit)
{
    return dynamic_cast<CUnit*>(unit);
}

CTacticalUnit* AsTacticalUnit(CBasicGameObject* unit)
{
    return dynamic_cast<CTacticalUnit*>(unit);
}

// The world unit the values of either kind come from (borrowed), or null.
CUnit* PeekBaseUnit(CBasicGameObject* unit)
{
    // The two kinds are tested in turn. A world unit answers for itself, a tactical unit passes on
    // whatever GetWorldUnit gives, and null or another object ends as null. Callers therefore need
    // one null check for all these cases.
    if (CUnit* world = AsWorldUnit(unit)) {
        return world;
    }
    const CTacticalUnit* tactical = AsTacticalUnit(unit);
    return tactical != nullptr ? tactical->GetWorldUnit() : nullptr;
}

// The tactical unit that fights for the object in a battle: itself, or a
// world unit's counterpart (borrowed); null outside a battle.
CTacticalUnit* PeekBattleCounterpart(CBasicGameObject* unit)
{
    if (CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        return tactical;
    }
    // The cast also accepts a null GetTacticalUnit, so a world unit without a counterpart yields
    // null instead of needing a test of its own.
    const CUnit* world = AsWorldUnit(unit);
    return world != nullptr ? dynamic_cast<CTacticalUnit*>(world->GetTacticalUnit()) : nullptr;
}
} // namespace

// The lookup itself only borrows, so the reference is added here and the caller has to release it,
// for instance by attaching the result to a SmartPtr as PlayUnitAnimationSound does.
CUnit* GetBaseUnit(CBasicGameObject* unit)
{
    CUnit* base = PeekBaseUnit(unit);
    if (base != nullptr) {
        base->AddRef();
    }
    return base;
}

CharacterGfxDataList* GetUnitMemberDataList(CBasicGameObject* unit)
{
    if (CUnit* world = AsWorldUnit(unit)) {
        return world->GetCharacterGfxDataList();
    }
    if (CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        return tactical->GetCharacterGfxDataList();
    }
    return nullptr;
}

SVector3 GetUnitPosition(CBasicGameObject* unit)
{
    // The casts serve only as a check of the kind; the position itself is read through the common
    // base class. A null unit fails both casts, so it is never dereferenced.
    if (AsWorldUnit(unit) == nullptr && AsTacticalUnit(unit) == nullptr) {
        return SVector3{};
    }
    return unit->GetPosition();
}

float GetUnitMoveSpeed(CBasicGameObject* unit)
{
    if (CUnit* world = AsWorldUnit(unit)) {
        return world->GetMoveSpeed();
    }
    if (CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        return tactical->GetMoveSpeed();
    }
    // A neutral speed of 1 rather than 0, so an unknown object still has a usable factor.
    return 1.0f;
}

void SetUnitMoveSpeed(CBasicGameObject* unit, float speed)
{
    if (CUnit* world = AsWorldUnit(unit)) {
        world->SetMoveSpeed(speed);
    } else if (CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        tactical->SetMoveSpeed(speed);
    }
}

void SetMemberBattleTarget(CBasicGameObject* unit, uint32_t memberIndex, const float offset[3])
{
    // Checked before the kind is looked at, so a null offset changes nothing on either sort of
    // unit.
    if (offset == nullptr) {
        return;
    }
    if (CUnit* world = AsWorldUnit(unit)) {
        world->SetBattleTargetOffset(offset);
    } else if (CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        tactical->SetMemberTargetPosition(memberIndex, offset);
    }
}

// Read through the world unit for both kinds, so a tactical unit whose world unit is null also
// gets the plain death type 15.
int32_t GetUnitDeathAnimationType(CBasicGameObject* unit)
{
    const CUnit* base = PeekBaseUnit(unit);
    return base != nullptr ? base->GetDeathAnimationType() : ACCESSOR_DEATH_TYPE;
}

int32_t HasFlybackRequest(CBasicGameObject* unit)
{
    if (const CUnit* world = AsWorldUnit(unit)) {
        return world->HasFlybackRequest();
    }
    if (const CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        // GetDeathFlyback writes its details into buffers, but only its return value matters here.
        // The arrays are scratch space and are dropped.
        float values[4];
        int32_t tile[2];
        return tactical->GetDeathFlyback(values, tile);
    }
    return 0;
}

// For an object of neither kind all six outputs keep the values they came in with, so the caller
// should set them beforehand.
void GetFlybackParameters(CBasicGameObject* unit, float& minDistance, float& maxDistance, float& minTime,
                          float& maxTime, int32_t& tileX, int32_t& tileY)
{
    if (const CUnit* world = AsWorldUnit(unit)) {
        world->GetFlybackParameters(minDistance, maxDistance, minTime, maxTime, tileX, tileY);
        return;
    }
    if (const CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        // The four floats arrive as minimum distance, maximum distance, minimum time and maximum
        // time, and the tile as x then y. The copies below depend on that order.
        float values[4];
        int32_t tile[2];
        tactical->GetDeathFlyback(values, tile);
        minDistance = values[0];
        maxDistance = values[1];
        minTime = values[2];
        maxTime = values[3];
        tileX = tile[0];
        tileY = tile[1];
    }
}

// Being prone is battle state, so a world unit is asked through its tactical counterpart and
// answers 0 when it has none.
int32_t IsUnitProne(CBasicGameObject* unit)
{
    const CTacticalUnit* tactical = PeekBattleCounterpart(unit);
    return tactical != nullptr && tactical->IsKnockedProne() != 0 ? 1 : 0;
}

int32_t IsUnitInSpellStance(CBasicGameObject* unit)
{
    // Unlike the prone test, each kind answers from its own casting state here; a world unit's
    // counterpart is not consulted.
    if (const CUnit* world = AsWorldUnit(unit)) {
        return world->IsCasting() != 0 ? 1 : 0;
    }
    if (const CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        return tactical->IsCasting() != 0 ? 1 : 0;
    }
    return 0;
}

int32_t WasUnitMauling(CBasicGameObject* unit)
{
    // Goes through the battle counterpart like IsUnitProne, so a world unit outside a battle gives
    // 0.
    const CTacticalUnit* tactical = PeekBattleCounterpart(unit);
    return tactical != nullptr && tactical->WasMaulActiveBefore() != 0 ? 1 : 0;
}

int32_t IsUnitCreature(CBasicGameObject* unit)
{
    const CUnit* base = PeekBaseUnit(unit);
    return base != nullptr && base->IsOwnedByCreatureFaction() ? 1 : 0;
}

int32_t IsUnitIntelligent(CBasicGameObject* unit)
{
    const CUnit* base = PeekBaseUnit(unit);
    // The comparison is strict: an intelligence of exactly 8 gives 0, while 8.5 gives 1. The stat
    // is looked up by name on the world unit, also for a tactical unit.
    return base != nullptr && base->GetUnitStat("UnitStat_Intelligence") > ACCESSOR_INTELLIGENCE_LIMIT ? 1 : 0;
}

int32_t IsUnitFemale(CBasicGameObject* unit)
{
    const CUnit* base = PeekBaseUnit(unit);
    // Any nonzero gender value counts as female; an object without a world unit counts as not
    // female.
    return base != nullptr && base->GetGenderValue() != 0 ? 1 : 0;
}

int32_t UnitHasSoundEmitter(CBasicGameObject* unit)
{
    if (const CUnit* world = AsWorldUnit(unit)) {
        return world->HasSoundEmitter();
    }
    // A tactical unit always sounds from its own place.
    return AsTacticalUnit(unit) != nullptr ? 1 : 0;
}

int32_t GetUnitOverrideAnimationType(CBasicGameObject* unit)
{
    if (const CUnit* world = AsWorldUnit(unit)) {
        return world->GetOverrideAnimationType();
    }
    if (const CTacticalUnit* tactical = AsTacticalUnit(unit)) {
        return tactical->GetOverrideAnimationType();
    }
    // Zero is itself an animation type (Idle in the driver's table), so the absence of an override
    // needs a negative value.
    return -1;
}

int32_t GetUnitClothPoseIndex(CBasicGameObject* unit)
{
    const CUnit* base = PeekBaseUnit(unit);
    return base != nullptr ? base->GetClothPoseIndex() : 0;
}

// Answers by the object's class alone and is false for null, so it can guard a pointer that has
// not been checked yet.
bool IsWorldUnit(const CBasicGameObject* unit)
{
    return dynamic_cast<const CUnit*>(unit) != nullptr;
}

bool IsTacticalUnit(const CBasicGameObject* unit)
{
    return dynamic_cast<const CTacticalUnit*>(unit) != nullptr;
}
