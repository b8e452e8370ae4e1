/*
 * Compares two unit types by turning each into an ordered list of field names and texts.
 * DescribeFields writes the plain values, then the children: some as joined names, some as
 * numbered entries after a count, some as the XML they write themselves.
 * DescribeUnitTypeDifferences pairs the two lists by field name and adds one line for each pair
 * whose texts differ. Since only texts are compared, two types holding different objects that
 * describe themselves alike count as equal.
 */
#include "game/Defs/UnitTypeDifferences.h"

#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/DefFieldDescription.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/ItemSlotType.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitType.h"

#include <map>

namespace
{
using SUnitFieldList = std::vector<std::pair<std::string, std::string>>;

// Joins internal names in list order, so the same entries in another order give another text. A
// null entry is written as "(none)" and keeps its place instead of vanishing from the list.
template <class T>
std::string JoinUnitNames(const std::vector<T*>& list)
{
    std::vector<std::string> names;
    for (const T* entry : list) {
        names.emplace_back(entry != nullptr ? entry->GetInternalName() : "(none)");
    }
    return JoinDefFieldTexts(names);
}

// A child by its own XML element: what the type carries of it, whichever
// way the child itself is read.
template <class Write>
std::string DescribeUnitChildXML(Write write)
{
    // The document exists only to collect text: the callback writes below its root, and nothing
    // else shares it.
    CXMLFileCreator creator("Child", nullptr, nullptr, false, true);
    write(creator, creator.GetRoot());
    std::string text;
    creator.WriteToText(text);
    std::string flat;
    // Line breaks and tabs are dropped so that the value fits on one line of the difference list;
    // spaces stay. Texts that differ only in the dropped characters come out equal.
    for (char c : text) {
        if (c != '\n' && c != '\r' && c != '\t') {
            flat += c;
        }
    }
    return flat;
}

// Puts one rule on one line, for example "criterion 2, weapon 1, action only 0, slots A B,
// compares C". Slots and attributes follow the rule's own order, so reordering them counts as a
// difference.
std::string DescribeUpgradeRule(const CEquipmentUpgradeDef& rule)
{
    std::string text = "criterion " + std::to_string(rule.GetSelectionCriterion()) + ", weapon " +
                       std::to_string(rule.GetEquipmentWeaponType()) + ", action only " +
                       std::to_string(rule.IsForUpgradeActionOnly()) + ", slots";
    for (int32_t i = 0; i < rule.GetEquipmentSlotCount(); ++i) {
        const char* name = GetItemSlotTypeName(rule.GetEquipmentSlot(i));
        // A slot type without a name still leaves a "?", so the number of slots stays visible in
        // the text.
        text += std::string(" ") + (name != nullptr ? name : "?");
    }
    text += ", compares";
    // There is no count to go by: the loop relies on GetComparisonAttribute returning null after
    // the last attribute.
    for (int32_t i = 0; const char* attribute = rule.GetComparisonAttribute(i); ++i) {
        text += std::string(" ") + attribute;
    }
    return text;
}
} // namespace

// Appends to the list without clearing it. The order of the calls is the order in which
// differences are reported. Every field name must be used once per type, because the comparison
// pairs values by name alone; that is why repeated children get a number in theirs.
void CUnitType::DescribeFields(SUnitFieldList& out) const
{
    const auto text = [&out](const char* name, const std::string& value) { out.emplace_back(name, value); };
    // Whole numbers and flags share one path through a 64-bit integer, so a bool appears as 0 or
    // 1.
    const auto number = [&out](const char* name, int64_t value) { out.emplace_back(name, std::to_string(value)); };
    const auto real = [&out](const char* name, float value) { out.emplace_back(name, DescribeDefFieldReal(value)); };
    text("InternalName", GetInternalName());
    DescribePlacementFields(out);
    text("DisplayName", m_DisplayName);
    text("Class", m_Class);
    text("Description", m_Description);
    text("Ability", m_Ability);
    text("Quote", m_Quote);
    text("Backstory", m_Backstory);
    text("UnitDisplayName", m_UnitDisplayName);
    text("OtherNotes", m_OtherNotes);
    number("ChampionID", m_ChampionID);
    number("SpawnRating", m_SpawnRating);
    number("NPCSpawnLikelihood", m_NPCSpawnLikelihood);
    text("NPCPartyMember", JoinDefFieldTexts(m_NPCPartyMembers));
    text("NPCRecruitmentText", m_NPCRecruitmentText);
    number("NPCTalentValue", m_NPCTalentValue);
    number("NPCFreeRecruit", m_NPCFreeRecruit);
    number("NPCIsRecruitable", m_NPCIsRecruitable);
    number("NPCRecruitCostOverride", m_NPCRecruitCostOverride);
    text("Allegiance", m_Allegiance);
    number("AllegianceIndex", m_AllegianceIndex);
    text("RaceType", m_RaceType);
    text("ModelPath", m_ModelPath);
    text("SkeletonPath", m_SkeletonPath);
    text("EyeTexture", m_EyeTexture);
    real("ModelScale", m_ModelScale);
    // A negative tactical scale stands for the model scale.
    real("TacticalModelScale", m_TacticalModelScale >= 0.0f ? m_TacticalModelScale : m_ModelScale);
    real("EquipmentScale", m_EquipmentScale);
    real("ClothMapScale", m_ClothMapScale);
    real("SpeedScale", m_SpeedScale);
    real("MaxScaleMainMap", m_MaxScaleMainMap);
    real("MaxScaleTacticalMap", m_MaxScaleTacticalMap);
    text("AnimationPack", m_AnimationPack);
    text("MountedAnimationPack", m_MountedAnimationPack);
    text("Icon", m_Icon);
    number("MovementType", m_MovementType);
    real("BobbingFrequency", m_BobbingFrequency);
    number("ClothPoseIndex", m_ClothPoseIndex);
    number("InfoCardBackgroundFlipped", m_InfoCardBackgroundFlipped);
    // The linked background's name is preferred, and the name that was read stands in while there
    // is no link. A linked type and an unlinked one with the same name therefore show no
    // difference.
    text("InfoCardBackground", m_InfoCardBackground != nullptr ? std::string(m_InfoCardBackground->GetInternalName())
                                                               : m_InfoCardBackgroundName);
    number("ShowAsSingleUnit", m_ShowAsSingleUnit);
    number("CanBeDesigned", m_CanBeDesigned);
    number("IsUniqueButBuildable", m_IsUniqueButBuildable);
    number("UserDesigned", m_UserDesigned);
    number("HasWages", m_HasWages);
    text("CreatorFactionName", m_CreatorFactionName);
    text("MovingSFX", m_MovingSFX);
    text("SoundPack", m_SoundPack);
    text("OnSelectSFX", JoinDefFieldTexts(m_OnSelectSFX));
    // Entries are written as slot=path with "|" between them, so slots 0 and 2 give "0=a|2=b". The
    // list's own order is kept, not sorted by slot.
    std::string textures;
    for (const STextureEntry& entry : m_Textures) {
        textures += (textures.empty() ? "" : "|") + std::to_string(entry.slot) + "=" + entry.path;
    }
    text("Textures", textures);
    std::string colors;
    for (const SColorEntry& entry : m_Colors) {
        colors += (colors.empty() ? "" : "|") + std::to_string(entry.slot) + "=";
        // The last channel is recognised by its address, to leave out the comma after it. This
        // needs the loop variable to be a reference; the address of a copy would never match, and
        // each colour would end in a comma.
        for (float channel : entry.rgba) {
            colors += DescribeDefFieldReal(channel) + (&channel != &entry.rgba[3] ? "," : "");
        }
    }
    text("Colors", colors);
    number("Gender", m_Gender);
    text("UnitModelType", m_UnitModelType);
    text("OnHitParticleName", m_OnHitParticleName);
    text("OnAttackParticleName", m_OnAttackParticleName);
    number("IsSovereign", m_IsSovereign);
    number("IsChampion", m_IsChampion);
    number("IsNPC", m_IsNPC);
    number("IsCaravan", m_IsCaravan);
    number("AllowGrouping", m_AllowGrouping);
    text("GroupingType", m_GroupingType);
    number("IsQuestUnit", m_IsQuestUnit);
    number("IsWandering", m_IsWandering);
    real("MinSpawn", m_MinSpawn);
    real("MaxSpawn", m_MaxSpawn);
    text("StartingSpellbook", JoinDefFieldTexts(m_StartingSpellbook));
    number("RequiresCityUnlock", m_RequiresCityUnlock);
    number("IsUnlockableUnitType", m_IsUnlockableUnitType);
    text("CutSceneDataPack", m_CutSceneDataPack);
    number("HideInSetupLists", m_HideInSetupLists);
    number("HideInZarididorur", m_HideInZarididorur);
    number("AlwaysInTileCenter", m_AlwaysInTileCenter);
    number("IsSpellcaster", m_IsSpellcaster);
    text("ShadowImage", m_ShadowImage);
    number("IgnoreItemTrainingCosts", m_IgnoreItemTrainingCosts);
    real("AdditionalTrainingTurns", m_AdditionalTrainingTurns);
    real("WageOverride", m_WageOverride);
    number("UnitTypeVersion", m_UnitTypeVersion);
    text("LightMap", m_LightMap);
    number("CreatureType", m_CreatureType);
    number("GetPerksOnLevelUp", m_GetPerksOnLevelUp);
    number("DividesBattleExp", m_DividesBattleExp);
    std::string effects;
    // Each entry reads id=effect,event,scale and then the offsets, all parted by commas, with "|"
    // between entries.
    for (const auto& [id, effect] : m_AnimationParticleEffects) {
        effects += (effects.empty() ? "" : "|") + std::to_string(id) + "=" + effect.effectName + "," +
                   effect.eventType + "," + DescribeDefFieldReal(effect.scale);
        for (float offset : effect.offset) {
            effects += "," + DescribeDefFieldReal(offset);
        }
    }
    text("AnimationParticleEffects", effects);
    number("TileRadius", m_TileRadius);
    text("FactionToLead", m_FactionToLead);
    number("IsLimitedUnitType", m_IsLimitedUnitType);
    number("BattleAnimationBehavior", m_BattleAnimationBehavior);
    number("CanSqueeze", m_CanSqueeze);
    text("AIMilitaryStrategy", m_AIMilitaryStrategy);
    text("LorebookIntroText", m_LorebookIntroText);
    text("LorebookIntroVoiceover", m_LorebookIntroVoiceover);
    number("HasEssence", m_HasEssence);
    text("PartyMemberGrouping", JoinDefFieldTexts(m_PartyMemberGroupings));
    number("IsCatapult", m_IsCatapult);
    number("IsAIOnlyUnit", m_IsAIOnlyUnit);
    std::string kept;
    for (const auto& [tag, value] : m_KeptFields) {
        kept += (kept.empty() ? "" : "|") + tag + "=" + value;
    }
    text("KeptFields", kept);

    // Children and links.
    text("Equipment", JoinUnitNames(m_Equipment));
    text("AutoCreateEquipment", JoinUnitNames(m_AutoCreateEquipment));
    // Names read and not resolved yet (a type not finished loading).
    text("EquipmentNames", JoinDefFieldTexts(m_EquipmentNames));
    // ResolveNamesRead empties these name lists at the end of loading. A finished type compared
    // with an unfinished one can therefore differ twice for the same item, once under the resolved
    // field and once under the names. A name dropped with a warning shows in neither.
    text("AutoCreateEquipmentNames", JoinDefFieldTexts(m_AutoCreateEquipmentNames));
    text("SelectedAbilityBonusOptionNames", JoinDefFieldTexts(m_SelectedAbilityBonusOptionNames));
    text("PossibleAITraitNames", JoinDefFieldTexts(m_PossibleAITraitNames));
    text("SelectedAbilityBonusOption", JoinUnitNames(m_SelectedAbilityBonusOptions));
    text("PossibleAITrait", JoinUnitNames(m_PossibleAITraits));
    // Rules are paired by position, counting from 1. With two rules against three, the count
    // differs as "2 / 3", and "EquipmentUpgradeDef 3" is reported with an empty first side. A rule
    // inserted near the front shifts those behind it, so they may be reported as well.
    number("EquipmentUpgradeDef count", int64_t(m_EquipmentUpgrades.size()));
    for (size_t i = 0; i < m_EquipmentUpgrades.size(); ++i) {
        const std::string name = "EquipmentUpgradeDef " + std::to_string(i + 1);
        out.emplace_back(name, m_EquipmentUpgrades[i] != nullptr ? DescribeUpgradeRule(*m_EquipmentUpgrades[i]) : "");
    }
    text("LevelMilestones", DescribeUnitChildXML([this](CXMLFileCreator& creator, pugi::xml_node root) {
             m_LevelMilestones.WriteXML(creator, root);
         }));
    std::string medallions;
    // No list gives an empty text, while a list writes at least a "/" for each slot. A type that
    // has not finished loading can thus differ from one given an empty list at the end of load.
    if (m_Medallions != nullptr) {
        for (int32_t slot = 0; slot < CMedallionList::SLOT_COUNT; ++slot) {
            medallions += std::string(slot == 0 ? "" : "|") + m_Medallions->GetMedallion(slot) + "/" +
                          m_Medallions->GetBorder(slot);
        }
    }
    text("Medallions", medallions);
    number("GameModifier count", int64_t(m_Modifiers.size()));
    for (size_t i = 0; i < m_Modifiers.size(); ++i) {
        const COrvaneGameModifier* modifier = m_Modifiers[i];
        out.emplace_back("GameModifier " + std::to_string(i + 1),
                         DescribeUnitChildXML([modifier](CXMLFileCreator& creator, pugi::xml_node root) {
                             // A null modifier writes nothing into its element but keeps its
                             // number, so the entries after it stay paired with the right ones.
                             if (modifier != nullptr) {
                                 modifier->WriteXMLElement(&creator, root);
                             }
                         }));
    }
    // All prerequisites go into a single field, so a change to one reports the whole list on both
    // sides. Null entries are skipped and leave no trace; the production requirements below work
    // the same way.
    text("Prereq", DescribeUnitChildXML([this](CXMLFileCreator& creator, pugi::xml_node root) {
             for (const CPrereqType* prereq : m_Prereqs) {
                 if (prereq != nullptr) {
                     prereq->WriteXMLElement(creator, root);
                 }
             }
         }));
    text("ProductionRequirement", DescribeUnitChildXML([this](CXMLFileCreator& creator, pugi::xml_node root) {
             for (const CProductionRequirementType* requirement : m_ProductionRequirements) {
                 if (requirement != nullptr) {
                     requirement->WriteXMLElement(creator, root);
                 }
             }
         }));
    // These three lists are compared by internal name only; what lies inside an entry does not
    // enter the text.
    text("Treasure", JoinUnitNames(m_Treasures));
    text("EffectAttachment", JoinUnitNames(m_EffectAttachments));
    text("GfxAttachment", JoinUnitNames(m_GfxAttachments));
    // The AI data enters the comparison only through its number of hints.
    number("AIData hints", int64_t(m_AIData.GetHintCount()));
}

// Adds lines such as "ModelScale: 1 / 1.5", with the first type's value before the slash. Lines
// already in the output stay, and the result counts only those added by this call.
uint32_t DescribeUnitTypeDifferences(const CUnitType& first, const CUnitType& second, std::vector<std::string>& out)
{
    SUnitFieldList firstFields;
    SUnitFieldList secondFields;
    first.DescribeFields(firstFields);
    second.DescribeFields(secondFields);
    // Fields are matched by name; a field only one side has (a child beyond
    // the other's count) differs from an empty one.
    std::map<std::string, std::pair<std::string, std::string>> byName;
    // The map sorts by name, so this list remembers the order of description. Fields that only the
    // second type has come after all those of the first.
    std::vector<std::string> order;
    for (const auto& [name, value] : firstFields) {
        // A name is queued only when newly inserted, since queuing it twice would report the same
        // difference twice.
        if (byName.emplace(name, std::make_pair(value, std::string())).second) {
            order.push_back(name);
        }
    }
    for (const auto& [name, value] : secondFields) {
        // When the name is already known, emplace changes nothing and returns the existing entry,
        // whose second half is then filled in.
        const auto [entry, added] = byName.emplace(name, std::make_pair(std::string(), value));
        if (added) {
            order.push_back(name);
        } else {
            entry->second.second = value;
        }
    }
    uint32_t count = 0;
    for (const std::string& name : order) {
        // Every queued name was inserted above, so the look-up never creates an entry. A field
        // that one type lacks and the other has as empty text compares equal and is not reported.
        const auto& [a, b] = byName[name];
        if (a != b) {
            out.push_back(name + ": " + a + " / " + b);
            ++count;
        }
    }
    return count;
}
