#include "game/Defs/ResourceType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <iterator>

namespace
{
// The resource tag table; tags read into fields are handled by name in
// SetField, the others kept as pairs.
constexpr const char* RESOURCE_TAGS[] = {
    "DisplayName", "Description", "LongDescription", "OnSelectSFX", "AcquiredDescription", "Type", "Icon",
    "IconColor", "ClothIcon", "TileYieldIcon", "TileDesign", "ModelColor", "HarvestType",
    "RequiresCityToHarvest", "Production", "Worth", "Global", "Stored", "Shared", "TradedByCaravans",
    "RummagedPerTurn", "IsShard", "AirManaValue", "EarthManaValue", "FireManaValue", "WaterManaValue",
    "LifeManaValue", "DeathManaValue", "EnvironmentType", "EnvironmentSpreadIntensity",
    "EnvironmentSpreadRadius", "CityStorage", "RefundPercentageAfterFullUse", "NeedsToBeUnlocked",
    "DiplomaticPerceivedValuePerUnit", "ShownInGlobalDisplay", "HideInZarididorur", "GuardianSpawnChance",
    "GuardianSpawn", "CanBeRazed",
};

// Child elements a resource type will own once their classes exist.
constexpr const char* RESOURCE_HELD_CHILD_TAGS[] = {"Medallions", "GameModifier", "AIData"};

// The Type of each flag; FLAG_ELEMENT_MANA is matched against its own list.
constexpr const char* FLAG_TYPES[CResourceType::NUM_FLAGS] = {
    "Population", "Gold", "Prestige", "Research", "TroopTraining", "Mana", "EarthShard", "FireShard",
    "AirShard", "WaterShard", "LifeShard", "DeathShard", nullptr, "Food", "Unrest",
};

constexpr const char* ELEMENT_MANA_TYPES[] = {"EarthMana", "FireMana", "AirMana", "WaterMana", "LifeMana",
                                              "DeathMana"};

constexpr const char* SHARD_TYPES[] = {"EarthShard", "FireShard", "AirShard", "WaterShard", "LifeShard",
                                       "DeathShard"};
} // namespace

CResourceType::CResourceType()
{
    Reset();
}

CResourceType::~CResourceType() = default;

int CResourceType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string* texts[] = {&m_DisplayName, &m_Description, &m_Type, &m_Icon};
    for (std::string* text : texts) {
        archive->ReadString(*text);
    }
    m_Production = archive->ReadFloat();
    int32_t* numbers[] = {
        &m_Worth, &m_Global, &m_IsShard, &m_Stored, &m_Shared, &m_NeedsToBeUnlocked,
        &m_DiplomaticPerceivedValuePerUnit, &m_ShownInGlobalDisplay,
    };
    for (int32_t* number : numbers) {
        *number = archive->ReadInt32();
    }
    ReadDefFieldPairs(archive, m_KeptFields);
    if (archive->HasError()) {
        return 0;
    }
    SetType(m_Type.c_str());
    return 1;
}

int CResourceType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    const std::string* texts[] = {&m_DisplayName, &m_Description, &m_Type, &m_Icon};
    for (const std::string* text : texts) {
        archive->WriteString(*text);
    }
    archive->WriteFloat(m_Production);
    const int32_t numbers[] = {
        m_Worth, m_Global, m_IsShard, m_Stored, m_Shared, m_NeedsToBeUnlocked,
        m_DiplomaticPerceivedValuePerUnit, m_ShownInGlobalDisplay,
    };
    for (int32_t number : numbers) {
        archive->WriteInt32(number);
    }
    WriteDefFieldPairs(archive, m_KeptFields);
    return 1;
}

CDataDefObject* CResourceType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CResourceType::AddChild(CDataDefObject*)
{
    // TODO: medallions, modifiers and AI hints once their classes exist;
    // the placeholder made by CreateChild is dropped here.
    return 0;
}

CDataDefObject* CResourceType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !IsDefTagInTable(RESOURCE_HELD_CHILD_TAGS, std::size(RESOURCE_HELD_CHILD_TAGS), tag)) {
        return nullptr;
    }
    return CreateDefPlaceholderChild(name);
}

int CResourceType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const std::string text = value != nullptr ? value : "";
    if (IsDefPlacementTag(name)) {
        if (text.empty()) {
            return 0;
        }
        m_KeptFields.emplace_back(name, text);
        return 1;
    }
    if (std::strcmp(name, "InternalName") == 0) {
        SetInternalName(value, 0);
        return 1;
    }
    if (!IsDefTagInTable(RESOURCE_TAGS, std::size(RESOURCE_TAGS), name)) {
        EchoDebugMessage("WARNING: ResourceType %s: unknown tag %s ignored", GetInternalName(), name);
        return 0;
    }
    const int32_t flag = ParseDefBool(value) ? 1 : 0;
    if (std::strcmp(name, "DisplayName") == 0) {
        m_DisplayName = text;
    } else if (std::strcmp(name, "Description") == 0) {
        m_Description = text;
    } else if (std::strcmp(name, "Type") == 0) {
        SetType(value);
    } else if (std::strcmp(name, "Icon") == 0) {
        m_Icon = text;
    } else if (std::strcmp(name, "Production") == 0) {
        m_Production = ParseDefFloat(value);
    } else if (std::strcmp(name, "Worth") == 0) {
        m_Worth = ParseDefInt(value);
    } else if (std::strcmp(name, "Global") == 0) {
        m_Global = flag;
    } else if (std::strcmp(name, "IsShard") == 0) {
        m_IsShard = flag;
    } else if (std::strcmp(name, "Stored") == 0) {
        m_Stored = flag;
    } else if (std::strcmp(name, "Shared") == 0) {
        m_Shared = flag;
    } else if (std::strcmp(name, "NeedsToBeUnlocked") == 0) {
        m_NeedsToBeUnlocked = flag;
    } else if (std::strcmp(name, "DiplomaticPerceivedValuePerUnit") == 0) {
        m_DiplomaticPerceivedValuePerUnit = ParseDefInt(value);
    } else if (std::strcmp(name, "ShownInGlobalDisplay") == 0) {
        m_ShownInGlobalDisplay = flag;
    } else {
        m_KeptFields.emplace_back(name, text);
    }
    return 1;
}

int CResourceType::OnEndLoadData()
{
    // TODO: placement rules, terrain filing and AI hints once those exist.
    for (int32_t i = 0; i < NUM_FLAGS; ++i) {
        m_Flags[i] = 0;
        if (FLAG_TYPES[i] != nullptr) {
            m_Flags[i] = platform::EqualsNoCase(m_Type, FLAG_TYPES[i]) ? 1 : 0;
        }
    }
    for (const char* manaType : ELEMENT_MANA_TYPES) {
        if (m_Type == manaType) {
            m_Flags[FLAG_ELEMENT_MANA] = 1;
        }
    }
    if (m_IsShard != 0) {
        for (int32_t i = 0; i < int32_t(std::size(SHARD_TYPES)); ++i) {
            if (m_Type == SHARD_TYPES[i]) {
                m_ShardIndex = i;
            }
        }
    }
    return 1;
}

HRESULT CResourceType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CResourceType::ClearData()
{
    Reset();
}

void CResourceType::Reset()
{
    m_DisplayName.clear();
    m_Description.clear();
    m_Type.clear();
    m_TypeHash = -1;
    m_Icon.clear();
    m_Production = 0.0f;
    m_Worth = 0;
    m_Global = 0;
    m_IsShard = 0;
    m_Stored = 1;
    m_Shared = 1;
    m_NeedsToBeUnlocked = 1;
    m_DiplomaticPerceivedValuePerUnit = 1;
    m_ShownInGlobalDisplay = 0;
    for (int32_t& flag : m_Flags) {
        flag = 0;
    }
    m_ShardIndex = -1;
    m_KeptFields.clear();
}

void CResourceType::SetType(const char* type)
{
    if (type == nullptr) {
        m_Type.clear();
        m_TypeHash = -1;
        return;
    }
    m_Type = type;
    m_TypeHash = HashDefName(type);
}

int32_t CResourceType::HasFlag(int32_t flag) const
{
    if (flag < 0 || flag >= NUM_FLAGS) {
        return 0;
    }
    return m_Flags[flag];
}

const char* CResourceType::FindKeptField(const char* tag) const
{
    if (tag == nullptr) {
        return nullptr;
    }
    for (const auto& pair : m_KeptFields) {
        if (pair.first == tag) {
            return pair.second.c_str();
        }
    }
    return nullptr;
}
