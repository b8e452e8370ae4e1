/*
 * Holds what the quest condition trackers have in common: the met and blocked state, the target
 * tile, the condition and the tree of child trackers. Update runs an event through the subclass's
 * TestEvent and, if the children pass too, marks the tree met. Completion effects are a separate
 * step, since Update never calls ApplyCompletion, which goes down the tree through OnConditionMet.
 * Load and Save cover neither the condition nor the children, so these have to be attached
 * separately. The remaining helpers serve escorted units, texts and rewards, and a factory picks
 * the subclass for a condition type.
 */
#include "game/Quests/QuestConditionTracker.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestConditionTrackerKinds.h"
#include "game/Quests/QuestData.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

// The kind is fixed here and Load does not read it, so an object of the right subclass must exist
// before its saved fields are loaded.
CQuestConditionTracker::CQuestConditionTracker(int32_t kind) : m_Kind(kind) {}

CQuestConditionTracker::~CQuestConditionTracker()
{
    ReleaseAndNull(m_Condition);
}

int CQuestConditionTracker::Load(CSaveArchive& archive)
{
    const int32_t version = archive.GetVersion();
    m_Met = archive.ReadInt32();
    // For an archive of version 227 only met is read, and a new tracker keeps its constructed
    // values: not blocked, target tile -1, -1.
    if (version >= VERSION_TRACKER_TILE) {
        m_Blocked = archive.ReadInt32();
        m_TargetX = archive.ReadInt32();
        m_TargetY = archive.ReadInt32();
    }
    // The kind's fields follow the shared ones directly. The version is passed along so that a
    // subclass can skip fields its archive does not hold.
    LoadKind(archive, version);
    return archive.HasError() ? 0 : 1;
}

// Writes all four shared fields without asking for the version, which is the layout Load expects
// from version 228 on.
void CQuestConditionTracker::Save(CSaveArchive& archive) const
{
    archive.WriteInt32(m_Met);
    archive.WriteInt32(m_Blocked);
    archive.WriteInt32(m_TargetX);
    archive.WriteInt32(m_TargetY);
    SaveKind(archive);
}

void CQuestConditionTracker::AttachConditionDef(CQuestConditionDef* condition, CQuestData* /*quest*/)
{
    if (condition == nullptr) {
        return;
    }
    // Taking the new reference before dropping the old one keeps the condition alive when the one
    // already held is attached again.
    condition->AddRef();
    ReleaseAndNull(m_Condition);
    m_Condition = condition;
}

const char* CQuestConditionTracker::GetDescription() const
{
    return m_Condition != nullptr ? m_Condition->GetDescription().c_str() : nullptr;
}

void CQuestConditionTracker::GetTargetTile(int32_t& x, int32_t& y) const
{
    x = m_TargetX;
    y = m_TargetY;
}

void CQuestConditionTracker::SetTargetTile(int32_t x, int32_t y)
{
    m_TargetX = x;
    m_TargetY = y;
}

void CQuestConditionTracker::GrantConditionRewards(CQuestData* quest, int32_t x, int32_t y, CPlayer* player,
                                                   CUnit* unit, CCity* city)
{
    if (m_Condition == nullptr || quest == nullptr || GetWorld() == nullptr) {
        return;
    }
    std::vector<CTreasureDef*> treasures;
    for (int32_t i = 0; i < m_Condition->GetNumTreasures(); ++i) {
        // GetTreasure hands out a reference with each treasure; ReleaseAllAndClear below gives
        // them back once the quest has granted them.
        treasures.push_back(m_Condition->GetTreasure(i));
    }
    quest->GrantTreasures(treasures, x, y, player, unit, city);
    ReleaseAllAndClear(treasures);
}

void CQuestConditionTracker::Update(CPlayer* player, CQuestData* quest, int32_t eventType, const CEventData* record)
{
    // A decided tracker returns before TestEvent runs, so the kind's test is not called again once
    // the condition is met or blocked.
    if (m_Met != 0 || m_Blocked != 0 || !TestEvent(player, quest, eventType, record)) {
        return;
    }
    for (const std::unique_ptr<CQuestConditionTracker>& child : m_Children) {
        // Children are asked through TestEvent, not Update, so their own met and blocked values
        // play no part. A pass is not recorded here: if this tracker passes and a child fails,
        // both are tested again on a later event. The first failure ends the loop, so the text,
        // which is this condition's and not the child's, is shown at most once per event.
        if (!child->TestEvent(player, quest, eventType, record)) {
            if (m_Condition != nullptr && !m_Condition->GetCannotCompleteText().empty() && quest != nullptr) {
                quest->ShowQuestMessage(player, m_Condition->GetCannotCompleteText().c_str(), 0, 1, false);
            }
            return;
        }
    }
    SetMet(1);
}

// Only met is written. Passing 0 to re-arm the tree leaves m_Blocked as it is, so a blocked
// tracker still ignores events afterwards.
void CQuestConditionTracker::SetMet(int32_t value)
{
    m_Met = value;
    for (const std::unique_ptr<CQuestConditionTracker>& child : m_Children) {
        child->SetMet(value);
    }
}

void CQuestConditionTracker::ApplyCompletion(CPlayer* player, CQuestData* quest)
{
    // This tracker's own met value is not checked, so the caller must call this only for a met
    // tracker. A child that is not met is skipped together with everything below it.
    OnConditionMet(player, quest);
    for (const std::unique_ptr<CQuestConditionTracker>& child : m_Children) {
        if (child->IsMet() != 0) {
            child->ApplyCompletion(player, quest);
        }
    }
}

namespace
{
// The quest is used without a null test, so callers must check it first, as both functions below
// do. A null unit or type name simply gives false.
bool IsEscortedOfType(const CQuestData* quest, const CUnit* unit, const char* typeName)
{
    if (unit == nullptr || typeName == nullptr || unit->GetUnitType() == nullptr ||
        unit->GetUnitType()->GetInternalName() == nullptr) {
        return false;
    }
    return platform::EqualsNoCase(unit->GetUnitType()->GetInternalName(), typeName) &&
           quest->HasEscortedUnit(unit->GetObjectID());
}
} // namespace

bool CQuestConditionTracker::IsQuestUnitInGroup(const CQuestData* quest, CUnit* unit, const char* typeName)
{
    if (quest == nullptr || unit == nullptr) {
        return false;
    }
    if (IsEscortedOfType(quest, unit, typeName)) {
        return true;
    }
    for (uint32_t i = 0; i < unit->GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        // Attach takes over the reference that comes with the member, so it is released at the end
        // of each round.
        member.Attach(unit->GetArmyMember(i));
        if (IsEscortedOfType(quest, member.Get(), typeName)) {
            return true;
        }
    }
    return false;
}

// There are four outcomes for a valid call. An escorted unit on its own is destroyed: -1 and true.
// An escorted unit leading others stays: its id and true. An escorted member is destroyed and the
// leader stays: the leader's id and true. Without a match nothing changes: the unit's id and
// false. So outUnitId is set even when nothing was delivered.
bool CQuestConditionTracker::DeliverQuestUnit(CQuestData* quest, CUnit* unit, const char* typeName,
                                              int32_t& outUnitId, CCity* /*city*/)
{
    CWorld* world = GetWorld();
    if (quest == nullptr || unit == nullptr || world == nullptr) {
        outUnitId = -1;
        return false;
    }
    // Keeps the unit referenced until the function returns, because the calls below may take it
    // out of the game.
    SmartPtr<CUnit> hold(unit);
    if (IsEscortedOfType(quest, unit, typeName)) {
        quest->RemoveEscortedUnit(unit->GetObjectID());
        if (unit->GetArmyMemberCount() != 0) {
            // The escorted unit leads others here: it has arrived, but its
            // companions must not vanish with it, so it stays in play.
            outUnitId = unit->GetObjectID();
            return true;
        }
        outUnitId = -1;
        world->DestroyGroupMembers(unit);
        return true;
    }
    outUnitId = unit->GetObjectID();
    for (uint32_t i = 0; i < unit->GetArmyMemberCount(); ++i) {
        SmartPtr<CUnit> member;
        member.Attach(unit->GetArmyMember(i));
        if (IsEscortedOfType(quest, member.Get(), typeName)) {
            quest->RemoveEscortedUnit(member->GetObjectID());
            // The member leaves the group before it is destroyed, so the leader's group no longer
            // lists it. Returning at once means one unit per call is delivered, and the loop never
            // goes on over a list that has just changed.
            unit->RemoveArmyMemberObject(member.Get(), 1, 0);
            world->DestroyGroupMembers(member.Get());
            return true;
        }
    }
    return false;
}

bool CQuestConditionTracker::HasConditionID(int32_t id) const
{
    // Conditions without an id hold -1, so asking for -1 must fail or it would match all of them.
    return id != -1 && m_Condition != nullptr && m_Condition->GetID() == id;
}

bool CQuestConditionTracker::DependsOnCondition(int32_t id) const
{
    return id != -1 && m_Condition != nullptr && m_Condition->HasDependentCondition(id);
}

const char* CQuestConditionTracker::GetConditionName() const
{
    return m_Condition != nullptr ? m_Condition->GetInternalName() : nullptr;
}

const char* CQuestConditionTracker::GetObjectiveText() const
{
    return m_Condition != nullptr ? m_Condition->GetObjectiveText() : nullptr;
}

int32_t CQuestConditionTracker::GetObjectiveIsOptional() const
{
    return m_Condition != nullptr ? m_Condition->GetObjectiveIsOptional() : 0;
}

void CQuestConditionTracker::AddChildTracker(std::unique_ptr<CQuestConditionTracker> tracker)
{
    if (tracker != nullptr) {
        m_Children.push_back(std::move(tracker));
    }
}

CUnit* CQuestConditionTracker::FindWorldUnit(int32_t id)
{
    CWorld* world = GetWorld();
    return world != nullptr && id != -1 ? world->GetUnitByID(id) : nullptr;
}

bool CQuestConditionTracker::IsPlayersUnit(const CUnit* unit, const CPlayer* player)
{
    // Ownership is compared by player index. A null unit or player gives false, so callers need
    // not test for it.
    return unit != nullptr && player != nullptr && unit->GetOwner() == player->GetPlayerIndex();
}

void CQuestConditionTracker::ShowCompletionText(CPlayer* player, CQuestData* quest) const
{
    if (m_Condition != nullptr && quest != nullptr && !m_Condition->GetCompletionText().empty()) {
        quest->ShowQuestMessage(player, m_Condition->GetCompletionText().c_str(), 0, 1, false);
    }
}

void CQuestConditionTracker::MarkVictory(CQuestData* quest) const
{
    // The flag is only ever set here; a condition without it leaves the quest's victory state
    // alone.
    if (m_Condition != nullptr && quest != nullptr &&
        m_Condition->HasFlag(CQuestConditionDef::FLAG_SET_QUEST_VICTORY)) {
        quest->SetVictory();
    }
}

// The new tracker has no condition and no children yet, and its text getters return null until
// AttachConditionDef is called.
std::unique_ptr<CQuestConditionTracker> CreateQuestConditionTrackerOfType(int32_t type)
{
    switch (type) {
    case CQuestConditionDef::TYPE_CLEAR_GOODIE_HUT: return std::make_unique<CQuestConditionTracker_ClearGoodieHut>();
    case CQuestConditionDef::TYPE_UNIT_KILLED: return std::make_unique<CQuestConditionTracker_UnitKilled>();
    case CQuestConditionDef::TYPE_BUILD_IMPROVEMENT:
        return std::make_unique<CQuestConditionTracker_BuildImprovement>();
    case CQuestConditionDef::TYPE_ACQUIRE_ITEM: return std::make_unique<CQuestConditionTracker_AcquireItem>();
    case CQuestConditionDef::TYPE_UNIT_ENTERS_CAPITAL:
        return std::make_unique<CQuestConditionTracker_UnitEntersCapital>();
    case CQuestConditionDef::TYPE_UNIT_ENTERS_QUEST_LOCATION:
        return std::make_unique<CQuestConditionTracker_UnitEntersCQuestLocation>();
    case CQuestConditionDef::TYPE_UNIT_LEVEL_UP: return std::make_unique<CQuestConditionTracker_UnitLevelUp>();
    case CQuestConditionDef::TYPE_UNIT_ENTERS_ORIGIN_CITY:
        return std::make_unique<CQuestConditionTracker_UnitEntersOriginCity>();
    case CQuestConditionDef::TYPE_CHECK_FOR_ITEM: return std::make_unique<CQuestConditionTracker_CheckForItem>();
    case CQuestConditionDef::TYPE_CHECK_FOR_RESOURCE:
        return std::make_unique<CQuestConditionTracker_CheckForResource>();
    case CQuestConditionDef::TYPE_BATTLE_FINISHED: return std::make_unique<CQuestConditionTracker_BattleFinished>();
    // CQuestConditionDef::Load keeps the stored type number as read, so a value such as 11 can
    // arrive here. Callers must be ready for null.
    default: return nullptr;
    }
}
