/*
 * Parses text X files into frames, meshes, materials and animation sets. Load copies the text,
 * checks its header and walks the top-level objects: NextToken classifies what comes next, and a
 * reading method then consumes that object through its closing brace. These methods share the
 * cursor m_Pos and the flag m_PendingOpen, which records that a keyword's word already contained
 * the opening brace, so each method must leave the cursor exactly where its caller expects it. The
 * first fault sets m_Failed, which ends the object loops and makes Load discard its results. In
 * hierarchy mode a fault inside a mesh costs only that mesh, as long as its closing brace can be
 * found.
 */
#include "engine/Renderer/XFileData.h"

#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFunctions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
// Numbers the unnamed frames, meshes and animation sets of every file read
// in the process, so that two unnamed objects never share a name.
std::atomic<uint32_t> g_XFileUnnamedCounter{0};

// A field keeps at most this many characters; a longer one is refused.
constexpr size_t XFILE_MAX_FIELD = 254;
// skip to c gives up after this many characters.
constexpr size_t XFILE_MAX_SKIP = 255;
// Frames nested deeper than this are refused rather than recursed into.
constexpr uint32_t XFILE_MAX_FRAME_DEPTH = 128;

// Pairs a text to look for with the token it stands for; two spellings may share a token.
struct SXFileKeyword
{
    const char* text;
    // NextToken returns this number as it is, so it has to agree with the TOKEN_ constants the
    // switches compare against.
    int32_t token;
};

// Searched in this order; the first keyword found anywhere in a word wins,
// so "XSkinMeshHeader" must come before "Header" and "Mesh" after the longer
// mesh keywords.
constexpr SXFileKeyword XFILE_KEYWORDS[] = {
    {"XSkinMeshHeader", 68}, {"Header", 61},          {"template", 60},         {"FrameTransformMatrix", 63},
    {"Frame", 62},           {"MeshTextureCoords", 65}, {"MeshMaterialList", 66}, {"MeshNormals", 71},
    {"Mesh", 64},            {"Material", 67},        {"SkinWeights", 69},      {"TextureFilename", 70},
    {"TextureFileName", 70}, {"AnimationSet", 72},    {"AnimationKey", 74},     {"Animation", 73},
    {"AnimTicksPerSecond", 75},
};

// Takes an int so that Peek's -1 at the end of the text can be passed in and counts as no blank.
bool IsXFileBlank(int c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Removes blanks inside the text as well as around it, so "{ Body }" and "{Body}" refer to the
// same name.
std::string RemoveXFileBlanks(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (!IsXFileBlank(static_cast<unsigned char>(c))) {
            result.push_back(c);
        }
    }
    return result;
}

// A decimal integer as atol reads it: leading blanks, a sign, digits.
int64_t ParseXDecimal(const std::string& field)
{
    size_t i = 0;
    while (i < field.size() && IsXFileBlank(static_cast<unsigned char>(field[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    // A field without digits gives 0. Once the value reaches 2^40, further digits are passed over,
    // which keeps the multiplication far from the 64-bit limit.
    int64_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        // Saturates rather than overflowing on absurd digit runs.
        value = value < (int64_t{1} << 40) ? value * 10 + (field[i] - '0') : value;
    }
    return negative ? -value : value;
}

// A face or vertex index from a number field; negative or absurd values give
// the largest index, which every range check refuses.
uint32_t ToXFileIndex(float value)
{
    // Written as a negated comparison so that NaN is refused as well. As a float the upper bound
    // is 2^32, the first value the conversion could not hold.
    if (!(value >= 0.0f) || value >= 4294967295.0f) {
        return std::numeric_limits<uint32_t>::max();
    }
    return uint32_t(value);
}

// Copies the names, transforms and shape of the tree, but source points back at the original
// frame, so the copy is usable only while the frames in m_Root live.
std::unique_ptr<XFile_SkeletonNode> CopyXFileSkeletonNode(const XFile_Frame& frame)
{
    auto node = std::make_unique<XFile_SkeletonNode>();
    node->source = &frame;
    node->transform = frame.transform;
    node->name = frame.name;
    // Frames nest at most 128 deep (ReadFrame), so the recursion is bounded.
    for (const std::unique_ptr<XFile_Frame>& child : frame.children) {
        node->children.push_back(CopyXFileSkeletonNode(*child));
    }
    return node;
}
} // namespace

// Skips ahead to the first minus, point or digit and stops at the first character that does not
// fit, so surrounding blanks and separators do no harm. " -1.25" reads as 1 + 2 * 0.1 + 5 * 0.01,
// then negated. No exponent is read, and a field without a number gives 0.
float ParseXNumber(const std::string& field)
{
    size_t i = field.find_first_of("-.0123456789");
    if (i == std::string::npos) {
        return 0.0f;
    }
    bool negative = false;
    if (field[i] == '-') {
        negative = true;
        ++i;
    }
    float value = 0.0f;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10.0f + float(field[i] - '0');
    }
    if (i < field.size() && field[i] == '.') {
        float scale = 0.1f;
        for (++i; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
            value += float(field[i] - '0') * scale;
            scale *= 0.1f;
        }
    }
    return negative ? -value : value;
}

// --- loading -----------------------------------------------------------------------------------

HRESULT CXFileData::LoadRecords(const char* path)
{
    // Records mode: a fault in a mesh fails the whole load, AnimTicksPerSecond is skipped and no
    // mesh subsets are built.
    return LoadFile(path, false);
}

// The text needs no terminating zero and is copied, so the caller's buffer has to last only for
// the call.
HRESULT CXFileData::LoadRecordsFromText(const char* text, size_t length, const char* name)
{
    return Load(text, length, name, false);
}

HRESULT CXFileData::LoadHierarchy(const char* path)
{
    // Hierarchy mode: a faulty mesh can be dropped by itself, the tick rate is read and each mesh
    // gets its subsets.
    return LoadFile(path, true);
}

HRESULT CXFileData::LoadHierarchyFromText(const char* text, size_t length, const char* name)
{
    return Load(text, length, name, true);
}

HRESULT CXFileData::LoadFile(const char* path, bool hierarchy)
{
    const char* name = path != nullptr ? path : "";
    std::unique_ptr<char[]> buffer;
    size_t length = 0;
    // Load, which resets the object, is not reached on this path. The results of an earlier load
    // are therefore dropped here, or they would pass for this file's.
    if (FAILED(ReadWholeFile(path, buffer, length))) {
        EchoDebugMessage("ERROR: (%s) Could not open file.", name);
        m_Root = XMeshNode{};
        m_TopLevelMaterials.clear();
        m_Skeleton.reset();
        m_RefusedMeshes = 0;
        m_Hierarchy = hierarchy;
        return E_FAIL;
    }
    return Load(buffer.get(), length, name, hierarchy);
}

HRESULT CXFileData::Load(const char* text, size_t length, const char* name, bool hierarchy)
{
    m_Path = name != nullptr ? name : "";
    m_Text.clear();
    m_Text.reserve(length);
    // Read as a text stream would: CR LF becomes LF.
    for (size_t i = 0; text != nullptr && i < length; ++i) {
        // Only the CR of a CR LF pair goes; a lone CR stays and counts as a blank. A null text
        // leaves m_Text empty, which CheckHeader refuses.
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') {
            continue;
        }
        m_Text.push_back(text[i]);
    }
    m_Pos = 0;
    m_Failed = false;
    m_PendingOpen = false;
    m_RecomputeNormals = false;
    m_Hierarchy = hierarchy;
    m_InMesh = false;
    m_MeshFault.clear();
    m_RefusedMeshes = 0;
    m_LargestKeyTime = 0.0f;
    m_Root = XMeshNode{};
    m_TopLevelMaterials.clear();
    m_Skeleton.reset();

    // Everything has been reset by now, so a refused header leaves an empty object.
    if (!CheckHeader()) {
        return E_FAIL;
    }
    while (!AtEnd()) {
        switch (NextToken()) {
        // A stray closing brace between top-level objects is passed over.
        case TOKEN_CLOSE:
        case TOKEN_BLANK:
        case TOKEN_END:
            break;
        case TOKEN_FRAME:
            ReadFrame(nullptr, 0);
            break;
        case TOKEN_MESH:
            ReadMesh(nullptr);
            break;
        case TOKEN_MATERIAL: {
            // Kept in record mode too, so that material references resolve.
            XFile_Material material;
            // With a null prefix an unnamed material stays unnamed; it gets no made-up name that a
            // reference could match.
            material.name = ReadObjectName(nullptr);
            ReadMaterialData(material);
            m_TopLevelMaterials.push_back(std::move(material));
            break;
        }
        case TOKEN_ANIMATION_SET:
            ReadAnimationSet();
            break;
        case TOKEN_ANIM_TICKS_PER_SECOND:
            if (m_Hierarchy) {
                ReadTicksPerSecond();
            } else {
                SkipDataObject();
            }
            break;
        case TOKEN_ERROR:
            EchoDebugMessage("ERROR: (%s) An error occured during file parsing.", m_Path.c_str());
            SkipDataObject();
            break;
        // Templates, header objects and unknown kinds are skipped together with all they contain.
        default:
            SkipDataObject();
            break;
        }
    }
    // Parsing is over and the results hold no pointers into the text; shrinking asks for the
    // memory back, which clearing alone would keep.
    m_Text.clear();
    m_Text.shrink_to_fit();
    if (m_Failed) {
        // Nothing half-read is handed on.
        m_Root = XMeshNode{};
        m_TopLevelMaterials.clear();
        m_RecomputeNormals = false;
        m_RefusedMeshes = 0;
        return E_FAIL;
    }
    // Comes last because the skeleton's nodes point into the frames, which have to be complete.
    CopySkeleton();
    return S_OK;
}

// The header is 16 characters: magic, major version, minor version, format and float size, as in
// "xof 0303txt 0032". The length is tested first, so the comparisons after it stay within the
// text.
bool CXFileData::CheckHeader()
{
    const char* refusal = nullptr;
    if (m_Text.size() < 16 || m_Text.compare(0, 4, "xof ") != 0) {
        refusal = "ERROR: (%s) Not a valid X file.";
    } else if (m_Text.compare(4, 2, "03") != 0) {
        refusal = "ERROR: (%s) X file major version is not supported.";
    } else if (m_Text.compare(6, 2, "03") != 0) {
        refusal = "ERROR: (%s) X file minor version is not supported.";
    } else if (m_Text.compare(8, 4, "txt ") != 0) {
        refusal = "ERROR: (%s) The binary X file format is not supported.";
    }
    // The refusal is itself the format string; each one takes the path as its single argument.
    if (refusal != nullptr) {
        EchoDebugMessage(refusal, m_Path.c_str());
        return false;
    }
    // The float size (bytes 12-15) does not matter to text.
    m_Pos = 16;
    return true;
}

// --- scanning primitives -----------------------------------------------------------------------

int CXFileData::Peek() const
{
    // Without the cast a byte of 0xFF would become -1 where char is signed, and pass for the end
    // of the text.
    return AtEnd() ? -1 : static_cast<unsigned char>(m_Text[m_Pos]);
}

int CXFileData::Get()
{
    return AtEnd() ? -1 : static_cast<unsigned char>(m_Text[m_Pos++]);
}

void CXFileData::Fail(const std::string& what)
{
    // Only the first fault is reported; those after it are likely to be its consequences.
    if (m_Failed) {
        return;
    }
    if (m_InMesh && m_Hierarchy) {
        // Logged by ReadMesh once it knows whether the rest of the file can
        // be read past the mesh.
        m_MeshFault = what;
    } else {
        EchoDebugMessage("ERROR: (%s) %s", m_Path.c_str(), what.c_str());
    }
    // Set for a mesh fault too, so that the reading loops stop; ReadMesh clears it again before
    // skipping the mesh.
    m_Failed = true;
}

bool CXFileData::SkipRefusedMesh(size_t meshStart, bool opened)
{
    // The fault may have struck anywhere inside the mesh, so the place it
    // left the scan tells nothing: count braces again from the mesh's start.
    m_Pos = meshStart;
    m_PendingOpen = false;
    // When the brace had been read, meshStart lies just behind it and counting can begin;
    // otherwise the brace has to be found first.
    if (!opened) {
        while (m_Pos < m_Text.size() && m_Text[m_Pos] != '{') {
            ++m_Pos;
        }
        if (m_Pos == m_Text.size()) {
            return false;
        }
        ++m_Pos;
    }
    // Starts inside the mesh's own brace. Over "a { b } c }" the depth goes 1, 2, 1, 0, and the
    // cursor ends behind the last brace, ready for the next object.
    size_t depth = 1;
    while (m_Pos < m_Text.size()) {
        const char c = m_Text[m_Pos++];
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return true;
        }
    }
    return false;
}

// Reads and clears the flag in one go, so a swallowed brace is accounted for once; the next caller
// has to find a brace in the text.
bool CXFileData::TakePendingOpen()
{
    const bool pending = m_PendingOpen;
    m_PendingOpen = false;
    return pending;
}

// A pending brace counts as found, which makes "Mesh{" and "Mesh {" read alike. Reaching the limit
// or the end of the text is no fault: the cursor stays where it got to.
void CXFileData::SkipTo(char c)
{
    if (c == '{' && TakePendingOpen()) {
        return;
    }
    for (size_t count = 0; count < XFILE_MAX_SKIP && !AtEnd(); ++count) {
        if (Get() == static_cast<unsigned char>(c)) {
            return;
        }
    }
}

// Consumes the delimiter without returning it. If the text ends first, what was gathered is
// returned and no fault is raised, so callers notice the end at their next token.
std::string CXFileData::ReadUpTo(char c)
{
    std::string field;
    while (!AtEnd()) {
        const int next = Get();
        if (next == static_cast<unsigned char>(c)) {
            return field;
        }
        // Tested before the character is added: a field of exactly 254 characters passes and the
        // 255th fails the read.
        if (field.size() == XFILE_MAX_FIELD) {
            Fail("A field is longer than 254 characters.");
            return std::string();
        }
        field.push_back(char(next));
    }
    return field;
}

// Only a blank ends a word, so braces and punctuation stay part of it, and the ending blank is
// left unread.
std::string CXFileData::ReadWord()
{
    while (!AtEnd() && IsXFileBlank(Peek())) {
        Get();
    }
    std::string word;
    while (!AtEnd() && !IsXFileBlank(Peek())) {
        // Cut short, a name such as "Hips{" would lose the brace it opens.
        if (word.size() == XFILE_MAX_FIELD) {
            Fail("A word is longer than 254 characters.");
            return std::string();
        }
        word.push_back(char(Get()));
    }
    return word;
}

// The field limit of ReadUpTo holds here too: a line of more than 254 characters is a fault.
std::string CXFileData::ReadLine()
{
    return ReadUpTo('\n');
}

// Takes one blank at most, typically the line end behind a count. Without it the ReadLine that
// follows would return the empty rest of that line instead of the first entry.
void CXFileData::SkipOneBlank()
{
    if (!AtEnd() && IsXFileBlank(Peek())) {
        Get();
    }
}

// ParseXNumber looks for the start of the number, so line ends and blanks left from the previous
// value need no handling here.
float CXFileData::ReadNumberUpTo(char c)
{
    return ParseXNumber(ReadUpTo(c));
}

// Splits one line at blanks, commas and semicolons: the face line "3;0,1,2;," gives 3, 0, 1, 2.
std::vector<float> CXFileData::ReadLineValues()
{
    const std::string line = ReadLine();
    std::vector<float> values;
    size_t start = 0;
    while (start < line.size()) {
        const size_t end = line.find_first_of(" \t\r,;", start);
        const size_t stop = end == std::string::npos ? line.size() : end;
        // Two separators in a row enclose nothing; without this test the ";," at the end of a line
        // would add zeros.
        if (stop > start) {
            values.push_back(ParseXNumber(line.substr(start, stop - start)));
        }
        start = stop + 1;
    }
    return values;
}

// Consumes a blank, a comment, a closing brace or a whole word. An opening brace is only reported
// and stays in the text.
int32_t CXFileData::NextToken()
{
    // A pending brace belongs to the token just before; kept longer, it would stand in for the
    // brace of an unrelated object.
    m_PendingOpen = false;
    if (AtEnd()) {
        return TOKEN_END;
    }
    const int c = Peek();
    if (IsXFileBlank(c)) {
        Get();
        return TOKEN_BLANK;
    }
    if (c == '/' || c == '#') {
        Get();
        // A comment takes two slashes, while '#' opens one by itself.
        if (c == '/' && Peek() != '/') {
            return TOKEN_ERROR;
        }
        // A comment runs to the end of its line, however long.
        while (!AtEnd() && Get() != '\n') {
        }
        return TOKEN_BLANK;
    }
    // Left unread so that the caller's SkipTo or SkipDataObject finds it.
    if (c == '{') {
        return TOKEN_OPEN;
    }
    if (c == '}') {
        Get();
        return TOKEN_CLOSE;
    }
    const std::string word = ReadWord();
    if (word.empty()) {
        return AtEnd() ? TOKEN_END : TOKEN_ERROR;
    }
    // A word such as "Mesh{" has taken its object's opening brace with it.
    m_PendingOpen = word.back() == '{';
    for (const SXFileKeyword& keyword : XFILE_KEYWORDS) {
        if (word.find(keyword.text) != std::string::npos) {
            // In "Frame {" this puts the cursor on the brace, where ReadObjectName can see by one
            // Peek that no name follows.
            SkipOneBlank();
            return keyword.token;
        }
    }
    return TOKEN_OTHER;
}

// Skips one object with everything nested in it and leaves the cursor behind its closing brace.
void CXFileData::SkipDataObject()
{
    // With the brace already swallowed the cursor is inside the object, and a search would stop at
    // a nested brace and end the skip too early.
    if (!TakePendingOpen()) {
        // An object without an opening brace in reach: nothing to skip.
        bool found = false;
        for (size_t count = 0; count < XFILE_MAX_SKIP && !AtEnd() && !found; ++count) {
            found = Get() == '{';
        }
        if (!found) {
            return;
        }
    }
    // Iterative, so that deep nesting in a hostile file costs no stack.
    size_t depth = 1;
    while (!AtEnd()) {
        const int c = Get();
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return;
        }
    }
    // Reached only when the text runs out before the braces balance.
    Fail("The file ends inside a data object.");
}

// Leaves the cursor behind the opening brace in each spelling: "Mesh{", "Mesh {", "Mesh Body {"
// and "Mesh Body{". The last arrives as the word "Body{", whose brace is cut off; for "Body" alone
// the brace is still to be found.
std::string CXFileData::ReadObjectName(const char* unnamedPrefix)
{
    std::string name;
    if (TakePendingOpen()) {
        // The keyword word took the brace: no name follows.
    } else if (Peek() == '{') {
        Get();
    } else {
        name = ReadWord();
        if (!name.empty() && name.back() == '{') {
            name.pop_back();
        } else {
            SkipTo('{');
        }
    }
    if (name.empty() && unnamedPrefix != nullptr) {
        // The counter is shared by all prefixes, so in a fresh process the first unnamed frame is
        // "Bone0" and an unnamed mesh after it "Mesh1". The atomic step gives loads on different
        // threads different numbers.
        name = unnamedPrefix + std::to_string(g_XFileUnnamedCounter.fetch_add(1));
    }
    return name;
}

// Fifteen values end in a comma and the last in a semicolon. The file writes a second semicolon
// behind the matrix, which the callers pass with their next SkipTo.
void CXFileData::ReadMatrix(XFile_Matrix& matrix)
{
    for (int i = 0; i < 16; ++i) {
        matrix.m[i] = ReadNumberUpTo(i < 15 ? ',' : ';');
    }
}

// Reads a count and refuses one the text cannot back: 5000 entries with 300 characters left is a
// fault. A false return means m_Failed is set, so callers simply leave.
bool CXFileData::ReadCount(char delimiter, const char* what, uint32_t& count)
{
    const float value = ReadNumberUpTo(delimiter);
    // The min keeps the subtraction from wrapping around should the cursor stand past the end.
    const size_t remaining = m_Text.size() - std::min(m_Pos, m_Text.size());
    // Every entry takes at least one character of what is left.
    if (!(value >= 0.0f) || double(value) > double(remaining)) {
        Fail(std::string("The ") + what + " " + std::to_string(value) + " exceeds what remains of the file.");
        count = 0;
        return false;
    }
    count = uint32_t(value);
    // A refused field reads as 0 and would pass the range test, so the flag has the last word.
    return !m_Failed;
}

// --- frames ------------------------------------------------------------------------------------

void CXFileData::ReadFrame(XFile_Frame* parent, uint32_t depth)
{
    // Top-level frames are depth 0, so 128 levels are accepted and the 129th is refused. This
    // bounds the recursion here and in CopyXFileSkeletonNode.
    if (depth >= XFILE_MAX_FRAME_DEPTH) {
        Fail("Frames are nested deeper than 128.");
        return;
    }
    auto owned = std::make_unique<XFile_Frame>();
    // The frame joins the tree before its content is read. This pointer stays good after the move,
    // which hands over ownership but leaves the frame itself in place.
    XFile_Frame* frame = owned.get();
    frame->name = ReadObjectName("Bone");
    if (parent != nullptr) {
        parent->children.push_back(std::move(owned));
    } else {
        m_Root.rootFrames.push_back(std::move(owned));
    }
    while (!m_Failed) {
        switch (NextToken()) {
        case TOKEN_END:
            Fail("The file ends inside frame '" + frame->name + "'.");
            return;
        case TOKEN_CLOSE:
            return;
        // A brace without a keyword holds a reference: "{ Body }" names the frame's mesh.
        case TOKEN_OPEN:
            SkipTo('{');
            frame->meshName = RemoveXFileBlanks(ReadUpTo('}'));
            break;
        case TOKEN_FRAME:
            ReadFrame(frame, depth + 1);
            break;
        case TOKEN_FRAME_TRANSFORM_MATRIX:
            SkipTo('{');
            ReadMatrix(frame->transform);
            // Takes the matrix object's own closing brace; left in the text, it would end the
            // frame at the next token.
            SkipTo('}');
            break;
        case TOKEN_MESH:
            ReadMesh(frame);
            break;
        case TOKEN_BLANK:
            break;
        default:
            SkipDataObject();
            break;
        }
    }
}

// --- meshes ------------------------------------------------------------------------------------

void CXFileData::ReadMesh(XFile_Frame* frame)
{
    auto mesh = std::make_unique<XFile_Mesh>();
    // Offsets place each mesh behind the one before it, as if all arrays were laid end to end.
    // Texture coordinates and normals never start before the mesh's vertices: after a first mesh
    // of 100 vertices and 80 coordinates, the next has vertexOffset 100 and texCoordOffset max(80,
    // 100) = 100. A refused mesh is not stored, so it leaves no gap.
    if (!m_Root.meshes.empty()) {
        const XFile_Mesh& last = *m_Root.meshes.back();
        mesh->vertexOffset = last.vertexOffset + last.vertexCount;
        mesh->faceOffset = last.faceOffset + last.faceCount;
        mesh->texCoordOffset = std::max(last.texCoordOffset + last.texCoordCount, mesh->vertexOffset);
        mesh->normalOffset = std::max(last.normalOffset + last.normalCount, mesh->vertexOffset);
        mesh->materialOffset = last.materialOffset + last.materialCount;
    }
    // From here until it is cleared, a fault in hierarchy mode is stored in m_MeshFault instead of
    // being logged.
    m_InMesh = true;
    mesh->name = ReadObjectName("Mesh");
    // A name refused (too long) leaves the scan inside it, before the brace.
    const bool opened = m_MeshFault.empty();
    const size_t meshStart = m_Pos;
    // Vertices and faces have no keyword of their own and stand first in the mesh, so they are
    // read in this fixed order before any token.
    ReadMeshPositions(*mesh);
    ReadMeshFaces(*mesh);
    bool closed = false;
    while (!m_Failed && !closed) {
        switch (NextToken()) {
        case TOKEN_END:
            Fail("The file ends inside mesh '" + mesh->name + "'.");
            break;
        case TOKEN_CLOSE:
            closed = true;
            break;
        case TOKEN_MESH_TEXTURE_COORDS:
            ReadTextureCoords(*mesh);
            break;
        case TOKEN_MESH_NORMALS:
            ReadNormals(*mesh);
            break;
        case TOKEN_MESH_MATERIAL_LIST:
            ReadMaterialList(*mesh);
            break;
        case TOKEN_SKIN_MESH_HEADER:
            ReadSkinMeshHeader(*mesh);
            break;
        case TOKEN_SKIN_WEIGHTS:
            // Bones name frames: without a frame read yet there is nothing to bind.
            if (m_Root.rootFrames.empty()) {
                SkipDataObject();
            } else {
                ReadSkinWeights(*mesh);
            }
            break;
        case TOKEN_BLANK:
            break;
        default:
            SkipDataObject();
            break;
        }
    }
    m_InMesh = false;
    if (!m_MeshFault.empty()) {
        // Cleared so that reading can go on behind the mesh. If the mesh's end cannot be found,
        // the stored fault is raised again and, with m_InMesh now false, logged as the fault of
        // the whole file.
        m_Failed = false;
        if (!SkipRefusedMesh(meshStart, opened)) {
            Fail(m_MeshFault);
            m_MeshFault.clear();
            return;
        }
        EchoDebugMessage("ERROR: (%s) %s The mesh is refused.", m_Path.c_str(), m_MeshFault.c_str());
        m_MeshFault.clear();
        ++m_RefusedMeshes;
        return;
    }
    if (m_Failed) {
        return;
    }
    // Also true for a mesh without a normals block, whose count is 0. One such mesh sets the flag
    // for the whole file.
    if (mesh->normalCount < mesh->vertexCount) {
        m_RecomputeNormals = true;
    }
    if (m_Hierarchy) {
        // Every mesh of a hierarchy is drawn by its subsets; one without
        // materials or faces simply has none.
        mesh->BuildMeshSubsets();
    }
    if (frame != nullptr) {
        frame->meshName = mesh->name;
        // The mesh is added just below, so the present size is the index it will get. A frame with
        // several meshes lists them all here, while meshName keeps the last one's name.
        frame->meshIndices.push_back(uint32_t(m_Root.meshes.size()));
    }
    m_Root.meshes.push_back(std::move(mesh));
}

void CXFileData::ReadMeshPositions(XFile_Mesh& mesh)
{
    // No room is reserved from a count: the arrays grow with the lines
    // actually read, so a count the text cannot back costs no memory.
    if (!ReadCount(';', "vertex count", mesh.vertexCount)) {
        return;
    }
    SkipOneBlank();
    for (uint32_t i = 0; i < mesh.vertexCount && !m_Failed; ++i) {
        const std::vector<float> values = ReadLineValues();
        // Needs three values; more on the same line are ignored.
        if (values.size() < 3) {
            Fail("Vertex " + std::to_string(i) + " of mesh '" + mesh.name + "' holds fewer than 3 values.");
            return;
        }
        mesh.positions.insert(mesh.positions.end(), values.begin(), values.begin() + 3);
    }
}

void CXFileData::ReadMeshFaces(XFile_Mesh& mesh)
{
    // Checks m_Failed first because ReadMesh calls this even after the vertices have failed.
    if (m_Failed || !ReadCount(';', "face count", mesh.faceCount)) {
        return;
    }
    Get();
    SkipOneBlank();
    bool warned = false;
    for (uint32_t f = 0; f < mesh.faceCount && !m_Failed; ++f) {
        const std::vector<float> values = ReadLineValues();
        // Clamped before the conversion: an absurd count is a value, not undefined behaviour.
        const float count = values.empty() ? 0.0f : values[0];
        const int32_t cornerCount = count >= -1.0e9f && count <= 1.0e9f ? int32_t(count) : -1;
        if (cornerCount != 3 && cornerCount != 4 && !warned) {
            // Once a mesh: an untriangulated model would repeat it for every face.
            EchoDebugMessage("WARNING: (CXFileData) Number of vertices in face not supported. Num Verts:%d  "
                             "File: %s   This usually means the model file was not triangulated.",
                             cornerCount, m_Path.c_str());
            warned = true;
        }
        // The first value is the corner count, so three indices take four values.
        if (values.size() < 4) {
            Fail("Face " + std::to_string(f) + " of mesh '" + mesh.name + "' holds fewer than 3 vertex indices.");
            return;
        }
        for (size_t k = 1; k <= 3; ++k) {
            const uint32_t index = ToXFileIndex(values[k]);
            // One test covers both ends: a negative number has become the largest index. Faces
            // that pass can be used to index the vertices directly.
            if (index >= mesh.vertexCount) {
                Fail("Face " + std::to_string(f) + " of mesh '" + mesh.name + "' names a vertex past its " +
                     std::to_string(mesh.vertexCount) + " vertices.");
                return;
            }
            mesh.faces.push_back(index);
        }
    }
}

void CXFileData::ReadTextureCoords(XFile_Mesh& mesh)
{
    SkipTo('{');
    uint32_t count = 0;
    if (!ReadCount(';', "texture coordinate count", count)) {
        return;
    }
    SkipOneBlank();
    // Gathered apart and swapped in at the end, so a second block in the same mesh replaces the
    // first instead of adding to it.
    std::vector<float> coords;
    for (uint32_t i = 0; i < count && !m_Failed; ++i) {
        const std::vector<float> values = ReadLineValues();
        if (values.size() < 2) {
            Fail("Texture coordinate " + std::to_string(i) + " of mesh '" + mesh.name +
                 "' holds fewer than 2 values.");
            return;
        }
        // Coordinate i belongs to vertex i: one past the vertices has none.
        if (i < mesh.vertexCount) {
            coords.insert(coords.end(), values.begin(), values.begin() + 2);
        }
    }
    if (count > mesh.vertexCount) {
        EchoDebugMessage("WARNING: (%s) Mesh '%s' has %u texture coordinates for %u vertices; the rest are dropped.",
                         m_Path.c_str(), mesh.name.c_str(), count, mesh.vertexCount);
        // With 30 coordinates for 24 vertices all 30 lines are read, which keeps the cursor in
        // step, and 24 are kept. A count below the vertex count is stored as it is.
        count = mesh.vertexCount;
    }
    mesh.texCoordCount = count;
    mesh.texCoords.swap(coords);
    SkipTo('}');
}

// Works like ReadTextureCoords with three values an entry. Having fewer normals than vertices is
// accepted here; ReadMesh then asks for them to be recomputed.
void CXFileData::ReadNormals(XFile_Mesh& mesh)
{
    SkipTo('{');
    uint32_t count = 0;
    if (!ReadCount(';', "normal count", count)) {
        return;
    }
    SkipOneBlank();
    std::vector<float> normals;
    for (uint32_t i = 0; i < count && !m_Failed; ++i) {
        const std::vector<float> values = ReadLineValues();
        if (values.size() < 3) {
            Fail("Normal " + std::to_string(i) + " of mesh '" + mesh.name + "' holds fewer than 3 values.");
            return;
        }
        // Normal i belongs to vertex i: one past the vertices has none.
        if (i < mesh.vertexCount) {
            normals.insert(normals.end(), values.begin(), values.begin() + 3);
        }
    }
    if (count > mesh.vertexCount) {
        EchoDebugMessage("WARNING: (%s) Mesh '%s' has %u normals for %u vertices; the rest are dropped.",
                         m_Path.c_str(), mesh.name.c_str(), count, mesh.vertexCount);
        count = mesh.vertexCount;
    }
    mesh.normalCount = count;
    mesh.normals.swap(normals);
    // The face normals are not kept; one line each, after their count.
    SkipOneBlank();
    // Each turn passes the first number of a line and then the rest of it. When the face count has
    // a line to itself the first turn takes that one, and the last face line falls to the SkipTo
    // behind the loop.
    for (uint32_t f = 0; f < mesh.faceCount && !AtEnd(); ++f) {
        SkipTo(';');
        ReadLine();
    }
    SkipTo('}');
}

void CXFileData::ReadMaterialList(XFile_Mesh& mesh)
{
    SkipTo('{');
    uint32_t materialCount = 0;
    uint32_t faceIndexCount = 0;
    if (!ReadCount(';', "material count", materialCount) ||
        !ReadCount(';', "face material count", faceIndexCount)) {
        return;
    }
    // Checked before the array is sized, so that each face has exactly one entry.
    if (faceIndexCount != mesh.faceCount) {
        Fail("The material list of mesh '" + mesh.name + "' has " + std::to_string(faceIndexCount) +
             " face entries for " + std::to_string(mesh.faceCount) + " faces.");
        return;
    }
    mesh.materialCount = materialCount;
    mesh.faceMaterialIndices.assign(mesh.faceCount, 0);
    for (uint32_t f = 0; f < mesh.faceCount && !m_Failed; ++f) {
        // The last index ends in a semicolon; looking for a comma there would run on into the
        // materials.
        mesh.faceMaterialIndices[f] = ToXFileIndex(ReadNumberUpTo(f + 1 < mesh.faceCount ? ',' : ';'));
    }
    Get();
    while (!m_Failed) {
        switch (NextToken()) {
        case TOKEN_END:
            Fail("The file ends inside the material list of mesh '" + mesh.name + "'.");
            return;
        case TOKEN_CLOSE:
            // The indices stand before the materials they refer to, so they can be mapped only
            // once the list closes.
            MapFaceMaterialIDs(mesh);
            return;
        case TOKEN_OPEN:
            ReadMaterialReference(mesh);
            break;
        case TOKEN_MATERIAL: {
            XFile_Material material;
            // A pending brace means the material has no name; otherwise the name is whatever
            // stands before the brace, as in "Material Red {".
            if (!TakePendingOpen()) {
                material.name = RemoveXFileBlanks(ReadUpTo('{'));
            }
            ReadMaterialData(material);
            mesh.materials.push_back(std::move(material));
            break;
        }
        case TOKEN_BLANK:
            break;
        default:
            SkipDataObject();
            break;
        }
    }
}

// Copies a material that stood earlier at the top level of the file, the first one if a name
// occurs twice. An unknown name is logged and reading goes on.
void CXFileData::ReadMaterialReference(XFile_Mesh& mesh)
{
    SkipTo('{');
    const std::string name = RemoveXFileBlanks(ReadUpTo('}'));
    for (const XFile_Material& material : m_TopLevelMaterials) {
        if (material.name == name) {
            mesh.materials.push_back(material);
            return;
        }
    }
    EchoDebugMessage("ERROR: (CDXFileData) Could not find global material with name '%s'", name.c_str());
}

// Expects the cursor behind the opening brace and consumes the closing one. The numbers come in a
// fixed order: diffuse with alpha, power, specular, emissive; nested objects such as the texture
// name follow.
void CXFileData::ReadMaterialData(XFile_Material& material)
{
    for (int i = 0; i < 4; ++i) {
        material.diffuse[i] = ReadNumberUpTo(';');
    }
    // A colour ends in two semicolons, as in "1.0;0.5;0.5;1.0;;". The four numbers take one each,
    // and this takes the spare.
    Get();
    material.power = ReadNumberUpTo(';');
    for (int i = 0; i < 3; ++i) {
        material.specular[i] = ReadNumberUpTo(';');
    }
    // The file gives three components for specular and emissive colours, so the fourth is filled
    // in.
    material.specular[3] = 1.0f;
    Get();
    for (int i = 0; i < 3; ++i) {
        material.emissive[i] = ReadNumberUpTo(';');
    }
    material.emissive[3] = 1.0f;
    Get();
    while (!m_Failed) {
        switch (NextToken()) {
        case TOKEN_END:
            Fail("The file ends inside material '" + material.name + "'.");
            return;
        case TOKEN_CLOSE:
            return;
        case TOKEN_TEXTURE_FILENAME:
            SkipTo('"');
            material.textureFileName = ReadUpTo('"');
            // Closes the texture object only; the material's own brace is left for the loop.
            SkipTo('}');
            break;
        case TOKEN_BLANK:
            break;
        default:
            SkipDataObject();
            break;
        }
    }
}

void CXFileData::MapFaceMaterialIDs(XFile_Mesh& mesh)
{
    // One look-up a material: the answer is the same for every face.
    std::vector<uint32_t> materialIds;
    for (const XFile_Material& material : mesh.materials) {
        int32_t id = GetMaterialID(material.name.c_str());
        if (id == -1) {
            EchoDebugMessage("WARNING: (CXFileData) The material ID returned for material name '%s' is invalid. "
                             "Defaulting to material ID 0. Model File %s",
                             material.name.c_str(), m_Path.c_str());
            id = 0;
        }
        materialIds.push_back(uint32_t(id));
    }
    // Starts from the file's indices and replaces each by the ID of its material, while
    // faceMaterialIndices keeps the originals. With the IDs 7 and 2, the face indices 0, 1, 1
    // become 7, 2, 2.
    mesh.faceMaterials = mesh.faceMaterialIndices;
    bool warned = false;
    for (uint32_t& entry : mesh.faceMaterials) {
        if (entry < materialIds.size()) {
            entry = materialIds[entry];
        } else if (!warned) {
            EchoDebugMessage("WARNING: (CXFileData) The material index %u exceeds the number of materials (%u) "
                             "loaded for the mesh.",
                             entry, uint32_t(materialIds.size()));
            warned = true;
        }
    }
}

void CXFileData::ReadSkinMeshHeader(XFile_Mesh& mesh)
{
    SkipTo('{');
    mesh.maxSkinWeightsPerVertex = ToXFileIndex(ReadNumberUpTo(';'));
    mesh.maxSkinWeightsPerFace = ToXFileIndex(ReadNumberUpTo(';'));
    // Each bone needs a SkinWeights block of its own further on.
    if (!ReadCount(';', "bone count", mesh.boneCount)) {
        return;
    }
    SkipTo('}');
}

// The bone is an XFile_Frame of its own outside the frame tree; its name is the link to the frame
// it stands for.
void CXFileData::ReadSkinWeights(XFile_Mesh& mesh)
{
    SkipTo('{');
    auto bone = std::make_unique<XFile_Frame>();
    SkipTo('"');
    bone->name = ReadUpTo('"');
    // Passes the semicolon behind the closing quote, so that the next field is the count.
    SkipTo(';');
    if (!ReadCount(';', "influence count", bone->influenceCount)) {
        return;
    }
    // The file lists all vertices first and all weights after them, so entry i of one list belongs
    // to entry i of the other: vertices "4,7;" and weights "0.25,1.0;" give vertex 7 the weight
    // 1.0.
    for (uint32_t i = 0; i < bone->influenceCount && !m_Failed; ++i) {
        const uint32_t vertex = ToXFileIndex(ReadNumberUpTo(i + 1 < bone->influenceCount ? ',' : ';'));
        // A hierarchy's skin information is indexed by these; the records
        // mode keeps them for its reader, which drops them with a warning.
        if (m_Hierarchy && vertex >= mesh.vertexCount) {
            Fail("Bone '" + bone->name + "' of mesh '" + mesh.name + "' weights vertex " + std::to_string(vertex) +
                 " past its " + std::to_string(mesh.vertexCount) + " vertices.");
            return;
        }
        bone->influenceVertices.push_back(vertex);
    }
    for (uint32_t i = 0; i < bone->influenceCount && !m_Failed; ++i) {
        bone->influenceWeights.push_back(ReadNumberUpTo(i + 1 < bone->influenceCount ? ',' : ';'));
    }
    ReadMatrix(bone->boneOffset);
    SkipTo('}');
    mesh.skinWeights.push_back(std::move(bone));
}

// --- animation ---------------------------------------------------------------------------------

void CXFileData::ReadTicksPerSecond()
{
    SkipTo('{');
    const int64_t ticks = ParseXDecimal(ReadUpTo(';'));
    // The animation clock divides by it.
    if (ticks > 0) {
        // Only a load for a hierarchy gets here; otherwise the default rate of m_Root stands.
        m_Root.ticksPerSecond = double(ticks);
    } else if (!m_Failed) {
        // A field refused for its length also reads as 0, but Fail has already reported that.
        EchoDebugMessage("WARNING: (%s) AnimTicksPerSecond %lld is not above 0; %g kept.", m_Path.c_str(),
                         static_cast<long long>(ticks), m_Root.ticksPerSecond);
    }
    SkipTo('}');
}

void CXFileData::ReadAnimationSet()
{
    // ReadAnimationKey raises this over all animations of the set, so it starts again for each
    // set.
    m_LargestKeyTime = 0.0f;
    XFile_AnimationSet set;
    set.name = ReadObjectName("Animation");
    while (!m_Failed) {
        const int32_t token = NextToken();
        if (token == TOKEN_END) {
            Fail("The file ends inside animation set '" + set.name + "'.");
            return;
        }
        if (token == TOKEN_CLOSE) {
            break;
        }
        if (token == TOKEN_ANIMATION) {
            ReadAnimation(set);
        } else if (token != TOKEN_BLANK) {
            SkipDataObject();
        }
    }
    // As a float the bound is 2^31, so times that pass it fit the conversion. The fraction is
    // dropped: a last key at 47.9 gives a length of 47.
    set.length = m_LargestKeyTime < 2147483647.0f ? int32_t(m_LargestKeyTime) : 2147483647;
    m_Root.animationSets.push_back(std::move(set));
}

void CXFileData::ReadAnimation(XFile_AnimationSet& set)
{
    // A name between the keyword and the brace is passed over; the animation takes its name from
    // the reference inside, such as "{ Hips }".
    SkipTo('{');
    XFile_Animation animation;
    while (!m_Failed) {
        switch (NextToken()) {
        case TOKEN_END:
            Fail("The file ends inside an animation of set '" + set.name + "'.");
            return;
        case TOKEN_CLOSE:
            // Stored only at the closing brace, so a set never holds an animation cut off by the
            // end of the file.
            set.animations.push_back(std::move(animation));
            return;
        case TOKEN_OPEN:
            SkipTo('{');
            animation.name = RemoveXFileBlanks(ReadUpTo('}'));
            break;
        case TOKEN_ANIMATION_KEY:
            ReadAnimationKey(animation);
            break;
        case TOKEN_BLANK:
            break;
        default:
            SkipDataObject();
            break;
        }
    }
}

void CXFileData::ReadAnimationKey(XFile_Animation& animation)
{
    SkipTo('{');
    const int64_t type = ParseXDecimal(ReadUpTo(';'));
    const int64_t count = ParseXDecimal(ReadUpTo(';'));
    const size_t remaining = m_Text.size() - std::min(m_Pos, m_Text.size());
    // The sign is tested first, which makes the conversion to unsigned exact. Each key takes at
    // least one character, so a larger count cannot be true.
    if (count < 0 || uint64_t(count) > remaining) {
        Fail("The key count " + std::to_string(count) + " of animation '" + animation.name +
             "' exceeds what remains of the file.");
        return;
    }
    // Type 0 holds rotations, 1 scales, 2 translations and 4 whole matrices.
    const bool knownType = type == 0 || type == 1 || type == 2 || type == 4;
    for (int64_t k = 0; k < count && knownType && !m_Failed; ++k) {
        const float time = ReadNumberUpTo(';');
        m_LargestKeyTime = std::max(m_LargestKeyTime, time);
        // Passes the number of values in the key, which the type already settles. In
        // "0;4;1.0,0.0,0.0,0.0;;," the time is 0 and this skips "4;".
        SkipTo(';');
        if (type == 0) {
            XFile_QuaternionKey key;
            key.time = time;
            // The file puts w before x, y and z.
            key.w = ReadNumberUpTo(',');
            key.x = ReadNumberUpTo(',');
            key.y = ReadNumberUpTo(',');
            key.z = ReadNumberUpTo(';');
            animation.rotationKeys.push_back(key);
        } else if (type == 4) {
            XFile_MatrixKey key;
            key.time = time;
            ReadMatrix(key.matrix);
            animation.matrixKeys.push_back(key);
        } else {
            XFile_VectorKey key;
            key.time = time;
            key.x = ReadNumberUpTo(',');
            key.y = ReadNumberUpTo(',');
            key.z = ReadNumberUpTo(';');
            (type == 1 ? animation.scaleKeys : animation.translationKeys).push_back(key);
        }
        // The values are followed by a second semicolon and then a comma, or a third semicolon
        // after the last key. SkipTo passes the one and Get the other, so the next key starts at
        // its time.
        SkipTo(';');
        Get();
    }
    SkipTo('}');
}

// --- skeleton ----------------------------------------------------------------------------------

void CXFileData::CopySkeleton()
{
    // Only the last top-level frame and what hangs below it are copied; a file without frames
    // leaves the skeleton null.
    m_Skeleton.reset();
    if (!m_Root.rootFrames.empty()) {
        m_Skeleton = CopyXFileSkeletonNode(*m_Root.rootFrames.back());
    }
}
