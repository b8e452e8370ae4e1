/*
 * Pairs an offer with its counter-offer and treats the two as one deal. The host runs
 * CheckFromSender on what arrived, and Apply then carries out both directions without checking
 * again.
 */
#include "game/Player/TradeDeal.h"

#include "engine/Core/DebugLog.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

CTradeDeal::CTradeDeal(CWorld* world)
{
    m_Offer.SetWorld(world);
    m_Counter.SetWorld(world);
}

CTradeDeal::CTradeDeal(CWorld* world, int32_t giver, int32_t receiver)
    : m_Offer(giver, receiver)
    , m_Counter(receiver, giver)
{
    m_Offer.SetWorld(world);
    m_Counter.SetWorld(world);
}

void CTradeDeal::Write(CSaveArchive& archive) const
{
    m_Offer.Write(archive);
    m_Counter.Write(archive);
}

int32_t CTradeDeal::Read(CSaveArchive& archive)
{
    // The counter-offer is not read once the offer has failed, and either failure empties both, so
    // half a deal never remains.
    if (m_Offer.Read(archive) == 0 || m_Counter.Read(archive) == 0) {
        m_Offer.Clear();
        m_Counter.Clear();
        return 0;
    }
    return 1;
}

int32_t CTradeDeal::CheckFromSender(CWorld& world, int32_t sender) const
{
    if (m_Offer.GetGiver() != sender) {
        EchoDebugMessage("ERROR: CTradeDeal: player %d sent a deal given by player %d", sender, m_Offer.GetGiver());
        return 0;
    }
    // An empty counter-offer gives nothing, so its player indices and means are not looked at.
    const bool counterEmpty = m_Counter.IsEmpty();
    if (!counterEmpty &&
        (m_Counter.GetGiver() != m_Offer.GetReceiver() || m_Counter.GetReceiver() != m_Offer.GetGiver())) {
        EchoDebugMessage("ERROR: CTradeDeal: the counter-offer of player %d's deal names other players", sender);
        return 0;
    }
    if (m_Offer.CheckGiverCanPay(world) == 0 || (!counterEmpty && m_Counter.CheckGiverCanPay(world) == 0)) {
        return 0;
    }
    // A marriage weds a member of the other side too.
    const bool bindsOther = !counterEmpty || !m_Offer.GetTreatyTypes().empty() || !m_Offer.GetWarTargets().empty() ||
                            m_Offer.HasMarriage();
    // A plain gift of units, resources, technologies or knowledge needs no consent.
    if (!bindsOther) {
        return 1;
    }
    const CPlayer* other = world.GetPlayer(m_Offer.GetReceiver());
    // Equal worth is enough: 400 against 400 stands, 399 against 400 is refused. A human receiver
    // is refused here whatever the worth.
    if (other == nullptr || !other->IsAI() || m_Offer.GetWorth() < m_Counter.GetWorth()) {
        EchoDebugMessage("ERROR: CTradeDeal: player %d has not agreed to player %d's deal", m_Offer.GetReceiver(),
                         sender);
        return 0;
    }
    return 1;
}

void CTradeDeal::Apply(CWorld& world) const
{
    m_Offer.Apply(world);
    if (!m_Counter.IsEmpty()) {
        m_Counter.Apply(world);
    }
}
