/*
 * Answers questions about a hut from its type, its linked quest and its guardian armies. Two
 * answers are kept in members with different marks for "not taken yet": -1 for the quest rating,
 * so a rating of 0 is kept as well, and 0 for the threat value, so a hut without rated guardians
 * is counted again on the next call.
 */
#include "game/Objects/GoodieHut.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Objects/Unit.h"
#include "game/Quests/QuestData.h"

// What other parts read of a hut's type.

int32_t CGoodieHut::GetEncounterKind() const
{
    SmartPtr<CGoodieHutType> type;
    // Attach takes over the reference that GetGoodieHutType adds for its caller, so it is given
    // back on each return path.
    type.Attach(GetGoodieHutType());
    if (!type || type->GetGuardianEncounterCount() + type->GetSpawnOnClearEncounterCount() == 0) {
        return 0;
    }
    return type->GetGuardKind() == CGoodieHutType::GUARD_NPC_CHAMPION ? 2 : 1;
}

int32_t CGoodieHut::GetTypeNumber() const
{
    SmartPtr<CGoodieHutType> type;
    type.Attach(GetGoodieHutType());
    return type ? type->GetSequenceNumber() : -1;
}

void CGoodieHut::SetQuest(CQuestData* quest)
{
    if (quest == m_Quest) {
        return;
    }
    // The new quest gets its reference before the old one loses its own. The -1 below makes
    // GetQuestRating ask the new quest; setting the same quest again returns early and keeps the
    // rating.
    if (quest != nullptr) {
        quest->AddRef();
    }
    if (m_Quest != nullptr) {
        m_Quest->Release();
    }
    m_Quest = quest;
    m_QuestLevelCache = -1;
}

int32_t CGoodieHut::GetQuestRating()
{
    if (m_QuestAttached == 0 || m_Quest == nullptr) {
        return 0;
    }
    if (m_QuestLevelCache == -1) {
        m_QuestLevelCache = int32_t(m_Quest->GetCurrentObjectiveThreat());
    }
    return m_QuestLevelCache;
}

const char* CGoodieHut::GetMedallionImage() const
{
    return m_Type != nullptr ? m_Type->GetMedallionImage() : "";
}

const char* CGoodieHut::GetMedallionImage2() const
{
    return m_Type != nullptr ? m_Type->GetMedallionBorderImage() : "";
}

int32_t CGoodieHut::GetThreatValue() const
{
    // Kept once known: the card asks on every hover, and the armies' ratings
    // change as they roam and fight.
    if (m_ThreatValueCache > 0) {
        return m_ThreatValueCache;
    }
    int64_t total = 0;
    int64_t counted = 0;
    const auto add = [&](const CUnit* unit) {
        const uint32_t rating = unit != nullptr ? unit->GetPowerRatingUpdated(0) : 0;
        // Zero ratings stay out of the count as well as the sum: 300, 0 and 500 average 400, not
        // 266.
        if (rating != 0) {
            total += rating;
            ++counted;
        }
    };
    for (const CMobileGameObject* guardian : m_Guardians) {
        const auto* leader = dynamic_cast<const CUnit*>(guardian);
        // The cast of an empty slot's null gives null, so this one test skips empty slots too. A
        // destroyed leader takes its members out of the average with it.
        if (leader == nullptr || leader->IsDestroyed()) {
            continue;
        }
        add(leader);
        for (uint32_t i = 0; i < leader->GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(leader->GetArmyMember(i));
            add(member.Get());
        }
    }
    m_ThreatValueCache = counted != 0 ? int32_t(total / counted) : 0;
    return m_ThreatValueCache;
}

bool CGoodieHut::IsGuardedOrTriggersQuest() const
{
    if (m_Type == nullptr) {
        return false;
    }
    const bool guarded = m_Type->GetGuardKind() != CGoodieHutType::GUARD_NONE && m_GuardiansGone == 0;
    return guarded || m_Type->TriggersRandomQuest() != 0;
}
