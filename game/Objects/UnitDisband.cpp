// A unit's death and its disbanding: a disbanded unit's troops go back to a
// city of its owner, and an army it led passes to a successor.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/World/World.h"

// A killer of -1, or one the world has no player for, credits nobody. The turn of destruction is
// stamped after the unit is destroyed, and is 0 without a world.
void CUnit::Disband(int32_t notify, int32_t killer)
{
    CWorld* world = GetWorld();
    if (killer != -1 && world != nullptr) {
        if (CPlayer* credited = world->GetPlayer(killer)) {
            credited->AddTroopsKilled(m_TroopCount);
        }
    }
    Destroy(notify, 1);
    m_DestroyedTurn = GetWorld() != nullptr ? GetWorld()->TurnNumber : 0;
}

// Sovereigns, transports and units of the champion NPC or wild creatures players are left as they
// are. Otherwise the troops go home first, then the army changes hands, and the unit is destroyed
// last.
void CUnit::DisbandUnit(int32_t disbandArmy, int32_t reportDesertion, CCity* city)
{
    CWorld* world = GetWorld();
    if (IsSovereign() || m_IsTransport != 0) {
        return;
    }
    if (world != nullptr && (world->IsChampNPCPlayer(GetOwner()) != 0 || world->IsWildCreaturesPlayer(GetOwner()) != 0)) {
        return;
    }
    // The unit and its successor stay alive through the steps below.
    SmartPtr<CUnit> self(this);

    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    // The caller's city comes first, then the one the unit is stationed in, then the owner's
    // nearest.
    SmartPtr<CCity> home(city != nullptr ? city : m_City);
    if (owner != nullptr) {
        if (!home) {
            home.Attach(owner->FindNearestCity(GetTileX(), GetTileY()));
        }
        if (home) {
            // The reserve takes an unsigned count, so a negative one is cut to 0; -1 would
            // otherwise wrap to over four billion.
            home->AddToTroopReserve(m_TroopCount > 0 ? uint32_t(m_TroopCount) : 0u);
            if (reportDesertion != 0) {
                owner->ReportUnitsDeserted(m_TroopCount, home.Get());
            }
        }
    }

    // Read before the army changes hands, so that the selection can pass to whichever unit stands
    // for the army afterwards.
    const bool selected = IsSelected();
    SmartPtr<CUnit> successor;
    if (GetArmyMemberCount() != 0) {
        successor.Attach(ChooseArmyLeader());
        if (successor) {
            // The successor stops being a member before it takes over, so it never appears in its
            // own member list.
            RemoveArmyMemberObject(successor.Get(), 0, 0);
            HandArmyToLeader(successor.Get());
            if (selected) {
                SelectObjectOnMap(successor.Get(), 1, 0, 0);
            }
        } else {
            EchoDebugMessage("WARNING: Trying to disband the leader of an army, but failed to find a leader for the "
                             "new army");
        }
    } else if (m_Army != nullptr) {
        SmartPtr<CUnit> army(m_Army);
        army->RemoveArmyMemberObject(this, 0, 0);
        if (selected) {
            SelectObjectOnMap(army.Get(), 1, 0, 0);
        }
    }

    // Each successor disbands its own successor in turn, so a leader with two members makes three
    // nested calls. The chain ends when nobody is left to lead, or at a successor that the checks
    // at the top refuse. Passing the city on sends all the troops to the same place.
    if (disbandArmy != 0 && successor) {
        successor->DisbandUnit(1, reportDesertion, home.Get());
    }

    SetSelectedLook(false);
    // Set before the destruction, so the cause is already in place while it runs.
    m_DestructionCause = DESTRUCTION_DISBANDED;
    Destroy(1, 1);
    if (GetGameObjectPlayerQueries().IsLocalPlayer(GetOwner())) {
        GetGamePresentation().RequestKingdomLedgerRefresh(IGamePresentation::LEDGER_REFRESH_ECONOMY);
    }
}
