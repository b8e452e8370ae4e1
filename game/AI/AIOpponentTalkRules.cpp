// The rules by which a computer opponent talks to another player, hires
// itself out for a war or honours a friend: pure decisions over what it
// read of the world, every draw taken in order through the roll given.
#include "game/AI/AIOpponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// The levels form one scale, compared by range as well as by value: higher is friendlier, and the
// bands meet at their ends, so 3 and 6 both lie inside the band open to hire.
constexpr int32_t LEVEL_WAR = 2;
constexpr int32_t TALK_LEVEL_HOSTILE = 3;
constexpr int32_t TALK_LEVEL_NEUTRAL = 6;
constexpr int32_t LEVEL_CLOSE = 9;
constexpr int32_t LEVEL_ALLY = 10;
// The intelligence level from which a computer player joins its friends' wars.
constexpr int32_t HONOUR_INTELLIGENCE = 10;
constexpr float HIRE_GOLD_PER_POINT = 3000.0f;
constexpr float REQUEST_GOLD_PER_POINT = 100.0f;
constexpr int32_t HONOUR_GOLD = 500;
// An ally's enemy is fought only up to this multiple of the own power: with 100, an enemy of 150
// is still taken on and one of 151 is not.
constexpr float HONOUR_POWER_FACTOR = 1.5f;

// One chance in n, and one draw from the roll per call. Where a call stands in an && chain decides
// whether that draw is taken, so reordering tests shifts the later draws.
bool Chance(const CAIOpponent::RollFunction& roll, int32_t n)
{
    return roll(n) == 0;
}

// Level 0 is not war, and level 1 is. Tests against LEVEL_WAR alone cover just level 2.
bool AtWar(int32_t level)
{
    return level == 1 || level == LEVEL_WAR;
}

// The range test keeps the shift within 32 bits. Bit 0 is not readable, because topic 0 means that
// no flag is needed.
bool TopicSet(const CAIOpponent::STalkInputs& in, int32_t topic)
{
    return topic > 0 && topic < 32 && (in.talkTopics & (1u << uint32_t(topic))) != 0;
}

CAIOpponent::STalkDecision Talk(int32_t rule, const char* conversation, int32_t listener, int32_t about,
                                bool notes)
{
    CAIOpponent::STalkDecision decision;
    decision.rule = rule;
    decision.conversation = conversation;
    decision.listener = listener;
    decision.about = about;
    decision.notesTalkTurn = notes;
    return decision;
}

// Rules 11 and 12 once their gates passed: the hire for the war on Q, paid
// by P. further: the extra draw of rule 12 for a Q that is not local.
CAIOpponent::STalkDecision Hire(const CAIOpponent::STalkInputs& in, int32_t rule,
                                const CAIOpponent::RollFunction& roll)
{
    CAIOpponent::STalkDecision decision;
    // Set before the gates, so a refused hire still reports its rule while the rest of the
    // decision keeps its defaults.
    decision.rule = rule;
    const int32_t q = in.playerHated;
    if (q < 0 || q == in.self) {
        return decision;
    }
    // This comes on top of the 1 in 50 that led here, making 1 in 5000 for a target that is not
    // local. A local target costs no draw.
    if (rule == 12 && q != in.localIndex && !Chance(roll, 100)) {
        return decision;
    }
    if (in.relationPlayerHated < TALK_LEVEL_HOSTILE || in.relationPlayerHated > TALK_LEVEL_NEUTRAL) {
        return decision;
    }
    // Tested after the draw above, which is therefore spent even when the payer is not at war.
    if (rule == 12 && !in.playerAtWarWithHated) {
        return decision;
    }
    // A ratio of 0.5 brings 1500 gold, subject to the cap in GoldForRatio.
    decision.goldGained = CAIOpponent::GoldForRatio(in.ratio, HIRE_GOLD_PER_POINT);
    decision.warOn = q;
    decision.warFor = in.player;
    decision.why = "hired";
    // Only a local target is told; against another one the gold and the war stand without a
    // conversation.
    if (q == in.localIndex) {
        decision.conversation = "TALK_WE_HAVE_BEEN_PAID_TO_KILL_YOU";
        decision.listener = q;
        decision.about = in.player;
        decision.notesTalkTurn = true;
    }
    return decision;
}
} // namespace

int32_t CAIOpponent::TalkPaceTurns(bool diplomat, bool manipulator)
{
    if (diplomat) {
        return 10;
    }
    return manipulator ? 12 : 15;
}

// A negative last turn means no pause applies. After a talk on turn 20 with a pace of 10, turn 29
// is still paced and turn 30 is free. The 64-bit difference cannot overflow.
bool CAIOpponent::IsTalkPaced(int32_t turn, int32_t lastTalkTurn, int32_t paceTurns)
{
    return lastTalkTurn >= 0 && int64_t(turn) - int64_t(lastTalkTurn) < int64_t(paceTurns);
}

int32_t CAIOpponent::DemandedGold(uint32_t ownPower, float localGold, const RollFunction& roll)
{
    // 10 x power + 10 outgrows 32 bits from a power of about 214 million.
    const int64_t bound = std::min<int64_t>(int64_t(ownPower) * 10 + 10, std::numeric_limits<int32_t>::max() - 100);
    // A power of 50 gives a bound of 510 and so a demand of 100 to 609. The 100 taken off the
    // largest bound leaves room for the 100 added here.
    int64_t demand = int64_t(roll(int32_t(bound))) + 100;
    const double purse = std::isfinite(localGold) ? double(localGold) : 0.0;
    // A purse too small for the demand costs a second draw: 200 gold against a demand of 400 gives
    // 125 to 224, which may still exceed the purse.
    if (purse < double(demand)) {
        const double asked = double(roll(100)) + 0.5 * std::max(purse, 0.0) + 25.0;
        demand = int64_t(std::min(asked, double(std::numeric_limits<int32_t>::max())));
    }
    // The floor matters only for nearly empty purses, where the second formula can start at 25.
    return int32_t(std::max<int64_t>(demand, 50));
}

int32_t CAIOpponent::GoldForRatio(float ratio, float perPoint)
{
    const double gold = double(ratio) * double(perPoint);
    // Dealt with before the cast, since converting NaN or an out-of-range double to int32_t is
    // undefined.
    if (!std::isfinite(gold) || gold <= 0.0) {
        return 0;
    }
    return int32_t(std::min(gold, double(MAX_TALK_GOLD)));
}

// The first rule that returns wins, and a failed chance falls through to the next rule. The result
// depends only on the inputs and the sequence of draws, so the order of rules and of tests within
// them must stay.
CAIOpponent::STalkDecision CAIOpponent::DecideTalk(const STalkInputs& in, const RollFunction& roll)
{
    const int32_t p = in.player;
    const int32_t rel = in.relation;
    const bool atWar = AtWar(rel);
    const int32_t hated = in.hated;

    // 5: the first group of talks.
    if (in.turn > 100 && in.local && p != in.strongest && in.relationStrongest > LEVEL_WAR && Chance(roll, 100) &&
        in.strongest != in.self && in.strongest >= 0) {
        return Talk(5, "Talk_WarnPlayerOfOtherPlayer", p, in.strongest, false);
    }
    if (in.turn > 50 && hated >= 0 && p != hated && rel > TALK_LEVEL_NEUTRAL && in.relationHated < TALK_LEVEL_NEUTRAL &&
        !in.boundAgainstHated && Chance(roll, 220) && in.playerTowardsHated != LEVEL_WAR &&
        in.playerTowardsHated != 0) {
        return Talk(5, "Talk_LetsGangUp", p, hated, true);
    }
    // Doubling in 64 bits avoids overflow. Against an own strength of 500, 249 qualifies and 250
    // does not.
    if (in.turn > 50 && uint64_t(in.otherMilitary) * 2 < uint64_t(in.ownMilitary) && rel == TALK_LEVEL_HOSTILE &&
        !in.boundAgainstPlayer && Chance(roll, 40)) {
        STalkDecision threat = Talk(5, "Talk_ThreatenPlayer", p, -1, true);
        threat.gold = DemandedGold(in.ownPower, in.localGold, roll);
        return threat;
    }
    if (uint64_t(in.ownMilitary) * 2 < uint64_t(in.otherMilitary) && rel == LEVEL_WAR && Chance(roll, 35)) {
        return Talk(5, "Talk_AskForPeace", p, -1, false);
    }
    if (rel != LEVEL_WAR && Chance(roll, 200)) {
        return Talk(5, "Talk_WorldSituation", p, -1, true);
    }

    // 6: help against the common enemy.
    if (in.local && hated >= 0 && in.relationHated == LEVEL_WAR && in.turn > 100 && Chance(roll, 10) && p != hated) {
        if (rel > 5 && uint64_t(in.ownMilitary) * 2 < uint64_t(in.hatedMilitary)) {
            return Talk(6, "Talk_HelpUs", p, hated, true);
        }
        // The gate has passed, so the talk ends here without a conversation and the later rules
        // are not tried.
        STalkDecision ended;
        ended.rule = 6;
        return ended;
    }
    // 7, 8.
    if (in.turn > 30 && rel > TALK_LEVEL_NEUTRAL && Chance(roll, 1950) && !in.treatyWithPlayer) {
        return Talk(7, "Talk_LetsDoATreaty", p, -1, true);
    }
    if (in.turn > 100 && in.local && atWar && in.otherPower < in.ownPower && Chance(roll, 100)) {
        return Talk(8, "Talk_IHateYou", p, -1, true);
    }

    // 9: what happened this turn, told to the local player only.
    if (in.local) {
        struct STopicTalk
        {
            int32_t chance;
            int32_t topic;       // the flag it needs; 0 none
            int32_t makesCurrent;
            int32_t war;         // 1 at war, 0 not at war, -1 either
            const char* conversation;
        };
        // Row order is priority, as the first row that fires returns.
        static const STopicTalk TOPIC_TALKS[] = {
            {200, 2, 0, 0, "TALK_YOUR_ARMY_IS_GETTING_CLOSE"},
            {25, 1, 0, 0, "TALK_YOUR_SOVEREIGN_IS_GETTING_CLOSE"},
            {10, 3, 3, 1, "TALK_I_AM_COMING_FOR_YOUR_CITY"},
            {10, 9, 9, 1, "TALK_SAY_GOODBYE_TO_YOUR_IMPROVEMENT"},
            {155, 0, 12, 0, "Talk_WeHaveNewTechs"},
            {20, 18, 18, -1, "TALK_I_AM_CASTING_A_POWERFUL_SPELL"},
            {1, 19, 19, 1, "TALK_I_AM_CASTING_A_CURSE"},
        };
        for (const STopicTalk& talk : TOPIC_TALKS) {
            // The order of the tests is the rule's: a chance drawn first
            // where it comes first.
            const bool warFits = talk.war == -1 || (talk.war == 1) == atWar;
            bool fires = false;
            if (talk.topic == 18) {
                fires = TopicSet(in, 18) && Chance(roll, talk.chance);
            } else if (talk.topic == 19) {
                // No draw is taken, so the row's chance of 1 goes unread; calling Chance here
                // would shift later draws.
                fires = TopicSet(in, 19) && atWar;
            } else {
                // The chance is drawn before the flag is looked at, so these rows use up a draw
                // even when their topic is unset.
                fires = Chance(roll, talk.chance) && (talk.topic == 0 || TopicSet(in, talk.topic)) && warFits;
            }
            if (fires) {
                STalkDecision decision = Talk(9, talk.conversation, p, -1, true);
                decision.topic = talk.makesCurrent;
                return decision;
            }
        }
    }

    // 10 to 13: wars for hire and for friends; the rule whose gate passes
    // ends the talk whatever it then does. A player without power gives no
    // ratio: the rules priced by it do not act.
    const bool hatedOther = hated >= 0 && p != hated && hated != in.self && !atWar;
    // The second chance is drawn before the manipulator flag is read. A manipulator asks 1 time in
    // 75, others 1 in 18750.
    if (in.ratioKnown && in.turn > 100 && in.local && hatedOther && in.ownGold > 100.0f && Chance(roll, 75) &&
        (Chance(roll, 250) || in.manipulator)) {
        STalkDecision request = Talk(10, TALK_REQUEST_ATTACK, p, hated, true);
        request.gold = GoldForRatio(in.ratio, REQUEST_GOLD_PER_POINT);
        return request;
    }
    if (in.ratioKnown && in.turn > 100 && !in.local && hatedOther && Chance(roll, 20) &&
        (Chance(roll, 25) || in.otherManipulator)) {
        return Hire(in, 11, roll);
    }
    // Also reached when rule 11's chances failed, giving a second way to be hired after turn 200.
    if (in.ratioKnown && in.turn > 200 && !in.local && hatedOther && Chance(roll, 50)) {
        return Hire(in, 12, roll);
    }
    if (in.turn > 50 && rel >= LEVEL_CLOSE) {
        STalkDecision decision;
        decision.rule = 13;
        const int32_t e = in.playerHated;
        // The 1 in 5 is drawn only for a valid enemy and sufficient intelligence. The relation
        // tests together leave levels 3 to 6: no war yet, and no friendship to break.
        if (e < 0 || e == in.self || in.intelligence < HONOUR_INTELLIGENCE || !Chance(roll, 5) ||
            !in.playerAtWarWithHated || AtWar(in.relationPlayerHated) || in.relationPlayerHated < 1 ||
            in.relationPlayerHated > TALK_LEVEL_NEUTRAL ||
            double(in.playerHatedPower) > double(HONOUR_POWER_FACTOR) * double(in.ownPower)) {
            return decision;
        }
        if (in.local) {
            decision.conversation = rel >= LEVEL_ALLY ? "TALK_WE_WILL_HONOR_ALLIANCE" : "TALK_WE_WILL_HELP_YOU_FRIEND";
            decision.listener = p;
        } else if (e == in.localIndex) {
            decision.conversation = "TALK_WE_MUST_HELP_OUR_FRIEND";
            decision.listener = e;
        }
        decision.about = e;
        // With neither side local there is no conversation and no talk turn is noted, yet the war
        // and gold below still apply.
        decision.notesTalkTurn = !decision.conversation.empty();
        decision.goldGained = HONOUR_GOLD;
        decision.warOn = e;
        decision.warFor = in.player;
        decision.why = "ally";
        return decision;
    }
    return STalkDecision();
}
