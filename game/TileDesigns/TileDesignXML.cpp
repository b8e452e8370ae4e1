/*
 * Reads a tile design's fields from XML text and writes the design back as XML. SetField takes one
 * name and value at a time and passes override colours on to ReadOverrideColorField. WriteXML
 * builds the document and leaves the design's own element to WriteXMLElement, which writes the
 * plain fields, then objects, paths, effect triggers and game modifiers. Shadow transparency and
 * colours are 0..1 floats in memory but whole numbers in the text, so reader and writer must scale
 * by the same range.
 */
#include "game/TileDesigns/TileDesign.h"

#include "engine/Data/DataDefObject.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/EffectTriggerDef.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "platform/os/AsciiText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr const char* TILE_DESIGN_OVERRIDE_TAG = "OverrideColor";
// Has to match the length of the tag above, without its terminator: SetField adds it to the
// element name to reach the slot name.
constexpr size_t TILE_DESIGN_OVERRIDE_TAG_LENGTH = 13;

// A 0..1 value as the whole number of 0..255 (or 0..100) it stands for:
// rounded, so that a value read from its text writes the same text back.
int32_t ScaleTileDesignChannel(float value, float range)
{
    const float scaled = std::round(value * range);
    // Negated so that NaN, which fails every comparison, also ends up as 0. Converting a float
    // outside the int32_t range would be undefined behaviour.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) {
        return 0;
    }
    return int32_t(scaled);
}

bool TileDesignTagStartsWith(const char* text, const char* prefix, size_t length)
{
    // The length is tested first because the view below reads that many characters of the text.
    return std::strlen(text) >= length && platform::EqualsNoCase(std::string_view(text, length), prefix);
}
} // namespace

// Returns 1 when the element is one of the design's own and 0 when it is unknown or an argument is
// null. The design counts as loaded from XML after any call, even one that returns 0.
int CTileDesign::SetField(const char* name, const char* value)
{
    m_XMLLoaded = 1;
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    // Exact case: the name the walker hands over is the element's attribute.
    if (std::strcmp(name, "InternalName") == 0) {
        SetInternalName(value, 0);
        return 1;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = value;
    } else if (EqualsNoCase(name, "Thumbnail")) {
        m_Thumbnail = value;
    } else if (EqualsNoCase(name, "DecalName")) {
        m_DecalName = value;
    } else if (EqualsNoCase(name, "LowResShadow")) {
        m_LowResShadow = value;
    } else if (EqualsNoCase(name, "HighResShadow")) {
        m_HighResShadow = value;
    } else if (EqualsNoCase(name, "ShadowTransparency")) {
        // A percentage; a negative one would make the shadow darker than
        // opaque, so it is held to 0..100 like the upper end.
        int32_t percent = ParseDataInt32(value);
        percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
        // "35" is stored as about 0.35, "150" as 1 and "-20" as 0.
        m_ShadowTransparency = float(percent) * 0.01f;
    } else if (EqualsNoCase(name, "IsCore")) {
        m_IsCore = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "IsHiddenFromEditor")) {
        m_HiddenFromEditor = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "SubTileFlags")) {
        SetSubTileFlags(uint32_t(ParseDataInt32(value)));
    } else if (EqualsNoCase(name, "ConstructionTileDesign")) {
        m_ConstructionTileDesign = value;
    } else if (EqualsNoCase(name, "AmbientSFX")) {
        m_AmbientSFX = value;
    } else if (TileDesignTagStartsWith(name, TILE_DESIGN_OVERRIDE_TAG, TILE_DESIGN_OVERRIDE_TAG_LENGTH)) {
        // Recognised even when no slot matches: the element is the design's.
        ReadOverrideColorField(name + TILE_DESIGN_OVERRIDE_TAG_LENGTH, value);
    } else {
        return 0;
    }
    return 1;
}

// The text after the tag is compared with the slot names without regard to case; when none
// matches, the design's colours stay as they are.
void CTileDesign::ReadOverrideColorField(const char* slotText, const char* value)
{
    for (int32_t slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
        if (!platform::EqualsNoCase(slotText, GetColorSlotName(slot))) {
            continue;
        }
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        ParseIntTriple(value, red, green, blue);
        // "255,128,0" becomes 1, about 0.502 and 0. Alpha is fixed at 1 here and not taken from
        // the text.
        const float rgba[4] = {float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f};
        SetOverrideColor(slot, rgba);
    }
}

HRESULT CTileDesign::WriteXML(const char* path, int overwrite)
{
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    std::error_code error;
    // This overload reports trouble through the error code instead of throwing, and then answers
    // false, so a path that cannot be examined goes on to Save.
    if (overwrite == 0 && std::filesystem::exists(std::filesystem::path(path), error)) {
        return E_FAIL;
    }
    CXMLFileCreator writer("TileDesigns", "ISO-8859-1", nullptr, true);
    pugi::xml_node checksum = writer.AddElement(pugi::xml_node(), "DataChecksum");
    writer.AddLongAttribute(checksum, nullptr, "NoParse", 1);
    writer.AddTextElement(checksum, "Ignore", "DisplayName");
    writer.AddTextElement(checksum, "Translate", "DisplayName");
    WriteXMLElement(writer, writer.AddElement(pugi::xml_node(), TAG));
    m_Modified = 0;
    return writer.Save(path, 1);
}

// Not a pure read of the design: objects and paths are renamed after their place in the list as
// they are written.
int CTileDesign::WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element)
{
    writer.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    writer.AddTextElement(element, "DisplayName", m_DisplayName);
    writer.AddTextElement(element, "Thumbnail", m_Thumbnail);
    writer.AddTextElement(element, "DecalName", m_DecalName);
    writer.AddTextElement(element, "LowResShadow", m_LowResShadow);
    writer.AddTextElement(element, "HighResShadow", m_HighResShadow);
    // Rounded: truncating wrote 35 back as 34.
    writer.AddLongElement(element, "ShadowTransparency", ScaleTileDesignChannel(GetShadowTransparency(), 100.0f));
    writer.AddTextElement(element, "ConstructionTileDesign", m_ConstructionTileDesign);
    writer.AddLongElement(element, "IsCore", m_IsCore);
    writer.AddLongElement(element, "IsHiddenFromEditor", m_HiddenFromEditor);
    // A mask with the top bit set is written as a negative number; SetField parses it as signed
    // and casts it back to the same bits.
    writer.AddLongElement(element, "SubTileFlags", int32_t(m_SubTileData.m_Value));
    writer.AddTextElement(element, "AmbientSFX", m_AmbientSFX);
    for (int32_t slot = 0; slot < COLOR_SLOT_COUNT; ++slot) {
        // Slots without an override get no element at all, so that reading the file does not turn
        // a default colour into an override.
        if (m_OverrideSet[slot] == 0) {
            continue;
        }
        char text[64];
        // Colour 1, 0.5, 0, 1 gives "255,128,0,255". Four int32_t values of at most 11 characters,
        // three commas and the terminator need 48 bytes, so 64 are enough.
        std::snprintf(text, sizeof(text), "%ld,%ld,%ld,%ld", long(ScaleTileDesignChannel(m_OverrideColors[slot][0], 255.0f)),
                      long(ScaleTileDesignChannel(m_OverrideColors[slot][1], 255.0f)),
                      long(ScaleTileDesignChannel(m_OverrideColors[slot][2], 255.0f)),
                      long(ScaleTileDesignChannel(m_OverrideColors[slot][3], 255.0f)));
        writer.AddTextElement(element, (std::string(TILE_DESIGN_OVERRIDE_TAG) + GetColorSlotName(slot)).c_str(), text);
    }
    {
        // Held over the whole loop, because the list is walked and its objects are renamed in the
        // same pass.
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_ObjectLock));
        for (size_t i = 0; i < m_Objects.size(); ++i) {
            CTileDesignObject* object = m_Objects[i];
            if (object == nullptr) {
                continue;
            }
            // The number is the place in the list, with null entries counted: objects at 0 and 2
            // become "_obj0" and "_obj2".
            const std::string name = "_obj" + std::to_string(i);
            pugi::xml_node child = writer.AddElement(element, CTileDesignObject::TAG);
            writer.AddAttribute(child, nullptr, "InternalName", name);
            // The object takes the name just written as its attribute, so memory and file agree.
            object->SetInternalName(name.c_str(), 0);
            object->WriteXMLElement(writer, child);
        }
    }
    {
        CRecursiveLockGuard hold(LockWhileGraphicsThreadRuns(m_PathLock));
        for (size_t i = 0; i < m_Paths.size(); ++i) {
            CTileDesignPath* path = m_Paths[i];
            if (path == nullptr) {
                continue;
            }
            path->SetDesignElementName("_path" + std::to_string(i));
            path->WriteXMLElement(writer, writer.AddElement(element, CTileDesignPath::TAG));
        }
    }
    for (const CEffectTriggerDef* trigger : m_EffectTriggers) {
        trigger->WriteXMLElement(writer, writer.AddElement(element, CEffectTriggerDef::TAG));
    }
    for (const COrvaneGameModifier* modifier : m_GameModifiers) {
        if (modifier != nullptr) {
            // Modifiers get the design's element itself, while the triggers above get a child
            // element made for them.
            modifier->WriteXMLElement(&writer, element);
        }
    }
    return 0;
}
