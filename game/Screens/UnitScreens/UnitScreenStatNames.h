#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The stats a unit screen lists: the internal names of the stat types of
// each category in turn (in the registry's order within a category), the
// hidden ones left out when asked. Gathered once by each screen's
// constructor; the screens look every stat up by these names.
//
// Threads: the main thread (the definitions are loaded).
std::vector<std::string> CollectUnitStatNames(std::span<const int32_t> categories, bool visibleOnly);
