/*
 * Turns effect parameters and annotations into plain C++ values, and the names used in effect
 * files into semantic ids, formats and widget types. The getters ask the effect for a parameter's
 * description and convert by its declared type; the scalar and string annotation lookups find an
 * annotation by name and hand it to those getters. A failed read comes back as a neutral result
 * such as 0 or an empty string, generally with a line in the log, so a caller can't tell it from a
 * real 0. The name tables are constant, and nothing else is kept between calls.
 */
#include "engine/DXSasEngine/DXSASUtility.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/IGFXEffect.h"

#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace
{
// In id order: a semantic's id is its place here.
const char* const DXSAS_SEMANTIC_NAMES[DXSAS_SEMANTIC_COUNT] = {
    "diffuse", "specular", "ambient", "specularpower", "emissive", "normal", "height", "refraction", "opacity",
    "environment", "environmentnormal", "fresnel", "world", "worldinverse", "worldinversetranspose", "worldview",
    "worldviewinverse", "worldviewinversetranspose", "worldviewprojection", "worldviewprojectioninverse",
    "worldviewprojectioninversetranspose", "view", "viewprojection", "viewinverse", "viewinversetranspose",
    "viewprojectioninverse", "viewprojectioninversetranspose", "viewportpixelsize", "viewportclipping",
    "projection", "projectioninverse", "projectioninversetranspose", "texturematrix", "time", "lasttime",
    "elapsedtime", "position", "direction", "boundingcenter", "boundingsphereradius", "boundingboxsize",
    "boundingboxmin", "boundingboxmax", "lightprojection", "attenuation", "rendercolortarget",
    "renderdepthstenciltarget", "random", "unitsscale", "standardsglobal", "worldviewtranspose",
    "viewprojectiontranspose", "worldtranspose", "viewtranspose", "lightumbra", "lightpenumbra", "lightrange",
    "lightfalloff", "mouseposition", "leftmousedown", "rightmousedown", "cameraposition",
    "fxcomposer_resetpulse", "projectiontranspose", "worldviewprojectiontranspose",
};

// One row of the format table. The name is what gets compared, so its spelling may differ from the
// constant: "D16LOCKABLE" has no underscore while GFXFMT_D16_LOCKABLE does.
struct SDXSASFormatName
{
    const char* name;
    uint32_t format;
};

// The names effects may give in a "format" annotation, matched in this
// order; the floating-point depth formats have none.
const SDXSASFormatName DXSAS_FORMAT_NAMES[] = {
    {"R8G8B8", GFXFMT_R8G8B8},
    {"A8R8G8B8", GFXFMT_A8R8G8B8},
    {"X8R8G8B8", GFXFMT_X8R8G8B8},
    {"R5G6B5", GFXFMT_R5G6B5},
    {"X1R5G5B5", GFXFMT_X1R5G5B5},
    {"A1R5G5B5", GFXFMT_A1R5G5B5},
    {"A4R4G4B4", GFXFMT_A4R4G4B4},
    {"R3G3B2", GFXFMT_R3G3B2},
    {"A8", GFXFMT_A8},
    {"A8R3G3B2", GFXFMT_A8R3G3B2},
    {"X4R4G4B4", GFXFMT_X4R4G4B4},
    {"A2B10G10R10", GFXFMT_A2B10G10R10},
    {"A8B8G8R8", GFXFMT_A8B8G8R8},
    {"X8B8G8R8", GFXFMT_X8B8G8R8},
    {"G16R16", GFXFMT_G16R16},
    {"A2R10G10B10", GFXFMT_A2R10G10B10},
    {"A16B16G16R16", GFXFMT_A16B16G16R16},
    {"A8P8", GFXFMT_A8P8},
    {"P8", GFXFMT_P8},
    {"L8", GFXFMT_L8},
    {"A8L8", GFXFMT_A8L8},
    {"A4L4", GFXFMT_A4L4},
    {"V8U8", GFXFMT_V8U8},
    {"L6V5U5", GFXFMT_L6V5U5},
    {"X8L8V8U8", GFXFMT_X8L8V8U8},
    {"Q8W8V8U8", GFXFMT_Q8W8V8U8},
    {"V16U16", GFXFMT_V16U16},
    {"A2W10V10U10", GFXFMT_A2W10V10U10},
    {"UYVY", GFXFMT_UYVY},
    {"YUY2", GFXFMT_YUY2},
    {"DXT1", GFXFMT_DXT1},
    {"DXT2", GFXFMT_DXT2},
    {"DXT3", GFXFMT_DXT3},
    {"DXT4", GFXFMT_DXT4},
    {"DXT5", GFXFMT_DXT5},
    {"D16LOCKABLE", GFXFMT_D16_LOCKABLE},
    {"D32", GFXFMT_D32},
    {"D15S1", GFXFMT_D15S1},
    {"D24S8", GFXFMT_D24S8},
    {"D24X8", GFXFMT_D24X8},
    {"D24X4S4", GFXFMT_D24X4S4},
    {"D16", GFXFMT_D16},
    {"L16", GFXFMT_L16},
    {"VERTEXDATA", GFXFMT_VERTEXDATA},
    {"INDEX16", GFXFMT_INDEX16},
    {"INDEX32", GFXFMT_INDEX32},
    {"Q16W16V16U16", GFXFMT_Q16W16V16U16},
    {"MULTI2ARGB8", GFXFMT_MULTI2_ARGB8},
    {"R16F", GFXFMT_R16F},
    {"G16R16F", GFXFMT_G16R16F},
    {"A16B16G16R16F", GFXFMT_A16B16G16R16F},
    {"R32F", GFXFMT_R32F},
    {"G32R32F", GFXFMT_G32R32F},
    {"A32B32G32R32F", GFXFMT_A32B32G32R32F},
    {"CxV8U8", GFXFMT_CxV8U8},
};

// Case is ignored, so "Width" and "width" name the same annotation. b must not be null; the public
// lookups check the name before they get here.
bool UtilityNamesEqual(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// A range test: it holds only while the texture types sit next to each other in the enumeration,
// with GFXPT_TEXTURE first and GFXPT_TEXTURECUBE last.
bool UtilityIsTextureType(uint32_t type)
{
    return type >= GFXPT_TEXTURE && type <= GFXPT_TEXTURECUBE;
}

// The column count must match exactly: a float3 passes for 3 and fails for 4. Integer and bool
// parameters fail whatever their width.
bool UtilityIsFloatWithColumns(const GFXParameterDesc& description, uint32_t columns)
{
    return description.type == GFXPT_FLOAT && description.columns == columns;
}

// The annotation search shared by the three string lookups: the owner's
// annotations in index order, the first string one of that name wins.
int UtilityFindOwnerAnnotationString(IGFXEffect* effect, IGFXEffectComponent* owner, uint32_t annotationCount,
                              const char* ownerKind, const std::string& ownerName, const char* name,
                              std::string& text)
{
    for (uint32_t i = 0; i < annotationCount; ++i) {
        SmartPtr<IGFXEffectParameter> annotation;
        // Attach takes over the reference that GetAnnotation hands out, so the smart pointer
        // releases it at the end of each pass, on the continue paths too.
        annotation.Attach(effect->GetAnnotation(owner, i));
        if (!annotation) {
            continue;
        }
        GFXParameterDesc description;
        // An annotation that can't be described is logged and skipped; the rest are still
        // searched.
        if (FAILED(effect->GetParameterDesc(annotation.Get(), &description))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not get annotation description for %s: %s", ownerKind,
                            ownerName.c_str());
            continue;
        }
        // An annotation with the right name but another type is passed over, so a later string of
        // that name can still win. text is written only on a match; when the result is 0 the
        // caller's string is untouched.
        if (description.type == GFXPT_STRING && UtilityNamesEqual(description.name, name)) {
            text = GetStringFromParam(effect, annotation.Get());
            return 1;
        }
    }
    return 0;
}
} // namespace

// Formats in two passes, one to measure and one to write, so long messages are not cut to a fixed
// buffer. A null format is ignored.
void DXSASLogMessage(const char* format, ...)
{
    if (format == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it runs on a copy and args stays fresh for
    // the second pass. The copy needs its own va_end.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A formatting error gives a negative length and an empty message gives 0. Both leave text
    // empty, and the empty text is still written to the log.
    if (length > 0) {
        text.resize(size_t(length));
        // The size has to include the terminator: for a length of 5 it is 6, and the sixth
        // character lands on the null that std::string keeps after its data.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    // There is no debugger channel to copy the text to here: the log file
    // is the one reader.
    WriteDebugMessageAlways(text);
}

// Bool gives 1.0 or 0.0, an integer is converted and a float is returned as it is. Other types,
// strings included, end at the shared message at the bottom and give 0.0.
float GetFloatFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter)
{
    if (effect == nullptr || parameter == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to GetFloatFromParam");
        return 0.0f;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in GetFloatFromParam");
        return 0.0f;
    }
    switch (description.type) {
    case GFXPT_BOOL: {
        int32_t value = 0;
        if (SUCCEEDED(parameter->GetBool(&value))) {
            return value != 0 ? 1.0f : 0.0f;
        }
        break;
    }
    case GFXPT_INT: {
        int32_t value = 0;
        if (SUCCEEDED(parameter->GetInt(&value))) {
            // Large integers may be rounded, as a float holds 24 significant bits: 16777217
            // becomes 16777216.
            return float(value);
        }
        break;
    }
    case GFXPT_FLOAT: {
        float value = 0.0f;
        if (SUCCEEDED(parameter->GetFloat(&value))) {
            return value;
        }
        // The break after this leads to the general conversion message as well, so a float that
        // can't be read leaves two lines in the log.
        DXSASLogMessage("DXSASUtility ERROR: Could not get float value of parameter: %s",
                        description.name.c_str());
        break;
    }
    default:
        break;
    }
    DXSASLogMessage("DXSASUtility ERROR: Could not convert annotation value to float: %s", description.name.c_str());
    return 0.0f;
}

// Bool gives 0 or 1, an integer its own value and a float its whole part. Strings and other types
// are logged and give 0.
int32_t GetIntegerFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter)
{
    if (effect == nullptr || parameter == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to GetIntegerFromParam: %p %p",
                        static_cast<void*>(effect), static_cast<void*>(parameter));
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in GetIntegerFromParam");
        return 0;
    }
    switch (description.type) {
    case GFXPT_BOOL: {
        int32_t value = 0;
        return SUCCEEDED(parameter->GetBool(&value)) && value != 0 ? 1 : 0;
    }
    case GFXPT_INT: {
        int32_t value = 0;
        if (FAILED(parameter->GetInt(&value))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not get integer value of parameter: %s",
                            description.name.c_str());
            return 0;
        }
        return value;
    }
    // GetFloatFromParam does its own description lookup and logging; its 0.0 on failure becomes 0
    // here.
    case GFXPT_FLOAT:
        // The conversion truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return int32_t(GetFloatFromParam(effect, parameter));
    default:
        DXSASLogMessage("DXSASUtility ERROR: Could not convert annotation value to integer: %s",
                        description.name.c_str());
        return 0;
    }
}

// The truth rule depends on the type: a bool is true for anything but 0, while a number is true
// only when it equals 1, so an integer 2 gives 0. The result is exactly 0 or 1.
int32_t GetboolFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter)
{
    if (effect == nullptr || parameter == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to GetBoolFromParam");
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in GetboolFromParam");
        return 0;
    }
    switch (description.type) {
    case GFXPT_BOOL: {
        int32_t value = 0;
        if (FAILED(parameter->GetBool(&value))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not get bool value of parameter: %s",
                            description.name.c_str());
            return 0;
        }
        return value != 0 ? 1 : 0;
    }
    case GFXPT_INT:
        return GetIntegerFromParam(effect, parameter) == 1 ? 1 : 0;
    case GFXPT_FLOAT:
        // No caller passes a float; it follows the integer rule (true for 1).
        return GetFloatFromParam(effect, parameter) == 1.0f ? 1 : 0;
    default:
        DXSASLogMessage("DXSASUtility ERROR: Could not convert annotation value to integer: %s",
                        description.name.c_str());
        return 0;
    }
}

// Spreads a single value over several components and reads a float vector component by component.
// Each failure path returns the default-constructed vector.
GFXVector4 GetVector4FromParam(IGFXEffect* effect, IGFXEffectParameter* parameter)
{
    GFXVector4 result;
    if (effect == nullptr || parameter == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to GetVector4FromParam: %p %p",
                        static_cast<void*>(effect), static_cast<void*>(parameter));
        return result;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in GetVector4FromParam");
        return result;
    }
    switch (description.type) {
    // A bool fills all four components: true gives 1, 1, 1, 1.
    case GFXPT_BOOL: {
        const float value = GetboolFromParam(effect, parameter) != 0 ? 1.0f : 0.0f;
        return GFXVector4{value, value, value, value};
    }
    // An integer fills x, y and z and sets w to 0: 3 gives 3, 3, 3, 0.
    case GFXPT_INT: {
        const float value = float(GetIntegerFromParam(effect, parameter));
        return GFXVector4{value, value, value, 0.0f};
    }
    case GFXPT_FLOAT: {
        const uint32_t columns = description.columns;
        // This check must come before the read: values has room for four floats, and columns is
        // the count handed to GetFloatArray.
        if (columns < 1 || columns > 4) {
            DXSASLogMessage("DXSASUtility ERROR: Vector size is not supported: %s size: %u", description.name.c_str(),
                            columns);
            return result;
        }
        // Zeroed first, so components the parameter lacks come out as 0: a float2 of 1, 2 gives 1,
        // 2, 0, 0.
        float values[4] = {};
        if (FAILED(parameter->GetFloatArray(values, columns))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not get float array for parameter: %s",
                            description.name.c_str());
            return result;
        }
        // A single float is repeated in all four components, w included, unlike a single integer.
        if (columns == 1) {
            return GFXVector4{values[0], values[0], values[0], values[0]};
        }
        return GFXVector4{values[0], values[1], values[2], values[3]};
    }
    default:
        DXSASLogMessage("DXSASUtility ERROR: Could not convert annotation value to float vector: %s",
                        description.name.c_str());
        return result;
    }
}

// Gives the text form of a bool, integer, float or string parameter. The result is a copy of its
// own, so it stays valid after the parameter is released.
std::string GetStringFromParam(IGFXEffect* effect, IGFXEffectParameter* parameter)
{
    if (effect == nullptr || parameter == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to GetStringFromParam");
        return std::string();
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in GetStringFromParam");
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in GetStringFromParam: %p",
                        static_cast<void*>(parameter));
        return std::string();
    }
    // Holds the longest case: the largest float printed with %f takes a sign, 39 digits, a point
    // and 6 decimals, which is 47 characters before the terminator.
    char buffer[64];
    switch (description.type) {
    case GFXPT_BOOL:
        return GetboolFromParam(effect, parameter) != 0 ? "true" : "false";
    case GFXPT_INT:
        std::snprintf(buffer, sizeof buffer, "%d", GetIntegerFromParam(effect, parameter));
        return buffer;
    case GFXPT_FLOAT:
        // Six decimals are written even when fewer would do: 0.5 becomes "0.500000".
        std::snprintf(buffer, sizeof buffer, "%f", double(GetFloatFromParam(effect, parameter)));
        return buffer;
    case GFXPT_STRING: {
        const char* value = nullptr;
        // The null test is needed because a std::string must not be built from a null pointer. A
        // failed call and a null value both go on to the messages below and give an empty string.
        if (SUCCEEDED(parameter->GetString(&value)) && value != nullptr) {
            return value;
        }
        DXSASLogMessage("DXSASUtility ERROR: Could not get string value of parameter: %s",
                        description.name.c_str());
        break;
    }
    default:
        break;
    }
    DXSASLogMessage("DXSASUtility ERROR: Could not convert annotation value to string: %s",
                    description.name.c_str());
    return std::string();
}

// Converts value to the parameter's own type before writing, because SetValue takes raw bytes: the
// bits of the integer 1 placed in a float parameter would not read back as 1.0. Failures are
// logged but not reported to the caller.
void SetIntegerParam(IGFXEffect* effect, IGFXEffectParameter* parameter, int32_t value)
{
    if (effect == nullptr || parameter == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to SetIntegerParam: %p %p",
                        static_cast<void*>(effect), static_cast<void*>(parameter));
        return;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in SetIntegerParam");
        return;
    }
    switch (description.type) {
    case GFXPT_BOOL: {
        // Held in a four-byte integer to match the size passed to SetValue, and reduced to 0 or 1,
        // so 5 is written as 1.
        const int32_t data = value != 0 ? 1 : 0;
        if (FAILED(parameter->SetValue(&data, 4))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not set type-casted (from integer) boolean value for "
                            "parameter: %s",
                            description.name.c_str());
        }
        return;
    }
    case GFXPT_INT:
        if (FAILED(parameter->SetValue(&value, 4))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not set integer value for parameter: %s",
                            description.name.c_str());
        }
        return;
    case GFXPT_FLOAT: {
        const float data = float(value);
        if (FAILED(parameter->SetValue(&data, 4))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not set type-casted (from integer) float value for "
                            "parameter: %s",
                            description.name.c_str());
        }
        return;
    }
    default:
        DXSASLogMessage("DXSASUtility ERROR: Could not type-cast parameter to integer: %s.  Type = %u",
                        description.name.c_str(), description.type);
        return;
    }
}

// Returns 1 with text filled, or 0 for both a missing annotation and a failed lookup. The
// parameter's description supplies the annotation count that bounds the shared search and the name
// used in its log messages.
int FindAnnotationString(IGFXEffect* effect, IGFXEffectParameter* parameter, const char* name, std::string& text)
{
    if (effect == nullptr || parameter == nullptr || name == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to FindAnnotationString: %p %p %p",
                        static_cast<void*>(effect), static_cast<void*>(parameter), static_cast<const void*>(name));
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in FindAnnotationString");
        return 0;
    }
    return UtilityFindOwnerAnnotationString(effect, parameter, description.annotations, "parameter", description.name,
                                     name, text);
}

// The same search with the technique as owner. The count must come from the technique's own
// description, since annotations are indexed per owner.
int FindTechniqueAnnotationString(IGFXEffect* effect, IGFXEffectTechnique* technique, const char* name,
                                  std::string& text)
{
    if (effect == nullptr || technique == nullptr || name == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to FindTechniqueAnnotationString: %p %p %p",
                        static_cast<void*>(effect), static_cast<void*>(technique), static_cast<const void*>(name));
        return 0;
    }
    GFXTechniqueDesc description;
    if (FAILED(effect->GetTechniqueDesc(technique, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get technique description in FindTechniqueAnnotationString");
        return 0;
    }
    return UtilityFindOwnerAnnotationString(effect, technique, description.annotations, "technique", description.name,
                                     name, text);
}

// Here the description comes from the pass itself rather than from the effect, but the effect is
// still needed to fetch and read the annotations.
int FindPassAnnotationString(IGFXEffect* effect, IGFXEffectPass* pass, const char* name, std::string& text)
{
    if (effect == nullptr || pass == nullptr || name == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to FindPassAnnotationString: %p %p %p",
                        static_cast<void*>(effect), static_cast<void*>(pass), static_cast<const void*>(name));
        return 0;
    }
    GFXPassDesc description;
    if (FAILED(pass->GetDesc(&description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get pass description in FindPassAnnotationString");
        return 0;
    }
    return UtilityFindOwnerAnnotationString(effect, pass, description.annotations, "pass", description.name, name,
                                            text);
}

// Finds a single number by annotation name; the first annotation of that name decides, whatever
// its type. A missing annotation counts as success: out gets defaultValue and the result is 1. A
// result of 0 means a failed lookup or a type that can't be converted. A null argument leaves out
// unwritten, while the other failures set it to defaultValue.
int FindAnnotationValue(IGFXEffect* effect, IGFXEffectParameter* parameter, const char* name, float& out,
                        float defaultValue)
{
    if (effect == nullptr || parameter == nullptr || name == nullptr) {
        DXSASLogMessage("CDXSASUtility ERROR: Invalid parameters passed to FindAnnotationValue: %p %p %p",
                        static_cast<void*>(effect), static_cast<void*>(parameter), static_cast<const void*>(name));
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in FindAnnotationValue (scalar "
                        "version)");
        out = defaultValue;
        return 0;
    }
    for (uint32_t i = 0; i < description.annotations; ++i) {
        SmartPtr<IGFXEffectParameter> annotation;
        annotation.Attach(effect->GetAnnotation(parameter, i));
        if (!annotation) {
            continue;
        }
        GFXParameterDesc annotationDescription;
        // An annotation that can't be described ends the whole search here, even if it is not the
        // one asked for; the string and vector lookups skip it and go on.
        if (FAILED(effect->GetParameterDesc(annotation.Get(), &annotationDescription))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not get annotation description for parameter: %s",
                            description.name.c_str());
            out = defaultValue;
            return 0;
        }
        if (!UtilityNamesEqual(annotationDescription.name, name)) {
            continue;
        }
        switch (annotationDescription.type) {
        case GFXPT_BOOL:
            out = GetboolFromParam(effect, annotation.Get()) != 0 ? 1.0f : 0.0f;
            return 1;
        case GFXPT_INT:
            out = float(GetIntegerFromParam(effect, annotation.Get()));
            return 1;
        case GFXPT_FLOAT:
            out = GetFloatFromParam(effect, annotation.Get());
            return 1;
        case GFXPT_STRING: {
            // Text that does not scan leaves out as it was.
            const std::string text = GetStringFromParam(effect, annotation.Get());
            float value = 0.0f;
            // The scan takes a leading number and ignores what follows it: "12px" gives 12, and
            // "0.5, 2" gives 0.5.
            if (std::sscanf(text.c_str(), "%f", &value) == 1) {
                out = value;
            }
            return 1;
        }
        default:
            DXSASLogMessage("DXSASUtility ERROR: Could not determine data type for annotation: %s",
                            annotationDescription.name.c_str());
            out = defaultValue;
            return 0;
        }
    }
    out = defaultValue;
    return 1;
}

// The vector form, for float annotations only. Unlike the scalar form it returns 0 when the
// annotation is missing, with out set to defaultValue, so the results of the two overloads can't
// be read the same way. A null argument leaves out unwritten.
int FindAnnotationValue(IGFXEffect* effect, IGFXEffectParameter* parameter, const char* name, GFXVector4& out,
                        const GFXVector4& defaultValue)
{
    if (effect == nullptr || parameter == nullptr || name == nullptr) {
        DXSASLogMessage("DXSASUtility ERROR: Invalid parameters passed to FindAnnotationValue");
        return 0;
    }
    GFXParameterDesc description;
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("DXSASUtility ERROR: Could not get parameter description in FindAnnotationValue (vector "
                        "version)");
        out = defaultValue;
        return 0;
    }
    for (uint32_t i = 0; i < description.annotations; ++i) {
        SmartPtr<IGFXEffectParameter> annotation;
        annotation.Attach(effect->GetAnnotation(parameter, i));
        if (!annotation) {
            continue;
        }
        GFXParameterDesc annotationDescription;
        if (FAILED(effect->GetParameterDesc(annotation.Get(), &annotationDescription))) {
            DXSASLogMessage("DXSASUtility ERROR: Could not get annotation description for parameter: %s",
                            description.name.c_str());
            continue;
        }
        if (!UtilityNamesEqual(annotationDescription.name, name)) {
            continue;
        }
        const char* annotationName = annotationDescription.name.c_str();
        // A match that is not a float, can't be read or has an unsupported width drops to the
        // message at the end of the loop body, and the search goes on to a later annotation of the
        // same name.
        if (annotationDescription.type == GFXPT_FLOAT) {
            const uint32_t columns = annotationDescription.columns;
            GFXVector4 value;
            if (FAILED(annotation->GetVector(&value))) {
                DXSASLogMessage("DXSASUtility ERROR: Could not get float vector value of annotation in "
                                "FindAnnotionValue: %s",
                                annotationName);
            } else if (columns < 1 || columns > 4) {
                DXSASLogMessage("DXSASUtility ERROR: Vector size is not supported for annotation: %s size: %u",
                                annotationName, columns);
            } else {
                // Only components the annotation supplies are written; the others keep what the
                // caller had in out, not defaultValue. Two columns holding 4, 8 set x and y and
                // leave z and w alone, and a single column leaves w alone.
                out.x = value.x;
                if (columns == 1) {
                    // One value stands for the first three components.
                    out.y = value.x;
                    out.z = value.x;
                } else {
                    out.y = value.y;
                    if (columns >= 3) {
                        out.z = value.z;
                    }
                    if (columns == 4) {
                        out.w = value.w;
                    }
                }
                return 1;
            }
        }
        DXSASLogMessage("DXSASUtility ERROR: Unknown vector format found for annotation in FindAnnotationValue: %s",
                        annotationName);
    }
    out = defaultValue;
    return 0;
}

// Tells whether a parameter's type suits a semantic. The case numbers are places in
// DXSAS_SEMANTIC_NAMES, so the table and this switch must change together: a name inserted in the
// middle would shift every later name onto another rule. effect is only tested for null; the
// answer comes from the id and the description.
int CheckSemanticParameterType(IGFXEffect* effect, int32_t semanticId, const GFXParameterDesc& description)
{
    if (effect == nullptr) {
        DXSASLogMessage("CDXSASUtility ERROR: Type-checking failed because parameters were invalid");
        return 0;
    }
    const bool texture = UtilityIsTextureType(description.type);
    const bool isFloat = description.type == GFXPT_FLOAT;
    switch (semanticId) {
    // Diffuse, specular, ambient and emissive: a colour of three or four floats, or a texture in
    // its place.
    case 0:
    case 1:
    case 2:
    case 4:
        return UtilityIsFloatWithColumns(description, 3) || UtilityIsFloatWithColumns(description, 4) || texture;
    // specularpower may be a single float, but three or four are taken too; a texture is not.
    case 3:
        return UtilityIsFloatWithColumns(description, 1) || UtilityIsFloatWithColumns(description, 3) ||
               UtilityIsFloatWithColumns(description, 4);
    // The map semantics (5 to 10) and the two render targets (45 and 46) must be textures; a plain
    // colour is refused.
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 45:
    case 46:
        return texture;
    // Four floats: fresnel, viewportclipping, lightfalloff and the two mouse buttons (59 and 60),
    // which are not bools here.
    case 11:
    case 28:
    case 57:
    case 59:
    case 60:
        return UtilityIsFloatWithColumns(description, 4);
    case 27:
        return UtilityIsFloatWithColumns(description, 2);
    // Single floats: the three times (33 to 35), unitsscale, standardsglobal and the light's
    // umbra, penumbra and range.
    case 33:
    case 34:
    case 35:
    case 48:
    case 49:
    case 54:
    case 55:
    case 56:
        return UtilityIsFloatWithColumns(description, 1);
    case 36:
    case 37:
    case 38:
    case 40:
    case 41:
    case 42:
    case 44:
    case 58:
    case 61:
        return UtilityIsFloatWithColumns(description, 3);
    // boundingsphereradius may be one float or three.
    case 39:
        return UtilityIsFloatWithColumns(description, 1) || UtilityIsFloatWithColumns(description, 3);
    // random takes one to four floats or a single integer, so this is the one numbered case that
    // accepts GFXPT_INT.
    case 47:
        return (isFloat && description.columns >= 1 && description.columns <= 4) ||
               (description.type == GFXPT_INT && description.columns == 1);
    case 62:
        return description.type == GFXPT_BOOL && description.columns == 1;
    case DXSAS_SEMANTIC_NONE:
        return 0;
    // Any type passes, as the table holds no rule for names an application defines.
    case DXSAS_SEMANTIC_USER_DEFINED:
        return 1;
    default:
        // The default case also receives ids that do not exist, so the range is checked first.
        // What remains has a name in the table but no case above, such as 12 (world) or 63
        // (projectiontranspose).
        if (semanticId < 0 || semanticId > DXSAS_SEMANTIC_USER_DEFINED) {
            return 0;
        }
        // The matrix semantics.
        return isFloat && description.rows >= 2 && description.columns >= 2;
    }
}

// Searches the table without regard to case, so "a8r8g8b8" is found. Null and unknown names both
// give 0 with no message; a caller that wants to report them has to test for 0.
uint32_t GetDXSASTextureFormatFromString(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    for (const SDXSASFormatName& entry : DXSAS_FORMAT_NAMES) {
        if (strcasecmp(text, entry.name) == 0) {
            return entry.format;
        }
    }
    return 0;
}

DXSASUIWidgetTypes GetDXSASUIWidgetTypeFromString(const char* text)
{
    // No text simply means no widget, so it returns before the warning that unknown names get.
    if (text == nullptr || text[0] == '\0') {
        return DXSAS_UIWIDGET_NONE;
    }
    // A name's place is the widget type's value, so the order must follow the enumeration: "color"
    // is at place 2 and gives DXSASUIWidgetTypes(2). The loop's bound of 4 has to grow with the
    // list.
    static const char* const names[] = {"none", "slider", "color", "numeric"};
    for (int32_t i = 0; i < 4; ++i) {
        if (strcasecmp(text, names[i]) == 0) {
            return DXSASUIWidgetTypes(i);
        }
    }
    DXSASDebugTrace("DXSASUIWidgetTypes WARNING: Unrecognized widget type %s in GetDXSASUIWidgetTypeFromString",
                    text);
    return DXSAS_UIWIDGET_NONE;
}

// The whole name must match, without regard to case: "WorldView" gives 15, not the 12 of "world".
// Null and names missing from the table both give DXSAS_SEMANTIC_NONE, so an application's own
// names need a separate lookup.
int32_t GetDXSASSemanticFromString(const char* text)
{
    if (text == nullptr) {
        return DXSAS_SEMANTIC_NONE;
    }
    for (int32_t i = 0; i < DXSAS_SEMANTIC_COUNT; ++i) {
        if (strcasecmp(text, DXSAS_SEMANTIC_NAMES[i]) == 0) {
            return i;
        }
    }
    return DXSAS_SEMANTIC_NONE;
}

// The reverse of GetDXSASSemanticFromString: 33 gives "time". Ids outside the table give null, so
// test the result before printing it. The text is a constant that lives as long as the program and
// must not be freed.
const char* GetDXSASSemanticName(int32_t semanticId)
{
    if (semanticId < 0 || semanticId >= DXSAS_SEMANTIC_COUNT) {
        return nullptr;
    }
    return DXSAS_SEMANTIC_NAMES[semanticId];
}
