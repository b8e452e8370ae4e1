/*
 * Turns bytes into padded Base64 text and back, three bytes to four digits at a time through a
 * 24-bit group. The decoder is strict: whitespace, stray characters, misplaced padding or a length
 * that is not a multiple of four make it return false with the output empty.
 */
#include "platform/online/OnlineBase64.h"

namespace
{
const char BASE64_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for anything outside the alphabet, '=' included, so the decoder must handle valid
// padding before calling this.
int Base64Value(char digit)
{
    if (digit >= 'A' && digit <= 'Z') {
        return digit - 'A';
    }
    if (digit >= 'a' && digit <= 'z') {
        return digit - 'a' + 26;
    }
    if (digit >= '0' && digit <= '9') {
        return digit - '0' + 52;
    }
    if (digit == '+') {
        return 62;
    }
    return digit == '/' ? 63 : -1;
}
} // namespace

std::string EncodeOnlineBase64(const uint8_t* bytes, size_t length)
{
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((length + 2) / 3 * 4);
    for (size_t at = 0; at < length; at += 3) {
        const uint32_t left = uint32_t(length - at);
        uint32_t group = uint32_t(bytes[at]) << 16;
        if (left > 1) {
            group |= uint32_t(bytes[at + 1]) << 8;
        }
        if (left > 2) {
            group |= bytes[at + 2];
        }
        text += BASE64_DIGITS[(group >> 18) & 63];
        text += BASE64_DIGITS[(group >> 12) & 63];
        // Missing bytes stay zero in the group and show as '=': the single byte 0x4D gives digits
        // 19 and 16, so "TQ==".
        text += left > 1 ? BASE64_DIGITS[(group >> 6) & 63] : '=';
        text += left > 2 ? BASE64_DIGITS[group & 63] : '=';
    }
    return text;
}

bool DecodeOnlineBase64(const std::string& text, std::vector<uint8_t>* bytes)
{
    bytes->clear();
    // Empty text passes this check and decodes to no bytes with a true result.
    if (text.size() % 4 != 0) {
        return false;
    }
    bytes->reserve(text.size() / 4 * 3);
    for (size_t at = 0; at < text.size(); at += 4) {
        const bool last = at + 4 == text.size();
        int values[4];
        int padding = 0;
        for (int index = 0; index < 4; ++index) {
            const char digit = text[at + size_t(index)];
            // Padding only at the end, in the last two places.
            if (digit == '=' && last && index >= 2 && (index == 3 || text[at + 3] == '=')) {
                values[index] = 0;
                ++padding;
                continue;
            }
            values[index] = Base64Value(digit);
            if (values[index] < 0 || padding > 0) {
                // Drops the bytes of earlier groups, so a failure never leaves partial output.
                // "TQ=A" ends here, since its '=' is not followed by another.
                bytes->clear();
                return false;
            }
        }
        const uint32_t group = uint32_t(values[0]) << 18 | uint32_t(values[1]) << 12 |
                               uint32_t(values[2]) << 6 | uint32_t(values[3]);
        bytes->push_back(uint8_t(group >> 16));
        // Each '=' removes one output byte: "TQ==" has padding 2 and yields only 0x4D.
        if (padding < 2) {
            bytes->push_back(uint8_t(group >> 8));
        }
        if (padding < 1) {
            bytes->push_back(uint8_t(group));
        }
    }
    return true;
}
