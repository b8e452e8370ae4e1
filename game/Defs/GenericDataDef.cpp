/*
 * Keeps a definition's data as one ordered list of entries, in which a null child marks a field
 * and a set child a nested definition. SetField and AddChild append to the list; Load appends
 * fields itself and gets children by way of the factory. Save and AppendXML walk it from front to
 * back, so data leaves in the order it came. Each child entry holds one reference, taken in
 * AddChild and given back through DropEntry, which both ClearData and ReleaseChildren use.
 */
#include "game/Defs/GenericDataDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Data/UnknownDataDefObject.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"

#include <strings.h>

#include <cstring>

namespace
{
// These two values are part of the stored form: changing them makes existing archives unreadable.
constexpr int32_t ENTRY_FIELD = 0;
constexpr int32_t ENTRY_CHILD = 1;
// The smallest entry in the stream: its kind and two empty texts.
constexpr size_t MIN_GENERIC_ENTRY_BYTES = 12;

const char* const INTERNAL_NAME = "InternalName";

// An unknown definition keeps its fields in a bucket; written back as an
// element with its name as attribute and one leaf per value.
void AppendUnknownXML(CXMLFileCreator& creator, pugi::xml_node parent, const CUnknownDataDefObject& unknown)
{
    pugi::xml_node element = creator.AddElement(parent, unknown.GetTagName());
    bool nameWritten = false;
    if (unknown.HasInternalName()) {
        creator.AddAttribute(element, nullptr, INTERNAL_NAME, unknown.GetInternalName());
    }
    // Only the first value that repeats the name is skipped; a second identical one is written as
    // a leaf like the rest.
    for (const auto& value : unknown.GetValues()) {
        // The attribute gave the name; its echo in the bucket is not a field of its own.
        if (!nameWritten && value.first == INTERNAL_NAME && value.second == unknown.GetInternalName()) {
            nameWritten = true;
            continue;
        }
        creator.AddTextElement(element, value.first.c_str(), value.second);
    }
}
} // namespace

CGenericDataDef::~CGenericDataDef()
{
    // An entry holds its child as a plain pointer, so destroying the list alone would never give
    // the references back.
    ClearData();
}

int CGenericDataDef::Load(CSaveArchive* archive)
{
    // The base form comes first in the stream and has to be consumed before the entry count can be
    // read.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const uint32_t count = archive->ReadCount(MIN_GENERIC_ENTRY_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t kind = archive->ReadInt32();
        if (kind == ENTRY_FIELD) {
            SEntry entry;
            archive->ReadString(entry.name);
            archive->ReadString(entry.value);
            // A field cut off in the middle is not kept, but entries read before the error stay in
            // the list even though the load answers 0.
            if (!archive->HasError()) {
                m_Entries.push_back(std::move(entry));
            }
            continue;
        }
        if (kind != ENTRY_CHILD) {
            archive->SetError("CGenericDataDef::Load: bad entry kind");
            break;
        }
        std::string tag;
        std::string name;
        archive->ReadString(tag);
        archive->ReadString(name);
        if (archive->HasError()) {
            break;
        }
        // Tag and name are stored ahead of the child's own form because the object has to exist
        // before it can read itself. AddChild puts a new child at the end of the list, so the last
        // entry tells whether this definition really holds it.
        CDataDefObject* child = CreateDataDefThroughFactory(tag.c_str(), name.c_str(), this);
        // The child's bytes can only be passed over by reading them, so a
        // child that cannot be made, or that this definition does not hold,
        // ends the load.
        if (child == nullptr || m_Entries.empty() || m_Entries.back().child != child) {
            EchoDebugMessage("ERROR: CGenericDataDef::Load: '%s' cannot hold a child '%s' of tag '%s'",
                             GetInternalName(), name.c_str(), tag.c_str());
            if (child != nullptr) {
                child->Release();
            }
            archive->SetError("CGenericDataDef::Load: child not held");
            break;
        }
        const int loaded = child->Load(archive);
        // The counter for the child's type is moved only by a child that was read whole.
        if (loaded != 0) {
            RaiseDataDefCreationCounterPast(child->GetTypeID(), child->GetSequenceNumber());
        }
        // This gives back the factory's reference; the entry keeps the one AddChild took, so the
        // child lives on. It stands before the failure test so that both outcomes release it.
        child->Release();
        if (loaded == 0) {
            archive->SetError("CGenericDataDef::Load: child could not be read");
            break;
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CGenericDataDef::Load: '%s' of tag '%s' could not be read", GetInternalName(),
                         GetTagName());
        return 0;
    }
    return 1;
}

int CGenericDataDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The count covers fields and children together. A field "Cost" of "5" followed by one child
    // is written as 2, then 0, "Cost", "5", then 1, the child's tag, its name and its own form.
    archive->WriteInt32(int32_t(m_Entries.size()));
    for (const SEntry& entry : m_Entries) {
        if (entry.child == nullptr) {
            archive->WriteInt32(ENTRY_FIELD);
            archive->WriteString(entry.name);
            archive->WriteString(entry.value);
            continue;
        }
        archive->WriteInt32(ENTRY_CHILD);
        archive->WriteString(entry.child->GetTagName());
        archive->WriteString(entry.child->GetInternalName());
        // A child that fails ends the save at once, with the count and the earlier entries already
        // in the archive.
        if (entry.child->Save(archive) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* CGenericDataDef::FindChild(const char* tag, const char* name)
{
    // Names are compared by hash only, and the first match in entry order wins. The caller has to
    // release the reference added to the result.
    const int32_t key = HashDefName(name);
    const bool compareTag = tag != nullptr && tag[0] != '\0';
    for (const SEntry& entry : m_Entries) {
        if (entry.child == nullptr || entry.child->GetNameHash() != key) {
            continue;
        }
        if (compareTag && strcasecmp(entry.child->GetTagName(), tag) != 0) {
            continue;
        }
        entry.child->AddRef();
        return entry.child;
    }
    return nullptr;
}

int CGenericDataDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr || child == this) {
        return 0;
    }
    // A type without a row in the table passes this test and can be held.
    const SDataDefTypeRow* row = FindDataDefTypeRowByID(child->GetTypeID());
    if (row != nullptr && IsListedDataDefKind(row->kind)) {
        return 0;
    }
    // Only the very same object is refused; a different child with an equal name is accepted.
    for (const SEntry& entry : m_Entries) {
        if (entry.child == child) {
            return 0;
        }
    }
    SEntry entry;
    entry.child = child;
    // Unknown definitions stay the global unknown list's.
    entry.owned = child->GetTypeID() != 0;
    // This reference belongs to the entry. The caller's own is left alone and stays the caller's
    // to release.
    child->AddRef();
    m_Entries.push_back(std::move(entry));
    return 1;
}

// The name plays no part here and the tag is only tested for being present. The result is not in
// the list until it is passed to AddChild.
CDataDefObject* CGenericDataDef::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || tag[0] == '\0') {
        return nullptr;
    }
    CDataDefObject* child = CreateGenericDataDef();
    child->AddRef();
    return child;
}

int CGenericDataDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    SEntry entry;
    entry.name = name;
    entry.value = value != nullptr ? value : "";
    // A repeated name adds an entry and replaces nothing: after "Cost" 5 and "Cost" 7 both are
    // saved, while FindFieldValue still answers 5.
    m_Entries.push_back(std::move(entry));
    return 1;
}

HRESULT CGenericDataDef::WriteXML(const char* path, int overwrite)
{
    // The container must not be a registered tag, or the reader would take
    // it for a definition of its own.
    std::string root = std::string(GetTagName()) + "s";
    // A tag "Room" gives the container "Rooms", or "Definitions" should "Rooms" itself be
    // registered.
    if (FindDataDefTypeRow(root.c_str()) != nullptr) {
        root = "Definitions";
    }
    CXMLFileCreator creator(root.c_str());
    // The whole tree is built in memory first, so a child that cannot be written stops the work
    // before the file is touched.
    if (!AppendXML(creator, pugi::xml_node())) {
        return E_FAIL;
    }
    if (FAILED(creator.Save(path, overwrite))) {
        EchoDebugMessage("ERROR: CGenericDataDef::WriteXML: could not write '%s'", path != nullptr ? path : "");
        return E_FAIL;
    }
    return S_OK;
}

void CGenericDataDef::ClearData()
{
    for (SEntry& entry : m_Entries) {
        DropEntry(entry);
    }
    m_Entries.clear();
}

// Fields are moved to a fresh list in their old order while children are dropped; the swap then
// discards the emptied entries.
void CGenericDataDef::ReleaseChildren()
{
    std::vector<SEntry> fields;
    for (SEntry& entry : m_Entries) {
        if (entry.child != nullptr) {
            DropEntry(entry);
        } else {
            fields.push_back(std::move(entry));
        }
    }
    m_Entries.swap(fields);
}

bool CGenericDataDef::AppendXML(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    pugi::xml_node element = creator.AddElement(parent, GetTagName());
    // The reader names a definition from its "InternalName" attribute and
    // hands that attribute to SetField first; a name the factory made up
    // ("Room 2") came from no field and is not written, so the reader makes
    // one up again.
    size_t nameEntry = m_Entries.size();
    // Only the first "InternalName" field is considered. With "Cost" at 0 and a matching
    // "InternalName" at 1, nameEntry becomes 1, the name is written as the attribute and the loop
    // below writes only "Cost". If the value differs from the current name, nameEntry stays at the
    // size, meaning none, and the field goes out as an ordinary leaf.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const SEntry& entry = m_Entries[i];
        if (entry.child == nullptr && entry.name == INTERNAL_NAME) {
            if (entry.value == GetInternalName()) {
                nameEntry = i;
            }
            break;
        }
    }
    if (nameEntry < m_Entries.size()) {
        creator.AddAttribute(element, nullptr, INTERNAL_NAME, GetInternalName());
    }
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (i == nameEntry) {
            continue;
        }
        const SEntry& entry = m_Entries[i];
        if (entry.child == nullptr) {
            // An empty value cannot be written: the reader passes over empty
            // elements, and XML never gives a generic definition one.
            creator.AddTextElement(element, entry.name.c_str(), entry.value);
            continue;
        }
        // The class of the child decides how it is written: generic ones recurse, unknown ones are
        // written from their bucket, and any other class fails the whole write rather than being
        // left out silently.
        if (const auto* generic = dynamic_cast<const CGenericDataDef*>(entry.child)) {
            if (!generic->AppendXML(creator, element)) {
                return false;
            }
            continue;
        }
        if (const auto* unknown = dynamic_cast<const CUnknownDataDefObject*>(entry.child)) {
            AppendUnknownXML(creator, element, *unknown);
            continue;
        }
        EchoDebugMessage("ERROR: CGenericDataDef::WriteXML: child '%s' of tag '%s' in '%s' cannot be written",
                         entry.child->GetInternalName(), entry.child->GetTagName(), GetInternalName());
        return false;
    }
    return true;
}

// Letter case must match exactly. The pointer leads into the entry's own string, so it must not be
// kept across a change to the entries.
const char* CGenericDataDef::FindFieldValue(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    for (const SEntry& entry : m_Entries) {
        if (entry.child == nullptr && entry.name == name) {
            return entry.value.c_str();
        }
    }
    return nullptr;
}

void CGenericDataDef::DropEntry(SEntry& entry)
{
    if (entry.child == nullptr) {
        return;
    }
    // The owned flag set in AddChild picks the way out: an owned child goes through the ownership
    // helper, an unknown one only loses this reference.
    if (entry.owned) {
        ReleaseOwnedDataDef(entry.child);
    } else {
        entry.child->Release();
    }
    // With the pointer cleared, a second call on the same entry does nothing.
    entry.child = nullptr;
}

CDataDefObject* CreateGenericDataDef()
{
    return new CGenericDataDef();
}

void ReleaseGenericDataDefChildren(CDataDefObject* definition)
{
    // A null pointer or a definition of another class fails the cast and is left as it is.
    if (auto* generic = dynamic_cast<CGenericDataDef*>(definition)) {
        generic->ReleaseChildren();
    }
}
