// The troop models of a tactical unit: the dead and alive split, layout,
// walking, and the reactions of a struck unit.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/Process.h"
#include "engine/SceneNode.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationPosition.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Cuts or extends the troop records. Effects of the troops being dropped are released first,
// because resizing would discard the pointers to them.
void CTacticalUnit::SetTroopModelCount(int32_t count)
{
    count = std::max(count, 0);
    for (size_t i = size_t(count); i < m_Troops.size(); ++i) {
        if (m_Troops[i].attachedEffect != nullptr) {
            m_Troops[i].attachedEffect->Release();
        }
    }
    // May move the records in memory, so a pointer obtained from GetTroop must not be kept across
    // this call.
    m_Troops.resize(size_t(count));
    m_TroopModels = count;
    RefreshCharacterGfxData();
}

STacticalTroop* CTacticalUnit::GetTroop(int32_t index)
{
    if (index < 0 || size_t(index) >= m_Troops.size()) {
        return nullptr;
    }
    return &m_Troops[size_t(index)];
}

float CTacticalUnit::GetTroopScale() const
{
    if (!m_WorldUnit || m_WorldUnit->GetUnitType() == nullptr) {
        return 1.0f;
    }
    const CUnitType& type = *m_WorldUnit->GetUnitType();
    // A negative tactical scale means none is set and the general model scale applies; 0 is taken
    // as given. With -1 and 1.2, the result starts from 1.2.
    const float modelScale = type.GetTacticalModelScale() < 0.0f ? type.GetModelScale() : type.GetTacticalModelScale();
    float multiplier = m_WorldUnit->GetUnitStat("UnitStat_TacticalScaleMultiplier");
    // A multiplier of 0 or less would hide or mirror the models, so it is treated as 1.
    if (multiplier <= 0.0f) {
        multiplier = 1.0f;
    }
    return modelScale * TROOP_SCALE_FACTOR * multiplier;
}

void CTacticalUnit::SetLivingTroops(int32_t count)
{
    if (count == m_LivingTroops) {
        return;
    }
    // Must be compared before the new count is stored, or a rise could no longer be told from a
    // loss.
    const bool rose = count > m_LivingTroops;
    m_LivingTroops = count;
    // Asks the base class's version by name, so an override is not consulted. The count is stored
    // even for a destroyed unit; only the redraw is skipped.
    if (CBasicGameObject::IsDestroyed()) {
        return;
    }
    // Troops coming back need their models rebuilt; losses only a new look.
    if (rose) {
        RequestRebuild(true);
    } else {
        RequestLookUpdate(true);
    }
}

void CTacticalUnit::UpdateTroopCountFromHitPoints()
{
    if (!m_WorldUnit) {
        return;
    }
    const int32_t group = m_WorldUnit->GetGroupingTroopCount();
    const int32_t maximum = GetMaxHitPoints();
    // A maximum of 0 would make every troop worth nothing: the count stays.
    if (group < 2 || maximum <= 0) {
        return;
    }
    const double perTroop = double(maximum) / double(group);
    // Rounding up keeps a wounded troop in the count. With a maximum of 100 and 5 troops each is
    // worth 20: 41 hit points give 2.05, so 3 troops, and 40 give 2.
    const int32_t troops = int32_t(std::ceil(double(GetHitPoints()) / perTroop));
    // At 0 hit points the result is 0 and is rejected, so the last count remains. A result above
    // the group size, from hit points over the maximum, is ignored too.
    if (troops != m_TroopCount && troops >= 1 && troops <= group) {
        m_TroopCount = troops;
    }
}

void CTacticalUnit::RefreshTroopModels()
{
    if (!m_WorldUnit) {
        return;
    }
    const int32_t models = std::min(m_TroopModels, MAX_SHOWN_TROOPS);
    const int32_t living = std::min(m_LivingTroops, MAX_SHOWN_TROOPS);
    const int32_t count = std::min(models, int32_t(m_Troops.size()));
    // Stays -1 if no shown troop is left standing.
    m_LeadTroop = -1;
    // The drawn models take their dying or standing animations and scales
    // from these records in the graphics.
    for (int32_t i = 0; i < count; ++i) {
        STacticalTroop& troop = m_Troops[size_t(i)];
        // The dead take the lowest indices. With 6 models and 4 living, both within the display
        // limit, troops 0 and 1 are shown dead and 2 becomes the lead.
        troop.shownDead = i < models - living ? 1 : 0;
        if (troop.shownDead == 0 && m_LeadTroop < 0) {
            m_LeadTroop = i;
        }
    }
    m_TroopScaleDirty = 0;
    RefreshCharacterGfxData();
}

void CTacticalUnit::OnRotationChanged()
{
    // Troop positions are stored already turned by the unit's rotation, so each turn requires
    // laying them out again.
    LayOutTroops();
}

void CTacticalUnit::ApplyFacing()
{
    CTacticalObject::ApplyFacing();
    // A casting unit's troops turn to the cast's target, which the cast
    // graphics set when they are drawn.
    LayOutTroops();
}

void CTacticalUnit::LayOutTroops()
{
    const CUnitFormation* formation = m_WorldUnit ? m_WorldUnit->GetFormation() : nullptr;
    const float angle = GetRotation().y;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int32_t i = 0; i < int32_t(m_Troops.size()); ++i) {
        STacticalTroop& troop = m_Troops[size_t(i)];
        troop.facingOffsets = SVector3{};
        // The facing offsets were reset for every troop, but without a formation or with a fixed
        // layout the positions stay where they are.
        if (formation == nullptr || m_TroopLayoutFixed != 0) {
            continue;
        }
        SmartPtr<CUnitFormationPosition> place;
        place.Attach(formation->GetPosition(i));
        // A formation with fewer places than troops leaves the extra troops at their former
        // positions.
        if (!place) {
            continue;
        }
        // Turned about the vertical axis as the graphic turns the model.
        troop.position.x = place->GetX() * c + place->GetY() * s;
        // Computed from the formation place, not from the old position, so repeated calls do not
        // add up. At a quarter turn (c = 0, s = 1) the place (1, 0) becomes (0, -1).
        troop.position.y = -place->GetX() * s + place->GetY() * c;
    }
    RefreshCharacterGfxData();
}

void CTacticalUnit::SetTroopTargetPosition(int32_t index, const SVector3& position)
{
    STacticalTroop* troop = GetTroop(index);
    if (troop != nullptr) {
        const float dx = position.x - troop->position.x;
        const float dy = position.y - troop->position.y;
        const float dz = position.z - troop->position.z;
        // Shorter moves are ignored, which spares the troop a walk of hardly any distance. The
        // unit's own target below is set in any case, even for an index without a troop.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) > TROOP_MIN_WALK_DISTANCE) {
            troop->walking = 1;
            troop->targetPosition = position;
        }
    }
    SetTargetPosition(position);
}

// Returns 1 when the troop has nothing left to walk, also for an index out of range, and 0 while
// it is under way.
int32_t CTacticalUnit::StepTroop(int32_t index, float seconds)
{
    STacticalTroop* troop = GetTroop(index);
    if (troop == nullptr || troop->walking == 0) {
        return 1;
    }
    const float dx = troop->targetPosition.x - troop->position.x;
    const float dy = troop->targetPosition.y - troop->position.y;
    const float dz = troop->targetPosition.z - troop->position.z;
    const float squared = dx * dx + dy * dy + dz * dz;
    // Close enough counts as arrived: the troop snaps to its target, so no remainder is left and
    // the division by length below is not reached with a tiny distance.
    if (squared < TROOP_ARRIVAL_DISTANCE_SQUARED) {
        troop->walking = 0;
        troop->position = troop->targetPosition;
        return 1;
    }
    const float length = std::sqrt(squared);
    // The step is capped at the distance left. At speed 4 over 0.5 seconds it would be 2, but with
    // 1.5 to go it is 1.5; the arrival is then noticed on the next call.
    const float step = std::min(length, GetMoveSpeed() * seconds);
    troop->position.x += dx / length * step;
    troop->position.y += dy / length * step;
    troop->position.z += dz / length * step;
    // An angle of 0 faces along -y, hence the half turn added: walking towards (0, -1) gives pi +
    // pi, a full turn. The unit's rotation is taken off because this is an offset to it.
    troop->facingOffsets.y = std::atan2(dx, dy) + std::numbers::pi_v<float> - GetRotation().y;
    RequestPositionUpdate(true);
    return 0;
}

int32_t CTacticalUnit::UpdateTroopMovement(float seconds)
{
    bool allDone = true;
    for (int32_t i = 0; i < int32_t(m_Troops.size()); ++i) {
        // StepTroop must stand left of the &&. The other way round, the first troop still walking
        // would keep those after it from moving.
        allDone = StepTroop(i, seconds) != 0 && allDone;
    }
    if (!allDone) {
        // Set on entering the walk only, so the state is not started again at each update.
        if (m_ActionState != STATE_WALKING_TROOPS) {
            SetActionState(STATE_WALKING_TROOPS, 0);
        }
        return 0;
    }
    // Only the walking states give way to idling; a unit that is being hit or dying keeps its
    // state.
    if (m_ActionState == STATE_WALKING || m_ActionState == STATE_WALKING_TROOPS) {
        SetActionState(m_Charging != 0 ? STATE_IDLE_CHARGING : STATE_IDLE, 0);
    }
    return 1;
}

void CTacticalUnit::SetDeathFlyback(float minDistance, float maxDistance, float minTime, float maxTime,
                                    int32_t extra1, int32_t extra2)
{
    m_Flyback[0] = minDistance;
    m_Flyback[1] = maxDistance;
    m_Flyback[2] = minTime;
    m_Flyback[3] = maxTime;
    m_FlybackExtra[0] = extra1;
    m_FlybackExtra[1] = extra2;
    m_FlybackSet = 1;
}

int32_t CTacticalUnit::GetDeathFlyback(float values[4], int32_t extras[2]) const
{
    // The values are copied whether or not they were ever set, so the caller has to go by the
    // returned flag. Their order is minimum and maximum distance, then minimum and maximum time.
    std::copy(m_Flyback, m_Flyback + 4, values);
    std::copy(m_FlybackExtra, m_FlybackExtra + 2, extras);
    return m_FlybackSet;
}

void CTacticalUnit::DetachTroopEffects()
{
    for (STacticalTroop& troop : m_Troops) {
        if (troop.attachedEffect != nullptr) {
            troop.attachedEffect->Release();
            // Cleared after the release, so a second call or a later SetTroopModelCount does not
            // release the same effect twice.
            troop.attachedEffect = nullptr;
        }
        ReleaseChannelGraphics(troop);
    }
}

void CTacticalUnit::EndCast()
{
    m_Casting = 0;
    m_CastProcess.Reset();
    DetachTroopEffects();
}

// Works on the target passed in, not on this unit. The hit flag is only ever raised, so the caller
// must set it to 0 beforehand.
void CTacticalUnit::ApplyHitReaction(CTacticalUnit* attacker, CTacticalUnit* target, int32_t resultKind,
                                     int32_t& hit)
{
    if (target == nullptr) {
        return;
    }
    if (target->m_Dead != 0) {
        hit = 1;
        if (attacker != nullptr && attacker->m_WorldUnit && target->m_WorldUnit) {
            // The dying state is written directly and marked as shown, without going through
            // SetActionState.
            target->m_ActionState = STATE_DYING;
            target->MarkStateShown();
            const int32_t margin =
                attacker->m_WorldUnit->GetPowerRating() - target->m_WorldUnit->GetPowerRating();
            const COrvaneDefs* defs = GetGlobalDefs();
            // Being thrown back takes a lead in power rating above the margin; a lead equal to it
            // is not enough.
            if (margin > FLYBACK_POWER_MARGIN && defs != nullptr) {
                target->SetDeathFlyback(defs->DeathFlybackMinDistance, defs->DeathFlybackMaxDistance,
                                        defs->DeathFlybackMinTime, defs->DeathFlybackMaxTime, -1, -1);
            }
            return;
        }
        target->SetActionState(target->m_Defending != 0 || target->m_KnockedProne == 0 ? STATE_HIT
                                                                                         : STATE_FALLING_PRONE,
                               0);
        return;
    }
    // A dodge or an absorbed blow leaves the hit flag as it was; any other result counts as a hit
    // and brings the living troops up to date.
    if (resultKind == DAMAGE_RESULT_DODGE) {
        target->SetActionState(STATE_DODGING, 0);
    } else if (resultKind == DAMAGE_RESULT_ABSORB) {
        target->SetActionState(STATE_BLOCKING, 0);
    } else {
        target->SetActionState(STATE_HIT, 0);
        hit = 1;
        target->SyncLivingTroops();
    }
}

float ComputeTroopFacingAngle(const SVector3& from, const SVector3& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two points on the same spot have no direction; returning 0 avoids dividing by zero.
    if (length <= 0.0f) {
        return 0.0f;
    }
    // The angle against (0, -1): its cosine is -dy / length.
    const float angle = std::acos(std::clamp(-dy / length, -1.0f, 1.0f));
    // The arc cosine yields only 0 to pi, so the side supplies the sign. From (0,0) to (1,0) the
    // cosine is 0 and the result -pi/2; to (-1,0) it is pi/2.
    return to.x >= from.x ? -angle : angle;
}
