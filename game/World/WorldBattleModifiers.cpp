// Game modifiers on a unit in a tactical battle.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"

namespace
{
int32_t SignOf(int32_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}
}

void CWorld::ApplyGameModifier_TacticalUnit(COrvaneGameModifierInstance* instance, CMobileGameObject* target)
{
    if (instance == nullptr || target == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    if (modifier.Duration != 0 || modifier.PerTurn != 0) {
        // A standing battle modifier: units keep it in their list and count
        // its turns.
        if (CTacticalUnit* battleUnit = dynamic_cast<CTacticalUnit*>(target)) {
            battleUnit->AddTemporaryModifier(instance);
        } else if (CUnit* unit = dynamic_cast<CUnit*>(target)) {
            unit->AddTemporaryModifier(instance);
        } else {
            EchoDebugMessage("WARNING: Battle modifier %s has no unit to stay on", modifier.Attribute.c_str());
        }
        return;
    }
    const std::string& attribute = modifier.Attribute;
    // The seed the host rolled, as a chance in [0, 1].
    const float chance = float(instance->GetRollSeed()) / 32767.0f;
    if (platform::EqualsNoCase(attribute, "TargetMovesBack")) {
        CMobileGameObject* source = instance->GetActingTacticalUnit();
        if (source == nullptr) {
            return;
        }
        const int32_t x = target->GetTileX() + SignOf(target->GetTileX() - source->GetTileX());
        const int32_t y = target->GetTileY() + SignOf(target->GetTileY() - source->GetTileY());
        if (target->CanEnterTile(x, y, 0)) {
            target->SetTilePosition(x, y, 0.0f, 0.0f, true);
        }
    } else if (platform::EqualsNoCase(attribute, "ChanceToLoseNextTurn")) {
        if (chance <= modifier.Value) {
            target->SetLosesNextTurn(true);
        }
    } else if (platform::EqualsNoCase(attribute, "HealOverTime")) {
        int32_t hitPoints = WorldModifierTruncate(float(target->GetHitPoints()) + modifier.Value);
        if (hitPoints > target->GetMaxHitPoints()) {
            hitPoints = target->GetMaxHitPoints();
        }
        target->SetHitPoints(hitPoints < 0 ? 0 : hitPoints);
    } else if (platform::EqualsNoCase(attribute, "DoesNotProvokeCounterattacks")) {
        target->SetProvokesNoCounterattack(true);
    } else if (platform::EqualsNoCase(attribute, "EscapeFromBattle") &&
               dynamic_cast<CTacticalUnit*>(target) != nullptr) {
        static_cast<CTacticalUnit*>(target)->Escape();
    } else if (WorldModifierAttributeIn(attribute,
                                        {"ChanceToMoveTargetToRandomTile", "EscapeFromBattle", "DisruptSpellCharge"})) {
        // These move units within a running battle, which its controller
        // does; the world has none yet.
        EchoDebugMessage("WARNING: Battle modifier %s is not carried out yet", attribute.c_str());
    }
}
