#include "CityReport.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/City/CityResourceData.h"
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
    for (CCity* city : HoldCitiesById(world)) {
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
