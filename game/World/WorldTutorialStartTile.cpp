/*
 * Builds resource modifiers in code from a small yield table and lays them on the tile where the
 * human player's sovereign stands. Each pass fills a definition, makes an instance of it, aims
 * that at the tile and hands it to the world.
 */
#include "game/World/WorldTutorialStartTile.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapData.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <string>

namespace
{
struct STutorialTileYield
{
    const char* attribute;
    const char* value;
};

constexpr STutorialTileYield TUTORIAL_TILE_YIELDS[] = {
    {"TileYieldEssence", "3.0"},
    {"TileYieldGrain", "4.0"},
    {"TileYieldMaterials", "4.0"},
};

// The map data keeps the first of them with the tile, as a map's own tile
// modifiers are kept.
constexpr const char* TUTORIAL_LISTED_YIELD = "TileYieldEssence";
} // namespace

void PlaceTutorialStartTileModifiers(CWorld& world, const CPlayer& human)
{
    int32_t x = -1;
    int32_t y = -1;
    human.GetSovereignTile(x, y);
    // Has to come before the casts to uint32_t below, where a coordinate of -1 would wrap to a
    // huge number.
    if (!world.IsTileOnMap(x, y) || world.MapData == nullptr) {
        EchoDebugMessage("WARNING: The tutorial's start tile modifiers have no tile: the sovereign stands at %d, %d",
                         int(x), int(y));
        return;
    }
    for (const STutorialTileYield& yield : TUTORIAL_TILE_YIELDS) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        // The attribute makes each name distinct, as in "TutorialStartTile_TileYieldGrain".
        modifier->SetInternalName((std::string("TutorialStartTile_") + yield.attribute).c_str(), 1);
        modifier->SetField("ModType", "Resource");
        modifier->SetField("Attribute", yield.attribute);
        modifier->SetField("Value", yield.value);
        modifier->SetField("PerTurn", "true");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        if (instance.Get() == nullptr) {
            EchoDebugMessage("WARNING: The tutorial's start tile modifier %s could not be made", yield.attribute);
            // A failure costs this one yield; the loop goes on to the rest.
            continue;
        }
        instance->SetTargetTile(x, y);
        world.PlaceGameModifierOnTile(x, y, instance.Get(), 0);
        // Compared as a std::string because both sides are plain char pointers, and == on those
        // would compare addresses instead of text.
        if (std::string(yield.attribute) == TUTORIAL_LISTED_YIELD) {
            world.MapData->AddTileModifier(modifier.Get(), uint32_t(x), uint32_t(y));
        }
    }
}
