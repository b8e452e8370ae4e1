#include "game/Objects/GoodieHut.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Quests/QuestData.h"

// What other parts read of a hut's type.

int32_t CGoodieHut::GetEncounterKind() const
{
    SmartPtr<CGoodieHutType> type;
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
