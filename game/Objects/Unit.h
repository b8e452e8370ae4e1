#pragma once

#include "engine/Core/RecursiveLock.h"
#include "engine/Data/IPropertyBucket.h"
#include "game/Objects/CharacterGfxData.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/MobileObject.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CCity;
class CResourceQuantity;
class CCoreRefCount;
class CDataDefObject;
class CDungeon;
class CEventListener;
class CGameItem;
class CGameItemType;
class COrvaneGameModifier;
class COrvaneGameModifierInstance;
class CEventData_UnitCastSpell;
class CSaveArchive;
class CSceneNode;
class CSpellDef;
class CTerrainType;
class CUnitFormation;
class CUnitGroupingType;
class CUnitType;
class CUnitStatType;
class CAbilityBonusOption;
class CAIUnitBehavior;
struct SArmyStatEffect;
struct SUnitStatEffect;
namespace UnitStatCalcHelpers
{
class CUnitStatCalcInfo;
}
class CObjectMoveStatus;

// One army, creature, champion or caravan on the world map: a mobile,
// selectable game object with a unit type, a troop count, a level and
// experience, stored stats, equipment, spells and modifiers, an owner and a
// place in a city or an army. Other code reads its live values by name
// through IPropertyBucket. Champions, recruitable champions and caravans
// derive from it (GetUnitClass tells them apart).
//
// A unit reads its unit type, grouping type, formations, sound pack, item
// types and ability options from the loaded definitions themselves; it
// asks the world and its owner player themselves (GetWorld), and without a
// world it sees no players, turn 0 and tells nobody of its destruction. Its
// event listener is made by the maker of UnitListenerHook.h.
//
// Ownership: units are reference counted and kept alive (keep-alive 1 from
// construction): the world deletes a unit by clearing the keep-alive once
// the last reference is gone. The unit holds one reference on its type,
// grouping type, formations, sound pack, equipment, ability options,
// treasures, modifier instances, its city and its army. The listener, once
// registered, belongs to the game event centre; the unit unregisters it on
// Destroy and on teardown.
//
// Threads: the game thread, except readers of the lists under the locks
// and UpdateTurn, which runs on the owner's turn thread while event
// delivery is held off: m_Lock guards the ability options, the produced
// resources and the lists screens read; m_ModifierLock guards the modifier
// instances, the spell cooldowns and the tile work, and is held through
// Destroy. Lock order: m_ModifierLock before m_Lock; the owner's ability
// lock before m_Lock (so the wages are never read under m_Lock).
class CUnit : public CMobileGameObject, public IPropertyBucket
{
public:
    // The game-object kind of every unit.
    static constexpr int32_t OBJECT_KIND_UNIT = 2;
    static constexpr int32_t ORDER_FLAG_COUNT = 28;
    static constexpr int32_t INITIAL_NEXT_LEVEL_EXPERIENCE = 10;
    // Animation statuses.
    static constexpr int32_t ANIMATION_DYING = 5;
    static constexpr int32_t ANIMATION_HIT = 12;
    // Work orders.
    static constexpr int32_t WORK_BUILDING_ROAD = 0;
    static constexpr int32_t WORK_NONE = 2;
    // Values of GetValueType.
    static constexpr int32_t VALUE_TYPE_NONE = 0;
    static constexpr int32_t VALUE_TYPE_INT = 2;
    static constexpr int32_t VALUE_TYPE_FLOAT = 3;
    // The faction kind of the creature players.
    static constexpr int32_t FACTION_KIND_CREATURE = 2;
    // The action every unit has by itself outside campaign games.
    static constexpr int32_t ACTION_OUTSIDE_CAMPAIGN = 26;

    // The twelve construction steps; any of the three may be null. The
    // world then gives the unit its id, owner, tile, level and listener.
    CUnit(CUnitType* unitType, CUnitGroupingType* groupingType, CUnitFormation* formation);
    ~CUnit() override;
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;

    // A champion, recruitable champion or caravan answers its own class.
    virtual EUnitClass GetUnitClass() const { return UNIT_CLASS_UNIT; }

    // ---- Overrides of the game object ----
    // The unit record after the mobile object's. Load: 1 when read whole; 0
    // ("ERROR: " logged) when the stream ended early or holds a record this
    // build cannot rebuild: the saved game must then be refused.
    int Load(CSaveArchive* archive) override;
    // 1 when written; 0 for a null archive.
    int Save(CSaveArchive* archive) override;
    // A new owner (the mobile object's change): the learned spells are
    // forgotten, the produced resources worked out again and listed with
    // the owner; the army changes with its unit (a unit fighting a battle
    // leaves it instead); a unit with hit points is refreshed; a creature
    // of the wildlands leaves its area, which checks the new owner.
    void SetOwner(int32_t player) override;
    // The bit of value 8 of the graphic-state word becomes flag; setting it
    // clears the bit of value 4.
    virtual void SetGraphicStateFlagB(bool flag);
    // The bit of value 4 of the graphic-state word becomes flag.
    void SetGraphicStateFlagA(bool flag);
    // The hidden look: the bit of value 32 goes, the bit of value 16 becomes
    // flag and the stored state value returns to 0.
    void SetGraphicStateFlagC(bool flag);
    // The bit of value 16 goes; a set bit of value 8 turns into the bit of
    // value 4, else the bit of value 32 becomes flag.
    void SetGraphicStateFlagD(bool flag);
    // SetGraphicStateFlagC, then value is stored with the state.
    void SetGraphicStateWithValue(bool flag, int32_t value);
    uint32_t GetGraphicStateWord() const { return m_GraphicStateWord; }
    // The death flyback of the unit's world-map fall: distances, times and
    // the two words kept with them. GetAttackMotion answers 0 (values
    // untouched) until they were set.
    void SetAttackMotion(const float values[4], const int32_t words[2]);
    int32_t GetAttackMotion(float values[4], int32_t words[2]) const;
    // The unit type's internal name (null without a type), its name hash
    // (0) and its "TileRadius" (0).
    const char* GetUnitTypeName() const;
    int32_t GetUnitTypeNameHash() const;
    int32_t GetTileRadius() const;
    // The unit shoots: it has a ranged attack spell.
    bool HasRangedWeapon() const;
    // How screens and the battle map group the unit: 3 for a transport;
    // else its type's battle behaviour (0 without a type), 2 (stationary)
    // while its tactical counterpart holds a backswing, then 1 when it
    // shoots, else 4 when it rides; 2 and 5 are kept as they are.
    int32_t GetCategory() const;
    // The internal name of the mount worn ("" for none); the unit rides
    // when there is one.
    std::string GetMountName() const;
    bool HasMountEquipped() const;
    // The weapon worn (defence slot first, then weapon slot) that is no
    // accessory and fills the weapon slot, with a reference; null for none.
    CGameItemType* GetWeaponItemType() const;
    // The weapon's "TacticalRange"; 1 without a weapon.
    int32_t GetWeaponTacticalRange() const;
    // The internal names of the grouping type and the formation; null
    // without them.
    const char* GetGroupingTypeName() const;
    const char* GetFormationName() const;
    int32_t GetGraphicStateValue() const { return m_GraphicStateValue; }
    // The unit wants its owner's unit bookkeeping looked at again: the flag
    // is kept and, in a world, the unit lists are marked for refresh.
    void SetNeedsUpdate(int32_t flag);
    int32_t GetNeedsUpdate() const { return m_NeedsUpdate; }
    // Not a transport: the mobile object's addition. A transport takes the
    // object as a plain group member and cancels the object's destination.
    int AddToGroup(CBasicGameObject* object) override;
    bool IsCaravan() const override { return false; }
    // A unit that walks on its own orders (a caravan on its route); the
    // computer players leave it out of the units awaiting orders.
    virtual bool IsAutomated() const { return false; }
    // The step, then what the unit's owner sees for the first time around
    // the tile it arrived on (and who sees the unit). A step that ends the
    // move re-applies the unit's sight shortly after (QueueSightUpdate).
    int MoveToTile(int32_t x, int32_t y) override;
    // The sight re-applied at the unit's tile after a short delay
    // (CUpdateFOWProcess, 350 ms), so a unit that stops and sets out again
    // at once does not redo its sight twice. stopWhenInPlace: the update is
    // dropped when the sight stands at the unit's tile by then. 0 without
    // the shell's process list (headless play, tools): the caller applies
    // the sight itself when it must.
    int32_t QueueSightUpdate(int32_t stopWhenInPlace);
    // The unit stepped onto its tile while a game runs: the map's triggers
    // for a unit entering a tile are offered it.
    void OnEnterTile();
    // The mobile object's placement; the army goes along: every member is
    // put on the same tile. A unit in no army that changes tile has the
    // stack markers of both tiles redrawn (on a multiplayer host through
    // "Event_OnSetPositionTile", so the clients redraw theirs too).
    void SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight) override;

    // ---- Meetings with the map objects of a tile (UnitMapObjectMeetings.cpp) ----
    // code is the mobile object's COLLISION_ code; the answer 1 when the
    // meeting took place or stops the move. The target is the tile the
    // current move ends on.
    // A hut: never for a caravan or a unit of the wild creatures or a
    // champion-NPC player. On the way, a wildlands creature that does not
    // guard the hut stops short of it. On arrival at the target, a unit of a
    // real player enters it (CGoodieHut::OnUnitArrived); passing over it
    // does nothing but answers 1.
    int OnMeetGoodieHut(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // A dungeon not at the target stops a path short of it. A unit of a
    // player other than the wild creatures that arrives on the dungeon's
    // own position asks to enter it ("EnterDungeon"), 1.
    int OnMeetDungeon(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // Another unit (its army's leader stands for a member), UnitContacts.cpp.
    // On the way: a foreign unit short of the target stops the path (not
    // the followed unit, never for caravans); a wildlands creature stops
    // for its own side; a transport stops for anything but its own side at
    // the target. Before the step: a foreign unit short of the target ends
    // the move; at the target a unit whose owner is at war with the unit's
    // is attacked ("Event_UnitInitiateBattle"), any other ends the move. On
    // arrival: a unit of the own side at the target is joined as an army
    // (never a caravan or by a transport, nor by a unit whose behaviour the
    // other does not carry). 1 when handled.
    int OnMeetUnit(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // On arrival at the target: a champion whose owner the location knows
    // (neither the wild creatures nor a champion-NPC player) visits it, 1;
    // a non-champion of the local player is told once per run of the
    // program that only champions may enter, 0.
    int OnMeetQuestLocation(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // Before a step onto a tile of an area not yet conquered that the
    // unit's owner has not visited: the owner becomes a visitor and the
    // local player sees the area type's mini cut-scene. Always 0.
    int OnMeetWildlandsTile(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // Another owner's improvement (not a harbour; UnitImprovementMeetings.cpp).
    // On the way: onto it at the target; short of it otherwise (a free one
    // of an enemy is walked through). Before a step onto one of an owner at
    // peace the move ends. On arrival a unit (not a caravan) of an owner at
    // war takes a city's improvement that cannot be upgraded when it is of
    // a major faction ("Event_FlipPioneerImprovement"), else destroys it
    // ("Event_DestroyPioneerImprovement"). Own improvements: nothing.
    int OnMeetImprovement(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // A harbour: the path stops short of it at the target; a unit on foot
    // arriving there boards the boat on the water the harbour faces (its
    // owner's or an ownerless one), or a new ownerless "Dory", which takes
    // it on to the tile its path planned after the harbour. Another
    // player's boat there takes no one.
    int OnMeetHarbor(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // A unit on foot (not a caravan) leaving its owner's harbour for
    // terrain it cannot walk boards there.
    bool BoardsOnStep(const CGridPoint& from, const CGridPoint& to) override;
    // An object that takes units into its group (a transport, a rally
    // point): the path stops short at the target; the move ends beside one
    // of another owner; on arrival the object takes the unit in.
    virtual int InteractWithGroupObject(CBasicGameObject* other, const SVector3& position, int32_t code);
    // A city tile (UnitCityContacts.cpp): on the way, foreign cities other
    // than the one the unit heads for stop the path short, and so does its
    // own destination city when full; before a step, a unit at war attacks
    // the city, others stop; on arrival a unit whose move ends in the city
    // asks to be stationed there, a caravan hits it. Caravans at peace walk
    // through. Always 1 on arrival.
    int OnMeetCityTile(CBasicGameObject* other, const SVector3& position, int32_t code) override;
    // 1 when the unit may enter the city: its owner's own.
    virtual int32_t CanEnterCity(CCity* city);
    // Whether the object's owner is at war with the unit's (never for a
    // unit of a type the object's owner has pacified); 0 when atTargetOnly
    // and the object is not on the unit's target tile.
    virtual int32_t IsHostileTo(const CBasicGameObject* object, int32_t atTargetOnly) const;
    // The tile the unit's move ends on: the last tile of a route it
    // follows, else its destination.
    CGridPoint GetMoveEndTile() const;

    // ---- Path step costs (UnitPathStepCost.cpp) ----
    // Installed at construction: UnitPathStepCost for the path searches,
    // UnitPathStepCostSimple for the tile counts.
    void InstallPathStepCost();
    void InstallPathStepCostSimple();
    // The step-cost functions, context being the unit; STEP_IMPOSSIBLE for
    // any other object.
    static uint32_t UnitPathStepCost(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                     int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                     const SAStarNode* node);
    static uint32_t UnitPathStepCostSimple(void* context, CAStarPathFinder* finder, int32_t fromX, int32_t fromY,
                                           int32_t toX, int32_t toY, int32_t direction, uint32_t flags,
                                           const SAStarNode* node);
    // The cost of the step from (fromX, fromY) onto (x, y) in movement-cost
    // units, STEP_IMPOSSIBLE where the path must not go: a blocked tile,
    // terrain the unit cannot use (a transport of any owner there becomes
    // the boarding tile, and the path ends on it), and for an explorer a zone
    // of control its owner may not cross (others pay 100 more on crossing
    // into it). A tile under a game modifier costs ten times as much.
    uint32_t GetPathStepCost(int32_t fromX, int32_t fromY, int32_t x, int32_t y);
    // Terrain alone: the tile's cost, or STEP_IMPOSSIBLE; a unit on foot is
    // offered the goodie hut and the dungeon on the tile, whose answers may
    // end the path there.
    uint32_t GetPathStepCostSimple(int32_t fromX, int32_t fromY, int32_t x, int32_t y);

    // ---- Turn update (UnitTurn.cpp) ----
    // The unit's step when its owner's turn starts, in this order: per-turn
    // modifier effects, the tile's modifiers, a timed cast goes on, tile
    // work, hit points follow the stats (full stays full), moves per turn
    // are recomputed, the owner pays the wages (an unpaid unit may desert),
    // spell cooldowns count down, the unit heals (a tenth, at least 1, while
    // casting), its production is rebuilt and paid to the owner, temporary
    // modifiers age, and the moves of the new turn are given. Runs on the
    // owner's end-of-turn thread while event delivery is held off.
    virtual void UpdateTurn();

    // ---- Upkeep between turns and battles (UnitUpkeep.cpp) ----
    // The turn's first step: every modifier instance on the unit that acts
    // per turn has its effect applied again (CWorld::ApplyGameModifier_Unit).
    // The list is read under m_ModifierLock; the effects act outside it.
    void ApplyPerTurnModifierEffects();
    // After a battle: the instances kept for its end that have a closing
    // part act on the unit; every kept instance is then released.
    void EndBattleModifiers();
    // After a battle: each battle spell cooldown but -1 loses a turn; those
    // that reach 0 go.
    void TickSpellCooldowns();
    // The road order: the work of the tile's environment ("JobCostBuildRoad"),
    // then a first work step.
    void StartRoadWork();
    // Each eighth of a move left buys 10 work points. Once no work is left
    // the order ends: a road order lays the tile's road when it has none.
    // Nothing without a work order.
    void DoTileWork();
    int32_t GetWorkOrder() const { return m_WorkOrder; }
    int32_t GetWorkLeft() const { return m_WorkLeft; }
    // The stored base value, else the stat type's "DefaultValue".
    float GetStoredStatValue(const char* statName) const;
    // The unit's own price of a terrain (its id the terrain's index), in
    // eighths: cost -1 keeps the terrain's price; flag marks a unit that
    // eases the terrain for its army.
    void SetMovementCostOverride(int32_t terrainId, int32_t cost, int32_t flag);
    // The override's cost (outFlag its flag, else 0), else the terrain's
    // own movement cost; 8 without a terrain.
    int32_t GetTerrainMoveCost(const CTerrainType* terrain, int32_t* outFlag) const;
    // The army's price: the dearest member's, until a member (or the
    // leader) with the flag is met; from then on the cheapest.
    int32_t GetArmyTerrainMoveCost(const CTerrainType* terrain) const;

    // ---- Life ----
    // Takes the unit out of play; destroyed 0, or a unit already destroyed,
    // does nothing. ignored is not used. A summoned unit leaves its
    // summoner's summon instances; every instance of the unit ends (its
    // effect undone, marked ended, released) under m_ModifierLock; the
    // owner recounts its resources when the unit cost or produced any.
    virtual void Destroy(int32_t destroyed, int32_t ignored);
    // Makes the listener "Listener_3_<id>" through the installed maker and
    // registers it with the game event centre. 1 when registered; 0 without
    // a centre, a maker or an object id.
    int CreateListener();
    // The registered listener's id, 0 without one.
    uint32_t GetListenerId() const;

    // ---- Timed game modifiers (UnitModifiers.cpp); m_ModifierLock held ----
    // Admits the instance unless a stronger one with the same "AttackStat"
    // key is on the unit (a weaker one gives way; of two equal values the
    // one with more turns left stays). 1 when added (a reference taken, the
    // instance marked as on a unit and its effect applied), 0 otherwise.
    int AddTemporaryModifier(COrvaneGameModifierInstance* instance);
    // Takes its effect back and releases the list's reference; nothing when
    // the instance is not on the unit.
    void RemoveTemporaryModifier(COrvaneGameModifierInstance* instance);
    // The turn step: every instance counts a turn; expired ones have their
    // effect taken back and are released.
    void UpdateTemporaryModifiers();
    // Kept for the end of a battle (reference added; null ignored).
    void AddBattleModifierInstance(COrvaneGameModifierInstance* instance);
    // The instances with a reference added to each; the caller releases them.
    std::vector<COrvaneGameModifierInstance*> GetModifierInstances() const;
    // The modifier instance of that name (any case) with a reference, or null.
    COrvaneGameModifierInstance* FindModifierInstance(const char* name) const;
    // A new unit of the owner takes each of the owner's "Unit" temporary
    // modifiers (CPlayer::CollectUnitTemporaryModifiers) as an instance of
    // its own. Nothing without a world or owner.
    virtual void ApplyOwnerModifiers();
    // Drops (releases) the instances that summoned the object: unit
    // summons whose created unit is the object. Null entries are dropped
    // with a warning; the effects are not undone (the summoned unit is
    // already gone).
    void RemoveSummonInstancesFor(const CBasicGameObject* object);
    // 1 while channelling or while a modifier of its type, abilities or
    // timed instances has "Immobilize": the unit may not move.
    int32_t IsImmobilized() const;
    // The mobile object's answer, and not while immobilised (channelling,
    // or an "Immobilize" modifier as of the last RefreshStats).
    bool CanMove() const override;
    int32_t HasDeathWard() const { return m_DeathWard; }
    int32_t HasManaShield() const { return m_ManaShield; }
    // The unit's own modifiers (from its type and abilities), borrowed.
    const std::vector<COrvaneGameModifier*>& GetGameModifiers() const { return m_GameModifiers; }
    // The spell instances (source kind 55) on the unit; onlyResolved counts
    // only those that hold their source object already.
    int32_t CountSpellInstances(int32_t onlyResolved) const;
    // RemoveTemporaryModifier of the instance at index; nothing outside
    // the list or for an empty entry.
    void RemoveModifierInstanceAt(int32_t index);
    // Drops every "DeathWard" instance (last to first) without running its
    // removal effect: the battle spends the ward itself.
    void RemoveDeathWardInstances();
    // The modifiers of the timed instances that adjust a unit or army stat
    // whose "StrVal" is the stat (any case); a reference each.
    void GetStatModifiersByName(const char* statName, std::vector<COrvaneGameModifier*>& out) const;
    // The summoner's "SummonUnit" instance of that modifier that has no
    // unit yet records unitId, so that ending it takes the unit away. 1
    // when one was bound.
    int32_t BindSummonedUnit(const char* modifierName, int32_t unitId);

    // ---- Level and experience ----
    // Levels below 1 become 1. restoreHitPoints 1 sets the hit points to the
    // new maximum. The stored stats are recomputed for the new level.
    virtual void SetLevel(int32_t level, int32_t restoreHitPoints);
    // The amount scaled by "UnitStat_ExpBonus" (unless noBonus or a source
    // is given) and, for units that are not champions and without a source,
    // by "ExpMultiplierOnDesignedUnits"; a positive amount yields at least 1.
    virtual int32_t AdjustExperienceGain(int32_t amount, int32_t noBonus, const CBasicGameObject* source);
    // Adds the adjusted amount and takes each level it completes. 1 when a
    // level was gained; 0 otherwise and always when the owner player does
    // not exist.
    virtual int32_t GainExperience(int32_t amount, int32_t noBonus, const CBasicGameObject* source);
    // One level up: hit points, moves, sight and the next threshold follow.
    virtual void LevelUp();
    virtual bool IsChampion() const { return false; }
    virtual bool IsSovereign() const { return false; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetExperience() const { return m_Experience; }
    int32_t GetNextLevelExperience() const { return m_NextLevelExperience; }
    int32_t GetPendingLevelUps() const { return m_PendingLevelUps; }
    // truncate(level ^ "ExpBaseOnPointsToLevelUnit" x
    // "MultiplierOnPointsToLevelUnit" + 9 x level) of the global constants.
    static int32_t ComputeNextLevelExperience(int32_t level);

    // ---- Type and stats ----
    // null adopts the type already held: level 1, the type's texts and
    // scale, the stored stats cleared, hit points to the new maximum; the
    // equipment (InitEquipment) when the unit has an owner or the type no
    // upgrade rules, and the upgrade actions 23 and 24 with such rules.
    virtual void SetUnitType(CUnitType* unitType);
    CUnitType* GetUnitType() const { return m_UnitType; }
    // The item types the unit carries, each with a reference for the caller.
    virtual void GetEquippedItemTypes(std::vector<CGameItemType*>& out) const;
    // The equipment becomes the non-null items of the list (a reference
    // each; the caller keeps its own), then RefreshEquipment.
    void SetEquipment(const std::vector<CGameItemType*>& items);
    // The unit has the ability bonus option of that name (any case):
    // through its type or among its own options. false for null.
    bool HasAbilityBonusOption(const char* name) const;
    // Among the unit's own options only (any case), as taking one checks.
    bool HoldsOwnAbilityBonusOption(const char* name) const;
    // Takes the option (a reference added) unless the unit holds one of
    // its name already. 1 when taken; 0 for null or one already held.
    int32_t AddAbilityBonusOption(CDataDefObject* option);
    // Lets go of the unit's first own option of that name (any case), later
    // ones of the name staying; the stats and the stats panel follow, except
    // on a unit being destroyed (its modifiers end this way). 1 when held.
    int32_t RemoveAbilityBonusOption(const char* name);
    // The same for the first entry that is this very option (the level-up
    // window's choice taken back); the stats follow. 1 when held; 0 for null.
    int32_t RemoveAbilityOption(const CDataDefObject* option);
    // Lets go of every own option whose ability bonus is of the kind (an
    // option whose bonus cannot be found stays), the others keeping their
    // order; the stats follow. Healing takes the injuries this way.
    void RemoveAbilityOptionsOfKind(int32_t kind);
    // ---- Modifier sources, ability options, perks and injuries
    //      (UnitModifierSources.cpp, UnitAbilityOptions.cpp) ----
    // The option of that name (found among all ability bonuses) replaces
    // in place the unit's option of the same ability bonus, or is
    // appended; the stats follow. 1 when taken; 0 for an unknown name or
    // an option without an ability bonus.
    int32_t AddAbilityBonusOptionByName(const char* name);
    // Appends under m_Lock (a reference added); the stats follow. Null ignored.
    void AppendAbilityBonusOption(CAbilityBonusOption* option);
    // The unit's options then its type's, a reference each; kind -1 all,
    // else those whose ability bonus carries the kind (or cannot be found).
    void GetAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out, int32_t kind) const;
    // All options but those another listed option upgrades and hides.
    void GetDisplayedAbilityBonusOptions(std::vector<CAbilityBonusOption*>& out) const;
    // The level's fixed perks (all of them, whatever count), then drawn by
    // "Likelihood" with the calling thread's seeded generator until count
    // are offered; a reference each. level -1: the unit's level.
    void ChooseLevelUpPerks(std::vector<CAbilityBonusOption*>& out, int32_t count, int32_t level) const;
    // One injury the unit may suffer, drawn with the seeded generator, a
    // reference for the caller; null when none is available.
    CAbilityBonusOption* ChooseRandomInjury() const;
    // The deciding machine's offer for the next pending level-up, drawn
    // once ("UnitLevelUpPerkOfferCount") and kept until a perk of it is
    // taken; empty without a pending level-up. A networked client draws
    // nothing: its choice is checked against the host's offer.
    const std::vector<std::string>& OfferLevelUpPerks();
    const std::vector<std::string>& GetOfferedPerks() const { return m_OfferedPerks; }
    // The perk is in the current offer (any case).
    bool IsPerkOffered(const char* name) const;
    // A perk of the offer was taken: one pending level-up is spent and the
    // offer is dropped.
    void ConsumePerkOffer();
    // Every modifier reaching the unit: its type's, its type's options',
    // the equipped items', the accessories', the timed instances', then its
    // own options'; a reference each.
    virtual void GetAllModifiers(std::vector<COrvaneGameModifier*>& out) const;
    // The stat modifiers (unit or army stat, "StrVal" the stat) of the
    // equipped items, as equipped with previewItem when it is no accessory;
    // of the accessories, plus extraItem when it is an accessory not worn.
    void GetEquipmentStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                   CGameItemType* previewItem) const;
    void GetAccessoryStatModifiers(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                   CGameItemType* extraItem) const;
    // "StrVal"s of "MeleePassesAbility" (items first, then all modifiers,
    // so an item's may come twice), "MeleeAppliesSpell" and
    // "MeleeDefenseAppliesSpell" modifiers.
    virtual void GetMeleePassedAbilities(std::vector<std::string>& names) const;
    virtual void GetMeleeAttackSpells(std::vector<std::string>& names) const;
    virtual void GetMeleeDefenseSpells(std::vector<std::string>& names) const;
    // A "CannotAttackAgainstHigher" modifier names a stat the target has
    // higher than the unit: true, the stat in statName when given.
    bool IsBlockedByHigherStat(const CUnit* target, std::string* statName) const;

    // ---- Battle modifiers (UnitBattleModifiers.cpp) ----
    // Before a fight: the conditional ("vs") modifiers that hold against
    // the opponent become timed instances. Nothing without an opponent.
    void ApplyVersusModifiers(const CUnit* opponent);
    // The modifiers that last some actions ("xActions") become instances.
    void ApplyActionLimitedModifiers();
    // After a fight: the versus instances go.
    void RemoveVersusModifiers();
    // After each action in a battle: every "xActions" instance counts one
    // action; those run out go.
    void CountActionLimitedModifiers();
    // After a fight: every instance that belongs to it alone goes, last
    // first. An instance belongs to a fight when its modifier is a
    // conditional unit modifier (a versus condition or "xActions"): such
    // instances are made only for a battle.
    void RemoveBattleOnlyModifiers();
    CUnitGroupingType* GetGroupingType() const { return m_GroupingType; }
    CUnitFormation* GetFormation() const { return m_Formation; }
    CUnitFormation* GetFormation3() const { return m_Formation3; }
    // The stat computed by name (UnitStats.cpp): as if previewItem (null
    // allowed) were equipped; other is not read by a unit.
    virtual float GetUnitStat(const char* statName, CGameItemType* previewItem = nullptr,
                              CBasicGameObject* other = nullptr) const;
    // Stores a base value under the name.
    void SetStoredStat(const char* statName, float value);
    // Adds amount to the stored value (any letter case), storing amount for
    // a stat not held yet. A negative start is refused and a result below 0
    // stored as 0, each with a log line. Nothing for a name no unit stat
    // type has. The derived state follows (RefreshStats).
    virtual void AdjustUnitStat(const char* statName, float amount);
    const std::map<std::string, float>& GetStoredStats() const { return m_StatValues; }
    // Moves per turn, truncate(8 x "UnitStat_Moves") in eighths of a move
    // point, stored and returned; an army takes its slowest member's. 0
    // without a unit type, and nothing stored.
    virtual int32_t CalculateMaxMoves();
    virtual void ResetMovesForTurn();
    // A weighted random pick (platform::CrtRand, the seeded stream) among
    // the unit's own treasures followed by its unit type's; a negative
    // weight counts as 0. With a reference for the caller, or null when
    // none or all weights are 0.
    CDataDefObject* PickTreasure() const;
    void AddTreasure(CDataDefObject* treasure);

    // ---- Hit points, troops, counter-attacks, level-up choices
    //      (UnitHitPoints.cpp) ----
    // max(value, 0), then the troops follow the hit points.
    void SetHitPoints(int32_t value) override;
    // The maximum hit points per troop, rounded up; the whole maximum for a
    // unit of one troop or without a grouping.
    int32_t GetHitPointsPerTroop() const;
    // For a grouping of more than one troop: the troops still standing,
    // ceil(hit points / (maximum / "TroopCount")). Nothing without a maximum,
    // and a count of 0 or above the grouping's is never set.
    void UpdateTroopCountFromHitPoints();
    // truncate("UnitStat_MaxCounterAttack").
    void ResetCounterAttacks();
    bool HasCounterAttackLeft() const { return m_CounterAttacksLeft > 0; }
    // One fewer, never below 0.
    void UseCounterAttack();
    bool HasPendingLevelUps() const { return m_PendingLevelUps > 0; }
    // One fewer, never below 0.
    void ConsumePendingLevelUp();
    // The type's "DividesBattleExp"; 1 without a type.
    int32_t GetBattleExperienceDivisor() const;

    // ---- Accessors ----
    int32_t GetTroopCount() const { return m_TroopCount; }
    // Flags the unit's modifiers set: "ProtectFromSpells", "CloakOfFear",
    // "Graveseal" (read by the attack rolls).
    bool IsProtectedFromSpells() const { return m_ProtectFromSpells != 0; }
    bool HasCloakOfFear() const { return m_CloakOfFear != 0; }
    bool HasGraveseal() const { return m_Graveseal != 0; }
    // "DoesNotCounterAttack" and "CannotBeCounterattacked" (read by the
    // quick battle's counter-attack rule).
    bool DoesNotCounterAttack() const { return m_DoesNotCounterAttack != 0; }
    bool CannotBeCounterattacked() const { return m_CannotBeCounterattacked != 0; }
    // Damage the unit dealt in the battle being fought; a battle's results
    // zero it at the start and restore it when applied.
    int32_t GetBattleDamageDealt() const { return m_BattleDamageDealt; }
    void SetBattleDamageDealt(int32_t damage) { m_BattleDamageDealt = damage; }
    // The name a scenario gives the unit so that a battle-finished trigger
    // knows it among the battle's units (empty for none).
    const std::string& GetBattleIdentifier() const { return m_BattleIdentifier; }
    void SetBattleIdentifier(const std::string& identifier) { m_BattleIdentifier = identifier; }
    // The battle map an encounter asks for when the unit is attacked (empty
    // for the map the battle tile gives): a battle against the unit that
    // names no map of its own takes this one.
    const std::string& GetTacticalMapName() const { return m_TacticalMapName; }
    void SetTacticalMapName(const std::string& name) { m_TacticalMapName = name; }
    // Set on the units of an encounter marked "Hunter": in a campaign the
    // creatures' player sends them after other players' units within the
    // campaign's hunter range. Set on the game thread, read by the
    // creatures' turn: atomic.
    bool IsHunter() const { return m_Hunter.load() != 0; }
    void SetHunter(int32_t hunter) { m_Hunter.store(hunter != 0 ? 1 : 0); }
    // "UnitStat_Intelligence" as its owner's turn began (0 before the first):
    // the creatures' orders judge a monster by it, not by a stat worked out
    // anew at each step. Written by the owner's turn thread, read by the
    // creatures' turn: atomic.
    float GetCachedIntelligence() const { return m_CachedIntelligence.load(); }
    void SetCachedIntelligence(float intelligence) { m_CachedIntelligence.store(intelligence); }
    // The computer player's behaviour for the unit (borrowed), or null.
    CAIUnitBehavior* GetAIUnitBehavior() const { return m_AIUnitBehavior; }
    // Posts a cancel of the unit's destination, then holds the behaviour
    // (its own reference; null clears it) in place of the one held before.
    void SetAIUnitBehavior(CAIUnitBehavior* behavior);
    int32_t GetCounterAttacksLeft() const { return m_CounterAttacksLeft; }
    int32_t GetDestroyedTurn() const { return m_DestroyedTurn; }
    int32_t GetAnimationStatus() const { return m_AnimationStatus; }
    // Stores the status (unless onlyIfChanged and it is the same); a unit
    // shown on the map, or one dying (status 5) even when not shown, asks
    // its graphic to play it (UnitAnimation.cpp).
    void SetAnimationStatus(int32_t status, int32_t onlyIfChanged = 0);
    // The type's two texts for the animation number: the particle effect it
    // plays and the animation event that starts it; "" without a type or an
    // entry for the number.
    std::string GetTypeAnimationText1(int32_t animationId) const;
    std::string GetTypeAnimationText2(int32_t animationId) const;
    bool HasWages() const { return m_HasWages != 0; }
    bool HasEssence() const { return m_HasEssence != 0; }
    void SetHasEssence(int32_t hasEssence) { m_HasEssence = hasEssence != 0 ? 1 : 0; }
    bool IsCityGuardian() const { return m_IsCityGuardian != 0; }
    void SetCityGuardian(int32_t guardian) { m_IsCityGuardian = guardian != 0 ? 1 : 0; }
    bool IsTransport() const { return m_IsTransport != 0; }
    void SetTransport(int32_t transport) { m_IsTransport = transport != 0 ? 1 : 0; }
    // Set while a transport carries the unit: the map's stack of its tile
    // leaves it out.
    bool IsInTransit() const { return m_InTransit != 0; }
    void SetInTransit(int32_t inTransit) { m_InTransit = inTransit != 0 ? 1 : 0; }
    const std::string& GetCustomName() const { return m_CustomName; }
    void SetCustomName(const std::string& name) { m_CustomName = name; }
    const std::string& GetModelName() const { return m_ModelName; }
    const std::string& GetEyeTextureName() const { return m_EyeTextureName; }
    // The pack the unit's figures animate with: its own, else its type's.
    const std::string& GetAnimationPackName() const { return GetCharacterAnimationPack(); }
    // The unit's own pack (empty: its type's again), as a card figure
    // takes over the champion it stands for.
    void SetAnimationPackName(const std::string& name) { m_AnimationPackName = name; }
    float GetModelScale() const { return m_ModelScale; }
    const std::vector<std::string>& GetNameRecords() const { return m_NameRecords; }
    bool CanPerformActionByItself(int32_t action) const { return m_AvailableActions.count(action) != 0; }
    const std::set<int32_t>& GetAvailableActions() const { return m_AvailableActions; }
    int32_t GetOrderFlag(int32_t action) const;
    void SetOrderFlag(int32_t action, int32_t value);
    float GetAuxFloat() const { return m_AuxFloat; }
    void SetAuxFloat(float value) { m_AuxFloat = value; }
    int32_t GetSummonSourceId() const { return m_SummonSourceId; }
    void SetSummonSourceId(int32_t id) { m_SummonSourceId = id; }
    // The tactical unit fighting for this unit in a battle, borrowed: the
    // tactical unit sets it when it binds and clears it when it lets go.
    void SetTacticalUnit(CCoreRefCount* tacticalUnit) { m_TacticalUnit = tacticalUnit; }
    CCoreRefCount* GetTacticalUnit() const { return m_TacticalUnit; }
    int32_t GetGuardedObjectId() const { return m_GuardedObjectId; }
    void SetGuardedObjectId(int32_t id) { m_GuardedObjectId = id; }
    int32_t GetWildlandsKey() const { return m_WildlandsKey; }
    void SetWildlandsKey(int32_t key) { m_WildlandsKey = key; }
    bool IsCountedInOwnerTally() const { return m_CountedInOwnerTally != 0; }
    void SetCountedInOwnerTally(int32_t counted) { m_CountedInOwnerTally = counted != 0 ? 1 : 0; }
    CDataDefObject* GetSoundPack() const { return m_SoundPack; }
    int32_t GetHealLimit() const { return m_HealLimit; }
    void SetHealLimit(int32_t limit) { m_HealLimit = limit; }
    // The unit's own rating as it stands now (GetPowerRatingUpdated).
    int32_t GetPowerRating() const { return int32_t(GetPowerRatingUpdated(0)); }

    // ---- Spells ----
    // 0 is never a spell id and is not kept.
    void AddLearnedSpell(int32_t spellId);
    bool HasLearnedSpell(int32_t spellId) const { return m_LearnedSpells.count(spellId) != 0; }
    void RemoveLearnedSpell(int32_t spellId) { m_LearnedSpells.erase(spellId); }
    void AddMarkedSpell(int32_t spellId);
    bool HasMarkedSpell(int32_t spellId) const { return m_MarkedSpells.count(spellId) != 0; }
    void RemoveMarkedSpell(int32_t spellId) { m_MarkedSpells.erase(spellId); }
    const std::set<int32_t>& GetLearnedSpells() const { return m_LearnedSpells; }
    const std::set<int32_t>& GetMarkedSpells() const { return m_MarkedSpells; }
    // The tactical slot entries are the quick slots of the battle screen's
    // action bar: slot number (1..7) -> the action's category (1 spell, 2
    // skill, 3 item) and name. They go with the unit's saved record, so a
    // unit keeps its bar from battle to battle.
    // Creates or replaces the entry under the key.
    void SetTacticalSlotEntry(int32_t key, int32_t value, const char* text);
    // Whether an entry holds the value and the text (letter case counts);
    // the key of the first such, -1 when none; an entry's (value, text),
    // (0, "") when the key is absent. A null text is "".
    bool HasTacticalSlotEntry(int32_t value, const char* text) const;
    int32_t FindTacticalSlotEntryKey(int32_t value, const char* text) const;
    std::pair<int32_t, std::string> GetTacticalSlotEntry(int32_t key) const;
    const std::map<int32_t, std::pair<int32_t, std::string>>& GetTacticalSlotEntries() const
    {
        return m_TacticalSlotEntries;
    }
    // Replaces the count of the spell (any letter case) or appends one.
    void SetSpellCooldown(const char* spellName, int32_t turns);
    // Turns left of the spell's cooldown (any letter case); 0 for none, -1
    // for one that never runs out.
    int32_t GetSpellCooldown(const char* spellName) const;
    // The turn's step: every count but -1 loses one; those that reach 0 go.
    void CountDownSpellCooldowns();
    // ---- Battle spell cooldowns and tactical slots (UnitSpellSets.cpp) ----
    // Nothing when either is 0; replaces the turns of the spell's entry or
    // appends one.
    void SetBattleSpellCooldown(int32_t spellId, int32_t turns);
    // 0 for none or spell id 0.
    int32_t GetBattleSpellCooldown(int32_t spellId) const;
    const std::list<std::pair<int32_t, int32_t>>& GetBattleSpellCooldowns() const { return m_BattleSpellCooldowns; }
    void RemoveTacticalSlotEntry(int32_t slot) { m_TacticalSlotEntries.erase(slot); }

    // ---- Casting (UnitSpells.cpp) ----
    static constexpr int32_t ANIMATION_CAST_RANGED = 11;
    static constexpr int32_t ANIMATION_CAST_TARGETED = 13;
    static constexpr int32_t ANIMATION_CAST_MELEE = 14;
    static constexpr int32_t ANIMATION_CAST_AREA = 15;
    // Whether the unit (with includeArmy, or any member of its army) may
    // cast the spell now. 1 when it may; 0 otherwise, the reason (a string
    // table text) in message when one is given, and infiniteCooldown set
    // for a cooldown that never runs out. skipValidation leaves out the
    // requirement checks.
    virtual int32_t GetActionAvailability(const CSpellDef* spell, int32_t skipValidation, int32_t includeArmy,
                                          std::string* message, int32_t* infiniteCooldown) const;
    // A spell caster: it can cast spells and nothing prevents it.
    bool IsSpellcaster() const { return m_CanCastSpells != 0 && m_PreventSpellcasting == 0; }
    void SetCanCastSpells(int32_t flag) { m_CanCastSpells = flag != 0 ? 1 : 0; }
    int32_t CanCastSpells() const { return m_CanCastSpells; }
    void SetPreventSpellcasting(int32_t flag) { m_PreventSpellcasting = flag != 0 ? 1 : 0; }
    bool IsPreventedFromSpellcasting() const { return m_PreventSpellcasting != 0; }
    // A modifier instance of the spell is on the unit. 0 for null.
    int32_t HasSpell(const CSpellDef* spell) const;
    // Posts the cast to the unit's listener: "Event_UnitCastSpell" when
    // forceImmediate is set or the spell's cast time truncates to 0, else
    // "Event_UnitCastSpellWithCastTime". 1 when posted; 0 without a spell
    // of that name, a spell repository or an event centre.
    int32_t RequestCastSpell(const char* spellName, int32_t x, int32_t y, const std::vector<int32_t>& targets,
                             float manaCost, const std::vector<int32_t>& casters, int32_t cooldownFlag,
                             int32_t forceImmediate);
    // Starts a timed cast: the record waits as the pending cast for turns
    // turns; the unit is casting meanwhile.
    void BeginChannelling(int32_t turns, std::unique_ptr<CEventData_UnitCastSpell> cast);
    // Once a turn: counts the channelling down; at 0 the pending cast is
    // cast when the unit still may cast it, else the owner is told why not.
    void UpdateChanneling();
    // Ends channelling at once; the pending cast is dropped.
    void CancelChanneling();
    int32_t GetChannelingTurns() const { return m_Channeling; }
    // Borrowed; null when no timed cast waits.
    const CEventData_UnitCastSpell* GetPendingCast() const { return m_PendingCastSpell.get(); }
    virtual void SetCasting(int32_t casting);
    // An army leader is casting as soon as one member is.
    virtual int32_t IsCasting() const;
    const std::list<std::pair<std::string, int32_t>>& GetSpellCooldowns() const { return m_SpellCooldowns; }
    // ---- Castable spells and spells of the timed instances (UnitSpellLists.cpp) ----
    // Appends, a reference each and in the repository's order, every spell
    // the unit may cast now; nothing for a unit that cannot cast (a
    // champion always can) or is prevented from it.
    virtual void GetCastableSpells(std::vector<CSpellDef*>& out) const;
    // The spell is in the unit's castable set: learned by it, known to the
    // owner, auto-unlocked, or, with "CanCastSovSpells", learned by the
    // owner's sovereign; prerequisites, "CasterMustBeSov" and a switched-off
    // spell victory decide against it. 0 for null.
    virtual int32_t CanCastSpell(const CSpellDef* spell) const;
    // The spells of the instances whose source is a spell, once each, a
    // reference each; onlyResolved skips instances that do not hold their
    // source object yet.
    void GetSpells(std::vector<CSpellDef*>& out, int32_t onlyResolved) const;
    // The instances (a reference each) of spells of that "SpellSubClass".
    void GetSpellsOfKind(int32_t subClass, std::vector<COrvaneGameModifierInstance*>& out) const;
    // ---- Spells granted by equipment (UnitSpellLists.cpp) ----
    // The first "UnlockRangedAction" spell of the equipped items that is a
    // ranged attack and no special ability, with a reference; else null.
    virtual CSpellDef* GetRangedAttackSpell() const;
    // The sets take a reference on each spell they gain; the caller
    // releases them. includeArmy adds every army member's.
    virtual void CollectRangedAttackSpells(std::set<CSpellDef*>& spells, int32_t includeArmy) const;
    virtual bool HasRangedAttackSpell(const CSpellDef* spell, int32_t includeArmy) const;
    // "UnlockCombatAbility" spells of the equipped items, then of all the
    // unit's modifiers.
    virtual void CollectCombatAbilitySpells(std::set<CSpellDef*>& spells) const;
    // The spells the equipped items grant ("UnlockRangedAction" and
    // "UnlockCombatAbility"), once each and ordered by internal name so that
    // a seeded battle repeats; a reference each, appended to out.
    void GetItemSpells(std::vector<CSpellDef*>& out) const;
    // The owner's turn start: the permanent summons, resources, free
    // levels and heal limits of the type's and abilities' modifiers. Not
    // during the start-up of a new game, nor for the champion-NPC and
    // wild-creature players; summons only on the deciding machine.
    virtual void ApplySummonModifiers();

    // ---- Resources ----
    void SetResourceUpkeep(const char* name, float amount);
    const std::map<std::string, float>& GetResourceUpkeep() const { return m_ResourceUpkeep; }
    // Produced resources or wages: the owner's totals depend on the unit.
    bool HasUpkeepOrProduction() const;
    // ---- Wages and group upgrades (UnitWages.cpp) ----
    // Gold per turn: 0 without wages or for units of the wild creatures or
    // a champion-NPC player; else the type's "WageOverride", or the base
    // wage plus a share of the training cost per troop in the owner's
    // capital (two thirds of it for a computer player); "PovertyUnitWages"
    // for an owner over 1000 gold in debt; less the owner's
    // "A_ArmyMaintenance" percent; times the grouping's "WageMultiplier".
    virtual float GetWages() const;
    void SetHasWages(int32_t hasWages);
    // The unit's wages and those of every army member.
    float GetArmyWages() const;
    // GetArmyWages with one decimal into text, which is returned.
    std::string& FormatArmyWages(std::string& text) const;
    // 1 when a grouping the owner may train has more troops than the unit's.
    int32_t CanUpgradeGroup() const;
    // For the largest grouping the owner may train, when it has more troops
    // than the unit's: the troops added, the new troop count and the gold,
    // "UpgradeGoldCostPerTroop" x troops added x "A_UnitUpgrades" / 100.
    // Otherwise the outs are left as they are. target (may be null) gets
    // that grouping with a reference.
    void GetGroupUpgradeCost(float& gold, int32_t& troopsAdded, int32_t& newTroopCount,
                             CUnitGroupingType** target = nullptr) const;

    // ---- Produced resources (UnitResources.cpp) ----
    // Rebuilds the net amount per resource of a turn: "ProduceResource"
    // unit modifiers (StrVal, Value), per-turn "Resource" and
    // "ConstructionResourceCost" modifiers (Attribute, Value), less the
    // upkeep. Wages are not part of it: the turn update charges them.
    virtual void RecalculateResourceProduction();
    // Under m_Lock; names compared with case.
    void AddResourceProduction(const char* name, float amount);
    // Replaces the upkeep, rebuilds the production and marks the owner's
    // per-turn figures stale when the unit produces anything.
    void SetResourceUpkeep(const std::map<std::string, float>& upkeep);
    // Under m_Lock; 0 when absent.
    float GetResourceProduction(const char* name) const;
    // The gold the unit costs each turn outside its production: its wages.
    float GetGoldUpkeep() const { return GetWages(); }
    // The owner gains each produced amount; skipStored leaves out the
    // stored resources.
    void PayProducedResources(int32_t skipStored);
    // The type's modifiers, its ability options' and the unit's own
    // options', a reference each.
    virtual void GetTypeAndAbilityModifiers(std::vector<COrvaneGameModifier*>& out) const;
    // "UnitStat_HealthRegen" (the whole maximum with the owner's
    // "A_HealUnitsFullyEachTurn"), no more than the heal limit when one is set.
    uint32_t GetHealAmountPerTurn() const;
    int32_t GetUnpaidTurns() const { return m_UnpaidTurns; }
    // ---- End of produced resources ----

    // ---- City and army ----
    // Records the city the unit is stationed in (a reference; null forgets
    // it): the unit stands on the city's tile and its move is cancelled.
    void SetCity(CCity* city);
    CCity* GetCity() const { return m_City; }
    // Joins the army led by leader (a reference; null leaves the army).
    void SetArmy(CUnit* leader);
    // At the game's end: leaves the army, empties the group and lets its
    // items and its modifier instances go (an instance may hold the unit).
    void DropObjectLinks() override;
    CUnit* GetArmy() const { return m_Army; }
    int32_t GetArmyId() const { return m_ArmyId; }
    bool IsInArmy() const { return m_Army != nullptr; }
    // The leader of an army: it has members grouped with it.
    bool IsArmy() const;
    // A member leaves its army: 1. A leader hands its army to the member
    // ChooseArmyLeader picks: 1. A unit in no army logs a "WARNING: ": 0.
    int32_t LeaveArmy();
    // The army breaks up: each member stands alone with its destination
    // cancelled, put on the leader's tile (keepTile) or on a free tile near
    // it, which it is sent to. The leader then moves at its own pace.
    void DissolveArmy(int32_t keepTile);

    // ---- IPropertyBucket ----
    // The unit's values are live figures: the Set forms store nothing.
    void SetTextValue(const char* name, const char* text) override;
    void SetIntValue(const char* name, int32_t value) override;
    void SetFloatValue(const char* name, double value) override;
    void SetInt64Value(const char* name, int64_t value) override;
    void SetBoolValue(const char* name, int flag) override;
    // By GetValueType: unit stats as the decimal integer of their truncated
    // float value, the unit's own names in the shortest form of their float
    // value (a decimal point whatever the locale), other names empty.
    void GetValueAsText(const char* name, std::string& text) const override;
    // Empty ("") for every name, or the default for none.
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
    // VALUE_TYPE_FLOAT for the unit's own names, VALUE_TYPE_INT for unit
    // stats (also named in brackets, "[UnitStat_Sight]", as the value
    // expressions write them), VALUE_TYPE_NONE otherwise.
    int32_t GetValueType(const char* name) const override;

    // ---- Campaign state record ----
    // Both do nothing (0) for a null archive. ReadState: 1 when read whole.
    virtual int WriteState(CSaveArchive* archive);
    virtual int ReadState(CSaveArchive* archive);

    // ---- Personal item records (UnitPersonalItems.cpp) ----
    // One item inside a unit's or champion's record: its type's internal
    // name (empty without a type), its id, then the item's own record.
    static void SavePersonalItem(CSaveArchive& archive, CGameItem* item);
    // The item the record names, with a reference for the caller: made by
    // the world with the saved id (without a world, a free item keeping the
    // id). Null with the record passed over ("WARNING: ") when the name
    // names no item type; null with the archive's error set ("ERROR: ")
    // when the record is cut short or holds an invalid id, and then no item
    // is left in the world.
    static CGameItem* LoadPersonalItem(CSaveArchive& archive);
    // Takes every item off the world's list and releases the caller's
    // reference: for items of a refused record or a replaced list.
    static void ForgetPersonalItems(std::vector<CGameItem*>& items);
    uint32_t GetPersonalItemCount() const { return uint32_t(m_PersonalItems.size()); }
    // The unit carries the item (with a reference of its own). Nothing for
    // null or an item it carries already. For the local player's unit popup
    // shows the received-item popup and refresh its panels; recompute marks
    // the owner's totals stale for an item that changes them, else a
    // computer owner is told of the item (aiArgument passed on).
    void AddPersonalItem(CGameItem* item, int32_t popup = 0, int32_t recompute = 0, int32_t refresh = 0,
                         int32_t aiArgument = 0);
    // Borrowed; null beyond the list.
    CGameItem* PeekPersonalItem(uint32_t index) const
    {
        return index < m_PersonalItems.size() ? m_PersonalItems[index] : nullptr;
    }

    // ---- Personal items: the list, handing over, using, shopping
    //      (UnitPersonalItemList.cpp, UnitItemUse.cpp, UnitItemShop.cpp) ----
    // Each getter that answers an item adds a reference for the caller.
    CGameItem* GetPersonalItem(uint32_t index) const;
    CGameItem* FindPersonalItemById(int32_t itemId) const;
    // The type's internal name compared byte for byte; null for null.
    CGameItem* FindPersonalItemByTypeName(const char* name) const;
    // -1 when no item has the id.
    int32_t GetPersonalItemIndex(int32_t itemId) const;
    // Appended with a reference each, in list order, leaving out quest
    // items and hero-only items as asked. The types: one entry per item.
    void GetPersonalItems(std::vector<CGameItem*>& out, int32_t excludeQuestItems,
                          int32_t excludeHeroOnly) const;
    void GetPersonalItemTypes(std::vector<CGameItemType*>& out, int32_t excludeQuestItems,
                              int32_t excludeHeroOnly) const;
    // The item a player is choosing to use; a reference held while chosen.
    CGameItem* GetPendingUseItem() const;
    void SetPendingUseItem(CGameItem* item);
    void ClearPendingUseItem();
    void SetPendingUseItemByName(const char* typeName);
    // Takes the item off the unit (its reference released); the world keeps
    // the item. refresh updates the local player's panels. Nothing for an
    // index past the end or an item not carried.
    void RemovePersonalItemAt(uint32_t index, int32_t refresh);
    void RemovePersonalItem(CGameItem* item, int32_t refresh);
    void RemovePersonalItemById(int32_t itemId, int32_t refresh);
    // Up to count items of the type (any case), first ones first; the
    // number removed.
    int32_t RemovePersonalItemsOfType(const char* typeName, int32_t count);
    // The item leaves the game: off the unit and off the world's list. 1
    // when the unit carried it.
    int32_t DropPersonalItem(int32_t itemId);
    // Posts a drop for every item, in order.
    void DropAllPersonalItems();
    // Teardown: every item and the pending one released and taken off the
    // world's list, without posting anything. A dying unit's items leave
    // the game with it.
    void ReleaseAllItems();
    // Moves up to count items of the type (any case; 0 moves one) to
    // receiver. The number moved; 0 without a receiver or such a type.
    int32_t GiveItemsOfTypeToUnit(const char* typeName, CUnit* receiver, int32_t count);
    // Moves the carried item of that id to receiver: 1, or 0 without a
    // receiver (or itself) or when the unit carries no such item.
    int32_t GivePersonalItemToUnit(int32_t itemId, CUnit* receiver);
    // Champions only: posts an equip order for every carried item of the
    // type, into the type's first slot.
    void EquipPersonalItemsOfType(const CGameItemType* itemType);
    // Champions only: posts an unequip order for the first slot kind
    // (0..11) whose worn item is that item; nothing when it is not worn.
    void UnequipItemObject(const CGameItem* item);
    // Applies the item type's modifiers to the unit, plays its effect and
    // sound, and consumes the item (off the unit and the world). 1 when
    // used; 0 for an item without a type or that is not usable.
    int32_t UsePersonalItem(CGameItem* item);
    int32_t UsePersonalItemById(int32_t itemId);
    int32_t UsePersonalItemByName(const char* typeName);
    // The text item art is chosen by: the unit type's model type.
    const char* GetArtKey() const;
    // Shopping at a city whose territory the unit stands in. PurchaseItem:
    // a human owner pays the buying price, then the item is asked for
    // (RequestAddPersonalItem, count passed on). SellItem: the owner gains
    // the selling price of an item of the type that was removed; 1 when
    // one was sold, 0 (nothing paid) when the unit holds none.
    void PurchaseItem(CGameItemType* itemType, CCity* city, int32_t count);
    // itemId other than -1 sells that carried item, and only when it is of
    // the type; -1 the first carried item of the type.
    int32_t SellItem(CGameItemType* itemType, CCity* city, int32_t itemId = -1);
    // 1 when the unit may shop where it stands, the city (with a reference)
    // in outCity when given; else 0 with a "UnitActions" text in outText.
    int32_t CanShopHere(std::string* outText, CCity** outCity) const;
    // The city to shop at for the territory owner (-1: a friendly minor
    // faction's city next to the unit), with a reference; null for none.
    virtual CCity* GetShopCity(int32_t ownerId) const;
    // The buying (sell 0) or selling price of the type at the city.
    static int32_t GetItemShopPrice(const CGameItemType* itemType, const CCity* city, int32_t sell);
    // A uniformly drawn item type asked for (RequestAddPersonalItem); the
    // draw is the deciding machine's, the type travels in the event.
    void AddRandomPersonalItem();

    // ---- Equipment and upgrades (UnitEquippedItems.cpp,
    //      UnitEquipmentUpgrade.cpp) ----
    // The upgrade kinds are the actions that upgrade weapons and armour
    // (ACTION_UPGRADE_WEAPONS, ACTION_UPGRADE_ARMOR below).
    // The type's equipment with the upgrades of the owner (ownerOverride,
    // or the unit's owner for -1), then RefreshEquipment's answer. 0 with
    // a "WARNING: " without a unit type.
    int32_t InitEquipment(int32_t ownerOverride);
    // After every change of the equipment: the appearance key, then the
    // stats. Always 1.
    virtual int32_t RefreshEquipment();
    // The hash that names the unit's portrait: type, owner and the items
    // worn in the type's upgrade slots. -1 until first computed.
    void UpdateAppearanceKey();
    int32_t GetAppearanceKey() const { return m_AppearanceKey; }
    // Each new item pushes out the first item worn in each of its slots,
    // then is appended. Nothing for an empty list.
    void EquipItems(const std::vector<CGameItemType*>& items);
    uint32_t GetEquipmentCount() const;
    // With a reference; null past the end.
    CGameItemType* GetEquipmentItem(uint32_t index) const;
    // The equipment as it would be with preview put on (a reference each);
    // nothing without a preview item.
    virtual void GetEquipmentWithItem(std::vector<CGameItemType*>& out, CGameItemType* preview) const;
    // The first item worn with the slot type, with a reference; null for
    // none or a slot type of 12 or more.
    virtual CGameItemType* GetEquippedItemType(int32_t slotType) const;
    // The weapon type that sets the character's stance; a shield makes a
    // spear 8 (spear and shield) and anything else 4 (shield). 0 without
    // a type or weapon.
    virtual int32_t GetWeaponStance() const;
    // 1 when the type offers an item of the kind (23, 24) not worn yet.
    int32_t HasEquipmentUpgrade(int32_t kind) const;
    // The price of upgrading the kind: each offered item's resource costs
    // and a ninth of its worth in gold, times the troops of the grouping,
    // times "A_UnitUpgrades" / 100. newItems (may be null) gets the offered
    // items with a reference each. Nothing without a type or upgrades.
    void CalculateUpgradeCost(std::vector<CResourceQuantity>& costs, int32_t kind,
                              std::vector<CGameItemType*>* newItems) const;
    // Whether the owner can upgrade the kind now: something is offered and
    // every cost is in its stores. 0 with the reason in reason when given.
    int32_t CanAffordEquipmentUpgrade(int32_t kind, std::string* reason) const;
    // The "UpgradeEquipment" order: the offered items are put on and the
    // owner pays every cost. 1 when done; nothing for a type without
    // upgrades (0).
    int32_t UpgradeEquipment(int32_t kind);

    // ---- Army members and the after-load step (UnitArmy.cpp) ----
    // An army is the leader's group plus each member's reference to it.
    // The members in group order; 0 for a unit that leads no army.
    uint32_t GetArmyMemberCount() const;
    // With a reference for the caller; null past the end or for a grouped
    // object that is not a unit.
    CUnit* GetArmyMember(uint32_t index) const;
    // Makes member one of this unit's army: it leaves any army it was in,
    // joins the group and refers to this unit; the leader's moves, sight and
    // power rating follow. 1 when it joined; 0 for null, this unit itself, a
    // member already, or one the group refuses. quiet tells no screen.
    int32_t AddArmyMember(CUnit* member, int32_t quiet);
    // The unit's step once the whole saved game is back: its cached figures
    // are recomputed, a member rejoins the army its record names, and its
    // modifier instances take effect again.
    void OnGameLoaded();

    // ---- Effects of game modifiers (UnitModifierRequests.cpp) ----
    // Asks for amount experience through the unit's listener
    // ("Event_GenericUnitMsg" "IncrementExpPoints"), so that every machine
    // gains it from the same event. 1 when posted; 0 (nothing gained) without
    // an event centre or a listener, or when the record cannot be made.
    int32_t RequestIncrementExperience(int32_t amount);
    // "Event_GenericUnitMsg" "SetRoamRadius": the roam radius around the
    // unchanged roam centre (the deciding machine's). 1 when posted.
    int32_t RequestSetRoamRadius(int32_t radius);
    // "Event_GenericUnitMsg" "RegainHitPoints": amount hit points back (the
    // deciding machine's; capped at the maximum, never a loss). 1 when posted.
    int32_t RequestRegainHitPoints(int32_t amount);
    // Asks for the stat's adjustment by amount ("Event_UnitAdjustStats"),
    // on a single machine or the host only. 1 when posted; 0 for a null or
    // empty name, on a networked client, without an event centre or a
    // listener.
    int32_t RequestAdjustStat(const char* statName, float amount);
    // The unit's own flags, for as long as nothing clears them.
    void SetDeathWard(int32_t flag) { m_DeathWard = flag != 0 ? 1 : 0; }
    void SetManaShield(int32_t flag) { m_ManaShield = flag != 0 ? 1 : 0; }

    // ---- Service under players (proposals) ----
    // Turns served under players other than the champion-NPC player, counted
    // by the turn step; a character just met turns a proposal down kindly.
    int32_t GetServiceTurns() const { return m_ServiceTurns; }
    void SetServiceTurns(int32_t turns) { m_ServiceTurns = turns; }
    // ---- Dynasty (UnitDynasty.cpp) ----
    // Children the unit may have as a dynasty member: the rules' number
    // and each unit modifier "NumberOfChildren" of its type and abilities.
    int32_t GetMaxChildren() const;

    // ---- Stats by name, their refresh and the power rating (UnitStats.cpp,
    //      UnitLocationStats.cpp, UnitArmyStat.cpp, UnitPowerRating.cpp) ----
    // The stored base value (any letter case), 0 when none is stored: what
    // the calculation starts from, without any modifier.
    float GetStoredStat(const char* statName) const;
    // Sums over the stat types of a group (every attack stat; the physical
    // attacks; the physical defences) in list order, through subject, or a
    // fresh subject over (this unit, previewItem) when subject is null.
    float GetCombinedAttack(CGameItemType* previewItem, UnitStatCalcHelpers::CUnitStatCalcInfo* subject) const;
    float GetCombinedPhysicalAttack(CGameItemType* previewItem,
                                    UnitStatCalcHelpers::CUnitStatCalcInfo* subject) const;
    float GetCombinedPhysicalDefense(CGameItemType* previewItem,
                                     UnitStatCalcHelpers::CUnitStatCalcInfo* subject) const;
    // The hit points the stats allow: (int) "UnitStat_HitPoints".
    int32_t GetHitPointsStat() const;
    // Recomputes what hangs on the stats: the maximum hit points (full stays
    // full; below 1 the unit is destroyed), sight, moves per turn (moves
    // left no more than them), the ability flags its type's, options' and
    // timed modifiers grant, and the attack and defence icons.
    virtual void RefreshStats();
    // The unit's strength for battles and the computer players, from its
    // combined attacks and defence, hit points, dodge, speed, accuracy and
    // critical hits, its options and its type's traits; stored (dirty mark
    // cleared). With includeArmy, plus each army member's (a transport's
    // cargo is not counted). 0 for a unit whose combined attack is below 1
    // or that has no living troops.
    uint32_t CalculatePowerRating(int32_t includeArmy) const;
    // The stored ratings (with includeArmy, plus the members' stored ones),
    // or a fresh calculation when recalculate is set.
    uint32_t GetPowerRating(int32_t recalculate, int32_t includeArmy) const;
    // Always computed afresh: hit points, the tile and timed modifiers
    // change the rating without marking it stale, and a saved game must go
    // on as the uninterrupted one does.
    uint32_t GetPowerRatingUpdated(int32_t includeArmy) const;
    // The unit's own fighting strength in a battle: its power rating
    // without its army, computed afresh; below 1 for a unit that cannot
    // fight.
    float GetCombatRating() const;
    // Set by the changes that mark the stored rating stale (stats, level,
    // troops); cleared by each calculation.
    bool IsPowerRatingDirty() const { return m_PowerRatingDirty != 0; }
    // The stored rating goes back to the one the unit's record held: the
    // quick battles read the stored ratings, and a game's load works them
    // out anew on the way (a unit entering its city recounts the city's
    // defence) from a unit not yet whole. A game's load calls it once every
    // object is back; a unit read outside a game's load keeps its record's
    // rating already.
    void RestorePowerRatingAfterLoad();
    // The spells that the equipped items', then the unit's own modifiers
    // cast on their own in a battle ("BattleAutoCastSpell"), appended to
    // names in that order; duplicates stay.
    virtual void GetBattleAutoCastSpells(std::vector<std::string>& names) const;
    // What defeating the unit is worth: a stored "UnitStat_Experience", else
    // from the level and the power rating.
    virtual int32_t GetExperienceValue() const;
    // The stat with every contribution appended to breakdown, for display.
    float GetStatBreakdown(const char* statName, std::vector<SUnitStatEffect>& breakdown) const;
    // The stat subject's final step for a live unit: fortification,
    // terrain, world props, the map tile, improvements covering the tile and
    // territory change the sums; (percent + 1) * additive * multiplier of
    // the changed sums. The entries go to breakdown when given.
    float ApplyLocationStatEffects(const char* statName, float additive, float percent, float multiplier,
                                   std::vector<SUnitStatEffect>* breakdown, int32_t* noValueFlag) const;
    // The owner's home or enemy territory scalar for a physical attack or
    // defence stat; 0 otherwise.
    float GetTerritoryStatBonus(const char* statName) const;
    // The modifiers of the unit's own ability options, then its type's,
    // that adjust the stat; a reference each.
    void GetAbilityModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out) const;
    // The "AdjustArmyStat" modifiers that the leader and the other members
    // of the unit's army pass on to it (never conditional ones); a
    // reference each. Nothing outside an army.
    void GetArmyLeaderModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                       CGameItemType* previewItem) const;
    // The same gathering before its filter: every modifier for the stat of
    // the leader's and the other members' items, accessories, abilities and
    // timed instances; a reference each.
    void GatherArmyModifiersForStat(const char* statName, std::vector<COrvaneGameModifier*>& out,
                                    CGameItemType* previewItem) const;
    // The stat of the unit with its army: moves of the slowest (or of an
    // "Organized" owner's sovereign), the best sight, the sum otherwise. A
    // transport answers its own. One entry per contribution when list is
    // given.
    virtual float GetArmyStat(const char* statName, std::vector<SArmyStatEffect>* list) const;
    // The item types of the unit's accessories, a reference each; none for
    // units that carry no accessories.
    virtual void GetAccessoryItemTypes(std::vector<CGameItemType*>& out) const;
    // The territory of the unit's tile: its owner's; an enemy's (at war);
    // land of the owner's allegiance (a kingdom's on environment code 2, an
    // empire's on code 1). false without a world or owner.
    bool IsOnTileOwnedBy(int32_t player) const;
    bool IsOnEnemyTerritory() const;
    bool IsOnAllegianceLand() const;
    // The unit's own ability bonus options (not its type's), a reference each.
    void GetOwnAbilityOptions(std::vector<CAbilityBonusOption*>& out) const;
    // Every game modifier instance lying on the unit's tile acts on the
    // unit (CWorld::ApplyGameModifier_Unit). Nothing without a world or map.
    void ApplyTileModifiers();

    // ---- Accessors and stat getters (UnitAccessors.cpp) ----
    // Each is GetUnitStat of its "UnitStat_" name.
    virtual float GetChanceToCrit() const;
    virtual float GetChanceToAvoidCrit() const;
    virtual float GetChanceToAvoidProne() const;
    virtual float GetArmorPierce() const;
    virtual float GetStationedCityGrowthBoost() const;
    virtual float GetMagicResist() const;
    virtual float GetMagicPower() const;
    virtual float GetMaxHitPointsStat() const;
    virtual float GetAccuracy() const;
    virtual float GetDodge() const;
    virtual float GetDodgeAgainstRanged() const;
    virtual float GetCombinedPhysicalDefense() const;
    virtual float GetCombatSpeed() const;
    virtual float GetMovesStat() const;
    virtual float GetSight() const;
    virtual float GetIntelligence() const;
    virtual float GetStrength() const;
    // The carried weight in percent of the capacity, truncated, as if
    // extraItemType (null allowed) were equipped; the two stats to the outs
    // when given.
    int32_t GetWeightPercent(CGameItemType* extraItemType, float* current, float* capacity) const;
    // The icon a screen shows for the stat: the unit's attack icon for
    // "UnitStat_CombinedAttack", its defence icon for
    // "UnitStat_DefenseDisplay", else the stat type's own; null without a
    // stat type. Valid while the unit's stats and the stat type stand.
    const char* GetStatIcon(const CUnitStatType* statType) const;
    const std::string& GetAttackIcon() const { return m_AttackIcon; }
    const std::string& GetAttackStatName() const { return m_AttackStatName; }
    const std::string& GetDefenseIcon() const { return m_DefenseIcon; }
    // The effect name of the unit's current world-map attack.
    const std::string& GetAttackAnimationName() const { return m_AttackAnimation.effectName; }
    // The seven parts of the current world-map attack, set together when a
    // world-map battle starts: the effect's name, its values and the
    // opponent's position (three floats, world units; null keeps zeros).
    void SetPendingEffect(const char* name, float valueA, int32_t valueB, float valueC, int32_t valueD,
                          int32_t valueE, const float* position);
    const float* GetPendingEffectPosition() const { return m_AttackAnimation.position; }
    // The stat (GetUnitStat with the preview item) whole, rounded away from
    // zero: FormatWholeNumberRoundedUp.
    std::string FormatUnitStat(const char* statName, CGameItemType* previewItem) const;
    // The type's texts, null without a type: the text a screen shows for the
    // type (the unit's text override when set, else the type's
    // description), its name as a notice names the unit ("[UnitTypeThatDestroyedImp]")
    // and the header the unit details show (the type's class).
    const char* GetTypeText() const;
    const char* GetTypeNameText() const;
    const char* GetTypeHeaderText() const;
    // The type's medallion border for portraits (the default slot); null
    // without a type or medallions.
    const char* GetMedallionFrame() const;
    // The unit's portrait picture in name: its type's medallion picture
    // (kind 1), or, when that is empty, the portrait the generator makes for
    // the unit (through the game presentation; empty in a headless game).
    virtual void GetPortraitImage(std::string& name);
    // The type's gender: 0 the default (male), 1 female; 0 without a type.
    int32_t GetGenderValue() const;
    // The mobile object's speed times the first character's speed factor.
    float GetMovementSpeed() const;
    // The design record (a faction configuration) the unit was built from,
    // held with a reference; its colours stand in where the owner gives none.
    void SetDesign(CDataDefObject* design);
    // A move begins: an automatic explorer stops exploring (its flag off, a
    // selected unit selected again for the screens), then the order under
    // way ends (ClearOrder), fortifying and guarding with it.
    void BeginMove();
    // The colour screens show the unit in (red, green, blue, alpha, 0..1):
    // its type's crest colour when the type has one, else its owner's crest
    // colour, else the look of the faction the unit was designed with; 0 and
    // rgba untouched when there is none.
    int32_t GetColorForDisplay(float rgba[4]) const;
    // The tile of a world position, ordered as MoveOrder orders it; on the
    // battle map a unit already on that tile keeps the position's place
    // inside it, elsewhere the unit heads for the tile's centre.
    int32_t MoveToPosition(const SVector3& position, int32_t unused);
    // The other unit's spirits (its ability options of the spell-rank kind)
    // this unit may take: those it has not, leaving out an upgrade of a
    // spirit it lacks. out is emptied first (its references released); a
    // reference each.
    void CollectStealableAbilityOptions(const CUnit* other, std::vector<CAbilityBonusOption*>& out) const;
    // ceil(mana cost x "UnitStat_TacticalSpellManaCost_Multiplier"), the
    // multiplier taken as 0 when negative; 0 without a spell.
    float GetTacticalSpellManaCost(const CSpellDef* spell) const;
    // "%ld" of ceil(|x|) with the sign of x.
    static std::string FormatWholeNumberRoundedUp(float x);
    // The type's monster class ("CreatureType"); 4 without a type.
    int32_t GetCreatureType() const;
    // A unit type of the class "Pioneer"; 0 without a type.
    int32_t IsPioneer() const;
    // 1: the unit may not be disbanded; 0 without a type.
    int32_t IsQuestUnit() const;
    // The grouping's "TroopCount"; 0 without a grouping.
    int32_t GetGroupingTroopCount() const;
    // No grouping, or a grouping of one troop.
    int32_t IsSingleTroop() const;
    // The troops with, when withArmy, those of every army member (their
    // armies included).
    int32_t GetTroopCount(int32_t withArmy) const;
    // Refused (nothing stored) above the grouping's "TroopCount".
    void SetTroopCount(int32_t troops);
    // Nothing for null. Holds the grouping, takes the formation for its
    // troop count (keeping the old one when none fits), refreshes the stats
    // and the production.
    void SetGroupingType(CUnitGroupingType* groupingType);
    // The owner's faction kind is the creatures' (2).
    bool IsOwnedByCreatureFaction() const;
    // The owner's relation level towards the player; 0 without an owner.
    float GetOwnerRelationLevelWith(int32_t player) const;
    int32_t GetPlayerUnitIndex() const { return m_PlayerUnitIndex; }
    void SetPlayerUnitIndex(int32_t index) { m_PlayerUnitIndex = index; }
    // The owner and, when withArmy, each army member's owner.
    void SetOwnerWithArmy(int32_t player, int32_t withArmy);
    // Stores the moves (eighths of a move point). When they reach or leave
    // 0 the world's unit lists are marked for a refresh.
    void SetMovesLeft(int32_t moves) override;
    // Through the mobile object alone when plain is set, else SetMovesLeft.
    void SetMovesLeftAs(int32_t moves, int32_t plain);
    bool HasAIOverride() const { return m_AIOverride != nullptr; }
    // A new computer-player override (held with a reference; null for
    // none): the destination planned under the old one is cancelled.
    void SetAIOverride(CCoreRefCount* aiOverride);
    CCoreRefCount* PeekAIOverride() const { return m_AIOverride; }
    // The questions the behaviour a trigger gave the unit answers for it
    // (GetAIUnitBehavior): whether the target is a behaviour of the same
    // order (0 without a behaviour or target), and whether the unit may
    // join the other one's army: the other carries the same order (1
    // without a behaviour).
    int32_t AskAIOverrideWithTarget(const CAIUnitBehavior* target) const;
    int32_t AIOverrideAcceptsJoin(const CUnit* other) const;
    int32_t GetAICounter() const { return m_AICounter; }
    // Negative counts become 0.
    void SetAICounter(int32_t count) { m_AICounter = count < 0 ? 0 : count; }
    // What the computer player's orders last set out to do with the unit
    // (1 found a city, 2 attack a city, 3 attack a unit, 4 rally, 5 and 6
    // explore, 7 a goodie hut, 8 and 9 heal at home, 10 scout; 0 none). Set
    // anew by each turn's orders; the owner's computer player keeps it in
    // its own record.
    int32_t GetAIGoal() const { return m_AIGoal.load(); }
    void SetAIGoal(int32_t goal) { m_AIGoal.store(goal); }
    // The links the computer player's orders keep between turns, as object
    // ids (-1 for none): the unit this one goes to attack, the city it goes
    // to take, the unit that last set out to attack this one, and the
    // owner's army group it belongs to (0 to 9). Written by the owner's turn
    // (the targeted-by link by the attacker's), read by any thread: atomic.
    int32_t GetAITargetUnitId() const { return m_AITargetUnitId.load(); }
    void SetAITargetUnitId(int32_t id) { m_AITargetUnitId.store(id); }
    int32_t GetAITargetCityId() const { return m_AITargetCityId.load(); }
    void SetAITargetCityId(int32_t id) { m_AITargetCityId.store(id); }
    int32_t GetAITargetedById() const { return m_AITargetedById.load(); }
    void SetAITargetedById(int32_t id) { m_AITargetedById.store(id); }
    int32_t GetArmyGroupIndex() const { return m_ArmyGroupIndex.load(); }
    bool IsInArmyGroup() const { return m_ArmyGroupIndex.load() >= 0; }
    void SetArmyGroupIndex(int32_t group) { m_ArmyGroupIndex.store(group); }
    // The custom name when set, else the type's display name; null without
    // either.
    const char* GetDisplayName() const;
    // ---- Orders as events, destination orders and follow orders
    // (UnitOrderPosting.cpp, UnitOrderRequests.cpp, UnitDestinationOrders.cpp,
    // UnitFollowOrders.cpp, UnitArmyMoves.cpp) ----
    // Every request builds its record and posts it to the unit's listener
    // (attacks: to the world's listener). Nothing is posted without a game
    // event centre, without a listener or when the record cannot be made;
    // a request never changes the unit itself.
    static constexpr int32_t STEP_DIRECTION_COUNT = 8;
    // The step-cost callback's table of the calling thread (which 0: the
    // primary callback's, else the secondary's): 8 direction entries, 20 each
    // after every call.
    static const int32_t* GetStepDirectionCosts(int32_t which);
    // 1 when the last step costed must end the path on that tile.
    int32_t GetStepStopMark() const { return m_StepStopMark; }

    // "Event_SetDestination" to the tile's position, or, for a unit stationed
    // in a city, "Event_LeaveCitySetDestination" (nothing when the tile is
    // that city's). target may be null. 0 without an event centre, else 1.
    int32_t RequestSetDestination(int32_t x, int32_t y, CBasicGameObject* target, int32_t refund);
    // The same for an exact world position carried unchanged.
    int32_t RequestSetDestinationToPosition(const SVector3& position, CBasicGameObject* target, int32_t refund);
    int32_t RequestSetDestinationToObject(CBasicGameObject* object);
    int32_t RequestSetDestinationToCity(CCity* city);
    void RequestSetDestinationWithinTile(const SVector3& position);
    // eject: the city sends out its stationed units. x, y -1 and an empty
    // path leave the tile choice to the handler. companions: the ids of the
    // units that leave with this one as its army (the handler takes only
    // units of the same owner stationed in the same city).
    void RequestLeaveCitySetDestination(int32_t x, int32_t y, CBasicGameObject* target, int32_t eject,
                                        const std::deque<CGridPoint>& path,
                                        const std::vector<int32_t>& companions = {});
    // Only when the unit may leave its army for the tile; the companions
    // form the unit's new army there.
    void RequestLeaveArmySetDestination(int32_t x, int32_t y, CBasicGameObject* target,
                                        const std::deque<CGridPoint>& path,
                                        const std::vector<int32_t>& companions = {});
    // Whether the unit (on the map, or a member of an army) may be sent to
    // the tile now: it has moves, is not immobilised, may enter the tile and
    // a path leads there. Runs a path search.
    bool CanMoveToTile(int32_t x, int32_t y);
    // Whether a unit stationed in a city may leave it towards the tile (-1,
    // -1: by any exit): it has moves, is not immobilised, and an exit tile
    // it may enter exists. false outside a city.
    bool CanLeaveCityTo(int32_t x, int32_t y);
    // first = c, last = d; a and b stay on this machine.
    void RequestCancelDestination(int32_t a, int32_t b, int32_t c, int32_t d);
    void RequestMoveToTile(int32_t x, int32_t y);
    // The multiplayer host's notice of a tile change.
    void PostSetPositionTile(int32_t newX, int32_t newY, int32_t oldX, int32_t oldY);
    // A networked client asks the host for the unit's path.
    void RequestFindPath();
    // Multiplayer only: the unit's position (a client's unit or a computer
    // player's), its move status, a collision.
    void PostMove();
    void PostUpdateMoveStatus(const CObjectMoveStatus& status, int32_t code);
    void PostCollisionDetection(int32_t kind, int32_t x, int32_t y);
    // To the world's listener, carrying this unit's movement cost of the
    // target's tile. 0 (nothing posted) on a networked client, without a
    // target, a centre or a world listener; else 1.
    int32_t RequestAttackUnit(CUnit* defender, int32_t value);
    // Whether the unit could attack the target were its owner at war with
    // the target's: both live, of different owners, the unit able to fight
    // (its power above 0), the target outside cities and, with
    // destinationOnly, on the unit's destination tile. Game thread.
    bool CanAttack(const CUnit* target, int32_t destinationOnly) const;
    int32_t RequestAttackCity(CCity* city, int32_t x, int32_t y, int32_t value);
    // To the unit's own listener, for the pending battle this unit attacks
    // in: "Event_UnitUpdateBattle" (kind 1..4) and "Event_UnitCancelAttack"
    // (with the unit's owner). 1 when posted.
    int32_t RequestUpdateBattle(int32_t battleId, int32_t kind) const;
    int32_t RequestCancelAttack(int32_t battleId) const;
    // Single machine or host only.
    void PostLeveledUp();
    void RequestCancelChannelingSpell();
    // The generic commands ("Event_GenericUnitMsg").
    void RequestBuildImprovement(const CDataDefObject* improvementType);
    void RequestUpgradeEquipment(int32_t kind);
    void RequestUpgradeGroup();
    void RequestApplyUnitPerk(const char* perkName);
    // A standing order (ACTION_FORTIFY or ACTION_GUARD) entered (on 1) or
    // left (0) as "SetStandingOrder": a networked game's machines all apply
    // it when the host's event comes back.
    void RequestStandingOrder(int32_t action, int32_t on);
    // Single machine or host only; then "Event_UnitAddPersonalItem".
    void RequestAddPersonalItem(const CDataDefObject* itemType, int32_t popup, int32_t valueA, int32_t valueB);
    void RequestUseItem(const char* itemName);
    // 0 without an item.
    int32_t RequestUsePersonalItem(const CGameItem* item);
    void RequestDropPersonalItem(const CGameItem* item);
    void RequestTradeItemToUnit(const char* itemTypeName, const CUnit* receiver, int32_t count);
    // That one item to the receiver (its type name and id travel): another
    // item of the same type stays. Nothing for a null item or receiver.
    void RequestTradeItemToUnit(const CGameItem* item, const CUnit* receiver);
    void RequestEquipItem(int32_t slotType, const CGameItem* item);
    void RequestUnequipItem(int32_t slotIndex);
    void RequestEquipAccessory(const char* itemTypeName);
    void RequestEquipAccessoryById(int32_t itemId);
    void RequestUnequipAccessory(const char* itemTypeName);
    void RequestUnequipAccessoryById(int32_t itemId);
    void RequestPurchaseItem(const char* itemTypeName, const CCity* city, int32_t count);
    void RequestSellItem(const char* itemTypeName, const CCity* city);
    // That one item sold (its type name and id travel). Nothing for null.
    void RequestSellItem(const CGameItem* item, const CCity* city);
    void RequestEnterDungeon(const CBasicGameObject* dungeon);
    void RequestImmobilizationExpiredReport();

    // A member leaves its army, then the move order to the tile. A leader
    // sets out with its army: handing the army on belongs to the army code.
    // Always 1.
    virtual int32_t LeaveArmyAndSetDest(int32_t x, int32_t y);
    // The mobile object's hooks: a move status and a step request travel as
    // "Event_UnitUpdateMoveStatus" and "Event_UnitCollisionDetection".
    void PostMoveStatus(const CObjectMoveStatus& status, int32_t flag) override;
    void RequestStep(int32_t code, int32_t x, int32_t y) override;
    // Follow orders: the unit heads for the followed unit and re-plans as it
    // moves.
    void FollowUnit(int32_t objectId);
    void FollowUnitObject(CUnit* target);
    // Drops the follow order on both sides.
    void ClearFollowTarget();
    // Ends the move where the unit stands (destination, path and pending
    // path gone); clearFollow also drops the followed unit's id. A unit
    // whose sight lags behind its tile sees from there shortly after
    // (QueueSightUpdate with the stop flag). The walking look
    // goes, unless the unit follows a route and still has moves.
    void StopMove(int32_t clearFollow);
    // Stops the move and drops the follow order, unless the unit is
    // setting its own destination (toward a city or a followed unit): then
    // the destination alone is forgotten.
    void CancelDestination();
    // Set while the unit plans its own path toward a city or a followed unit.
    int32_t IsSettingDestinationInternally() const { return m_SettingDestinationInternally; }
    void SetSettingDestinationInternally(int32_t value) { m_SettingDestinationInternally = value; }
    int32_t GetFollowedUnitId() const { return m_FollowedUnitId; }
    CUnit* GetFollowedUnit() const { return m_FollowedUnit; }
    CUnit* GetFollower() const { return m_Follower; }
    // The movement update's step: true when the planned move was changed or
    // dropped.
    virtual bool UpdateFollowTarget();
    // Whether a unit of the wild creatures keeps following the unit, as its
    // owner's computer player decides (CAICreature::KeepMonsterInRange): 1
    // go on, 0 give up, CHASE_SENT_HOME give up with a move home already
    // ordered (no cancel must follow it); 1 for any other unit.
    static constexpr int32_t CHASE_SENT_HOME = 2;
    int32_t KeepChasing(CUnit& followed);
    // A following unit re-plans before each movement update; the animation
    // status follows the movement after it.
    int UpdateMovement(float elapsedSeconds) override;
    // Whether a unit may set out toward the tile, and by which tile it
    // leaves the city it is stationed in: 0 for a city guardian, a caster or
    // a tile it may not enter. Ordered onto its own city, any exit the city
    // finds will do; otherwise GetCityExitTile answers.
    int32_t GetMoveTargetTile(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
    bool HasOrganizedAbility() const;
    // The sight update, then first contact with the players whose land the
    // local player's unit sees.
    virtual void UpdateSightAndFirstContact();
    void UpdateSight() override;
    // Members destroyed or without hit points leave the army (and die).
    virtual void RemoveDeadArmyMembers();
    // The nearest unit of another player the owner knows (reference added),
    // by tile distance; null and distance 0xFFFFFFFF when none.
    CUnit* FindNearestKnownForeignUnit(uint32_t& distance, int32_t atWarOnly) const;
    // The deciding machine's record of moves the unit paid for a step it
    // did not make: a move order's refund flag gives back at most this.
    void NoteMoveRefundDue(int32_t eighths) { m_MoveRefundDue = eighths > 0 ? eighths : 0; }
    int32_t GetMoveRefundDue() const { return m_MoveRefundDue; }
    // Grants the refund of a move order to (x, y): the tile's cost, no more
    // than is due. The amount given (0 when none is due).
    int32_t GrantMoveRefund(int32_t x, int32_t y);
    // ---- Armies, standing orders, battles, disbanding, city and dungeon
    // membership (UnitArmyJoin.cpp, UnitOrders.cpp, UnitBattle.cpp,
    // UnitDisband.cpp, UnitMembership.cpp, UnitArmyRequests.cpp) ----
    // Why a unit was destroyed: DESTRUCTION_DISBANDED after DisbandUnit.
    static constexpr int32_t DESTRUCTION_NONE = 0;
    static constexpr int32_t DESTRUCTION_DISBANDED = 12;
    // Order states of the standing orders and their entries in the order flags.
    static constexpr int32_t ORDER_GUARDING = 2;
    static constexpr int32_t ORDER_FORTIFIED = 3;
    static constexpr int32_t ACTION_FORTIFY = 16;
    static constexpr int32_t ACTION_GUARD = 18;
    static constexpr int32_t ANIMATION_FORTIFIED = 6;
    // Leader + members for a leader, the army's size for a member, 1 alone.
    int32_t GetArmyCount() const;
    bool HasGroupedObjects() const { return GetGroupedObjectCount() != 0; }
    // A member with that object id is in this unit's army.
    bool IsMemberOfArmy(int32_t objectId) const;
    // The unit's own type, or any member's, is marked "Unique"; with
    // skipSovereign the sovereign's own type does not count (its members'
    // do). The battle window picks its epic theme by it.
    int32_t HasUniqueUnitInArmy(int32_t skipSovereign) const;
    // Takes the member at index out of the army. A living member outside a
    // city is put down on the leader's tile with the leader's moves left
    // (a transport's passengers keep theirs); unless keepGraphics it is
    // registered on the map again. memberOut (when given) releases what it
    // held and takes the member with a reference. The members left.
    virtual int32_t RemoveArmyMemberAt(uint32_t index, CUnit** memberOut, int32_t quiet, int32_t keepGraphics);
    // RemoveArmyMemberAt for that member; for an object that is no member
    // only the power rating is marked stale.
    void RemoveArmyMemberObject(CUnit* member, int32_t quiet, int32_t keepGraphics);
    // The member that leads next, with a reference, or null without
    // members: champions before other units, then the higher level; on a
    // tie the earlier member.
    CUnit* ChooseArmyLeader() const;
    // Every member but newLeader leaves this army (quietly, keeping its
    // graphics) and joins newLeader's.
    void MoveMembersToNewLeader(CUnit* newLeader);
    // This unit's members all go to leader's army.
    void HandArmyToLeader(CUnit* leader);
    // Merges this unit with other (or the army other belongs to): 1 done, 0
    // refused (null, this unit already a member, the same army, or over the
    // owner's "A_MaxArmySize"). Who leads: a transport carries the others;
    // else the sovereign, then a champion over other units, then the higher
    // level; equal levels keep other's leader. A fortified unit that ends
    // up a member hands its fortification to the new leader.
    virtual int32_t JoinArmyWith(CUnit* other);
    // The power rating is stale (value 1): the owner's unit lists too.
    void MarkPowerRatingDirty(int32_t value);
    // Current (max) hit points of the unit and every member; a transport
    // counts only itself. With tactical set, those of the units' battle
    // counterparts (0 for a unit without one).
    int32_t GetArmyHitPoints(int32_t tactical = 0) const;
    int32_t GetArmyMaxHitPoints(int32_t tactical = 0) const;
    // Whether this unit may step onto the tile as an army member: the tile
    // must take it (zones of control aside); a transport's passenger steps
    // only next to the transport, onto terrain its own movement allows; a
    // champion bound to its army (a campaign's "AreChampionsBound") stays
    // with it; then the mover (the leader of an army not led by a
    // transport, else the unit) must have moves left.
    int32_t CanArmyMemberEnterTile(int32_t x, int32_t y);

    // Standing orders: 0 none, 2 guarding, 3 fortified; other states go to
    // the mobile object's own operation.
    void SetOrderState(int32_t state) override;
    // Fortified: order state 3, or a member of an army whose leader chain is.
    bool IsInOrderState3Chain() const;
    bool IsInOrderState2Chain() const;
    // Nothing when the unit already is as asked; else the path is cancelled
    // and the order state, animation and order flag follow.
    void SetFortified(int32_t on, int32_t animate);
    void SetGuarding(int32_t on);
    void ToggleFortify() { SetFortified(IsInOrderState3Chain() ? 0 : 1, 1); }
    // The fortification drawn on a fortified unit's tile (the tile design
    // "P_Fortify_01" under its graphic) or taken away. Only drawn: nothing
    // goes into the world's props, so a save keeps no trace of it and a
    // prop that stood on the tile before stays.
    void ShowFortifyEffect();
    void ToggleGuard() { SetGuarding(IsInOrderState2Chain() ? 0 : 1); }

    // Fights defender (its army's leader when it is a member); city is the
    // city defended, or null (the battle finds it through the defender).
    // The quick battle decides at once and its results are applied, on a
    // single machine after the map acted it out for the local player's
    // battles outside a city and others' on screen (on a networked client
    // nothing is decided: 0); an unescorted caravan is
    // caught without a fight (1). The attacker then pays moveCost of its
    // moves left. startedOut (optional) is 1 when a battle took place or a
    // caravan was caught. 1 when the attacker won.
    int32_t InitiateBattle(CUnit* defender, CCity* city, int32_t moveCost, int32_t* startedOut);
    // An unescorted caravan caught by this unit: both walks resume, the
    // caravan's owner (the local player) is told, and the caravan with what
    // it carries is destroyed; its route waits for a new caravan.
    void KillCaravan(CUnit* caravan);
    // The unit dies: killer (a player index, -1 for none) is credited with
    // its troops; then it is destroyed.
    virtual void Disband(int32_t notify, int32_t killer);
    // Disbands the unit into a city (the given one, its own, else the
    // owner's nearest): the troops join the city's reserve. A leader hands
    // its army to its successor, which disbandArmy disbands in turn. Never
    // for the sovereign, a transport, or a unit of the champion-NPC or
    // wild-creatures player.
    void DisbandUnit(int32_t disbandArmy, int32_t reportDesertion, CCity* city);
    int32_t GetDestructionCause() const { return m_DestructionCause; }

    // City membership. ClearCity forgets the city (its reference released).
    bool IsInCity() const { return m_City != nullptr; }
    bool IsInThisCity(const CCity* city) const { return city != nullptr && m_City == city; }
    void ClearCity();
    // Stationed by the city (its army members first); 0 for null or a city
    // being removed. A selected unit hands the selection to the city's hub.
    int32_t EnterCity(CCity* city);
    // EnterCity for the city whose hub stands on the tile.
    int32_t EnterCityAtTile(int32_t x, int32_t y);
    // Sets out for the city: to the position (world units) where the map
    // can place the unit, else to the city's tile; the follow order goes and
    // the city is remembered as the one the unit moves into. A missing city
    // or one being removed only cancels the destination. 1 when a move was
    // planned.
    int32_t MoveIntoCity(CCity* city, const SVector3& position);
    // The city the unit set out for with MoveIntoCity, until it arrives or
    // is sent elsewhere; not held, so only compared, never used.
    CCity* GetDestinationCity() const { return m_DestinationCity; }
    void ForgetDestinationCity() { m_DestinationCity = nullptr; }
    // The follow order and the city the unit set out for are forgotten.
    void ClearFollowState();
    // EnterCity for the city of the owner with that id, else any city with it.
    int32_t EnterCityByID(int32_t cityId);
    // The unit's army (or the unit alone) enters the city; a champion stays
    // stationed there, any other unit that joins is then destroyed.
    void JoinCity(CCity* city);
    // The exit tile the stationed city picks nearest the tile (x, y), and
    // whether the unit may enter it; 0 (outs -1) outside a city.
    int32_t GetCityExitTile(int32_t x, int32_t y, int32_t& outX, int32_t& outY);
    // The first city on the unit's tile or the eight around it (columns
    // outer, rows inner; orthogonalOnly: the four beside it only), of the
    // unit's owner when ownOnly. With roomToBuild, a first city without room
    // for another improvement ends the search with null. With a reference.
    CCity* FindAdjacentCity(int32_t roomToBuild, int32_t ownOnly, int32_t orthogonalOnly) const;
    // The world map's move order (UnitMoveOrder.cpp): 0 for a tile off the
    // map. Onto its own tile: a human's unit moves to position inside it
    // (its answer); a computer player's ends its turn (moves 0, follow order
    // dropped), 0. A besieging unit stays, with the siege message, 0.
    // Otherwise 1 when the unit has a path to the tile.
    int32_t MoveOrder(int32_t tileX, int32_t tileY, const SVector3& position);
    // Leaves the city the unit is stationed in for (tileX, tileY) by the
    // exit tile given in outX/outY (both other than -1), else the city's
    // choice; a requested tile of -1 is the exit tile. The unit is
    // unstationed, stands on the exit tile with that step's moves given
    // back and heads for the requested tile (inside the exit tile when the
    // requested one is the city's own or closed). outX/outY get the exit
    // tile. 0 ("WARNING: " logged) when no exit tile may be entered; else 1
    // when the unit is stationed nowhere afterwards.
    int32_t LeaveCity(int32_t tileX, int32_t tileY, int32_t* outX, int32_t* outY);
    // The unit enters the foreign city (UnitCityCapture.cpp) with moveCost,
    // the deciding machine's price of the step (in eighths). Its owner
    // declares war on the city's; a garrison is fought (InitiateBattle's
    // answer); an undefended city is taken: the moves are paid, the city
    // changes owner, the unit is stationed there (deciding machine, not for
    // the wild creatures, which raze it instead) and outCaptured is 1. 0
    // without a city, an owner or a city owner, for a city of the unit's own
    // owner and for a champion NPC. n is the record's final integer, kept
    // for the battle. Game thread only.
    int32_t CaptureCity(CCity* city, int32_t moveCost, int32_t n, int32_t* outCaptured);
    // Desertion (UnitDesertion.cpp): with turns at least the constant
    // "MinTurnsBeforeUnitsDesert" (3 without constants; taken as 1 when
    // below 1), a draw of the game's sequence r = draw mod turns deserts
    // when r is not 0 and a multiple of that constant. Never for a
    // transport or a destroyed unit. A desertion posts the unit's disband;
    // 1 then. The deciding machine only.
    int32_t CheckDesertion(int32_t turns);
    // The decision alone, for a given draw (0..32767).
    static int32_t IsDesertionDraw(int32_t turns, int32_t minTurns, int32_t draw);
    // Turn reports (UnitTurnReports.cpp): the unit finished its training in
    // the city (nothing for null), with the training sound; the local
    // player's stationed unit may move again.
    void ReportTraining(CCity* city);
    void ReportImmobilizationExpired();
    // Sieges: the city besieged (a reference) and the siege flag.
    void SetSiegeTarget(CCity* city);
    CCity* GetSiegeTarget() const { return m_SiegeTarget; }
    bool IsBesieging() const { return m_Besieging != 0; }
    void SetBesieging(int32_t besieging) { m_Besieging = besieging != 0 ? 1 : 0; }

    // Dungeon membership: the dungeon the unit is inside (a reference).
    void SetDungeon(CDungeon* dungeon);
    // Borrowed, or null.
    CDungeon* GetDungeon() const;
    int32_t GetDungeonRoomIndex() const { return m_DungeonRoomIndex; }
    // Nothing (-1) for a null or empty name, 0 when the world has no dungeon
    // of that name; else the dungeon takes the unit in: 1.
    int32_t EnterDungeonByName(const char* name);
    // 0 outside a dungeon. The unit comes out when the name is the
    // dungeon's (exact), or, without a name, when position is the zero
    // vector or the dungeon's own within 0.0001: 1; else it stays: 0. A
    // selected dungeon hands the selection back to the unit either way.
    int32_t LeaveDungeon(const char* name, const SVector3& position);
    // A unit whose record was read inside a dungeon is taken in by the
    // world's dungeon of the saved name again (quietly); a name that no
    // longer resolves is dropped. Either way the saved name is forgotten.
    // Load calls it outside a game's load; a game's load once its dungeons
    // are back.
    void RejoinSavedDungeon();
    // Exploring (UnitDungeonExploration.cpp), the command "ExploreDungeon":
    // the pending encounter is dropped; inside the dungeon of that name and
    // with strength above 0 the owner explores the next room it has not
    // finished; an encounter met there is kept as the pending one and
    // fought; clearing the whole dungeon plays "DungeonCleared1". 1 when a
    // room was explored.
    int32_t ExploreDungeon(const char* dungeonName, int32_t strength);
    // The encounter's units spawn on the unit's tile and the unit attacks
    // them ("Event_UnitInitiateBattle"). Borrowed (the world keeps it), or
    // null; logged when either argument is null.
    CUnit* StartDungeonEncounter(CDungeon* dungeon, class CEncounterDef* encounter);

    // Requests: each posts its event to the unit's listener, so that every
    // machine applies it. 1 when posted; 0 when nothing was posted (no event
    // centre or listener, nothing to ask, or the record could not be made).
    int32_t RequestJoinArmy(CUnit* army, int32_t issuedHere);
    int32_t RequestStationInCity(CCity* city);
    // Posts nothing while the unit's saved record is being read: a loaded
    // unit takes its place in its city again, it does not enter anew.
    int32_t RequestEnterCity(CCity* city);
    int32_t RequestLaySiege(CCity* city);
    int32_t RequestDisband(int32_t disbandArmy, int32_t reportDesertion);
    // text is the battle map asked for; null or empty takes the defender's
    // own (GetTacticalMapName).
    int32_t RequestInitiateBattle(CUnit* defender, CCity* city, int32_t optionA, int32_t optionB, int32_t tactical,
                                  const char* text, int32_t value);
    // ---- Founding a kingdom, a city or an outpost (UnitFounding.cpp) ----
    static constexpr int32_t ACTION_BUILD_TOWN = 1;
    static constexpr int32_t ACTION_FOUND_KINGDOM = 2;
    // The orders: "Event_UnitFoundKingdom" (empty name, own tile, option 0)
    // and "Event_UnitBuildTownHall" (empty name, own tile) to the unit's own
    // listener. 1 when posted; 0, posting nothing, without an event centre,
    // a listener or memory for the record.
    int32_t RequestFoundKingdom();
    int32_t RequestBuildTownHall();
    // The action is the unit's own, or one of its type's and abilities'
    // unit modifiers "UnlockAction" names it ("BuildTown" 1, "BuildRoad" 3,
    // "BuildImprovement" 12, "LaySiege" 14, "Fortify" 16; any case).
    bool HasUnlockedAction(int32_t action) const;
    // The founding rule of action 2: refused once the owner has founded its
    // kingdom while it still owns a city or a living unit able to found
    // one (action 1 or 2 unlocked), and in a campaign while the owner holds
    // a city. False without an owner player.
    bool MayFoundKingdom() const;
    // Founds the owner's kingdom: the faction's first city name (empty when
    // it lists none) replaces name, the city is built (BuildCity) and the
    // owner's "FoundKingdom" flag set. With option 0 the founder steps off
    // the city tile to (destX, destY) when given, else to a free neighbour
    // the world draws when it stands on the city's tile (outFlag 1; 0 when
    // neither), gaining one move point. With another option the founder (or
    // its army's leader) stays in the city. Null with a warning when the
    // city cannot be made.
    virtual CCity* FoundKingdom(const std::string& name, int32_t cityId, int32_t destX, int32_t destY, int32_t foundX,
                                int32_t foundY, int32_t& outFlag, int32_t hubId, int32_t option);
    // Founds a city for the owner (an outpost without an owner player) on
    // (x, y), the unit's own tile for -1: the owner's hub type, the world's
    // creation, the founder's troops (a champion: the starting population)
    // as the first population. Borrowed (the world holds it), or null.
    CCity* BuildCity(const std::string& name, int32_t cityId, int32_t x, int32_t y, int32_t hubId);
    // The best site for a new city among the map's tiles at a distance
    // inner..outer from the unit (UnitCitySiteSearch.cpp): land far enough
    // from every city, within maxOwnCityDistance of the owner's nearest
    // (unsigned: a player without cities passes only with 0xFFFFFFFF), not
    // in another player's territory, free of objects (the unit's own tile
    // excepted), with grain; scored by its weighted yields over
    // anyCity^0.75 + travel^1.5 + 0.1, the first of equal scores kept. 1 and
    // the tile, else 0 and (-1, -1).
    int32_t FindBestCitySite(int32_t& outX, int32_t& outY, int32_t inner, int32_t outer, float grainWeight,
                             float otherWeight, uint32_t maxOwnCityDistance) const;

    // ---- Actions: permission, validation and carrying out (UnitActionPermission.cpp,
    //      UnitActionValidation.cpp, UnitActions.cpp) ----
    // The action numbers shared by the actions panel, the hotkeys, the
    // orders and the computer players, beside ACTION_BUILD_TOWN (1),
    // ACTION_FOUND_KINGDOM (2), ACTION_FORTIFY (16) and ACTION_GUARD (18).
    static constexpr int32_t ACTION_BUILD_ROAD = 3;
    static constexpr int32_t ACTION_VISIT_SHOP = 4;
    static constexpr int32_t ACTION_TRADE_ITEMS = 5;
    static constexpr int32_t ACTION_AUTO_EXPLORE = 6;
    static constexpr int32_t ACTION_RECRUIT_CHAMPION = 7;
    static constexpr int32_t ACTION_ATTACK = 9;
    static constexpr int32_t ACTION_NEGOTIATE = 10;
    static constexpr int32_t ACTION_HARVEST_RESOURCE = 11;
    static constexpr int32_t ACTION_BUILD_IMPROVEMENT = 12;
    static constexpr int32_t ACTION_INFO = 13;
    static constexpr int32_t ACTION_LAY_SIEGE = 14;
    static constexpr int32_t ACTION_AI_INFO = 15;
    static constexpr int32_t ACTION_PROPOSE = 17;
    static constexpr int32_t ACTION_PASS_TURN = 19;
    static constexpr int32_t ACTION_EQUIPMENT_WINDOW = 20;
    static constexpr int32_t ACTION_CANCEL_CHANNELING = 21;
    static constexpr int32_t ACTION_CAST_SPELL = 22;
    static constexpr int32_t ACTION_UPGRADE_WEAPONS = 23;
    static constexpr int32_t ACTION_UPGRADE_ARMOR = 24;
    static constexpr int32_t ACTION_UPGRADE_GROUP = 25;
    static constexpr int32_t ACTION_RENAME = 26;
    static constexpr int32_t ACTION_DISBAND = 27;
    // May this unit (or, with army, one of its army members) take the
    // action now? command is set when the answer serves an order being
    // given rather than a display. Only yes or no: the reasons come from
    // ValidateAction. Game thread; reads the unit, its members and owner.
    virtual bool CanPerformAction(int32_t action, int32_t command, int32_t army) const;
    // The action at tile (x, y): non-zero when it may be carried out there.
    // text (may be null) gets the explanation: a refusal, or the price of
    // an upgrade; text2 (may be null) the improvement's name for action 12.
    // playerIndex is the acting player (actions 7 and 17). With army set,
    // the first army member that passes (quietly) answers 1. Unless
    // notLocal is set, a refusal of the local player's unit is shown as a
    // warning box. argument is passed on as CanPerformAction's command.
    int32_t ValidateAction(int32_t action, int32_t x, int32_t y, int32_t notLocal, int32_t argument,
                           std::string* text, int32_t playerIndex, int32_t army, std::string* text2) const;
    // ValidateAction at the unit's own tile.
    int32_t ValidateActionAtOwnTile(int32_t action, int32_t argument, int32_t notLocal, std::string* text,
                                    int32_t playerIndex, int32_t army, std::string* text2) const;
    // Carries the action out when it is valid at the unit's tile, mostly by
    // posting its request or opening its screen (IGamePresentation's
    // OpenUnitActionScreen); refused, the army members are asked in turn
    // (never for disbanding). playerIndex -1 is the owner. The action's
    // result: 1 done, 0 refused or nothing to do (21 answers 0 though it
    // posts its request).
    int32_t PerformUnitAction(int32_t action, int32_t argument, int32_t playerIndex);
    // The action bar's and hotkeys' commands (8 to 21); pressed 1 is a
    // press, 0 a release (only command 8 acts on it).
    void HandleUnitCommand(int32_t command, int32_t pressed);
    // The "UpgradeGroup" command's effect: the owner pays the gold, the
    // troops added come from its citizens, the unit takes the larger
    // grouping with a formation for its troops and the hit points they
    // bring. Nothing when no larger grouping is open to the owner.
    void UpgradeGroup();
    // Auto-exploring ends (order and flag cleared) or starts: move mode
    // explore, order flag 6, and the first tile chosen.
    void ToggleAutoExplore();
    // The improvement type an "UnlockAction" modifier for action 12 names
    // in its "StrVal2"; empty when none does.
    std::string GetUnlockedImprovementName() const;

    // ---- Predicates over the unit (UnitPredicates.cpp) ----
    // The option is the unit type's or the unit's own (the very object). 0
    // for null or a unit without a type.
    int32_t HasAbilityOption(const CAbilityBonusOption* option) const;
    int32_t HasAbilityOptionByName(const char* name) const;
    // Whether an item's game modifier may reach the unit: an
    // "UnlockUnitAbility" unit modifier needs a champion without that
    // ability yet; anything else is taken. On a refusal warning (may be
    // null) gets the "Warnings" text.
    int32_t CanReceiveModifier(const COrvaneGameModifier* modifier, std::string* warning) const;
    // The caster's contest to take the unit over: with d = chance + the
    // caster's level - the unit's, the roll (0..32767; 0 draws one from the
    // world's seeded sequence) loses when d <= 100 and roll mod 100 >= d.
    // On a win the unit's owner hands it to the caster's: 1. 0 on a loss,
    // without a caster or either owner.
    int32_t TryConversion(CUnit* caster, int32_t chance, int32_t roll);
    // The decision alone, for a roll already drawn.
    static bool IsConversionWon(int32_t chance, int32_t casterLevel, int32_t targetLevel, int32_t roll);

    // ---- City defence (UnitCityDefence.cpp) ----
    // Maximum hit points from the stats again, so that a changed bonus of
    // the city it stands in shows at once; full units stay full.
    void RefreshMaxHitPoints();

    // ---- World-map graphics: characters, animation status, effects and
    // sounds (UnitSceneNodes.cpp, UnitAnimation.cpp, UnitEffects.cpp). The
    // nodes go through the scene sink, sounds and effects through the game
    // presentation and the effect manager; without them nothing is drawn.
    // Game thread only: another thread logs the game-thread warning. ----
    static constexpr int32_t ANIMATION_IDLE = 0;
    static constexpr int32_t ANIMATION_MOVING = 1;
    static constexpr int32_t ANIMATION_STEPPING = 2;
    static constexpr int32_t ANIMATION_MOVING_OTHER = 3;
    static constexpr int32_t ANIMATION_WORKING = 8;
    static constexpr int32_t ANIMATION_WITH_ARGUMENT = 22;
    static constexpr int32_t ANIMATION_WITH_ARGUMENT_FLAG = 25;
    // Characters a unit shows at most: alone, and as a member of an army.
    static constexpr int32_t MAX_SHOWN_CHARACTERS = 9;
    static constexpr int32_t MAX_SHOWN_ARMY_CHARACTERS = 3;
    // Movement kinds 1 and 2 (water and air) never draw below this height.
    static constexpr float MIN_FLOATING_HEIGHT = 30.0f;
    // One shown character of the world-map node. The node pointers are
    // borrowed: the unit's graphic holds its characters, and the records
    // are emptied whenever the graphic goes.
    struct SCharacterRecord
    {
        CSceneNode* character = nullptr;   // the mount when mounted
        CSceneNode* rider = nullptr;       // seated on the mount, or null
        int32_t animationId = -1;
        int32_t first = 0;
        int32_t mounted = 0;
        float speedFactor = 1.0f;
        int32_t stance = 0;
        int32_t idleAnimation = 255;
        int32_t walkAnimation = 255;
        float offset[3] = {0.0f, 0.0f, 0.0f};   // ground x, y and height, world units
        float turn[3] = {0.0f, 0.0f, 0.0f};     // radians
    };
    // The idle and walk animation ids of a weapon stance 0..8 (255 for any
    // other).
    static void GetStanceAnimations(int32_t stance, int32_t& idle, int32_t& walk);
    // Characters shown: on the world map (an army's champion 1, another army
    // member its troops up to 3, a unit alone its troops up to 9), or in a
    // temporary node (with a grouping type: alone or a champion up to 9, an
    // army member up to 3; 1 without one). A unit type shown as a single
    // unit, or singleModel, shows 1.
    int32_t GetShownCharacterCount(int32_t temporaryNode, int32_t singleModel) const;
    // The base object's graphics refresh: the world-map node, then the base.
    void BuildGraphic(CDrawContext* drawContext) override;
    // Builds the unit's world-map node as its graphic: a group
    // "MultiCharNode_<name>" of characters "UnitNode_<name>_<id>" with their
    // items, mount and sub-unit models, the marker on the first, the shadow
    // decal, and an army leader's first three members around it. 1 when
    // built; 0 for a unit in an army, not shown or without a type, without
    // its model names (a warning), or without a scene.
    int32_t CreateMainMapSceneNode();
    // A node of its own for the screens that show the unit: the group
    // "Temporary_MultiCharNode_<name>" of characters "TempUnitNode_<name>_<id>"
    // playing animationKind. With a reference for the caller, or null
    // without a type, model names (a warning) or a scene. A water unit's
    // group stays empty.
    CSceneNode* CreateTemporarySceneNode(int32_t animationKind, int32_t mountOption, int32_t singleModel,
                                         int32_t showEffects);
    // The equipped items' models on a character ("ItemNode_<name>_<item>"):
    // weapons and shields are left out while the unit is shown in a window
    // of its own, mounts always (AttachMountGfx seats the rider).
    void AttachItemModelGfx(CSceneNode* character);
    // The mount's model "<name>_<item>_<model>" in the character's place
    // under parent, the character seated on it. The mount, borrowed (parent
    // holds it); null without a character, a mount model or a scene, and
    // while the unit is shown in a window of its own.
    CSceneNode* AttachMountGfx(CSceneNode* parent, CSceneNode* character, const CGameItemType* mountItem);
    // The unit type's further models ("GfxAttachment") on a character:
    // "UnitSubNode<id>_<index>", placed by the entry's offset and scale.
    void CreateSubUnitNodes(CSceneNode* parent, const float (*colours)[4]);
    // The modifiers' particle effects on a node; nothing for null or while
    // the unit is shown in a window of its own.
    void AttachModifierEffects(CSceneNode* node);
    // Drops the graphic and the character records.
    void RemoveGraphic() override;
    // The stand drawn under the unit (a file under "Gfx/HKB/Stands/").
    std::string GetStandFile() const;
    // An attack animation reached its launch point: the effect starts on
    // the troop's character, towards the target tile for a projectile, which
    // flies speed world units a second (50 for 0 or less). Nothing for an
    // empty name or without a graphic.
    void LaunchAttackProjectile(int32_t troop, const char* effectName, int32_t projectile, float speed,
                                int32_t targetX, int32_t targetY);
    // The projectile's particle node flies along an arc to the target tile
    // in the shell's processes; the combat target then shows the blow
    // (animation status 12). Nothing without a process manager or a node.
    void LaunchProjectileFlight(const char* effectName, const float start[3], float speed, int32_t targetX,
                                int32_t targetY);
    // The unit struck in a fight on the world map (a reference; null
    // forgets it) and whether the blow kills it.
    void SetCombatTarget(CUnit* target, int32_t deathPending);
    // Borrowed; null when the unit fights nobody.
    CUnit* GetCombatTarget() const { return m_CombatTarget; }
    // Whether the blow the unit takes in its fight kills it.
    int32_t IsCombatDeathPending() const { return m_CombatDeathPending; }
    void SetCombatDeathPending(int32_t pending) { m_CombatDeathPending = pending != 0 ? 1 : 0; }
    // The killing blows taken in the fight; the acted-out quick battle
    // starts and ends it at 0.
    int32_t GetDeathAnimationCount() const { return m_DeathAnimationCount; }
    void ResetDeathAnimationCount() { m_DeathAnimationCount = 0; }
    // Set while the unit acts a quick battle out on the world map.
    int32_t IsInBattle() const { return m_InBattle; }
    void SetInBattle(int32_t inBattle) { m_InBattle = inBattle != 0 ? 1 : 0; }
    // The first character's animation has played out; true without
    // characters, and while the scene cannot tell.
    bool IsAnimationDone() const;
    // The name of the held weapon's sound pack: one of the attack texts of
    // the art of the first item worn in slot 6, 7 or 8 with a weapon kind
    // 0..8, drawn from the look's own generator; empty without a type, such
    // an item or texts.
    virtual std::string GetAttackArtVariant() const;
    // The animation events of the world-map characters during a fight: 0
    // the attack hits the combat target, 1 the attack animation ends, 2 the
    // swing, 3 the camera shake, 5 a named sound of the unit's pack (text).
    void OnMainMapAnimationEvent(int32_t event, const char* text);
    // The animation events of a temporary node's characters, registered
    // with the unit type's name hash: the event that the type's entry for
    // the playing animation names ("EffectAttach", "AttackHit", ...)
    // starts the entry's particle effect on the character. Nothing for
    // another event, an unknown type or animation.
    static void OnTemporaryNodeAnimationEvent(int32_t typeNameHash, int32_t event, CSceneNode* node,
                                              const char* text);

    // Animation status (UnitAnimation.cpp).
    int32_t GetAnimationArgument() const { return m_AnimationArgument; }
    // Status 25 with flag, else 22, stored even when unchanged.
    void SetAnimationStatusWithArgument(int32_t argument, int32_t flag);
    bool IsGraphicsDirty() const { return m_GraphicsDirty != 0; }
    // While the graphics are dirty every character plays the status again;
    // then the one-shot statuses (hit) fall back to idle.
    void ResetAnimationStatusAfterUpdate();
    // The mobile object's movement, then the status follows it: stepping
    // along a path 2, heading for a destination with moves left 1, else a
    // moving status falls back to 0; hidden from the local player, 0.
    void RefreshMovementAnimationStatus();
    // A received move status: a moving status (1, 2) of a unit that neither
    // moves nor follows a path is taken as 0.
    void ApplyMoveStatus(const CObjectMoveStatus& status) override;
    int32_t GetMoveStatusUnitField() const override { return m_AnimationStatus; }
    void SetHoldCharacterOffsets(int32_t hold) { m_HoldCharacterOffsets = hold != 0 ? 1 : 0; }
    int32_t GetScreenDisplayFlag() const { return m_ScreenDisplayFlag; }
    void SetScreenDisplayFlag(int32_t flag) { m_ScreenDisplayFlag = flag != 0 ? 1 : 0; }
    // The unit rides but its figures are drawn without the mount (a window
    // of its own leaves the mount out).
    bool IsShownDismounted() const
    {
        return (m_ScreenDisplayFlag != 0 || (m_HiddenDisplaySlots & (1u << 11)) != 0) && HasMountEquipped();
    }
    // The figures sit on their mount: one is equipped and shown.
    bool IsShownMounted() const { return HasMountEquipped() && !IsShownDismounted(); }
    // Item slot kinds (bit 1 << kind) whose items the unit's figures leave
    // out while set: a screen's view of the unit, never its equipment (the
    // items stay equipped and count). Not saved. Game thread.
    void SetHiddenDisplaySlots(uint32_t mask) { m_HiddenDisplaySlots = mask; }
    uint32_t GetHiddenDisplaySlots() const { return m_HiddenDisplaySlots; }
    // The item fills one of the hidden slot kinds.
    bool IsDisplayHidden(const class CGameItemType& item) const;
    // The colour of the figures' skin slot (entry 1 of the colour table
    // they are made with), for a unit view that tints the figure shown. 1
    // when an owner, faction or the type gives one; 0 and rgba untouched
    // otherwise.
    int32_t GetDisplayColor(float rgba[4]) const;
    // Character offsets from the formation turned by the unit's facing;
    // nothing for an army; with the offsets held only the turns reset.
    void PlaceCharacters();
    void ApplyFacing() override;
    // The characters at the unit's height (at least 30 for water and air
    // units) around the graphic's place.
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    // The per-update look: colour table and heraldry of every character,
    // then ResetAnimationStatusAfterUpdate.
    void UpdateGraphicLook() override;
    // Entry 6 of the colour table (the owner's display colour, else the
    // faction configuration's entry 3) on zeros, then the five heraldry
    // colours: skin, hair, clothing 1 and 2, and a fixed brown.
    void GetCharacterLookColours(float (*colours)[4]) const;
    static constexpr int32_t CHARACTER_LOOK_COLOURS = 18 + 5;
    uint32_t GetCharacterCount() const { return uint32_t(m_AnimationQueue.size()); }
    // Borrowed, or null: the rider of a mounted character.
    CSceneNode* PeekCharacterNode(uint32_t index) const;
    // An effect at the character after delaySeconds, offset (ground x, y
    // and height, world units) from the unit; nothing for a null or empty
    // name or without the character.
    void PlayCharacterEffect(uint32_t index, float delaySeconds, const char* name, const float* offset);
    // Every character back to its idle animation (a quick battle ended).
    void ResetCharacterAnimations();
    // The named particle effect at the first character, offset (x, height,
    // z in scene order, world units) from it, at scale; started through the
    // effect manager like PlayCharacterEffect, so it needs no node of its
    // own. Nothing for a null or empty name, without the character or
    // without an effect manager.
    void PlayParticleEffect(const char* name, float scale, float offsetX, float offsetY, float offsetZ);
    // How large the characters are drawn (the model scale); 1 without a
    // graphic.
    float GetCharacterScale() const;
    // What the character's animation marks for the event (the kinds of the
    // animation events above): nonzero while the event's window is open in
    // the attack it plays now, and the event's value (its time). 0 (and -1
    // for the value) without the character.
    int32_t IsCurrentAttackEvent(uint32_t index, int32_t event) const;
    int32_t GetCharacterAnimationTime(uint32_t index, int32_t event) const;
    // The index of the character (or the rider on it) that is the node;
    // -1 when the node is none of the unit's characters.
    int32_t FindCharacterIndex(const CSceneNode* node) const;
    // "Unit %s is using animation pack: %s" with the unit's name and its
    // animation pack, then a line per sub pack and per animation of each
    // that the definitions hold.
    void LogAnimationPack() const;
    const SCharacterRecord* PeekCharacterRecord(uint32_t index) const
    {
        return index < m_AnimationQueue.size() ? &m_AnimationQueue[index] : nullptr;
    }

    // ---- The members as the unit animation driver reads them
    //      (UnitAnimationRecords.cpp) ----
    // One record per character record, in the same order, made with them
    // and dropped with them; the dead are marked from the front.
    CharacterGfxDataList* GetCharacterGfxDataList() { return &m_CharacterGfxData; }
    const CharacterGfxDataList* GetCharacterGfxDataList() const { return &m_CharacterGfxData; }
    // The weapon's variant of every action for a weapon stance 0..8 (the
    // plain types for any other); the other fields are left alone.
    static void ApplyStanceAnimationTypes(int32_t stance, CharacterGfxData& record);
    // The records for the character records as they stand now.
    void RebuildCharacterGfxData();
    // The first (records - living) records are marked dead, the others
    // living: losses take the front of the file.
    void MarkDeadCharacterGfxData(int32_t living);
    // With the status-changed flag set: the status to every character of
    // the graphic through the unit animation driver (the death-shown flag
    // raised for status 5); then, dispatched or not, a one-shot status
    // (9..13, 15, 16, 24) falls back to 0 and the flag is cleared.
    void DispatchAnimationStatus();
    // The status reached the characters as a death.
    int32_t IsDeathShown() const { return m_DeathShown; }
    // The fly-back of a death or a knock-back: distances and times of the
    // flight and the tile it ends on (-1, -1: the unit stays where it is);
    // setting raises the request, which the death's dispatch takes.
    void SetFlybackParameters(float minDistance, float maxDistance, float minTime, float maxTime, int32_t tileX,
                              int32_t tileY);
    int32_t HasFlybackRequest() const { return m_FlybackSet; }
    void GetFlybackParameters(float& minDistance, float& maxDistance, float& minTime, float& maxTime,
                              int32_t& tileX, int32_t& tileY) const;
    void ClearFlybackRequest() { m_FlybackSet = 0; }
    // The animation type a death plays: 15 ("Death") unless set.
    int32_t GetDeathAnimationType() const { return m_DeathAnimationType; }
    void SetDeathAnimationType(int32_t type) { m_DeathAnimationType = type; }
    // The animation type statuses 22 and 25 play (their argument); -1 none.
    int32_t GetOverrideAnimationType() const { return m_AnimationArgument; }
    // The "ClothPose" animation the unit shows on the cloth map.
    int32_t GetClothPoseIndex() const { return m_ClothPoseIndex; }
    void SetClothPoseIndex(int32_t index) { m_ClothPoseIndex = index; }
    // Set when the unit's sounds go through its own emitter.
    int32_t HasSoundEmitter() const { return m_HasSoundEmitter; }
    void SetHasSoundEmitter(int32_t has) { m_HasSoundEmitter = has != 0 ? 1 : 0; }
    // Where the battle set-up sends the whole unit for an exchange: an
    // offset from its position (world units, height 0). Get answers 0
    // (out untouched) when none is set.
    void SetBattleTargetOffset(const float offset[3]);
    int32_t GetBattleTargetOffset(float out[3]) const;
    void ClearBattleTargetOffset() { m_BattleTargetSet = 0; }
    // The effect the animation-event handling starts on a character when
    // its animation reaches its effect event (SetPendingEffect's parts).
    // The event is the one the unit type's "AnimationParticleEffect" entry
    // for this effect names ("EffectAttach" when none names it); every
    // member's character starts it once, at its own event.
    void SetPendingAnimationEffect(const char* name, float scale, int32_t valueB, float valueC, int32_t valueD,
                                   int32_t valueE, const float* offset);
    // The animation event (GetAnimationEventKind's kinds) reached by the
    // character node: starts the pending animation effect on it when the
    // event is the effect's and the node has not started it yet. 1 when
    // an effect was started.
    int32_t StartPendingAnimationEffect(int32_t event, CSceneNode* node);

    // ---- Control ids of the unit screens' layouts (UnitScreenControls.cpp) ----
    // The tables by equipment slot kind (0-8): the slot's own control, its
    // frame in the layouts' two variants, and nine panels, A to I.
    enum ESlotControlTable : int32_t
    {
        SLOT_CONTROL_EQUIP,
        SLOT_CONTROL_FRAME,
        SLOT_CONTROL_FRAME_ALT,
        SLOT_CONTROL_A,
        SLOT_CONTROL_B,
        SLOT_CONTROL_C,
        SLOT_CONTROL_D,
        SLOT_CONTROL_E,
        SLOT_CONTROL_F,
        SLOT_CONTROL_G,
        SLOT_CONTROL_H,
        SLOT_CONTROL_I,
        SLOT_CONTROL_TABLE_COUNT
    };
    static constexpr int32_t UNIT_KIND_CONTROL_TABLE_COUNT = 6;
    // -1 for a slot kind outside 0-8 or an unknown table.
    static int32_t GetEquipSlotControlId(int32_t slotKind);
    static int32_t GetSlotControlId(int32_t table, int32_t slotKind);
    // Six tables by unit kind: kinds 1 and 6, kinds 2 and 7, kind 3 (tables
    // 0 and 2 have no entry of their own for it), any other kind. -1 for an
    // unknown table.
    static int32_t GetUnitKindControlId(int32_t table, int32_t unitKind);

    // Sounds and effects (UnitEffects.cpp).
    // Nothing for a destroyed unit. The unit's sound (the emitter made on
    // first use) plays name with the option at the unit, heard far (10000,
    // full within 300) when farAlways, or farIfSelected and the unit is
    // selected, else near (3000, full within 100). An empty name stops it.
    void PlayUnitSound(const char* name, uint32_t option, int32_t farIfSelected, int32_t farAlways);
    // The click sound (PlayClickSound) is the unit's selection sound. 1.
    int PlaySelectionSound() override;
    // "Click_Generic" of the sound pack; without it a creature's
    // "Click_GenericCreature_1..3", anyone else's the paper click.
    void PlayClickSound();
    // Nothing when hidden from the local player or not shown: the effect at
    // the unit raised by 0.6 of its model's height, a and b shifting it.
    void PlayEffectOnUnit(const char* name, float scale, float a, float b);
    // The type's hit effect ("Generic_OnHit" without one) on the struck unit.
    void PlayTypeHitEffect();
    // The combat target's hit effect ("BtlFX_SwordSlash_1" without one).
    void PlayHitEffect();

protected:
    // Releases every reference the unit holds on other objects.
    void ReleaseHeldReferences();
    // m_Lock, for the lists of the kinds of unit that other threads read.
    CRecursiveLock& GetListLock() const { return m_Lock; }
    // The unit's own available actions, for the kinds of unit that differ.
    void AddAvailableAction(int32_t action) { m_AvailableActions.insert(action); }
    void RemoveAvailableAction(int32_t action) { m_AvailableActions.erase(action); }

private:
    // The unit's own rating without its army, computed from its stats.
    int32_t ComputeOwnPowerRating() const;
    // What the thread of a power rating span may still change on the unit
    // itself while in the span (hit points, troops, level, tile, city, army,
    // owner, a battle, the stale mark), folded into one number: a rating kept
    // for the span serves only while the print is the same.
    uint64_t GetPowerRatingPrint() const;
    // Construction steps 2 and 3.
    void ChooseGroupingAndFormation(CUnitGroupingType* groupingType, CUnitFormation* formation);
    // Maximum hit points from the stats; full units stay full.
    void RefreshHitPointsFromStats();
    void DropListener();
    // Destroy's steps: every modifier instance ends; the owner's totals,
    // tallies and records learn of the loss.
    void EndModifierInstances();
    void TellOwnerOfDestroyedUnit(class CWorld& world);
    // A member of the unit's group may use the terrain of (x, y).
    bool GroupMayUseTerrainAt(int32_t x, int32_t y) const;
    // The unit's own float names of GetFloatValue; false for other names.
    bool GetOwnFloatValue(const char* name, double& value) const;
    // The record fields after the base record (also the state record's).
    int LoadUnitFields(CSaveArchive& archive);
    void SaveUnitFields(CSaveArchive& archive) const;
    // Fields 38, 40, 48, 49 shared with the state record. 0 on a stream
    // out of step.
    int ReadStoredStats(CSaveArchive& archive, std::map<std::string, float>& stats);
    void WriteStoredStats(CSaveArchive& archive) const;
    int ReadDefinitionNames(CSaveArchive& archive, std::vector<std::string>& names);
    // Field 41: a count, then each item's record. Reading appends to items
    // (the caller's references), skipping items of unknown types; 0 on a
    // stream out of step, with nothing left in items or in the world.
    void WritePersonalItems(CSaveArchive& archive) const;
    int ReadPersonalItems(CSaveArchive& archive, std::vector<CGameItem*>& items);
    void WriteResourceUpkeep(CSaveArchive& archive) const;
    int ReadResourceUpkeep(CSaveArchive& archive, std::map<std::string, float>& upkeep);
    // The saved level-up choices and their offer: a negative count is 0, an
    // offer without a level-up to choose and perks no longer defined are
    // dropped with a "WARNING: ".
    void RestorePerkOffer(int32_t pendingLevelUps, const std::vector<std::string>& offeredPerks);
    void AfterLoad();
    // The ability flags (immobilised, spellcasting, counter-attacks...) from
    // the modifiers the unit's type, options and timed modifiers grant: part
    // of RefreshStats, and of a load, which saves the modifiers but not the
    // flags worked out from them.
    void RefreshAbilityFlags();
    // Side effects of an instance while it is on the unit: summons, death
    // ward, mana shield, unlocked abilities, the immobilisation report.
    void ApplyModifierEffect(COrvaneGameModifierInstance* instance, int32_t removing);
    // The end of a cast: animation status 0, and the look refreshed when
    // the unit is on the map.
    void ResetCastingAnimation();
    // RefreshStats after the timed instances changed, for a unit that has
    // a type and is not destroyed.
    void RefreshAbilitiesAfterModifierChange();
    // The modifier's "AttackStat" names a stat whose resist stat the unit
    // has at 100 or more.
    bool IsImmuneToModifier(const COrvaneGameModifier& modifier) const;
    // A visual effect came or went (removed): the look of whoever shows the
    // unit, and of its battle counterpart, is refreshed; restartAnimation
    // resets the animation status.
    void NoteVisualEffectChange(bool restartAnimation, bool removed);
    // A stat modifier reaching the battle counterpart: its troop scale and
    // its place in the turn order. Nothing outside a battle.
    void ApplyCounterpartStatChange(const COrvaneGameModifier& modifier, int32_t applying);
    int32_t SumArmyHitPoints(int32_t tactical, bool maximum) const;
    // "SummonUnit" on and off: the summon posted for the owner on the
    // unit's tile (linked: bound to this unit's instance, else a plain
    // spawn); the unit summoned destroyed.
    void PostSummonFromModifier(const COrvaneGameModifier& modifier, int32_t linked);
    void DestroySummonedUnit(const COrvaneGameModifierInstance& instance);

    float m_AuxFloat = 0.0f;
    CSceneNode* m_FortifyNode = nullptr;   // one reference; see ShowFortifyEffect
    int32_t m_HasEssence = 0;
    int32_t m_SettingDestinationInternally = 0;
    CCity* m_DestinationCity = nullptr;   // no reference
    CUnit* m_FollowedUnit = nullptr;      // no reference
    CUnit* m_Follower = nullptr;          // no reference
    int32_t m_ServiceTurns = 0;
    int32_t m_DestroyedTurn = 0;
    int32_t m_DeathAnimationQueued = 0;
    int32_t m_ScreenDisplayFlag = 0;
    uint32_t m_HiddenDisplaySlots = 0;
    mutable CRecursiveLock m_Lock;
    CCoreRefCount* m_AIOverride = nullptr;   // owned (one reference)
    int32_t m_SpareValue3 = 0;
    mutable CRecursiveLock m_ModifierLock;
    int32_t m_MoveOrderState = 0;
    int32_t m_FollowedUnitId = -1;
    int32_t m_IsCityGuardian = 0;
    std::string m_ModelName;
    std::string m_TypeText2;
    std::string m_EyeTextureName;
    std::string m_TypeText4;
    std::string m_AnimationPackName;
    const std::string* m_TextOverride = nullptr;   // not owned
    float m_ModelScale = 1.0f;
    float m_SpareFloat = 0.0f;
    int32_t m_IsTransport = 0;
    int32_t m_InTransit = 0;
    CUnitType* m_UnitType = nullptr;                // one reference
    std::string m_CustomName;
    CUnitGroupingType* m_GroupingType = nullptr;    // one reference
    CUnitFormation* m_Formation = nullptr;          // one reference
    CUnitFormation* m_Formation3 = nullptr;         // one reference
    std::set<int32_t> m_AvailableActions;
    int32_t m_OrderFlags[ORDER_FLAG_COUNT] = {};
    CEventListener* m_Listener = nullptr;           // the event centre's
    uint32_t m_ListenerId = 0;
    int32_t m_Level = 1;
    int32_t m_Experience = 0;
    int32_t m_NextLevelExperience = INITIAL_NEXT_LEVEL_EXPERIENCE;
    std::map<std::string, float> m_StatValues;
    std::vector<CDataDefObject*> m_AbilityOptions;  // one reference each
    int32_t m_PendingLevelUps = 0;
    std::string m_SpareText1;
    int32_t m_DeathWard = 0;
    int32_t m_ManaShield = 0;
    int32_t m_PreventSpellcasting = 0;
    int32_t m_CanCastSpells = 0;
    int32_t m_ImmobilizedByModifier = 0;   // "Immobilize" seen by RefreshStats
    std::set<int32_t> m_MarkedSpells;
    std::set<int32_t> m_LearnedSpells;
    std::map<int32_t, std::pair<int32_t, std::string>> m_TacticalSlotEntries;
    std::vector<CDataDefObject*> m_Equipment;       // item types, one reference each
    int32_t m_AppearanceKey = -1;
    std::vector<CGameItem*> m_PersonalItems;        // one reference each
    CCoreRefCount* m_Dungeon = nullptr;             // one reference
    int32_t m_DungeonRoomIndex = -1;
    CDataDefObject* m_PendingEncounter = nullptr;   // one reference
    int32_t m_CounterAttacksLeft = 0;
    int32_t m_SpareValue1 = 0;
    int32_t m_SpareValue2 = 0;
    mutable int32_t m_PowerRating = 0;        // a cache of CalculatePowerRating, under m_Lock
    mutable int32_t m_PowerRatingDirty = 1;
    // The own rating kept for a power rating span (PowerRatingHold.h): the
    // span's number in the high half, the rating in the low; and the print of
    // the unit (GetPowerRatingPrint) it was computed for. Any thread in the
    // span may read or replace them.
    mutable std::atomic<uint64_t> m_SpanPowerRating{0};
    mutable std::atomic<uint64_t> m_SpanPowerRatingPrint{0};
    std::string m_SpareText2;
    int32_t m_AnimationStatus = 0;
    int32_t m_AnimationArgument = -1;
    float m_FlybackMinDistance = 0.0f;
    float m_FlybackMaxDistance = 0.0f;
    float m_FlybackMinTime = 0.0f;
    float m_FlybackMaxTime = 0.0f;
    int32_t m_FlybackSet = 0;
    int32_t m_FlybackValueA = -1;
    int32_t m_FlybackValueB = -1;
    int32_t m_NeedsUpdate = 0;
    int32_t m_WorkOrder = WORK_NONE;
    int32_t m_WorkLeft = 0;
    CUnit* m_Army = nullptr;                        // one reference
    int32_t m_ArmyId = -1;
    CCity* m_City = nullptr;                        // one reference
    int32_t m_CharacterVariant = 1;
    std::vector<CDataDefObject*> m_Treasures;       // one reference each
    int32_t m_UnpaidTurns = 0;
    int32_t m_Besieging = 0;
    CCity* m_SiegeTarget = nullptr;                 // one reference
    CUnit* m_CombatTarget = nullptr;                // one reference
    int32_t m_DeathAnimationCount = 0;
    int32_t m_CombatDeathPending = 0;
    int32_t m_InBattle = 0;
    int32_t m_LocalCombat = 0;
    std::list<std::pair<int32_t, int32_t>> m_BattleSpellCooldowns;
    std::list<std::pair<std::string, int32_t>> m_SpellCooldowns;
    struct SAttackAnimation
    {
        std::string effectName;
        float valueA = 1.0f;
        int32_t valueB = 0;
        float valueC = 50.0f;
        int32_t valueD = -1;
        int32_t valueE = -1;
        float position[3] = {0.0f, 0.0f, 0.0f};
    };
    SAttackAnimation m_AttackAnimation;
    // The event kind the pending animation effect waits for, and the
    // character nodes that started it already (compared, never followed:
    // a node may be gone by the next event).
    int32_t m_PendingEffectEvent = 1;
    std::vector<const CSceneNode*> m_PendingEffectStarted;
    int32_t m_Channeling = 0;
    std::unique_ptr<CEventData_UnitCastSpell> m_PendingCastSpell;
    int32_t m_Casting = 0;
    CCoreRefCount* m_TacticalUnit = nullptr;        // not held
    float m_TargetPosition[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_AICounter = 0;
    std::atomic<int32_t> m_AIGoal{0};
    std::atomic<int32_t> m_AITargetUnitId{-1};
    std::atomic<int32_t> m_AITargetCityId{-1};
    std::atomic<int32_t> m_AITargetedById{-1};
    std::atomic<int32_t> m_ArmyGroupIndex{-1};
    CDataDefObject* m_FactionConfig = nullptr;      // one reference
    std::map<std::string, float> m_ResourceProduction;
    // Timed modifiers on the unit, and those kept for the end of a battle;
    // one reference each, under m_ModifierLock.
    std::vector<COrvaneGameModifierInstance*> m_ModifierInstances;
    std::vector<COrvaneGameModifierInstance*> m_TemporaryModifierInstances;
    CDataDefObject* m_SoundPack = nullptr;          // one reference
    int32_t m_HasWages = 0;
    int32_t m_TroopCount = 1;
    int32_t m_SummonSourceId = -1;
    int32_t m_GuardedObjectId = -1;
    int32_t m_HoldCharacterOffsets = 0;
    int32_t m_GraphicsDirty = 1;
    // The world-map node's characters (UnitSceneNodes.cpp).
    std::vector<SCharacterRecord> m_AnimationQueue;
    // The driver's records of the same characters (UnitAnimationRecords.cpp).
    CharacterGfxDataList m_CharacterGfxData;
    int32_t m_DeathShown = 0;
    int32_t m_DeathAnimationType = 15;
    int32_t m_ClothPoseIndex = 0;
    int32_t m_HasSoundEmitter = 0;
    int32_t m_BattleTargetSet = 0;
    // The attack under way reached its hit mark: its end sets no second
    // reaction on the target.
    int32_t m_HitEventSeen = 0;
    // The last status reached the characters through the driver.
    int32_t m_StatusDispatched = 0;
    // A character and what it wears, for the world-map and the temporary
    // nodes alike; the node with the caller's reference, or null.
    CSceneNode* CreateCharacterNode(const char* name, float scale, const float (*colours)[4]);
    void DressCharacter(CSceneNode* parent, CSceneNode* character, const float (*colours)[4], int32_t mountOption,
                        SCharacterRecord* record);
    // The 18-entry colour table a character is made with.
    void GetCharacterColourTable(float (*colours)[4]) const;
    // The model, eye texture and animation pack are all known; else the
    // first one missing is logged under the operation's name.
    bool HasCharacterNames(const char* operation, const char* eyeWording) const;
    const std::string& GetCharacterAnimationPack() const;
    void AddArmyMemberNodes(CSceneNode* container);
    int32_t m_ProtectFromSpells = 0;
    int32_t m_DoesNotCounterAttack = 0;
    int32_t m_CannotBeCounterattacked = 0;
    int32_t m_CloakOfFear = 0;
    int32_t m_Graveseal = 0;
    int32_t m_BattleDamageDealt = 0;
    std::string m_BattleIdentifier;
    std::string m_TacticalMapName;
    std::atomic<int32_t> m_Hunter{0};
    std::atomic<float> m_CachedIntelligence{0.0f};
    CAIUnitBehavior* m_AIUnitBehavior = nullptr;   // one reference
    int32_t m_CanCastSovSpells = 0;
    std::map<int32_t, std::pair<int32_t, int32_t>> m_MovementCostOverrides;
    std::string m_AttackIcon;
    std::string m_AttackStatName;
    std::string m_DefenseIcon;
    int32_t m_HealLimit = -1;
    int32_t m_GraphicStateValue = 0;
    uint32_t m_GraphicStateWord = 0;
    std::map<std::string, float> m_ResourceUpkeep;
    int32_t m_CountedInOwnerTally = 0;
    CCoreRefCount* m_PendingUseItem = nullptr;      // one reference
    int32_t m_PortraitSuppressed = 0;
    int32_t m_WildlandsKey = -1;
    // The base object's lists that the unit fills: the texts of the type's
    // name records and the game modifiers.
    std::vector<std::string> m_NameRecords;
    std::vector<COrvaneGameModifier*> m_GameModifiers;   // one reference each

    int32_t m_PlayerUnitIndex = -1;   // the owner's bookkeeping entry
    // Set while Load reads the unit's record (UnitSave.cpp).
    int32_t m_ReadingRecord = 0;
    // The dungeon the loaded record named, until RejoinSavedDungeon.
    std::string m_SavedDungeonName;
    // The stored rating the loaded record held, until
    // RestorePowerRatingAfterLoad; -1 when there is none to restore.
    int32_t m_SavedPowerRating = -1;
    // The perks the deciding machine offered for the next pending level-up
    // (internal names), drawn once; emptied when one is taken.
    std::vector<std::string> m_OfferedPerks;

    // ---- A saved army joined again (UnitArmy.cpp) ----
    // A member whose leader is gone stands alone with a "WARNING: ".
    void RejoinSavedArmy();

    // ---- Orders (UnitOrderPosting.cpp) ----
    // Posts the record under its event name to the unit's listener; deletes
    // it when nothing can be posted. 1 when posted.
    int32_t PostToOwnListener(const char* eventName, class COrvaneEventData* record) const;
    int32_t PostGenericCommand(const char* command, const char* text, int32_t value, const SVector3& position,
                               int32_t valueA, int32_t valueB) const;
    int32_t m_StepStopMark = 0;
    int32_t m_MoveRefundDue = 0;
    // ---- Armies, orders and battles ----
    // The owner's units-to-move list takes the unit when it can move.
    void OfferToOwnerForOrders();
    // The standing order's order state as the mobile object has it.
    void SetStandingOrder(int32_t state, int32_t entering, int32_t flagIndex);
    // The city link alone (a reference), as a loaded record restores it.
    void LinkCity(CCity* city);
    int32_t m_DestructionCause = DESTRUCTION_NONE;
};

// The animation events of a unit's world-map characters, registered with
// the unit's object id: the world's unit of that id answers them
// (OnMainMapAnimationEvent); nobody once it is gone.
void CUnitSceneNodeCallback(int32_t objectId, int32_t event, CSceneNode* node, const char* text);

// Fills the game object manager's slots for ordinary units, champions,
// recruitable champions and caravans and the unit's level and listener
// steps. Called once by the world at start-up.
void RegisterUnitFactories();
