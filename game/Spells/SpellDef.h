#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAIData;
class CPlayer;
class IPropertyBucket;
class CSpellDefEffect;
class COrvaneGameModifierInstance;
class CUnit;
class CSpellResourceCost;

// One spell or special ability (XML element "SpellDef", type id 55): its
// texts and pictures, costs, targets, range and radius, cast time and
// cooldown, the game modifiers that make up its effect, its visual effects,
// sounds, world-light colours and hints for the computer players. The spell
// repository keeps every spell (SpellRepository.h).
//
// Children of other subsystems' tags ("GameModifier", "Prereq", "AIData",
// "MiniCutSceneData") are held as definitions of whatever class the
// registry makes for the tag; their fields are theirs.
//
// Threads: the tag tables are built once before loading starts
// (BuildSpellDefTables); a spell is filled by one loading thread and read
// only afterwards.
class CSpellDef : public CDataDefObject
{
public:
    static constexpr const char* TAG = "SpellDef";
    static constexpr int32_t TYPE_ID = 55;

    // "SpellTargetType" values used by the rules here.
    static constexpr int32_t TARGET_ANY = 0;
    static constexpr int32_t TARGET_FRIENDLY_CITY = 14;
    static constexpr int32_t SPELL_TYPE_TACTICAL = 1;
    static constexpr int32_t SPELL_CLASS_OFFENSIVE = 0;
    static constexpr int32_t UNIT_APP_APPLY_TO_ALL = 0;
    static constexpr int32_t UNIT_APP_APPLY_TO_FIRST = 1;
    // The shard kinds, in the order of their tags and of the record.
    enum EShard
    {
        SHARD_AIR,
        SHARD_EARTH,
        SHARD_FIRE,
        SHARD_WATER,
        SHARD_LIFE,
        SHARD_DEATH,
        NUM_SHARDS
    };
    // The world-light colours.
    enum ELight
    {
        LIGHT_AMBIENT,
        LIGHT_DIFFUSE,
        LIGHT_RIM0,
        LIGHT_RIM1,
        NUM_LIGHTS
    };

    CSpellDef();
    CSpellDef(const CSpellDef&) = delete;
    CSpellDef& operator=(const CSpellDef&) = delete;
    ~CSpellDef() override;

    // The record after the base (listed in the .cpp), with the items each
    // version of the archive holds. Load empties every child list first. 1
    // when read whole; 0 for a null archive, a short stream, a hostile count
    // or a child of the wrong type (the archive's error is then set).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Resource costs and effects by name hash, main modifiers by name hash;
    // a reference added.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Takes "GameModifier", "SpellDefEffect", "Prereq", "SpellResourceCost",
    // "AIData" and "MiniCutSceneData" (the last replacing the one held);
    // effects and costs only of their own classes. 1 when kept.
    int AddChild(CDataDefObject* child) override;
    // One reference for the caller; null for other tags. Only a "Prereq" is
    // named here.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Exact tag compare. 1 for the spell's field tags; 0 for an empty tag,
    // other tags, "ManaCost" and the effect tags. A value-table text outside
    // its table leaves the field as it is (still 1).
    int SetField(const char* name, const char* value) override;
    // The children's fix-ups, the lasting-effect flag (with a "WARNING: "
    // for a spell without target type whose modifiers target units or
    // cities), the modifier split and the mana cost. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset.
    void ClearData() override;

    // Releases the children and sets the fields the reset covers (the .cpp
    // lists them); the other fields keep their values.
    void Reset();
    // Releases and empties the three modifier lists.
    void ClearModifiers();
    // Before the element of a spell already read is read again: every list
    // the element adds to is emptied, so that nothing is held twice (costs
    // and their upkeep above all).
    void ClearChildLists();

    // ---- Children (each answer with a reference for the caller; null out
    // of range) ----
    CSpellDefEffect* GetEffect(int32_t index) const;
    CDataDefObject* GetModifier(int32_t index) const;
    CSpellResourceCost* GetResourceCost(int32_t index) const;
    int32_t GetEffectCount() const { return int32_t(m_Effects.size()); }
    int32_t GetModifierCount() const { return int32_t(m_Modifiers.size()); }
    int32_t GetResourceCostCount() const { return int32_t(m_ResourceCosts.size()); }
    // Borrowed: valid while the spell holds them.
    const std::vector<CDataDefObject*>& GetModifiers() const { return m_Modifiers; }
    const std::vector<CDataDefObject*>& GetSpellResistModifiers() const { return m_SpellResistModifiers; }
    const std::vector<CDataDefObject*>& GetOnKillModifiers() const { return m_OnKillModifiers; }
    const std::vector<CDataDefObject*>& GetPrereqs() const { return m_Prereqs; }
    const std::vector<CDataDefObject*>& GetAIData() const { return m_AIData; }
    // Borrowed; null when there is none.
    CDataDefObject* GetMiniCutScene() const { return m_MiniCutScene; }
    // A name from the list by the game's random generator; null when empty.
    const char* GetRandomHitSound() const;
    const char* GetRandomMissSound() const;

    // ---- Pure definition queries ----
    // "Amount" of the first cost of that resource (any letter case); 0.
    float GetResourceCostAmount(const char* resource) const;
    // The same among the costs paid every turn.
    float GetPerTurnResourceCostAmount(const char* resource) const;
    // "Duration" of the first main modifier; 0 without one.
    int32_t GetDuration() const;
    // A main (or spell-resist) modifier with that "Attribute", any case.
    int32_t HasModifierWithAttribute(const char* attribute) const;
    int32_t HasSpellResistModifierWithAttribute(const char* attribute) const;
    int32_t HasAnyModifierWithAttribute(const char* attribute) const;
    int32_t HasSummonUnitModifier() const { return HasModifierWithAttribute("SummonUnit"); }
    int32_t HasSpellVictoryModifier() const { return HasModifierWithAttribute("SpellVictory"); }
    // Appends each prerequisite with a reference added; the caller releases.
    void CollectPrerequisites(std::vector<CDataDefObject*>& out) const;
    // Writes every required stat into the map, replacing equal names.
    void CopyRequiredStats(std::map<std::string, float>& out) const;

    // ---- Requirements against the world (SpellDefRequirements.cpp) ----
    // The player's mana of each kind covers the shard costs (or the cheat
    // waives them). Given a text, each kind short replaces it with its
    // "No...Shards" text of table "MainImageScrollSubWnd"; the last stays.
    // 0 for a null player.
    int32_t HasShardsToCast(const CPlayer* player, std::string* reason) const;
    // The spell's own test of the player whose unit casts it in battle,
    // before the unit's mana, cooldown, stat and resource tests: the shards
    // it needs (reason as for HasShardsToCast). 0 for a null player.
    int32_t CanPlayerCast(const CPlayer* player, std::string* reason) const;
    // The prerequisites aimed at the player and at the unit hold (a
    // prerequisite that cannot decide fails). 0 for a null player.
    int32_t ArePrerequisitesMet(const CPlayer* player, const CUnit* unit) const;
    // Only the race, allegiance and ability-bonus-option kinds, each for the
    // player, undecided ones passing. 0 for a null player.
    int32_t ArePlayerPrerequisitesMet(const CPlayer* player) const;
    // As ArePrerequisitesMet, but a unit's missing ability bonus option is
    // forgiven when it is the given option (any case), and a null player is
    // allowed: what an option's card shows on its own (no unit, no player)
    // are the spells whose only requirement is the option itself.
    int32_t ArePrerequisitesMetForOption(const CDataDefObject* option, const CPlayer* player,
                                         const CUnit* unit) const;
    // An "AbilityBonusOption" prerequisite names the definition (any case).
    int32_t RequiresAbilityBonusOption(const CDataDefObject* definition) const;
    // A prerequisite of any kind names the definition in its Attribute (any
    // case): what a technology or an ability unlocks. 0 for null.
    int32_t HasPrerequisiteNaming(const CDataDefObject* definition) const;

    // ---- Damage and healing estimates (SpellDefEstimates.cpp) ----
    // The sum over the main modifiers that change "CurHealth" or
    // "DefendableDamage" at once (Duration 0) of |value| rounded half up,
    // the value rolled, the maximum or the minimum. 0 without a spell
    // repository or a unit, when the unit may not cast the spell now, for a
    // spell that is not "Offensive", and for a spell that is neither a
    // ranged attack nor of type "Tactical".
    float EstimateValue(CUnit* unit) const;
    float EstimateMaxValue(CUnit* unit) const;
    float EstimateMinValue(CUnit* unit) const;

    // ---- Hints for the computer players (SpellDefHints.cpp); a kind is a
    // personality name, any case; the last hint of a kind counts ----
    // "AIPriority" unscaled; 1.0 without a hint of the kind.
    float GetAIHintValue(const char* kind) const;
    // The hint's at-war (1) or early build-up (2) factor, 0.0 when negative;
    // 1.0 without a hint of the kind.
    float GetAIHintScale1(const char* kind) const;
    float GetAIHintScale2(const char* kind) const;
    // The hint's tags in place of the list's contents; the list stays as it
    // is without a hint of the kind.
    void GetAIHintItems(const char* kind, std::vector<std::string>& out) const;
    // The "AI_General" hint's target-worthiness test of the two units
    // (either may be null); 0 without the hint.
    int32_t EvaluateAIGeneralHint(IPropertyBucket* first, IPropertyBucket* second) const;

    // ---- Fields ----
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetFormattedDescription() const { return m_FormattedDescription; }
    const std::string& GetTerrainStamp() const { return m_TerrainStamp; }
    const std::string& GetCityTargetResourcePrereq() const { return m_CityTargetResourcePrereq; }
    const std::string& GetSpellCastEffectName() const { return m_SpellCastEffectName; }
    const std::string& GetChannelingEffect() const { return m_ChannelingEffect; }
    const std::vector<std::string>& GetSpellPreRequisites() const { return m_SpellPreRequisites; }
    const std::vector<int32_t>& GetValidTerrainCategories() const { return m_ValidTerrainCategories; }
    const std::vector<std::string>& GetValidTerrainTypes() const { return m_ValidTerrainTypes; }
    const std::vector<std::string>& GetHitSounds() const { return m_HitSoundFX; }
    const std::vector<std::string>& GetMissSounds() const { return m_MissSoundFX; }
    const std::map<std::string, float>& GetRequiredStats() const { return m_RequiredStats; }
    bool HasRequiredTerrainType() const { return !m_RequiredTerrainType.empty(); }
    const std::string& GetRequiredTerrainType() const { return m_RequiredTerrainType; }
    int32_t GetRequiredTerrainTypeMaxDist() const { return m_RequiredTerrainTypeMaxDist; }
    float GetSoundMinDist() const { return m_SoundMinDist; }
    float GetSoundMaxDist() const { return m_SoundMaxDist; }
    // Red, green, blue, alpha.
    const float* GetIconColor() const { return m_IconColor; }
    const std::string& GetIconFG() const { return m_IconFG; }
    const std::string& GetIconBG() const { return m_IconBG; }
    // Kept off the city banner's enchantment cells.
    int32_t IsHiddenInZarididorur() const { return m_HideInZarididorur; }
    float GetManaCost() const { return m_ManaCost; }
    // 0 for a kind out of range.
    int32_t GetShardCost(int32_t shard) const;
    // Negative: unlimited.
    float GetRange() const { return m_Range; }
    float GetRadius() const { return m_Radius; }
    int32_t AllowsFriendlyFireInRadius() const { return m_AllowFriendlyFireInRadius; }
    float GetCastTime() const { return m_CastTime; }
    int32_t IsChanneled() const { return m_IsChanneled; }
    int32_t GetCooldown() const { return m_Cooldown; }
    float GetModifierDelay() const { return m_ModifierDelay; }
    float GetWorldLightOverrideTime() const { return m_WorldLightOverrideTime; }
    // The override-present flag of a colour; 0 out of range.
    int32_t HasWorldLightOverride(int32_t light) const;
    int32_t HasWorldLightAmbientOverride() const { return HasWorldLightOverride(LIGHT_AMBIENT); }
    int32_t HasWorldLightDiffuseOverride() const { return HasWorldLightOverride(LIGHT_DIFFUSE); }
    int32_t HasWorldLightRim0Override() const { return HasWorldLightOverride(LIGHT_RIM0); }
    int32_t HasWorldLightRim1Override() const { return HasWorldLightOverride(LIGHT_RIM1); }
    // Copies red, green, blue, alpha; zeros for a light out of range.
    void GetWorldLight(int32_t light, float rgba[4]) const;
    int32_t IsCastable() const { return m_IsCastable; }
    int32_t CasterMustBeSov() const { return m_CasterMustBeSov; }
    int32_t CasterCanBeArmy() const { return m_CasterCanBeArmy; }
    int32_t GetSpellType() const { return m_SpellType; }
    int32_t GetSpellClass() const { return m_SpellClass; }
    int32_t GetSpellSubClass() const { return m_SpellSubClass; }
    int32_t GetSpellTargetType() const { return m_SpellTargetType; }
    int32_t GetSpellTargetCreatureType() const { return m_SpellTargetCreatureType; }
    int32_t GetSpellTargetZOCType() const { return m_SpellTargetZOCType; }
    int32_t GetSpellTargetTileOccupied() const { return m_SpellTargetTileOccupied; }
    int32_t CanTargetStationedUnits() const { return m_TargetUnitsCanBeStationed; }
    int32_t RequiresNegativeEnchantmentOnTarget() const { return m_RequiresNegativeEnchantmentOnTarget; }
    int32_t GetUnitAppSpecifier() const { return m_UnitAppSpecifier; }
    int32_t HasLastingEffect() const { return m_LastingEffect; }
    int32_t GetUniqueSpellUnlock() const { return m_UniqueSpellUnlock; }
    int32_t GetPreventStackingWith() const { return m_PreventStackingWith; }
    int32_t CanStack() const { return m_CanStack; }
    int32_t IsAutoUnlock() const { return m_AutoUnlock; }
    int32_t IsOneCastPerBattle() const { return m_OneCastPerBattle; }
    int32_t IsUsefulInMP() const { return m_UsefulInMP; }
    int32_t IsResistable() const { return m_IsResistable; }
    int32_t IsRangedAttack() const { return m_IsRangedAttack; }
    int32_t IsSpecialAbility() const { return m_IsSpecialAbility; }
    float GetAccuracy() const { return m_Accuracy; }
    float GetMoveCost() const { return m_MoveCost; }
    int32_t UsesWeaponRange() const { return m_UseWeaponRange; }
    int32_t ApproachesTargetTile() const { return m_ApproachTargetTile; }
    int32_t AppliesRandomModifier() const { return m_AppliesRandomModifier; }
    int32_t GetCasterAnimationType() const { return m_CasterAnimationType; }
    const std::string& GetImage() const { return m_Image; }
    // The spell book's tab and heading; empty for none.
    const std::string& GetSpellBookSortCategory() const { return m_SpellBookSortCategory; }
    const std::string& GetSpellBookSortSubCategory() const { return m_SpellBookSortSubCategory; }
    // The player picks the caster even when one would do.
    int32_t AlwaysPromptsForCaster() const { return m_AlwaysPromptForCaster; }
    float GetSpellCastEffectScale() const { return m_SpellCastEffectScale; }
    int32_t GetSpellCastProjectile() const { return m_SpellCastProjectile; }
    float GetSpellCastProjectileSpeed() const { return m_SpellCastProjectileSpeed; }
    // ---- Cast graphics ----
    // The beam drawn from the caster to the target while the spell flies;
    // empty for none.
    const std::string& GetSpellCastBeamEffectName() const { return m_SpellCastBeamEffectName; }
    // A draining spell's graphic flies from the target back to the caster.
    int32_t IsSpellTypeDrain() const { return m_SpellTypeDrain; }
    const std::string& GetSpellCastSoundFX() const { return m_SpellCastSoundFX; }
    int32_t ShakesCamOnModifier() const { return m_ShakeCamOnModifier; }
    float GetCameraShakeDuration() const { return m_CameraShakeDuration; }
    float GetCameraShakeStrength() const { return m_CameraShakeStrength; }
    float GetShakeCamDelay() const { return m_ShakeCamDelay; }
    float GetSecondCamShakeDuration() const { return m_SecondCamShakeDuration; }
    float GetSecondCamShakeStrength() const { return m_SecondCamShakeStrength; }
    int32_t AllowsStampRotation() const { return m_AllowStampRotation; }
    float GetStampMorphTime() const { return m_StampMorphTime; }

private:
    // Adds a "SpellPreRequisite" name unless one equal in any case is there.
    void AddSpellPreRequisite(const char* name);
    void SetRequiredStat(const char* text);
    // Steps 3 and 4 of the fix-up.
    void ComputeLastingEffect();
    void SplitModifiers();
    // Borrowed; the last hint whose personality is the kind (any case).
    CAIData* FindAIHint(const char* kind) const;
    // The estimate with the given value of each counted instance.
    float SumEstimate(CUnit* unit, float (*valueOf)(COrvaneGameModifierInstance&)) const;

    int32_t m_LastingEffect = 0;
    int32_t m_UniqueSpellUnlock = 0;                 // name hash
    std::string m_SpareText;                         // carried by the image only
    std::string m_DisplayName;
    std::string m_Description;
    std::string m_FormattedDescription;
    std::string m_IconFG;
    std::string m_IconBG;
    std::string m_Image;
    std::vector<std::string> m_HitSoundFX;
    std::vector<std::string> m_MissSoundFX;
    std::string m_RequiredTerrainType;
    int32_t m_RequiredTerrainTypeMaxDist = 0;
    float m_SoundMinDist = 500.0f;
    float m_SoundMaxDist = 2000.0f;
    std::string m_TerrainStamp;
    int32_t m_AllowStampRotation = 0;
    float m_StampMorphTime = 0.0f;
    float m_CameraShakeDuration = 0.0f;
    float m_CameraShakeStrength = 0.0f;
    float m_IconColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_ManaCost = 0.0f;
    int32_t m_Shards[NUM_SHARDS] = {};
    int32_t m_UseWeaponRange = 0;
    float m_Range = -1.0f;
    int32_t m_AllowFriendlyFireInRadius = 0;
    float m_Radius = 0.0f;
    float m_CastTime = 0.0f;
    std::string m_ChannelingEffect;
    int32_t m_IsChanneled = 0;
    float m_ModifierDelay = 0.0f;
    float m_WorldLightOverrideTime = 0.0f;
    float m_WorldLight[NUM_LIGHTS][4] = {};
    int32_t m_WorldLightOverride[NUM_LIGHTS] = {};
    int32_t m_IsCastable = 1;
    int32_t m_CasterMustBeSov = 0;
    int32_t m_Cooldown = 0;
    int32_t m_SpellType = SPELL_TYPE_TACTICAL;
    int32_t m_SpellClass = 5;                         // "Other"
    int32_t m_SpellSubClass = 7;                      // "Other"
    int32_t m_SpellTargetType = TARGET_ANY;
    int32_t m_SpellTargetCreatureType = -1;
    int32_t m_SpellTargetZOCType = 0;
    int32_t m_SpellTargetTileOccupied = 0;
    int32_t m_TargetUnitsCanBeStationed = 1;
    std::string m_CityTargetResourcePrereq;
    int32_t m_RequiresNegativeEnchantmentOnTarget = 0;
    int32_t m_UnitAppSpecifier = UNIT_APP_APPLY_TO_FIRST;
    std::vector<CDataDefObject*> m_Modifiers;              // one reference each
    std::vector<CDataDefObject*> m_SpellResistModifiers;   // one reference each
    std::vector<CDataDefObject*> m_OnKillModifiers;        // one reference each
    std::vector<std::string> m_SpellPreRequisites;         // no two equal in any case
    std::vector<CSpellDefEffect*> m_Effects;               // one reference each
    std::vector<int32_t> m_ValidTerrainCategories;
    std::vector<std::string> m_ValidTerrainTypes;
    std::string m_SpellCastEffectName;
    std::string m_SpellCastBeamEffectName;
    float m_SpellCastEffectScale = 1.0f;
    int32_t m_SpellCastProjectile = 0;
    float m_SpellCastProjectileSpeed = 50.0f;
    std::string m_SpellCastSoundFX;
    int32_t m_IsRangedAttack = 0;
    int32_t m_IsSpecialAbility = 0;
    float m_MoveCost = 0.0f;
    int32_t m_PreventStackingWith = -1;               // name hash
    int32_t m_CanStack = 0;
    int32_t m_AutoUnlock = 0;
    int32_t m_CasterCanBeArmy = 1;
    int32_t m_OneCastPerBattle = 0;
    std::vector<CSpellResourceCost*> m_ResourceCosts;      // one reference each
    int32_t m_UsefulInMP = 1;
    std::map<std::string, float> m_RequiredStats;
    float m_Accuracy = 0.0f;
    int32_t m_IsResistable = 0;
    int32_t m_AlwaysPromptForCaster = 0;
    int32_t m_HideInZarididorur = 0;
    int32_t m_CasterAnimationType = -1;
    std::vector<CDataDefObject*> m_AIData;                 // the AI hints, one reference each
    std::vector<CDataDefObject*> m_Prereqs;                // one reference each
    CDataDefObject* m_MiniCutScene = nullptr;              // one reference
    int32_t m_ApproachTargetTile = 0;
    int32_t m_AppliesRandomModifier = 0;
    int32_t m_SpellTypeDrain = 0;
    int32_t m_ShakeCamOnModifier = 0;
    float m_ShakeCamDelay = 0.0f;
    float m_SecondCamShakeStrength = 0.0f;
    float m_SecondCamShakeDuration = 0.0f;
    std::string m_SpellBookSortCategory;
    std::string m_SpellBookSortSubCategory;
};

// The number of a "SpellSubClass" word (exact compare); -1 for another word.
int32_t ParseSpellSubClass(const char* text);

// Builds the spell's tag and value tables; every later call does nothing.
// Run before loading threads start (the registry does).
void BuildSpellDefTables();
