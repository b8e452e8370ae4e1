#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

// The screen groupings a stat is listed under (XML "UnitStatGrouping").
enum EUnitStatCategory : int32_t
{
    UNIT_STAT_CATEGORY_ABILITY_STAT = 0,
    UNIT_STAT_CATEGORY_COMBAT_STAT = 1,
    UNIT_STAT_CATEGORY_CALCULATED_STAT = 2,
    UNIT_STAT_CATEGORY_UNIT_TYPE_TOOLTIP = 3,
    UNIT_STAT_CATEGORY_UNIT_DETAILS_ATTRIBUTE = 4,
    UNIT_STAT_CATEGORY_UNIT_DETAILS_COMBAT_STAT = 5,
};

// One named unit statistic ("UnitStatType", type id 33): the texts and icon
// shown for it, its value where nothing else sets one, its role flags and
// the stats that defend or resist against it. Units, items, milestones and
// the screens name stats by these internal names; the registry
// (UnitStatTypeRegistry.h) finds them.
//
// Threads: filled by one loading thread, then read only.
class CUnitStatType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "UnitStatType";
    static constexpr int32_t TYPE_ID = 33;
    // More groupings than a stat can hold marks a hostile record.
    static constexpr uint32_t MAX_STORED_CATEGORIES = 64;

    CUnitStatType();
    ~CUnitStatType() override;

    // Base form, the five texts, the resist stat (version 15 on), the five
    // flags, one category (before version 38), the default value, then (from
    // version 38) an int32 count and the categories. 1 when read whole; on 0
    // (a short stream, or a count over MAX_STORED_CATEGORIES, logged) the
    // fields stay as they were.
    int Load(CSaveArchive* archive) override;
    // Always the newest form.
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // The tags of the stat, any letter case; 1 for those, 0 for any other.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    // Stat types are never written as XML: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override;

    // Texts empty, flags 0, no categories, default value 0.
    void Reset();
    bool HasCategory(int32_t category) const;
    // Each value once, in the order first added.
    void AddCategory(int32_t category);
    // One of the six grouping names (any letter case); other texts are ignored.
    void AddCategoryByName(const char* text);

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDisplayNameShort() const { return m_DisplayNameShort; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetCorrespondingDefenseStat() const { return m_CorrespondingDefenseStat; }
    const std::string& GetCorrespondingResistStat() const { return m_CorrespondingResistStat; }
    int32_t IsPhysicalStat() const { return m_IsPhysicalStat; }
    int32_t IsAttackStat() const { return m_IsAttackStat; }
    int32_t IsDefenseStat() const { return m_IsDefenseStat; }
    int32_t IsHidden() const { return m_Hidden; }
    int32_t IsBaseSovereignAttribute() const { return m_BaseSovereignAttribute; }
    const std::vector<int32_t>& GetCategories() const { return m_Categories; }
    const std::string& GetIcon() const { return m_Icon; }
    float GetDefaultValue() const { return m_DefaultValue; }

private:
    std::string m_DisplayName;
    std::string m_DisplayNameShort;
    std::string m_Description;
    std::string m_CorrespondingDefenseStat;
    std::string m_CorrespondingResistStat;
    int32_t m_IsPhysicalStat = 0;
    int32_t m_IsAttackStat = 0;
    int32_t m_IsDefenseStat = 0;
    int32_t m_Hidden = 0;
    int32_t m_BaseSovereignAttribute = 0;
    std::vector<int32_t> m_Categories;   // in the order added
    std::string m_Icon;
    float m_DefaultValue = 0.0f;
};
