#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// One tactical cast as the casting steps carry it from the request to the
// application: which spell, by whom, at which tile, under which cast id,
// the outcome rolled for each target (resisted, missed, ...) and the
// targets the application reached. Tactical units are named by their
// object ids.
//
// Threads: game thread only.
struct STacticalCastRecord
{
    std::string spellName;
    int32_t casterID = -1;
    int32_t x = -1;
    int32_t y = -1;
    int32_t castID = -1;
    int32_t cooldownFlag = 1;     // the cast starts the spell's cooldown
    std::map<int32_t, int32_t> outcomes;                // target id to outcome
    std::vector<int32_t> tacticalTargets;               // each at most once
    std::vector<std::pair<int32_t, int32_t>> tileTargets;

    // 1 and the outcome when one was rolled for the target.
    int32_t FindTargetOutcome(int32_t targetID, int32_t& outcome) const
    {
        auto it = outcomes.find(targetID);
        if (it == outcomes.end()) {
            return 0;
        }
        outcome = it->second;
        return 1;
    }
    bool IsTacticalTarget(int32_t targetID) const
    {
        return std::find(tacticalTargets.begin(), tacticalTargets.end(), targetID) != tacticalTargets.end();
    }
    void AddTacticalTarget(int32_t targetID)
    {
        if (!IsTacticalTarget(targetID)) {
            tacticalTargets.push_back(targetID);
        }
    }
};

// One tile an area or army form applied (or, in preview, would try): the
// affected tactical unit's id, -1 for none or in preview.
struct STacticalApplyEntry
{
    int32_t x;
    int32_t y;
    int32_t affectedID;
};
