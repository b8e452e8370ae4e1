// A city changing hands by force or treaty: the new owner takes the hub,
// the improvements, the tiles and the queue; the city loses the enchantments
// its old owner's spells put on it, the guardians that only defend for the
// founding owner, half its people, its caravans and its garrison.
#include "game/City/City.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityTradeInfo.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Game/ReportItemWar.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/SelectableObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <new>
#include <vector>

namespace
{
// An improvement the old owner listed moves to the new owner's list, so
// that the old owner no longer counts its yields and upkeep.
void HandImprovementOver(CImprovement* improvement, CPlayer* oldPlayer, CPlayer* newPlayer, int32_t newOwner)
{
    improvement->SetOwner(newOwner);
    if (oldPlayer != nullptr && oldPlayer->DropImprovement(improvement) != 0 && newPlayer != nullptr) {
        newPlayer->AddImprovement(improvement, 1);
    }
}
} // namespace

void CCity::RemoveSpellModifiers()
{
    CRecursiveLockGuard state(m_StateLock);
    CRecursiveLockGuard hold(m_ModifierLock);
    std::vector<COrvaneGameModifierInstance*> spells;
    GetSpellModifierInstances(spells);
    for (COrvaneGameModifierInstance* instance : spells) {
        SmartPtr<COrvaneGameModifierInstance> held;
        held.Attach(instance);
        // Undone as it leaves; the other instances keep their order.
        RemoveModifierInstance(instance);
        instance->SetEnded(1);
    }
}

void CCity::DestroyGuardians()
{
    // Collected first: destroying a unit takes it out of the hub's group.
    std::vector<SmartPtr<CUnit>> guardians;
    CSelectableObject* hub = PeekHubGroup();
    for (uint32_t i = 0; hub != nullptr && i < hub->GetGroupedObjectCount(); ++i) {
        SmartPtr<CBasicGameObject> object;
        object.Attach(hub->GetGroupedObject(i));
        CUnit* unit = AsCityUnit(object.Get());
        if (unit != nullptr && unit->IsCityGuardian()) {
            guardians.emplace_back(unit);
        }
    }
    for (const SmartPtr<CUnit>& guardian : guardians) {
        guardian->Destroy(1, 1);
    }
}

void CCity::ChangeOwnerByConquest(int32_t newOwner)
{
    CWorld* world = GetWorld();
    m_PreviousOwner = m_Hub != nullptr ? m_Hub->GetOwner() : -1;
    CPlayer* oldPlayer = world != nullptr ? world->GetPlayer(m_PreviousOwner) : nullptr;
    CPlayer* newPlayer = world != nullptr ? world->GetPlayer(newOwner) : nullptr;
    if (oldPlayer != nullptr && newPlayer != nullptr) {
        if (auto* report = new (std::nothrow) CReportItem_CityConquered(newPlayer, oldPlayer, this)) {
            report->AddRef();
            GetGamePresentation().ShowReportItem(report, 1);
            report->Release();
        }
    }
    if (newOwner != m_PreviousOwner) {
        m_TurnsSinceOwnerChange = 0;
        m_TurnsOccupied = newOwner == m_FoundingOwner ? -1 : 0;
    }
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->ClearQueue();
    }
    // Guardians defend for the founder only; taking a city back keeps them.
    if (newOwner != m_FoundingOwner) {
        DestroyGuardians();
    }
    // The old owner's hold on the city: its spells on it, its list, and its
    // capital (RemoveCity has the player pick the next one).
    if (oldPlayer != nullptr) {
        RemoveSpellModifiers();
        AddRef();
        oldPlayer->RemoveCity(this);
        Release();
    }
    m_IsCapital = 0;
    if (m_Hub != nullptr) {
        HandImprovementOver(m_Hub, oldPlayer, newPlayer, newOwner);
    }
    m_OwnerPlayer = newPlayer;
    // Truncated toward zero: a city of 9 keeps 5, a city of 1 keeps 1.
    AdjustPopulation(int32_t(GetPopulation() * -0.5f), 1, -1);
    if (newPlayer != nullptr) {
        newPlayer->AddCity(this, 1);
        if (newPlayer->GetNumCities() == 1) {
            m_IsCapital = 1;
        }
    }
    {
        std::vector<CImprovement*> improvements;
        GetImprovements(improvements, 0);
        for (CImprovement* improvement : improvements) {
            if (improvement != m_Hub) {
                HandImprovementOver(improvement, oldPlayer, newPlayer, newOwner);
            }
            improvement->Release();
        }
    }
    DestroyUnavailableImprovements();
    RecalculateInfluence();
    {
        CRecursiveLockGuard tiles(m_TileObjectLock);
        for (CCityTileObject* tile : m_TileObjects) {
            if (tile != nullptr) {
                tile->SetOwner(newOwner);
            }
        }
        CRecursiveLockGuard buildTiles(m_BuildTileLock);
        for (CCityTileObject* tile : m_BuildTiles) {
            if (tile != nullptr) {
                tile->SetOwner(newOwner);
            }
        }
    }
    // The tiles carry the new owner's strength, reach and environment from
    // now on, not from the next turn.
    RefreshTileObjects();
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->SetQueuedImprovementsOwner(newOwner);
    }
    DestroyTradeCaravans();
    // Every machine conquers; only the deciding one sends the units out, whose
    // orders then reach the others as events.
    if (!GetGameContext().IsMultiplayer() || GetGameContext().IsHost()) {
        RequestEjectStationedUnits();
    }
    CreateRoutesToOwnCities();
    UpdateDefenderBonuses();
    CalculateResourcesPerTurn(0);
    if (newPlayer != nullptr && m_WallSet == nullptr) {
        SmartPtr<CCityWallSet> wallSet;
        wallSet.Attach(newPlayer->GetCityWallSet());
        SetWallSet(wallSet.Get());
    }
    m_TerritoryDirty = 1;
    m_VisibilityDirty = 1;
    if (world != nullptr) {
        if (world->IsWildlandsPlayer(m_PreviousOwner) != 0) {
            world->NotifyWildlandsAtTile(m_HubTileX, m_HubTileY, newOwner);
        }
        // The land changes hands at once, whoever the players are: a city
        // taken after the turn's territory pass would leave its tiles to the
        // old owner for the whole turn, and every order and decision of that
        // turn would read the stale borders.
        if (!HasGameThread() || IsGameThread()) {
            world->UpdateTerritoryOwnership();
        }
    }
    if (m_RadiusChanged != 0) {
        ApplySightRadius(0);
    }
}

void CCity::DestroyTradeCaravans()
{
    std::vector<CCityTradeInfo*> routes;
    {
        CRecursiveLockGuard hold(m_TradeLock);
        for (const auto& entry : m_TradeRoutes) {
            routes.push_back(entry.second);
        }
    }
    for (CCityTradeInfo* route : routes) {
        route->DestroyCaravan();
        // The partner's route back to this city loses its caravan too; the
        // routes themselves stay.
        CCity* partner = route->PeekTradeCity();
        CCityTradeInfo* back = partner != nullptr && partner != this ? partner->FindTradeRouteTo(m_CityID) : nullptr;
        if (back != nullptr) {
            back->DestroyCaravan();
        }
    }
}
