#pragma once

#include <cstdint>

class CDrawManagerNode;
struct GFXViewport;

// A flat colour the world map view draws in place of its scene: no
// terrain, objects, badges or post effects, one quad of the colour filling
// the view. Pictures of the screens over the map then hold the screens
// alone, unmoved by the terrain's art (shellplay --map-backdrop). The
// camera, picking and the map's place on the screen go on as before: only
// the drawing changes.
//
// Threads: the colour is set and read on any thread; the view adds its
// node on the thread that builds the draw tree.

// 0xAARRGGBB; 0 (the default) draws the map.
void SetMainMapViewBackdrop(uint32_t argb);
uint32_t GetMainMapViewBackdrop();

// Appends the quad of the backdrop's colour over the viewport (pixels) to
// the view's window node; nothing while the backdrop is off or without a
// node, or when its buffer cannot be had.
void AddMainMapViewBackdropNode(CDrawManagerNode* windowNode, const GFXViewport& viewport);
