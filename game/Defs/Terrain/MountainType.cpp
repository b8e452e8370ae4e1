/*
 * Keeps the mountain types in one shared list and fills, saves and restores the fields of each.
 * Values come from SetField as text, which is converted and limited there, or from Load, which
 * takes them in the order Save wrote them. Look-ups compare the mountain's own m_Name, while the
 * list's index uses the internal name.
 */
#include "game/Defs/Terrain/MountainType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

namespace
{
CNamedDefList<CMountainType>& GetMountainTypeList()
{
    static CNamedDefList<CMountainType> list("MountainType");
    return list;
}
} // namespace

CMountainType::CMountainType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CMountainType::~CMountainType() = default;

int CMountainType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Locals hold the values until the whole record has read without error; only then do the
    // members change.
    std::string name;
    std::string model;
    archive->ReadString(name);
    archive->ReadString(model);
    const int32_t frequency = archive->ReadInt32();
    const int32_t isWaterfall = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_Name.swap(name);
    m_Model.swap(model);
    m_Frequency = frequency;
    m_IsWaterfall = isWaterfall;
    return 1;
}

int CMountainType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Name);
    archive->WriteString(m_Model);
    archive->WriteInt32(m_Frequency);
    archive->WriteInt32(m_IsWaterfall);
    return 1;
}

int CMountainType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text: it empties the name or model and turns the waterfall flag
    // off.
    const char* text = value != nullptr ? value : "";
    if (platform::EqualsNoCase(name, "InternalName")) {
        m_Name = text;
    } else if (platform::EqualsNoCase(name, "Model")) {
        m_Model = text;
    } else if (platform::EqualsNoCase(name, "IsWaterfall")) {
        // Only "TRUE" in any case and "1" set the flag; "yes" or "2" gives 0.
        m_IsWaterfall = platform::EqualsNoCase(text, "TRUE") || platform::EqualsNoCase(text, "1") ? 1 : 0;
    } else if (platform::EqualsNoCase(name, "Frequency")) {
        // Read like a tree's likelihood, so that data can weigh mountains.
        m_Frequency = std::clamp(ParseDefInt(text), 1, MAX_FREQUENCY);
    } else {
        return 0;
    }
    return 1;
}

void CMountainType::ClearData()
{
    // The name has to stay, because a cleared mountain remains listed and is still looked up by
    // it.
    m_Model.clear();
    m_IsWaterfall = 0;
}

CMountainType* FindMountainType(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetMountainTypeList().FindIf([name](const CMountainType* mountain) { return mountain->GetName() == name; });
}

CMountainType* FindOrCreateMountainType(const char* name)
{
    // The reference FindIf added passes straight to the caller, and the mountain found is not
    // cleared.
    if (CMountainType* found = FindMountainType(name)) {
        return found;
    }
    CMountainType* mountain = GetMountainTypeList().FindOrAdd(name);
    if (mountain != nullptr) {
        mountain->SetName(name);
    }
    return mountain;
}

int32_t GetMountainTypeCount()
{
    return int32_t(GetMountainTypeList().GetCount());
}

void SaveAllMountainTypes(CSaveArchive* archive)
{
    // SaveAll takes a reference, so null is stopped here; LoadAllOrNothing checks its pointer
    // itself.
    if (archive != nullptr) {
        GetMountainTypeList().SaveAll(*archive);
    }
}

int LoadAllMountainTypes(CSaveArchive* archive)
{
    return GetMountainTypeList().LoadAllOrNothing(archive);
}

void ResetMountainTypes()
{
    GetMountainTypeList().ClearPass();
}

void DeleteAllMountainTypes()
{
    GetMountainTypeList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateMountainTypeDefList()
{
    // The caller owns only the forwarder; the list behind it is static and outlives it.
    return std::make_unique<CForwardingDefTypeList>(&GetMountainTypeList());
}
