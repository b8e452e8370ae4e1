#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/EventSem.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/Thread.h"
#include "engine/SectorMapper.h"
#include "game/Battle/PendingBattles.h"
#include "game/City/City.h"
#include "game/Game/ResourceHoard.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Dungeon.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Road.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Forest.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/FamilyTreeNode.h"
#include "game/Player/Player.h"
#include "game/Shell/DeferredPanelUpdates.h"
#include "game/World/IWorldClearListener.h"
#include "game/World/ShellShutdown.h"
#include "game/processes/WorldProcesses.h"

#include <algorithm>
#include <string>

namespace
{
// Empties one list under its lock, giving back the list's reference on
// every entry.
template <class Container, class Lock>
void ReleaseAll(Container& list, Lock& lock)
{
    CRecursiveLockGuard hold(lock);
    for (auto* object : list) {
        if (object != nullptr) {
            object->Release();
        }
    }
    list.clear();
}

template <class Container>
void ReleaseAllUnlocked(Container& list)
{
    for (auto* object : list) {
        if (object != nullptr) {
            object->Release();
        }
    }
    list.clear();
}
}

void CWorld::Clear()
{
    NotifyWorldClearListeners(&IWorldClearListener::OnDropGameMessageData);

    // Waits until the thread has ended: none may outlive the world it uses.
    StopAIThread();
    // The shell's processes that act on this world go before anything they
    // hold is torn down, unrun: the next world must not see this one's
    // battles applied. No other thread can start one now. A world made or
    // cleared beside the game's own has none.
    if (GetWorld() == this) {
        EndWorldProcesses();
        // The panel changes still waiting for a frame name this game's
        // objects: the next game's first frame must not show them, nor may
        // they keep an object past the clear below.
        ClearDeferredPanelUpdates();
    }

    ReleaseMapData();
    ReleaseTacticalMapData();

    // The waiting battles hold their units: they go before the units do.
    ClearPendingBattles();
    NotifyWorldClearListeners(&IWorldClearListener::OnResetBattleState);

    EmptyLandTiles.clear();

    ResetGameState();
    ResetTurnTallies();

    ReleaseMapResources();
    ReleaseMapDefinition();

    EmptyObjectLists();

    // The units of the last battle are taken off the tactical mapper and, as
    // no list below lets go of them, released here so that they do not
    // outlive their game.
    {
        CRecursiveLockGuard hold(TacticalUnitLock);
        for (CWorldUnit* unit : TacticalUnits) {
            if (unit == nullptr) {
                continue;
            }
            if (CSectorMapper* mapper = unit->GetSectorMapper()) {
                mapper->RemoveObject(unit);
            }
            unit->SetSectorMapper(nullptr);
            unit->Release();
        }
        TacticalUnits.clear();
    }

    ClearPlayers();

    DetachObjectsFromSectorMapper(GetWorldSectorMapper());
    DetachObjectsFromSectorMapper(GetTacticalSectorMapper());
    DeleteDestroyedGameObjects();
    DestroyAllGameObjects();

    NotifyWorldClearListeners(&IWorldClearListener::OnReleaseUnusedGraphics);
    DestroyWorldSectorMapper();
    // A battle map read without a battle leaves its mapper; it goes with the
    // game too.
    DestroyTacticalSectorMapper();
    ReleaseMapResources();

    if (Listener != nullptr) {
        if (CGameEventCenter* centre = GetGameEventCenter()) {
            centre->UnregisterListener(Listener->GetListenerID());
        }
        Listener = nullptr;
    }

    DestroyGameEventCenter();
    if (!IsShellShuttingDown()) {
        CreateGameEventCenter();
    }

    NotifyWorldClearListeners(&IWorldClearListener::OnResetPerGameCaches);

    ClearTileMarkersAndEffects();

    NPCNamesToSpawn.clear();
    SecondNameList.clear();
    // Every modifier instance belongs to this game; none may act on the next.
    {
        CRecursiveLockGuard holdModifiers(GameModifierLock);
        ReleaseAllUnlocked(GameModifierInstances);
    }

    // State keyed by the ids of this game's objects would be read wrongly
    // by the next game, whose ids start again at 0.
    {
        CRecursiveLockGuard hold(RoadNetworkLock);
        RoadNetworks.clear();
    }
    {
        CRecursiveLockGuard hold(ImprovementLock);
        LimitedImprovements.clear();
    }
    ChangedTiles.clear();

    TutorialPhase = 0;
    EndTurnState = 0;
    IsClearing = 0;
}

void CWorld::EmptyObjectLists()
{
    {
        // Links first: an army's leader and its members hold each other, and
        // a slain army has already left the object manager's lists, whose
        // end of game would otherwise break the ring. They are dropped on
        // held copies outside the unit lock: a unit's own locks come first.
        std::vector<CWorldUnit*> held;
        {
            CRecursiveLockGuard hold(UnitLock);
            // The boats are among the units.
            for (CWorldUnit* unit : Units) {
                if (unit != nullptr) {
                    unit->AddRef();
                    held.push_back(unit);
                }
            }
        }
        for (CWorldUnit* unit : held) {
            unit->DropObjectLinks();
        }
        // A slain sovereign leaves the world's list at the next purge but its
        // player keeps it to the end: what it wore would outlive the game.
        for (CPlayer* player : Players) {
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(player != nullptr ? player->GetSovereign() : nullptr);
            if (sovereign && sovereign->IsDestroyed() &&
                std::find(held.begin(), held.end(), sovereign.Get()) == held.end()) {
                sovereign->DropObjectLinks();
            }
        }
        for (CWorldUnit* unit : held) {
            unit->Release();
        }
        // A unit slain in the last turns has left the world's list, but the
        // object manager keeps it for its deletion passes, with whatever it
        // carried or wore: it lets go of that here too.
        DropLinksOfDestroyedUnits();
        CRecursiveLockGuard hold(UnitLock);
        ReleaseAllUnlocked(Units);
        ReleaseAllUnlocked(Boats);
    }
    {
        CRecursiveLockGuard hold(ItemLock);
        for (CGameItem* item : Items) {
            if (item == nullptr) {
                continue;
            }
            // The units let theirs go above; a holder outside the world (a
            // screen, a trade) still keeps the item alive: say so, it would
            // otherwise outlive its game unseen.
            const std::string typeName = item->GetTypeName();
            const int32_t left = item->Release();
            if (left > 0) {
                EchoDebugMessage("WARNING: World leaked an item of type %s: %ld Refs ", typeName.c_str(),
                                 long(left));
            }
        }
        Items.clear();
    }
    {
        // Let go of first, so that the list's references are the last.
        std::shared_ptr<const CStatImprovementCopy> copy;
        {
            std::lock_guard<std::mutex> hold(StatImprovementCopyLock);
            copy = std::move(StatImprovementCopy);
        }
    }
    {
        CRecursiveLockGuard hold(ImprovementLock);
        for (CImprovement* improvement : Improvements) {
            if (improvement != nullptr) {
                improvement->SetDestroyed(true, false);
                improvement->SetRegistered(false);
                improvement->Release();
            }
        }
        Improvements.clear();
    }
    NoteImprovementsChanged();
    ReleaseAll(Outposts, ImprovementLock);
    ReleaseAll(TileEffectImprovements, TileEffectImprovementLock);
    ReleaseAll(Mountains, MountainLock);
    ReleaseAll(Roads, RoadLock);
    ReleaseAll(Forests, ForestLock);
    ReleaseAll(TacticalForests, ForestLock);
    ReleaseAll(GoodieHuts, GoodieHutLock);
    ReleaseAll(TacticalGoodieHuts, GoodieHutLock);
    ReleaseAll(Dungeons, DungeonLock);
    ReleaseAll(Shards, ShardLock);
    ReleaseAll(ResourceHoards, ResourceHoardLock);
    ReleaseAll(WorldProps, WorldPropLock);
    ReleaseAll(AttachedWorldProps, WorldPropLock);
    ReleaseAll(TacticalWorldProps, WorldPropLock);
    ReleaseAll(TacticalAttachedWorldProps, WorldPropLock);
    RecountAttachedWorldProps();
    ReleaseAll(RiverObjects, RiverObjectLock);
    // The family tree shows this game's members by their ids, which the
    // next game gives out again.
    ClearFamilyTreeNodes();
    ReleaseAll(DynastyMembers, DynastyLock);
    ReleaseAll(ClothObjects, ClothObjectLock);
    ReleaseAll(QuestLocations, QuestLocationLock);
    {
        // Two trading cities hold each other through their routes: the
        // routes go first, or neither city would ever be freed. A city a
        // window still holds (the main screen's city list keeps its rows
        // until its next frame) lets go of everything it holds now: a load
        // replaces the definitions before that window lets go of the city,
        // and the city would then release a wall set already deleted.
        for (CCity* city : HoldCities()) {
            city->DeleteTradeRoutes();
            city->Reset();
            city->Release();
        }
    }
    ReleaseAll(Cities, CityLock);
    MapStartNPCs.clear();
    MapStartCreatures.clear();
    MapStartImprovements.clear();
    MapStartQuests.clear();
    // The next game must not take the last map's minor factions.
    MapStartMinorFactions.clear();
    PlacedUniqueResourceTypes.clear();
    SkipInitialQuestLocations = 0;
}

void CWorld::ClearPlayers()
{
    for (CPlayer*& player : Players) {
        delete player;
        player = nullptr;
    }
    Players.assign(MAX_PLAYERS, nullptr);
    {
        CRecursiveLockGuard hold(WildlandsLock);
        ReleaseAllUnlocked(WildlandsInstances);
    }
    MajorPlayerCount = 0;
}
