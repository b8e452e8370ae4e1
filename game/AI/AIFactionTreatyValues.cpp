// What treaties, trade offers and wars are worth to a computer player.
#include "game/AI/AIFaction.h"

#include "engine/Core/DebugLog.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TreatyType.h"
#include "game/Player/TradeOffer.h"
#include "game/World/World.h"

#include <algorithm>

namespace
{
// A strength ratio never counts for more than this.
constexpr float MAX_STRENGTH_RATIO = 3.5f;
// The relation level the war worths are scaled against (neutral).
constexpr float NEUTRAL_LEVEL = 6.0f;
constexpr float WAR_ASK_SCALE = 500.0f;
constexpr float WAR_GIFT_SCALE = 100.0f;
// A peace offered this soon after a war declaration with the local player
// (in calendar years) is worth much more.
constexpr int32_t RECENT_WAR_YEARS = 10;
constexpr float RECENT_WAR_PEACE_FACTOR = 10.0f;

// ours / theirs, at most MAX_STRENGTH_RATIO (which it is when theirs is 0).
float StrengthRatio(uint32_t ours, uint32_t theirs)
{
    if (theirs == 0) {
        return MAX_STRENGTH_RATIO;
    }
    return std::min(MAX_STRENGTH_RATIO, float(ours) / float(theirs));
}
} // namespace

// Returns 0 for an acceptable offer, 1 for an unacceptable one and -1 when either is missing. The
// offer must be worth more than 0 and at least as much as the counter: 100 against 80 gives 0, but
// 0 against 0 gives 1.
int32_t CAIFaction::IsTradeOfferUnacceptable(const CTradeOffer* offer, const CTradeOffer* counter) const
{
    if (offer == nullptr || counter == nullptr) {
        return -1;
    }
    return offer->GetWorth() > 0.0f && offer->GetWorth() >= counter->GetWorth() ? 0 : 1;
}

float CAIFaction::GetTradeOfferValue(const CTradeOffer* offer) const
{
    if (offer == nullptr) {
        return 0.0f;
    }
    // The same technology has one value when it is gained and another when it is given away, so
    // the side this player is on picks the value to add.
    const bool receiving = offer->GetReceiver() == GetPlayerIndex();
    float value = 0.0f;
    for (const CTechData* tech : offer->GetTechs()) {
        value += float(receiving ? tech->GetAITradeToGetValue(GetPersonalityName())
                                 : tech->GetAITradeOutValue(GetPersonalityName()));
    }
    return value;
}

// Adds the type's hints to the base value, then scales the sum by relation, power and the
// sovereign's traits. Without another player the base value comes back as it is.
float CAIFaction::GetTreatyValue(const CTreatyType* type, float baseValue, const CPlayer* other) const
{
    if (other == nullptr) {
        return baseValue;
    }
    float worth = baseValue;
    if (type != nullptr) {
        const CAIDataList& hints = type->GetAIData();
        worth += hints.GetHintValue(GENERAL_PERSONALITY, false, false) +
                 float(hints.GetTradeOutValue(GENERAL_PERSONALITY));
    }
    const int32_t level = GetRelationLevelTowards(other->GetPlayerIndex());
    // Level 0 stands for a player not met yet. Leaving here also keeps the level from being a
    // divisor of 0 below, and the hints already added are dropped.
    if (level == 0) {
        EchoDebugMessage("WARNING: AI Player %ld is calculating the value of a treaty with a player they haven't met yet",
                         long(GetPlayerIndex()));
        return baseValue;
    }
    const bool peace = type != nullptr && type->IsPeaceTreaty();
    const bool stronger = other->GetPowerRating() >= GetPowerRating();
    // Apart from peace, a treaty is worth more the lower the relation: a worth of 100 at level 4
    // becomes 125. A weaker partner doubles that to 250. Equal power counts as stronger and halves
    // it.
    float value = peace ? worth : worth * 5.0f / float(level);
    value *= stronger ? 0.5f : 2.0f;
    if (!peace && SovereignHasTrait("Isolationist")) {
        value *= 2.0f;
    }
    if (!peace) {
        return value;
    }
    if (SovereignHasTrait("Proud")) {
        value *= 2.0f;
    }
    // A last war year of -1 is no war at all, never recent.
    const CWorld* world = GetWorld();
    const int32_t lastWar = GetLastWarYearWithLocal();
    if (world != nullptr && lastWar != -1) {
        const int32_t years = world->GetYearOfTurn(world->TurnNumber) - lastWar;
        // A war declared in year 200 still counts in 209 but not in 210. A war year later than the
        // current one gives a negative difference and is ignored.
        if (years >= 0 && years < RECENT_WAR_YEARS) {
            value *= RECENT_WAR_PEACE_FACTOR;
        }
    }
    return value;
}

// The price rises with the target's strength and with this player's liking for it, and falls with
// its liking for the requester. A target of power 200 against 100 gives (2 + 0.5) * 500 = 1250; at
// level 3 towards the target that is 625.
float CAIFaction::ValueDeclaringWarOn(const CPlayer* target, const CPlayer* requester) const
{
    if (target == nullptr) {
        return 0.0f;
    }
    float value = (StrengthRatio(target->GetPowerRating(), GetPowerRating()) + 0.5f) * WAR_ASK_SCALE;
    const int32_t towardsTarget = GetRelationLevelTowards(target->GetPlayerIndex());
    if (towardsTarget != 0) {
        value = value * float(towardsTarget) / NEUTRAL_LEVEL;
    }
    const int32_t towardsRequester = requester != nullptr ? GetRelationLevelTowards(requester->GetPlayerIndex()) : 0;
    // Level 0, or no requester, leaves the value unscaled and avoids a division by 0.
    if (towardsRequester != 0) {
        value = value * NEUTRAL_LEVEL / float(towardsRequester);
    }
    return value;
}

// Here the declarer's strength counts against the target's, and a low relation to the target
// raises the value. Powers of 100 against 200 give (0.5 + 0.5) * 100 = 100, doubled to 200 at
// level 3.
float CAIFaction::ValueOtherDeclaringWarOn(const CPlayer* target, const CPlayer* declarer) const
{
    if (target == nullptr || declarer == nullptr) {
        return 0.0f;
    }
    const float value = (StrengthRatio(declarer->GetPowerRating(), target->GetPowerRating()) + 0.5f) * WAR_GIFT_SCALE;
    const int32_t towardsTarget = GetRelationLevelTowards(target->GetPlayerIndex());
    return towardsTarget != 0 ? value * NEUTRAL_LEVEL / float(towardsTarget) : value;
}

float CAIFaction::AdjustTreatyWorth(const CTreatyType* type, float worth, const CPlayer* other) const
{
    return GetTreatyValue(type, worth, other);
}

// As the giver this player declares the war itself, so the value is what it asks for doing so.
float CAIFaction::GetWarWorthAsGiver(const CPlayer* target, const CPlayer* receiver) const
{
    return ValueDeclaringWarOn(target, receiver);
}

float CAIFaction::GetWarWorthAsReceiver(const CPlayer* target, const CPlayer* giver) const
{
    return ValueOtherDeclaringWarOn(target, giver);
}
