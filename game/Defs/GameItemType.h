#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Data/DataDefObject.h"
#include "game/AI/AIDataList.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCity;
class CFactionConfig;
class CGameItemTypeArtDef;
class CGameItemTypeModel;
class COrvaneGameModifier;
class CPlayer;
class CPrereqType;
class CProductionRequirementType;
class CResourceQuantity;
class CSoundPack;
class CSpellDef;
class CUnit;
class CXMLFileCreator;
class CTechManager;

// One kind of equipment or item (XML element "GameItemType", type id 1): a
// weapon, armour, a mount, clothes or hair for a sovereign, an accessory, a
// quest item or a usable trinket. It says which slots it fills, what kind of
// weapon it is, what it weighs, costs and requires, what it does (game
// modifiers) and which art def draws it. Units and designs carry item types,
// shops sell them, treasure and modifiers give them. The global list and its
// look-ups are GameItemTypeRegistry.h; the art is GameItemTypeArtDef.h.
//
// A player's own item is written as a user items file (WriteUserItemFile)
// that carries every field the reader takes, so it reads back whole.
//
// Ownership: one reference on every game modifier, prerequisite, production
// requirement and AI hint it lists and on its art def; Reset releases them.
//
// Threads: filled by one loading thread and read afterwards. The game
// modifier list is guarded by m_ModifierLock (adding, resetting, saving,
// loading, writing and the modifier queries take it); the other fields
// only change while definitions load.
class CGameItemType : public CDataDefObject
{
public:
    static constexpr const char* TAG = "GameItemType";
    static constexpr int32_t TYPE_ID = 1;
    // The first archive versions whose records hold these fields.
    static constexpr int32_t VERSION_HIDE_IN_ZARIDIDORUR = 16;
    static constexpr int32_t VERSION_AI_DATA = 29;
    static constexpr int32_t VERSION_RARITY_DISPLAY = 38;
    static constexpr int32_t VERSION_AFFECTS_GLOBAL_RESOURCES = 41;
    static constexpr int32_t VERSION_CUT_SCENE_DATA_PACK = 98;
    // The root element of a user items file.
    static constexpr const char* USER_FILE_ROOT = "GameItemTypes";

    // The defaults (Reset).
    CGameItemType();
    CGameItemType(const CGameItemType&) = delete;
    CGameItemType& operator=(const CGameItemType&) = delete;
    // Resets first.
    ~CGameItemType() override;

    // The base record, the texts, the numbers, the slots, the random-unit
    // likelihoods, the modifiers, prerequisites and production requirements
    // (int32 count and records each) and the AI hints. Load appends to the
    // lists as they are (it is used on fresh types); 1 when read whole, 0 for
    // a null archive or a short or hostile stream (the archive's error is
    // set and the caller drops the type).
    int Load(CSaveArchive* archive) override;
    // 1 when written, 0 for a null archive.
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Game modifiers, prerequisites, production requirements, AI hints, and
    // a nested art def (which becomes the item's art def): referenced, 1.
    // 0 for null, another type or a child not of the expected class.
    int AddChild(CDataDefObject* child) override;
    // A new "GameModifier", "Prereq", "ProductionRequirement" (these two
    // named) or "AIData" with one reference for the caller; null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The tag table in the .cpp, any letter case. 1 for a tag of the item's,
    // 0 otherwise (nothing changes).
    int SetField(const char* name, const char* value) override;
    // Resolves ArtDef when no art def is held yet, then files the AI hints.
    // Always 1.
    int OnEndLoadData() override;
    // The user items file "<user folder>/Items/<safe name>.xml" (see
    // WriteUserItemFile). E_FAIL without a game shell.
    HRESULT WriteXML(const char* fileName, int overwrite) override;
    void ClearData() override { Reset(); }

    // Every field back to its default, every child and the art def released.
    // CutSceneDataPack keeps its value.
    void Reset();

    // Writes the user items file of this item into folder/Items. The file
    // name is fileName made safe (MakeSafeFileName: no folder parts, no
    // characters a file system refuses) with ".xml". E_FAIL when the name is
    // empty, the file exists and overwrite is 0, or a child cannot write its
    // element; nothing is written then. Else the writer's result.
    HRESULT WriteUserItemFile(const char* folder, const char* fileName, int overwrite);
    // The path WriteUserItemFile writes for a file name; empty when the name
    // gives no safe file name.
    static std::string MakeUserItemFilePath(const char* folder, const char* fileName);

    // ---- Setters ----
    // 0 while IsAccessory is set.
    void SetCanBeEquipped(int32_t value);
    // A nonzero value also clears CanBeEquipped.
    void SetIsAccessory(int32_t value);
    // No check for duplicates.
    void AddSlotType(int32_t slot) { m_SlotTypes.push_back(slot); }
    void SetStoreAvab(const char* text);
    void SetReqUnit(const char* text);

    // ---- Fields ----
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetArtDefName() const { return m_ArtDefName; }
    // Borrowed; null when none was resolved.
    CGameItemTypeArtDef* PeekArtDef() const { return m_ArtDef; }
    int32_t GetWorth() const { return m_Worth; }
    int32_t GetCountInWorld() const { return m_CountInWorld; }
    int32_t GetLimitInWorld() const { return m_LimitInWorld; }
    // The counting look-ups of the registry raise the count.
    void IncrementCountInWorld() { ++m_CountInWorld; }
    const std::string& GetStoreAvab() const { return m_StoreAvab; }
    int32_t GetLikelihood() const { return m_Likelihood; }
    const std::string& GetReqUnit() const { return m_ReqUnit; }
    int32_t GetReqLvl() const { return m_ReqLvl; }
    int32_t GetReqMoral() const { return m_ReqMoral; }
    int32_t GetWeight() const { return m_Weight; }
    int32_t GetWeaponType() const { return m_WeaponType; }
    int32_t GetTacticalRange() const { return m_TacticalRange; }
    const std::vector<int32_t>& GetSlotTypeList() const { return m_SlotTypes; }
    int32_t IsQuestItem() const { return m_IsQuestItem; }
    const std::map<int32_t, int32_t>& GetRandomUnitLikelihoods() const { return m_RandomUnitLikelihoods; }
    const std::string& GetSubtype() const { return m_Subtype; }
    int32_t GetCustomizationPointCost() const { return m_CustomizationPointCost; }
    int32_t IsAvailableForSovereignCustomization() const { return m_IsAvailableForSovereignCustomization; }
    int32_t IsAvailableForUnitDesign() const { return m_IsAvailableForUnitDesign; }
    int32_t GetShopValue() const { return m_ShopValue; }
    int32_t GetShopAdventureLvlReq() const { return m_ShopAdventureLvlReq; }
    float GetAdditionalTrainingTurns() const { return m_AdditionalTrainingTurns; }
    int32_t IsUsable() const { return m_IsUsable; }
    int32_t IsUsableInBattle() const { return m_UsableInBattle; }
    int32_t AffectsGlobalResources() const { return m_AffectsGlobalResources; }
    int32_t GetHideInZarididorur() const { return m_HideInZarididorur; }
    const std::string& GetRarityDisplay() const { return m_RarityDisplay; }
    const std::string& GetCutSceneDataPack() const { return m_CutSceneDataPack; }
    const CAIDataList& GetAIData() const { return m_AIData; }
    int32_t GetModifierCount() const;
    int32_t GetProductionRequirementCount() const { return int32_t(m_ProductionRequirements.size()); }
    // Borrowed; null out of range.
    CProductionRequirementType* PeekProductionRequirement(int32_t index) const;

    // ---- Slots and kinds ----
    // ITEM_SLOT_NONE for an index outside the slot list.
    int32_t GetSlotType(int32_t index) const;
    bool HasSlotType(int32_t slot) const;
    // Appends every slot.
    void GetSlotTypes(std::vector<int32_t>& out) const;
    int32_t GetCanBeEquipped() const { return m_CanBeEquipped; }
    int32_t GetIsAccessory() const { return m_IsAccessory; }
    int32_t GetHeroOnly() const { return m_HeroOnly; }
    // Bow and staff.
    bool IsRangedWeapon() const;
    bool IsFaceItem() const;
    bool IsMount() const;
    bool UsesWeaponAndDefenseSlots() const;
    bool IsEquippableWeapon() const;
    // Subtype "Clothes" / "Hair", any letter case.
    bool IsClothes() const;
    bool IsHair() const;
    // Equippable, not clothes or hair, not an accessory, and no face, mount
    // or weapon slot.
    bool IsArmor() const;
    // 0 when the kind has no entry.
    int32_t GetRandomUnitLikelihood(int32_t kind) const;

    // ---- Value and costs ----
    // The gold value: ShopValue, or when that is 0 the value of the
    // production requirements (Gold 1.5 each, Metal, Materials and
    // RefinedCrystal (amount + 1) times 10, 3 and 25), doubled for armour.
    // Sold: a fifth of it. Bought: times the price factor of the city it is
    // bought in (1.0 outside a city). Truncated toward zero.
    int32_t GetValue(int32_t sell, float cityPriceFactor) const;
    // Adds the "Resource" production requirements to the list, an existing
    // entry of the resource growing; clearFirst empties the list first.
    // Requirements naming no loaded resource type are skipped.
    void AddResourceCosts(std::vector<CResourceQuantity>& list, int32_t clearFirst) const;

    // ---- Prerequisites ----
    int32_t GetPrereqCount() const { return int32_t(m_Prereqs.size()); }
    // With a reference; null out of range.
    CPrereqType* GetPrereq(int32_t index) const;
    // Kinds are alternatives within themselves and must all hold; Tech
    // prerequisites ask techs (null: the player's own manager; no manager:
    // no technology known) whether it knows the technology; with requireTech
    // the item needs a Tech prerequisite and every one of them known. Kinds
    // that no player test covers (Resource, BuildingRequirement, UnitStat
    // and unknown types) make the item unavailable.
    bool IsAvailableToPlayer(const CPlayer* player, const CTechManager* techs, int32_t requireTech) const;
    // The same, the Tech prerequisites asked through
    // CPrereqType::IsSatisfiedForTechManager.
    bool ArePrereqsMetByPlayer(const CPlayer* player, const CTechManager* techs, int32_t requireTech) const;
    // A Race prerequisite naming the faction's race, or an AbilityBonusOption
    // one the faction selected. False without prerequisites or a faction.
    bool IsAvailableToFaction(const CFactionConfig* faction) const;
    // The level a "UnitStat_Level" prerequisite's Attribute gives; 0 when none.
    int32_t GetRequiredLevel() const;

    // ---- Game modifiers and stats ----
    // With a reference; null out of range.
    COrvaneGameModifier* GetModifier(int32_t index) const;
    // Appends every modifier with a reference.
    void GetModifiers(std::vector<COrvaneGameModifier*>& out) const;
    // ModType and Attribute, any letter case; false when either is null.
    bool HasModifier(const char* modType, const char* attribute) const;
    bool HasUseSpellModifier() const;
    // The spell the StrVal of the first "Unit"/"UseSpell" modifier names,
    // with a reference; null when there is no such modifier or spell.
    CSpellDef* GetUseSpell() const;
    // AccumulateModifierValues over the item's modifiers.
    bool AccumulateModifierValues(const char* modType, const char* attribute, float& sum, float& product,
                                  float& percent, const char* strVal) const;
    // The summed Value of the unit-stat modifiers of that stat; the combined
    // names sum over the stat types of their group, "UnitStat_DefenseDisplay"
    // is the pierce defense and "UnitStat_Damage" is always 0.
    float GetStatBonus(const char* statName) const;
    float GetCombinedAttackBonus() const;
    float GetCombinedPhysicalAttackBonus() const;
    float GetCombinedPhysicalDefenseBonus() const;
    // Appends, with a reference, every unit-stat modifier of that stat.
    void GetStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out) const;
    // The stat of the first unit-stat modifier whose stat type is a physical
    // attack; null when none. Owned by the stat type registry.
    const char* GetPhysicalAttackStatName() const;
    // True for a null unit; else false at the first modifier the unit may
    // not take, the reason (a "Warnings" string-table text) in warningOut
    // when given. An "UnlockUnitAbility" modifier needs a champion that
    // does not hold the ability option yet; every other modifier is taken.
    bool CanApplyModifiersTo(const CUnit* unit, std::string* warningOut) const;

    // ---- Computer-player hints ----
    float GetAIHintValue(const char* kind, bool atWar, bool earlyBuildUp) const;
    // Replaces out with the hint's list; leaves it alone without a hint.
    void GetAIHintList(std::vector<int32_t>& out, const char* kind) const;

    // ---- Art (for a unit model type; null for the default) ----
    // Null without art.
    const char* GetIconFile(const char* modelType) const;
    // The icon's name with "_bg" before its extension; "_bg" without art.
    std::string GetIconBackgroundFile(const char* modelType) const;
    // 255 without art.
    int32_t GetTintR(const char* modelType) const;
    int32_t GetTintG(const char* modelType) const;
    int32_t GetTintB(const char* modelType) const;
    // Null without art; the empty text for an empty sound list.
    const char* GetRandomSFX(const char* modelType) const;
    const char* GetRandomEquipSFX(const char* modelType) const;
    const char* GetRandomAttackSFX(const char* modelType) const;
    const char* GetOnHitParticleName(const char* modelType) const;
    const char* GetMapParticle(const char* modelType) const;
    const char* GetMountedAnimationPack(const char* modelType) const;
    // 100 without art.
    int32_t GetMapParticleScale(const char* modelType) const;
    // The sound pack the art names, with a reference; null when none.
    CSoundPack* GetSoundPack(const char* modelType) const;
    // With a reference; null without art or out of range.
    CGameItemTypeModel* GetModel(int32_t index, const char* modelType) const;
    // Appends with a reference each; nothing without art.
    void GetModels(std::vector<CGameItemTypeModel*>& out, const char* modelType) const;
    // True without art.
    bool HasArtForModelType(const char* modelType) const;

private:
    // One row of the XML tag table (see the .cpp).
    struct STag;
    static const STag* FindTag(const char* tag);
    void SetArtDef(CGameItemTypeArtDef* artDef);
    void ReleaseChildren();
    int LoadChildren(CSaveArchive* archive);
    int WriteUserItemElement(CXMLFileCreator& creator) const;

    std::string m_DisplayName;
    std::string m_Description;
    std::string m_ArtDefName;
    CGameItemTypeArtDef* m_ArtDef = nullptr;      // one reference
    int32_t m_Worth = 0;
    int32_t m_Reserved = 0;                        // carried by the archive only
    int32_t m_CountInWorld = 0;
    int32_t m_LimitInWorld = 0;                    // 0: no limit
    std::string m_StoreAvab;
    mutable CRecursiveLock m_ModifierLock;
    std::vector<COrvaneGameModifier*> m_GameModifiers;   // one reference each, under m_ModifierLock
    int32_t m_Likelihood = 0;
    std::vector<CPrereqType*> m_Prereqs;                          // one reference each
    std::vector<CProductionRequirementType*> m_ProductionRequirements;   // one reference each
    std::string m_ReqUnit;
    int32_t m_ReqLvl = 0;
    int32_t m_ReqMoral = 0;
    int32_t m_CanBeEquipped = 0;
    int32_t m_Weight = 0;
    int32_t m_WeaponType = -1;
    int32_t m_TacticalRange = 1;
    std::vector<int32_t> m_SlotTypes;              // EItemSlotType values, in the order read
    int32_t m_IsAccessory = 0;
    int32_t m_HeroOnly = 0;
    int32_t m_IsQuestItem = 0;
    std::map<int32_t, int32_t> m_RandomUnitLikelihoods;   // ERandomUnitKind -> likelihood
    std::string m_Subtype;
    int32_t m_CustomizationPointCost = 0;
    int32_t m_IsAvailableForSovereignCustomization = 1;
    int32_t m_IsAvailableForUnitDesign = 1;
    int32_t m_ShopValue = 0;
    int32_t m_ShopAdventureLvlReq = 0;
    float m_AdditionalTrainingTurns = 0.0f;
    int32_t m_IsUsable = 1;
    int32_t m_UsableInBattle = 0;
    int32_t m_AffectsGlobalResources = 0;
    int32_t m_HideInZarididorur = 0;
    std::string m_RarityDisplay;
    std::string m_CutSceneDataPack;
    CAIDataList m_AIData;
};

// Slot filters. HasAllSlotTypes: the item lists exactly as many slots as
// slots holds and every one of them (an empty list matches an item without
// slots). HasAnySlotType: the item lists one of slots (false for an empty
// list or an item without slots). Both false for a null item.
bool HasAllSlotTypes(const std::vector<int32_t>& slots, const CGameItemType* item);
bool HasAnySlotType(const std::vector<int32_t>& slots, const CGameItemType* item);

// True when every BuildingRequirement prerequisite of the list holds for the
// city; at the first that does not, its Attribute goes to outName and the
// answer is false. Other kinds and null entries are passed over.
bool CheckBuildingPrereqs(const std::vector<CPrereqType*>& prereqs, const CCity* city, std::string& outName);
