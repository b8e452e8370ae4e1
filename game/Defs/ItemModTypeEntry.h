#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CItemModTypeEntry_SpinnerEntry;

// One adjustable property an item modifier type offers ("ItemModEntry", type
// id 92): its name, the kind of value it holds (as text), a data-fill
// override, a slider range, whether it may be restricted, and its spinner
// choices. Made and owned by its type (CreateItemModEntry,
// ItemModTypeRegistry.h), freed at its last release; it holds one reference
// on each spinner entry.
//
// Threads: filled by one loading thread, then read only.
class CItemModTypeEntry : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ItemModEntry";
    static constexpr int32_t TYPE_ID = 92;
    // More spinner entries than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_SPINNER_ENTRIES = 256;

    // Not kept alive: its owner's reference keeps it.
    CItemModTypeEntry();
    ~CItemModTypeEntry() override;
    CItemModTypeEntry(const CItemModTypeEntry&) = delete;
    CItemModTypeEntry& operator=(const CItemModTypeEntry&) = delete;

    // Base form, DisplayName, EntryType, DataFillOverride, SliderMin,
    // SliderMax, CanBeRestricted, an int32 count and each spinner entry's
    // record (appended). 1 when read whole; 0 for a null archive, a short
    // stream or a count over the cap (logged), with nothing appended.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Children are attached by their creator: 0.
    int AddChild(CDataDefObject* child) override;
    // "SpinnerEntry": AddSpinnerEntry; null for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName" (kept when set), "DisplayName", "DataFillOverride",
    // "Type", "SliderMin", "SliderMax", "CanBeRestricted", any letter case;
    // 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;

    // A new spinner entry of that name appended (one reference held here),
    // returned with one reference for the caller; null for a null name.
    CItemModTypeEntry_SpinnerEntry* AddSpinnerEntry(const char* name);

    const std::vector<CItemModTypeEntry_SpinnerEntry*>& GetSpinnerEntries() const { return m_SpinnerEntries; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetEntryType() const { return m_EntryType; }
    const std::string& GetDataFillOverride() const { return m_DataFillOverride; }
    int32_t GetSliderMin() const { return m_SliderMin; }
    int32_t GetSliderMax() const { return m_SliderMax; }
    int32_t GetCanBeRestricted() const { return m_CanBeRestricted; }

private:
    std::vector<CItemModTypeEntry_SpinnerEntry*> m_SpinnerEntries;   // one reference each
    std::string m_DisplayName;
    std::string m_EntryType;
    std::string m_DataFillOverride;
    int32_t m_SliderMin = 0;
    int32_t m_SliderMax = 0;
    int32_t m_CanBeRestricted = 0;
};
