// Game modifiers on a unit in a tactical battle.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/WorldModifierText.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

namespace
{
// How far from the drawn tile a unit moved to a random tile may land.
constexpr int32_t RANDOM_TILE_RADIUS = 20;

int32_t SignOf(int32_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// What a battle modifier does when it acts on the unit, by its attribute.
void ApplyTacticalModifierEffect(COrvaneGameModifierInstance* instance, const COrvaneGameModifier& modifier,
                                 CMobileGameObject* target)
{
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
    } else if (WorldModifierAttributeIn(attribute,
                                        {"ChanceToMoveTargetToRandomTile", "EscapeFromBattle", "DisruptSpellCharge"})) {
        // These act within the running battle, through its controller.
        auto* unit = dynamic_cast<CTacticalUnit*>(target);
        CTacticalBattle* battle = GetTacticalBattle();
        if (unit == nullptr || battle == nullptr) {
            EchoDebugMessage("WARNING: Battle modifier %s acts only on a unit in a running battle",
                             attribute.c_str());
        } else if (platform::EqualsNoCase(attribute, "EscapeFromBattle")) {
            unit->Escape();
        } else if (platform::EqualsNoCase(attribute, "DisruptSpellCharge")) {
            battle->CancelChargingSpell(unit);
        } else if (chance <= modifier.Value && battle->GetWidth() > 0 && battle->GetHeight() > 0) {
            const int32_t drawnX = platform::CrtRand() % battle->GetWidth();
            const int32_t drawnY = platform::CrtRand() % battle->GetHeight();
            int32_t x = -1;
            int32_t y = -1;
            battle->FindRandomFreeTileNear(x, y, drawnX, drawnY, RANDOM_TILE_RADIUS);
            if (x >= 0 && y >= 0) {
                unit->SetTilePosition(x, y, 0.0f, 0.0f, true);
            }
        }
    }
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
    // A per-turn modifier acts each time it is applied (at the cast and at
    // each turn it is applied again) and stays in the unit's list.
    if (modifier.PerTurn != 0) {
        ApplyTacticalModifierEffect(instance, modifier, target);
    }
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
    ApplyTacticalModifierEffect(instance, modifier, target);
}
