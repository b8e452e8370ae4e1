#pragma once

#include "game/AI/AIFaction.h"

#include <cstdint>
#include <string>
#include <vector>

class CCity;
class CUnit;

// The computer player of the wild creatures, and of the wildlands; the
// world sets which through the controller kind.
class CAICreature : public CAIFaction
{
public:
    CAICreature();

    // ---- Monster turn, orders, hunts, chases and taunts (AICreatureTurn.cpp,
    // AICreatureOrders.cpp, AICreatureHunt.cpp, AICreatureChase.cpp) ----
    // Archives of this version and later carry the turn of the last taunt
    // after the computer player's record; older ones start with none.
    static constexpr int32_t VERSION_AI_LAST_TAUNT = 238;
    // Archives of this version and later carry the hunters' links next:
    // each own unit's AI goal, target unit and target city, so that a
    // continued game leaves a prey to the hunter that already went for it.
    static constexpr int32_t VERSION_AI_HUNTS = 240;
    // Taunts come at least this many turns apart.
    static constexpr int32_t TAUNT_INTERVAL = 15;
    // Only monsters this clever look for someone to taunt, and only those
    // cleverer than it speak.
    static constexpr int32_t TAUNT_INTELLIGENCE = 5;
    // The flavour-text topic of a monster's taunt.
    static constexpr const char* TAUNT_TOPIC = "Talk_MonsterTaunt";
    // The player ability that keeps monsters off its owner's units and cities.
    static constexpr const char* MONSTER_AGGRESSION = "A_MonsterAggression";
    // A monster cleverer than this chases however far from home it runs.
    static constexpr int32_t RELENTLESS_INTELLIGENCE = 10;
    // The difficulty index when the game's is unknown.
    static constexpr int32_t DEFAULT_DIFFICULTY_INDEX = 3;
    // OrderHunter's strength limit for "none given", and what it becomes
    // (before the campaign's "CreatureAttackDecisionMultiplier").
    static constexpr float NO_STRENGTH_LIMIT = 4294967296.0f;
    static constexpr float HUNTER_STRENGTH_LIMIT = 1.2f;
    // OrderHunter's reach in tiles for a maximum distance of -1, as the
    // campaign's "HunterRange" when none is played.
    static constexpr int32_t DEFAULT_HUNTER_RANGE = 25;
    // The AI goal of a hunter sent after a unit (CUnit::GetAIGoal's code).
    static constexpr int32_t GOAL_HUNT_UNIT = 3;

    // The player's own, then a copy of the faction's short name.
    void SetFaction(CFactionConfig* faction, int32_t fullSetUp) override;
    const std::string& GetFactionShortName() const { return m_FactionShortName; }
    // The computer player's record, then (from VERSION_AI_LAST_TAUNT) the
    // turn of the last taunt and (from VERSION_AI_HUNTS) the hunters'
    // links; a record cut short fails ("ERROR: ").
    int Save(CSaveArchive* archive) override;
    int Load(CSaveArchive* archive) override;
    // The loaded hunters' links reach the units (read before them): each
    // own unit's goal and targets, and its target's hunted-by link.
    void OnGameLoaded() override;
    // One of the offered perks drawn and applied (its event takes the
    // pending level-up). Nothing for a null unit or when none is offered.
    void ChooseLevelUpPerk(CUnit* unit) override;

    // The turn: in a campaign the units' behaviours first; the taunt; the
    // units' behaviours; an order for each free monster (alive, its own, no
    // army member, no behaviour, movement not paused): in a campaign
    // OrderHunter for the hunters alone, within the campaign's
    // "HunterRange", else OrderMonster; then the wait for the moves
    // (EndTurnWhenUnitsStop), whose failure logs "AI-ERROR: AI Player
    // Monster was not able to move all of its units.". Returns 0.
    int32_t TakeTurn() override;

    // Outside multiplayer games, at most once in TAUNT_INTERVAL turns: the
    // first monster of the list (no army member) cleverer than
    // TAUNT_INTELLIGENCE with a unit of the local human player less than 2
    // tiles away taunts it with its taunt text; the window opens on the game
    // thread ("OpenAIMessage" to this player's listener), noted "Taunts
    // <player> with <unit>". 1 when a taunt was queued.
    int32_t TauntLocalPlayer();
    int32_t GetLastTauntTurn() const { return m_LastTauntTurn; }
    void SetLastTauntTurn(int32_t turn) { m_LastTauntTurn = turn; }
    // The monster's taunt: the flavour text of TAUNT_TOPIC for it and the
    // local player; empty when there is none.
    std::string GetTauntText(CUnit& unit) const;

    // The game's difficulty index + 1: 1 to the number of levels; the
    // default index 3 when the map settings give none or one out of range.
    int32_t GetMonsterDifficulty() const;
    // Sends the unit home when it has a home (its roam centre) and stands
    // elsewhere. 1 when sent.
    int32_t ReturnMonsterHome(CUnit* unit);
    // Over the cities of major factions at war with this player within
    // maxDistance tiles whose defence / (the unit's power + 1) is at most
    // strengthLimit, the one with the largest 1 / (defence x distance); a
    // defence or distance of 0 is best at once. A reference; null for none.
    CCity* FindAttackableCity(const CUnit* unit, float strengthLimit, int32_t maxDistance) const;
    // Asked by the unit's chase step on the game thread: 0 (give up) for a
    // target of its own player, destroyed or on a tile it cannot enter; 1
    // for a monster cleverer than RELENTLESS_INTELLIGENCE, for one without
    // a home or one within its roam radius of home; else it is sent home
    // (outSentHome) and 0.
    int32_t KeepMonsterInRange(CUnit* unit, CUnit* target, bool* outSentHome = nullptr);
    // Asked by the unit's roam step on the game thread: among the units of
    // other players on the tiles within the roam radius of home, on the
    // monster's destination tile, of another type and weaker than the
    // monster, the weakest (the nearer of equals) becomes its destination:
    // 0. 1 (roam on) when none does, for a null or powerless unit or one
    // run by a behaviour.
    int32_t FindMonsterPrey(CUnit* unit);
    // A free monster's turn outside campaigns: resting, thinning out near
    // young cities, experience, then the rules of its ground (wild,
    // another's land, free land). 1 when it was sent to attack or chase.
    int32_t OrderMonster(CUnit* unit);
    // A hunter's turn in a campaign (AICreatureHunt.cpp). A strength limit
    // of NO_STRENGTH_LIMIT becomes HUNTER_STRENGTH_LIMIT; in a campaign the
    // limit is divided by its "CreatureAttackDecisionMultiplier" (one of 0
    // or less leaves it). A maxDistance of -1 becomes DEFAULT_HUNTER_RANGE.
    // The city is FindAttackableCity at 1.5 x the limit, the unit
    // FindEnemyTargetUnit at the limit (units in cities skipped, any
    // territory, onlyMajorFactions as given), both within maxDistance.
    // cityOnly: the city becomes the target city and destination. Else the
    // unit, unless another living monster still hunts it, becomes the
    // target unit (goal GOAL_HUNT_UNIT, the unit's hunted-by link this
    // hunter) and the hunter walks to its tile, noted "Hunts <owner>'s
    // <target> with <hunter>"; without one the city, noted "Raids <city>
    // with <hunter>". 1 when an order was given, else 0.
    int32_t OrderHunter(CUnit* unit, int32_t onlyMajorFactions = 1, float strengthLimit = NO_STRENGTH_LIMIT,
                        int32_t maxDistance = -1, int32_t cityOnly = 0);

private:
    // The ground a monster stands on.
    enum class EGround
    {
        Wild,
        Owned,
        Free
    };
    struct SMonsterTurn;
    int32_t OrderWildMonster(CUnit& unit, const SMonsterTurn& turn);
    int32_t OrderOwnedMonster(CUnit& unit, const SMonsterTurn& turn);
    int32_t OrderFreeMonster(CUnit& unit, const SMonsterTurn& turn);
    int32_t OrderHomeMonster(CUnit& unit, const SMonsterTurn& turn);
    // Whether the monster leaves the target alone: its owner's
    // MONSTER_AGGRESSION or its "MasterScout" item.
    bool IsSpared(const CUnit& target) const;
    // Chases the target (a radius of -1 keeps the unit's), noted "Hunts
    // <owner>'s <target> with <monster>"; 1 when ordered.
    int32_t Chase(CUnit& unit, CUnit& target, int32_t roamRadius);
    // Sends the monster at the city, noted "Raids <city> with <monster>".
    int32_t AttackCity(CUnit& unit, CCity& city, int32_t roamRadius);
    // A random tile within radius of the monster (free of objects when
    // asked) as its destination; 0 when none.
    int32_t WanderNear(CUnit& unit, int32_t radius, bool freeOnly);

    // A hunter's links as saved: unit id, AI goal, target unit and city ids.
    struct SHuntRecord
    {
        int32_t unitId = -1;
        int32_t goal = 0;
        int32_t targetUnitId = -1;
        int32_t targetCityId = -1;
    };

    std::string m_FactionShortName;
    std::vector<SHuntRecord> m_LoadedHunts;   // read by Load, given out by OnGameLoaded (game thread)
    int32_t m_LastTauntTurn = 0;   // the creature turn's thread, or the game thread between turns
};
