#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AITraitType.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/TreasureDef.h"

#include <cmath>
#include <cstring>

// The binary form of a unit type, read back for every older stream version
// still in circulation: the definition base, the placement rules (from
// version 46), the texts, the reals, the numbers and flags, then the
// references and children: info card background (flag, name), medallions
// (flag, list), level milestones, equipment names, upgrade rules (flag each),
// auto-created equipment names, production requirements (flag each),
// colours (slot, packed ARGB), textures (slot, path), AI trait names and
// ability option names (flag each), modifiers (flag each), the four string
// lists, prerequisites, graphic and effect attachments (flag each),
// treasures, animation particle effects and the AI hints (from version 29).
// The texts of table tags still kept as text follow last.
//
// Every count is checked against what is left and a cap; a record that
// fails anywhere is refused whole with an "ERROR: " line. Names that find
// nothing are dropped with a "WARNING: " line and the stream stays aligned.

namespace
{
// Versions from which the newer items are stored.
constexpr int32_t UNIT_TYPE_VERSION_AI_DATA = 29;
constexpr int32_t UNIT_TYPE_VERSION_PLACEMENT = 46;
constexpr int32_t UNIT_TYPE_VERSION_AI_TRAITS = 49;
constexpr int32_t UNIT_TYPE_VERSION_AI_STRATEGY = 51;
constexpr int32_t UNIT_TYPE_VERSION_EFFECT_EVENT = 53;
constexpr int32_t UNIT_TYPE_VERSION_EFFECT_OFFSET = 62;
constexpr int32_t UNIT_TYPE_VERSION_LOREBOOK = 67;
constexpr int32_t UNIT_TYPE_VERSION_ESSENCE = 95;
constexpr int32_t UNIT_TYPE_VERSION_PARTY_GROUPINGS = 107;
constexpr int32_t UNIT_TYPE_VERSION_CATAPULT = 109;
constexpr int32_t UNIT_TYPE_VERSION_NPC_RECRUIT = 120;
constexpr int32_t UNIT_TYPE_VERSION_DIVIDES_EXP = 181;
constexpr int32_t UNIT_TYPE_VERSION_LOREBOOK_VOICE = 214;
constexpr int32_t UNIT_TYPE_VERSION_AI_ONLY = 215;
constexpr int32_t UNIT_TYPE_VERSION_RECRUIT_WHEN_FREE = 221;

constexpr uint32_t UNIT_TYPE_MAX_LIST_ENTRIES = 4096;

// The battle animation behaviours (0 Melee .. 5 Monster), monster classes
// (0 Beast .. 7 Bandit) and genders (0 male, 1 female) a record may hold.
constexpr int32_t UNIT_TYPE_LAST_BATTLE_BEHAVIOR = 5;
constexpr int32_t UNIT_TYPE_LAST_CREATURE_TYPE = 7;
constexpr int32_t UNIT_TYPE_LAST_GENDER = 1;

uint32_t ReadUnitTypeCount(CSaveArchive* archive, size_t minElementBytes)
{
    const uint32_t count = archive->ReadCount(minElementBytes);
    if (count > UNIT_TYPE_MAX_LIST_ENTRIES) {
        EchoDebugMessage("ERROR: CUnitType::Load: %u entries exceed the limit of %u", count,
                         UNIT_TYPE_MAX_LIST_ENTRIES);
        archive->SetError("a unit type list is too long");
        return 0;
    }
    return count;
}

// A channel of 0.0 or less is 0, of 1.0 or more 255, else rounded.
uint32_t PackUnitTypeChannel(float channel)
{
    if (!(channel > 0.0f)) {
        return 0;
    }
    if (channel >= 1.0f) {
        return 255;
    }
    return uint32_t(channel * 255.0f + 0.5f);
}

void UnpackUnitTypeColor(uint32_t packed, float rgba[4])
{
    rgba[0] = float((packed >> 16) & 0xFF) / 255.0f;
    rgba[1] = float((packed >> 8) & 0xFF) / 255.0f;
    rgba[2] = float(packed & 0xFF) / 255.0f;
    rgba[3] = float((packed >> 24) & 0xFF) / 255.0f;
}

// An entry of a slot outside the model's colour table is dropped with a
// warning: the slot tints nothing, and the rest of the record is sound.
bool IsArchivedSlotKept(CSaveArchive* archive, const char* owner, const char* what, int32_t slot)
{
    if (archive->HasError()) {
        return false;
    }
    if (slot >= 0 && slot < CUnitType::COLOR_SLOT_COUNT) {
        return true;
    }
    EchoDebugMessage("WARNING: CUnitType::Load: unit type %s has a %s of the slot %d, which does not exist; skipped",
                     owner, what, slot);
    return false;
}

// Items stored from a later version than the stream's are left out, as the
// reader below skips them: an older stream must read back.
struct SUnitTypeFieldWriter
{
    CSaveArchive* archive;
    int32_t version;
    void Text(std::string& text, int32_t since) const
    {
        if (version >= since) {
            archive->WriteString(text);
        }
    }
    void Real(float& real, int32_t since) const
    {
        if (version >= since) {
            archive->WriteFloat(real);
        }
    }
    void Number(int32_t& number, int32_t since) const
    {
        if (version >= since) {
            archive->WriteInt32(number);
        }
    }
    void Unsigned(uint32_t& number, int32_t since) const
    {
        if (version >= since) {
            archive->WriteUInt32(number);
        }
    }
    void Flag(int32_t& flag, int32_t since) const
    {
        if (version >= since) {
            archive->WriteBool(flag != 0);
        }
    }
};

// Items stored from a later version than the stream's keep their defaults.
struct SUnitTypeFieldReader
{
    CSaveArchive* archive;
    int32_t version;
    void Text(std::string& text, int32_t since) const
    {
        if (version >= since) {
            archive->ReadString(text);
        }
    }
    void Real(float& real, int32_t since) const
    {
        if (version >= since) {
            real = archive->ReadFloat();
        }
    }
    void Number(int32_t& number, int32_t since) const
    {
        if (version >= since) {
            number = archive->ReadInt32();
        }
    }
    void Unsigned(uint32_t& number, int32_t since) const
    {
        if (version >= since) {
            number = archive->ReadUInt32();
        }
    }
    void Flag(int32_t& flag, int32_t since) const
    {
        if (version >= since) {
            flag = archive->ReadBool() ? 1 : 0;
        }
    }
};

template <class T>
void WriteUnitTypeNames(CSaveArchive* archive, const std::vector<T*>& list)
{
    archive->WriteInt32(int32_t(list.size()));
    for (const T* entry : list) {
        archive->WriteString(entry->GetInternalName());
    }
}

// A flag before each name; a null entry is written as flag 0 and warned.
template <class T>
void WriteFlaggedUnitTypeNames(CSaveArchive* archive, const std::vector<T*>& list, const char* nullWarning,
                               const char* owner)
{
    archive->WriteInt32(int32_t(list.size()));
    for (const T* entry : list) {
        if (entry == nullptr) {
            EchoDebugMessage(nullWarning, owner);
            archive->WriteInt32(0);
            continue;
        }
        archive->WriteInt32(1);
        archive->WriteString(entry->GetInternalName());
    }
}

// A flag before each child record; 0 when a child could not be written.
template <class T>
int WriteFlaggedUnitTypeChildren(CSaveArchive* archive, const std::vector<T*>& children, const char* nullWarning,
                                 const char* owner)
{
    archive->WriteInt32(int32_t(children.size()));
    for (T* child : children) {
        if (child == nullptr) {
            if (nullWarning != nullptr) {
                EchoDebugMessage(nullWarning, owner);
            }
            archive->WriteInt32(0);
            continue;
        }
        archive->WriteInt32(1);
        if (child->Save(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

// Reads count names (with a flag before each when flagged) and hands each
// present one to take; false once the stream failed.
template <class Take>
bool ReadUnitTypeNameList(CSaveArchive* archive, bool flagged, Take take)
{
    const uint32_t count = ReadUnitTypeCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        if (flagged && archive->ReadInt32() == 0) {
            continue;
        }
        std::string name;
        archive->ReadString(name);
        if (!archive->HasError()) {
            take(name);
        }
    }
    return !archive->HasError();
}

// Appends the present children of a flagged block, each made by make() and
// read with its own Load. false, with the archive's error set, at a hostile
// count or at the first child that is short or of another type.
template <class T, class Make>
bool AppendFlaggedUnitTypeChildren(CSaveArchive* archive, int32_t typeID, std::vector<T*>& children, Make make)
{
    const uint32_t count = ReadUnitTypeCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        if (archive->ReadInt32() == 0) {
            continue;
        }
        T* child = make();
        if (child == nullptr) {
            archive->SetError("a child definition of a unit type could not be made");
            return false;
        }
        const int loaded = child->Load(archive);
        if (!AcceptReadDefChild(archive, child, loaded, typeID)) {
            ReleaseOwnedDataDef(child);
            return false;
        }
        children.push_back(child);
    }
    return !archive->HasError();
}

void AppendUnitTypeStrings(CSaveArchive* archive, std::vector<std::string>& list)
{
    const uint32_t count = ReadUnitTypeCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        list.push_back(text);
    }
}

CDataDefObject* FindArchivedAITrait(const std::string& name)
{
    if (GetDataDefTypeListByTag("AITraitType") == nullptr) {
        return nullptr;
    }
    return FindAITraitTypeByExactName(name);
}

CDataDefObject* MakeUnitTypeGfxAttachment()
{
    return CreateUnlistedDataDef("GfxAttachment", nullptr);
}

int32_t UnitTypeGfxAttachmentTypeID()
{
    const SDataDefTypeRow* row = FindDataDefTypeRow("GfxAttachment");
    return row != nullptr ? row->typeID : -1;
}
} // namespace

uint32_t CUnitType::PackColor(const float rgba[4])
{
    return PackUnitTypeChannel(rgba[3]) << 24 | PackUnitTypeChannel(rgba[0]) << 16 |
           PackUnitTypeChannel(rgba[1]) << 8 | PackUnitTypeChannel(rgba[2]);
}

// Items 3 to 95 of the form, in their order, with the version each is
// stored from (0: always).
template <class Visitor>
void CUnitType::VisitArchivedFields(Visitor& visit)
{
    visit.Text(m_DisplayName, 0);
    visit.Text(m_Class, 0);
    visit.Text(m_Description, 0);
    visit.Text(m_LorebookIntroText, UNIT_TYPE_VERSION_LOREBOOK);
    visit.Text(m_LorebookIntroVoiceover, UNIT_TYPE_VERSION_LOREBOOK_VOICE);
    for (std::string* text :
         {&m_Quote, &m_Backstory, &m_UnitDisplayName, &m_ModelPath, &m_SkeletonPath, &m_EyeTexture, &m_AnimationPack,
          &m_MountedAnimationPack, &m_Icon, &m_MovingSFX, &m_Ability, &m_CreatorFactionName,
          &m_InfoCardBackgroundName, &m_UnitModelType, &m_NPCRecruitmentText, &m_OtherNotes, &m_CutSceneDataPack,
          &m_OnHitParticleName, &m_OnAttackParticleName, &m_ShadowImage, &m_SoundPack, &m_LightMap, &m_Allegiance,
          &m_RaceType, &m_FactionToLead, &m_GroupingType}) {
        visit.Text(*text, 0);
    }
    visit.Text(m_AIMilitaryStrategy, UNIT_TYPE_VERSION_AI_STRATEGY);
    visit.Text(m_NPCRecruitmentTextWhenFree, UNIT_TYPE_VERSION_RECRUIT_WHEN_FREE);
    for (float* real : {&m_ModelScale, &m_TacticalModelScale, &m_EquipmentScale, &m_ClothMapScale, &m_SpeedScale,
                        &m_BobbingFrequency, &m_MaxScaleMainMap, &m_MaxScaleTacticalMap, &m_AdditionalTrainingTurns,
                        &m_WageOverride, &m_MinSpawn, &m_MaxSpawn}) {
        visit.Real(*real, 0);
    }
    for (int32_t* flag : {&m_UserDesigned, &m_CanBeDesigned, &m_IsUniqueButBuildable, &m_InfoCardBackgroundFlipped}) {
        visit.Flag(*flag, 0);
    }
    visit.Number(m_Gender, 0);
    for (int32_t* flag : {&m_IsSovereign, &m_IsChampion, &m_IsNPC, &m_HasWages, &m_IsQuestUnit}) {
        visit.Flag(*flag, 0);
    }
    for (int32_t* number : {&m_ReservedB, &m_IsNPCSpawned, &m_PendingDeletion}) {
        visit.Number(*number, 0);
    }
    for (int32_t* flag : {&m_RequiresCityUnlock, &m_IsUnlockableUnitType, &m_ShowAsSingleUnit, &m_AlwaysInTileCenter,
                          &m_HideInSetupLists, &m_HideInZarididorur}) {
        visit.Flag(*flag, 0);
    }
    visit.Number(m_NPCFreeRecruit, 0);
    for (int32_t* flag : {&m_IsCaravan, &m_AllowGrouping, &m_IsWandering, &m_IsSpellcaster}) {
        visit.Flag(*flag, 0);
    }
    visit.Number(m_IgnoreItemTrainingCosts, 0);
    visit.Number(m_GetPerksOnLevelUp, 0);
    visit.Flag(m_IsLimitedUnitType, 0);
    visit.Flag(m_CanSqueeze, 0);
    visit.Number(m_HasEssence, UNIT_TYPE_VERSION_ESSENCE);
    visit.Flag(m_IsCatapult, UNIT_TYPE_VERSION_CATAPULT);
    visit.Flag(m_NPCIsRecruitable, UNIT_TYPE_VERSION_NPC_RECRUIT);
    visit.Number(m_DividesBattleExp, UNIT_TYPE_VERSION_DIVIDES_EXP);
    visit.Number(m_IsAIOnlyUnit, UNIT_TYPE_VERSION_AI_ONLY);
    visit.Number(m_ReservedD, 0);
    visit.Unsigned(m_ChampionID, 0);
    for (int32_t* number : {&m_ReservedC, &m_ClothPoseIndex, &m_MovementType, &m_ReservedA, &m_NPCSpawnLikelihood,
                            &m_NPCTalentValue, &m_SpawnRating, &m_AIUnitRole, &m_UnitTypeVersion, &m_CreatureType,
                            &m_TileRadius, &m_BattleAnimationBehavior}) {
        visit.Number(*number, 0);
    }
    visit.Number(m_NPCRecruitCostOverride, UNIT_TYPE_VERSION_NPC_RECRUIT);
}

int CUnitType::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    const int base = version >= UNIT_TYPE_VERSION_PLACEMENT ? CMapObjectPlacementDef::Save(archive)
                                                            : CDataDefObject::Save(archive);
    if (base == 0) {
        return 0;
    }
    SUnitTypeFieldWriter writer{archive, version};
    VisitArchivedFields(writer);
    return SaveLists(archive);
}

int CUnitType::SaveLists(CSaveArchive* archive)
{
    const char* owner = GetInternalName();
    const int32_t version = archive->GetVersion();
    archive->WriteInt32(m_InfoCardBackground != nullptr ? 1 : 0);
    if (m_InfoCardBackground != nullptr) {
        archive->WriteString(m_InfoCardBackground->GetInternalName());
    }
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr && m_Medallions->Save(archive) == 0) {
        return 0;
    }
    m_LevelMilestones.Save(archive);
    WriteUnitTypeNames(archive, m_Equipment);
    if (WriteFlaggedUnitTypeChildren(archive, m_EquipmentUpgrades, nullptr, owner) == 0) {
        return 0;
    }
    WriteUnitTypeNames(archive, m_AutoCreateEquipment);
    if (WriteFlaggedUnitTypeChildren(archive, m_ProductionRequirements,
                                     "WARNING: Trying to save a null production requirement in unit type %s",
                                     owner) == 0) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_Colors.size()));
    for (const SColorEntry& entry : m_Colors) {
        archive->WriteInt32(entry.slot);
        archive->WriteUInt32(PackColor(entry.rgba));
    }
    archive->WriteInt32(int32_t(m_Textures.size()));
    for (const STextureEntry& entry : m_Textures) {
        archive->WriteInt32(entry.slot);
        archive->WriteString(entry.path);
    }
    if (version >= UNIT_TYPE_VERSION_AI_TRAITS) {
        WriteFlaggedUnitTypeNames(archive, m_PossibleAITraits,
                                  "WARNING: Trying to save a null AI Trait Type in unit type %s", owner);
    }
    WriteFlaggedUnitTypeNames(archive, m_SelectedAbilityBonusOptions,
                              "WARNING: Trying to save a null ability bonus option in unit type %s", owner);
    if (WriteFlaggedUnitTypeChildren(archive, m_Modifiers, "WARNING: Trying to save a null modifier in unit type %s",
                                     owner) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_StartingSpellbook);
    archive->WriteStringVector(m_NPCPartyMembers);
    if (version >= UNIT_TYPE_VERSION_PARTY_GROUPINGS) {
        archive->WriteStringVector(m_PartyMemberGroupings);
    }
    archive->WriteStringVector(m_OnSelectSFX);
    if (WriteDefChildren(archive, m_Prereqs) == 0 ||
        WriteFlaggedUnitTypeChildren(archive, m_GfxAttachments, nullptr, owner) == 0 ||
        WriteFlaggedUnitTypeChildren(archive, m_EffectAttachments, nullptr, owner) == 0 ||
        WriteDefChildren(archive, m_Treasures) == 0) {
        return 0;
    }
    // Ascending animation id: the map keeps them so.
    archive->WriteInt32(int32_t(m_AnimationParticleEffects.size()));
    for (const auto& [id, effect] : m_AnimationParticleEffects) {
        archive->WriteInt32(id);
        archive->WriteString(effect.effectName);
        archive->WriteFloat(effect.scale);
        if (version >= UNIT_TYPE_VERSION_EFFECT_EVENT) {
            archive->WriteString(effect.eventType);
        }
        if (version >= UNIT_TYPE_VERSION_EFFECT_OFFSET) {
            for (float offset : effect.offset) {
                archive->WriteFloat(offset);
            }
        }
    }
    if (version >= UNIT_TYPE_VERSION_AI_DATA && m_AIData.Save(archive) == 0) {
        return 0;
    }
    WriteDefFieldPairs(archive, m_KeptFields);
    return archive->HasError() ? 0 : 1;
}

int CUnitType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    ResetToDefaults();
    const int32_t version = archive->GetVersion();
    // Before version 46 the record held the definition base alone; the
    // placement rules keep the defaults the reset gave them.
    const int base = version >= UNIT_TYPE_VERSION_PLACEMENT ? CMapObjectPlacementDef::Load(archive)
                                                            : CDataDefObject::Load(archive);
    if (base != 0) {
        SUnitTypeFieldReader reader{archive, version};
        VisitArchivedFields(reader);
        m_AllegianceIndex = GetAllegianceIndexByName(m_Allegiance.c_str());
    }
    if (base == 0 || archive->HasError() || LoadReferences(archive) == 0 || LoadChildren(archive) == 0 ||
        CheckArchivedValues(archive) == 0) {
        archive->SetError("a unit type record could not be read");
        EchoDebugMessage("ERROR: CUnitType::Load: the record of unit type %s could not be read", GetInternalName());
        // The fields and lists the record filled go back to their defaults; the
        // few texts and flags a reset keeps may hold what was read, so the
        // caller drops a type whose record failed.
        ResetToDefaults();
        m_Textures.clear();
        m_AnimationParticleEffects.clear();
        m_AIData.Clear();
        return 0;
    }
    return 1;
}

// Items 96 to 106: the info card background, medallions, level milestones,
// equipment, upgrade rules, auto-created equipment, production
// requirements, colours, textures, AI traits and ability options.
int CUnitType::LoadReferences(CSaveArchive* archive)
{
    const char* owner = GetInternalName();
    const int32_t version = archive->GetVersion();
    if (archive->ReadInt32() != 0) {
        std::string name;
        archive->ReadString(name);
        SmartPtr<CInfoCardBackground> background;
        background.Attach(FindInfoCardBackground(name.c_str()));
        // Borrowed: the background list unlinks every unit type before it
        // drops a background.
        m_InfoCardBackground = background.Get();
    }
    if (archive->ReadInt32() != 0 && !archive->HasError()) {
        m_Medallions = NewOwnedDefChild<CMedallionList>();
        if (m_Medallions == nullptr || m_Medallions->Load(archive) == 0) {
            archive->SetError("a unit type's medallions could not be read");
            return 0;
        }
    }
    if (archive->HasError() || m_LevelMilestones.Load(archive) == 0) {
        return 0;
    }
    // Through AddEquipment, so that one item a slot and the face-first order
    // hold for any stream, a peer's included.
    const auto addEquipment = [this, owner](const std::string& name) {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(name.c_str(), 0));
        if (!item) {
            EchoDebugMessage("WARNING: CUnitType::Load: unit type %s names the item type %s, which does not exist",
                             owner, name.c_str());
            return;
        }
        AddEquipment(item.Get());
    };
    bool whole = ReadUnitTypeNameList(archive, false, addEquipment) &&
                 AppendFlaggedUnitTypeChildren(archive, CEquipmentUpgradeDef::TYPE_ID, m_EquipmentUpgrades,
                                               [] { return NewOwnedDefChild<CEquipmentUpgradeDef>(); }) &&
                 ReadUnitTypeNameList(archive, false, [this, owner](const std::string& name) {
                     SmartPtr<CGameItemType> item;
                     item.Attach(FindGameItemType(name.c_str(), 0));
                     if (!item) {
                         EchoDebugMessage("WARNING: CUnitType::Load: unit type %s names the item type %s, which "
                                          "does not exist",
                                          owner, name.c_str());
                         return;
                     }
                     AddAutoCreateEquipment(item.Get());
                 }) &&
                 AppendFlaggedUnitTypeChildren(archive, CProductionRequirementType::TYPE_ID, m_ProductionRequirements,
                                               [] { return NewOwnedDefChild<CProductionRequirementType>(); });
    if (!whole) {
        return 0;
    }
    m_Colors.clear();
    const uint32_t colors = ReadUnitTypeCount(archive, 2 * sizeof(int32_t));
    for (uint32_t i = 0; i < colors && !archive->HasError(); ++i) {
        SColorEntry entry;
        entry.slot = archive->ReadInt32();
        UnpackUnitTypeColor(archive->ReadUInt32(), entry.rgba);
        if (IsArchivedSlotKept(archive, owner, "colour", entry.slot)) {
            m_Colors.push_back(entry);
        }
    }
    m_Textures.clear();
    const uint32_t textures = ReadUnitTypeCount(archive, 2 * sizeof(int32_t));
    for (uint32_t i = 0; i < textures && !archive->HasError(); ++i) {
        STextureEntry entry;
        entry.slot = archive->ReadInt32();
        archive->ReadString(entry.path);
        if (IsArchivedSlotKept(archive, owner, "texture", entry.slot)) {
            m_Textures.push_back(entry);
        }
    }
    if (version >= UNIT_TYPE_VERSION_AI_TRAITS) {
        ReadUnitTypeNameList(archive, true, [this, owner](const std::string& name) {
            if (CDataDefObject* trait = FindArchivedAITrait(name)) {
                m_PossibleAITraits.push_back(trait);
            } else {
                EchoDebugMessage("WARNING: Failed to create an AITraitType when loading unit type %s", owner);
            }
        });
    }
    ReadUnitTypeNameList(archive, true, [this, owner](const std::string& name) {
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        if (option) {
            AddAbilityBonusOption(option.Get());
        } else {
            EchoDebugMessage("WARNING: Failed to create an ability bonus option when loading unit type %s", owner);
        }
    });
    return archive->HasError() ? 0 : 1;
}

// Items 107 to 117 and the kept texts: modifiers, the string lists,
// prerequisites, attachments, treasures, animation particle effects and the
// AI hints.
int CUnitType::LoadChildren(CSaveArchive* archive)
{
    const int32_t version = archive->GetVersion();
    if (!AppendFlaggedUnitTypeChildren(archive, COrvaneGameModifier::TYPE_ID, m_Modifiers,
                                       [] { return NewOwnedDefChild<COrvaneGameModifier>(); })) {
        return 0;
    }
    m_StartingSpellbook.clear();
    AppendUnitTypeStrings(archive, m_StartingSpellbook);
    AppendUnitTypeStrings(archive, m_NPCPartyMembers);
    if (version >= UNIT_TYPE_VERSION_PARTY_GROUPINGS) {
        AppendUnitTypeStrings(archive, m_PartyMemberGroupings);
    }
    AppendUnitTypeStrings(archive, m_OnSelectSFX);
    const bool whole = !archive->HasError() &&
                       AppendDefChildren(archive, CPrereqType::TYPE_ID, m_Prereqs,
                                         [] { return NewOwnedDefChild<CPrereqType>(); }) &&
                       AppendFlaggedUnitTypeChildren(archive, UnitTypeGfxAttachmentTypeID(), m_GfxAttachments,
                                                     MakeUnitTypeGfxAttachment) &&
                       AppendFlaggedUnitTypeChildren(archive, CEffectAttachment::TYPE_ID, m_EffectAttachments,
                                                     [] { return NewOwnedDefChild<CEffectAttachment>(); }) &&
                       AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures,
                                         [] { return NewOwnedDefChild<CTreasureDef>(); });
    if (!whole) {
        return 0;
    }
    m_AnimationParticleEffects.clear();
    const uint32_t effects = ReadUnitTypeCount(archive, 3 * sizeof(int32_t));
    for (uint32_t i = 0; i < effects && !archive->HasError(); ++i) {
        const int32_t id = archive->ReadInt32();
        SAnimationParticleEffect effect;
        archive->ReadString(effect.effectName);
        effect.scale = archive->ReadFloat();
        if (version >= UNIT_TYPE_VERSION_EFFECT_EVENT) {
            archive->ReadString(effect.eventType);
        }
        if (version >= UNIT_TYPE_VERSION_EFFECT_OFFSET) {
            for (float& offset : effect.offset) {
                offset = archive->ReadFloat();
            }
        }
        AddAnimationParticleEffect(id, effect.effectName, effect.scale, effect.eventType.c_str(), effect.offset[0],
                                   effect.offset[1], effect.offset[2]);
    }
    m_AIData.Clear();
    if (archive->HasError() || (version >= UNIT_TYPE_VERSION_AI_DATA && m_AIData.Load(archive) == 0)) {
        return 0;
    }
    ReadDefFieldPairs(archive, m_KeptFields);
    return archive->HasError() ? 0 : 1;
}

// The numbers that index tables elsewhere, checked for every stream: a
// hostile value is refused here rather than trusted by the unit screens and
// the movement rules.
int CUnitType::CheckArchivedValues(CSaveArchive* archive)
{
    const char* what = nullptr;
    int32_t value = 0;
    if (uint32_t(m_MovementType) > uint32_t(MOVEMENT_CHASM)) {
        what = "movement type";
        value = m_MovementType;
    } else if (uint32_t(m_Gender) > uint32_t(UNIT_TYPE_LAST_GENDER)) {
        what = "gender";
        value = m_Gender;
    } else if (uint32_t(m_BattleAnimationBehavior) > uint32_t(UNIT_TYPE_LAST_BATTLE_BEHAVIOR)) {
        what = "battle animation behavior";
        value = m_BattleAnimationBehavior;
    } else if (uint32_t(m_CreatureType) > uint32_t(UNIT_TYPE_LAST_CREATURE_TYPE)) {
        what = "creature type";
        value = m_CreatureType;
    }
    if (what == nullptr) {
        return 1;
    }
    EchoDebugMessage("ERROR: CUnitType::Load: unit type %s has the %s %d", GetInternalName(), what, value);
    archive->SetError("a unit type value out of range");
    return 0;
}
