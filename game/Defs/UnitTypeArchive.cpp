#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/TreasureDef.h"

#include <cstring>

// The binary form, in order: the placement record (with the definition
// base); the plain fields of VisitArchivedFields; the textures (slot,
// path), colours (slot, four floats) and animation particle effects (id,
// scale, effect, event, three offsets); the names of the equipment,
// auto-created equipment, ability options and AI traits (found again when
// read: item types, ability bonuses and AI traits come earlier in the
// image); the level milestones; the modifiers, prerequisites, production
// requirements, treasures, effect and graphic attachments and upgrade rules
// (count, then each record); the medallion flag and list; the AI hints; the
// fields still kept as text. Every count is checked against what is left
// and a cap.

namespace
{
constexpr uint32_t UNIT_TYPE_MAX_LIST_ENTRIES = 4096;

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

struct SUnitTypeFieldWriter
{
    CSaveArchive* archive;
    void operator()(std::string& text) const { archive->WriteString(text); }
    void operator()(int32_t& number) const { archive->WriteInt32(number); }
    void operator()(uint32_t& number) const { archive->WriteUInt32(number); }
    void operator()(float& real) const { archive->WriteFloat(real); }
    void operator()(std::vector<std::string>& list) const { archive->WriteStringVector(list); }
};

struct SUnitTypeFieldReader
{
    CSaveArchive* archive;
    void operator()(std::string& text) const { archive->ReadString(text); }
    void operator()(int32_t& number) const { number = archive->ReadInt32(); }
    void operator()(uint32_t& number) const { number = archive->ReadUInt32(); }
    void operator()(float& real) const { real = archive->ReadFloat(); }
    void operator()(std::vector<std::string>& list) const
    {
        list.clear();
        const uint32_t count = ReadUnitTypeCount(archive, sizeof(int32_t));
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string text;
            archive->ReadString(text);
            list.push_back(text);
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

// The names of a reference list; each is found with find (a reference for
// the list) and one that finds nothing is logged and dropped.
template <class T, class Find>
void ReadUnitTypeNames(CSaveArchive* archive, const char* owner, const char* what, std::vector<T*>& list, Find find)
{
    const uint32_t count = ReadUnitTypeCount(archive, sizeof(int32_t));
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        if (archive->HasError()) {
            return;
        }
        if (T* found = find(name)) {
            list.push_back(found);
        } else {
            EchoDebugMessage("WARNING: CUnitType::Load: unit type %s names the %s %s, which does not exist", owner,
                             what, name.c_str());
        }
    }
}

CDataDefObject* FindArchivedAITrait(const std::string& name)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag("AITraitType");
    std::vector<CDataDefObject*> traits;
    if (list != nullptr) {
        list->CollectDefinitions(traits);
    }
    for (CDataDefObject* trait : traits) {
        if (trait != nullptr && name == trait->GetInternalName()) {
            trait->AddRef();
            return trait;
        }
    }
    return nullptr;
}
} // namespace

template <class Visitor>
void CUnitType::VisitArchivedFields(Visitor& visit)
{
    std::string* texts[] = {
        &m_DisplayName, &m_Class, &m_Description, &m_Quote, &m_Backstory, &m_LorebookIntroText,
        &m_LorebookIntroVoiceover, &m_OtherNotes, &m_ShadowImage, &m_LightMap, &m_UnitDisplayName, &m_ModelPath,
        &m_SkeletonPath, &m_EyeTexture, &m_AnimationPack, &m_MountedAnimationPack, &m_Icon, &m_MovingSFX,
        &m_SoundPack, &m_Ability, &m_CreatorFactionName, &m_InfoCardBackgroundName, &m_UnitModelType,
        &m_AIMilitaryStrategy, &m_FactionToLead, &m_NPCRecruitmentText, &m_NPCRecruitmentTextWhenFree,
        &m_Allegiance, &m_RaceType, &m_OnHitParticleName, &m_OnAttackParticleName, &m_GroupingType,
        &m_CutSceneDataPack,
    };
    for (std::string* text : texts) {
        visit(*text);
    }
    visit(m_ChampionID);
    int32_t* numbers[] = {
        &m_AIUnitRole, &m_MovementType, &m_ShowAsSingleUnit, &m_ReservedA, &m_CanBeDesigned,
        &m_IsUniqueButBuildable, &m_UserDesigned, &m_ReservedB, &m_ReservedC, &m_IsAIOnlyUnit, &m_ReservedD,
        &m_ClothPoseIndex, &m_InfoCardBackgroundFlipped, &m_Gender, &m_IsSovereign, &m_IsChampion, &m_IsCatapult,
        &m_IsNPC, &m_HasWages, &m_IsQuestUnit, &m_IsCaravan, &m_IsLimitedUnitType, &m_SpawnRating,
        &m_NPCSpawnLikelihood, &m_IsNPCSpawned, &m_NPCTalentValue, &m_NPCFreeRecruit, &m_AllegianceIndex,
        &m_NPCIsRecruitable, &m_NPCRecruitCostOverride, &m_PendingDeletion, &m_RequiresCityUnlock,
        &m_IsSpellcaster, &m_CreatureType, &m_TileRadius, &m_BattleAnimationBehavior, &m_HasEssence,
        &m_IsUnlockableUnitType, &m_HideInSetupLists, &m_HideInZarididorur, &m_AlwaysInTileCenter,
        &m_AllowGrouping, &m_IsWandering, &m_IgnoreItemTrainingCosts, &m_UnitTypeVersion, &m_GetPerksOnLevelUp,
        &m_DividesBattleExp, &m_CanSqueeze,
    };
    for (int32_t* number : numbers) {
        visit(*number);
    }
    float* reals[] = {
        &m_ModelScale, &m_TacticalModelScale, &m_EquipmentScale, &m_ClothMapScale, &m_SpeedScale,
        &m_BobbingFrequency, &m_MaxScaleMainMap, &m_MaxScaleTacticalMap, &m_MinSpawn, &m_MaxSpawn,
        &m_AdditionalTrainingTurns, &m_WageOverride,
    };
    for (float* real : reals) {
        visit(*real);
    }
    for (std::vector<std::string>* list : {&m_OnSelectSFX, &m_StartingSpellbook, &m_NPCPartyMembers,
                                           &m_PartyMemberGroupings}) {
        visit(*list);
    }
}

int CUnitType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CMapObjectPlacementDef::Save(archive) == 0) {
        return 0;
    }
    SUnitTypeFieldWriter writer{archive};
    VisitArchivedFields(writer);
    archive->WriteInt32(int32_t(m_Textures.size()));
    for (const STextureEntry& entry : m_Textures) {
        archive->WriteInt32(entry.slot);
        archive->WriteString(entry.path);
    }
    archive->WriteInt32(int32_t(m_Colors.size()));
    for (const SColorEntry& entry : m_Colors) {
        archive->WriteInt32(entry.slot);
        for (float channel : entry.rgba) {
            archive->WriteFloat(channel);
        }
    }
    archive->WriteInt32(int32_t(m_AnimationParticleEffects.size()));
    for (const auto& [id, effect] : m_AnimationParticleEffects) {
        archive->WriteInt32(id);
        archive->WriteFloat(effect.scale);
        archive->WriteString(effect.effectName);
        archive->WriteString(effect.eventType);
        for (float offset : effect.offset) {
            archive->WriteFloat(offset);
        }
    }
    WriteUnitTypeNames(archive, m_Equipment);
    WriteUnitTypeNames(archive, m_AutoCreateEquipment);
    WriteUnitTypeNames(archive, m_SelectedAbilityBonusOptions);
    WriteUnitTypeNames(archive, m_PossibleAITraits);
    m_LevelMilestones.Save(archive);
    const bool children = WriteDefChildren(archive, m_Modifiers) != 0 && WriteDefChildren(archive, m_Prereqs) != 0 &&
                          WriteDefChildren(archive, m_ProductionRequirements) != 0 &&
                          WriteDefChildren(archive, m_Treasures) != 0 &&
                          WriteDefChildren(archive, m_EffectAttachments) != 0 &&
                          WriteDefChildren(archive, m_GfxAttachments) != 0 &&
                          WriteDefChildren(archive, m_EquipmentUpgrades) != 0;
    if (!children) {
        return 0;
    }
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr && m_Medallions->Save(archive) == 0) {
        return 0;
    }
    if (m_AIData.Save(archive) == 0) {
        return 0;
    }
    WriteDefFieldPairs(archive, m_KeptFields);
    return 1;
}

// Equipment goes through AddEquipment again: the saved order comes back.
int CUnitType::LoadReferences(CSaveArchive* archive)
{
    const char* owner = GetInternalName();
    std::vector<CGameItemType*> equipment;
    ReadUnitTypeNames(archive, owner, "item type", equipment,
                      [](const std::string& name) { return FindGameItemType(name.c_str(), 0); });
    for (CGameItemType* item : equipment) {
        AddEquipment(item);
        item->Release();
    }
    ReadUnitTypeNames(archive, owner, "item type", m_AutoCreateEquipment,
                      [](const std::string& name) { return FindGameItemType(name.c_str(), 0); });
    ReadUnitTypeNames(archive, owner, "ability option", m_SelectedAbilityBonusOptions,
                      [](const std::string& name) { return FindAbilityBonusOption(name.c_str()); });
    ReadUnitTypeNames(archive, owner, "AI trait", m_PossibleAITraits, FindArchivedAITrait);
    return archive->HasError() ? 0 : 1;
}

int CUnitType::LoadChildren(CSaveArchive* archive)
{
    bool whole = AppendDefChildren(archive, COrvaneGameModifier::TYPE_ID, m_Modifiers,
                                   [] { return NewOwnedDefChild<COrvaneGameModifier>(); }) &&
                 AppendDefChildren(archive, CPrereqType::TYPE_ID, m_Prereqs,
                                   [] { return NewOwnedDefChild<CPrereqType>(); }) &&
                 AppendDefChildren(archive, CProductionRequirementType::TYPE_ID, m_ProductionRequirements,
                                   [] { return NewOwnedDefChild<CProductionRequirementType>(); }) &&
                 AppendDefChildren(archive, CTreasureDef::TYPE_ID, m_Treasures,
                                   [] { return NewOwnedDefChild<CTreasureDef>(); }) &&
                 AppendDefChildren(archive, CEffectAttachment::TYPE_ID, m_EffectAttachments,
                                   [] { return NewOwnedDefChild<CEffectAttachment>(); }) &&
                 AppendTaggedDefChildren(archive, "GfxAttachment", m_GfxAttachments) &&
                 AppendDefChildren(archive, CEquipmentUpgradeDef::TYPE_ID, m_EquipmentUpgrades,
                                   [] { return NewOwnedDefChild<CEquipmentUpgradeDef>(); });
    if (!whole) {
        return 0;
    }
    if (archive->ReadInt32() != 0 && !archive->HasError()) {
        m_Medallions = NewOwnedDefChild<CMedallionList>();
        if (m_Medallions == nullptr || m_Medallions->Load(archive) == 0) {
            archive->SetError("a unit type's medallions could not be read");
            return 0;
        }
    }
    return archive->HasError() || m_AIData.Load(archive) == 0 ? 0 : 1;
}

int CUnitType::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    ResetToDefaults();
    if (CMapObjectPlacementDef::Load(archive) == 0) {
        return 0;
    }
    SUnitTypeFieldReader reader{archive};
    VisitArchivedFields(reader);
    m_Textures.clear();
    const uint32_t textures = ReadUnitTypeCount(archive, 2 * sizeof(int32_t));
    for (uint32_t i = 0; i < textures && !archive->HasError(); ++i) {
        STextureEntry entry;
        entry.slot = archive->ReadInt32();
        archive->ReadString(entry.path);
        m_Textures.push_back(entry);
    }
    const uint32_t colors = ReadUnitTypeCount(archive, 5 * sizeof(int32_t));
    for (uint32_t i = 0; i < colors && !archive->HasError(); ++i) {
        SColorEntry entry;
        entry.slot = archive->ReadInt32();
        for (float& channel : entry.rgba) {
            channel = archive->ReadFloat();
        }
        m_Colors.push_back(entry);
    }
    m_AnimationParticleEffects.clear();
    const uint32_t effects = ReadUnitTypeCount(archive, 7 * sizeof(int32_t));
    for (uint32_t i = 0; i < effects && !archive->HasError(); ++i) {
        const int32_t id = archive->ReadInt32();
        SAnimationParticleEffect effect;
        effect.scale = archive->ReadFloat();
        archive->ReadString(effect.effectName);
        archive->ReadString(effect.eventType);
        for (float& offset : effect.offset) {
            offset = archive->ReadFloat();
        }
        AddAnimationParticleEffect(id, effect.effectName, effect.scale, effect.eventType.c_str(), effect.offset[0],
                                   effect.offset[1], effect.offset[2]);
    }
    m_AIData.Clear();
    const bool whole = !archive->HasError() && LoadReferences(archive) != 0 && m_LevelMilestones.Load(archive) != 0 &&
                       LoadChildren(archive) != 0;
    if (!whole) {
        archive->SetError("a unit type record could not be read");
        EchoDebugMessage("ERROR: CUnitType::Load: the record of unit type %s could not be read", GetInternalName());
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
