/*
 * Holds the fixed table of definition tags and answers look-ups in it by tag and by type id. The
 * rows are constant data; two index tables, one hashed by tag and one indexed by id, hold only
 * pointers into them, so a row found either way is the same object and its address stays valid for
 * the whole run. Each index is built inside the first call that needs it and is only read
 * afterwards. Neither index depends on the order of the rows, so the sorting matters only to
 * callers that walk the table from GetDataDefTypeRows. A last function sorts the kinds into those
 * whose definitions a type's list keeps and the others.
 */
#include "game/Defs/DataDefTypeTable.h"

#include <cstdint>
#include <string_view>

namespace
{
// A type with a block in the stream, a clear pass and a destroy pass.
constexpr uint32_t FULL_TYPE = DATADEF_TYPE_BLOCK | DATADEF_CLEAR_PASS | DATADEF_DESTROY_PASS;
// Leaves out the clear pass only: a row with this value still writes its block into the stream.
// Rows combine it or FULL_TYPE with further flags by OR, as FlavorText does with DATADEF_MANAGED.
constexpr uint32_t DESTROY_ONLY = DATADEF_TYPE_BLOCK | DATADEF_DESTROY_PASS;

// Sorted by the tag's bytes: the order in which the all-definitions stream
// lists the tags.
const SDataDefTypeRow g_Rows[DATADEF_TAG_COUNT] = {
    {"AICondition", 158, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIConstructionPriority", 153, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIData", 160, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIDifficultyLevel", 161, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"AIDomesticPolicy", 157, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIGamePhase", 151, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIMilitaryPolicy", 156, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIMilitaryStrategyType", 177, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"AIOrderOfBattle", 159, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIPersonality", 150, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"AIPlayer", 109, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"AIPlayerSettings", 75, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIPriority", 152, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIRelationsWeight", 162, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AITraitType", 176, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"AIUnitBehavior_WaveTowardsTarget", 163, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIUnitDesignRule", 154, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AIUnitResourceLimit", 155, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AbilityBonus", 16, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"AbilityBonusOption", 17, DATADEF_KIND_PARENT_CHILD, 0},
    {"Animation", 62, DATADEF_KIND_ALWAYS_NEW_NAMED, DESTROY_ONLY},
    {"AnimationInSubPack", 172, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"AnimationPack", 60, DATADEF_KIND_ALWAYS_NEW_NAMED, DESTROY_ONLY},
    {"AnimationSubPack", 61, DATADEF_KIND_ALWAYS_NEW_NAMED, DESTROY_ONLY},
    {"BeamBlueprint", 49, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Calculate", 108, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Campaign", 112, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"CampaignChapter", 73, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"CityCitizenType", 173, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"CityResourceEffectDef", 180, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"CityWallSet", 103, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"CutScene", 98, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"CutSceneCamera", 100, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"CutSceneDataPack", 101, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"CutSceneDataSubPack", 102, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"CutSceneObject", 99, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"DungeonType", 7, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"EffectAttachment", 165, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"EffectSequencer", 50, DATADEF_KIND_EMPTY_LISTS_FOUND, DESTROY_ONLY},
    {"EffectTrigger", 51, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"EmitterBlueprint", 48, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Encounter", 69, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"EncumbranceEffect", 179, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"EnvironmentCloud", 30, DATADEF_KIND_PARENT_NAMED_PART, 0},
    {"EnvironmentDecal", 29, DATADEF_KIND_PARENT_NAMED_PART, 0},
    {"EnvironmentProp", 31, DATADEF_KIND_IGNORED, 0},
    {"EnvironmentType", 28, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"EquipmentUpgradeDef", 169, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"FlavorText", 106, DATADEF_KIND_ALWAYS_NEW_NAMED, DESTROY_ONLY | DATADEF_MANAGED},
    {"ForestType", 25, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"GameItemType", 1, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"GameItemTypeArtDef", 166, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"GameItemTypeModel", 2, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameItemTypeModelPack", 80, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameModifier", 3, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameObjectCreationParams", 12, DATADEF_KIND_PARENT_CHILD_OR_NEW, 0},
    {"GameRestriction", 146, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameRestrictionBlockTiles", 149, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameRestrictionDisableMovement", 147, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameRestrictionDisableUIElement", 148, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerAdjacentToUnit", 114, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerBattleFinished", 122, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerBelowResourceLevel", 124, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerFactionDestroyed", 119, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerNewCity", 118, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerRecruitNPC", 117, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerResourceLevel", 123, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerSpellCast", 125, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerStartOfGame", 120, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerStartTurn", 115, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerTurnCountdown", 116, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerUnitKilled", 121, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GameTriggerWorldTile", 113, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GfxAttachment", 79, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"GoodieHutType", 6, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"HistoricalFigure", 178, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"ImprovementType", 9, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"ImprovementTypeArtDef", 167, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"ImprovementTypeArtSubPack", 168, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"InfoCardBackground", 104, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
    {"ItemModEntry", 92, DATADEF_KIND_NAMED_PARENT_CREATES, DATADEF_NEEDS_NAMED_PARENT},
    {"ItemModifierType", 91, DATADEF_KIND_NAME_MAP, FULL_TYPE},
    {"LayeredMusicGroup", 81, DATADEF_KIND_NAME_MAP, FULL_TYPE | DATADEF_MANAGED},
    {"LevelMilestone", 72, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Link", 67, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"LogoType", 32, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"MapRiverData", 40, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"MapStyle", 97, DATADEF_KIND_NAMED_PARENT_CREATES, 0},
    {"MapTile", 38, DATADEF_KIND_PARENT_CHILD_OR_NEW, DATADEF_NEEDS_PARENT},
    {"MapType", 96, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"Medallions", 65, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"MiniCutSceneData", 171, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"MountainRangeType", 27, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"MountainType", 26, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"MultiplayerMap", 110, DATADEF_KIND_REUSE_FOUND, FULL_TYPE | DATADEF_MANAGED},
    {"MusicIntroLayer", 82, DATADEF_KIND_NAMED_PARENT_CREATES, DATADEF_NEEDS_NAMED_PARENT},
    {"MusicLayer", 83, DATADEF_KIND_NAMED_PARENT_CREATES, DATADEF_NEEDS_NAMED_PARENT},
    {"NameGeneratorRuleset", 46, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE | DATADEF_MANAGED},
    {"Objective", 181, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"OrvaneDefs", 13, DATADEF_KIND_ALWAYS_NEW, DATADEF_TYPE_BLOCK},
    {"OrvaneMap", 94, DATADEF_KIND_UNLISTED_NEW, 0},
    {"PlayerAbilityType", 36, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"Prereq", 63, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"ProductionRequirement", 64, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"ProductionRule", 47, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"PropModelType", 37, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"PropTileDesign", 95, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"QuestChoiceDef", 78, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"QuestConditionDef", 77, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"QuestDef", 59, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
    {"QuestLocationType", 8, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"QuestObjectiveDef", 76, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"RaceConfig", 34, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"RaceType", 35, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"RandomPlacementRequirementDef", 170, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"RarityRule", 23, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"RarityStoreAvab", 22, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"RarityType", 21, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"ResourceShardType", 5, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"ResourceType", 4, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"RiverData", 39, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
    {"RoadLevelDef", 90, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"Room", 66, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"SoundPack", 111, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"SpellDef", 55, DATADEF_KIND_EMPTY_LISTS_FOUND, FULL_TYPE},
    {"SpellDefEffect", 56, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"SpellResourceCost", 164, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Spellbook", 57, DATADEF_KIND_EMPTY_LISTS_FOUND, FULL_TYPE},
    {"SpellbookNode", 58, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"SpinnerEntry", 93, DATADEF_KIND_NAMED_PARENT_CREATES, 0},
    {"StampType", 41, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"StoryBookPage", 145, DATADEF_KIND_UNLISTED_NEW, 0},
    {"StoryEntry", 74, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TaxRateDef", 174, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"TechBonus", 71, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TechCategory", 52, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
    {"TechDef", 53, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
    {"TechTree", 54, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"TerrainSubTypeData", 20, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TerrainType", 18, DATADEF_KIND_EMPTY_LISTS_FOUND, FULL_TYPE},
    {"TerrainTypeEnvData", 19, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TileDesign", 42, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"TileDesignObject", 43, DATADEF_KIND_PARENT_CHILD_LISTED, FULL_TYPE},
    {"TileDesignPath", 44, DATADEF_KIND_PARENT_CHILD_LISTED, FULL_TYPE},
    {"TileDesignPathWaypoint", 45, DATADEF_KIND_PARENT_CHILD_LISTED, FULL_TYPE},
    {"Treasure", 68, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Treaty", 107, DATADEF_KIND_REUSE_FOUND, FULL_TYPE},
    {"TreeType", 24, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"TriggerResult", 126, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultAIOverrideAllUnitBehavior", 136, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultApplyGameModifierToPlayer", 139, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultApplyGameModifierToTile", 141, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultApplyGameModifierToUnit", 140, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultBeginQuest", 129, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultCampaignLoss", 143, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultCampaignVictory", 142, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultChangeResourceAmount", 131, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultEndCampaignChapter", 134, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultIncrementTriggerCounter", 183, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultKillChampion", 137, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultLiftFOW", 127, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultOpenCampaignBook", 132, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultPlayCutscene", 133, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultPlaySound", 144, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultPopupDialog", 128, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultSaveGame", 184, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultSimpleConversation", 138, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultSpawnUnit", 135, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"TriggerResultUnlockTech", 130, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"Tutorial", 175, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
    {"UnitEyeTextureDef", 89, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"UnitFormation", 86, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"UnitFormationPosition", 87, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"UnitGroupingType", 84, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"UnitInstance", 70, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"UnitQualityType", 85, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"UnitSkinTextureDef", 88, DATADEF_KIND_ALWAYS_NEW, FULL_TYPE},
    {"UnitStatType", 33, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"UnitType", 10, DATADEF_KIND_CLEAR_FOUND, FULL_TYPE},
    {"ValueCalcWrapper", 182, DATADEF_KIND_CHILD_OF_PARENT, 0},
    {"WildlandsType", 11, DATADEF_KIND_REUSE_FOUND, DATADEF_TYPE_BLOCK},
    {"WorldZarididorurBackground", 105, DATADEF_KIND_ALWAYS_NEW_NAMED, FULL_TYPE},
};

// Filled on first use; the tags compare as written, letter case counting.
// Rows by tag, open-addressed: asked for every element of every definition
// file, it costs a short hash and mostly one comparison, where a general
// hash table spent four times as much on hashing and dividing.
struct SRowsByTag
{
    // The power of two lets a mask with SLOTS - 1 stand in for a division, both in Hash and when a
    // probe wraps round. Another size would leave some slots out of reach.
    static constexpr size_t SLOTS = 1024;   // a power of two, over five times the tags
    // A null slot means free, and it is also what ends a search, so the initializer must null
    // every slot before the constructor places the first row.
    const SDataDefTypeRow* slots[SLOTS] = {};

    // Gives the slot where probing for a tag starts, from 0 to 1023. The constructor and Find must
    // both use it: a row placed by one hash and sought by another would not be found.
    static size_t Hash(std::string_view tag)
    {
        // FNV-1a in 32 bits: XOR a byte in, then multiply. Unsigned arithmetic wraps by
        // definition, so a long tag overflows harmlessly.
        uint32_t hash = 2166136261u;
        for (const char c : tag) {
            // The cast keeps a byte above 127 from being sign-extended where char is signed, so
            // the hash is the same on every platform.
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        // Keeps the low ten bits. For example "Link" starts from 453 in those bits, goes through
        // 683, 870 and 408 after its first three letters, and ends at slot 393.
        return hash & (SLOTS - 1);
    }

    // Places every row by linear probing. Nothing is removed later, so the run of filled slots
    // from a tag's start slot to its row never gets a gap, which is what lets Find stop at the
    // first free slot.
    SRowsByTag()
    {
        // With 182 tags this checks 728 < 1024, so more than three quarters of the slots stay
        // free. Free slots end both the probe below and a failed search; in a full table neither
        // would stop. When tags are added past this bound, SLOTS has to grow to the next power of
        // two.
        static_assert(DATADEF_TAG_COUNT * 4 < SLOTS);
        // This visits DATADEF_TAG_COUNT rows, so the constant has to change together with the
        // table: too many rows do not compile, while too few leave trailing rows with a null tag,
        // which Hash cannot take.
        for (const SDataDefTypeRow& row : g_Rows) {
            size_t at = Hash(row.tag);
            // Moves past slots taken by other tags without comparing the tags. If two rows had the
            // same tag, both would be stored, but Find would return only the one placed first, so
            // tags must be unique.
            while (slots[at] != nullptr) {
                // The mask wraps the probe: after slot 1023 comes (1023 + 1) & 1023 = 0.
                at = (at + 1) & (SLOTS - 1);
            }
            slots[at] = &row;
        }
    }

    // Returns the row whose tag equals the given one in length and bytes, or null. It changes
    // nothing, so several threads may search at once.
    const SDataDefTypeRow* Find(std::string_view tag) const
    {
        // Has no end condition of its own: it follows the same path as the constructor and relies
        // on meeting the row or a free slot.
        for (size_t at = Hash(tag);; at = (at + 1) & (SLOTS - 1)) {
            const SDataDefTypeRow* row = slots[at];
            // The null test must come first, since the comparison reads row->tag. One return
            // serves both outcomes: a free slot gives null, meaning that the tag has no row. A
            // filled slot with another tag is just a collision, and the search goes on.
            if (row == nullptr || tag == row->tag) {
                return row;
            }
        }
    }
};

// Filled on first use; index 0 and the unused ids stay null.
struct SRowsByID
{
    // Indexed directly by type id, so DATADEF_TYPE_ID_LIMIT must be greater than the largest id in
    // the rows: that is 184, of TriggerResultSaveGame, which makes 185 entries.
    const SDataDefTypeRow* rows[DATADEF_TYPE_ID_LIMIT] = {};

    SRowsByID()
    {
        for (const SDataDefTypeRow& row : g_Rows) {
            // The id is used unchecked, so a row with a new largest id needs the limit raised
            // first. Ids must also be unique: of two rows sharing one, the later would replace the
            // earlier here, while both could still be found by tag.
            rows[row.typeID] = &row;
        }
    }
};
} // namespace

// Gives the first of DATADEF_TAG_COUNT consecutive rows. There is no end marker, so a caller has
// to count. The array is static and stays owned by this table.
const SDataDefTypeRow* GetDataDefTypeRows()
{
    return g_Rows;
}

const SDataDefTypeRow* FindDataDefTypeRow(const char* tag)
{
    // Must come before the search, because a string_view cannot be made from a null pointer. An
    // empty tag has no row either, so it is answered without hashing.
    if (tag == nullptr || tag[0] == '\0') {
        return nullptr;
    }
    // Asked for every element of every definition file: a table hashed once
    // spares the eight string comparisons of a search of the sorted table.
    static const SRowsByTag byTag;
    // The local static above is initialized once even when several threads make the first call
    // together, and it is not written afterwards, so look-ups need no lock.
    return byTag.Find(tag);
}

// Reverse of the look-up by tag: for 67 it gives the row of "Link". Any id may be passed,
// including negative ones.
const SDataDefTypeRow* FindDataDefTypeRowByID(int32_t typeID)
{
    static const SRowsByID byID;
    // Guards the array access below: 184 is the last id let through, and 185 and above give null,
    // as do 0 and negative numbers.
    if (typeID <= 0 || typeID >= DATADEF_TYPE_ID_LIMIT) {
        return nullptr;
    }
    // Is null for 14 and 15, which lie within the range but have no row, so a caller must test the
    // result even for an id that passed the check.
    return byID.rows[typeID];
}

// In the table, the rows of the kinds accepted here are exactly those that carry
// DATADEF_TYPE_BLOCK. A changed or added row should keep the two in step.
bool IsListedDataDefKind(EDataDefKind kind)
{
    switch (kind) {
    case DATADEF_KIND_CLEAR_FOUND:
    case DATADEF_KIND_EMPTY_LISTS_FOUND:
    case DATADEF_KIND_REUSE_FOUND:
    case DATADEF_KIND_ALWAYS_NEW_NAMED:
    case DATADEF_KIND_NAME_MAP:
    case DATADEF_KIND_ALWAYS_NEW:
    // Counts as listed although it needs a parent: when the parent has no child of that name, the
    // definition is found or created in the type's own list.
    case DATADEF_KIND_PARENT_CHILD_LISTED:
        return true;
    // Takes in the kinds that a parent supplies, those made new outside any list and the ignored
    // one. A kind added to the enum also lands here without a compile error, so one that keeps a
    // list needs a case above.
    default:
        return false;
    }
}
