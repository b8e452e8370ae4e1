// The line the debug display shows about what a computer player's unit is
// set on.
#include "game/AI/AISkeleton.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
// The goal codes the unit orders set (CUnit::GetAIGoal).
enum EUnitGoal : int32_t
{
    // The values are spelled out because DescribeUnitGoal compares them directly with what
    // GetAIGoal returns; renumbering one here would attach its text to a different goal.
    GOAL_FOUND_CITY = 1,
    GOAL_ATTACK_CITY = 2,
    GOAL_ATTACK_UNIT = 3,
    GOAL_RALLY = 4,
    GOAL_EXPLORE = 5,
    GOAL_EXPLORE_FAR = 6,
    GOAL_GOODIE_HUT = 7,
    GOAL_HEAL = 8,
    GOAL_HEAL_HOME = 9,
    GOAL_SCOUT = 10,
};
} // namespace

// Replaces whatever outText held; a null unit leaves it empty. Cases with fixed wording assign
// outText and return, while those with names or numbers format into a local buffer that is copied
// out after the switch.
void CAISkeleton::DescribeUnitGoal(const CUnit* unit, std::string& outText) const
{
    outText.clear();
    if (unit == nullptr) {
        return;
    }
    const CGridPoint destination = unit->GetDestination();
    // Without a destination there is no target to name.
    const CWorld* world = unit->HasDestination() ? GetWorld() : nullptr;
    // A long name is cut to fit the buffer, since snprintf never writes past the size it is given.
    char line[512] = "";
    switch (unit->GetAIGoal()) {
    case GOAL_FOUND_CITY: outText = "Looking to start a new city."; return;
    case GOAL_ATTACK_CITY: {
        SmartPtr<CCity> city;
        if (world != nullptr) {
            // Attach takes over the reference that comes with the city, so both the early return
            // and the break give it back.
            city.Attach(world->GetCityAtTile(destination.m_X, destination.m_Y));
        }
        if (!city) {
            outText = "I don't really know where I'm going. I want to attack a city but I'm confused.";
            return;
        }
        std::snprintf(line, sizeof(line), "Going to the enemy city known as %s", city->GetName());
        break;
    }
    case GOAL_ATTACK_UNIT: {
        SmartPtr<CWorldUnit> found;
        if (world != nullptr) {
            found.Attach(world->FindUnitAtTile(destination.m_X, destination.m_Y));
        }
        // The cast gives null both for an empty tile and for a world unit that is not a CUnit, so
        // one test covers the two. The target is only borrowed: found keeps it alive until the
        // line is written.
        const auto* target = dynamic_cast<const CUnit*>(found.Get());
        if (target == nullptr) {
            outText = "I don't really know where I'm going. I want to attack some guy but I'm confused.";
            return;
        }
        const char* name = target->GetDisplayName();
        std::snprintf(line, sizeof(line), "Going to the enemy unit known as %s located at %d, %d",
                      name != nullptr ? name : "", int(target->GetTileX()), int(target->GetTileY()));
        break;
    }
    case GOAL_RALLY:
        std::snprintf(line, sizeof(line), "Combat Rating: %d., Going to a rally point.", int(unit->GetPowerRating()));
        break;
    case GOAL_EXPLORE:
    case GOAL_EXPLORE_FAR: outText = "I'm exploring"; return;
    case GOAL_GOODIE_HUT:
        std::snprintf(line, sizeof(line), "Combat Rating: %d. I'm on a quest for the holy...goodie hut.",
                      int(unit->GetPowerRating()));
        break;
    case GOAL_HEAL:
    case GOAL_HEAL_HOME: outText = "I'm hurt and going home to heal."; return;
    case GOAL_SCOUT:
        std::snprintf(line, sizeof(line), "I'm scouting the world. I am going to: %d, %d", int(destination.m_X),
                      int(destination.m_Y));
        break;
    // Reached by codes outside 1 to 10, as every code in that range has a case above.
    default:
        std::snprintf(line, sizeof(line), "I'm right where I want to be. Do I have a Destination? %d. ",
                      unit->HasDestination() ? 1 : 0);
        break;
    }
    outText = line;
}
