#pragma once

#include "engine/Renderer/GFXMath.h"

#include <cstdint>
#include <string>

class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectPass;
class IGFXEffectTechnique;
struct GFXParameterDesc;

// The free functions every part of the effect-script machinery shares: its
// error log, typed reads and writes of effect parameters and annotations
// (an annotation is reached as a parameter of its own, so one reader serves
// both), annotation lookups by name on parameters, techniques and passes,
// the check of a parameter's type against its semantic, and the lookups of
// format, widget and semantic names.
//
// None keeps state or takes a lock of its own; every parameter and
// annotation object they obtain is released before they return. They run
// on the graphics thread with the rest of the effect scripts.

// Semantic ids: a semantic's place in the vocabulary (0..64), or one of these.
constexpr int32_t DXSAS_SEMANTIC_COUNT = 65;
constexpr int32_t DXSAS_SEMANTIC_NONE = 65;          // no semantic, or an unknown one
constexpr int32_t DXSAS_SEMANTIC_USER_DEFINED = 66;  // matched one of the engine's user semantics
constexpr int32_t DXSAS_SEMANTIC_VIEWPORTPIXELSIZE = 27;
constexpr int32_t DXSAS_SEMANTIC_RENDERCOLORTARGET = 45;
constexpr int32_t DXSAS_SEMANTIC_RENDERDEPTHSTENCILTARGET = 46;
constexpr int32_t DXSAS_SEMANTIC_STANDARDSGLOBAL = 49;

// The widget kinds of a tunable parameter's "uiwidget" annotation.
enum DXSASUIWidgetTypes : int32_t
{
    DXSAS_UIWIDGET_NONE = 0,
    DXSAS_UIWIDGET_SLIDER = 1,
    DXSAS_UIWIDGET_COLOR = 2,
    DXSAS_UIWIDGET_NUMERIC = 3,
};

// The newest script-model version the engine knows.
constexpr float DXSAS_ENGINE_VERSION = 0.8f;

// printf-style; one "Debug Message:  " line in the program's log whether or
// not logging is switched on. A null format writes nothing.
void DXSASLogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The warnings and messages the effect scripts give as mere traces: they
// are formatted nowhere and written nowhere.
inline void DXSASDebugTrace(const char*, ...) {}

// The typed reads convert by the parameter's type (bool, int, float,
// string); any other type, a null argument or a failed read logs and gives
// the fallback: 0, zeros or the empty text.
float GetFloatFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter);
// Floats lose their fraction toward zero.
int32_t GetIntegerFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter);
// 0 or 1; an int is true only when it is exactly 1, and so is a float.
int32_t GetboolFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter);
// A float is spread by its column count: 1 (a, a, a, a), 2 (a, b, 0, 0),
// 3 (a, b, c, 0), 4 as it is; an int v gives (v, v, v, 0), a bool all ones
// or all zeros.
GFXVector4 GetVector4FromParam(IGFXEffect* effect, IGFXEffectParameter* parameter);
// Ints as "%d", floats as "%f", bools "true" or "false".
std::string GetStringFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter);
// Writes a bool (value != 0), an int or a float by the parameter's type;
// any other type only logs.
void SetIntegerParam(IGFXEffect* effect, IGFXEffectParameter* parameter, int32_t value);

// The first string annotation named name (without regard to case) of the
// owner: 1 and its value in text; 0 with text unchanged when there is none.
int FindAnnotationString(IGFXEffect* effect, IGFXEffectParameter* parameter, const char* name, std::string& text);
int FindTechniqueAnnotationString(IGFXEffect* effect, IGFXEffectTechnique* technique, const char* name,
                                  std::string& text);
int FindPassAnnotationString(IGFXEffect* effect, IGFXEffectPass* pass, const char* name, std::string& text);

// The first annotation named name decides; a missing one gives the default
// and 1. 0 only on errors (a null argument leaves out unchanged; otherwise
// out is the default): no description, or an annotation of a type that is
// no number, bool or numeric string.
int FindAnnotationValue(IGFXEffect* effect, IGFXEffectParameter* parameter, const char* name, float& out,
                        float defaultValue);
// The first float annotation named name of 1 to 4 columns writes that many
// components of out (one column fills x, y and z), the rest keep what the
// caller put there: 1. A matching annotation that cannot be read is logged
// and passed over. None taken: out = default and 0.
int FindAnnotationValue(IGFXEffect* effect, IGFXEffectParameter* parameter, const char* name, GFXVector4& out,
                        const GFXVector4& defaultValue);

// 1 when the parameter's type and shape fit the semantic id: any parameter
// fits a user-defined semantic, none fits "none" or an id above it.
int CheckSemanticParameterType(IGFXEffect* effect, int32_t semanticId, const GFXParameterDesc& description);

// The format number of a format name ("A8R8G8B8" 21), without regard to
// case; 0 for a name not in the list.
uint32_t GetDXSASTextureFormatFromString(const char* text);
DXSASUIWidgetTypes GetDXSASUIWidgetTypeFromString(const char* text);
// The semantic's id, without regard to case; DXSAS_SEMANTIC_NONE when null,
// empty or unknown.
int32_t GetDXSASSemanticFromString(const char* text);
// The vocabulary's name of an id 0..64 in lower case; null for any other.
const char* GetDXSASSemanticName(int32_t semanticId);
