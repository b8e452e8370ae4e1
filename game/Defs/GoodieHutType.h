#pragma once

#include "game/Defs/MapObjectPlacementDef.h"

#include <cstdint>
#include <string>
#include <vector>

class CEncounterDef;
class CMedallionList;
class CTreasureDef;

// One kind of lair, ruin or treasure site on the world map (XML element
// "GoodieHutType", type id 6): names and descriptions, look, the guardian
// encounters that defend it, the encounters that appear when it is cleared,
// the treasures it gives, prerequisites, and the placement rules of its
// base. The list and the choices for the map are in GoodieHutTypeList.h.
//
// Threads: filled by one loading thread, then read only, except the four
// descriptions, which scenario triggers change on the game thread.
class CGoodieHutType : public CMapObjectPlacementDef
{
public:
    static constexpr const char* TAG = "GoodieHutType";
    static constexpr int32_t TYPE_ID = 6;
    // Guard kinds; KIND_ANY asks for any of them.
    static constexpr int32_t GUARD_NONE = 0;
    static constexpr int32_t GUARD_GUARDED = 1;
    static constexpr int32_t GUARD_NPC_CHAMPION = 2;
    static constexpr int32_t KIND_ANY = 4;
    // Stream versions from which parts of the record are stored.
    static constexpr int32_t VERSION_TREASURE_DROP = 61;
    static constexpr int32_t VERSION_OLD_MIN_DISTANCE_FIRST = 65;
    static constexpr int32_t VERSION_OLD_MIN_DISTANCE_LAST = 70;
    static constexpr int32_t VERSION_QUEST_HUD = 87;
    static constexpr int32_t VERSION_UPGRADES = 103;
    static constexpr int32_t VERSION_HUD_DISABLED = 125;

    CGoodieHutType();
    ~CGoodieHutType() override;
    CGoodieHutType(const CGoodieHutType&) = delete;
    CGoodieHutType& operator=(const CGoodieHutType&) = delete;

    // The base form, the placement record, then the hut's own (see the
    // .cpp). Load resets first; 1 when read whole, 0 for a null archive or a
    // short or hostile stream (the list then drops the type).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char*, const char*) override { return nullptr; }
    // A treasure, prerequisite or encounter appended, or a medallion list in
    // place of the one held: 1. Anything else: 0.
    int AddChild(CDataDefObject* child) override;
    // "Treasure", "Prereq", "Medallions", "Encounter" (any case), one
    // reference for the caller; else null.
    CDataDefObject* CreateChild(const char* tag, const char* name) override;
    // Placement tags first, then the hut's tags (any case); 0 for others.
    int SetField(const char* name, const char* value) override;
    // Placement fix-up; encounters not spawned on clear become guardians;
    // the guard kind. Filing by terrain is the list's. Always 1.
    int OnEndLoadData() override;
    HRESULT WriteXML(const char*, int) override { return E_FAIL; }
    void ClearData() override { Reset(); }

    // Every field to its default, every child released.
    void Reset();
    // Before an element of this type's name is read again: every list that
    // elements append to is emptied and every child released, so nothing
    // stands twice.
    void ClearChildLists();

    // -1 picks one with CrtRand(); "" for an index outside the list and
    // for -1 without names.
    const char* GetName(int32_t index) const;
    int32_t GetNameCount() const { return int32_t(m_Names.size()); }

    // With a reference for the caller; null outside the list.
    CTreasureDef* GetTreasure(int32_t index) const;
    CEncounterDef* GetGuardianEncounter(int32_t index) const;
    CEncounterDef* GetSpawnOnClearEncounter(int32_t index) const;
    int32_t GetTreasureCount() const { return int32_t(m_Treasures.size()); }
    int32_t GetGuardianEncounterCount() const { return int32_t(m_GuardianEncounters.size()); }
    int32_t GetSpawnOnClearEncounterCount() const { return int32_t(m_SpawnOnClearEncounters.size()); }
    // The guardian encounter's Liklihood is -1: spawned besides the chosen
    // one. False outside the list.
    bool IsAlwaysSpawnedEncounter(int32_t index) const;

    // Weighted by Liklihood with CrtRand(): r = rand % sum + 1, the first
    // entry at which the running r drops below 1. -1 when the list is empty
    // or the sum is not positive. The guardian choice leaves out the
    // always-spawned encounters.
    int32_t ChooseTreasureIndex() const;
    int32_t ChooseGuardianEncounterIndex() const;
    int32_t ChooseSpawnOnClearEncounterIndex() const;

    // Over the guardian encounters: one holds an NPC champion of that spawn
    // rating and allegiance.
    bool HasNPCChampionEncounter(int32_t spawnRating, int32_t allegiance) const;
    // The first guardian encounter's NPC champion; false when none.
    bool GetNPCChampionInfo(int32_t* spawnRating, int32_t* allegiance) const;
    int32_t GetNPCChampionSpawnRating() const;
    int32_t GetNPCChampionAllegiance() const;

    // Standard game: CanBePlacedInSandbox; campaign: the campaign's
    // placeable huts name it; any other game: true.
    bool IsAvailableInGame() const;

    // The medallion list's pictures for environment code 1; "" without one.
    const char* GetMedallionImage() const;
    const char* GetMedallionBorderImage() const;

    void SetDescription(const char* text);
    void SetAcquiredDescription(const char* text);
    void SetGuardedDescription(const char* text);
    void SetEmptyDescription(const char* text);
    const std::string& GetDescription() const { return m_Description; }
    const std::string& GetAcquiredDescription() const { return m_AcquiredDescription; }
    const std::string& GetGuardedDescription() const { return m_GuardedDescription; }
    const std::string& GetEmptyDescription() const { return m_EmptyDescription; }
    const std::string& GetEnvironmentType() const { return m_EnvironmentType; }
    float GetEnvironmentSpreadIntensity() const { return m_EnvironmentSpreadIntensity; }
    int32_t GetEnvironmentSpreadRadius() const { return m_EnvironmentSpreadRadius; }
    const std::string& GetTileDesign() const { return m_TileDesign; }
    const std::string& GetDrawnIcon() const { return m_DrawnIcon; }
    int32_t GetIconSize() const { return m_IconSize; }
    int32_t GetSpawnRating() const { return m_SpawnRating; }
    int32_t GetGuardKind() const { return m_GuardKind; }
    int32_t CanBePlacedInSandbox() const { return m_CanBePlacedInSandbox; }
    int32_t GetShowName() const { return m_ShowName; }
    int32_t IsDestructable() const { return m_Destructable; }
    int32_t IsRepeatable() const { return m_Repeatable; }
    int32_t UsesQuestHUD() const { return m_UsesQuestHUD; }
    int32_t IsHUDDisabled() const { return m_HUDDisabled; }
    int32_t GetLikelihoodOfTreasureDrop() const { return m_LikelihoodOfTreasureDropWhenAutoDestroyed; }
    int32_t TriggersRandomQuest() const { return m_TriggerRandomQuest; }
    int32_t StopsParticlesOnTaken() const { return m_StopParticlesOnTaken; }
    int32_t IsSelectable() const { return m_Selectable; }
    int32_t ReleasesGuardiansOnInfluenceHit() const { return m_ReleaseGuardiansOnInfluenceHit; }
    int32_t AutoDestroysWhenNoGuardians() const { return m_AutoDestroyWhenNoGuardians; }
    const std::string& GetClearEncounterMsg() const { return m_ClearEncounterMsg; }
    const std::string& GetClearEncounterImage() const { return m_ClearEncounterImage; }
    uint32_t GetUpgradesToGoodieHut() const { return m_UpgradesToGoodieHut; }
    int32_t GetUpgradesToGoodieHutInTurns() const { return m_UpgradesToGoodieHutInTurns; }
    const std::vector<std::string>& GetGuardianCreatures() const { return m_GuardianCreatures; }
    const std::vector<std::string>& GetOnSelectSFX() const { return m_OnSelectSFX; }
    // Borrowed; the type holds one reference on each.
    const std::vector<CDataDefObject*>& GetPrereqs() const { return m_Prereqs; }

private:
    void ReleaseChildren();

    std::vector<std::string> m_Names;
    std::string m_Description;
    std::string m_AcquiredDescription;
    std::string m_GuardedDescription;
    std::string m_EmptyDescription;
    std::string m_EnvironmentType;
    float m_EnvironmentSpreadIntensity = 0.0f;
    int32_t m_EnvironmentSpreadRadius = 0;
    int32_t m_LevelHi = -1;
    int32_t m_LevelLo = -1;
    std::vector<CDataDefObject*> m_Prereqs;   // one reference each, owned
    float m_GuardianLiklihood = 0.0f;
    std::vector<std::string> m_GuardianCreatures;
    std::vector<CEncounterDef*> m_GuardianEncounters;       // one reference each, owned
    std::string m_ClearEncounterMsg;
    std::string m_ClearEncounterImage;
    std::vector<CEncounterDef*> m_SpawnOnClearEncounters;   // every encounter child until the fix-up
    CMedallionList* m_Medallions = nullptr;                 // one reference, owned
    std::string m_TileDesign;
    std::string m_DrawnIcon;
    int32_t m_IconSize = 80;
    std::vector<CTreasureDef*> m_Treasures;   // one reference each, owned
    std::vector<std::string> m_OnSelectSFX;
    int32_t m_Destructable = 1;
    int32_t m_ShowName = 0;
    int32_t m_TriggerRandomQuest = 0;
    int32_t m_StopParticlesOnTaken = 1;
    int32_t m_Repeatable = 0;
    int32_t m_Selectable = 1;
    int32_t m_ReleaseGuardiansOnInfluenceHit = 0;
    int32_t m_AutoDestroyWhenNoGuardians = 0;
    int32_t m_LikelihoodOfTreasureDropWhenAutoDestroyed = 0;   // a percentage
    int32_t m_SpawnRating = -1;
    int32_t m_UsesQuestHUD = 0;
    int32_t m_HUDDisabled = 0;
    int32_t m_GuardKind = GUARD_NONE;
    int32_t m_CanBePlacedInSandbox = 1;
    uint32_t m_UpgradesToGoodieHut = 0;   // HashName of the type's name; 0 none
    int32_t m_UpgradesToGoodieHutInTurns = 0;
};
