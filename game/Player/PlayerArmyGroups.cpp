// The army groups a computer player gathers its armies into.
#include "game/Player/Player.h"

#include <algorithm>

namespace
{
// Has to pass before a group number is cast to size_t, since a negative one would become a huge
// index.
bool IsGroupIndex(int32_t group)
{
    return group >= 0 && group < CPlayer::ARMY_GROUP_COUNT;
}
} // namespace

// Keeps a unit in at most one group by taking it out of all of them before appending it. Adding 5
// again to a group holding 5, 8 leaves 8, 5.
int32_t CPlayer::AddToArmyGroup(int32_t group, int32_t unitId)
{
    if (!IsGroupIndex(group) || unitId < 0) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_ArmyGroupLock);
    for (std::vector<int32_t>& members : m_ArmyGroups) {
        members.erase(std::remove(members.begin(), members.end(), unitId), members.end());
    }
    m_ArmyGroups[size_t(group)].push_back(unitId);
    return 1;
}

// Returns the group the unit was in, or -1. If lists given to SetArmyGroups name it in several
// groups, it leaves them all and the highest index is returned.
int32_t CPlayer::RemoveFromArmyGroups(int32_t unitId)
{
    std::lock_guard<std::mutex> hold(m_ArmyGroupLock);
    int32_t was = -1;
    for (int32_t group = 0; group < ARMY_GROUP_COUNT; ++group) {
        std::vector<int32_t>& members = m_ArmyGroups[size_t(group)];
        const auto it = std::remove(members.begin(), members.end(), unitId);
        if (it != members.end()) {
            members.erase(it, members.end());
            was = group;
        }
    }
    return was;
}

// Returns a copy, so the caller can walk it after the lock is released.
std::vector<int32_t> CPlayer::GetArmyGroupMembers(int32_t group) const
{
    if (!IsGroupIndex(group)) {
        return {};
    }
    std::lock_guard<std::mutex> hold(m_ArmyGroupLock);
    return m_ArmyGroups[size_t(group)];
}

int32_t CPlayer::GetArmyGroupSize(int32_t group) const
{
    if (!IsGroupIndex(group)) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_ArmyGroupLock);
    return int32_t(m_ArmyGroups[size_t(group)].size());
}

// Replaces every group: those beyond the given lists become empty, and surplus lists are ignored.
void CPlayer::SetArmyGroups(const std::vector<std::vector<int32_t>>& groups)
{
    std::lock_guard<std::mutex> hold(m_ArmyGroupLock);
    for (size_t group = 0; group < m_ArmyGroups.size(); ++group) {
        m_ArmyGroups[group] = group < groups.size() ? groups[group] : std::vector<int32_t>();
    }
}
