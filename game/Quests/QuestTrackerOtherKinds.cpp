// The tracker kinds about the realm: improvements, resources and battles.
#include "game/Quests/QuestConditionTrackerKinds.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ImprovementType.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestData.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

// ---- 2: improvements built --------------------------------------------------

CQuestConditionTracker_BuildImprovement::CQuestConditionTracker_BuildImprovement()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_BUILD_IMPROVEMENT)
{
}

// Nothing is counted at the start: improvements the player already owns add nothing, because
// m_BuildCount rises only when TestEvent accepts a build event. The result is 1 with a condition
// attached and 0 without one.
int CQuestConditionTracker_BuildImprovement::Initialize(CPlayer* /*player*/, CQuestData* /*quest*/)
{
    return PeekCondition() != nullptr ? 1 : 0;
}

// Counts matching improvements one event at a time and returns true once the total reaches the
// condition's target count. With a target count of 3, the first two matches return false and the
// third returns true. An event that fails a check leaves the count untouched.
bool CQuestConditionTracker_BuildImprovement::TestEvent(CPlayer* player, CQuestData* /*quest*/,
                                                        int32_t /*eventType*/, const CEventData* record)
{
    const auto* built = dynamic_cast<const CEventData_BuildImprovement*>(record);
    const CQuestConditionDef* condition = PeekCondition();
    CImprovement* improvement = built != nullptr ? built->GetImprovement() : nullptr;
    // The cast gives null for a record of another type, so such events end here. The owner must
    // also match, or another player's building would move this player's count.
    if (improvement == nullptr || player == nullptr || condition == nullptr ||
        improvement->GetOwner() != player->GetPlayerIndex()) {
        return false;
    }
    SmartPtr<CImprovementType> type;
    type.Attach(improvement->GetImprovementType(true));
    if (!type || type->GetInternalName() == nullptr ||
        !platform::EqualsNoCase(type->GetInternalName(), condition->GetTarget())) {
        return false;
    }
    // The count goes up before it is compared, so a target count of 1 is met by the first match.
    ++m_BuildCount;
    return m_BuildCount >= condition->GetTargetCount();
}

void CQuestConditionTracker_BuildImprovement::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    GrantConditionRewards(quest, -1, -1, player, nullptr, nullptr);
}

void CQuestConditionTracker_BuildImprovement::LoadKind(CSaveArchive& archive, int32_t /*version*/)
{
    // The running count is the one value this kind adds to the save; the type name and the number
    // wanted are read from the condition on each test.
    m_BuildCount = archive.ReadInt32();
}

void CQuestConditionTracker_BuildImprovement::SaveKind(CSaveArchive& archive) const
{
    archive.WriteInt32(m_BuildCount);
}

// ---- 9: resources -----------------------------------------------------------

CQuestConditionTracker_CheckForResource::CQuestConditionTracker_CheckForResource()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_CHECK_FOR_RESOURCE)
{
}

int CQuestConditionTracker_CheckForResource::Initialize(CPlayer* /*player*/, CQuestData* /*quest*/)
{
    return PeekCondition() != nullptr ? 1 : 0;
}

// Ignores the event's type and record and reads the player's current amount, so whichever event
// arrives can meet the condition. The comparison is inclusive: with a target count of 50, an
// amount of 50 passes and 49.5 does not.
bool CQuestConditionTracker_CheckForResource::TestEvent(CPlayer* player, CQuestData* /*quest*/,
                                                        int32_t /*eventType*/, const CEventData* /*record*/)
{
    const CQuestConditionDef* condition = PeekCondition();
    return player != nullptr && condition != nullptr &&
           player->GetResourceAmount(condition->GetTarget().c_str()) >= float(condition->GetTargetCount());
}

void CQuestConditionTracker_CheckForResource::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    const CQuestConditionDef* condition = PeekCondition();
    if (player != nullptr && condition != nullptr) {
        // The resource is spent, not just checked: a target count of 50 becomes a change of -50.
        // This happens before the rewards are granted.
        player->AdjustResource(condition->GetTarget().c_str(), -float(condition->GetTargetCount()), 0, 0.0f, 1);
    }
    MarkVictory(quest);
    GrantConditionRewards(quest, -1, -1, player, nullptr, nullptr);
}

// ---- 10: battles ------------------------------------------------------------

CQuestConditionTracker_BattleFinished::CQuestConditionTracker_BattleFinished()
    : CQuestConditionTracker(CQuestConditionDef::TYPE_BATTLE_FINISHED)
{
}

int CQuestConditionTracker_BattleFinished::Initialize(CPlayer* player, CQuestData* quest)
{
    if (quest != nullptr && PeekCondition() != nullptr) {
        // The key is the unit name that GetTargetObject searches for and the name that TestEvent
        // expects in the battle record. It stays empty without a quest or condition, and TestEvent
        // then skips its name check.
        m_BattleKey = quest->FormatQuestKey(PeekCondition()->GetTarget().c_str(), player);
    }
    return 1;
}

// Returns the first unit whose name equals the key, or null. HoldUnits gives a reference with each
// unit, so the loop must run to its end and release the units it does not return. The caller takes
// over the reference of the returned one, as TestEvent does with Attach.
CBasicGameObject* CQuestConditionTracker_BattleFinished::GetTargetObject() const
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    CUnit* found = nullptr;
    for (CUnit* unit : world->HoldUnits()) {
        if (found == nullptr && unit != nullptr && unit->GetName() == m_BattleKey) {
            found = unit;   // keeps the hold's reference
        } else if (unit != nullptr) {
            unit->Release();
        }
    }
    return found;
}

bool CQuestConditionTracker_BattleFinished::TestEvent(CPlayer* player, CQuestData* /*quest*/, int32_t /*eventType*/,
                                                      const CEventData* record)
{
    const auto* battle = dynamic_cast<const CEventData_BattleFinished*>(record);
    const CQuestConditionDef* condition = PeekCondition();
    if (battle == nullptr || player == nullptr || condition == nullptr) {
        return false;
    }
    if (!m_BattleKey.empty() && battle->GetNames().count(m_BattleKey) == 0) {
        return false;
    }
    // The record: the attacker's player, the defender's, and the outcome
    // (0 the attacker won, 1 the defender, 2 a draw).
    const std::string& wanted = condition->GetSecondTarget();
    const int32_t outcome = battle->GetResultCode();
    const int32_t index = player->GetPlayerIndex();
    // Holds the outcome code that means a win for this player: 0 when they attacked, 1 when they
    // defended. The Victory and Defeat checks below compare the outcome with it.
    int32_t won = -1;
    if (index == battle->GetFirstValue()) {
        won = 0;
    } else if (index == battle->GetSecondValue()) {
        won = 1;
    } else {
        // Someone else fought the group: once it is gone the player can no
        // longer win this battle.
        SmartPtr<CBasicGameObject> group;
        group.Attach(GetTargetObject());
        if (!group || group->IsDestroyed()) {
            SetBlocked();
        }
        return false;
    }
    // Draws are settled before the sides are compared, since code 2 belongs to neither. A drawn
    // battle meets the condition only if the second target is "Draw".
    if (outcome == 2) {
        return platform::EqualsNoCase(wanted, "Draw");
    }
    if (platform::EqualsNoCase(wanted, "Victory")) {
        return outcome == won;
    }
    if (platform::EqualsNoCase(wanted, "Defeat")) {
        // The other side's winning code is 1 - won. A defender has won = 1, so a defeat needs
        // outcome 0, the attacker's win; an attacker has won = 0 and needs outcome 1.
        return outcome == 1 - won;
    }
    return false;
}

void CQuestConditionTracker_BattleFinished::OnConditionMet(CPlayer* player, CQuestData* quest)
{
    ShowCompletionText(player, quest);
    MarkVictory(quest);
    GrantConditionRewards(quest, -1, -1, player, nullptr, nullptr);
}

void CQuestConditionTracker_BattleFinished::LoadKind(CSaveArchive& archive, int32_t /*version*/)
{
    archive.ReadString(m_BattleKey);
}

void CQuestConditionTracker_BattleFinished::SaveKind(CSaveArchive& archive) const
{
    archive.WriteString(m_BattleKey);
}
