// The unit's ability bonus options: taking, replacing and listing them, and
// drawing level-up perks and injuries.
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Data/DataDefObject.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusCriteria.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitType.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <set>

namespace
{
// Without a constants record the game's default.
constexpr int32_t DEFAULT_UNIT_PERK_OFFER_COUNT = 5;
// The unit panel's section of the stats.
constexpr int32_t ABILITY_OPTION_PANEL_STATS = 1;

// Names are compared without regard to case and null entries are skipped. The helper takes no lock
// itself, so a caller passing m_AbilityOptions has to hold m_Lock during the scan.
bool UnitOptionsHoldName(const std::vector<CDataDefObject*>& options, const char* name)
{
    for (const CDataDefObject* option : options) {
        if (option != nullptr && platform::EqualsNoCase(option->GetInternalName(), name)) {
            return true;
        }
    }
    return false;
}

// The ability bonus an option belongs to; empty for options that are not
// ability bonus options.
const std::string& UnitOptionBonusName(const CDataDefObject* option)
{
    // Returning a reference needs an object that outlives the call, hence the static empty string.
    // In the other case the reference points into the option and is good only while that option
    // lives.
    static const std::string s_None;
    const auto* typed = dynamic_cast<const CAbilityBonusOption*>(option);
    return typed != nullptr ? typed->GetAbilityBonusName() : s_None;
}

// An option whose bonus cannot be found passes any kind.
bool UnitOptionIsOfKind(const CAbilityBonusOption& option, int32_t kind)
{
    // A kind of -1 means no filter, so the bonus lookup is skipped altogether.
    if (kind == -1) {
        return true;
    }
    SmartPtr<CAbilityBonus> bonus;
    bonus.Attach(FindAbilityBonus(option.GetAbilityBonusName().c_str()));
    return !bonus || bonus->HasAbilityBonusType(kind);
}
} // namespace

// Asks the unit type's selected options first, then the unit's own list. The lock is taken only
// for the second part, inside HoldsOwnAbilityBonusOption.
bool CUnit::HasAbilityBonusOption(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    if (m_UnitType != nullptr && m_UnitType->HasSelectedAbilityBonusOption(name)) {
        return true;
    }
    return HoldsOwnAbilityBonusOption(name);
}

bool CUnit::HoldsOwnAbilityBonusOption(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    CRecursiveLockGuard hold(m_Lock);
    return UnitOptionsHoldName(m_AbilityOptions, name);
}

// Returns 1 when the list changed and 0 for a null option or one whose name is already held. The
// list takes its own reference, so the caller keeps and later releases the one it came with. Stats
// and abilities are not refreshed here; AddAbilityBonusOptionByName does that after a successful
// add.
int32_t CUnit::AddAbilityBonusOption(CDataDefObject* option)
{
    if (option == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_Lock);
    // This test stands before AddRef, so a refused option leaves with its reference count
    // unchanged.
    if (UnitOptionsHoldName(m_AbilityOptions, option->GetInternalName())) {
        return 0;
    }
    option->AddRef();
    // One option per ability bonus: a second of the same bonus takes the
    // first one's place, so the list keeps its order and length.
    const std::string& bonusName = UnitOptionBonusName(option);
    // Options without a bonus name skip the replacement. Two empty names would compare equal, and
    // unrelated options would push each other out of the list.
    if (!bonusName.empty()) {
        for (CDataDefObject*& held : m_AbilityOptions) {
            if (held != nullptr && platform::EqualsNoCase(UnitOptionBonusName(held), bonusName)) {
                held->Release();
                held = option;
                return 1;
            }
        }
    }
    m_AbilityOptions.push_back(option);
    return 1;
}

// Looks the option up and refuses one that names no ability bonus. The smart pointer gives up the
// lookup's reference on return, while the list lives on the one AddAbilityBonusOption took.
int32_t CUnit::AddAbilityBonusOptionByName(const char* name)
{
    SmartPtr<CAbilityBonusOption> option;
    option.Attach(name != nullptr ? FindAbilityBonusOption(name) : nullptr);
    if (!option || option->GetAbilityBonusName().empty()) {
        return 0;
    }
    if (AddAbilityBonusOption(option.Get()) == 0) {
        return 0;
    }
    RefreshAbilitiesAfterModifierChange();
    // A champion's option may carry an ability of its whole player.
    if (IsChampion() && option->HasModifier("Player", "AbilityBonus")) {
        if (CPlayer* owner = GetOwnerPlayer()) {
            owner->RebuildAbilities();
        }
    }
    return 1;
}

// Unlike AddAbilityBonusOption this checks neither name nor bonus, so the same option can stand in
// the list several times. Each entry holds a reference of its own.
void CUnit::AppendAbilityBonusOption(CAbilityBonusOption* option)
{
    if (option == nullptr) {
        return;
    }
    {
        // The block ends the lock before the refresh below, which therefore runs without this
        // guard.
        CRecursiveLockGuard hold(m_Lock);
        option->AddRef();
        m_AbilityOptions.push_back(option);
    }
    RefreshAbilitiesAfterModifierChange();
}

// Takes out the first entry of that name from the unit's own list and leaves any further entry
// with the same name. An option that comes from the unit type is not touched and gives 0.
int32_t CUnit::RemoveAbilityBonusOption(const char* name)
{
    if (name == nullptr) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_Lock);
        const auto found = std::find_if(m_AbilityOptions.begin(), m_AbilityOptions.end(),
                                        [name](const CDataDefObject* option) {
                                            return option != nullptr &&
                                                   platform::EqualsNoCase(option->GetInternalName(), name);
                                        });
        if (found == m_AbilityOptions.end()) {
            return 0;
        }
        // The pointer is copied out first because erase invalidates the iterator. Releasing after
        // the erase means the list does not hold a pointer to an object that may just have been
        // destroyed.
        CDataDefObject* option = *found;
        m_AbilityOptions.erase(found);
        option->Release();
    }
    // A dying unit's modifiers end through here: it is neither refreshed
    // (its hit points are on their way to 0) nor shown again. A grant that
    // expires on its owner's turn thread leaves the panel alone: only the
    // game thread speaks to the presentation.
    if (!IsDestroyed()) {
        RefreshAbilitiesAfterModifierChange();
        if (IsGameThread()) {
            GetGamePresentation().RequestObjectPanelRefresh(this, ABILITY_OPTION_PANEL_STATS);
        }
    }
    return 1;
}

// Matches by address, not by name: another object with the same internal name does not count. One
// entry is removed per call.
int32_t CUnit::RemoveAbilityOption(const CDataDefObject* option)
{
    if (option == nullptr) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_Lock);
        const auto found = std::find(m_AbilityOptions.begin(), m_AbilityOptions.end(), option);
        if (found == m_AbilityOptions.end()) {
            return 0;
        }
        CDataDefObject* held = *found;
        m_AbilityOptions.erase(found);
        held->Release();
    }
    RefreshAbilitiesAfterModifierChange();
    return 1;
}

void CUnit::RemoveAbilityOptionsOfKind(int32_t kind)
{
    // The bonuses are looked up outside the unit's lock, on a copy; the
    // list is then filtered under it.
    std::vector<CDataDefObject*> options;
    {
        CRecursiveLockGuard hold(m_Lock);
        // The copied pointers get references of their own, since another thread could drop an
        // option from the list once the lock is gone.
        options = m_AbilityOptions;
        for (CDataDefObject* option : options) {
            if (option != nullptr) {
                option->AddRef();
            }
        }
    }
    std::set<const CDataDefObject*> ofKind;
    for (const CDataDefObject* object : options) {
        const auto* option = dynamic_cast<const CAbilityBonusOption*>(object);
        if (option == nullptr) {
            continue;
        }
        SmartPtr<CAbilityBonus> bonus;
        bonus.Attach(FindAbilityBonus(option->GetAbilityBonusName().c_str()));
        // An option whose bonus cannot be found stays in the list here, whereas UnitOptionIsOfKind
        // lets such an option through its filter.
        if (bonus && bonus->HasAbilityBonusType(kind)) {
            ofKind.insert(object);
        }
    }
    ReleaseAndClearRefVector(options, 1);
    // Without a match the list is unchanged, so the second lock and the stat refresh are spared.
    if (ofKind.empty()) {
        return;
    }
    {
        CRecursiveLockGuard hold(m_Lock);
        std::vector<CDataDefObject*> kept;
        // Rebuilding into a second vector keeps the order of the remaining options. Kept entries
        // carry their list reference over unchanged, and each dropped entry gives up one.
        for (CDataDefObject* option : m_AbilityOptions) {
            if (ofKind.count(option) != 0) {
                option->Release();
            } else {
                kept.push_back(option);
            }
        }
        m_AbilityOptions.swap(kept);
    }
    RefreshStats();
}

// Appends the unit's own options and then those of its type, each with a reference the caller must
// release. The type is asked with -1, so both sources pass through the same filter below.
void CUnit::GetAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, int32_t kind) const
{
    std::vector<CAbilityBonusOption*> options;
    GetOwnAbilityOptions(options);
    if (m_UnitType != nullptr) {
        m_UnitType->GetAbilityBonusOptions(options, -1);
    }
    for (CAbilityBonusOption* option : options) {
        if (UnitOptionIsOfKind(*option, kind)) {
            out.push_back(option);
        } else {
            // A filtered-out option still carries the reference it was collected with, which would
            // leak without this call.
            option->Release();
        }
    }
}

void CUnit::GetDisplayedAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out) const
{
    // Entries the caller already had in the list lie before this index and are neither read nor
    // hidden.
    const size_t first = out.size();
    GetAbilityBonusOptions(out, -1);
    std::vector<std::string> upgraded;
    // All names are gathered before anything is erased, so a hidden option still hides its own
    // predecessor. If B requires A, C requires B, and both A and B ask to be hidden, only C
    // remains.
    for (size_t index = first; index < out.size(); ++index) {
        out[index]->GetRequiredOptionNames(upgraded);
    }
    // An upgrade hides the option it upgrades, when that one asks to be
    // hidden: the first match for each upgrade.
    for (const std::string& name : upgraded) {
        const int32_t hash = HashDefName(name.c_str());
        for (size_t index = first; index < out.size(); ++index) {
            CAbilityBonusOption* option = out[index];
            if (option->GetNameHash() == hash && option->GetHideWhenUpgraded() != 0) {
                out.erase(out.begin() + std::ptrdiff_t(index));
                option->Release();
                break;
            }
        }
    }
}

// Replaces the contents of the list rather than adding to it: references left from an earlier call
// are released first, and a null other unit leaves the list empty.
void CUnit::CollectStealableAbilityOptions(const CUnit* other, std::vector<CAbilityBonusOption*>& out) const
{
    for (CAbilityBonusOption* option : out) {
        if (option != nullptr) {
            option->Release();
        }
    }
    out.clear();
    if (other == nullptr) {
        return;
    }
    other->GetAbilityBonusOptions(out, CAbilityBonus::KIND_UNIT_SPELL_RANK);
    // True means the option is dropped, either because this unit has it or because it lacks one of
    // the required options. An option requiring A and B is dropped for a unit that has only A.
    auto taken = [this](const CAbilityBonusOption* option) {
        if (option == nullptr) {
            return false;
        }
        if (HasAbilityOption(option) != 0) {
            return true;
        }
        // An upgrade is no use to a unit without the spirit it upgrades.
        std::vector<std::string> upgraded;
        option->GetRequiredOptionNames(upgraded);
        for (const std::string& name : upgraded) {
            if (HasAbilityOptionByName(name.c_str()) == 0) {
                return true;
            }
        }
        return false;
    };
    for (auto it = out.begin(); it != out.end();) {
        if (taken(*it)) {
            (*it)->Release();
            it = out.erase(it);
        } else {
            ++it;
        }
    }
}

// Appends perks with references the caller must release. A level of -1 stands for the unit's
// present level. Pool entries move to the result or to the weighted list without a change of
// count, and the weighted ones left over are released at the end.
void CUnit::ChooseLevelUpPerks(std::vector<CAbilityBonusOption*>& out, int32_t count, int32_t level) const
{
    if (level == -1) {
        level = m_Level;
    }
    const size_t first = out.size();
    const CIsAvailableUnitLevelPerk criteria(CAbilityBonus::KIND_UNIT_LEVEL, this, GetOwnerPlayer(), level);
    std::vector<CAbilityBonusOption*> pool;
    CollectAbilityBonusOptions(pool, criteria);
    // The perks of exactly this level come whatever the count.
    std::vector<CAbilityBonusOption*> weighted;
    int32_t total = 0;
    for (CAbilityBonusOption* option : pool) {
        if (option->GetRequiredLevel() == level) {
            out.push_back(option);
        } else {
            weighted.push_back(option);
            // A negative likelihood counts as 0 here and in the draw below, so the total stays
            // equal to the sum of the weights still in the list.
            total += std::max(option->GetLikelihood(), 0);
        }
    }
    // The fixed perks count towards the offer: the draw only fills it up.
    int32_t chosen = int32_t(out.size() - first);
    // The test on total guards the modulo against 0 and ends the loop when only zero weights
    // remain, so an offer can fall short of count. More fixed perks than count are all kept, and
    // nothing is drawn.
    while (chosen < count && total > 0) {
        // With weights 3, 0 and 5 the total is 8. Rolls 0 to 2 take the first perk and 3 to 7 the
        // third: a roll of 3 goes to 0, stays 0, then falls to -5. The zero weight cannot be hit.
        int32_t roll = platform::CrtRand() % total;
        for (auto it = weighted.begin(); it != weighted.end(); ++it) {
            const int32_t weight = std::max((*it)->GetLikelihood(), 0);
            roll -= weight;
            if (roll < 0) {
                // The drawn perk leaves both the total and the list, so it cannot be offered twice
                // from one pool entry.
                total -= weight;
                out.push_back(*it);
                weighted.erase(it);
                ++chosen;
                break;
            }
        }
    }
    ReleaseAndClearRefVector(weighted, 1);
}

// Picks evenly among the available injuries, without looking at their likelihood. The caller
// receives a reference to release, or null when there is none to pick.
CAbilityBonusOption* CUnit::ChooseRandomInjury() const
{
    const CIsAvailableUnitInjury criteria(CAbilityBonus::KIND_UNIT_INJURY, this, GetOwnerPlayer());
    std::vector<CAbilityBonusOption*> injuries;
    CollectAbilityBonusOptions(injuries, criteria);
    if (injuries.empty()) {
        return nullptr;
    }
    const size_t pick = size_t(platform::CrtRand()) % injuries.size();
    CAbilityBonusOption* injury = injuries[pick];
    // The extra reference must come before the vector is released, as that gives up the one the
    // injury was collected with.
    injury->AddRef();
    ReleaseAndClearRefVector(injuries, 1);
    return injury;
}

// The drawn names are kept in m_OfferedPerks, so repeated calls return the same offer until
// ConsumePerkOffer clears it or no level-up is pending. The returned reference is to that member
// and follows its later changes.
const std::vector<std::string>& CUnit::OfferLevelUpPerks()
{
    if (m_PendingLevelUps <= 0) {
        m_OfferedPerks.clear();
        return m_OfferedPerks;
    }
    // Only the deciding machine draws: a client's own draw would be a
    // different offer from the one its choice is checked against.
    const IGameContext& context = GetGameContext();
    if (!m_OfferedPerks.empty() || (context.IsMultiplayer() && !context.IsHost())) {
        return m_OfferedPerks;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t count = defs != nullptr ? defs->UnitLevelUpPerkOfferCount : DEFAULT_UNIT_PERK_OFFER_COUNT;
    std::vector<CAbilityBonusOption*> perks;
    ChooseLevelUpPerks(perks, count, -1);
    for (const CAbilityBonusOption* perk : perks) {
        m_OfferedPerks.emplace_back(perk->GetInternalName());
    }
    ReleaseAndClearRefVector(perks, 1);
    return m_OfferedPerks;
}

bool CUnit::IsPerkOffered(const char* name) const
{
    return name != nullptr &&
           std::any_of(m_OfferedPerks.begin(), m_OfferedPerks.end(),
                       [name](const std::string& offered) { return platform::EqualsNoCase(offered, name); });
}

// Emptying the list is what lets OfferLevelUpPerks draw again. With two level-ups pending, the
// first choice leaves one, and the next call makes a new offer for it.
void CUnit::ConsumePerkOffer()
{
    if (m_PendingLevelUps > 0) {
        --m_PendingLevelUps;
    }
    m_OfferedPerks.clear();
}
