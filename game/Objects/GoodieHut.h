#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CEventData_GoodieHutIntersect;
class CGoodieHutType;
class CMobileGameObject;
class CQuestData;
class CSaveArchive;
class CSceneNode;
class CUnit;

// A site on the world map that a champion enters for a reward (kind 9): a
// plain treasure site, a monster lair whose guardian armies wander around
// it, or a camp guarded by a recruitable champion. Its type (CGoodieHutType)
// gives the guardian encounters, the encounter that springs up when the
// site is cleared, the treasures, the names and the look.
//
// The hut owns one slot per guardian: the guarding army's leader (one
// reference, null while the slot is empty), its respawn counter in turns and
// the index of its encounter in the type. Guardians come back after their
// encounter's "RespawnDelay" when "WillRespawn" is set and the
// "RespawnChance" roll succeeds, unless the hut is looted or emptied. A
// "Repeatable" type gives its treasure on every visit and its on-clear
// encounter once; after "UpgradesToGoodieHutInTurns" turns a hut gives way
// to a hut of its "UpgradesToGoodieHut" type on the same tile.
//
// Random draws (name, treasure, guardians, respawn rolls) use the game's
// seeded generator (platform::CrtRand), so every machine that replays the
// same events draws the same numbers.
//
// Threads: the game thread, like every map object of the world; the graphic
// operations log the game-thread warning on another thread.
class CGoodieHut : public CSelectableObject
{
public:
    // Stream versions from which parts of the record are stored.
    static constexpr int32_t VERSION_TREASURE_DROP = 61;
    static constexpr int32_t VERSION_TURNS_TO_UPGRADE = 103;
    static constexpr int32_t VERSION_GUARDIANS_GONE = 123;
    // More guardian slots or slot encounters than this marks a record as hostile.
    static constexpr uint32_t MAX_SAVED_SLOTS = 256;
    // HUD statuses.
    static constexpr int32_t HUD_NONE = 0;
    static constexpr int32_t HUD_LOCKED = 1;
    static constexpr int32_t HUD_GOODIE_HUT = 2;
    static constexpr int32_t HUD_LAIR = 3;
    static constexpr int32_t HUD_NPC = 4;
    static constexpr int32_t HUD_QUEST = 5;
    // The encounter modes of SpawnEncounter.
    static constexpr int32_t ENCOUNTER_GUARDIAN = 0;
    static constexpr int32_t ENCOUNTER_ON_CLEAR = 1;

    // Takes a reference on the type (null allowed), then InitFromType.
    explicit CGoodieHut(CGoodieHutType* type);
    ~CGoodieHut() override;
    CGoodieHut(const CGoodieHut&) = delete;
    CGoodieHut& operator=(const CGoodieHut&) = delete;

    // The selectable object's record, then the hut's own (see the .cpp).
    // 1 when read whole; 0 for a null archive or a short or hostile record
    // ("ERROR: " logged); the hut's own fields are then unchanged, its base
    // record may not be, so the caller drops such a hut.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // Drops the attached effects first.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // The guardians' references go.
    void DropObjectLinks() override;
    // The type's "Selectable"; false without a type.
    bool IsSelectable() const override;
    // Only for a selectable type.
    void SetSelectedLook(bool selected) override;
    // Ignores its argument: the hut stays shown once the local player has
    // explored its tile, hidden before.
    void SetHidden(bool hidden) override;
    // Never for the local player's own hut; else while the tile is unexplored.
    bool UpdateHidden() override;

    // ---- Graphics (game thread; through the scene sink) ----
    // The tile-design node "GoodieHutNode<id>", the HUD marker and the
    // cloth-map icon.
    void BuildGraphic(CDrawContext* drawContext) override;
    void UpdateGraphicLook() override;
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    void HideGraphic() override;
    void ShowGraphic() override;
    void RemoveGraphic() override;
    // The effect triggers of the design the hut is drawn with (borrowed from
    // the design registry); null without a type or a registered design.
    const std::vector<CEffectTriggerDef*>* GetAmbientEffects() const override;

    // Back to the defaults; clearEncounterDone keeps its value.
    void Reset();
    // Name (when empty), type name, environment spread, sounds, treasure
    // pick, treasure drop roll and upgrade countdown from the type.
    void InitFromType();

    // With a reference for the caller; null without a type.
    CGoodieHutType* GetGoodieHutType() const;
    // Borrowed; null without a type.
    const CGoodieHutType* PeekGoodieHutType() const { return m_Type; }
    // 0 none, 1 guarded, 2 an NPC champion's camp; 0 without a type.
    int32_t GetGuardianKind() const;
    // GoodieHutAccessors.cpp: 0 when the type lists no encounters (or there
    // is no type), 2 when an encounter brings an NPC champion, else 1.
    int32_t GetEncounterKind() const;
    // The type's index number (the editor picks the type by it); -1
    // without a type.
    int32_t GetTypeNumber() const;
    // levelOverride, or the type's "SpawnRating" when it is -1 (0 without a type).
    int32_t GetLevel() const;
    bool HasQuest() const;
    // Gold icon while a quest is attached, dark brown otherwise.
    void SetQuestAttached(bool attached);
    // GoodieHutAccessors.cpp: the quest the hut is linked to (the quest
    // tracker's clear-this-hut condition), held with a reference; null
    // unlinks. A different quest forgets the rating kept of the last one.
    void SetQuest(CQuestData* quest);
    // Borrowed; null when no quest is linked.
    CQuestData* PeekQuest() const { return m_Quest; }
    // How dangerous the linked quest is: 0 unless a quest is attached and
    // linked; else its current objective's threat, truncated, taken on the
    // first call and kept for every later one (the quest's entries may
    // change meanwhile).
    int32_t GetQuestRating();
    // The rating under the name the hut's screens know it by.
    int32_t GetQuestLevel() { return GetQuestRating(); }
    // The type's medallion and its border for the hut's size; "" without
    // a type or medallions.
    const char* GetMedallionImage() const;
    const char* GetMedallionImage2() const;
    // The type's "Destructable"; true without a type.
    bool IsDestructable() const;
    bool IsGuardian(const CBasicGameObject* unit) const;
    // The type's "Description", or its "EmptyDescription" once emptied.
    const std::string& GetDescription() const;
    // GoodieHutAccessors.cpp: how dangerous the guardians are, for the
    // hut's card: the average of the non-zero power ratings (computed
    // afresh) of the units of every guardian army, leaders and members; 0
    // for a hut without guardians on the map. Kept once it is above 0.
    int32_t GetThreatValue() const;
    // A hut of a guarding type whose guardians are not gone, or one whose
    // type is flagged "TriggerRandomQuest"; false without a type.
    bool IsGuardedOrTriggersQuest() const;
    // The dark icon of a taken hut (alpha 0.6), and a look update unless destroyed.
    void ShowAsTaken();

    // ---- Guardians ----
    // On the deciding machine: every slot emptied, one weighted guardian
    // encounter (encounters of "Liklihood" -1 take no part; a weight sum of
    // 0 picks none) and then every always-present one (-1) get a slot each,
    // and each slot's guardian is spawned. A multiplayer client does nothing.
    void SpawnGuardians();
    // The slot's guardian: a failed "RespawnChance" roll (unless forced)
    // spawns nothing; in a networked game the spawn travels as an event.
    void SpawnGuardian(int32_t slot, bool forced);
    // Makes the army of an encounter: ENCOUNTER_GUARDIAN (index: the slot)
    // at a free tile near the hut within its "WanderingRadius", or
    // ENCOUNTER_ON_CLEAR (index: the on-clear encounter) on the hut's tile
    // against the unit of unitId, facing as the hut does; every unit of it
    // keeps the hut's id as the place it guards. The leader with a
    // reference, or null.
    CMobileGameObject* SpawnEncounter(int32_t mode, int32_t index, int32_t unitId);
    // Files a leader made by SpawnEncounter or rebuilt from an event: a
    // guardian takes its slot and roams; an on-clear army marks the
    // on-clear encounter done.
    void RegisterEncounter(CMobileGameObject* leader, int32_t mode, int32_t index);
    // Turns the unit ids of a loaded record into units (GetUnitByID).
    void ResolveGuardianIDs();
    // True when no slot guards and the hut ended itself (AutoDestroyWhenNoGuardians).
    bool CheckGuardiansGone();
    // Borrowed; null for an empty slot or outside the slots.
    CMobileGameObject* PeekGuardian(int32_t slot) const;
    int32_t GetGuardianSlotCount() const { return int32_t(m_SlotEncounters.size()); }
    int32_t GetRespawnCounter(int32_t slot) const;
    int32_t GetSlotEncounter(int32_t slot) const;

    // ---- Turns and visits ----
    // Upgrade countdown, guardians released on a player's territory, guards
    // checked and respawned.
    void UpdateTurn();
    // A unit of a real player stepped onto the hut: entered now, or through
    // "Event_Goodie_Hut_Intersect" in a networked game.
    void OnUnitArrived(CUnit* unit);
    // Only champions of a high enough "A_GoodieRating" enter; the treasure
    // (unless a quest gives the reward), the on-clear encounter once, then
    // looted (not for a "Repeatable" type), emptied and let go.
    void OnEnter(CUnit* unit, CEventData_GoodieHutIntersect* record);

    // The on-clear encounter of a visit: the deciding machine picks and
    // makes the army and, given the event's record, writes it there; a
    // networked client makes the same army from the record. The visitor
    // then fights it and the encounter is done.
    void MeetClearEncounter(CUnit* unit, CEventData_GoodieHutIntersect* record);

    // ---- HUD ----
    // The status for the local player (stored), and the one whose icon
    // shows: HUD_LOCKED while the player's rating is below the level.
    int32_t ComputeHUDStatus();
    // "HUD_Lock_01.png" and the others; null for statuses without an icon.
    static const char* GetHUDIcon(int32_t status);
    // One flag shared by all huts: the HUD display options changed.
    static void SetDisplayOptionChanged(int32_t changed);

    // ---- Plain state ----
    // The name shown to the player; the object's own name is the world's
    // default name of the kind.
    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    const std::string& GetTypeName() const { return m_TypeName; }
    int32_t IsLooted() const { return m_Looted; }
    int32_t IsEmptied() const { return m_Emptied; }
    int32_t IsClearEncounterDone() const { return m_ClearEncounterDone; }
    int32_t AreGuardiansGone() const { return m_GuardiansGone; }
    int32_t GetTreasureIndex() const { return m_TreasureIndex; }
    void SetTreasureIndex(int32_t index) { m_TreasureIndex = index; }
    int32_t DropsTreasureOnAutoDestroy() const { return m_DropTreasureOnAutoDestroy; }
    int32_t GetTurnsToUpgrade() const { return m_TurnsToUpgrade; }
    void SetTurnsToUpgrade(int32_t turns) { m_TurnsToUpgrade = turns; }
    int32_t GetLevelOverride() const { return m_LevelOverride; }
    void SetLevelOverride(int32_t level) { m_LevelOverride = level; }
    int32_t GetAuxiliaryID() const { return m_AuxiliaryID; }
    void SetAuxiliaryID(int32_t id) { m_AuxiliaryID = id; }
    int32_t GetHUDStatus() const { return m_HUDStatus; }
    const float* GetIconColour() const { return m_IconColour; }
    float GetEnvironmentSpreadIntensity() const { return m_EnvironmentSpreadIntensity; }
    int32_t GetEnvironmentSpreadRadius() const { return m_EnvironmentSpreadRadius; }
    int32_t GetEnvironmentIndex() const { return m_EnvironmentIndex; }
    const std::vector<int32_t>& GetPendingGuardianIDs() const { return m_PendingGuardianIDs; }

private:
    // The army and its owner go into the record for the other machines.
    void WriteClearEncounter(CEventData_GoodieHutIntersect& record, int32_t index, const CUnit& unit,
                             CMobileGameObject* army) const;
    // The army the deciding machine wrote; the leader with a reference, or null.
    CMobileGameObject* ReadClearEncounter(const CEventData_GoodieHutIntersect& record) const;
    // The message for a local visitor, the visitor's battle against the
    // army, and the encounter marked done.
    void PlaceClearEncounter(CMobileGameObject* army, int32_t index, CUnit* unit);
    bool IsAuthoritative() const;
    bool StillGuards(const CMobileGameObject* unit) const;
    int32_t GetSlotRespawnDelay(int32_t slot) const;
    void AppendGuardianSlot(int32_t encounterIndex);
    void ClearGuardianSlot(size_t slot);
    void ReleaseGuardians();
    // Slots emptied and their armies told to stay where they are.
    void LetGuardiansGo();
    void GiveTreasure(CUnit* unit);
    // Destroyed ("Destructable") or without particles, with the dark icon.
    void EndAsTaken();
    bool IsTileExploredByLocalPlayer() const;
    bool IsTileInSightOfLocalPlayer() const;
    // In sight, and not a hut whose take stopped its particles.
    bool AreDesignEffectsShown() const;
    bool IsHUDKindShown() const;
    void SetClothIcon(const float* colour);
    void RemoveClothIcon();
    void RefreshHUDGraphic();
    void PlaceHUDGraphic();
    void ReleaseHUDGraphic();

    int32_t m_DescriptionFlag = 1;
    int32_t m_AuxiliaryID = -1;
    std::string m_DisplayName;
    CGoodieHutType* m_Type = nullptr;   // one reference
    std::string m_TypeName;
    std::vector<CMobileGameObject*> m_Guardians;   // one reference each; null for an empty slot
    std::vector<int32_t> m_RespawnCounters;
    std::vector<int32_t> m_SlotEncounters;
    std::vector<int32_t> m_PendingGuardianIDs;
    int32_t m_Looted = 0;
    // Set when a take ended the design's effects ("StopParticlesOnTaken"):
    // they stay off, also where the hut was taken without being looted.
    bool m_DesignEffectsStopped = false;
    int32_t m_ClearEncounterDone = 0;
    int32_t m_Emptied = 0;
    int32_t m_ShowName = 0;
    int32_t m_QuestAttached = 0;
    CQuestData* m_Quest = nullptr;   // one reference
    int32_t m_QuestLevelCache = -1;  // the linked quest's rating once taken
    mutable int32_t m_ThreatValueCache = 0;   // GetThreatValue once above 0
    float m_IconColour[4] = {38.0f / 255.0f, 17.0f / 255.0f, 7.0f / 255.0f, 1.0f};
    int32_t m_TreasureIndex = -1;
    int32_t m_DropTreasureOnAutoDestroy = 0;
    int32_t m_LevelOverride = -1;
    int32_t m_TurnsToUpgrade = 0;
    int32_t m_GuardiansGone = 0;
    CSceneNode* m_HUDGraphic = nullptr;   // one reference of the scene sink
    int32_t m_HUDStatusShown = 0;
    int32_t m_HUDStatus = 0;
    int32_t m_HUDRefreshNeeded = 0;
    std::string m_ClothIconTexture;   // the texture the cloth-map icon was set with
    static int32_t s_DisplayOptionChanged;
    float m_EnvironmentSpreadIntensity = 0.0f;
    int32_t m_EnvironmentSpreadRadius = 0;
    int32_t m_EnvironmentIndex = -1;
};

// The name template with every "[RANDOMNAME]" replaced by one name of the
// "WorldNameRuleset" generator; the template itself when it has none.
std::string ExpandRandomName(const std::string& nameTemplate);

// Installs the goodie-hut constructor in the game object factories, so that
// CreateGoodieHutObject makes a CGoodieHut.
void RegisterGoodieHutFactory();
