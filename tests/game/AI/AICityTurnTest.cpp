#include "game/AI/AIOpponent.h"

#include "platform/os/CrtRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Plan = CAIOpponent::SCityTurnPlan;
using CityInputs = CAIOpponent::SCityTurnInputs;
using Candidate = CAIOpponent::SImprovementCandidate;
using ImprovementInputs = CAIOpponent::SImprovementInputs;
using Sighting = CAIOpponent::SThreatSighting;

constexpr uint32_t SEEDS = 40;

Candidate MakeCandidate(const char* name, int32_t turns, std::vector<std::string> tags = {}, float hint = 1.0f)
{
    Candidate candidate;
    candidate.name = name;
    candidate.turnsToBuild = turns;
    candidate.tags = std::move(tags);
    candidate.hintValue = hint;
    return candidate;
}

// How often, over the seeds, the candidate at index 0 of a one-entry list
// is chosen, and the highest score it was chosen with.
struct SDraws
{
    int32_t chosen = 0;
    int32_t bestScore = 0;
};
SDraws DrawAlone(const Candidate& candidate, const ImprovementInputs& inputs, uint32_t seeds)
{
    SDraws draws;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
        platform::CrtSrand(seed);
        int32_t score = -1;
        if (CAIOpponent::ChooseImprovementCandidate({candidate}, inputs, score) == 0) {
            ++draws.chosen;
            draws.bestScore = std::max(draws.bestScore, score);
        }
    }
    return draws;
}
} // namespace

// With intelligence 0 every draw of the bonuses is taken modulo 1 (or 10g +
// 1 = 1): whatever the gold, turn, threat or fog, a city's turn gives
// nothing at all.
TEST(AICityTurn, IntelligenceZeroGivesNoRushNoBonusNoClear)
{
    struct SCase { const char* name; int32_t turn; float gold; bool hidden; int32_t threat; };
    const SCase cases[] = {
        {"early and poor", 10, 40.0f, true, 0},
        {"rich and hidden late", 300, 9000.0f, true, 0},
        {"threatened", 60, 600.0f, false, 500},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
            platform::CrtSrand(seed);
            CityInputs inputs;
            inputs.intelligence = 0;
            inputs.turn = c.turn;
            inputs.gold = c.gold;
            inputs.hidden = c.hidden;
            inputs.productionQueued = true;
            inputs.threatWithin4 = c.threat;
            inputs.threatWithin5 = c.threat;
            inputs.warYearWithLocal = true;
            const Plan plan = CAIOpponent::PlanCityTurn(inputs);
            EXPECT_TRUE(plan.rushes.empty());
            EXPECT_EQ(plan.population, 0);
            EXPECT_EQ(plan.gold, 0);
            EXPECT_EQ(plan.research, 0);
            EXPECT_FALSE(plan.clearQueue);
        }
    }
}

// At intelligence 55 the unconditional rows show in every seed: before turn
// 25 the city grows by 1, below 100 gold by 2 more with gold added; a rich
// hidden city with a queue after turn 25 is rushed for 50 in most turns,
// an empty queue never in step 1, and the late rush (step 3) only after
// turn 100.
TEST(AICityTurn, IntelligenceFiftyFiveRows)
{
    struct SCase
    {
        const char* name;
        int32_t turn;
        float gold;
        bool queued;
        int32_t minPopulation;
        bool goldAlways;
        int32_t minRushSeeds;   // seeds (of SEEDS) with a rush at least
        int32_t maxRushSeeds;
    };
    const SCase cases[] = {
        {"early and poor: +1, +2 and gold", 10, 50.0f, false, 3, true, 0, 0},
        {"late and poor: +2 and gold", 200, 50.0f, false, 2, true, 0, 0},
        {"rich, queued, hidden, turn 30: rows 3 to 5", 30, 6000.0f, true, 0, false, SEEDS * 3 / 4, SEEDS},
        {"rich, nothing queued, turn 30: no step-1 rush, no late rush", 30, 6000.0f, false, 0, false, 0, 0},
        {"rich, nothing queued, turn 150: the late rush only", 150, 6000.0f, false, 0, false, 1, SEEDS},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t rushSeeds = 0;
        for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
            platform::CrtSrand(seed);
            CityInputs inputs;
            inputs.intelligence = 55;
            inputs.turn = c.turn;
            inputs.gold = c.gold;
            inputs.hidden = true;
            inputs.productionQueued = c.queued;
            inputs.defence = 100;
            const Plan plan = CAIOpponent::PlanCityTurn(inputs);
            EXPECT_GE(plan.population, c.minPopulation);
            EXPECT_LE(plan.population, c.minPopulation + 2);
            if (c.goldAlways) {
                EXPECT_GE(plan.gold, 0);
                EXPECT_LE(plan.gold, 4 + 2 + 9);
            }
            for (int32_t amount : plan.rushes) {
                EXPECT_EQ(amount, 50);
            }
            rushSeeds += plan.rushes.empty() ? 0 : 1;
        }
        EXPECT_GE(rushSeeds, c.minRushSeeds);
        EXPECT_LE(rushSeeds, c.maxRushSeeds);
    }
}

// A city takes one rush a turn and only with something to finish: a rich
// hidden city late in the game passes both the step-1 rows and the late
// rush, yet plans one; with nothing to finish it plans none. The rush tests
// still draw, so the rest of the plan (and every later draw) stays the same.
TEST(AICityTurn, RushesOnlyWhatTheCityCanTake)
{
    int32_t rushSeeds = 0;
    int32_t lateRushSeeds = 0;
    for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
        CityInputs inputs;
        inputs.intelligence = 55;
        inputs.turn = 150;
        inputs.gold = 6000.0f;
        inputs.hidden = true;
        inputs.productionQueued = true;
        inputs.defence = 100;
        platform::CrtSrand(seed);
        const Plan plan = CAIOpponent::PlanCityTurn(inputs);
        EXPECT_LE(plan.rushes.size(), 1u);
        rushSeeds += plan.rushes.empty() ? 0 : 1;

        // No improvement queued: a unit in training takes the late rush, an
        // idle city none.
        inputs.productionQueued = false;
        platform::CrtSrand(seed);
        const Plan training = CAIOpponent::PlanCityTurn(inputs);
        lateRushSeeds += training.rushes.empty() ? 0 : 1;
        inputs.rushable = false;
        platform::CrtSrand(seed);
        const Plan idle = CAIOpponent::PlanCityTurn(inputs);
        EXPECT_TRUE(idle.rushes.empty());
        EXPECT_EQ(idle.population, training.population);
        EXPECT_EQ(idle.gold, training.gold);
        EXPECT_EQ(idle.research, training.research);
        EXPECT_EQ(idle.clearQueue, training.clearQueue);
    }
    EXPECT_GE(rushSeeds, int32_t(SEEDS) * 3 / 4);
    EXPECT_GE(lateRushSeeds, 1);
}

// A hurry arrives after the city's turn step and this turn's rush: a first
// unit that finishes in the step, or that the rush finishes, leaves nothing
// to hurry unless another unit waits behind it; an improvement first
// shields the units from both.
TEST(AICityTurn, HurryCountsOnlyUnitsStillInTraining)
{
    struct SCase { const char* name; int32_t length; bool unitFirst; int32_t turnsLeft; bool rush; int32_t left; };
    const SCase cases[] = {
        {"one unit, two turns left", 1, true, 2, false, 1},
        {"one unit finishing in the step", 1, true, 1, false, 0},
        {"one unit in a city without production", 1, true, -1, false, 1},
        {"one unit the rush finishes", 1, true, 2, true, 0},
        {"two units, the rush takes one", 2, true, 2, true, 1},
        {"step and rush take both", 2, true, 1, true, 0},
        {"an improvement first takes the rush", 1, false, 1, true, 1},
        {"nothing in training", 0, false, 0, false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAIOpponent::CountUnitsLeftToHurry(c.length, c.unitFirst, c.turnsLeft, c.rush), c.left);
    }
}

// The turns to build b: 0 (or below) counts as 1 instead of dividing by 0;
// an improvement of 60 turns waits for turn 20 and then passes one time in
// 25 (a builder ignores the second gate); 101 turns or more never.
TEST(AICityImprovementChoice, TurnsToBuildGates)
{
    ImprovementInputs inputs;
    inputs.turn = 1;
    const SDraws zeroTurns = DrawAlone(MakeCandidate("Quick", 0), inputs, SEEDS);
    EXPECT_GE(zeroTurns.chosen, int32_t(SEEDS) - 2);
    EXPECT_LE(zeroTurns.bestScore, 200);   // (1 x 2 x 100) / 1 + 1 is the bound

    inputs.builder = true;
    inputs.turn = 19;
    EXPECT_EQ(DrawAlone(MakeCandidate("Slow", 60), inputs, 500).chosen, 0);
    inputs.turn = 20;
    const int32_t slow = DrawAlone(MakeCandidate("Slow", 60), inputs, 500).chosen;
    EXPECT_GT(slow, 5);
    EXPECT_LT(slow, 50);
    inputs.turn = 500;
    EXPECT_EQ(DrawAlone(MakeCandidate("Endless", 101), inputs, 500).chosen, 0);
}

// The multipliers: a "Study" tag weighs ten times; the improvement queued
// last, or a broke player's without the economy boost, weighs 1 again; a
// poor player's "Economy" keeps its boost even when broke; a weight of 0,
// a type the computer may not choose and a negative hint are never drawn.
TEST(AICityImprovementChoice, MultipliersAndRefusals)
{
    struct SCase
    {
        const char* name;
        Candidate candidate;
        bool poor;
        bool broke;
        const char* lastQueued;
        int32_t minBest;   // the best score over the seeds at least ...
        int32_t maxBest;   // ... and at most; -1 never chosen
    };
    Candidate zeroWeight = MakeCandidate("Nothing", 1);
    zeroWeight.levelMultiplier = 0.0f;
    Candidate forbidden = MakeCandidate("Lot", 1);
    forbidden.computerMayChoose = false;
    const SCase cases[] = {
        {"study weighs ten times", MakeCandidate("Library", 1, {"Study"}), false, false, "", 201, 2000},
        {"study queued last weighs 1", MakeCandidate("Library", 1, {"Study"}), false, false, "Library", 1, 200},
        {"broke without a boost weighs 1", MakeCandidate("Library", 1, {"Study"}), false, true, "", 1, 200},
        {"poor economy keeps its boost when broke", MakeCandidate("Market", 1, {"economy"}), true, true, "", 201, 2000},
        {"weight 0", zeroWeight, false, false, "", -1, -1},
        {"not for the computer", forbidden, false, false, "", -1, -1},
        {"negative hint", MakeCandidate("Odd", 1, {}, -5.0f), false, false, "", -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ImprovementInputs inputs;
        inputs.turn = 100;
        inputs.poor = c.poor;
        inputs.broke = c.broke;
        inputs.lastQueued = c.lastQueued;
        const SDraws draws = DrawAlone(c.candidate, inputs, SEEDS);
        if (c.maxBest < 0) {
            EXPECT_EQ(draws.chosen, 0);
            continue;
        }
        EXPECT_GE(draws.bestScore, c.minBest);
        EXPECT_LE(draws.bestScore, c.maxBest);
    }
}

// A city with nothing to build chooses nothing; of several the highest
// draw wins and its draw is the score.
TEST(AICityImprovementChoice, NothingToBuildAndTheBestDraw)
{
    ImprovementInputs inputs;
    inputs.turn = 100;
    int32_t score = -1;
    EXPECT_EQ(CAIOpponent::ChooseImprovementCandidate({}, inputs, score), -1);
    EXPECT_EQ(score, 0);

    int32_t studyWins = 0;
    for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
        platform::CrtSrand(seed);
        const int32_t chosen = CAIOpponent::ChooseImprovementCandidate(
            {MakeCandidate("Hut", 1), MakeCandidate("Library", 1, {"Study"})}, inputs, score);
        studyWins += chosen == 1 ? 1 : 0;
    }
    EXPECT_GT(studyWins, int32_t(SEEDS) * 3 / 4);
}

// The units' share of a threat: a monster of power 500 counts 20 unless
// monsters are asked for; outside multiplayer games each foreign unit halves
// the running sum (even one that adds nothing) and each local-player unit
// raises it by a tenth, truncated; units in cities add nothing.
TEST(AIThreat, FoldOfTheUnitsSeen)
{
    const auto unit = [](int32_t power, bool counts, bool monster, bool inCity, bool local) {
        Sighting seen;
        seen.power = power;
        seen.counts = counts;
        seen.monster = monster;
        seen.inCity = inCity;
        seen.local = local;
        seen.distance = 3;
        return seen;
    };
    struct SCase
    {
        const char* name;
        std::vector<Sighting> seen;
        int32_t includeMonsters;
        bool multiplayer;
        int32_t threat;
    };
    const SCase cases[] = {
        {"monster army without monsters", {unit(500, true, true, false, false)}, 0, true, 20},
        {"monster army with monsters", {unit(500, true, true, false, false)}, 1, true, 500},
        {"single player: the enemy halves its own", {unit(500, true, false, false, false)}, 0, false, 250},
        {"a peaceful unit after it halves again", {unit(500, true, false, false, false), unit(90, false, false, false, false)}, 0, false, 125},
        {"local units add and raise", {unit(100, true, false, false, true), unit(10, true, false, false, true)}, 0, false, 132},
        {"in a city adds nothing", {unit(100, true, false, true, false)}, 0, true, 0},
        {"huge powers stay in range", {unit(2000000000, true, false, false, true), unit(2000000000, true, false, false, true)}, 0, false, 2147483647},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAIOpponent::FoldThreat(c.seen, c.includeMonsters, c.multiplayer, nullptr), c.threat);
    }
    // A local sovereign outside a city within 5 tiles is talk topic 1,
    // another local unit 2; a unit farther off none.
    Sighting sovereign = unit(10, true, false, false, true);
    sovereign.sovereign = true;
    Sighting far = unit(10, true, false, false, true);
    far.distance = 6;
    int32_t topic = -1;
    CAIOpponent::FoldThreat({sovereign}, 0, false, &topic);
    EXPECT_EQ(topic, 1);
    CAIOpponent::FoldThreat({unit(10, true, false, false, true)}, 0, false, &topic);
    EXPECT_EQ(topic, 2);
    CAIOpponent::FoldThreat({far}, 0, false, &topic);
    EXPECT_EQ(topic, 0);
}

// A city builds only while the threat stays within 80 % of its defence.
TEST(AIThreat, OutmatchedAboveEightyPercent)
{
    struct SCase { int32_t defence; int32_t threat; bool outmatched; };
    const SCase cases[] = {{100, 80, false}, {100, 81, true}, {0, 0, false}, {0, 1, true}, {125, 100, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.defence << " against " << c.threat);
        EXPECT_EQ(CAIOpponent::IsOutmatched(c.defence, c.threat), c.outmatched);
    }
}
