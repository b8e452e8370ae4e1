/*
 * Picks one goodie hut type for a terrain and a rating from seeded random numbers and prints it
 * with its treasure and guardians. The words are parsed into SHutOptions, the terrain name becomes
 * its position in the terrain list, and the chosen hut goes to PrintChosenHut, which has the hut
 * choose a treasure and then a guardian. The seed is set once, ahead of these choices, so their
 * order is part of what a seed prints.
 */
#include "Defcheck.h"

#include "game/Defs/EncounterDef.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitInstanceDef.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
struct SHutOptions
{
    std::string terrain;
    int32_t rating = -1;
    uint32_t seed = 1;
};

bool ParseHutOptions(const std::vector<std::string>& arguments, SHutOptions& options)
{
    if (arguments.empty()) {
        return false;
    }
    options.terrain = arguments[0];
    // Options are read as pairs, so a word without its value is refused: for "Forest --seed", i is
    // 1 and i + 1 reaches the size of 2.
    for (size_t i = 1; i < arguments.size(); i += 2) {
        long long number = 0;
        if (i + 1 >= arguments.size() || !ParseDefcheckNumber(arguments[i + 1], number)) {
            return false;
        }
        if (arguments[i] == "--rating") {
            options.rating = int32_t(number);
        } else if (arguments[i] == "--seed") {
            options.seed = uint32_t(number);
        } else {
            return false;
        }
    }
    return true;
}

void PrintGuardian(const char* label, const CEncounterDef& encounter)
{
    std::printf("%s: %s leader %s units %zu\n", label, encounter.GetInternalName(),
                encounter.GetEnemyLeader().c_str(), encounter.GetUnitInstances().size());
    for (const CUnitInstanceDef* instance : encounter.GetUnitInstances()) {
        std::printf("  unit: %s level %d%s\n", instance->GetUnitTypeName().c_str(), instance->GetLevel(),
                    instance->IsNPCChampion() ? " npc-champion" : "");
    }
}

void PrintChosenHut(const CGoodieHutType& hut)
{
    std::printf("hut: %s\n", hut.GetInternalName());
    std::printf("name: %s\n", hut.GetName(-1));
    const int32_t treasureIndex = hut.ChooseTreasureIndex();
    // The getter hands over a reference, so a treasure that is found is released after printing. A
    // null result is the "none" case.
    if (CTreasureDef* treasure = hut.GetTreasure(treasureIndex)) {
        std::printf("treasure: %s \"%s\"\n", treasure->GetInternalName(), treasure->GetTitle().c_str());
        treasure->Release();
    } else {
        std::printf("treasure: none\n");
    }
    const int32_t guardianIndex = hut.ChooseGuardianEncounterIndex();
    if (CEncounterDef* guardian = hut.GetGuardianEncounter(guardianIndex)) {
        PrintGuardian("guardian", *guardian);
        guardian->Release();
    } else {
        std::printf("guardian: none\n");
    }
    // These are listed besides the chosen guardian, so an encounter that is both appears twice,
    // under "guardian" and under "always".
    for (int32_t i = 0; i < hut.GetGuardianEncounterCount(); ++i) {
        if (!hut.IsAlwaysSpawnedEncounter(i)) {
            continue;
        }
        CEncounterDef* always = hut.GetGuardianEncounter(i);
        PrintGuardian("always", *always);
        always->Release();
    }
}
} // namespace

int RunDefcheckHut(const std::vector<std::string>& arguments)
{
    SHutOptions options;
    if (!ParseHutOptions(arguments, options)) {
        std::fprintf(stderr, "usage: defcheck hut TERRAIN --rating R --seed N\n");
        return 2;
    }
    int32_t terrainIndex = -1;
    // The word "-1" skips the lookup and passes -1 on as the terrain index; another word must name
    // a terrain type.
    if (options.terrain != "-1") {
        terrainIndex = FindTerrainTypePosition(options.terrain.c_str());
        if (terrainIndex < 0) {
            std::fprintf(stderr, "ERROR: defcheck hut: no terrain type '%s'\n", options.terrain.c_str());
            return 1;
        }
    }
    platform::CrtSrand(options.seed);
    CGoodieHutType* hut = ChooseGoodieHutType(options.rating, terrainIndex, CGoodieHutType::KIND_ANY);
    // Finding no hut is a valid answer, so the exit code is 0, unlike 1 for an unknown terrain and
    // 2 for bad options.
    if (hut == nullptr) {
        std::printf("hut: none\n");
        return 0;
    }
    PrintChosenHut(*hut);
    hut->Release();
    return 0;
}
