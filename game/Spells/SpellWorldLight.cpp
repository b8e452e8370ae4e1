/*
 * Hands a spell's temporary world light, a duration and a set of colours with their flags, to the
 * game presentation.
 */
#include "game/Spells/SpellWorldLight.h"

#include "game/Shell/IGamePresentation.h"
#include "game/Spells/SpellDef.h"

namespace
{
// A shorter override is taken as none.
constexpr float WORLD_CAST_LIGHT_MIN_TIME = 0.001f;
} // namespace

void OverrideWorldLightForCast(const CSpellDef& spell)
{
    // The limit itself counts as no override too.
    if (spell.GetWorldLightOverrideTime() <= WORLD_CAST_LIGHT_MIN_TIME) {
        return;
    }
    SWorldLightOverride light;
    light.timeSeconds = spell.GetWorldLightOverrideTime();
    // Both arrays must keep the spell's light order: 0 ambient, 1 diffuse, 2 and 3 the rims.
    SPresentationColor* colours[CSpellDef::NUM_LIGHTS] = {&light.ambient, &light.diffuse, &light.rim0, &light.rim1};
    int32_t* present[CSpellDef::NUM_LIGHTS] = {&light.hasAmbient, &light.hasDiffuse, &light.hasRim0, &light.hasRim1};
    for (int32_t index = 0; index < CSpellDef::NUM_LIGHTS; ++index) {
        float rgba[4];
        // The colour is copied whatever the flag says.
        spell.GetWorldLight(index, rgba);
        *colours[index] = {rgba[0], rgba[1], rgba[2], rgba[3]};
        *present[index] = spell.HasWorldLightOverride(index);
    }
    GetGamePresentation().SetWorldLightOverride(light);
}
