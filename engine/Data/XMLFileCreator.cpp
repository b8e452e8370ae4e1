/*
 * Builds an XML tree through pugixml handles and turns it into file bytes with a writer of its own
 * instead of the library's printer. The constructor makes the declaration and the root; the Add
 * operations then append below the handles they are given, and the typed ones format their value
 * and end in the same AddTextElement, which drops empty texts. Save has WriteToText walk the tree
 * recursively into one string and only then writes the file. Escaping happens in that walk, so the
 * tree itself holds plain text.
 */
#include "engine/Data/XMLFileCreator.h"

#include "engine/Core/FileFunctions.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLTextCoding.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace
{
constexpr const char* DEFAULT_ENCODING = "ISO-8859-1";

// A null handle has the type node_null, so a missing first child also answers false; GetChildText
// relies on that.
bool HasValue(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

class CXMLTextWriter
{
public:
    explicit CXMLTextWriter(bool latin1) : m_Latin1(latin1) {}

    // Indents and writes the node without a line end. The caller adds it, so the same code serves
    // top-level nodes and children. A node of a kind not listed leaves just its indentation.
    void WriteNode(std::string& out, const pugi::xml_node& node, int level) const
    {
        out.append(size_t(level), '\t');
        switch (node.type()) {
        case pugi::node_declaration:
            out += "<?";
            AppendRawXMLText(out, node.name(), m_Latin1);
            WriteAttributes(out, node);
            out += "?>";
            break;
        case pugi::node_element:
            WriteElement(out, node, level);
            break;
        case pugi::node_pcdata:
            AppendEscapedXMLText(out, node.value(), false, m_Latin1);
            break;
        case pugi::node_cdata:
            // CDATA cannot hold "]]>", edge white space the reader would trim,
            // or characters the file's encoding lacks: those go as escaped text,
            // which reads back the same.
            if (CanWriteAsCData(node.value(), m_Latin1)) {
                out += "<![CDATA[";
                AppendRawXMLText(out, node.value(), m_Latin1);
                out += "]]>";
            } else {
                AppendEscapedXMLText(out, node.value(), false, m_Latin1);
            }
            break;
        case pugi::node_comment:
            out += "<!--";
            AppendRawXMLText(out, MakeSafeComment(node.value()), m_Latin1);
            out += "-->";
            break;
        default:
            break;
        }
    }

private:
    void WriteElement(std::string& out, const pugi::xml_node& node, int level) const
    {
        out += '<';
        AppendRawXMLText(out, node.name(), m_Latin1);
        WriteAttributes(out, node);
        const pugi::xml_node first = node.first_child();
        if (!first) {
            out += "/>";
            return;
        }
        // Only a lone plain text stays on the tag's line, since line breaks and tabs around it
        // would become part of the text. A lone CDATA section or comment gets its own line, one
        // level deeper.
        if (first.type() == pugi::node_pcdata && !first.next_sibling()) {
            out += '>';
            AppendEscapedXMLText(out, first.value(), false, m_Latin1);
        } else {
            out += ">\n";
            for (pugi::xml_node child : node.children()) {
                WriteNode(out, child, level + 1);
                out += '\n';
            }
            out.append(size_t(level), '\t');
        }
        out += "</";
        AppendRawXMLText(out, node.name(), m_Latin1);
        out += '>';
    }

    void WriteAttributes(std::string& out, const pugi::xml_node& node) const
    {
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            // Without a name the output would be a bare equals sign and quotes, which is not
            // well-formed XML.
            if (attribute.name()[0] == '\0') {
                continue;
            }
            out += ' ';
            AppendRawXMLText(out, attribute.name(), m_Latin1);
            // Always with a value, empty or not: a bare attribute name is not
            // XML, and the file would not read back.
            out += "=\"";
            AppendEscapedXMLText(out, attribute.value(), true, m_Latin1);
            out += '"';
        }
    }

    // "--" may not stand inside a comment, and "-->" would end it early.
    static std::string MakeSafeComment(const char* text)
    {
        std::string safe;
        for (const char* at = text; *at != '\0'; ++at) {
            safe += *at;
            // A space follows each hyphen that precedes another hyphen or ends the text: "a--b"
            // becomes "a- -b" and "a-" becomes "a- ". Looking at at[1] is within bounds because
            // *at is not yet the terminator.
            if (*at == '-' && (at[1] == '-' || at[1] == '\0')) {
                safe += ' ';
            }
        }
        return safe;
    }

    // True for every encoding name that IsUtf8EncodingName turns down, not just for the default
    // one.
    bool m_Latin1;
};
} // namespace

CXMLFileCreator::CXMLFileCreator(const char* rootName, const char* encoding, const char* nameSpace, bool standalone,
                                 bool noDeclaration)
{
    AssignCString(m_RootName, rootName);
    AssignCString(m_Encoding, encoding);
    AssignCString(m_NameSpace, nameSpace);
    if (m_Encoding.empty()) {
        m_Encoding = DEFAULT_ENCODING;
    }
    if (m_RootName.empty()) {
        return;
    }
    // Set only once there is a root name. AddElement, Save and WriteToText stop without it, and
    // m_Root stays a null node.
    m_HasDocument = true;
    if (!noDeclaration) {
        pugi::xml_node declaration = m_Document.append_child(pugi::node_declaration);
        declaration.set_name("xml");
        declaration.append_attribute("version").set_value("1.0");
        declaration.append_attribute("encoding").set_value(m_Encoding.c_str());
        if (standalone) {
            declaration.append_attribute("standalone").set_value("yes");
        }
    }
    // Must come after the declaration: the writer keeps the document's child order, and XML allows
    // a declaration only at the very start.
    m_Root = m_Document.append_child(m_RootName.c_str());
    if (!m_NameSpace.empty()) {
        m_Root.append_attribute("xmlns").set_value(m_NameSpace.c_str());
    }
}

CXMLFileCreator::~CXMLFileCreator() = default;

pugi::xml_node CXMLFileCreator::AddElement(pugi::xml_node parent, const char* name)
{
    if (!m_HasDocument || name == nullptr || name[0] == '\0') {
        return pugi::xml_node();
    }
    // Only this operation falls back to the root. The text operations do nothing on a null parent,
    // so pass GetRoot() to them for a child of the root.
    if (!parent) {
        parent = m_Root;
    }
    return parent.append_child(name);
}

pugi::xml_node CXMLFileCreator::AddTextElement(pugi::xml_node parent, const char* name, const char* text,
                                               pugi::xml_node_type kind)
{
    if (!parent || text == nullptr || text[0] == '\0') {
        return pugi::xml_node();
    }
    // Any other kind, such as an element, cannot carry the text as its value, so it is treated as
    // plain text.
    if (kind != pugi::node_pcdata && kind != pugi::node_cdata && kind != pugi::node_comment) {
        kind = pugi::node_pcdata;
    }
    if (name == nullptr || name[0] == '\0') {
        parent.append_child(kind).set_value(text);
        return parent;
    }
    pugi::xml_node element = parent.append_child(name);
    element.append_child(kind).set_value(text);
    return element;
}

pugi::xml_node CXMLFileCreator::AddTextElement(pugi::xml_node parent, const char* name, const std::string& text,
                                               pugi::xml_node_type kind)
{
    return AddTextElement(parent, name, text.c_str(), kind);
}

void CXMLFileCreator::AddTextElements(pugi::xml_node parent, const char* name, const std::vector<std::string>& texts)
{
    // Empty strings are dropped, so the element count can be smaller than the list: "a", "", "b"
    // gives two elements, and positions are not kept.
    for (const std::string& text : texts) {
        AddTextElement(parent, name, text);
    }
}

pugi::xml_node CXMLFileCreator::AddLongElement(pugi::xml_node parent, const char* name, int32_t value)
{
    return AddTextElement(parent, name, std::to_string(value));
}

pugi::xml_node CXMLFileCreator::AddFloatElement(pugi::xml_node parent, const char* name, double value)
{
    // Large enough for every finite double: the largest has 309 digits before the point, and sign,
    // point and four decimals bring it to 315 characters.
    char buffer[400];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 4);
    // to_chars ignores the locale, so the decimal separator is always a point, and it writes no
    // terminator, hence the string is built from the pointer range. 2.5 gives "2.5000".
    const std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.0000");
    return AddTextElement(parent, name, text);
}

pugi::xml_node CXMLFileCreator::AddBoolElement(pugi::xml_node parent, const char* name, int flag)
{
    return AddTextElement(parent, name, flag != 0 ? "true" : "false");
}

pugi::xml_node CXMLFileCreator::AddColorElement(pugi::xml_node parent, const char* name, uint32_t colour)
{
    // The packed order is alpha, red, green, blue from the high byte down, while the text puts
    // alpha last: 0x80FF4000 gives "255,64,0,128" and 0x00FF4000 gives "255,64,0,255". A fully
    // transparent colour therefore cannot be expressed.
    uint32_t alpha = (colour >> 24) & 0xFF;
    // A colour without alpha was meant opaque.
    if (alpha == 0) {
        alpha = 255;
    }
    std::string text;
    FormatString(text, "%u,%u,%u,%u", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, alpha);
    return AddTextElement(parent, name, text);
}

void CXMLFileCreator::AddAttribute(pugi::xml_node node, const char* childName, const char* name, const char* value)
{
    // An empty value passes, unlike an empty text in AddTextElement: the attribute is written with
    // empty quotes.
    if (!node || name == nullptr || name[0] == '\0' || value == nullptr) {
        return;
    }
    pugi::xml_node target = node;
    if (childName != nullptr && childName[0] != '\0') {
        target = node.child(childName);
        if (!target) {
            return;
        }
    }
    target.append_attribute(name).set_value(value);
}

void CXMLFileCreator::AddAttribute(pugi::xml_node node, const char* childName, const char* name,
                                   const std::string& value)
{
    AddAttribute(node, childName, name, value.c_str());
}

void CXMLFileCreator::AddLongAttribute(pugi::xml_node node, const char* childName, const char* name, int32_t value)
{
    AddAttribute(node, childName, name, std::to_string(value));
}

// The blank lines are real text nodes among the parent's children, so they count when the parent's
// first child is looked up, and in the file they carry the parent's indentation tabs.
void CXMLFileCreator::AddComment(pugi::xml_node parent, const char* text, bool blankBefore, bool blankAfter)
{
    if (!parent || text == nullptr || text[0] == '\0') {
        return;
    }
    // An empty text node writes as an empty line.
    if (blankBefore) {
        parent.append_child(pugi::node_pcdata);
    }
    parent.append_child(pugi::node_comment).set_value(text);
    if (blankAfter) {
        parent.append_child(pugi::node_pcdata);
    }
}

int CXMLFileCreator::GetChildText(const pugi::xml_node& node, const char* name, std::string& text)
{
    text.clear();
    if (!node || name == nullptr) {
        return 0;
    }
    const pugi::xml_node child = node.child(name);
    // Taken before the child is checked; on a null node pugixml just answers another null node.
    // Only the first child counts, so a text that follows a comment is not found.
    const pugi::xml_node first = child.first_child();
    if (!child || !HasValue(first)) {
        return 0;
    }
    text = first.value();
    return 1;
}

// The result 1 says that a text was found, not that it was a number.
int CXMLFileCreator::GetChildLong(const pugi::xml_node& node, const char* name, int32_t* value)
{
    if (value == nullptr) {
        return 0;
    }
    std::string text;
    if (GetChildText(node, name, text) == 0) {
        return 0;
    }
    *value = ParseDataInt32(text.c_str());
    return 1;
}

HRESULT CXMLFileCreator::Save(const char* path, int overwrite)
{
    if (!m_HasDocument || path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    std::error_code error;
    // The error_code overload does not throw. When the check itself fails it answers false, and
    // the write below decides the outcome.
    if (overwrite == 0 && std::filesystem::exists(path, error)) {
        return E_FAIL;
    }
    // Remembered before the write, so GetSavePath names this path even if writing fails, but keeps
    // the former one when an existing file blocked the save.
    m_SavePath = path;
    std::string text;
    if (FAILED(WriteToText(text))) {
        return E_FAIL;
    }
    return FAILED(WriteWholeFile(path, text.data(), text.size())) ? E_FAIL : S_OK;
}

HRESULT CXMLFileCreator::WriteToText(std::string& text) const
{
    text.clear();
    if (!m_HasDocument) {
        return E_FAIL;
    }
    // The choice is made once per call from the declared name, so the bytes and the declaration
    // follow the same m_Encoding. Each top-level node ends with a line feed, the last one
    // included.
    const CXMLTextWriter writer(!IsUtf8EncodingName(m_Encoding));
    for (pugi::xml_node node : m_Document.children()) {
        writer.WriteNode(text, node, 0);
        text += '\n';
    }
    return S_OK;
}
