#pragma once

#include <cstdint>
#include <vector>

class CImprovement;
class CWorld;

// The world's improvements whose type adjusts unit stats, in the world's
// order, a reference each, as the list stood at one ImprovementVersion.
// Every stat of every unit walks them; with a copy the walk needs neither
// the list's lock nor a test of every improvement's type. Destroyed ones
// are kept and so are those of every owner: whose each is, whether it still
// stands and whether it is built are for the reader to check, as those
// change without a new version.
//
// Threads: made on any thread (it takes ImprovementLock for the walk), then
// read-only; shared between threads through std::shared_ptr.
class CStatImprovementCopy
{
public:
    explicit CStatImprovementCopy(const CWorld& world);
    ~CStatImprovementCopy();
    CStatImprovementCopy(const CStatImprovementCopy&) = delete;
    CStatImprovementCopy& operator=(const CStatImprovementCopy&) = delete;

    // The ImprovementVersion read before the walk: a change made during it
    // raises the world's version past this one, so the copy is taken again.
    uint64_t GetVersion() const { return m_Version; }
    const std::vector<CImprovement*>& GetEntries() const { return m_Entries; }

private:
    uint64_t m_Version = 0;
    std::vector<CImprovement*> m_Entries;
};
