#pragma once

#include "game/AI/AIDataList.h"
#include "game/Defs/MapObjectPlacementDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CMedallionList;
class COrvaneGameModifier;
class CSaveArchive;
class CWorld;

// One resource of the economy (XML element "ResourceType", type id 4) or an
// element shard ("ResourceShardType", type id 5, IsShard set): what players
// and cities count ("Gold", "Mana", "Food", ...) and the deposits on the
// map, with the placement rules of its deposits. It is known by its
// internal name and by its "Type" text, the economic key; the type flags say
// which of the special resources it is.
//
// Children: one medallion list ("Medallions"), AI hints ("AIData") and game
// modifiers ("GameModifier", made through the registry by tag, so they are
// of whatever class the registry holds for that tag). The type owns them.
//
// Threads: filled by one loading thread, then read only.
class CResourceType : public CMapObjectPlacementDef
{
public:
    static constexpr const char* TAG = "ResourceType";
    static constexpr int32_t TYPE_ID = 4;
    static constexpr const char* SHARD_TAG = "ResourceShardType";
    static constexpr int32_t SHARD_TYPE_ID = 5;
    // Stream versions from which parts of the record are stored.
    static constexpr int32_t VERSION_HIDE_IN_ZARIDIDORUR = 16;
    static constexpr int32_t VERSION_TILE_YIELD_ICON = 34;
    static constexpr int32_t VERSION_CAN_BE_RAZED = 54;
    static constexpr int32_t VERSION_MODIFIERS = 58;

    // The type flags, in the order of the table of special Types.
    enum EFlag
    {
        FLAG_POPULATION,
        FLAG_GOLD,
        FLAG_PRESTIGE,
        FLAG_RESEARCH,
        FLAG_TROOP_TRAINING,
        FLAG_MANA,
        FLAG_EARTH_SHARD,
        FLAG_FIRE_SHARD,
        FLAG_AIR_SHARD,
        FLAG_WATER_SHARD,
        FLAG_LIFE_SHARD,
        FLAG_DEATH_SHARD,
        FLAG_ELEMENT_MANA,
        FLAG_FOOD,
        FLAG_UNREST,
        NUM_FLAGS
    };

    // One "CityStorage" entry: the second and the fourth token of its text.
    struct CityStorageData
    {
        int32_t Level = 0;
        float Amount = 0.0f;
    };

    CResourceType();
    ~CResourceType() override;
    CResourceType(const CResourceType&) = delete;
    CResourceType& operator=(const CResourceType&) = delete;

    // The base form, the placement record, then the resource's own record
    // (see the .cpp). Load resets first; 1 when read whole; 0 for a null
    // archive or a short or hostile stream (the list then drops the type).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    // A medallion list (replacing the one held), an AI hint or a game
    // modifier: 1. Anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // One reference for the caller: a medallion list for "Medallions", a
    // hint for "AIData", a game modifier named name for "GameModifier";
    // null for other tags.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Placement tags first, then the resource tags (exact case); 0 for a
    // null or empty tag and for a tag outside both (logged with "WARNING: ").
    int SetField(const char* name, const char* value) override;
    // Placement fix-up, AI hints, type flags and shard index. Filing by
    // terrain is the list's (ResourceTypeList.h). Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset.
    void ClearData() override;

    // Every field to its default, every child released.
    void Reset();
    // Before an element of this type's name is read again: every list that
    // elements append to is emptied and every child released, so nothing
    // stands twice; the plain fields keep their values until overwritten.
    void ClearChildLists();

    // Null stores an empty text and a type hash of -1.
    void SetType(const char* type);
    void SetDisplayName(const char* text);
    void SetDescription(const char* text);
    void SetLongDescription(const char* text);
    void SetAcquiredDescription(const char* text);
    void SetIcon(const char* text);
    void SetTileYieldIcon(const char* text);
    void SetEnvironmentType(const char* text);
    // A non-empty text also sets the has-harvest-type flag.
    void SetHarvestType(const char* text);
    void AddTileDesign(const char* design);
    void AddOnSelectSFX(const char* sound);
    // "Level, 2, Amount, 0.5": the integer is the second token, the float
    // the fourth (white space and commas separate; missing ones are 0).
    void AddCityStorage(const char* text);
    void SetIsShard(int32_t isShard) { m_IsShard = isShard; }

    const std::string& GetType() const { return m_Type; }
    int32_t GetTypeHash() const { return m_TypeHash; }
    // Exact compare, with case.
    bool IsType(const char* type) const;
    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetLongDescription() const { return m_LongDescription; }
    const std::string& GetAcquiredDescription() const { return m_AcquiredDescription; }
    const std::string& GetIcon() const { return m_Icon; }
    const std::string& GetClothIcon() const { return m_ClothIcon; }
    const std::string& GetTileYieldIcon() const { return m_TileYieldIcon; }
    const std::string& GetHarvestType() const { return m_HarvestType; }
    int32_t HasHarvestType() const { return m_HasHarvestType; }
    const std::string& GetEnvironmentType() const { return m_EnvironmentType; }
    float GetEnvironmentSpreadIntensity() const { return m_EnvironmentSpreadIntensity; }
    int32_t GetEnvironmentSpreadRadius() const { return m_EnvironmentSpreadRadius; }
    const std::string& GetGuardianSpawn() const { return m_GuardianSpawn; }
    int32_t GetGuardianSpawnChance() const { return m_GuardianSpawnChance; }
    int32_t GetWorth() const { return m_Worth; }
    float GetProduction() const { return m_Production; }
    float GetRummagedPerTurn() const { return m_RummagedPerTurn; }
    int32_t RequiresCityToHarvest() const { return m_RequiresCityToHarvest; }
    int32_t IsGlobal() const { return m_Global; }
    int32_t IsShard() const { return m_IsShard; }
    int32_t IsStored() const { return m_Stored; }
    int32_t IsShared() const { return m_Shared; }
    int32_t IsTradedByCaravans() const { return m_TradedByCaravans; }
    int32_t CanBeRazed() const { return m_CanBeRazed; }
    int32_t NeedsToBeUnlocked() const { return m_NeedsToBeUnlocked; }
    int32_t GetDiplomaticPerceivedValuePerUnit() const { return m_DiplomaticPerceivedValuePerUnit; }
    // What one unit of the resource is worth when the giver hands it to the
    // receiver (player indexes) in a deal: the perceived value, scaled by
    // the economic key (a local receiver values what the giver holds plenty
    // of at 0), then by the receiver's military power against the giver's
    // (x1 to x1.25), truncated. world: the running world when null; a
    // player it lacks has no gold and no military power.
    int32_t GetDiplomaticValue(int32_t giver, int32_t receiver, CWorld* world = nullptr) const;
    int32_t IsShownInGlobalDisplay() const { return m_ShownInGlobalDisplay; }
    int32_t IsHiddenInZarididorur() const { return m_HideInZarididorur; }
    int32_t GetRefundPercentageAfterFullUse() const { return m_RefundPercentageAfterFullUse; }
    // 0xFF, then the low bytes of red, green and blue.
    uint32_t GetIconColor() const;
    const std::vector<std::string>& GetOnSelectSFX() const { return m_OnSelectSFX; }
    const std::vector<CityStorageData>& GetCityStorage() const { return m_CityStorage; }

    int32_t GetTileDesignCount() const { return int32_t(m_TileDesigns.size()); }
    // Null without tile designs and for an index outside the list; -1 picks
    // one with CrtRand().
    const char* GetTileDesign(int32_t index) const;
    // The medallion list's picture for the environment code; empty without
    // a list.
    const char* GetMedallionImage(int32_t environment) const;
    const char* GetMedallionBorderImage(int32_t environment) const;
    // Borrowed; null without a list.
    const CMedallionList* GetMedallions() const { return m_Medallions; }
    const CAIDataList& GetAIData() const { return m_AIData; }
    // Borrowed; the type holds one reference on each.
    const std::vector<COrvaneGameModifier*>& GetGameModifiers() const { return m_Modifiers; }
    // Appends, with a reference each, the modifiers whose "ModType" is
    // "Resource".
    void CollectResourceModifiers(std::vector<COrvaneGameModifier*>& out) const;

    // Meaningful once OnEndLoadData has run; 0 for a flag out of range.
    int32_t HasFlag(int32_t flag) const;
    bool IsGold() const { return HasFlag(FLAG_GOLD) != 0; }
    bool IsMana() const { return HasFlag(FLAG_MANA) != 0; }
    // 0..5 for an element shard, else -1.
    int32_t GetShardIndex() const { return m_ShardIndex; }

private:
    void ReleaseChildren();

    std::string m_DisplayName;
    std::string m_Description;
    std::string m_LongDescription;
    std::string m_AcquiredDescription;
    std::string m_Type;
    int32_t m_TypeHash = -1;
    int32_t m_GuardianSpawnChance = 0;
    std::string m_GuardianSpawn;
    CMedallionList* m_Medallions = nullptr;   // one reference, owned
    std::string m_Icon;
    std::string m_ClothIcon;
    std::string m_TileYieldIcon;
    int16_t m_IconColor[3] = {};
    std::vector<std::string> m_TileDesigns;
    int16_t m_ModelColor[3] = {};
    int32_t m_RequiresCityToHarvest = 0;
    std::string m_HarvestType;
    int32_t m_HasHarvestType = 0;
    float m_Production = 0.0f;
    int32_t m_Worth = 0;
    int32_t m_Global = 0;
    int32_t m_IsShard = 0;
    int32_t m_Stored = 1;
    int32_t m_Shared = 1;
    int32_t m_TradedByCaravans = 1;
    int32_t m_CanBeRazed = 0;
    float m_RummagedPerTurn = 0.1f;
    float m_ManaValues[6] = {};   // air, earth, fire, water, life, death
    std::string m_EnvironmentType;
    float m_EnvironmentSpreadIntensity = 0.0f;
    int32_t m_EnvironmentSpreadRadius = 0;
    std::vector<CityStorageData> m_CityStorage;
    std::vector<std::string> m_OnSelectSFX;
    int32_t m_RefundPercentageAfterFullUse = 0;
    CAIDataList m_AIData;
    int32_t m_NeedsToBeUnlocked = 1;
    int32_t m_DiplomaticPerceivedValuePerUnit = 1;
    int32_t m_ShownInGlobalDisplay = 0;
    int32_t m_HideInZarididorur = 0;
    int32_t m_Flags[NUM_FLAGS] = {};
    int32_t m_ShardIndex = -1;
    std::vector<COrvaneGameModifier*> m_Modifiers;   // one reference each, owned
};

// Fills the resource tag table and the shard-name table ahead of the first
// look-up, which would otherwise build them; the registry calls it before any
// loading thread runs.
void BuildResourceTypeTagTable();
