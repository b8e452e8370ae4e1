// A unit founds its owner's kingdom, a further city or an outpost.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitCityEventRecords.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/MapSelection.h"
#include "game/Triggers/CampaignDef.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>
#include <vector>

namespace
{
// Posts founding orders to the unit's own listener, decides whether a unit may found a kingdom,
// and creates the city. The two Request methods only post a record; FoundKingdom does the work
// through BuildCity and then sets the flag that MayFoundKingdom reads. FoundKingdom does not ask
// MayFoundKingdom itself, so that test belongs to the caller. The city that comes back is borrowed
// and must not be released by the caller.
constexpr int32_t FOUNDER_STEP_MOVES = 8;   // one move point in eighths
constexpr const char* FOUND_KINGDOM_FLAG = "FoundKingdom";
// Kept among the owner's seen events, so the scene and its sound play once per player.
constexpr const char* FIRST_CAPITAL_SCENE_FLAG = "MINICUTSCENE_FOUND_CAPITAL";

// The action an "UnlockAction" modifier's StrVal names; 0 for any other.
int32_t FoundingUnlockedActionNumber(const std::string& name)
{
    static const struct
    {
        const char* name;
        int32_t action;
    } ACTIONS[] = {{"BuildTown", 1}, {"BuildRoad", 3}, {"BuildImprovement", 12}, {"LaySiege", 14}, {"Fortify", 16}};
    // Names are compared without regard to case. Since 0 stands for no match, no action in the
    // table may be numbered 0.
    for (const auto& entry : ACTIONS) {
        if (platform::EqualsNoCase(name.c_str(), entry.name)) {
            return entry.action;
        }
    }
    return 0;
}

// Posts the record to the unit's own listener; the record is dropped when
// there is nowhere to post it.
int32_t PostFoundingOrder(int32_t listenerId, const char* eventName, CEventData* record)
{
    // This function owns the record from the call on: it is either deleted here or handed over
    // with the event.
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || listenerId == 0) {
        delete record;
        return 0;
    }
    centre->PostTo(uint32_t(listenerId), CEvent(eventName, record));
    return 1;
}
} // namespace

// A result of 1 means that the order was posted, not that a kingdom was founded. The centre and
// the listener are checked first, so no record is made that could not be delivered.
int32_t CUnit::RequestFoundKingdom()
{
    if (GetGameEventCenter() == nullptr || GetListenerId() == 0) {
        return 0;
    }
    // The nothrow form gives null when memory runs out, which the next test turns into a result of
    // 0.
    auto* record = new (std::nothrow) CEventData_UnitFoundKingdom();
    if (record == nullptr) {
        return 0;
    }
    return PostFoundingOrder(GetListenerId(), CEventData_UnitFoundKingdom::EVENT_NAME, record);
}

int32_t CUnit::RequestBuildTownHall()
{
    if (GetGameEventCenter() == nullptr || GetListenerId() == 0) {
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_UnitBuildTownHall();
    if (record == nullptr) {
        return 0;
    }
    return PostFoundingOrder(GetListenerId(), CEventData_UnitBuildTownHall::EVENT_NAME, record);
}

// The unit's own actions are asked first; only then are the modifiers of its type and abilities
// gathered and searched for one that unlocks the action.
bool CUnit::HasUnlockedAction(int32_t action) const
{
    if (CanPerformActionByItself(action)) {
        return true;
    }
    std::vector<COrvaneGameModifier*> modifiers;
    GetTypeAndAbilityModifiers(modifiers);
    bool unlocked = false;
    // The loop runs to the end even after a match, because each modifier gathered carries a
    // reference to release.
    for (COrvaneGameModifier* modifier : modifiers) {
        if (modifier != nullptr && !unlocked && modifier->IsUnlockAction() &&
            FoundingUnlockedActionNumber(modifier->StrVal) == action) {
            unlocked = true;
        }
        if (modifier != nullptr) {
            modifier->Release();
        }
    }
    return unlocked;
}

bool CUnit::MayFoundKingdom() const
{
    const CPlayer* owner = GetOwnerPlayer();
    if (owner == nullptr) {
        return false;
    }
    // A campaign's sovereign founds one kingdom while it holds a city, and
    // none at all in a scenario that forbids building cities.
    if (GetGameContext().IsCampaign()) {
        if (owner->GetNumCities() != 0) {
            return false;
        }
        const CCampaignDef* campaign = GetGameContext().GetCampaign();
        if (campaign != nullptr && !campaign->CanBuildCities()) {
            return false;
        }
    }
    // Until the owner has founded a kingdom, this allows it outside a campaign even if the owner
    // already holds cities.
    if (!owner->HasSeenFirstTimeEvent(FOUND_KINGDOM_FLAG)) {
        return true;
    }
    if (owner->GetNumCities() != 0) {
        return false;
    }
    // A kingdom may be founded again only once every unit able to found a
    // city is gone too.
    bool founderLeft = false;
    // One living unit that can build a town or found a kingdom is enough to refuse, even when the
    // owner has no city left.
    owner->ForEachUnit([&](CUnit* unit) {
        if (unit != nullptr && !unit->IsDestroyed() &&
            (unit->HasUnlockedAction(ACTION_BUILD_TOWN) || unit->CanPerformActionByItself(ACTION_FOUND_KINGDOM))) {
            founderLeft = true;
        }
    });
    return !founderLeft;
}

// outFlag becomes 1 when the founder is given moves to step off the hub. It stays 0 if the
// founding fails, if option puts the unit into the city, or if no destination is given and the
// unit does not stand on the hub tile.
CCity* CUnit::FoundKingdom(const std::string& name, int32_t cityId, int32_t destX, int32_t destY, int32_t foundX,
                           int32_t foundY, int32_t& outFlag, int32_t hubId, int32_t option)
{
    outFlag = 0;
    CPlayer* owner = GetOwnerPlayer();
    std::string cityName = name;
    if (owner != nullptr) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(owner->GetFaction());
        if (faction.Get() != nullptr) {
            const std::vector<std::string>& names = faction->GetCityNames();
            // The caller's name is used only when no faction is found. Otherwise the faction's
            // first city name replaces it, or an empty name if the faction lists none.
            cityName = names.empty() ? std::string() : names.front();
        }
    }
    CCity* city = BuildCity(cityName, cityId, foundX, foundY, hubId);
    if (city == nullptr) {
        EchoDebugMessage("WARNING: Sovereign %s failed to start a new kingdom/empire", GetName().c_str());
        return nullptr;
    }
    if (owner != nullptr) {
        // Set only once the city exists, so a failed attempt does not use up the first founding.
        owner->AddSeenEvent(FOUND_KINGDOM_FLAG);
    }
    CWorld* world = GetWorld();
    if (option != 0) {
        // A unit in an army brings the whole army into the city, not just itself.
        CUnit* leader = GetArmy() != nullptr ? GetArmy() : this;
        leader->SetCity(city);
    } else {
        int32_t stepX = -1;
        int32_t stepY = -1;
        // A destination handed in is used as it stands; both coordinates must be set for it to
        // count.
        if (destX != -1 && destY != -1) {
            stepX = destX;
            stepY = destY;
            outFlag = 1;
        } else if (world != nullptr && GetTileX() == city->GetHubTileX() && GetTileY() == city->GetHubTileY()) {
            // Only the deciding machine draws the tile (its record carries
            // it to the others); a client without one found none either.
            if (!IsMultiplayerClient()) {
                world->FindEmptyTileNear(city->GetHubTileX(), city->GetHubTileY(), stepX, stepY, 1);
            }
            outFlag = 1;
        }
        if (outFlag != 0) {
            // With 4 eighths left the founder now has 12, enough for a full step even if it had
            // spent all its moves. The moves are granted even when no empty tile was found.
            CMobileGameObject::SetMovesLeft(GetMovesLeft() + FOUNDER_STEP_MOVES);
            if (owner != nullptr) {
                owner->UpdateUnitAwaitingOrders(this);
            }
            if (stepX != -1 && stepY != -1) {
                SetDestinationTile(stepX, stepY);
            }
        }
    }
    // The scene, the territory update and the tutorial phase run only where the owner is the local
    // player.
    if (owner != nullptr && world != nullptr && GetOwner() == world->LocalPlayerIndex) {
        if (!owner->HasSeenFirstTimeEvent(FIRST_CAPITAL_SCENE_FLAG)) {
            const bool empire = owner->IsEmpire();
            GetGamePresentation().ShowCutSceneMessage(empire ? "Minicut_F_FoundCapital" : "Minicut_K_FoundCapital",
                                                      "MiniCutscene_FoundKingdom_Title",
                                                      "MiniCutscene_FoundKingdom_Text", nullptr);
            GetGamePresentation().PlaySound(empire ? "Cue_First_City_Fallen" : "Cue_First_City_Kingdom", 0, 0);
            owner->AddSeenEvent(FIRST_CAPITAL_SCENE_FLAG);
        }
        world->UpdateTerritoryOwnership();
        world->OnTutorialPhase("TutorialPhase_BuildCity", 1);
    }
    OpenTutorialPage("FIRST_CITY_FOUNDED", GetOwner(), this);
    return city;
}

CCity* CUnit::BuildCity(const std::string& name, int32_t cityId, int32_t x, int32_t y, int32_t hubId)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    // If either coordinate is -1, both are replaced: x 5 with y -1 founds on the unit's own tile,
    // not in column 5.
    if (x == -1 || y == -1) {
        x = GetTileX();
        y = GetTileY();
    }
    CPlayer* owner = GetOwnerPlayer();
    // This hub type stands for a unit without an owner player; otherwise the owner is asked to
    // fill in the name.
    std::string hubType = "Outpost";
    if (owner != nullptr) {
        owner->GetCityHubTypeName(hubType);
    }
    CCity* city = world->CreateCity(GetOwner(), name.c_str(), cityId, x, y, hubType.c_str(), 0, 1, 1, hubId, 1, 0);
    if (city == nullptr) {
        return nullptr;
    }
    // The world's list keeps the city; the caller borrows it.
    city->Release();

    // The first population: the founder's troops, or the game's starting
    // population for a champion; a change like any other, so the hub's
    // level barrier is asked at once.
    const COrvaneDefs* defs = GetGlobalDefs();
    const int32_t population =
        IsChampion() ? (defs != nullptr ? int32_t(defs->PlayerStartingPopulation) : 0) : GetTroopCount();
    city->AdjustPopulation(population, 1, -1);

    if (owner != nullptr && GetOwner() == world->LocalPlayerIndex) {
        world->StepMusicArrangement();
        world->UpdateAmbientSound(0);
        IGamePresentation& screens = GetGamePresentation();
        // The selection is cleared before the new hub is selected, so it passes from the founder
        // to the city.
        SetSelectedObject(nullptr);
        SelectCityHub(city, 0);
        // A capital gets no sound here; FoundKingdom plays its own cue for a player's first one.
        if (!city->IsCapital()) {
            screens.PlaySound("Cue_NewCityBuilt_1", 0, 0);
        }
        world->UpdateTerritoryOwnership();
    }
    return city;
}
