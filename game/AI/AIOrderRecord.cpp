// The unit orders' state a saved game keeps: the army groups and, for each
// own unit with one, its order state and targets. A continued game then
// goes on with the groups and hunts it had.
#include "game/AI/AIOpponent.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

namespace
{
// Bytes a stored group id and a stored unit record take.
constexpr size_t ID_BYTES = sizeof(int32_t);
// Unit id, goal, target unit and target city: a field added to the record must be counted here
// too.
constexpr size_t UNIT_RECORD_BYTES = 4 * sizeof(int32_t);
constexpr size_t GIFT_RECORD_BYTES = 2 * sizeof(int32_t);
} // namespace

// Each section starts with its count, and ReadOrderRecord reads them back by position: groups,
// unit orders, then gifts. A change here needs the same change there.
void CAIOpponent::WriteOrderRecord(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteInt32(ARMY_GROUP_COUNT);
    for (int32_t group = 0; group < ARMY_GROUP_COUNT; ++group) {
        const std::vector<int32_t> members = GetArmyGroupMembers(group);
        archive->WriteInt32(int32_t(members.size()));
        for (int32_t id : members) {
            archive->WriteInt32(id);
        }
    }
    // Gathered before anything is written, because the count has to stand ahead of the records.
    std::vector<SOrderRecordUnit> units;
    ForEachUnit([&](CUnit* unit) {
        SOrderRecordUnit entry;
        entry.unitId = unit->GetObjectID();
        entry.goal = unit->GetAIGoal();
        entry.targetUnitId = unit->GetAITargetUnitId();
        entry.targetCityId = unit->GetAITargetCityId();
        // A unit with goal 0 and both targets negative has nothing to restore and is left out;
        // goal 0 with target city 7 is kept.
        if (entry.goal != 0 || entry.targetUnitId >= 0 || entry.targetCityId >= 0) {
            units.push_back(entry);
        }
    });
    archive->WriteInt32(int32_t(units.size()));
    for (const SOrderRecordUnit& entry : units) {
        archive->WriteInt32(entry.unitId);
        archive->WriteInt32(entry.goal);
        archive->WriteInt32(entry.targetUnitId);
        archive->WriteInt32(entry.targetCityId);
    }
    // The gifts already posted: a loaded game must not give them again.
    if (archive->GetVersion() >= VERSION_AI_GIFT_LEVELS) {
        // ReadOrderRecord tests the same version; if the two tests differed, everything after this
        // point would be read from the wrong place.
        archive->WriteInt32(int32_t(m_GiftLevels.size()));
        for (const auto& [unitId, level] : m_GiftLevels) {
            archive->WriteInt32(unitId);
            archive->WriteInt32(level);
        }
    }
}

// Only fills the plain record and touches no unit, so it needs no world; ApplyOrderRecord does the
// rest. On failure the record is empty, never half filled.
int CAIOpponent::ReadOrderRecord(CSaveArchive* archive, SOrderRecord& out)
{
    out = SOrderRecord();
    if (archive == nullptr) {
        return 0;
    }
    const uint32_t groups = archive->ReadCount(ID_BYTES);
    // Checking for errors on each pass stops a damaged count from driving a long loop over failed
    // reads.
    for (uint32_t group = 0; group < groups && !archive->HasError(); ++group) {
        std::vector<int32_t> members;
        const uint32_t count = archive->ReadCount(ID_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            members.push_back(archive->ReadInt32());
        }
        out.groups.push_back(std::move(members));
    }
    // After an error no further count is taken from the stream.
    const uint32_t units = archive->HasError() ? 0 : archive->ReadCount(UNIT_RECORD_BYTES);
    for (uint32_t i = 0; i < units && !archive->HasError(); ++i) {
        SOrderRecordUnit entry;
        entry.unitId = archive->ReadInt32();
        entry.goal = archive->ReadInt32();
        entry.targetUnitId = archive->ReadInt32();
        entry.targetCityId = archive->ReadInt32();
        out.units.push_back(entry);
    }
    if (!archive->HasError() && archive->GetVersion() >= VERSION_AI_GIFT_LEVELS) {
        const uint32_t gifts = archive->ReadCount(GIFT_RECORD_BYTES);
        for (uint32_t i = 0; i < gifts && !archive->HasError(); ++i) {
            const int32_t unitId = archive->ReadInt32();
            const int32_t level = archive->ReadInt32();
            out.giftLevels.emplace_back(unitId, level);
        }
    }
    // Fewer groups than ARMY_GROUP_COUNT are accepted, and ApplyOrderRecord leaves the others
    // empty; more are refused, since there is no place for them.
    if (archive->HasError() || groups > uint32_t(ARMY_GROUP_COUNT)) {
        EchoDebugMessage("ERROR: CAIOpponent::Load: the army groups' record is cut short or holds %u groups",
                         unsigned(groups));
        out = SOrderRecord();
        return 0;
    }
    return 1;
}

// The units must already be in the world, as the record holds only their ids. An id that finds no
// unit is skipped without an error.
void CAIOpponent::ApplyOrderRecord(const SOrderRecord& record)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // Only units that still stand and are this player's keep their place.
    std::vector<std::vector<int32_t>> groups;
    // Sized by the game's own group count, not the record's, so SetArmyGroups gets every group
    // even from a shorter record.
    groups.resize(size_t(ARMY_GROUP_COUNT));
    for (size_t group = 0; group < record.groups.size() && group < groups.size(); ++group) {
        for (int32_t id : record.groups[group]) {
            SmartPtr<CUnit> unit;
            unit.Attach(world->GetUnitByID(id));
            if (unit && unit->GetOwner() == GetPlayerIndex() && !unit->IsInArmyGroup()) {
                groups[group].push_back(id);
                // Set inside the loop, so that an id listed a second time meets the IsInArmyGroup
                // test above and the unit stays in its first group.
                unit->SetArmyGroupIndex(int32_t(group));
            }
        }
    }
    SetArmyGroups(groups);
    // A record from before the gift section leaves this empty. When a unit id occurs twice, the
    // later level wins.
    m_GiftLevels.clear();
    for (const auto& [unitId, level] : record.giftLevels) {
        m_GiftLevels[unitId] = level;
    }
    for (const SOrderRecordUnit& entry : record.units) {
        SmartPtr<CUnit> unit;
        unit.Attach(world->GetUnitByID(entry.unitId));
        // A unit lost or now owned by another player gets no orders back.
        if (!unit || unit->GetOwner() != GetPlayerIndex()) {
            continue;
        }
        unit->SetAIGoal(entry.goal);
        unit->SetAITargetCityId(entry.targetCityId);
        unit->SetAITargetUnitId(entry.targetUnitId);
        SmartPtr<CUnit> target;
        // The target's link back to its hunter is not in the record and is rebuilt from the
        // hunter's entry. If the target is gone, the hunter still keeps the stored id.
        target.Attach(entry.targetUnitId >= 0 ? world->GetUnitByID(entry.targetUnitId) : nullptr);
        if (target) {
            target->SetAITargetedById(entry.unitId);
        }
    }
}
