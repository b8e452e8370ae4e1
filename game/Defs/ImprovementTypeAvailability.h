#pragma once

#include <cstdint>
#include <vector>

class CImprovementType;
class CPlayer;
class CTechManager;

// The questions the build lists ask of every registered improvement type.
// With a player, a type is taken when the player has it unlocked by name or
// else meets its technology requirements (the player's technologies are
// techs; none known without them); without a player every type that passes
// the question's own filter is taken. Limits, city level and resources are
// the callers' to test. The collectors append, referenced, to out and
// return out's size afterwards (not the number appended).
//
// Threads: under the registry's lock.

// Types serving the resource kind (any case) that no other type upgrades to.
int32_t CollectAvailableImprovementTypes(const char* resource, std::vector<CImprovementType*>& out,
                                         const CPlayer* player, const CTechManager* techs = nullptr);
// Types serving the resource kind, upgrade targets included; with
// checkPrerequisites set, a type the player has not unlocked must also
// satisfy its prerequisites.
int32_t CountImprovementTypesForResource(const char* resource, const CPlayer* player, int32_t checkPrerequisites,
                                         const CTechManager* techs = nullptr);
// Types of the special building kind (any case; empty matches none).
int32_t FindImprovementTypesBySpecialBuildingType(const char* kind, std::vector<CImprovementType*>& out,
                                                  const CPlayer* player, const CTechManager* techs = nullptr);
// The display name of the first type of the kind, borrowed from the
// registry; null for an empty text or none.
const char* GetDisplayNameBySpecialBuildingType(const char* kind);
// Outpost upgrades.
int32_t CollectOutpostUpgradeTypes(std::vector<CImprovementType*>& out, const CPlayer* player,
                                   const CTechManager* techs = nullptr);
// 1 when a type whose placement allows the terrain meets its technology
// requirements; always 0 without a player.
int32_t IsImprovementTypeAvailableOnTerrain(int32_t terrainIndex, const CPlayer* player,
                                            const CTechManager* techs = nullptr);
