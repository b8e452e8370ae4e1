// The treaty a computer player offers another player.
#include "game/AI/AIFaction.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/TreatyType.h"
#include "game/Defs/TreatyTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Offers to the local player are thinned out: a type whose hint is worth P
// passes on a roll(P + LOCAL_OFFER_DAMPING) above LOCAL_OFFER_DAMPING - 1.
constexpr int32_t LOCAL_OFFER_DAMPING = 50;
// A tribute flows only between players this far apart in power.
constexpr float TRIBUTE_POWER_GAP = 1.2f;

// Two players without a faction do not count as alike: both factions must be there before their
// values are compared.
bool HaveSameAlignment(const CPlayer& first, const CPlayer& second)
{
    SmartPtr<CFactionConfig> a;
    a.Attach(first.GetFaction());
    SmartPtr<CFactionConfig> b;
    b.Attach(second.GetFaction());
    return a != nullptr && b != nullptr && a->GetAlignmentValue() == b->GetAlignmentValue();
}

// The giver's power at least TRIBUTE_POWER_GAP times the taker's, and
// neither purse in debt.
bool CanPayTribute(const CPlayer& giver, const CPlayer& taker)
{
    return float(giver.GetPowerRating()) >= TRIBUTE_POWER_GAP * float(taker.GetPowerRating()) &&
           giver.GetGold() >= 0.0f && taker.GetGold() >= 0.0f;
}
} // namespace

// Tries every treaty type in list order and keeps the last one that passes, not the first or the
// best. The caller gets one reference to release, or null when nothing fits.
CTreatyType* CAIFaction::ChooseTreatyToOffer(const CPlayer* other)
{
    if (other == nullptr) {
        return nullptr;
    }
    const int32_t otherIndex = other->GetPlayerIndex();
    const int32_t level = GetRelationLevelTowards(otherIndex);
    const CWorld* world = GetWorld();
    const bool local = world != nullptr && world->LocalPlayerIndex == otherIndex;
    CTreatyType* chosen = nullptr;
    const int32_t count = GetTreatyTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CTreatyType> type;
        type.Attach(GetTreatyTypeByIndex(i));
        if (type == nullptr) {
            continue;
        }
        if (local) {
            const int32_t hint = int32_t(type->GetAIPersonalityValue(GENERAL_PERSONALITY));
            // With a hint of 50 the roll is made over 100 and must be at least 50 to pass. It
            // comes before the other tests, so each type costs a roll even if it could not be
            // offered anyway.
            if (Roll(hint + LOCAL_OFFER_DAMPING) <= LOCAL_OFFER_DAMPING - 1) {
                continue;
            }
        }
        if (HasActiveTreaty(otherIndex, type->GetInternalName()) || !type->IsAvailableBetween(this, other) ||
            !type->IsRelationLevelAllowed(level)) {
            continue;
        }
        const int32_t kind = type->GetKind();
        if (kind == CTreatyType::KIND_NON_AGGRESSION && !HaveSameAlignment(*this, *other)) {
            continue;
        }
        // For this kind the other player is tested as the payer, and for KIND_RECEIVE_TRIBUTE this
        // one is. With power ratings of 130 against 100 the stronger can pay; with 110 against 100
        // it can't.
        if (kind == CTreatyType::KIND_GIVE_TRIBUTE && !CanPayTribute(*other, *this)) {
            continue;
        }
        if (kind == CTreatyType::KIND_RECEIVE_TRIBUTE && !CanPayTribute(*this, *other)) {
            continue;
        }
        if (chosen != nullptr) {
            chosen->Release();
        }
        // The smart pointer drops its own reference when this pass of the loop ends, so the chosen
        // type needs one more to outlive it.
        chosen = type.Get();
        chosen->AddRef();
    }
    return chosen;
}

// Posts the offer to this player's own listener, with the target and the treaty as numbers in the
// record. Returns 1 when it was posted, which says nothing of whether the target accepts.
int32_t CAIFaction::OfferSpecificTreaty(int32_t target, const CTreatyType* type, float firstTerm, float secondTerm)
{
    CGameEventCenter* centre = GetGameEventCenter();
    const CWorld* world = GetWorld();
    if (centre == nullptr || GetListenerId() == 0 || type == nullptr || world == nullptr ||
        world->GetPlayer(target) == nullptr) {
        return 0;
    }
    // The treaty travels as its index in the type list, found by comparing pointers. A type object
    // that is not in the list itself is refused, even if it is equal to one that is.
    int32_t treatyId = -1;
    const int32_t count = GetTreatyTypeCount();
    for (int32_t i = 0; i < count && treatyId == -1; ++i) {
        SmartPtr<CTreatyType> listed;
        listed.Attach(GetTreatyTypeByIndex(i));
        if (listed.Get() == type) {
            treatyId = i;
        }
    }
    if (treatyId == -1) {
        return 0;
    }
    CEvent event(CEventData_AIOfferSpecificTreaty::EVENT_NAME,
                 new (std::nothrow) CEventData_AIOfferSpecificTreaty(target, treatyId, firstTerm, secondTerm));
    centre->PostTo(GetListenerId(), event);
    return 1;
}

int32_t CAIFaction::OfferSpecificTreatyToLocal(int32_t target, const CTreatyType* type, float firstTerm,
                                               float secondTerm)
{
    const CWorld* world = GetWorld();
    // Refuses any target but the local player, then leaves the remaining checks to
    // OfferSpecificTreaty.
    if (world == nullptr || target != world->LocalPlayerIndex) {
        return 0;
    }
    return OfferSpecificTreaty(target, type, firstTerm, secondTerm);
}
