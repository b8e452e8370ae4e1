/*
 * Keeps a faction's colours as packed 32-bit words, alpha in the top byte and then red, green and
 * blue, and converts them to and from floats. SetFactionColor spreads one colour over the words
 * derived from it, while SetColor, SetPackedColor and SetUnitColorPair store without deriving. The
 * random getters draw from a channel's list through CrtRand, and for colours fall back on the
 * fixed word. Channel numbers out of range are ignored or answered with a default.
 */
#include "game/Defs/FactionConfig.h"

#include "platform/os/CrtRandom.h"

#include <cstdlib>

namespace
{
// One step of a colour byte as the packed words are read back.
constexpr float BYTE_SCALE = 0.003921568859368563f;

uint32_t PackChannel(float value)
{
    if (value >= 1.0f) {
        return 255;
    }
    if (value <= 0.0f) {
        return 0;
    }
    // Adding a half rounds to the nearest step: 0.5 gives 127.5 + 0.5, so 128. Rounding also lets
    // a byte survive unpacking and packing, where plain truncation could lose a step.
    return uint32_t(value * 255.0f + 0.5f);
}

// The list getters return references, so they need objects that outlive the call to answer for a
// channel out of range.
const std::vector<std::string> NO_TEXTURES;
const std::vector<std::array<float, 4>> NO_COLORS;

bool IsChannel(int32_t channel)
{
    return channel >= 0 && channel < CFactionConfig::NUM_CHANNELS;
}
} // namespace

// Reads up to three decimal numbers as red, green and blue and makes the colour opaque: "255, 128,
// 0" gives 0xFFFF8000. Channels that are missing stay 0, so a null or empty text gives opaque
// black, 0xFF000000.
uint32_t ParseFactionColorText(const char* text)
{
    uint32_t channels[3] = {0, 0, 0};
    int32_t count = 0;
    const char* cursor = text;
    while (cursor != nullptr && *cursor != '\0' && count < 3) {
        while (*cursor == ' ' || *cursor == ',' || *cursor == '\t') {
            ++cursor;
        }
        if (*cursor == '\0') {
            break;
        }
        char* end = nullptr;
        const long value = std::strtol(cursor, &end, 10);
        if (end == cursor) {
            // Not a number: skip the item.
            while (*cursor != '\0' && *cursor != ',' && *cursor != ' ') {
                ++cursor;
            }
            // The skipped item uses up no channel: "red 10 20" gives 0xFF0A1400, with 10 as red.
            // The skip moves at least one character on, so the outer loop comes to an end.
            continue;
        }
        // Only the low eight bits are kept, so 300 becomes 44 and is not clamped to 255.
        channels[count++] = uint32_t(value) & 0xFFu;
        cursor = end;
    }
    return 0xFF000000u | (channels[0] << 16) | (channels[1] << 8) | channels[2];
}

uint32_t PackFactionColor(float red, float green, float blue, float alpha)
{
    return (PackChannel(alpha) << 24) | (PackChannel(red) << 16) | (PackChannel(green) << 8) | PackChannel(blue);
}

void UnpackFactionColor(uint32_t color, float rgba[4])
{
    rgba[0] = float((color >> 16) & 0xFFu) * BYTE_SCALE;
    rgba[1] = float((color >> 8) & 0xFFu) * BYTE_SCALE;
    rgba[2] = float(color & 0xFFu) * BYTE_SCALE;
    rgba[3] = float((color >> 24) & 0xFFu) * BYTE_SCALE;
}

uint32_t CFactionConfig::GetPackedColor(int32_t which) const
{
    return which >= 0 && which < NUM_PACKED_COLORS ? m_Colors[which] : UNSET_COLOR;
}

// Stores the word as it is, without deriving anything, even for COLOR_FACTION.
void CFactionConfig::SetPackedColor(int32_t which, uint32_t color)
{
    if (which >= 0 && which < NUM_PACKED_COLORS) {
        m_Colors[which] = color;
    }
}

// Overwrites the roof, zone, cloth map, clothing and other building colours, so colours of their
// own have to be set after this call. Skin, hair and metal are left alone.
void CFactionConfig::SetFactionColor(uint32_t color)
{
    m_Colors[COLOR_FACTION] = color;
    float rgba[4];
    UnpackFactionColor(color, rgba);
    DeriveColorsFromFactionColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

void CFactionConfig::DeriveColorsFromFactionColor(float red, float green, float blue, float alpha)
{
    const uint32_t same = PackFactionColor(red, green, blue, alpha);
    m_Colors[COLOR_BUILDING_ROOF] = same;
    m_Colors[COLOR_ZONE_OF_CONTROL] = same;
    m_Colors[COLOR_CLOTH_MAP] = same;
    m_Colors[COLOR_UNIT_CLOTHING1] = same;
    // A plain average without luminance weights: pure red gives 1/3, packed as 0xFF555555 and
    // opaque whatever the faction's alpha.
    const float grey = (green + red + blue) / 3.0f;
    m_Colors[COLOR_BUILDING_PRIMARY] = PackFactionColor(grey, grey, grey, 1.0f);
    // A dark faction colour would give near-black clothes: lighten them.
    const float shade = double(grey) < double(0.2f) ? 1.0f - grey : grey;
    // An average of 0.1 is turned into 0.9, while 0.2 and above stay as they are.
    m_Colors[COLOR_UNIT_CLOTHING2] = PackFactionColor(shade, shade, shade, 1.0f);
    // These are the usual sepia weights. Their sums for red and green exceed 1, and PackChannel
    // clamps them: opaque white gives 0xFFFFFFEF.
    m_Colors[COLOR_BUILDING_SECONDARY] =
        PackFactionColor(0.393f * red + 0.769f * green + 0.189f * blue, 0.349f * red + 0.686f * green + 0.168f * blue,
                         0.272f * red + 0.534f * green + 0.131f * blue, alpha);
}

uint32_t CFactionConfig::GetClothMapColor() const
{
    return m_Colors[COLOR_CLOTH_MAP] != UNSET_COLOR ? m_Colors[COLOR_CLOTH_MAP] : m_Colors[COLOR_ZONE_OF_CONTROL];
}

void CFactionConfig::GetColor(int32_t channel, float rgba[4]) const
{
    // Channels 0..8 are the first nine packed words, in the same order.
    if (channel >= 0 && channel <= COLOR_BUILDING_ROOF) {
        UnpackFactionColor(m_Colors[channel], rgba);
        return;
    }
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 1.0f;
}

void CFactionConfig::GetColorTable(float (*table)[4], int32_t count) const
{
    if (table == nullptr || count <= 0) {
        return;
    }
    // Rows beyond the ninth keep these zeros, whereas GetColor answers white for the same
    // channels.
    for (int32_t index = 0; index < count; ++index) {
        table[index][0] = table[index][1] = table[index][2] = table[index][3] = 0.0f;
    }
    for (int32_t channel = 0; channel <= COLOR_BUILDING_ROOF && channel < count; ++channel) {
        GetColor(channel, table[channel]);
    }
}

void CFactionConfig::GetRandomColor(int32_t channel, float rgba[4]) const
{
    if (IsChannel(channel) && !m_RandomColors[channel].empty()) {
        // The list is known not to be empty here, which the remainder needs. Without a list no
        // random number is drawn.
        const auto& entry = m_RandomColors[channel][size_t(platform::CrtRand()) % m_RandomColors[channel].size()];
        for (int32_t i = 0; i < 4; ++i) {
            rgba[i] = entry[size_t(i)];
        }
        return;
    }
    GetColor(channel, rgba);
}

bool CFactionConfig::GetRandomColor(float rgba[4], int32_t slot) const
{
    if (slot < 1 || slot > 14) {
        return false;
    }
    // Slots 9 to 14 have no fixed colour and count only if their list has entries. The list is
    // indexed without IsChannel, so NUM_CHANNELS must stay above 14. On false, rgba is left
    // untouched.
    if (!m_RandomColors[slot].empty() ||
        (slot <= COLOR_BUILDING_ROOF && m_Colors[slot] != UNSET_COLOR)) {
        GetRandomColor(slot, rgba);
        return true;
    }
    return false;
}

// The pointer belongs to the stored list and may dangle once that list is changed or loaded again.
const char* CFactionConfig::GetRandomTexture(int32_t channel) const
{
    if (!IsChannel(channel) || m_RandomTextures[channel].empty()) {
        return nullptr;
    }
    return m_RandomTextures[channel][size_t(platform::CrtRand()) % m_RandomTextures[channel].size()].c_str();
}

const std::vector<std::string>& CFactionConfig::GetRandomTextures(int32_t channel) const
{
    return IsChannel(channel) ? m_RandomTextures[channel] : NO_TEXTURES;
}

const std::vector<std::array<float, 4>>& CFactionConfig::GetRandomColors(int32_t channel) const
{
    return IsChannel(channel) ? m_RandomColors[channel] : NO_COLORS;
}

void CFactionConfig::AddRandomTexture(int32_t channel, const char* texture)
{
    if (IsChannel(channel) && texture != nullptr) {
        m_RandomTextures[channel].emplace_back(texture);
    }
}

void CFactionConfig::AddRandomColor(int32_t channel, const float rgba[4])
{
    if (IsChannel(channel) && rgba != nullptr) {
        m_RandomColors[channel].push_back({rgba[0], rgba[1], rgba[2], rgba[3]});
    }
}

// ---- Colour rows of the custom faction editor ----
void CFactionConfig::SetColor(int32_t entry, float red, float green, float blue, float alpha)
{
    // The table's entries are the first nine packed words, as GetColor reads them.
    if (entry < 0 || entry > COLOR_BUILDING_ROOF) {
        return;
    }
    m_Colors[entry] = PackFactionColor(red, green, blue, alpha);
}

void CFactionConfig::SetUnitColorPair(float red, float green, float blue, float alpha)
{
    const uint32_t color = PackFactionColor(red, green, blue, alpha);
    m_Colors[COLOR_UNIT_SKIN] = color;
    m_Colors[COLOR_UNIT_HAIR] = color;
}
