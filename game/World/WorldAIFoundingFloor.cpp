// The yield floor under a computer player's early city on unexplored land.
#include "game/World/World.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Player/Player.h"

namespace
{
// Founding after this turn takes the site as it is.
constexpr int32_t FLOOR_LAST_TURN = 32;

void RaiseTo(std::map<std::string, float>& yields, const char* name, float floor)
{
    // Indexing inserts a missing name at 0, so a yield the site lacks is raised to the floor too.
    float& value = yields[name];
    if (value < floor) {
        value = floor;
    }
}
} // namespace

void CWorld::RaiseFoundingYieldsToFloor(int32_t d, std::map<std::string, float>& yields)
{
    if (d > 5) {
        float& grain = yields["TileYieldGrain"];
        // Not a plain floor of 5: grain of 4.0 or less becomes 5, while 4.5 stays as it is.
        if (grain <= 4.0f) {
            grain = 5.0f;
        }
        RaiseTo(yields, "TileYieldMaterials", 3.0f);
    }
    if (d > 10) {
        RaiseTo(yields, "TileYieldEssence", 2.0f);
    }
    // The tiers add up: at 21 all three blocks run, and materials of 1 go to 3 above, then to 4
    // here.
    if (d > 20) {
        RaiseTo(yields, "TileYieldMaterials", 4.0f);
    }
}

void CWorld::ApplyComputerFoundingFloor(const CPlayer* owner, int32_t x, int32_t y,
                                        std::map<std::string, float>& yields) const
{
    if (owner == nullptr || !owner->IsAI() || TurnNumber > FLOOR_LAST_TURN ||
        !IsTileUnexploredByLocalPlayer(x, y, false)) {
        return;
    }
    SmartPtr<CAIDifficultyLevel> level;
    level.Attach(owner->GetDifficultyLevel());
    if (!level) {
        return;
    }
    // The cast drops the fraction before the strict comparisons: a factor of 0.55 gives 5 and
    // raises nothing.
    RaiseFoundingYieldsToFloor(int32_t(owner->GetAIIntelligenceFactor() * 10.0f), yields);
}
