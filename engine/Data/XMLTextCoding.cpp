#include "engine/Data/XMLTextCoding.h"

#include "engine/Core/TextConversion.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr char32_t NO_CHARACTER = 0xFFFFFFFF;

// Decodes one UTF-8 sequence at text[at]; advances at. A byte that starts
// no valid sequence is taken as the Latin-1 character of its value, so text
// that never was UTF-8 still comes out whole.
char32_t NextCodePoint(std::string_view text, size_t& at)
{
    const uint8_t lead = uint8_t(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    size_t extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        code = lead & 0x1F;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        code = lead & 0x07;
        minimum = 0x10000;
    }
    if (extra == 0 || text.size() - at <= extra) {
        ++at;
        return lead;
    }
    for (size_t i = 1; i <= extra; ++i) {
        const uint8_t next = uint8_t(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return lead;
    }
    at += extra + 1;
    return code;
}

void AppendReference(std::string& out, char32_t code)
{
    out += "&#";
    out += std::to_string(uint32_t(code));
    out += ';';
}

void AppendCharacter(std::string& out, char32_t code, bool latin1)
{
    if (latin1) {
        out += char(uint8_t(code));
    } else {
        AppendUtf8(out, code);
    }
}

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The character a reference body (the text between '&' and ';') names, or
// NO_CHARACTER.
char32_t ResolveReference(std::string_view body)
{
    if (body == "lt") {
        return '<';
    }
    if (body == "gt") {
        return '>';
    }
    if (body == "amp") {
        return '&';
    }
    if (body == "quot") {
        return '"';
    }
    if (body == "apos") {
        return '\'';
    }
    if (body.size() < 2 || body[0] != '#') {
        return NO_CHARACTER;
    }
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) {
        return NO_CHARACTER;
    }
    uint32_t code = 0;
    for (char c : digits) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = uint32_t(c - '0');
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = uint32_t(c - 'a' + 10);
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = uint32_t(c - 'A' + 10);
        } else {
            return NO_CHARACTER;
        }
        code = code * (hex ? 16 : 10) + digit;
        if (code > 0x10FFFF) {
            return NO_CHARACTER;
        }
    }
    if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) {
        return NO_CHARACTER;
    }
    return code;
}

bool HasUtf8ByteOrderMark(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

// The bytes after any byte-order mark are Latin-1 when their declaration
// names another encoding than UTF-8, or when they name none, carry no mark
// and are not valid UTF-8.
bool IsReadAsLatin1(std::string_view bytes, bool hasBom)
{
    const std::string encoding = FindDeclaredEncoding(bytes);
    if (IsUtf8EncodingName(encoding)) {
        return false;
    }
    return !encoding.empty() || (!hasBom && !IsValidUtf8(bytes));
}

// The value trimmed and, with decode set, with its references decoded;
// stored back only when that changes it, which few values need. Answers the
// value as it now stands.
template <class Target>
const char* CleanDefinitionValue(Target target, bool decode)
{
    const char* value = target.value();
    const std::string_view trimmed = platform::TrimAsciiSpace(value);
    const bool untrimmed = trimmed.data() == value && value[trimmed.size()] == '\0';
    const bool hasReference = decode && trimmed.find('&') != std::string_view::npos;
    if (untrimmed && !hasReference) {
        return value;
    }
    // A copy first: the trimmed text lies in the storage it is written to.
    const std::string cleaned = hasReference ? DecodeXMLReferences(trimmed) : std::string(trimmed);
    target.set_value(cleaned.c_str());
    return target.value();
}

// Trims every value and decodes the references of texts and attribute values.
class CDefinitionTextCleaner : public pugi::xml_tree_walker
{
public:
    bool for_each(pugi::xml_node& node) override
    {
        switch (node.type()) {
        case pugi::node_pcdata:
            CleanDefinitionValue(node, true);
            break;
        case pugi::node_cdata:
            CleanDefinitionValue(node, false);
            break;
        case pugi::node_element:
            for (pugi::xml_attribute attribute : node.attributes()) {
                CleanDefinitionValue(attribute, true);
            }
            break;
        default:
            break;
        }
        return true;
    }
};
// 1 when some byte is 0x80 or above. Words at a time: every
// definition file is looked through whole before it is parsed, and most are
// plain ASCII to the end.
bool HasNonAsciiByte(std::string_view bytes)
{
    constexpr uint64_t HIGH_BITS = 0x8080808080808080ull;
    constexpr size_t WORDS = 4;
    size_t at = 0;
    // Four words to a test: one branch per 32 bytes.
    for (; at + WORDS * sizeof(uint64_t) <= bytes.size(); at += WORDS * sizeof(uint64_t)) {
        uint64_t words[WORDS];
        std::memcpy(words, bytes.data() + at, sizeof(words));
        if (((words[0] | words[1] | words[2] | words[3]) & HIGH_BITS) != 0) {
            return true;
        }
    }
    for (; at + sizeof(uint64_t) <= bytes.size(); at += sizeof(uint64_t)) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof(word));
        if ((word & HIGH_BITS) != 0) {
            return true;
        }
    }
    for (; at < bytes.size(); ++at) {
        if (uint8_t(bytes[at]) >= 0x80) {
            return true;
        }
    }
    return false;
}
} // namespace

std::string FindDeclaredEncoding(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    if (bytes.substr(0, 5) != "<?xml") {
        return std::string();
    }
    const size_t end = bytes.find("?>");
    const std::string_view declaration = bytes.substr(0, end);
    size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) {
        return std::string();
    }
    at += 8;
    while (at < declaration.size() && platform::IsAsciiSpace(declaration[at])) {
        ++at;
    }
    if (at >= declaration.size() || declaration[at] != '=') {
        return std::string();
    }
    ++at;
    while (at < declaration.size() && platform::IsAsciiSpace(declaration[at])) {
        ++at;
    }
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) {
        return std::string();
    }
    const char quote = declaration[at++];
    const size_t close = declaration.find(quote, at);
    if (close == std::string_view::npos) {
        return std::string();
    }
    return std::string(declaration.substr(at, close - at));
}

bool IsUtf8EncodingName(std::string_view encoding)
{
    return platform::EqualsNoCase(encoding, "UTF-8") || platform::EqualsNoCase(encoding, "UTF8");
}

std::string Latin1ToUtf8(std::string_view bytes)
{
    // Definition files are mostly plain ASCII, which is the same in both.
    const size_t high =
        size_t(std::count_if(bytes.begin(), bytes.end(), [](char c) { return uint8_t(c) >= 0x80; }));
    if (high == 0) {
        return std::string(bytes);
    }
    std::string text(bytes.size() + high, '\0');
    char* out = text.data();
    for (char c : bytes) {
        const uint8_t byte = uint8_t(c);
        if (byte < 0x80) {
            *out++ = c;
        } else {
            *out++ = char(0xC0 | (byte >> 6));
            *out++ = char(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

bool IsValidUtf8(std::string_view bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t before = at;
        const uint8_t lead = uint8_t(bytes[at]);
        const char32_t code = NextCodePoint(bytes, at);
        // A lone byte of 0x80 or above came back as itself: not UTF-8.
        if (lead >= 0x80 && at == before + 1 && code == lead) {
            return false;
        }
    }
    return true;
}

std::string DecodeXMLFileBytes(std::string_view bytes)
{
    const bool hasBom = HasUtf8ByteOrderMark(bytes);
    if (hasBom) {
        bytes.remove_prefix(3);
    }
    return IsReadAsLatin1(bytes, hasBom) ? Latin1ToUtf8(bytes) : std::string(bytes);
}

bool IsXMLFileTextAsStored(std::string_view bytes)
{
    if (HasUtf8ByteOrderMark(bytes)) {
        return false;
    }
    // Plain ASCII reads the same either way, and is told apart a word at a
    // time: only other files need their declaration and UTF-8 looked at.
    return !HasNonAsciiByte(bytes) || !IsReadAsLatin1(bytes, false);
}

size_t FindXMLFileOffset(std::string_view bytes, size_t textOffset)
{
    const bool hasBom = HasUtf8ByteOrderMark(bytes);
    const size_t bomBytes = hasBom ? 3 : 0;
    bytes.remove_prefix(bomBytes);
    if (!IsReadAsLatin1(bytes, hasBom)) {
        return bomBytes + textOffset;
    }
    size_t at = 0;
    for (size_t produced = 0; at < bytes.size() && produced < textOffset; ++at) {
        produced += uint8_t(bytes[at]) < 0x80 ? 1 : 2;
    }
    return bomBytes + at;
}

void AppendEscapedXMLText(std::string& out, std::string_view text, bool attribute, bool latin1)
{
    // The reader trims raw white space around a value; written as references
    // that white space survives.
    size_t first = 0;
    while (first < text.size() && platform::IsAsciiSpace(text[first])) {
        ++first;
    }
    size_t last = text.size();
    while (last > first && platform::IsAsciiSpace(text[last - 1])) {
        --last;
    }
    size_t at = 0;
    while (at < text.size()) {
        const size_t position = at;
        const char32_t code = NextCodePoint(text, at);
        const bool edge = position < first || position >= last;
        switch (code) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\'':
            out += attribute ? "&apos;" : "'";
            break;
        case 0:
            break;
        default:
            if (code < 0x20 && code != '\t' && code != '\n') {
                // Carriage returns would be folded into line feeds, other
                // control characters cannot stand raw in XML.
                AppendReference(out, code);
            } else if (edge && platform::IsAsciiSpace(char(code))) {
                AppendReference(out, code);
            } else if (attribute && (code == '\t' || code == '\n')) {
                AppendReference(out, code);
            } else if (latin1 && code > 0xFF) {
                AppendReference(out, code);
            } else {
                AppendCharacter(out, code, latin1);
            }
            break;
        }
    }
}

void AppendRawXMLText(std::string& out, std::string_view text, bool latin1)
{
    size_t at = 0;
    while (at < text.size()) {
        const char32_t code = NextCodePoint(text, at);
        if (latin1 && code > 0xFF) {
            out += '?';
        } else {
            AppendCharacter(out, code, latin1);
        }
    }
}

bool CanWriteAsCData(std::string_view text, bool latin1)
{
    if (text.empty() || text.find("]]>") != std::string_view::npos || text.find('\r') != std::string_view::npos) {
        return false;
    }
    if (platform::IsAsciiSpace(text.front()) || platform::IsAsciiSpace(text.back())) {
        return false;
    }
    size_t at = 0;
    while (at < text.size()) {
        const char32_t code = NextCodePoint(text, at);
        if ((latin1 && code > 0xFF) || code == 0) {
            return false;
        }
    }
    return true;
}

std::string DecodeXMLReferences(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t amp = text.find('&', at);
        if (amp == std::string_view::npos) {
            out.append(text.substr(at));
            break;
        }
        out.append(text.substr(at, amp - at));
        size_t end = amp + 1;
        while (end < text.size() && (IsNameChar(text[end]) || text[end] == '#') && end - amp <= 12) {
            ++end;
        }
        char32_t code = NO_CHARACTER;
        if (end < text.size() && text[end] == ';') {
            code = ResolveReference(text.substr(amp + 1, end - amp - 1));
        }
        if (code == NO_CHARACTER) {
            // Not a reference: a bare '&' as older files hold them, kept as written.
            out += '&';
            at = amp + 1;
        } else {
            AppendUtf8(out, code);
            at = end + 1;
        }
    }
    return out;
}

pugi::xml_parse_result ParseDefinitionXML(pugi::xml_document& document, std::string& utf8Text)
{
    return ParseDefinitionXML(document, utf8Text.data(), utf8Text.size());
}

pugi::xml_parse_result ParseDefinitionXML(pugi::xml_document& document, char* text, size_t size)
{
    const pugi::xml_parse_result result = ParseDefinitionXMLUncleaned(document, text, size);
    CDefinitionTextCleaner cleaner;
    document.traverse(cleaner);
    return result;
}

pugi::xml_parse_result ParseDefinitionXMLUncleaned(pugi::xml_document& document, char* text, size_t size)
{
    // CDATA kept; comments, processing instructions, the declaration and the
    // document type dropped; references decoded afterwards, after trimming,
    // so that written references to edge white space survive.
    const unsigned int options = pugi::parse_cdata | pugi::parse_eol;
    return document.load_buffer_inplace(text, size, options, pugi::encoding_utf8);
}

const char* CleanDefinitionXMLValue(pugi::xml_node node)
{
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_pcdata || type == pugi::node_cdata) {
        return CleanDefinitionValue(node, type == pugi::node_pcdata);
    }
    return node.value();
}

const char* CleanDefinitionXMLValue(pugi::xml_attribute attribute)
{
    return attribute ? CleanDefinitionValue(attribute, true) : "";
}

void CleanDefinitionXMLAttributes(pugi::xml_node element)
{
    for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
         attribute = attribute.next_attribute()) {
        CleanDefinitionValue(attribute, true);
    }
}
