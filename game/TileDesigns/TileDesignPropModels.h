#pragma once

#include <cstdint>

class CDataDefObject;

// How tile design objects reach the prop model definitions they show. Prop
// models load as their own class later; until then they are the generic
// definitions of tag "PropModelType" (type id 37), and these three are the
// only places that know it.

constexpr int32_t PROP_MODEL_TYPE_ID = 37;

// The prop model of that internal name with a reference for the caller, or
// null (null or empty name, none loaded).
CDataDefObject* FindBoundPropModel(const char* name);
// Whether a definition can be bound to an object: a prop model.
bool IsBoundPropModel(const CDataDefObject* definition);
// A text field of a prop model ("DisplayName", "Thumb"), borrowed from the
// definition; null when it has none.
const char* GetBoundPropModelText(const CDataDefObject* definition, const char* field);
