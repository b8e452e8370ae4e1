#pragma once

namespace platform
{
class IGfxDevice;
}
class CDrawManager;
class IRenderer;

// Runs the world map view's post effects from the install (gfx/fx/fxo/
// post_radialblur.fxo, post_bloom.fxo, post_hdr.fxo, post_camerashake.fxo,
// post_sepia.fxo and QuillaneMap_EdgeDetect.fxo), added switched off under
// the view's names, through an effect-script engine on the display device
// and checks their pixels. A node of its own stands in for the world map's:
// the "SetRenderMode" command the scripts run picks what it draws, a known
// picture for the scene (a white square on black over a grey band), a
// parchment sheet for "map_and_icons", a land mask (a disc and a soft ramp)
// for "terrain_edgedetect" and a red square for "render_text_and_units".
// Each check turns on the effects and UI values the view would and proves
// one job: the radial blur, sepia and camera shake (also over the bloom and
// the tone map), the fade, cross-fade, brightness, contrast and soft focus of
// the bloom and the tone map, the tone map's own glow, and the cloth map's
// passes and ink. With SUNDERMOOR_MAPEFFECTCHECK_PNG set to a path prefix,
// each picture is also written as PREFIX<run>.png, to look at. Prints one OK
// or FAIL line a check; returns the number that failed.
int RunMapEffectChecks(CDrawManager& drawManager, IRenderer& renderer, platform::IGfxDevice& device);
