/*
 * Turns layout text into a tree of CPWObjectDef, taken from memory, from a plain file or from the
 * "package.ini" entry of a ZIP pack. ParseLayoutFile picks the reader by the first four bytes, and
 * both readers end in ParseLayoutText, which cuts the bytes into lines and feeds them in order to
 * one CLayoutTextParser. The parser holds at most one open object and one open event. Closing an
 * object moves it into the tree and notes it by its id, so a parent has to be closed before its
 * children. A null result means that there is no tree.
 */
#include "engine/GUI/LayoutParser.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ZUDedoManager.h"
#include "engine/GUI/LayoutObjectDef.h"
#include "platform/os/FileSearch.h"

#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace
{
const char PACKAGE_ENTRY[] = "package.ini";

// Makes the key of m_Placed. Storing and looking up both go through it, so "MainWnd" and "MAINWND"
// meet in one entry. Null becomes the empty key.
std::string LowerId(const char* id)
{
    std::string lower = id != nullptr ? id : "";
    ToLowerInPlace(lower);
    return lower;
}

// The parse of one text: the object and event being read, the tree so far
// and every placed object by its lower-case "OBJID", so that a parent is
// found without walking the tree for each object.
class CLayoutTextParser
{
public:
    explicit CLayoutTextParser(const char* sourceName) : m_Source(sourceName != nullptr ? sourceName : "") {}

    // Takes the line by value because it trims it in place. Markers must match the whole trimmed
    // line, case included: " OBJECT" with a leading space is a property line.
    void ReadLine(std::string line, size_t lineNumber);
    // Hands the ownership over, so a second call gives null. The pointers in m_Placed then point
    // into a tree the caller owns.
    std::unique_ptr<CPWObjectDef> TakeRoot() { return std::move(m_Root); }

private:
    void CloseObject();
    CPWObjectDef* FindParent(const char* parentId);

    std::string m_Source;
    std::unique_ptr<CPWObjectDef> m_Root;
    std::unique_ptr<CPWObjectDef> m_Object;
    std::unique_ptr<CPWEventDef> m_Event;
    // Decides how a line inside an event is stored: as a text line when set, else as an
    // assignment.
    bool m_TextMode = false;
    std::map<std::string, std::vector<CPWObjectDef*>> m_Placed;   // borrowed from the tree
};

void CLayoutTextParser::ReadLine(std::string line, size_t lineNumber)
{
    (void)lineNumber;
    // Cuts a CR LF ending down to the bare text; without this "OBJECT\r" would match no marker.
    const size_t cr = line.rfind('\r');
    if (cr != std::string::npos) {
        line.resize(cr);
    }
    if (line == "OBJECT") {
        // An object left open is attached nowhere and dropped here.
        m_Object = std::make_unique<CPWObjectDef>();
        return;
    }
    if (line == "!OBJECT") {
        CloseObject();
        return;
    }
    const size_t blank = line.find(' ');
    // Tests the first word, not a prefix: "EVENT Mouse over" has its blank at 5 and matches, while
    // "EVENTS x" has it at 6 and does not.
    if (line.compare(0, blank, "EVENT") == 0 && (blank == std::string::npos ? line.size() == 5 : blank == 5)) {
        m_Event = std::make_unique<CPWEventDef>();
        // The name is kept as an ordinary assignment under the key EVENTID. Only the first blank
        // separates, so "EVENT Mouse over" becomes "EVENTID Mouse over" with the inner blank
        // intact.
        m_Event->AddAssignment(("EVENTID " + (blank == std::string::npos ? line : line.substr(blank + 1))).c_str());
        return;
    }
    if (line == "!EVENT") {
        if (m_Event && m_Object) {
            m_Object->AddEvent(std::move(m_Event));
        }
        // Also needed when no object took the event: a left-over event would go on catching the
        // property lines that follow.
        m_Event.reset();
        return;
    }
    if (line == "TEXT") {
        m_TextMode = true;
        return;
    }
    if (line == "!TEXT") {
        m_TextMode = false;
        return;
    }
    // An open event comes before the open object, so its property lines do not end up in the
    // object. Lines outside both are ignored.
    if (m_Event) {
        if (m_TextMode) {
            m_Event->AddTextLine(line);
        } else {
            m_Event->AddAssignment(line.c_str());
        }
    } else if (m_Object) {
        m_Object->AddAssignment(line.c_str());
    }
}

void CLayoutTextParser::CloseObject()
{
    if (!m_Object) {
        return;
    }
    // Emptying m_Object first leaves the parser with no open object on every way out, and an
    // object that finds no parent is freed on return.
    std::unique_ptr<CPWObjectDef> object = std::move(m_Object);
    const char* id = object->GetObjId();
    // Moving the unique_ptr leaves the object where it is, so this pointer and the id stay usable
    // once the tree owns the object.
    CPWObjectDef* placed = object.get();
    // The first object closed becomes the root whatever its PARENTID says.
    if (!m_Root) {
        m_Root = std::move(object);
    } else {
        CPWObjectDef* parent = FindParent(placed->GetTextValue("PARENTID", nullptr));
        if (parent == nullptr) {
            const char* parentId = placed->GetTextValue("PARENTID", nullptr);
            EchoDebugMessage("WARNING: Layout %s: object %s names the parent '%s', which is not there before it; "
                             "dropped",
                             m_Source.c_str(), id != nullptr ? id : "(no OBJID)",
                             parentId != nullptr ? parentId : "(none)");
            return;
        }
        parent->AddChild(std::move(object));
    }
    // An object without an id is in the tree, but no later object can name it as its parent.
    if (id == nullptr) {
        return;
    }
    std::vector<CPWObjectDef*>& same = m_Placed[LowerId(id)];
    if (!same.empty()) {
        EchoDebugMessage("WARNING: Layout %s: OBJID %s is used again; children join the first", m_Source.c_str(),
                         id);
    }
    // Duplicates are stored too: a count above one is what tells FindParent to search the tree.
    same.push_back(placed);
}

CPWObjectDef* CLayoutTextParser::FindParent(const char* parentId)
{
    if (parentId == nullptr) {
        return nullptr;
    }
    // CloseObject sets m_Root before it stores anything here, so m_Root is not null once an entry
    // is found. With several objects of one id the first stored may be the wrong one: if X joins
    // the root and a second X then joins the root's earlier child A, depth first meets the one
    // under A first.
    const auto found = m_Placed.find(LowerId(parentId));
    if (found == m_Placed.end() || found->second.empty()) {
        return nullptr;
    }
    // With one object of the name it is the answer; of several, the first
    // in depth-first order is.
    return found->second.size() == 1 ? found->second.front() : m_Root->FindObjectById(parentId);
}

bool StartsAsZip(const std::string& path)
{
    // A missing file or one shorter than four bytes leaves gcount() below 4 and counts as no ZIP;
    // ParsePlainFile then deals with it.
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    file.read(magic, sizeof(magic));
    return file.gcount() == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
}

std::unique_ptr<CPWObjectDef> ParsePackage(const std::string& path)
{
    IPWPackManager* manager = GetLayoutPackManager();
    IZUDedo* pack = manager != nullptr ? manager->GetPack(path.c_str(), 1) : nullptr;
    if (pack == nullptr) {
        return nullptr;
    }
    const size_t size = pack->GetEntrySize(PACKAGE_ENTRY);
    const uint8_t* bytes = pack->GetEntryData(PACKAGE_ENTRY);
    std::unique_ptr<CPWObjectDef> root;
    if (bytes == nullptr || size == 0) {
        EchoDebugMessage("ERROR: Layout %s: the pack has no entry \"%s\"", path.c_str(), PACKAGE_ENTRY);
    } else {
        root = ParseLayoutText(reinterpret_cast<const char*>(bytes), size, path.c_str());
    }
    // Released only after the parse, because the bytes are read straight from the pack's entry.
    // The failure branch passes here too, so the reference is given back either way.
    pack->Release();
    return root;
}

std::unique_ptr<CPWObjectDef> ParsePlainFile(const std::string& path)
{
    // Opening at the end makes tellg() the file size.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return nullptr;
    }
    const std::streamoff size = file.tellg();
    // The sign is tested before the cast: a failed tellg() gives -1, which would turn into a huge
    // unsigned number. The limit is checked before the buffer is allocated.
    if (size < 0 || uint64_t(size) > MAX_LAYOUT_FILE_BYTES) {
        EchoDebugMessage("ERROR: Layout %s: %lld bytes, more than a layout may hold (%zu); not read", path.c_str(),
                         static_cast<long long>(size), MAX_LAYOUT_FILE_BYTES);
        return nullptr;
    }
    std::vector<char> bytes(static_cast<size_t>(size));
    file.seekg(0);
    // An empty file skips the read and goes on to ParseLayoutText, which returns null for size 0.
    if (!bytes.empty() && !file.read(bytes.data(), std::streamsize(bytes.size()))) {
        EchoDebugMessage("ERROR: Layout %s: cannot be read", path.c_str());
        return nullptr;
    }
    return ParseLayoutText(bytes.data(), bytes.size(), path.c_str());
}
} // namespace

std::unique_ptr<CPWObjectDef> ParseLayoutText(const char* bytes, size_t size, const char* sourceName)
{
    const char* source = sourceName != nullptr ? sourceName : "";
    if (bytes == nullptr || size == 0) {
        return nullptr;
    }
    if (size > MAX_LAYOUT_FILE_BYTES) {
        EchoDebugMessage("ERROR: Layout %s: %zu bytes, more than a layout may hold (%zu); not read", source, size,
                         MAX_LAYOUT_FILE_BYTES);
        return nullptr;
    }
    CLayoutTextParser parser(source);
    size_t start = 0;
    size_t lineNumber = 1;
    // The last line needs no LF. For "OBJECT\n!OBJECT" (14 bytes) the first line is 0 to 6; from 7
    // no LF is found, so the end is 14, start becomes 15 and the loop stops.
    while (start < size) {
        const void* found = std::memchr(bytes + start, '\n', size - start);
        const size_t end = found != nullptr ? size_t(static_cast<const char*>(found) - bytes) : size;
        const size_t length = end - start;
        // Checked before the copy is made. A skipped line still moves start and the line number
        // on, so later messages name the right line.
        if (length > MAX_LAYOUT_LINE_BYTES) {
            EchoDebugMessage("ERROR: Layout %s: line %zu is %zu bytes long, more than %zu; skipped", source,
                             lineNumber, length, MAX_LAYOUT_LINE_BYTES);
        } else {
            std::string line(bytes + start, length);
            // A zero byte ends the line's text: keys and values are C texts.
            const size_t zero = line.find('\0');
            if (zero != std::string::npos) {
                EchoDebugMessage("WARNING: Layout %s: line %zu holds a zero byte; cut there", source, lineNumber);
                line.resize(zero);
            }
            parser.ReadLine(std::move(line), lineNumber);
        }
        start = end + 1;
        ++lineNumber;
    }
    return parser.TakeRoot();
}

std::unique_ptr<CPWObjectDef> ParseLayoutFile(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    const std::string resolved = platform::ResolvePathCase(path);
    // A pack is known by its ZIP signature, whatever its extension.
    if (StartsAsZip(resolved)) {
        return ParsePackage(resolved);
    }
    return ParsePlainFile(resolved);
}
