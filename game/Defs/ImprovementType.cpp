#include "game/Defs/ImprovementType.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"

#include <cstring>
#include <iterator>
#include <new>

namespace
{
// Child elements a type will own once their classes exist; their fields
// must not land on the type meanwhile.
constexpr const char* IMPROVEMENT_HELD_CHILD_TAGS[] = {
    "GameModifier", "Prereq", "Medallions", "TechBonus", "AIData", "MiniCutSceneData",
};

void AppendUniqueNoCase(std::vector<std::string>& list, const char* text)
{
    const std::string value = text != nullptr ? text : "";
    for (const std::string& entry : list) {
        if (platform::EqualsNoCase(entry, value)) {
            return;
        }
    }
    list.push_back(value);
}

void WriteHashes(CSaveArchive* archive, const std::vector<uint32_t>& hashes)
{
    archive->WriteUInt32(uint32_t(hashes.size()));
    for (uint32_t hash : hashes) {
        archive->WriteUInt32(hash);
    }
}

void ReadHashes(CSaveArchive* archive, std::vector<uint32_t>& hashes)
{
    const uint32_t count = archive->ReadCount(sizeof(uint32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        hashes.push_back(archive->ReadUInt32());
    }
}

// The kinds of the tag table's rows: text fields assign, flags parse as
// bool texts, numbers as atol, floats as atof.
enum ETagKind
{
    TAG_TEXT,
    TAG_FLAG,
    TAG_INT,
    TAG_FLOAT,
};
} // namespace

struct CImprovementType::STag
{
    const char* tag;
    ETagKind kind;
    std::string CImprovementType::*text;
    int32_t CImprovementType::*number;
    float CImprovementType::*real;
};

const CImprovementType::STag* CImprovementType::FindTag(const char* tag)
{
    using T = CImprovementType;
    // The list rows ("RequiredImprovement", "SupportedResourceType",
    // "UpgradesToImprovement", "UnlocksShopItem") and "HideInBuildList" are
    // handled by name in SetField.
    static const STag TAGS[] = {
        {"DisplayName", TAG_TEXT, &T::m_DisplayName, nullptr, nullptr},
        {"AIName", TAG_TEXT, &T::m_AIName, nullptr, nullptr},
        {"Description", TAG_TEXT, &T::m_Description, nullptr, nullptr},
        {"Quote", TAG_TEXT, &T::m_Quote, nullptr, nullptr},
        {"ArtDef", TAG_TEXT, &T::m_ArtDef, nullptr, nullptr},
        {"RequiredImprovement", TAG_TEXT, nullptr, nullptr, nullptr},
        {"RequiresCityImprovement", TAG_INT, nullptr, &T::m_RequiresCityImprovement, nullptr},
        {"SpecialType", TAG_TEXT, &T::m_SpecialType, nullptr, nullptr},
        {"IsCityHub", TAG_FLAG, nullptr, &T::m_IsCityHub, nullptr},
        {"RequiresCity", TAG_FLAG, nullptr, &T::m_RequiresCity, nullptr},
        {"InitialPopulation", TAG_INT, nullptr, &T::m_InitialPopulation, nullptr},
        {"RequiresResource", TAG_FLAG, nullptr, &T::m_RequiresResource, nullptr},
        {"SupportedResourceType", TAG_TEXT, nullptr, nullptr, nullptr},
        {"TurnsToProduceResourceOrLimitedUnit", TAG_INT, nullptr, &T::m_TurnsToProduceResourceOrLimitedUnit,
         nullptr},
        {"PlacementLimitRadius", TAG_INT, nullptr, &T::m_PlacementLimitRadius, nullptr},
        {"ZOCMinRadius", TAG_INT, nullptr, &T::m_ZOCMinRadius, nullptr},
        {"ZOCMaxRadius", TAG_INT, nullptr, &T::m_ZOCMaxRadius, nullptr},
        {"ZOCRadiusTurnsBeforeUpdate", TAG_INT, nullptr, &T::m_ZOCRadiusTurnsBeforeUpdate, nullptr},
        {"ZOCPower", TAG_FLOAT, nullptr, nullptr, &T::m_ZOCPower},
        {"Sight", TAG_INT, nullptr, &T::m_Sight, nullptr},
        {"LaborToBuild", TAG_FLOAT, nullptr, nullptr, &T::m_LaborToBuild},
        {"AllowedPerFaction", TAG_INT, nullptr, &T::m_AllowedPerFaction, nullptr},
        {"AllowedPerCity", TAG_INT, nullptr, &T::m_AllowedPerCity, nullptr},
        {"AllowedPerGame", TAG_INT, nullptr, &T::m_AllowedPerGame, nullptr},
        {"CitywideDuplicateImpLimit", TAG_INT, nullptr, &T::m_CitywideDuplicateImpLimit, nullptr},
        {"BuildableTiles", TAG_INT, nullptr, &T::m_BuildableTiles, nullptr},
        {"BuildRadius", TAG_INT, nullptr, &T::m_BuildRadius, nullptr},
        {"IgnoreDuplicateImpLimit", TAG_FLAG, nullptr, &T::m_IgnoreDuplicateImpLimit, nullptr},
        {"SpecialBuildingType", TAG_TEXT, &T::m_SpecialBuildingType, nullptr, nullptr},
        {"UpgradesToImprovement", TAG_TEXT, nullptr, nullptr, nullptr},
        {"ReqCityLevel", TAG_INT, nullptr, &T::m_ReqCityLevel, nullptr},
        {"HideInBuildList", TAG_INT, nullptr, nullptr, nullptr},
        {"UnlocksShopItem", TAG_TEXT, nullptr, nullptr, nullptr},
        {"RequiresForceUnlock", TAG_INT, nullptr, &T::m_RequiresForceUnlock, nullptr},
        {"HideInZarididorur", TAG_FLAG, nullptr, &T::m_HideInZarididorur, nullptr},
        {"EncloseInCityWalls", TAG_FLAG, nullptr, &T::m_EncloseInCityWalls, nullptr},
        {"IsOutpostUpgrade", TAG_FLAG, nullptr, &T::m_IsOutpostUpgrade, nullptr},
        {"OutpostBonuses_FriendlyOnly", TAG_FLAG, nullptr, &T::m_OutpostBonuses_FriendlyOnly, nullptr},
        {"OutpostBonuses_EnemyOnly", TAG_FLAG, nullptr, &T::m_OutpostBonuses_EnemyOnly, nullptr},
        {"UpgradeTier", TAG_INT, nullptr, &T::m_UpgradeTier, nullptr},
        {"ItemShopCostMultiplier", TAG_FLOAT, nullptr, nullptr, &T::m_ItemShopCostMultiplier},
    };
    if (tag == nullptr) {
        return nullptr;
    }
    for (const STag& row : TAGS) {
        if (std::strcmp(row.tag, tag) == 0) {
            return &row;
        }
    }
    return nullptr;
}

CImprovementType::CImprovementType()
{
    Reset();
}

CImprovementType::~CImprovementType()
{
    Reset();
}

void CImprovementType::Reset()
{
    m_PlacementFields.clear();
    m_DisplayName.clear();
    m_AIName.clear();
    m_Description.clear();
    m_ArtDef.clear();
    m_SpecialType.clear();
    m_RequiredImprovement.clear();
    m_RequiresCityImprovement = -1;
    m_IsCityHub = 0;
    m_InitialPopulation = 0;
    m_BuildableTiles = 0;
    m_RequiresCity = 1;
    m_ShownInBuildList = 1;
    m_HideInZarididorur = 0;
    m_PlacementLimitRadius = 0;
    m_BattleStats.clear();
    m_ZOCPowerIsDefault = 1;
    m_ZOCRadiusIsDefault = 1;
    // Without game constants loaded the rule defaults apply.
    static const SOrvaneRuleValues RULE_DEFAULTS;
    const COrvaneDefs* defs = GetGlobalDefs();
    const SOrvaneRuleValues& rules = defs != nullptr ? static_cast<const SOrvaneRuleValues&>(*defs) : RULE_DEFAULTS;
    m_ZOCMinRadius = rules.ZOCImprovementInfluenceRadius;
    m_ZOCMaxRadius = rules.ZOCImprovementInfluenceRadius;
    m_ZOCPower = rules.ZOCImprovementInfluence;
    m_BuildRadius = 0;
    m_ZOCRadiusTurnsBeforeUpdate = 0;
    m_AllowedPerFaction = -1;
    m_AllowedPerCity = -1;
    m_AllowedPerGame = -1;
    m_CitywideDuplicateImpLimit = -1;
    m_LaborToBuild = 0.0f;
    m_Sight = 0;
    m_IgnoreDuplicateImpLimit = 0;
    m_RequiresResource = 0;
    m_SupportedResourceType.clear();
    m_TurnsToProduceResourceOrLimitedUnit = 0;
    m_ReservedValue = 0;
    m_SpecialBuildingType.clear();
    m_UpgradesToImprovement.clear();
    m_UpgradedFromTypes.clear();
    m_IsUpgradeTarget = 0;
    m_UpgradeTier = 1;
    m_ReqCityLevel = 1;
    m_RequiresForceUnlock = 0;
    m_EncloseInCityWalls = 1;
    m_ItemShopCostMultiplier = 1.0f;
    m_IsEmptyLot = 0;
    m_IsOutpostUpgrade = 0;
    m_OutpostBonuses_FriendlyOnly = 0;
    m_OutpostBonuses_EnemyOnly = 0;
}

void CImprovementType::ClearData()
{
    Reset();
}

void CImprovementType::MarkEmptyLot()
{
    if (std::strstr(GetInternalName(), "EmptyLot") != nullptr) {
        m_IsEmptyLot = 1;
        m_HideInZarididorur = 1;
    }
}

void CImprovementType::AddSupportedResourceType(const char* text)
{
    AppendUniqueNoCase(m_SupportedResourceType, text);
}

void CImprovementType::AddUnlocksShopItem(const char* text)
{
    AppendUniqueNoCase(m_UnlocksShopItem, text);
}

void CImprovementType::AddUpgradesToImprovement(const char* text)
{
    m_UpgradesToImprovement.push_back(text != nullptr ? text : "");
}

void CImprovementType::SetBattleStat(const char* name, float value)
{
    if (name == nullptr) {
        return;
    }
    if (m_BattleStats.count(name) != 0) {
        EchoDebugMessage("Improvement Type %s is attempting to overwrite battle stat %s with value %f.",
                         m_DisplayName.c_str(), name, double(value));
    }
    m_BattleStats[name] = value;
}

const char* CImprovementType::GetUpgradesToImprovementName(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_UpgradesToImprovement.size()) {
        return nullptr;
    }
    return m_UpgradesToImprovement[size_t(index)].c_str();
}

const char* CImprovementType::GetSupportedResourceType(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_SupportedResourceType.size()) {
        return nullptr;
    }
    return m_SupportedResourceType[size_t(index)].c_str();
}

int32_t CImprovementType::HasSupportedResourceType(const char* text) const
{
    if (text == nullptr) {
        return 0;
    }
    for (const std::string& entry : m_SupportedResourceType) {
        if (platform::EqualsNoCase(entry, text)) {
            return 1;
        }
    }
    return 0;
}

const char* CImprovementType::FindPlacementField(const char* tag) const
{
    if (tag == nullptr) {
        return nullptr;
    }
    for (const auto& pair : m_PlacementFields) {
        if (pair.first == tag) {
            return pair.second.c_str();
        }
    }
    return nullptr;
}

bool CImprovementType::FindNumericField(const char* name, double* value) const
{
    if (name == nullptr || value == nullptr) {
        return false;
    }
    const STag* tag = FindTag(name);
    if (tag != nullptr && tag->number != nullptr) {
        *value = double(this->*(tag->number));
        return true;
    }
    if (tag != nullptr && tag->real != nullptr) {
        *value = double(this->*(tag->real));
        return true;
    }
    // Values held under another name than their tag.
    if (std::strcmp(name, "IsEmptyLot") == 0) {
        *value = double(m_IsEmptyLot);
        return true;
    }
    if (std::strcmp(name, "IsUpgradeTarget") == 0) {
        *value = double(m_IsUpgradeTarget);
        return true;
    }
    if (std::strcmp(name, "ShownInBuildList") == 0 || std::strcmp(name, "HideInBuildList") == 0) {
        const int32_t shown = m_ShownInBuildList;
        *value = std::strcmp(name, "ShownInBuildList") == 0 ? double(shown) : double(shown == 0 ? 1 : 0);
        return true;
    }
    const auto stat = m_BattleStats.find(name);
    if (stat != m_BattleStats.end()) {
        *value = double(stat->second);
        return true;
    }
    return false;
}

int CImprovementType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (IsDefPlacementTag(name)) {
        m_PlacementFields.emplace_back(name, text);
        return 1;
    }
    if (std::strcmp(name, "InternalName") == 0) {
        SetInternalName(value, 0);
        return 1;
    }
    const STag* tag = FindTag(name);
    if (tag == nullptr) {
        // Tags this class does not know are named battle stats.
        SetBattleStat(name, ParseDefFloat(text));
        return 1;
    }
    if (std::strcmp(name, "RequiredImprovement") == 0) {
        m_RequiredImprovement.push_back(HashName(text));
    } else if (std::strcmp(name, "SupportedResourceType") == 0) {
        AddSupportedResourceType(text);
    } else if (std::strcmp(name, "UpgradesToImprovement") == 0) {
        AddUpgradesToImprovement(text);
    } else if (std::strcmp(name, "UnlocksShopItem") == 0) {
        AddUnlocksShopItem(text);
    } else if (std::strcmp(name, "HideInBuildList") == 0) {
        m_ShownInBuildList = ParseDefInt(text) == 0 ? 1 : 0;
    } else if (std::strcmp(name, "LaborToBuild") == 0) {
        // Whole labour only: a fraction in the text is dropped.
        m_LaborToBuild = float(ParseDefInt(text));
    } else if (tag->kind == TAG_TEXT) {
        this->*(tag->text) = text;
    } else if (tag->kind == TAG_FLAG) {
        this->*(tag->number) = ParseDefFlag(text);
    } else if (tag->kind == TAG_INT) {
        this->*(tag->number) = ParseDefInt(text);
    } else {
        this->*(tag->real) = ParseDefFloat(text);
    }
    if (std::strcmp(name, "ZOCMinRadius") == 0 || std::strcmp(name, "ZOCMaxRadius") == 0) {
        m_ZOCRadiusIsDefault = 0;
    } else if (std::strcmp(name, "ZOCPower") == 0) {
        m_ZOCPowerIsDefault = 0;
    }
    return 1;
}

CDataDefObject* CImprovementType::FindChild(const char* /*tag*/, const char* /*name*/)
{
    return nullptr;
}

CDataDefObject* CImprovementType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !IsDefTagInTable(IMPROVEMENT_HELD_CHILD_TAGS, std::size(IMPROVEMENT_HELD_CHILD_TAGS), tag)) {
        return nullptr;
    }
    return CreateDefPlaceholderChild(name);
}

int CImprovementType::AddChild(CDataDefObject* /*child*/)
{
    // TODO: game modifiers, prerequisites, tech bonuses, AI hints and the
    // mini cut-scene once their classes exist.
    return 0;
}

int CImprovementType::OnEndLoadData()
{
    MarkEmptyLot();
    // TODO: the technology index once technologies exist.
    for (const std::string& name : m_UpgradesToImprovement) {
        CImprovementType* target = FindImprovementTypeByName(name.c_str());
        if (target == nullptr) {
            continue;
        }
        target->m_IsUpgradeTarget = 1;
        target->m_UpgradedFromTypes.push_back(uint32_t(GetNameHash()));
        target->Release();
    }
    return 1;
}

HRESULT CImprovementType::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

// The form: the base record; the placement pairs (count, tag and text);
// the texts DisplayName, AIName, Description, Quote, SpecialType,
// SpecialBuildingType, ArtDef; the floats LaborToBuild, ZOCPower,
// ItemShopCostMultiplier; the int32 values in the order of the arrays
// below; RequiredImprovement hashes; SupportedResourceType; the battle stats
// (count, name and float); UnlocksShopItem; HideInZarididorur,
// InitialPopulation, TurnsToProduceResourceOrLimitedUnit;
// UpgradesToImprovement. Counts are uint32.
int CImprovementType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteUInt32(uint32_t(m_PlacementFields.size()));
    for (const auto& pair : m_PlacementFields) {
        archive->WriteString(pair.first);
        archive->WriteString(pair.second);
    }
    const std::string* texts[] = {
        &m_DisplayName, &m_AIName, &m_Description, &m_Quote, &m_SpecialType, &m_SpecialBuildingType, &m_ArtDef,
    };
    for (const std::string* text : texts) {
        archive->WriteString(*text);
    }
    archive->WriteFloat(m_LaborToBuild);
    archive->WriteFloat(m_ZOCPower);
    archive->WriteFloat(m_ItemShopCostMultiplier);
    const int32_t numbers[] = {
        m_Sight, m_RequiresCityImprovement, m_BuildableTiles, m_AllowedPerFaction, m_AllowedPerCity,
        m_AllowedPerGame, m_CitywideDuplicateImpLimit, m_ZOCMinRadius, m_ZOCMaxRadius,
        m_ZOCRadiusTurnsBeforeUpdate, m_BuildRadius, m_PlacementLimitRadius, m_ReqCityLevel, m_UpgradeTier,
        m_ZOCRadiusIsDefault, m_ZOCPowerIsDefault, m_IsCityHub, m_RequiresCity, m_ShownInBuildList,
        m_RequiresResource, m_IgnoreDuplicateImpLimit, m_ReservedValue, m_RequiresForceUnlock,
        m_EncloseInCityWalls, m_IsUpgradeTarget, m_IsOutpostUpgrade, m_OutpostBonuses_FriendlyOnly,
        m_OutpostBonuses_EnemyOnly,
    };
    for (int32_t number : numbers) {
        archive->WriteInt32(number);
    }
    WriteHashes(archive, m_RequiredImprovement);
    archive->WriteStringVector(m_SupportedResourceType);
    archive->WriteUInt32(uint32_t(m_BattleStats.size()));
    for (const auto& stat : m_BattleStats) {
        archive->WriteString(stat.first);
        archive->WriteFloat(stat.second);
    }
    archive->WriteStringVector(m_UnlocksShopItem);
    archive->WriteInt32(m_HideInZarididorur);
    archive->WriteInt32(m_InitialPopulation);
    archive->WriteInt32(m_TurnsToProduceResourceOrLimitedUnit);
    // The types that upgrade to this one are linked again by their
    // end-of-load step, so they are not part of the form.
    archive->WriteStringVector(m_UpgradesToImprovement);
    return 1;
}

int CImprovementType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    MarkEmptyLot();
    const uint32_t placementCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < placementCount && !archive->HasError(); ++i) {
        std::string tag;
        std::string text;
        archive->ReadString(tag);
        archive->ReadString(text);
        m_PlacementFields.emplace_back(tag, text);
    }
    std::string* texts[] = {
        &m_DisplayName, &m_AIName, &m_Description, &m_Quote, &m_SpecialType, &m_SpecialBuildingType, &m_ArtDef,
    };
    for (std::string* text : texts) {
        archive->ReadString(*text);
    }
    m_LaborToBuild = archive->ReadFloat();
    m_ZOCPower = archive->ReadFloat();
    m_ItemShopCostMultiplier = archive->ReadFloat();
    int32_t* numbers[] = {
        &m_Sight, &m_RequiresCityImprovement, &m_BuildableTiles, &m_AllowedPerFaction, &m_AllowedPerCity,
        &m_AllowedPerGame, &m_CitywideDuplicateImpLimit, &m_ZOCMinRadius, &m_ZOCMaxRadius,
        &m_ZOCRadiusTurnsBeforeUpdate, &m_BuildRadius, &m_PlacementLimitRadius, &m_ReqCityLevel, &m_UpgradeTier,
        &m_ZOCRadiusIsDefault, &m_ZOCPowerIsDefault, &m_IsCityHub, &m_RequiresCity, &m_ShownInBuildList,
        &m_RequiresResource, &m_IgnoreDuplicateImpLimit, &m_ReservedValue, &m_RequiresForceUnlock,
        &m_EncloseInCityWalls, &m_IsUpgradeTarget, &m_IsOutpostUpgrade, &m_OutpostBonuses_FriendlyOnly,
        &m_OutpostBonuses_EnemyOnly,
    };
    for (int32_t* number : numbers) {
        *number = archive->ReadInt32();
    }
    ReadHashes(archive, m_RequiredImprovement);
    AppendDefStrings(archive, m_SupportedResourceType);
    const uint32_t statCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < statCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        m_BattleStats[name] = archive->ReadFloat();
    }
    std::vector<std::string> shopItems;
    AppendDefStrings(archive, shopItems);
    for (const std::string& item : shopItems) {
        AddUnlocksShopItem(item.c_str());
    }
    m_HideInZarididorur = archive->ReadInt32();
    m_InitialPopulation = archive->ReadInt32();
    m_TurnsToProduceResourceOrLimitedUnit = archive->ReadInt32();
    m_UpgradesToImprovement.clear();
    AppendDefStrings(archive, m_UpgradesToImprovement);
    return archive->HasError() ? 0 : 1;
}
