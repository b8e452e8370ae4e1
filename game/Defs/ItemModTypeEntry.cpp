/*
 * Fills an item modifier entry either from definition text or from a saved archive, and writes it
 * back to an archive. From text, SetField stores one named value per call and CreateChild passes
 * nested spinner tags to AddSpinnerEntry. From an archive, Load reads the fields in the order in
 * which Save writes them, so a change to one needs the same change in the other. Both routes add
 * to m_SpinnerEntries, a list of raw pointers whose references the destructor gives back.
 */
#include "game/Defs/ItemModTypeEntry.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/ItemModTypeSpinnerEntry.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <utility>

namespace
{
// The least a stored spinner entry takes: the base form (four texts, three
// int32), its name and its count.
constexpr size_t ITEM_MOD_SPINNER_MIN_BYTES = 4 * 4 + 3 * 4 + 4 + 4;
} // namespace

CItemModTypeEntry::CItemModTypeEntry()
{
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CItemModTypeEntry::~CItemModTypeEntry()
{
    // The list holds raw pointers, so its references must be given back by hand. A spinner that
    // someone else still holds outlives the entry.
    for (CItemModTypeEntry_SpinnerEntry* spinner : m_SpinnerEntries) {
        spinner->Release();
    }
}

int CItemModTypeEntry::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // What follows the base form goes into locals first, so a record that breaks off midway leaves
    // these members and the spinner list as they were.
    std::string displayName;
    std::string entryType;
    std::string dataFillOverride;
    archive->ReadString(displayName);
    archive->ReadString(entryType);
    archive->ReadString(dataFillOverride);
    const int32_t sliderMin = archive->ReadInt32();
    const int32_t sliderMax = archive->ReadInt32();
    const int32_t canBeRestricted = archive->ReadInt32();
    const uint32_t count = archive->ReadCount(ITEM_MOD_SPINNER_MIN_BYTES);
    // A count of 256 passes; 257 sets the archive's error, so the loop below makes no spinner and
    // Load returns 0.
    if (count > MAX_STORED_SPINNER_ENTRIES) {
        archive->SetError("ItemModEntry: more spinner entries than an entry can hold");
    }
    std::vector<SmartPtr<CItemModTypeEntry_SpinnerEntry>> spinners;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        SmartPtr<CItemModTypeEntry_SpinnerEntry> spinner(new (std::nothrow) CItemModTypeEntry_SpinnerEntry());
        if (!spinner) {
            archive->SetError("ItemModEntry: out of memory for a spinner entry");
            break;
        }
        // The result is not looked at here: an error recorded in the archive ends the loop and is
        // caught by the test after it.
        spinner->Load(archive);
        spinners.push_back(spinner);
    }
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = std::move(displayName);
    m_EntryType = std::move(entryType);
    m_DataFillOverride = std::move(dataFillOverride);
    m_SliderMin = sliderMin;
    m_SliderMax = sliderMax;
    m_CanBeRestricted = canBeRestricted;
    for (const SmartPtr<CItemModTypeEntry_SpinnerEntry>& spinner : spinners) {
        // This reference is the list's own. The smart pointers give up theirs when the local
        // vector goes, so without it the list would keep dangling pointers.
        spinner->AddRef();
        m_SpinnerEntries.push_back(spinner.Get());
    }
    return 1;
}

int CItemModTypeEntry::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_EntryType);
    archive->WriteString(m_DataFillOverride);
    archive->WriteInt32(m_SliderMin);
    archive->WriteInt32(m_SliderMax);
    archive->WriteInt32(m_CanBeRestricted);
    archive->WriteInt32(int32_t(m_SpinnerEntries.size()));
    for (CItemModTypeEntry_SpinnerEntry* spinner : m_SpinnerEntries) {
        spinner->Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CItemModTypeEntry::FindChild(const char*, const char*)
{
    // Spinners are not looked up by tag and name; GetSpinnerEntries gives the whole list.
    return nullptr;
}

int CItemModTypeEntry::AddChild(CDataDefObject*)
{
    return 0;
}

CDataDefObject* CItemModTypeEntry::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CItemModTypeEntry_SpinnerEntry::TAG)) {
        return nullptr;
    }
    return AddSpinnerEntry(name);
}

int CItemModTypeEntry::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text for the fields below, except InternalName, which gets the
    // value as it came.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = text;
    } else if (platform::EqualsNoCase(name, "DataFillOverride")) {
        m_DataFillOverride = text;
    } else if (platform::EqualsNoCase(name, "Type")) {
        m_EntryType = text;
    } else if (platform::EqualsNoCase(name, "SliderMin")) {
        m_SliderMin = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "SliderMax")) {
        m_SliderMax = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "CanBeRestricted")) {
        m_CanBeRestricted = ParseDefInt(text);
    } else {
        return 0;
    }
    return 1;
}

int CItemModTypeEntry::OnEndLoadData()
{
    return 1;
}

HRESULT CItemModTypeEntry::WriteXML(const char*, int)
{
    return E_FAIL;
}

CItemModTypeEntry_SpinnerEntry* CItemModTypeEntry::AddSpinnerEntry(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CItemModTypeEntry_SpinnerEntry* spinner = new (std::nothrow) CItemModTypeEntry_SpinnerEntry();
    if (spinner == nullptr) {
        EchoDebugMessage("ERROR: ItemModEntry %s: out of memory for spinner entry %s", GetInternalName(), name);
        return nullptr;
    }
    spinner->SetInternalName(name, 0);
    spinner->AddRef();
    m_SpinnerEntries.push_back(spinner);
    // The second reference is the caller's to release; the first stays with the list until the
    // destructor.
    spinner->AddRef();
    return spinner;
}
