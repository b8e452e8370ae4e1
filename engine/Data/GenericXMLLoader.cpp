#include "engine/Data/GenericXMLLoader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/DataDefObject.h"
#include "engine/Data/DefTextPool.h"
#include "engine/Data/GenericXMLWalker.h"
#include "engine/Data/UnknownDataDefObject.h"
#include "engine/Data/XMLTextCoding.h"
#include "platform/os/AsciiText.h"
#include "platform/os/FileSearch.h"

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace
{
// Every top-level unknown definition, one reference each. Loading threads
// create unknown definitions at the same time, so the list has a lock.
std::mutex g_UnknownLock;
std::vector<CUnknownDataDefObject*> g_UnknownDefs;
// By name hash, the unknown definitions of g_UnknownDefs in list order, so
// that a look-up asks only those of its hash instead of walking the whole
// list for every element read (a cost that grew with the square of a big
// set's unknown elements). Guarded by g_UnknownLock with the list.
std::unordered_map<int32_t, std::vector<CUnknownDataDefObject*>> g_UnknownDefsByHash;

// No definition nests anywhere near this deep (the bundled data stops at
// seven levels); a file that does is damaged or hostile, and walking it would
// stack one open definition per level.
constexpr size_t MAX_ELEMENT_DEPTH = 64;

// Stops at the first node more than its limit of levels below the
// document. The library's own traversal walks its tree directly: one call
// here per node, where a walk by hand costs several calls into the library
// for each, and this check runs over every file before it is read.
class CNestingLimit : public pugi::xml_tree_walker
{
public:
    explicit CNestingLimit(int limit) : m_Limit(limit) {}

    bool for_each(pugi::xml_node&) override
    {
        // The document's own children are at depth 0, their children at 1.
        m_Deeper = depth() > m_Limit;
        return !m_Deeper;
    }

    bool IsDeeper() const { return m_Deeper; }

private:
    int m_Limit;
    bool m_Deeper = false;
};

// 1 when some element of the document lies more than limit levels below it.
int NestsDeeperThan(pugi::xml_document& document, size_t limit)
{
    CNestingLimit nesting{static_cast<int>(limit)};
    document.traverse(nesting);
    return nesting.IsDeeper() ? 1 : 0;
}

void WalkDocument(const pugi::xml_document& document, const char* sourcePath, CDataDefObject* parent,
                  std::vector<CDataDefObject*>* output, int32_t origin)
{
    // Pooled once: every definition of the file shares the text.
    const std::string& pooledPath = PoolDefText(sourcePath);
    std::vector<CDataDefObject*> privateList;
    std::vector<CDataDefObject*>* list = output != nullptr ? output : &privateList;
    for (pugi::xml_node node : document.children()) {
        if (node.type() != pugi::node_element || node.attribute("NoParse")) {
            continue;
        }
        CleanDefinitionXMLAttributes(node);
        const char* name = node.attribute("InternalName").value();
        CDataDefObject* def = CreateDataDefThroughFactory(node.name(), name, parent);
        if (def != nullptr) {
            def->SetPooledSourceFile(pooledPath);
            def->SetOrigin(origin);
            // The factory's reference is the list's.
            list->push_back(def);
        } else {
            def = parent;
        }
        CGenericXMLWalker walker(def, list, pooledPath, origin);
        walker.Walk(node);
    }
    // Only the type lists keep what a caller did not ask to collect.
    for (CDataDefObject* def : privateList) {
        def->Release();
    }
}

// Parses the UTF-8 text in place and walks it. decodedFrom holds the file's
// bytes when the text is a decoded copy of them, for the offset of a parse
// error; it is empty when the text is the file's bytes themselves.
HRESULT ParseAndWalkDefinitions(char* text, size_t size, std::string_view decodedFrom, const char* sourceName,
                                CDataDefObject* parent, std::vector<CDataDefObject*>* output, int32_t origin)
{
    pugi::xml_document document;
    // The walk cleans each value it reads: most of a document is read once.
    const pugi::xml_parse_result result = ParseDefinitionXMLUncleaned(document, text, size);
    if (!result) {
        // Nothing of a document that does not parse whole is read: a file cut
        // short or with an element left open would give some of its
        // definitions, or give them wrongly nested, without anyone noticing.
        const size_t offset = decodedFrom.empty() ? size_t(result.offset)
                                                  : FindXMLFileOffset(decodedFrom, size_t(result.offset));
        EchoDebugMessage("ERROR: XML parse error in %s at byte %zu: %s; none of its definitions are read",
                         sourceName, offset, result.description());
        return E_FAIL;
    }
    if (NestsDeeperThan(document, MAX_ELEMENT_DEPTH)) {
        EchoDebugMessage("ERROR: %s nests elements more than %zu deep; none of its definitions are read",
                         sourceName, MAX_ELEMENT_DEPTH);
        return E_FAIL;
    }
    WalkDocument(document, sourceName, parent, output, origin);
    return S_OK;
}

// The bytes as the file holds them; sourceName names it in the definitions
// and the log.
HRESULT LoadDefinitionBytes(std::string_view bytes, const char* sourceName, CDataDefObject* parent,
                            std::vector<CDataDefObject*>* output, int32_t origin)
{
    std::string utf8Text = DecodeXMLFileBytes(bytes);
    return ParseAndWalkDefinitions(utf8Text.data(), utf8Text.size(), bytes, sourceName, parent, output, origin);
}
} // namespace

HRESULT GenericLoadXMLFile(const char* path, CDataDefObject* parent, std::vector<CDataDefObject*>* output,
                           int32_t origin)
{
    if (path == nullptr || path[0] == '\0') {
        return E_INVALIDARG;
    }
    std::unique_ptr<char[]> bytes;
    size_t length = 0;
    // The reader resolves the name's letter case itself, and only when the
    // name as given does not open.
    if (SUCCEEDED(ReadWholeFile(path, bytes, length))) {
        return GenericLoadXMLFileBytes(std::move(bytes), length, path, parent, output, origin);
    }
    // Asked only now: loaders read a thousand files, which are there.
    const std::string resolved = platform::ResolvePathCase(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(resolved, error)) {
        return E_INVALIDARG;
    }
    // An empty file holds no document, which is a parse error like any
    // other; a read error was logged by the reader.
    const bool empty = std::filesystem::file_size(resolved, error) == 0 && !error;
    return empty ? LoadDefinitionBytes(std::string_view(), path, parent, output, origin) : E_FAIL;
}

HRESULT GenericLoadXMLFileBytes(std::unique_ptr<char[]> bytes, size_t length, const char* path,
                                CDataDefObject* parent, std::vector<CDataDefObject*>* output, int32_t origin)
{
    if (bytes == nullptr || length == 0 || path == nullptr) {
        return E_INVALIDARG;
    }
    // Most definition files are plain ASCII: parsed where they were read,
    // without a decoded copy.
    if (IsXMLFileTextAsStored(std::string_view(bytes.get(), length))) {
        return ParseAndWalkDefinitions(bytes.get(), length, std::string_view(), path, parent, output, origin);
    }
    return LoadDefinitionBytes(std::string_view(bytes.get(), length), path, parent, output, origin);
}

HRESULT GenericLoadXMLBuffer(const char* text, size_t size, const char* sourceName, CDataDefObject* parent,
                             std::vector<CDataDefObject*>* output, int32_t origin)
{
    if (text == nullptr || size == 0) {
        return E_INVALIDARG;
    }
    return LoadDefinitionBytes(std::string_view(text, size), sourceName != nullptr ? sourceName : "", parent,
                               output, origin);
}

CDataDefObject* CreateUnknownDataDefObject(const char* tag, const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    const int32_t key = HashDefName(name);
    const bool matchTag = tag != nullptr && tag[0] != '\0';
    std::lock_guard<std::mutex> hold(g_UnknownLock);
    std::vector<CUnknownDataDefObject*>& sameHash = g_UnknownDefsByHash[key];
    for (CUnknownDataDefObject* def : sameHash) {
        if (def->GetNameHash() == key && (!matchTag || platform::EqualsNoCase(def->GetTagName(), tag))) {
            // The tag as the latest element wrote it.
            if (matchTag) {
                def->SetTagName(tag);
            }
            def->AddRef();
            return def;
        }
    }
    // Named and tagged under the lock, before other loading threads can find
    // it in the list and read them.
    CUnknownDataDefObject* def = new CUnknownDataDefObject();
    if (matchTag) {
        def->SetTagName(tag);
    }
    def->SetInternalName(name, 0);
    def->AddRef();
    g_UnknownDefs.push_back(def);
    sameHash.push_back(def);
    def->AddRef();
    return def;
}

int FinishUnknownDataDefObjects()
{
    std::vector<CUnknownDataDefObject*> defs;
    {
        std::lock_guard<std::mutex> hold(g_UnknownLock);
        defs = g_UnknownDefs;
    }
    if (defs.empty()) {
        return 0;
    }
    // Outside the lock: OnEndLoadData is a virtual of another object. The
    // end-of-load passes run after the loading threads have finished.
    CallOnEndLoadDataForEach(defs.begin(), defs.end());
    return 1;
}

void ReleaseUnknownDataDefObjects()
{
    std::vector<CUnknownDataDefObject*> defs;
    {
        std::lock_guard<std::mutex> hold(g_UnknownLock);
        defs.swap(g_UnknownDefs);
        g_UnknownDefsByHash.clear();
    }
    // Without keep-alive the last release frees a definition; one that a
    // parent or a caller still holds lives until they let go.
    for (CUnknownDataDefObject* def : defs) {
        def->SetKeepAlive(0);
        def->Release();
    }
}

size_t GetUnknownDataDefObjectCount()
{
    std::lock_guard<std::mutex> hold(g_UnknownLock);
    return g_UnknownDefs.size();
}
