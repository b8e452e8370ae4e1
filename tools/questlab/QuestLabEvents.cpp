// The questlab steps that post game events: each through the request or
// post the game itself uses, so that the unit, city, player and world
// listeners hand the event to the quests and the map's triggers.
#include "tools/questlab/QuestLabEvents.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldListRecords.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/TileFootprint.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <cstdio>
#include <cstdlib>
#include <new>

namespace
{
int32_t Number(const std::string& word)
{
    return int32_t(std::strtol(word.c_str(), nullptr, 10));
}

// The first world unit of that type, with a reference; null without one.
CUnit* FindUnitOfType(const CWorld& world, const std::string& typeName)
{
    CUnit* found = nullptr;
    for (CUnit* unit : world.HoldUnits()) {
        const CUnitType* type = unit->GetUnitType();
        if (found == nullptr && type != nullptr && type->GetInternalName() != nullptr &&
            typeName == type->GetInternalName()) {
            found = unit;
        } else {
            unit->Release();
        }
    }
    return found;
}

// "sovereign", a unit's object id, or the type of the first unit of that
// type; with a reference, or null (logged).
CUnit* FindStepUnit(CWorld& world, CPlayer& player, const std::string& word)
{
    const bool numeric = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    CUnit* unit = word == "sovereign" ? player.GetSovereign()
                  : numeric           ? world.GetUnitByID(Number(word))
                                      : FindUnitOfType(world, word);
    if (unit == nullptr) {
        std::printf("ERROR: questlab: no unit %s\n", word.c_str());
    }
    return unit;
}

// "capital" or a city id; with a reference, or null (logged).
CCity* FindStepCity(CWorld& world, CPlayer& player, const std::string& word)
{
    CCity* city = word == "capital" ? player.GetCapitalCity() : world.GetCityByID(Number(word));
    if (city == nullptr) {
        std::printf("ERROR: questlab: no city %s\n", word.c_str());
    }
    return city;
}

// The first goodie hut of that name the player holds (a quest's huts are
// given to its player), with a reference; null without one.
CGoodieHut* FindPlayersHut(const CWorld& world, const CPlayer& player, const std::string& name)
{
    for (int32_t i = 0; i < world.GetNumGoodieHuts(); ++i) {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(world.GetGoodieHut(i, false));
        if (hut && hut->GetOwner() == player.GetPlayerIndex() && !hut->IsDestroyed() && hut->GetName() == name) {
            return hut.Detach();
        }
    }
    return nullptr;
}

// The player's units, improvements, cities and goodie huts (a quest's
// huts are given to its player), one a line.
int ListUnitsAndCities(CWorld& world, CPlayer& player)
{
    player.ForEachUnit([](CUnit* unit) {
        const CUnitType* type = unit->GetUnitType();
        std::printf("  unit %d %s level %d at %d,%d\n", int(unit->GetObjectID()),
                    type != nullptr ? type->GetInternalName() : "?", int(unit->GetLevel()), int(unit->GetTileX()),
                    int(unit->GetTileY()));
    });
    player.ForEachImprovement([](CImprovement* improvement) {
        SmartPtr<CImprovementType> type;
        type.Attach(improvement->GetImprovementType(true));
        std::printf("  improvement %d %s of city %d\n", int(improvement->GetObjectID()),
                    type && type->GetInternalName() != nullptr ? type->GetInternalName() : "?",
                    int(improvement->GetOwnerCityID()));
    });
    for (uint32_t i = 0; i < player.GetNumCities(); ++i) {
        SmartPtr<CCity> city;
        city.Attach(player.GetCityByIndex(i));
        if (city) {
            std::printf("  city %d %s at %d,%d\n", int(city->GetCityID()), city->GetCityName().c_str(),
                        int(city->GetHubTileX()), int(city->GetHubTileY()));
        }
    }
    for (int32_t i = 0; i < world.GetNumGoodieHuts(); ++i) {
        SmartPtr<CGoodieHut> hut;
        hut.Attach(world.GetGoodieHut(i, false));
        if (hut && hut->GetOwner() == player.GetPlayerIndex() && !hut->IsDestroyed()) {
            std::printf("  hut %d %s at %d,%d\n", int(hut->GetObjectID()), hut->GetName().c_str(),
                        int(hut->GetTileX()), int(hut->GetTileY()));
        }
    }
    return 1;
}

// The player's capital builds an improvement of that type on its nearest
// free plot: queued through the city's own event and finished at once, so
// that its construction completes and the city tells the quests.
int BuildInCapital(CPlayer& player, const std::string& typeName)
{
    SmartPtr<CCity> city;
    city.Attach(player.GetCapitalCity());
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName(typeName.c_str()));
    CTileFootprint plot;
    int32_t replaced = -1;
    if (!city || !type || city->FindPlacement(type.Get(), &plot, &replaced) == 0 || plot.GetNumTiles() == 0) {
        std::printf("ERROR: questlab: player %d cannot build %s in its capital\n", int(player.GetPlayerIndex()),
                    typeName.c_str());
        return 0;
    }
    CImprovementBuildInfo request(player.GetPlayerIndex(), type.Get());
    request.SetTile(plot.GetTileX(0), plot.GetTileY(0), plot.GetQuarterData(0), 0);
    request.Built = 1;
    request.Replace = replaced != -1 ? 1 : 0;
    return city->RequestQueueImprovement(type.Get(), request, 0, 0) != 0 ? 1 : 0;
}

// The end of a battle of the player against the group of that battle
// identifier: "victory", "defeat" or "draw" for the player, who attacked.
int PostBattleFinished(CWorld& world, CPlayer& player, const std::string& identifier, const std::string& outcome)
{
    const int32_t code = outcome == "victory" ? 0 : outcome == "defeat" ? 1 : outcome == "draw" ? 2 : -1;
    CGameEventCenter* centre = GetGameEventCenter();
    if (code < 0 || centre == nullptr) {
        std::printf("ERROR: questlab: no battle outcome %s\n", outcome.c_str());
        return 0;
    }
    auto* record = new (std::nothrow)
        CEventData_BattleFinished(-1, player.GetPlayerIndex(), world.WildCreaturesPlayerIndex, -1, code);
    if (record == nullptr) {
        return 0;
    }
    record->AddName(identifier);
    centre->PostTo(uint32_t(world.GetListenerID()), CEvent(CEventData_BattleFinished::EVENT_NAME, record));
    return 1;
}

// The steps acting through one of the player's units.
int RunUnitStep(CWorld& world, CPlayer& player, const std::vector<std::string>& words)
{
    const std::string& verb = words[0];
    SmartPtr<CUnit> unit;
    unit.Attach(FindStepUnit(world, player, words[1]));
    if (!unit) {
        return 0;
    }
    if (verb == "enter" && words.size() == 4) {
        unit->RequestMoveToTile(Number(words[2]), Number(words[3]));
        return 1;
    }
    if (verb == "move" && words.size() == 4) {
        // Sent there as a player's order sends it: it walks over the frames.
        return unit->RequestSetDestination(Number(words[2]), Number(words[3]), nullptr, 0) != 0 ? 1 : 0;
    }
    if (verb == "item" && words.size() == 3) {
        SmartPtr<CGameItemType> item;
        item.Attach(FindGameItemType(words[2].c_str(), 0));
        if (!item) {
            std::printf("ERROR: questlab: no item %s\n", words[2].c_str());
            return 0;
        }
        unit->RequestAddPersonalItem(item.Get(), 0, 0, 0);
        return 1;
    }
    if (verb == "level" && words.size() == 2) {
        // The experience the next level needs: the unit levels up and
        // tells its listener so, as after a fight.
        const int32_t needed = unit->GetNextLevelExperience() - unit->GetExperience();
        unit->GainExperience(needed > 0 ? needed : 1, 1, nullptr);
        return 1;
    }
    if (verb == "enter-city" && words.size() == 3) {
        SmartPtr<CCity> city;
        city.Attach(FindStepCity(world, player, words[2]));
        return city && unit->RequestEnterCity(city.Get()) != 0 ? 1 : 0;
    }
    if (verb == "hut" && (words.size() == 3 || words.size() == 4)) {
        SmartPtr<CGoodieHut> hut;
        if (words.size() == 4) {
            hut.Attach(world.FindGoodieHutAtTile(Number(words[2]), Number(words[3]), false));
        } else {
            hut.Attach(FindPlayersHut(world, player, words[2]));
        }
        if (!hut) {
            std::printf("ERROR: questlab: no goodie hut %s\n", words[2].c_str());
            return 0;
        }
        return world.PostGoodieHutCleared(hut->GetObjectID(), player.GetPlayerIndex(), unit->GetObjectID(), 0);
    }
    if (verb == "visit" && words.size() == 4) {
        return world.PostQuestLocationVisited(Number(words[2]), Number(words[3]), player.GetPlayerIndex(),
                                              unit->GetObjectID());
    }
    if (verb == "cast" && words.size() == 3) {
        return unit->RequestCastSpell(words[2].c_str(), unit->GetTileX(), unit->GetTileY(), {unit->GetObjectID()},
                                      0.0f, {}, 0, 1) != 0 ? 1 : 0;
    }
    if (verb == "found" && words.size() == 2) {
        return unit->RequestFoundKingdom() != 0 ? 1 : 0;
    }
    if (verb == "recruit" && words.size() == 2) {
        auto* champion = dynamic_cast<CNPCChamp*>(unit.Get());
        if (champion == nullptr) {
            std::printf("ERROR: questlab: unit %s is no champion for hire\n", words[1].c_str());
            return 0;
        }
        return champion->RequestRecruit(player.GetPlayerIndex()) != 0 ? 1 : 0;
    }
    std::printf("ERROR: questlab: unknown step\n");
    return 0;
}
} // namespace

int RunQuestLabEventStep(CWorld& world, CPlayer& player, const std::vector<std::string>& words)
{
    const std::string& verb = words[0];
    if (verb == "units" && words.size() == 1) {
        return ListUnitsAndCities(world, player);
    }
    if (verb == "build" && words.size() == 2) {
        return BuildInCapital(player, words[1]);
    }
    if (verb == "battle" && words.size() == 3) {
        return PostBattleFinished(world, player, words[1], words[2]);
    }
    if (verb == "kill-player" && words.size() == 2) {
        return world.PostKillPlayer(Number(words[1]));
    }
    static const char* const UNIT_VERBS[] = {"enter", "move",  "item", "level",   "enter-city",
                                             "hut",   "visit", "cast", "found",   "recruit"};
    for (const char* unitVerb : UNIT_VERBS) {
        if (verb == unitVerb && words.size() >= 2) {
            return RunUnitStep(world, player, words);
        }
    }
    return -1;
}
