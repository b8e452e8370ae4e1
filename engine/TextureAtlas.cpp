#include "engine/TextureAtlas.h"

#include "engine/Core/DebugLog.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

namespace
{
bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

// The sign the C library accepts in front of a number; from_chars takes
// only '-'. False when what follows cannot start a number.
bool SkipPlus(std::string_view& token)
{
    if (!token.empty() && token.front() == '+') {
        token.remove_prefix(1);
        return token.empty() || token.front() != '-';
    }
    return true;
}

// As a 32-bit strtol reads it: the leading number, saturated at the ends
// of the range, 0 when there is none.
int32_t ReadInteger(std::string_view token)
{
    if (!SkipPlus(token)) {
        return 0;
    }
    int64_t value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error == std::errc::result_out_of_range) {
        return token.front() == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    if (error != std::errc()) {
        return 0;
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(value);
}

// As strtod reads it with a decimal point, narrowed to 32 bits; beyond
// the range of a double (which no atlas holds) 0 rather than strtod's
// huge value.
float ReadReal(std::string_view token)
{
    if (!SkipPlus(token)) {
        return 0.0f;
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc()) {
        return 0.0f;
    }
    return float(value);
}

// The record of one complete group of tokens, in index order.
SAtlasImage MakeRecord(const std::vector<std::string_view>& tokens)
{
    SAtlasImage image;
    image.imageName = std::string(tokens[0]);
    image.atlasTexture = std::string(tokens[1]);
    image.imageWidth = ReadInteger(tokens[4]);
    image.imageHeight = ReadInteger(tokens[5]);
    image.textureWidth = ReadInteger(tokens[6]);
    image.textureHeight = ReadInteger(tokens[7]);
    image.uOffset = ReadReal(tokens[8]);
    image.vOffset = ReadReal(tokens[9]);
    image.uScale = ReadReal(tokens[11]);
    image.vScale = ReadReal(tokens[12]);
    return image;
}
} // namespace

CTextureAtlas::CTextureAtlas(const char* name) : m_Name(name != nullptr ? name : "")
{
}

int CTextureAtlas::AddImage(const SAtlasImage& image)
{
    m_Images[image.imageName] = image;
    return 1;
}

const SAtlasImage* CTextureAtlas::FindImage(const char* imageName) const
{
    if (imageName == nullptr) {
        return nullptr;
    }
    const auto found = m_Images.find(MakeAtlasKey(imageName));
    return found != m_Images.end() ? &found->second : nullptr;
}

uint32_t CTextureAtlas::ReadIndex(const char* text, size_t length)
{
    if (text == nullptr) {
        return 0;
    }
    // The index is read up to its length only: pack entries carry no
    // terminator, and a zero byte inside is just another character.
    std::vector<std::string_view> tokens;
    tokens.reserve(TOKENS_PER_RECORD);
    uint32_t records = 0;
    size_t at = 0;
    while (at < length) {
        while (at < length && IsSeparator(text[at])) {
            ++at;
        }
        const size_t start = at;
        while (at < length && !IsSeparator(text[at])) {
            ++at;
        }
        if (at == start) {
            break;
        }
        tokens.emplace_back(text + start, at - start);
        if (tokens.size() == TOKENS_PER_RECORD) {
            AddImage(MakeRecord(tokens));
            ++records;
            tokens.clear();
        }
    }
    if (!tokens.empty()) {
        EchoDebugMessage("WARNING: CTextureAtlas %s: an incomplete record of %zu tokens at the end of the "
                         "index (from '%s') dropped",
                         m_Name.c_str(), tokens.size(), std::string(tokens.front()).c_str());
    }
    return records;
}

std::string MakeAtlasKey(const char* text)
{
    if (text == nullptr) {
        return std::string();
    }
    std::string key(text);
    for (char& c : key) {
        if (c == ' ') {
            c = '_';
        }
    }
    return key;
}
