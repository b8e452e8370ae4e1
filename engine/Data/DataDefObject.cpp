#include "engine/Data/DataDefObject.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/DefTextPool.h"


namespace
{
// Splits at ',' and ' ' (runs count as one separator, empty pieces are
// skipped) and hands each piece to the reader until count pieces were read.
// Answers how many were read.
template <class Reader>
int ForEachListPiece(const char* text, int count, Reader reader)
{
    if (text == nullptr) {
        return 0;
    }
    int read = 0;
    std::string piece;
    const char* at = text;
    while (*at != '\0' && read < count) {
        while (*at == ',' || *at == ' ') {
            ++at;
        }
        const char* start = at;
        while (*at != '\0' && *at != ',' && *at != ' ') {
            ++at;
        }
        if (at == start) {
            break;
        }
        piece.assign(start, at);
        reader(read, piece.c_str());
        ++read;
    }
    return read;
}

// Tags are few, and a thread reads runs of a handful of them (a definition
// and its children): the last tags pooled are compared before the pool is
// asked. The pool's own last text is thereby left to the source paths.
const std::string& PoolTagName(std::string_view tag)
{
    constexpr size_t RECENT_TAGS = 4;
    thread_local const std::string* recent[RECENT_TAGS] = {};
    thread_local size_t next = 0;
    for (const std::string* pooled : recent) {
        if (pooled != nullptr && std::string_view(*pooled) == tag) {
            return *pooled;
        }
    }
    const std::string& pooled = PoolDefText(tag);
    recent[next] = &pooled;
    next = (next + 1) % RECENT_TAGS;
    return pooled;
}
} // namespace

CDataDefObject::CDataDefObject() : m_TagName(&PoolDefText({})), m_SourceFile(&PoolDefText({}))
{
    SetKeepAlive(1);
}

CDataDefObject::CDataDefObject(const CDataDefObject& other)
    : CCoreRefCount(other),
      m_InternalName(other.m_InternalName),
      m_SequenceNumber(other.m_SequenceNumber),
      m_TagName(other.m_TagName),
      m_TypeID(other.m_TypeID),
      m_SourceFile(other.m_SourceFile),
      m_Origin(other.m_Origin),
      m_AuxText(other.m_AuxText),
      m_NameHash(other.m_NameHash)
{
    SetKeepAlive(1);
}

CDataDefObject& CDataDefObject::operator=(const CDataDefObject& other)
{
    if (this != &other) {
        m_InternalName = other.m_InternalName;
        m_SequenceNumber = other.m_SequenceNumber;
        m_TagName = other.m_TagName;
        m_TypeID = other.m_TypeID;
        m_SourceFile = other.m_SourceFile;
        m_Origin = other.m_Origin;
        m_AuxText = other.m_AuxText;
        m_NameHash = other.m_NameHash;
    }
    return *this;
}

CDataDefObject::~CDataDefObject() = default;

int CDataDefObject::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Read as views of the stream first: a stream that ends early leaves the
    // definition as it was rather than half-overwritten, and no text is
    // copied twice.
    std::string_view internalName;
    std::string_view tagName;
    std::string_view sourceFile;
    std::string_view auxText;
    archive->ReadStringView(internalName);
    archive->ReadStringView(tagName);
    archive->ReadStringView(sourceFile);
    archive->ReadStringView(auxText);
    const int32_t origin = archive->ReadInt32();
    const int32_t sequenceNumber = archive->ReadInt32();
    const int32_t typeID = archive->ReadInt32();
    if (archive->HasError()) {
        // The archive has logged the overrun; the caller fails its load.
        return 0;
    }
    m_TagName = &PoolTagName(tagName);
    m_SourceFile = &PoolDefText(sourceFile);
    m_AuxText.assign(auxText);
    m_Origin = origin;
    m_SequenceNumber = sequenceNumber;
    m_TypeID = typeID;
    // The hash is not in the stream: it is always the hash of the name.
    AssignInternalName(internalName);
    return 1;
}

int CDataDefObject::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_InternalName);
    archive->WriteString(*m_TagName);
    archive->WriteString(*m_SourceFile);
    archive->WriteString(m_AuxText);
    archive->WriteInt32(m_Origin);
    archive->WriteInt32(m_SequenceNumber);
    archive->WriteInt32(m_TypeID);
    return 1;
}

CDataDefObject* CDataDefObject::CreateChild(const char* tag, const char* name)
{
    return nullptr;
}

void CDataDefObject::ClearData()
{
}

int32_t CDataDefObject::SetInternalName(const char* name, int force)
{
    if (force == 0 && !m_InternalName.empty()) {
        return 0;
    }
    AssignInternalName(name != nullptr ? std::string_view(name) : std::string_view());
    return m_NameHash;
}

void CDataDefObject::SetTagName(const char* tag)
{
    m_TagName = &PoolTagName(tag != nullptr ? std::string_view(tag) : std::string_view());
}

void CDataDefObject::SetSourceFile(const char* path)
{
    m_SourceFile = &PoolDefText(path != nullptr ? std::string_view(path) : std::string_view());
}

void CDataDefObject::SetAuxText(const char* text)
{
    AssignCString(m_AuxText, text);
}

void CDataDefObject::AssignInternalName(std::string_view name)
{
    m_InternalName.assign(name);
    m_NameHash = HashDefName(m_InternalName.c_str());
}

int32_t HashDefName(const char* name)
{
    return int32_t(HashName(name));
}

int ParseIntTriple(const char* text, int32_t& a, int32_t& b, int32_t& c)
{
    int32_t* outputs[] = {&a, &b, &c};
    for (int32_t* output : outputs) {
        *output = 0;
    }
    const int read = ForEachListPiece(text, 3, [&](int index, const char* piece) {
        *outputs[index] = ParseDataInt32(piece);
    });
    return read == 3 ? 1 : 0;
}

int ParseIntQuad(const char* text, int32_t& a, int32_t& b, int32_t& c, int32_t& d)
{
    int32_t* outputs[] = {&a, &b, &c, &d};
    for (int32_t* output : outputs) {
        *output = 0;
    }
    const int read = ForEachListPiece(text, 4, [&](int index, const char* piece) {
        *outputs[index] = ParseDataInt32(piece);
    });
    return read == 4 ? 1 : 0;
}

void ParseVector3(const char* text, float& x, float& y, float& z)
{
    float* outputs[] = {&x, &y, &z};
    for (float* output : outputs) {
        *output = 0.0f;
    }
    ForEachListPiece(text, 3, [&](int index, const char* piece) {
        *outputs[index] = float(ParseDataDouble(piece));
    });
}

void ParseVector2(const char* text, float& x, float& y)
{
    float* outputs[] = {&x, &y};
    for (float* output : outputs) {
        *output = 0.0f;
    }
    ForEachListPiece(text, 2, [&](int index, const char* piece) {
        *outputs[index] = float(ParseDataDouble(piece));
    });
}
