/*
 * Adds the marriage part of an offer: choosing the two dynasty members, checking them and wedding
 * them. An id of -1 means that no member is chosen, and both ids have to be set for CheckMarriage
 * to accept a marriage. ApplyMarriage links the couple and may then move the giver's member to
 * another dynasty.
 */
#include "game/Player/TradeOffer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/Dynasty.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

void CTradeOffer::SetMarriage(int32_t giverMember, int32_t receiverMember)
{
    // Every negative id becomes -1, the one value HasMarriage tests for: (-5, 12) is kept as (-1,
    // 12).
    m_GiverMember = giverMember < 0 ? -1 : giverMember;
    m_ReceiverMember = receiverMember < 0 ? -1 : receiverMember;
}

int32_t CTradeOffer::RemoveMarriageCandidate(int32_t memberId)
{
    // The test for a negative id is needed because -1 would otherwise match an offer without a
    // giver's member and report a removal. The receiver's member stays chosen.
    if (memberId < 0 || memberId != m_GiverMember) {
        return 0;
    }
    m_GiverMember = -1;
    return 1;
}

namespace
{
// 1 when the member may marry on behalf of the player: it serves that
// player, lives, is grown and has no spouse. Logs why not.
int32_t CanTradeMemberMarry(const CWorld& world, const CDynastyMember* member, int32_t memberId, int32_t player)
{
    // The null test comes first, since the remaining tests read the member.
    if (member == nullptr || member->GetPlayer() != player) {
        EchoDebugMessage("ERROR: CTradeOffer: dynasty member %d is not player %d's to marry", memberId, player);
        return 0;
    }
    if (member->GetSpouseID() != -1 || member->IsChild() || member->HasLostUnit(world)) {
        EchoDebugMessage("ERROR: CTradeOffer: dynasty member %d cannot marry", memberId);
        return 0;
    }
    return 1;
}
} // namespace

int32_t CTradeOffer::CheckMarriage(CWorld& world) const
{
    if (!HasMarriage()) {
        return 1;
    }
    if (m_GiverMember == -1 || m_ReceiverMember == -1) {
        EchoDebugMessage("ERROR: CTradeOffer: a marriage needs a dynasty member of each player");
        return 0;
    }
    SmartPtr<CDynastyMember> given;
    // Attach takes over the reference from the lookup, so every return below releases it.
    given.Attach(world.GetDynastyMemberByID(m_GiverMember));
    SmartPtr<CDynastyMember> spouse;
    spouse.Attach(world.GetDynastyMemberByID(m_ReceiverMember));
    if (CanTradeMemberMarry(world, given.Get(), m_GiverMember, m_Giver) == 0 ||
        CanTradeMemberMarry(world, spouse.Get(), m_ReceiverMember, m_Receiver) == 0) {
        return 0;
    }
    // Both results are reduced to yes or no before comparing, so two different non-zero values
    // still count as the same sex.
    if ((given->IsFemale() != 0) == (spouse->IsFemale() != 0)) {
        EchoDebugMessage("ERROR: CTradeOffer: dynasty members %d and %d cannot marry each other", m_GiverMember,
                         m_ReceiverMember);
        return 0;
    }
    return 1;
}

void CTradeOffer::ApplyMarriage(CWorld& world) const
{
    SmartPtr<CDynastyMember> given;
    given.Attach(world.GetDynastyMemberByID(m_GiverMember));
    // Without a giver's member there is nothing to wed, and the method ends without a message.
    if (given.Get() == nullptr) {
        return;
    }
    SmartPtr<CDynastyMember> spouse;
    spouse.Attach(world.GetDynastyMemberByID(m_ReceiverMember));
    if (spouse.Get() == nullptr) {
        EchoDebugMessage("WARNING: Trying to apply a marriage trade offer for %s of player %ld without a valid spouse "
                         "set",
                         given->GetName().c_str(), long(given->GetPlayer()));
        return;
    }
    // Each member keeps its own link, so both have to be set.
    given->SetSpouse(spouse.Get());
    spouse->SetSpouse(given.Get());
    // A given moves to the house of her husband's present player.
    if (given->IsFemale() == 0) {
        return;
    }
    CPlayer* holder = world.GetPlayer(spouse->GetPlayer());
    // Without a holder or a dynasty the marriage still stands and only the move is left out.
    if (CDynasty* dynasty = holder != nullptr ? holder->GetDynasty() : nullptr) {
        dynasty->TakeOverMember(world, given.Get(), true);
    }
}
