#pragma once

#include "engine/Data/DataDefObject.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CSaveArchive;
class CXMLFileCreator;

// One stat value of a milestone. The name is pooled (DefTextPool.h): every
// unit type's milestones name the same few stats.
struct SLevelStatValue
{
    const std::string* name;
    float value;
};

// The base stat values of a unit type at one level (XML element
// "LevelMilestone" inside a "UnitType"): "Level" and one tag per stat, the
// stat's internal name holding its value. The unit type's milestone
// container owns it. The values sit in one vector sorted by name (bytewise,
// the order of the binary form), so a milestone costs one allocation for
// its stats rather than one or two per stat.
//
// Threads: filled by one loading thread, then read only.
class CLevelMilestone : public CDataDefObject
{
public:
    static constexpr const char* TAG = "LevelMilestone";
    static constexpr int32_t TYPE_ID = 72;
    // More stats than any data set names: a record counting more is hostile.
    static constexpr uint32_t MAX_STORED_STATS = 1024;

    CLevelMilestone();
    // Level and values; the copy has no internal name.
    CLevelMilestone(const CLevelMilestone& other);
    CLevelMilestone& operator=(const CLevelMilestone&) = delete;
    ~CLevelMilestone() override;

    // Its own record only (no base record): internal name, int32 level, an
    // int32 count and per stat its name and float value. 1 when read whole;
    // 0 for a short stream or a count over MAX_STORED_STATS (logged).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Every tag is taken: "InternalName", "Level" (ignoring case), else a stat.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Milestones are written inside their unit type's element instead: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // Under parent: "LevelMilestone" with its "InternalName" attribute (empty
    // for a copy), "Level" ("%ld") and one element per stat ("%0.4f"), in
    // name order. 0, or -1 when the element could not be added.
    int WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node parent) const;

    uint32_t GetLevel() const { return m_Level; }
    void SetLevel(uint32_t level) { m_Level = level; }
    bool HasStat(const char* statName) const;
    // For a stat not given here, its stat type's default value (0 without one).
    float GetStatValue(const char* statName) const;
    void SetStatValue(const char* statName, float value);
    // Sorted by name, each name once.
    const std::vector<SLevelStatValue>& GetStatValues() const { return m_StatValues; }

private:
    // The first value whose name is not below statName.
    std::vector<SLevelStatValue>::const_iterator LowerBound(std::string_view statName) const;
    void SetStatValue(std::string_view statName, float value);

    uint32_t m_Level = 0;                     // compared unsigned
    std::vector<SLevelStatValue> m_StatValues;
};
