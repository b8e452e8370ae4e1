#pragma once

#include <cstdint>

// The material slots of models, 1..14: the "Texture_<slot>", "Color_<slot>"
// and "RandomColor_<slot>" tags of unit types, factions and item models
// name them.
constexpr int32_t MATERIAL_SLOT_FIRST = 1;
constexpr int32_t MATERIAL_SLOT_LAST = 14;

// "Skin", "Hair", ... "Crest"; null outside 1..14.
const char* GetMaterialSlotName(int32_t slot);
// The slot of its exact name, or -1.
int32_t FindMaterialSlotByName(const char* name);
// A colour text "r, g, b": missing numbers count 0, each keeps its low 8
// bits, a fourth number (alpha) is ignored; alpha is 1.0.
void ParseMaterialColorText(const char* text, float rgba[4]);
