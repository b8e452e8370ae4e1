#pragma once

#include "engine/SceneNode.h"

#include <cstdint>

class CDrawContext;

// The ring drawn under a selected map object: a scene node the world
// graphics build, which can also take the owner's tint. The selectable
// object holds one reference on it.
//
// Threads: game thread only, like every graphic.
class CSelectionCursorNode : public CSceneNode
{
public:
    // Colour components 0.0 to 1.0.
    virtual void SetTint(float red, float green, float blue, float alpha) = 0;
};

// What the world graphics need to build a selection ring: sizes in world
// units, the three texture names and the map layer of the object.
struct SSelectionCursorRequest
{
    CDrawContext* drawContext = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    const char* texture = "";
    const char* tintableTexture = "";
    const char* animatedTexture = "";
    int32_t style = 5;
    int32_t mapLayer = 0;
};

// Builds a ring (CreateSelectionGraphic of the world graphics) with one
// reference for the caller, or null. Without a factory (no world graphics)
// no ring is ever built. Null restores that.
using SelectionCursorFactory = CSelectionCursorNode* (*)(const SSelectionCursorRequest& request);
void SetSelectionCursorFactory(SelectionCursorFactory factory);
SelectionCursorFactory GetSelectionCursorFactory();

// Whether the world map view shows its zoomed-out cloth map, where the rings
// lie flat at height 0. Without a query installed: never.
using ClothMapShownQuery = bool (*)();
void SetClothMapShownQuery(ClothMapShownQuery query);
bool IsClothMapShown();
