#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/IPropertyBucket.h"
#include "game/Player/ConversationSubject.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class CActiveEnchantment;
class CAIDifficultyLevel;
class CBasicGameObject;
class CCity;
class CCityWallSet;
class CCoreRefCount;
class CDataDefObject;
class CFactionConfig;
class CHistoryLog;
class CImprovement;
class CImprovementType;
class CLogoType;
class COrvaneGameModifierInstance;
class CPlayerHistory;
class CPlayerListener;
class CProfile;
class CQuestChoiceDef;
class CQuestDef;
class CQuestManager;
class CRallyPoint;
class CResourceQuantity;
class CResourceType;
class CSaveArchive;
class CTechManager;
class CTaxRateDef;
class CTechData;
class CUnit;

// One empire of a game: a human player, a computer player (the computer
// players derive from it), the wild creatures, the owner of the wildlands or
// a holder of champion NPCs. The world creates it, gives it its index and its
// faction and keeps it in its player list; everything else refers to it by
// that index. It holds its cities, units, champions, boats and improvements,
// its stored and per-turn resources, its tax rate, its abilities, unlocks and
// turn flags, and answers its live figures as named values.
//
// Held objects: every reference-counted object the player points to is held
// with one reference, lists holding one per entry. The faction, city wall
// set, tax rate and resource types are held as their own classes, units,
// champions and boats as CUnit, improvements as CImprovement; the crest and
// the unit and improvement types through CDataDefObject, the known objects
// through CBasicGameObject, and the relation, treaty and dynasty records
// through CCoreRefCount. The owned sub-objects: the technology manager and
// the history are made by Initialize, the quest manager too outside
// multiplayer games, the profile when a saved record names one; each is
// null before that, and every forwarder answers its empty value then.
//
// Threads: the game thread, and during the end of a turn and the computer
// players' turns the player's own worker thread. The lists are guarded by
// the eight recursive locks below; lock order: m_OrderLock before
// m_UnitLock; m_PlayerLock before m_UnitLock before m_KnownObjectsLock. The
// resource lists and their amounts are under m_StockLock (a computer
// player's turn changes its own stock while the game thread spends from it),
// taken last: held around the lists alone, with no other player lock taken
// inside; m_ResourcesDirty is atomic, its worst race being one extra
// recalculation.
class CPlayer : public IPropertyBucket
{
public:
    // Controller kinds.
    static constexpr int32_t CONTROLLER_HUMAN = 0;
    static constexpr int32_t CONTROLLER_WILD_CREATURES = 1;
    static constexpr int32_t CONTROLLER_CHAMP_NPC = 2;
    static constexpr int32_t CONTROLLER_MINOR_FACTION = 3;
    static constexpr int32_t CONTROLLER_WILDLANDS = 5;
    static constexpr int32_t CONTROLLER_AI = 6;

    // Faction kinds.
    static constexpr int32_t FACTION_KIND_STANDARD = 0;
    static constexpr int32_t FACTION_KIND_MINOR = 1;
    static constexpr int32_t FACTION_KIND_CREATURE = 2;
    static constexpr int32_t FACTION_KIND_CHAMP_NPC = 3;
    static constexpr int32_t FACTION_KIND_SPECIAL = 4;

    // Value type codes of the named values.
    static constexpr int32_t VALUE_NONE = 0;
    static constexpr int32_t VALUE_TEXT = 1;
    static constexpr int32_t VALUE_INT32 = 2;
    static constexpr int32_t VALUE_FLOAT = 3;
    static constexpr int32_t VALUE_INT64 = 4;
    static constexpr int32_t VALUE_BOOL = 5;

    // The format written by Save.
    static constexpr int32_t SAVE_VERSION = 230;
    // The saved game's version from which a player's record keeps its busy
    // count; an older game's is counted again from its order lists.
    static constexpr int32_t BUSY_COUNT_SAVE_VERSION = 244;
    static constexpr size_t AI_STATE_WORDS = 6;
    static constexpr size_t OBJECT_LIST_COUNT = 10;

    // Lists whose elements are held with one reference each.
    using ObjectList = std::vector<CBasicGameObject*>;
    using DefinitionList = std::vector<CDataDefObject*>;
    using RecordList = std::vector<CCoreRefCount*>;

    // The empty player: index -1, no faction, wall set "CityWalls_Fence".
    CPlayer();
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;
    ~CPlayer() override;

    // --- Lifecycle ---

    // Creates the owned sub-objects that exist and sets the default tax rate.
    // Called by the world right after construction and the index.
    void Initialize();
    // Puts every field that has a reset value back to it, releasing what the
    // player holds. It leaves alone the tax rate, the treaties, the active
    // enchantments, the seen first-time events, the unlocked resource types,
    // the attack immunities, the four unit order lists and the stale flag of
    // the per-turn resources. Run by the constructor and the destructor.
    void Reset();
    // Null leaves the player without faction and crest. fullSetUp nonzero
    // also applies the faction's starting set-up.
    virtual void SetFaction(CFactionConfig* faction, int32_t fullSetUp);
    // Makes a unit the sovereign (null removes the sovereign); a unit that
    // is not a champion is warned about and made sovereign all the same.
    void SetSovereign(CUnit* unit);
    // True when the champion was on the list; it then leaves the units too.
    // Clears the dynasty champion when it is that champion, listed or not.
    bool RemoveChampion(CUnit* champion);
    // Null clears it.
    void SetDynastyChampion(CUnit* champion);
    // Logs and changes nothing when no set has that name.
    void UpgradeCityWalls(const char* wallSetName);
    // With a reference added, or null.
    CCityWallSet* GetCityWallSet() const;

    // --- Virtual operations the computer players replace ---

    // Called by the world once for each player after a saved game is read
    // (every player is loaded by then): the available improvements are
    // restored as saved (rebuilt for an older game) and the enchantments
    // relinked.
    virtual void OnGameLoaded();
    virtual bool IsAI() const { return false; }
    // 1 for the player of this machine's seat.
    bool IsLocalPlayer() const;
    virtual int32_t UpdateAI() { return 0; }
    // A computer player waiting for its units' moves before its turn ends
    // checks them here once a frame: 1 while the wait holds the turn open.
    virtual int32_t CheckEndOfTurnMoves() { return 0; }
    virtual void UpdateAIDiplomacy() {}
    virtual const char* GetAIStatusText() const { return nullptr; }
    virtual CAIDifficultyLevel* GetDifficultyLevel() const { return nullptr; }
    virtual const char* GetDifficultyName() const { return nullptr; }
    virtual float GetAIEconomicRatio() const { return 1.0f; }
    virtual float GetAIIntelligenceFactor() const { return 1.0f; }
    virtual int32_t UsesCombatMagic() const { return 1; }
    virtual void ChooseNextResearch() {}
    // A computer player's own weighing of a treaty's worth with the other
    // player (GetTreatyPerceivedValue passes its value through); any other
    // player keeps the worth.
    virtual float AdjustTreatyWorth(const class CTreatyType* /*type*/, float worth, const CPlayer* /*other*/) const
    {
        return worth;
    }
    // What a war on target is worth to a computer player that gives (gets)
    // it in a trade offer with the other party; 0 for any other player.
    virtual float GetWarWorthAsGiver(const CPlayer* /*target*/, const CPlayer* /*receiver*/) const { return 0.0f; }
    virtual float GetWarWorthAsReceiver(const CPlayer* /*target*/, const CPlayer* /*giver*/) const { return 0.0f; }
    // A quest offered to a computer player: it answers through
    // CWorld::UpdatePlayerQuest. Nothing for other players.
    virtual void DecideQuestOffer(CQuestDef* /*def*/, int32_t /*instance*/) {}
    // A computer player's pick among a quest objective's choices (available
    // per choice, 1 or 0); -1 for no pick (every other player).
    virtual int32_t ChooseQuestChoice(const std::vector<CQuestChoiceDef*>& /*choices*/, int32_t /*instance*/,
                                      const std::vector<int32_t>& /*available*/)
    {
        return -1;
    }
    virtual int32_t IsHuman() const { return 1; }
    // A computer player takes one of the city's level-up bonuses at once
    // (CCity::LevelUp asks it on the deciding machine); nothing for other
    // players, whose owner chooses on the level-up screen.
    virtual void ChooseCityLevelUpBonus(CCity* /*city*/) {}

    // --- Saved-game record ---

    // 1 when written; 0 for a null archive.
    virtual int Save(CSaveArchive* archive);
    // Reads a record of the archive's version. 1 when read whole; 0 for a
    // null archive, a stream that ended early or a record the player cannot
    // take ("ERROR: " logged); on 0 the caller abandons the load.
    virtual int Load(CSaveArchive* archive);

    // --- Lists ---

    // No lock; null when out of range; a reference added.
    uint32_t GetNumCities() const;
    CCity* GetCityByIndex(uint32_t index) const;
    // The living cities, each with a reference the caller releases: taken
    // under the city lock and walked outside it, so a walk that calls into
    // the cities (or posts their requests) holds no player lock.
    std::vector<CCity*> HoldCities() const;
    // Releases and removes it; 0 when not held.
    int32_t RemoveCity(CCity* city);
    // A city of the player changed (an improvement placed, level-up bonuses
    // taken): the resource totals are counted again and the local player's
    // city view redraws it. Nothing for null.
    void OnCityChanged(CCity* city);

    uint32_t GetNumUnits() const;
    // Appends with a reference under m_UnitLock and marks the military power
    // and power rating stale; 0 for null or a unit already held. A unit
    // appended takes the owner's unit modifiers (CUnit::ApplyOwnerModifiers)
    // unless noModifiers: units read from a save, or changing hands, bring
    // their instances with them.
    int32_t AddUnit(CUnit* unit, int32_t noModifiers = 0);
    // 1 when the unit was held and is now released.
    int32_t RemoveUnit(CUnit* unit);
    // With checkDuplicates nonzero a boat already held gives 0. Also adds
    // the boat to the units (AddUnit with noModifiers).
    int32_t AddBoat(CUnit* unit, int32_t checkDuplicates, int32_t noModifiers = 0);
    // Removes from the boats (1 when it was there) and, in every case, from
    // the units.
    int32_t RemoveBoat(CUnit* unit);
    bool HoldsBoat(const CUnit* unit) const;
    // Appends with a reference under m_ChampionLock and lists the champion
    // among the units too, without the owner's unit modifiers (a loaded or
    // traded champion brings its own); 0 for null or a champion already held.
    int32_t AddChampion(CUnit* champion);
    uint32_t GetNumChampions() const;

    // The saved game's filing: improvementList 1 the finished improvements,
    // 0 the secondary list, without the effects of AddImprovement(object).
    // Appends with a reference; 0 for null or an improvement already held.
    int32_t AddImprovement(CImprovement* improvement, int32_t improvementList);
    uint32_t GetNumImprovements() const;
    // A reference added; null out of range.
    CImprovement* GetImprovement(uint32_t index) const;
    uint32_t GetNumSecondaryImprovements() const;
    CImprovement* GetSecondaryImprovement(uint32_t index) const;
    // Takes the improvement out of either list and releases it: it changed
    // hands with its city. 1 when it was held.
    int32_t DropImprovement(CImprovement* improvement);

    // Appends with a reference; 0 for null, destroyed or already known.
    int32_t AddKnownObject(CBasicGameObject* object);
    uint32_t GetNumKnownObjects() const;

    // Takes every destroyed object out of the list, releasing it; returns
    // how many it took.
    template <class T>
    static int32_t PurgeDestroyedFromList(std::vector<T*>& list);

    int32_t GetNumUnitsAwaitingOrders(bool includeStanding) const;

    // --- Plain accessors ---

    int32_t RaisePendingBattlePopups();
    int32_t LowerPendingBattlePopups();
    void ClearPendingBattlePopups() { m_PendingBattlePopups = 0; }
    int32_t GetPendingBattlePopups() const { return m_PendingBattlePopups; }

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    // The player's quests; null in multiplayer games (no quests there).
    CQuestManager* GetQuestManager() const { return m_QuestManager; }
    // The answer of the choice popup or a computer player: the quest of the
    // instance takes the choice. Nothing without a quest manager.
    void OnQuestChoiceMade(int32_t instance, int32_t choice);
    // The quest manager follows the index.
    void SetPlayerIndex(int32_t index);
    int32_t GetControllerKind() const { return m_ControllerKind; }
    void SetControllerKind(int32_t kind) { m_ControllerKind = kind; }
    int32_t IsDead() const { return m_IsDead; }
    void SetDead(int32_t dead) { m_IsDead = dead; }
    int32_t IsRestoredFromSave() const { return m_RestoredFromSave; }
    const char* GetName() const { return m_Name.c_str(); }
    // Null is taken as empty.
    void SetName(const char* name);
    // The faction's short name; the player's own name instead in a
    // multiplayer game in progress; empty without a faction.
    const std::string& GetFactionShortName() const;
    const std::string& GetSovereignTypeName() const { return m_SovereignTypeName; }
    // 1 when the faction is of kind "ChampNPC".
    int32_t IsChampNPCFaction() const;

    void SetZoneOfControlColor(int32_t color) { m_ZoneOfControlColor = color; }
    int32_t GetZoneOfControlColor() const { return m_ZoneOfControlColor; }
    void SetClothMapColor(int32_t color) { m_ClothMapColor = color; }
    int32_t GetClothMapColor() const { return m_ClothMapColor; }
    int32_t GetScore() const { return m_Score; }
    void SetScore(int32_t score) { m_Score = score; }
    void SetVictoryType(int32_t type) { m_VictoryType = type; }
    int32_t GetVictoryType() const { return m_VictoryType; }
    void SetDeathTurn(int32_t turn) { m_DeathTurn = turn; }
    int32_t GetDeathTurn() const { return m_DeathTurn; }
    void SetKillerIndex(int32_t index) { m_KillerIndex = index; }
    int32_t GetKillerIndex() const { return m_KillerIndex; }
    void SetStartTile(int32_t x, int32_t y);
    void GetStartTile(int32_t& x, int32_t& y) const;
    void SetPowerRatingStale(int32_t stale) { m_PowerRatingStale = stale; }
    int32_t IsPowerRatingStale() const { return m_PowerRatingStale; }
    void SetMilitaryPowerStale(int32_t stale) { m_MilitaryPowerStale = stale; }
    int32_t IsMilitaryPowerStale() const { return m_MilitaryPowerStale; }
    uint32_t GetMaxPopulation() const { return m_MaxPopulation; }
    void SetAllowRecruitmentLineOfSight(int32_t allow) { m_AllowRecruitmentLineOfSight = allow; }
    int32_t GetAllowRecruitmentLineOfSight() const { return m_AllowRecruitmentLineOfSight; }

    // Turn flags.
    void SetDoneMoving(int32_t done) { m_DoneMoving = done; }
    int32_t IsDoneMoving() const { return m_DoneMoving; }
    // In a multiplayer game the main game screen hears of the change.
    void SetTurnEnded(int32_t ended);
    int32_t IsTurnEnded() const { return m_TurnEnded; }
    // A nonzero value clears the automatic end-of-turn request.
    void SetUnitsAutoMoved(int32_t moved);
    int32_t AreUnitsAutoMoved() const { return m_UnitsAutoMoved; }
    void SetReadyForAutoTurn(int32_t ready) { m_ReadyForAutoTurn = ready; }
    int32_t IsReadyForAutoTurn() const { return m_ReadyForAutoTurn; }
    void SetAutoTurnRequested(int32_t requested) { m_AutoTurnRequested = requested; }
    int32_t IsAutoTurnRequested() const { return m_AutoTurnRequested; }
    // Ends the turn once: a second call in the same turn changes nothing.
    void MarkTurnEnded();

    // A reference added, or null.
    CFactionConfig* GetFaction() const;
    // The same as GetFaction.
    CFactionConfig* GetFactionConfig() const;
    // The faction has the empire allegiance; false without a faction.
    bool IsEmpire() const;
    // A reference added, or null.
    CLogoType* GetLogoType() const;
    CUnit* GetSovereign() const;
    CUnit* GetDynastyChampion() const;
    // Borrowed; made by Initialize, null before it and after Reset.
    CTechManager* GetTechManager() const { return m_TechManager; }

    // --- Research (PlayerResearch.cpp; technology manager group) ---

    // The manager learns the technology, then the improvement types it
    // opens that the player may use become available. 0 without a manager
    // or when the manager refuses (nothing else changes then).
    int32_t OnTechnologyUnlocked(const char* techName, int32_t notify);
    // The technology becomes the research target; carried points go to it
    // at once. Unknown names change nothing.
    void SetCurrentTechResearch(const char* techName);
    // The player's research choice: set here first.
    void RequestSetCurrentTechResearch(const char* techName);
    // The manager's tree becomes the faction's tech tree ("TechTree_Vuzoviz"
    // when the faction names none or an unknown one); the queue, the unlock
    // count and the weights stay.
    void SetUpFactionTechTree();

    // --- History log (PlayerHistoryLog.cpp) ---

    // Borrowed; null until the first recorded turn or a loaded record.
    CHistoryLog* GetHistoryLog() const { return m_HistoryLog; }
    // Makes the log at its first use and records the turn into it. On the
    // thread of the player's turn steps.
    void RecordHistoryTurn(int32_t turn);
    // Population, gold income, mana, research and military might now, in
    // the history log's key order.
    std::array<float, 5> CollectHistoryFigures() const;
    // The log's record, an empty log's when the player has none yet.
    void SaveHistoryLog(CSaveArchive* archive);
    // 0 after an "ERROR: " line (the archive's error set).
    int LoadHistoryLog(CSaveArchive* archive);

    const std::vector<int32_t>& GetLastDiplomaticContact() const { return m_LastDiplomaticContact; }
    const std::vector<std::string>& GetKnownSpells() const { return m_KnownSpells; }
    // The debug cheat's flag: the player's units may cast every spell.
    int32_t KnowsAllSpells() const { return m_KnowsAllSpells; }
    // The effective abilities again from the faction, the base abilities
    // and the champions' ability bonuses (a champion took a new option).
    void RebuildAbilities();
    const std::vector<std::string>& GetUnlockedImprovements() const { return m_UnlockedImprovements; }
    const std::vector<std::string>& GetFirstTimeEventsSeen() const { return m_FirstTimeEventsSeen; }
    const std::map<std::string, float>& GetBaseAbilities() const { return m_BaseAbilities; }
    const std::map<std::string, int32_t>& GetLimitedUnitCaps() const { return m_LimitedUnitCaps; }
    const std::map<std::string, int32_t>& GetUnitAttackImmunities() const { return m_UnitAttackImmunities; }
    const std::vector<int32_t>& GetClaimedKeys() const { return m_ClaimedKeys; }
    const std::vector<int32_t>& GetUnlockedUnitActions() const { return m_UnlockedUnitActions; }
    const std::vector<int32_t>& GetUnlockedCityActions() const { return m_UnlockedCityActions; }
    const std::vector<int32_t>& GetDiplomacyWndAbilities() const { return m_DiplomacyWndAbilities; }

    // --- Unlocks and records kept by name ---

    // The first-time events seen (RecordFirstTimeEvent keeps them in byte
    // order): HasSeenFirstTimeEvent compares without regard to case and
    // answers false for a null or empty name; AddSeenEvent records a name
    // not seen yet.
    bool HasSeenFirstTimeEvent(const char* eventName) const;
    void AddSeenEvent(const char* eventName);
    // Adds to the granted value (exact name; created by the first
    // adjustment), rebuilds the effective abilities and runs the ability's
    // side effects. 0 for a null or empty name and for a name no player
    // ability type declares (logged); 1 when applied.
    int32_t AdjustAbility(const char* abilityName, float delta);
    // The effective value under exactly that name; 0 for a null or empty
    // name or an ability the player lacks. With warn, a name that no ability
    // type declares is logged.
    float GetAbilityValue(const char* abilityName, bool warn = false) const;
    // The sources of an effective value, as its breakdown card lists them:
    // the faction's value (GetFactionAbilityValue), the granted value and
    // each champion's carried bonuses add up to it (PlayerModifiers.cpp).
    // The granted value under exactly that name (technologies, events,
    // perks: AdjustAbility); 0 when none.
    float GetExtraAbilityValue(const char* abilityName) const;
    // What the unit adds under exactly that name: the carried ability
    // bonuses of one of this player's champions not destroyed; 0 for any
    // other unit and for null.
    float GetUnitAbilityBonus(const CUnit* unit, const char* abilityName) const;
    // Ability types, history and profile group.
    // The faction's display name; empty without a faction.
    const char* GetFactionDisplayName() const;
    // Made and cleared at Initialize; null before.
    CPlayerHistory* GetHistory() const { return m_History; }
    // Made only when a saved record names a profile; null otherwise.
    CProfile* GetProfile() const { return m_Profile; }
    // AdjustAbility's effects of particular names on cities and screens.
    void ApplyAbilitySideEffects(const char* abilityName);
    // When "A_RoadLevel" has just reached the level the game constants set
    // for outpost roads: every live standalone outpost asks for a road to
    // the city it serves (an outpost that has one keeps it).
    void RequestOutpostRoadsAtConfiguredLevel();
    void AddLimitedUnitCap(const char* unitTypeName, int32_t delta);
    // The player's units of a limited type and its cap, by the type's
    // internal name (exact); 0 for null or none.
    int32_t GetLimitedUnitCount(const char* unitTypeName) const;
    int32_t GetLimitedUnitCap(const char* unitTypeName) const;
    void AddUnitAttackImmunity(const char* unitTypeName, int32_t delta);
    // Appends a known diplomacy-window ability once; 0 for an unknown code
    // or one already held.
    int32_t AddDiplomacyWndAbility(int32_t ability);
    // Appends the resource type (a reference added) to those the player may
    // offer in diplomacy, once; 0 for null or one already there.
    int32_t AddDiplomacyResource(CResourceType* type);
    const std::vector<CResourceType*>& GetDiplomacyTradeResources() const { return m_DiplomacyTradeResources; }
    // Appends an improvement type name once (compared without case).
    int32_t UnlockImprovement(const char* improvementTypeName);
    // 1 when the type's internal name is unlocked; 0 for null.
    int32_t IsImprovementUnlocked(const CDataDefObject* improvementType) const;
    // The player's improvements of a type with a per-faction limit (by
    // internal name, exact); 0 for null or none.
    int32_t GetLimitedImprovementCount(const char* typeName) const;
    // The count after lowering it; lowering a count of 0 logs "Removed an
    // instance of limited improvement %s, but none were registered" and
    // answers 0. Nothing for null (0).
    int32_t UnregisterLimitedImprovement(const char* typeName);
    const std::vector<std::string>& GetUnbuildableReasons() const { return m_UnbuildableReasons; }
    // --- Active enchantments (PlayerEnchantments.cpp); game thread ---
    uint32_t GetNumActiveEnchantments() const { return uint32_t(m_ActiveEnchantments.size()); }
    // With a reference; null out of range.
    CActiveEnchantment* GetActiveEnchantment(uint32_t index) const;
    // Keeps it with a reference; 0 for null or one without targets. A spell
    // with resource costs marks the resources changed (and the local
    // player's main screen for a refresh).
    int32_t AddEnchantment(CActiveEnchantment* enchantment);
    // The turn step: each enchantment drops its finished targets; an ended
    // one is released, the others charge their upkeep.
    void UpdateActiveEnchantments();
    // Dispel: its effects are taken off every target and the player lets it
    // go, and with it every other enchantment that has ended. 0 when the
    // player does not hold it.
    int32_t RemoveEnchantment(CActiveEnchantment* enchantment);
    // RemoveEnchantment of the one at that position (0 the first); 0 at or
    // beyond the count.
    int32_t RemoveEnchantmentAt(uint32_t position);
    // The enchantments whose first city target is the city.
    int32_t CountEnchantmentsOnCity(const CCity* city) const;
    // Every enchantment finds its targets' objects again (after a load).
    void ResolveEnchantmentTargets();
    // The player's whole upkeep of the resource per turn.
    float GetEnchantmentUpkeep(const char* resource) const;
    // --- Temporary game modifiers (PlayerModifiers.cpp); the world's
    // application and the economy step change them one after another, so the
    // list has no lock of its own ---
    // Takes a reference, appends and applies it; null or an instance without
    // a modifier is ignored.
    void AddTemporaryModifier(COrvaneGameModifierInstance* instance);
    // Takes it back and releases the list's reference; nothing when absent.
    void RemoveTemporaryModifier(COrvaneGameModifierInstance* instance);
    // The turn step: every instance counts a turn; expired ones are taken
    // back and released, null entries removed with a warning.
    void UpdateTemporaryModifiers();
    // "AbilityBonus" moves the base ability named by "StrVal" by "Value".
    void ApplyTemporaryModifierEffect(COrvaneGameModifierInstance* instance, int32_t removing);
    uint32_t GetNumTemporaryModifiers() const { return uint32_t(m_TemporaryModifiers.size()); }
    // With a reference; null out of range or for an empty entry.
    COrvaneGameModifierInstance* GetTemporaryModifier(uint32_t index) const;
    // The instance of that name (any case) with a reference, or null.
    COrvaneGameModifierInstance* FindTemporaryModifier(const char* name) const;
    // Claims an exploration target key once; 0 when already claimed.
    int32_t ClaimExplorationTarget(int32_t key);
    // The sectors of the world map the player's explorers head for are
    // their claimed exploration targets (the keys are sector indexes), so
    // other explorers prefer other sectors. A sector is claimed once: a
    // second explorer heading for it adds nothing, and the first release
    // frees it. Saved with the player, as the explorers keep their sector.
    // A negative sector is ignored.
    void ReserveExplorationSector(int32_t sector);
    void ReleaseExplorationSector(int32_t sector) { ReleaseExplorationTarget(sector); }
    bool IsExplorationSectorReserved(int32_t sector) const { return IsExplorationTargetClaimed(sector); }

    // --- Resources ---

    // The player's amount: the stored amount of a "Stored" resource, else
    // its per-turn value (not recalculated). "Mana" of the wild creatures,
    // the wildlands owner and champion-NPC players is 9999.
    float GetResourceAmount(const char* name) const;
    // As above, but a stale per-turn list is recalculated first.
    float GetResourceAmountOfType(CResourceType* type);
    float GetGold() const;
    uint32_t GetEarthMana() const;
    uint32_t GetFireMana() const;
    uint32_t GetAirMana() const;
    uint32_t GetWaterMana() const;
    uint32_t GetLifeMana() const;
    uint32_t GetDeathMana() const;
    // The cheat's waiver of every spell's shard cost is the all-spells flag
    // itself (one saved field): waived shards and every spell known go
    // together. Cleared by Reset.
    void SetShardCostWaived(int32_t waived) { m_KnowsAllSpells = waived; }
    int32_t IsShardCostWaived() const { return m_KnowsAllSpells; }
    // noRecalculation 0 recalculates a stale per-turn list first.
    float GetResourcePerTurn(const char* name, int32_t noRecalculation);
    // Without recalculation, for const readers.
    float GetResourcePerTurnNoRecalc(const char* name) const;
    float GetResourcePerTurnOfType(CResourceType* type, int32_t noRecalculation);
    float GetManaPerTurn();
    float GetGoldPerTurn();
    int32_t IsResourceUnlocked(CResourceType* type) const;
    float GetIncomeBonus() const { return m_IncomeBonus; }
    // 1 when the main game screen was asked to refresh (refreshScreen and
    // the local player).
    int32_t MarkResourcesDirty(int32_t refreshScreen);
    int32_t AreResourcesDirty() const { return m_ResourcesDirty; }
    // Adds to the stored amount (clamped to an existing entry's cap), or
    // creates the entry pair with the amount unclamped, capped and cap.
    void AdjustResourceOfType(CResourceType* type, float amount, int32_t capped, float cap, int32_t notify);
    void AdjustResource(const char* name, float amount, int32_t capped, float cap, int32_t notify);
    void AddGold(float amount);
    // Raises the cap of the first stored entry of that name.
    void AdjustResourceCap(const char* name, float delta);
    // Replaces the stored amount (clamped); with create nonzero a missing
    // entry pair is made uncapped.
    void SetResourceAmount(const char* name, float amount, int32_t create);
    void SetResourceAmountOfType(CResourceType* type, float amount, int32_t create);
    // Clears the stale flag and refills the per-turn amounts from the
    // player's sources. Returns 0.
    int32_t RecalculateResourcesPerTurn();
    // Adds each source's per-turn contribution to the list's amounts.
    // taxRate null: each city's own rate. The amounts are not reset first.
    virtual void AccumulateResourceIncome(std::vector<CResourceQuantity>& list, const CTaxRateDef* taxRate);
    const std::vector<CResourceQuantity*>& GetResourceStock() const { return m_ResourceStock; }
    const std::vector<CResourceQuantity*>& GetResourcePerTurnList() const { return m_ResourcePerTurn; }

    // Null allowed.
    void SetTaxRate(CTaxRateDef* rate);
    void SetTaxRateByName(const char* name);
    // A reference added, or null.
    CTaxRateDef* GetTaxRate() const;
    float GetTaxRateValue() const;
    float GetTaxRateUnrest() const;
    // Null without a tax rate.
    const char* GetTaxRateName() const;

    // The local player's start-of-turn notice; at most once in 10 turns.
    void CheckNegativeGoldWarning();
    int32_t GetLastNegativeGoldWarningTurn() const { return m_LastNegativeGoldWarningTurn; }

    // --- Named values (IPropertyBucket) ---

    void SetTextValue(const char* name, const char* text) override;
    void SetIntValue(const char* name, int32_t value) override;
    void SetFloatValue(const char* name, double value) override;
    void SetInt64Value(const char* name, int64_t value) override;
    void SetBoolValue(const char* name, int flag) override;
    void GetValueAsText(const char* name, std::string& text) const override;
    const char* GetTextValue(const char* name, const char* defaultValue) const override;
    int GetTextValues(const char* name, std::vector<std::string>& values) const override;
    double GetFloatValue(const char* name, double defaultValue) const override;
    int32_t GetIntValue(const char* name, int32_t defaultValue) const override;
    int64_t GetInt64Value(const char* name, int64_t defaultValue) const override;
    bool GetBoolValue(const char* name, bool defaultValue) const override;
    int SetTextValueAt(const char* name, const char* text) override;
    int SetFloatValueAt(const char* name, double value) override;
    int SetIntValueAt(const char* name, int32_t value) override;
    int SetInt64ValueAt(const char* name, int64_t value) override;
    int SetBoolValueAt(const char* name, int flag) override;
    bool HasValue(const char* name) const override;
    bool RemoveValue(const char* name) override;
    void SetColorValue(const char* name, int32_t red, int32_t green, int32_t blue, int32_t alpha) override;
    int32_t GetValueType(const char* name) const override;

    // ==== Saved records of units, cities and improvements (PlayerObjectRecords.cpp) ====
    // Each record names what the world needs to make the object again,
    // followed by the object's own record. A writer writes nothing for a null
    // archive or a null or destroyed object.
    void WriteUnitRecord(CSaveArchive* archive, class CUnit* unit) const;
    // Makes the unit for this player through the game object manager (the
    // unit type by name, "Sentinel" when it is gone), puts it on its tile,
    // lists it with the world and the player and lets it read its own
    // record. 1 when made and read; 0 (archive error set, "ERROR: " logged,
    // nothing made) when the record cannot be rebuilt: the load must stop,
    // since the unit's own record would be read as what follows. *out, when
    // given, gets the unit with a reference added, else null.
    int32_t ReadUnitRecord(CSaveArchive* archive, class CUnit** out);
    void WriteCityRecord(CSaveArchive* archive, CCity* city) const;
    // Makes the city through CWorld::CreateCity with its saved id, hub type
    // and hub id, then lets it read its record. 1 when made and read; 0 as
    // for a unit.
    int32_t ReadCityRecord(CSaveArchive* archive);
    void WriteImprovementRecord(CSaveArchive* archive, class CImprovement* improvement) const;
    // Makes the improvement through CWorld::CreateImprovement (built: as
    // finished, else under construction) and lets it read its record. The
    // improvement with a reference for the caller, or null as for a unit.
    class CImprovement* ReadImprovementRecord(CSaveArchive* archive, int32_t built);
    // ==== End of saved records of units, cities and improvements ====

    // ==== Turn flow (PlayerTurn.cpp) ====
    // The flags of the turn cycle that the world's game thread and the turn
    // threads both touch are atomic (m_TurnEnded, m_DoneMoving and their kin
    // above; m_Created, m_WantsToEndTurn, m_UnitsMoving below).

    // Set by CWorld::CreatePlayer once the player is complete: only a living,
    // created player takes part in the turns (its flags hold a turn open).
    void SetCreated(int32_t created) { m_Created = created; }
    int32_t IsCreated() const { return m_Created; }
    // A computer player sets it when its turn is over, a human's end-turn
    // action sets it; CWorld::RequestNewTurnForPlayers acts on it, and it is
    // cleared when the turn is marked ended.
    void SetWantsToEndTurn(int32_t wants) { m_WantsToEndTurn = wants; }
    int32_t WantsToEndTurn() const { return m_WantsToEndTurn; }
    // The moving flag: units of the player are on their way.
    void SetUnitsMoving(int32_t moving) { m_UnitsMoving = moving; }
    int32_t AreUnitsMoving() const { return m_UnitsMoving; }

    // A computer player's turn, run between two turns on a worker thread of
    // its own (on the game thread in inline turn processing and on a
    // networked host). Until the computer players plan their turns, a
    // computer player ends its next turn at once (SetWantsToEndTurn(1)).
    // Returns 0.
    virtual int32_t TakeTurn();

    // The turn steps every living player runs between two turns, in this
    // order, on a worker thread of its own (or the game thread):
    // DoEndOfTurnResources and RecalculateResourcesPerTurn (economy block
    // below), ResetTurnOrders and RebuildUnitOrderLists (orders block
    // below), then these.
    // The treaties' step (PlayerTreaties.cpp): the bonus and tribute
    // figures start again from 0 and each treaty in force adds its own (the
    // economy pays them on the next turn); ended treaties are dropped and
    // the local player's are noted for ShowExpiredTreatyNotices.
    void UpdateTreaties(uint32_t turn);

    // 0 until cities wait for orders.
    int32_t HasCityAwaitingOrders() const;

    // ---- Rally points (PlayerRallyPoints.cpp), under m_PlayerLock ----
    // The point on the tile (matched on the tile only) with a reference;
    // else a new one of the four values, listed, with a reference for the
    // caller. Null only when it cannot be made.
    CRallyPoint* GetOrCreateRallyPoint(int32_t x, int32_t y, int32_t ownerIndex, int32_t kind);
    // With a reference; null when none is on the tile.
    CRallyPoint* FindRallyPoint(int32_t x, int32_t y) const;
    // 1 when a point was on the tile and is gone.
    int32_t RemoveRallyPoint(int32_t x, int32_t y);
    bool HasRallyPoint(int32_t x, int32_t y) const;
    int32_t GetRallyPointCount() const;
    // Appends every point in list order with a reference; the vector's new size.
    int32_t GetRallyPoints(std::vector<CRallyPoint*>& out) const;
    // The count, then each point's record; Load reads the count (bounded by
    // the bytes left and a cap) and finds or makes each point. 0 with the
    // archive's error set for a damaged list.
    int SaveRallyPoints(CSaveArchive* archive) const;
    int LoadRallyPoints(CSaveArchive* archive);

    // ---- Army groups of a computer player (PlayerArmyGroups.cpp), under
    // m_ArmyGroupLock ----
    // Ten lists of unit object ids, list order kept; a unit is in one group
    // at most (the unit carries the index too, see CUnit::GetArmyGroupIndex).
    static constexpr int32_t ARMY_GROUP_COUNT = 10;
    // Appends the unit to the group, taking it out of any other first. 0 for
    // a group index out of range or an id below 0.
    int32_t AddToArmyGroup(int32_t group, int32_t unitId);
    // The group the unit was in; -1 when in none.
    int32_t RemoveFromArmyGroups(int32_t unitId);
    // Empty for an index out of range.
    std::vector<int32_t> GetArmyGroupMembers(int32_t group) const;
    int32_t GetArmyGroupSize(int32_t group) const;
    // Every group at once (a loaded record); a list beyond ARMY_GROUP_COUNT is dropped.
    void SetArmyGroups(const std::vector<std::vector<int32_t>>& groups);

    // ---- Death, purge, listener and first contact (PlayerDeath.cpp,
    // PlayerRelations.cpp) ----
    // Runs visit on every unit (then on every improvement of both lists)
    // over a copy taken under the player's unit (improvement) lock with a
    // reference each, the lock let go before the first visit: visit may
    // take the player's other locks, destroy the object and change the lists.
    void ForEachUnit(const std::function<void(CUnit*)>& visit) const;
    void ForEachImprovement(const std::function<void(CImprovement*)>& visit) const;
    // Takes the destroyed champions, units, boats, known objects and the
    // destroyed entries of the further object lists out, releasing each;
    // null entries stay; then the enchantments of destroyed casters go
    // (DropEnchantmentsOfDestroyedUnits). The number of objects taken. Run
    // by the world's purge.
    int32_t PurgeDestroyedObjects();
    // Makes the listener "<player number>", registers it with the game event
    // centre and subscribes it to channel 0 (a previous one is dropped
    // first). 1 when registered; 0 without a centre.
    int CreateListener();
    // 0 without a listener.
    uint32_t GetListenerId() const { return m_Listener != nullptr ? m_ListenerId : 0; }
    // Unregisters the listener while the centre still holds it.
    void DropListener();
    // Posts "Event_PlayerKilled" about this player to its listener. 1 when
    // handed to the centre.
    int PostPlayerKilled();
    // The relation value towards the player of that index: 11 for the
    // player's own index, 0 for -1 and for a player not met.
    float GetRelationLevelWith(int32_t index) const;
    // The levels towards players 0 to count - 1, whole, read at one time
    // under the player's lock (which every change of a level takes): a
    // scan sees each change whole or not at all.
    std::vector<int32_t> GetRelationLevels(int32_t count) const;
    // 1 for the own index, 0 for -1, else whether a record exists.
    int32_t HasRelationWith(int32_t index) const;
    uint32_t GetNumRelations() const { return uint32_t(m_Relations.size()); }
    // First contact: a record towards the player is made once (the
    // faction's starting relation, else neutral 6) and its value returned;
    // a second meeting returns the stored value. 11 for the own index; 0
    // for -1, the wild creatures, the wildlands, champion NPCs and when
    // either player is dead.
    float MeetPlayer(int32_t index, int32_t turn, int32_t showConversation);
    // Posts "Event_PlayerFirstContact" (the local player, the other index,
    // the turn) to this player's listener; nothing without a centre. 1 when
    // handed to the centre, and 1 with nothing posted when the players have
    // already met.
    int RequestFirstContact(int32_t index, int32_t turn);

private:
    std::atomic<int32_t> m_Created{0};
    std::atomic<int32_t> m_WantsToEndTurn{0};
    std::atomic<int32_t> m_UnitsMoving{0};

public:
    // ==== End of turn flow ====

    // Requests, unit orders and the end of a player's turn
    // (PlayerRequests.cpp, PlayerOrders.cpp). The requests post their event
    // to the player's own listener through the game event centre; without a
    // centre nothing is posted. The order operations run on the game thread
    // (the turn threads run ResetTurnOrders and RebuildUnitOrderLists); the
    // four order lists are guarded by m_OrderLock.

    // RequestSetCurrentTechResearch, declared with the research, lives with
    // these: in a multiplayer game it also posts the choice as command
    // "SetCurrentTechResearch" of "Event_GenericPlayerMsg".
    // Each of these posts its event; 1 when handed to the centre, else 0.
    int RequestTechnologyUnlocked(const char* techName);
    // Each object may be null; the record holds a reference on each.
    int RequestAddEmpireTreeNode(CBasicGameObject* unit, CCity* city, int32_t questId,
                                 class CWildlandsInstance* area, const std::string& text);
    int RequestPowerRatingChanged();
    int RequestRelationsChanged();
    // Only when the amounts differ; a NaN on either side counts as a change.
    int RequestResourceLevelChanged(const char* resourceName, float newAmount, float oldAmount);
    // Every entry of name -> (new amount, old amount); empty names skipped.
    int RequestResourceLevelsChanged(const std::map<std::string, std::pair<float, float>>& levels);
    // Object ids, -1 for a null object.
    int RequestDestroyPioneerImprovement(CImprovement* improvement, CUnit* unit, int32_t keepLinked);
    // Posted to the player taking the improvement over, naming its owner
    // now; the territory is redrawn on this machine when updateTerritory.
    int RequestFlipPioneerImprovement(CImprovement* improvement, int32_t currentOwner, int32_t updateTerritory);
    // Single player, or a computer player on the host: the value is set here
    // and returned; otherwise posted.
    int32_t RequestReadyForAutoTurn(int32_t value);
    // Multiplayer only.
    int RequestSelectNextUnit(int32_t unitId);
    // The enchantment's 0-based position in the active list; 0 (nothing
    // posted) for null or an enchantment not listed.
    int RequestCancelEnchantment(const CActiveEnchantment* enchantment);
    // The rate the player chose, applied by its listener on the host (which
    // tells the others); 0 (nothing posted) for null or a rate not listed.
    int RequestSetTaxRate(const CTaxRateDef* rate);
    // The end-of-turn requests. RequestAutoMoveUnits: sets units-auto-moved
    // (after posting, where this machine may post for the player); 1 when
    // it got that far. RequestNewTurn: sends the units on first when that has
    // not happened; posts "Event_PlayerRequestNewTurn" and marks the turn
    // ended (1) only once the player is done moving. RequestAutoTurn: once
    // per turn; RequestNewTurn in a single-player game, else posted.
    // CheckDoneMoving: sets done-moving when no unit awaits orders or stands
    // on orders (the host tells the others), then requests the new turn when
    // the units were sent on; 1 when it set the flag.
    int32_t RequestAutoMoveUnits();
    int32_t RequestNewTurn();
    int32_t RequestAutoTurn();
    int32_t CheckDoneMoving();
    // The listener's side of the requests: the units are sent on (the
    // units-auto-moved flag); the turn is marked requested (= ended, once).
    void AutoMoveUnits() { SetUnitsAutoMoved(1); }
    void MarkTurnRequested() { MarkTurnEnded(); }

    // Puts a unit that needs orders on the awaiting-orders list (deferred
    // while the turn is ended; on the standing-orders list when it moves on
    // its own). Nothing on a multiplayer client.
    void UpdateUnitAwaitingOrders(CUnit* unit);
    // Start of a turn, when the turn is not ended: the deferred units go
    // through UpdateUnitAwaitingOrders; the deferred list is emptied.
    void FlushDeferredUnitOrders();
    // Appends the unit to the moving list once (a reference added).
    void AddMovingUnit(CUnit* unit);
    // Clears units-auto-moved and done-moving and empties the four lists.
    void ResetTurnOrders();
    // Refills the lists from the units that can still move: a computer
    // player's all await orders; a human's are moving, on standing orders or
    // awaiting, each list sorted by sector column then row.
    void RebuildUnitOrderLists();
    // The four lists by unit id (awaiting, standing, moving, deferred), in
    // their order. A loaded game lists the units the saved one did: a unit
    // made after the turn's lists were filled (a caravan trained at the
    // turn's start) waits for the next turn in both, where refilling the
    // lists from every unit that can move would walk it at once.
    void SaveUnitOrderLists(CSaveArchive* archive) const;
    // 1 when read whole; 0 with the archive's error set.
    static int ReadUnitOrderLists(CSaveArchive* archive, std::vector<std::vector<int32_t>>& lists);
    // Empties the lists and fills them with the named units among the
    // player's own; an id none of them has is passed over.
    void RestoreUnitOrderLists(const std::vector<std::vector<int32_t>>& lists);
    // The busy count as the awaiting-orders pass leaves it in the frames
    // between two turns (no turn running: it counts the listed units on
    // their way, moving none). A game saved before the records kept the
    // count has had no such frames; without it the first frame of the
    // loaded turn would let its walkers go a turn late. The count stands as
    // the last pass left it, not as the lists stand at the save: a unit
    // given a destination after that pass waits for the next turn.
    void RecountBusyUnits();
    // The per-frame processing of the lists, which ends the turn through
    // the requests above once the units are done.
    void ProcessUnitOrders(float elapsedSeconds);
    // Selects the next unit of the unit list after the given one (wrapping)
    // that can move on its own account; 1 when one was selected.
    int32_t SelectNextMovableUnit(CUnit* unit);
    // A computer player's frame step, run before ProcessUnitOrders: its
    // UpdateAI, its end-of-turn check (CheckEndOfTurnMoves); then, unless
    // that holds the turn open, one that is not done asks for the end of its
    // turn.
    void RunComputerPlayerFrame();
    int32_t GetBusyCount() const { return m_BusyCount; }
    uint32_t GetAwaitingOrdersCount() const;
    uint32_t GetStandingOrdersCount() const;
    uint32_t GetMovingUnitsCount() const;
    uint32_t GetDeferredOrdersCount() const;

private:
    // The moving, standing and awaiting passes of ProcessUnitOrders; each
    // returns whether a list changed.
    bool RunStandingOrdersPass(float elapsedSeconds, bool& requestTurn);
    // selections: the units to select next, a reference each.
    bool RunAwaitingOrdersPass(float elapsedSeconds, std::vector<CUnit*>& selections);
    bool RunMovingPass(float elapsedSeconds);

public:
    // ==== End of requests and unit orders ====

    // ==== Player unlocks and named counters (PlayerUnlocks.cpp,
    // PlayerResearch.cpp, PlayerUnlockSummaries.cpp) ====
    // Takes over the caller's reference on the type. unlock 1: a type the
    // player already counts as unlocked (one that needs no unlocking too) is
    // released at once; else it is listed and, for the local player, the map
    // shows its hoards. unlock 0: the listed entry of that very type goes
    // (released), then the caller's reference.
    void UnlockResource(CResourceType* resourceType, int32_t unlock);
    // The technology enters the manager (forced: whatever its appearance
    // chance) and the player learns it; "Player %ld doesn't have a tech
    // manager!" without a manager. Nothing for an unknown name.
    void UnlockTechnology(const char* techName, int32_t forced);
    // Action numbers by name (any case; PlayerActionNames.h), appended once.
    // A name outside the table stands as 0, so a second one adds nothing.
    // 1 when appended.
    int32_t UnlockUnitAction(const char* actionName);
    int32_t UnlockCityAction(const char* actionName);
    // Appends a spell name not known yet (compared without case); 0 for
    // null, empty or known.
    int32_t UnlockSpell(const char* spellName);
    // Adds (a negative count subtracts) to the unit count of the type,
    // creating the entry; a count may go below 0 and stays listed at 0.
    void AdjustUnitTypeCount(const char* unitTypeName, int32_t delta);
    // Adds to the effective value (created when missing), under the ability
    // lock; nothing for a null or empty name.
    void AddEffectiveAbility(const char* abilityName, float amount);
    // The new count: 1, 2, 3... for one name; 0 for null.
    int32_t IncrementLimitedImprovementCount(const char* typeName);
    // Whether the type is among the available improvement types
    // (AddAvailableImprovement).
    bool IsImprovementAvailable(const CDataDefObject* type) const;
    // The faction's starting set-up (SetFaction with fullSetUp): its tech
    // tree, its "KnownStartingTech" learned in order, and the game modifiers
    // of every ability bonus option it names (unknown names skipped).
    void ApplyFactionStartingSetUp();
    // The manager given, else the player's own (null for neither): the
    // prerequisite tests of units, items and improvements ask this.
    static const CTechManager* GetTechManagerOf(const CPlayer* player, const CTechManager* given);
    // A computer player takes the personality its faction names (an empty
    // name keeps its own); nothing for other players.
    virtual void SetAIPersonality(const char* /*personalityName*/) {}

    // Technology unlock summaries: what learning the technology gives this
    // player, one entry per thing, appended to the list in the order of the
    // technology's lists. A null technology adds nothing.
    void CollectTechDefUnlocks(const class CTechData* tech, std::vector<struct SUnlockInfo>& list) const;
    // artText 1: the icon is the art definition's text for the player's
    // building style; else the art's icon.
    void CollectTechImprovementUnlocks(const class CTechData* tech, std::vector<struct SUnlockInfo>& list,
                                       int32_t artText) const;
    void CollectTechUnitTypeUnlocks(const class CTechData* tech, std::vector<struct SUnlockInfo>& list) const;
    void CollectTechListedUnlocks(const class CTechData* tech, std::vector<struct SUnlockInfo>& list) const;
    void CollectTechAbilityUnlocks(const class CTechData* tech, std::vector<struct SUnlockInfo>& list) const;
    // ==== End of player unlocks ====

    // ==== Economy turn step, turn update and totals (PlayerEconomy.cpp,
    // PlayerTotals.cpp, PlayerResources.cpp) ====
    // Stored resource name (exact) -> (new amount, old amount).
    using ResourceLevelTable = std::map<std::string, std::pair<float, float>>;

    // The economy step of the end of a turn, on the player's turn thread:
    // temporary modifiers, history, non-stored resources reset, the yields
    // of improvements outside cities, treaty income, units, cities, power,
    // research, enchantments; then the report of the stored resources that
    // changed, the population change and the figures of the last turn.
    void DoEndOfTurnResources();
    // Its parts.
    void RecordTurnHistory();
    void ResetUnstoredResources();
    void CollectImprovementYields();
    void PayTreatyIncome();
    void RunCityTurnSteps();
    // Under m_UnitLock: each unit not destroyed takes its turn step; a
    // destroyed one still listed is logged and left alone.
    void UpdateUnitsForTurn();
    // Sum of the recomputed power ratings of the units outside armies.
    void RecalculateMilitaryPower();
    uint32_t GetMilitaryPower(int32_t recalculateIfStale);
    // Cached powers of the living major players at war (level exactly 2)
    // with this one.
    uint32_t GetEnemyMilitaryPower() const;
    // 1 when the world's total is 0 or there is no world.
    float GetMilitaryPowerShare() const;
    // The per-turn figure of one resource computed afresh (null rate: the
    // cities' own); 0 for an unknown name. The per-turn list is untouched.
    float CalculateResourcePerTurn(const char* name, const CTaxRateDef* taxRate);
    // The population plus the "AvailableSpecialists" income, truncated.
    int32_t GetAvailableSpecialists();
    // Unit gold upkeep + city and improvement expenses - "TributeToOthers".
    float GetExpenses();

    // Sums over cities, units and enchantments (PlayerTotals.cpp).
    uint32_t GetTotalPopulation();
    float GetCityGoldHarvest() const;
    float GetCachedCityGoldHarvest() const;
    float GetTradeIncome() const;
    float GetCityManaPerTurn() const;
    float GetProductionPerTurn(const CTaxRateDef* rate) const;
    float GetEnchantmentManaUpkeep(int32_t excludeSummons) const;
    float GetSummonManaUpkeep() const;
    float GetUnitGoldUpkeep() const;
    // Power rating: cities + units / 50 + research / 5 + income / 10;
    // "Event_PlayerPowerRatingChanged" is posted after each recalculation.
    uint32_t RecalculatePowerRating();
    uint32_t GetPowerRating() const { return m_PowerRating; }
    float GetIncome(int32_t includeBonuses) const;
    float GetUnitGoldProduction() const;
    float GetUnitManaProduction() const;
    float GetCityAndImprovementExpenses() const;
    float GetResearchPerTurn(int32_t includeBonus, const CTaxRateDef* taxRate) const;
    float GetLastTurnResearch() const { return m_LastTurnResearch; }
    float GetLastTurnGold() const { return m_LastTurnGold; }
    float GetLastTurnMana() const { return m_LastTurnMana; }
    int32_t GetLastTurnPopulation() const { return m_LastTurnPopulation; }
    int32_t GetLastTurnSpecialists() const { return m_LastTurnSpecialists; }
    float GetNonTributeIncome() const { return m_NonTributeIncome; }
    // -1 / 0 / empty / null without a technology manager.
    int32_t GetTurnsToResearchTech(const char* techName) const;
    int32_t GetTurnsToResearchPoints(float remaining) const;
    float GetCurrentResearchFraction() const;
    std::string GetCurrentResearchName() const;
    CTechData* GetCurrentResearchTech() const;
    float GetTotalHarvestMultiplier(const char* resourceName) const;
    float GetBaseAbilityValue(const char* abilityName) const;
    float GetTrainingAbilityValue(const char* name) const;
    void SetValueFromText(const char* valueName, const char* text);
    // The player's improvements, finished and not, each held (a reference),
    // for a walk outside the improvement lock.
    std::vector<SmartPtr<CImprovement>> HoldImprovements() const;
    // The player's units, each held, for a walk outside the unit lock (what
    // the walk asks may take the player's relations lock, which comes first
    // in the lock order).
    std::vector<SmartPtr<CUnit>> HoldUnits() const;
    // ==== End of economy turn step ====

    // ==== Improvement building and object lists (PlayerImprovements.cpp,
    // PlayerCollections.cpp) ====
    // The available improvement types again from the registry: shown in the
    // build list, not a city hub, and unlocked or of met prerequisites (all
    // but building prerequisites). Marks the city build list stale.
    void RebuildAvailableImprovements();
    // 1 when appended (a reference taken): a type shown in the build list,
    // not a city hub, not yet available; 0 otherwise and for null.
    int32_t AddAvailableImprovement(CImprovementType* type);
    // The available improvement types of the names, in their order (a name
    // of no type is passed over): a loaded game lists what the saved one
    // did. Research appends the types it unlocks where a rebuild lists them
    // in registry order, and the computer players draw their choice of
    // improvement in the list's order. Marks the city build list stale.
    void RestoreAvailableImprovements(const std::vector<std::string>& names);
    uint32_t GetNumAvailableImprovements() const { return uint32_t(m_CandidateImprovementTypes.size()); }
    // The available improvement types' names, in the list's order.
    std::vector<std::string> GetAvailableImprovementNames() const;
    // Empties out (releasing), then appends with a reference the resource
    // improvement types the player may build; out's size.
    int32_t CollectBuildableResourceImprovements(std::vector<CImprovementType*>& out) const;
    // 0 for null; 1 for "AllowedPerFaction" -1 or a count below it.
    int32_t CanBuildLimitedImprovement(const CImprovementType* type) const;
    // 1 when the player could build another of the type now outside any
    // city (an outpost's upgrade): its prerequisites, its per-faction limit
    // and its construction costs; 0 for null.
    int32_t CanBuildImprovement(const CImprovementType* type) const;
    // Every "ConstructionResourceCost" entry on its own: amount + stored
    // amount (truncated) not below 0. 0 for null.
    int32_t CanAffordConstructionCost(const CImprovementType* type) const;
    // How far the player has come with an improvement of the type: the
    // smallest non-zero production progress of its cities towards it
    // (CCity::GetProductionProgress: a city that has one built counts its
    // whole labour); 0 for none or null.
    float GetImprovementConstructionProgress(const CImprovementType* type) const;
    // The costs summed per resource (only negative values), compared in
    // name order with the city's amount (the player's for a "Global"
    // resource outside a siege) or, without a city, the player's "Global"
    // amount. missing (may be null) gets the first short resource's name
    // and the summed cost.
    int32_t HasResourcesToBuild(const CImprovementType* type, CCity* city, CResourceQuantity* missing);
    // Whether the player may build the type on a resource hoard and pay for
    // it; text (may be null) gets the explanation appended.
    int32_t CheckResourceHoardBuild(const CImprovementType* type, std::string* text);
    // Whether the player can pay for its next city hub; text (may be null)
    // gets the warning.
    int32_t CheckCityHubCost(std::string* text);
    // 1 when the city can build the type now. *showGreyed (may be null):
    // a refused type is still shown greyed; *reason (may be null): the
    // refusal text, for the local player.
    int32_t CanBuildImprovementInCity(CImprovementType* type, CCity* city, int32_t* showGreyed,
                                      std::string* reason);
    // One cache slot: the same city in the same turn with nothing stale is
    // not rebuilt.
    void RefreshCityBuildList(CCity* city);
    // Refreshes and appends the buildable types (a reference each); out's
    // size.
    int32_t GetCityBuildList(CCity* city, std::vector<CImprovementType*>& out);
    // The greyed types of the list last refreshed (the city is not asked);
    // out's size.
    int32_t GetCityBuildListGreyed(CCity* city, std::vector<CImprovementType*>& out) const;
    // How many times the city build list was rebuilt.
    uint32_t GetCityBuildListRebuilds() const { return m_BuildListRebuilds; }
    // The first buildable resource improvement type harvesting the
    // resource type, with a reference; null otherwise or for null.
    CImprovementType* FindBuildableImprovementForResource(const CDataDefObject* resourceType) const;
    // Places an improvement outside any city. Everything is checked before
    // an improvement standing on the tile is taken off the map, and that one
    // is put back when the new one cannot be made. 1 when placed.
    int32_t BuildWildImprovement(const class CImprovementBuildInfo& request);

    // Appends the city with a reference; 0 for null or, with unique 1, a
    // city already held.
    int32_t AddCity(CCity* city, int32_t unique);
    // Files the improvement by its state: finished (owned, its city
    // recorded, resources dirty) or under construction, then handed to the
    // best city (improvementLock is not held meanwhile). Once only.
    void AddImprovement(CImprovement* improvement);
    // Moves it to the finished list.
    void MarkImprovementFinished(CImprovement* improvement);
    // An unfinished improvement outside the cities is built by the
    // production queue of the owner's nearest city other than exclude (one
    // on another landmass counts far off): queued there, that city recorded
    // as its QueuedInCityID and, for the local player, the city's hub
    // selected. Without such a city its destruction is requested (logged);
    // 0 then.
    int32_t AddWildImprovementToBestCityQueue(CImprovement* improvement, const CCity* exclude = nullptr);
    // 0 for null or, with unique 1 and a non-empty list, a champion held.
    // A sovereign becomes the sovereign and may found the realm (action 2);
    // the unit list takes it with value as AddUnit's noModifiers; the
    // abilities are rebuilt; unless quiet its modifiers' unlocks apply and,
    // in a campaign whose champions are bound, it joins the sovereign.
    int32_t AddChampion(CUnit* champion, int32_t unique, int32_t value, int32_t quiet);
    // The unit's "UnlockImprovement" and "UnlockTech" modifiers unlock for
    // this player, its "UnlockUnitAbility" ones apply to it as new modifier
    // instances (not for champion-NPC or wild-creature players).
    void ApplyModifierUnlocks(CUnit* unit);
    // As a champion, a boat or another unit; a claimed key is released.
    int32_t RemoveUnitOfAnyKind(CUnit* unit);
    // The city's hub, for a live city.
    void AddKnownCity(CCity* city);
    // The point of that key pair with a reference, made from the four
    // values when missing; null only when it cannot be made.
    CRallyPoint* GetRallyPoint(int32_t keyA, int32_t keyB, int32_t valueA, int32_t valueB);
    // Collectors: each appends to out with a reference per entry.
    void CollectChampionsExceptSovereign(std::vector<CUnit*>& out) const;
    void CollectFinishedImprovements(std::vector<CImprovement*>& out) const;
    void CollectOutposts(std::vector<CImprovement*>& out) const;
    void CollectImprovementsOutsideCities(std::vector<CImprovement*>& out) const;
    void CollectEnchantmentsOnCity(const CCity* city, std::vector<CActiveEnchantment*>& out) const;
    // kind 0 or -1: every known object; out's size afterwards.
    int32_t CollectKnownObjects(int32_t kind, ObjectList& out) const;
    // The first unit the predicate holds for, borrowed; null for none.
    CUnit* FindUnit(const std::function<bool(CUnit*)>& predicate) const;
    // Units that are no member of an army; out's size afterwards.
    int32_t CollectUnitsNotInArmy(std::vector<CUnit*>& out) const;

private:
    uint32_t m_BuildListRebuilds = 0;

public:
    // ==== End of improvement building and object lists ====

    // ==== Enchantments, known objects, abilities in effect, tutorial and
    // text tags (PlayerEnchantments.cpp, PlayerExploration.cpp,
    // PlayerWildImprovements.cpp, PlayerModifiers.cpp, PlayerExposure.cpp,
    // PlayerSpells.cpp, PlayerTutorial.cpp, PlayerTextTags.cpp) ====

    // Local player only: when the whole "Mana" upkeep of the enchantments
    // exceeds the stored "Mana", the notice is shown and enchantments are
    // cancelled, highest upkeep first, until the upkeep fits. 1 when any
    // was cancelled.
    int32_t CancelEnchantmentsForManaDeficit();
    // An enchantment whose casting unit is destroyed leaves the list
    // (changed under m_PlayerLock) without being cancelled.
    void DropEnchantmentsOfDestroyedUnits();
    // The finished (underConstruction 0) or secondary list only; a reference
    // added, or null.
    class CImprovement* FindImprovementById(int32_t objectId, int32_t underConstruction) const;
    // An improvement outside any city goes: off both lists, its city's
    // panels refreshed when it was unfinished, the "Raze" sound with
    // playSound. Nothing for null.
    void RemoveWildImprovement(class CImprovement* improvement, int32_t playSound);
    // Null, destroyed and own objects leave the known objects.
    void PurgeKnownObjects();
    // The objects a unit's sight check found for the first time join the
    // known objects: all of them into an empty list, else only the live
    // ones not known yet.
    void MergeDiscoveredObjects(const std::vector<CBasicGameObject*>& found);
    // 1 when the object is among the known objects.
    bool IsObjectKnown(const CBasicGameObject* object) const;

    // The first temporary modifier whose definition has that "ModType" and
    // "Attribute" (any case): out gets its value as text, 1. 0 for none or
    // a null name.
    int32_t FindTemporaryModifierValue(const char* modType, const char* attribute, std::string& out) const;
    // Appends each "Unit" temporary modifier's definition with a reference;
    // 1 when any was appended.
    int32_t CollectUnitTemporaryModifiers(std::vector<class COrvaneGameModifier*>& out) const;
    // "UnhideFOW" modifiers in effect on the player. While there is one, the
    // local player's view of the map shows every tile; the rules' fog of
    // war stays as it is.
    int32_t GetRevealMapCount() const { return m_RevealMapCount; }
    // What a champion of that level adds to the ability of a carried
    // ability bonus: its "Value", or with "PerLevel" the value times the
    // level and at least 1.
    static float GetChampionAbilityBonus(const class COrvaneGameModifier& modifier, int32_t level);
    // After a load: the count again from the temporary modifiers, and the
    // local view to match.
    void RestoreRevealedView();
    // Human players: lifts the fog of war of the circle once (a sight
    // source added and removed). 1 when the source was removed again.
    int32_t RevealArea(int32_t x, int32_t y, int32_t radius);
    // The exposure modifiers. ExposeCity returns 1; ExposeSovereign the
    // exposed sovereign's owner index or -1; ExposeGoodieHut -1.
    int32_t ExposeCity(int32_t radius, uint32_t choice);
    int32_t ExposeSovereign(int32_t radius, uint32_t choice);
    int32_t ExposeGoodieHut(int32_t radius, uint32_t choice);
    // Whether the player's units may enter the tile (its zone-of-control
    // rule). 0 for a null mapper.
    int32_t IsZOCTileTraverseable(int32_t row, int32_t column, class CSectorMapper* mapper) const;
    // The same for a tile of that owner (-1: nobody's): the rule reads
    // nothing else of the tile.
    int32_t IsZOCOwnerTraverseable(int32_t owner) const;
    int32_t CanHoldDiplomacyWith(int32_t playerIndex) const;
    // Treaty types that could be proposed to that player now.
    uint32_t CountAvailableTreatyTypes(int32_t playerIndex) const;

    // 1 when the player may cast the spell now; reasonText (may be null)
    // gets the reason of a 0. skipCosts leaves the mana and resource costs
    // out.
    int32_t CanAffordSpell(class CSpellDef* spell, std::string* reasonText, int32_t skipCosts);
    // 1 when the player holds the spell's "ManaCost" and its one-time
    // resource costs casts times over (casts below 1 count as 1); the reason
    // as for CanAffordSpell.
    int32_t CanPaySpellCosts(const class CSpellDef* spell, std::string* reasonText, int32_t casts) const;
    // The local player's level-up windows of its cities, at the start of
    // its turn and after a load: one for each city whose level-up waits
    // and was not shown this session. The city's pending flag stays until
    // its bonus is applied.
    void ShowPendingCityLevelUps();

    // Adds the name at its sorted place, duplicates included; nothing for
    // null or empty.
    void RecordFirstTimeEvent(const char* name);
    // The event's message once per player and side (kingdom or empire).
    void TriggerFirstTimeEvent(const class CMiniCutSceneData* scene, CPlayer* otherPlayer, class CUnit* unit,
                               const char* extra);
    // The local player's start-of-turn prompt to choose a research path,
    // once per game.
    void CheckFirstResearchTrack();
    // The starting advisor's introduction text, tagged for this player.
    void SetupNPCIntroduction(class CUnitType* npcType);
    // A cut-scene message whose title and body are flavour texts tagged for
    // this player; nothing in a campaign game.
    void ShowTaggedCutSceneMessage(const char* cutScene, const char* titleName, const char* textName,
                                   CPlayer* otherPlayer, class CUnit* unit, const char* extra);

private:
    // A copy of the enchantment list taken under m_PlayerLock, each entry
    // held, so the caller may walk it without the lock while the list
    // changes.
    std::vector<SmartPtr<CActiveEnchantment>> HeldEnchantments() const;
    // The ability bonuses of the champions' carried modifiers, added to
    // the effective abilities (m_AbilityLock held by the caller).
    void AddChampionAbilityBonuses();
    // Shows or hides the local view's whole map by m_RevealMapCount.
    void ApplyRevealedView() const;
    int32_t m_RevealMapCount = 0;

public:
    // ==== End of enchantments, known objects, abilities in effect, tutorial
    // and text tags ====

    // ==== Player identity and cities (PlayerIdentity.cpp, PlayerCities.cpp,
    // PlayerFounding.cpp, PlayerUnits.cpp, PlayerAdvisor.cpp) ====

    // Faction queries. Each answers a fixed empty value without a faction
    // (or with a faction that is no faction configuration): "" for the
    // names, null for the type and style names, -1 for the kind, the
    // allegiance and the terrain type, 0 for the tests, 0xFFFFFFFF for the
    // colours (0 for GetFactionColor).
    const char* GetFactionInternalName() const;
    const char* GetFactionDescription() const;
    const char* GetAlignmentText() const;
    const char* GetAllegianceText() const;
    const char* GetMusicTheme() const;
    const char* GetRaceInternalName() const;
    const char* GetBuildingStyle() const;
    const char* GetDefaultCityWallSetName() const;
    const char* GetTraderUnitType() const;
    const char* GetSageUnitType() const;
    const char* GetShopkeeperUnitType() const;
    // The main picture of the faction's preferred crest; "" without one.
    const char* GetFactionLogoName() const;
    // The main picture of the player's own crest; null without one.
    const char* GetLogoName() const;
    int32_t GetFactionKind() const;
    int32_t IsMajorFaction() const;
    int32_t IsMinorFaction() const;
    int32_t GetAllegiance() const;
    int32_t IsKingdom() const;
    int32_t IsClassifiedAsMen() const;
    int32_t IsClassifiedAsGrumlins() const;
    int32_t GetEnvironmentTerrainType() const;
    int32_t HasKnownStartingTech(const char* techName) const;
    int32_t HasStartingUnitType(const CDataDefObject* unitType) const;
    int32_t HasAbilityBonusOption(const char* optionName) const;
    float GetFactionAbilityValue(const char* abilityName) const;
    uint32_t GetFactionColor() const;
    uint32_t GetUnitSkinColor() const;
    uint32_t GetUnitHairColor() const;
    uint32_t GetUnitClothing1Color() const;
    uint32_t GetUnitClothing2Color() const;
    uint32_t GetBuildingPrimaryColor() const;
    uint32_t GetBuildingSecondaryColor() const;
    uint32_t GetBuildingRoofColor() const;
    // Zero-fills count entries, then writes the faction's nine fixed colours
    // (faction, skin, hair, clothing 1 and 2, metal, building primary,
    // secondary, roof) into entries 0..8 that count covers. Null does nothing.
    void GetFactionColors(float (*out)[4], int32_t count) const;
    // The faction's "NewCityHubType" once the player has a city, else its
    // "CapitalHubType"; "CityHub1" without a faction or for an empty name.
    void GetCityHubTypeName(std::string& out) const;

    // Sovereign queries: "" / null / 0 without a sovereign.
    const char* GetSovereignName() const;
    // Null for the default (male) gender.
    const char* GetSovereignGender() const;
    // Words of the string table "General" by the sovereign's gender.
    const char* GetSovereignPossessive() const;
    const char* GetSovereignTitle() const;
    const char* GetSovereignRank() const;
    const char* GetSovereignSibling() const;
    const char* GetSovereignNoun() const;
    // The outputs stay as they were without a sovereign.
    void GetSovereignTile(int32_t& x, int32_t& y) const;
    float GetSovereignStat(const char* statName) const;
    // With a reference; without a sovereign the type named by the saved
    // sovereign type name, or null.
    CDataDefObject* GetSovereignUnitType() const;

    // Technology manager forwarders; the empty answer without a manager.
    int32_t IsTechUnlocked(const char* techName) const;
    int32_t HasTech(const char* techName) const;
    // 3.4028235e38 without a manager.
    float GetTechTotalCostWithPrereqs(const char* techName) const;
    const char* GetLastUnlockedTechDisplayName() const;
    const char* GetTechCategoryDisplayName(int32_t index) const;
    const char* GetTechCategoryThumbnail(int32_t index) const;
    int32_t FindTechCategoryIndex(const char* categoryName) const;
    int32_t GetUnlockedCountInCategory(int32_t index) const;
    int32_t GetUnlockedTechCount() const;
    int SaveTechCampaignState(CSaveArchive* archive) const;
    int LoadTechCampaignState(CSaveArchive* archive);
    // The category at the index with a reference; null.
    class CTechCategory* GetTechCategory(int32_t index) const;
    // 0.
    float GetKnowledgeForCategory(const class CTechCategory* category) const;
    // Nothing.
    void AddKnowledge(const class CTechCategory* category, float amount);
    void ApplyTradedTechKnowledge(const class CTechCategory* category, int32_t points);
    // Quest manager forwarders: the active quest of that instance with a
    // reference (null), and the quest locations of the game modifier
    // "SpawnQuestLocations" (nothing) without a manager.
    class CQuestData* FindQuest(int32_t instance) const;
    void SpawnQuestLocations(int32_t count, int32_t spread, int32_t minDistance);

    // The colour the player is drawn in. With useRelations, the option
    // "SmartPlayerColors" on (or no options table) and a local player:
    // opaque relation colours (own blue, war red, friendly green, else
    // yellow) with 0..9 of noise per channel from the interface's own
    // generator (the game's seeded sequence never moves for a colour).
    // Otherwise the multiplayer colour, else the faction's, else 0xFFFFFFFF.
    uint32_t GetDisplayColor(int32_t useRelations) const;
    uint32_t GetClothMapDisplayColor(int32_t useRelations) const;

    // Cities. With a reference added where a city is returned.
    CCity* GetCapitalCity() const;
    // 1 when the first city became the capital; 0 for no city.
    int32_t MakeFirstCityCapital();
    // "" without a capital.
    const char* GetCapitalCityName() const;
    // The capital's tile, else the sovereign's, else the start tile.
    void GetHomeTile(int32_t& x, int32_t& y) const;
    // Chebyshev distance; ties go to the earlier city; null for no city.
    CCity* FindNearestCity(int32_t x, int32_t y) const;
    CCity* FindNearestOtherCity(const CCity* city) const;
    // Appends every city with a reference; the vector's new size.
    int32_t GetCities(std::vector<CCity*>& out) const;
    // The next (previous) living city after (before) the given one, wrapping;
    // null with fewer than two cities or none other alive.
    CCity* GetNextCity(const CCity* city) const;
    CCity* GetPreviousCity(const CCity* city) const;
    // Selects on the main map the next city after the given one that builds
    // and trains nothing; nothing when none.
    void SelectNextIdleCity(const CCity* city) const;
    bool HasIdleCity() const;
    // The city's stored amount of the resource grows by amount x fraction.
    void BoostCityResourceStocks(const char* resourceName, float fraction);
    // Every living city refits its stationed guardians (CCity::RefitGuardians):
    // a technology that opens an item type changes what they may wear.
    void RefreshStationedUnitEquipment();
    CCity* FindCityById(int32_t cityId) const;
    void RefreshCityGraphics() const;
    void RefreshCityBanners() const;

    // Founding and build permissions. 1 when the player may found a city on
    // the tile; message gets the warning of the last reason against it and
    // yields the summed yields around the tile.
    int32_t CheckCityFoundingSite(int32_t x, int32_t y, std::string& message,
                                  std::map<std::string, float>& yields) const;
    int32_t CanBuildAnotherOf(const CDataDefObject* improvementType) const;
    int32_t GetUnitTypeAllowanceLeft(const char* unitTypeName) const;
    int32_t GetUnitTypeAllowance(const char* unitTypeName) const;
    int32_t HasUnitAttackImmunity(const char* unitTypeName) const;
    int32_t CanUseUnitType(const CDataDefObject* unitType) const;
    // The unit types the player hid in the designs list (saved with the
    // player): hiding holds a reference, unhiding releases it.
    void AddUnitDesign(CDataDefObject* unitType);
    void RemoveUnitDesign(const CDataDefObject* unitType);
    int32_t HasUnitDesign(const CDataDefObject* unitType) const;
    // The hidden types in the order they were hidden (borrowed).
    const DefinitionList& GetUnitDesigns() const { return m_MarkedUnitTypes; }
    int32_t IsUnitActionUnlocked(int32_t action) const;
    // True for every action but 3, which needs its unlock.
    int32_t IsCityActionAvailable(int32_t action) const;
    // Compared without case.
    int32_t IsSpellUnlocked(const char* spellName) const;
    // "A_MaxArmySize" truncated.
    int32_t GetMaxArmySize() const;

    // Units.
    // With a reference; null when none.
    CUnit* FindUnitById(int32_t objectId) const;
    CUnit* FindChampionInTerritoryOf(int32_t playerIndex) const;
    bool HasUnitInTerritoryOf(int32_t playerIndex) const;
    // count times the experience each unit needs for its next level.
    void GrantLevelsToRegularUnits(int32_t count);
    void GrantLevelsToAllUnits(int32_t count);
    // The regular units that count against their type's allowance.
    void GrantLevelsToLimitedUnits(int32_t count);
    void RefreshUnitGraphics() const;
    // Every registered unit that is not destroyed works out its stats
    // again (CUnit::RefreshStats) and sees as far as they now let it: run
    // for the local player when a game starts, so its first look at the map
    // is what its units see.
    void RefreshUnits() const;
    // The turn report's desertion notice; nothing for a count of 0.
    void ReportUnitsDeserted(int32_t count, const CCity* city) const;
    // Turns left of the quickest unit charging the spell; UINT32_MAX none.
    uint32_t GetFewestTurnsToCastSpell(int32_t spellNameHash) const;
    bool AnyUnitHasActiveSpell(int32_t spellId) const;
    // Some unit that is not destroyed may found a city (unit action 1) now.
    bool CanAnyUnitFoundCity() const;
    void ReleaseExplorationTarget(int32_t key);
    bool IsExplorationTargetClaimed(int32_t key) const;
    // The criteria collector: appends, with a reference each, the player's
    // units that the criterion's switches offer and its test passes (a
    // CNotASubUnit gathers the units outside armies); the vector's new size.
    int32_t CollectUnitsMeeting(const class CWorldUnitMeetsCriteria& criterion, std::vector<CUnit*>& out) const;

    // The rest of the player object.
    // The player's power rating over that of all living major players; 1
    // without a world or when the sum is 0.
    float GetPowerShare() const;
    float GetProposalReputation() const;
    // Destroys the player's outposts (improvements outside its cities).
    void DestroyOutposts();
    // Null for a null type; a reason text for a missing building of the
    // player when asked.
    int32_t MeetsImprovementPrerequisites(const CDataDefObject* improvementType, std::string* reasonText) const;
    // The reason a missing building refuses an improvement: the
    // "ImpLocked_PlayerBuildingReq" text with the building's display name.
    static std::string DescribeMissingBuilding(const class CPrereqType& failed);
    int32_t MeetsImprovementPrerequisitesExceptBuildings(const CDataDefObject* improvementType) const;
    // The history log with a reference, made for the index when missing.
    CHistoryLog* AcquireHistoryLog();
    // A new profile of that name replaces the player's.
    void CreateProfile(const char* profileName);
    // A starting champion NPC beside the sovereign, owned by the champion-NPC
    // player of the faction's allegiance; with a reference, or null.
    CUnit* CreateStartingNPCAdvisor();

    // ---- Units moved by a map modifier (PlayerUnitMoves.cpp) ----
    // The unit and its army members go to the tile, their moves and orders
    // cancelled; a city there takes the unit in unless it is stationed in
    // one, else (outside networked games or on the host) it joins an army
    // of the player on the tile.
    void TeleportUnit(CUnit& unit, int32_t x, int32_t y);

protected:
    // The per-turn recalculation's computer-player "Mana" bonus, in tenths.
    int32_t m_AIManaBonusTenths = 0;
    std::array<uint32_t, AI_STATE_WORDS> m_AIState{};

private:
    // The stored or per-turn entry of a name (compared without case), or null.
    static CResourceQuantity* FindQuantity(const std::vector<CResourceQuantity*>& list, const char* name);
    static void DeleteQuantities(std::vector<CResourceQuantity*>& list);
    // Appends the stored entry and an empty per-turn entry.
    void AddQuantityPair(CResourceType* type, float amount, int32_t capped, float cap);
    // 1 for the players whose "Mana" is always 9999.
    int32_t HasUnlimitedMana() const;
    // A champion sovereign drawn at a personal scale other than 1 goes back
    // to its type's scale and redraws: the sovereign is drawn at its type's
    // size whenever the player's cities change and when it takes office.
    void RefreshSovereign();
    // In the tutorial, the local player's iron mine ends two tutorial steps
    // and brings the champion's goodie hut (PlayerTutorial.cpp).
    void ReportIronMineToTutorial(const CImprovement* improvement) const;
    // In the tutorial, the local player's choice of "Mining" (or its
    // tutorial twin) ends the research step (PlayerTutorial.cpp).
    void ReportResearchToTutorial(const char* techName) const;

    // Saved-record helpers (PlayerSave.cpp).
    void LoadFigures(CSaveArchive* archive, int32_t version);
    int LoadObjectRecords(CSaveArchive* archive);
    // Reads the whole list before it replaces the held one: 0 (archive
    // error set, "ERROR: " logged, the list unchanged) for a count above
    // its cap or the bytes left, a bad flag or a refused record.
    int LoadActiveEnchantments(CSaveArchive* archive);
    void LoadNamedLists(CSaveArchive* archive);
    int LoadSubRecords(CSaveArchive* archive);
    void LoadUnlocks(CSaveArchive* archive, int32_t version);
    static void LoadResourceList(CSaveArchive* archive, std::vector<CResourceQuantity*>& list);
    static void SaveResourceList(CSaveArchive* archive, const std::vector<CResourceQuantity*>& list);

    int32_t m_LastTurnPopulation = 0;
    int32_t m_LastTurnSpecialists = 0;
    std::atomic<int32_t> m_PendingBattlePopups{0};   // read by the frames while the turn step clears it

    mutable CRecursiveLock m_PlayerLock;
    mutable CRecursiveLock m_CityLock;
    mutable CRecursiveLock m_UnitLock;
    mutable CRecursiveLock m_ImprovementLock;
    mutable CRecursiveLock m_ChampionLock;
    mutable CRecursiveLock m_AbilityLock;
    mutable CRecursiveLock m_OrderLock;
    mutable CRecursiveLock m_KnownObjectsLock;
    mutable CRecursiveLock m_StockLock;   // m_ResourceStock and m_ResourcePerTurn

    std::string m_FactionShortName;
    int32_t m_PlayerIndex = -1;
    int32_t m_RestoredFromSave = 0;
    int32_t m_IsDead = 0;
    std::string m_SovereignTypeName;
    int32_t m_ControllerKind = CONTROLLER_HUMAN;
    std::atomic<int32_t> m_ReadyForAutoTurn{0};
    std::atomic<int32_t> m_TurnEnded{0};
    std::atomic<int32_t> m_UnitsAutoMoved{0};
    std::atomic<int32_t> m_DoneMoving{0};
    std::atomic<int32_t> m_AutoTurnRequested{0};
    std::map<std::string, float> m_BaseAbilities;
    std::map<std::string, float> m_Abilities;
    int32_t m_StartTileX = -1;
    int32_t m_StartTileY = -1;
    std::vector<CCity*> m_Cities;
    CCityWallSet* m_CityWallSet = nullptr;
    std::map<std::string, int32_t> m_LimitedImprovementCounts;   // by improvement type name
    int32_t m_SpareValue = 0;
    std::vector<CImprovement*> m_Improvements;
    std::vector<CImprovement*> m_SecondaryImprovements;
    std::vector<CUnit*> m_Champions;
    std::vector<CUnit*> m_Units;
    std::array<ObjectList, OBJECT_LIST_COUNT> m_ObjectLists;
    std::map<std::string, int32_t> m_LimitedUnitCounts;
    std::map<std::string, int32_t> m_LimitedUnitCaps;
    std::map<std::string, int32_t> m_UnitAttackImmunities;
    std::vector<CUnit*> m_Boats;
    std::vector<CUnit*> m_AwaitingOrders;
    std::vector<CUnit*> m_MovingUnits;
    std::vector<CUnit*> m_StandingOrders;
    std::vector<CUnit*> m_DeferredAwaitingOrders;
    int32_t m_BusyCount = 0;
    std::vector<CResourceType*> m_UnlockedResourceTypes;   // guarded by m_ImprovementLock
    std::vector<CResourceQuantity*> m_ResourceStock;     // owned
    std::vector<CResourceQuantity*> m_ResourcePerTurn;   // owned
    std::atomic<int32_t> m_ResourcesDirty{1};
    CTaxRateDef* m_TaxRate = nullptr;
    CTechManager* m_TechManager = nullptr;   // owned: made by Initialize, deleted by Reset
    float m_SpareFloat = 0.0f;
    CQuestManager* m_QuestManager = nullptr;   // owned: made by Initialize outside multiplayer games
    ObjectList m_KnownObjects;
    std::vector<int32_t> m_ClaimedKeys;   // the explorers' sectors, each once
    CProfile* m_Profile = nullptr;           // one reference; made when a saved record names a profile
    std::string m_ProfileName;               // saved so that the profile comes back with its class
    std::string m_Name;
    int32_t m_ZoneOfControlColor = 0;
    int32_t m_ClothMapColor = 0;
    int32_t m_Score = 0;
    int32_t m_VictoryType = 0;
    int32_t m_DeathTurn = -1;
    int32_t m_KillerIndex = -1;
    int32_t m_SpareValue2 = 0;
    CFactionConfig* m_Faction = nullptr;
    CPlayerHistory* m_History = nullptr;     // owned; made at Initialize
    RecordList m_Relations;                  // CPlayerRelationsType records
    std::vector<int32_t> m_LastDiplomaticContact;
    RecordList m_Treaties;                   // CTreaty records
    CUnit* m_Sovereign = nullptr;
    CUnit* m_DynastyChampion = nullptr;
    class CDynasty* m_Dynasty = nullptr;
    CLogoType* m_LogoType = nullptr;
    uint32_t m_PowerRating = 0;
    int32_t m_PowerRatingStale = 1;
    uint32_t m_MilitaryPower = 0;
    int32_t m_MilitaryPowerStale = 1;
    // Whether the loaded record carried the cached strength (not saved).
    bool m_MilitaryPowerSaved = false;
    uint32_t m_MaxPopulation = 0;
    int32_t m_LastNegativeGoldWarningTurn = -1;
    int32_t m_WarsOnKingdoms = 0;
    int32_t m_CitiesCaptured = 0;
    int32_t m_WarsOnEmpires = 0;
    int32_t m_EarlyWar = 0;
    int32_t m_LastWarYearWithLocal = -1;
    float m_LastTurnMana = 0.0f;
    int32_t m_SpareValue3 = 0;
    CHistoryLog* m_HistoryLog = nullptr;     // one reference; made at the first recorded turn
    std::vector<CRallyPoint*> m_RallyPoints;   // one reference each
    mutable std::mutex m_ArmyGroupLock;
    std::array<std::vector<int32_t>, ARMY_GROUP_COUNT> m_ArmyGroups;   // unit ids; under m_ArmyGroupLock
    CPlayerListener* m_Listener = nullptr;   // owned by the game event centre once registered
    uint32_t m_ListenerId = 0;
    std::vector<std::string> m_FirstTimeEventsSeen;   // sorted
    float m_IncomeBonus = 0.0f;
    float m_ResearchPointsBonus = 0.0f;
    float m_TributeFromOthers = 0.0f;
    float m_TributeToOthers = 0.0f;
    float m_LastTurnResearch = 0.0f;
    float m_LastTurnGold = 0.0f;
    float m_NonTributeIncome = 0.0f;
    DefinitionList m_BuildableCache;
    DefinitionList m_UnbuildableCache;
    int32_t m_BuildCacheTurn = 0;
    int32_t m_BuildCacheCityId = 0;
    int32_t m_BuildCacheInvalid = 0;
    std::vector<std::string> m_UnbuildableReasons;
    DefinitionList m_CandidateImprovementTypes;
    // The available improvement types a saved game listed, until every
    // player is loaded and they are restored; none read, they are rebuilt.
    std::vector<std::string> m_LoadedAvailableImprovements;
    bool m_AvailableImprovementsLoaded = false;
    std::vector<std::string> m_UnlockedImprovements;
    int32_t m_AllowRecruitmentLineOfSight = 0;
    std::vector<int32_t> m_UnlockedUnitActions;
    std::vector<int32_t> m_UnlockedCityActions;
    std::vector<int32_t> m_DiplomacyWndAbilities;
    std::vector<CResourceType*> m_DiplomacyTradeResources;
    DefinitionList m_MarkedUnitTypes;
    int32_t m_RescanAwaitingOrders = 0;
    int32_t m_SpareValue4 = -1;
    int32_t m_KnowsAllSpells = 0;
    std::vector<std::string> m_KnownSpells;
    std::vector<CActiveEnchantment*> m_ActiveEnchantments;   // one reference each
    std::vector<COrvaneGameModifierInstance*> m_TemporaryModifiers;   // one reference each

public:
    // ==== Saved records: armies, campaign carry-over, after-load steps
    // (PlayerObjectRecords.cpp, PlayerCarryOver.cpp, PlayerSave.cpp) ====
    // The leader's unit record, the member count, then each member's unit
    // record; the count is the number of records that follow. Nothing for
    // a null archive or leader.
    void WriteArmyRecord(CSaveArchive* archive, class CUnit* leader) const;
    // Reads the leader and its members and joins each member made to the
    // leader's army. 1 when the record was read whole (units of types that
    // are gone are stepped over), 0 with the archive's error set otherwise.
    // *leader, when given, gets the leader with a reference, or null.
    int32_t ReadArmyRecord(CSaveArchive* archive, class CUnit** leader = nullptr);
    // The campaign carry-over: the stored resources (count, then name,
    // amount, capped flag, cap) and the known spells (count, then names in
    // the order they were learned). Nothing for a null archive.
    void WriteStoredResources(CSaveArchive* archive) const;
    void WriteUnlockedSpells(CSaveArchive* archive) const;
    // The known spells are replaced by the names read (no duplicates,
    // compared without case). 1 when read whole; 0 (archive error set, the
    // list unchanged) for a count beyond the bytes left or a cap.
    int32_t ReadUnlockedSpells(CSaveArchive* archive);
    // The stored resources are replaced by the records read, each added
    // through AdjustResourceOfType; names of no resource type are skipped.
    // A resource keeps its per-turn entry: none is added beside it. 1 when
    // read whole; 0 (archive error set, the stock unchanged) otherwise.
    int32_t ReadStoredResources(CSaveArchive* archive);

    // ==== Unit moves and unit collectors (PlayerUnitMoves.cpp,
    // PlayerUnitCollectors.cpp) ====
    // Every unit outside a city (with combatUnitsOnly, only units that are
    // no caravan and have a physical attack) goes to the tile with its
    // army, its destination cancelled. On a city's tile it is stationed
    // there; otherwise, on the deciding machine, it joins the army standing
    // on the tile (an army's leader keeps its own army).
    void TeleportAllUnits(int32_t x, int32_t y, int32_t combatUnitsOnly);
    // Not in a networked game: each registered, live unit outside armies
    // that does not move by itself and stands in that player's territory
    // stops and goes to the nearest tile outside it that it may stand on
    // (none found: it stays).
    void MoveUnitsOutOfTerritoryOf(int32_t playerIndex);
    // Every live unit leaves the map (unregistered) and, but for the
    // sovereign, is destroyed with the army it leads; the order lists are
    // emptied.
    void DestroyAllUnits();
    // Walks over a copy of the units or champions taken under m_UnitLock /
    // m_ChampionLock.
    void InitUnitIterator(class CObjectListIterator& iterator) const;
    void InitChampionIterator(class CObjectListIterator& iterator) const;
    // The owner collector: appends, with a reference each, the live objects
    // of that owner (-1: of every owner); out's new size.
    static int32_t CollectObjectsOfOwner(const ObjectList& objects, int32_t owner, ObjectList& out);
    // Two lists ordered by sector column, then row, merged into out in that
    // order (with a reference each); on equal keys the first list's unit
    // comes first.
    static void MergeUnitsBySector(const std::vector<class CUnit*>& first, const std::vector<class CUnit*>& second,
                                   std::vector<class CUnit*>& out);
    // A unit that may act now: not destroyed and not bound to a timed cast.
    static bool IsUnitFreeToAct(const class CUnit& unit);
    // Whether the spell is among those the unit may cast for this player:
    // no attack or ability, castable, a sovereign's spell only for the
    // sovereign; known to all, learned by the unit, or, when its
    // prerequisites hold, automatic or known to this player.
    bool CanUnitCastSpell(const class CUnit& unit, const class CSpellDef* spell) const;
    // Collectors: each appends to out with a reference per entry.
    void CollectUnitsFreeToAct(std::vector<class CUnit*>& out) const;
    // Free to act, not held back from casting, and the spell is theirs.
    void CollectUnitsAbleToCast(const class CSpellDef* spell, std::vector<class CUnit*>& out) const;
    // The repository's spells of that type (or of type 2 with withType2)
    // that some unit free to act may cast.
    void CollectCastableSpells(std::vector<class CSpellDef*>& out, int32_t spellType, int32_t withType2) const;
    // Item types with a production value (not 0, not -1) this player may use.
    void CollectAvailableItemTypes(std::vector<class CGameItemType*>& out) const;
    // The player's modifier instances that come from a spell of that type.
    void CollectSpellInstancesOfType(std::vector<COrvaneGameModifierInstance*>& out, int32_t spellType) const;
    // ==== End of unit moves and unit collectors ====

private:
    // The technology manager's record and the history's record, between
    // the resource lists and the negative gold warning turn: always
    // written (a player without one writes the empty form) and always read
    // (into a scratch object when the reading player has none).
    void SaveOwnedRecords(CSaveArchive* archive) const;
    int LoadOwnedRecords(CSaveArchive* archive);
    // What depends on the read record: abilities, units, order lists.
    void RunAfterLoadSteps();
    // ==== End of saved records: armies, campaign carry-over ====

    // ==== Champion unlocks (PlayerCollections.cpp) ====
    // A new instance of the modifier applied to the unit through the world.
    void ApplyUnitAbilityUnlock(class CUnit& unit, const class COrvaneGameModifier& modifier);
    // In a campaign whose champions are bound, the champion joins the
    // sovereign: its city when it stands in one, else its army.
    void BindChampionToSovereign(class CUnit* champion);
    // ==== End of champion unlocks ====
public:
    // ==== Player events: pioneer improvements, empire tree, resource
    // reports (PlayerRequests.cpp, game/Events/PlayerListener.cpp) ====
    // The city build list is rebuilt at its next refresh.
    void MarkCityBuildListStale() { m_BuildCacheInvalid = 1; }
    // ==== End of player events ====

public:
    // ==== Relations and treaties (PlayerRelations.cpp, PlayerWar.cpp,
    // PlayerTreaties.cpp) ====
    // Relations-type comparisons of CountRelationsAtLevel.
    enum ERelationComparison : int32_t
    {
        RELATIONS_EQUAL = 0,
        RELATIONS_LESS = 1,
        RELATIONS_LESS_OR_EQUAL = 2,
        RELATIONS_GREATER = 3,
        RELATIONS_GREATER_OR_EQUAL = 4,
    };
    // The record towards the player with a reference; null for the own
    // index, -1 and a player not met.
    class CPlayerRelationsType* GetRelationWith(int32_t index) const;
    // 0 for null.
    float GetRelationLevelWithPlayer(const CPlayer* other) const;
    // War or permanent war (value 1 to 2).
    bool IsAtWarWith(int32_t index) const;
    // Ally or team (level above 9).
    bool IsAlliedWith(int32_t index) const;
    // The lowest index among the player and its team mates (level 11);
    // -1 without team mates.
    int32_t GetTeam() const;
    // Sets the level towards the player (guarded: team and permanent war
    // stay), making the record on first use. 0 for the own index and -1.
    int32_t SetRelationLevel(int32_t index, int32_t level);
    // The new value; 11 for the own index, 0 for -1 and a player not met.
    float ImproveRelationWith(int32_t index, float amount);
    float WorsenRelationWith(int32_t index, float amount);
    // Not the own index or -1, neither side a champion NPC, not at war
    // already, not the wild creatures against the wildlands.
    bool CanDeclareWarOn(int32_t index) const;
    // Declares war (meeting first when unmet); with mutual, the other side
    // declares too and the war is announced. 0 when refused.
    int32_t RequestDeclareWarOn(int32_t index, int32_t mutual);
    // The war's consequences: treaties with the target end, units leave its
    // territory, notices; the counters and early-war mark only on the
    // declaring side (mutual).
    void OnWarDeclared(int32_t index, int32_t mutual);
    // From war (not permanent) to unfriendly 4, both ways; nothing towards
    // a player not met who does not exist.
    void MakePeaceWith(int32_t index);
    // Level 10 towards the player; with mutual the other side too.
    void MakeAllianceWith(int32_t index, int32_t mutual);
    // A non-aggression or tribute treaty in force, or an ally or team mate.
    bool IsBoundNotToAttack(int32_t index) const;
    // The subject of the conversation this player raised last (not saved:
    // a loaded game raises its conversations anew). Game thread only.
    void SetConversationSubject(const SConversationSubject& subject) { m_ConversationSubject = subject; }
    const SConversationSubject& GetConversationSubject() const { return m_ConversationSubject; }
    // Always outside war; at war only once the gap (turns, or the rule
    // "MinTurnsBetweenDiplomaticContact" for 0) has passed since the last
    // contact. The contact list grows to the world's player count first.
    bool CanContactDiplomatically(int32_t index, int32_t turns);
    void RecordDiplomaticContact(int32_t index);
    // The diplomacy screen's requests (PlayerDiplomacyRequests.cpp): each
    // posts its event to this player's listener, where the host checks that
    // the sender acts for this player and every machine applies it once. 1
    // when handed to the centre; 0 for a bad index or without a centre.
    // Both players meet where either lacks a record of the other (the
    // starting level, no conversation).
    int RequestEnsureRelationWith(int32_t index);
    // Both players note this turn as their last contact.
    int RequestRecordContactTurn(int32_t index);
    // The player of that index, a computer player, takes its units out of
    // this player's territory.
    int RequestWithdrawUnitsOf(int32_t index);
    // Every other living player inside diplomacy has been met.
    bool HasMetAllPlayers() const;
    bool IsAtWarWithAnyMajorFaction() const;
    // Counts (and with out, appends with a reference) the records whose
    // level compares so with level.
    int32_t CountRelationsAtLevel(int32_t level, int32_t comparison,
                                  std::vector<class CPlayerRelationsType*>* out) const;
    bool IsAtWarWithAnyone() const;
    int32_t GetWarsOnKingdoms() const { return m_WarsOnKingdoms; }
    int32_t GetWarsOnEmpires() const { return m_WarsOnEmpires; }
    int32_t GetEarlyWar() const { return m_EarlyWar; }
    // Cities this player took from others by conquest, in the whole game
    // (saved with the player); the computer players' "Conqueror" weight.
    int32_t GetCitiesCaptured() const { return m_CitiesCaptured; }
    void RecordCapturedCity() { ++m_CitiesCaptured; }
    int32_t GetLastWarYearWithLocal() const { return m_LastWarYearWithLocal; }
    // The power rating as an economy step or a load leaves it; a treaty's
    // worth and the end of the game read it.
    void SetPowerRating(uint32_t rating) { m_PowerRating = rating; }

    // A treaty of the type with the other player, unless one of that name
    // is held; a type of duration 0 acts once and is not kept. 1 when made.
    int32_t AddTreaty(CPlayer* other, const class CTreatyType* type, int32_t apply);
    // Shows and empties the notices of treaties that ended (game thread).
    void ShowExpiredTreatyNotices();
    void RemoveTreatiesWith(int32_t index);
    bool HasTreatyWith(int32_t index) const;
    // A treaty of that type name with the player, not ended.
    bool HasActiveTreaty(int32_t index, const char* typeName) const;
    bool HasTreatyOfKindWith(int32_t index, int32_t kind) const;
    // Appends each treaty with a reference; true when there are any.
    bool GetTreaties(std::vector<class CTreaty*>& out) const;
    // Appends, a reference each, every treaty whose type's value formula
    // has that internal name (letter case counts).
    void GetTreatiesByValueName(const char* valueName, std::vector<class CTreaty*>& out) const;
    void ResolveTreatyPlayers();
    // What the treaty of the type with the other player is worth to this
    // one: from the two power ratings for tributes and surrenders, else
    // 1.2 times the type's formula over the two, each of these last two
    // weighed by AdjustTreatyWorth; 0 without a type.
    float GetTreatyPerceivedValue(const class CTreatyType* type, const CPlayer* other) const;
    // Whether this player could propose the type to the other now: its
    // prerequisites, the relation level, both capitals for a trade route,
    // and no treaty of the matching kind in force.
    bool IsTreatyAvailableWith(const class CTreatyType* type, const CPlayer* other) const;

private:
    // Whether a held treaty the test picks is in force.
    bool HasTreatyInForce(const std::function<bool(const class CTreaty&)>& matches) const;
    void NotifyRelationsChanged(int32_t index);
    void GrowDiplomaticContact();
    static int32_t MinTurnsBetweenContacts();
    int SaveRelations(CSaveArchive* archive) const;
    int LoadRelations(CSaveArchive* archive);
    int SaveTreaties(CSaveArchive* archive) const;
    int LoadTreaties(CSaveArchive* archive);
    // (treaty display name, partner's short name) of ended treaties.
    std::vector<std::pair<std::string, std::string>> m_ExpiredTreatyNotices;
    SConversationSubject m_ConversationSubject;
    // ==== End of relations and treaties ====

public:
    // ==== Trade: unit hand-over and the resource market ====
    // Hands the unit, one of this player's, to the new owner: both players'
    // unit lists are locked, lower index first, while it changes lists.
    // Nothing when either is missing or the unit is already the new owner's.
    void TransferUnit(CUnit* unit, CPlayer* newOwner);
    // TransferUnit for a deal: the unit first leaves its army.
    void TradeUnit(CUnit* unit, CPlayer* newOwner);
    // Sells to (buys from) the world's market at the market's own price:
    // the host prices every trade. Refuses with an "ERROR: " line, nothing
    // changed, an amount not in 1..MAX_MARKET_AMOUNT, a resource not held
    // (sale) or gold short (purchase). 1 when traded.
    static constexpr int32_t MAX_MARKET_AMOUNT = 10000;
    int32_t SellToResourceMarket(const char* name, int32_t amount);
    int32_t BuyFromResourceMarket(const char* name, int32_t amount);
    // ==== End of trade ====

public:
    // ==== Trophies won and still to be placed (PlayerTrophies.cpp) ====
    // A human player's trophy (an option of a "City_Trophy" ability bonus)
    // waits here from the treasure that grants it, on every machine, until
    // it is placed in one of the player's cities. The host places only a
    // pending trophy and rebuilds its bonuses itself. Saved with the player.
    // Game thread only.
    // One more of the option (by internal name); nothing for null or "".
    void AddPendingTrophy(const char* optionName);
    // 1 when at least one of the option waits (any letter case).
    int32_t IsTrophyPending(const char* optionName) const;
    // One of the option leaves the list; 1 when one was pending.
    int32_t ConsumePendingTrophy(const char* optionName);
    // In the order won; a name twice for a trophy won twice.
    const std::vector<std::string>& GetPendingTrophies() const { return m_PendingTrophies; }
    // ==== End of trophies ====
private:
    std::vector<std::string> m_PendingTrophies;
public:
    // ==== Dynasty (PlayerDynasty.cpp) ====
    // The player's dynasty, no new reference; null before a sovereign.
    class CDynasty* GetDynasty() const { return m_Dynasty; }
    // Takes a reference to the dynasty (null drops it).
    void SetDynasty(class CDynasty* dynasty);
    // The member joins this player's dynasty (nothing without one).
    void AddDynastyMember(class CDynastyMember* member);
    // Dynasty forwarders; nothing, 0 or false without a dynasty or world.
    void TakeOverDynastyMember(class CDynastyMember* member, bool removeFromOld);
    int32_t CountMarriageCandidates() const;
    bool IsHeadSpouseUnit(const class CMobileGameObject* unit) const;
    void RenameDynastyMemberOfUnit(const class CMobileGameObject* unit, const char* name);
    bool IsDynastyHeadMarried() const;
    bool WasHeadSpouseKilledBy(int32_t playerIndex) const;
    void SetKillerOfDynastyUnit(int32_t unitId, int32_t playerIndex);
    // ==== End of dynasty ====
public:
    // ==== Diplomacy requests, proposals and surrender (PlayerMarketRequests.cpp,
    // PlayerProposals.cpp, PlayerSurrender.cpp) ====
    // What a screen sends to trade at the market: "Event_GenericPlayerMsg"
    // to this player's own listener with the market's current price, which
    // the deciding machine checks again. 0 without a world or a centre.
    int32_t RequestSellToResourceMarket(const char* name, int32_t amount);
    int32_t RequestBuyFromResourceMarket(const char* name, int32_t amount);
    // The message of a non-player character turning down this player's
    // proposal, shown in the computer-player message window.
    void ShowProposalRejected(CUnit* unit);
    // The local scene popup of a family event (a wedding): the scene, the
    // string-table keys of its title and text, about the unit (may be null).
    // 1 when queued; 0 in a campaign game, which plays its own scenes.
    int32_t ShowMiniCutscene(const char* scene, const char* titleKey, const char* textKey, CUnit* unit);
    // A surrender: this player's sovereign goes to the receiver. A turn step
    // that surrenders marks it here; the game thread carries it out before
    // the surrendering player is killed (RunPendingSurrender).
    void SetPendingSurrender(int32_t receiverIndex) { m_PendingSurrenderTo.store(receiverIndex); }
    int32_t GetPendingSurrender() const { return m_PendingSurrenderTo.load(); }
    // Game thread: hands the sovereign over to the marked receiver (nothing
    // without a mark); the mark is cleared.
    void RunPendingSurrender();
    void HandOverSovereign(CPlayer* receiver);

private:
    std::atomic<int32_t> m_PendingSurrenderTo{-1};
    // ==== End of diplomacy requests, proposals and surrender ====

public:
    // ==== Battles of the player's units (CUnit::Disband) ====
    // The enemy troops this player's units have killed (kept for this
    // session: the saved player record has no place for it).
    void AddTroopsKilled(int32_t troops) { m_TroopsKilled += troops > 0 ? troops : 0; }
    int32_t GetTroopsKilled() const { return m_TroopsKilled; }

private:
    int32_t m_TroopsKilled = 0;
    // ==== End of battles ====
};

// A player that is there and not dead.
inline bool IsLivingPlayer(const CPlayer* player)
{
    return player != nullptr && player->IsDead() == 0;
}
