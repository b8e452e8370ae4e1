// tilecheck terrain: every terrain type as the game resolved it.
#include "TileCheck.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "platform/os/CrtRandom.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Filled by ParseTerrainOptions; the defaults stand for each option left out. Seed and draws shape
// the two draw lines of PrintEnvironment and PrintTacticalList, while the battle size reaches the
// tactical map choice alone.
struct STerrainOptions
{
    std::string name;           // empty: every type
    uint32_t seed = 1;
    int32_t draws = 5;
    uint32_t battleSize = 0;
};

const char* const ENVIRONMENT_NAMES[] = {"Barren", "Dead", "Grassland"};
// Indexed by movement kind in PrintTypeHeader, which runs up to NUM_MOVEMENT_KINDS, so this table
// needs a name for each kind, in the same order.
const char* const MOVEMENT_NAMES[] = {"land", "water", "air", "chasm"};

const char* EnvironmentName(int32_t environment)
{
    // The bound 3 is the length of ENVIRONMENT_NAMES written out by hand; a name added to the
    // table stays unreachable, shown as "?", until the bound grows with it.
    return environment >= 0 && environment < 3 ? ENVIRONMENT_NAMES[environment] : "?";
}

const char* CategoryName(int32_t category)
{
    const char* name = GetTerrainCategoryName(category);
    return name[0] != '\0' ? name : "-";
}

// Returns a std::string rather than the type's own pointer, because the SmartPtr lets go of the
// type on return and the name has to outlast it.
std::string TypeNameOfIndex(int32_t terrainIndex)
{
    SmartPtr<CTerrainType> type;
    type.Attach(FindTerrainTypeByIndex(terrainIndex));
    return type.Get() != nullptr ? type->GetInternalName() : "?";
}

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text.empty() ? "-" : text;
}

// Takes options in any order and at most one bare word, the type's name. Stops at the first bad
// argument with the error already reported, so the caller only has to return.
bool ParseTerrainOptions(const std::vector<std::string>& arguments, STerrainOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        long long value = 0;
        if (argument == "--seed" || argument == "--draws" || argument == "--battle-size") {
            // The upper limits keep the later casts lossless: 100 fits the signed draw count and
            // 0xFFFFFFFF is the largest uint32_t. A draw count of 0 passes, and the series then
            // prints as "-".
            const long long high = argument == "--draws" ? 100 : 0xFFFFFFFFLL;
            if (i + 1 >= arguments.size() || !ParseTileCheckNumber(arguments[i + 1], 0, high, value)) {
                ReportTileCheckError("'" + argument + "' needs a number");
                return false;
            }
            // Steps over the number just read, or the next round would take it for the type's
            // name: in "--seed 7 Swamp" the 7 would become the name and "Swamp" an unknown
            // argument.
            ++i;
            if (argument == "--seed") {
                options.seed = uint32_t(value);
            } else if (argument == "--draws") {
                options.draws = int32_t(value);
            } else {
                options.battleSize = uint32_t(value);
            }
        } else if (argument.rfind("--", 0) != 0 && options.name.empty()) {
            options.name = argument;
        } else {
            // Reached by an unlisted word starting with "--" and by a second bare word, since the
            // first one has already filled the name.
            ReportTileCheckError("unknown argument '" + argument + "'");
            return false;
        }
    }
    return true;
}

void PrintTypeHeader(const CTerrainType& type)
{
    // Kinds are joined by a bare comma, without JoinNames' space, so the list stays one word in
    // the header line: "land,air", or "-" when nothing can pass.
    std::string passable;
    for (int32_t kind = 0; kind < CTerrainType::NUM_MOVEMENT_KINDS; ++kind) {
        if (type.IsPassableBy(kind) != 0) {
            passable += (passable.empty() ? "" : ",") + std::string(MOVEMENT_NAMES[kind]);
        }
    }
    std::printf("[%d] %s  category %s  super %s  cost %d  passable %s  order %d  chance %d%s%s%s\n",
                type.GetTerrainIndex(), type.GetInternalName(), CategoryName(type.GetCategory()),
                CategoryName(type.GetSuperCategory()), type.GetMovementCost(),
                passable.empty() ? "-" : passable.c_str(), type.GetPlacementOrder(), type.GetPlacementChance(),
                type.IsBaseTerrain() != 0 ? "  base" : "", type.IsTerrainFeature() != 0 ? "  feature" : "",
                type.IsBorderTerrain() != 0 ? "  border" : "");
}

// Each ban with the distance recorded on this side and on the other's.
void PrintBorderTables(const CTerrainType& type)
{
    // The partner type is looked up to read the same ban from its side. A ban printed as "distance
    // 2/1" has 2 recorded here and 1 in the partner; the second number is -1 when no type has that
    // index.
    for (int32_t other : type.GetCannotBorderTerrainIndices()) {
        SmartPtr<CTerrainType> partner;
        partner.Attach(FindTerrainTypeByIndex(other));
        const int32_t theirs = partner.Get() != nullptr ? partner->GetBorderDistance(type.GetTerrainIndex()) : -1;
        // CanBorderTerrain is the positive question, hence the negation: the ban is mutual only if
        // the partner refuses this type too. An index that finds no type therefore also counts as
        // one-sided.
        const bool mutual = partner.Get() != nullptr && !partner->CanBorderTerrain(type.GetTerrainIndex());
        std::printf("  cannot border [%d] %s  distance %d/%d%s\n", other, TypeNameOfIndex(other).c_str(),
                    type.GetBorderDistance(other), theirs, mutual ? "" : "  (one-sided)");
    }
    // Category rules are printed from this type's side only; a category has no single partner type
    // whose record could be compared.
    for (int32_t category : type.GetCannotBorderCategories()) {
        std::printf("  cannot border category %s  distance %d\n", CategoryName(category),
                    type.GetCategoryBorderDistance(category));
    }
    // Same check as for the bans, but without distances, and MustBorderTerrain is asked directly,
    // so the test has no negation.
    for (int32_t other : type.GetMustBorderTerrainIndices()) {
        SmartPtr<CTerrainType> partner;
        partner.Attach(FindTerrainTypeByIndex(other));
        const bool mutual = partner.Get() != nullptr && partner->MustBorderTerrain(type.GetTerrainIndex());
        std::printf("  must border [%d] %s%s\n", other, TypeNameOfIndex(other).c_str(),
                    mutual ? "" : "  (one-sided)");
    }
    for (int32_t category : type.GetMustBorderCategories()) {
        std::printf("  must border category %s\n", CategoryName(category));
    }
}

void PrintModifiers(const CTerrainType& type)
{
    for (const COrvaneGameModifier* modifier : type.GetModifiers()) {
        std::printf("  modifier %s  %s %s %0.4f\n", modifier->GetInternalName(), modifier->ModType.c_str(),
                    modifier->Attribute.c_str(), modifier->Value);
    }
}

// A series of draws from one seed, so each line stands on its own.
template <class Draw>
std::string DrawSeries(const STerrainOptions& options, Draw draw)
{
    // Reseeding for each series keeps the lines independent: a longer prop draw doesn't shift the
    // map draw after it. This holds for draws that take their numbers from the CrtRandom
    // generator.
    platform::CrtSrand(options.seed);
    std::vector<std::string> names;
    for (int32_t i = 0; i < options.draws; ++i) {
        const char* name = draw();
        // Each name is copied into the list before the next draw. A null result is kept as
        // "(none)", so the line still shows one entry per draw and the position of the miss.
        names.emplace_back(name != nullptr ? name : "(none)");
    }
    return JoinNames(names);
}

// A nonzero list selects the fortified maps, both for the names printed and for the draw, so the
// two lines always speak of the same list.
void PrintTacticalList(const STerrainOptions& options, CTerrainSubTypeData& data, int32_t list)
{
    const std::vector<std::string>& maps = list != 0 ? data.GetFortifiedTacticalMaps() : data.GetTacticalMaps();
    const char* label = list != 0 ? "fortified maps" : "tactical maps";
    // An empty list prints nothing at all, which also keeps ChooseTacticalMap from being called
    // for it here.
    if (maps.empty()) {
        return;
    }
    std::printf("    %s: %s\n", label, JoinNames(maps).c_str());
    const std::string drawn = DrawSeries(options, [&]() { return data.ChooseTacticalMap(list, options.battleSize); });
    std::printf("    %s draw (seed %u, battle size %u): %s\n", label, options.seed, options.battleSize, drawn.c_str());
}

void PrintEnvironment(const STerrainOptions& options, const CTerrainType& type, CTerrainTypeEnvironmentData& data)
{
    // The environment number read here serves twice: for the printed name and as the key for
    // asking the type, not this record, about resource yields.
    const int32_t environment = data.GetEnvironment();
    std::printf("  environment %s (%s)  texture %s  weight %0.4f  grants yields %s  resource yields %s\n",
                EnvironmentName(environment), data.GetInternalName(),
                data.GetTexture().empty() ? "-" : data.GetTexture().c_str(), data.GetTextureWeight(),
                data.GrantsTileYields() != 0 ? "yes" : "no", type.GrantsResourceYields(environment) ? "yes" : "no");
    // Each prop is shown as its name and weight, so the draw below can be compared with the
    // weights it was made from.
    std::vector<std::string> props;
    for (const STerrainPropData& prop : data.GetProps()) {
        props.push_back(prop.m_PropModelName + " " + std::to_string(prop.m_Weight));
    }
    if (!props.empty()) {
        std::printf("    props: %s\n", JoinNames(props).c_str());
        const std::string drawn = DrawSeries(options, [&]() { return data.ChooseRandomProp(); });
        std::printf("    prop draw (seed %u): %s\n", options.seed, drawn.c_str());
    }
    PrintTacticalList(options, data, 0);
    PrintTacticalList(options, data, 1);
}

void PrintTerrainType(const STerrainOptions& options, const CTerrainType& type)
{
    PrintTypeHeader(type);
    PrintBorderTables(type);
    PrintModifiers(type);
    // Environment records are fetched by slot, and a slot that gives no record is skipped without
    // a line.
    for (int32_t at = 0; at < type.GetNumEnvironmentData(); ++at) {
        SmartPtr<CTerrainTypeEnvironmentData> data;
        data.Attach(type.GetEnvironmentDataAt(at));
        if (data.Get() != nullptr) {
            PrintEnvironment(options, type, *data.Get());
        }
    }
}
} // namespace

int RunTileCheckTerrain(const std::vector<std::string>& arguments)
{
    STerrainOptions options;
    if (!ParseTerrainOptions(arguments, options)) {
        return 1;
    }
    // The prop names are those of prop model types; they are shown as the
    // data gives them, not resolved.
    if (!options.name.empty()) {
        // A named type is printed alone, without the count line; an unknown name ends the run with
        // the error's return value.
        SmartPtr<CTerrainType> type;
        type.Attach(FindTerrainType(options.name.c_str()));
        if (type.Get() == nullptr) {
            return ReportTileCheckError("no terrain type '" + options.name + "'");
        }
        PrintTerrainType(options, *type.Get());
        return 0;
    }
    const int32_t count = GetTerrainTypeCount();
    std::printf("terrain types: %d\n", count);
    // The position counts places in the list, whereas the number in a header's brackets comes from
    // GetTerrainIndex; the border tables look types up by the latter, so don't swap the two
    // lookups. Places without a type are skipped, so fewer blocks than the printed count may
    // appear.
    for (int32_t position = 0; position < count; ++position) {
        SmartPtr<CTerrainType> type;
        type.Attach(GetTerrainTypeByIndex(position));
        if (type.Get() != nullptr) {
            PrintTerrainType(options, *type.Get());
        }
    }
    return 0;
}
