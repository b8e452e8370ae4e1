/*
 * Releases the opponent's references to its unit types, game phase and military policy, and
 * range-checks the indexes used on its role counts and talk topics.
 */
#include "game/AI/AIOpponent.h"

#include "game/AI/AIDifficultyLevel.h"
#include "game/AI/AIGamePhase.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "game/Defs/UnitType.h"

#include <algorithm>

CAIOpponent::CAIOpponent() = default;

CAIOpponent::~CAIOpponent()
{
    ReleaseTurnState();
    for (CUnitType* type : m_RecordUnitTypes) {
        type->Release();
    }
    m_RecordUnitTypes.clear();
}

// Each pointer is nulled after its release, so a repeated call drops no reference twice.
void CAIOpponent::ReleaseTurnState()
{
    if (m_GamePhase != nullptr) {
        m_GamePhase->Release();
        m_GamePhase = nullptr;
    }
    if (m_MilitaryPolicy != nullptr) {
        m_MilitaryPolicy->Release();
        m_MilitaryPolicy = nullptr;
    }
}

void CAIOpponent::SetUnitRoleCount(int32_t role, int32_t count)
{
    if (role > ROLE_NONE && role < ROLE_COUNT) {
        m_RoleCounts[size_t(role)].store(count);
    }
}

void CAIOpponent::SetTalkTopic(int32_t topic, const char* subject)
{
    if (topic <= 0 || topic >= TALK_TOPIC_COUNT) {
        return;
    }
    m_TalkTopics[size_t(topic)] = 1;
    m_TalkSubjects[size_t(topic)] = subject != nullptr ? subject : "";
}

int32_t CAIOpponent::IsTalkTopicSet(int32_t topic) const
{
    return topic > 0 && topic < TALK_TOPIC_COUNT ? m_TalkTopics[size_t(topic)] : 0;
}

const char* CAIOpponent::GetTalkTopicSubject(int32_t topic) const
{
    // The pointer leads into the stored string, so a later SetTalkTopic on this topic can
    // invalidate it.
    return topic > 0 && topic < TALK_TOPIC_COUNT ? m_TalkSubjects[size_t(topic)].c_str() : "";
}

void CAIOpponent::SetCurrentTalkTopic(int32_t topic)
{
    // An out-of-range topic clears the current one rather than leaving it: 19 is kept, 20 becomes
    // 0.
    m_CurrentTalkTopic = topic > 0 && topic < TALK_TOPIC_COUNT ? topic : 0;
}

void CAIOpponent::AddRecordUnitType(CUnitType* type)
{
    // A duplicate entry would be harmless only with its own reference, as the destructor releases
    // once per entry.
    if (type == nullptr || std::find(m_RecordUnitTypes.begin(), m_RecordUnitTypes.end(), type) != m_RecordUnitTypes.end()) {
        return;
    }
    type->AddRef();
    m_RecordUnitTypes.push_back(type);
}
