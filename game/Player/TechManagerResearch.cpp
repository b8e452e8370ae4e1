/*
 * Runs the research step, plans the queue and answers how far research has come. DoResearch passes
 * points to AddResearchPoints, which adds them up per technology in m_ResearchProgress; a finish
 * leaves its excess in m_ResearchOverflow, moves the queue on and lets ContinueAfterFinish choose
 * the next step. SetResearchTarget builds the queue from a depth walk over unlearned
 * prerequisites. The progress map is used under m_ProgressLock, while the queue and the overflow
 * have no lock and rely on one thread at a time.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"

#include <algorithm>
#include <cmath>

bool CTechManager::IsLocalOwner() const
{
    return m_Player != nullptr && m_Player->GetPlayerIndex() >= 0 &&
           GetGameObjectPlayerQueries().IsLocalPlayer(m_Player->GetPlayerIndex());
}

void CTechManager::ContinueAfterFinish(int fromQueue)
{
    if (m_Player == nullptr) {
        return;
    }
    // The order of the branches matters: a local player gets the popup even when the queue is
    // empty, so no research is chosen on that player's behalf here.
    if (IsLocalOwner()) {
        // The local player sees the popup first; its closing spends the
        // overflow on the next research.
        SmartPtr<CTechData> learned;
        learned.Attach(FindTechData(m_LastUnlockedTech.c_str()));
        GetGamePresentation().ShowResearchLearnedPopup(m_PlayerIndex, learned.Get());
    } else if (m_ResearchQueue.empty()) {
        m_Player->ChooseNextResearch();
    } else if (fromQueue != 0) {
        // Setting the research again spends the overflow at once, so a
        // computer player may finish several technologies in one step.
        const std::string next = m_ResearchQueue.front();
        // The name passed is a copy, so it stays valid even if the request rebuilds the queue.
        m_Player->RequestSetCurrentTechResearch(next.c_str());
    }
}

int CTechManager::DoResearch(float points)
{
    if (m_Player != nullptr && m_Player->IsAI()) {
        // The factor scales the new points and not the overflow added below: factor 1.5, 20 points
        // and an overflow of 4 give 34.
        points *= m_Player->GetAIIntelligenceFactor();
    }
    int finished = 0;
    if (m_ResearchQueue.empty()) {
        // Nothing to research: the points of this step are lost.
        if (m_Player != nullptr && m_Player->IsAI()) {
            m_Player->ChooseNextResearch();
        }
    } else {
        const float total = m_ResearchOverflow + points;
        // The overflow is now part of total and has to be zeroed before AddResearchPoints, which
        // stores the new excess in the same field. Zeroing it later would wipe that excess;
        // leaving it would count the points twice when the technology does not finish.
        m_ResearchOverflow = 0.0f;
        const std::string current = m_ResearchQueue.front();
        finished = AddResearchPoints(current.c_str(), total);
        if (finished != 0) {
            AdvanceResearchQueue();
            ContinueAfterFinish(1);
        }
    }
    if (IsLocalOwner()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    return finished;
}

int CTechManager::AddResearchPoints(const char* name, float points)
{
    const std::string key = name != nullptr ? name : "";
    // Declared ahead of the lock, the definition is released after the lock is let go on return.
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(key.c_str()));
    std::lock_guard<std::mutex> hold(m_ProgressLock);
    float& gathered = m_ResearchProgress[key];
    gathered += points;
    if (!tech) {
        return 0;
    }
    const float cost = float(tech->GetResearchCost(uint32_t(m_UnlockedCount)));
    // Reaching the cost exactly is a finish. With cost 100 and 90 gathered, adding 25 gives 115,
    // which finishes and leaves 15 as overflow; adding 5 gives 95, which stays in the map for the
    // next step.
    if (gathered < cost) {
        return 0;
    }
    // gathered refers into the map entry, so the excess is worked out before the erase. Dropping
    // the entry lets a repeatable technology start its next round from 0.
    m_ResearchOverflow = gathered - cost;
    m_ResearchProgress.erase(key);
    return 1;
}

float CTechManager::GetResearchPoints(const char* name) const
{
    std::lock_guard<std::mutex> hold(m_ProgressLock);
    // Using find instead of the index operator keeps a question from adding an empty entry.
    const auto found = m_ResearchProgress.find(name != nullptr ? name : "");
    return found != m_ResearchProgress.end() ? found->second : 0.0f;
}

int CTechManager::AddTradedResearchPoints(const char* name, float points)
{
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechByName(name));
    // The test on points is written as a negation so that NaN is refused along with 0 and negative
    // amounts.
    if (!tech || !(points > 0.0f) || (IsTechUnlocked(name) != 0 && IsTechRepeatable(name) == 0)) {
        return 0;
    }
    // A trade advances research but never completes it: finishing is the
    // research step's, which unlocks what it finishes.
    const float ceiling = float(tech->GetResearchCost(uint32_t(m_UnlockedCount))) - 1.0f;
    std::lock_guard<std::mutex> hold(m_ProgressLock);
    // The key is the definition's own spelling, because progress entries are matched by exact
    // name.
    float& gathered = m_ResearchProgress[tech->GetInternalName()];
    // With cost 100 the ceiling is 99: 90 gathered plus 30 traded is held at 99. The outer max
    // keeps a trade from taking points away, so 99.5 already gathered stays 99.5.
    gathered = std::max(gathered, std::min(gathered + points, ceiling));
    return 1;
}

void CTechManager::AdvanceResearchQueue(int32_t notify)
{
    if (m_ResearchQueue.empty()) {
        return;
    }
    // A copy is needed, as the unlock may change the queue and the name is compared with its front
    // afterwards.
    const std::string front = m_ResearchQueue.front();
    if (m_Player != nullptr) {
        m_Player->OnTechnologyUnlocked(front.c_str(), notify);
    }
    // The unlock may have reset the queue (a new target); drop the learned
    // name only while it still heads the queue.
    if (!m_ResearchQueue.empty() && m_ResearchQueue.front() == front) {
        m_ResearchQueue.pop_front();
    }
}

void CTechManager::CompleteCurrentResearch()
{
    if (m_ResearchQueue.empty()) {
        return;
    }
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(m_ResearchQueue.front().c_str()));
    float remaining = tech ? GetRemainingCost(tech.Get(), uint32_t(m_UnlockedCount)) : 0.0f;
    if (m_Player != nullptr && m_Player->IsAI()) {
        // DoResearch multiplies by the factor again.
        const float factor = m_Player->GetAIIntelligenceFactor();
        // With cost 100, 40 gathered and factor 1.5, the missing 60 becomes 40 here and DoResearch
        // scales it back to 60. A factor of 0 is left out to avoid dividing by it.
        if (factor != 0.0f) {
            remaining /= factor;
        }
    }
    if (remaining > 0.0f) {
        // Any overflow is added on top and comes out again as the new one: 40 gathered, 10 over
        // and 60 given make 110 against 100, so 10 is carried on.
        DoResearch(remaining);
    }
}

void CTechManager::SetResearchTarget(const CTechData* tech)
{
    if (tech == nullptr) {
        return;
    }
    const char* name = tech->GetInternalName();
    if (IsTechUnlocked(name) != 0 && IsTechRepeatable(name) == 0) {
        return;
    }
    // Only the order is rebuilt; points gathered for technologies that leave the queue stay in the
    // progress map.
    m_ResearchQueue.clear();
    DepthMap depths;
    // If C needs B and B needs A, the depths are A 1, B 2 and C 3, and the queue is A, B, C. With
    // A already learned it is B, C. The target is deeper than its prerequisites, so it comes last.
    ComputeTechDepth(depths, tech, 1, 0, 0);
    BuildResearchQueue(m_ResearchQueue, depths);
}

std::string CTechManager::GetCurrentResearchName() const
{
    return m_ResearchQueue.empty() ? std::string() : m_ResearchQueue.front();
}

bool CTechManager::IsCurrentResearch(const CTechData* tech) const
{
    return tech != nullptr && !m_ResearchQueue.empty() && m_ResearchQueue.front() == tech->GetInternalName();
}

float CTechManager::GetResearchFraction(const CTechData* tech, uint32_t unlockCount) const
{
    if (tech == nullptr) {
        return 0.0f;
    }
    // Finishing erases the progress entry, so without this test a learned technology would read as
    // 0.
    if (IsTechUnlocked(tech->GetInternalName()) != 0) {
        return 1.0f;
    }
    float gathered = 0.0f;
    {
        std::lock_guard<std::mutex> hold(m_ProgressLock);
        const auto found = m_ResearchProgress.find(tech->GetInternalName());
        // Without an entry the answer is 0 before the cost is looked at.
        if (found == m_ResearchProgress.end()) {
            return 0.0f;
        }
        gathered = found->second;
    }
    const double cost = double(float(tech->GetResearchCost(unlockCount)));
    // A cost of 0 is paid by any progress.
    if (cost <= 0.0) {
        return 1.0f;
    }
    const double fraction = double(gathered) / cost;
    // The cost follows the caller's unlockCount and may be lower than the one the points were
    // gathered against, so 120 points for a cost of 100 are held at 1.
    return fraction >= 1.0 ? 1.0f : float(fraction);
}

float CTechManager::GetRemainingCost(const CTechData* tech, uint32_t unlockCount) const
{
    if (tech == nullptr) {
        return 0.0f;
    }
    // For 30 points gathered of 120 the fraction is 0.25, leaving 0.75 times 120, which is 90.
    const float left = 1.0f - GetResearchFraction(tech, unlockCount);
    return left * float(tech->GetResearchCost(unlockCount));
}

float CTechManager::GetCurrentResearchFraction(std::string name) const
{
    if (name.empty()) {
        if (m_ResearchQueue.empty()) {
            return 0.0f;
        }
        name = m_ResearchQueue.front();
    }
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(name.c_str()));
    return tech ? GetResearchFraction(tech.Get(), uint32_t(m_UnlockedCount)) : 0.0f;
}

int32_t CTechManager::GetTurnsToResearch(float remaining, float rate) const
{
    if (rate == 0.0f) {
        return -1;
    }
    // A remaining cost of 95 with an overflow of 10 leaves 85; at rate 20 that is 4.25, rounded up
    // to 5 turns. An overflow above the remaining cost counts as 0 left.
    const float left = std::max(0.0f, remaining - m_ResearchOverflow);
    const float turns = std::ceil(left / rate);
    // A technology outside the tree costs the largest float: its turns are
    // held at the int's bounds rather than overflowing the conversion.
    if (!(turns < 2147483648.0f)) {
        // The bound is the first float past the int's range, and the negated test brings NaN here
        // as well.
        return INT32_MAX;
    }
    if (turns < -2147483648.0f) {
        return INT32_MIN;
    }
    return int32_t(turns);
}

int32_t CTechManager::GetTurnsForTech(float rate, const CTechData* tech) const
{
    if (tech == nullptr || (rate == 0.0f && m_ResearchOverflow == 0.0f)) {
        return -1;
    }
    return GetTurnsToResearch(GetRemainingCost(tech, uint32_t(m_UnlockedCount)), rate);
}

int32_t CTechManager::GetTurnsForNamedTech(float rate, const char* name) const
{
    std::string techName;
    // Null alone stands for the current research; an empty name is looked up as it is, unlike in
    // GetCurrentResearchFraction.
    if (name == nullptr) {
        if (m_ResearchQueue.empty()) {
            return -1;
        }
        techName = m_ResearchQueue.front();
    } else {
        techName = name;
    }
    SmartPtr<CTechData> tech;
    tech.Attach(FindTechData(techName.c_str()));
    return tech ? GetTurnsForTech(rate, tech.Get()) : -1;
}

int CTechManager::GatherTechs(const SGatherQuery& query) const
{
    const std::string category = query.category != nullptr ? query.category : "";
    int gathered = 0;
    for (CTechData* tech : m_Techs) {
        if (tech->GetCategory() != category) {
            continue;
        }
        if (query.skipUnlocked != 0 && tech->GetInfinite() == 0 && IsTechUnlocked(tech->GetInternalName()) != 0) {
            continue;
        }
        bool keep = true;
        switch (query.prereqMode) {
        case 1:
            // The second argument selects between all prerequisites (0) and at least one (1), so
            // modes 1 and 3 ask the same question and keep opposite answers.
            keep = tech->ArePrereqsMet(this, 0, query.crossCategory) == 0;
            break;
        case 2:
            keep = tech->ArePrereqsMet(this, 1, query.crossCategory) != 0;
            break;
        case 3:
            keep = tech->ArePrereqsMet(this, 0, query.crossCategory) != 0;
            break;
        default:
            break;
        }
        if (!keep) {
            continue;
        }
        // Without an output list the call still tells whether a match exists. Each pointer
        // appended carries a reference the caller has to release.
        if (query.out != nullptr) {
            tech->AddRef();
            query.out->push_back(tech);
        }
        gathered = 1;
    }
    return gathered;
}

int32_t CTechManager::ComputeTechDepth(DepthMap& depths, const CTechData* tech, int32_t missingOnly,
                                       int32_t sameCategoryOnly, int32_t category) const
{
    if (tech == nullptr) {
        return 0;
    }
    // The memo and the chain last for one call, while depths is the caller's: entries from an
    // earlier walk stay and can only be raised.
    std::unordered_map<const CTechData*, int32_t> memo;
    std::unordered_set<const CTechData*> onChain;
    return WalkDepth(depths, tech, missingOnly, sameCategoryOnly, category, memo, onChain);
}

int32_t CTechManager::WalkDepth(DepthMap& depths, const CTechData* tech, int32_t missingOnly,
                                int32_t sameCategoryOnly, int32_t category,
                                std::unordered_map<const CTechData*, int32_t>& memo,
                                std::unordered_set<const CTechData*>& onChain) const
{
    const auto known = memo.find(tech);
    if (known != memo.end()) {
        return known->second;
    }
    // If A needs B and B needs A, the walk from A reaches B, meets A on the chain and gets 0, so B
    // has depth 1 and A depth 2. A shared prerequisite is no cycle: once finished, it is answered
    // from the memo above.
    if (!onChain.insert(tech).second) {
        EchoDebugMessage("WARNING: CTechManager: prerequisite cycle through technology %s, not followed",
                         tech->GetInternalName());
        return 0;
    }
    int32_t deepest = 0;
    std::vector<CTechData*> prereqs;
    GetTreePrereqs(tech, missingOnly, prereqs);
    for (const CTechData* prereq : prereqs) {
        deepest = std::max(deepest, WalkDepth(depths, prereq, missingOnly, sameCategoryOnly, category, memo, onChain));
    }
    onChain.erase(tech);
    // A technology of another category passes on the depth below it without adding to it. Counting
    // category 0 along a chain of categories 0, 1, 0 from the deepest prerequisite up gives 1, 1,
    // 2.
    const bool counts = sameCategoryOnly == 0 || GetTechCategoryIndex(tech->GetInternalName()) == category;
    const int32_t depth = counts ? deepest + 1 : deepest;
    int32_t& recorded = depths.try_emplace(tech->GetInternalName(), depth).first->second;
    recorded = std::max(recorded, depth);
    memo[tech] = depth;
    return depth;
}

void CTechManager::BuildResearchQueue(std::deque<std::string>& queue, const DepthMap& depths)
{
    // The names are pointers to keys of depths, which stays unchanged until they are copied out.
    // Depths A 2, B 1, C 2 give the order B, A, C, appended after whatever the queue already
    // holds.
    std::multimap<int32_t, const std::string*> byDepth;
    for (const auto& entry : depths) {
        // The map is in name order and equal keys keep insertion order.
        byDepth.emplace(entry.second, &entry.first);
    }
    for (const auto& entry : byDepth) {
        queue.push_back(*entry.second);
    }
}
