/*
 * Keeps a knowledge score per category and turns a traded deal of points into progress on one
 * technology. Scores are reached by category position, and a position outside the list reads as 0.
 * A deal gathers candidates, draws one and adds the points; if that finishes the technology, it is
 * learned and ContinueAfterFinish decides what follows.
 */
#include "game/Player/TechManager.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "game/Defs/TechCategory.h"
#include "game/Defs/TechData.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "platform/os/CrtRandom.h"

#include <string>
#include <vector>

float CTechManager::GetKnowledge(int32_t categoryIndex) const
{
    return categoryIndex >= 0 && size_t(categoryIndex) < m_Knowledge.size() ? m_Knowledge[size_t(categoryIndex)]
                                                                            : 0.0f;
}

float CTechManager::GetKnowledgeForCategory(const CTechCategory* category) const
{
    if (category == nullptr) {
        return 0.0f;
    }
    return GetKnowledge(FindTechCategoryIndex(category->GetInternalName()));
}

void CTechManager::AddKnowledge(const CTechCategory* category, float amount)
{
    if (category == nullptr) {
        return;
    }
    const int32_t index = FindTechCategoryIndex(category->GetInternalName());
    if (index < 0 || size_t(index) >= m_Knowledge.size()) {
        return;
    }
    float& knowledge = m_Knowledge[size_t(index)];
    knowledge += amount;
    // A negative amount lowers the score no further than 0: 5 with -8 added gives -3, stored as 0.
    if (knowledge < 0.0f) {
        knowledge = 0.0f;
    }
}

void CTechManager::ApplyTradedTechKnowledge(const CTechCategory* category, int32_t points)
{
    if (category == nullptr || points <= 0) {
        return;
    }
    std::vector<CTechData*> candidates;   // a reference each
    SGatherQuery query;
    query.category = category->GetInternalName();
    query.out = &candidates;
    query.skipUnlocked = 1;
    query.prereqMode = 3;
    if (GatherTechs(query) == 0) {
        EchoDebugMessage("CTechManager::ApplyTradedTechKnowledge for player %ld and category %s couldn't find a tech "
                         "to apply knowledge to", long(m_PlayerIndex), category->GetInternalName());
        // The first search matched nothing, so candidates is still empty and the wider search can
        // fill the same list.
        query.crossCategory = 1;
        if (GatherTechs(query) == 0) {
            EchoDebugMessage("CTechManager::ApplyTradedTechKnowledge for player %ld and category %s couldn't find a "
                             "backup tech, knowledge lost", long(m_PlayerIndex), category->GetInternalName());
            return;
        }
    }
    // The game's seeded generator: every machine picks the same technology.
    const size_t pick = size_t(platform::CrtRand()) % candidates.size();
    // The name is copied because the next line gives up the references held on the candidates.
    const std::string name = candidates[pick]->GetInternalName();
    ReleaseAllAndClear(candidates);
    // Short of the cost, the points simply stay in the progress map; what follows runs on a
    // finish.
    if (AddResearchPoints(name.c_str(), float(points)) == 0) {
        return;
    }
    int fromQueue = 0;
    // Only a finish at the head of the queue moves the queue on. For a technology elsewhere
    // fromQueue stays 0, so a computer player's running research is not requested again.
    if (name == GetCurrentResearchName()) {
        AdvanceResearchQueue(0);
        fromQueue = 1;
    } else if (m_Player != nullptr) {
        m_Player->OnTechnologyUnlocked(name.c_str(), 0);
    } else {
        UnlockTech(name.c_str());
    }
    ContinueAfterFinish(fromQueue);
    if (IsLocalOwner()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
}
