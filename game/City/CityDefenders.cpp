// Choosing the unit that defends a city, gathering the garrison into its
// army for the battle, and taking that army apart afterwards.
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityWorldAccess.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <vector>

namespace
{
// A stationed unit that can fight for the city.
bool IsEligibleCityDefender(const CUnit& unit, int32_t owner)
{
    // The attack has to be above 0, so a unit without any is never picked in the loop, even when
    // it is the only one stationed.
    return unit.GetCombinedAttack(nullptr, nullptr) > 0.0f && unit.GetOwner() == owner && !unit.IsCaravan() &&
           !unit.IsTransport();
}
} // namespace

// The unit returned carries a reference that the caller must release. The pointers put in
// `eligible` carry none. The scan stops at the first army, so units grouped after it are missing
// from that list too.
CUnit* CCity::ChooseBestDefender(std::vector<CUnit*>* eligible) const
{
    CSelectableObject* hub = PeekHubGroup();
    const int32_t owner = GetOwnerPlayerId();
    if (hub == nullptr || hub->GetGroupedObjectCount() == 0 || PeekWorldPlayer(owner) == nullptr) {
        return nullptr;
    }
    SmartPtr<CUnit> best;
    bool keepSovereign = false;
    // A stationed sovereign is the choice before the scan begins, without the eligibility test. A
    // stronger single unit does not displace it; only an army does.
    if (IsSovereignStationedHere()) {
        best.Attach(PeekWorldPlayer(owner)->GetSovereign());
        keepSovereign = best.Get() != nullptr;
    }
    const uint32_t count = hub->GetGroupedObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(hub->GetGroupedObject(i));
        CUnit* unit = AsCityUnit(object.Get());
        if (unit == nullptr || !IsEligibleCityDefender(*unit, owner)) {
            continue;
        }
        if (eligible != nullptr) {
            eligible->push_back(unit);
        }
        CUnit* army = unit->IsArmy() ? unit : unit->GetArmy();
        if (army != nullptr) {
            // The first army met defends; the units after it stay as they are.
            best = SmartPtr<CUnit>(army);
            break;
        }
        // Only a strictly stronger unit takes over, so with attacks of 4, 7 and 7 the first 7 is
        // kept.
        if (!best || (!keepSovereign && best->GetCombinedAttack(nullptr, nullptr) <
                                            unit->GetCombinedAttack(nullptr, nullptr))) {
            best = SmartPtr<CUnit>(unit);
        }
    }
    return best.Detach();
}

// The reference from ChooseBestDefender is passed on, so the caller has to release the result here
// as well.
CUnit* CCity::PeekBestDefender() const
{
    return ChooseBestDefender(nullptr);
}

CUnit* CCity::GetBestDefender()
{
    std::vector<CUnit*> eligible;
    SmartPtr<CUnit> best;
    best.Attach(ChooseBestDefender(&eligible));
    // Held from here: the gathering below moves units between armies.
    const std::vector<SmartPtr<CUnit>> gathered(eligible.begin(), eligible.end());
    {
        // Movement is noted before any unit changes army, and DisbandDefenders gives it back.
        // Notes from an earlier gathering are dropped first, even when no defender was found this
        // time.
        CRecursiveLockGuard hold(m_StateLock);
        m_DefenderSavedMoves.clear();
        for (const SmartPtr<CUnit>& unit : gathered) {
            m_DefenderSavedMoves[unit->GetObjectID()] = unit->GetMovesLeft();
        }
    }
    if (!best) {
        return nullptr;
    }
    for (const SmartPtr<CUnit>& unit : gathered) {
        if (unit.Get() == best.Get()) {
            continue;
        }
        CUnit* army = unit->GetArmy();
        if (army == best.Get()) {
            continue;
        }
        // A unit has to leave its old army before it joins the new one. The extra reference keeps
        // that army alive while its member is taken out.
        if (army != nullptr) {
            SmartPtr<CUnit> previous(army);
            previous->RemoveArmyMemberObject(unit.Get(), 1, 0);
        }
        best->AddArmyMember(unit.Get(), 1);
    }
    return best.Detach();
}

// Also does its second half for a null army: the saved movement is restored and the notes are
// cleared.
void CCity::DisbandDefenders(CUnit* army)
{
    if (army != nullptr) {
        SmartPtr<CUnit> held(army);
        held->RemoveDeadArmyMembers();
        const uint32_t count = held->GetArmyMemberCount();
        // Members are taken from the end, so no index shifts. The number of passes is fixed
        // beforehand, so the loop ends even if a removal leaves the count unchanged.
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t last = held->GetArmyMemberCount();
            if (last == 0) {
                break;
            }
            CUnit* member = nullptr;
            held->RemoveArmyMemberAt(last - 1, &member, 1, 0);
            if (member != nullptr) {
                member->Release();
            }
        }
    }
    CRecursiveLockGuard hold(m_StateLock);
    CSelectableObject* hub = PeekHubGroup();
    for (uint32_t i = 0; hub != nullptr && i < hub->GetGroupedObjectCount(); ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(hub->GetGroupedObject(i));
        CUnit* unit = AsCityUnit(object.Get());
        // Only units now in the hub's group and noted by GetBestDefender get their movement back;
        // the rest keep what they have.
        const auto saved = unit != nullptr ? m_DefenderSavedMoves.find(unit->GetObjectID()) : m_DefenderSavedMoves.end();
        if (saved != m_DefenderSavedMoves.end()) {
            unit->SetMovesLeft(saved->second);
        }
    }
    m_DefenderSavedMoves.clear();
}
