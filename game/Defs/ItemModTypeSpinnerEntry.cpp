/*
 * Holds one spinner choice: a display name and the list of entry names it allows. SetField builds
 * it up from definition text one value at a time, while Load takes it whole from an archive in the
 * order Save wrote it. Both add to the list of allowed names but overwrite the display name.
 */
#include "game/Defs/ItemModTypeSpinnerEntry.h"

#include "engine/Core/SaveArchive.h"
#include "platform/os/AsciiText.h"

#include <utility>

CItemModTypeEntry_SpinnerEntry::CItemModTypeEntry_SpinnerEntry()
{
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CItemModTypeEntry_SpinnerEntry::~CItemModTypeEntry_SpinnerEntry() = default;

int CItemModTypeEntry_SpinnerEntry::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string displayName;
    archive->ReadString(displayName);
    const uint32_t count = archive->ReadCount(sizeof(int32_t));
    // 1024 names pass; 1025 set the error, so the loop reads none and the members below stay
    // unchanged.
    if (count > MAX_STORED_ALLOWED_ENTRIES) {
        archive->SetError("SpinnerEntry: more allowed entries than a spinner can hold");
    }
    std::vector<std::string> allowed;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        allowed.emplace_back();
        archive->ReadString(allowed.back());
    }
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = std::move(displayName);
    // Added at the end, not put in place of the old: loading two names into a spinner that has
    // three leaves five.
    m_AllowedItemModEntries.insert(m_AllowedItemModEntries.end(), allowed.begin(), allowed.end());
    return 1;
}

int CItemModTypeEntry_SpinnerEntry::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(int32_t(m_AllowedItemModEntries.size()));
    for (const std::string& allowed : m_AllowedItemModEntries) {
        archive->WriteString(allowed);
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CItemModTypeEntry_SpinnerEntry::FindChild(const char*, const char*)
{
    return nullptr;
}

int CItemModTypeEntry_SpinnerEntry::AddChild(CDataDefObject*)
{
    return 0;
}

int CItemModTypeEntry_SpinnerEntry::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = value != nullptr ? value : "";
    } else if (platform::EqualsNoCase(name, "AllowedItemModEntry")) {
        // Each call adds one name, so repeated tags build the list in file order and duplicates
        // are kept. A null value adds nothing, yet the field still counts as known and returns 1.
        if (value != nullptr) {
            m_AllowedItemModEntries.emplace_back(value);
        }
    } else {
        return 0;
    }
    return 1;
}

int CItemModTypeEntry_SpinnerEntry::OnEndLoadData()
{
    return 1;
}

HRESULT CItemModTypeEntry_SpinnerEntry::WriteXML(const char*, int)
{
    return E_FAIL;
}
