// defcheck random N --seed S [--faction NAME]: seeds the game's generator
// and makes N randomized sovereigns of the faction (the first major faction
// by default), male and female in turn from its "MaleUnitType" and
// "FemaleUnitType", for a player of that faction. For each it prints its
// names, gender, rolled level-1 attributes, equipment, textures, colours and
// info card background, one fact a line. One seed always gives the same
// lines but for the unique suffix of the internal names.

#include "Defcheck.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/MaterialSlots.h"
#include "game/Defs/RandomizedUnitType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A random unit of the hero kind, as sovereigns are.
constexpr int32_t RANDOM_SOVEREIGN_KIND = 2;
// Largest N accepted; it is checked while parsing, before anything is made, and quoted in the
// usage line.
constexpr long long RANDOM_SOVEREIGN_LIMIT = 1000;

struct SRandomOptions
{
    long long count = 0;
    uint32_t seed = 1;
    // Empty selects the first major faction.
    std::string faction;
};

bool ParseRandomOptions(const std::vector<std::string>& arguments, SRandomOptions& options)
{
    // The emptiness test must come first, as the next one reads arguments[0]. An N of 0 is
    // accepted and prints just the faction line.
    if (arguments.empty() || !ParseDefcheckNumber(arguments[0], options.count) || options.count < 0 ||
        options.count > RANDOM_SOVEREIGN_LIMIT) {
        return false;
    }
    for (size_t i = 1; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            return false;
        }
        long long number = 0;
        // A seed that is no number or does not fit 32 bits fails this whole condition and ends in
        // the last branch, which refuses the command line. The range is checked before the cast,
        // so no seed is silently wrapped.
        if (arguments[i] == "--seed" && ParseDefcheckNumber(arguments[i + 1], number) && number >= 0 &&
            number <= 0xFFFFFFFFll) {
            options.seed = uint32_t(number);
        } else if (arguments[i] == "--faction") {
            options.faction = arguments[i + 1];
        } else {
            return false;
        }
    }
    return true;
}

int RandomColorByte(float component)
{
    return int(std::lround(double(component) * 255.0));
}

void PrintRandomSovereign(const CUnitType& type, const char* baseName)
{
    std::printf("internal name: %s\n", type.GetInternalName());
    std::printf("display name: %s\n", type.GetDisplayName().c_str());
    std::printf("unit name: %s\n", type.GetUnitDisplayName().c_str());
    std::printf("gender: %s\n", type.GetGender() == 0 ? "male" : "female");
    std::printf("base: %s\n", baseName);
    const int32_t statCount = GetUnitStatTypeCount();
    for (int32_t index = 0; index < statCount; ++index) {
        // Attach takes over the reference returned by the lookup, and the pointer, local to the
        // loop body, releases it at the end of each turn.
        SmartPtr<CUnitStatType> stat;
        stat.Attach(GetUnitStatTypeByIndex(index));
        // The registry holds the other unit stats as well; those not marked as base sovereign
        // attributes are passed over.
        if (stat.Get() != nullptr && stat->IsBaseSovereignAttribute() != 0) {
            std::printf("attribute %s: %g\n", stat->GetInternalName(),
                        double(type.GetBaseStatAtLevel(1, stat->GetInternalName())));
        }
    }
    if (type.GetEquipmentCount() == 0) {
        std::printf("equipment: none\n");
    }
    for (int32_t index = 0; index < type.GetEquipmentCount(); ++index) {
        SmartPtr<CGameItemType> item;
        item.Attach(type.GetEquipmentByIndex(index));
        // An entry without an item still gets a line, so the number of lines matches the equipment
        // count.
        std::printf("equipment: %s\n", item.Get() != nullptr ? item->GetInternalName() : "(missing)");
    }
    std::string texture;
    type.GetTexture(CUnitType::MATERIAL_SLOT_FIRST, texture);
    std::printf("skin texture: %s\n", texture.empty() ? "none" : texture.c_str());
    type.GetTexture(CUnitType::MATERIAL_SLOT_EYES, texture);
    std::printf("eye texture: %s\n", texture.empty() ? "none" : texture.c_str());
    for (int32_t slot = CUnitType::MATERIAL_SLOT_FIRST; slot <= CUnitType::MATERIAL_SLOT_LAST; ++slot) {
        float rgba[4];
        // rgba is read only when the type has a colour for the slot; slots without one print
        // nothing. The fourth component is not printed.
        if (type.GetColor(slot, rgba)) {
            std::printf("color %s: %d, %d, %d\n", GetMaterialSlotName(slot), RandomColorByte(rgba[0]),
                        RandomColorByte(rgba[1]), RandomColorByte(rgba[2]));
        }
    }
    const char* background = type.GetInfoCardBackgroundName();
    std::printf("info card background: %s\n", background != nullptr ? background : "none");
    std::printf("info card flipped: %d\n", int(type.GetInfoCardBackgroundFlipped()));
}
} // namespace

int RunDefcheckRandom(const std::vector<std::string>& arguments)
{
    SRandomOptions options;
    if (!ParseRandomOptions(arguments, options)) {
        std::fprintf(stderr, "usage: defcheck random N --seed S [--faction NAME] (N up to %lld)\n",
                     RANDOM_SOVEREIGN_LIMIT);
        return 2;
    }
    SmartPtr<CFactionConfig> faction;
    // Declared before the player, so it is destroyed after it and the faction outlives the player
    // that refers to it.
    faction.Attach(options.faction.empty() ? GetMajorFactionByIndex(0) : FindFactionByName(options.faction.c_str()));
    if (faction.Get() == nullptr) {
        return ReportDefcheckError("no faction '" + options.faction + "'");
    }
    CPlayer player;
    player.SetFaction(faction.Get(), 0);
    // Seeded once for the whole run, so each sovereign depends on the random numbers drawn for
    // those before it. A smaller N with the same seed gives the first sovereigns of a larger one.
    platform::CrtSrand(options.seed);
    std::printf("faction: %s\n", faction->GetInternalName());
    int result = 0;
    for (long long index = 0; index < options.count && result == 0; ++index) {
        // Index 0 is male, 1 female, 2 male again.
        const int32_t gender = int32_t(index % 2);
        const std::string& baseName = gender == 0 ? faction->GetMaleUnitType() : faction->GetFemaleUnitType();
        SmartPtr<CUnitType> base;
        base.Attach(FindUnitTypeByName(baseName.c_str()));
        // The base is looked up on each turn, so a missing female type shows up at the second
        // sovereign, after the first has been printed, and not at all when N is 1.
        if (base.Get() == nullptr) {
            result = ReportDefcheckError("the faction's unit type '" + baseName + "' is not defined");
            break;
        }
        const std::string name = "Ruler" + std::to_string(index + 1);
        SmartPtr<CUnitType> made;
        made.Attach(CreateRandomizedUnitType(0, name.c_str(), &player, base.Get(), RANDOM_SOVEREIGN_KIND, gender,
                                             nullptr, 1, 0, 1));
        if (made.Get() == nullptr) {
            result = ReportDefcheckError("no randomized unit type from '" + baseName + "'");
            break;
        }
        std::printf("sovereign %lld\n", index + 1);
        PrintRandomSovereign(*made, baseName.c_str());
    }
    // Failures in the loop break out instead of returning, so the player gives up its faction here
    // on those paths too.
    player.SetFaction(nullptr, 0);
    return result;
}
