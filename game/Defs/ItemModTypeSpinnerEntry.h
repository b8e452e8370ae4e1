#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

// One spinner choice of an item modifier entry ("SpinnerEntry", type id 93):
// its name and the entries it allows. Made and owned by its entry
// (CItemModTypeEntry::AddSpinnerEntry), freed at its last release.
//
// Threads: filled by one loading thread, then read only.
class CItemModTypeEntry_SpinnerEntry : public CDataDefObject
{
public:
    static constexpr const char* TAG = "SpinnerEntry";
    static constexpr int32_t TYPE_ID = 93;
    // More allowed entries than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_ALLOWED_ENTRIES = 1024;

    // Not kept alive: its owner's reference keeps it.
    CItemModTypeEntry_SpinnerEntry();
    ~CItemModTypeEntry_SpinnerEntry() override;

    // Base form, DisplayName, an int32 count and the allowed entry names.
    // The names read are appended. 1 when read whole; 0 for a null archive,
    // a short stream or a count over the cap (logged), with nothing appended.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "InternalName" (kept when set), "DisplayName", "AllowedItemModEntry"
    // (appended), any letter case; 0 for any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::vector<std::string>& GetAllowedItemModEntries() const { return m_AllowedItemModEntries; }

private:
    std::string m_DisplayName;
    std::vector<std::string> m_AllowedItemModEntries;   // in the order read
};
