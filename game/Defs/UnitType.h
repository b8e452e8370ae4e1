#pragma once

#include "engine/Data/DataDefObject.h"
#include "game/Defs/LevelMilestoneContainer.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CInfoCardBackground;
class CSaveArchive;

// The design from which units are made (XML element "UnitType", type id
// 10): a built-in unit, monster, champion or sovereign read from the data,
// and later players' designs. Units keep a reference to their type and read
// their texts, flags, movement type and base stats (level milestones) from
// it. Every type sits in the unit type registry (UnitTypeRegistry.h).
//
// The fields the game reads so far are kept as values. The other tags of
// the unit type tag table (equipment, colours, textures, placement rules,
// ...) are kept as (tag, text) pairs in document order so that the binary
// image carries them until their readers exist; child elements other than
// "LevelMilestone" are not taken yet. A tag outside the table is refused
// with a "WARNING: " line.
//
// Threads: built on the loading thread or the game thread; the registry's
// lock guards the registry, not the fields.
class CUnitType : public CDataDefObject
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

    // The defaults; takes the next serial number (sequence number).
    CUnitType();
    // A copy of the design fields without the internal name; a null source
    // logs "WARNING: Failed to copy a unit type because passed-in unit type
    // is NULL" and gives the defaults. Takes the next serial number.
    explicit CUnitType(const CUnitType* source);
    CUnitType(const CUnitType&) = delete;
    CUnitType& operator=(const CUnitType&) = delete;
    ~CUnitType() override;

    // After the base: the kept values, lists, pairs and milestones (see the
    // .cpp). Begins with ResetToDefaults. 1 when read whole; 0 for a null
    // archive or a short or hostile stream (the type is then unusable).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // A unit type never reuses a child: null.
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // Takes level milestones; 0 for anything else.
    int AddChild(CDataDefObject* child) override;
    // A new milestone for "LevelMilestone" (one reference); null otherwise.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Exact tag compare against the tag table; 1 when taken. 0 for a null or
    // empty tag, "NPCRecruitmentText_WhenFree" and a tag outside the table
    // (logged with "WARNING: ").
    int SetField(const char* name, const char* value) override;
    // Sorts the level milestones. Always 1.
    int OnEndLoadData() override;
    // Designs are not written as XML here yet: E_FAIL.
    HRESULT WriteXML(const char* path, int flag) override;
    // ResetToDefaults.
    void ClearData() override;

    void ResetToDefaults();

    // ---- Queries ----
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetClassName() const { return m_Class; }
    const std::string& GetDescription() const { return m_Description; }
    // The unit's personal name (champions, sovereigns).
    const std::string& GetUnitDisplayName() const { return m_UnitDisplayName; }
    uint32_t GetChampionID() const { return m_ChampionID; }
    const std::string& GetModelPath() const { return m_ModelPath; }
    const std::string& GetEyeTexture() const { return m_EyeTexture; }
    float GetModelScale() const { return m_ModelScale; }
    int32_t GetMovementType() const { return m_MovementType; }
    bool IsBoat() const { return m_MovementType == MOVEMENT_WATER; }
    const std::string& GetSoundPack() const { return m_SoundPack; }
    const std::string& GetGroupingType() const { return m_GroupingType; }
    const std::string& GetUnitModelType() const { return m_UnitModelType; }
    const std::string& GetAllegianceText() const { return m_Allegiance; }
    // 0 Kingdom, 1 Empire, -1 none.
    int32_t GetAllegianceIndex() const { return m_AllegianceIndex; }
    const std::string& GetRaceType() const { return m_RaceType; }
    const std::string& GetFactionToLead() const { return m_FactionToLead; }
    int32_t GetGender() const { return m_Gender; }
    int32_t GetCreatureType() const { return m_CreatureType; }
    // -1 for none.
    int32_t GetSpawnRating() const { return m_SpawnRating; }
    int32_t GetNPCSpawnLikelihood() const { return m_NPCSpawnLikelihood; }
    int32_t IsSovereign() const { return m_IsSovereign; }
    int32_t IsChampion() const { return m_IsChampion; }
    int32_t IsNPC() const { return m_IsNPC; }
    int32_t IsCaravan() const { return m_IsCaravan; }
    int32_t HasWages() const { return m_HasWages; }
    int32_t HasEssence() const { return m_HasEssence; }
    int32_t IsUserDesigned() const { return m_UserDesigned; }
    int32_t IsUnlockableUnitType() const { return m_IsUnlockableUnitType; }
    int32_t GetHideInSetupLists() const { return m_HideInSetupLists; }
    int32_t GetHideInZarididorur() const { return m_HideInZarididorur; }
    const std::vector<std::string>& GetNPCPartyMembers() const { return m_NPCPartyMembers; }
    const std::vector<std::string>& GetPartyMemberGroupings() const { return m_PartyMemberGroupings; }
    const std::vector<std::string>& GetStartingSpellbooks() const { return m_StartingSpellbook; }

    // The per-game mark of NPC placement.
    int32_t IsNPCSpawned() const { return m_IsNPCSpawned; }
    void SetNPCSpawned(int32_t value) { m_IsNPCSpawned = value; }

    // Ignores null and names already listed (ignoring case).
    void AddStartingSpellbook(const char* name);
    bool HasStartingSpellbook(const char* name) const;

    // The base stats from the level milestones.
    float GetBaseStatAtLevel(uint32_t level, const char* statName) const;
    int32_t GetBaseStatsAtLevel(uint32_t level, std::map<std::string, float>& out) const;
    const CLevelMilestoneContainer& GetLevelMilestones() const { return m_LevelMilestones; }

    // The first kept text of a table tag without a value of its own yet, or null.
    const char* FindKeptField(const char* tag) const;
    // A "SelectedAbilityBonusOption" of the type names the option (any
    // case): every unit of the type has it. false for null.
    bool HasSelectedAbilityBonusOption(const char* name) const;

    // The "InfoCardBackground" text; null when none.
    const char* GetInfoCardBackgroundName() const { return FindKeptField("InfoCardBackground"); }
    // Borrowed from the background list, which unlinks every unit type
    // before it drops a background; null until linked after loading.
    CInfoCardBackground* GetInfoCardBackground() const { return m_InfoCardBackground; }
    void SetInfoCardBackground(CInfoCardBackground* background) { m_InfoCardBackground = background; }

private:
    void CopyFieldsFrom(const CUnitType& source);

    std::string m_DisplayName;
    std::string m_Class;
    std::string m_Description;
    std::string m_UnitDisplayName;
    uint32_t m_ChampionID = 0;
    std::string m_ModelPath;
    std::string m_EyeTexture;
    float m_ModelScale = 1.0f;
    int32_t m_MovementType = MOVEMENT_LAND;
    std::string m_SoundPack;
    CInfoCardBackground* m_InfoCardBackground = nullptr;   // borrowed, see GetInfoCardBackground
    std::string m_GroupingType;
    std::string m_UnitModelType;
    std::string m_Allegiance;
    int32_t m_AllegianceIndex = -1;
    std::string m_RaceType;
    std::string m_FactionToLead;
    int32_t m_Gender = 0;                          // 0 male, 1 female
    int32_t m_CreatureType = DEFAULT_CREATURE_TYPE;
    int32_t m_SpawnRating = -1;
    int32_t m_NPCSpawnLikelihood = 0;
    int32_t m_IsSovereign = 0;
    int32_t m_IsChampion = 0;
    int32_t m_IsNPC = 0;
    int32_t m_IsCaravan = 0;
    int32_t m_HasWages = 1;
    int32_t m_HasEssence = 0;
    int32_t m_UserDesigned = 0;                    // kept by the reset
    int32_t m_IsUnlockableUnitType = 0;
    int32_t m_HideInSetupLists = 0;                // kept by the reset
    int32_t m_HideInZarididorur = 0;               // kept by the reset
    int32_t m_IsNPCSpawned = 0;
    std::vector<std::string> m_NPCPartyMembers;
    std::vector<std::string> m_PartyMemberGroupings;
    std::vector<std::string> m_StartingSpellbook;  // no two equal ignoring case
    CLevelMilestoneContainer m_LevelMilestones;
    // Texts of table tags without a value here yet, in document order.
    std::vector<std::pair<std::string, std::string>> m_KeptFields;
};
