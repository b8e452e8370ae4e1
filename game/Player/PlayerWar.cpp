/*
 * Declares war for a player and carries out what follows from it. RequestDeclareWarOn checks
 * permission, makes strangers meet, sets the relation and, for a mutual declaration, has the other
 * player do the same with mutual 0. Each side then runs OnWarDeclared, which ends treaties, moves
 * units and removes caravans on that side. Only the call with mutual set goes on to counters,
 * reports and the multiplayer event.
 */
#include "game/Player/Player.h"
#include "game/Player/PlayerRelationsType.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/City/City.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Game/ReportItemWar.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <new>

namespace
{
// A war declared before this turn marks the declaring player's early war.
constexpr int32_t EARLY_WAR_TURNS = 50;
}

// Returns 1 once war is set and 0 when it is refused or the world or a player still to be met is
// absent.
int32_t CPlayer::RequestDeclareWarOn(int32_t index, int32_t mutual)
{
    if (!CanDeclareWarOn(index)) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // Read before the relation changes, so that the music is chosen anew only when this war is the
    // player's first current one with a major faction.
    const bool wasAtWarWithMajor = IsAtWarWithAnyMajorFaction();
    CPlayer* other = world->GetPlayer(index);
    // Level 0 means the two have not met. Both sides record the meeting before war replaces that
    // level.
    if (int32_t(GetRelationLevelWith(index)) == 0) {
        if (other == nullptr) {
            return 0;
        }
        MeetPlayer(index, world->TurnNumber, 0);
        other->MeetPlayer(m_PlayerIndex, world->TurnNumber, 0);
    }
    SetRelationLevel(index, CPlayerRelationsType::LEVEL_WAR);
    if (mutual != 0 && other != nullptr) {
        // Passing 0 ends the exchange after one step; passing mutual on would have the two players
        // call each other in turn.
        other->RequestDeclareWarOn(m_PlayerIndex, 0);
    }
    if (!wasAtWarWithMajor && IsAtWarWithAnyMajorFaction() && IsLocalPlayer()) {
        world->ChooseMapMusicTheme();
    }
    OnWarDeclared(index, mutual);
    if (mutual != 0 && GetGameContext().IsMultiplayer()) {
        if (CGameEventCenter* centre = GetGameEventCenter()) {
            CEvent event(CEventData_OnDeclareWarOnPlayer::EVENT_NAME,
                         new (std::nothrow) CEventData_OnDeclareWarOnPlayer(m_PlayerIndex, index, mutual));
            centre->PostTo(m_Listener != nullptr ? m_ListenerId : INVALID_LISTENER_ID, event);
        }
    }
    return 1;
}

void CPlayer::OnWarDeclared(int32_t index, int32_t mutual)
{
    CWorld* world = GetWorld();
    CPlayer* target = world != nullptr && index != -1 ? world->GetPlayer(index) : nullptr;
    if (target == nullptr) {
        return;
    }
    const int32_t local = world->LocalPlayerIndex;
    const int32_t year = world->GetYearOfTurn(world->TurnNumber);
    // The year is kept on whichever player is not the local one: on this player when the local
    // player is the target, on the target when the local player declares.
    if (index == local) {
        m_LastWarYearWithLocal = year;
    }
    if (m_PlayerIndex == local) {
        target->m_LastWarYearWithLocal = year;
    }
    RemoveTreatiesWith(index);
    MoveUnitsOutOfTerritoryOf(index);
    // Caravans do not walk into a war: each city's routes to the target lose
    // theirs.
    // Held copies: a city's own locks are not taken under the city list's.
    std::vector<CCity*> cities;
    GetCities(cities);
    for (CCity* city : cities) {
        city->DestroyCaravansToOwner(index);
        city->Release();
    }
    RefreshUnitGraphics();
    // The counters and the notices belong to the side that declared.
    if (mutual == 0 || local == -1) {
        return;
    }
    if (target->IsKingdom() != 0) {
        ++m_WarsOnKingdoms;
    } else {
        ++m_WarsOnEmpires;
    }
    // Turn 49 still counts as early, turn 50 no longer does.
    if (world->TurnNumber < EARLY_WAR_TURNS) {
        m_EarlyWar = 1;
    }
    if (m_PlayerIndex == local) {
        m_LastWarYearWithLocal = year;
    }
    if (world->IsChampNPCPlayer(m_PlayerIndex) != 0 || world->IsChampNPCPlayer(index) != 0) {
        return;
    }
    // The local player hears of a war between others only after meeting both, as a relation of 0
    // means unknown.
    const CPlayer* localPlayer = world->GetPlayer(local);
    const bool localIsTarget = index == local;
    const bool localKnowsBoth = localPlayer != nullptr && localPlayer->GetRelationLevelWith(m_PlayerIndex) != 0.0f &&
                                localPlayer->GetRelationLevelWith(index) != 0.0f;
    if (!localIsTarget && !localKnowsBoth) {
        return;
    }
    IGamePresentation& presentation = GetGamePresentation();
    if (auto* report = new (std::nothrow) CReportItem_DeclareWar(this, target)) {
        // This reference keeps the report alive during the call and is dropped right after it.
        report->AddRef();
        presentation.ShowReportItem(report, 1);
        report->Release();
    }
    if (localIsTarget) {
        presentation.OpenConversationPopup("Talk_DeclareWar", m_PlayerIndex, local);
    }
}
