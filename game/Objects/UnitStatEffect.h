#pragma once

#include <cstdint>
#include <string>

// One contribution to a unit stat as the stat breakdown shows it: an amount
// added to the additive sum, a fraction added to the percentage sum (0.25 is
// +25 %) or a factor of the final product. A percentage entry's value is
// filled in at the end with its share of the additive sum, so the screens can
// show what it added. perLevelValue is the modifier's value per level when
// the modifier counts once per level.
struct SUnitStatEffect
{
    float value = 0.0f;
    float percent = 0.0f;
    float multiplier = 1.0f;
    float perLevelValue = 0.0f;
    std::string description;
    std::string icon;
};

// One unit's share of an army's stat: its name, its value and, for hit
// points, its current hit points.
struct SArmyStatEffect
{
    std::string name;
    float value = 0.0f;
    int32_t hitPoints = 0;
};
