// The player's side of building improvements: which types it may build,
// whether it can pay for them, the city build list with its greyed entries
// and their reasons, and improvements placed outside any city.

#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Player/ResourceQuantity.h"
#include "game/Player/TechManager.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* BUILD_LIST_TABLE = "BuildListWnd";
constexpr const char* HOARD_TABLE = "MainGameWnd";
constexpr int32_t TERRAIN_CATEGORY_FOREST_TILE = 3;

// One "ConstructionResourceCost" entry: the resource's name and the
// amount, truncated (negative for a cost).
struct SBuildCost
{
    // Name of the resource as the modifier's Attribute gives it; it is the key for stock lookups
    // and for summing, not the display name.
    std::string resource;
    int32_t amount = 0;
};

// Flattens the type's cost modifiers into plain values, one entry per modifier in the order given,
// so the same resource can appear twice. A value of -25.7 becomes -25, and a NaN or infinite one
// becomes 0, because converting those to an integer is undefined.
std::vector<SBuildCost> GetBuildCosts(const CImprovementType& type)
{
    std::vector<COrvaneGameModifier*> modifiers;
    type.GetModifiersOfType("ConstructionResourceCost", modifiers);
    std::vector<SBuildCost> costs;
    costs.reserve(modifiers.size());
    for (COrvaneGameModifier* modifier : modifiers) {
        const float value = std::isfinite(modifier->Value) ? modifier->Value : 0.0f;
        costs.push_back({modifier->Attribute, int32_t(value)});
        // GetModifiersOfType hands over a reference with each modifier; it is given back once the
        // name and value have been copied.
        modifier->Release();
    }
    return costs;
}

// Cuts the fraction off towards zero, so 9.9 counts as 9 whole units, and treats a non-finite
// amount as nothing.
int32_t TruncatedAmount(float amount)
{
    return std::isfinite(amount) ? int32_t(amount) : 0;
}

// The resource's display name, the raw name when no type has it.
std::string ResourceDisplayName(const std::string& name)
{
    CResourceType* type = FindResourceType(name.c_str());
    if (type == nullptr) {
        return name;
    }
    std::string display = type->GetDisplayName();
    type->Release();
    return display;
}

bool IsUpgradeTargetType(const CImprovementType& type)
{
    return type.IsUpgradeTarget() != 0;
}

// The placement sound is the local player's alone: its pick must not move
// the game's seeded generator, which every machine draws in step.
uint32_t DrawPlacementSoundNumber()
{
    // One stream is shared by all callers, so the lock keeps two threads from advancing it at
    // once. A draw of 7 gives 7 % 3 + 1 = 2; results lie between 1 and 3.
    static std::mutex lock;
    static platform::CCrtRandomStream random(1);
    std::lock_guard<std::mutex> hold(lock);
    return uint32_t(random.Next() % 3) + 1;
}

// Gives null both for a null entry and for a definition of another class, so callers test the
// result before use. No reference is added.
CImprovementType* AsImprovementType(CDataDefObject* definition)
{
    return dynamic_cast<CImprovementType*>(definition);
}
} // namespace

// ---- Available improvement types ----

void CPlayer::RebuildAvailableImprovements()
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    // The list owns a reference to each entry, so these go back before the list is cleared.
    for (CDataDefObject* type : m_CandidateImprovementTypes) {
        if (type != nullptr) {
            type->Release();
        }
    }
    m_CandidateImprovementTypes.clear();
    const int32_t count = GetImprovementTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        CImprovementType* type = GetImprovementTypeByIndex(i);
        if (type == nullptr) {
            continue;
        }
        // A type must be meant for the build list and must not be a city hub. An unlock stands in
        // for the prerequisites, but not for those two conditions.
        const bool wanted = type->IsShownInBuildList() != 0 && type->IsCityHub() == 0 &&
                            (IsImprovementUnlocked(type) != 0 || type->ArePrerequisitesSatisfiedExceptBuildings(this));
        if (wanted) {
            m_CandidateImprovementTypes.push_back(type);   // the lookup's reference
        } else {
            type->Release();
        }
    }
    // The cached city lists were derived from the old candidates; without this flag
    // RefreshCityBuildList would keep serving them for the same turn and city.
    m_BuildCacheInvalid = 1;
}

// Replaces the candidates with the named types, in the order of the names. Names with no matching
// type are dropped without a message, and the filters of RebuildAvailableImprovements are not
// applied again.
void CPlayer::RestoreAvailableImprovements(const std::vector<std::string>& names)
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (CDataDefObject* type : m_CandidateImprovementTypes) {
        if (type != nullptr) {
            type->Release();
        }
    }
    m_CandidateImprovementTypes.clear();
    for (const std::string& name : names) {
        if (CImprovementType* type = FindImprovementTypeByName(name.c_str())) {
            m_CandidateImprovementTypes.push_back(type);   // the lookup's reference
        }
    }
    m_BuildCacheInvalid = 1;
}

// Gives the candidates as internal names in list order, the form that RestoreAvailableImprovements
// takes back.
std::vector<std::string> CPlayer::GetAvailableImprovementNames() const
{
    CRecursiveLockGuard hold(m_ImprovementLock);
    std::vector<std::string> names;
    for (const CDataDefObject* type : m_CandidateImprovementTypes) {
        if (type != nullptr) {
            names.emplace_back(type->GetInternalName());
        }
    }
    return names;
}

// Returns 1 only when the type was really added; null, hidden, city hub and already listed types
// give 0 and leave the build cache valid.
int32_t CPlayer::AddAvailableImprovement(CImprovementType* type)
{
    if (type == nullptr || type->IsShownInBuildList() == 0 || type->IsCityHub() != 0) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ImprovementLock);
    for (const CDataDefObject* held : m_CandidateImprovementTypes) {
        if (held == type) {
            return 0;
        }
    }
    // The list takes a reference of its own here, unlike the registry loops, which pass on the one
    // their lookup gave them. The caller keeps its own.
    type->AddRef();
    m_CandidateImprovementTypes.push_back(type);
    m_BuildCacheInvalid = 1;
    return 1;
}

// Refills out with the resource-bound types the player may build now, costs not considered. The
// caller must release each entry afterwards.
int32_t CPlayer::CollectBuildableResourceImprovements(std::vector<CImprovementType*>& out) const
{
    // Whatever out holds on entry is released, so a caller may reuse a filled vector but must own
    // a reference to each entry in it.
    for (CImprovementType* type : out) {
        if (type != nullptr) {
            type->Release();
        }
    }
    out.clear();
    const CWorld* world = GetWorld();
    const int32_t count = GetImprovementTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        CImprovementType* type = GetImprovementTypeByIndex(i);
        if (type == nullptr) {
            continue;
        }
        const bool unlocked = IsImprovementUnlocked(type) != 0;
        // An unlock replaces the prerequisites, but a type that requires a forced unlock is
        // refused without one even when its prerequisites are met.
        bool take = type->RequiresResource() != 0 && type->IsCityHub() == 0 &&
                    (unlocked || type->ArePrerequisitesSatisfied(this)) &&
                    (type->GetRequiresForceUnlock() == 0 || unlocked);
        if (take && world != nullptr && world->IsUnderWorldLimit(type) == 0) {
            take = false;
        }
        if (take && CanBuildLimitedImprovement(type) != 0) {
            out.push_back(type);   // the lookup's reference
        } else {
            type->Release();
        }
    }
    return int32_t(out.size());
}

// Checks the per-faction limit, where -1 means unlimited. With a limit of 2, a count of 1 passes
// and a count of 2 is refused.
int32_t CPlayer::CanBuildLimitedImprovement(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    const int32_t limit = type->GetAllowedPerFaction();
    if (limit == -1) {
        return 1;
    }
    return uint32_t(GetLimitedImprovementCount(type->GetInternalName())) < uint32_t(limit) ? 1 : 0;
}

// Combines prerequisites, faction limit and cost for the player alone. City rules, world limit and
// forced unlocks are not looked at here; CanBuildImprovementInCity covers those.
int32_t CPlayer::CanBuildImprovement(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    return type->ArePrerequisitesSatisfied(this) && CanBuildLimitedImprovement(type) != 0 &&
                   CanAffordConstructionCost(type) != 0
               ? 1
               : 0;
}

// ---- Construction costs ----

int32_t CPlayer::CanAffordConstructionCost(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0;
    }
    for (const SBuildCost& cost : GetBuildCosts(*type)) {
        // Costs are negative, so the sum is what would be left. A cost of -50 with 50.7 in stock
        // leaves 0 and passes; with 49.9 it leaves -1 and fails. The 64-bit sum cannot overflow.
        if (int64_t(cost.amount) + TruncatedAmount(GetResourceAmount(cost.resource.c_str())) < 0) {
            return 0;
        }
    }
    return 1;
}

// Checks the summed costs against the city's or the player's stock and stops at the first
// shortage, in name order. On failure missing receives that resource; on the early refusal at the
// top it stays untouched.
int32_t CPlayer::HasResourcesToBuild(const CImprovementType* type, CCity* city, CResourceQuantity* missing)
{
    if (type == nullptr || (type->RequiresCity() != 0 && city == nullptr)) {
        return 0;
    }
    // Summed per name; std::map walks the names in ascending order.
    std::map<std::string, int64_t> summed;
    for (const SBuildCost& cost : GetBuildCosts(*type)) {
        if (cost.amount < 0) {
            // Subtracting the negative amount builds a positive need: entries of -30 and -20 for
            // one resource give 50. Entries of zero or more add no need.
            summed[cost.resource] -= cost.amount;
        }
    }
    for (const auto& [name, needed] : summed) {
        CResourceType* resource = FindResourceType(name.c_str());
        if (resource == nullptr) {
            // An unknown resource only logs a warning and is skipped, so a bad name in the data
            // does not block the improvement.
            EchoDebugMessage("WARNING: Improvement type %s requires non-existent resource type %s",
                             type->GetDisplayName().c_str(), name.c_str());
            continue;
        }
        const bool global = resource->IsGlobal() != 0;
        float available = 0.0f;
        // The player's amount by name: the player's resource list still
        // holds its own definitions of the types.
        if (city != nullptr) {
            // Non-global resources come from the city's own stock, and a besieged city is held to
            // its own stock for global ones too. Otherwise a global resource is read from the
            // player.
            available = !global || city->IsUnderSiege() ? city->GetResourceValueOfType(name.c_str())
                                                        : GetResourceAmount(name.c_str());
        } else if (global) {
            // Without a city a non-global resource counts as 0, so a cost in one cannot be met.
            available = GetResourceAmount(name.c_str());
        }
        // The stock is not truncated here: a need of 50 against 49.9 fails.
        if (float(needed) > available) {
            if (missing != nullptr) {
                missing->SetResourceType(resource);
                // The full need is stored, not the shortfall: needing 50 while holding 30 reports
                // 50.
                missing->SetAmountClamped(float(needed));
            }
            resource->Release();
            return 0;
        }
        resource->Release();
    }
    return 1;
}

// Decides whether the type can be built on a resource deposit and appends the explanation to text,
// keeping what is already there. A null text gives just the answer.
int32_t CPlayer::CheckResourceHoardBuild(const CImprovementType* type, std::string* text)
{
    if (type == nullptr) {
        return 0;
    }
    const bool unlocked = IsImprovementUnlocked(type) != 0;
    const bool allowed =
        (unlocked || type->ArePrerequisitesSatisfied(this)) && (type->GetRequiresForceUnlock() == 0 || unlocked);
    if (!allowed) {
        const CPrereqType* prereq = type->GetFirstTechPrereq();
        // The message names the first technology prerequisite. A type without one is refused with
        // text left as it was.
        if (text != nullptr && prereq != nullptr) {
            const char* techName = prereq->GetAttribute().c_str();
            // The internal name is the fallback, shown when there is no tech manager or it does
            // not know the technology.
            std::string techDisplay = techName;
            if (m_TechManager != nullptr) {
                if (CTechData* tech = m_TechManager->FindTechByName(techName)) {
                    techDisplay = tech->GetDisplayName();
                    tech->Release();
                }
            }
            text->append(GetGameText(HOARD_TABLE, "ResourceHoardCannotBuild"));
            text->append(" ");
            text->append(FormatCheckedText("resource hoard technology text",
                                           GetGameText(HOARD_TABLE, "ResourceHoardNotSupported"),
                                           "Requires %s", {SFormatArg::Text(techDisplay.c_str())}));
        }
        return 0;
    }
    bool payable = true;
    std::string costText;
    for (const SBuildCost& cost : GetBuildCosts(*type)) {
        const std::string display = ResourceDisplayName(cost.resource);
        // The sign is turned round for display, so a cost of -50 reads as 50. The comma goes in
        // front of later entries only, as in "50 Wood, 20 Stone".
        costText += FormatCheckedText("resource hoard cost", costText.empty() ? "%ld %s" : ", %ld %s", "",
                                      {SFormatArg::Int(-int64_t(cost.amount)), SFormatArg::Text(display.c_str())});
        // The loop goes on after a shortage so that the message lists the whole cost, not just the
        // part up to the first missing resource.
        if (int64_t(cost.amount) + TruncatedAmount(GetResourceAmount(cost.resource.c_str())) < 0) {
            payable = false;
        }
    }
    if (text != nullptr) {
        if (payable) {
            text->append(GetGameText(HOARD_TABLE, "ResourceHoardBuild"));
            text->append(type->GetDisplayName());
            if (!costText.empty()) {
                text->append(": ");
                text->append(costText);
            }
        } else {
            text->append(GetGameText(HOARD_TABLE, "ResourceHoardCannotBuild"));
            text->append(GetGameText(HOARD_TABLE, "ResourceHoardRequiresResource"));
            text->append(costText);
        }
    }
    return payable ? 1 : 0;
}

// Checks the price of a new city hub with no city given, so only the player's global resources
// count towards it. An unknown hub type gives 0 and leaves text alone.
int32_t CPlayer::CheckCityHubCost(std::string* text)
{
    std::string hubName;
    GetCityHubTypeName(hubName);
    CImprovementType* hub = FindImprovementTypeByName(hubName.c_str());
    if (hub == nullptr) {
        return 0;
    }
    CResourceQuantity missing;
    const int32_t result = HasResourcesToBuild(hub, nullptr, &missing);
    // Unlike CheckResourceHoardBuild, this replaces text rather than appending, and only on
    // failure.
    if (result == 0 && text != nullptr) {
        const std::string amount = std::to_string(TruncatedAmount(missing.GetAmount()));
        const char* display = missing.GetDisplayName() != nullptr ? missing.GetDisplayName() : "";
        *text = FormatCheckedText("city hub cost warning", GetGameText("Warnings", "CityBuildNotEnoughResource"),
                                  "Not enough %s %s", {SFormatArg::Text(amount.c_str()), SFormatArg::Text(display)});
    }
    hub->Release();
    return result;
}

// ---- The city build list ----

int32_t CPlayer::CanBuildImprovementInCity(CImprovementType* type, CCity* city, int32_t* showGreyed,
                                           std::string* reason)
{
    if (showGreyed != nullptr) {
        *showGreyed = 0;
    }
    if (reason != nullptr) {
        reason->clear();
    }
    if (type == nullptr || city == nullptr || type->IsEmptyLot() != 0 || !city->AcceptsImprovementType(type)) {
        return 0;
    }
    const bool unlocked = IsImprovementUnlocked(type) != 0;
    // A city modifier can satisfy the forced unlock as well, but it does not set unlocked, so the
    // prerequisites below still apply.
    if (type->GetRequiresForceUnlock() != 0 && !unlocked && !city->IsImprovementUnlockedByModifier(type)) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world != nullptr && world->IsUnderWorldLimit(type) == 0) {
        return 0;
    }
    if (!city->IsUnderImprovementLimit(type) || CanBuildLimitedImprovement(type) == 0) {
        return 0;
    }
    const bool upgradeTarget = IsUpgradeTargetType(*type);
    // Resource-bound types belong outside the city list unless they upgrade something already
    // standing.
    if ((type->RequiresResource() != 0 && !upgradeTarget) || city->CanPlaceTypeInCity(type) == 0) {
        return 0;
    }
    const bool local = IsLocalPlayer();

    // 1. Prerequisites.
    if (!unlocked) {
        // The check may hand back the failing prerequisite with a reference, which is released on
        // both the failing and the passing path.
        CPrereqType* failed = nullptr;
        if (!type->ArePrerequisitesSatisfied(this, &failed)) {
            if (failed != nullptr) {
                if (failed->GetKind() == CPrereqType::KIND_BUILDING_REQUIREMENT && reason != nullptr) {
                    // The entry names the building wanted, as the player's own
                    // check words it.
                    *reason = DescribeMissingBuilding(*failed);
                }
                failed->Release();
            }
            // A type is greyed only once its technology is in place; until then it stays hidden,
            // even if a reason was written above.
            if (showGreyed != nullptr && type->AreTechRequirementsMet(this, m_TechManager)) {
                *showGreyed = 1;
            }
            return 0;
        }
        if (failed != nullptr) {
            failed->Release();
        }
    }
    // 2. The city's own counts.
    const int32_t held = city->CountImprovementsOfType(type);
    // A limit of -1 means none. With one allowed per city and one held, the type is hidden rather
    // than greyed.
    if (type->GetAllowedPerCity() != -1 && held >= type->GetAllowedPerCity()) {
        return 0;
    }
    const int32_t duplicateLimit = city->GetDuplicateImprovementLimit();
    // The city's general duplicate limit applies on top of the type's own, unless the type opts
    // out of it.
    if (type->GetIgnoreDuplicateImpLimit() == 0 && duplicateLimit != -1 && held >= duplicateLimit) {
        return 0;
    }
    // 3. An upgrade needs what it upgrades.
    if (upgradeTarget) {
        CImprovement* source = city->FindImprovementUpgradingTo(type);
        // The reason is filled in but showGreyed stays 0, so RefreshCityBuildList leaves the
        // upgrade out.
        if (source == nullptr) {
            if (local && reason != nullptr) {
                *reason = GetGameText(BUILD_LIST_TABLE, "CantBuildUpgrade");
            }
            return 0;
        }
        // Only the existence of a source matters here, so its reference goes back at once.
        source->Release();
    }
    // 4. Room for it: a plot of the city's plot caches (an upgrade takes
    // the place of what it upgrades; a type of another size needs none).
    const int32_t quarters = type->GetSubTileCount();
    bool room = true;
    if (!upgradeTarget && (quarters == 1 || quarters == 4)) {
        room = city->HasLotFor(type);
    }
    if (!room) {
        if (showGreyed != nullptr) {
            *showGreyed = 1;
        }
        if (local && reason != nullptr) {
            *reason = GetGameText(BUILD_LIST_TABLE, "CantBuildSpace");
        }
        return 0;
    }
    // 5. City level; an equal level will do.
    if (type->GetReqCityLevel() > city->GetLevel()) {
        if (showGreyed != nullptr) {
            *showGreyed = 1;
        }
        if (local && reason != nullptr) {
            *reason = FormatCheckedText("city level requirement", GetGameText(BUILD_LIST_TABLE, "CantBuildCityLevel"),
                                        "City level %d", {SFormatArg::Int(type->GetReqCityLevel())});
        }
        return 0;
    }
    // 6. Resources.
    if (showGreyed != nullptr) {
        *showGreyed = 1;
    }
    CResourceQuantity missing;
    // showGreyed is already 1 at this point, even on success, so the return value has to be tested
    // before it.
    if (HasResourcesToBuild(type, city, &missing) != 0) {
        return 1;
    }
    if (local && reason != nullptr) {
        const char* display = missing.GetDisplayName() != nullptr ? missing.GetDisplayName() : "";
        *reason = FormatCheckedText("missing build resource", GetGameText(BUILD_LIST_TABLE, "CantBuildResources"),
                                    "Not enough %s", {SFormatArg::Text(display)});
    }
    return 0;
}

// Sorts the candidates into buildable and greyed types for one city, using
// CanBuildImprovementInCity. The player holds a single cached result, so asking for another city
// replaces it.
void CPlayer::RefreshCityBuildList(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    const CWorld* world = GetWorld();
    const int32_t turn = world != nullptr ? world->TurnNumber : 0;
    // The result is reused only while turn, city and candidates are unchanged. Changes that affect
    // the outcome within a turn must set m_BuildCacheInvalid to be seen.
    if (m_BuildCacheTurn == turn && m_BuildCacheCityId == city->GetCityID() && m_BuildCacheInvalid == 0) {
        return;
    }
    ++m_BuildListRebuilds;
    m_BuildCacheTurn = turn;
    m_BuildCacheCityId = city->GetCityID();
    // Cleared before the entries are checked, so a flag raised during the pass still forces the
    // next rebuild.
    m_BuildCacheInvalid = 0;
    for (DefinitionList* list : {&m_BuildableCache, &m_UnbuildableCache}) {
        for (CDataDefObject* type : *list) {
            if (type != nullptr) {
                type->Release();
            }
        }
        list->clear();
    }
    m_UnbuildableReasons.clear();
    if (m_CandidateImprovementTypes.empty()) {
        return;
    }
    m_BuildableCache.reserve(m_CandidateImprovementTypes.size());
    m_UnbuildableCache.reserve(m_CandidateImprovementTypes.size());
    for (CDataDefObject* entry : m_CandidateImprovementTypes) {
        CImprovementType* type = AsImprovementType(entry);
        if (type == nullptr) {
            continue;
        }
        int32_t greyed = 0;
        std::string reason;
        if (CanBuildImprovementInCity(type, city, &greyed, &reason) != 0) {
            // The caches hold references of their own, so an entry outlives its removal from the
            // candidate list.
            type->AddRef();
            m_BuildableCache.push_back(type);
        } else if (greyed != 0) {
            type->AddRef();
            m_UnbuildableCache.push_back(type);
            // Pushed together with the type, even when empty, so that an index into
            // m_UnbuildableCache also fits m_UnbuildableReasons.
            m_UnbuildableReasons.push_back(std::move(reason));
        }
    }
}

// Refreshes the cache if needed, then appends to out with a reference per entry for the caller to
// release. The return value is the size of out, including what it held before.
int32_t CPlayer::GetCityBuildList(CCity* city, std::vector<CImprovementType*>& out)
{
    RefreshCityBuildList(city);
    for (CDataDefObject* entry : m_BuildableCache) {
        if (CImprovementType* type = AsImprovementType(entry)) {
            type->AddRef();
            out.push_back(type);
        }
    }
    return int32_t(out.size());
}

// Reads the greyed list as the last refresh left it and does not use the city argument, so
// GetCityBuildList or RefreshCityBuildList must have run for that city first.
int32_t CPlayer::GetCityBuildListGreyed(CCity* /*city*/, std::vector<CImprovementType*>& out) const
{
    for (CDataDefObject* entry : m_UnbuildableCache) {
        if (CImprovementType* type = AsImprovementType(entry)) {
            type->AddRef();
            out.push_back(type);
        }
    }
    return int32_t(out.size());
}

// Picks the first fitting type in registry order. The result carries a reference the caller must
// release; null means nothing fits.
CImprovementType* CPlayer::FindBuildableImprovementForResource(const CDataDefObject* resourceType) const
{
    if (resourceType == nullptr) {
        return nullptr;
    }
    std::vector<CImprovementType*> types;
    CollectBuildableResourceImprovements(types);
    CImprovementType* found = nullptr;
    for (CImprovementType* type : types) {
        if (found == nullptr && type->RequiresResource() != 0 &&
            type->HasSupportedResourceType(resourceType->GetInternalName()) != 0) {
            found = type;
            // The found type needs a second reference, because the loop gives back the one held by
            // the vector.
            found->AddRef();
        }
        type->Release();
    }
    return found;
}

// ---- Building outside cities ----

int32_t CPlayer::BuildWildImprovement(const CImprovementBuildInfo& request)
{
    CWorld* world = GetWorld();
    const int32_t x = request.GetTileX();
    const int32_t y = request.GetTileY();
    if (world == nullptr || !world->IsTileOnMap(x, y)) {
        return 0;
    }
    // Everything that can refuse is asked before an improvement standing on
    // the tile is taken off the map: a refusal then changes nothing.
    CImprovementType* type = request.GetType();
    if (type == nullptr) {
        return 0;
    }
    CResourceHoard* hoard = world->FindResourceHoardAtTile(x, y, false);
    // A type that needs no resource fits only a tile without a deposit; one that does needs a
    // deposit it supports.
    bool fits = hoard == nullptr;
    if (type->RequiresResource() != 0) {
        // An improvement type serves the kind of the deposit ("Type"); some
        // data names the resource type itself.
        fits = hoard != nullptr && (type->HasSupportedResourceType(hoard->GetResourceName()) != 0 ||
                                    type->HasSupportedResourceType(hoard->GetResourceTypeName().c_str()) != 0);
    }
    if (!fits) {
        if (hoard != nullptr) {
            hoard->Release();
        }
        return 0;
    }
    CImprovement* old = world->GetImprovementAtTile(x, y);
    int32_t replacedId = -1;
    // An empty lot, or a request without Replace, leaves the old improvement registered and
    // replacedId at -1.
    const bool replacing = old != nullptr && !old->IsEmptyLot() && request.Replace != 0;
    if (replacing) {
        replacedId = old->GetObjectID();
        // The old improvement leaves the map before CreateImprovement runs; the failure branch
        // below undoes both steps in reverse order.
        old->SetRegistered(false);
        old->SetBeingReplaced(1);
    }

    CImprovementBuildInfo made(request);
    CImprovement* improvement = world->CreateImprovement(&made);
    if (improvement == nullptr) {
        if (replacing) {
            // Back on the map: the replacement never came.
            old->SetBeingReplaced(0);
            old->SetRegistered(true);
        }
        if (old != nullptr) {
            old->Release();
        }
        if (hoard != nullptr) {
            hoard->Release();
        }
        return 0;
    }
    improvement->SetIsOutpost(1);
    improvement->SetUpgradeFromID(replacedId);
    if (type->IsOutpostUpgrade() != 0 && old != nullptr && old->IsStandaloneOutpost()) {
        old->AttachUpgrade(improvement);
    }
    if (request.CostsPaid == 0) {
        improvement->DeductConstructionCosts();
    }
    // A negative labour value means the improvement takes no building time, so it completes at
    // once, as does a request marked Built. Otherwise construction starts, and work already done
    // is set only after BeginConstruction.
    if (request.Built != 0 || type->GetLaborToBuild() < 0.0f) {
        improvement->OnConstructionComplete(request.CompletionWord, 0);
    } else {
        improvement->BeginConstruction();
        if (request.LabourDone > 0) {
            improvement->SetConstructionProgress(float(request.LabourDone));
        }
    }
    if (hoard != nullptr) {
        improvement->SetResourceHoard(hoard);
    }
    AddImprovement(improvement);

    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t roadLevel = defs != nullptr ? defs->RoadLevelAbilityForOutpostRoads : -1;
    // A level of -1 turns automatic roads off. Otherwise the player's truncated ability must reach
    // it: with a level of 2, 1.9 counts as 1 and fails.
    if (improvement->IsStandaloneOutpost() && roadLevel != -1 &&
        TruncatedAmount(GetAbilityValue("A_RoadLevel")) >= roadLevel) {
        CCity* city = world->GetCityByID(improvement->GetServedCityID());
        if (city != nullptr) {
            world->PostCreateTradeRouteToObject(city, improvement);
            city->Release();
        }
    }
    // Gives back the reference from CreateImprovement; the pointer is not used after this, which
    // is why the road request comes earlier.
    improvement->Release();

    if (IsLocalPlayer()) {
        IGamePresentation& presentation = GetGamePresentation();
        presentation.RequestMainScreenRefresh();
        char sound[32];
        std::snprintf(sound, sizeof(sound), "PlaceBuilding_%u", DrawPlacementSoundNumber());
        presentation.PlaySound(sound, 0, 0);
        world->UpdateTerritoryOwnership();
    }
    if (world->GetTerrainCategory(x, y) == TERRAIN_CATEGORY_FOREST_TILE) {
        world->DestroyForestAtTile(x, y, -1, 0);
    } else {
        world->DestroySwampAtTile(x, y, -1, 0);
    }
    if (old != nullptr) {
        old->Release();
    }
    if (hoard != nullptr) {
        hoard->Release();
    }
    return 1;
}

// Returns the lowest progress above zero among the player's cities: 0, 40 and 25 give 25. Cities
// that have not started are ignored, and 0 means none has.
float CPlayer::GetImprovementConstructionProgress(const CImprovementType* type) const
{
    if (type == nullptr) {
        return 0.0f;
    }
    float smallest = 0.0f;
    for (CCity* city : HoldCities()) {
        const float done = city->GetProductionProgress(type);
        city->Release();
        if (done > 0.0f && (smallest == 0.0f || done < smallest)) {
            smallest = done;
        }
    }
    return smallest;
}
