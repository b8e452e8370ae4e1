// The XML fields of a prop model type: texts, numbers, the colour and
// texture slots by tag name and the bone attachments.

#include "game/Defs/Terrain/PropModelType.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IntegerConversion.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <cstring>
#include <string_view>

namespace
{
// Index = slot number; the names follow "Color_" and "Texture_".
const char* const SLOT_NAMES[PROP_SLOT_LAST + 1] = {
    nullptr, "Skin", "Hair", "Clothing1", "Clothing2", "Metal", "Primary", "Secondary",
    "Roof", "TerrainBlend", "TerrainOnly", "Trans", "ScrollTransMask", "Eyes", "Crest",
};

// Both prefixes end in an underscore, and what follows is matched against SLOT_NAMES. The match
// ignores letter case, so "color_metal" works as well.
constexpr std::string_view COLOR_PREFIX = "Color_";
constexpr std::string_view TEXTURE_PREFIX = "Texture_";

// One attachment tag and the bones its model hangs on: a single bone for a one-sided tag, two for
// a pair.
struct SAttachTag
{
    const char* tag;
    const char* bones[2];   // the second may be null
};

// Searched from the top for a whole-name match in any letter case. Pair tags such as
// "ForearmAttach" carry both sides, so one XML element yields two attachments with the same value.
const SAttachTag ATTACH_TAGS[] = {
    {"RHandAttach", {"hand_right_Lcf", nullptr}},
    {"LHandAttach", {"hand_left_Lcf", nullptr}},
    {"HeadAttach", {"head_Lcf", nullptr}},
    {"BackAttach", {"back_Lcf", nullptr}},
    {"RForearmAttach", {"forearm_right_Lcf", nullptr}},
    {"LForearmAttach", {"forearm_left_Lcf", nullptr}},
    {"ForearmAttach", {"forearm_left_Lcf", "forearm_right_Lcf"}},
    {"RThighAttach", {"thigh_right_Lcf", nullptr}},
    {"LThighAttach", {"thigh_left_Lcf", nullptr}},
    {"ThighAttach", {"thigh_left_Lcf", "thigh_right_Lcf"}},
    {"RShoulderAttach", {"shoulder_right_Lcf", nullptr}},
    {"LShoulderAttach", {"shoulder_left_Lcf", nullptr}},
    {"ShoulderAttach", {"shoulder_left_Lcf", "shoulder_right_Lcf"}},
    {"RBicepAttach", {"bicep_right_Lcf", nullptr}},
    {"LBicepAttach", {"bicep_left_Lcf", nullptr}},
    {"BicepAttach", {"bicep_right_Lcf", "bicep_left_Lcf"}},
    {"RCalfAttach", {"calf_right_Lcf", nullptr}},
    {"LCalfAttach", {"calf_left_Lcf", nullptr}},
    {"CalfAttach", {"calf_left_Lcf", "calf_right_Lcf"}},
    {"RSkirtAttach", {"skirting_right_Lcf", nullptr}},
    {"LSkirtAttach", {"skirting_left_Lcf", nullptr}},
    {"SkirtAttach", {"skirting_left_Lcf", "skirting_right_Lcf"}},
    {"RearSkirtAttach", {"rear_skirting_Lcf", nullptr}},
    {"FrontSkirtAttach", {"skirting_center_Lcf", nullptr}},
    {"RFootAttach", {"foot_right_Lcf", nullptr}},
    {"LFootAttach", {"foot_left_Lcf", nullptr}},
    {"FootAttach", {"foot_left_Lcf", "foot_right_Lcf"}},
    {"ChestAttach", {"chest_center_Lcf", nullptr}},
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && platform::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The slot (1..14, Eyes included) of a slot name, any letter case; -1 when none.
int32_t FindSlotName(std::string_view name)
{
    // Starts at PROP_SLOT_SKIN because entry 0 of the table is null and must not reach the
    // compare.
    for (int32_t slot = PROP_SLOT_SKIN; slot <= PROP_SLOT_LAST; ++slot) {
        if (platform::EqualsNoCase(name, SLOT_NAMES[slot])) {
            return slot;
        }
    }
    return PROP_SLOT_NONE;
}

// The slot of "<prefix><name>", or -1.
int32_t FindPrefixedSlot(std::string_view tag, std::string_view prefix)
{
    // The rest after the prefix may be empty, as in a bare "Color_"; it then matches no slot.
    return StartsWithNoCase(tag, prefix) ? FindSlotName(tag.substr(prefix.size())) : PROP_SLOT_NONE;
}

// "R,G,B" in 0..255, each taken modulo 256 as a byte would, alpha 1.
void ParseSlotColor(const char* text, float rgba[4])
{
    int32_t components[3] = {};
    ParseIntTriple(text, components[0], components[1], components[2]);
    for (int i = 0; i < 3; ++i) {
        // Going through uint32_t makes the wrap well defined for negative numbers too: 300 gives
        // 44, and -1 gives 255, which is 1.0.
        rgba[i] = float(uint8_t(uint32_t(components[i]))) / 255.0f;
    }
    rgba[3] = 1.0f;
}
} // namespace

// Resolves a name that refers to another slot. Either prefix will do, so "Color_Metal" and
// "Texture_Metal" give the same slot.
int32_t GetColorSlotByName(const char* name)
{
    if (name == nullptr) {
        return PROP_SLOT_NONE;
    }
    int32_t slot = FindPrefixedSlot(name, COLOR_PREFIX);
    if (slot == PROP_SLOT_NONE) {
        slot = FindPrefixedSlot(name, TEXTURE_PREFIX);
    }
    // FindSlotName knows Eyes, but it is turned away here: the slot can be set by its own tag, yet
    // not named as the source of a link.
    return slot == PROP_SLOT_EYES ? PROP_SLOT_NONE : slot;
}

// Takes one XML element: first the plain text fields, then the fields that need parsing, and
// whatever is left goes to SetSlotOrAttachmentField, whose answer is passed on. A field handled
// here gives 1 even when its value changes nothing, as a misspelt "Shaded" does.
int CPropModelType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as an empty text, so the assignments and parsers below never see null.
    const char* text = value != nullptr ? value : "";
    struct STextField
    {
        const char* tag;
        // A pointer to member lets one static table serve all objects; the field is picked through
        // this at the assignment.
        std::string CPropModelType::*field;
    };
    static const STextField TEXT_FIELDS[] = {
        {"DisplayName", &CPropModelType::m_DisplayName},     {"Thumb", &CPropModelType::m_Thumb},
        {"Model", &CPropModelType::m_Model},                 {"Skeleton", &CPropModelType::m_Skeleton},
        {"EyeTexture", &CPropModelType::m_EyeTexture},       {"AnimationPath", &CPropModelType::m_AnimationPath},
        {"Category", &CPropModelType::m_Category},           {"UnitType", &CPropModelType::m_UnitType},
        {"LightMap", &CPropModelType::m_LightMap},
    };
    for (const STextField& field : TEXT_FIELDS) {
        if (platform::EqualsNoCase(name, field.tag)) {
            this->*field.field = text;
            return 1;
        }
    }
    if (platform::EqualsNoCase(name, "Tag")) {
        AddTag(text);
    } else if (platform::EqualsNoCase(name, "Shaded")) {
        // Anything but the two words keeps the value: a typo must not turn
        // shading off.
        if (platform::EqualsNoCase(text, "TRUE")) {
            m_Shaded = 1;
        } else if (platform::EqualsNoCase(text, "FALSE")) {
            m_Shaded = 0;
        }
    } else if (platform::EqualsNoCase(name, "ZoomLevel")) {
        m_ZoomLevel = ParseDefInt(text);
    } else if (platform::EqualsNoCase(name, "Frequency")) {
        // Parsed as a float and then narrowed, where ZoomLevel is read as an integer directly.
        m_Frequency = TruncateFiniteToInt32(ParseDefFloat(text));
    } else if (platform::EqualsNoCase(name, "Scale")) {
        m_Scale = ParseDefFloat(text);
    } else if (platform::EqualsNoCase(name, "LeafOffset")) {
        m_LeafOffset = ParseDefFloat(text);
    } else {
        return SetSlotOrAttachmentField(name, text);
    }
    return 1;
}

// The two "_All" tags must be tested first: they share the prefixes of the single-slot tags, and
// further down "All" would name no slot and be refused. The name must not be null, since a view is
// built from it; SetField has checked that.
int CPropModelType::SetSlotOrAttachmentField(const char* name, const char* value)
{
    const std::string_view tag(name);
    if (platform::EqualsNoCase(tag, "Color_All")) {
        float rgba[4];
        // Plain colours only: a slot name given here is not resolved to a link, as
        // SetSlotColorFromText would do.
        ParseSlotColor(value, rgba);
        for (int32_t slot = PROP_SLOT_SKIN; slot <= PROP_SLOT_LAST; ++slot) {
            SetSlotColor(slot, rgba);
        }
        return 1;
    }
    if (platform::EqualsNoCase(tag, "Texture_All")) {
        for (int32_t slot = PROP_SLOT_SKIN; slot <= PROP_SLOT_LAST; ++slot) {
            SetSlotTexture(slot, value);
        }
        return 1;
    }
    const bool isColor = StartsWithNoCase(tag, COLOR_PREFIX);
    if (isColor || StartsWithNoCase(tag, TEXTURE_PREFIX)) {
        const int32_t slot = FindPrefixedSlot(tag, isColor ? COLOR_PREFIX : TEXTURE_PREFIX);
        // The prefix alone marks the element as a slot field, so an unknown slot name is logged
        // instead of being dropped in silence.
        if (slot == PROP_SLOT_NONE) {
            EchoDebugMessage("WARNING: CPropModelType '%s': '%s' names no slot; ignored", GetInternalName(),
                             name);
            return 0;
        }
        return isColor ? SetSlotColorFromText(slot, value) : SetSlotTexture(slot, value);
    }
    // This search is exact in letter case, unlike the table match below. Once it succeeds the
    // element counts as taken, and a tag without a row adds no attachment.
    if (tag.find("Attach") == std::string_view::npos) {
        return 0;
    }
    for (const SAttachTag& attach : ATTACH_TAGS) {
        if (platform::EqualsNoCase(tag, attach.tag)) {
            // Bones are added in row order: "ForearmAttach" appends forearm_left_Lcf and then
            // forearm_right_Lcf, while a one-sided row skips its null second bone.
            for (const char* bone : attach.bones) {
                if (bone != nullptr) {
                    m_Attachments.push_back({bone, value});
                }
            }
            break;
        }
    }
    return 1;
}

int CPropModelType::SetSlotColorFromText(int32_t slot, const char* value)
{
    // The value is tried as a slot name before it is read as numbers. "Color_Hair" links this slot
    // to Hair, slot 2; "255,128,0" names no slot and becomes about 1.0, 0.502, 0.0.
    const int32_t source = GetColorSlotByName(value);
    if (source != PROP_SLOT_NONE) {
        return SetColorLink(slot, source);
    }
    float rgba[4];
    ParseSlotColor(value, rgba);
    return SetSlotColor(slot, rgba);
}
