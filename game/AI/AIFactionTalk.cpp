// A computer player meets others: who walks its land, the talks it starts,
// the research it trades and the wandering champions it may take on.
#include "game/AI/AIFaction.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/TechData.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/Player/TechManager.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* STEALTH_ITEM = "Stealthy";
// A knowledge offer to the local player is worth a talk only above this.
constexpr int32_t SMALLEST_OFFER_TO_TALK_OF = 11;

// The technology with the most research gathered, by half of it (whole
// part), the first of equals; a half of 1 or less does not count.
struct SBestResearch
{
    std::string tech;
    int32_t half = 0;
};

// Walks the manager's technologies and keeps the largest half. 25 points give 12.5 and so 12,
// while 3 points give 1 and are passed over. With no manager or nothing that counts, the name
// stays empty and half stays 0, which OfferKnowledgeTrade takes as nothing to trade.
SBestResearch FindBestResearch(const CPlayer& player)
{
    SBestResearch best;
    const CTechManager* manager = player.GetTechManager();
    if (manager == nullptr) {
        return best;
    }
    for (const CTechData* tech : manager->GetTechs()) {
        if (tech == nullptr) {
            continue;
        }
        const float points = manager->GetResearchPoints(tech->GetInternalName()) / 2.0f;
        // Converting a float outside the int32_t range is undefined in C++, so infinity, NaN and
        // values from 2147483648 up count as 0. The literal itself rounds to 2147483648 as a
        // float, hence the strict comparison.
        const int32_t half = std::isfinite(points) && points < 2147483647.0f ? int32_t(points) : 0;
        if (half > 1 && half > best.half) {
            best.half = half;
            best.tech = tech->GetInternalName();
        }
    }
    return best;
}

// Takes over the record in every case: it goes into the posted event, or is deleted here when
// there is no event centre or the player has no listener. A null record, as a failed nothrow new
// gives, returns 0 as well.
int32_t PostToListenerOf(const CPlayer& player, CEventData_GenericPlayerMsg* record)
{
    CGameEventCenter* centre = GetGameEventCenter();
    const uint32_t listener = player.GetListenerId();
    if (centre == nullptr || listener == 0 || record == nullptr) {
        delete record;
        return 0;
    }
    centre->PostTo(listener, CEvent(CEventData_GenericPlayerMsg::EVENT_NAME, record));
    return 1;
}
} // namespace

bool CAISkeleton::CarriesItemNamed(const CUnit& unit, const char* name)
{
    std::vector<CGameItemType*> types;
    unit.GetEquippedItemTypes(types);
    unit.GetPersonalItemTypes(types, 0, 0);
    // The name must match exactly, letter case included.
    const bool found = std::any_of(types.begin(), types.end(), [name](const CGameItemType* type) {
        return type != nullptr && std::string(type->GetInternalName()) == name;
    });
    // The search has to be finished by now, because it reads the types whose references are given
    // back here.
    ReleaseAndClearRefVector(types, 1);
    return found;
}

// The player indices and the gold travel in the generic message's fields, the target and the gold
// as floats. The result is 1 once the message is posted, not once the talk has opened.
int32_t CAIFaction::QueueConversation(const char* topic, int32_t listener, int32_t targetPlayer, int32_t gold)
{
    return PostToListenerOf(*this, new (std::nothrow) CEventData_GenericPlayerMsg(
                                       GetPlayerIndex(), "OpenConversation", topic, listener, float(targetPlayer),
                                       0.0f, 0.0f, float(gold)));
}

// Goes through the players by index and returns the first with a unit on this player's land, so
// the lowest index wins. Players at war with this one, or that it is bound not to attack, are
// passed over before their units are searched. -1 means nobody.
int32_t CAIFaction::FindSightedForeignPlayer() const
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return -1;
    }
    const int32_t self = GetPlayerIndex();
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* other = world->GetPlayer(index);
        if (index == self || !IsLivingPlayer(other) || !CWorld::IsMajorFactionPlayer(other) || IsAtWarWith(index) ||
            IsBoundNotToAttack(index)) {
            continue;
        }
        bool sighted = false;
        // The flag is overwritten for each unit tried, so the callback returns it to end the
        // search at the first match; going on would lose the result. The item check comes last, as
        // it has to build a list of types.
        other->FindUnit([&](CUnit* unit) {
            sighted = unit != nullptr && !unit->IsDestroyed() && !unit->IsCaravan() &&
                      world->GetTileOwner(unit->GetTileX(), unit->GetTileY()) == self &&
                      !CarriesItemNamed(*unit, STEALTH_ITEM);
            return sighted;
        });
        if (sighted) {
            return index;
        }
    }
    return -1;
}

int32_t CAIFaction::TalkEnteringForeignTerritory()
{
    const CWorld* world = GetWorld();
    if (world == nullptr || world->GetLocalPlayer() == nullptr) {
        return 0;
    }
    return QueueConversation(TALK_ENTERING_TERRITORY, world->LocalPlayerIndex, -1, 0);
}

int32_t CAIFaction::ProposeToLocalPlayer(int32_t player, int32_t targetPlayer, int32_t gold)
{
    const CWorld* world = GetWorld();
    // A negative player is refused before the comparison, so it can't match a local index that is
    // itself negative.
    if (world == nullptr || player < 0 || player != world->LocalPlayerIndex || targetPlayer < 0) {
        return 0;
    }
    return QueueConversation(TALK_REQUEST_ATTACK, player, targetPlayer, gold);
}

// Both sides put in their best research, and the smaller half sets the amount for both: 12 against
// 20 trades 12 each way. Another computer player gets the trade at once, while the local player
// only gets an offer to talk about. A player can't trade with itself, and the relation must reach
// KNOWLEDGE_TRADE_RELATION.
int32_t CAIFaction::OfferKnowledgeTrade(int32_t otherPlayer)
{
    const CWorld* world = GetWorld();
    CPlayer* other = world != nullptr ? world->GetPlayer(otherPlayer) : nullptr;
    if (other == nullptr || other == this || GetRelationLevelTowards(otherPlayer) < KNOWLEDGE_TRADE_RELATION) {
        return 0;
    }
    const SBestResearch own = FindBestResearch(*this);
    const SBestResearch theirs = FindBestResearch(*other);
    if (own.half == 0 || theirs.half == 0) {
        return 0;
    }
    const int32_t amount = std::min(own.half, theirs.half);
    if (otherPlayer != world->LocalPlayerIndex) {
        // Each side gets the other's research, through its own listener so
        // that nothing another player's turn reads changes under it.
        const int32_t toOther = PostToListenerOf(
            *other, new (std::nothrow) CEventData_GenericPlayerMsg(otherPlayer, "AddTradedTechKnowledge", own.tech,
                                                                   amount, 0.0f, 0.0f, 0.0f, 0.0f));
        const int32_t toSelf = PostToListenerOf(
            *this, new (std::nothrow) CEventData_GenericPlayerMsg(GetPlayerIndex(), "AddTradedTechKnowledge",
                                                                  theirs.tech, amount, 0.0f, 0.0f, 0.0f, 0.0f));
        NoteDecision("Trades %d research with player %d (%s for %s)", int(amount), int(otherPlayer),
                     own.tech.c_str(), theirs.tech.c_str());
        // One message posted is enough to report 1.
        return toOther != 0 || toSelf != 0 ? 1 : 0;
    }
    // The roll is made first, so it takes place even when the amount is too small. An amount of 11
    // is still refused and 12 can pass.
    if (Roll(3) != 1 || amount <= SMALLEST_OFFER_TO_TALK_OF) {
        return 0;
    }
    {
        // The offer is stored before the conversation is queued, so whoever handles that talk
        // finds it through GetKnowledgeOffer. The four fields and the talk turn change under one
        // lock, which is let go before the logging and posting.
        std::lock_guard<std::mutex> hold(m_TalkLock);
        m_KnowledgeOffer.offered = amount;
        m_KnowledgeOffer.asked = amount;
        m_KnowledgeOffer.ownTech = own.tech;
        m_KnowledgeOffer.otherTech = theirs.tech;
        m_LastTalkTurns[otherPlayer] = world->TurnNumber;
    }
    NoteDecision("Offers %d research to player %d (%s for %s)", int(amount), int(otherPlayer), own.tech.c_str(),
                 theirs.tech.c_str());
    return QueueConversation(TALK_KNOWLEDGE_OFFER, otherPlayer, -1, 0);
}

// Returns a copy made under the lock, so the caller's amounts and technology names belong to the
// same offer.
CAIFaction::SKnowledgeOffer CAIFaction::GetKnowledgeOffer() const
{
    std::lock_guard<std::mutex> hold(m_TalkLock);
    return m_KnowledgeOffer;
}

int32_t CAIFaction::GetLastTalkTurn(int32_t playerIndex) const
{
    std::lock_guard<std::mutex> hold(m_TalkLock);
    // A lookup with find adds no entry for a player never talked to; such a player gives -1.
    const auto found = m_LastTalkTurns.find(playerIndex);
    return found != m_LastTalkTurns.end() ? found->second : -1;
}

// Returns the nearest recruitable champion with one reference that the caller must release, or
// null with a distance of -1. Of equally near ones the first found is kept.
CUnit* CAIFaction::FindNearestRecruitableNPCChampion(int32_t x, int32_t y, int32_t& outDistance) const
{
    outDistance = -1;
    const CWorld* world = GetWorld();
    const CPlayer* champions = world != nullptr ? world->GetPlayer(world->FindChampNPCPlayer(GetAllegiance())) : nullptr;
    if (champions == nullptr) {
        return nullptr;
    }
    const int32_t self = GetPlayerIndex();
    CUnit* nearest = nullptr;
    int32_t best = NO_DISTANCE;
    champions->FindUnit([&](CUnit* unit) {
        const auto* npc = dynamic_cast<const CNPCChamp*>(unit);
        if (npc == nullptr || npc->IsDestroyed() || npc->CheckRecruitable(self, nullptr, nullptr, nullptr) == 0) {
            return false;
        }
        // The larger of the two axis distances, so a diagonal step counts as one: 3 tiles across
        // and 5 down are 5 apart.
        const int32_t distance = std::max(std::abs(unit->GetTileX() - x), std::abs(unit->GetTileY() - y));
        // Held while the champion player's list still holds it.
        if (distance < best) {
            // The candidate beaten gives up its reference, so only the one returned is still held
            // at the end.
            if (nearest != nullptr) {
                nearest->Release();
            }
            unit->AddRef();
            best = distance;
            nearest = unit;
        }
        // Never ends the search early, as a later unit may be nearer.
        return false;
    });
    if (nearest != nullptr) {
        outDistance = best;
    }
    return nearest;
}
