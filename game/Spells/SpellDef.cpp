/*
 * Fills, stores and answers questions about one spell definition. Text data arrives tag by tag
 * through SetField, with nested definitions made by CreateChild and handed over by AddChild;
 * OnEndLoadData then derives the lasting flag and the mana cost and deals the modifiers out to
 * three lists. Load and Save move the same state through a versioned binary record in which the
 * three lists are already apart. The definition holds references on its children until Reset or
 * ClearChildLists releases them, while the look-ups that return a child add a reference for the
 * caller.
 */
#include "game/Spells/SpellDef.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/FieldTagHash.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/MonsterClass.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Spells/SpellDefEffect.h"
#include "game/Spells/SpellModifierFacts.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/SpellTextParsing.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

namespace
{
// The spell's tag numbers; the effect's tags (64-69) and "ManaCost" are
// known to the table but set nothing on a spell.
constexpr const char* SPELL_TAGS[] = {
    "InternalName", "DisplayName", "Description", "IconFG", "IconBG", "Image", "HitSoundFX", "MissSoundFX",
    "SoundMinDist", "SoundMaxDist", "TerrainStamp", "AllowStampRotation", "StampMorphTime",
    "CameraShakeDuration", "CameraShakeStrength", "IconColor", "SpellCastEffectName",
    "SpellCastBeamEffectName", "SpellCastEffectScale", "SpellCastProjectile", "SpellCastProjectileSpeed",
    "SpellCastSoundFX", "SpellTypeDrain", "ShakeCamOnModifier", "ShakeCamDelay", "SecondCamShakeStrength",
    "SecondCamShakeDuration", "SpellBookSortCategory", "SpellBookSortSubCategory", "ManaCost", "AirShards",
    "EarthShards", "FireShards", "WaterShards", "LifeShards", "DeathShards", "Range", "Radius",
    "SpellPreRequisite", "CastTime", "IsChanneled", "Cooldown", "SpellType", "SpellClass", "SpellSubClass",
    "SpellTargetCreatureType", "SpellTargetZOCType", "SpellTargetType", "SpellTargetTileOccupied",
    "CityTargetResourcePrereq", "RequiresNegativeEnchantmentOnTarget", "UnitAppSpecifier",
    "ValidTerrainCategory", "ValidTerrainType", "Accuracy", "IsResistable", "WorldLightOverrideTime",
    "WorldLightOverrideAmbient", "WorldLightOverrideDiffuse", "WorldLightOverrideRim0",
    "WorldLightOverrideRim1", "RequiredTerrainType", "RequiredTerrainTypeMaxDist", "ModifierDelay",
    "EffectName", "LocalPosition", "EffectScale", "EffectDelay", "SnapToTerrain", "PlayOnAllTargets",
    "IsRangedAttack", "IsSpecialAbility", "MoveCost", "CanStack", "AutoUnlock", "IsCastable",
    "CasterMustBeSov", "CasterCanBeArmy", "OneCastPerBattle", "UsefulInMP", "RequiredStat",
    "AlwaysPromptForCaster", "HideInZarididorur", "CasterAnimationType", "ApproachTargetTile",
    "AppliesRandomModifier", "UseWeaponRange", "UniqueSpellUnlock", "ChannelingEffect",
    "TargetUnitsCanBeStationed", "PreventStackingWith", "AllowFriendlyFireInRadius", "FormattedDescription",
};

// The numbers are positions in SPELL_TAGS, so both lists must keep the same order. SetField also
// subtracts one number from another inside three runs that must stay unbroken: stamp morph time to
// camera shake strength, the six shards, and the four world-light colours.
enum ESpellTag
{
    ST_INTERNAL_NAME, ST_DISPLAY_NAME, ST_DESCRIPTION, ST_ICON_FG, ST_ICON_BG, ST_IMAGE, ST_HIT_SOUND,
    ST_MISS_SOUND, ST_SOUND_MIN_DIST, ST_SOUND_MAX_DIST, ST_TERRAIN_STAMP, ST_ALLOW_STAMP_ROTATION,
    ST_STAMP_MORPH_TIME, ST_CAMERA_SHAKE_DURATION, ST_CAMERA_SHAKE_STRENGTH, ST_ICON_COLOR,
    ST_CAST_EFFECT_NAME, ST_CAST_BEAM_EFFECT_NAME, ST_CAST_EFFECT_SCALE, ST_CAST_PROJECTILE,
    ST_CAST_PROJECTILE_SPEED, ST_CAST_SOUND, ST_SPELL_TYPE_DRAIN, ST_SHAKE_CAM_ON_MODIFIER, ST_SHAKE_CAM_DELAY,
    ST_SECOND_SHAKE_STRENGTH, ST_SECOND_SHAKE_DURATION, ST_SORT_CATEGORY, ST_SORT_SUB_CATEGORY, ST_MANA_COST,
    ST_AIR_SHARDS, ST_EARTH_SHARDS, ST_FIRE_SHARDS, ST_WATER_SHARDS, ST_LIFE_SHARDS, ST_DEATH_SHARDS, ST_RANGE,
    ST_RADIUS, ST_SPELL_PREREQUISITE, ST_CAST_TIME, ST_IS_CHANNELED, ST_COOLDOWN, ST_SPELL_TYPE,
    ST_SPELL_CLASS, ST_SPELL_SUB_CLASS, ST_TARGET_CREATURE_TYPE, ST_TARGET_ZOC_TYPE, ST_TARGET_TYPE,
    ST_TARGET_TILE_OCCUPIED, ST_CITY_TARGET_RESOURCE_PREREQ, ST_REQUIRES_NEGATIVE_ENCHANTMENT,
    ST_UNIT_APP_SPECIFIER, ST_VALID_TERRAIN_CATEGORY, ST_VALID_TERRAIN_TYPE, ST_ACCURACY, ST_IS_RESISTABLE,
    ST_WORLD_LIGHT_TIME, ST_WORLD_LIGHT_AMBIENT, ST_WORLD_LIGHT_DIFFUSE, ST_WORLD_LIGHT_RIM0,
    ST_WORLD_LIGHT_RIM1, ST_REQUIRED_TERRAIN_TYPE, ST_REQUIRED_TERRAIN_MAX_DIST, ST_MODIFIER_DELAY,
    ST_EFFECT_NAME, ST_LOCAL_POSITION, ST_EFFECT_SCALE, ST_EFFECT_DELAY, ST_SNAP_TO_TERRAIN,
    ST_PLAY_ON_ALL_TARGETS, ST_IS_RANGED_ATTACK, ST_IS_SPECIAL_ABILITY, ST_MOVE_COST, ST_CAN_STACK,
    ST_AUTO_UNLOCK, ST_IS_CASTABLE, ST_CASTER_MUST_BE_SOV, ST_CASTER_CAN_BE_ARMY, ST_ONE_CAST_PER_BATTLE,
    ST_USEFUL_IN_MP, ST_REQUIRED_STAT, ST_ALWAYS_PROMPT_FOR_CASTER, ST_HIDE_IN_ZARIDIDORUR,
    ST_CASTER_ANIMATION_TYPE, ST_APPROACH_TARGET_TILE, ST_APPLIES_RANDOM_MODIFIER, ST_USE_WEAPON_RANGE,
    ST_UNIQUE_SPELL_UNLOCK, ST_CHANNELING_EFFECT, ST_TARGET_UNITS_CAN_BE_STATIONED, ST_PREVENT_STACKING_WITH,
    ST_ALLOW_FRIENDLY_FIRE_IN_RADIUS, ST_FORMATTED_DESCRIPTION, ST_COUNT
};
// Compares the two lengths and nothing more: two names swapped in one list still compile, and
// SetField would then write the value of one tag into the field of another.
static_assert(std::size(SPELL_TAGS) == ST_COUNT, "one number per spell tag");

// In this table and those below, the position of a text is the number kept in the field and
// written to the archive: "Tactical" is 1. New texts belong at the end, since inserting one would
// change the meaning of numbers in existing records.
constexpr std::string_view SPELL_TYPE_VALUES[] = {"Strategic", "Tactical", "Universal"};
constexpr std::string_view SPELL_CLASS_VALUES[] = {"Offensive", "Defensive", "Terraform", "Movement",
                                                   "ImpResourceBooster", "Other"};
// Serves SetField and ParseSpellSubClass alike, so both give "Heal" the number 3.
constexpr std::string_view SPELL_SUB_CLASS_VALUES[] = {"Buff",   "Damage",  "Debuff",       "Heal",
                                                       "Summon", "Protect", "BuildOutpost", "Other"};
// "Any" stands first, so the 0 that Reset puts into the field means no restriction on the zone.
constexpr std::string_view SPELL_ZOC_VALUES[] = {"Any", "Neutral", "Friendly", "Enemy"};
constexpr std::string_view SPELL_TARGET_VALUES[] = {
    "Any", "FriendlyUnit", "AllFriendlyUnits", "AllFriendlySummonedUnits", "FriendlyChampion", "EnemyUnit",
    "AllEnemyUnits", "RandomEnemyUnit", "EnemyUnitIgnoreFriendly", "Monster", "Self", "EmptyTile",
    "FriendlyTerritory", "NeutralGround", "FriendlyCity", "EnemyCity", "RegularShard", "EnemyTerritory",
    "FOWTerritory", "AnyKnownTerritory", "FriendlyChampionOrSov", "EnemyCaster", "EnemyTrainedUnit",
    "FriendlyTrainedUnit",
};
constexpr std::string_view SPELL_TILE_OCCUPIED_VALUES[] = {"Any",          "Empty",    "FriendlyOrEmpty",
                                                           "EnemyOrEmpty", "Friendly", "Enemy"};
constexpr std::string_view SPELL_UNIT_APP_VALUES[] = {"ApplyToAll", "ApplyToFirst"};
// Unlike the other value tables, this one feeds a list: a spell may name several categories, and
// each recognised one is appended.
constexpr std::string_view SPELL_TERRAIN_CATEGORY_VALUES[] = {"Land", "Water", "Mountain", "Forest",
                                                              "Beach", "Cliff", "City"};

// The texts the record once carried and no longer keeps.
constexpr int32_t SPELL_FIRST_SOUND_LISTS_VERSION = 200;

using SpellTagMap = std::unordered_map<std::string_view, int32_t, SFieldTagHash>;

// Keyed by views of SPELL_TAGS: a look-up builds no text.
const SpellTagMap& GetSpellTagMap()
{
    // A function-local static: the language runs the lambda once, on the first call, even if
    // several threads arrive together. Later calls just return the finished map.
    static const SpellTagMap map = [] {
        SpellTagMap built;
        for (int32_t i = 0; i < ST_COUNT; ++i) {
            // The keys point at string literals, which live as long as the program, so the views
            // stay valid. Were a tag listed twice, emplace would keep the first number.
            built.emplace(SPELL_TAGS[i], i);
        }
        return built;
    }();
    return map;
}

// The number of the text in the table (exact compare), or -1. The text is
// measured once; a row of another length is passed over on its length.
template <size_t N>
int32_t FindSpellValue(const std::string_view (&table)[N], const char* text)
{
    // Building a view from a null pointer is undefined, so callers must rule null out first:
    // SetField turns it into an empty text and ParseSpellSubClass tests for it. The compare
    // respects case, so "heal" is not "Heal".
    const std::string_view wanted(text);
    for (size_t i = 0; i < N; ++i) {
        if (table[i] == wanted) {
            return int32_t(i);
        }
    }
    return -1;
}

// Sets the field to the text's number when the table holds the text.
template <size_t N>
void SetSpellValueField(const std::string_view (&table)[N], const char* text, int32_t& field)
{
    // A text the table lacks leaves the field at its previous value. SetField still answers 1 in
    // that case, because the tag itself was known.
    const int32_t value = FindSpellValue(table, text);
    if (value >= 0) {
        field = value;
    }
}

// Three integers 0..255 separated by commas or blanks, as an opaque colour.
void ParseSpellLightColor(const char* text, float rgba[4])
{
    // Start at 0 so that a component the parser does not fill counts as black. "255, 128, 0"
    // becomes 1.0, about 0.502 and 0.0, with alpha 1.0. No clamping happens here, so 510 would
    // become 2.0.
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    ParseIntTriple(text, red, green, blue);
    rgba[0] = float(red) / 255.0f;
    rgba[1] = float(green) / 255.0f;
    rgba[2] = float(blue) / 255.0f;
    rgba[3] = 1.0f;
}

// The main list's modifier of that attribute.
bool HasSpellModifierAttribute(const std::vector<CDataDefObject*>& modifiers, const char* attribute)
{
    // A null attribute matches nothing and is answered before any modifier's facts are read.
    if (attribute == nullptr) {
        return false;
    }
    for (const CDataDefObject* modifier : modifiers) {
        if (platform::EqualsNoCase(ReadSpellModifierFacts(modifier).attribute, attribute)) {
            return true;
        }
    }
    return false;
}

// The first child whose name hash equals that of the name, with a reference for the caller, or
// null. Just the hashes are compared, so names with equal hashes count as the same and the earlier
// child in the list wins.
template <class T>
T* FindSpellChildByHash(const std::vector<T*>& children, const char* name)
{
    const int32_t key = HashDefName(name);
    for (T* child : children) {
        if (child->GetNameHash() == key) {
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

// The child at the index with a reference for the caller, who must release it. A negative index or
// one past the end gives null, so callers can count upwards until null.
template <class T>
T* GetSpellChildAt(const std::vector<T*>& children, int32_t index)
{
    if (index < 0 || size_t(index) >= children.size()) {
        return nullptr;
    }
    children[size_t(index)]->AddRef();
    return children[size_t(index)];
}

// One of the sounds, drawn at random, or null for an empty list; the test also keeps the remainder
// below from dividing by zero. A draw of 7 from three sounds picks index 1. The pointer belongs to
// the string in the list and dies when that list is cleared or grows.
const char* PickSpellSound(const std::vector<std::string>& sounds)
{
    if (sounds.empty()) {
        return nullptr;
    }
    return sounds[size_t(platform::CrtRand()) % sounds.size()].c_str();
}

// A child of a typed class, freed at its last release like the tagged ones.
template <class T>
T* MakeSpellChild()
{
    T* child = new T();
    child->SetKeepAlive(0);
    child->SetTagName(T::TAG);
    // AddChild chooses the list by this type id, so it must be set before the child is handed
    // over.
    child->SetTypeID(T::TYPE_ID);
    child->AddRef();
    return child;
}

// The type id the registry table holds for the tag, or 0 when it has no row for it. Used for child
// kinds that have no class constant in this code, such as "Prereq" and "AIData".
int32_t GetSpellChildTypeID(const char* tag)
{
    const SDataDefTypeRow* row = FindDataDefTypeRow(tag);
    return row != nullptr ? row->typeID : 0;
}
} // namespace

CSpellDef::CSpellDef() = default;

// Reset gives back the references on all children; the strings and containers free themselves
// afterwards.
CSpellDef::~CSpellDef()
{
    Reset();
}

// The record after the base; "above N" items are read only from archives of
// a version greater than N, "below N" ones only from older ones:
//  1. texts: spare, DisplayName, Description, IconFG, IconBG, Image; below
//     200 a retired text, from 39 to 199 another; TerrainStamp,
//     SpellCastEffectName; above 165 SpellCastBeamEffectName;
//     SpellCastSoundFX, CityTargetResourcePrereq; above 134
//     ChannelingEffect; above 148 RequiredTerrainType; above 202 the two
//     sort categories; above 211 FormattedDescription.
//  2. 12 floats; 3. above 145 the world-light time and four colours;
//  4. above 151 ModifierDelay; 5. IconColor.
//  6. 16 int32 flags; above 22, 32, 41 one more each.
//  7. above 150 SpellTypeDrain, ShakeCamOnModifier, ShakeCamDelay; above
//     152 the second shake. 8. above 156 the four override flags.
//  9. above 163, 173, 181 one int32 each. 10. the six shard costs.
// 11. the enumerations, CastTime, the caster animation (dropped below 11);
//     above 89, 148, 178 one int32 each.
// 12. the lists and the children. 13. below 119 a retired int32.
// 14. the required stats. 15. the AI hints (count and "AIData" children).
// 16. the mini cut-scene (int32 present, then its form). 17. above 199 the
//     hit and miss sounds.
int CSpellDef::Load(CSaveArchive* archive)
{
    // The base part comes first in the record. If it fails, the spell's own fields and lists have
    // not been touched yet.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // A definition read from the image holds only what its record holds.
    ClearChildLists();
    const int32_t version = archive->GetVersion();
    // Takes texts that are read just to move the archive past them; what lands here is dropped.
    std::string retired;
    // The reads carry no names, so the order alone ties a value to its field. Any change here
    // needs the same change in Save, or all later fields shift.
    for (std::string* text : {&m_SpareText, &m_DisplayName, &m_Description, &m_IconFG, &m_IconBG, &m_Image}) {
        archive->ReadString(*text);
    }
    // Together with the next test this skips two texts for versions 39 to 199, one below 39 and
    // none from 200 on. A record of version 150 thus holds two retired texts before the terrain
    // stamp.
    if (version < SPELL_FIRST_SOUND_LISTS_VERSION) {
        archive->ReadString(retired);
    }
    if (version >= 39 && version <= 199) {
        archive->ReadString(retired);
    }
    archive->ReadString(m_TerrainStamp);
    archive->ReadString(m_SpellCastEffectName);
    // Where a version test like this one fails, nothing is read and the field keeps the value it
    // had before Load.
    if (version > 165) {
        archive->ReadString(m_SpellCastBeamEffectName);
    }
    archive->ReadString(m_SpellCastSoundFX);
    archive->ReadString(m_CityTargetResourcePrereq);
    if (version > 134) {
        archive->ReadString(m_ChannelingEffect);
    }
    if (version > 148) {
        archive->ReadString(m_RequiredTerrainType);
    }
    if (version > 202) {
        archive->ReadString(m_SpellBookSortCategory);
        archive->ReadString(m_SpellBookSortSubCategory);
    }
    if (version > 211) {
        archive->ReadString(m_FormattedDescription);
    }

    // Same order as the first twelve numbers in Save. The mana cost is taken from the record as it
    // stands; Load does not work it out from the resource costs.
    for (float* number : {&m_SoundMinDist, &m_SoundMaxDist, &m_StampMorphTime, &m_CameraShakeDuration,
                          &m_CameraShakeStrength, &m_ManaCost, &m_Range, &m_Radius, &m_SpellCastEffectScale,
                          &m_SpellCastProjectileSpeed, &m_MoveCost, &m_Accuracy}) {
        *number = archive->ReadFloat();
    }
    if (version > 145) {
        m_WorldLightOverrideTime = archive->ReadFloat();
        for (float(&colour)[4] : m_WorldLight) {
            for (float& component : colour) {
                component = archive->ReadFloat();
            }
        }
    }
    if (version > 151) {
        m_ModifierDelay = archive->ReadFloat();
    }
    for (float& component : m_IconColor) {
        component = archive->ReadFloat();
    }

    // Sixteen flags that are read for any version. The flags below came later and each group has
    // its own version test, although Save writes them in one run with these.
    for (int32_t* flag : {&m_AllowStampRotation, &m_SpellCastProjectile, &m_IsRangedAttack, &m_CanStack,
                          &m_AutoUnlock, &m_OneCastPerBattle, &m_UsefulInMP, &m_IsChanneled, &m_IsResistable,
                          &m_IsSpecialAbility, &m_LastingEffect, &m_IsCastable, &m_CasterMustBeSov,
                          &m_CasterCanBeArmy, &m_AlwaysPromptForCaster, &m_HideInZarididorur}) {
        *flag = archive->ReadInt32();
    }
    if (version > 22) {
        m_ApproachTargetTile = archive->ReadInt32();
    }
    if (version > 32) {
        m_AppliesRandomModifier = archive->ReadInt32();
    }
    if (version > 41) {
        m_UseWeaponRange = archive->ReadInt32();
    }
    // The delay is a float between integers, so it cannot join the flag loop above and is read by
    // its own call.
    if (version > 150) {
        m_SpellTypeDrain = archive->ReadInt32();
        m_ShakeCamOnModifier = archive->ReadInt32();
        m_ShakeCamDelay = archive->ReadFloat();
    }
    if (version > 152) {
        m_SecondCamShakeStrength = archive->ReadFloat();
        m_SecondCamShakeDuration = archive->ReadFloat();
    }
    if (version > 156) {
        for (int32_t& flag : m_WorldLightOverride) {
            flag = archive->ReadInt32();
        }
    }
    if (version > 163) {
        m_RequiresNegativeEnchantmentOnTarget = archive->ReadInt32();
    }
    if (version > 173) {
        m_TargetUnitsCanBeStationed = archive->ReadInt32();
    }
    if (version > 181) {
        m_AllowFriendlyFireInRadius = archive->ReadInt32();
    }
    for (int32_t& shard : m_Shards) {
        shard = archive->ReadInt32();
    }

    for (int32_t* value : {&m_Cooldown, &m_SpellType, &m_SpellClass, &m_SpellSubClass, &m_SpellTargetCreatureType,
                           &m_SpellTargetType, &m_SpellTargetZOCType, &m_UnitAppSpecifier}) {
        *value = archive->ReadInt32();
    }
    m_CastTime = archive->ReadFloat();
    m_SpellTargetTileOccupied = archive->ReadInt32();
    // Read for every version so that the fields behind it stay in step, but kept from version 11
    // on.
    const int32_t animation = archive->ReadInt32();
    if (version >= 11) {
        m_CasterAnimationType = animation;
    }
    if (version > 89) {
        m_UniqueSpellUnlock = archive->ReadInt32();
    }
    if (version > 148) {
        m_RequiredTerrainTypeMaxDist = archive->ReadInt32();
    }
    if (version > 178) {
        m_PreventStackingWith = archive->ReadInt32();
    }

    // The argument is the least number of bytes one entry takes. The loop also stops at the first
    // archive error, so a damaged record does not go on filling the list with worthless entries.
    const uint32_t categoryCount = archive->ReadCount(sizeof(int32_t));
    for (uint32_t i = 0; i < categoryCount && !archive->HasError(); ++i) {
        m_ValidTerrainCategories.push_back(archive->ReadInt32());
    }
    AppendDefStrings(archive, m_ValidTerrainTypes);
    AppendDefStrings(archive, m_SpellPreRequisites);
    // The calls run in record order and the first failure ends the load. Children read until then
    // stay in their lists and are released by the next clear or by the destructor, so a caller
    // that gets 0 holds a partly filled definition.
    if (!AppendTaggedDefChildren(archive, "GameModifier", m_Modifiers) ||
        !AppendTaggedDefChildren(archive, "GameModifier", m_SpellResistModifiers) ||
        !AppendTaggedDefChildren(archive, "GameModifier", m_OnKillModifiers) ||
        !AppendDefChildren(archive, CSpellDefEffect::TYPE_ID, m_Effects, &MakeSpellChild<CSpellDefEffect>) ||
        !AppendDefChildren(archive, CSpellResourceCost::TYPE_ID, m_ResourceCosts,
                           &MakeSpellChild<CSpellResourceCost>) ||
        !AppendTaggedDefChildren(archive, "Prereq", m_Prereqs)) {
        return 0;
    }
    // One int32 that older records carry here; it is read past and dropped.
    if (version < 119) {
        archive->ReadInt32();
    }

    // A name and a float at the least.
    const uint32_t statCount = archive->ReadCount(2 * sizeof(int32_t));
    for (uint32_t i = 0; i < statCount && !archive->HasError(); ++i) {
        std::string stat;
        archive->ReadString(stat);
        // A name that appears twice in the record keeps the later value.
        m_RequiredStats[stat] = archive->ReadFloat();
    }
    if (!AppendTaggedDefChildren(archive, "AIData", m_AIData)) {
        return 0;
    }
    const int32_t hasMiniCutScene = archive->ReadInt32();
    if (hasMiniCutScene != 0) {
        // The present flag is 0 or 1; anything else is not a record of ours.
        if (hasMiniCutScene != 1) {
            archive->SetError("CSpellDef::Load: bad mini cut-scene flag");
            return 0;
        }
        // The child stays in a local variable until it has been read and accepted, so the member
        // never points at a half-read cut-scene.
        CDataDefObject* child = CreateUnlistedDataDef("MiniCutSceneData", nullptr);
        if (child == nullptr || !AcceptReadDefChild(archive, child, child->Load(archive),
                                                     GetSpellChildTypeID("MiniCutSceneData"))) {
            // Nothing else holds this child yet, so it has to be given back here or it would leak.
            ReleaseOwnedDataDef(child);
            // An error already recorded tells more about the cause, so the general message is set
            // just when there is none.
            if (!archive->HasError()) {
                archive->SetError("CSpellDef::Load: the mini cut-scene could not be made");
            }
            return 0;
        }
        // The reference passes to the member. ClearChildLists set the member to null earlier in
        // this call, so no older cut-scene is overwritten and lost.
        m_MiniCutScene = child;
    }
    // For older records both lists stay empty, as ClearChildLists left them; the retired texts are
    // not turned into sounds.
    if (version > 199) {
        AppendDefStrings(archive, m_HitSoundFX);
        AppendDefStrings(archive, m_MissSoundFX);
    }
    // The plain reads above are not tested one by one. An error that any of them left in the
    // archive is caught here.
    return archive->HasError() ? 0 : 1;
}

// Writes the newest layout without looking at a version: no retired text and no retired int32. The
// order is that of Load, which takes every field written here from an archive version above 211.
// The answer is 0 for a null archive, a failed base part, a failed child or an archive error.
int CSpellDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string* text :
         {&m_SpareText, &m_DisplayName, &m_Description, &m_IconFG, &m_IconBG, &m_Image, &m_TerrainStamp,
          &m_SpellCastEffectName, &m_SpellCastBeamEffectName, &m_SpellCastSoundFX, &m_CityTargetResourcePrereq,
          &m_ChannelingEffect, &m_RequiredTerrainType, &m_SpellBookSortCategory, &m_SpellBookSortSubCategory,
          &m_FormattedDescription}) {
        archive->WriteString(*text);
    }
    for (float number : {m_SoundMinDist, m_SoundMaxDist, m_StampMorphTime, m_CameraShakeDuration,
                         m_CameraShakeStrength, m_ManaCost, m_Range, m_Radius, m_SpellCastEffectScale,
                         m_SpellCastProjectileSpeed, m_MoveCost, m_Accuracy, m_WorldLightOverrideTime}) {
        archive->WriteFloat(number);
    }
    for (const float(&colour)[4] : m_WorldLight) {
        for (float component : colour) {
            archive->WriteFloat(component);
        }
    }
    archive->WriteFloat(m_ModifierDelay);
    for (float component : m_IconColor) {
        archive->WriteFloat(component);
    }
    // Load's sixteen flags, followed by the three with version tests of their own and the first
    // two of the camera group. The shake delay comes after them as a float, just as Load expects
    // it.
    for (int32_t flag : {m_AllowStampRotation, m_SpellCastProjectile, m_IsRangedAttack, m_CanStack, m_AutoUnlock,
                         m_OneCastPerBattle, m_UsefulInMP, m_IsChanneled, m_IsResistable, m_IsSpecialAbility,
                         m_LastingEffect, m_IsCastable, m_CasterMustBeSov, m_CasterCanBeArmy,
                         m_AlwaysPromptForCaster, m_HideInZarididorur, m_ApproachTargetTile,
                         m_AppliesRandomModifier, m_UseWeaponRange, m_SpellTypeDrain, m_ShakeCamOnModifier}) {
        archive->WriteInt32(flag);
    }
    archive->WriteFloat(m_ShakeCamDelay);
    archive->WriteFloat(m_SecondCamShakeStrength);
    archive->WriteFloat(m_SecondCamShakeDuration);
    for (int32_t flag : m_WorldLightOverride) {
        archive->WriteInt32(flag);
    }
    for (int32_t value : {m_RequiresNegativeEnchantmentOnTarget, m_TargetUnitsCanBeStationed,
                          m_AllowFriendlyFireInRadius}) {
        archive->WriteInt32(value);
    }
    for (int32_t shard : m_Shards) {
        archive->WriteInt32(shard);
    }
    for (int32_t value : {m_Cooldown, m_SpellType, m_SpellClass, m_SpellSubClass, m_SpellTargetCreatureType,
                          m_SpellTargetType, m_SpellTargetZOCType, m_UnitAppSpecifier}) {
        archive->WriteInt32(value);
    }
    // Sits between two runs of integers because it is a float; moving it would put Load out of
    // step.
    archive->WriteFloat(m_CastTime);
    for (int32_t value : {m_SpellTargetTileOccupied, m_CasterAnimationType, m_UniqueSpellUnlock,
                          m_RequiredTerrainTypeMaxDist, m_PreventStackingWith}) {
        archive->WriteInt32(value);
    }

    // The count goes first, since Load needs it to know how many integers follow.
    archive->WriteInt32(int32_t(m_ValidTerrainCategories.size()));
    for (int32_t category : m_ValidTerrainCategories) {
        archive->WriteInt32(category);
    }
    archive->WriteStringVector(m_ValidTerrainTypes);
    archive->WriteStringVector(m_SpellPreRequisites);
    // The order of the lists is part of the format. The first three hold the same kind of child,
    // so swapping them would not look damaged on loading but would turn resist modifiers into
    // ordinary ones.
    if (WriteDefChildren(archive, m_Modifiers) == 0 || WriteDefChildren(archive, m_SpellResistModifiers) == 0 ||
        WriteDefChildren(archive, m_OnKillModifiers) == 0 || WriteDefChildren(archive, m_Effects) == 0 ||
        WriteDefChildren(archive, m_ResourceCosts) == 0 || WriteDefChildren(archive, m_Prereqs) == 0) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_RequiredStats.size()));
    // The map is ordered by name, so the same stats are written in the same order whatever order
    // they were set in.
    for (const auto& stat : m_RequiredStats) {
        archive->WriteString(stat.first);
        archive->WriteFloat(stat.second);
    }
    if (WriteDefChildren(archive, m_AIData) == 0) {
        return 0;
    }
    // Must be exactly 0 or 1: Load rejects the record for any other number.
    archive->WriteInt32(m_MiniCutScene != nullptr ? 1 : 0);
    if (m_MiniCutScene != nullptr && m_MiniCutScene->Save(archive) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_HitSoundFX);
    archive->WriteStringVector(m_MissSoundFX);
    return archive->HasError() ? 0 : 1;
}

// Finds a resource cost, an effect or a modifier by name, with a reference for the caller. Other
// tags and a null name give null. For modifiers it searches the main list, so one that
// SplitModifiers has moved to the resist or on-kill list is no longer found.
CDataDefObject* CSpellDef::FindChild(const char* tag, const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    switch (GetSpellChildTypeID(tag)) {
    case CSpellResourceCost::TYPE_ID:
        return FindSpellChildByHash(m_ResourceCosts, name);
    case CSpellDefEffect::TYPE_ID:
        return FindSpellChildByHash(m_Effects, name);
    case COrvaneGameModifier::TYPE_ID:
        return FindSpellChildByHash(m_Modifiers, name);
    default:
        return nullptr;
    }
}

// Sorts the child into a list by its type id and answers 0 for null or for a type the spell does
// not take. Every modifier goes to the main list at first, whatever its flags, because its fields
// may still be unset; SplitModifiers deals them out later.
int CSpellDef::AddChild(CDataDefObject* child)
{
    if (child == nullptr) {
        return 0;
    }
    const int32_t typeID = child->GetTypeID();
    if (typeID == COrvaneGameModifier::TYPE_ID) {   // its class is the registry's
        return AdoptDefChild(child, m_Modifiers);
    }
    if (typeID == CSpellDefEffect::TYPE_ID) {
        return AdoptDefChild(child, m_Effects);
    }
    if (typeID == CSpellResourceCost::TYPE_ID) {
        return AdoptDefChild(child, m_ResourceCosts);
    }
    if (typeID == GetSpellChildTypeID("Prereq")) {
        return AdoptDefChild(child, m_Prereqs);
    }
    if (typeID == GetSpellChildTypeID("AIData")) {
        return AdoptDefChild(child, m_AIData);
    }
    if (typeID == GetSpellChildTypeID("MiniCutSceneData")) {
        // The new reference is taken before the old child is released. If the same cut-scene is
        // handed over again, releasing first could free it while it is still needed.
        child->AddRef();
        ReleaseOwnedDataDef(m_MiniCutScene);
        m_MiniCutScene = child;
        return 1;
    }
    return 0;
}

// Makes a child for the tag but does not attach it; that takes a call to AddChild. Null for a tag
// the spell has no child for.
CDataDefObject* CSpellDef::CreateChild(const char* tag, const char* name)
{
    const int32_t typeID = GetSpellChildTypeID(tag);
    if (typeID == CSpellDefEffect::TYPE_ID) {
        return MakeSpellChild<CSpellDefEffect>();
    }
    if (typeID == CSpellResourceCost::TYPE_ID) {
        return MakeSpellChild<CSpellResourceCost>();
    }
    // The one kind that is created with the given name; the kinds in the branch below are created
    // with none.
    if (typeID == GetSpellChildTypeID("Prereq")) {
        return CreateUnlistedDataDef(tag, name);
    }
    if (typeID == COrvaneGameModifier::TYPE_ID || typeID == GetSpellChildTypeID("AIData") ||
        typeID == GetSpellChildTypeID("MiniCutSceneData")) {
        return CreateUnlistedDataDef(tag, nullptr);
    }
    return nullptr;
}

// Sets one field from text. Answers 1 when the tag is known, even if the value was not recognised,
// and 0 for an empty name, an unknown tag or a tag the spell does not take. Tags must match in
// case. Most values replace the old one, while sounds, prerequisites and terrain entries are added
// to their lists.
int CSpellDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    // Held here so that a call tests its guard inline instead of calling the
    // table's function.
    static const auto& map = GetSpellTagMap();
    // The view wraps the caller's text without copying it, which suits a call made once for every
    // field of every spell.
    const auto found = map.find(std::string_view(name));
    if (found == map.end()) {
        return 0;
    }
    // A null value counts as an empty text from here on, so the parsers and tables below never
    // receive null.
    const char* text = value != nullptr ? value : "";
    const bool empty = text[0] == '\0';
    switch (found->second) {
    case ST_INTERNAL_NAME: SetInternalName(text, 0); break;
    case ST_DISPLAY_NAME: m_DisplayName = text; break;
    case ST_DESCRIPTION: m_Description = text; break;
    case ST_FORMATTED_DESCRIPTION: m_FormattedDescription = text; break;
    case ST_ICON_FG: m_IconFG = text; break;
    case ST_ICON_BG: m_IconBG = text; break;
    case ST_IMAGE: m_Image = text; break;
    // Each occurrence of the tag adds one more sound for GetRandomHitSound to draw from. A sound
    // listed twice is therefore twice as likely as one listed once.
    case ST_HIT_SOUND: m_HitSoundFX.emplace_back(text); break;
    case ST_MISS_SOUND: m_MissSoundFX.emplace_back(text); break;
    // An empty value gives a distance of 1, whereas the stamp and camera fields below ignore an
    // empty value and keep what they had.
    case ST_SOUND_MIN_DIST: m_SoundMinDist = empty ? 1.0f : ParseDefFloat(text); break;
    case ST_SOUND_MAX_DIST: m_SoundMaxDist = empty ? 1.0f : ParseDefFloat(text); break;
    case ST_TERRAIN_STAMP: m_TerrainStamp = text; break;
    case ST_ALLOW_STAMP_ROTATION:
        if (!empty) {
            m_AllowStampRotation = ParseDefInt(text);
        }
        break;
    case ST_STAMP_MORPH_TIME:
    case ST_CAMERA_SHAKE_DURATION:
    case ST_CAMERA_SHAKE_STRENGTH:
        if (!empty) {
            // The array must follow the order of the tag numbers: CameraShakeStrength is 14 and
            // StampMorphTime 12, so the value goes to entry 2.
            float* targets[] = {&m_StampMorphTime, &m_CameraShakeDuration, &m_CameraShakeStrength};
            *targets[found->second - ST_STAMP_MORPH_TIME] = ParseDefFloat(text);
        }
        break;
    case ST_ICON_COLOR:
        ParseSpellCommaFloats(text, m_IconColor, 3);
        // Accepts both notations, judging each component by itself: 128 is above 1 and becomes
        // about 0.502, while 0.5 stays as it is. A component of exactly 1 counts as full strength,
        // not as 1 of 255.
        for (int i = 0; i < 3; ++i) {
            if (m_IconColor[i] > 1.0f) {
                m_IconColor[i] /= 255.0f;
            }
        }
        // The text supplies three components, so the colour is made opaque here.
        m_IconColor[3] = 1.0f;
        break;
    case ST_CAST_EFFECT_NAME: m_SpellCastEffectName = text; break;
    case ST_CAST_BEAM_EFFECT_NAME: m_SpellCastBeamEffectName = text; break;
    case ST_CAST_EFFECT_SCALE: m_SpellCastEffectScale = ParseDefFloat(text); break;
    case ST_CAST_PROJECTILE: m_SpellCastProjectile = ParseDefInt(text); break;
    case ST_CAST_PROJECTILE_SPEED: m_SpellCastProjectileSpeed = ParseDefFloat(text); break;
    case ST_CAST_SOUND: m_SpellCastSoundFX = text; break;
    case ST_SPELL_TYPE_DRAIN: m_SpellTypeDrain = ParseDefFlag(text); break;
    case ST_SHAKE_CAM_ON_MODIFIER: m_ShakeCamOnModifier = ParseDefFlag(text); break;
    case ST_SHAKE_CAM_DELAY: m_ShakeCamDelay = ParseDefFloat(text); break;
    case ST_SECOND_SHAKE_STRENGTH: m_SecondCamShakeStrength = ParseDefFloat(text); break;
    case ST_SECOND_SHAKE_DURATION: m_SecondCamShakeDuration = ParseDefFloat(text); break;
    case ST_SORT_CATEGORY: m_SpellBookSortCategory = text; break;
    case ST_SORT_SUB_CATEGORY: m_SpellBookSortSubCategory = text; break;
    case ST_AIR_SHARDS:
    case ST_EARTH_SHARDS:
    case ST_FIRE_SHARDS:
    case ST_WATER_SHARDS:
    case ST_LIFE_SHARDS:
    // The distance from the first shard tag is the index: FireShards is 32 and AirShards 30, so
    // the cost lands in entry 2.
    case ST_DEATH_SHARDS: m_Shards[found->second - ST_AIR_SHARDS] = ParseDefInt(text); break;
    case ST_RANGE: m_Range = ParseDefFloat(text); break;
    case ST_RADIUS: m_Radius = ParseDefFloat(text); break;
    case ST_SPELL_PREREQUISITE: AddSpellPreRequisite(text); break;
    // Read as a whole number although the field and the record hold a float.
    case ST_CAST_TIME: m_CastTime = float(ParseDefInt(text)); break;
    case ST_IS_CHANNELED: m_IsChanneled = ParseDefInt(text); break;
    case ST_COOLDOWN: m_Cooldown = ParseDefInt(text); break;
    case ST_SPELL_TYPE: SetSpellValueField(SPELL_TYPE_VALUES, text, m_SpellType); break;
    case ST_SPELL_CLASS: SetSpellValueField(SPELL_CLASS_VALUES, text, m_SpellClass); break;
    case ST_SPELL_SUB_CLASS: SetSpellValueField(SPELL_SUB_CLASS_VALUES, text, m_SpellSubClass); break;
    case ST_TARGET_CREATURE_TYPE: m_SpellTargetCreatureType = ParseMonsterClass(text); break;
    case ST_TARGET_ZOC_TYPE: SetSpellValueField(SPELL_ZOC_VALUES, text, m_SpellTargetZOCType); break;
    case ST_TARGET_TYPE: SetSpellValueField(SPELL_TARGET_VALUES, text, m_SpellTargetType); break;
    case ST_TARGET_TILE_OCCUPIED:
        SetSpellValueField(SPELL_TILE_OCCUPIED_VALUES, text, m_SpellTargetTileOccupied);
        break;
    case ST_CITY_TARGET_RESOURCE_PREREQ: m_CityTargetResourcePrereq = text; break;
    case ST_REQUIRES_NEGATIVE_ENCHANTMENT: m_RequiresNegativeEnchantmentOnTarget = ParseDefInt(text); break;
    case ST_UNIT_APP_SPECIFIER: SetSpellValueField(SPELL_UNIT_APP_VALUES, text, m_UnitAppSpecifier); break;
    case ST_VALID_TERRAIN_CATEGORY: {
        // Looked up directly instead of through SetSpellValueField, because the number is appended
        // to a list. An unknown name adds nothing.
        const int32_t category = FindSpellValue(SPELL_TERRAIN_CATEGORY_VALUES, text);
        if (category >= 0) {
            m_ValidTerrainCategories.push_back(category);
        }
        break;
    }
    case ST_VALID_TERRAIN_TYPE: m_ValidTerrainTypes.emplace_back(text); break;
    case ST_ACCURACY: m_Accuracy = ParseDefFloat(text); break;
    case ST_IS_RESISTABLE: m_IsResistable = ParseDefFlag(text); break;
    case ST_WORLD_LIGHT_TIME: m_WorldLightOverrideTime = ParseDefFloat(text); break;
    case ST_WORLD_LIGHT_AMBIENT:
    case ST_WORLD_LIGHT_DIFFUSE:
    case ST_WORLD_LIGHT_RIM0:
    case ST_WORLD_LIGHT_RIM1: {
        // Ambient, diffuse and the two rims give 0 to 3, which index the colours and the override
        // flags alike.
        const int32_t light = found->second - ST_WORLD_LIGHT_AMBIENT;
        ParseSpellLightColor(text, m_WorldLight[light]);
        // Marks the colour as given, so that HasWorldLightOverride can tell a deliberate black
        // from a colour never set.
        m_WorldLightOverride[light] = 1;
        break;
    }
    case ST_REQUIRED_TERRAIN_TYPE: m_RequiredTerrainType = text; break;
    case ST_REQUIRED_TERRAIN_MAX_DIST: m_RequiredTerrainTypeMaxDist = ParseDefInt(text); break;
    case ST_MODIFIER_DELAY: m_ModifierDelay = ParseDefFloat(text); break;
    case ST_IS_RANGED_ATTACK: m_IsRangedAttack = ParseDefFlag(text); break;
    case ST_IS_SPECIAL_ABILITY: m_IsSpecialAbility = ParseDefFlag(text); break;
    case ST_MOVE_COST: m_MoveCost = ParseDefFloat(text); break;
    case ST_CAN_STACK: m_CanStack = ParseDefInt(text); break;
    case ST_AUTO_UNLOCK: m_AutoUnlock = ParseDefInt(text); break;
    case ST_IS_CASTABLE: m_IsCastable = ParseDefInt(text); break;
    case ST_CASTER_MUST_BE_SOV: m_CasterMustBeSov = ParseDefInt(text); break;
    case ST_CASTER_CAN_BE_ARMY: m_CasterCanBeArmy = ParseDefInt(text); break;
    case ST_ONE_CAST_PER_BATTLE: m_OneCastPerBattle = ParseDefInt(text); break;
    case ST_USEFUL_IN_MP: m_UsefulInMP = ParseDefFlag(text); break;
    case ST_REQUIRED_STAT: SetRequiredStat(text); break;
    case ST_ALWAYS_PROMPT_FOR_CASTER: m_AlwaysPromptForCaster = ParseDefFlag(text); break;
    case ST_HIDE_IN_ZARIDIDORUR: m_HideInZarididorur = ParseDefFlag(text); break;
    case ST_CASTER_ANIMATION_TYPE: m_CasterAnimationType = ParseDefInt(text); break;
    case ST_APPROACH_TARGET_TILE: m_ApproachTargetTile = ParseDefFlag(text); break;
    case ST_APPLIES_RANDOM_MODIFIER: m_AppliesRandomModifier = ParseDefFlag(text); break;
    case ST_USE_WEAPON_RANGE: m_UseWeaponRange = ParseDefFlag(text); break;
    // Keeps the hash of the name and not the text, so the original spelling cannot be recovered
    // from the field.
    case ST_UNIQUE_SPELL_UNLOCK: m_UniqueSpellUnlock = HashDefName(text); break;
    case ST_CHANNELING_EFFECT: m_ChannelingEffect = text; break;
    case ST_TARGET_UNITS_CAN_BE_STATIONED: m_TargetUnitsCanBeStationed = ParseDefInt(text); break;
    case ST_PREVENT_STACKING_WITH: m_PreventStackingWith = HashDefName(text); break;
    case ST_ALLOW_FRIENDLY_FIRE_IN_RADIUS: m_AllowFriendlyFireInRadius = ParseDefInt(text); break;
    default:
        // "ManaCost" (the costs give it) and the effect's own tags.
        return 0;
    }
    return 1;
}

// Finishes a definition once its fields and children are in. The children go first, because the
// steps after the loops read facts from the modifiers and amounts from the costs.
int CSpellDef::OnEndLoadData()
{
    for (CDataDefObject* hint : m_AIData) {
        hint->OnEndLoadData();
    }
    for (CDataDefObject* modifier : m_Modifiers) {
        modifier->OnEndLoadData();
    }
    for (CSpellDefEffect* effect : m_Effects) {
        effect->OnEndLoadData();
    }
    for (CSpellResourceCost* cost : m_ResourceCosts) {
        cost->OnEndLoadData();
    }
    // Has to run before the split: at this point a freshly parsed spell still has all modifiers in
    // the main list, so a resist or on-kill modifier that lasts also marks the spell as lasting.
    ComputeLastingEffect();
    SplitModifiers();
    // Replaces whatever the field held with the amount of the first "Mana" cost, or 0 when there
    // is none. This is why SetField refuses the "ManaCost" tag.
    m_ManaCost = GetResourceCostAmount("Mana");
    return 1;
}

// Writing the definition as XML is not supported, so every call reports failure.
HRESULT CSpellDef::WriteXML(const char*, int)
{
    return E_FAIL;
}

void CSpellDef::ClearData()
{
    Reset();
}

// Releases the children and puts the fields listed here back to their defaults; a field not listed
// keeps its value. Both ClearData and the destructor come through here.
void CSpellDef::Reset()
{
    ClearModifiers();
    ReleaseDefChildren(m_Effects);
    ReleaseDefChildren(m_ResourceCosts);
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_AIData);
    ReleaseOwnedDataDef(m_MiniCutScene);
    // Without this a second Reset, such as the destructor's after ClearData, would release the
    // same cut-scene again.
    m_MiniCutScene = nullptr;
    m_RequiredStats.clear();
    m_HitSoundFX.clear();
    m_MissSoundFX.clear();
    m_SpellBookSortCategory.clear();
    m_SpellBookSortSubCategory.clear();
    m_Description.clear();
    m_FormattedDescription.clear();
    m_CanStack = 0;
    // No partner spell. The field otherwise holds a name hash.
    m_PreventStackingWith = -1;
    m_AutoUnlock = 0;
    // This flag, the army flag below and the castable flag default to 1: a spell is allowed these
    // things unless its data says otherwise.
    m_TargetUnitsCanBeStationed = 1;
    m_CasterCanBeArmy = 1;
    m_SpellTargetCreatureType = -1;
    m_SpellTargetZOCType = 0;
    m_IsResistable = 0;
    m_AlwaysPromptForCaster = 0;
    m_HideInZarididorur = 0;
    m_IsCastable = 1;
    m_CasterMustBeSov = 0;
    m_ApproachTargetTile = 0;
    m_AppliesRandomModifier = 0;
    m_UseWeaponRange = 0;
}

// Empties the three modifier lists together. They must go as one, since SplitModifiers takes a
// filled resist or on-kill list as the sign that the split is already done.
void CSpellDef::ClearModifiers()
{
    ReleaseDefChildren(m_Modifiers);
    ReleaseDefChildren(m_SpellResistModifiers);
    ReleaseDefChildren(m_OnKillModifiers);
}

// Empties everything that Load appends to; without it, loading into a used definition would mix
// old entries with new ones. Unlike Reset it leaves numbers and single texts alone, and it also
// clears the prerequisite names and the terrain lists.
void CSpellDef::ClearChildLists()
{
    ClearModifiers();
    ReleaseDefChildren(m_Effects);
    ReleaseDefChildren(m_ResourceCosts);
    ReleaseDefChildren(m_Prereqs);
    ReleaseDefChildren(m_AIData);
    ReleaseOwnedDataDef(m_MiniCutScene);
    m_MiniCutScene = nullptr;
    m_HitSoundFX.clear();
    m_MissSoundFX.clear();
    m_SpellPreRequisites.clear();
    m_ValidTerrainCategories.clear();
    m_ValidTerrainTypes.clear();
    m_RequiredStats.clear();
}

CSpellDefEffect* CSpellDef::GetEffect(int32_t index) const
{
    return GetSpellChildAt(m_Effects, index);
}

// Counts through the main list. After SplitModifiers the indices cover just the modifiers that
// stayed there, so an index taken before the split may point at another modifier.
CDataDefObject* CSpellDef::GetModifier(int32_t index) const
{
    return GetSpellChildAt(m_Modifiers, index);
}

CSpellResourceCost* CSpellDef::GetResourceCost(int32_t index) const
{
    return GetSpellChildAt(m_ResourceCosts, index);
}

// Null when the spell has no hit sounds. The text belongs to the definition and is not to be kept
// beyond it.
const char* CSpellDef::GetRandomHitSound() const
{
    return PickSpellSound(m_HitSoundFX);
}

const char* CSpellDef::GetRandomMissSound() const
{
    return PickSpellSound(m_MissSoundFX);
}

// The amount of the first cost for the resource, ignoring case, whether it is paid once or per
// turn; 0 for null or no match. Amounts are not added up: with Mana 10 followed by Mana 5 the
// answer is 10.
float CSpellDef::GetResourceCostAmount(const char* resource) const
{
    if (resource == nullptr) {
        return 0.0f;
    }
    for (const CSpellResourceCost* cost : m_ResourceCosts) {
        if (platform::EqualsNoCase(cost->GetResource(), resource)) {
            return cost->GetAmount();
        }
    }
    return 0.0f;
}

// Like GetResourceCostAmount, but passes over costs that are not per turn. With Mana 10 paid once
// and Mana 2 per turn, this gives 2 and the other gives 10.
float CSpellDef::GetPerTurnResourceCostAmount(const char* resource) const
{
    if (resource == nullptr) {
        return 0.0f;
    }
    for (const CSpellResourceCost* cost : m_ResourceCosts) {
        if (cost->IsPerTurn() != 0 && platform::EqualsNoCase(cost->GetResource(), resource)) {
            return cost->GetAmount();
        }
    }
    return 0.0f;
}

// The first modifier in the main list speaks for the whole spell; the durations of later ones are
// not looked at. A spell without modifiers there answers 0.
int32_t CSpellDef::GetDuration() const
{
    return m_Modifiers.empty() ? 0 : ReadSpellModifierFacts(m_Modifiers.front()).duration;
}

int32_t CSpellDef::HasModifierWithAttribute(const char* attribute) const
{
    return HasSpellModifierAttribute(m_Modifiers, attribute) ? 1 : 0;
}

int32_t CSpellDef::HasSpellResistModifierWithAttribute(const char* attribute) const
{
    return HasSpellModifierAttribute(m_SpellResistModifiers, attribute) ? 1 : 0;
}

// Covers the main and the resist list. Modifiers moved to the on-kill list are not searched.
int32_t CSpellDef::HasAnyModifierWithAttribute(const char* attribute) const
{
    return HasModifierWithAttribute(attribute) != 0 || HasSpellResistModifierWithAttribute(attribute) != 0;
}

// Adds to the list without clearing it. Each entry carries a reference of its own, which the
// caller has to release.
void CSpellDef::CollectPrerequisites(std::vector<CDataDefObject*>& out) const
{
    // Makes room for all entries at once, so the loop does not have to move the list while it
    // grows.
    out.reserve(out.size() + m_Prereqs.size());
    for (CDataDefObject* prereq : m_Prereqs) {
        prereq->AddRef();
        out.push_back(prereq);
    }
}

// Merges into the map: a stat already there takes the spell's value, and other entries stay.
void CSpellDef::CopyRequiredStats(std::map<std::string, float>& out) const
{
    for (const auto& stat : m_RequiredStats) {
        out[stat.first] = stat.second;
    }
}

// An index outside the shards answers 0, the same as a shard that costs nothing.
int32_t CSpellDef::GetShardCost(int32_t shard) const
{
    return shard >= 0 && shard < NUM_SHARDS ? m_Shards[shard] : 0;
}

int32_t CSpellDef::HasWorldLightOverride(int32_t light) const
{
    return light >= 0 && light < NUM_LIGHTS ? m_WorldLightOverride[light] : 0;
}

// Fills all four components in every case, with zeros for an index out of range. It does not say
// whether the colour was ever set; HasWorldLightOverride does.
void CSpellDef::GetWorldLight(int32_t light, float rgba[4]) const
{
    for (int i = 0; i < 4; ++i) {
        rgba[i] = light >= 0 && light < NUM_LIGHTS ? m_WorldLight[light][i] : 0.0f;
    }
}

// Adds the name unless it is empty or already present in any case, so "Fireball" followed by
// "fireball" leaves one entry in the first spelling. Load fills the list directly and does not
// pass through this test.
void CSpellDef::AddSpellPreRequisite(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return;
    }
    for (const std::string& present : m_SpellPreRequisites) {
        if (platform::EqualsNoCase(present, name)) {
            return;
        }
    }
    m_SpellPreRequisites.emplace_back(name);
}

// Splits a text into a stat name and its value: "Strength 5" stores 5 under "Strength". With fewer
// than two pieces nothing changes, and pieces after the second are ignored. Naming the same stat
// again replaces its value.
void CSpellDef::SetRequiredStat(const char* text)
{
    std::vector<std::string> pieces;
    SplitDefTokens(text, ", \t\n\r\f\v", pieces);
    if (pieces.size() < 2) {
        return;
    }
    m_RequiredStats[pieces[0]] = ParseDefFloat(pieces[1].c_str());
}

// Sets the lasting flag when a modifier lasts. With a target type, one lasting modifier anywhere
// in the list is enough. Without one, the order matters: an instant unit modifier before a lasting
// one ends the search with the warning and leaves the flag as it was.
void CSpellDef::ComputeLastingEffect()
{
    if (m_SpellTargetType != TARGET_ANY) {
        for (const CDataDefObject* modifier : m_Modifiers) {
            if (ReadSpellModifierFacts(modifier).Lasts()) {
                m_LastingEffect = 1;
                return;
            }
        }
        return;
    }
    // Without a target type the first unit or city modifier ends the search:
    // which units or cities it may reach cannot be told.
    for (const CDataDefObject* modifier : m_Modifiers) {
        const SSpellModifierFacts facts = ReadSpellModifierFacts(modifier);
        // Tested before the target check, so a unit or city modifier that lasts marks the spell
        // without a warning.
        if (facts.Lasts()) {
            m_LastingEffect = 1;
            return;
        }
        if (facts.targetsUnitsOrCities) {
            EchoDebugMessage("WARNING: Spell %s has no target type, but has city or unit target modifiers.  Need to "
                             "specify a spell target type to know which types of units or cities are valid "
                             "targets",
                             m_DisplayName.c_str());
            return;
        }
    }
}

// Moves the resist and on-kill modifiers out of the main list, keeping the order within each. From
// a resist modifier, a plain one and an on-kill one, just the plain one stays, and GetModifier(0)
// then returns it.
void CSpellDef::SplitModifiers()
{
    // A spell read from the image already holds its three lists.
    if (!m_SpellResistModifiers.empty() || !m_OnKillModifiers.empty()) {
        return;
    }
    std::vector<CDataDefObject*> kept;
    for (CDataDefObject* modifier : m_Modifiers) {
        const SSpellModifierFacts facts = ReadSpellModifierFacts(modifier);
        // Tested first, so a modifier with both flags goes to the resist list alone. Each pointer
        // must land in exactly one list, because there is one reference for it to release.
        if (facts.isForSpellResist != 0) {
            m_SpellResistModifiers.push_back(modifier);
        } else if (facts.applyIfSpellTargetKilled != 0) {
            m_OnKillModifiers.push_back(modifier);
        } else {
            kept.push_back(modifier);
        }
    }
    // The references move with the pointers.
    m_Modifiers.swap(kept);
}

// The number SetField would store for the text, so "Debuff" gives 2. Null or an unknown text gives
// -1.
int32_t ParseSpellSubClass(const char* text)
{
    return text != nullptr ? FindSpellValue(SPELL_SUB_CLASS_VALUES, text) : -1;
}

// Builds the tag map ahead of time, so the first SetField does not have to pay for it. Further
// calls do nothing, since the map is built once.
void BuildSpellDefTables()
{
    GetSpellTagMap();
}
