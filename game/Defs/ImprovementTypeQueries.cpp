/*
 * Answers questions about a single improvement type: its cost and build time, whether a player or
 * city meets its prerequisites, its modifiers, its upgrades and its art. The prerequisite methods
 * all walk m_Prereqs but differ in which kinds they test. Cost flows from GetLaborCost through the
 * city variants into GetTurnsToBuild. The art getters go through GetArtSubPack and return copies,
 * so their results outlive the sub pack reference. Ownership varies: several methods return a
 * referenced object, while GetFirstTechPrereq returns a borrowed one.
 */
#include "game/Defs/ImprovementType.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GameModifierLists.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementTypeArtDef.h"
#include "game/Defs/ImprovementTypeArtSubPack.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Player/TechManager.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// Below this a city makes no headway on a building.
constexpr float IMPROVEMENT_MIN_PRODUCTION = 0.005f;

// A limit of -1 means none. The test is "count >= limit", so with a limit of 1 the first building
// is allowed and the second refused. Without a world the limit per game cannot be counted and is
// passed over.
bool IsImprovementTypeUnderLimits(const CImprovementType& type, const CPlayer& player)
{
    const char* name = type.GetInternalName();
    if (type.GetAllowedPerGame() != -1) {
        CWorld* world = GetWorld();
        if (world != nullptr && world->GetLimitedImprovementCount(name) >= type.GetAllowedPerGame()) {
            return false;
        }
    }
    if (type.GetAllowedPerFaction() != -1 && player.GetLimitedImprovementCount(name) >= type.GetAllowedPerFaction()) {
        return false;
    }
    return true;
}

// The walk of GetAvailableUpgrade over found types: the first whose
// technologies the player meets decides.
template <class FindNext>
CImprovementType* FindAvailableImprovementUpgrade(const CPlayer* player, const CTechManager* techs, size_t count,
                                                  FindNext findAt)
{
    if (player == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        CImprovementType* candidate = findAt(i);
        if (candidate == nullptr) {
            continue;
        }
        if (!candidate->AreTechRequirementsMet(player, techs)) {
            candidate->Release();
            continue;
        }
        // Once the technologies fit, the limits settle the answer and no later candidate is tried.
        // With A lacking its technology, B at its limit and C free, the result is null, not C.
        if (IsImprovementTypeUnderLimits(*candidate, *player)) {
            return candidate;
        }
        candidate->Release();
        return nullptr;
    }
    return nullptr;
}
} // namespace

// A negative factor counts as 0. The percentage applies in campaigns only: labor 200 with factor
// 0.5 gives 100, and at 150 percent the cost is 150.
float CImprovementType::GetLaborCost(float costFactor) const
{
    float cost = m_LaborToBuild * (costFactor < 0.0f ? 0.0f : costFactor);
    const IGameContext& context = GetGameContext();
    if (context.IsCampaign()) {
        cost = cost * float(context.GetProductionCostPercent()) / 100.0f;
    }
    return cost;
}

float CImprovementType::GetLaborCostInCity(const CCity* city) const
{
    return GetLaborCost(city != nullptr ? city->GetImprovementCostMultiplier() : 1.0f);
}

int32_t CImprovementType::GetTurnsToBuild(float laborCost, float production)
{
    // Written as a negated comparison so that a NaN production also gives -1. This return comes
    // before the minimum is applied, so -1 always means that the building makes no progress.
    if (!(production >= IMPROVEMENT_MIN_PRODUCTION)) {
        return -1;
    }
    // A cost from hostile data may need more turns than an int32 holds; a
    // negative one needs none.
    const float exact = std::max(0.0f, std::ceil(laborCost / production));
    // float(INT32_MAX) rounds up to 2147483648, so any smaller float fits an int32 and the cast is
    // defined; from there on the count is capped.
    int32_t turns = exact >= float(INT32_MAX) ? INT32_MAX : int32_t(exact);
    // Until global definitions exist, the default rule values supply the minimum.
    static const SOrvaneRuleValues RULE_DEFAULTS;
    const COrvaneDefs* defs = GetGlobalDefs();
    const SOrvaneRuleValues& rules = defs != nullptr ? static_cast<const SOrvaneRuleValues&>(*defs) : RULE_DEFAULTS;
    // Applies to free buildings too. Cost 100 at production 30 needs 4 turns, 3.33 rounded up;
    // with a minimum of 5 the answer would be 5.
    if (turns < rules.MinTurnsToConstructOrTrain) {
        turns = rules.MinTurnsToConstructOrTrain;
    }
    return turns;
}

int32_t CImprovementType::GetTurnsToBuildInCity(const CCity* city) const
{
    if (city == nullptr) {
        return -1;
    }
    const float production = float(city->GetFloatValue("Production", 0.0));
    return GetTurnsToBuild(GetLaborCostInCity(city), production);
}

// Every prerequisite that is tested must hold, so a type without any passes for any player.
bool CImprovementType::AreTechRequirementsMet(const CPlayer* player, const CTechManager* techs) const
{
    if (player == nullptr) {
        return false;
    }
    // From here techs is whatever GetTechManagerOf settles on. If that is null, every technology
    // prerequisite fails, while the other kinds are still tested.
    techs = CPlayer::GetTechManagerOf(player, techs);
    for (const CPrereqType* prereq : m_Prereqs) {
        switch (prereq->GetKind()) {
        case CPrereqType::KIND_TECH:
            if (techs == nullptr || techs->HasTech(prereq->GetAttribute().c_str()) == 0) {
                return false;
            }
            break;
        // A required building does not count against the type here; ArePrerequisitesSatisfied does
        // test it.
        case CPrereqType::KIND_BUILDING_REQUIREMENT:
            break;
        default:
            if (prereq->IsSatisfied(player, 1) == 0) {
                return false;
            }
            break;
        }
    }
    return true;
}

// Stops at the first prerequisite that fails and hands it out with a reference the caller must
// release. On success, or without a player, failed is left as it was, so callers should set it to
// null beforehand.
bool CImprovementType::ArePrerequisitesSatisfied(const CPlayer* player, CPrereqType** failed) const
{
    if (player == nullptr) {
        return false;
    }
    for (CPrereqType* prereq : m_Prereqs) {
        if (prereq->IsSatisfied(player, 1) == 0) {
            if (failed != nullptr) {
                prereq->AddRef();
                *failed = prereq;
            }
            return false;
        }
    }
    return true;
}

// Differs from AreTechRequirementsMet in that technologies go through the prerequisite's own
// IsSatisfied, not through a given technology manager.
bool CImprovementType::ArePrerequisitesSatisfiedExceptBuildings(const CPlayer* player) const
{
    if (player == nullptr) {
        return false;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq->GetKind() != CPrereqType::KIND_BUILDING_REQUIREMENT && prereq->IsSatisfied(player, 1) == 0) {
            return false;
        }
    }
    return true;
}

int32_t CImprovementType::ArePrerequisitesSatisfiedForCity(const CCity* city) const
{
    if (city == nullptr) {
        return 0;
    }
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq->IsSatisfiedForCity(city, 1) == 0) {
            return 0;
        }
    }
    return 1;
}

// The result is borrowed from this type and must not be released, unlike that of
// GetFirstAllegiancePrereq.
CPrereqType* CImprovementType::GetFirstTechPrereq() const
{
    for (CPrereqType* prereq : m_Prereqs) {
        if (prereq->GetKind() == CPrereqType::KIND_TECH) {
            return prereq;
        }
    }
    return nullptr;
}

// The result carries a reference the caller must release.
CPrereqType* CImprovementType::GetFirstAllegiancePrereq() const
{
    for (CPrereqType* prereq : m_Prereqs) {
        if (prereq->GetKind() == CPrereqType::KIND_ALLEGIANCE) {
            prereq->AddRef();
            return prereq;
        }
    }
    return nullptr;
}

// One match is enough: either a race prerequisite naming the faction's race or an ability bonus
// option the faction has. A type with neither kind gives 0 for every faction, so 0 does not mean
// that the faction is barred.
int32_t CImprovementType::IsRestrictedToFaction(const CFactionConfig& faction) const
{
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq->IsRace() && platform::EqualsNoCase(prereq->GetAttribute(), faction.GetRaceInternalName())) {
            return 1;
        }
        if (!prereq->IsAbilityBonusOption()) {
            continue;
        }
        if (faction.HasAbilityBonusOption(prereq->GetAttribute().c_str())) {
            return 1;
        }
    }
    return 0;
}

COrvaneGameModifier* CImprovementType::GetGameModifierByIndex(int32_t index) const
{
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || size_t(index) >= m_GameModifiers.size()) {
        return nullptr;
    }
    COrvaneGameModifier* modifier = m_GameModifiers[size_t(index)];
    modifier->AddRef();
    return modifier;
}

bool CImprovementType::GetModifiersOfType(const char* modType, std::vector<COrvaneGameModifier*>& out) const
{
    return CollectModifiersOfModType(modType, out, m_GameModifiers);
}

int32_t CImprovementType::AccumulateModifierValues(const char* modType, const char* attribute, float& added,
                                                   float& multiplied, float& percent, const char* strVal) const
{
    // The results start neutral (add 0, multiply by 1, 0 percent), so the caller can apply them
    // even when nothing matches.
    added = 0.0f;
    multiplied = 1.0f;
    percent = 0.0f;
    std::vector<COrvaneGameModifier*> matching;
    if (!GetModifiersOfType(modType, matching)) {
        return 0;
    }
    // The leading :: picks the free function; without it the name would resolve to this method.
    const bool changed =
        ::AccumulateModifierValues(matching, modType, attribute, added, multiplied, percent, strVal);
    // GetModifiersOfType hands out references, which are given back once the sums are done.
    for (COrvaneGameModifier* modifier : matching) {
        modifier->Release();
    }
    return changed ? 1 : 0;
}

// Sets no starting values itself, unlike AccumulateModifierValues.
bool CImprovementType::AccumulateModifierValuesWhere(bool (COrvaneGameModifier::*test)() const, float& added,
                                                     float& multiplied, float& percent, const char* strVal) const
{
    return AccumulateModifierValuesIf(m_GameModifiers, test, added, multiplied, percent, strVal);
}

// Appends to out and references each entry for the caller; the result tells whether this call
// added anything, not whether out holds something.
bool CImprovementType::CollectCalculatedModifiers(std::vector<COrvaneGameModifier*>& out) const
{
    bool any = false;
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        if (!modifier->GetCalculators().empty()) {
            modifier->AddRef();
            out.push_back(modifier);
            any = true;
        }
    }
    return any;
}

// Replaces what out held, where the modifier collectors append.
int32_t CImprovementType::CopyUnlocksShopItems(std::vector<std::string>& out) const
{
    out = m_UnlocksShopItem;
    return int32_t(out.size());
}

void CImprovementType::CopyBattleStats(std::map<std::string, float>& out) const
{
    if (&out != &m_BattleStats) {
        out = m_BattleStats;
    }
}

float CImprovementType::GetAIHintValue(const char* personality, bool atWar, bool earlyBuildUp) const
{
    return m_AIDataList.GetHintValue(personality, atWar, earlyBuildUp);
}

CImprovementType* CImprovementType::GetAvailableUpgrade(const CPlayer* player, const CTechManager* techs) const
{
    return FindAvailableImprovementUpgrade(player, techs, m_UpgradesToImprovement.size(), [this](size_t i) {
        return FindImprovementTypeByName(m_UpgradesToImprovement[i].c_str());
    });
}

// The sources are kept as name hashes rather than names. Technologies and limits are tested on the
// source type found, not on this one.
CImprovementType* CImprovementType::GetAvailableUpgradeSource(const CPlayer* player,
                                                               const CTechManager* techs) const
{
    return FindAvailableImprovementUpgrade(player, techs, m_UpgradedFromTypes.size(), [this](size_t i) {
        return FindImprovementTypeByNameHash(int32_t(m_UpgradedFromTypes[i]));
    });
}

// Attach takes over the reference the lookup returned, so the art definition is released on
// return. The sub pack comes back with a reference for the caller, which the getters below attach
// in the same way.
CImprovementTypeArtSubPack* CImprovementType::GetArtSubPack(const char* style) const
{
    SmartPtr<CImprovementTypeArtDef> art;
    art.Attach(FindImprovementTypeArtDef(m_ArtDef.c_str()));
    return art ? art->GetSubPackForStyle(style) : nullptr;
}

// The text is copied before pack releases its reference; an unknown art definition or no fitting
// sub pack gives an empty text.
std::string CImprovementType::GetTileDesignName(const char* style) const
{
    SmartPtr<CImprovementTypeArtSubPack> pack;
    pack.Attach(GetArtSubPack(style));
    return pack ? pack->GetTileDesign() : std::string();
}

std::string CImprovementType::GetDrawnIcon(const char* style) const
{
    SmartPtr<CImprovementTypeArtSubPack> pack;
    pack.Attach(GetArtSubPack(style));
    return pack ? pack->GetDrawnIcon() : std::string();
}

std::string CImprovementType::GetThumbnail(const char* style) const
{
    SmartPtr<CImprovementTypeArtSubPack> pack;
    pack.Attach(GetArtSubPack(style));
    return pack ? pack->GetThumbnail() : std::string();
}

std::vector<STileDesignPair> CImprovementType::GetTileStages(const char* style) const
{
    SmartPtr<CImprovementTypeArtSubPack> pack;
    pack.Attach(GetArtSubPack(style));
    return pack ? pack->GetTileStages() : std::vector<STileDesignPair>();
}
