#pragma once

#include "platform/os/HResult.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CLevelMilestone;
class CSaveArchive;
class CXMLFileCreator;

// A unit type's level milestones, one reference held on each. Between two
// milestones that give a stat the stat grows linearly with the level; past
// the last it stays; below the first, or for a stat none gives, it is the
// stat type's default value (UnitStatTypeRegistry.h).
//
// Threads: filled by one thread; the queries change nothing and may run on
// any thread once it is filled.
class CLevelMilestoneContainer
{
public:
    // A record counting more milestones than this is hostile.
    static constexpr uint32_t MAX_STORED_MILESTONES = 1024;

    CLevelMilestoneContainer() = default;
    CLevelMilestoneContainer(const CLevelMilestoneContainer&) = delete;
    CLevelMilestoneContainer& operator=(const CLevelMilestoneContainer&) = delete;
    ~CLevelMilestoneContainer();

    // Ignores null; takes a reference.
    void Add(CLevelMilestone* milestone);
    void Clear();
    // By level, keeping the order of equal levels; run when filling ends.
    void Sort();
    // Copies of other's milestones in place of these.
    void CopyFrom(const CLevelMilestoneContainer& other);
    size_t GetCount() const { return m_Milestones.size(); }

    // 0 for a null name.
    float GetStatValueAtLevel(uint32_t level, const char* statName) const;
    // Empties out, then the value at that level of every unit stat type, in
    // the list's order. Answers how many stats were written (0 without stat
    // types).
    int32_t GetStatValuesAtLevel(uint32_t level, std::map<std::string, float>& out) const;

    // An int32 count, per entry an int32 presence flag and the milestone's
    // record, then the sorted flag. Load replaces the contents; 1 when read
    // whole, else 0 (a short stream or a count over MAX_STORED_MILESTONES,
    // logged) and the container is left empty.
    int Load(CSaveArchive* archive);
    // Every milestone's element under parent, in list order. E_FAIL when one
    // could not be written.
    HRESULT WriteXML(CXMLFileCreator& writer, pugi::xml_node parent) const;
    void Save(CSaveArchive* archive) const;

private:
    // The milestones by level, a sorted copy unless already sorted.
    std::vector<const CLevelMilestone*> GetSorted() const;

    std::vector<CLevelMilestone*> m_Milestones;   // one reference each
    int32_t m_IsSorted = 0;
};
