/*
 * Collects what a map's random spawns may draw from: unit types, quests and minor factions. The
 * two unit queries share one loop and differ only in the test they pass to it. List queries clear
 * the caller's vector before filling it, and a definition is held only while its values are copied
 * out.
 */
#include "game/World/WorldMapImage.h"

// The candidates of a map's spawns: unit types, quests and minor factions.

#include "engine/Core/SmartPtr.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"

namespace
{
// Every unit type the test accepts, in registry order.
template <typename Test>
void CollectUnitTypes(std::vector<SMapSpawnCandidate>& candidates, Test test)
{
    candidates.clear();
    const int32_t count = GetUnitTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CUnitType> type;
        type.Attach(GetUnitTypeByIndex(i));
        // The null check has to come first, because the test takes a reference.
        if (type && test(*type)) {
            candidates.push_back({type->GetInternalName(), type->GetSpawnRating()});
        }
    }
}
} // namespace

void CWorldMapImage::GetNPCCandidates(std::vector<SMapSpawnCandidate>& candidates)
{
    CollectUnitTypes(candidates, [](const CUnitType& type) { return type.IsNPC() != 0; });
}

void CWorldMapImage::GetCreatureCandidates(std::vector<SMapSpawnCandidate>& candidates)
{
    CollectUnitTypes(candidates, [](const CUnitType& type) {
        // Only a rating of -1 bars a type here; a rating of 0 passes. The NPC list does not look
        // at the rating, so its entries may carry -1.
        return type.GetSpawnRating() != -1 && type.IsSovereign() == 0 && type.IsChampion() == 0;
    });
}

int32_t CWorldMapImage::FindQuest(const std::string& name, int32_t& level)
{
    SmartPtr<CQuestDef> quest;
    quest.Attach(FindQuestDef(name.c_str()));
    if (!quest) {
        // The caller's level keeps its old value when there is no such quest.
        return 0;
    }
    level = quest->GetQuestLevel();
    return 1;
}

std::string CWorldMapImage::DrawRandomQuest(int32_t level)
{
    return DrawQuestNameForSpawnRating(level);
}

void CWorldMapImage::GetMinorFactionNames(std::vector<std::string>& names)
{
    names.clear();
    const int32_t count = GetMinorFactionCount();
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CFactionConfig> faction;
        faction.Attach(GetMinorFactionByIndex(i));
        if (faction) {
            names.emplace_back(faction->GetInternalName());
        }
    }
}
