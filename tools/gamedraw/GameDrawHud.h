#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <vector>

class CHUDGraphic;
class CScene;

// The HUD of gamedraw's map: the badges the HUD manager renders into its
// textures (city banners of a dark-, a bright- and a long-named city, a
// three-unit stack, the immobilized badge, tile yields, two of them the
// same) and the map objects' marker images, each shown by a HUD quad over
// its tile as its game object places it.
struct SGameDrawHud
{
    std::vector<SmartPtr<CHUDGraphic>> quads;
    uint32_t cities = 0;
    uint32_t badges = 0;    // textures asked of the HUD manager
};

// The window layouts and GUI drawing the badges need (the shell's own
// start: the fonts, the layout folder indexed, the strip engine
// and the deferred text renderer), the HUD manager initialised, the
// world's cities founded and the badges requested and placed. False, with
// an "ERROR: " line, when a step fails.
bool BuildGameDrawHud(const char* installFolder, CScene& scene, SGameDrawHud& hud);
// The HUD requests queued that wait on a busy shared window.
uint32_t GetGameDrawHudWaiting();
void ReleaseGameDrawHud(SGameDrawHud& hud);
