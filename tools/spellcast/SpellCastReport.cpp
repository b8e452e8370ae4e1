/*
 * Turns the state of a spell test scene into lines of text: the caster player's resources first,
 * then the units with their modifiers, the city's modifier count, and last the modifier instances
 * the world lists itself. DescribeSpellCastScene fixes that order and collects the lines in one
 * vector, which it returns instead of printing. A missing player, unit or city simply gives no
 * line, so a partly filled scene can still be described.
 */
#include "SpellCastReport.h"

#include "SpellCastScene.h"

#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
// The resources a spell pays with in the sample data.
constexpr const char* SPELL_REPORT_RESOURCES[] = {"Mana", "Gold"};

// %g keeps six significant digits and drops trailing zeros: 7.0 gives "7" and 0.25 gives "0.25",
// but 1234567 gives "1.23457e+06".
std::string FormatSpellReportNumber(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

// "Spell_Firebolt: AdjustUnitStat CurHealth -7, turns left 0" (turns left: 0 for no limit).
std::string DescribeSpellReportInstance(COrvaneGameModifierInstance& instance)
{
    const COrvaneGameModifier* modifier = instance.PeekModifier();
    std::string attribute = modifier != nullptr ? modifier->Attribute : std::string("?");
    if (modifier != nullptr && !modifier->StrVal.empty()) {
        attribute += " " + modifier->StrVal;
    }
    return instance.GetSourceName() + ": " + attribute + " " + FormatSpellReportNumber(instance.GetRolledValue()) +
           ", turns left " + std::to_string(instance.GetRemainingTurns());
}

void DescribeSpellReportUnit(CUnit* unit, std::vector<std::string>& lines)
{
    if (unit == nullptr) {
        return;
    }
    // With what the unit heals at each turn's end: a report after a turn
    // boundary shows a wound less that much.
    const std::string who = "  unit " + unit->GetName() + " (hit points " + std::to_string(unit->GetHitPoints()) +
                            ", heals " + std::to_string(unit->GetHealAmountPerTurn()) + " a turn" +
                            (unit->IsDestroyed() ? ", destroyed)" : ")");
    std::vector<COrvaneGameModifierInstance*> instances = unit->GetModifierInstances();
    // A unit without modifiers still gets one line, so its hit points show in the report either
    // way.
    if (instances.empty()) {
        lines.push_back(who + ": no modifiers");
    }
    for (COrvaneGameModifierInstance* instance : instances) {
        lines.push_back(who + ": " + DescribeSpellReportInstance(*instance));
        // The unit's list comes with references the caller gives back, so each instance is
        // released as soon as its text is built and must not be touched afterwards.
        instance->Release();
    }
}
} // namespace

std::vector<std::string> DescribeSpellCastScene(CWorld& world, const SSpellCastScene& scene)
{
    std::vector<std::string> lines;
    if (CPlayer* player = world.GetPlayer(scene.casterPlayer)) {
        std::string resources = "  player " + std::to_string(scene.casterPlayer) + ":";
        for (const char* resource : SPELL_REPORT_RESOURCES) {
            resources += std::string(" ") + resource + " " + FormatSpellReportNumber(player->GetResourceAmount(resource));
        }
        lines.push_back(resources);
    }
    for (CUnit* unit : {scene.caster, scene.friendUnit, scene.enemy, scene.secondEnemy}) {
        DescribeSpellReportUnit(unit, lines);
    }
    if (scene.city != nullptr) {
        const std::string who = std::string("  city ") + scene.city->GetName();
        const int32_t count = scene.city->GetNumModifierInstances();
        lines.push_back(who + ": " + std::to_string(count) + " modifiers");
    }
    // These instances are read straight from the world's own list, which may hold null entries.
    // The loop takes no reference, so unlike the unit loop it must not release them.
    for (COrvaneGameModifierInstance* instance : world.GameModifierInstances) {
        if (instance != nullptr) {
            lines.push_back("  tile " + std::to_string(instance->GetTargetTileX()) + "," +
                            std::to_string(instance->GetTargetTileY()) + ": " + DescribeSpellReportInstance(*instance));
        }
    }
    return lines;
}
