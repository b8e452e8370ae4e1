/*
 * Finds, counts, levels and refreshes a player's units, and keeps the list of claimed exploration
 * targets. The walks over m_Units hold m_UnitLock from start to end, champions are read under
 * m_ChampionLock, and RefreshUnits goes through ForEachUnit instead because it can destroy units
 * on the way. Units handed out by the find and collect methods carry an added reference that the
 * caller must release. The claimed keys are a plain list, searched from the front.
 */
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/Hash.h"
#include "game/City/City.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "game/World/WorldUnitMeetsCriteria.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr float RELATION_PERMANENT_WAR = 1.0f;
constexpr float RELATION_WAR = 2.0f;
constexpr int32_t UNIT_ACTION_FOUND_CITY = 1;

bool IsLiveUnit(const CUnit* unit)
{
    return unit != nullptr && !unit->IsDestroyed();
}

bool IsRegularUnit(const CUnit& unit)
{
    return !unit.IsChampion() && !unit.IsSovereign();
}

// count times the experience the unit needs for its next level, without
// its experience bonus: one level each time.
void GrantLevels(CUnit& unit, int32_t count)
{
    for (int32_t level = 0; level < count; ++level) {
        // The need is read again on every pass, since the previous grant may have changed it; one
        // multiplied grant would use the first level's figure throughout.
        unit.GainExperience(unit.GetNextLevelExperience(), 1, nullptr);
    }
}
} // namespace

CUnit* CPlayer::FindUnitById(int32_t objectId) const
{
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        if (unit != nullptr && unit->GetObjectID() == objectId) {
            unit->AddRef();
            return unit;
        }
    }
    return nullptr;
}

CUnit* CPlayer::FindChampionInTerritoryOf(int32_t playerIndex) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(m_ChampionLock);
    for (CUnit* champion : m_Champions) {
        // The first match in list order wins. The reference is added before the lock is dropped,
        // so the champion cannot go away between the search and its use.
        if (champion != nullptr && world->GetTileOwner(champion->GetTileX(), champion->GetTileY()) == playerIndex) {
            champion->AddRef();
            return champion;
        }
    }
    return nullptr;
}

bool CPlayer::HasUnitInTerritoryOf(int32_t playerIndex) const
{
    const CWorld* world = GetWorld();
    // A dead player has no trespassing units, whatever is left in its list.
    if (world == nullptr || m_IsDead != 0) {
        return false;
    }
    // At war the units are meant to be there. Relations stay at the met
    // players' records until diplomacy answers the war test itself.
    const float level = GetRelationLevelWith(playerIndex);
    // The two war levels are compared exactly, so a level in between, such as 1.5, does not count
    // as war.
    if (level == RELATION_PERMANENT_WAR || level == RELATION_WAR) {
        return false;
    }
    CRecursiveLockGuard hold(m_UnitLock);
    for (const CUnit* unit : m_Units) {
        // Caravans never count as trespassing.
        if (IsLiveUnit(unit) && !unit->IsCaravan() &&
            world->GetTileOwner(unit->GetTileX(), unit->GetTileY()) == playerIndex) {
            return true;
        }
    }
    return false;
}

void CPlayer::GrantLevelsToRegularUnits(int32_t count)
{
    if (count < 1) {
        return;
    }
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        if (unit != nullptr && IsRegularUnit(*unit)) {
            GrantLevels(*unit, count);
        }
    }
}

void CPlayer::GrantLevelsToAllUnits(int32_t count)
{
    if (count < 1) {
        return;
    }
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        if (unit != nullptr) {
            GrantLevels(*unit, count);
        }
    }
}

void CPlayer::GrantLevelsToLimitedUnits(int32_t count)
{
    if (count < 1) {
        return;
    }
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        // Narrower than GrantLevelsToRegularUnits: the unit must also count in its owner's tally.
        if (unit != nullptr && IsRegularUnit(*unit) && unit->IsCountedInOwnerTally()) {
            GrantLevels(*unit, count);
        }
    }
}

void CPlayer::RefreshUnitGraphics() const
{
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        if (IsLiveUnit(unit) && unit->IsRegistered() && !unit->IsHiddenFromLocalPlayer()) {
            // Its look and its selection graphic follow its relation to the
            // local player.
            unit->RequestDetailRefreshA(true);
            unit->RequestDetailRefreshB(true);
        }
    }
}

void CPlayer::RefreshUnits() const
{
    // Outside the unit lock: a unit whose hit points the new stats leave
    // below 1 is destroyed, which takes the player's locks itself.
    ForEachUnit([](CUnit* unit) {
        // Skips units that are not registered or already destroyed.
        if (!unit->IsRegistered() || unit->IsDestroyed()) {
            return;
        }
        unit->RefreshStats();
        // RefreshStats may have just destroyed the unit, so this is asked again before its sight
        // is touched.
        if (!unit->IsDestroyed()) {
            unit->RefreshSightRadius();
        }
    });
}

void CPlayer::ReportUnitsDeserted(int32_t count, const CCity* city) const
{
    if (count == 0) {
        return;
    }
    const char* cityName = city != nullptr ? city->GetCityName().c_str() : "";
    std::string text;
    // The singular text takes the city name alone, the plural takes the count first and then the
    // name. With the fallback wording, a count of 3 reads "3 units deserted to" and the name. The
    // argument list has to match the format's order in each branch.
    if (count == 1) {
        text = FormatCheckedText("unit desertion notice", GetGameText("UnitDialogMessages", "UnitDesertedToCity"),
                                 "A unit deserted to %s.", {SFormatArg::Text(cityName)});
    } else {
        text = FormatCheckedText("units desertion notice", GetGameText("UnitDialogMessages", "UnitsDesertedToCity"),
                                 "%d units deserted to %s.", {SFormatArg::Int(count), SFormatArg::Text(cityName)});
    }
    if (!text.empty()) {
        GetGamePresentation().ShowTextReportItem(text.c_str(), cityName);
    }
}

uint32_t CPlayer::GetFewestTurnsToCastSpell(int32_t spellNameHash) const
{
    // Stays at UINT32_MAX when no unit is casting the spell, so callers must test for that value
    // before using it as a number of turns.
    uint32_t fewest = UINT32_MAX;
    CRecursiveLockGuard hold(m_UnitLock);
    for (const CUnit* unit : m_Units) {
        // Leaving out zero and negative turns also keeps the unsigned conversion below from
        // turning a negative into a huge number.
        if (!IsLiveUnit(unit) || unit->GetChannelingTurns() <= 0) {
            continue;
        }
        // A unit charging a spell is bound to its cast and so never free to
        // act: asking that as well would leave no unit to count.
        const CEventData_UnitCastSpell* cast = unit->GetPendingCast();
        if (cast == nullptr || int32_t(HashName(cast->GetSpellName().c_str())) != spellNameHash) {
            continue;
        }
        // Units with 5 and 3 turns left on the same spell give 3.
        fewest = std::min(fewest, uint32_t(unit->GetChannelingTurns()));
    }
    return fewest;
}

bool CPlayer::AnyUnitHasActiveSpell(int32_t spellId) const
{
    // A spell is known to a unit by its name hash, which its modifier
    // instances carry as their source.
    CRecursiveLockGuard hold(m_UnitLock);
    for (const CUnit* unit : m_Units) {
        if (unit == nullptr) {
            continue;
        }
        // GetModifierInstances hands over a reference on each instance, so the loop runs to the
        // end even after a match; leaving early would leak the rest.
        std::vector<COrvaneGameModifierInstance*> instances = unit->GetModifierInstances();
        bool found = false;
        for (COrvaneGameModifierInstance* instance : instances) {
            if (instance != nullptr && instance->GetSourceType() == CSpellDef::TYPE_ID &&
                instance->GetSourceNameHash() == spellId) {
                found = true;
            }
            if (instance != nullptr) {
                instance->Release();
            }
        }
        if (found) {
            return true;
        }
    }
    return false;
}

bool CPlayer::CanAnyUnitFoundCity() const
{
    CRecursiveLockGuard hold(m_UnitLock);
    for (const CUnit* unit : m_Units) {
        if (IsLiveUnit(unit) && unit->CanPerformActionByItself(UNIT_ACTION_FOUND_CITY)) {
            return true;
        }
    }
    return false;
}

void CPlayer::ReleaseExplorationTarget(int32_t key)
{
    const auto it = std::find(m_ClaimedKeys.begin(), m_ClaimedKeys.end(), key);
    // Gives up one claim: if a key stands in the list twice it remains claimed, and a key that is
    // not there is ignored.
    if (it != m_ClaimedKeys.end()) {
        m_ClaimedKeys.erase(it);
    }
}

bool CPlayer::IsExplorationTargetClaimed(int32_t key) const
{
    return std::find(m_ClaimedKeys.begin(), m_ClaimedKeys.end(), key) != m_ClaimedKeys.end();
}

int32_t CPlayer::CollectUnitsMeeting(const CWorldUnitMeetsCriteria& criterion, std::vector<CUnit*>& out) const
{
    CRecursiveLockGuard hold(m_UnitLock);
    for (CUnit* unit : m_Units) {
        // Test runs only on units the criterion is offered, so the order of the two calls matters.
        if (unit != nullptr && criterion.IsOffered(*unit) && criterion.Test(unit) != 0) {
            unit->AddRef();
            out.push_back(unit);
        }
    }
    // The total includes whatever out held before the call.
    return int32_t(out.size());
}
