/*
 * Keeps a list of counted milestone references and answers what a stat is worth at a level by
 * interpolating between the milestones around it. Milestones enter through Add, whether from Load,
 * CopyFrom or a caller, and each Add marks the list unsorted. Sort orders the list itself and sets
 * the flag; a query made before that sorts a copy of its own, so queries leave the list alone.
 */
#include "game/Defs/LevelMilestoneContainer.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/LevelMilestone.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"

#include <algorithm>
#include <new>

namespace
{
// Milestones are owned by their container: freed at the last release.
CLevelMilestone* NewMilestone()
{
    CLevelMilestone* milestone = new (std::nothrow) CLevelMilestone();
    if (milestone != nullptr) {
        milestone->SetKeepAlive(0);
    }
    return milestone;
}

bool IsLowerLevel(const CLevelMilestone* a, const CLevelMilestone* b)
{
    return a->GetLevel() < b->GetLevel();
}

// Lists this short are sorted in place: no list of the data comes near it.
constexpr size_t MILESTONE_INSERTION_SORT_LIMIT = 32;

// Stable. A unit type has a few milestones, and every image load sorts
// thousands of these lists: std::stable_sort's buffer cost an allocation
// each. A long list, which only a hostile stream holds, still goes the
// n log n way.
template <class Milestone>
void SortMilestonesByLevel(std::vector<Milestone*>& milestones)
{
    if (milestones.size() > MILESTONE_INSERTION_SORT_LIMIT) {
        std::stable_sort(milestones.begin(), milestones.end(), IsLowerLevel);
        return;
    }
    // With levels 1, 5, 3 the 3 moves past the 5 and stops at the 1, giving 1, 3, 5. The compare
    // is strict, so a milestone never passes one of equal level, which keeps the sort stable.
    for (size_t i = 1; i < milestones.size(); ++i) {
        Milestone* moving = milestones[i];
        size_t at = i;
        for (; at > 0 && IsLowerLevel(moving, milestones[at - 1]); --at) {
            milestones[at] = milestones[at - 1];
        }
        milestones[at] = moving;
    }
}
} // namespace

CLevelMilestoneContainer::~CLevelMilestoneContainer()
{
    Clear();
}

void CLevelMilestoneContainer::Add(CLevelMilestone* milestone)
{
    if (milestone == nullptr) {
        return;
    }
    milestone->AddRef();
    m_Milestones.push_back(milestone);
    m_IsSorted = 0;
}

void CLevelMilestoneContainer::Clear()
{
    for (CLevelMilestone* milestone : m_Milestones) {
        milestone->Release();
    }
    m_Milestones.clear();
}

void CLevelMilestoneContainer::CopyFrom(const CLevelMilestoneContainer& other)
{
    // Without this test, Clear would empty the source as well.
    if (&other == this) {
        return;
    }
    Clear();
    for (const CLevelMilestone* source : other.m_Milestones) {
        CLevelMilestone* copy = new (std::nothrow) CLevelMilestone(*source);
        if (copy == nullptr) {
            continue;
        }
        copy->SetKeepAlive(0);
        Add(copy);
    }
    // Clear leaves the flag as it was, so for an empty source only this line resets it.
    m_IsSorted = 0;
}

void CLevelMilestoneContainer::Sort()
{
    SortMilestonesByLevel(m_Milestones);
    m_IsSorted = 1;
}

// The result holds bare pointers without references, so it is good only while the container stays
// unchanged.
std::vector<const CLevelMilestone*> CLevelMilestoneContainer::GetSorted() const
{
    std::vector<const CLevelMilestone*> sorted(m_Milestones.begin(), m_Milestones.end());
    if (m_IsSorted == 0) {
        SortMilestonesByLevel(sorted);
    }
    return sorted;
}

float CLevelMilestoneContainer::GetStatValueAtLevel(uint32_t level, const char* statName) const
{
    if (statName == nullptr) {
        return 0.0f;
    }
    // Below the first milestone that gives the stat: the stat's default,
    // not an interpolation towards that milestone.
    const float defaultValue = GetUnitStatDefaultValue(statName);
    const CLevelMilestone* lower = nullptr;
    const CLevelMilestone* upper = nullptr;
    for (const CLevelMilestone* milestone : GetSorted()) {
        if (!milestone->HasStat(statName)) {
            continue;
        }
        // lower ends as the last milestone at or below the level that gives the stat, upper as the
        // first above it. Milestones without the stat are passed over, so the two need not be
        // neighbours. Where several share a level the last becomes lower, so the sort must keep
        // their order.
        if (level < milestone->GetLevel()) {
            upper = milestone;
            break;
        }
        lower = milestone;
    }
    if (lower == nullptr) {
        return defaultValue;
    }
    // With 10 at level 1 and 30 at level 5, level 2 gives f = 1 / 4 and 30 * 0.25 + 10 * 0.75 =
    // 15. The divisor is never zero: upper is above the asked level and lower is not. On lower's
    // own level the stored value is returned without arithmetic.
    if (upper != nullptr && level != lower->GetLevel()) {
        const float f = float(level - lower->GetLevel()) /
                        float(int32_t(upper->GetLevel() - lower->GetLevel()));
        return upper->GetStatValue(statName) * f + lower->GetStatValue(statName) * (1.0f - f);
    }
    return lower->GetStatValue(statName);
}

int32_t CLevelMilestoneContainer::GetStatValuesAtLevel(uint32_t level, std::map<std::string, float>& out) const
{
    out.clear();
    const int32_t count = GetUnitStatTypeCount();
    int32_t written = 0;
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CUnitStatType> statType;
        statType.Attach(GetUnitStatTypeByIndex(index));
        if (!statType) {
            continue;
        }
        out[statType->GetInternalName()] = GetStatValueAtLevel(level, statType->GetInternalName());
        ++written;
    }
    return written;
}

HRESULT CLevelMilestoneContainer::WriteXML(CXMLFileCreator& writer, pugi::xml_node parent) const
{
    HRESULT result = S_OK;
    for (const CLevelMilestone* milestone : m_Milestones) {
        // A failure is remembered, and the remaining milestones are still written.
        if (milestone->WriteXMLElement(writer, parent) < 0) {
            result = E_FAIL;
        }
    }
    return result;
}

int CLevelMilestoneContainer::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    Clear();
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    if (count > MAX_STORED_MILESTONES) {
        archive->SetError("LevelMilestoneContainer: more milestones than a unit type can hold");
    }
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        if (archive->ReadInt32() == 0) {
            continue;
        }
        CLevelMilestone* milestone = NewMilestone();
        if (milestone == nullptr) {
            archive->SetError("out of memory while loading level milestones");
            break;
        }
        // Holds the milestone while it is read. Add takes a second reference for the list, so the
        // release below leaves that one; after a failed read no other was taken.
        milestone->AddRef();
        const int read = milestone->Load(archive);
        if (read != 0) {
            Add(milestone);
        }
        milestone->Release();
    }
    // Read after the loop, since every Add in it clears the flag.
    m_IsSorted = archive->ReadInt32();
    if (archive->HasError()) {
        Clear();
        return 0;
    }
    return 1;
}

void CLevelMilestoneContainer::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return;
    }
    archive->WriteInt32(int32_t(m_Milestones.size()));
    for (CLevelMilestone* milestone : m_Milestones) {
        // Add refuses null, so the presence flag is always 1 here.
        archive->WriteInt32(1);
        milestone->Save(archive);
    }
    archive->WriteInt32(m_IsSorted);
}
