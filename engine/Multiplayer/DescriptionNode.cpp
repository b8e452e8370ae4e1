/*
 * Parses an XML-like description into a tree of elements and answers lookups on it through light
 * handles. Parse creates a nameless top element and has CDescriptionReader fill it: ReadDocument
 * pulls tokens from Next, moves its current element down on an opened tag and up on an end tag,
 * and its helpers all advance the one position m_Pos. Names are compared without regard to case
 * and missing end tags are tolerated, but other malformed markup refuses the whole text. Parents
 * own their children and the links back are plain pointers, so a handle keeps alive its own
 * element and what lies below it.
 */
#include "engine/Multiplayer/DescriptionNode.h"

#include "engine/Core/DebugLog.h"

#include <string>
#include <vector>

struct SDescriptionAttribute
{
    std::string name;
    std::string value;
    // Tells a bare name from one with an empty value, as value is empty for both.
    bool hasValue = false;
};

// Raw text kept as read, with the texts that opened and closed it.
struct SDescriptionClearSection
{
    std::string opening;
    std::string content;
    std::string closing;
};

// Children, texts and clear sections sit in separate lists, so their order relative to each other
// is not kept.
struct SDescriptionElement
{
    std::string name;                 // empty for the document's top node
    bool isDeclaration = false;       // opened by "<?"
    int depth = 0;                    // the top node is 0
    // An owning pointer here would form a cycle with children, and the tree would never be freed.
    SDescriptionElement* parent = nullptr;   // null once the parent is gone
    std::vector<std::shared_ptr<SDescriptionElement>> children;
    std::vector<std::string> texts;
    std::vector<SDescriptionAttribute> attributes;
    std::vector<SDescriptionClearSection> clearSections;

    ~SDescriptionElement()
    {
        // A child still held by a handle survives its parent, detached.
        for (const std::shared_ptr<SDescriptionElement>& child : children) {
            // Without the reset such a child would point to freed memory.
            child->parent = nullptr;
        }
    }
};

namespace
{
// A tree of this many elements is far beyond any gateway's description;
// the cap bounds the memory a hostile text of many tiny elements costs.
constexpr size_t MAX_DESCRIPTION_ELEMENTS = 65536;

// A section whose content is taken verbatim up to the first closing text; no tags or entities are
// read inside it.
struct SDescriptionClearKind
{
    std::string_view opening;
    std::string_view closing;
};

// Tried in this order, before any other token.
constexpr SDescriptionClearKind DESCRIPTION_CLEAR_KINDS[] = {
    {"<![CDATA[", "]]>"}, {"<PRE>", "</PRE>"}, {"<Script>", "</Script>"}, {"<!--", "-->"}, {"<!DOCTYPE", ">"},
};

bool IsDescriptionBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char LowerDescriptionChar(char c)
{
    // Folds ASCII letters only, so the bytes of UTF-8 sequences pass unchanged and no locale
    // matters.
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool DescriptionNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerDescriptionChar(a[i]) != LowerDescriptionChar(b[i])) {
            return false;
        }
    }
    return true;
}

bool DescriptionStartsWith(std::string_view text, size_t at, std::string_view prefix)
{
    // The first check guards the subtraction, which would wrap for a position past the end.
    return at <= text.size() && text.size() - at >= prefix.size() && DescriptionNamesEqual(text.substr(at, prefix.size()), prefix);
}

size_t FindInDescription(std::string_view text, size_t from, std::string_view wanted)
{
    // Adding on the left instead of subtracting on the right keeps the bound from wrapping when
    // the text is shorter than what is wanted.
    for (size_t at = from; at + wanted.size() <= text.size(); ++at) {
        if (DescriptionStartsWith(text, at, wanted)) {
            return at;
        }
    }
    return std::string_view::npos;
}

// The five named entities; any other '&' stays as written.
std::string DecodeDescriptionEntities(std::string_view text)
{
    struct SDescriptionEntity
    {
        std::string_view name;
        char value;
    };
    static constexpr SDescriptionEntity DESCRIPTION_ENTITIES[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'},
    };
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        bool replaced = false;
        if (text[at] == '&') {
            for (const SDescriptionEntity& entity : DESCRIPTION_ENTITIES) {
                if (DescriptionStartsWith(text, at, entity.name)) {
                    decoded.push_back(entity.value);
                    // The loop's own increment covers the last character: "&lt;" at 0 sets at to
                    // 3, and the next round starts at 4. Decoded output is not looked at again, so
                    // "&amp;lt;" becomes "&lt;" and not "<".
                    at += entity.name.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            decoded.push_back(text[at]);
        }
    }
    return decoded;
}

// The end tag's name closes an element when the element's name begins it
// and is followed by a character that cannot belong to a name. A plain
// token already stops at a blank, '<', '=' and '>', so only '/' can follow
// inside it.
bool DescriptionEndTagMatches(const SDescriptionElement& element, std::string_view endName)
{
    const std::string& name = element.name;
    // The empty name belongs to the top node, which therefore no end tag can close.
    if (name.empty() || element.isDeclaration || endName.size() < name.size()) {
        return false;
    }
    if (!DescriptionNamesEqual(endName.substr(0, name.size()), name)) {
        return false;
    }
    // An element "a" is closed by "a" and by "a/b", but not by "ab".
    return endName.size() == name.size() || endName[name.size()] == '/';
}

enum EDescriptionToken
{
    DESCRIPTION_TOKEN_END,
    DESCRIPTION_TOKEN_CLEAR,
    DESCRIPTION_TOKEN_TAG_START,
    DESCRIPTION_TOKEN_DECLARATION_START,
    DESCRIPTION_TOKEN_END_TAG_START,
    DESCRIPTION_TOKEN_SHORT_CLOSE,
    DESCRIPTION_TOKEN_CLOSE,
    DESCRIPTION_TOKEN_EQUALS,
    DESCRIPTION_TOKEN_QUOTED,
    DESCRIPTION_TOKEN_PLAIN
};

// The text is a view into the reader's source and is set only for quoted and plain tokens;
// clearKind has a meaning only for clear tokens.
struct SDescriptionToken
{
    EDescriptionToken kind = DESCRIPTION_TOKEN_END;
    size_t start = 0;          // where the token begins in the text
    std::string_view text;     // a name or value: quotes removed
    int clearKind = 0;         // index into DESCRIPTION_CLEAR_KINDS
};

enum EDescriptionTagResult
{
    DESCRIPTION_TAG_FAILED,
    DESCRIPTION_TAG_OPEN,      // ">": the element reads its content
    DESCRIPTION_TAG_CLOSED     // "/>": the element ended at once
};

// Reads one text into a tree below a top node. Iterative, so the depth cap
// alone bounds the stack; the tree's destruction recurses at most that deep.
class CDescriptionReader
{
public:
    explicit CDescriptionReader(std::string_view text) : m_Text(text) {}

    bool ReadDocument(SDescriptionElement& top);

private:
    SDescriptionToken Next();
    SDescriptionToken Peek();
    EDescriptionTagResult ReadTag(SDescriptionElement& element);
    bool ReadEndTag(SDescriptionElement*& current);
    bool ReadClearSection(const SDescriptionToken& token, SDescriptionElement& current);
    void ReadText(const SDescriptionToken& token, SDescriptionElement& current);

    // Borrowed, so it must outlive the reader. The elements hold their own copies, and the
    // finished tree does not depend on it.
    std::string_view m_Text;
    size_t m_Pos = 0;
    size_t m_ElementCount = 0;
};

// Skips blanks and takes one token, leaving m_Pos just behind it. For a clear section that is the
// start of its content, where ReadClearSection goes on.
SDescriptionToken CDescriptionReader::Next()
{
    while (m_Pos < m_Text.size() && IsDescriptionBlank(m_Text[m_Pos])) {
        ++m_Pos;
    }
    SDescriptionToken token;
    token.start = m_Pos;
    if (m_Pos >= m_Text.size()) {
        return token;
    }
    // These must come before the test for '<', or "<!--" would be read as a tag start followed by
    // the name "!--". The whole opening has to match, so "<pre>" begins a clear section while
    // "<pre id=...>" is an ordinary tag.
    for (int kind = 0; kind < int(std::size(DESCRIPTION_CLEAR_KINDS)); ++kind) {
        if (DescriptionStartsWith(m_Text, m_Pos, DESCRIPTION_CLEAR_KINDS[kind].opening)) {
            token.kind = DESCRIPTION_TOKEN_CLEAR;
            token.clearKind = kind;
            m_Pos += DESCRIPTION_CLEAR_KINDS[kind].opening.size();
            return token;
        }
    }
    const char c = m_Text[m_Pos];
    // At the end of the text this is a zero character, so a final '<' becomes a tag start, and the
    // missing name then makes ReadDocument fail.
    const char following = m_Pos + 1 < m_Text.size() ? m_Text[m_Pos + 1] : '\0';
    if (c == '<') {
        token.kind = following == '/' ? DESCRIPTION_TOKEN_END_TAG_START : following == '?' ? DESCRIPTION_TOKEN_DECLARATION_START : DESCRIPTION_TOKEN_TAG_START;
        m_Pos += token.kind == DESCRIPTION_TOKEN_TAG_START ? 1 : 2;
        return token;
    }
    if (c == '/' && following == '>') {
        token.kind = DESCRIPTION_TOKEN_SHORT_CLOSE;
        m_Pos += 2;
        return token;
    }
    if (c == '>' || c == '=') {
        token.kind = c == '>' ? DESCRIPTION_TOKEN_CLOSE : DESCRIPTION_TOKEN_EQUALS;
        ++m_Pos;
        return token;
    }
    if (c == '"' || c == '\'') {
        size_t end = m_Pos + 1;
        while (end < m_Text.size() && m_Text[end] != c && m_Text[end] != '<') {
            ++end;
        }
        if (end < m_Text.size() && m_Text[end] == c) {
            token.kind = DESCRIPTION_TOKEN_QUOTED;
            // Blanks, '=' and '>' between the quotes belong to the value; only a '<' keeps it from
            // being read as quoted.
            token.text = m_Text.substr(m_Pos + 1, end - m_Pos - 1);
            m_Pos = end + 1;
            return token;
        }
        // Unclosed before a '<' or the end: read as plain text, quote and all.
    }
    // At least one character is taken, because whatever would stop this loop at once was handled
    // above. Plain tokens are thus never empty and the reader keeps advancing.
    size_t end = m_Pos;
    while (end < m_Text.size()) {
        const char at = m_Text[end];
        // A '/' ends the token only before '>': "<port/>" gives the name "port" and then a short
        // close, while "a/b" stays whole.
        if (IsDescriptionBlank(at) || at == '<' || at == '=' || at == '>' ||
            (at == '/' && end + 1 < m_Text.size() && m_Text[end + 1] == '>')) {
            break;
        }
        ++end;
    }
    token.kind = DESCRIPTION_TOKEN_PLAIN;
    token.text = m_Text.substr(m_Pos, end - m_Pos);
    m_Pos = end;
    return token;
}

SDescriptionToken CDescriptionReader::Peek()
{
    // The position is the only state Next changes, so restoring it undoes the read completely.
    const size_t saved = m_Pos;
    const SDescriptionToken token = Next();
    m_Pos = saved;
    return token;
}

// Returns false at the first malformed tag, leaving top partly filled; Parse then discards it. The
// current element is a plain pointer, kept alive by the children list of its parent.
bool CDescriptionReader::ReadDocument(SDescriptionElement& top)
{
    SDescriptionElement* current = &top;
    for (;;) {
        const SDescriptionToken token = Next();
        switch (token.kind) {
        case DESCRIPTION_TOKEN_END:
            // Whatever is still open ends here; that is no failure.
            return true;
        case DESCRIPTION_TOKEN_TAG_START:
        case DESCRIPTION_TOKEN_DECLARATION_START: {
            const SDescriptionToken name = Next();
            if (name.kind != DESCRIPTION_TOKEN_PLAIN) {
                return false;
            }
            // The top node has depth 0, so elements at MAX_DEPTH itself are still accepted.
            if (current->depth + 1 > DescriptionNode::MAX_DEPTH) {
                EchoDebugMessage("ERROR: DescriptionNode: elements nested deeper than %d, description refused",
                                 DescriptionNode::MAX_DEPTH);
                return false;
            }
            if (++m_ElementCount > MAX_DESCRIPTION_ELEMENTS) {
                EchoDebugMessage("ERROR: DescriptionNode: more than %zu elements, description refused", MAX_DESCRIPTION_ELEMENTS);
                return false;
            }
            auto element = std::make_shared<SDescriptionElement>();
            element->name = std::string(name.text);
            element->isDeclaration = token.kind == DESCRIPTION_TOKEN_DECLARATION_START;
            element->depth = current->depth + 1;
            element->parent = current;
            current->children.push_back(element);
            const EDescriptionTagResult result = ReadTag(*element);
            if (result == DESCRIPTION_TAG_FAILED) {
                return false;
            }
            // An element ended by "/>" leaves current unchanged, so what follows becomes its
            // sibling. A declaration such as "<?xml?>" counts as open, so the elements after it
            // become its children.
            if (result == DESCRIPTION_TAG_OPEN) {
                current = element.get();
            }
            break;
        }
        case DESCRIPTION_TOKEN_END_TAG_START:
            if (!ReadEndTag(current)) {
                return false;
            }
            break;
        case DESCRIPTION_TOKEN_CLEAR:
            if (!ReadClearSection(token, *current)) {
                return false;
            }
            break;
        case DESCRIPTION_TOKEN_CLOSE:
        case DESCRIPTION_TOKEN_SHORT_CLOSE:
            // This concerns a closing mark that stands first in the content. In "a > b" the mark
            // is part of the text, because ReadText takes everything up to the next '<'.
            return false;
        default:
            // An '=' or a quote at the start of content is ordinary text too. ReadText begins
            // again at the token's start, so no character is lost.
            ReadText(token, *current);
            break;
        }
    }
}

EDescriptionTagResult CDescriptionReader::ReadTag(SDescriptionElement& element)
{
    // In a declaration "?>" closes like ">": the '?' that ends the last
    // name or value is dropped.
    auto dropDeclarationMark = [&](std::string& text) {
        const EDescriptionToken following = Peek().kind;
        if (element.isDeclaration && !text.empty() && text.back() == '?' &&
            (following == DESCRIPTION_TOKEN_CLOSE || following == DESCRIPTION_TOKEN_SHORT_CLOSE)) {
            text.pop_back();
        }
    };
    // A name that is just "?" stays, since dropping its mark would leave the element without a
    // name.
    if (element.name.size() > 1) {
        dropDeclarationMark(element.name);
    }
    for (;;) {
        const SDescriptionToken token = Next();
        if (token.kind == DESCRIPTION_TOKEN_CLOSE) {
            return DESCRIPTION_TAG_OPEN;
        }
        if (token.kind == DESCRIPTION_TOKEN_SHORT_CLOSE) {
            return DESCRIPTION_TAG_CLOSED;
        }
        if (token.kind != DESCRIPTION_TOKEN_PLAIN) {
            return DESCRIPTION_TAG_FAILED;
        }
        SDescriptionAttribute attribute;
        attribute.name = std::string(token.text);
        if (Peek().kind == DESCRIPTION_TOKEN_EQUALS) {
            Next();
            const SDescriptionToken value = Next();
            if (value.kind != DESCRIPTION_TOKEN_PLAIN && value.kind != DESCRIPTION_TOKEN_QUOTED) {
                return DESCRIPTION_TAG_FAILED;
            }
            // Peek and Next return views into the source, so the decoded value is a separate
            // string that the mark can be removed from.
            attribute.value = DecodeDescriptionEntities(value.text);
            attribute.hasValue = true;
            dropDeclarationMark(attribute.value);
        } else {
            dropDeclarationMark(attribute.name);
            // In '<?xml version="1.0"?>' the quoted value ends before the '?', which then arrives
            // as a name of its own. Dropping the mark empties it, and no attribute is stored for
            // it.
            if (attribute.name.empty()) {
                continue;
            }
        }
        element.attributes.push_back(std::move(attribute));
    }
}

bool CDescriptionReader::ReadEndTag(SDescriptionElement*& current)
{
    const SDescriptionToken name = Next();
    // Only a single name may stand before the '>', so "</a b>" refuses the text.
    if (name.kind != DESCRIPTION_TOKEN_PLAIN || Next().kind != DESCRIPTION_TOKEN_CLOSE) {
        return false;
    }
    // The nearest open element of that name ends, with every element opened
    // inside it whose end tag is missing. Declarations end only with their
    // parent.
    for (SDescriptionElement* open = current; open != nullptr; open = open->parent) {
        if (DescriptionEndTagMatches(*open, name.text)) {
            // For "<a><b>x</a>" the walk passes b, matches a and continues at a's parent, which
            // closes b as well. The parent is never null here, because the top node cannot match.
            // An end tag without any open element of its name fails the whole text.
            current = open->parent;
            return true;
        }
    }
    return false;
}

bool CDescriptionReader::ReadClearSection(const SDescriptionToken& token, SDescriptionElement& current)
{
    const SDescriptionClearKind& kind = DESCRIPTION_CLEAR_KINDS[token.clearKind];
    const size_t contentStart = m_Pos;
    // The first closing text wins, so sections do not nest: "<!-- <!-- --> x" ends at the first
    // "-->" and leaves "x" as text.
    const size_t closing = FindInDescription(m_Text, contentStart, kind.closing);
    if (closing == std::string_view::npos) {
        return false;
    }
    SDescriptionClearSection section;
    // Copied from the source and not from the table, which keeps the letter case as written.
    section.opening = std::string(m_Text.substr(token.start, contentStart - token.start));
    section.content = std::string(m_Text.substr(contentStart, closing - contentStart));
    section.closing = std::string(m_Text.substr(closing, kind.closing.size()));
    current.clearSections.push_back(std::move(section));
    m_Pos = closing + kind.closing.size();
    return true;
}

void CDescriptionReader::ReadText(const SDescriptionToken& token, SDescriptionElement& current)
{
    // Every '<' begins a tag or a clear section, so the text runs up to the
    // next one, whatever token it began with.
    size_t end = m_Text.find('<', token.start);
    if (end == std::string_view::npos) {
        end = m_Text.size();
    }
    // Set before the trimming, so the trailing blanks are consumed although they are not stored.
    m_Pos = end;
    while (end > token.start && IsDescriptionBlank(m_Text[end - 1])) {
        --end;
    }
    current.texts.push_back(DecodeDescriptionEntities(m_Text.substr(token.start, end - token.start)));
}
} // namespace

DescriptionNode::DescriptionNode(std::shared_ptr<SDescriptionElement> element) : m_Element(std::move(element)) {}

DescriptionNode DescriptionNode::Parse(std::string_view text, const char* name)
{
    if (text.size() > MAX_TEXT_BYTES) {
        EchoDebugMessage("ERROR: DescriptionNode: description of %zu bytes refused, the limit is %zu", text.size(),
                         MAX_TEXT_BYTES);
        return DescriptionNode();
    }
    auto top = std::make_shared<SDescriptionElement>();
    CDescriptionReader reader(text);
    if (!reader.ReadDocument(*top)) {
        return DescriptionNode();
    }
    if (name == nullptr) {
        // Without a name the handle is to the nameless top node, and the caller starts from its
        // children.
        return DescriptionNode(top);
    }
    // A declaration holds everything after it, so the search goes on inside
    // the first one it meets.
    const SDescriptionElement* node = top.get();
    // For "<?xml?><root>" and the name "root", the first round finds only the declaration and the
    // second finds root among its children. Each round goes one level down, so the depth cap also
    // ends this loop.
    for (;;) {
        const SDescriptionElement* declaration = nullptr;
        for (const std::shared_ptr<SDescriptionElement>& child : node->children) {
            if (DescriptionNamesEqual(child->name, name)) {
                // The handle shares ownership of this child alone. The top node is destroyed on
                // return, and the child's parent link becomes null when its parent goes.
                return DescriptionNode(child);
            }
            if (child->isDeclaration) {
                declaration = child.get();
                break;
            }
        }
        if (declaration == nullptr) {
            return DescriptionNode();
        }
        node = declaration;
    }
}

int DescriptionNode::ChildCount(const char* name) const
{
    if (m_Element == nullptr || name == nullptr) {
        return 0;
    }
    int count = 0;
    for (const std::shared_ptr<SDescriptionElement>& child : m_Element->children) {
        // The whole name is compared, prefix included: for "Body" a child "s:Body" is not counted
        // here, although GetChild finds it.
        if (DescriptionNamesEqual(child->name, name)) {
            ++count;
        }
    }
    return count;
}

DescriptionNode DescriptionNode::GetChild(const char* name, int index) const
{
    // An empty handle gives another empty handle, so a chain of GetChild calls can be checked once
    // at its end.
    if (m_Element == nullptr || name == nullptr || index < 0) {
        return DescriptionNode();
    }
    for (const std::shared_ptr<SDescriptionElement>& child : m_Element->children) {
        const std::string& whole = child->name;
        const size_t colon = whole.find(':');
        // Only the part after the first ':' is compared, so the wanted name has to come without a
        // prefix.
        const std::string_view local =
            colon == std::string::npos ? std::string_view(whole) : std::string_view(whole).substr(colon + 1);
        // The index is lowered only when the name matches, so it counts matching children: with
        // index 1 the first match lowers it to 0 and the second is returned.
        if (DescriptionNamesEqual(local, name) && index-- == 0) {
            return DescriptionNode(child);
        }
    }
    return DescriptionNode();
}

const char* DescriptionNode::GetText(int index) const
{
    if (m_Element == nullptr || index < 0 || size_t(index) >= m_Element->texts.size()) {
        return nullptr;
    }
    // The pointer belongs to the element and stays valid while a handle or a living parent holds
    // that element.
    return m_Element->texts[size_t(index)].c_str();
}
