#pragma once

#include <cstdint>

// The type ids of the game's processes. A type groups processes so that
// they can be found or killed together: the end of a tactical battle kills
// every process of the three tactical types, and at most one faction power
// refill waits in the list. The engine's tool-tip delay uses 8.
namespace ProcessType
{
// Start-up, map graphic initialisation and finishing, the camera shake, the
// forced turn button, the sight update.
constexpr uint32_t START_UP = 1;
// Quick battles, unit steps, projectiles, world-map spell application,
// terrain and road finishing.
constexpr uint32_t WORLD_ANIMATION = 9;
constexpr uint32_t REFILL_FACTION_POWER = 110;
constexpr uint32_t TACTICAL_INITIATIVE_LIST = 209;
constexpr uint32_t TACTICAL_CAST = 210;
// The exchange chains, the battle screen's updater, tactical spell effects
// and their time-out guards, combat texts.
constexpr uint32_t TACTICAL_BATTLE = 211;
constexpr uint32_t SOCIAL_POPUP = 1001;
constexpr uint32_t SOCIAL_SNAPSHOT = 1002;
// The upload's result on its way to the post window.
constexpr uint32_t SOCIAL_POST = 2000;
} // namespace ProcessType

// Killed, chains and composites searched, when a tactical battle ends.
constexpr uint32_t TACTICAL_BATTLE_PROCESS_TYPES[] = {ProcessType::TACTICAL_BATTLE,
                                                       ProcessType::TACTICAL_INITIATIVE_LIST,
                                                       ProcessType::TACTICAL_CAST};
