/*
 * Holds the tax levels, each with a display name, a rate and an unrest value, and reads them from
 * XML tags or a save stream. SetField turns a tag into an enum value through a shared map, which
 * must be filled before the first look-up; the constructor sees to that. The levels live in one
 * list, and the free functions at the end pass their calls on to it.
 */
#include "game/Defs/TaxRateDef.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"

#include <iterator>
#include <map>
#include <mutex>

namespace
{
enum ETaxRateTag
{
    TAX_RATE_TAG_DISPLAY_NAME,
    TAX_RATE_TAG_TAX_RATE,
    TAX_RATE_TAG_UNREST,
};

// Each position must equal the enum value of the same tag, because BuildTaxRateDefTagMap stores
// the array index. "Unrest" is at index 2, which is TAX_RATE_TAG_UNREST; swapping two names here
// would send values to the wrong field.
const char* const TAX_RATE_TAG_NAMES[] = {"DisplayName", "TaxRate", "Unrest"};

std::map<std::string, int>& GetTaxRateTagMap()
{
    static std::map<std::string, int> table;
    return table;
}

std::once_flag g_TaxRateTagMapOnce;

CNamedDefList<CTaxRateDef>& GetTaxRateList()
{
    static CNamedDefList<CTaxRateDef> list("TaxRateDef", NAMED_DEF_REUSE_FOUND);
    return list;
}
} // namespace

void BuildTaxRateDefTagMap()
{
    // The first call fills the map and calls made meanwhile wait for it to finish. After that the
    // map is only read, so SetField needs no lock for it.
    std::call_once(g_TaxRateTagMapOnce, [] {
        for (int index = 0; index < int(std::size(TAX_RATE_TAG_NAMES)); ++index) {
            GetTaxRateTagMap()[TAX_RATE_TAG_NAMES[index]] = index;
        }
    });
}

CTaxRateDef::CTaxRateDef()
{
    // The registry builds the map before loading; one made outside it
    // (a test, a tool) must not find it empty.
    BuildTaxRateDefTagMap();
}

CTaxRateDef::~CTaxRateDef() = default;

int CTaxRateDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Fields go straight into the members in the order Save writes them, so after a result of 0
    // the object may hold part of a record.
    archive->ReadString(m_DisplayName);
    m_TaxRate = archive->ReadFloat();
    m_Unrest = archive->ReadFloat();
    return archive->HasError() ? 0 : 1;
}

int CTaxRateDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteFloat(m_TaxRate);
    archive->WriteFloat(m_Unrest);
    return 1;
}

CDataDefObject* CTaxRateDef::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CTaxRateDef::AddChild(CDataDefObject* child)
{
    return 0;
}

int CTaxRateDef::SetField(const char* name, const char* value)
{
    // An empty value is refused and the old one kept, so a display name can be emptied by
    // ClearData but not from here.
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    // The map compares exactly: "taxrate" is not found and gives 0, and so does "InternalName",
    // which has no entry.
    const auto found = GetTaxRateTagMap().find(name);
    if (found == GetTaxRateTagMap().end()) {
        return 0;
    }
    switch (found->second) {
    case TAX_RATE_TAG_DISPLAY_NAME:
        m_DisplayName = value;
        break;
    case TAX_RATE_TAG_TAX_RATE:
        m_TaxRate = ParseDefFloat(value);
        break;
    case TAX_RATE_TAG_UNREST:
        m_Unrest = ParseDefFloat(value);
        break;
    // Reached only if a name is added to the table without a case of its own.
    default:
        return 0;
    }
    return 1;
}

int CTaxRateDef::OnEndLoadData()
{
    return 1;
}

HRESULT CTaxRateDef::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CTaxRateDef::ClearData()
{
    m_DisplayName.clear();
    m_TaxRate = 0.0f;
    m_Unrest = 0.0f;
}

CTaxRateDef* FindTaxRateDefByName(const char* name)
{
    return GetTaxRateList().Find(name);
}

CTaxRateDef* GetTaxRateDefByIndex(int32_t index)
{
    return GetTaxRateList().GetAt(index);
}

int32_t GetTaxRateDefCount()
{
    return int32_t(GetTaxRateList().GetCount());
}

// Names match exactly here, so the list's own find-or-add serves and no separate look-up under a
// lock is needed.
CTaxRateDef* FindOrCreateTaxRateDef(const char* name)
{
    return GetTaxRateList().FindOrAdd(name);
}

void SaveAllTaxRateDefs(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetTaxRateList().SaveAll(*archive);
    }
}

int LoadAllTaxRateDefs(CSaveArchive* archive)
{
    return GetTaxRateList().LoadAllOrNothing(archive);
}

void ResetTaxRateDefs()
{
    GetTaxRateList().ClearPass();
}

void DeleteAllTaxRateDefs()
{
    GetTaxRateList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateTaxRateDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetTaxRateList());
}
