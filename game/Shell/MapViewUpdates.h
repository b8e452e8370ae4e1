#pragma once

#include <cstdint>

// What a changed setting asks of the map views that show the running game:
// the world map view (CurrentMainMapView), the tactical battle's view and
// the map editor's view. Each call reaches the views that exist and does
// nothing without them, so the options screen may call it from the title
// menu as well as from a game.
//
// Threads: main thread.

// The world map view pushes the shell's post-processing settings again
// (HDR lighting or bloom, brightness, contrast).
void ApplyMainMapPostEffects();
// The world map's terrain takes its lights again, which carry the ambient
// light tint (the world tint colour).
void ApplyWorldTintToMainMap();
// The world map view decides again whether it shows the cloth map; with
// force it applies the mode even where it did not change.
void UpdateMainMapClothMap(int32_t force);
// An initialised world map view sets its scene's zoom thresholds again
// (cloth map, scenery levels, the points of interest's HUDs).
void ApplyMainMapZoomLevels();
// Every existing map view reads "Video"/"Brightness" again, and the
// display's gamma ramp follows it (DisplayGamma.h), view or none.
void ApplyMapViewBrightness();
// Every existing map view reads "Video"/"Contrast" again; the gamma ramp
// follows it too.
void ApplyMapViewContrast();
// The map editor's view applies its zoom setting again.
void ApplyEditorZoom();
// Non-zero lets the world map's camera come close (the free zoom), 0 keeps
// the normal closest distance. Kept for views made later too.
void SetZoomLimitOff(int32_t off);
// Every city of the world shows (1) or hides (any other value) its banner;
// nothing without a world.
void SetCityHudsVisible(int32_t visible);
// The world map's animated objects (its scene's clips, effects and
// batches) move on by the seconds: a screen that covers the map and shows
// it in a close-up keeps it alive while the map view, hidden, does not
// tick. Nothing without the view or its scene, or for a negative time.
void UpdateMapObjectAnimations(float seconds);
