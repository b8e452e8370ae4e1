#pragma once

#include "game/AI/AIDataList.h"
#include "game/Defs/LevelMilestoneContainer.h"
#include "game/Defs/MapObjectPlacementDef.h"

#include <pugixml.hpp>

#include <cfloat>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CAbilityBonusOption;
class CCity;
class CEffectAttachment;
class CEquipmentUpgradeDef;
class CGameItemType;
class CInfoCardBackground;
class CMedallionList;
class COrvaneGameModifier;
class CPlayer;
class CPrereqType;
class CProductionRequirementType;
class CResourceQuantity;
class CSaveArchive;
class CTreasureDef;
class CUnit;
class CUnitGroupingType;
class CUnitTextureDef;
class CXMLFileCreator;
class CTechManager;
struct SUnitAnimationPackInfo;

// The design from which units are made (XML element "UnitType", type id
// 10): a built-in unit, monster, champion or sovereign read from the data,
// and players' designs. Units keep a reference to their type and read their
// texts, flags, model, equipment and base stats (level milestones) from it.
// Every type sits in the unit type registry (UnitTypeRegistry.h). The map
// placement rules ("Rarity", "Unique", ...) are those of the base.
//
// Files by concern: UnitType.cpp (construction, copy, reset, the small
// setters), UnitTypeFields.cpp (the tag table and SetField),
// UnitTypeArchive.cpp (the binary form), UnitTypeChildren.cpp (child
// definitions and the end-of-load resolution), UnitTypeEquipment.cpp and
// UnitTypeAbilities.cpp (equipment, upgrade rules, ability options,
// modifiers and attachments).
//
// Every definition held in a list or pointer holds one reference. The
// children the type reads (modifiers, prerequisites, production
// requirements, medallions, treasures, attachments, upgrade rules) are its
// own; equipment, ability options and AI traits are registry definitions
// found by name. The info card background is borrowed: the background list
// links and unlinks it (InfoCardBackground.h).
//
// Threads: built on a loading thread or the game thread; the registry's
// lock guards the registry, not the fields.
class CUnitType : public CMapObjectPlacementDef
{
public:
    static constexpr const char* TAG = "UnitType";
    static constexpr int32_t TYPE_ID = 10;

    // "MovementType".
    static constexpr int32_t MOVEMENT_LAND = 0;
    static constexpr int32_t MOVEMENT_WATER = 1;
    static constexpr int32_t MOVEMENT_AIR = 2;
    static constexpr int32_t MOVEMENT_CHASM = 3;
    // "CreatureType" when none is named (ParseMonsterClass of any other name).
    static constexpr int32_t DEFAULT_CREATURE_TYPE = 4;
    // Material slots of the texture and colour overrides: Skin 1 .. Crest 14.
    static constexpr int32_t MATERIAL_SLOT_FIRST = 1;
    static constexpr int32_t MATERIAL_SLOT_EYES = 13;
    static constexpr int32_t MATERIAL_SLOT_LAST = 14;
    // Slots a colour or texture entry may hold: 0 .. 17, the model's whole
    // colour table (the faction slot 0 and 15 .. 17 have no tag name).
    static constexpr int32_t COLOR_SLOT_COUNT = 18;
    // Animation ids of the particle effects: 0 .. 160.
    static constexpr int32_t MAX_ANIMATION_ID = 160;
    static constexpr const char* DEFAULT_SHADOW_IMAGE = "Gfx/Decals/UnitShadow.png";

    struct STextureEntry
    {
        int32_t slot = -1;
        std::string path;
        bool operator==(const STextureEntry&) const = default;
    };
    struct SColorEntry
    {
        int32_t slot = -1;
        float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        bool operator==(const SColorEntry&) const = default;
    };
    struct SAnimationParticleEffect
    {
        float scale = 1.0f;
        std::string effectName;
        std::string eventType;   // "AttackHit", "EffectAttach", "Swing", "CameraShake"
        float offset[3] = {0.0f, 0.0f, 0.0f};
        bool operator==(const SAnimationParticleEffect&) const = default;
    };

    // The defaults; takes the next serial number (sequence number).
    CUnitType();
    // A copy of the design (see the .cpp for what is copied) without the
    // internal name or placement rules. A null source logs "WARNING: Failed
    // to copy a unit type because passed-in unit type is NULL" and gives the
    // defaults. Takes the next serial number.
    explicit CUnitType(const CUnitType* source);
    CUnitType(const CUnitType&) = delete;
    CUnitType& operator=(const CUnitType&) = delete;
    ~CUnitType() override;

    // The placement record, then every field and child (UnitTypeArchive.cpp);
    // Load reads every older form the stream's version announces. Begins with
    // ResetToDefaults. 1 when read whole; 0 for a null archive or a short or
    // hostile stream (logged with "ERROR: "; the type is then back at its
    // defaults). Save writes the form of the archive's version, leaving out
    // what that version's reader skips.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // A unit type never reuses a child: null.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Adopts a child into the list of its type; 1 when adopted, 0 for a
    // child of another class than its type id names, or any other id.
    int AddChild(CDataDefObject* child) override;
    // A new child for the child vocabulary (one reference), or null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // The placement tags first, then the unit type tag table (exact case);
    // 1 when taken. 0 for a null or empty tag, "NPCRecruitmentText_WhenFree"
    // and a tag outside the table (logged with "WARNING: ").
    int SetField(const char* name, const char* value) override;
    // Resolves the names read (equipment, auto-created equipment, ability
    // options, AI traits), gives a type without medallions an empty list and
    // sorts the upgrade rules by category, keeping the order within one.
    // Running it again adds nothing. Always 1.
    int OnEndLoadData() override;
    // The auto-created equipment's names resolved (part of OnEndLoadData):
    // their look-ups count the items handed out, and an item at its world
    // limit is not, so the list calls this in its order before the types'
    // end-of-load steps are shared out. Running it again adds nothing.
    void ResolveAutoCreateEquipmentNames();
    // The design file of baseName in the "Units" folder of the game shell's
    // user folder (WriteDesignFile); E_FAIL without a shell.
    HRESULT WriteXML(const char* baseName, int overwrite) override;
    // ResetToDefaults.
    void ClearData() override;

    // The defaults, releasing every reference of the lists it empties. Some
    // fields keep their values (see the .cpp).
    void ResetToDefaults();

    // ---- Small setters ----
    // Nothing for a null path or slot -1; slot 13 (Eyes) also sets the eye
    // texture; one entry per slot, the later path wins.
    void SetTexture(int32_t slot, const char* path);
    // Nothing for slot -1; one entry per slot, the later colour wins.
    void SetColor(int32_t slot, const float rgba[4]);
    // Bits 24-31 alpha, 16-23 red, 8-15 green, 0-7 blue; a channel at or
    // below 0.0 (NaN too) is 0, at or above 1.0 255, else rounded.
    static uint32_t PackColor(const float rgba[4]);
    // Slot -1 and an empty path out of range.
    void GetTextureEntry(uint32_t index, int32_t& slot, std::string& path) const;
    // Ignores null and names already listed (ignoring case).
    void AddStartingSpellbook(const char* name);
    bool HasStartingSpellbook(const char* name) const;
    void AddNPCPartyMember(const char* name);
    void AddPartyMemberGrouping(const char* name);
    // Ignores null; takes a reference.
    void AddEffectAttachment(CEffectAttachment* attachment);
    // Ignores ids above 160 (negative ones too); replaces an earlier record.
    void AddAnimationParticleEffect(int32_t animationId, const std::string& effectName, float scale,
                                    const char* eventType, float offsetX, float offsetY, float offsetZ);
    // A modifier unlocks the action "BuildTown".
    bool CanBuildTown() const;
    // Marks a deleted player design; a mark other than 0 asks the registry
    // to purge at the end of the turn.
    void SetPendingDeletion(int32_t value);
    int32_t GetPendingDeletion() const { return m_PendingDeletion; }
    void SetUserDesigned(int32_t value) { m_UserDesigned = value; }
    // The design page's marks on a design it edits and saves.
    void SetCanBeDesigned(int32_t value) { m_CanBeDesigned = value; }
    void SetUnlockableUnitType(int32_t value) { m_IsUnlockableUnitType = value; }
    void SetUnitTypeVersion(int32_t value) { m_UnitTypeVersion = value; }
    // The design page's edits of a design's texts and figure.
    void SetDisplayName(const char* text) { m_DisplayName = text != nullptr ? text : ""; }
    void SetDescription(const char* text) { m_Description = text != nullptr ? text : ""; }
    void SetModelScale(float scale) { m_ModelScale = scale; }
    // No info card background, by name or link.
    void ClearInfoCardBackground()
    {
        m_InfoCardBackgroundName.clear();
        m_InfoCardBackground = nullptr;
    }
    // The card editor's edits of a type's card: the unit's shown name
    // (UnitDisplayName), the cloth pose, the background by link and name
    // (null: none) and whether it is mirrored.
    void SetUnitDisplayName(const char* text) { m_UnitDisplayName = text != nullptr ? text : ""; }
    void SetClothPoseIndex(int32_t index) { m_ClothPoseIndex = index; }
    void ChooseInfoCardBackground(CInfoCardBackground* background);
    void SetInfoCardBackgroundFlipped(int32_t flipped) { m_InfoCardBackgroundFlipped = flipped != 0 ? 1 : 0; }
    // A copy registered for one game's set-up only (the opponent set-up's
    // sovereigns of a faction already in play), unregistered by it again.
    void SetTemporary(int32_t value) { m_Temporary = value; }
    int32_t IsTemporary() const { return m_Temporary; }

    // ---- Queries ----
    int32_t GetAIUnitRole() const { return m_AIUnitRole; }
    void SetAIUnitRole(int32_t role) { m_AIUnitRole = role; }
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetClassName() const { return m_Class; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetQuote() const { return m_Quote; }
    const std::string& GetBackstory() const { return m_Backstory; }
    const std::string& GetShadowImage() const { return m_ShadowImage; }
    // The unit's personal name (champions, sovereigns).
    const std::string& GetUnitDisplayName() const { return m_UnitDisplayName; }
    uint32_t GetChampionID() const { return m_ChampionID; }
    const std::string& GetModelPath() const { return m_ModelPath; }
    const std::string& GetSkeletonPath() const { return m_SkeletonPath; }
    const std::string& GetEyeTexture() const { return m_EyeTexture; }
    const std::string& GetAnimationPack() const { return m_AnimationPack; }
    const std::string& GetMountedAnimationPack() const { return m_MountedAnimationPack; }
    const std::string& GetIcon() const { return m_Icon; }
    float GetModelScale() const { return m_ModelScale; }
    // -1 means that the model scale applies.
    float GetTacticalModelScale() const { return m_TacticalModelScale; }
    float GetEquipmentScale() const { return m_EquipmentScale; }
    float GetClothMapScale() const { return m_ClothMapScale; }
    float GetSpeedScale() const { return m_SpeedScale; }
    float GetMaxScaleMainMap() const { return m_MaxScaleMainMap; }
    int32_t GetMovementType() const { return m_MovementType; }
    // "ShowAsSingleUnit": the world map and the screens show one figure.
    int32_t GetShowAsSingleUnit() const { return m_ShowAsSingleUnit; }
    bool IsBoat() const { return m_MovementType == MOVEMENT_WATER; }
    const std::string& GetSoundPack() const { return m_SoundPack; }
    const std::string& GetAbilityText() const { return m_Ability; }
    const std::string& GetGroupingType() const { return m_GroupingType; }
    const std::string& GetUnitModelType() const { return m_UnitModelType; }
    const std::string& GetAllegianceText() const { return m_Allegiance; }
    // 0 Kingdom, 1 Empire, -1 none.
    int32_t GetAllegianceIndex() const { return m_AllegianceIndex; }
    const std::string& GetRaceType() const { return m_RaceType; }
    const std::string& GetFactionToLead() const { return m_FactionToLead; }
    const std::string& GetAIMilitaryStrategy() const { return m_AIMilitaryStrategy; }
    const std::string& GetCreatorFactionName() const { return m_CreatorFactionName; }
    const std::string& GetNPCRecruitmentText() const { return m_NPCRecruitmentText; }
    // The starting advisor's introduction, tagged for the player it advises
    // (set by CPlayer::SetupNPCIntroduction, not read from the definition).
    const std::string& GetNPCRecruitmentTextWhenFree() const { return m_NPCRecruitmentTextWhenFree; }
    void SetNPCRecruitmentTextWhenFree(const std::string& text) { m_NPCRecruitmentTextWhenFree = text; }
    int32_t GetGender() const { return m_Gender; }
    int32_t GetCreatureType() const { return m_CreatureType; }
    // -1 for none.
    int32_t GetSpawnRating() const { return m_SpawnRating; }
    int32_t GetNPCSpawnLikelihood() const { return m_NPCSpawnLikelihood; }
    int32_t GetNPCTalentValue() const { return m_NPCTalentValue; }
    int32_t GetNPCFreeRecruit() const { return m_NPCFreeRecruit; }
    int32_t GetNPCIsRecruitable() const { return m_NPCIsRecruitable; }
    int32_t GetNPCRecruitCostOverride() const { return m_NPCRecruitCostOverride; }
    int32_t IsSovereign() const { return m_IsSovereign; }
    int32_t IsChampion() const { return m_IsChampion; }
    int32_t IsCatapult() const { return m_IsCatapult; }
    int32_t IsNPC() const { return m_IsNPC; }
    int32_t IsCaravan() const { return m_IsCaravan; }
    int32_t IsQuestUnit() const { return m_IsQuestUnit; }
    int32_t IsLimitedUnitType() const { return m_IsLimitedUnitType; }
    int32_t IsUniqueButBuildable() const { return m_IsUniqueButBuildable; }
    int32_t IsAIOnlyUnit() const { return m_IsAIOnlyUnit; }
    int32_t IsSpellcaster() const { return m_IsSpellcaster; }
    int32_t IsWandering() const { return m_IsWandering; }
    float GetMinSpawn() const { return m_MinSpawn; }
    float GetMaxSpawn() const { return m_MaxSpawn; }
    int32_t HasWages() const { return m_HasWages; }
    int32_t HasEssence() const { return m_HasEssence; }
    int32_t IsUserDesigned() const { return m_UserDesigned; }
    int32_t CanBeDesigned() const { return m_CanBeDesigned; }
    int32_t IsUnlockableUnitType() const { return m_IsUnlockableUnitType; }
    int32_t RequiresCityUnlock() const { return m_RequiresCityUnlock; }
    int32_t GetHideInSetupLists() const { return m_HideInSetupLists; }
    int32_t GetHideInZarididorur() const { return m_HideInZarididorur; }
    int32_t GetAllowGrouping() const { return m_AllowGrouping; }
    int32_t GetTileRadius() const { return m_TileRadius; }
    int32_t GetBattleAnimationBehavior() const { return m_BattleAnimationBehavior; }
    int32_t GetIgnoreItemTrainingCosts() const { return m_IgnoreItemTrainingCosts; }
    float GetAdditionalTrainingTurns() const { return m_AdditionalTrainingTurns; }
    float GetWageOverride() const { return m_WageOverride; }
    int32_t GetUnitTypeVersion() const { return m_UnitTypeVersion; }
    int32_t GetPerksOnLevelUp() const { return m_GetPerksOnLevelUp; }
    int32_t GetDividesBattleExp() const { return m_DividesBattleExp; }
    int32_t GetCanSqueeze() const { return m_CanSqueeze; }
    const std::vector<std::string>& GetNPCPartyMembers() const { return m_NPCPartyMembers; }
    const std::vector<std::string>& GetPartyMemberGroupings() const { return m_PartyMemberGroupings; }
    const std::vector<std::string>& GetStartingSpellbooks() const { return m_StartingSpellbook; }
    const std::vector<std::string>& GetOnSelectSFX() const { return m_OnSelectSFX; }
    const std::vector<STextureEntry>& GetTextures() const { return m_Textures; }
    const std::vector<SColorEntry>& GetColors() const { return m_Colors; }
    const std::map<int32_t, SAnimationParticleEffect>& GetAnimationParticleEffects() const
    {
        return m_AnimationParticleEffects;
    }
    const CAIDataList& GetAIData() const { return m_AIData; }
    // Borrowed; the type holds one reference on each.
    const std::vector<COrvaneGameModifier*>& GetModifiers() const { return m_Modifiers; }
    const std::vector<CPrereqType*>& GetPrereqs() const { return m_Prereqs; }
    const std::vector<CProductionRequirementType*>& GetProductionRequirements() const
    {
        return m_ProductionRequirements;
    }
    const std::vector<CTreasureDef*>& GetTreasures() const { return m_Treasures; }
    const std::vector<CEffectAttachment*>& GetEffectAttachments() const { return m_EffectAttachments; }
    const std::vector<CEquipmentUpgradeDef*>& GetEquipmentUpgrades() const { return m_EquipmentUpgrades; }
    CMedallionList* PeekMedallions() const { return m_Medallions; }

    // The per-game mark of NPC placement.
    int32_t IsNPCSpawned() const { return m_IsNPCSpawned; }
    void SetNPCSpawned(int32_t value) { m_IsNPCSpawned = value; }

    // The base stats from the level milestones.
    float GetBaseStatAtLevel(uint32_t level, const char* statName) const;
    int32_t GetBaseStatsAtLevel(uint32_t level, std::map<std::string, float>& out) const;
    const CLevelMilestoneContainer& GetLevelMilestones() const { return m_LevelMilestones; }

    // The text of a table tag still kept as text ("AnimationParticleEffect"
    // until the animation names are known), or null.
    const char* FindKeptField(const char* tag) const;
    // A selected ability option, or a name read and not yet resolved, of
    // that internal name (any case): every unit of the type has it.
    bool HasSelectedAbilityBonusOption(const char* name) const;

    // The "InfoCardBackground" name; null when none.
    const char* GetInfoCardBackgroundName() const;
    int32_t GetInfoCardBackgroundFlipped() const { return m_InfoCardBackgroundFlipped; }
    // Borrowed from the background list, which unlinks every unit type
    // before it drops a background; null until linked after loading.
    CInfoCardBackground* GetInfoCardBackground() const { return m_InfoCardBackground; }
    void SetInfoCardBackground(CInfoCardBackground* background) { m_InfoCardBackground = background; }

    // ---- Equipment (UnitTypeEquipment.cpp) ----
    // Nothing for null or an item that can be neither equipped nor worn as
    // an accessory. The item displaces the last entry of each of its slots;
    // a face item goes first, any other last.
    void AddEquipment(CGameItemType* item);
    void RemoveEquipment(CGameItemType* item);
    void RemoveLastEquipmentInSlot(int32_t slot);
    bool HasEquipmentInSlot(int32_t slot) const;
    // With a reference; null for slot 12 or more or none.
    CGameItemType* GetEquipmentInSlot(int32_t slot) const;
    int32_t GetEquipmentCount() const { return int32_t(m_Equipment.size()); }
    CGameItemType* GetEquipmentByIndex(int32_t index) const;
    bool HasEquipment(const CGameItemType* item) const;
    int32_t CountAccessories() const;
    int32_t GetEquipmentCustomizationCost() const;
    void CollectEquipmentSlotTypes(std::vector<int32_t>& out) const;
    // The base equipment with each rule's best item for the player in
    // place of what shares its slots (rules for the upgrade actions only
    // left out). Each item with a reference. *outMissingWeapon is 1 when a
    // weapon rule found nothing. A player index without a player logs a
    // "WARNING: " line and the rules search without one.
    void GetEquipmentForPlayer(std::vector<CGameItemType*>& out, int32_t playerIndex,
                               int32_t* outMissingWeapon) const;
    // The items a living unit would take by upgrading for the action
    // (ids of the unit actions: 23 "UpgradeWeaponry", 24 "UpgradeArmor").
    void GetEquipmentUpgradesForUnit(std::vector<CGameItemType*>& out, const CUnit* unit, int32_t playerIndex,
                                     int32_t unitAction) const;
    // Appends unless null or already held.
    void AddAutoCreateEquipment(CGameItemType* item);
    // Nothing for null or an item not held.
    void RemoveAutoCreateEquipment(CGameItemType* item);
    int32_t GetAutoCreateEquipmentCount() const { return int32_t(m_AutoCreateEquipment.size()); }
    CGameItemType* GetAutoCreateEquipmentByIndex(int32_t index) const;

    // ---- Equipment upgrade rules (UnitTypeEquipment.cpp) ----
    bool HasEquipmentUpgrades() const { return !m_EquipmentUpgrades.empty(); }
    bool HasEquipmentUpgradeForSlot(int32_t slot) const;
    // 0 for null; else drops every rule sharing a slot with it, appends it
    // with a reference and gives 1.
    int32_t AddEquipmentUpgrade(CEquipmentUpgradeDef* rule);
    // 1 when a rule had the slot (it goes to *outRule with a reference
    // when given); 0 otherwise.
    int32_t RemoveEquipmentUpgradeForSlot(int32_t slot, CEquipmentUpgradeDef** outRule);
    void ClearEquipmentUpgrades();
    void CopyEquipmentUpgrades(std::vector<CEquipmentUpgradeDef*>& out) const;

    // ---- Stats of the design (UnitTypeStats.cpp, UnitTypeEquipment.cpp) ----
    // GetEquipmentForPlayer with the player and its technologies given (each
    // may be null: no cost test without a player; null technologies are the
    // player's own, none without a player), for callers without a running
    // world.
    void GetEquipmentForPlayerWith(std::vector<CGameItemType*>& out, const CPlayer* player,
                                   const CTechManager* techs, int32_t* outMissingWeapon) const;
    // The stat of the design with the player's equipment at the level; the
    // combined stats ("UnitStat_CombinedAttack", ...Physical..., "UnitStat_
    // DefenseDisplay") sum their stats, "UnitStat_Damage" is 0 (the icon is
    // then left alone). The stat's icon to *outIcon when given.
    float GetCombinedDisplayStat(const char* statName, int32_t playerIndex, int32_t level,
                                 CUnitGroupingType* grouping, std::string* outIcon) const;
    // Whether the design with its own equipment and the item in place of
    // what shares its slots would carry more than its capacity (equal is not
    // over).
    bool IsOverweightWith(CGameItemType* item, int32_t playerIndex) const;
    // The design's own equipment with the item put on (in place of what
    // shares its slots) above its weight capacity for the player (may be
    // null). Equal is not over; false for a null item. The upgrade rules'
    // items are left out: the design page asks this for every row.
    bool WouldBeOverencumbered(const CGameItemType* item, const CPlayer* player) const;

    // ---- Ability options, modifiers, attachments (UnitTypeAbilities.cpp) ----
    // 0 for null. An option of a bonus already chosen replaces it in place
    // and the old option's cost is returned; else appended, 0. A champion
    // spellbook's rank is the exception: ranks are cumulative, so it is
    // appended once beside the other ranks of its bonus (0).
    int32_t AddAbilityBonusOption(CAbilityBonusOption* option);
    void AddAbilityBonusOptionByName(const char* name);
    // A design's perk: appended once, beside the options of its bonus
    // already chosen (AddAbilityBonusOption would replace them). 1 when
    // added; 0 for null or an option held.
    int32_t AddSelectedPerk(CAbilityBonusOption* option);
    void RemoveAbilityBonusOption(CAbilityBonusOption* option);
    bool HasAbilityBonusOption(const CAbilityBonusOption* option) const;
    bool HasAbilityBonusOptionNamed(const char* name) const;
    int32_t GetAbilityBonusOptionCount() const { return int32_t(m_SelectedAbilityBonusOptions.size()); }
    CAbilityBonusOption* GetAbilityBonusOptionByIndex(int32_t index) const;
    // The options borrowed, for a read in a hot loop that must not touch
    // their shared reference counts (every turn thread reads the same ones).
    const std::vector<CAbilityBonusOption*>& PeekAbilityBonusOptions() const { return m_SelectedAbilityBonusOptions; }
    // Each option with a reference; with a type other than -1 an option is
    // left out when its bonus exists and does not list the type.
    void GetAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, int32_t abilityBonusType) const;
    // Without the options that an option shown builds upon and that hide
    // once upgraded.
    void GetVisibleAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out) const;
    CAbilityBonusOption* FindAbilityBonusOptionOfSameBonus(const CAbilityBonusOption* option) const;
    CAbilityBonusOption* FindSovereignHistoriesOption() const;
    // Whether an option's bonus is a spellbook of that type (any case);
    // the option of the highest rank goes to *outBest with a reference.
    bool FindBestSpellbookOption(const char* spellbookType, CAbilityBonusOption** outBest) const;
    bool HasAbilityBonusOfType(int32_t abilityBonusType) const;
    void CollectAbilityOptionModifiers(std::vector<COrvaneGameModifier*>& out) const;
    void CopyModifiers(std::vector<COrvaneGameModifier*>& out) const;
    // Ignores null; takes a reference.
    void AddModifier(COrvaneGameModifier* modifier);
    // The modifiers that change the unit stat of that name (any case).
    void GetStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out) const;
    // all 0: only those not shown in the detailed view alone.
    void CollectEffectAttachments(std::vector<CEffectAttachment*>& out, int32_t all) const;
    // The list's reference passes to the caller.
    void RemoveEffectAttachment(CEffectAttachment* attachment);
    int32_t GetGfxAttachmentCount() const { return int32_t(m_GfxAttachments.size()); }
    CDataDefObject* GetGfxAttachmentByIndex(int32_t index) const;
    // The AI trait definitions a computer player may pick, each referenced.
    void CopyPossibleAITraits(std::vector<CDataDefObject*>& out) const;

    // ---- Derived queries and generators (UnitTypeQueries.cpp) ----
    // The name shown for the unit: UnitDisplayName when it is not empty,
    // else DisplayName (GetDisplayName stays the plain field).
    const std::string& GetShownDisplayName() const;
    // Words of the "General" string table by Gender: "His"/"Her",
    // "Him"/"Her", "He"/"She", "Boy"/"Girl". Never null.
    const char* GetPossessivePronoun() const;
    const char* GetObjectPronoun() const;
    const char* GetSubjectPronoun() const;
    const char* GetChildNoun() const;
    void SetClass(const char* text);
    void SetOtherNotes(const char* text);
    void SetLorebookIntroText(const char* text);
    void SetLorebookIntroVoiceover(const char* text);
    void SetModelPath(const char* text);
    void SetSkeletonPath(const char* text);
    void SetEyeTexture(const char* text);
    void SetShadowImage(const char* text);
    void SetMountedAnimationPack(const char* text);
    void SetIcon(const char* text);
    void SetMovingSFX(const char* text);
    void SetSoundPack(const char* text);
    void SetAbility(const char* text);
    void SetUnitModelType(const char* text);
    void SetOnHitParticleName(const char* text);
    void SetOnAttackParticleName(const char* text);
    void SetCutSceneDataPack(const char* text);
    void SetCreatorFactionName(const char* text);
    void SetNPCRecruitmentText(const char* text);
    void SetRaceType(const char* text);
    void SetLightMap(const char* text);
    void SetGroupingType(const char* text);
    // Also sets the allegiance index ("Kingdom" 0, "Empire" 1, else -1).
    void SetAllegiance(const char* text);
    // "land" 0, "water" 1, "air" 2, "chasm" 3 (any case); any other text,
    // null included, leaves the movement type as it is.
    void SetMovementType(const char* text);
    void SetCreatureType(const char* text);
    void SetNPCFreeRecruit(int32_t value) { m_NPCFreeRecruit = value; }
    const std::string& GetLightMap() const { return m_LightMap; }
    const std::string& GetOtherNotes() const { return m_OtherNotes; }
    const std::string& GetOnHitParticleName() const { return m_OnHitParticleName; }
    const std::string& GetOnAttackParticleName() const { return m_OnAttackParticleName; }
    const std::string& GetCutSceneDataPack() const { return m_CutSceneDataPack; }
    float GetMaxScaleTacticalMap() const { return m_MaxScaleTacticalMap; }
    int32_t GetAlwaysInTileCenter() const { return m_AlwaysInTileCenter; }
    int32_t GetClothPoseIndex() const { return m_ClothPoseIndex; }
    // The intro book's introduction and the sound read out with it.
    const std::string& GetLorebookIntroText() const { return m_LorebookIntroText; }
    const std::string& GetLorebookIntroVoiceover() const { return m_LorebookIntroVoiceover; }

    // False for null; else whether the item has art for UnitModelType.
    bool HasItemArt(const CGameItemType* item) const;
    // A skin or eye texture def that lists no model types fits every type.
    bool FitsTextureDef(const CUnitTextureDef* def) const;
    // An animation pack that lists no model types fits no type.
    bool FitsAnimationPack(const SUnitAnimationPackInfo* pack) const;
    // The technologies are asked of techs (null: the player's own manager;
    // the player knows none without one);
    // the other kinds of CPrereqType::IsSatisfied (player, 1).
    // The Attribute of the first "Tech" prerequisite not met, or null.
    const char* GetFirstUnmetTechName(const CPlayer* player, const CTechManager* techs) const;
    // Whether the player may use the design at all (limits, prerequisites,
    // creator faction, equipment).
    bool IsAvailableToPlayer(const CPlayer* player, const CTechManager* techs) const;
    // The build lists' stricter test: the trait count ("A_Traits", a
    // negative value counting as 0), prerequisites and the player's
    // equipment (upgrade rules applied).
    bool CanPlayerTrain(const CPlayer* player, const CTechManager* techs) const;
    // Building requirements of the equipment and of the type. allowQueued:
    // a building the city could still queue does not refuse. On refusal
    // the building name goes to outReason (when given) and the answer is
    // false; outReason is untouched otherwise.
    bool CanTrainInCity(const CCity* city, std::string* outReason, int32_t allowQueued) const;
    // The first entry equal to name (any case); nothing for null.
    void RemoveStartingSpellbook(const char* name);
    // The role a design is named after: "Scout" when defense and attack
    // are both below mobility (sight - 3 + moves), else "Defender" when
    // defense is above attack, else "Fighter" (ties and NaN included).
    static const char* ChooseNameRole(float sight, float moves, float attack, float defense);
    // A name and quote after the unit's role (scout, defender, fighter) from
    // the flavour texts; nothing without a unit or a flavour text manager,
    // and a text the manager lacks stays as it was.
    void GenerateNameAndQuote(CUnit* unit, CPlayer* player);
    // Appends one quantity per "Resource" production requirement naming a
    // loaded resource type; neither empties nor merges the list.
    void AddResourceCosts(std::vector<CResourceQuantity>& out) const;
    // Hair and skin colours from a parent (a drawn one of two) or the
    // player's faction, then clothing and metal colours from the faction
    // where unset. Nothing without a player.
    void InheritColors(const CUnitType* parentA, const CUnitType* parentB, const CPlayer* player);
    // A drawn ClothPoseIndex among the cloth poses of AnimationPack; left
    // as it is when the pack is unknown or has none.
    void PickRandomClothPose();
    // Textures of a kind of random unit (0 peasant, 1 merchant, 2 hero)
    // drawn among the defs fitting the model type; nothing when none fits.
    void RandomizeSkinTexture(int32_t randomUnitKind);
    void RandomizeEyeTexture(int32_t randomUnitKind);

    int32_t GetColorCount() const { return int32_t(m_Colors.size()); }
    int32_t GetTextureCount() const { return int32_t(m_Textures.size()); }
    // Past the end: slot -1 and the four components 0.
    void GetColorByIndex(int32_t index, int32_t& slot, float rgba[4]) const;
    // The first entry of the slot; none: false and four zeros.
    bool GetColor(int32_t slot, float rgba[4]) const;
    // The first entry of the slot; none: false and an empty text.
    bool GetTexture(int32_t slot, std::string& path) const;
    bool HasAnimationParticleEffect(int32_t animationId) const;
    // 0.0, zeros and empty texts without an entry.
    float GetAnimationParticleScale(int32_t animationId) const;
    void GetAnimationParticleOffset(int32_t animationId, float offset[3]) const;
    std::string GetAnimationParticleName(int32_t animationId) const;
    std::string GetAnimationParticleEventType(int32_t animationId) const;
    // Null without a medallion list; else its medallion for the kind.
    const char* GetMedallionImage(int32_t kind) const;
    // "" without a medallion list; else its border for the kind.
    const char* GetMedallionBackImage(int32_t kind) const;
    // The type's medallion picture of that kind in name; when there is
    // none, a portrait generated for the type as that owner's (champion or
    // not), through the game presentation (empty in a headless game).
    void GetPortraitImage(std::string& name, int32_t owner, int champion, int32_t kind);
    // Nothing without a medallion list; an empty text unsets the image.
    void SetMedallionImage(int32_t index, const char* text);

    // The randomizer fills the fields a generated design replaces.
    friend CUnitType* CreateRandomizedUnitType(int32_t registerIt, const char* name, CPlayer* player,
                                               CUnitType* baseType, int32_t randomUnitKind, int32_t gender,
                                               CUnitType* otherType, int32_t randomizeStats, int32_t clearEssence,
                                               int32_t isSovereign);
    // ---- Design files (UnitTypeXML.cpp) ----
    static constexpr const char* DESIGN_FILE_ROOT = "UnitTypes";
    static constexpr const char* DESIGN_FOLDER = "Units";
    // Writes <userFolder>/Units/<safe base name>.xml (the folder is made when
    // missing). E_FAIL for a name left empty after it is made safe, an existing
    // file when overwrite is 0 (left untouched) and a file that cannot be
    // written (logged "ERROR: File %s failed to open"); else S_OK.
    HRESULT WriteDesignFile(const char* userFolder, const char* baseName, int overwrite);
    // The path WriteDesignFile writes: the base name with control characters
    // and " % * , . / < > ? \ | made "_" and ":" made " -"; empty when
    // nothing is left. A name of more than 200 bytes is cut to 191 and
    // given "_" and the eight hex digits of its whole name's hash.
    static std::string MakeDesignFilePath(const char* userFolder, const char* baseName);
    // The "UnitType" element under parent (the root for a null node): every
    // field and child in the form SetField and the children read.
    void WriteXMLElement(CXMLFileCreator& creator, pugi::xml_node parent) const;
    // A design file read into a new unit type in no registry (one reference
    // for the caller; load resolution done). Null with an "ERROR: " line for
    // a missing or broken file or one without a named "UnitType".
    static CUnitType* ReadDesignFile(const char* path);

    // ---- Field description (UnitTypeDifferences.cpp) ----
    // Every field and child as (name, text) pairs in a fixed order, for
    // comparing two types; see DescribeUnitTypeDifferences.
    void DescribeFields(std::vector<std::pair<std::string, std::string>>& out) const;

private:
    void WriteRemainingXMLFields(CXMLFileCreator& creator, pugi::xml_node unit) const;
    void CopyFieldsFrom(const CUnitType& source);
    void ReleaseChildren();
    int SetListedField(const char* name, const char* value);
    void SetColorText(int32_t slot, const char* text);
    void ResolveNamesRead();
    void ReplaceEquipmentSharingSlots(std::vector<CGameItemType*>& list, CGameItemType* best) const;
    // Every plain field of the binary form, in its order (UnitTypeArchive.cpp).
    template <class Visitor>
    void VisitArchivedFields(Visitor& visit);
    int SaveLists(CSaveArchive* archive);
    int LoadReferences(CSaveArchive* archive);
    int LoadChildren(CSaveArchive* archive);
    int CheckArchivedValues(CSaveArchive* archive);

    int32_t m_AIUnitRole = 0;                      // kept by the reset, not copied
    std::string m_DisplayName;
    std::string m_Class;
    std::string m_Description;
    std::string m_Quote;
    std::string m_Backstory;
    std::string m_LorebookIntroText;               // kept by the reset
    std::string m_LorebookIntroVoiceover;          // kept by the reset
    std::string m_OtherNotes;
    std::string m_ShadowImage = DEFAULT_SHADOW_IMAGE;
    std::string m_LightMap;                        // kept by the reset
    std::string m_UnitDisplayName;                 // kept by the reset
    uint32_t m_ChampionID = 0;
    std::string m_ModelPath;
    std::string m_SkeletonPath;
    std::string m_EyeTexture;
    std::string m_AnimationPack;
    std::string m_MountedAnimationPack;
    float m_ModelScale = 1.0f;
    float m_TacticalModelScale = -1.0f;
    float m_EquipmentScale = 1.0f;
    float m_ClothMapScale = 1.2f;
    float m_SpeedScale = 1.0f;
    std::vector<CDataDefObject*> m_GfxAttachments; // whatever class the registry makes for "GfxAttachment"
    float m_BobbingFrequency = 0.0f;
    int32_t m_MovementType = MOVEMENT_LAND;
    std::string m_Icon;
    CMedallionList* m_Medallions = nullptr;
    int32_t m_ShowAsSingleUnit = 0;
    std::string m_MovingSFX;
    std::string m_SoundPack;
    std::string m_Ability;
    int32_t m_ReservedA = 0;
    CLevelMilestoneContainer m_LevelMilestones;
    std::vector<CProductionRequirementType*> m_ProductionRequirements;
    std::vector<CGameItemType*> m_Equipment;
    std::vector<CEquipmentUpgradeDef*> m_EquipmentUpgrades;
    std::vector<CGameItemType*> m_AutoCreateEquipment;
    std::vector<std::string> m_OnSelectSFX;
    std::vector<std::string> m_EquipmentNames;
    std::vector<std::string> m_AutoCreateEquipmentNames;
    std::vector<std::string> m_SelectedAbilityBonusOptionNames;
    std::vector<std::string> m_PossibleAITraitNames;
    int32_t m_CanBeDesigned = 1;
    int32_t m_IsUniqueButBuildable = 0;
    int32_t m_UserDesigned = 0;                    // kept by the reset, not copied
    int32_t m_Temporary = 0;                       // kept by the reset, not copied
    int32_t m_ReservedB = 0;
    int32_t m_ReservedC = 1;
    int32_t m_IsAIOnlyUnit = 0;
    std::string m_CreatorFactionName;
    int32_t m_ReservedD = -1;
    int32_t m_ClothPoseIndex = 0;
    std::string m_InfoCardBackgroundName;          // kept by the reset, not copied
    CInfoCardBackground* m_InfoCardBackground = nullptr;   // borrowed, see GetInfoCardBackground
    int32_t m_InfoCardBackgroundFlipped = 0;
    std::vector<STextureEntry> m_Textures;         // kept by the reset
    std::vector<SColorEntry> m_Colors;
    int32_t m_Gender = 0;                          // 0 male, 1 female
    std::string m_UnitModelType;
    std::vector<CDataDefObject*> m_PossibleAITraits;
    std::string m_AIMilitaryStrategy;
    std::vector<CAbilityBonusOption*> m_SelectedAbilityBonusOptions;
    std::vector<COrvaneGameModifier*> m_Modifiers;
    int32_t m_IsSovereign = 0;
    int32_t m_IsChampion = 0;
    int32_t m_IsCatapult = 0;
    int32_t m_IsNPC = 0;
    std::string m_FactionToLead;
    int32_t m_HasWages = 1;
    std::vector<std::string> m_StartingSpellbook;  // no two equal ignoring case
    int32_t m_IsQuestUnit = 0;
    int32_t m_IsCaravan = 0;
    int32_t m_IsLimitedUnitType = 0;
    std::vector<CPrereqType*> m_Prereqs;
    int32_t m_SpawnRating = -1;
    int32_t m_NPCSpawnLikelihood = 0;
    std::vector<std::string> m_NPCPartyMembers;
    std::vector<std::string> m_PartyMemberGroupings;
    std::string m_NPCRecruitmentText;
    std::string m_NPCRecruitmentTextWhenFree;
    int32_t m_IsNPCSpawned = 0;
    int32_t m_NPCTalentValue = 0;
    int32_t m_NPCFreeRecruit = 0;
    std::string m_Allegiance;
    int32_t m_AllegianceIndex = -1;
    std::string m_RaceType;
    int32_t m_NPCIsRecruitable = 1;
    int32_t m_NPCRecruitCostOverride = -1;
    std::string m_OnHitParticleName;               // kept by the reset
    std::string m_OnAttackParticleName;            // kept by the reset
    int32_t m_PendingDeletion = 0;                 // kept by the reset
    int32_t m_RequiresCityUnlock = 0;
    int32_t m_IsSpellcaster = 0;                   // kept by the reset
    std::vector<CTreasureDef*> m_Treasures;        // not copied
    int32_t m_CreatureType = DEFAULT_CREATURE_TYPE;
    int32_t m_TileRadius = 0;
    int32_t m_BattleAnimationBehavior = 0;         // 0 Melee .. 5 Monster
    int32_t m_HasEssence = 0;
    int32_t m_IsUnlockableUnitType = 0;
    int32_t m_HideInSetupLists = 0;                // kept by the reset
    int32_t m_HideInZarididorur = 0;               // kept by the reset
    float m_MaxScaleMainMap = FLT_MAX;             // kept by the reset
    float m_MaxScaleTacticalMap = FLT_MAX;         // kept by the reset
    int32_t m_AlwaysInTileCenter = 0;              // kept by the reset
    int32_t m_AllowGrouping = 1;
    std::string m_GroupingType;
    int32_t m_IsWandering = 0;                     // kept by the reset, not copied
    float m_MinSpawn = 1.0f;                       // kept by the reset, not copied
    float m_MaxSpawn = 1.0f;                       // kept by the reset, not copied
    std::string m_CutSceneDataPack;
    int32_t m_IgnoreItemTrainingCosts = 0;
    float m_AdditionalTrainingTurns = 0.0f;
    float m_WageOverride = 0.0f;
    int32_t m_UnitTypeVersion = 0;
    std::vector<CEffectAttachment*> m_EffectAttachments;   // not copied
    int32_t m_GetPerksOnLevelUp = 0;
    int32_t m_DividesBattleExp = 1;
    std::map<int32_t, SAnimationParticleEffect> m_AnimationParticleEffects;   // kept by the reset, not copied
    int32_t m_CanSqueeze = 0;
    CAIDataList m_AIData;                          // kept by the reset, not copied
    // Texts of table tags without a reader of their own, in document order.
    std::vector<std::pair<std::string, std::string>> m_KeptFields;
};
