#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>

class CSaveArchive;

// The base stat values of a unit type at one level (XML element
// "LevelMilestone" inside a "UnitType"): "Level" and one tag per stat, the
// stat's internal name holding its value. The unit type's milestone
// container owns it.
//
// Threads: filled by one loading thread, then read only.
class CLevelMilestone : public CDataDefObject
{
public:
    static constexpr const char* TAG = "LevelMilestone";
    static constexpr int32_t TYPE_ID = 72;

    CLevelMilestone();
    // Level and values; the copy has no internal name.
    CLevelMilestone(const CLevelMilestone& other);
    CLevelMilestone& operator=(const CLevelMilestone&) = delete;
    ~CLevelMilestone() override;

    // Its own record only (no base record): internal name, int32 level, an
    // int32 count and per stat its name and float value. 1 when read whole.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // Every tag is taken: "InternalName", "Level" (ignoring case), else a stat.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override;

    uint32_t GetLevel() const { return m_Level; }
    void SetLevel(uint32_t level) { m_Level = level; }
    bool HasStat(const char* statName) const;
    // 0 for a stat not given here (no stat types hold defaults yet).
    float GetStatValue(const char* statName) const;
    void SetStatValue(const char* statName, float value);
    const std::map<std::string, float>& GetStatValues() const { return m_StatValues; }

private:
    uint32_t m_Level = 0;                     // compared unsigned
    std::map<std::string, float> m_StatValues;
};
