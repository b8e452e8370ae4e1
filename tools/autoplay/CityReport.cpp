#include "CityReport.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTradeInfo.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Road.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Hundredths: the digest takes floats as whole numbers.
int32_t CityReportHundredths(float value)
{
    return int32_t(std::lround(double(value) * 100.0));
}


// " (DESIGN progress/cost)" of the unit at the head of the training queue;
// "" with none.
std::string FormatTrainingHead(const CCity& city)
{
    const CCityBuildingManager* queue = city.GetBuildingManager();
    SmartPtr<CUnitInTraining> head;
    if (queue != nullptr) {
        head.Attach(queue->GetUnitInTraining(0));
    }
    if (head.Get() == nullptr) {
        return std::string();
    }
    char text[160];
    std::snprintf(text, sizeof(text), " (%s %.1f/%.1f)", head->GetUnitTypeInternalName().c_str(),
                  double(head->GetProgress()), double(head->GetTotalCost()));
    return text;
}

// "route A -> B: turn T: road N tiles level L, caravan C at X,Y to city Z,
// gold xM" for each of the city's routes, by partner id; "no road" and
// "no caravan" stand for what the route lacks.
void AppendRouteLines(const CWorld& world, const CCity& city, const std::vector<CCity*>& cities, int32_t turn,
                      std::vector<std::string>& lines)
{
    for (const CCity* partner : cities) {
        const CCityTradeInfo* route = partner != &city ? city.FindTradeRouteTo(partner->GetCityID()) : nullptr;
        if (route == nullptr) {
            continue;
        }
        char road[64] = "no road";
        if (const CRoad* built = route->PeekRoad()) {
            std::snprintf(road, sizeof(road), "road %d tiles level %d", int(built->GetPath().size()),
                          int(built->GetRoadLevel()));
        }
        char caravan[96] = "no caravan";
        SmartPtr<CUnit> unit;
        if (route->HasCaravan() != 0) {
            unit.Attach(world.GetUnitByID(route->GetCaravanId()));
        }
        if (const auto* walker = dynamic_cast<const CCaravan*>(unit.Get())) {
            std::snprintf(caravan, sizeof(caravan), "caravan %d at %d,%d to city %d", int(walker->GetObjectID()),
                          int(walker->GetTileX()), int(walker->GetTileY()), int(walker->GetTargetCityId()));
        }
        char line[256];
        std::snprintf(line, sizeof(line), "route %d -> %d: turn %d: %s, %s, gold x%.2f", int(city.GetCityID()),
                      int(partner->GetCityID()), int(turn), road, caravan,
                      double(city.GetTradeMultiplierWith(partner, "Gold")));
        lines.emplace_back(line);
    }
}
} // namespace

// The world's cities by id, each with a reference the caller releases: a
// loaded game lists them player by player, a running one as they were made.
std::vector<CCity*> HoldCitiesById(const CWorld& world)
{
    std::vector<CCity*> cities = world.HoldCities();
    std::sort(cities.begin(), cities.end(),
              [](const CCity* a, const CCity* b) { return a->GetCityID() < b->GetCityID(); });
    return cities;
}

std::vector<std::string> FormatCityLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    const std::vector<CCity*> cities = HoldCitiesById(world);
    for (CCity* city : cities) {
        char line[512];
        std::snprintf(line, sizeof(line),
                      "city %d: turn %d: owner %d, population %.1f, level %d, food %.1f, production %.1f, gold %.1f "
                      "a turn, gold stored %.1f, queue %d, training %d%s, stationed %d",
                      int(city->GetCityID()), int(turn), int(city->GetOwnerPlayerId()), double(city->GetPopulation()),
                      int(city->GetLevel()), double(city->GetResourceValue("Food", nullptr)),
                      double(city->GetResourceValue("Production", nullptr)),
                      double(city->GetResourceValue("Gold", nullptr)), double(city->GetResourceStock("Gold")),
                      int(city->GetProductionQueueLength()), int(city->GetTrainingQueueLength()),
                      FormatTrainingHead(*city).c_str(), int(city->CountStationedObjects(CCity::ANY_OWNER, false)));
        lines.emplace_back(line);
        AppendRouteLines(world, *city, cities, turn, lines);
    }
    for (CCity* city : cities) {
        city->Release();
    }
    return lines;
}

std::vector<std::string> FormatQueueLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (CCity* city : HoldCitiesById(world)) {
        std::string entries;
        const CCityBuildingManager* queue = city->GetBuildingManager();
        const int32_t count = queue != nullptr ? queue->GetQueueEntryCount() : 0;
        for (int32_t position = 0; position < count; ++position) {
            const int32_t index = queue->GetQueueEntryIndex(position);
            char entry[160] = "(missing)";
            if (queue->GetQueueEntryKind(position) == 1) {
                SmartPtr<CUnitInTraining> training;
                training.Attach(queue->GetUnitInTraining(index));
                if (training.Get() != nullptr) {
                    std::snprintf(entry, sizeof(entry), "train %s %.1f/%.1f",
                                  training->GetUnitTypeInternalName().c_str(), double(training->GetProgress()),
                                  double(training->GetTotalCost()));
                }
            } else {
                SmartPtr<CImprovement> improvement;
                improvement.Attach(queue->GetQueuedImprovement(index, 1));
                if (improvement.Get() != nullptr) {
                    const char* type = improvement->GetTypeInternalName();
                    std::snprintf(entry, sizeof(entry), "%s %d,%d", type != nullptr && type[0] != '\0' ? type : "-",
                                  int(improvement->GetTileX()), int(improvement->GetTileY()));
                }
            }
            entries += (position > 0 ? ", " : "") + std::string(entry);
        }
        char head[64];
        std::snprintf(head, sizeof(head), "queue %d: turn %d: ", int(city->GetCityID()), int(turn));
        lines.push_back(head + (entries.empty() ? std::string("empty") : entries));
        city->Release();
    }
    return lines;
}

void CollectCityStateWords(CCity& city, std::vector<int32_t>& words)
{
    words.push_back(city.GetCityID());
    words.push_back(city.GetOwnerPlayerId());
    words.push_back(CityReportHundredths(city.GetPopulation()));
    words.push_back(city.GetLevel());
    words.push_back(city.IsCapital() ? 1 : 0);
    words.push_back(city.GetTurnsSinceOwnerChange());
    words.push_back(city.IsUnderSiege() ? 1 : 0);
    words.push_back(city.HasPendingLevelUp());
    words.push_back(city.WasRushedThisTurn());
    words.push_back(int32_t(city.GetTroopReserve()));
    words.push_back(city.GetProductionQueueLength());
    words.push_back(city.GetTrainingQueueLength());
    words.push_back(city.GetResourceDataCount());
    for (int32_t i = 0; i < city.GetResourceDataCount(); ++i) {
        CityResourceData* data = city.GetResourceDataAt(i);
        words.push_back(data != nullptr ? CityReportHundredths(data->GetStored()) : -1);
    }
}
