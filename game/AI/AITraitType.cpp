/*
 * Keeps the game's character traits in one shared list and moves their texts between XML fields,
 * save archives and memory. Field names from the data files are looked up in a map that is filled
 * once, and the index found picks the string to set. The free functions pass their work to the
 * shared list, which is built on first use; those that take an archive answer 0 for a null one.
 */
#include "game/AI/AITraitType.h"

#include "engine/Core/SaveArchive.h"
#include "game/AI/AIDefList.h"
#include "game/Defs/Terrain/NamedDefList.h"

#include <iterator>
#include <map>
#include <mutex>

namespace
{
// The values index TRAIT_FIELD_NAMES, so both must keep the same order.
enum ETraitField
{
    TRAIT_DISPLAY_NAME,
    TRAIT_DESCRIPTION,
    TRAIT_ICON,
};

const char* const TRAIT_FIELD_NAMES[] = {"DisplayName", "Description", "Icon"};

// Written only inside the call_once below and just read afterwards, which is why lookups take no
// lock.
std::map<std::string, int>& GetTraitFieldMap()
{
    static std::map<std::string, int> names;
    return names;
}

std::once_flag g_TraitFieldNamesOnce;

// The list is allocated once and never deleted, so it stays usable while other static objects are
// destroyed at exit.
CAIDefList<CAITraitType>& GetAITraitTypeList()
{
    static auto* list = new CAIDefList<CAITraitType>("AITraitType", AI_DEF_LIST_CREATION_ORDER);
    return *list;
}
} // namespace

void InitAITraitTypeFieldNames()
{
    std::call_once(g_TraitFieldNamesOnce, [] {
        for (int index = 0; index < int(std::size(TRAIT_FIELD_NAMES)); ++index) {
            GetTraitFieldMap()[TRAIT_FIELD_NAMES[index]] = index;
        }
    });
}

// Reads in the order Save writes. With a stream older than VERSION_ICON the icon keeps the value
// it had.
int CAITraitType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Description);
    if (archive->GetVersion() >= VERSION_ICON) {
        archive->ReadString(m_Icon);
    }
    return archive->HasError() ? 0 : 1;
}

// The icon is written whatever the version, so the stream must be marked VERSION_ICON or later to
// read back in step.
int CAITraitType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Description);
    archive->WriteString(m_Icon);
    return 1;
}

int CAITraitType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    // Called here as well, so a field can be set even if nothing filled the map before; repeated
    // calls do nothing.
    InitAITraitTypeFieldNames();
    const auto found = GetTraitFieldMap().find(name);
    if (found == GetTraitFieldMap().end()) {
        return 0;
    }
    switch (found->second) {
    case TRAIT_DISPLAY_NAME:
        m_DisplayName = value;
        break;
    case TRAIT_DESCRIPTION:
        m_Description = value;
        break;
    case TRAIT_ICON:
        m_Icon = value;
        break;
    default:
        return 0;
    }
    return 1;
}

// Empties the trait's own texts only and leaves the base class's data alone. SetField refuses
// empty text, so it cannot do this job.
void CAITraitType::ClearData()
{
    m_DisplayName.clear();
    m_Description.clear();
    m_Icon.clear();
}

CAITraitType* FindAITraitTypeByName(const char* name)
{
    return GetAITraitTypeList().FindByName(name);
}

CAITraitType* FindAITraitTypeByExactName(std::string_view name)
{
    return GetAITraitTypeList().FindByExactName(name);
}

CAITraitType* FindOrCreateAITraitType(const char* name)
{
    return GetAITraitTypeList().FindOrCreate(name);
}

int SaveAITraitTypes(CSaveArchive* archive)
{
    return archive != nullptr ? GetAITraitTypeList().SaveAll(*archive) : 0;
}

int LoadAITraitTypes(CSaveArchive* archive)
{
    return archive != nullptr ? GetAITraitTypeList().LoadAll(*archive) : 0;
}

int32_t FinishLoadingAITraitTypes()
{
    return GetAITraitTypeList().EndLoadAll();
}

void ResetAITraitTypes()
{
    GetAITraitTypeList().ClearPass();
}

void ClearAITraitTypes()
{
    GetAITraitTypeList().DestroyPass();
}

void AppendAITraitTypes(std::vector<CDataDefObject*>& out)
{
    GetAITraitTypeList().ForEach([&out](CAITraitType* trait) {
        // The output vector holds plain pointers, so the reference is taken by hand and the caller
        // must release it.
        trait->AddRef();
        out.push_back(trait);
    });
}

std::unique_ptr<IDataDefTypeList> CreateAITraitTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetAITraitTypeList());
}
