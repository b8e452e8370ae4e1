/*
 * Converts colors between their property forms: reading accepts one packed number or a
 * comma-separated list, while writing packs four channels into an int property.
 */
#include "engine/Data/IPropertyBucket.h"

#include "engine/Data/DataNumberText.h"

namespace
{
// Each channel keeps its low 8 bits, so 256 becomes 0; 255, 128, 0, 255 gives 0xFFFF8000.
uint32_t PackColor(int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    return (uint32_t(alpha & 0xFF) << 24) | (uint32_t(red & 0xFF) << 16) | (uint32_t(green & 0xFF) << 8) |
           uint32_t(blue & 0xFF);
}
} // namespace

uint32_t IPropertyBucket::GetColorValue(const char* name, uint32_t defaultValue) const
{
    std::string text;
    GetValueAsText(name, text);
    if (text.empty()) {
        return defaultValue;
    }
    if (text.find(',') == std::string::npos) {
        // A packed number; stored through an int32 it may read back negative.
        return uint32_t(ParseDataInt64(text.c_str())) | 0xFF000000u;
    }
    // Channels the text leaves out keep these values: "10,20,30" stays opaque and gives
    // 0xFF0A141E.
    int32_t parts[4] = {0, 0, 0, 255};
    size_t start = 0;
    for (int32_t& part : parts) {
        // After the last part start is size + 1, where substr would throw.
        if (start > text.size()) {
            break;
        }
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        part = ParseDataInt32(text.substr(start, comma - start).c_str());
        start = comma + 1;
    }
    return PackColor(parts[0], parts[1], parts[2], parts[3]);
}

void IPropertyBucket::SetColorValue(const char* name, int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    // The cast keeps the bits: 0xFFFF8000 is stored as -32768.
    SetIntValue(name, int32_t(PackColor(red, green, blue, alpha)));
}

void IPropertyBucket::SetColorValueAt(const char* name, int32_t red, int32_t green, int32_t blue, int32_t alpha)
{
    SetIntValueAt(name, int32_t(PackColor(red, green, blue, alpha)));
}

int32_t IPropertyBucket::GetValueType(const char* name) const
{
    return 0;
}
