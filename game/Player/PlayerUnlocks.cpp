/*
 * Keeps what a player has gained: spells, seen events, actions, improvements, resources, ability
 * values and the counts and caps of limited types. The unlock methods search their list before
 * adding, so a repeat changes nothing. Abilities live in two maps: AdjustAbility changes
 * m_BaseAbilities, has the effective values rebuilt and then runs the side effects, while
 * GetAbilityValue reads m_Abilities. Both maps are used under m_AbilityLock; the limited unit
 * counts and caps use m_ImprovementLock. Object pointers handed out by lookups and collectors
 * carry a reference that is released here after use.
 */
#include "game/Player/Player.h"

#include "engine/Core/DebugLog.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"

#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/QuestLocation.h"
#include "game/Player/PlayerActionNames.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
// Returns 1 when the code was added and 0 when it was already listed, so callers can tell a new
// unlock from a repeat. The order of first unlocking is kept.
int32_t AppendCodeOnce(std::vector<int32_t>& list, int32_t code)
{
    if (std::find(list.begin(), list.end(), code) != list.end()) {
        return 0;
    }
    list.push_back(code);
    return 1;
}
} // namespace

// Spell names are compared without regard to case, and the spelling that came first is the one
// kept. Null and empty names are refused with 0, the same answer as for a known spell.
int32_t CPlayer::UnlockSpell(const char* spellName)
{
    if (spellName == nullptr || spellName[0] == '\0') {
        return 0;
    }
    for (const std::string& known : m_KnownSpells) {
        if (platform::EqualsNoCase(known, spellName)) {
            return 0;
        }
    }
    m_KnownSpells.emplace_back(spellName);
    return 1;
}

bool CPlayer::HasSeenFirstTimeEvent(const char* eventName) const
{
    // A null or empty name counts as not seen.
    if (eventName == nullptr || eventName[0] == '\0') {
        return false;
    }
    return std::any_of(m_FirstTimeEventsSeen.begin(), m_FirstTimeEventsSeen.end(),
                       [eventName](const std::string& seen) { return platform::EqualsNoCase(seen, eventName); });
}

void CPlayer::AddSeenEvent(const char* eventName)
{
    if (!HasSeenFirstTimeEvent(eventName)) {
        RecordFirstTimeEvent(eventName);
    }
}

// Adds delta to the base value, so calls add up: +2 and then -0.5 leave 1.5 more than before.
// Returns 0, with nothing changed, for an empty name or one that is no ability type.
int32_t CPlayer::AdjustAbility(const char* abilityName, float delta)
{
    if (abilityName == nullptr || abilityName[0] == '\0') {
        return 0;
    }
    if (!IsPlayerAbilityTypeName(abilityName)) {
        EchoDebugMessage("%s Tried to Adjust Invalid Ability: %s", GetFactionDisplayName(), abilityName);
        return 0;
    }
    {
        // The lock covers only the map change. It is released before the side effects, which call
        // into cities that take locks of their own.
        CRecursiveLockGuard hold(m_AbilityLock);
        m_BaseAbilities[abilityName] += delta;
    }
    // The rebuild has to come before the side effects: they read abilities through
    // GetAbilityValue, which looks in m_Abilities and not in the base map changed above.
    RebuildAbilities();
    ApplyAbilitySideEffects(abilityName);
    return 1;
}

void CPlayer::RequestOutpostRoadsAtConfiguredLevel()
{
    CWorld* world = GetWorld();
    const COrvaneDefs* defs = GetGlobalDefs();
    // Without the global definitions the level is -1, which the test below treats as no level
    // configured.
    const int32_t roadLevel = defs != nullptr ? defs->RoadLevelAbilityForOutpostRoads : -1;
    // The value is checked to be finite before it is cast, since converting NaN or infinity to an
    // integer is undefined. The cast drops the fraction, so with a configured level of 2 an
    // ability of 2.0 or 2.9 passes, while 1.9 and 3.0 do not.
    const float ability = GetAbilityValue("A_RoadLevel");
    // Only on reaching that level exactly: a placement at or above it asks
    // for the new outpost's road itself.
    if (world == nullptr || roadLevel == -1 || !std::isfinite(ability) || int32_t(ability) != roadLevel) {
        return;
    }
    std::vector<CImprovement*> outposts;
    CollectOutposts(outposts);
    for (CImprovement* outpost : outposts) {
        // A destroyed outpost gets no road but still reaches the Release below, because every
        // collected outpost came with a reference.
        if (!outpost->IsDestroyed()) {
            if (CCity* city = world->GetCityByID(outpost->GetServedCityID())) {
                world->PostCreateTradeRouteToObject(city, outpost);
                city->Release();
            }
        }
        outpost->Release();
    }
}

// Carries a changed ability over to the things that depend on it. Expects the effective values to
// be rebuilt already and a name that is not null; AdjustAbility sees to both.
void CPlayer::ApplyAbilitySideEffects(const char* abilityName)
{
    // First match wins, without regard to case.
    if (platform::EqualsNoCase(abilityName, "A_ResourceSharing")) {
        // Returning here keeps the name from reaching the resource name parsers further down.
        return;
    }
    if (platform::EqualsNoCase(abilityName, "A_CityDefense")) {
        // Every city of the player works out its defending units' bonuses
        // again; the cities are collected first, so no player lock is held
        // while they take their own.
        std::vector<CCity*> cities;
        GetCities(cities);
        for (CCity* city : cities) {
            city->UpdateDefenderBonuses();
            city->Release();
        }
        return;
    }
    if (platform::EqualsNoCase(abilityName, "A_RoadLevel")) {
        // The cities clamp their roads to the new level and ask for the
        // roads their domestic routes lack.
        std::vector<CCity*> cities;
        GetCities(cities);
        for (CCity* city : cities) {
            city->UpdateTradeRoads();
            city->Release();
        }
        // Comes after the cities have updated their own roads; outposts are handled apart because
        // they are not in the city list.
        RequestOutpostRoadsAtConfiguredLevel();
        return;
    }
    if (platform::EqualsNoCase(abilityName, "A_GoodieRating")) {
        return;
    }
    // Either parser may set the flag. A resource ability without it ends here with nothing to
    // refresh.
    bool tileYieldIcon = false;
    if (ParseResourceAbilityName(abilityName, &tileYieldIcon) ||
        ParseAdditiveResourceAbilityName(abilityName, &tileYieldIcon)) {
        if (tileYieldIcon) {
            MarkResourcesDirty(1);
        }
        return;
    }
    // What remains only changes display options, which matter for the local player alone.
    if (!IsLocalPlayer()) {
        return;
    }
    if (platform::EqualsNoCase(abilityName, "A_NPCSpawnRating")) {
        CGoodieHut::SetDisplayOptionChanged(1);
    } else if (platform::EqualsNoCase(abilityName, "A_QuestingRating")) {
        CQuestLocation::SetDisplayOptionChanged(1);
    }
}

// Returns the effective value, or 0 when none is stored. A result of 0 therefore does not tell a
// missing ability from one whose value is 0; with warn set, a name that is no ability type is also
// logged.
float CPlayer::GetAbilityValue(const char* abilityName, bool warn) const
{
    if (abilityName == nullptr || abilityName[0] == '\0') {
        return 0.0f;
    }
    {
        // Every unit stat read asks: the key is made in a buffer kept for
        // the thread rather than a new string each time.
        thread_local std::string key;
        key.assign(abilityName);
        // Held for the lookup only, so the name check and the log message below run without it.
        CRecursiveLockGuard hold(m_AbilityLock);
        auto it = m_Abilities.find(key);
        if (it != m_Abilities.end()) {
            return it->second;
        }
    }
    if (warn && !IsPlayerAbilityTypeName(abilityName)) {
        EchoDebugMessage("%s Tried to Get Invalid Ability: %s", GetFactionDisplayName(), abilityName);
    }
    return 0.0f;
}

// Changes the cap by delta. A type not listed yet starts from 0, so +2 followed by -1 leaves a cap
// of 1.
void CPlayer::AddLimitedUnitCap(const char* unitTypeName, int32_t delta)
{
    if (unitTypeName == nullptr || unitTypeName[0] == '\0') {
        return;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    m_LimitedUnitCaps[unitTypeName] += delta;
}

// Returns 0 for a type never counted. The lookup uses find, not the index operator, so asking adds
// no entry.
int32_t CPlayer::GetLimitedUnitCount(const char* unitTypeName) const
{
    if (unitTypeName == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    const auto found = m_LimitedUnitCounts.find(unitTypeName);
    return found != m_LimitedUnitCounts.end() ? found->second : 0;
}

// A cap of 0 is returned both for a type without an entry and for one whose changes add up to 0.
int32_t CPlayer::GetLimitedUnitCap(const char* unitTypeName) const
{
    if (unitTypeName == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    const auto found = m_LimitedUnitCaps.find(unitTypeName);
    return found != m_LimitedUnitCaps.end() ? found->second : 0;
}

void CPlayer::AdjustUnitTypeCount(const char* unitTypeName, int32_t delta)
{
    if (unitTypeName == nullptr || unitTypeName[0] == '\0') {
        return;
    }
    // A count may go below 0 (a unit of the type destroyed before its
    // arrival was counted) and stays listed at 0: the adjustments of one
    // unit always balance.
    CRecursiveLockGuard hold(m_ImprovementLock);
    m_LimitedUnitCounts[unitTypeName] += delta;
}

// Immunities are counted, so two sources for one unit type need two removals. An entry stays at 0
// after the last removal, which means its value counts and not its presence.
void CPlayer::AddUnitAttackImmunity(const char* unitTypeName, int32_t delta)
{
    if (unitTypeName == nullptr || unitTypeName[0] == '\0') {
        return;
    }
    m_UnitAttackImmunities[unitTypeName] += delta;
}

int32_t CPlayer::UnlockUnitAction(const char* actionName)
{
    // A name outside the table stands as action 0, kept once.
    return AppendCodeOnce(m_UnlockedUnitActions, ParseUnitActionName(actionName));
}

// The parsed code is stored rather than the name, so two names with the same code make one unlock.
int32_t CPlayer::UnlockCityAction(const char* actionName)
{
    return AppendCodeOnce(m_UnlockedCityActions, ParseCityActionName(actionName));
}

int32_t CPlayer::AddDiplomacyWndAbility(int32_t ability)
{
    const char* name = nullptr;
    // The lookup serves only to check that the number is a known ability; the name it yields is
    // not used.
    if (GetDiplomacyWndAbilityModifierStringFromEnum(ability, name) == 0) {
        return 0;
    }
    return AppendCodeOnce(m_DiplomacyWndAbilities, ability);
}

// Types are compared by pointer, so the same object is listed once.
int32_t CPlayer::AddDiplomacyResource(CResourceType* type)
{
    if (type == nullptr ||
        std::find(m_DiplomacyTradeResources.begin(), m_DiplomacyTradeResources.end(), type) !=
            m_DiplomacyTradeResources.end()) {
        return 0;
    }
    // The list holds its own reference, and the caller keeps the one it had.
    type->AddRef();
    m_DiplomacyTradeResources.push_back(type);
    return 1;
}

// Records the name first and then makes the type available if one is found. The name stays
// unlocked, and 1 is returned, even when no type answers to it.
int32_t CPlayer::UnlockImprovement(const char* improvementTypeName)
{
    if (improvementTypeName == nullptr || improvementTypeName[0] == '\0') {
        return 0;
    }
    for (const std::string& name : m_UnlockedImprovements) {
        if (platform::EqualsNoCase(name, improvementTypeName)) {
            return 0;
        }
    }
    m_UnlockedImprovements.emplace_back(improvementTypeName);
    CImprovementType* type = FindImprovementTypeByName(improvementTypeName);
    if (type != nullptr) {
        AddAvailableImprovement(type);
        type->Release();
    }
    return 1;
}

// Goes by the unlocked names, without regard to case. IsImprovementAvailable asks a different
// question, as it looks for the type object in the candidate list.
int32_t CPlayer::IsImprovementUnlocked(const CDataDefObject* improvementType) const
{
    if (improvementType == nullptr) {
        return 0;
    }
    for (const std::string& name : m_UnlockedImprovements) {
        if (platform::EqualsNoCase(name, improvementType->GetInternalName())) {
            return 1;
        }
    }
    return 0;
}

int32_t CPlayer::GetLimitedImprovementCount(const char* typeName) const
{
    if (typeName == nullptr) {
        return 0;
    }
    const auto found = m_LimitedImprovementCounts.find(typeName);
    return found != m_LimitedImprovementCounts.end() ? found->second : 0;
}

// Returns the new count; the first instance of a type gives 1.
int32_t CPlayer::IncrementLimitedImprovementCount(const char* typeName)
{
    if (typeName == nullptr) {
        return 0;
    }
    return ++m_LimitedImprovementCounts[typeName];
}

// Returns the count left and never goes below 0. With one registered, the first call returns 0,
// and a second call also returns 0 but logs a message, so 0 alone does not show whether something
// was removed.
int32_t CPlayer::UnregisterLimitedImprovement(const char* typeName)
{
    if (typeName == nullptr) {
        return 0;
    }
    const auto found = m_LimitedImprovementCounts.find(typeName);
    if (found == m_LimitedImprovementCounts.end() || found->second <= 0) {
        EchoDebugMessage("Removed an instance of limited improvement %s, but none were registered", typeName);
        return 0;
    }
    return --found->second;
}

// Returns 1 for the first claim of a key and 0 for later ones.
int32_t CPlayer::ClaimExplorationTarget(int32_t key)
{
    return AppendCodeOnce(m_ClaimedKeys, key);
}

// Takes over the caller's reference to resourceType on every path: a new unlock keeps it in the
// list, while a repeated unlock or a removal releases it. The caller must not release it again.
void CPlayer::UnlockResource(CResourceType* resourceType, int32_t unlock)
{
    if (resourceType == nullptr) {
        return;
    }
    // The unlocked resources change on the turn threads (a technology's
    // modifiers) while the game thread reads them: like the other unlock
    // lists, they are guarded by m_ImprovementLock, held only for the list.
    if (unlock != 0) {
        {
            // The test and the insertion share one hold of the lock, so two threads unlocking the
            // same resource cannot both add it.
            CRecursiveLockGuard hold(m_ImprovementLock);
            if (IsResourceUnlocked(resourceType) != 0) {
                resourceType->Release();
                return;
            }
            m_UnlockedResourceTypes.push_back(resourceType);   // the caller's reference
        }
        if (IsLocalPlayer()) {
            GetGamePresentation().RevealResourceHoards(resourceType);
        }
        return;
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        const auto found = std::find(m_UnlockedResourceTypes.begin(), m_UnlockedResourceTypes.end(), resourceType);
        if (found != m_UnlockedResourceTypes.end()) {
            (*found)->Release();
            m_UnlockedResourceTypes.erase(found);
        }
    }
    // This is the caller's reference. The one released above belonged to the list, so removing a
    // listed resource releases two.
    resourceType->Release();
}

// Adds straight to the effective values: the base map stays as it is, no rebuild or side effect
// follows, and the name is not checked against the ability types.
void CPlayer::AddEffectiveAbility(const char* abilityName, float amount)
{
    if (abilityName == nullptr || abilityName[0] == '\0') {
        return;
    }
    CRecursiveLockGuard hold(m_AbilityLock);
    m_Abilities[abilityName] += amount;
}

bool CPlayer::IsImprovementAvailable(const CDataDefObject* type) const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    return type != nullptr && std::find(m_CandidateImprovementTypes.begin(), m_CandidateImprovementTypes.end(),
                                        type) != m_CandidateImprovementTypes.end();
}
