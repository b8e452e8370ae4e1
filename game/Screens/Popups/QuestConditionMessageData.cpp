/*
 * Carries a title, a picture name, an optional objective and two tile positions from the raiser of
 * a popup to its window. The constructor's AddRef and the destructor's Release form a pair around
 * the borrowed pointer GetObjective returns.
 */
#include "game/Screens/Popups/QuestConditionMessageData.h"

#include "game/Quests/ObjectiveDef.h"

CQuestConditionMessageData::CQuestConditionMessageData(const char* title, CObjectiveDef* objective,
                                                       const char* image)
    : m_Title(title != nullptr ? title : ""), m_Image(image != nullptr ? image : ""), m_Objective(objective)
{
    if (m_Objective != nullptr) {
        m_Objective->AddRef();
    }
}

CQuestConditionMessageData::~CQuestConditionMessageData()
{
    if (m_Objective != nullptr) {
        m_Objective->Release();
    }
}

// Values are stored unchecked. After SetTiles(12, 7, -1, -1) HasFirstTile is true, while a reader
// of the second tile must test for -1 itself.
void CQuestConditionMessageData::SetTiles(int32_t firstX, int32_t firstY, int32_t secondX, int32_t secondY)
{
    m_FirstX = firstX;
    m_FirstY = firstY;
    m_SecondX = secondX;
    m_SecondY = secondY;
}

void CQuestConditionMessageData::GetFirstTile(int32_t& x, int32_t& y) const
{
    x = m_FirstX;
    y = m_FirstY;
}

void CQuestConditionMessageData::GetSecondTile(int32_t& x, int32_t& y) const
{
    x = m_SecondX;
    y = m_SecondY;
}
