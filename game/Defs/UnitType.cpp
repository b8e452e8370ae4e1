/*
 * Builds, copies, resets and queries a unit type: its texts and numbers, and the child definitions
 * it holds by reference. Both constructors start with ResetToDefaults; the copying one then fills
 * the object through CopyFieldsFrom, which appends to lists and so depends on that reset.
 * ResetToDefaults also serves ClearData and the destructor, and gives the children back through
 * ReleaseChildren. The texture and color setters replace the entry of a slot they already know,
 * and spellbook and ability option names are compared without regard to letter case.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <new>

namespace
{
// Registry definitions (items, options, traits) are kept alive by their
// lists: a plain release.
template <class T>
void ReleaseUnitTypeRefs(std::vector<T*>& list)
{
    // The member is emptied before the first Release, so code that runs during a release finds an
    // empty list and not pointers already given back.
    std::vector<T*> held;
    held.swap(list);
    for (T* entry : held) {
        if (entry != nullptr) {
            entry->Release();
        }
    }
}

// Appends the source's entries to the target and takes one reference for each, to be given back by
// ReleaseChildren. Nulls are dropped, so positions can shift: {A, null, B} becomes {A, B}. The
// target is not emptied first.
template <class T>
void ShareUnitTypeRefs(const std::vector<T*>& source, std::vector<T*>& target)
{
    for (T* entry : source) {
        if (entry != nullptr) {
            entry->AddRef();
            target.push_back(entry);
        }
    }
}
} // namespace

CUnitType::CUnitType()
{
    ResetToDefaults();
    // The "General" string table text "DefaultNoCostRecruitText" once the
    // string tables reach the definitions; empty until then.
    SetSequenceNumber(TakeNextUnitTypeSerial());
}

CUnitType::CUnitType(const CUnitType* source)
{
    ResetToDefaults();
    // Taken before the null check, so a type built from a null source is still a numbered type
    // with default values. A copy draws a serial of its own and does not take over its source's.
    SetSequenceNumber(TakeNextUnitTypeSerial());
    if (source == nullptr) {
        EchoDebugMessage("WARNING: Failed to copy a unit type because passed-in unit type is NULL");
        return;
    }
    // CopyFieldsFrom leaves the tag name and type id alone, so they are carried over here.
    SetTagName(source->GetTagName());
    SetTypeID(source->GetTypeID());
    CopyFieldsFrom(*source);
}

CUnitType::~CUnitType()
{
    // The vectors would free only their pointers. The references behind them must be given back
    // explicitly, which the reset does through ReleaseChildren.
    ResetToDefaults();
    // What the reset keeps and the type owns.
    ReleaseDefChildren(m_EffectAttachments);
    m_AIData.Clear();
}

// Copied: the design. Not copied (left at their defaults): the AI role,
// OtherNotes, LightMap, ReservedA, the selection sounds, the name lists
// waiting for the end of load, UserDesigned, the info card background name,
// the treasures, IsWandering, MinSpawn, MaxSpawn, the effect attachments,
// the animation particle effects and the AI hints. The copy gets a new,
// empty medallion list.
void CUnitType::CopyFieldsFrom(const CUnitType& source)
{
    // Pointers to members let one loop copy every listed text. A new text field has to be added
    // here, or copies keep its default without any warning.
    std::string CUnitType::*texts[] = {
        &CUnitType::m_DisplayName, &CUnitType::m_Class, &CUnitType::m_Description, &CUnitType::m_Quote,
        &CUnitType::m_Backstory, &CUnitType::m_LorebookIntroText, &CUnitType::m_LorebookIntroVoiceover,
        &CUnitType::m_ShadowImage, &CUnitType::m_UnitDisplayName, &CUnitType::m_ModelPath,
        &CUnitType::m_SkeletonPath, &CUnitType::m_EyeTexture, &CUnitType::m_AnimationPack,
        &CUnitType::m_MountedAnimationPack, &CUnitType::m_Icon, &CUnitType::m_MovingSFX, &CUnitType::m_SoundPack,
        &CUnitType::m_Ability, &CUnitType::m_CreatorFactionName, &CUnitType::m_UnitModelType,
        &CUnitType::m_AIMilitaryStrategy, &CUnitType::m_FactionToLead, &CUnitType::m_NPCRecruitmentText,
        &CUnitType::m_NPCRecruitmentTextWhenFree, &CUnitType::m_Allegiance, &CUnitType::m_RaceType,
        &CUnitType::m_OnHitParticleName, &CUnitType::m_OnAttackParticleName, &CUnitType::m_GroupingType,
        &CUnitType::m_CutSceneDataPack,
    };
    for (auto text : texts) {
        this->*text = source.*text;
    }
    // The same scheme for the int32 fields; the table after it holds the floats. A field of
    // another type does not fit these tables and needs a line of its own below.
    int32_t CUnitType::*numbers[] = {
        &CUnitType::m_MovementType, &CUnitType::m_ShowAsSingleUnit, &CUnitType::m_CanBeDesigned,
        &CUnitType::m_IsUniqueButBuildable, &CUnitType::m_ReservedB, &CUnitType::m_ReservedC,
        &CUnitType::m_IsAIOnlyUnit, &CUnitType::m_ReservedD, &CUnitType::m_ClothPoseIndex,
        &CUnitType::m_InfoCardBackgroundFlipped, &CUnitType::m_Gender, &CUnitType::m_IsSovereign,
        &CUnitType::m_IsChampion, &CUnitType::m_IsCatapult, &CUnitType::m_IsNPC, &CUnitType::m_HasWages,
        &CUnitType::m_IsQuestUnit, &CUnitType::m_IsCaravan, &CUnitType::m_IsLimitedUnitType,
        &CUnitType::m_SpawnRating, &CUnitType::m_NPCSpawnLikelihood, &CUnitType::m_IsNPCSpawned,
        &CUnitType::m_NPCTalentValue, &CUnitType::m_NPCFreeRecruit, &CUnitType::m_AllegianceIndex,
        &CUnitType::m_NPCIsRecruitable, &CUnitType::m_NPCRecruitCostOverride, &CUnitType::m_PendingDeletion,
        &CUnitType::m_RequiresCityUnlock, &CUnitType::m_IsSpellcaster, &CUnitType::m_CreatureType,
        &CUnitType::m_TileRadius, &CUnitType::m_BattleAnimationBehavior, &CUnitType::m_HasEssence,
        &CUnitType::m_IsUnlockableUnitType, &CUnitType::m_HideInSetupLists, &CUnitType::m_HideInZarididorur,
        &CUnitType::m_AlwaysInTileCenter, &CUnitType::m_AllowGrouping, &CUnitType::m_IgnoreItemTrainingCosts,
        &CUnitType::m_UnitTypeVersion, &CUnitType::m_GetPerksOnLevelUp, &CUnitType::m_DividesBattleExp,
        &CUnitType::m_CanSqueeze,
    };
    for (auto number : numbers) {
        this->*number = source.*number;
    }
    float CUnitType::*reals[] = {
        &CUnitType::m_ModelScale, &CUnitType::m_TacticalModelScale, &CUnitType::m_EquipmentScale,
        &CUnitType::m_ClothMapScale, &CUnitType::m_SpeedScale, &CUnitType::m_BobbingFrequency,
        &CUnitType::m_MaxScaleMainMap, &CUnitType::m_MaxScaleTacticalMap, &CUnitType::m_AdditionalTrainingTurns,
        &CUnitType::m_WageOverride,
    };
    for (auto real : reals) {
        this->*real = source.*real;
    }
    // Containers are copied by value, so later changes to one type's spellbooks, textures or
    // colors do not reach the other.
    m_ChampionID = source.m_ChampionID;
    m_StartingSpellbook = source.m_StartingSpellbook;
    m_NPCPartyMembers = source.m_NPCPartyMembers;
    m_PartyMemberGroupings = source.m_PartyMemberGroupings;
    m_Textures = source.m_Textures;
    m_Colors = source.m_Colors;
    m_KeptFields = source.m_KeptFields;
    // Only the link to the background is carried over; the name stays empty in the copy, so
    // GetInfoCardBackgroundName returns null there even when a background is linked.
    m_InfoCardBackground = source.m_InfoCardBackground;
    m_LevelMilestones.CopyFrom(source.m_LevelMilestones);

    // These seven lists share their entries with the source: both types hold references to the
    // same objects, so a change made to a shared modifier shows in both. Requirements and
    // equipment upgrades below are duplicated instead.
    ShareUnitTypeRefs(source.m_GfxAttachments, m_GfxAttachments);
    ShareUnitTypeRefs(source.m_Equipment, m_Equipment);
    ShareUnitTypeRefs(source.m_AutoCreateEquipment, m_AutoCreateEquipment);
    ShareUnitTypeRefs(source.m_PossibleAITraits, m_PossibleAITraits);
    ShareUnitTypeRefs(source.m_SelectedAbilityBonusOptions, m_SelectedAbilityBonusOptions);
    ShareUnitTypeRefs(source.m_Modifiers, m_Modifiers);
    ShareUnitTypeRefs(source.m_Prereqs, m_Prereqs);
    for (const CProductionRequirementType* requirement : source.m_ProductionRequirements) {
        CProductionRequirementType* copy = NewOwnedDefChild<CProductionRequirementType>();
        if (requirement != nullptr && copy != nullptr) {
            copy->CProductionRequirementTypeCopy(*requirement);
            m_ProductionRequirements.push_back(copy);
        }
    }
    for (const CEquipmentUpgradeDef* rule : source.m_EquipmentUpgrades) {
        if (rule == nullptr) {
            continue;
        }
        // When memory runs out the rule is left out and the copy goes on with the remaining ones.
        auto* copy = new (std::nothrow) CEquipmentUpgradeDef(*rule);
        if (copy != nullptr) {
            // The duplicate belongs to this type alone: keep-alive is switched off, its tag and
            // type id are set explicitly, and the one reference taken here is the one
            // ReleaseChildren gives back.
            copy->SetKeepAlive(0);
            copy->SetTagName(CEquipmentUpgradeDef::TAG);
            copy->SetTypeID(CEquipmentUpgradeDef::TYPE_ID);
            copy->AddRef();
            m_EquipmentUpgrades.push_back(copy);
        }
    }
    // Overwrites the pointer without releasing an earlier list. That holds because the
    // constructor's reset has just left it null; calling this on a type in use would lose its
    // medallions.
    m_Medallions = NewOwnedDefChild<CMedallionList>();
}

// Gives back every child reference. The first four lists hold registry definitions and take a
// plain release; the others go through the helpers for def children. Constructors and destructor
// also come through here, by way of ResetToDefaults. A new list of children has to be added here,
// or its references are never returned.
void CUnitType::ReleaseChildren()
{
    ReleaseUnitTypeRefs(m_Equipment);
    ReleaseUnitTypeRefs(m_AutoCreateEquipment);
    ReleaseUnitTypeRefs(m_PossibleAITraits);
    ReleaseUnitTypeRefs(m_SelectedAbilityBonusOptions);
    ReleaseDefChildren(m_EquipmentUpgrades);
    ReleaseDefChildren(m_ProductionRequirements);
    ReleaseDefChildren(m_GfxAttachments);
    ReleaseDefChildren(m_Modifiers);
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_Treasures);
    ReleaseDefChildren(m_EffectAttachments);
    ReleaseOwnedDataDef(m_Medallions);
    // Nulled so that a second pass, such as the destructor's reset after a ClearData, does not
    // release the same medallion list again.
    m_Medallions = nullptr;
}

// Kept by the reset: the AI role, the lore book texts, LightMap,
// UnitDisplayName, ReservedA, the ability option and AI trait names read,
// UserDesigned, the info card background name, the textures,
// PendingDeletion, IsSpellcaster, HideInSetupLists, HideInZarididorur, the
// two scale bounds, AlwaysInTileCenter, IsWandering, MinSpawn, MaxSpawn, the
// particle names, the animation particle effects and the AI hints.
void CUnitType::ResetToDefaults()
{
    std::string* texts[] = {
        &m_DisplayName, &m_Class, &m_Description, &m_Quote, &m_Backstory, &m_OtherNotes, &m_ModelPath,
        &m_SkeletonPath, &m_EyeTexture, &m_AnimationPack, &m_MountedAnimationPack, &m_Icon, &m_MovingSFX,
        &m_SoundPack, &m_Ability, &m_CreatorFactionName, &m_UnitModelType, &m_AIMilitaryStrategy,
        &m_FactionToLead, &m_NPCRecruitmentText, &m_NPCRecruitmentTextWhenFree, &m_Allegiance, &m_RaceType,
        &m_GroupingType, &m_CutSceneDataPack,
    };
    for (std::string* text : texts) {
        text->clear();
    }
    m_ChampionID = 0;
    // Unlike the texts above, the shadow image falls back to a default name and not to an empty
    // text.
    m_ShadowImage = DEFAULT_SHADOW_IMAGE;
    m_ModelScale = 1.0f;
    m_TacticalModelScale = -1.0f;
    m_EquipmentScale = 1.0f;
    m_ClothMapScale = 1.2f;
    m_SpeedScale = 1.0f;
    m_BobbingFrequency = 0.0f;
    m_MovementType = MOVEMENT_LAND;
    m_ShowAsSingleUnit = 0;
    m_ClothPoseIndex = 0;
    m_InfoCardBackground = nullptr;
    m_InfoCardBackgroundFlipped = 0;
    m_NPCSpawnLikelihood = 0;
    m_NPCRecruitCostOverride = -1;
    // The names waiting for the end of load go as well, so equipment names read before a reset are
    // not resolved into the emptied type.
    for (std::vector<std::string>* list : {&m_NPCPartyMembers, &m_PartyMemberGroupings, &m_OnSelectSFX,
                                           &m_EquipmentNames, &m_AutoCreateEquipmentNames, &m_StartingSpellbook}) {
        list->clear();
    }
    m_Colors.clear();
    m_IsNPCSpawned = 0;
    m_NPCTalentValue = 0;
    m_NPCFreeRecruit = 0;
    m_AllegianceIndex = -1;
    ReleaseChildren();
    m_LevelMilestones.Clear();
    m_CanBeDesigned = 1;
    m_IsUniqueButBuildable = 0;
    m_ReservedB = 0;
    m_ReservedC = 1;
    m_ReservedD = -1;
    m_Gender = 0;
    // More than switches are zeroed here: the tile radius, the battle animation behavior and the
    // unit type version share the same default of 0.
    for (int32_t* flag : {&m_IsSovereign, &m_IsChampion, &m_IsCatapult, &m_IsNPC, &m_IsAIOnlyUnit, &m_IsQuestUnit,
                          &m_IsLimitedUnitType, &m_IsCaravan, &m_RequiresCityUnlock, &m_IsUnlockableUnitType,
                          &m_CanSqueeze, &m_HasEssence, &m_IgnoreItemTrainingCosts, &m_UnitTypeVersion,
                          &m_GetPerksOnLevelUp, &m_TileRadius, &m_BattleAnimationBehavior}) {
        *flag = 0;
    }
    // These four default to on, so an element that leaves them out describes a unit that has
    // wages, can be recruited, may be grouped and divides battle experience.
    for (int32_t* flag : {&m_NPCIsRecruitable, &m_HasWages, &m_AllowGrouping, &m_DividesBattleExp}) {
        *flag = 1;
    }
    m_SpawnRating = -1;
    m_AdditionalTrainingTurns = 0.0f;
    m_WageOverride = 0.0f;
    m_CreatureType = DEFAULT_CREATURE_TYPE;
    // An element read again brings its own texts.
    m_KeptFields.clear();
    // The qualified name calls the base class's own Reset without virtual dispatch, so the
    // inherited placement fields are reset as well.
    CMapObjectPlacementDef::Reset();
}

void CUnitType::ClearData()
{
    ResetToDefaults();
}

// Sets the texture of a slot, replacing the path when the slot is already listed. Slot -1 is
// refused because GetTextureEntry uses it to report that there is no entry. An empty path is
// stored like any other.
void CUnitType::SetTexture(int32_t slot, const char* path)
{
    if (path == nullptr || slot == -1) {
        return;
    }
    // The eyes are kept twice, in m_EyeTexture and, since there is no return here, in the slot
    // list below. Changing only one of them would let the two disagree.
    if (slot == MATERIAL_SLOT_EYES) {
        m_EyeTexture = path;
    }
    for (STextureEntry& entry : m_Textures) {
        if (entry.slot == slot) {
            entry.path = path;
            return;
        }
    }
    m_Textures.push_back({slot, path});
}

// Same rule as for textures: a known slot is overwritten and a new one appended. The caller's
// array must hold four floats, all of which are copied.
void CUnitType::SetColor(int32_t slot, const float rgba[4])
{
    if (slot == -1 || rgba == nullptr) {
        return;
    }
    SColorEntry color;
    color.slot = slot;
    std::copy(rgba, rgba + 4, color.rgba);
    for (SColorEntry& entry : m_Colors) {
        if (entry.slot == slot) {
            entry = color;
            return;
        }
    }
    m_Colors.push_back(color);
}

void CUnitType::GetTextureEntry(uint32_t index, int32_t& slot, std::string& path) const
{
    // Both outputs are written in every case, so a caller's old values do not survive an index
    // past the end; slot -1 is the sign to test for.
    if (index >= m_Textures.size()) {
        slot = -1;
        path.clear();
        return;
    }
    slot = m_Textures[index].slot;
    path = m_Textures[index].path;
}

void CUnitType::AddStartingSpellbook(const char* name)
{
    // A name that differs only in letter case counts as present: after "Fire", adding "fire"
    // changes nothing and the first spelling stays.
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

void CUnitType::AddNPCPartyMember(const char* name)
{
    // Every call adds exactly one entry, with null stored as an empty text and duplicates kept, so
    // a name listed twice stands for two entries.
    m_NPCPartyMembers.emplace_back(name != nullptr ? name : "");
}

void CUnitType::AddPartyMemberGrouping(const char* name)
{
    m_PartyMemberGroupings.emplace_back(name != nullptr ? name : "");
}

void CUnitType::AddEffectAttachment(CEffectAttachment* attachment)
{
    if (attachment != nullptr) {
        // The type takes its own reference, so the caller keeps and must still release the one it
        // came with. The same attachment added twice is listed and counted twice.
        attachment->AddRef();
        m_EffectAttachments.push_back(attachment);
    }
}

void CUnitType::AddAnimationParticleEffect(int32_t animationId, const std::string& effectName, float scale,
                                           const char* eventType, float offsetX, float offsetY, float offsetZ)
{
    // The unsigned cast checks both ends at once: -1 becomes 4294967295, which is above the limit,
    // so negative ids are refused along with those that are too large. MAX_ANIMATION_ID itself is
    // accepted.
    if (uint32_t(animationId) > uint32_t(MAX_ANIMATION_ID)) {
        return;
    }
    SAnimationParticleEffect effect;
    effect.scale = scale;
    effect.effectName = effectName;
    effect.eventType = eventType != nullptr ? eventType : "";
    effect.offset[0] = offsetX;
    effect.offset[1] = offsetY;
    effect.offset[2] = offsetZ;
    // One effect is kept per animation id; a later call for the same id replaces all of the
    // earlier effect.
    m_AnimationParticleEffects[animationId] = effect;
}

// Worked out from the modifiers on each call, so it follows every change to them. One unlock
// modifier whose StrVal is "BuildTown" in any letter case is enough; a type without modifiers
// gives false.
bool CUnitType::CanBuildTown() const
{
    return std::any_of(m_Modifiers.begin(), m_Modifiers.end(), [](const COrvaneGameModifier* modifier) {
        return modifier != nullptr && modifier->IsUnlockAction() &&
               platform::EqualsNoCase(modifier->StrVal, "BuildTown");
    });
}

void CUnitType::SetPendingDeletion(int32_t value)
{
    // Stored before the notice goes out, so whatever reacts to the notice already sees the mark.
    // Setting 0 takes the mark back without a notice.
    m_PendingDeletion = value;
    if (value != 0) {
        NoteUnitTypeDeletionPending();
    }
}

float CUnitType::GetBaseStatAtLevel(uint32_t level, const char* statName) const
{
    return m_LevelMilestones.GetStatValueAtLevel(level, statName);
}

int32_t CUnitType::GetBaseStatsAtLevel(uint32_t level, std::map<std::string, float>& out) const
{
    return m_LevelMilestones.GetStatValuesAtLevel(level, out);
}

// Looks first at the option names as read and then at the linked options. Both are needed: a type
// just loaded may have only names, while a copied type has the links but not the names.
bool CUnitType::HasSelectedAbilityBonusOption(const char* name) const
{
    if (name == nullptr) {
        return false;
    }
    const auto named = [name](const std::string& listed) { return platform::EqualsNoCase(listed, name); };
    if (std::any_of(m_SelectedAbilityBonusOptionNames.begin(), m_SelectedAbilityBonusOptionNames.end(), named)) {
        return true;
    }
    return std::any_of(m_SelectedAbilityBonusOptions.begin(), m_SelectedAbilityBonusOptions.end(),
                       [name](const CAbilityBonusOption* option) {
                           return option != nullptr && platform::EqualsNoCase(option->GetInternalName(), name);
                       });
}

const char* CUnitType::GetInfoCardBackgroundName() const
{
    // An empty name is reported as null, so callers test for null only. The pointer refers to the
    // member text and is good until the name changes.
    return m_InfoCardBackgroundName.empty() ? nullptr : m_InfoCardBackgroundName.c_str();
}

void CUnitType::ChooseInfoCardBackground(CInfoCardBackground* background)
{
    if (background == nullptr) {
        ClearInfoCardBackground();
        return;
    }
    // The name travels with the type (saves, design files, peers); the link
    // is what this run draws.
    m_InfoCardBackgroundName = background->GetInternalName();
    m_InfoCardBackground = background;
}

// Returns the text of the first kept field with this tag, or null. The tag must match exactly,
// letter case included, unlike the spellbook and option names. The pointer refers to text inside
// m_KeptFields, so a reset, which clears that list, ends its validity.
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
