#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/LevelMilestone.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_set>

namespace
{
// The unit type tag table, in its order. Tags read into fields are handled
// by name in SetField; the others are kept as pairs.
constexpr const char* UNIT_TYPE_TAGS[] = {
    "ChampionID", "DisplayName", "Class", "Description", "Ability", "Quote", "Backstory",
    "UnitDisplayName", "OtherNotes", "SpawnRating", "NPCSpawnLikelihood", "NPCPartyMember",
    "NPCRecruitmentText", "NPCTalentValue", "NPCFreeRecruit", "Allegiance", "RaceType", "ModelPath",
    "SkeletonPath", "EyeTexture", "ModelScale", "EquipmentScale", "ClothMapScale", "SpeedScale",
    "MaxScaleMainMap", "MaxScaleTacticalMap", "AnimationPack", "MountedAnimationPack", "Icon",
    "MovementType", "BobbingFrequency", "ClothPoseIndex", "InfoCardBackgroundFlipped",
    "InfoCardBackground", "ShowAsSingleUnit", "CanBeDesigned", "IsUniqueButBuildable", "UserDesigned",
    "HasWages", "CreatorFactionName", "MovingSFX", "SoundPack", "Equipment", "AutoCreateEquipment",
    "OnSelectSFX", "Texture_All", "Texture_Skin", "Texture_Hair", "Texture_Clothing1",
    "Texture_Clothing2", "Texture_Metal", "Texture_Primary", "Texture_Secondary", "Texture_Roof",
    "Texture_TerrainBlend", "Texture_TerrainOnly", "Texture_Trans", "Texture_ScrollTransMask",
    "Texture_Eyes", "Texture_Crest", "Color_All", "Color_Skin", "Color_Hair", "Color_Clothing1",
    "Color_Clothing2", "Color_Metal", "Color_Primary", "Color_Secondary", "Color_Roof",
    "Color_TerrainBlend", "Color_TerrainOnly", "Color_Trans", "Color_ScrollTransMask", "Color_Eyes",
    "Color_Crest", "Gender", "UnitModelType", "OnHitParticleName", "OnAttackParticleName",
    "SelectedAbilityBonusOption", "IsSovereign", "IsChampion", "IsNPC", "IsCaravan", "AllowGrouping",
    "GroupingType", "IsQuestUnit", "IsWandering", "MinSpawn", "MaxSpawn", "StartingSpellbook",
    "RequiresCityUnlock", "IsUnlockableUnitType", "IsStartingUnitType", "CutSceneDataPack",
    "HideInSetupLists", "HideInZarididorur", "AlwaysInTileCenter", "IsSpellcaster", "ShadowImage",
    "IgnoreItemTrainingCosts", "AdditionalTrainingTurns", "WageOverride", "UnitTypeVersion", "LightMap",
    "CreatureType", "GetPerksOnLevelUp", "DividesBattleExp", "AnimationParticleEffect",
    "TacticalModelScale", "TileRadius", "FactionToLead", "IsLimitedUnitType", "BattleAnimationBehavior",
    "CanSqueeze", "PossibleAITrait", "AIMilitaryStrategy", "LorebookIntroText", "LorebookIntroVoiceover",
    "HasEssence", "PartyMemberGrouping", "IsCatapult", "NPCIsRecruitable", "NPCRecruitCostOverride",
    "IsAIOnlyUnit", "NPCRecruitmentText_WhenFree",
};

// Child elements a unit type will own once their classes exist; their
// fields must not land on the unit type meanwhile.
constexpr const char* UNIT_TYPE_HELD_CHILD_TAGS[] = {
    "GameModifier", "Prereq", "ProductionRequirement", "Medallions", "Treasure", "GfxAttachment",
    "AIData", "EffectAttachment", "EquipmentUpgradeDef",
};

// Every field of every unit type read asks: a set, not a walk of the table.
bool IsUnitTypeTag(const char* name)
{
    static const std::unordered_set<std::string_view> tags(std::begin(UNIT_TYPE_TAGS),
                                                           std::end(UNIT_TYPE_TAGS));
    return tags.count(name) != 0;
}

} // namespace

CUnitType::CUnitType()
{
    ResetToDefaults();
    SetSequenceNumber(TakeNextUnitTypeSerial());
}

CUnitType::CUnitType(const CUnitType* source)
{
    ResetToDefaults();
    SetSequenceNumber(TakeNextUnitTypeSerial());
    if (source == nullptr) {
        EchoDebugMessage("WARNING: Failed to copy a unit type because passed-in unit type is NULL");
        return;
    }
    SetTagName(source->GetTagName());
    SetTypeID(source->GetTypeID());
    CopyFieldsFrom(*source);
}

CUnitType::~CUnitType()
{
    ResetToDefaults();
}

void CUnitType::CopyFieldsFrom(const CUnitType& source)
{
    m_DisplayName = source.m_DisplayName;
    m_Class = source.m_Class;
    m_Description = source.m_Description;
    m_UnitDisplayName = source.m_UnitDisplayName;
    m_ChampionID = source.m_ChampionID;
    m_ModelPath = source.m_ModelPath;
    m_EyeTexture = source.m_EyeTexture;
    m_ModelScale = source.m_ModelScale;
    m_MovementType = source.m_MovementType;
    m_SoundPack = source.m_SoundPack;
    m_GroupingType = source.m_GroupingType;
    m_UnitModelType = source.m_UnitModelType;
    m_Allegiance = source.m_Allegiance;
    m_AllegianceIndex = source.m_AllegianceIndex;
    m_RaceType = source.m_RaceType;
    m_FactionToLead = source.m_FactionToLead;
    m_Gender = source.m_Gender;
    m_CreatureType = source.m_CreatureType;
    m_SpawnRating = source.m_SpawnRating;
    m_NPCSpawnLikelihood = source.m_NPCSpawnLikelihood;
    m_IsSovereign = source.m_IsSovereign;
    m_IsChampion = source.m_IsChampion;
    m_IsNPC = source.m_IsNPC;
    m_IsCaravan = source.m_IsCaravan;
    m_HasWages = source.m_HasWages;
    m_HasEssence = source.m_HasEssence;
    m_IsUnlockableUnitType = source.m_IsUnlockableUnitType;
    m_HideInSetupLists = source.m_HideInSetupLists;
    m_HideInZarididorur = source.m_HideInZarididorur;
    m_IsNPCSpawned = source.m_IsNPCSpawned;
    m_NPCPartyMembers = source.m_NPCPartyMembers;
    m_PartyMemberGroupings = source.m_PartyMemberGroupings;
    m_StartingSpellbook = source.m_StartingSpellbook;
    m_LevelMilestones.CopyFrom(source.m_LevelMilestones);
    m_KeptFields = source.m_KeptFields;
}

int CUnitType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    ResetToDefaults();
    if (CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string* texts[] = {
        &m_DisplayName, &m_Class, &m_Description, &m_UnitDisplayName, &m_ModelPath, &m_EyeTexture,
        &m_SoundPack, &m_GroupingType, &m_UnitModelType, &m_Allegiance, &m_RaceType, &m_FactionToLead,
    };
    for (std::string* text : texts) {
        archive->ReadString(*text);
    }
    m_ChampionID = archive->ReadUInt32();
    m_ModelScale = archive->ReadFloat();
    int32_t* numbers[] = {
        &m_MovementType, &m_AllegianceIndex, &m_Gender, &m_CreatureType, &m_SpawnRating,
        &m_NPCSpawnLikelihood, &m_IsSovereign, &m_IsChampion, &m_IsNPC, &m_IsCaravan, &m_HasWages,
        &m_HasEssence, &m_UserDesigned, &m_IsUnlockableUnitType, &m_HideInSetupLists,
        &m_HideInZarididorur, &m_IsNPCSpawned,
    };
    for (int32_t* number : numbers) {
        *number = archive->ReadInt32();
    }
    ReadDefStrings(archive, m_NPCPartyMembers);
    ReadDefStrings(archive, m_PartyMemberGroupings);
    ReadDefStrings(archive, m_StartingSpellbook);
    if (archive->HasError() || m_LevelMilestones.Load(archive) == 0) {
        return 0;
    }
    ReadDefFieldPairs(archive, m_KeptFields);
    if (archive->HasError()) {
        return 0;
    }
    if (uint32_t(m_MovementType) > uint32_t(MOVEMENT_CHASM)) {
        archive->SetError("movement type out of range");
        EchoDebugMessage("ERROR: CUnitType::Load: unit type %s has the movement type %d", GetInternalName(),
                         m_MovementType);
        return 0;
    }
    return 1;
}

int CUnitType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    const std::string* texts[] = {
        &m_DisplayName, &m_Class, &m_Description, &m_UnitDisplayName, &m_ModelPath, &m_EyeTexture,
        &m_SoundPack, &m_GroupingType, &m_UnitModelType, &m_Allegiance, &m_RaceType, &m_FactionToLead,
    };
    for (const std::string* text : texts) {
        archive->WriteString(*text);
    }
    archive->WriteUInt32(m_ChampionID);
    archive->WriteFloat(m_ModelScale);
    const int32_t numbers[] = {
        m_MovementType, m_AllegianceIndex, m_Gender, m_CreatureType, m_SpawnRating,
        m_NPCSpawnLikelihood, m_IsSovereign, m_IsChampion, m_IsNPC, m_IsCaravan, m_HasWages,
        m_HasEssence, m_UserDesigned, m_IsUnlockableUnitType, m_HideInSetupLists,
        m_HideInZarididorur, m_IsNPCSpawned,
    };
    for (int32_t number : numbers) {
        archive->WriteInt32(number);
    }
    archive->WriteStringVector(m_NPCPartyMembers);
    archive->WriteStringVector(m_PartyMemberGroupings);
    archive->WriteStringVector(m_StartingSpellbook);
    m_LevelMilestones.Save(archive);
    WriteDefFieldPairs(archive, m_KeptFields);
    return 1;
}

CDataDefObject* CUnitType::FindChild(const char*, const char*)
{
    return nullptr;
}

int CUnitType::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    if (CLevelMilestone* milestone = dynamic_cast<CLevelMilestone*>(child)) {
        m_LevelMilestones.Add(milestone);
        return 1;
    }
    // TODO: modifiers, prerequisites, treasures and attachments once their
    // classes exist; the placeholder made by CreateChild is dropped here.
    return 0;
}

CDataDefObject* CUnitType::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr) {
        return nullptr;
    }
    CDataDefObject* child = nullptr;
    if (std::strcmp(tag, CLevelMilestone::TAG) == 0) {
        child = new (std::nothrow) CLevelMilestone();
    } else if (IsDefTagInTable(UNIT_TYPE_HELD_CHILD_TAGS, std::size(UNIT_TYPE_HELD_CHILD_TAGS), tag)) {
        // A placeholder that swallows the element's fields.
        child = CreateGenericDataDef();
    }
    if (child == nullptr) {
        return nullptr;
    }
    child->SetKeepAlive(0);
    child->SetInternalName(name, 0);
    child->AddRef();
    return child;
}

int CUnitType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    // Viewed, not copied: most fields are numbers or land in a member that
    // copies the text anyway.
    const char* chars = value != nullptr ? value : "";
    const std::string_view text(chars);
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
    if (!IsUnitTypeTag(name)) {
        EchoDebugMessage("WARNING: UnitType %s: unknown tag %s ignored", GetInternalName(), name);
        return 0;
    }

    struct STextTag
    {
        const char* tag;
        std::string CUnitType::*field;
    };
    static const STextTag TEXT_TAGS[] = {
        {"DisplayName", &CUnitType::m_DisplayName},
        {"Class", &CUnitType::m_Class},
        {"Description", &CUnitType::m_Description},
        {"UnitDisplayName", &CUnitType::m_UnitDisplayName},
        {"RaceType", &CUnitType::m_RaceType},
        {"ModelPath", &CUnitType::m_ModelPath},
        {"EyeTexture", &CUnitType::m_EyeTexture},
        {"SoundPack", &CUnitType::m_SoundPack},
        {"GroupingType", &CUnitType::m_GroupingType},
        {"UnitModelType", &CUnitType::m_UnitModelType},
        {"FactionToLead", &CUnitType::m_FactionToLead},
    };
    for (const STextTag& entry : TEXT_TAGS) {
        if (std::strcmp(name, entry.tag) == 0) {
            this->*entry.field = text;
            return 1;
        }
    }
    struct SBoolTag
    {
        const char* tag;
        int32_t CUnitType::*field;
    };
    static const SBoolTag BOOL_TAGS[] = {
        {"IsSovereign", &CUnitType::m_IsSovereign},
        {"IsChampion", &CUnitType::m_IsChampion},
        {"IsNPC", &CUnitType::m_IsNPC},
        {"IsCaravan", &CUnitType::m_IsCaravan},
        {"HasWages", &CUnitType::m_HasWages},
        {"HasEssence", &CUnitType::m_HasEssence},
        {"UserDesigned", &CUnitType::m_UserDesigned},
        {"IsUnlockableUnitType", &CUnitType::m_IsUnlockableUnitType},
        {"IsStartingUnitType", &CUnitType::m_IsUnlockableUnitType},
        {"HideInSetupLists", &CUnitType::m_HideInSetupLists},
        {"HideInZarididorur", &CUnitType::m_HideInZarididorur},
    };
    for (const SBoolTag& entry : BOOL_TAGS) {
        if (std::strcmp(name, entry.tag) == 0) {
            this->*entry.field = ParseDefFlag(value);
            return 1;
        }
    }

    if (std::strcmp(name, "ChampionID") == 0) {
        m_ChampionID = uint32_t(ParseDefInt(value));
        RaiseHighestChampionID(m_ChampionID);
    } else if (std::strcmp(name, "SpawnRating") == 0) {
        m_SpawnRating = ParseDefInt(value);
    } else if (std::strcmp(name, "NPCSpawnLikelihood") == 0) {
        m_NPCSpawnLikelihood = ParseDefInt(value);
        if (m_NPCSpawnLikelihood > 0) {
            m_IsNPC = 1;
        }
    } else if (std::strcmp(name, "NPCPartyMember") == 0) {
        m_NPCPartyMembers.emplace_back(text);
    } else if (std::strcmp(name, "PartyMemberGrouping") == 0) {
        m_PartyMemberGroupings.emplace_back(text);
    } else if (std::strcmp(name, "Allegiance") == 0) {
        m_Allegiance = text;
        m_AllegianceIndex = GetAllegianceIndexByName(chars);
    } else if (std::strcmp(name, "ModelScale") == 0) {
        m_ModelScale = ParseDefFloat(value);
    } else if (std::strcmp(name, "MovementType") == 0) {
        static const char* const MOVEMENT_NAMES[] = {"land", "water", "air", "chasm"};
        for (int32_t i = 0; i < 4; ++i) {
            if (platform::EqualsNoCase(text, MOVEMENT_NAMES[i])) {
                m_MovementType = i;
            }
        }
    } else if (std::strcmp(name, "Gender") == 0) {
        if (!text.empty() && text[0] == 'F') {
            m_Gender = 1;
        } else if (!text.empty() && text[0] == 'M') {
            m_Gender = 0;
        }
    } else if (std::strcmp(name, "CreatureType") == 0) {
        m_CreatureType = ParseMonsterClass(value);
    } else if (std::strcmp(name, "StartingSpellbook") == 0) {
        AddStartingSpellbook(value);
    } else if (std::strcmp(name, "NPCRecruitmentText_WhenFree") == 0) {
        return 0;
    } else {
        if (std::strcmp(name, "Texture_Eyes") == 0 || std::strcmp(name, "Texture_All") == 0) {
            m_EyeTexture = text;
        }
        m_KeptFields.emplace_back(name, text);
    }
    return 1;
}

int CUnitType::OnEndLoadData()
{
    // TODO: resolve equipment, ability options, AI traits and the info card
    // background by name once those definitions exist.
    m_LevelMilestones.Sort();
    return 1;
}

HRESULT CUnitType::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CUnitType::ClearData()
{
    ResetToDefaults();
}

void CUnitType::ResetToDefaults()
{
    std::string* texts[] = {
        &m_DisplayName, &m_Class, &m_Description, &m_ModelPath, &m_EyeTexture, &m_SoundPack,
        &m_GroupingType, &m_UnitModelType, &m_Allegiance, &m_RaceType, &m_FactionToLead,
    };
    for (std::string* text : texts) {
        text->clear();
    }
    m_ChampionID = 0;
    m_ModelScale = 1.0f;
    m_MovementType = MOVEMENT_LAND;
    m_AllegianceIndex = -1;
    m_Gender = 0;
    m_CreatureType = DEFAULT_CREATURE_TYPE;
    m_SpawnRating = -1;
    m_NPCSpawnLikelihood = 0;
    m_IsSovereign = 0;
    m_IsChampion = 0;
    m_IsNPC = 0;
    m_IsCaravan = 0;
    m_HasWages = 1;
    m_HasEssence = 0;
    m_IsUnlockableUnitType = 0;
    m_IsNPCSpawned = 0;
    m_InfoCardBackground = nullptr;
    m_NPCPartyMembers.clear();
    m_PartyMemberGroupings.clear();
    m_StartingSpellbook.clear();
    m_LevelMilestones.Clear();
    // All kept texts go: an element read again brings its own.
    m_KeptFields.clear();
}

void CUnitType::AddStartingSpellbook(const char* name)
{
    if (name == nullptr || HasStartingSpellbook(name)) {
        return;
    }
    m_StartingSpellbook.emplace_back(name);
}

bool CUnitType::HasStartingSpellbook(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    return std::any_of(m_StartingSpellbook.begin(), m_StartingSpellbook.end(),
                       [name](const std::string& listed) { return platform::EqualsNoCase(listed, name); });
}

float CUnitType::GetBaseStatAtLevel(uint32_t level, const char* statName) const
{
    return m_LevelMilestones.GetStatValueAtLevel(level, statName);
}

int32_t CUnitType::GetBaseStatsAtLevel(uint32_t level, std::map<std::string, float>& out) const
{
    return m_LevelMilestones.GetStatValuesAtLevel(level, out);
}

bool CUnitType::HasSelectedAbilityBonusOption(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    for (const auto& pair : m_KeptFields) {
        if (pair.first == "SelectedAbilityBonusOption" && platform::EqualsNoCase(pair.second, name)) {
            return true;
        }
    }
    return false;
}

const char* CUnitType::FindKeptField(const char* tag) const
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
