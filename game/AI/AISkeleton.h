#pragma once

#include "game/Player/Player.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CAbilityBonusOption;
class CAIDifficultyLevel;
class CAIGamePhase;
class CAIMilitaryPolicy;
class CAIPersonality;
class CAIRelationWeight;
class CCity;
class CGameItem;
class CSpellDef;
class CUnit;

// The base of every computer player: a player that the computer runs, with
// the personality and the difficulty level that tune it, each held as a
// counted reference to its definition; the turn entry point the
// computer-player batch calls; the unit searches that unit orders start
// from; the answers to quests. The turn's steps are virtual and empty here:
// the faction and creature players fill them. Never created on its own.
//
// Random choices use Roll, a draw of the calling thread's platform::CrtRand
// stream, which the turn batch seeds for each player from the turn's seeds.
//
// Threads: as CPlayer; the personality and the difficulty are set on the
// game thread before the computer players' threads run. TakeTurn and the
// searches run on the player's turn thread (or the game thread inline); the
// searches walk the world's units through HoldUnits (under its unit lock)
// and change nothing.
class CAISkeleton : public CPlayer
{
public:
    // Releases the personality and the difficulty level.
    ~CAISkeleton() override;
    CAISkeleton(const CAISkeleton&) = delete;
    CAISkeleton& operator=(const CAISkeleton&) = delete;

    bool IsAI() const override { return true; }
    int32_t IsHuman() const override { return 0; }
    // With a reference for the caller; null without a level.
    CAIDifficultyLevel* GetDifficultyLevel() const override;
    // The level's internal name (the key saved games and settings use);
    // null without a level.
    const char* GetDifficultyName() const override;
    // The loaded level of that name (any letter case). Null, empty or a name
    // no level has keeps the current level.
    void SetDifficultyLevel(const char* difficultyName);
    // The internal name of the personality, or the name asked for while
    // none of that name (nor "AI_General") is loaded; the AI hints are
    // keyed on it.
    const char* GetPersonalityName() const { return m_PersonalityName.c_str(); }
    // Borrowed; null while no personality is loaded.
    CAIPersonality* GetPersonality() const { return m_Personality; }
    // The loaded personality of that name; one that is not loaded falls
    // back to "AI_General" (logged), then to none. Null or empty keeps the
    // present one.
    void SetAIPersonality(const char* personalityName) override;
    // Quests (AIQuestDecisions.cpp): an offer is accepted at once when the
    // def allows no rejection, else with the def's "AIAcceptChance" percent
    // (a draw of 0-99 from platform::CrtRand below it); the answer goes through
    // CWorld::UpdatePlayerQuest. A choice is drawn among the available
    // ones weighted by their "AIChoiceChance" (none weighing: the first
    // available); -1 when none is available.
    void DecideQuestOffer(CQuestDef* def, int32_t instance) override;
    int32_t ChooseQuestChoice(const std::vector<CQuestChoiceDef*>& choices, int32_t instance,
                              const std::vector<int32_t>& available) override;

    // ---- The computer player's own record, tuning and turn (AISkeleton.cpp,
    // AISkeletonTurn.cpp) ----
    // Archives of this version and later carry the personality name and the
    // difficulty's internal name before the player record.
    static constexpr int32_t VERSION_AI_RECORD = 236;
    // Out distance of a search that found nothing, in tiles.
    static constexpr int32_t NO_DISTANCE = 10000;
    // FindEnemyTargetUnit's owner filter for "any territory".
    static constexpr int32_t ANY_TERRITORY_OWNER = 0xFEEFEE;

    // The AI record, then the player record. 0 for a null archive, a record
    // cut short ("ERROR: " logged) or a player record that failed.
    int Save(CSaveArchive* archive) override;
    int Load(CSaveArchive* archive) override;
    // A null level changes nothing; otherwise the level replaces the
    // current one (a reference taken).
    void SetDifficultyLevel(CAIDifficultyLevel* level);
    // The level's values; 1.0, 1.0 and 1 without a level.
    float GetAIEconomicRatio() const override;
    float GetAIIntelligenceFactor() const override;
    int32_t UsesCombatMagic() const override;
    // A draw of 0 to bound - 1 from the calling thread's stream; 0 for a
    // bound of 0 or less (without drawing).
    static int32_t Roll(int32_t bound);

    // The turn, once per turn from the computer-player batch: on turn 1
    // OnFirstTurn, then RunTurnSteps; with no unit of the player on its way
    // the player asks for the end of its turn (the game thread's frame step
    // posts the request). Returns 0.
    int32_t TakeTurn() override;
    // The steps of the turn; empty here, filled by the players over this one.
    virtual void OnFirstTurn() {}
    virtual void RunTurnSteps() {}
    virtual void MoveAllUnitsAndEndTurn() {}
    virtual void OrderUnits() {}
    virtual void EquipUnit(CUnit* /*unit*/) {}
    virtual void UpdateRelations() {}
    virtual void ChooseLevelUpPerk(CUnit* /*unit*/) {}
    // Whether the unit equips or uses the item (forced: whenever it can).
    virtual void ConsiderItemForUnit(CUnit* /*unit*/, CGameItem* /*item*/, int32_t /*forced*/) {}
    // Something happened to one of the player's units; nothing here.
    virtual void OnUnitEvent(CUnit* /*unit*/) {}
    // Appends the relation weights that last applied to the other player,
    // a reference each; none here.
    virtual void GetRelationWeightsFor(std::vector<CAIRelationWeight*>& /*out*/, int32_t /*playerIndex*/) const {}
    // Null here (borrowed in the players that have them).
    virtual CAIGamePhase* GetGamePhase() const { return nullptr; }
    virtual CAIMilitaryPolicy* GetMilitaryPolicy() const { return nullptr; }
    virtual CUnit* GetTalkSubject() const { return nullptr; }

    // ---- Searches for unit orders (AISkeletonSearches.cpp); tile distance is
    // the larger of the column and row differences. Each unit found comes
    // with a reference for the caller; outDistance is NO_DISTANCE when none
    // is found. ----
    // The nearest enemy unit (owner at war with this player; an army counts
    // as itself, never its members) on the continent of (x, y), 1 to
    // maxDistance tiles away, whose power rating / (divisor + 1) and, when
    // stationed in a city, the city's defence strength / divisor (a divisor
    // of 0 taken as 1) are at most strengthLimit. A caravan is a candidate
    // on a roll(10) of 1 only. skipInCities drops units in cities;
    // tileOwner other than ANY_TERRITORY_OWNER requires that territory
    // owner under the unit; onlyMajorFactions requires a major faction
    // owner. The first found keeps a tie.
    CUnit* FindEnemyTargetUnit(int32_t x, int32_t y, int32_t divisor, float strengthLimit, int32_t maxDistance,
                               int32_t& outDistance, int32_t skipInCities, int32_t tileOwner,
                               int32_t onlyMajorFactions) const;
    // The nearest unit at war with this player (distance 0 allowed), not a
    // non-player champion.
    CUnit* FindNearestEnemyUnit(int32_t x, int32_t y, int32_t& outDistance) const;
    // The nearest own unit not standing on (x, y); skipInCities drops units
    // in cities, atRallyPoint keeps only units on a rally point.
    CUnit* FindNearestOwnUnit(int32_t x, int32_t y, int32_t& outDistance, int32_t skipInCities,
                              int32_t atRallyPoint) const;
    // Whether the player has a rally point on the unit's tile.
    bool IsUnitAtRallyPoint(const CUnit* unit) const;
    // The champion of the player's units (not the sovereign) with the
    // highest power rating, a reference added; null without one.
    CUnit* GetStrongestChampion() const;

    // A trophy the computer player takes (AISkeletonTrophy.cpp): a city
    // drawn among the player's cities gets each of the trophy's game
    // modifiers as a bonus (source name "Trophy"), posted to the city's
    // listener as "Event_ApplyCityLevelUpBonuses". 0 (nothing posted) for a
    // null trophy, a player without a city or no event centre, else 1.
    int32_t GrantTrophy(const CAbilityBonusOption* trophy);
    // The first of the player's cities (list order) without the spell that
    // has room for another of the player's enchantments: fewer of them on it
    // than its "TileYieldEssence", or a spell that stacks. With a reference
    // for the caller; null when none (AISkeletonSpells.cpp).
    CCity* ChooseStrategicSpellCity(const CSpellDef* spell) const;
    // What casting the strategic spell now is worth to the player, by its
    // target type (AISkeletonSpellValue.cpp): 1 for a friendly unit spell
    // the sovereign or another unit still lacks; the sum of the square
    // roots of the levels of the units that lack a champion spell; 100 for
    // an enemy unit spell while a local human's unit threatens the player;
    // 1 for a spell on the caster itself; 5 for a city spell with a city in
    // range; 1 for a curse on the nearest enemy city at war; else 0.
    float GetStrategicSpellValue(const CSpellDef* spell, CUnit* caster) const;

    // ---- The debug display's line about a unit's goal (AISkeletonGoals.cpp) ----
    void DescribeUnitGoal(const CUnit* unit, std::string& outText) const;

    // ---- The sovereign's strategic spells (AISkeletonStrategicSpells.cpp);
    // game thread (the player's frame step) ----
    // Once in each turn, on the first frame step of the turn (every frame
    // would tie the casts to the frame rate): CastStrategicSpells. 0 on the
    // other frames and without a world.
    int32_t UpdateAI() override;
    // Every strategic spell of the list, in order, that the player can pay
    // the shards of and the sovereign may cast now, is cast where its class
    // and target type lead (ChooseStrategicCast), posted through the
    // sovereign. 1 when a defensive cast other than the escape home, or a
    // city booster, was requested; else 0 (and without a sovereign).
    int32_t CastStrategicSpells();
    // Where a chosen cast goes and its strength (half the mana cost for a
    // city booster, else 0); counts: a cast that makes the answer 1.
    struct SStrategicCastTarget
    {
        int32_t x = 0;
        int32_t y = 0;
        float strength = 0.0f;
        bool counts = false;
    };
    // Offensive (no target type, enemy territory or city): the enemy city
    // nearest to the sovereign, valid, on roll(100) of 1; at an enemy unit:
    // the nearest, valid, on roll(25) of 1. Defensive: ChooseDefensiveCast.
    // A city booster: on roll(10) of 1, the own city nearest to the
    // sovereign, valid and without the spell. Whether to cast.
    bool ChooseStrategicCast(const class CWorld& world, const CSpellDef& spell, const CUnit& sovereign,
                             SStrategicCastTarget& out) const;
    // On itself: on the sovereign (valid) without the spell on roll(20) of
    // 1; a transport spell instead takes it home to the capital when an
    // enemy stronger than it is within 4 tiles off its own land. On a
    // friendly unit: the sovereign, valid, without it, roll(10) of 1. On a
    // champion: the strongest, valid, without it, roll(100) of 1. On a
    // friendly city: the capital, valid, without it.
    bool ChooseDefensiveCast(const class CWorld& world, const CSpellDef& spell, const CUnit& sovereign,
                             SStrategicCastTarget& out) const;

    // ---- Decision notes (AISkeletonDecisions.cpp) ----
    // Each decision the player takes (research, improvement, training, rush,
    // perk, item, city bonus, start bonus) is noted here: logged as
    // "AI <sovereign>: <text>" and kept, in order, until the turn's report
    // takes the notes (autoplay --report ai). Any thread; the notes have
    // their own lock.
    void NoteDecision(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // How a note names a player: its faction's name, "another player"
    // without one, "nobody" for no player.
    static const char* NotedPlayerName(const CPlayer* player);
    // At most this many notes are kept; a new one drops the oldest.
    static constexpr size_t MAX_DECISION_NOTES = 1024;
    // The notes kept since the last call, oldest first; the list is emptied.
    std::vector<std::string> TakeDecisionNotes();

    // The unit wears or carries an item of the type of that internal name
    // (AIFactionTalk.cpp).
    static bool CarriesItemNamed(const CUnit& unit, const char* name);

    // ---- Level-up perks (AIOpponentUnitDevelopment.cpp) ----
    // The perk's "AI_General" priority; 1 without the hint.
    static int32_t GetPerkPriority(const CAbilityBonusOption& perk);
    // The offered perk of the highest priority (the first of equals); when
    // none is above 0, one drawn on the player's stream. Null for none.
    static const CAbilityBonusOption* ChooseBestValuedPerk(const std::vector<CAbilityBonusOption*>& choices);

    // ---- The wait for the units' moves at the end of the turn
    // (AISkeletonEndTurnWait.cpp) ----
    // Frames checked on the game thread, and the longest a turn thread
    // waits for them.
    static constexpr int32_t END_TURN_WAIT_FRAMES = 500;
    static constexpr uint32_t END_TURN_WAIT_MS = 10000;
    static constexpr const char* DEFAULT_END_TURN_FAILURE =
        "AI-ERROR: AI Player was not able to move all of its units.";
    // Without a unit on its way the turn ends now (SetWantsToEndTurn; the
    // frame step posts the request). Otherwise the game thread checks once a
    // frame (CheckEndOfTurnMoves) for up to END_TURN_WAIT_FRAMES frames; a
    // turn thread waits for those checks' signal, END_TURN_WAIT_MS at most.
    // When the units are still moving at the end, the pending unit orders
    // are cleared, failureLine is logged and the turn ends without a request.
    void EndTurnWhenUnitsStop(const char* failureLine);
    // The wait itself: armed for the frames' checks; onTurnThread also
    // sleeps until they end it (END_TURN_WAIT_MS at most).
    void WaitForUnitMoves(bool onTurnThread, const char* failureLine = DEFAULT_END_TURN_FAILURE);
    // The frame step's check on the game thread; 1 while the wait goes on.
    int32_t CheckEndOfTurnMoves() override;

protected:
    // Takes the first difficulty level of the list ("WARNING: " without one).
    explicit CAISkeleton(const char* personalityName);

private:
    std::string m_PersonalityName;
    CAIPersonality* m_Personality = nullptr;         // one reference
    CAIDifficultyLevel* m_DifficultyLevel = nullptr;   // one reference
    int32_t m_StrategicSpellTurn = -1;   // the turn of the last casts; game thread
    // Ends the end-of-turn wait; called under m_EndTurnLock.
    void FinishEndTurnWait(bool unitsStopped);
    bool AreUnitsStillMoving() const;

    std::mutex m_EndTurnLock;
    std::condition_variable m_EndTurnSignal;
    int32_t m_EndTurnFramesLeft = 0;               // under m_EndTurnLock; 0: no wait
    bool m_EndTurnCountsFrames = true;             // under m_EndTurnLock
    std::string m_EndTurnFailureLine;              // under m_EndTurnLock
    std::mutex m_DecisionLock;
    std::vector<std::string> m_DecisionNotes;           // under m_DecisionLock
};
