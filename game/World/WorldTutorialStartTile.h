#pragma once

class CPlayer;
class CWorld;

// The tutorial's richer start tile: three per-turn resource modifiers,
// built here rather than read from the definitions, lie on the tile of the
// human player's sovereign: "TileYieldEssence" 3, "TileYieldGrain" 4 and
// "TileYieldMaterials" 4. The essence modifier is also listed among the map
// data's modifiers of that tile. A "WARNING: " and nothing placed when the
// sovereign stands on no tile of the map.
//
// Threads: the game thread, while a new game is set up.
void PlaceTutorialStartTileModifiers(CWorld& world, const CPlayer& human);
