/*
 * Writes a unit type to an XML design file and builds a new unit type from such a file. On the way
 * out WriteXML supplies the user's folder, WriteDesignFile settles the path and saves, and
 * WriteXMLElement fills the tree, ending with WriteRemainingXMLFields. On the way in
 * ReadDesignFile decodes the bytes, finds the named element and lets the XML walker set the fields
 * of a fresh type. The order of the written elements counts wherever reading one tag also changes
 * the field of another.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Hash.h"
#include "engine/Data/DefTextPool.h"
#include "engine/Data/GenericXMLWalker.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/Data/XMLTextCoding.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/EquipmentUpgradeDef.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/MaterialSlots.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ProductionRequirementType.h"

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

// The design file is the form the reader takes (UnitTypeFields.cpp): every
// tag the reader parses is written, in the text each rule expects (a number
// for the integer rules, "true"/"false" for the flag rules, names for the
// keyword rules), so a design read back is the design that was written.

namespace
{
// The position in this table and in the next is the stored number itself, so entries can't be
// reordered without changing what a design says: movement type 2 is written as "air" and behavior
// 3 as "Boat".
constexpr const char* UNIT_XML_MOVEMENT_NAMES[] = {"land", "water", "air", "chasm"};
constexpr const char* UNIT_XML_BEHAVIOR_NAMES[] = {"Melee", "Ranged", "Stationary", "Boat", "WideAttack", "Monster"};
// The packed colour of a design file: an alpha that comes to 0 is written
// as 255 (the reader takes every colour as opaque).
uint32_t PackUnitXMLColor(const float rgba[4])
{
    // The alpha is the top byte: 0x00336699 becomes 0xFF336699, while 0x80336699 has an alpha of
    // its own and stays as it is.
    const uint32_t packed = CUnitType::PackColor(rgba);
    return (packed >> 24) == 0 ? packed | 0xFF000000u : packed;
}

// A file name holds 255 bytes on the common file systems: a longer name is
// cut (never inside a character) and told apart from the other names that
// begin alike by the hash of the whole name, so that two long designs
// still get two files.
constexpr size_t MAX_DESIGN_FILE_NAME_BYTES = 200;

// Changes the name in place, and only when it is over the limit. The result is at most 200 bytes
// with the suffix counted in; the folder and the extension are not part of it.
void ShortenDesignFileName(std::string& name)
{
    if (name.size() <= MAX_DESIGN_FILE_NAME_BYTES) {
        return;
    }
    char suffix[16];
    // Taken while the name is still whole: hashed after the cut, two names with the same first 191
    // bytes would get the same suffix. The zero padding keeps the suffix at nine characters, an
    // underscore and eight digits.
    std::snprintf(suffix, sizeof(suffix), "_%08X", unsigned(HashFNV1(name.c_str())));
    // With the nine-character suffix this starts at 191. The name is longer than 200 bytes here,
    // so name[keep] below is inside it.
    size_t keep = MAX_DESIGN_FILE_NAME_BYTES - std::strlen(suffix);
    // UTF-8 continuation bytes are 10xxxxxx.
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0u) == 0x80u) {
        // name[keep] is the first byte to be dropped. If a three-byte character fills bytes 190 to
        // 192, byte 191 is a continuation byte, so keep goes back to 190 and the whole character
        // is dropped.
        --keep;
    }
    name.resize(keep);
    name += suffix;
}

// One element per entry, in list order, holding only the internal name; null entries are skipped
// and an empty list writes nothing. What the entry itself contains does not go into the design.
template <class T>
void WriteUnitXMLNames(CXMLFileCreator& creator, pugi::xml_node parent, const char* tag, const std::vector<T*>& list)
{
    for (const T* entry : list) {
        if (entry != nullptr) {
            creator.AddTextElement(parent, tag, entry->GetInternalName());
        }
    }
}
} // namespace

// The shell supplies the user's folder, so without one there is nowhere to write and the call
// fails before a path is made.
HRESULT CUnitType::WriteXML(const char* baseName, int overwrite)
{
    CBasicGameShell* shell = GetBasicGameShell();
    if (shell == nullptr) {
        return E_FAIL;
    }
    return WriteDesignFile(shell->GetMyGamesDirectory().c_str(), baseName, overwrite);
}

// An empty string means that no usable name could be made from baseName; WriteDesignFile takes
// that as a failure. A null userFolder counts as an empty one.
std::string CUnitType::MakeDesignFilePath(const char* userFolder, const char* baseName)
{
    // The base name is the player's text: made safe, it cannot leave the
    // Units folder nor hold characters a file system refuses.
    std::string safeName;
    if (MakeSafeFileName(baseName, safeName, true, nullptr, nullptr) == 0 || safeName.empty()) {
        return std::string();
    }
    // Shortened before ".xml" is added, so the cut can never take the extension off: the longest
    // file name is 204 bytes.
    ShortenDesignFileName(safeName);
    return JoinPath(userFolder != nullptr ? userFolder : "", std::string(DESIGN_FOLDER) + "/") + safeName + ".xml";
}

// Returns E_FAIL when there is no usable name or when the file exists and overwrite is 0,
// otherwise the result of the save. The elements are gathered in the creator first, so a refused
// call leaves an existing file untouched.
HRESULT CUnitType::WriteDesignFile(const char* userFolder, const char* baseName, int overwrite)
{
    const std::string path = MakeDesignFilePath(userFolder, baseName);
    if (path.empty()) {
        EchoDebugMessage("ERROR: UnitType %s: a design needs a file name", GetInternalName());
        return E_FAIL;
    }
    std::error_code error;
    // This refusal writes no log line, unlike the other failures here. With the error code passed,
    // exists does not throw; if the check itself fails it gives false and the save goes ahead.
    if (overwrite == 0 && std::filesystem::exists(path, error)) {
        return E_FAIL;
    }
    CXMLFileCreator creator(DESIGN_FILE_ROOT, nullptr, nullptr, true);
    WriteXMLElement(creator, pugi::xml_node());
    // Must come before the save, since the folder may not exist yet. A folder that is already
    // there is no error, and one that can't be made is not reported here but shows up as a failed
    // save.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const HRESULT result = creator.Save(path.c_str(), 1);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: File %s failed to open", path.c_str());
    }
    return result;
}

// Changes nothing in the type. Null list entries, unnamed slots and numbers without a name are
// left out one by one, so a gap in the data costs only its own element.
void CUnitType::WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const
{
    pugi::xml_node unit = creator.AddElement(parent, TAG);
    // An attribute, not a child element: ReadDesignFile looks for the name here before it makes a
    // type, and refuses an element without it.
    creator.AddAttribute(unit, nullptr, "InternalName", GetInternalName());
    creator.AddTextElement(unit, "DisplayName", m_DisplayName);
    creator.AddTextElement(unit, "Description", m_Description);
    creator.AddTextElement(unit, "Quote", m_Quote);
    creator.AddTextElement(unit, "Backstory", m_Backstory);
    creator.AddTextElement(unit, "LorebookIntroText", m_LorebookIntroText);
    creator.AddTextElement(unit, "LorebookIntroVoiceover", m_LorebookIntroVoiceover);
    creator.AddTextElement(unit, "Ability", m_Ability);
    creator.AddBoolElement(unit, "HasEssence", m_HasEssence);
    creator.AddTextElement(unit, "ModelPath", m_ModelPath);
    creator.AddTextElement(unit, "SkeletonPath", m_SkeletonPath);
    creator.AddTextElement(unit, "AnimationPack", m_AnimationPack);
    creator.AddTextElement(unit, "MountedAnimationPack", m_MountedAnimationPack);
    creator.AddTextElement(unit, "Icon", m_Icon);
    creator.AddBoolElement(unit, "ShowAsSingleUnit", m_ShowAsSingleUnit);
    creator.AddTextElement(unit, "CutSceneDataPack", m_CutSceneDataPack);
    creator.AddFloatElement(unit, "ModelScale", m_ModelScale);
    // A negative tactical scale means "the model scale": written as that.
    creator.AddFloatElement(unit, "TacticalModelScale", m_TacticalModelScale >= 0.0f ? m_TacticalModelScale
                                                                                    : m_ModelScale);
    creator.AddFloatElement(unit, "EquipmentScale", m_EquipmentScale);
    creator.AddFloatElement(unit, "ClothMapScale", m_ClothMapScale);
    // A number outside the table, such as -1 or 6, writes no element instead of reading past the
    // end; the tag is then absent and the reader has nothing to set. The movement type below is
    // handled alike.
    if (m_BattleAnimationBehavior >= 0 && m_BattleAnimationBehavior < int32_t(std::size(UNIT_XML_BEHAVIOR_NAMES))) {
        creator.AddTextElement(unit, "BattleAnimationBehavior", UNIT_XML_BEHAVIOR_NAMES[m_BattleAnimationBehavior]);
    }
    if (m_MovementType >= 0 && m_MovementType < int32_t(std::size(UNIT_XML_MOVEMENT_NAMES))) {
        creator.AddTextElement(unit, "MovementType", UNIT_XML_MOVEMENT_NAMES[m_MovementType]);
    }
    creator.AddFloatElement(unit, "BobbingFrequency", m_BobbingFrequency);
    creator.AddLongElement(unit, "ClothPoseIndex", m_ClothPoseIndex);
    // The background once linked, else the name read and not linked yet.
    creator.AddTextElement(unit, "InfoCardBackground", m_InfoCardBackground != nullptr
                                                           ? m_InfoCardBackground->GetInternalName()
                                                           : m_InfoCardBackgroundName.c_str());
    creator.AddLongElement(unit, "InfoCardBackgroundFlipped", m_InfoCardBackgroundFlipped);
    creator.AddLongElement(unit, "CanBeDesigned", m_CanBeDesigned);
    creator.AddBoolElement(unit, "UserDesigned", m_UserDesigned);
    if (m_Medallions != nullptr) {
        m_Medallions->WriteXMLElement(creator, unit);
    }
    creator.AddTextElement(unit, "MovingSFX", m_MovingSFX);
    m_LevelMilestones.WriteXML(creator, unit);
    WriteUnitXMLNames(creator, unit, "Equipment", m_Equipment);
    for (const CEquipmentUpgradeDef* rule : m_EquipmentUpgrades) {
        if (rule != nullptr) {
            rule->WriteXMLElement(creator, unit);
        }
    }
    WriteUnitXMLNames(creator, unit, "AutoCreateEquipment", m_AutoCreateEquipment);
    // Requirements write an element of their own, as the equipment upgrades, modifiers and
    // prerequisites do, because their content belongs to this design; the equipment and trait
    // lists store just names.
    for (const CProductionRequirementType* requirement : m_ProductionRequirements) {
        if (requirement != nullptr) {
            requirement->WriteXMLElement(creator, unit);
        }
    }
    // The slot's name becomes part of the tag, after "Color_" here and "Texture_" below. A slot
    // number without a name would give no tag to read back, so its entry is skipped.
    for (const SColorEntry& entry : m_Colors) {
        if (const char* slot = GetMaterialSlotName(entry.slot)) {
            creator.AddColorElement(unit, (std::string("Color_") + slot).c_str(), PackUnitXMLColor(entry.rgba));
        }
    }
    for (const STextureEntry& entry : m_Textures) {
        if (const char* slot = GetMaterialSlotName(entry.slot)) {
            creator.AddTextElement(unit, (std::string("Texture_") + slot).c_str(), entry.path);
        }
    }
    // After the eye slot texture, which sets it too: the field read last wins.
    creator.AddTextElement(unit, "EyeTexture", m_EyeTexture);
    creator.AddTextElement(unit, "CreatorFactionName", m_CreatorFactionName);
    // Any value but 0 is written as "Female".
    creator.AddTextElement(unit, "Gender", m_Gender != 0 ? "Female" : "Male");
    creator.AddTextElement(unit, "UnitModelType", m_UnitModelType);
    creator.AddTextElement(unit, "AIMilitaryStrategy", m_AIMilitaryStrategy);
    WriteUnitXMLNames(creator, unit, "PossibleAITrait", m_PossibleAITraits);
    WriteUnitXMLNames(creator, unit, "SelectedAbilityBonusOption", m_SelectedAbilityBonusOptions);
    for (const COrvaneGameModifier* modifier : m_Modifiers) {
        if (modifier != nullptr) {
            modifier->WriteXMLElement(&creator, unit);
        }
    }
    creator.AddLongElement(unit, "IsSovereign", m_IsSovereign);
    creator.AddTextElement(unit, "FactionToLead", m_FactionToLead);
    creator.AddLongElement(unit, "HasWages", m_HasWages);
    creator.AddTextElements(unit, "StartingSpellbook", m_StartingSpellbook);
    creator.AddLongElement(unit, "NPCFreeRecruit", m_NPCFreeRecruit);
    creator.AddTextElement(unit, "Allegiance", m_Allegiance);
    creator.AddTextElement(unit, "RaceType", m_RaceType);
    // Read as a number: "true" would read as 0.
    creator.AddLongElement(unit, "IgnoreItemTrainingCosts", m_IgnoreItemTrainingCosts);
    creator.AddFloatElement(unit, "AdditionalTrainingTurns", m_AdditionalTrainingTurns);
    creator.AddFloatElement(unit, "WageOverride", m_WageOverride);
    creator.AddLongElement(unit, "UnitTypeVersion", m_UnitTypeVersion);
    creator.AddLongElement(unit, "TileRadius", m_TileRadius);
    creator.AddLongElement(unit, "GetPerksOnLevelUp", m_GetPerksOnLevelUp);
    creator.AddLongElement(unit, "DividesBattleExp", m_DividesBattleExp);
    creator.AddLongElement(unit, "CanSqueeze", m_CanSqueeze);
    creator.AddTextElement(unit, "OnHitParticleName", m_OnHitParticleName);
    creator.AddTextElement(unit, "OnAttackParticleName", m_OnAttackParticleName);
    creator.AddBoolElement(unit, "AllowGrouping", m_AllowGrouping);
    creator.AddTextElement(unit, "GroupingType", m_GroupingType);
    creator.AddTextElement(unit, "SoundPack", m_SoundPack);
    for (const CPrereqType* prereq : m_Prereqs) {
        if (prereq != nullptr) {
            prereq->WriteXMLElement(creator, unit);
        }
    }
    creator.AddLongElement(unit, "IsChampion", m_IsChampion);
    // Goes on in the same unit element, so both parts read back as one type.
    WriteRemainingXMLFields(creator, unit);
}

// The fields a design of the older form left out, which a design read back
// then lost: its class, caravan flag, NPC and spawn fields, the other
// scales and flags, the kept texts and the placement rules.
void CUnitType::WriteRemainingXMLFields(CXMLFileCreator& creator, pugi::xml_node unit) const
{
    creator.AddTextElement(unit, "Class", m_Class);
    creator.AddTextElement(unit, "UnitDisplayName", m_UnitDisplayName);
    creator.AddTextElement(unit, "OtherNotes", m_OtherNotes);
    creator.AddLongElement(unit, "ChampionID", int32_t(m_ChampionID));
    creator.AddLongElement(unit, "SpawnRating", m_SpawnRating);
    // Before "IsNPC": a likelihood above 0 sets the flag when read.
    creator.AddLongElement(unit, "NPCSpawnLikelihood", m_NPCSpawnLikelihood);
    // Read after the likelihood, this tag has the last word: a type with likelihood 5 and the flag
    // at 0 comes back with the flag at 0.
    creator.AddLongElement(unit, "IsNPC", m_IsNPC);
    creator.AddTextElements(unit, "NPCPartyMember", m_NPCPartyMembers);
    creator.AddTextElement(unit, "NPCRecruitmentText", m_NPCRecruitmentText);
    creator.AddLongElement(unit, "NPCTalentValue", m_NPCTalentValue);
    creator.AddLongElement(unit, "NPCIsRecruitable", m_NPCIsRecruitable);
    creator.AddLongElement(unit, "NPCRecruitCostOverride", m_NPCRecruitCostOverride);
    creator.AddFloatElement(unit, "SpeedScale", m_SpeedScale);
    // Unbounded (the default) is left out rather than written as 39 digits.
    if (m_MaxScaleMainMap != FLT_MAX) {
        creator.AddFloatElement(unit, "MaxScaleMainMap", m_MaxScaleMainMap);
    }
    if (m_MaxScaleTacticalMap != FLT_MAX) {
        creator.AddFloatElement(unit, "MaxScaleTacticalMap", m_MaxScaleTacticalMap);
    }
    creator.AddLongElement(unit, "IsUniqueButBuildable", m_IsUniqueButBuildable);
    creator.AddTextElements(unit, "OnSelectSFX", m_OnSelectSFX);
    creator.AddLongElement(unit, "IsCaravan", m_IsCaravan);
    creator.AddLongElement(unit, "IsQuestUnit", m_IsQuestUnit);
    creator.AddLongElement(unit, "IsWandering", m_IsWandering);
    creator.AddFloatElement(unit, "MinSpawn", m_MinSpawn);
    creator.AddFloatElement(unit, "MaxSpawn", m_MaxSpawn);
    creator.AddLongElement(unit, "RequiresCityUnlock", m_RequiresCityUnlock);
    creator.AddLongElement(unit, "IsUnlockableUnitType", m_IsUnlockableUnitType);
    creator.AddLongElement(unit, "HideInSetupLists", m_HideInSetupLists);
    creator.AddLongElement(unit, "HideInZarididorur", m_HideInZarididorur);
    creator.AddLongElement(unit, "AlwaysInTileCenter", m_AlwaysInTileCenter);
    creator.AddLongElement(unit, "IsSpellcaster", m_IsSpellcaster);
    creator.AddTextElement(unit, "ShadowImage", m_ShadowImage);
    creator.AddTextElement(unit, "LightMap", m_LightMap);
    // Stored by name, not by number.
    creator.AddTextElement(unit, "CreatureType", GetMonsterClassName(m_CreatureType));
    creator.AddLongElement(unit, "IsLimitedUnitType", m_IsLimitedUnitType);
    creator.AddTextElements(unit, "PartyMemberGrouping", m_PartyMemberGroupings);
    creator.AddLongElement(unit, "IsCatapult", m_IsCatapult);
    creator.AddLongElement(unit, "IsAIOnlyUnit", m_IsAIOnlyUnit);
    // These tags come from the data, not from this code: each kept text goes back under the tag it
    // is stored with.
    for (const auto& [tag, text] : m_KeptFields) {
        creator.AddTextElement(unit, tag.c_str(), text);
    }
    WritePlacementXML(creator, unit);
}

// Returns a new type, or null with a log line when the file can't be read, is not XML or holds no
// named element. All those checks come before the type is made, so a bad file leaves no
// half-filled type behind. Nothing here registers the type.
CUnitType* CUnitType::ReadDesignFile(const char* path)
{
    // Used in the log lines in place of path, which may be null.
    const char* shown = path != nullptr ? path : "";
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    if (path == nullptr || FAILED(ReadWholeFile(path, bytes, length))) {
        EchoDebugMessage("ERROR: unit design %s could not be read", shown);
        return nullptr;
    }
    std::string text = DecodeXMLFileBytes(std::string_view(bytes.get(), length));
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = ParseDefinitionXMLUncleaned(document, text.data(), text.size());
    if (!parsed) {
        EchoDebugMessage("ERROR: unit design %s is no XML document: %s", shown, parsed.description());
        return nullptr;
    }
    pugi::xml_node element = document.document_element();
    // The unit element may be the root itself or sit under another root. In the second case the
    // first child with that tag is taken and later ones are ignored.
    if (std::strcmp(element.name(), TAG) != 0) {
        element = element.child(TAG);
    }
    // The document was parsed without cleaning, so this has to come before the name is read below.
    // Only the chosen element is passed on for it.
    if (element) {
        CleanDefinitionXMLAttributes(element);
    }
    // pugixml gives an empty text for an attribute of a missing element, so name is never null and
    // name[0] can be tested either way.
    const char* name = element.attribute("InternalName").value();
    if (!element || name[0] == '\0') {
        EchoDebugMessage("ERROR: unit design %s holds no named %s element", shown, TAG);
        return nullptr;
    }
    CUnitType* type = NewOwnedDefChild<CUnitType>();
    if (type == nullptr) {
        return nullptr;
    }
    type->SetInternalName(name, 0);
    const std::string& pooledPath = PoolDefText(shown);
    type->SetPooledSourceFile(pooledPath);
    {
        // The block ends the walker before the end-of-load step runs.
        CGenericXMLWalker walker(type, nullptr, pooledPath, 0);
        walker.Walk(element);
    }
    // Comes after the walk, when the fields the file holds have been set; called earlier, it would
    // work on a half-filled type.
    type->OnEndLoadData();
    return type;
}
