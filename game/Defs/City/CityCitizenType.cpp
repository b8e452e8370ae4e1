/*
 * Reads, stores and saves the kinds of citizen a city can have, and keeps them in one shared list.
 * A definition is filled either from text, where SetField turns a tag into a number through a
 * shared map and stores the value, or from an archive, where Load reads the fields in the order
 * Save wrote them. The map must be filled before the first SetField, which the constructor sees
 * to. The free functions at the end work on one static list, and the registry reaches that same
 * list through a forwarder.
 */
#include "game/Defs/City/CityCitizenType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <iterator>
#include <mutex>
#include <vector>

namespace
{
// The values are positions in CITIZEN_TAG_NAMES and must keep its order: "TaxRate" stands at 3
// there, so the map gives 3 and SetField takes the CITIZEN_TAG_TAX_RATE case.
enum ECitizenTag
{
    CITIZEN_TAG_TYPE,
    CITIZEN_TAG_DISPLAY_NAME,
    CITIZEN_TAG_ICON,
    CITIZEN_TAG_TAX_RATE,
    CITIZEN_TAG_RESOURCE_PRODUCTION,
};

const char* const CITIZEN_TAG_NAMES[] = {"Type", "DisplayName", "Icon", "TaxRate", "ResourceProduction"};
const char* const CITIZEN_KIND_NAMES[] = {"Rebel", "Farmer", "Worker", "Craftsman"};

std::map<std::string, int>& GetCitizenTagMap()
{
    static std::map<std::string, int> table;
    return table;
}

std::once_flag g_CitizenTagMapOnce;

CNamedDefList<CCityCitizenType>& GetCitizenTypeList()
{
    static CNamedDefList<CCityCitizenType> list("CityCitizenType", NAMED_DEF_REUSE_FOUND);
    return list;
}
} // namespace

int32_t ParseCityCitizenKind(const char* text)
{
    if (text == nullptr) {
        return CITIZEN_KIND_NONE;
    }
    // The position in the name table is the kind's value, so "worker" gives 2,
    // CITIZEN_KIND_WORKER; the table must follow the enum from 0 on.
    for (int32_t kind = 0; kind < int32_t(std::size(CITIZEN_KIND_NAMES)); ++kind) {
        if (platform::EqualsNoCase(text, CITIZEN_KIND_NAMES[kind])) {
            return kind;
        }
    }
    return CITIZEN_KIND_NONE;
}

void BuildCityCitizenTypeTagMap()
{
    std::call_once(g_CitizenTagMapOnce, [] {
        for (int index = 0; index < int(std::size(CITIZEN_TAG_NAMES)); ++index) {
            GetCitizenTagMap()[CITIZEN_TAG_NAMES[index]] = index;
        }
    });
}

CCityCitizenType::CCityCitizenType()
{
    // The registry builds the map before loading; one made outside it
    // (a test, a tool) must not find it empty.
    BuildCityCitizenTypeTagMap();
}

CCityCitizenType::~CCityCitizenType() = default;

int CCityCitizenType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_Kind = archive->ReadInt32();
    archive->ReadString(m_DisplayName);
    archive->ReadString(m_Icon);
    m_TaxRate = archive->ReadFloat();
    // A name of length 0 and its amount take 8 bytes at least.
    const uint32_t count = archive->ReadCount(2 * sizeof(int32_t));
    // Pairs gather here first, so that a stream ending among them leaves the member map as it was.
    // A name that comes twice keeps its later amount.
    std::map<std::string, float> production;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        production[name] = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }
    // Merged, not replaced: with Food 1 and Wood 2 present, a stream holding Food 3 leaves Food 3
    // and Wood 2.
    for (const auto& entry : production) {
        m_ResourceProduction[entry.first] = entry.second;
    }
    return 1;
}

int CCityCitizenType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Kind);
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Icon);
    archive->WriteFloat(m_TaxRate);
    archive->WriteInt32(int32_t(m_ResourceProduction.size()));
    // Load expects exactly as many pairs as the count just written, each name before its amount.
    for (const auto& entry : m_ResourceProduction) {
        archive->WriteString(entry.first);
        archive->WriteFloat(entry.second);
    }
    return 1;
}

CDataDefObject* CCityCitizenType::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CCityCitizenType::AddChild(CDataDefObject* child)
{
    return 0;
}

int CCityCitizenType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    // Tags match by exact case, unlike the kind names: the tag "taxrate" is refused, while the
    // value "farmer" is accepted for "Type".
    const auto found = GetCitizenTagMap().find(name);
    if (found == GetCitizenTagMap().end()) {
        return 0;
    }
    switch (found->second) {
    case CITIZEN_TAG_TYPE:
        m_Kind = ParseCityCitizenKind(value);
        if (m_Kind == CITIZEN_KIND_NONE) {
            EchoDebugMessage("WARNING: Read invalid city citizen type %s", value);
        }
        break;
    case CITIZEN_TAG_DISPLAY_NAME:
        m_DisplayName = value;
        break;
    case CITIZEN_TAG_ICON:
        m_Icon = value;
        break;
    case CITIZEN_TAG_TAX_RATE:
        m_TaxRate = ParseDefFloat(value);
        break;
    case CITIZEN_TAG_RESOURCE_PRODUCTION:
        SetResourceProduction(value);
        break;
    default:
        return 0;
    }
    return 1;
}

int CCityCitizenType::OnEndLoadData()
{
    return 1;
}

HRESULT CCityCitizenType::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

// Restores the values a new definition starts with; the base object's own data is not touched
// here.
void CCityCitizenType::ClearData()
{
    m_Kind = CITIZEN_KIND_NONE;
    m_DisplayName.clear();
    m_Icon.clear();
    m_TaxRate = 1.0f;
    m_ResourceProduction.clear();
}

void CCityCitizenType::SetResourceProduction(const char* text)
{
    std::vector<std::string> tokens;
    SplitDefTokens(text, ", ", tokens);
    // "Grain, 2.5" sets Grain to 2.5, replacing an earlier amount instead of adding to it. "Fine
    // Wood, 2" splits into three tokens and is ignored, so a resource name here cannot hold a
    // blank.
    if (tokens.size() == 2) {
        m_ResourceProduction[tokens[0]] = ParseDefFloat(tokens[1].c_str());
    }
}

CCityCitizenType* FindCityCitizenType(const char* name)
{
    return GetCitizenTypeList().Find(name);
}

CCityCitizenType* FindOrCreateCityCitizenType(const char* name)
{
    return GetCitizenTypeList().FindOrAdd(name);
}

void SaveAllCityCitizenTypes(CSaveArchive* archive)
{
    // SaveAll takes the archive by reference, so a null pointer must be stopped before the call.
    if (archive != nullptr) {
        GetCitizenTypeList().SaveAll(*archive);
    }
}

int LoadAllCityCitizenTypes(CSaveArchive* archive)
{
    return GetCitizenTypeList().LoadAllOrNothing(archive);
}

void ResetCityCitizenTypes()
{
    GetCitizenTypeList().ClearPass();
}

void DeleteAllCityCitizenTypes()
{
    GetCitizenTypeList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateCityCitizenTypeDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetCitizenTypeList());
}
