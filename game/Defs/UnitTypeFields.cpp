/*
 * Turns the tag and value texts of a unit type definition into fields of CUnitType. SetField is
 * the entry: it passes placement tags to the base class, takes the internal name itself and
 * refuses tags outside the tag table with a warning. What remains goes to SetListedField, where a
 * table of member pointers stores the plain fields, and its answer of -1 sends the tag on to the
 * branches that need extra work, such as names turned into indices or one value spread over
 * several material slots. Fields are applied one at a time, so their order counts where two tags
 * touch the same member.
 */
#include "game/Defs/UnitType.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/Allegiance.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/MaterialSlots.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace
{
// The unit type tag table, in its order; matched exactly.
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

// Every field of every unit type read asks: a set, not a walk of the table.
bool IsUnitTypeTag(const char* name)
{
    // Held as string_view so that names are compared by content rather than by pointer. The views
    // stay valid because they refer to string literals. The set is built on the first call and
    // shared by all later ones.
    static const std::unordered_set<std::string_view> tags(std::begin(UNIT_TYPE_TAGS), std::end(UNIT_TYPE_TAGS));
    return tags.count(name) != 0;
}

// The slot of "Texture_<slot>" / "Color_<slot>" after the prefix: 0 for
// "All", -1 for none.
int32_t UnitTypeMaterialSlot(const char* suffix)
{
    // 0 is the mark for all slots and is told apart here, before the lookup by name; callers
    // spread it over the slots from MATERIAL_SLOT_FIRST to MATERIAL_SLOT_LAST.
    if (std::strcmp(suffix, "All") == 0) {
        return 0;
    }
    return FindMaterialSlotByName(suffix);
}

// The index of text in names (any case), or -1.
int32_t FindUnitTypeNameIndex(std::string_view text, std::initializer_list<const char*> names)
{
    // The position in names is itself the result that callers store, so reordering a caller's list
    // changes the stored values.
    int32_t index = 0;
    for (const char* name : names) {
        if (platform::EqualsNoCase(text, name)) {
            return index;
        }
        ++index;
    }
    return -1;
}

// Chooses both the parser and the member pointer of a rule. INT and BOOL both write an int32_t,
// but the first goes through ParseDefInt and the second through ParseDefFlag.
enum EUnitTypeTagKind
{
    UNIT_TAG_TEXT,
    UNIT_TAG_INT,
    UNIT_TAG_BOOL,
    UNIT_TAG_REAL,
    UNIT_TAG_APPEND,
};

// One row of the plain tag table. Just the member pointer that fits kind is set and the others are
// null: text for TEXT, number for INT and BOOL, real for REAL, list for APPEND. SetListedField
// follows the pointer without testing it, so a row whose kind and pointer disagree would go
// through a null member pointer.
struct SUnitTypeTagRule
{
    const char* tag;
    EUnitTypeTagKind kind;
    std::string CUnitType::*text;
    int32_t CUnitType::*number;
    float CUnitType::*real;
    std::vector<std::string> CUnitType::*list;
};

// "AnimationParticleEffect": animation type name, effect name, offset x,
// y, z, scale and event type, split at commas and spaces; missing trailing
// pieces give offsets 0, scale 1 and empty names. A name outside the
// animation types (or none) stores nothing.
void ReadUnitTypeAnimationParticleEffect(CUnitType& type, const char* text)
{
    std::vector<std::string> pieces;
    SplitDefTokens(text, ", ", pieces);
    if (pieces.empty()) {
        return;
    }
    // Makes the fixed indices up to 6 valid without cutting a longer list; pieces past the seventh
    // are not read. For "Walk Dust 1 0 2" the five pieces grow to seven, the last two empty, which
    // gives offsets 1, 0, 2, scale 1 and an empty event type.
    pieces.resize(std::max<size_t>(pieces.size(), 7));
    const auto real = [&pieces](size_t at, const char* missing) {
        return ParseDefFloat(pieces[at].empty() ? missing : pieces[at].c_str());
    };
    // The arguments are not in text order: scale (piece 5) and event type (piece 6) come before
    // the offsets (pieces 2 to 4).
    type.AddAnimationParticleEffect(GetAnimationTypeByName(pieces[0].c_str()), pieces[1], real(5, "1.0"),
                                    pieces[6].c_str(), real(2, "0.0"), real(3, "0.0"), real(4, "0.0"));
}
} // namespace

// The rules of the plain tags; SetField handles the others by name.
int CUnitType::SetListedField(const char* name, const char* value)
{
    using T = CUnitType;
    // A new plain tag needs a row here and an entry in UNIT_TYPE_TAGS; with the row alone,
    // SetField refuses the tag before this table is asked. The static table can hold member
    // pointers because they name a member and not an object, so one table serves every unit type.
    static const SUnitTypeTagRule RULES[] = {
        {"DisplayName", UNIT_TAG_TEXT, &T::m_DisplayName, nullptr, nullptr, nullptr},
        {"Class", UNIT_TAG_TEXT, &T::m_Class, nullptr, nullptr, nullptr},
        {"Description", UNIT_TAG_TEXT, &T::m_Description, nullptr, nullptr, nullptr},
        {"Ability", UNIT_TAG_TEXT, &T::m_Ability, nullptr, nullptr, nullptr},
        {"Quote", UNIT_TAG_TEXT, &T::m_Quote, nullptr, nullptr, nullptr},
        {"Backstory", UNIT_TAG_TEXT, &T::m_Backstory, nullptr, nullptr, nullptr},
        {"UnitDisplayName", UNIT_TAG_TEXT, &T::m_UnitDisplayName, nullptr, nullptr, nullptr},
        {"OtherNotes", UNIT_TAG_TEXT, &T::m_OtherNotes, nullptr, nullptr, nullptr},
        {"SpawnRating", UNIT_TAG_INT, nullptr, &T::m_SpawnRating, nullptr, nullptr},
        {"NPCPartyMember", UNIT_TAG_APPEND, nullptr, nullptr, nullptr, &T::m_NPCPartyMembers},
        {"NPCRecruitmentText", UNIT_TAG_TEXT, &T::m_NPCRecruitmentText, nullptr, nullptr, nullptr},
        {"NPCTalentValue", UNIT_TAG_INT, nullptr, &T::m_NPCTalentValue, nullptr, nullptr},
        {"NPCFreeRecruit", UNIT_TAG_INT, nullptr, &T::m_NPCFreeRecruit, nullptr, nullptr},
        {"RaceType", UNIT_TAG_TEXT, &T::m_RaceType, nullptr, nullptr, nullptr},
        {"ModelPath", UNIT_TAG_TEXT, &T::m_ModelPath, nullptr, nullptr, nullptr},
        {"SkeletonPath", UNIT_TAG_TEXT, &T::m_SkeletonPath, nullptr, nullptr, nullptr},
        {"EyeTexture", UNIT_TAG_TEXT, &T::m_EyeTexture, nullptr, nullptr, nullptr},
        {"ModelScale", UNIT_TAG_REAL, nullptr, nullptr, &T::m_ModelScale, nullptr},
        {"EquipmentScale", UNIT_TAG_REAL, nullptr, nullptr, &T::m_EquipmentScale, nullptr},
        {"ClothMapScale", UNIT_TAG_REAL, nullptr, nullptr, &T::m_ClothMapScale, nullptr},
        {"SpeedScale", UNIT_TAG_REAL, nullptr, nullptr, &T::m_SpeedScale, nullptr},
        {"MaxScaleMainMap", UNIT_TAG_REAL, nullptr, nullptr, &T::m_MaxScaleMainMap, nullptr},
        {"MaxScaleTacticalMap", UNIT_TAG_REAL, nullptr, nullptr, &T::m_MaxScaleTacticalMap, nullptr},
        {"AnimationPack", UNIT_TAG_TEXT, &T::m_AnimationPack, nullptr, nullptr, nullptr},
        {"MountedAnimationPack", UNIT_TAG_TEXT, &T::m_MountedAnimationPack, nullptr, nullptr, nullptr},
        {"Icon", UNIT_TAG_TEXT, &T::m_Icon, nullptr, nullptr, nullptr},
        {"BobbingFrequency", UNIT_TAG_REAL, nullptr, nullptr, &T::m_BobbingFrequency, nullptr},
        {"ClothPoseIndex", UNIT_TAG_INT, nullptr, &T::m_ClothPoseIndex, nullptr, nullptr},
        {"InfoCardBackgroundFlipped", UNIT_TAG_BOOL, nullptr, &T::m_InfoCardBackgroundFlipped, nullptr, nullptr},
        {"InfoCardBackground", UNIT_TAG_TEXT, &T::m_InfoCardBackgroundName, nullptr, nullptr, nullptr},
        {"ShowAsSingleUnit", UNIT_TAG_BOOL, nullptr, &T::m_ShowAsSingleUnit, nullptr, nullptr},
        {"CanBeDesigned", UNIT_TAG_BOOL, nullptr, &T::m_CanBeDesigned, nullptr, nullptr},
        {"IsUniqueButBuildable", UNIT_TAG_BOOL, nullptr, &T::m_IsUniqueButBuildable, nullptr, nullptr},
        {"UserDesigned", UNIT_TAG_BOOL, nullptr, &T::m_UserDesigned, nullptr, nullptr},
        {"HasWages", UNIT_TAG_BOOL, nullptr, &T::m_HasWages, nullptr, nullptr},
        {"CreatorFactionName", UNIT_TAG_TEXT, &T::m_CreatorFactionName, nullptr, nullptr, nullptr},
        {"MovingSFX", UNIT_TAG_TEXT, &T::m_MovingSFX, nullptr, nullptr, nullptr},
        {"SoundPack", UNIT_TAG_TEXT, &T::m_SoundPack, nullptr, nullptr, nullptr},
        {"Equipment", UNIT_TAG_APPEND, nullptr, nullptr, nullptr, &T::m_EquipmentNames},
        {"AutoCreateEquipment", UNIT_TAG_APPEND, nullptr, nullptr, nullptr, &T::m_AutoCreateEquipmentNames},
        {"OnSelectSFX", UNIT_TAG_APPEND, nullptr, nullptr, nullptr, &T::m_OnSelectSFX},
        {"UnitModelType", UNIT_TAG_TEXT, &T::m_UnitModelType, nullptr, nullptr, nullptr},
        {"OnHitParticleName", UNIT_TAG_TEXT, &T::m_OnHitParticleName, nullptr, nullptr, nullptr},
        {"OnAttackParticleName", UNIT_TAG_TEXT, &T::m_OnAttackParticleName, nullptr, nullptr, nullptr},
        {"SelectedAbilityBonusOption", UNIT_TAG_APPEND, nullptr, nullptr, nullptr,
         &T::m_SelectedAbilityBonusOptionNames},
        {"IsSovereign", UNIT_TAG_BOOL, nullptr, &T::m_IsSovereign, nullptr, nullptr},
        {"IsChampion", UNIT_TAG_BOOL, nullptr, &T::m_IsChampion, nullptr, nullptr},
        {"IsNPC", UNIT_TAG_BOOL, nullptr, &T::m_IsNPC, nullptr, nullptr},
        {"IsCaravan", UNIT_TAG_BOOL, nullptr, &T::m_IsCaravan, nullptr, nullptr},
        {"AllowGrouping", UNIT_TAG_BOOL, nullptr, &T::m_AllowGrouping, nullptr, nullptr},
        {"GroupingType", UNIT_TAG_TEXT, &T::m_GroupingType, nullptr, nullptr, nullptr},
        {"IsQuestUnit", UNIT_TAG_BOOL, nullptr, &T::m_IsQuestUnit, nullptr, nullptr},
        {"IsWandering", UNIT_TAG_BOOL, nullptr, &T::m_IsWandering, nullptr, nullptr},
        {"MinSpawn", UNIT_TAG_REAL, nullptr, nullptr, &T::m_MinSpawn, nullptr},
        {"MaxSpawn", UNIT_TAG_REAL, nullptr, nullptr, &T::m_MaxSpawn, nullptr},
        {"RequiresCityUnlock", UNIT_TAG_BOOL, nullptr, &T::m_RequiresCityUnlock, nullptr, nullptr},
        {"IsUnlockableUnitType", UNIT_TAG_BOOL, nullptr, &T::m_IsUnlockableUnitType, nullptr, nullptr},
        {"IsStartingUnitType", UNIT_TAG_BOOL, nullptr, &T::m_IsUnlockableUnitType, nullptr, nullptr},
        {"CutSceneDataPack", UNIT_TAG_TEXT, &T::m_CutSceneDataPack, nullptr, nullptr, nullptr},
        {"HideInSetupLists", UNIT_TAG_BOOL, nullptr, &T::m_HideInSetupLists, nullptr, nullptr},
        {"HideInZarididorur", UNIT_TAG_BOOL, nullptr, &T::m_HideInZarididorur, nullptr, nullptr},
        {"AlwaysInTileCenter", UNIT_TAG_BOOL, nullptr, &T::m_AlwaysInTileCenter, nullptr, nullptr},
        {"IsSpellcaster", UNIT_TAG_BOOL, nullptr, &T::m_IsSpellcaster, nullptr, nullptr},
        {"ShadowImage", UNIT_TAG_TEXT, &T::m_ShadowImage, nullptr, nullptr, nullptr},
        {"IgnoreItemTrainingCosts", UNIT_TAG_INT, nullptr, &T::m_IgnoreItemTrainingCosts, nullptr, nullptr},
        {"AdditionalTrainingTurns", UNIT_TAG_REAL, nullptr, nullptr, &T::m_AdditionalTrainingTurns, nullptr},
        {"WageOverride", UNIT_TAG_REAL, nullptr, nullptr, &T::m_WageOverride, nullptr},
        {"UnitTypeVersion", UNIT_TAG_INT, nullptr, &T::m_UnitTypeVersion, nullptr, nullptr},
        {"LightMap", UNIT_TAG_TEXT, &T::m_LightMap, nullptr, nullptr, nullptr},
        {"GetPerksOnLevelUp", UNIT_TAG_INT, nullptr, &T::m_GetPerksOnLevelUp, nullptr, nullptr},
        {"DividesBattleExp", UNIT_TAG_INT, nullptr, &T::m_DividesBattleExp, nullptr, nullptr},
        {"TacticalModelScale", UNIT_TAG_REAL, nullptr, nullptr, &T::m_TacticalModelScale, nullptr},
        {"TileRadius", UNIT_TAG_INT, nullptr, &T::m_TileRadius, nullptr, nullptr},
        {"FactionToLead", UNIT_TAG_TEXT, &T::m_FactionToLead, nullptr, nullptr, nullptr},
        {"IsLimitedUnitType", UNIT_TAG_BOOL, nullptr, &T::m_IsLimitedUnitType, nullptr, nullptr},
        {"CanSqueeze", UNIT_TAG_BOOL, nullptr, &T::m_CanSqueeze, nullptr, nullptr},
        {"PossibleAITrait", UNIT_TAG_APPEND, nullptr, nullptr, nullptr, &T::m_PossibleAITraitNames},
        {"AIMilitaryStrategy", UNIT_TAG_TEXT, &T::m_AIMilitaryStrategy, nullptr, nullptr, nullptr},
        {"LorebookIntroText", UNIT_TAG_TEXT, &T::m_LorebookIntroText, nullptr, nullptr, nullptr},
        {"LorebookIntroVoiceover", UNIT_TAG_TEXT, &T::m_LorebookIntroVoiceover, nullptr, nullptr, nullptr},
        {"HasEssence", UNIT_TAG_BOOL, nullptr, &T::m_HasEssence, nullptr, nullptr},
        {"PartyMemberGrouping", UNIT_TAG_APPEND, nullptr, nullptr, nullptr, &T::m_PartyMemberGroupings},
        {"IsCatapult", UNIT_TAG_BOOL, nullptr, &T::m_IsCatapult, nullptr, nullptr},
        {"NPCIsRecruitable", UNIT_TAG_BOOL, nullptr, &T::m_NPCIsRecruitable, nullptr, nullptr},
        {"NPCRecruitCostOverride", UNIT_TAG_INT, nullptr, &T::m_NPCRecruitCostOverride, nullptr, nullptr},
        {"IsAIOnlyUnit", UNIT_TAG_INT, nullptr, &T::m_IsAIOnlyUnit, nullptr, nullptr},
    };
    // Every field of every unit type read comes here: a walk of the rules by
    // name for each cost as much as the rest of the field's reading. The
    // first rule of a tag wins, as the walk had it.
    static const std::unordered_map<std::string_view, const SUnitTypeTagRule*> RULES_BY_TAG = [] {
        std::unordered_map<std::string_view, const SUnitTypeTagRule*> byTag;
        for (const SUnitTypeTagRule& rule : RULES) {
            // emplace leaves an existing key alone, which is what makes the first rule win. The
            // stored addresses stay valid because RULES is static and never changes size.
            byTag.emplace(rule.tag, &rule);
        }
        return byTag;
    }();
    const auto found = RULES_BY_TAG.find(std::string_view(name));
    if (found != RULES_BY_TAG.end()) {
        const SUnitTypeTagRule& rule = *found->second;
        // Text, numbers and flags replace what an earlier field of the same tag stored, so the
        // last one read stands.
        switch (rule.kind) {
        case UNIT_TAG_TEXT:
            this->*rule.text = value;
            break;
        case UNIT_TAG_INT:
            this->*rule.number = ParseDefInt(value);
            break;
        case UNIT_TAG_BOOL:
            this->*rule.number = ParseDefFlag(value);
            break;
        case UNIT_TAG_REAL:
            this->*rule.real = ParseDefFloat(value);
            break;
        // Repeated tags add up, in reading order: two Equipment fields leave two names in
        // m_EquipmentNames. Only the text is stored here; no item is looked up.
        case UNIT_TAG_APPEND:
            (this->*rule.list).emplace_back(value);
            break;
        }
        return 1;
    }
    // Means that no rule has this tag, which SetField must be able to tell from 0, its own answer
    // for a field not taken.
    return -1;
}

// "r, g, b": missing numbers count 0, each keeps its low 8 bits; a fourth
// number (alpha, which the writer puts out) is ignored.
void CUnitType::SetColorText(int32_t slot, const char* text)
{
    float rgba[4];
    ParseMaterialColorText(text, rgba);
    // Slot 0 stands for Color_All and is never passed to SetColor itself. As fields act in reading
    // order, a Color_Skin meant to differ from the rest has to come after Color_All.
    if (slot == 0) {
        for (int32_t each = MATERIAL_SLOT_FIRST; each <= MATERIAL_SLOT_LAST; ++each) {
            SetColor(each, rgba);
        }
    } else {
        SetColor(slot, rgba);
    }
}

// Answers 1 when the tag was taken and 0 when it was not. The order of the tests matters, since
// the earlier ones let through tags that the table check would refuse.
int CUnitType::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    // A null value is read as empty text, since the code below assigns it to std::string members
    // and looks at its first character.
    const char* text = value != nullptr ? value : "";
    if (IsPlacementTag(name)) {
        return CMapObjectPlacementDef::SetField(name, text);
    }
    // InternalName is not in UNIT_TYPE_TAGS, so it has to be handled before the check below, which
    // would refuse it.
    if (std::strcmp(name, "InternalName") == 0) {
        SetInternalName(text, 0);
        return 1;
    }
    // The match is exact, so a known tag in another letter case is refused as well. The type keeps
    // its earlier values, and the warning names it by the internal name read so far.
    if (!IsUnitTypeTag(name)) {
        EchoDebugMessage("WARNING: UnitType %s: unknown tag %s ignored", GetInternalName(), name);
        return 0;
    }
    const int listed = SetListedField(name, text);
    if (listed >= 0) {
        return listed;
    }
    const std::string_view view(text);
    if (std::strcmp(name, "ChampionID") == 0) {
        m_ChampionID = uint32_t(ParseDefInt(text));
        RaiseHighestChampionID(m_ChampionID);
    } else if (std::strcmp(name, "NPCSpawnLikelihood") == 0) {
        // A likelihood above 0 also makes the type an NPC, while 0 or less leaves m_IsNPC as it
        // was. An IsNPC field read later still overwrites the flag.
        m_NPCSpawnLikelihood = ParseDefInt(text);
        if (m_NPCSpawnLikelihood > 0) {
            m_IsNPC = 1;
        }
    } else if (std::strcmp(name, "Allegiance") == 0) {
        // The name and its index are set together; code that changes one must change the other, as
        // the lookup is done only here in the reading.
        m_Allegiance = text;
        m_AllegianceIndex = GetAllegianceIndexByName(text);
    } else if (std::strcmp(name, "MovementType") == 0) {
        // The stored number is the position in the list, in any letter case: "Water" gives 1 and
        // "chasm" gives 3. An unknown name gives -1 and leaves the earlier movement type in place.
        const int32_t movement = FindUnitTypeNameIndex(view, {"land", "water", "air", "chasm"});
        if (movement >= 0) {
            m_MovementType = movement;
        }
    } else if (std::strcmp(name, "BattleAnimationBehavior") == 0) {
        // Works like MovementType, with values from 0 for "Melee" to 5 for "Monster".
        const int32_t behavior =
            FindUnitTypeNameIndex(view, {"Melee", "Ranged", "Stationary", "Boat", "WideAttack", "Monster"});
        if (behavior >= 0) {
            m_BattleAnimationBehavior = behavior;
        }
    } else if (std::strcmp(name, "Gender") == 0) {
        // Only the first letter counts, and it must be a capital: "Female" gives 1, "Male" gives
        // 0, while "female" or an empty text changes nothing.
        if (text[0] == 'F') {
            m_Gender = 1;
        } else if (text[0] == 'M') {
            m_Gender = 0;
        }
    } else if (std::strcmp(name, "CreatureType") == 0) {
        m_CreatureType = ParseMonsterClass(text);
    } else if (std::strcmp(name, "StartingSpellbook") == 0) {
        AddStartingSpellbook(text);
    } else if (std::strncmp(name, "Texture_", 8) == 0) {
        // The 8 skips the prefix "Texture_", leaving the slot name. Texture_All gives slot 0, so
        // the loop sets every slot in the range; Texture_Hair sets the one slot that matches; a
        // name without a slot gives -1.
        const int32_t slot = UnitTypeMaterialSlot(name + 8);
        for (int32_t each = MATERIAL_SLOT_FIRST; each <= MATERIAL_SLOT_LAST; ++each) {
            if (slot == 0 || slot == each) {
                SetTexture(each, text);
            }
        }
    } else if (std::strncmp(name, "Color_", 6) == 0) {
        // The 6 skips "Color_"; spreading Color_All over the slots is left to SetColorText.
        SetColorText(UnitTypeMaterialSlot(name + 6), text);
    } else if (std::strcmp(name, "NPCRecruitmentText_WhenFree") == 0) {
        // Listed in the tag table, so it draws no warning, but its text is not stored and the
        // answer is 0.
        return 0;
    } else if (std::strcmp(name, "AnimationParticleEffect") == 0) {
        ReadUnitTypeAnimationParticleEffect(*this, text);
    } else {
        // A tag that the table knows but no rule or branch above takes is kept as its raw name and
        // text.
        m_KeptFields.emplace_back(name, text);
    }
    // Says that the tag was handled, not that its value was usable: an unknown movement type or
    // gender also ends here with nothing changed.
    return 1;
}
