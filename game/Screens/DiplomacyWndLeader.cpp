// The diplomacy screen's leader view (the other sovereign in its hall, its
// pose by relation) and the flipping through the factions.
#include "game/Screens/DiplomacyWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"

namespace
{
// The mount and the head item stay out of the hall.
constexpr uint32_t DIPLOMACY_HIDDEN_SLOTS_MASK =
    (1u << CDiplomacyWnd::HIDDEN_SLOT_MOUNT) | (1u << CDiplomacyWnd::HIDDEN_SLOT_HEAD);

// The unit of that id of that player, with a reference; null when gone.
CUnit* FindDiplomacyLeaderUnit(int32_t playerIndex, int32_t unitId)
{
    const CWorld* world = GetWorld();
    // A negative index or id is not looked up at all, so the -1 that stands for "no leader" yields
    // null. The reference that comes back belongs to the caller, which puts it into a SmartPtr
    // with Attach so that it is released again.
    const CPlayer* owner = world != nullptr && playerIndex >= 0 ? world->GetPlayer(playerIndex) : nullptr;
    return owner != nullptr && unitId >= 0 ? owner->FindUnitById(unitId) : nullptr;
}
} // namespace

// Levels 1 to 4 give the angry idle and 7 to 11 the happy one. Whatever lies outside both ranges
// falls through to the neutral idle: 4 is mad, 5 and 6 are neutral, 7 is happy, and so are 0 or a
// negative level neutral.
int32_t CDiplomacyWnd::GetAnimationForRelationLevel(int32_t level)
{
    if (level >= 1 && level <= 4) {
        return ANIMATION_IDLE_MAD;
    }
    if (level >= 7 && level <= 11) {
        return ANIMATION_IDLE_HAPPY;
    }
    return ANIMATION_IDLE;
}

void CDiplomacyWnd::StripLeaderEquipment()
{
    // The override already on a sovereign stays on that one: a second
    // strip of the same opening finds nothing new to do.
    if (m_LeaderUnitId >= 0) {
        return;
    }
    CPlayer* other = GetOtherPlayer();
    SmartPtr<CUnit> sovereign;
    if (other != nullptr) {
        sovereign.Attach(other->GetSovereign());
    }
    if (!sovereign) {
        return;
    }
    // The mask is added by OR, so slots hidden for another reason stay hidden.
    sovereign->SetHiddenDisplaySlots(sovereign->GetHiddenDisplaySlots() | DIPLOMACY_HIDDEN_SLOTS_MASK);
    // The id and the owner's index are kept instead of a pointer. RestoreLeaderEquipment looks the
    // unit up again, so a sovereign that has gone in the meantime is simply not found.
    m_LeaderUnitId = sovereign->GetObjectID();
    m_LeaderOwnerIndex = other->GetPlayerIndex();
}

void CDiplomacyWnd::RestoreLeaderEquipment()
{
    if (m_LeaderUnitId < 0) {
        return;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(FindDiplomacyLeaderUnit(m_LeaderOwnerIndex, m_LeaderUnitId));
    if (unit) {
        unit->SetHiddenDisplaySlots(unit->GetHiddenDisplaySlots() & ~DIPLOMACY_HIDDEN_SLOTS_MASK);
    }
    // Both fields are cleared even when the unit was not found; otherwise the check at the top of
    // StripLeaderEquipment would turn away the next sovereign.
    m_LeaderUnitId = -1;
    m_LeaderOwnerIndex = -1;
}

CUnit* CDiplomacyWnd::GetLeader() const
{
    return m_LeaderView != nullptr ? m_LeaderView->GetUnit() : nullptr;
}

void CDiplomacyWnd::SetLeaderAnimation(int32_t animationType)
{
    CPlayer* other = GetOtherPlayer();
    if (other == nullptr) {
        return;
    }
    // The hall is rebuilt only after something has marked it dirty, as CycleFaction does. A plain
    // change of pose skips this and keeps scene and unit.
    if (m_LeaderDirty) {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(other->GetSovereign());
        if (m_LeaderView != nullptr) {
            // The old scene and camera go first, then the hall is named by the other player's rank
            // and the new unit is placed in it.
            m_LeaderView->ResetScene();
            m_LeaderView->ClearCamera();
            m_LeaderView->SetCutSceneName(other->IsEmpire() ? HALL_EMPIRE : HALL_KINGDOM);
            m_LeaderView->SetUnit(sovereign.Get());
        }
        m_LeaderDirty = false;
    }
    if (m_LeaderView != nullptr) {
        m_LeaderView->SetAnimation(animationType, -1);
        if (m_LeaderView->GetUnit() != nullptr) {
            m_LeaderView->RefreshScene();
        }
    }
}

void CDiplomacyWnd::SetBackgroundColorSurface(CSurfaceWrapper* surface)
{
    if (m_LeaderView != nullptr) {
        m_LeaderView->SetRenderTargetSurface(surface);
    }
}

void CDiplomacyWnd::SetBackgroundDepthSurface(CDepthStencilSurfaceWrapper* surface)
{
    if (m_LeaderView != nullptr) {
        m_LeaderView->SetDepthStencilSurface(surface);
    }
}

// Walks round the ring of players from the current partner, or from the local player when there is
// none yet, and returns the first one who can be talked to, or -1. Steps run from 1 to count - 1,
// so each other index is tried once and the start itself is not.
int32_t CDiplomacyWnd::FindCycleTarget(bool forward) const
{
    const CWorld* world = GetWorld();
    const CPlayer* local = GetLocalPlayer();
    if (world == nullptr || local == nullptr) {
        return -1;
    }
    const int32_t count = world->GetNumPlayers();
    if (count <= 1) {
        return -1;
    }
    const int32_t start = m_OtherPlayerIndex >= 0 ? m_OtherPlayerIndex : m_PlayerIndex;
    for (int32_t step = 1; step < count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count and the
        // second modulo. With 4 players, going back from 0 gives -1 % 4 = -1, then 3.
        const int32_t index = ((start + (forward ? step : -step)) % count + count) % count;
        const CPlayer* candidate = world->GetPlayer(index);
        if (candidate == nullptr || candidate->IsDead() != 0 || index == m_PlayerIndex) {
            continue;
        }
        if (local->CanHoldDiplomacyWith(index) == 0) {
            continue;
        }
        const int32_t level = int32_t(local->GetRelationLevelWith(index));
        if (level == CPlayerRelationsType::LEVEL_NOT_MET || level == CPlayerRelationsType::LEVEL_PERMANENT_WAR) {
            continue;
        }
        return index;
    }
    return -1;
}

void CDiplomacyWnd::CycleFaction(bool forward)
{
    // The present sovereign gets its slots back while its id is still stored; when no target turns
    // up, the strip below takes the same one again.
    RestoreLeaderEquipment();
    const int32_t target = FindCycleTarget(forward);
    if (target < 0) {
        // Nobody else to talk to: the page stays, the sovereign keeps its
        // hall look.
        StripLeaderEquipment();
        return;
    }
    // Makes the next SetLeaderAnimation build the hall for the new partner.
    m_LeaderDirty = true;
    SetTalkName(TALK_GREETING);
    SetMode(MODE_GREETING, false);
    OpenConversation(m_PlayerIndex, target);
}
