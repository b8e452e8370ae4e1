/*
 * Implements a named group of item modifier entries: reading and writing its record, taking XML
 * fields and children, and owning the entries. Every entry joins through AddEntry, which takes the
 * reference that ClearEntries later gives back. Loading gathers entries in a local list first and
 * hands them over only when the whole record has been read.
 */
#include "game/Defs/ItemModType.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ItemModTypeEntry.h"
#include "game/Defs/ItemModTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <utility>

namespace
{
// The least a stored entry takes: the base form (four texts, three int32),
// three texts, three int32 and the spinner count.
constexpr size_t ITEM_MOD_ENTRY_MIN_BYTES = 4 * 4 + 3 * 4 + 3 * 4 + 3 * 4 + 4;
} // namespace

CItemModType::CItemModType()
{
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CItemModType::~CItemModType()
{
    ClearEntries();
}

int CItemModType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into a local so that a failed load leaves the current display name and entries as they
    // were; the base form has already been read into the object by then.
    std::string displayName;
    archive->ReadString(displayName);
    // The least size passed here works out at 16 + 12 + 12 + 12 + 4 = 56 bytes per entry.
    const uint32_t count = archive->ReadCount(ITEM_MOD_ENTRY_MIN_BYTES);
    // Exactly 1024 entries pass; 1025 sets the archive's error, which keeps the loop below from
    // running at all.
    if (count > MAX_STORED_ENTRIES) {
        archive->SetError("ItemModifierType: more entries than a type can hold");
    }
    std::vector<SmartPtr<CItemModTypeEntry>> entries;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        SmartPtr<CItemModTypeEntry> entry(new (std::nothrow) CItemModTypeEntry());
        if (!entry) {
            archive->SetError("ItemModifierType: out of memory for an entry");
            break;
        }
        // The return value is not consulted: the archive's error state ends the loop and rejects
        // the record, and the local list then lets go of what was gathered.
        entry->Load(archive);
        entries.push_back(entry);
    }
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = std::move(displayName);
    // AddEntry takes the type's own reference before the local list drops its one. Entries already
    // present stay in front of the loaded ones.
    for (const SmartPtr<CItemModTypeEntry>& entry : entries) {
        AddEntry(entry.Get());
    }
    return 1;
}

int CItemModType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    // The count must precede the records, because Load uses it to know how many to read.
    archive->WriteInt32(int32_t(m_Entries.size()));
    for (CItemModTypeEntry* entry : m_Entries) {
        entry->Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CItemModType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CItemModType::AddChild(CDataDefObject*)
{
    return 0;
}

CDataDefObject* CItemModType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CItemModTypeEntry::TAG)) {
        return nullptr;
    }
    return CreateItemModEntry(this, name);
}

int CItemModType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = value != nullptr ? value : "";
    } else {
        return 0;
    }
    return 1;
}

int CItemModType::OnEndLoadData()
{
    return 1;
}

HRESULT CItemModType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CItemModType::ClearData()
{
    // Only the entries go; the display name is kept.
    ClearEntries();
}

void CItemModType::AddEntry(CItemModTypeEntry* entry)
{
    if (entry == nullptr) {
        return;
    }
    entry->AddRef();
    m_Entries.push_back(entry);
}

void CItemModType::ClearEntries()
{
    std::vector<CItemModTypeEntry*> entries;
    // The member list is emptied before the first Release, so code run by an entry's destruction
    // finds no half-released list, and a second call finds nothing to release twice.
    entries.swap(m_Entries);
    for (CItemModTypeEntry* entry : entries) {
        entry->Release();
    }
}
