#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/Data/GameModifier.h"

#include <pugixml.hpp>

#include <cstdint>
#include <string>
#include <vector>

class CValueCalculator;
class CXMLFileCreator;
class IPropertyBucket;

// The plain fields of a game modifier: everything a clone copies. Texts are
// compared without regard to case wherever they are matched.
struct SGameModifierValues
{
    std::string ModType;              // what it acts on: "unit", "player", "city", "Resource", ...
    std::string DisplayName;
    std::string Attribute;            // what it changes or does ("AdjustUnitStat", a resource name, ...)
    std::string Provides;
    std::string Notes;
    std::string Icon;
    std::string StrVal;
    std::string StrVal2;
    std::string AttackStat;
    std::string Effect;
    std::vector<std::string> SoundFX;
    int32_t BoolVal1 = 0;
    int32_t BoolVal2 = 0;
    int32_t UpgradeComparisonID = -1;
    float UpgradeComparisonTooltipValue = 0.0f;
    std::string UpgradeComparisonText;
    float ValueForFormattedDescription = 0.0f;
    float Value = 0.0f;
    float MaxValue = 0.0f;
    float MinValue = 0.0f;
    float BonusValue = 0.0f;
    float Multiplier = 1.0f;
    int32_t OverrideX = -1;
    int32_t OverrideY = -1;
    int32_t Duration = 0;             // in turns; 0 never ends by turns
    int32_t DurationOnTile = 0;       // in turns, while the effect lies on a tile
    float Radius = 0.0f;              // in tiles
    float Count = 0.0f;
    int32_t UpdateDurationAtTurnStart = 0;
    int32_t IsForSpellResist = 0;
    int32_t ApplyAtBattleEnd = 0;
    int32_t ApplyToCaster = 0;
    int32_t ApplyIfSpellTargetKilled = 0;
    int32_t ApplyToSpellRadiusCenterOnly = 0;
    int32_t ApplyToPlayer = 0;
    int32_t IsForFormattedDescription = 0;
    int32_t PerTurn = 0;
    int32_t Cumulative = 0;
    int32_t PerLevel = 0;
    int32_t vsDamaged = 0;
    int32_t vsLower = 0;
    int32_t vsHigher = 0;
    int32_t vsOtherAllegiance = 0;
    int32_t vsUnitType = 0;
    int32_t xActions = 0;
    float WhenUnderPercentHitPoints = 100.0f;
    int32_t WhenUnderArmySize = 0;
    int32_t WhenOverArmySize = 0;
    // How Value combines; all three 0 is additive.
    int32_t Additive = 0;
    int32_t Multiplicative = 0;
    int32_t Percent = 0;
    std::string AffectedUnits;
    std::string UnitClass;
    std::string CityUpgrade;
    int32_t IsProductionQueueEmpty = 0;
    std::string TerrainType;
    std::string BonusTileType;
    std::string MapStampName;
    int32_t ApplyToTile = 0;
    int32_t ApplyFromTileAtTacticalTurnStart = 1;
    int32_t RemoveWhenTargetLeavesTile = 0;
    int32_t UpgradableValue = 0;     // "HasUpgradableValue": formulas may be evaluated again
};

// A game-modifier definition ("GameModifier", type id 3): the one currency
// of every effect of the game (a stat change, an unlock, an income, a city
// discount, a summon, a map change). It is pure data plus queries; the world
// carries out what it does, and an applied modifier lives as a
// COrvaneGameModifierInstance holding its own clone.
//
// A modifier is a definition and a CGameModifier at once. Both bases count
// references; every counting call is routed to the definition's count, so
// the two views share one count and one lifetime. A modifier lives as long
// as a reference is held (keep-alive 0): by the definition that owns it, by
// an instance (its private clone) or by a list that collected it.
//
// Threads: filled by one loading thread; read-only afterwards, except
// clones, which belong to their instance on the game thread.
class COrvaneGameModifier : public CDataDefObject, public CGameModifier, public SGameModifierValues
{
public:
    static constexpr const char* TAG = "GameModifier";
    static constexpr int32_t TYPE_ID = 3;
    // Counts and lengths beyond these are refused as a hostile record.
    static constexpr uint32_t MAX_CALCULATORS = 256;
    static constexpr uint32_t MAX_SOUND_FX = 256;

    // Categories set by UpdateDerivedFields.
    enum ECategory : int32_t
    {
        CATEGORY_NONE = 0,
        CATEGORY_UNIT = 1,
        CATEGORY_UNIT_STAT = 2,
        CATEGORY_ARMY_STAT = 3,
        CATEGORY_MOVEMENT_COST = 4,
        CATEGORY_TACTICAL_UNIT = 5,
        CATEGORY_RESOURCE = 6,
        CATEGORY_PLAYER_ABILITY_BONUS = 7,
    };

    COrvaneGameModifier();
    // A clone: the defaults, then CopyFrom(source).
    explicit COrvaneGameModifier(const COrvaneGameModifier& source);
    COrvaneGameModifier& operator=(const COrvaneGameModifier&) = delete;
    ~COrvaneGameModifier() override;

    // A new clone with one reference for the caller.
    static COrvaneGameModifier* COrvaneGameModifierCopy(const COrvaneGameModifier& source);

    // ---- Reference counting: one count for both bases ----
    int32_t AddRef() override;
    // When the owned-by-improvement-type flag is set and this release drops
    // the last reference, a line warns that the improvement's modifier goes.
    int32_t Release() override;
    int32_t GetRefCount() const override;
    void SetKeepAlive(int32_t keepAlive) override;
    int32_t GetKeepAlive() const override;
    void SetDebugName(const char* name) override;
    const char* GetDebugName() const override;
    using CDataDefObject::GetOverReleaseCount;

    // Binary form: the CGameModifier serial, the definition base, then the
    // texts, floats, int32s, calculators and SoundFX list; fields newer than
    // the archive's version are left out (Save) or keep their defaults
    // (Load). Load reads the whole record before any of its own fields
    // reach the modifier: on 0 (a record cut short, a count above its cap or
    // beyond the bytes left; logged) they are unchanged and the caller drops
    // the modifier.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    // Only "Calculate", and only while calculators are held: the one whose
    // name hash is that of name, with a reference added.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Adopts a calculator (type id 108); 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new calculator for "Calculate" (one reference for the caller), null
    // for any other tag.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tags of the modifier (exact case); 0 for an unknown tag, a null or
    // empty tag or text.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    // Modifiers are written into their holders' elements: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    void ClearData() override { Reset(); }

    // Everything back to the defaults, calculators released, category and
    // both flags 0.
    void Reset();
    // Sets the internal name (unless one is set), copies every plain field
    // and deep-copies the calculators; then UpdateDerivedFields.
    void CopyFrom(const COrvaneGameModifier& source);

    // Setters with the XML's conversions; update nonzero runs UpdateDerivedFields.
    void SetModType(const char* text, int update);
    void SetAttribute(const char* text, int update);
    // "%" percent; "x", "X" or "*" multiplicative; anything else additive.
    void SetOperator(const char* text);
    void SetAttackStat(const char* text);
    void SetAffectedUnits(const char* text);
    void SetUnitClass(const char* text);
    void SetTerrainType(const char* text);
    void SetBonusTileType(const char* text);
    void SetUpgradeComparisonText(const char* text);
    void SetEffect(const char* text);
    void AddSoundFX(const char* text);

    // Category, then the sticky cost-discount flag.
    void UpdateDerivedFields();

    // Adds a "GameModifier" element under parent: its name, "ModType",
    // "Effect" when set, then the fields its ModType writes. Returns 0.
    int WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node parent) const;

    // Nests the calculators named by others, then evaluates "Value",
    // "ValueForFormattedDescription", "MaxValue" and "MinValue".
    void UpdateCalculatedValues();
    void CollectCalculatorOperandNames(std::vector<std::string>& names) const;
    void SetCalculatorValueOwner(IPropertyBucket* bucket, const char* name);
    // Borrowed; null when the list is empty. Drawn with CrtRand.
    const char* GetRandomSoundFX() const;

    // ---- Queries ----
    int32_t GetCategory() const { return m_Category; }
    int32_t IsCostDiscount() const { return m_CostDiscount; }
    int32_t IsOwnedByImprovementType() const { return m_OwnedByImprovementType; }
    void SetOwnedByImprovementType(int32_t owned) { m_OwnedByImprovementType = owned; }
    const std::vector<CValueCalculator*>& GetCalculators() const { return m_Calculators; }

    bool IsUnitModifier() const;
    bool IsUnitStatModifier() const;
    bool IsArmyStatModifier() const;
    bool IsMovementCostModifier() const;
    bool IsTacticalUnitModifier() const;
    bool IsResourceModifier() const;
    bool IsPlayerAbilityBonusModifier() const;
    bool IsConditionalUnitModifier() const;
    bool IsUnitStatModifierFor(const char* statName) const;
    bool IsSetUnitStatFor(const char* statName) const;
    bool IsUnlockAction() const;
    bool IsMovementCostOverride() const;
    bool IsUnitSummon() const;
    bool IsUnlockRangedAction() const;
    bool IsUnlockCombatAbility() const;
    bool IsMeleePassesAbility() const;
    bool IsMeleeAppliesSpell() const;
    bool IsMeleeDefenseAppliesSpell() const;
    bool IsCannotAttackAgainstHigher() const;
    bool IsDeathWard() const;
    bool IsSummon() const;
    bool IsBattleAutoCastSpell() const;
    bool IsHealthOrDamageModifierAttribute() const;
    bool IsGiveItem() const;
    // ModType "player"; or "Resource" naming a known resource type; or
    // the Attribute "Population" (what a treasure gives a player).
    bool IsPlayerReward() const;
    bool IsMapModifier() const;
    bool IsCityModifier() const;
    bool IsCityUnlockImprovement() const;
    bool IsResourceMultiplier() const;
    bool IsResourceStorage() const;
    bool IsConstructionResourceCost() const;
    // ModType "player"; or a one-time "Resource" modifier of a global
    // resource type or of "Population".
    bool IsPlayerWideModifier() const;
    bool HasEffect() const { return !Effect.empty(); }
    bool HasUpgradableValue() const { return UpgradableValue != 0; }

    const char* GetAffectedUnits() const { return AffectedUnits.c_str(); }
    const char* GetTerrainType() const { return TerrainType.c_str(); }
    // StrVal for an "UnlockImprovement" modifier, else null.
    const char* GetUnlockedImprovementName() const;

private:
    bool IsUnitAttribute(const char* attribute) const;
    void ReleaseCalculators();

    std::vector<CValueCalculator*> m_Calculators;   // one reference each
    int32_t m_Category = CATEGORY_NONE;
    int32_t m_CostDiscount = 0;                     // set by UpdateDerivedFields, cleared only by Reset
    int32_t m_OwnedByImprovementType = 0;
};

// The registry's creator for "GameModifier": a new modifier, count 0.
CDataDefObject* CreateOrvaneGameModifierDef();
// Builds the tag table once; later calls do nothing.
void BuildGameModifierTagTable();
