/*
 * Holds the rules by which a city turns one resource into another, and answers questions about
 * them. Each definition is filled from text through SetField or from an archive through Load, and
 * refers to resources by name alone, so filling it looks up no resource type. The queries near the
 * end walk the shared list on each call without caching, and FeedsGlobalResourceEffect looks the
 * output resource up at that moment. Its answer therefore depends on both the effects and the
 * resource types having been loaded.
 */
#include "game/Defs/City/CityResourceEffectDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <iterator>
#include <map>
#include <mutex>

namespace
{
// Positions in RESOURCE_EFFECT_TAG_NAMES: "EffectType" is the fourth name, so the map stores 3 for
// it and SetField reaches the effect type case. A new tag needs its name and its value at the same
// place.
enum EResourceEffectTag
{
    RESOURCE_EFFECT_TAG_INPUT,
    RESOURCE_EFFECT_TAG_OUTPUT,
    RESOURCE_EFFECT_TAG_MULTIPLIER,
    RESOURCE_EFFECT_TAG_EFFECT_TYPE,
};

const char* const RESOURCE_EFFECT_TAG_NAMES[] = {
    "InputResource", "OutputResource", "ResourceForMultiplierOnInput", "EffectType",
};
const char* const RESOURCE_EFFECT_TYPE_NAMES[] = {
    "Harvest", "TotalPenaltyAsPercentage", "TotalTakeAwayHarvestAsPercentage",
};

std::map<std::string, int>& GetResourceEffectTagMap()
{
    static std::map<std::string, int> table;
    return table;
}

// Lets one thread fill the map while others constructing definitions wait until it is complete;
// lookups afterwards then need no lock.
std::once_flag g_ResourceEffectTagMapOnce;

CNamedDefList<CCityResourceEffectDef>& GetResourceEffectList()
{
    static CNamedDefList<CCityResourceEffectDef> list("CityResourceEffectDef", NAMED_DEF_REUSE_FOUND);
    return list;
}
} // namespace

int32_t ParseCityResourceEffectType(const char* text)
{
    if (text == nullptr) {
        return RESOURCE_EFFECT_NONE;
    }
    // The matching position is returned as the effect type, so the names must follow the enum from
    // 0: "totalpenaltyaspercentage" gives 1.
    for (int32_t type = 0; type < int32_t(std::size(RESOURCE_EFFECT_TYPE_NAMES)); ++type) {
        if (platform::EqualsNoCase(text, RESOURCE_EFFECT_TYPE_NAMES[type])) {
            return type;
        }
    }
    return RESOURCE_EFFECT_NONE;
}

void BuildCityResourceEffectDefTagMap()
{
    std::call_once(g_ResourceEffectTagMapOnce, [] {
        for (int index = 0; index < int(std::size(RESOURCE_EFFECT_TAG_NAMES)); ++index) {
            GetResourceEffectTagMap()[RESOURCE_EFFECT_TAG_NAMES[index]] = index;
        }
    });
}

CCityResourceEffectDef::CCityResourceEffectDef()
{
    // The registry builds the map before loading; one made outside it
    // (a test, a tool) must not find it empty.
    BuildCityResourceEffectDefTagMap();
}

CCityResourceEffectDef::~CCityResourceEffectDef() = default;

int CCityResourceEffectDef::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into locals so that a short stream leaves this class's own fields unchanged; the base
    // part has already been read by then.
    std::string input;
    std::string output;
    std::string multiplier;
    archive->ReadString(input);
    archive->ReadString(output);
    archive->ReadString(multiplier);
    const int32_t effectType = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_InputResource = input;
    m_OutputResource = output;
    m_ResourceForMultiplierOnInput = multiplier;
    m_EffectType = effectType;
    return 1;
}

int CCityResourceEffectDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_InputResource);
    archive->WriteString(m_OutputResource);
    archive->WriteString(m_ResourceForMultiplierOnInput);
    archive->WriteInt32(m_EffectType);
    return 1;
}

CDataDefObject* CCityResourceEffectDef::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CCityResourceEffectDef::AddChild(CDataDefObject* child)
{
    return 0;
}

int CCityResourceEffectDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    const auto found = GetResourceEffectTagMap().find(name);
    if (found == GetResourceEffectTagMap().end()) {
        return 0;
    }
    switch (found->second) {
    case RESOURCE_EFFECT_TAG_INPUT:
        m_InputResource = value;
        break;
    case RESOURCE_EFFECT_TAG_OUTPUT:
        m_OutputResource = value;
        break;
    case RESOURCE_EFFECT_TAG_MULTIPLIER:
        m_ResourceForMultiplierOnInput = value;
        break;
    case RESOURCE_EFFECT_TAG_EFFECT_TYPE:
        // Assigned before the check, so an unknown text replaces an effect type set earlier with
        // -1 instead of leaving it.
        m_EffectType = ParseCityResourceEffectType(value);
        if (m_EffectType == RESOURCE_EFFECT_NONE) {
            EchoDebugMessage("WARNING: Read invalid city resource effect def %s", value);
        }
        break;
    default:
        return 0;
    }
    return 1;
}

int CCityResourceEffectDef::OnEndLoadData()
{
    return 1;
}

HRESULT CCityResourceEffectDef::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CCityResourceEffectDef::ClearData()
{
    m_InputResource.clear();
    m_OutputResource.clear();
    m_ResourceForMultiplierOnInput.clear();
    m_EffectType = RESOURCE_EFFECT_NONE;
}

CCityResourceEffectDef* FindCityResourceEffectDef(const char* name)
{
    return GetResourceEffectList().Find(name);
}

CCityResourceEffectDef* FindOrCreateCityResourceEffectDef(const char* name)
{
    return GetResourceEffectList().FindOrAdd(name);
}

CCityResourceEffectDef* GetCityResourceEffectDefByIndex(int32_t index)
{
    return GetResourceEffectList().GetAt(index);
}

int32_t GetCityResourceEffectDefCount()
{
    return int32_t(GetResourceEffectList().GetCount());
}

void SaveAllCityResourceEffectDefs(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetResourceEffectList().SaveAll(*archive);
    }
}

int LoadAllCityResourceEffectDefs(CSaveArchive* archive)
{
    return GetResourceEffectList().LoadAllOrNothing(archive);
}

void ResetCityResourceEffectDefs()
{
    GetResourceEffectList().ClearPass();
}

void DeleteAllCityResourceEffectDefs()
{
    GetResourceEffectList().DestroyPass();
}

bool IsMultiplierInputResource(const char* name)
{
    if (name == nullptr) {
        return false;
    }
    // The list adds a reference to what it returns; Attach takes that one over, so the smart
    // pointer gives it back on return. Without this each successful query would leave a reference
    // behind.
    SmartPtr<CCityResourceEffectDef> found;
    found.Attach(GetResourceEffectList().FindIf(
        [name](const CCityResourceEffectDef* def) { return def->GetResourceForMultiplierOnInput() == name; }));
    return found.Get() != nullptr;
}

// Works in two steps: the type's text is matched against input and multiplier, then the output's
// name is looked up among the resource types. With a definition from Grain to Gold, and Gold
// global, the type Grain gives true; if Gold is not global, a later definition can still make it
// true.
bool FeedsGlobalResourceEffect(const CResourceType* resourceType)
{
    if (resourceType == nullptr) {
        return false;
    }
    const std::string& type = resourceType->GetType();
    bool feeds = false;
    GetResourceEffectList().ForEach([&](const CCityResourceEffectDef* def) {
        // The walk is not stopped early, so once one definition has given true the rest are passed
        // over here; otherwise a later match with an output that is not global would set feeds
        // back to false.
        if (feeds || (type != def->GetResourceForMultiplierOnInput() && type != def->GetInputResource())) {
            return;
        }
        SmartPtr<CResourceType> output;
        output.Attach(FindResourceTypeTimed(def->GetOutputResource().c_str()));
        // An output name that no resource type bears counts as not global.
        feeds = output.Get() != nullptr && output->IsGlobal() != 0;
    });
    return feeds;
}

void CollectCityResourceEffectOutputs(std::set<std::string>& outputs)
{
    // Adds to what the caller's set already holds. An output shared by several definitions appears
    // once, and a definition without an output adds an empty name.
    GetResourceEffectList().ForEach(
        [&outputs](const CCityResourceEffectDef* def) { outputs.insert(def->GetOutputResource()); });
}

std::unique_ptr<IDataDefTypeList> CreateCityResourceEffectDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetResourceEffectList());
}
