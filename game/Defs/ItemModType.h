#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CItemModTypeEntry;

// A named group of adjustable item properties ("ItemModifierType", type id
// 91), its entries in the order added. The registry (ItemModTypeRegistry.h)
// keeps the types by name; the type holds one reference on each entry.
//
// Threads: filled by loading threads (entries are appended under the
// registry's lock), then read only.
class CItemModType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "ItemModifierType";
    static constexpr int32_t TYPE_ID = 91;
    // More entries than this in a record marks it as hostile.
    static constexpr uint32_t MAX_STORED_ENTRIES = 1024;

    // Not kept alive: the registry's reference keeps it, and a type another
    // of its name replaces is freed once nobody holds it.
    CItemModType();
    ~CItemModType() override;
    CItemModType(const CItemModType&) = delete;
    CItemModType& operator=(const CItemModType&) = delete;

    // Base form, DisplayName, an int32 count and each entry's record
    // (appended). 1 when read whole; 0 for a null archive, a short stream or
    // a count over the cap (logged), with nothing appended.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Children are attached by their creator: 0.
    int AddChild(CDataDefObject* child) override;
    // "ItemModEntry": CreateItemModEntry under this type's name; null for
    // any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // "InternalName" (kept when set), "DisplayName", any letter case; 0 for
    // any other tag.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Entries released.
    void ClearData() override;

    // Takes a reference; null is ignored.
    void AddEntry(CItemModTypeEntry* entry);
    void ClearEntries();

    const std::vector<CItemModTypeEntry*>& GetEntries() const { return m_Entries; }
    const std::string& GetDisplayName() const { return m_DisplayName; }

private:
    std::vector<CItemModTypeEntry*> m_Entries;   // one reference each
    std::string m_DisplayName;
};
