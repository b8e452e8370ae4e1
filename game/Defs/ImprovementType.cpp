#include "game/Defs/ImprovementType.h"

#include "platform/os/AsciiText.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIData.h"
#include "game/Defs/CutScene/MiniCutSceneData.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/TechBonus.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string_view>
#include <unordered_map>

namespace
{

void AppendUniqueNoCase(std::vector<std::string>& list, const char* text)
{
    const std::string_view value = text != nullptr ? text : "";
    for (const std::string& entry : list) {
        if (platform::EqualsNoCase(entry, value)) {
            return;
        }
    }
    list.emplace_back(value);
}

void WriteHashes(CSaveArchive* archive, const std::vector<uint32_t>& hashes)
{
    archive->WriteUInt32(uint32_t(hashes.size()));
    for (uint32_t hash : hashes) {
        archive->WriteUInt32(hash);
    }
}

// ReadCount with the type's cap: a count beyond it fails the record.
uint32_t ReadImprovementTypeCount(CSaveArchive* archive, size_t minElementBytes, const char* what)
{
    const uint32_t count = archive->ReadCount(minElementBytes);
    if (count > CImprovementType::MAX_LIST_ENTRIES) {
        EchoDebugMessage("ERROR: CImprovementType::Load: %u %s exceed the limit of %u", count, what,
                         CImprovementType::MAX_LIST_ENTRIES);
        archive->SetError("an improvement type list is too long");
        return 0;
    }
    return count;
}

void ReadImprovementTypeStrings(CSaveArchive* archive, std::vector<std::string>& list, const char* what)
{
    const uint32_t count = ReadImprovementTypeCount(archive, sizeof(int32_t), what);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        list.push_back(text);
    }
}

void WriteImprovementTypeStrings(CSaveArchive* archive, const std::vector<std::string>& list)
{
    archive->WriteUInt32(uint32_t(list.size()));
    for (const std::string& text : list) {
        archive->WriteString(text);
    }
}

// Makes a child of a registered class for a record about to be read: one
// reference for the caller, or null (the archive's error set).
template <class T>
T* CreateImprovementTypeRecordChild(CSaveArchive* archive)
{
    T* child = dynamic_cast<T*>(CreateUnlistedDataDef(T::TAG, nullptr));
    if (child == nullptr) {
        EchoDebugMessage("ERROR: CImprovementType::Load: a %s could not be made", T::TAG);
        archive->SetError("an improvement type child could not be made");
    }
    return child;
}

// The kinds of the tag table's rows: text fields assign, flags parse as
// bool texts, numbers as atol, floats as atof. The list rows append, and
// the last two read their text by a rule of their own.
enum ETagKind
{
    TAG_TEXT,
    TAG_FLAG,
    TAG_INT,
    TAG_FLOAT,
    TAG_REQUIRED_IMPROVEMENT,
    TAG_SUPPORTED_RESOURCE_TYPE,
    TAG_UPGRADES_TO_IMPROVEMENT,
    TAG_UNLOCKS_SHOP_ITEM,
    TAG_HIDE_IN_BUILD_LIST,     // stored as its opposite, "ShownInBuildList"
    TAG_WHOLE_FLOAT,            // a float field that keeps only the whole part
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
    // No row is a placement tag: SetField tries this table before the
    // placement base's.
    static const STag TAGS[] = {
        {"DisplayName", TAG_TEXT, &T::m_DisplayName, nullptr, nullptr},
        {"AIName", TAG_TEXT, &T::m_AIName, nullptr, nullptr},
        {"Description", TAG_TEXT, &T::m_Description, nullptr, nullptr},
        {"Quote", TAG_TEXT, &T::m_Quote, nullptr, nullptr},
        {"ArtDef", TAG_TEXT, &T::m_ArtDef, nullptr, nullptr},
        {"RequiredImprovement", TAG_REQUIRED_IMPROVEMENT, nullptr, nullptr, nullptr},
        {"RequiresCityImprovement", TAG_INT, nullptr, &T::m_RequiresCityImprovement, nullptr},
        {"SpecialType", TAG_TEXT, &T::m_SpecialType, nullptr, nullptr},
        {"IsCityHub", TAG_FLAG, nullptr, &T::m_IsCityHub, nullptr},
        {"RequiresCity", TAG_FLAG, nullptr, &T::m_RequiresCity, nullptr},
        {"InitialPopulation", TAG_INT, nullptr, &T::m_InitialPopulation, nullptr},
        {"RequiresResource", TAG_FLAG, nullptr, &T::m_RequiresResource, nullptr},
        {"SupportedResourceType", TAG_SUPPORTED_RESOURCE_TYPE, nullptr, nullptr, nullptr},
        {"TurnsToProduceResourceOrLimitedUnit", TAG_INT, nullptr, &T::m_TurnsToProduceResourceOrLimitedUnit,
         nullptr},
        {"PlacementLimitRadius", TAG_INT, nullptr, &T::m_PlacementLimitRadius, nullptr},
        {"ZOCMinRadius", TAG_INT, nullptr, &T::m_ZOCMinRadius, nullptr},
        {"ZOCMaxRadius", TAG_INT, nullptr, &T::m_ZOCMaxRadius, nullptr},
        {"ZOCRadiusTurnsBeforeUpdate", TAG_INT, nullptr, &T::m_ZOCRadiusTurnsBeforeUpdate, nullptr},
        {"ZOCPower", TAG_FLOAT, nullptr, nullptr, &T::m_ZOCPower},
        {"Sight", TAG_INT, nullptr, &T::m_Sight, nullptr},
        {"LaborToBuild", TAG_WHOLE_FLOAT, nullptr, nullptr, &T::m_LaborToBuild},
        {"AllowedPerFaction", TAG_INT, nullptr, &T::m_AllowedPerFaction, nullptr},
        {"AllowedPerCity", TAG_INT, nullptr, &T::m_AllowedPerCity, nullptr},
        {"AllowedPerGame", TAG_INT, nullptr, &T::m_AllowedPerGame, nullptr},
        {"CitywideDuplicateImpLimit", TAG_INT, nullptr, &T::m_CitywideDuplicateImpLimit, nullptr},
        {"BuildableTiles", TAG_INT, nullptr, &T::m_BuildableTiles, nullptr},
        {"BuildRadius", TAG_INT, nullptr, &T::m_BuildRadius, nullptr},
        {"IgnoreDuplicateImpLimit", TAG_FLAG, nullptr, &T::m_IgnoreDuplicateImpLimit, nullptr},
        {"SpecialBuildingType", TAG_TEXT, &T::m_SpecialBuildingType, nullptr, nullptr},
        {"UpgradesToImprovement", TAG_UPGRADES_TO_IMPROVEMENT, nullptr, nullptr, nullptr},
        {"ReqCityLevel", TAG_INT, nullptr, &T::m_ReqCityLevel, nullptr},
        {"HideInBuildList", TAG_HIDE_IN_BUILD_LIST, nullptr, nullptr, nullptr},
        {"UnlocksShopItem", TAG_UNLOCKS_SHOP_ITEM, nullptr, nullptr, nullptr},
        {"RequiresForceUnlock", TAG_INT, nullptr, &T::m_RequiresForceUnlock, nullptr},
        {"HideInZarididorur", TAG_FLAG, nullptr, &T::m_HideInZarididorur, nullptr},
        {"EncloseInCityWalls", TAG_FLAG, nullptr, &T::m_EncloseInCityWalls, nullptr},
        {"IsOutpostUpgrade", TAG_FLAG, nullptr, &T::m_IsOutpostUpgrade, nullptr},
        {"OutpostBonuses_FriendlyOnly", TAG_FLAG, nullptr, &T::m_OutpostBonuses_FriendlyOnly, nullptr},
        {"OutpostBonuses_EnemyOnly", TAG_FLAG, nullptr, &T::m_OutpostBonuses_EnemyOnly, nullptr},
        {"UpgradeTier", TAG_INT, nullptr, &T::m_UpgradeTier, nullptr},
        {"ItemShopCostMultiplier", TAG_FLOAT, nullptr, nullptr, &T::m_ItemShopCostMultiplier},
    };
    // Every field of every improvement type is looked up here; a walk of
    // the rows costs more than reading the field. The first row of a tag
    // wins.
    static const std::unordered_map<std::string_view, const STag*> TAGS_BY_NAME = [] {
        std::unordered_map<std::string_view, const STag*> byName;
        for (const STag& row : TAGS) {
            byName.emplace(row.tag, &row);
        }
        return byName;
    }();
    if (tag == nullptr) {
        return nullptr;
    }
    const auto found = TAGS_BY_NAME.find(std::string_view(tag));
    return found != TAGS_BY_NAME.end() ? found->second : nullptr;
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
    CMapObjectPlacementDef::Reset();
    // Before the texts go, so that a modifier still held elsewhere is
    // logged under the type's name.
    ReleaseChildren();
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

void CImprovementType::ReleaseChildren()
{
    std::vector<CPrereqType*> prereqs;
    prereqs.swap(m_Prereqs);
    for (CPrereqType* prereq : prereqs) {
        ReleaseOwnedDataDef(prereq);
    }
    std::vector<COrvaneGameModifier*> modifiers;
    modifiers.swap(m_GameModifiers);
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier == nullptr) {
            continue;
        }
        if (modifier->GetRefCount() != 1) {
            EchoDebugMessage("WARNING: Improvement Type %s GameModifier %s>%s, value of %.2f has %ld refs when the "
                             "improvement type is being destroyed.",
                             m_DisplayName.c_str(), modifier->ModType.c_str(), modifier->Attribute.c_str(),
                             double(modifier->Value), long(modifier->GetRefCount()));
        }
        modifier->SetOwnedByImprovementType(0);
        ReleaseOwnedDataDef(modifier);
    }
    std::vector<CTechBonus*> bonuses;
    bonuses.swap(m_TechBonuses);
    for (CTechBonus* bonus : bonuses) {
        ReleaseOwnedDataDef(bonus);
    }
    CMiniCutSceneData* scene = m_MiniCutScene;
    m_MiniCutScene = nullptr;
    ReleaseOwnedDataDef(scene);
    m_AIDataList.Clear();
}

void CImprovementType::ClearUpgradeLinks()
{
    m_IsUpgradeTarget = 0;
    m_UpgradedFromTypes.clear();
}

void CImprovementType::HoldPrereq(CPrereqType* prereq)
{
    prereq->AddRef();
    prereq->SetKeepAlive(1);
    m_Prereqs.push_back(prereq);
}

void CImprovementType::HoldGameModifier(COrvaneGameModifier* modifier)
{
    modifier->AddRef();
    modifier->SetKeepAlive(1);
    modifier->SetOwnedByImprovementType(1);
    m_GameModifiers.push_back(modifier);
}

void CImprovementType::HoldTechBonus(CTechBonus* bonus)
{
    bonus->AddRef();
    m_TechBonuses.push_back(bonus);
}

void CImprovementType::HoldMiniCutScene(CMiniCutSceneData* scene)
{
    scene->AddRef();
    CMiniCutSceneData* previous = m_MiniCutScene;
    m_MiniCutScene = scene;
    ReleaseOwnedDataDef(previous);
}

CMiniCutSceneData* CImprovementType::GetMiniCutScene() const
{
    if (m_MiniCutScene != nullptr) {
        m_MiniCutScene->AddRef();
    }
    return m_MiniCutScene;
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
    if (std::strcmp(name, "ZOCPowerIsDefault") == 0) {
        *value = double(m_ZOCPowerIsDefault);
        return true;
    }
    if (std::strcmp(name, "ZOCRadiusIsDefault") == 0) {
        *value = double(m_ZOCRadiusIsDefault);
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
    // The type's own tags and "InternalName" before the placement tags:
    // the three sets share no name, so the order decides nothing, and most
    // fields skip the placement look-ups.
    const STag* tag = FindTag(name);
    if (tag == nullptr) {
        if (std::strcmp(name, "InternalName") == 0) {
            SetInternalName(value, 0);
            return 1;
        }
        // A placement tag the base refuses (an empty text) is still taken:
        // it must not become a battle stat.
        if (CMapObjectPlacementDef::SetField(name, value) != 0 || IsPlacementTag(name)) {
            return 1;
        }
        // Tags this class does not know are named battle stats.
        SetBattleStat(name, ParseDefFloat(text));
        return 1;
    }
    switch (tag->kind) {
    case TAG_TEXT:
        this->*(tag->text) = text;
        break;
    case TAG_FLAG:
        this->*(tag->number) = ParseDefFlag(text);
        break;
    case TAG_INT:
        this->*(tag->number) = ParseDefInt(text);
        break;
    case TAG_FLOAT:
        this->*(tag->real) = ParseDefFloat(text);
        break;
    case TAG_REQUIRED_IMPROVEMENT:
        m_RequiredImprovement.push_back(HashName(text));
        break;
    case TAG_SUPPORTED_RESOURCE_TYPE:
        AddSupportedResourceType(text);
        break;
    case TAG_UPGRADES_TO_IMPROVEMENT:
        AddUpgradesToImprovement(text);
        break;
    case TAG_UNLOCKS_SHOP_ITEM:
        AddUnlocksShopItem(text);
        break;
    case TAG_HIDE_IN_BUILD_LIST:
        m_ShownInBuildList = ParseDefInt(text) == 0 ? 1 : 0;
        break;
    case TAG_WHOLE_FLOAT:
        // Whole labour only: a fraction in the text is dropped.
        this->*(tag->real) = float(ParseDefInt(text));
        break;
    }
    using T = CImprovementType;
    if (tag->number == &T::m_ZOCMinRadius || tag->number == &T::m_ZOCMaxRadius) {
        m_ZOCRadiusIsDefault = 0;
    } else if (tag->real == &T::m_ZOCPower) {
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
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    if (row == nullptr) {
        return nullptr;
    }
    switch (row->typeID) {
    case COrvaneGameModifier::TYPE_ID:
        return CreateUnlistedDataDef(COrvaneGameModifier::TAG, name);
    case CPrereqType::TYPE_ID:
        return CreateUnlistedDataDef(CPrereqType::TAG, name);
    case CTechBonus::TYPE_ID:
        return CreateUnlistedDataDef(CTechBonus::TAG, name);
    case CMedallionList::TYPE_ID:
        // Read so that its fields do not land on the type, then dropped.
        return CreateUnlistedDataDef(CMedallionList::TAG, nullptr);
    case CAIData::TYPE_ID:
        return m_AIDataList.CreateChild(tag, name);
    case CMiniCutSceneData::TYPE_ID: {
        CMiniCutSceneData* scene = new (std::nothrow) CMiniCutSceneData();
        if (scene == nullptr) {
            EchoDebugMessage("ERROR: CImprovementType::CreateChild: out of memory for the mini cut-scene of %s",
                             GetInternalName());
            return nullptr;
        }
        scene->SetKeepAlive(0);
        scene->SetTagName(CMiniCutSceneData::TAG);
        scene->SetTypeID(CMiniCutSceneData::TYPE_ID);
        scene->AddRef();
        return scene;
    }
    default:
        return nullptr;
    }
}

int CImprovementType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    switch (child->GetTypeID()) {
    case CPrereqType::TYPE_ID:
        if (auto* prereq = dynamic_cast<CPrereqType*>(child)) {
            HoldPrereq(prereq);
            return 1;
        }
        return 0;
    case COrvaneGameModifier::TYPE_ID:
        if (auto* modifier = dynamic_cast<COrvaneGameModifier*>(child)) {
            HoldGameModifier(modifier);
            return 1;
        }
        return 0;
    case CTechBonus::TYPE_ID:
        if (auto* bonus = dynamic_cast<CTechBonus*>(child)) {
            HoldTechBonus(bonus);
            return 1;
        }
        return 0;
    case CAIData::TYPE_ID:
        return m_AIDataList.AddChild(child);
    case CMiniCutSceneData::TYPE_ID:
        if (auto* scene = dynamic_cast<CMiniCutSceneData*>(child)) {
            HoldMiniCutScene(scene);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

void CImprovementType::LinkTechnologies()
{
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq == nullptr || prereq->GetKind() != CPrereqType::KIND_TECH) {
            continue;
        }
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(prereq->GetAttribute().c_str()));
        if (tech) {
            AddImprovementTypeTechLink(*tech, this);
        }
    }
}

int CImprovementType::OnEndLoadData()
{
    CMapObjectPlacementDef::OnEndLoadData();
    MarkEmptyLot();
    LinkTechnologies();
    for (const std::string& name : m_UpgradesToImprovement) {
        CImprovementType* target = FindImprovementTypeByName(name.c_str());
        if (target == nullptr) {
            continue;
        }
        target->m_IsUpgradeTarget = 1;
        target->m_UpgradedFromTypes.push_back(uint32_t(GetNameHash()));
        target->Release();
    }
    m_AIDataList.OnEndLoadData();
    return 1;
}

HRESULT CImprovementType::WriteXML(const char* /*path*/, int /*flag*/)
{
    return E_FAIL;
}

// The form, rows in order (int32 and uint32 are 4 bytes, counts uint32):
// the placement record; the texts DisplayName, AIName, Description, Quote,
// SpecialType, (a discarded text before 189), SpecialBuildingType, ArtDef;
// the floats LaborToBuild, ZOCPower, ItemShopCostMultiplier (229); the
// int32 values of the first array below (UpgradeTier from 198), the radius
// and power default flags once more, EncloseInCityWalls (44),
// IsUpgradeTarget (188), the three outpost flags (194); the
// RequiredImprovement hashes (names before 210); SupportedResourceType; the
// battle stats (name, float); the prerequisites, game modifiers and tech
// bonuses (count, then each record); the AI hints; UnlocksShopItem; the
// mini cut-scene flag and record (3); HideInZarididorur (16);
// InitialPopulation (126); TurnsToProduceResourceOrLimitedUnit (144);
// UpgradesToImprovement (189).
int CImprovementType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CMapObjectPlacementDef::Save(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    for (const std::string* text : {&m_DisplayName, &m_AIName, &m_Description, &m_Quote, &m_SpecialType}) {
        archive->WriteString(*text);
    }
    if (version < VERSION_UPGRADES_TO) {
        archive->WriteString(std::string());
    }
    archive->WriteString(m_SpecialBuildingType);
    archive->WriteString(m_ArtDef);
    archive->WriteFloat(m_LaborToBuild);
    archive->WriteFloat(m_ZOCPower);
    if (version >= VERSION_SHOP_COST_MULTIPLIER) {
        archive->WriteFloat(m_ItemShopCostMultiplier);
    }
    for (int32_t number : {m_Sight, m_RequiresCityImprovement, m_BuildableTiles, m_AllowedPerFaction,
                           m_AllowedPerCity, m_AllowedPerGame, m_CitywideDuplicateImpLimit, m_ZOCMinRadius,
                           m_ZOCMaxRadius, m_ZOCRadiusTurnsBeforeUpdate, m_BuildRadius, m_PlacementLimitRadius,
                           m_ReqCityLevel}) {
        archive->WriteInt32(number);
    }
    if (version >= VERSION_UPGRADE_TIER) {
        archive->WriteInt32(m_UpgradeTier);
    }
    for (int32_t number : {m_ZOCRadiusIsDefault, m_ZOCPowerIsDefault, m_IsCityHub, m_RequiresCity,
                           m_ShownInBuildList, m_RequiresResource, m_IgnoreDuplicateImpLimit, m_ReservedValue,
                           m_RequiresForceUnlock, m_ZOCRadiusIsDefault, m_ZOCPowerIsDefault}) {
        archive->WriteInt32(number);
    }
    if (version >= VERSION_ENCLOSE_IN_CITY_WALLS) {
        archive->WriteInt32(m_EncloseInCityWalls);
    }
    if (version >= VERSION_IS_UPGRADE_TARGET) {
        archive->WriteInt32(m_IsUpgradeTarget);
    }
    if (version >= VERSION_OUTPOST_FLAGS) {
        archive->WriteInt32(m_IsOutpostUpgrade);
        archive->WriteInt32(m_OutpostBonuses_FriendlyOnly);
        archive->WriteInt32(m_OutpostBonuses_EnemyOnly);
    }
    if (version >= VERSION_REQUIRED_HASHES) {
        WriteHashes(archive, m_RequiredImprovement);
    } else {
        // The older form held the names, which the type no longer keeps.
        if (!m_RequiredImprovement.empty()) {
            EchoDebugMessage("WARNING: CImprovementType::Save: %s loses its required improvements in a "
                             "version %d stream",
                             GetInternalName(), version);
        }
        archive->WriteUInt32(0);
    }
    WriteImprovementTypeStrings(archive, m_SupportedResourceType);
    archive->WriteUInt32(uint32_t(m_BattleStats.size()));
    for (const auto& stat : m_BattleStats) {
        archive->WriteString(stat.first);
        archive->WriteFloat(stat.second);
    }
    archive->WriteUInt32(uint32_t(m_Prereqs.size()));
    for (CPrereqType* prereq : m_Prereqs) {
        prereq->Save(archive);
    }
    archive->WriteUInt32(uint32_t(m_GameModifiers.size()));
    for (COrvaneGameModifier* modifier : m_GameModifiers) {
        modifier->Save(archive);
    }
    archive->WriteUInt32(uint32_t(m_TechBonuses.size()));
    for (CTechBonus* bonus : m_TechBonuses) {
        bonus->Save(archive);
    }
    m_AIDataList.Save(archive);
    WriteImprovementTypeStrings(archive, m_UnlocksShopItem);
    if (version >= VERSION_MINI_CUT_SCENE) {
        archive->WriteUInt32(m_MiniCutScene != nullptr ? 1 : 0);
        if (m_MiniCutScene != nullptr) {
            m_MiniCutScene->Save(archive);
        }
    }
    if (version >= VERSION_HIDE_IN_ZARIDIDORUR) {
        archive->WriteInt32(m_HideInZarididorur);
    }
    if (version >= VERSION_INITIAL_POPULATION) {
        archive->WriteInt32(m_InitialPopulation);
    }
    if (version >= VERSION_TURNS_TO_PRODUCE) {
        archive->WriteInt32(m_TurnsToProduceResourceOrLimitedUnit);
    }
    if (version >= VERSION_UPGRADES_TO) {
        WriteImprovementTypeStrings(archive, m_UpgradesToImprovement);
    }
    return 1;
}

int CImprovementType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CMapObjectPlacementDef::Load(archive) == 0) {
        return 0;
    }
    MarkEmptyLot();
    const int32_t version = archive->GetVersion();
    for (std::string* text : {&m_DisplayName, &m_AIName, &m_Description, &m_Quote, &m_SpecialType}) {
        archive->ReadString(*text);
    }
    if (version < VERSION_UPGRADES_TO) {
        std::string discarded;
        archive->ReadString(discarded);
    }
    archive->ReadString(m_SpecialBuildingType);
    archive->ReadString(m_ArtDef);
    m_LaborToBuild = archive->ReadFloat();
    m_ZOCPower = archive->ReadFloat();
    if (version >= VERSION_SHOP_COST_MULTIPLIER) {
        m_ItemShopCostMultiplier = archive->ReadFloat();
    }
    for (int32_t* number : {&m_Sight, &m_RequiresCityImprovement, &m_BuildableTiles, &m_AllowedPerFaction,
                            &m_AllowedPerCity, &m_AllowedPerGame, &m_CitywideDuplicateImpLimit, &m_ZOCMinRadius,
                            &m_ZOCMaxRadius, &m_ZOCRadiusTurnsBeforeUpdate, &m_BuildRadius,
                            &m_PlacementLimitRadius, &m_ReqCityLevel}) {
        *number = archive->ReadInt32();
    }
    if (version >= VERSION_UPGRADE_TIER) {
        m_UpgradeTier = archive->ReadInt32();
    }
    for (int32_t* number : {&m_ZOCRadiusIsDefault, &m_ZOCPowerIsDefault, &m_IsCityHub, &m_RequiresCity,
                            &m_ShownInBuildList, &m_RequiresResource, &m_IgnoreDuplicateImpLimit, &m_ReservedValue,
                            &m_RequiresForceUnlock, &m_ZOCRadiusIsDefault, &m_ZOCPowerIsDefault}) {
        *number = archive->ReadInt32();
    }
    if (version >= VERSION_ENCLOSE_IN_CITY_WALLS) {
        m_EncloseInCityWalls = archive->ReadInt32();
    }
    if (version >= VERSION_IS_UPGRADE_TARGET) {
        m_IsUpgradeTarget = archive->ReadInt32();
    }
    if (version >= VERSION_OUTPOST_FLAGS) {
        m_IsOutpostUpgrade = archive->ReadInt32();
        m_OutpostBonuses_FriendlyOnly = archive->ReadInt32();
        m_OutpostBonuses_EnemyOnly = archive->ReadInt32();
    }
    if (version >= VERSION_REQUIRED_HASHES) {
        const uint32_t count = ReadImprovementTypeCount(archive, sizeof(uint32_t), "required improvements");
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            m_RequiredImprovement.push_back(archive->ReadUInt32());
        }
    } else {
        std::vector<std::string> names;
        ReadImprovementTypeStrings(archive, names, "required improvements");
        for (const std::string& name : names) {
            m_RequiredImprovement.push_back(HashName(name.c_str()));
        }
    }
    ReadImprovementTypeStrings(archive, m_SupportedResourceType, "supported resource types");
    const uint32_t statCount = ReadImprovementTypeCount(archive, 2 * sizeof(int32_t), "battle stats");
    for (uint32_t i = 0; i < statCount && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        m_BattleStats[name] = archive->ReadFloat();
    }
    if (LoadChildren(archive) == 0) {
        return 0;
    }
    std::vector<std::string> shopItems;
    ReadImprovementTypeStrings(archive, shopItems, "shop items");
    for (const std::string& item : shopItems) {
        AddUnlocksShopItem(item.c_str());
    }
    if (version >= VERSION_MINI_CUT_SCENE && archive->ReadUInt32() != 0 && !archive->HasError()) {
        CMiniCutSceneData* scene = new (std::nothrow) CMiniCutSceneData();
        if (scene == nullptr) {
            archive->SetError("out of memory for an improvement type's mini cut-scene");
            return 0;
        }
        scene->SetKeepAlive(0);
        HoldMiniCutScene(scene);
        if (scene->Load(archive) == 0) {
            archive->SetError("an improvement type's mini cut-scene could not be read");
            return 0;
        }
    }
    if (version >= VERSION_HIDE_IN_ZARIDIDORUR) {
        m_HideInZarididorur = archive->ReadInt32();
    }
    if (version >= VERSION_INITIAL_POPULATION) {
        m_InitialPopulation = archive->ReadInt32();
    }
    if (version >= VERSION_TURNS_TO_PRODUCE) {
        m_TurnsToProduceResourceOrLimitedUnit = archive->ReadInt32();
    }
    if (version >= VERSION_UPGRADES_TO) {
        m_UpgradesToImprovement.clear();
        ReadImprovementTypeStrings(archive, m_UpgradesToImprovement, "upgrade names");
    }
    return archive->HasError() ? 0 : 1;
}

int CImprovementType::LoadChildren(CSaveArchive* archive)
{
    const size_t minRecord = MIN_DEF_CHILD_RECORD_BYTES;
    const uint32_t prereqCount = ReadImprovementTypeCount(archive, minRecord, "prerequisites");
    for (uint32_t i = 0; i < prereqCount && !archive->HasError(); ++i) {
        SmartPtr<CPrereqType> prereq;
        prereq.Attach(CreateImprovementTypeRecordChild<CPrereqType>(archive));
        if (!prereq || prereq->Load(archive) == 0) {
            archive->SetError("an improvement type's prerequisite could not be read");
            break;
        }
        HoldPrereq(prereq.Get());
    }
    const uint32_t modifierCount = archive->HasError() ? 0 : ReadImprovementTypeCount(archive, minRecord, "game modifiers");
    for (uint32_t i = 0; i < modifierCount && !archive->HasError(); ++i) {
        SmartPtr<COrvaneGameModifier> modifier;
        modifier.Attach(CreateImprovementTypeRecordChild<COrvaneGameModifier>(archive));
        if (!modifier || modifier->Load(archive) == 0) {
            archive->SetError("an improvement type's game modifier could not be read");
            break;
        }
        HoldGameModifier(modifier.Get());
    }
    const uint32_t bonusCount = archive->HasError() ? 0 : ReadImprovementTypeCount(archive, minRecord, "tech bonuses");
    for (uint32_t i = 0; i < bonusCount && !archive->HasError(); ++i) {
        SmartPtr<CTechBonus> bonus;
        bonus.Attach(CreateImprovementTypeRecordChild<CTechBonus>(archive));
        if (!bonus || bonus->Load(archive) == 0) {
            archive->SetError("an improvement type's tech bonus could not be read");
            break;
        }
        HoldTechBonus(bonus.Get());
    }
    if (!archive->HasError() && m_AIDataList.Load(archive) == 0) {
        archive->SetError("an improvement type's AI hints could not be read");
    }
    return archive->HasError() ? 0 : 1;
}
