/*
 * Turns an accepted answer into posted events. Tribute, treaty and war answers build a CTradeDeal
 * from the listener to the speaker, in which the offer holds what the listener gives and the
 * counter-offer what the speaker gives, and post it through the world. Gold passes through
 * ClampConversationGold before it enters a deal. A knowledge trade builds no deal: it posts one
 * research event to each side through the event centre.
 */
#include "game/Screens/Popups/ConversationAnswers.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AIFaction.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Player/Player.h"
#include "game/Player/TradeDeal.h"
#include "game/World/World.h"

#include <cmath>
#include <new>

namespace
{
constexpr const char* CONVERSATION_GOLD = "Gold";

// The deal of the listener's acceptance: its offer runs from the listener
// to the speaker, the counter-offer back. 1 when posted.
int32_t PostConversationDeal(CWorld& world, const CTradeDeal& deal, const CPlayer& listener)
{
    return world.PostApplyTradeOffer(deal, listener.GetPlayerIndex()) != 0 ? 1 : 0;
}

// An amount of zero or less adds no entry, so a deal without gold carries no empty gold line; a
// missing gold resource type likewise leaves the offer as it was.
void AddConversationGold(CTradeOffer& offer, int32_t amount)
{
    if (amount <= 0) {
        return;
    }
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType(CONVERSATION_GOLD));
    if (gold) {
        offer.AddResource(gold.Get(), amount);
    }
}

// Returns 0 without posting when there is no event centre, no listener id, no technology name or
// no positive points, so an empty half of a trade is simply passed over.
int32_t PostConversationResearch(const CPlayer& receiver, const std::string& techName, int32_t points)
{
    CGameEventCenter* centre = GetGameEventCenter();
    const uint32_t listener = receiver.GetListenerId();
    if (centre == nullptr || listener == 0 || techName.empty() || points <= 0) {
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_GenericPlayerMsg(receiver.GetPlayerIndex(), "AddTradedTechKnowledge",
                                                                  techName, points, 0.0f, 0.0f, 0.0f, 0.0f);
    if (record == nullptr) {
        return 0;
    }
    centre->PostTo(listener, CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, record));
    return 1;
}
} // namespace

int32_t ClampConversationGold(float asked, const CPlayer& payer)
{
    // Written as a negated comparison so that a NaN, which compares false with everything, also
    // gives 0.
    if (!(asked > 0.0f)) {
        return 0;
    }
    const float held = std::floor(payer.GetGold());
    // Whole gold only: 120.7 asked of a payer with 85.4 gives 85, and 50.9 asked of the same payer
    // gives 50. A payer in debt makes the result negative, which the return turns into 0.
    const float paid = asked < held ? std::trunc(asked) : held;
    return paid > 0.0f ? int32_t(paid) : 0;
}

int32_t PostTributeAnswer(CPlayer& speaker, CPlayer& listener)
{
    CWorld* world = GetWorld();
    const int32_t asked = speaker.GetConversationSubject().tribute;
    const int32_t paid = ClampConversationGold(float(asked), listener);
    // Nothing is posted for a tribute of zero; the warning is kept for a tribute that was asked
    // but cannot be paid at all. A payer who holds part of it pays that part.
    if (world == nullptr || paid <= 0) {
        if (asked > 0) {
            EchoDebugMessage("WARNING: ConversationWnd: player %d cannot pay the tribute of %d gold; nothing is paid",
                             int(listener.GetPlayerIndex()), int(asked));
        }
        return 0;
    }
    CTradeDeal deal(world, listener.GetPlayerIndex(), speaker.GetPlayerIndex());
    AddConversationGold(deal.GetOffer(), paid);
    return PostConversationDeal(*world, deal, listener);
}

int32_t PostTreatyAnswer(CPlayer& speaker, CPlayer& listener, int32_t treatyTypeId, float goldOffer,
                         float goldDemand)
{
    CWorld* world = GetWorld();
    SmartPtr<CTreatyType> treaty;
    // A negative id, such as the -1 of a request without a treaty, is not looked up and ends in
    // the return of 0 below.
    treaty.Attach(treatyTypeId >= 0 ? GetTreatyTypeByIndex(treatyTypeId) : nullptr);
    if (world == nullptr || !treaty) {
        return 0;
    }
    CTradeDeal deal(world, listener.GetPlayerIndex(), speaker.GetPlayerIndex());
    // The speaker proposed the treaty: it is no gift the other side weighs.
    deal.GetCounterOffer().SetTreaty(treaty.Get(), 0.0f);
    // Each side's gold is clamped against its own purse: the speaker pays the offer, the listener
    // the demand.
    AddConversationGold(deal.GetCounterOffer(), ClampConversationGold(goldOffer, speaker));
    AddConversationGold(deal.GetOffer(), ClampConversationGold(goldDemand, listener));
    return PostConversationDeal(*world, deal, listener);
}

int32_t PostWarForGoldAnswer(CPlayer& speaker, CPlayer& listener, int32_t targetPlayer, float goldOffer)
{
    CWorld* world = GetWorld();
    const CPlayer* target = world != nullptr ? world->GetPlayer(targetPlayer) : nullptr;
    // The target must be a third player, since neither party can be asked to fight itself or the
    // other through this deal.
    if (target == nullptr || target == &listener || target == &speaker) {
        return 0;
    }
    CTradeDeal deal(world, listener.GetPlayerIndex(), speaker.GetPlayerIndex());
    deal.GetOffer().AddWarTarget(targetPlayer);
    AddConversationGold(deal.GetCounterOffer(), ClampConversationGold(goldOffer, speaker));
    return PostConversationDeal(*world, deal, listener);
}

int32_t PostKnowledgeTradeAnswer(CPlayer& speaker, CPlayer& listener)
{
    // Only a computer player keeps a knowledge offer, so a speaker of another class has nothing to
    // trade.
    const auto* faction = dynamic_cast<const CAIFaction*>(&speaker);
    if (faction == nullptr) {
        return 0;
    }
    const CAIFaction::SKnowledgeOffer offer = faction->GetKnowledgeOffer();
    // The listener learns of the speaker's technology, then the speaker of
    // the listener's, as two computer players trade.
    const int32_t toListener = PostConversationResearch(listener, offer.ownTech, offer.offered);
    // The two halves are posted independently: one that cannot be posted does not hold back the
    // other, and either one makes the answer count as posted.
    const int32_t toSpeaker = PostConversationResearch(speaker, offer.otherTech, offer.asked);
    return toListener != 0 || toSpeaker != 0 ? 1 : 0;
}
