/*
 * Keeps the mountain ranges in one shared list and fills, saves and restores the fields of each
 * range. Data arrives either tag by tag through SetField or as a saved block through Load, which
 * has to read the fields in the order Save writes them. A range has two names: the look-ups by
 * name here compare its own m_Name, while the shared list's index goes by the internal name.
 */
#include "game/Defs/Terrain/MountainRangeType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
CNamedDefList<CMountainRangeType>& GetMountainRangeTypeList()
{
    // Built on the first call, so it does not depend on the start-up order of other globals. With
    // no obtain rule given, the registry's Obtain clears a range it finds again.
    static CNamedDefList<CMountainRangeType> list("MountainRangeType");
    return list;
}

void AddMountainRangeNameOnce(std::vector<std::string>& list, const char* name)
{
    const std::string text = DefText(name);
    // Exact compare, so names that differ only in case are both kept; order of first appearance is
    // preserved.
    if (std::find(list.begin(), list.end(), text) == list.end()) {
        list.push_back(text);
    }
}
} // namespace

CMountainRangeType::CMountainRangeType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CMountainRangeType::~CMountainRangeType() = default;

int CMountainRangeType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Everything is read into locals and swapped in only after the error check, so a short stream
    // leaves these fields as they were.
    std::string name;
    std::vector<std::string> lists[4];
    archive->ReadString(name);
    for (std::vector<std::string>& list : lists) {
        ReadDefStrings(archive, list);
    }
    if (archive->HasError()) {
        return 0;
    }
    m_Name.swap(name);
    m_Primary.swap(lists[0]);
    m_Secondary.swap(lists[1]);
    m_Tertiary.swap(lists[2]);
    m_AmbientSFX.swap(lists[3]);
    return 1;
}

int CMountainRangeType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Name);
    archive->WriteStringVector(m_Primary);
    archive->WriteStringVector(m_Secondary);
    archive->WriteStringVector(m_Tertiary);
    archive->WriteStringVector(m_AmbientSFX);
    return 1;
}

int CMountainRangeType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        m_Name = DefText(value);
    } else if (platform::EqualsNoCase(name, "Primary")) {
        // Each element adds one name, so three Primary elements give up to three entries, whereas
        // a second InternalName replaces the first. A repeated name still returns 1.
        AddMountainRangeNameOnce(m_Primary, value);
    } else if (platform::EqualsNoCase(name, "Secondary")) {
        AddMountainRangeNameOnce(m_Secondary, value);
    } else if (platform::EqualsNoCase(name, "Tertiary")) {
        AddMountainRangeNameOnce(m_Tertiary, value);
    } else if (platform::EqualsNoCase(name, "AmbientSFX")) {
        AddMountainRangeNameOnce(m_AmbientSFX, value);
    } else {
        return 0;
    }
    return 1;
}

void CMountainRangeType::ClearData()
{
    m_Primary.clear();
    m_Secondary.clear();
    m_Tertiary.clear();
    m_AmbientSFX.clear();
}

CMountainRangeType* FindMountainRangeType(const char* name)
{
    // Comparing a std::string with a null pointer is undefined, so null stops here.
    if (name == nullptr) {
        return nullptr;
    }
    CMountainRangeType* range =
        GetMountainRangeTypeList().FindIf([name](const CMountainRangeType* entry) { return entry->GetName() == name; });
    if (range != nullptr) {
        // Borrowed: the list's own reference keeps the range.
        range->Release();
    }
    return range;
}

CMountainRangeType* FindOrCreateMountainRangeType(const char* name)
{
    if (name != nullptr) {
        CMountainRangeType* found = GetMountainRangeTypeList().FindIf(
            [name](const CMountainRangeType* entry) { return entry->GetName() == name; });
        if (found != nullptr) {
            return found;
        }
    }
    // This search goes by internal name, so SetName has to follow for later look-ups by own name
    // to find the range.
    CMountainRangeType* range = GetMountainRangeTypeList().FindOrAdd(name);
    if (range != nullptr) {
        range->SetName(name);
    }
    return range;
}

CMountainRangeType* GetMountainRangeTypeByIndex(int32_t index)
{
    return GetMountainRangeTypeList().GetAt(index);
}

int32_t GetMountainRangeTypeCount()
{
    return int32_t(GetMountainRangeTypeList().GetCount());
}

void SaveAllMountainRangeTypes(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetMountainRangeTypeList().SaveAll(*archive);
    }
}

int LoadAllMountainRangeTypes(CSaveArchive* archive)
{
    return GetMountainRangeTypeList().LoadAllOrNothing(archive);
}

void ResetMountainRangeTypes()
{
    GetMountainRangeTypeList().ClearPass();
}

void DeleteAllMountainRangeTypes()
{
    // Ranges are deleted even while references remain, so no pointer handed out earlier may be
    // used afterwards.
    GetMountainRangeTypeList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateMountainRangeTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetMountainRangeTypeList());
}
