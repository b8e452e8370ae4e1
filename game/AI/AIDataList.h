#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAIData;
class CDataDefObject;
class CSaveArchive;
class IPropertyBucket;

// The AI hints of one definition, keyed by personality name (compared
// without regard to case). A plain member of its owner, which forwards its
// child handling, post-load step, saving and loading here. Hints received
// while the owner's XML is read wait in a pending list until the owner's
// post-load step files them by personality; a hint without a personality is
// dropped then.
//
// Queries for a personality without a hint (or a null name) answer fixed
// defaults: priority 1.0, trade-to-get value 1000, trade-out value 0.
//
// Threads: filled by one loading thread, then read only.
class CAIDataList
{
public:
    CAIDataList() = default;
    // Clears.
    ~CAIDataList();
    CAIDataList(const CAIDataList&) = delete;
    CAIDataList& operator=(const CAIDataList&) = delete;

    // A new hint named name, one reference for the caller, for the tag
    // "AIData"; null for any other tag, so the owner can try its others.
    CDataDefObject* CreateChild(const char* tag, const char* name);
    // A hint (type id 160): referenced and kept pending; 1. 0 otherwise.
    int AddChild(CDataDefObject* child);
    // Runs each pending hint's post-load step and files it under its
    // personality (a later hint replaces an earlier one of the same name).
    // Always 1.
    int OnEndLoadData();
    // An int32 count, then per hint its personality and its record.
    int Save(CSaveArchive* archive) const;
    // Clears, then reads the form above. 1 when read whole; 0 for a null
    // archive or a short or hostile stream (the hints read are dropped).
    int Load(CSaveArchive* archive);
    // Releases every hint; one still held elsewhere is logged as leaked.
    void Clear();
    // Clears, then holds a copy of each hint of the other list.
    void CopyFrom(const CAIDataList& other);

    // Borrowed; null for a null name or none.
    CAIData* FindHint(const char* personality) const;
    // The priority, times the at-war and early build-up multipliers (each
    // at least 1.0) when their flags are set.
    float GetHintValue(const char* personality, bool atWar, bool earlyBuildUp) const;
    // 0.0 when the multiplier is not above 0.
    float GetEarlyBattleMultiplier(const char* personality) const;
    int32_t GetTradeToGetValue(const char* personality) const;
    int32_t GetTradeOutValue(const char* personality) const;
    // false without a hint.
    bool IsTargetWorthy(IPropertyBucket* castingUnit, IPropertyBucket* targetUnit, const char* personality) const;
    // The output stays as it is without a hint.
    void GetPrefTypes(std::vector<int32_t>& out, const char* personality) const;

    size_t GetHintCount() const { return m_ByPersonality.size(); }
    size_t GetPendingCount() const { return m_Pending.size(); }

private:
    struct SNoCaseLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };

    std::vector<CAIData*> m_Pending;                             // one reference each
    std::map<std::string, CAIData*, SNoCaseLess> m_ByPersonality;   // one reference each
};
