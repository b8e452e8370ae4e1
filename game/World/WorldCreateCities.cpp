// The founding of cities: the site rule, the name, the hub, the city and
// its registration with the world and its owner.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/ImprovementBuildInfo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{
constexpr const char* DEFAULT_HUB_TYPE = "Outpost";

// The cities of the world the player founded, wherever they stand now:
// a captured city does not move the player's names on, and one it lost
// keeps its name taken.
int32_t CountCitiesFoundedBy(const CWorld& world, int32_t playerIndex)
{
    int32_t founded = 0;
    for (CCity* city : world.HoldCities()) {
        founded += city->GetFounderPlayer() == playerIndex ? 1 : 0;
        city->Release();
    }
    return founded;
}

// The owner faction's city name for its next city: the faction's list in
// order, one per city the player founded; empty when the list is used up or
// there is no owner or faction.
std::string PickFactionCityName(const CWorld& world, const CPlayer* owner)
{
    if (owner == nullptr) {
        return std::string();
    }
    CDataDefObject* faction = owner->GetFaction();
    if (faction == nullptr) {
        return std::string();
    }
    const CFactionConfig* config = dynamic_cast<const CFactionConfig*>(faction);
    const std::string name =
        config != nullptr ? config->GetCityName(CountCitiesFoundedBy(world, owner->GetPlayerIndex())) : std::string();
    faction->Release();
    return name;
}

// The name when neither the caller nor the faction gives one: one the
// "WorldNameRuleset" rules make up, or "City <id>" when there are none.
std::string MakeDefaultCityName(int32_t cityId)
{
    std::string name;
    if (const CNameGenerator* generator = GetNameGenerator()) {
        generator->GenerateName("WorldNameRuleset", name);
    }
    if (name.empty()) {
        const char* word = GetGameTextOrKey("DefaultObjectNames", "City");
        FormatString(name, "%s %d", word != nullptr ? word : "City", cityId);
    }
    return name;
}

// Takes a hub that no city will own back out of the world: its quadrant
// marks, its limited-type count, its place in the improvement list and on
// the map. Releases the caller's reference.
void DiscardHub(CWorld& world, CImprovement* hub)
{
    hub->SetDestroyed(true, true);
    {
        CRecursiveLockGuard hold(world.ImprovementLock);
        auto& list = world.Improvements;
        const auto found = std::find(list.begin(), list.end(), hub);
        if (found != list.end()) {
            list.erase(found);
            hub->Release();
        }
    }
    world.NoteImprovementsChanged();
    hub->RemoveFromWorld();
    hub->Release();
}
} // namespace

CCity* CWorld::CreateCity(int32_t playerIndex, const char* cityName, int32_t cityID, int32_t x, int32_t y,
                          const char* hubTypeName, int32_t buildFlag, int32_t runFoundingSteps, int32_t payCosts,
                          int32_t hubID, int32_t foundedInPlay, int32_t useDefaultYields)
{
    (void)runFoundingSteps;
    // A game being loaded restores its cities where they stood, whatever
    // the founding rule says of them now.
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs != nullptr && IsLoadingGame == 0) {
        const uint32_t nearest = GetDistanceToNearestCity(x, y, -1);
        if (nearest != NO_CITY_DISTANCE && nearest < uint32_t(std::max(defs->GetMinDistanceBetweenCities(), 0))) {
            return nullptr;
        }
    }
    const std::string hubType = hubTypeName != nullptr && hubTypeName[0] != '\0' ? hubTypeName : DEFAULT_HUB_TYPE;
    if (cityID != NO_ID) {
        // Two cities of one id would make every lookup by id ambiguous.
        CCity* existing = GetCityByID(cityID);
        if (existing != nullptr) {
            existing->Release();
            EchoDebugMessage("ERROR: CWorld::CreateCity: city id %d is already taken, city not made", cityID);
            return nullptr;
        }
    }
    CPlayer* owner = GetPlayer(playerIndex);
    std::string name = cityName != nullptr ? cityName : "";
    if (name.empty()) {
        name = PickFactionCityName(*this, owner);
    }
    CImprovementType* hubTypeDef = FindImprovementTypeByName(hubType.c_str());
    if (hubTypeDef == nullptr) {
        EchoDebugMessage("WARNING: CWorld::CreateCity: no improvement type %s for the hub, city not made",
                         hubType.c_str());
        return nullptr;
    }
    CImprovementBuildInfo request(playerIndex, hubTypeDef);
    hubTypeDef->Release();
    request.SetTile(x, y, SubTileData(GetImprovementTypeQuarters(hubType.c_str())), 0);
    request.Founding = 1;
    request.FlagWord = buildFlag;
    request.CostsPaid = payCosts == 0 ? 1 : 0;
    request.ObjectID = hubID;
    request.Name = name;
    // What the site yields, read before the hub's terrain is painted over:
    // the game's default founding yields when asked for, else the sum
    // around the tile, with a computer player's floor under it.
    std::map<std::string, float> siteYields;
    if (useDefaultYields != 0) {
        if (defs != nullptr) {
            defs->GetStartingCityTileYields(siteYields);
        }
    } else {
        SumTileYieldsAround(siteYields, x, y);
        ApplyComputerFoundingFloor(owner, x, y, siteYields);
    }
    // The city stands in the open: its tile's forest is felled.
    DestroyForestAtTile(x, y, -1, 0);
    CImprovement* hub = CreateImprovement(&request);
    if (hub == nullptr) {
        PaintCityTerrain(x, y);
        return nullptr;
    }

    const int32_t id = ClaimObjectID(NextCityID, cityID);
    CCity* city = new (std::nothrow) CCity(id);
    if (city == nullptr) {
        EchoDebugMessage("ERROR: CWorld::CreateCity: out of memory making city %d", id);
        DiscardHub(*this, hub);
        PaintCityTerrain(x, y);
        return nullptr;
    }
    city->AddRef();   // the caller's
    if (name.empty()) {
        name = MakeDefaultCityName(id);
        hub->SetName(name);
    }

    city->SetCityHub(hub);
    city->AddStartingTileYields(siteYields);
    city->SetCityName(name.c_str());
    city->UpdateCityWalls();
    city->SetFoundingInfo(playerIndex, TurnNumber);
    city->SetFoundingOwner(playerIndex);

    AddCity(city);
    hub->SetOwnerCity(id);
    {
        CRecursiveLockGuard hold(RoadNetworkLock);
        RoadNetworks[id] = id;
    }

    if (owner != nullptr) {
        if (owner->GetNumCities() == 0) {
            city->SetCapital(1);
        }
        owner->AddCity(city, 1);
        if (foundedInPlay) {
            // The owner's founding bonuses: a level-up per started level,
            // and people for a first city.
            const float levels = owner->GetAbilityValue("A_CityLevelUp");
            for (int32_t level = 0; levels > 0.0f && float(level) < std::ceil(levels); ++level) {
                city->ForceLevelUp();
            }
            if (city->IsCapital()) {
                city->AdjustPopulation(int32_t(owner->GetAbilityValue("A_FreePopulation")), 1, -1);
            }
        }
    }
    if (payCosts != 0) {
        hub->DeductConstructionCosts();
        if (playerIndex == LocalPlayerIndex) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    hub->OnConstructionComplete(1, request.Founding);
    hub->Release();
    return city;
}

int32_t CWorld::PaintCityTerrain(int32_t x, int32_t y)
{
    if (IsRiverAtTile(x, y) != 0) {
        return 0;
    }
    if (PaintTileTerrainByName(x, y, "City", 1, false, true, true) != 0) {
        return 1;
    }
    // Data that names no terrain "City" paints the first of the city category.
    CTerrainType* type = FindFirstTerrainTypeOfCategory(TERRAIN_CATEGORY_CITY);
    if (type == nullptr) {
        return 0;
    }
    const int32_t painted = PaintTileTerrain(x, y, type, 1, false, true, true);
    type->Release();
    return painted;
}
