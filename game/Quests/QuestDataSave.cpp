// A quest instance's block in the saved game. The block comes from a file:
// every count is checked before it is used, every part of the block is
// checked for running past the end, and a tracker that cannot be kept is
// still read through, so the blocks after it stay in step.
#include "game/Quests/QuestData.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestObjectiveDef.h"
#include "game/World/World.h"

namespace
{
// Writes the count ahead of the IDs, the layout ReadIds expects.
void WriteIds(CSaveArchive& archive, const std::vector<int32_t>& ids)
{
    archive.WriteInt32(int32_t(ids.size()));
    for (int32_t id : ids) {
        archive.WriteInt32(id);
    }
}

// Replaces the list with the saved one and returns 1, or 0 if the count or an entry cannot be
// read. The count is tested before the loop, so a damaged one cannot make the list grow without
// bound.
int ReadIds(CSaveArchive& archive, std::vector<int32_t>& ids, const char* what)
{
    ids.clear();
    const uint32_t count = archive.ReadCount(4);
    if (archive.HasError() || count > CQuestData::MAX_SAVED_IDS) {
        EchoDebugMessage("ERROR: CQuestData::Load: the %s list is cut short or holds too many entries (%u)", what,
                         count);
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ids.push_back(archive.ReadInt32());
    }
    // Catches a read that failed inside the loop, where the entries are not checked one by one.
    return archive.HasError() ? 0 : 1;
}
} // namespace

// The fields carry no tags, so their order here is the format, and Load must read them in the same
// order. A new field needs a version test in Load, as m_SuccessBlocked has, or older saves fall
// out of step.
void CQuestData::Save(CSaveArchive& archive) const
{
    archive.WriteInt32(m_State);
    const char* name = m_QuestDef != nullptr ? m_QuestDef->GetInternalName() : nullptr;
    archive.WriteString(name != nullptr ? name : "");
    archive.WriteInt32(m_TileX);
    archive.WriteInt32(m_TileY);
    archive.WriteInt32(m_CurrentObjective);
    archive.WriteInt32(m_SuccessMet);
    archive.WriteInt32(m_FailureMet);
    archive.WriteInt32(m_SuccessBlocked);
    archive.WriteInt32(m_Instance);
    archive.WriteInt32(m_TriggerType);
    archive.WriteInt32(m_Victory);
    WriteIds(archive, m_EscortedUnits);
    WriteIds(archive, m_QuestObjects);
    // The unit is saved by its object ID, with -1 for none, and Load looks it up in the world
    // again.
    archive.WriteInt32(m_QuestUnit != nullptr ? m_QuestUnit->GetObjectID() : -1);
    SaveTrackers(archive, m_Success);
    SaveTrackers(archive, m_Failure);
    SaveTrackers(archive, m_ChoiceUnlock);
}

// Writes a list depth first: each tracker's kind, condition name and own data, then its children
// in the same layout. One tracker with two childless children gives the counts 1, 2, 0 and 0, in
// that order.
void CQuestData::SaveTrackers(CSaveArchive& archive, const TrackerList& list) const
{
    archive.WriteInt32(int32_t(list.size()));
    for (const std::unique_ptr<CQuestConditionTracker>& tracker : list) {
        archive.WriteInt32(tracker->GetKind());
        const char* name = tracker->GetConditionName();
        archive.WriteString(name != nullptr ? name : "");
        tracker->Save(archive);
        SaveTrackers(archive, tracker->GetChildren());
    }
}

// Overwrites the instance as it reads and returns 0 at the first failure, so after a 0 the fields
// may be a mix of old and new values.
int CQuestData::Load(CSaveArchive& archive)
{
    const int32_t version = archive.GetVersion();
    m_State = archive.ReadInt32();
    std::string name;
    archive.ReadString(name);
    // Released even if the block names no definition, so one held from before cannot survive the
    // load.
    ReleaseAndNull(m_QuestDef);
    if (!name.empty()) {
        // A definition that is gone costs a warning, not the load: m_QuestDef stays null, and the
        // trackers are then read without being tied to a condition.
        m_QuestDef = FindQuestDef(name.c_str());
        if (m_QuestDef == nullptr) {
            EchoDebugMessage("WARNING: CQuestData::Load: quest def '%s' no longer exists", name.c_str());
        }
    }
    m_TileX = archive.ReadInt32();
    m_TileY = archive.ReadInt32();
    m_CurrentObjective = archive.ReadInt32();
    m_SuccessMet = archive.ReadInt32();
    m_FailureMet = archive.ReadInt32();
    // Older saves do not hold this number. Reading it anyway would take m_Instance in its place
    // and shift every field after it.
    m_SuccessBlocked = version >= VERSION_SUCCESS_BLOCKED ? archive.ReadInt32() : 0;
    m_Instance = archive.ReadInt32();
    m_TriggerType = archive.ReadInt32();
    m_Victory = archive.ReadInt32();
    // Checked before m_State is judged, since values from a block that is cut short mean nothing.
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: CQuestData::Load: the quest block is cut short");
        return 0;
    }
    // Relies on STATE_OFFERED being the lowest state and STATE_FAILED the highest; a new state
    // outside that range would be refused here.
    if (m_State < STATE_OFFERED || m_State > STATE_FAILED) {
        EchoDebugMessage("ERROR: CQuestData::Load: quest '%s' has the unknown state %d", name.c_str(), m_State);
        archive.SetError("unknown quest state");
        return 0;
    }
    if (ReadIds(archive, m_EscortedUnits, "escorted unit") == 0 ||
        ReadIds(archive, m_QuestObjects, "quest object") == 0) {
        return 0;
    }
    const int32_t unitId = archive.ReadInt32();
    ReleaseAndNull(m_QuestUnit);
    if (CWorld* world = GetWorld()) {
        // Looked up at once, so the unit has to be in the world already when this block is read.
        // Without a world the pointer stays null.
        m_QuestUnit = world->GetUnitByID(unitId);
    }
    // Not part of the saved block, so a loaded quest starts with no popup pending.
    m_WaitingForChoice = 0;
    if (LoadTrackers(archive, m_Success, 0) == 0 || LoadTrackers(archive, m_Failure, 0) == 0 ||
        LoadTrackers(archive, m_ChoiceUnlock, 0) == 0) {
        ClearTrackers();
        return 0;
    }
    return 1;
}

// Reads one list and calls itself for the children of each tracker, with depth 0 for the quest's
// own three lists. A 0 from any level ends the whole load.
int CQuestData::LoadTrackers(CSaveArchive& archive, TrackerList& list, int32_t depth)
{
    list.clear();
    const uint32_t count = archive.ReadCount(8);
    if (archive.HasError() || count > MAX_SAVED_TRACKERS) {
        EchoDebugMessage("ERROR: CQuestData::Load: a tracker list is cut short or holds too many trackers (%u)",
                         count);
        archive.SetError("quest tracker count");
        return 0;
    }
    SmartPtr<CQuestObjectiveDef> objective;
    // Needs m_QuestDef and m_CurrentObjective, so Load must have read both before the trackers.
    if (m_QuestDef != nullptr) {
        objective.Attach(m_QuestDef->GetObjective(m_CurrentObjective));
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t type = archive.ReadInt32();
        std::string conditionName;
        archive.ReadString(conditionName);
        // The kind decides the layout of the block that follows: an unknown
        // one leaves no way to read on.
        std::unique_ptr<CQuestConditionTracker> tracker = CreateConditionTracker(type);
        // If the quest gives no tracker for this type, one made from the type alone takes its
        // place, just to read the data and then be dropped.
        const bool keep = tracker != nullptr;
        if (!keep) {
            tracker = CreateQuestConditionTrackerOfType(type);
        }
        if (tracker == nullptr || archive.HasError()) {
            EchoDebugMessage("ERROR: CQuestData::Load: a tracker of unknown type %d (condition '%s')", type,
                             conditionName.c_str());
            archive.SetError("unknown quest tracker type");
            return 0;
        }
        if (tracker->Load(archive) == 0) {
            EchoDebugMessage("ERROR: CQuestData::Load: the tracker of condition '%s' is cut short",
                             conditionName.c_str());
            return 0;
        }
        if (objective) {
            SmartPtr<CQuestConditionDef> condition;
            condition.Attach(objective->FindCondition(conditionName.c_str()));
            // The condition may be null if the objective has none of that name; the tracker is
            // told all the same.
            tracker->AttachConditionDef(condition.Get(), this);
        }
        // Older saves have no child lists, not even a count of zero, so nothing may be read here
        // for them.
        if (archive.GetVersion() >= VERSION_TRACKER_CHILDREN) {
            // Bounds the recursion, which otherwise follows the file. The test comes before the
            // child count is read, so a tracker at the limit is refused even if it has no
            // children.
            if (depth >= CQuestConditionTracker::MAX_SAVED_DEPTH) {
                EchoDebugMessage("ERROR: CQuestData::Load: trackers nested deeper than %d",
                                 CQuestConditionTracker::MAX_SAVED_DEPTH);
                archive.SetError("quest trackers nested too deep");
                return 0;
            }
            if (LoadTrackers(archive, tracker->Children(), depth + 1) == 0) {
                return 0;
            }
        }
        if (keep) {
            list.push_back(std::move(tracker));
        } else {
            // Read through (children too) so the rest stays in step.
            EchoDebugMessage("WARNING: CQuestData::Load: the tracker of condition '%s' has nothing left to watch "
                             "and is dropped",
                             conditionName.c_str());
        }
    }
    return 1;
}
