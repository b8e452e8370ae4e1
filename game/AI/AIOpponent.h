#pragma once

#include "game/AI/AIFaction.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class CTechData;
class CUnitType;

// A full computer opponent: a major faction that the computer plays.
class CAIOpponent : public CAIFaction
{
public:
    CAIOpponent();

    // ---- Research choice (AIResearchChoice.cpp) ----
    // What a technology's score reads of the player besides the technology:
    // the internal names of the first and last of the sovereign's traits
    // (empty without), the traits the score asks about that the sovereign
    // holds, its military
    // strategy's five preference multipliers (mount, bow, piercing, cutting,
    // blunt; zeros without a sovereign or strategy), the stocks of
    // "RefinedCrystal", "DiplomaticCapital" and "Metal" each plus 10
    // (truncated), and whether the player is at war with a living major
    // faction.
    struct SResearchInputs
    {
        std::string firstTrait;
        std::string lastTrait;
        std::vector<std::string> heldTraits;
        std::array<float, 5> preferenceWeights{};
        int32_t crystal = 10;
        int32_t capital = 10;
        int32_t metal = 10;
        bool atWar = false;
    };
    // Called by the technology manager when the research queue is empty:
    // every unlearned technology is scored (ScoreResearch) and the highest
    // score, the later candidate on ties, becomes the research
    // (RequestSetCurrentTechResearch), logged "AI %s: Now researching %s".
    // Nothing happens when every technology is learned.
    void ChooseNextResearch() override;
    SResearchInputs GatherResearchInputs() const;
    // The technology's score, with the draws taken through Roll: the
    // "AI_General" hints of its category and of itself (priority and
    // traits), the category's resource stock and traits ("Civilization",
    // "Magic", "Warfare"), the strategy's preference for its "AIPrefType"s,
    // then divided by (its research cost × its unlearned prerequisite tree,
    // itself included) / 100000. Worked in 64 bits and clamped to the
    // unsigned 32-bit range; a negative stock counts 0.
    uint32_t ScoreResearch(const CTechData* tech, const SResearchInputs& inputs) const;

    // ---- Opponent turn and state (AIOpponentTurn.cpp, AIOpponentStatus.cpp,
    // AIOpponentRecord.cpp) ----
    static constexpr int32_t TALK_TOPIC_COUNT = 20;
    // Unit roles 1 to 6 (founder, fighter, trader, mounted, ranged, scout).
    static constexpr int32_t ROLE_COUNT = 6;
    static constexpr int32_t ROLE_FOUNDER = 1;
    static constexpr int32_t ROLE_SCOUT = 6;
    // Archives of this version and later carry the opponent's own record
    // (its unit types and the first-turn flag) before the computer player's.
    static constexpr int32_t VERSION_OPPONENT_RECORD = 237;
    // Archives of these versions carry one more value first, read and dropped.
    static constexpr int32_t VERSION_LEGACY_VALUE_FIRST = 122;
    static constexpr int32_t VERSION_LEGACY_VALUE_LAST = 154;
    // The end-of-turn wait: frames checked on the game thread, and the
    // longest a turn thread waits for them.
    static constexpr int32_t END_TURN_WAIT_FRAMES = 500;
    static constexpr uint32_t END_TURN_WAIT_MS = 10000;
    // The economic status the turn computes: own military power over that
    // of the living major factions at war with this player (100 without
    // any) and over that of all living major factions (1 when 0); founders
    // and scouts per own city (1 without a city).
    struct SEconomyStatus
    {
        float militaryVersusEnemies = 100.0f;
        float militaryShare = 1.0f;
        float settlersPerCity = 1.0f;
        float scoutsPerCity = 1.0f;
    };

    ~CAIOpponent() override;
    // The opponent's unit-type names and first-turn flag (from
    // VERSION_OPPONENT_RECORD on), then the computer player's record.
    // Load reads the whole record before it changes anything: a record cut
    // short fails whole ("ERROR: "), counts and names bounded by the bytes
    // left; unit types no longer defined are dropped.
    int Save(CSaveArchive* archive) override;
    int Load(CSaveArchive* archive) override;
    // The opponent's part of the record, read whole: the legacy value of
    // versions VERSION_LEGACY_VALUE_FIRST to _LAST, then the unit-type names
    // and the flag (-1 before VERSION_OPPONENT_RECORD: unknown). 0 for a
    // record cut short ("ERROR: ").
    struct SOpponentRecord
    {
        std::vector<std::string> unitTypeNames;
        int32_t firstTurnDone = -1;
    };
    static int ReadOpponentRecord(CSaveArchive* archive, SOpponentRecord& out);
    // An archive older than the first-turn flag: the game counts the first
    // turn done when it was saved past turn 1.
    void OnGameLoaded() override;

    // The turn: the first-turn steps once (OnFirstTurn, ClassifyUnitTypes,
    // GrantDifficultyStartBonuses, then the flag), then RunTurnSteps.
    // Returns 0.
    int32_t TakeTurn() override;
    // The phase and the military policy cached from the personality, then
    // in a campaign ManageCities and BuildResourceImprovements (nothing when
    // the campaign forbids it), else UpdateEconomyStatus, ChooseTaxRate,
    // BuildResourceImprovements and RunDiplomacy; then OrderUnits (not in
    // a forbidding campaign) and MoveAllUnitsAndEndTurn.
    void RunTurnSteps() override;
    // Without a unit on its way the turn ends now (SetWantsToEndTurn; the
    // frame step posts the request). Otherwise the game thread checks once a
    // frame (CheckEndOfTurnMoves) for up to END_TURN_WAIT_FRAMES frames; a
    // turn thread waits for those checks' signal, END_TURN_WAIT_MS at most.
    // When the units are still moving at the end, the pending unit orders
    // are cleared, "AI-ERROR: AI Player was not able to move all of its
    // units." is logged and the turn ends without a request.
    void MoveAllUnitsAndEndTurn() override;
    // The wait itself: armed for the frames' checks; onTurnThread also
    // sleeps until they end it (END_TURN_WAIT_MS at most).
    void WaitForUnitMoves(bool onTurnThread);
    // The frame step's check on the game thread; 1 while the wait goes on.
    int32_t CheckEndOfTurnMoves() override;
    // Steps others fill; empty here.
    virtual void ClassifyUnitTypes() {}
    virtual void GrantDifficultyStartBonuses() {}
    virtual void RunDiplomacy() {}
    // Borrowed; cached at the start of each turn, null before.
    CAIGamePhase* GetGamePhase() const override;
    CAIMilitaryPolicy* GetMilitaryPolicy() const override;
    // The personality's military policy and phase for the turn, cached.
    void CacheTurnPolicies(int32_t turn);

    // The economic status of the turn: the ratios, the stored mana, the gold
    // and mana help of a poor or dominant player, the talk topics cleared,
    // and whether the sovereign sees a good city site.
    void UpdateEconomyStatus();
    const SEconomyStatus& GetEconomyStatus() const { return m_EconomyStatus; }
    static SEconomyStatus ComputeEconomyStatus(uint32_t ownPower, uint32_t enemyPower, uint32_t totalPower,
                                               int32_t founders, int32_t scouts, uint32_t cities);
    float GetStoredMana() const { return m_StoredMana; }
    int32_t HasGoodCitySiteNearSovereign() const { return m_GoodCitySiteNearSovereign; }
    // The tax rate by the gold and the income (ScoreTaxRate, TaxRateForScore),
    // then ManageCities.
    void ChooseTaxRate();
    // -5 to 5; see the tax choice.
    static int32_t ScoreTaxRate(float gold, float income);
    // "TaxRate_Normal" for -5, "TaxRate_None" for 5, else "TaxRate_Low".
    static const char* TaxRateForScore(int32_t score);

    // Own units by role 1 to ROLE_COUNT, as unit orders last counted them;
    // 0 for another role.
    int32_t GetUnitCountByRole(int32_t role) const;
    void SetUnitCountByRole(int32_t role, int32_t count);
    int32_t IsFirstTurnDone() const { return m_FirstTurnDone == 1 ? 1 : 0; }
    // The difficulty's "AIIntelligenceFactor" x 10, truncated.
    int32_t GetIntelligenceLevel() const;

    // Talk topics 1 to TALK_TOPIC_COUNT - 1 (0 is none): flags set through
    // the turn, all cleared by the economic status.
    void SetTalkTopic(int32_t topic, const char* subject);
    int32_t IsTalkTopicSet(int32_t topic) const;
    // The subject of the topic; empty for none.
    const char* GetTalkTopicSubject(int32_t topic) const;
    int32_t GetCurrentTalkTopic() const { return m_CurrentTalkTopic; }
    void SetCurrentTalkTopic(int32_t topic);

    // The unit types the record carries, list order; borrowed.
    const std::vector<CUnitType*>& GetRecordUnitTypes() const { return m_RecordUnitTypes; }
    // Once each; a reference held. Null is skipped.
    void AddRecordUnitType(CUnitType* type);

private:
    // Ends the end-of-turn wait; called under m_EndTurnLock.
    void FinishEndTurnWait(bool unitsStopped);
    bool AreUnitsStillMoving() const;
    void ReleaseTurnState();

    std::array<int32_t, TALK_TOPIC_COUNT> m_TalkTopics{};
    std::array<std::string, TALK_TOPIC_COUNT> m_TalkSubjects;
    int32_t m_CurrentTalkTopic = 0;
    std::array<int32_t, ROLE_COUNT> m_UnitsByRole{};
    // 0 not yet, 1 done, -1 unknown (an archive older than the flag).
    int32_t m_FirstTurnDone = 0;
    CAIGamePhase* m_GamePhase = nullptr;           // one reference
    CAIMilitaryPolicy* m_MilitaryPolicy = nullptr; // one reference
    SEconomyStatus m_EconomyStatus;
    float m_StoredMana = 0.0f;
    int32_t m_GoodCitySiteNearSovereign = 0;
    std::vector<CUnitType*> m_RecordUnitTypes;     // one reference each
    std::mutex m_EndTurnLock;
    std::condition_variable m_EndTurnSignal;
    int32_t m_EndTurnFramesLeft = 0;               // under m_EndTurnLock; 0: no wait
    bool m_EndTurnCountsFrames = true;             // under m_EndTurnLock
};
