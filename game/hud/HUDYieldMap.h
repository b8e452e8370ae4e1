#pragma once

#include <map>
#include <string>

// The yields shown on a tile's badge: resource name ("TileYieldGrain",
// "TileYieldMaterials", "TileYieldEssence", ...) to amount. Ordered, so that
// one set of yields always makes one texture key.
using HUDYieldMap = std::map<std::string, float>;
