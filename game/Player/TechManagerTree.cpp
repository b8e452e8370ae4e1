/*
 * Answers queries about the technology tree: category data by index, technologies by tier, and the
 * cost of reaching a technology or finishing a queue. The lookups by category index go through two
 * range-checked helpers, so a bad index yields null, zero or a default color. Costs are found in
 * two ways. WalkCostWithPrereqs adds up prerequisite chains recursively at one fixed unlock count,
 * while GetQueueRemainingCost and UpdateTechCostsToReach price an ordered list and raise the count
 * after each entry. UpdateTechCostsToReach is const for the manager but stores its results in the
 * technology definitions.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"

#include <algorithm>
#include <string_view>

namespace
{
// Returns the list's own pointer without adding a reference, or null when index is out of range.
// The sign is tested before the cast, which would turn -1 into a huge number.
template <class T>
T* CategoryAt(const std::vector<T*>& categories, int32_t index)
{
    return index >= 0 && size_t(index) < categories.size() ? categories[size_t(index)] : nullptr;
}

// A missing counter reads as 0: with two counters, index 2 gives 0.
int32_t CounterAt(const std::vector<int32_t>& counters, int32_t index)
{
    return index >= 0 && size_t(index) < counters.size() ? counters[size_t(index)] : 0;
}
} // namespace

CTechCategory* CTechManager::GetTechCategory(int32_t index) const
{
    CTechCategory* category = CategoryAt(m_Categories, index);
    if (category != nullptr) {
        // The caller gets a reference of its own and has to release it. The other category getters
        // use the pointer only during the call and add none.
        category->AddRef();
    }
    return category;
}

const char* CTechManager::GetTechCategoryName(int32_t index) const
{
    const CTechCategory* category = CategoryAt(m_Categories, index);
    return category != nullptr ? category->GetInternalName() : nullptr;
}

const char* CTechManager::GetTechCategoryDisplayName(int32_t index) const
{
    const CTechCategory* category = CategoryAt(m_Categories, index);
    return category != nullptr ? category->GetDisplayName().c_str() : nullptr;
}

const char* CTechManager::GetTechCategoryThumbnail(int32_t index) const
{
    const CTechCategory* category = CategoryAt(m_Categories, index);
    return category != nullptr ? category->GetThumbnailImage().c_str() : nullptr;
}

uint32_t CTechManager::GetTechCategoryColor(int32_t index) const
{
    const CTechCategory* category = CategoryAt(m_Categories, index);
    return category != nullptr ? category->GetColor() : DEFAULT_CATEGORY_COLOR;
}

uint32_t CTechManager::GetTechCategoryHotColor(int32_t index) const
{
    const CTechCategory* category = CategoryAt(m_Categories, index);
    return category != nullptr ? category->GetHotColor() : DEFAULT_CATEGORY_COLOR;
}

// Only index is checked here; level is passed to the category as given.
const char* CTechManager::GetTechCategoryResearchLevelImage(int32_t index, int32_t level) const
{
    const CTechCategory* category = CategoryAt(m_Categories, index);
    return category != nullptr ? category->GetResearchLevelImage(level) : nullptr;
}

int32_t CTechManager::GetUnlockedCountInCategory(int32_t index) const
{
    return CounterAt(m_UnlockedPerCategory, index);
}

int32_t CTechManager::GetTechCountInCategory(int32_t index) const
{
    return CounterAt(m_TechsPerCategory, index);
}

// Appends to out without clearing it. The result counts only the technologies added by this call,
// and each of them carries a reference the caller has to release.
int32_t CTechManager::CollectTechsNotUnlocked(std::vector<CTechData*>& out) const
{
    int32_t added = 0;
    for (CTechData* tech : m_Techs) {
        if (IsTechUnlocked(tech->GetInternalName()) == 0) {
            tech->AddRef();
            out.push_back(tech);
            ++added;
        }
    }
    return added;
}

// Runs one depth walk per technology, starting at depth 1 with that technology's own category, and
// gathers all results in the same map.
void CTechManager::ComputeTechTiers(DepthMap& tiers) const
{
    for (const CTechData* tech : m_Techs) {
        const int32_t category = GetTechCategoryIndex(tech->GetInternalName());
        ComputeTechDepth(tiers, tech, 0, 1, category);
    }
}

void CTechManager::GetTechsByCategoryAndTier(std::vector<TierMap>& out) const
{
    // Former contents of out are replaced; afterwards it has one map per counted category, even if
    // that map is empty.
    out.assign(COUNTED_CATEGORIES, TierMap());
    DepthMap tiers;
    ComputeTechTiers(tiers);
    for (const auto& entry : tiers) {
        const int32_t index = FindTechIndex(entry.first.c_str());
        if (index < 0) {
            continue;
        }
        const int32_t category = FindTechCategoryIndex(m_Techs[size_t(index)]->GetCategory().c_str());
        // A technology with an unknown category, or one beyond the counted ones, is left out of
        // the result.
        if (category >= 0 && size_t(category) < COUNTED_CATEGORIES) {
            out[size_t(category)].emplace(uint32_t(entry.second), entry.first);
        }
    }
}

// If A needs B and C, both of these need D, and each costs 10, then D gives 10, B and C give 20
// each, and A gives 50, with D in it twice. A memo is valid for one remainingOnly setting and one
// unlock count, so the callers start with an empty one.
float CTechManager::WalkCostWithPrereqs(const CTechData* tech, bool remainingOnly,
                                        std::unordered_map<const CTechData*, float>& memo,
                                        std::unordered_set<const CTechData*>& onChain) const
{
    const auto known = memo.find(tech);
    if (known != memo.end()) {
        return known->second;
    }
    // A failed insert means this technology is still being priced further up the chain. It then
    // adds 0, which ends the recursion.
    if (!onChain.insert(tech).second) {
        EchoDebugMessage("WARNING: CTechManager: prerequisite cycle through technology %s, not followed",
                         tech->GetInternalName());
        return 0.0f;
    }
    const uint32_t count = uint32_t(m_UnlockedCount);
    float total = remainingOnly ? GetRemainingCost(tech, count) : float(tech->GetResearchCost(count));
    std::vector<CTechData*> prereqs;
    GetTreePrereqs(tech, 0, prereqs);
    // A prerequisite shared by two chains is priced once and counted per
    // chain, as the sum over the chains asks.
    for (const CTechData* prereq : prereqs) {
        total += WalkCostWithPrereqs(prereq, remainingOnly, memo, onChain);
    }
    onChain.erase(tech);
    memo[tech] = total;
    return total;
}

// Prices the full research cost; GetRemainingCostWithPrereqs does the same walk with the remaining
// cost. An unknown name gives UNKNOWN_TECH_COST.
float CTechManager::GetTotalCostWithPrereqs(const char* name) const
{
    const int32_t index = FindTechIndex(name);
    if (index < 0) {
        return UNKNOWN_TECH_COST;
    }
    std::unordered_map<const CTechData*, float> memo;
    std::unordered_set<const CTechData*> onChain;
    return WalkCostWithPrereqs(m_Techs[size_t(index)], false, memo, onChain);
}

float CTechManager::GetRemainingCostWithPrereqs(const char* name) const
{
    const int32_t index = FindTechIndex(name);
    if (index < 0) {
        return UNKNOWN_TECH_COST;
    }
    std::unordered_map<const CTechData*, float> memo;
    std::unordered_set<const CTechData*> onChain;
    return WalkCostWithPrereqs(m_Techs[size_t(index)], true, memo, onChain);
}

float CTechManager::GetQueueRemainingCost(const std::deque<std::string>& queue) const
{
    uint32_t count = uint32_t(m_UnlockedCount);
    float sum = 0.0f;
    for (const std::string& name : queue) {
        SmartPtr<CTechData> tech;
        // Attach takes over the lookup's reference without adding another, and tech releases it at
        // the end of each pass.
        tech.Attach(FindTechData(name.c_str()));
        // An unknown name adds no cost and does not raise the count for the entries behind it.
        if (!tech) {
            continue;
        }
        // With a quarter of a cost of 200 researched, left is 0.75 and 150 is added.
        const float left = 1.0f - GetResearchFraction(tech.Get(), count);
        sum += left * float(tech->GetResearchCost(count));
        // The next entry is priced as if this one were already unlocked.
        ++count;
    }
    return sum;
}

void CTechManager::UpdateTechCostsToReach() const
{
    // Each technology's queue is its own missing prerequisites by depth,
    // then name; a technology's depth does not depend on the target, so
    // the depths and the prerequisite lists are found once for the whole
    // tree and every queue is gathered from them.
    const size_t count = m_Techs.size();
    std::unordered_map<const CTechData*, int32_t> depthOf;
    std::unordered_set<const CTechData*> onChain;
    DepthMap unused;
    std::vector<std::vector<int32_t>> missing(count);
    std::vector<CTechData*> prereqs;
    for (size_t i = 0; i < count; ++i) {
        WalkDepth(unused, m_Techs[i], 1, 0, 0, depthOf, onChain);
        GetTreePrereqs(m_Techs[i], 1, prereqs);
        for (const CTechData* prereq : prereqs) {
            // Kept as indexes into m_Techs, so that the walk below can mark visited technologies
            // in a flat array.
            missing[i].push_back(FindTechIndexByHash(prereq->GetNameHash()));
        }
    }
    std::vector<char> reached(count, 0);
    std::vector<int32_t> pending;
    std::vector<int32_t> queue;
    for (size_t target = 0; target < count; ++target) {
        std::fill(reached.begin(), reached.end(), 0);
        queue.clear();
        // The target itself is the first entry, so its own remaining cost is part of the sum.
        pending.assign(1, int32_t(target));
        reached[target] = 1;
        while (!pending.empty()) {
            const int32_t index = pending.back();
            pending.pop_back();
            queue.push_back(index);
            for (int32_t prereq : missing[size_t(index)]) {
                if (reached[size_t(prereq)] == 0) {
                    // Marked when pushed, not when popped, so a prerequisite reached over two
                    // chains enters the queue once and a cycle cannot loop forever.
                    reached[size_t(prereq)] = 1;
                    pending.push_back(prereq);
                }
            }
        }
        // The order matters for the sum, because each entry is priced at an unlock count one
        // higher than the entry before it.
        std::sort(queue.begin(), queue.end(), [this, &depthOf](int32_t a, int32_t b) {
            const int32_t depthA = depthOf[m_Techs[size_t(a)]];
            const int32_t depthB = depthOf[m_Techs[size_t(b)]];
            if (depthA != depthB) {
                return depthA < depthB;
            }
            // Views compare the characters of the names; comparing the plain pointers would order
            // by address.
            return std::string_view(m_Techs[size_t(a)]->GetInternalName()) <
                   std::string_view(m_Techs[size_t(b)]->GetInternalName());
        });
        uint32_t unlocks = uint32_t(m_UnlockedCount);
        float sum = 0.0f;
        for (int32_t index : queue) {
            const CTechData* tech = m_Techs[size_t(index)];
            const float left = 1.0f - GetResearchFraction(tech, unlocks);
            sum += left * float(tech->GetResearchCost(unlocks));
            ++unlocks;
        }
        // A shared prerequisite is in this sum once: for A, B, C and D at a constant cost of 10
        // each, none unlocked or begun, A gets 40, where WalkCostWithPrereqs gives 50.
        m_Techs[target]->SetCostToReach(sum);
    }
}
