/*
 * Reads an XML effect description into plain records: annotations, parameters, techniques with
 * their passes, states and sampler bindings, and shader source with its includes pasted in.
 * ReadFile loads the bytes for ReadText, which runs ReadDocument over the outermost document and,
 * by recursion, over each included one, all adding to the same records and one shared context.
 * Passes may name shaders and texture parameters declared later, so those references are queued
 * during the walk and resolved by ReadText afterwards. Errors go through ReportError, which keeps
 * the first one, and the caller's records are filled on full success alone.
 */
#include "engine/Renderer/Direct3D9/GFXEffectFileReader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Renderer/IGFXEffect.h"
#include "platform/gfx/GfxRenderStates.h"
#include "platform/gfx/GfxTextureStates.h"
#include "platform/gfx/GfxTypes.h"

#include <pugixml.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>

namespace
{
// Parameters and techniques are counted over all included documents, because ReadDocument tests
// the shared records. Passes are counted per technique, states per pass, and elements per
// variable. The tests come before an entry is added, so exactly the limit is still accepted.
constexpr uint32_t MAX_PARAMETERS = 4096;
constexpr uint32_t MAX_TECHNIQUES = 256;
constexpr uint32_t MAX_PASSES = 32;
constexpr uint32_t MAX_ANNOTATIONS = 256;
constexpr uint32_t MAX_STATES = 512;
constexpr uint32_t MAX_ELEMENTS = 65536;

struct STypeName
{
    const char* name;
    GFXPARAMETERTYPE type;
};

const STypeName TYPE_NAMES[] = {
    {"bool", GFXPT_BOOL},           {"int", GFXPT_INT},
    {"float", GFXPT_FLOAT},         {"string", GFXPT_STRING},
    {"texture", GFXPT_TEXTURE},     {"texture1D", GFXPT_TEXTURE1D},
    {"texture2D", GFXPT_TEXTURE2D}, {"texture3D", GFXPT_TEXTURE3D},
    {"textureCUBE", GFXPT_TEXTURECUBE},
};

struct SClassName
{
    const char* name;
    GFXPARAMETERCLASS parameterClass;
};

const SClassName CLASS_NAMES[] = {
    {"scalar", GFXPC_SCALAR},
    {"vector", GFXPC_VECTOR},
    {"matrix_rows", GFXPC_MATRIX_ROWS},
    {"matrix_columns", GFXPC_MATRIX_COLUMNS},
    {"object", GFXPC_OBJECT},
};

// State names are matched without regard to case, while the type and class names above must match
// exactly.
struct SStateName
{
    const char* name;
    uint32_t type;
};

const SStateName SAMPLER_STATE_NAMES[] = {
    {"ADDRESSU", platform::D3DSAMP_ADDRESSU},         {"ADDRESSV", platform::D3DSAMP_ADDRESSV},
    {"ADDRESSW", platform::D3DSAMP_ADDRESSW},         {"BORDERCOLOR", platform::D3DSAMP_BORDERCOLOR},
    {"MAGFILTER", platform::D3DSAMP_MAGFILTER},       {"MINFILTER", platform::D3DSAMP_MINFILTER},
    {"MIPFILTER", platform::D3DSAMP_MIPFILTER},       {"MIPMAPLODBIAS", platform::D3DSAMP_MIPMAPLODBIAS},
    {"MAXMIPLEVEL", platform::D3DSAMP_MAXMIPLEVEL},   {"MAXANISOTROPY", platform::D3DSAMP_MAXANISOTROPY},
    {"SRGBTEXTURE", platform::D3DSAMP_SRGBTEXTURE},   {"ELEMENTINDEX", platform::D3DSAMP_ELEMENTINDEX},
    {"DMAPOFFSET", platform::D3DSAMP_DMAPOFFSET},
};

const SStateName STAGE_STATE_NAMES[] = {
    {"COLOROP", platform::D3DTSS_COLOROP},
    {"COLORARG1", platform::D3DTSS_COLORARG1},
    {"COLORARG2", platform::D3DTSS_COLORARG2},
    {"ALPHAOP", platform::D3DTSS_ALPHAOP},
    {"ALPHAARG1", platform::D3DTSS_ALPHAARG1},
    {"ALPHAARG2", platform::D3DTSS_ALPHAARG2},
    {"BUMPENVMAT00", platform::D3DTSS_BUMPENVMAT00},
    {"BUMPENVMAT01", platform::D3DTSS_BUMPENVMAT01},
    {"BUMPENVMAT10", platform::D3DTSS_BUMPENVMAT10},
    {"BUMPENVMAT11", platform::D3DTSS_BUMPENVMAT11},
    {"TEXCOORDINDEX", platform::D3DTSS_TEXCOORDINDEX},
    {"BUMPENVLSCALE", platform::D3DTSS_BUMPENVLSCALE},
    {"BUMPENVLOFFSET", platform::D3DTSS_BUMPENVLOFFSET},
    {"TEXTURETRANSFORMFLAGS", platform::D3DTSS_TEXTURETRANSFORMFLAGS},
    {"COLORARG0", platform::D3DTSS_COLORARG0},
    {"ALPHAARG0", platform::D3DTSS_ALPHAARG0},
    {"RESULTARG", platform::D3DTSS_RESULTARG},
    {"CONSTANT", platform::D3DTSS_CONSTANT},
};

// Relies on the enum keeping GFXPT_TEXTURE to GFXPT_TEXTURECUBE together: a type added between
// them would count as a texture here and in IsTextureType.
bool IsObjectType(GFXPARAMETERTYPE type)
{
    return type == GFXPT_STRING || (type >= GFXPT_TEXTURE && type <= GFXPT_TEXTURECUBE);
}

bool IsTextureType(GFXPARAMETERTYPE type)
{
    return type >= GFXPT_TEXTURE && type <= GFXPT_TEXTURECUBE;
}

// Numbers in a value list are apart by blanks or commas.
std::vector<std::string> SplitWords(const char* text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == ' ' || *c == '\t' || *c == '\n' || *c == '\r' || *c == ',') {
            // Runs of separators make no empty words, so "1, 2,,3" gives three. The last word has
            // no separator after it and is added behind the loop.
            if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        } else {
            word.push_back(*c);
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// Takes a whole word as decimal or 0x hex with an optional minus, from -2147483648 to 4294967295,
// so signed and unsigned 32-bit spellings both fit: "-1" gives -1, "0xFF" gives 255, "-0x10" gives
// -16. An empty word, a plus sign or trailing characters fail. Use value only after true, since it
// may have been written before the last range test fails.
bool ParseInt(const std::string& word, int64_t& value)
{
    const char* begin = word.c_str();
    const char* end = begin + word.size();
    bool negative = false;
    if (begin != end && *begin == '-') {
        negative = true;
        ++begin;
    }
    int base = 10;
    // A bare "0x" is too short for this test, stays decimal and then fails at the x.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        base = 16;
        begin += 2;
    }
    uint64_t magnitude = 0;
    const std::from_chars_result result = std::from_chars(begin, end, magnitude, base);
    // The magnitude is held to 32 bits before the sign is applied, so the negation in 64 bits
    // cannot overflow.
    if (result.ec != std::errc() || result.ptr != end || begin == end || magnitude > 0xFFFFFFFFull) {
        return false;
    }
    value = negative ? -int64_t(magnitude) : int64_t(magnitude);
    return value >= -2147483648ll && value <= 0xFFFFFFFFll;
}

bool ParseFloat(const std::string& word, float& value)
{
    std::string text = word;
    // "1.0f" as a shader writes it.
    if (!text.empty() && (text.back() == 'f' || text.back() == 'F')) {
        text.pop_back();
    }
    const char* begin = text.c_str();
    const char* end = begin + text.size();
    // std::from_chars ignores the locale, so the point is the decimal mark on every system. The
    // test of ptr refuses words with something left over, such as "1.0abc".
    const std::from_chars_result result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && begin != end;
}

// Turns one word into the 32-bit form the records keep: "true" gives 1, the int "-1" gives
// 0xFFFFFFFF and the float "1.0" gives 0x3F800000. Any type but bool and int is read as a float,
// so the caller has to deal with strings and textures first, as ReadVariable does.
bool ParseWord(const std::string& word, GFXPARAMETERTYPE type, uint32_t& out)
{
    if (type == GFXPT_BOOL) {
        if (strcasecmp(word.c_str(), "true") == 0 || word == "1") {
            out = 1;
            return true;
        }
        if (strcasecmp(word.c_str(), "false") == 0 || word == "0") {
            out = 0;
            return true;
        }
        return false;
    }
    if (type == GFXPT_INT) {
        int64_t value = 0;
        // ParseInt lets unsigned values up to 4294967295 through. An int parameter refuses those
        // above 2147483647 instead of letting them wrap to negative numbers.
        if (!ParseInt(word, value) || value > 2147483647ll) {
            return false;
        }
        out = uint32_t(int32_t(value));
        return true;
    }
    float value = 0.0f;
    if (!ParseFloat(word, value)) {
        return false;
    }
    out = std::bit_cast<uint32_t>(value);
    return true;
}

// A state's value: a number (decimal or 0x hex), true or false, or a float
// (written with a point) stored as its bits, as float states take it.
bool ParseStateValue(const char* text, uint32_t& out)
{
    const std::string word = text;
    if (strcasecmp(text, "true") == 0) {
        out = 1;
        return true;
    }
    if (strcasecmp(text, "false") == 0) {
        out = 0;
        return true;
    }
    int64_t value = 0;
    // Integers are tried before floats, so "1" is stored as 1 and "1.0" as 0x3F800000; "1f" is
    // neither and fails. A negative number is stored as its two's complement, "-1" as 0xFFFFFFFF.
    if (ParseInt(word, value)) {
        out = uint32_t(value);
        return true;
    }
    float number = 0.0f;
    if (word.find('.') != std::string::npos && ParseFloat(word, number)) {
        out = std::bit_cast<uint32_t>(number);
        return true;
    }
    return false;
}

// The names come from the platform's list rather than a table here, so a render state added to
// RENDER_STATE_IDS is accepted in effect files without a change to this reader.
bool FindRenderState(const char* name, uint32_t& type)
{
    for (platform::D3DRENDERSTATETYPE id : platform::RENDER_STATE_IDS) {
        if (strcasecmp(platform::GetRenderStateName(id), name) == 0) {
            type = id;
            return true;
        }
    }
    return false;
}

template <size_t N>
bool FindStateName(const SStateName (&table)[N], const char* name, uint32_t& type)
{
    for (const SStateName& entry : table) {
        if (strcasecmp(entry.name, name) == 0) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// Both bounds are allowed values. A missing attribute reads as an empty string and fails, which
// makes the attribute required; for an optional one the caller first tests that it is there, as
// ReadVariable does for rows, columns and elements.
bool ParseCount(const pugi::xml_attribute& attribute, uint32_t low, uint32_t high, uint32_t& out)
{
    int64_t value = 0;
    if (!ParseInt(attribute.as_string(), value) || value < int64_t(low) || value > int64_t(high)) {
        return false;
    }
    out = uint32_t(value);
    return true;
}

// Keeps the final slash so that a relative name can be appended directly: "fx/water.xml" gives
// "fx/". A name without a folder gives an empty string.
std::string FolderOf(const std::string& name)
{
    const size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Text of an element: its character data and CDATA sections in order.
std::string ElementText(const pugi::xml_node& node)
{
    std::string text;
    // Direct children alone are read, so text inside nested elements is left out. CDATA sections
    // let shader source hold ampersands and less-than signs without escapes.
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}
} // namespace

// What the documents of one read share besides the records: the shaders by name and the references
// still to be resolved. ReadText makes one and it is passed down through each include, so a shader
// from one document can serve a pass in another.
struct CGFXEffectFileReader::SContext
{
    struct SShader
    {
        bool vertex = true;
        std::string source;
    };
    // A texture name waiting for its parameter. The place is kept as indices, not as a pointer,
    // because the vectors still grow and move their contents during the walk. File and line are
    // kept so that an error found at the end still points at the element.
    struct SPendingSampler
    {
        size_t technique = 0;
        size_t pass = 0;
        size_t sampler = 0;
        std::string texture;
        std::string file;
        uint32_t line = 0;
    };
    // The same for a pass whose two shader names, kept in the pass itself, are still to be looked
    // up.
    struct SPendingProgram
    {
        size_t technique = 0;
        size_t pass = 0;
        std::string file;
        uint32_t line = 0;
    };

    std::map<std::string, SShader> shaders;
    std::vector<SPendingSampler> samplers;
    std::vector<SPendingProgram> programs;
};

namespace
{
// Line numbers of one document, from byte offsets.
class CLineTable
{
public:
    // Stores the offsets of the newlines in ascending order, which the binary search in LineOf
    // depends on.
    CLineTable(const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i) {
            if (text[i] == '\n') {
                m_Breaks.push_back(i);
            }
        }
    }

    uint32_t LineOf(ptrdiff_t offset) const
    {
        if (offset < 0) {
            return 0;
        }
        return uint32_t(std::lower_bound(m_Breaks.begin(), m_Breaks.end(), size_t(offset)) - m_Breaks.begin()) + 1;
    }

private:
    std::vector<size_t> m_Breaks;
};

// The per-document reading, with the document's name and lines for messages.
class CDocumentReader
{
public:
    CDocumentReader(const std::string& name, const CLineTable& lines, CGFXEffectFileReader& owner)
        : m_Name(name), m_Lines(lines), m_Owner(owner)
    {
    }

    uint32_t LineOf(const pugi::xml_node& node) const { return m_Lines.LineOf(node.offset_debug()); }

    // Logs once for the whole read: the first fault is the one to fix.
    bool Fail(const pugi::xml_node& node, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        char text[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        // The finished text goes in as an argument, not as the format, so a percent sign in a name
        // from the file is printed as it stands and not read as a conversion.
        m_Owner.ReportError(m_Name, LineOf(node), "%s", text);
        // The result is false in each case, so a reading method can fail with a single return
        // statement.
        return false;
    }

    // An unknown element or attribute is logged and passed over without marking the read as
    // failed, so a file with extra entries still loads.
    void WarnUnknown(const pugi::xml_node& node) const
    {
        EchoDebugMessage("WARNING: Effect file %s line %u: unknown element <%s> skipped", m_Name.c_str(),
                         LineOf(node), node.name());
    }

    void CheckAttributes(const pugi::xml_node& node, std::initializer_list<const char*> known) const
    {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            bool found = false;
            for (const char* name : known) {
                found = found || std::strcmp(name, attribute.name()) == 0;
            }
            if (!found) {
                EchoDebugMessage("WARNING: Effect file %s line %u: unknown attribute '%s' of <%s> skipped",
                                 m_Name.c_str(), LineOf(node), attribute.name(), node.name());
            }
        }
    }

    bool ReadVariable(const pugi::xml_node& node, bool annotation, SGFXEffectVariable& variable);
    bool ReadAnnotations(const pugi::xml_node& node, std::vector<SGFXEffectVariable>& annotations);

    const std::string& GetName() const { return m_Name; }

private:
    // All three refer to objects that outlive the reader: ReadDocument makes it as a local and
    // does not keep it past the call. A reader stored for longer would be left with dangling
    // references.
    const std::string& m_Name;
    const CLineTable& m_Lines;
    CGFXEffectFileReader& m_Owner;
};

// Reads a Parameter or an Annotation in steps that build on each other: the type decides whether a
// shape is allowed, type and shape give the class, and the shape gives the number of values. For
// an annotation the method does not go on to ReadAnnotations, which ends the recursion between the
// two after one level. After false the variable is only partly filled and must be dropped.
bool CDocumentReader::ReadVariable(const pugi::xml_node& node, bool annotation, SGFXEffectVariable& variable)
{
    if (annotation) {
        CheckAttributes(node, {"name", "type", "class", "rows", "columns", "elements", "value"});
    } else {
        CheckAttributes(node, {"name", "type", "class", "rows", "columns", "elements", "value", "semantic",
                               "uniform"});
    }
    variable = SGFXEffectVariable{};
    variable.line = LineOf(node);
    variable.name = node.attribute("name").as_string();
    if (variable.name.empty() || variable.name.size() > 255) {
        return Fail(node, "<%s> needs a name of 1 to 255 characters", node.name());
    }
    const char* typeName = node.attribute("type").as_string();
    bool typeFound = false;
    for (const STypeName& entry : TYPE_NAMES) {
        if (std::strcmp(entry.name, typeName) == 0) {
            variable.type = entry.type;
            typeFound = true;
        }
    }
    if (!typeFound) {
        return Fail(node, "'%s' has an unknown type '%s'", variable.name.c_str(), typeName);
    }
    const bool object = IsObjectType(variable.type);
    // Shape attributes are optional; without them the defaults stand, one row, one column and no
    // array. An elements value of 1 makes an array of one, which differs from the default 0.
    if (node.attribute("rows") && !ParseCount(node.attribute("rows"), 1, 4, variable.rows)) {
        return Fail(node, "'%s': rows must be 1 to 4", variable.name.c_str());
    }
    if (node.attribute("columns") && !ParseCount(node.attribute("columns"), 1, 4, variable.columns)) {
        return Fail(node, "'%s': columns must be 1 to 4", variable.name.c_str());
    }
    if (node.attribute("elements") && !ParseCount(node.attribute("elements"), 1, MAX_ELEMENTS, variable.elements)) {
        return Fail(node, "'%s': elements must be 1 to %u", variable.name.c_str(), MAX_ELEMENTS);
    }
    if (object && (variable.rows != 1 || variable.columns != 1 || variable.elements != 0)) {
        return Fail(node, "'%s': a %s has no rows, columns or elements", variable.name.c_str(), typeName);
    }
    // Rows are tested before columns, so 3 rows by 1 column is a matrix, while 1 row by 4 columns
    // is a vector.
    if (object) {
        variable.parameterClass = GFXPC_OBJECT;
    } else if (variable.rows > 1) {
        variable.parameterClass = GFXPC_MATRIX_ROWS;
    } else if (variable.columns > 1) {
        variable.parameterClass = GFXPC_VECTOR;
    } else {
        variable.parameterClass = GFXPC_SCALAR;
    }
    if (node.attribute("class")) {
        const char* className = node.attribute("class").as_string();
        bool classFound = false;
        GFXPARAMETERCLASS given = GFXPC_SCALAR;
        for (const SClassName& entry : CLASS_NAMES) {
            if (std::strcmp(entry.name, className) == 0) {
                given = entry.parameterClass;
                classFound = true;
            }
        }
        // Only the two matrix layouts are a choice; any other class follows
        // from the type and the shape.
        const bool matrixChoice = variable.parameterClass == GFXPC_MATRIX_ROWS &&
                                  (given == GFXPC_MATRIX_ROWS || given == GFXPC_MATRIX_COLUMNS);
        // A class in the file has to agree with the derived one: a float of 4 rows may be called
        // matrix_columns, but one of 1 row and 4 columns called matrix_rows fails. The choice
        // changes the recorded class alone; the values stay in the order of the file.
        if (!classFound || (given != variable.parameterClass && !matrixChoice)) {
            return Fail(node, "'%s': class '%s' does not fit its type and shape", variable.name.c_str(), className);
        }
        variable.parameterClass = given;
    }
    if (!annotation) {
        variable.semantic = node.attribute("semantic").as_string();
        // A string feeds no uniform; everything else feeds the uniform of
        // its own name unless told otherwise.
        variable.uniform = node.attribute("uniform") ? node.attribute("uniform").as_string()
                                                     : (variable.type == GFXPT_STRING ? "" : variable.name);
    }

    // The value: the value attribute or a <Value> child, not both.
    const pugi::xml_node valueNode = node.child("Value");
    if (valueNode && node.attribute("value")) {
        return Fail(node, "'%s' has both a value attribute and a <Value>", variable.name.c_str());
    }
    const std::string valueText = valueNode ? ElementText(valueNode) : node.attribute("value").as_string();
    const bool hasValue = valueNode || node.attribute("value");
    if (variable.type == GFXPT_STRING) {
        variable.text = valueText;
    } else if (IsTextureType(variable.type)) {
        if (hasValue) {
            return Fail(node, "'%s': a texture takes no value in the file", variable.name.c_str());
        }
    } else {
        // 4 rows, 4 columns and 2 elements need 32 words, and elements of 0 counts as one. At the
        // limits a single variable asks for 4 x 4 x 65536 = 1048576 words, so the budget of the
        // whole effect is charged before the memory is taken.
        const size_t count = size_t(variable.rows) * variable.columns * std::max<uint32_t>(variable.elements, 1);
        if (!m_Owner.ReserveValueWords(count)) {
            return Fail(node, "'%s': the effect's values exceed %zu numbers in all", variable.name.c_str(),
                        CGFXEffectFileReader::MAX_VALUE_WORDS);
        }
        variable.values.assign(count, 0);
        const std::vector<std::string> words = SplitWords(valueText.c_str());
        // No value leaves zeros; a value gives every number.
        if (hasValue && words.size() != count) {
            return Fail(node, "'%s' needs %zu values, the file gives %zu", variable.name.c_str(), count,
                        words.size());
        }
        // Here words holds either count entries or none, so the index stays inside values.
        // Messages count the values from 1.
        for (size_t i = 0; i < words.size(); ++i) {
            if (!ParseWord(words[i], variable.type, variable.values[i])) {
                return Fail(node, "'%s': value %zu '%s' is not a %s", variable.name.c_str(), i + 1,
                            words[i].c_str(), typeName);
            }
        }
    }

    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(child.name(), "Value") == 0) {
            continue;
        }
        if (!annotation && std::strcmp(child.name(), "Annotation") == 0) {
            continue;
        }
        WarnUnknown(child);
    }
    return annotation || ReadAnnotations(node, variable.annotations);
}

bool CDocumentReader::ReadAnnotations(const pugi::xml_node& node, std::vector<SGFXEffectVariable>& annotations)
{
    for (const pugi::xml_node& child : node.children("Annotation")) {
        if (annotations.size() >= MAX_ANNOTATIONS) {
            return Fail(child, "more than %u annotations", MAX_ANNOTATIONS);
        }
        SGFXEffectVariable annotation;
        if (!ReadVariable(child, true, annotation)) {
            return false;
        }
        annotations.push_back(std::move(annotation));
    }
    return true;
}
} // namespace

// An object counts as one pointer whatever it holds. Numbers take 4 bytes a word: 1 row, 3 columns
// and 4 elements are 12 words, so 48 bytes.
uint32_t GetGFXEffectVariableBytes(const SGFXEffectVariable& variable)
{
    if (variable.type == GFXPT_STRING || IsTextureType(variable.type)) {
        return uint32_t(sizeof(void*));
    }
    return uint32_t(variable.values.size() * sizeof(uint32_t));
}

// Charges words against a budget that runs over the whole read, includes as well, until ReadText
// sets it back to 0. m_ValueWords never passes MAX_VALUE_WORDS, so the subtraction cannot wrap, as
// a sum with a large count could. A refused request charges nothing.
bool CGFXEffectFileReader::ReserveValueWords(size_t count)
{
    if (count > MAX_VALUE_WORDS - m_ValueWords) {
        return false;
    }
    m_ValueWords += count;
    return true;
}

// Accepts names of 1 to 255 characters that are relative to a folder: no slash of either kind at
// the start, and no colon, which rules out drive letters. Include elements, shader files and
// #include lines all go through this test.
bool CGFXEffectFileReader::IsIncludeNameAllowed(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name[0] == '/' || name[0] == '\\' ||
        name.find(':') != std::string::npos) {
        return false;
    }
    // Every part of the path: no "..", which could climb out of the folder.
    size_t start = 0;
    // A start equal to the size is still valid: after a trailing slash the last part is empty and
    // passes. Parts are compared whole, so "a/../b" is refused and "a..b/c" is accepted.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

void CGFXEffectFileReader::ReportError(const std::string& fileName, uint32_t line, const char* format, ...)
{
    if (m_Failed) {
        return;
    }
    m_Failed = true;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_Errors = fileName + "(" + std::to_string(line) + "): " + text;
    if (m_LogErrors) {
        EchoDebugMessage("ERROR: Effect file %s line %u: %s", fileName.c_str(), line, text);
    }
}

HRESULT CGFXEffectFileReader::ReadFile(const char* fileName, SGFXEffectFileData& data)
{
    // ReadText resets the same things, but a file that cannot be read never gets there and would
    // leave the records and errors of the last read standing.
    data = SGFXEffectFileData{};
    m_Failed = false;
    m_Errors.clear();
    const std::string name = fileName != nullptr ? fileName : "";
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    if (FAILED(ReadWholeFile(fileName, buffer, length))) {
        ReportError(name, 0, "cannot be read");
        return E_FAIL;
    }
    return ReadText(buffer.get(), length, name.c_str(), data);
}

// Builds everything in a local record set and moves it out at the end, so after any failure data
// is empty and not half filled. The include and value counters start at 0 here and run over all
// the documents of this read.
HRESULT CGFXEffectFileReader::ReadText(const char* text, size_t length, const char* name, SGFXEffectFileData& data)
{
    data = SGFXEffectFileData{};
    m_IncludeCount = 0;
    m_ValueWords = 0;
    m_Failed = false;
    m_Errors.clear();
    SContext context;
    SGFXEffectFileData read;
    const std::string fileName = name != nullptr ? name : "";
    HRESULT result = ReadDocument(text, length, fileName, 0, read, context);
    if (SUCCEEDED(result)) {
        // Programs and sampler bindings name shaders and parameters that may
        // come later in the file or from an include: resolved at the end.
        for (const SContext::SPendingProgram& pending : context.programs) {
            SGFXEffectPassData& pass = read.techniques[pending.technique].passes[pending.pass];
            const auto vertex = context.shaders.find(pass.vertexShaderName);
            const auto fragment = context.shaders.find(pass.fragmentShaderName);
            const char* missing = nullptr;
            // The stage has to match as well: a fragment shader named as the vertex shader counts
            // as missing, and the other way round.
            if (vertex == context.shaders.end() || !vertex->second.vertex) {
                missing = pass.vertexShaderName.c_str();
            } else if (fragment == context.shaders.end() || fragment->second.vertex) {
                missing = pass.fragmentShaderName.c_str();
            }
            if (missing != nullptr) {
                // missing points into one of the pass's two name strings, so comparing pointers
                // tells which stage failed even when both names have the same text.
                ReportError(pending.file, pending.line, "no %s shader named '%s'",
                            missing == pass.vertexShaderName.c_str() ? "vertex" : "fragment", missing);
                result = E_FAIL;
                break;
            }
            // The source is copied into each pass, so several passes can use one shader and the
            // context can go when the read ends.
            pass.vertexSource = vertex->second.source;
            pass.fragmentSource = fragment->second.source;
        }
    }
    if (SUCCEEDED(result)) {
        for (const SContext::SPendingSampler& pending : context.samplers) {
            SGFXEffectSamplerBinding& binding =
                read.techniques[pending.technique].passes[pending.pass].samplers[pending.sampler];
            bool found = false;
            for (size_t i = 0; i < read.parameters.size() && !found; ++i) {
                // The name alone is not enough: a float parameter called like the texture is no
                // match. Parameter names are unique, so there is at most one match, and its index
                // stays right because the list is no longer changed.
                if (read.parameters[i].name == pending.texture && IsTextureType(read.parameters[i].type)) {
                    binding.parameter = uint32_t(i);
                    // A uniform given on the Sampler element wins. Otherwise the binding takes the
                    // parameter's, which is known for certain only now that all documents have
                    // been read.
                    if (binding.uniform.empty()) {
                        binding.uniform = read.parameters[i].uniform;
                    }
                    found = true;
                }
            }
            if (!found) {
                ReportError(pending.file, pending.line, "no texture parameter named '%s'", pending.texture.c_str());
                result = E_FAIL;
                break;
            }
        }
    }
    if (FAILED(result)) {
        return E_FAIL;
    }
    read.shaderCount = uint32_t(context.shaders.size());
    data = std::move(read);
    return S_OK;
}

// Appends what one document declares to the shared data and context, and stops at the first error;
// ReadText then drops what was already added. Parameter and shader names are checked against all
// documents read so far, so a file that declares either cannot be included twice. A file that
// includes itself is stopped by the limits on depth and number of includes.
HRESULT CGFXEffectFileReader::ReadDocument(const char* text, size_t length, const std::string& name, uint32_t depth,
                                           SGFXEffectFileData& data, SContext& context)
{
    if (text == nullptr || length == 0 || length > MAX_FILE_BYTES) {
        ReportError(name, 0, "empty or larger than %zu bytes", MAX_FILE_BYTES);
        return E_FAIL;
    }
    const CLineTable lines(text, length);
    pugi::xml_document document;
    // load_buffer parses a copy of its own, so text stays unchanged and can still be handed to the
    // include handler below.
    const pugi::xml_parse_result parsed = document.load_buffer(text, length);
    if (!parsed) {
        ReportError(name, lines.LineOf(parsed.offset), "%s", parsed.description());
        return E_FAIL;
    }
    CDocumentReader reader(name, lines, *this);
    const pugi::xml_node root = document.document_element();
    if (std::strcmp(root.name(), "Effect") != 0) {
        reader.Fail(root, "the root element is <%s>, not <Effect>", root.name());
        return E_FAIL;
    }
    reader.CheckAttributes(root, {"creator"});
    // Only the outermost document sets the creator; one given in an included file is passed over.
    if (depth == 0) {
        data.creator = root.attribute("creator").as_string();
    }

    for (const pugi::xml_node& node : root.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        const char* element = node.name();
        if (std::strcmp(element, "Annotation") == 0) {
            if (data.annotations.size() >= MAX_ANNOTATIONS) {
                reader.Fail(node, "more than %u annotations", MAX_ANNOTATIONS);
                return E_FAIL;
            }
            SGFXEffectVariable annotation;
            if (!reader.ReadVariable(node, true, annotation)) {
                return E_FAIL;
            }
            data.annotations.push_back(std::move(annotation));
        } else if (std::strcmp(element, "Parameter") == 0) {
            if (data.parameters.size() >= MAX_PARAMETERS) {
                reader.Fail(node, "more than %u parameters", MAX_PARAMETERS);
                return E_FAIL;
            }
            SGFXEffectVariable parameter;
            if (!reader.ReadVariable(node, false, parameter)) {
                return E_FAIL;
            }
            for (const SGFXEffectVariable& other : data.parameters) {
                if (other.name == parameter.name) {
                    reader.Fail(node, "a second parameter named '%s'", parameter.name.c_str());
                    return E_FAIL;
                }
            }
            data.parameters.push_back(std::move(parameter));
        } else if (std::strcmp(element, "Shader") == 0) {
            reader.CheckAttributes(node, {"name", "stage", "file"});
            const std::string shaderName = node.attribute("name").as_string();
            const std::string stage = node.attribute("stage").as_string();
            if (shaderName.empty() || (stage != "vertex" && stage != "fragment")) {
                reader.Fail(node, "a shader needs a name and the stage vertex or fragment");
                return E_FAIL;
            }
            if (context.shaders.count(shaderName) != 0) {
                reader.Fail(node, "a second shader named '%s'", shaderName.c_str());
                return E_FAIL;
            }
            SContext::SShader shader;
            shader.vertex = stage == "vertex";
            if (node.attribute("file")) {
                const std::string file = node.attribute("file").as_string();
                if (!IsIncludeNameAllowed(file)) {
                    reader.Fail(node, "shader file name '%s' is not allowed", file.c_str());
                    return E_FAIL;
                }
                // A shader's file is found as an include is, through the handler or relative to
                // this document's folder, and it raises the include count too.
                if (FAILED(OpenInclude(file, name, text, shader.source))) {
                    reader.Fail(node, "shader file '%s' cannot be read", file.c_str());
                    return E_FAIL;
                }
                // Blanks and line breaks inside the element are no source, so an element with a
                // file attribute may still be spread over several lines.
                if (!ElementText(node).empty() && ElementText(node).find_first_not_of(" \t\r\n") != std::string::npos) {
                    reader.Fail(node, "shader '%s' has both a file and a source", shaderName.c_str());
                    return E_FAIL;
                }
            } else {
                shader.source = ElementText(node);
            }
            // Includes are pasted in once, when the shader is declared, so the stored source is
            // complete and the passes just copy it.
            if (FAILED(ExpandSource(shader.source, name, reader.LineOf(node), depth))) {
                m_Failed = true;
                return E_FAIL;
            }
            context.shaders.emplace(shaderName, std::move(shader));
        } else if (std::strcmp(element, "Technique") == 0) {
            reader.CheckAttributes(node, {"name"});
            if (data.techniques.size() >= MAX_TECHNIQUES) {
                reader.Fail(node, "more than %u techniques", MAX_TECHNIQUES);
                return E_FAIL;
            }
            SGFXEffectTechniqueData technique;
            technique.name = node.attribute("name").as_string();
            if (technique.name.empty() || technique.name.size() > 255) {
                reader.Fail(node, "a technique needs a name of 1 to 255 characters");
                return E_FAIL;
            }
            if (!reader.ReadAnnotations(node, technique.annotations)) {
                return E_FAIL;
            }
            // The index this technique gets when it is pushed at the end of the branch. Includes
            // are read at the root level alone, so no other technique can be added in between and
            // the queued entries below stay right.
            const size_t techniqueIndex = data.techniques.size();
            for (const pugi::xml_node& child : node.children()) {
                if (child.type() != pugi::node_element || std::strcmp(child.name(), "Annotation") == 0) {
                    continue;
                }
                if (std::strcmp(child.name(), "Pass") != 0) {
                    reader.WarnUnknown(child);
                    continue;
                }
                if (technique.passes.size() >= MAX_PASSES) {
                    reader.Fail(child, "more than %u passes", MAX_PASSES);
                    return E_FAIL;
                }
                reader.CheckAttributes(child, {"name"});
                SGFXEffectPassData pass;
                pass.name = child.attribute("name").as_string();
                if (pass.name.size() > 255) {
                    reader.Fail(child, "a pass name longer than 255 characters");
                    return E_FAIL;
                }
                if (!reader.ReadAnnotations(child, pass.annotations)) {
                    return E_FAIL;
                }
                bool hasProgram = false;
                for (const pugi::xml_node& item : child.children()) {
                    if (item.type() != pugi::node_element || std::strcmp(item.name(), "Annotation") == 0) {
                        continue;
                    }
                    const char* itemName = item.name();
                    if (std::strcmp(itemName, "Program") == 0) {
                        reader.CheckAttributes(item, {"vertex", "fragment"});
                        if (hasProgram || !item.attribute("vertex") || !item.attribute("fragment")) {
                            reader.Fail(item, "a pass takes one <Program> with a vertex and a fragment shader");
                            return E_FAIL;
                        }
                        hasProgram = true;
                        pass.vertexShaderName = item.attribute("vertex").as_string();
                        pass.fragmentShaderName = item.attribute("fragment").as_string();
                        // passes.size() is the index this pass gets when it is pushed after its
                        // items are read. ReadText looks the shader names up through that index.
                        context.programs.push_back(
                            {techniqueIndex, technique.passes.size(), name, reader.LineOf(item)});
                        continue;
                    }
                    const bool render = std::strcmp(itemName, "RenderState") == 0;
                    const bool sampler = std::strcmp(itemName, "SamplerState") == 0;
                    const bool stage = std::strcmp(itemName, "TextureStageState") == 0;
                    if (render || sampler || stage) {
                        if (render) {
                            reader.CheckAttributes(item, {"name", "value"});
                        } else {
                            reader.CheckAttributes(item, {"stage", "name", "value"});
                        }
                        if (pass.states.size() >= MAX_STATES) {
                            reader.Fail(item, "more than %u states", MAX_STATES);
                            return E_FAIL;
                        }
                        SGFXEffectState state;
                        state.kind = render ? GFXFX_STATE_RENDER : (sampler ? GFXFX_STATE_SAMPLER : GFXFX_STATE_STAGE);
                        const char* stateName = item.attribute("name").as_string();
                        const bool known = render    ? FindRenderState(stateName, state.type)
                                           : sampler ? FindStateName(SAMPLER_STATE_NAMES, stateName, state.type)
                                                     : FindStateName(STAGE_STATE_NAMES, stateName, state.type);
                        if (!known) {
                            reader.Fail(item, "unknown %s '%s'", itemName, stateName);
                            return E_FAIL;
                        }
                        // Sampler states and texture stage states have ranges of their own, each
                        // from 0 to its count minus one. A render state has no stage and keeps
                        // index 0.
                        const uint32_t stages = sampler ? platform::MAX_SAMPLERS : platform::MAX_TEXTURE_STAGES;
                        if (!render && !ParseCount(item.attribute("stage"), 0, stages - 1, state.index)) {
                            reader.Fail(item, "%s '%s' needs a stage of 0 to %u", itemName, stateName, stages - 1);
                            return E_FAIL;
                        }
                        if (!ParseStateValue(item.attribute("value").as_string(), state.value)) {
                            reader.Fail(item, "%s '%s' has a bad value '%s'", itemName, stateName,
                                        item.attribute("value").as_string());
                            return E_FAIL;
                        }
                        // States stay in the order of the file, and a state given twice is kept
                        // twice.
                        pass.states.push_back(state);
                        continue;
                    }
                    if (std::strcmp(itemName, "Sampler") == 0) {
                        reader.CheckAttributes(item, {"stage", "texture", "uniform"});
                        SGFXEffectSamplerBinding binding;
                        if (!ParseCount(item.attribute("stage"), 0, platform::MAX_SAMPLERS - 1, binding.stage) ||
                            !item.attribute("texture")) {
                            reader.Fail(item, "a <Sampler> needs a stage of 0 to %u and a texture",
                                        platform::MAX_SAMPLERS - 1);
                            return E_FAIL;
                        }
                        binding.uniform = item.attribute("uniform").as_string();
                        // Queued before the binding is pushed, while samplers.size() is still its
                        // index; the other way round the entry would point one past it.
                        context.samplers.push_back({techniqueIndex, technique.passes.size(), pass.samplers.size(),
                                                    item.attribute("texture").as_string(), name,
                                                    reader.LineOf(item)});
                        pass.samplers.push_back(binding);
                        continue;
                    }
                    reader.WarnUnknown(item);
                }
                technique.passes.push_back(std::move(pass));
            }
            data.techniques.push_back(std::move(technique));
        } else if (std::strcmp(element, "Include") == 0) {
            reader.CheckAttributes(node, {"file"});
            const std::string file = node.attribute("file").as_string();
            if (!IsIncludeNameAllowed(file)) {
                reader.Fail(node, "include name '%s' is not allowed", file.c_str());
                return E_FAIL;
            }
            // Tested before the file is opened. The outermost document has depth 0 and each
            // include adds 1, so a depth equal to MAX_INCLUDE_DEPTH is still read and the next one
            // is refused.
            if (depth + 1 > MAX_INCLUDE_DEPTH || m_IncludeCount >= MAX_INCLUDES) {
                reader.Fail(node, "includes nested deeper than %u or more than %u in all", MAX_INCLUDE_DEPTH,
                            MAX_INCLUDES);
                return E_FAIL;
            }
            std::string contents;
            if (FAILED(OpenInclude(file, name, text, contents))) {
                reader.Fail(node, "include '%s' cannot be read", file.c_str());
                return E_FAIL;
            }
            // Names are built from the folder of the including document: "fx/a.xml" including
            // "lib/b.xml" gives "fx/lib/b.xml", and a "c.xml" included from there becomes
            // "fx/lib/c.xml".
            const std::string includedName = FolderOf(name) + file;
            if (FAILED(ReadDocument(contents.data(), contents.size(), includedName, depth + 1, data, context))) {
                m_Failed = true;
                return E_FAIL;
            }
        } else if (std::strcmp(element, "TextureFunction") == 0) {
            // Texture functions are read by the draw manager's shader
            // compiler when a texture asks for one; the effect keeps none.
            reader.CheckAttributes(node, {"name"});
        } else {
            reader.WarnUnknown(node);
        }
    }
    return m_Failed ? E_FAIL : S_OK;
}

// Fetches an include through the handler when one is set, and otherwise from disk, relative to the
// parent's folder. It reports no error itself, since the callers know the element or line to name.
// The count goes up even when the file cannot be opened.
HRESULT CGFXEffectFileReader::OpenInclude(const std::string& includeName, const std::string& parentName,
                                          const char* parentText, std::string& contents)
{
    ++m_IncludeCount;
    contents.clear();
    if (m_Include != nullptr) {
        const void* bytes = nullptr;
        uint32_t size = 0;
        if (FAILED(m_Include->Open(0, includeName.c_str(), parentText, &bytes, &size)) || bytes == nullptr) {
            return E_FAIL;
        }
        const bool fits = size <= MAX_FILE_BYTES;
        if (fits) {
            contents.assign(static_cast<const char*>(bytes), size);
        }
        // The bytes belong to the handler, so they are copied out before Close, and Close is
        // called even when they are too many to accept.
        m_Include->Close(bytes);
        return fits ? S_OK : E_FAIL;
    }
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    const std::string path = FolderOf(parentName) + includeName;
    if (FAILED(ReadWholeFile(path.c_str(), buffer, length)) || length > MAX_FILE_BYTES) {
        return E_FAIL;
    }
    contents.assign(buffer.get(), length);
    return S_OK;
}

// Replaces each line that begins with #include, after optional blanks, by the named file's text,
// which is first expanded itself with its own folder as the base. The scan goes line by line and
// evaluates no conditions, so an include inside an #if is pasted too. The depth carries on from
// the document's, so both kinds of include share one limit.
HRESULT CGFXEffectFileReader::ExpandSource(std::string& source, const std::string& fileName, uint32_t line,
                                           uint32_t depth)
{
    std::string expanded;
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) {
            end = source.size();
        }
        const std::string text = source.substr(start, end - start);
        const size_t first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text.compare(first, 8, "#include") == 0) {
            const size_t open = text.find('"', first + 8);
            // The name has to stand between two double quotes. Without them, as in the
            // angle-bracket form, it stays empty and the test below refuses it.
            const size_t close = open == std::string::npos ? std::string::npos : text.find('"', open + 1);
            const std::string name =
                close == std::string::npos ? std::string() : text.substr(open + 1, close - open - 1);
            if (!IsIncludeNameAllowed(name)) {
                ReportError(fileName, line, "shader include '%s' is not allowed", text.c_str());
                return E_FAIL;
            }
            if (depth + 1 > MAX_INCLUDE_DEPTH || m_IncludeCount >= MAX_INCLUDES) {
                ReportError(fileName, line, "includes nested deeper than %u or more than %u in all",
                            MAX_INCLUDE_DEPTH, MAX_INCLUDES);
                return E_FAIL;
            }
            std::string contents;
            if (FAILED(OpenInclude(name, fileName, source.c_str(), contents))) {
                ReportError(fileName, line, "shader include '%s' cannot be read", name.c_str());
                return E_FAIL;
            }
            if (FAILED(ExpandSource(contents, FolderOf(fileName) + name, 1, depth + 1))) {
                return E_FAIL;
            }
            expanded += contents;
            // An include that does not end in a newline would otherwise run into the next line of
            // the source. The test for empty comes first because back() needs at least one
            // character.
            if (expanded.empty() || expanded.back() != '\n') {
                expanded += '\n';
            }
            // Tested after each paste, so repeated includes are stopped soon after they pass the
            // limit and not at the end.
            if (expanded.size() > MAX_FILE_BYTES) {
                ReportError(fileName, line, "shader larger than %zu bytes", MAX_FILE_BYTES);
                return E_FAIL;
            }
        } else {
            expanded.append(source, start, end - start);
            // A last line without a newline gets none, so a source without includes comes out
            // exactly as it went in.
            if (end < source.size()) {
                expanded += '\n';
            }
        }
        start = end + 1;
    }
    // Swapped in at the end, so a failed expansion leaves the caller's source as it was.
    source.swap(expanded);
    return S_OK;
}
