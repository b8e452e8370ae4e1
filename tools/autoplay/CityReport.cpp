/*
 * Builds the text lines that describe cities, trade routes, queues, bonuses, outposts and shops
 * for one turn, and packs a city's state into whole numbers. The public formatters get their
 * cities from HoldCitiesById, so lines come out in id order. Each of them owes every city in that
 * list one Release, made after its last use of the city. The helpers in the unnamed namespaces
 * return a piece of text or append to the caller's lines, and leave the city references alone.
 * CollectCityStateWords stands apart: it works on a city the caller holds and releases nothing.
 */
#include "CityReport.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityTradeInfo.h"
#include "game/Defs/GameItemType.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Road.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Hundredths: the digest takes floats as whole numbers.
int32_t CityReportHundredths(float value)
{
    // Rounds to nearest, since a plain cast would cut downwards: 0.29f times 100 is about
    // 28.999999, which a cast turns into 28 and lround into 29. Halves go away from zero.
    return int32_t(std::lround(double(value) * 100.0));
}


// " (DESIGN progress/cost)" of the unit at the head of the training queue;
// "" with none.
std::string FormatTrainingHead(const CCity& city)
{
    const CCityBuildingManager* queue = city.GetBuildingManager();
    SmartPtr<CUnitInTraining> head;
    if (queue != nullptr) {
        // The smart pointer takes over what GetUnitInTraining returns, so neither return below
        // needs a Release call.
        head.Attach(queue->GetUnitInTraining(0));
    }
    // Catches both a city without a building manager and a queue with nothing at position 0.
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
        // The city itself is in the list too and is passed over here as its own partner. Since the
        // list is sorted by id, the routes come out by partner id.
        const CCityTradeInfo* route = partner != &city ? city.FindTradeRouteTo(partner->GetCityID()) : nullptr;
        if (route == nullptr) {
            continue;
        }
        // The buffer starts with the fallback text and is overwritten only if a road exists, so
        // the line below can print it either way.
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
        // A dynamic_cast of a null pointer gives null, so one test covers three cases that all
        // keep "no caravan": the route has none, the id finds no unit, or the unit found is not a
        // CCaravan.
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
    // Without the sort, the same world could list its cities in a different order after loading,
    // and two reports of it would not compare line by line.
    std::sort(cities.begin(), cities.end(),
              [](const CCity* a, const CCity* b) { return a->GetCityID() < b->GetCityID(); });
    return cities;
}

// Writes one summary line per city, followed at once by that city's route lines, so a route line
// belongs to the nearest city line above it.
std::vector<std::string> FormatCityLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    const std::vector<CCity*> cities = HoldCitiesById(world);
    for (CCity* city : cities) {
        char line[512];
        // The string returned by FormatTrainingHead lives until the end of this whole statement,
        // so its c_str() stays valid during the call. With nothing in training it is empty and the
        // text runs straight on to ", stationed".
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
    // Released in a separate loop because AppendRouteLines walks the full list for every city:
    // letting one go earlier would leave later cities reading a partner no longer held.
    for (CCity* city : cities) {
        city->Release();
    }
    return lines;
}

// Writes one line per city with its queue entries in queue order, units and improvements mixed. A
// city without a building manager counts as having zero entries.
std::vector<std::string> FormatQueueLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (CCity* city : HoldCitiesById(world)) {
        std::string entries;
        const CCityBuildingManager* queue = city->GetBuildingManager();
        const int32_t count = queue != nullptr ? queue->GetQueueEntryCount() : 0;
        for (int32_t position = 0; position < count; ++position) {
            // Position is the place in the combined queue, while index is what the lookups below
            // take. The kind is asked by position and the entry fetched by index, so the two must
            // not be swapped.
            const int32_t index = queue->GetQueueEntryIndex(position);
            // Stays in place when the lookup returns null, so the entry still shows up and the
            // later ones keep their place in the line.
            char entry[160] = "(missing)";
            // Kind 1 is a unit in training; every other kind is looked up as an improvement.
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
            // The separator goes before every entry but the first, so two entries read like "train
            // A 3.0/10.0, B 12,30". The std::string around entry is needed because two character
            // pointers cannot be added.
            entries += (position > 0 ? ", " : "") + std::string(entry);
        }
        char head[64];
        std::snprintf(head, sizeof(head), "queue %d: turn %d: ", int(city->GetCityID()), int(turn));
        lines.push_back(head + (entries.empty() ? std::string("empty") : entries));
        // Released inside the loop, unlike in FormatCityLines, because no other city's line reads
        // this one.
        city->Release();
    }
    return lines;
}

namespace
{
// Joins the words with the separator between them: "a" and "b" with ", " give "a, b". An empty
// list gives "none", so a field in a report line is never left blank.
std::string JoinOrNone(const std::vector<std::string>& words, const char* separator)
{
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : separator) + word;
    }
    return text.empty() ? std::string("none") : text;
}

// "bonuses N: turn T: SOURCES; enchantments SPELL TURNS...; level-up
// pending P, offer PERKS".
std::string FormatCityBonusLine(CCity& city, int32_t turn)
{
    std::vector<COrvaneGameModifierInstance*> spells;
    // Two lists are fetched: the spell instances, and the city's modifier instances, which may
    // hold the same spells again. The spells are needed first, to keep them out of the sources
    // below.
    city.GetSpellModifierInstances(spells);
    std::vector<COrvaneGameModifierInstance*> own;
    city.GetAllModifierInstances(own, 0);
    std::vector<std::string> enchantments;
    for (COrvaneGameModifierInstance* spell : spells) {
        enchantments.push_back(spell->GetSourceName() + " " + std::to_string(spell->GetRemainingTurns()));
    }
    // A bonus of several modifiers names its source once.
    std::vector<std::string> sources;
    for (COrvaneGameModifierInstance* instance : own) {
        const std::string& source = instance->GetSourceName();
        // Compares pointers, not names, so an instance is left out of the sources only if that
        // very object is in the spell list.
        const bool spell = std::find(spells.begin(), spells.end(), instance) != spells.end();
        // Keeps the order of first appearance: instances from A, B and A again give "A, B".
        // Instances with an empty source name are dropped.
        if (!spell && !source.empty() && std::find(sources.begin(), sources.end(), source) == sources.end()) {
            sources.push_back(source);
        }
    }
    // Each list carries its own references, so an instance found in both is released once for
    // each. This has to wait until the names are copied into strings and the pointer search above
    // is done.
    for (COrvaneGameModifierInstance* instance : own) {
        instance->Release();
    }
    for (COrvaneGameModifierInstance* spell : spells) {
        spell->Release();
    }
    char head[64];
    std::snprintf(head, sizeof(head), "bonuses %d: turn %d: ", int(city.GetCityID()), int(turn));
    return head + JoinOrNone(sources, ", ") + "; enchantments " + JoinOrNone(enchantments, ", ") +
           "; level-up pending " + std::to_string(city.HasPendingLevelUp()) + ", offer " +
           JoinOrNone(city.GetLevelUpBonusOffer(), " ");
}

// "training N: turn T: DESIGN GROUPING xTROOPS PROGRESS/COST, ..."; empty
// without units in training.
std::string FormatCityTrainingLine(const CCity& city, int32_t turn)
{
    const CCityBuildingManager* queue = city.GetBuildingManager();
    const int32_t count = queue != nullptr ? queue->GetTrainingQueueLength() : 0;
    std::vector<std::string> entries;
    for (int32_t position = 0; position < count; ++position) {
        SmartPtr<CUnitInTraining> training;
        training.Attach(queue->GetUnitInTraining(position));
        // A null entry is skipped here, whereas FormatQueueLines prints "(missing)" for one.
        if (training.Get() == nullptr) {
            continue;
        }
        const CUnit* unit = training->GetUnit();
        const char* grouping = unit != nullptr ? unit->GetGroupingTypeName() : nullptr;
        char entry[192];
        // An entry without a unit object still gets its design and progress, with "-" as grouping
        // and x0 as troops.
        std::snprintf(entry, sizeof(entry), "%s %s x%d %.1f/%.1f", training->GetUnitTypeInternalName().c_str(),
                      grouping != nullptr && grouping[0] != '\0' ? grouping : "-",
                      unit != nullptr ? int(unit->GetTroopCount()) : 0, double(training->GetProgress()),
                      double(training->GetTotalCost()));
        entries.emplace_back(entry);
    }
    // Also reached when the queue has a length but every entry was null. The caller leaves out the
    // line on an empty string.
    if (entries.empty()) {
        return std::string();
    }
    char head[64];
    std::snprintf(head, sizeof(head), "training %d: turn %d: ", int(city.GetCityID()), int(turn));
    return head + JoinOrNone(entries, ", ");
}

// "outpost ID: turn T: owner P at X,Y, serves city C, upgrades TYPE
// STATE, ..." for each standalone outpost of the players, by object id.
void AppendOutpostLines(const CWorld& world, int32_t turn, std::vector<std::string>& lines)
{
    std::vector<SmartPtr<CImprovement>> outposts;
    for (const CPlayer* player : world.Players) {
        if (player == nullptr) {
            continue;
        }
        for (const SmartPtr<CImprovement>& improvement : player->HoldImprovements()) {
            if (improvement.Get() != nullptr && improvement->IsStandaloneOutpost()) {
                // Copying the smart pointer keeps the outpost alive after the player's list, a
                // temporary of this loop, is gone.
                outposts.push_back(improvement);
            }
        }
    }
    // The outposts were gathered player by player, so they are sorted across all players to get
    // one order by id. Null entries were filtered out above, which lets the comparison dereference
    // freely.
    std::sort(outposts.begin(), outposts.end(), [](const SmartPtr<CImprovement>& a, const SmartPtr<CImprovement>& b) {
        return a->GetObjectID() < b->GetObjectID();
    });
    for (const SmartPtr<CImprovement>& outpost : outposts) {
        std::vector<CImprovement*> upgrades;
        // Fills a list of raw pointers, each released at the end of the loop below, once its text
        // has been written into the buffer.
        outpost->CollectAttachedUpgrades(upgrades, 0);
        std::vector<std::string> entries;
        for (CImprovement* upgrade : upgrades) {
            const char* type = upgrade->GetTypeInternalName();
            char entry[160];
            // A finished upgrade shows only "built"; one under construction shows progress and
            // cost, such as "A 5.0/20.0".
            if (upgrade->IsBuilt()) {
                std::snprintf(entry, sizeof(entry), "%s built", type != nullptr ? type : "-");
            } else {
                std::snprintf(entry, sizeof(entry), "%s %.1f/%.1f", type != nullptr ? type : "-",
                              double(upgrade->GetConstructionProgress()), double(upgrade->GetConstructionCost()));
            }
            entries.emplace_back(entry);
            upgrade->Release();
        }
        char line[512];
        std::snprintf(line, sizeof(line), "outpost %d: turn %d: owner %d at %d,%d, serves city %d, upgrades %s",
                      int(outpost->GetObjectID()), int(turn), int(outpost->GetOwner()), int(outpost->GetTileX()),
                      int(outpost->GetTileY()), int(outpost->GetServedCityID()), JoinOrNone(entries, ", ").c_str());
        lines.emplace_back(line);
    }
}
} // namespace

// Writes the lines in three blocks: a bonus line for every city, then the training lines, then the
// outposts. Cities with nothing in training have no line in the second block, so lines must be
// matched by city id and not by position.
std::vector<std::string> FormatCityScreenLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    const std::vector<CCity*> cities = HoldCitiesById(world);
    for (CCity* city : cities) {
        lines.push_back(FormatCityBonusLine(*city, turn));
    }
    for (CCity* city : cities) {
        std::string training = FormatCityTrainingLine(*city, turn);
        if (!training.empty()) {
            lines.push_back(std::move(training));
        }
        // The second pass is the last to use the cities, so the references are dropped here and
        // not in the first.
        city->Release();
    }
    AppendOutpostLines(world, turn, lines);
    return lines;
}

// Writes one line per city with the item types it offers and their prices. A city that offers
// nothing still gets a line, ending in "none".
std::vector<std::string> FormatShopLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (CCity* city : HoldCitiesById(world)) {
        std::vector<CGameItemType*> offered;
        city->GetAvailableItemTypes(offered);
        std::vector<std::string> entries;
        for (CGameItemType* type : offered) {
            entries.push_back(std::string(type->GetInternalName()) + " " +
                              std::to_string(CUnit::GetItemShopPrice(type, city, 0)));
            // Each offered type comes with a reference to give back, after both its name and its
            // price have been read.
            type->Release();
        }
        char head[64];
        std::snprintf(head, sizeof(head), "shop %d: turn %d: ", int(city->GetCityID()), int(turn));
        lines.push_back(head + JoinOrNone(entries, ", "));
        city->Release();
    }
    return lines;
}

// Appends the city's state to words without clearing it, so several cities can be gathered in one
// vector. The words carry no labels: their order is the format, and adding or moving one changes
// the result for every city.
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
    // The count goes ahead of the values, so cities with different numbers of resources stay
    // distinguishable. Thirteen words come before the values; a city with 4 resource entries adds
    // 17 in all.
    words.push_back(city.GetResourceDataCount());
    for (int32_t i = 0; i < city.GetResourceDataCount(); ++i) {
        CityResourceData* data = city.GetResourceDataAt(i);
        // A missing entry still takes up one word, -1, so the number of values matches the count
        // above. A stored 12.5 becomes 1250.
        words.push_back(data != nullptr ? CityReportHundredths(data->GetStored()) : -1);
    }
}
