/*
 * Keeps a river's course as a list of points and reads, writes, joins and splits it. The order of
 * the list is the course, and AddTile, AppendCourse and SplitAtTile preserve it. AppendTiles and
 * MergeRiver give it up when the river already has points, since they sort by position. Points are
 * floats, while most editing methods take whole tile coordinates.
 */
#include "game/Map/MapRiverData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/StringUtils.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefTextParsing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr double SAME_X_TOLERANCE = 0.0001;

// Exact comparison: a stored point at 3.5 matches no tile.
bool IsTileAt(const SRiverTile& tile, int32_t x, int32_t y)
{
    return tile.m_X == float(x) && tile.m_Y == float(y);
}
} // namespace

CMapRiverData::CMapRiverData()
{
    // No list owns map rivers: the last reference of their owners frees them.
    SetKeepAlive(0);
}

CMapRiverData::~CMapRiverData() = default;

int CMapRiverData::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t riverID = archive->ReadInt32();
    const int32_t environment = archive->ReadInt32();
    // The argument is the size of one point in the record, two floats.
    const uint32_t count = archive->ReadCount(2 * sizeof(float));
    std::vector<SRiverTile> tiles(count);
    for (SRiverTile& tile : tiles) {
        tile.m_X = archive->ReadFloat();
        tile.m_Y = archive->ReadFloat();
    }
    // Members are written only after this test, so a short record leaves the id and environment
    // unchanged as well.
    if (archive->HasError()) {
        return 0;
    }
    m_RiverID = riverID;
    m_Environment = environment;
    m_Tiles.insert(m_Tiles.end(), tiles.begin(), tiles.end());
    return 1;
}

// The order of the values has to match Load.
int CMapRiverData::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_RiverID);
    archive->WriteInt32(m_Environment);
    archive->WriteInt32(int32_t(m_Tiles.size()));
    for (const SRiverTile& tile : m_Tiles) {
        archive->WriteFloat(tile.m_X);
        archive->WriteFloat(tile.m_Y);
    }
    return 1;
}

CDataDefObject* CMapRiverData::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CMapRiverData::AddChild(CDataDefObject* child)
{
    return 0;
}

int CMapRiverData::SetField(const char* name, const char* value)
{
    if (name == nullptr || name[0] == '\0') {
        return 0;
    }
    if (std::strcmp(name, "RiverID") == 0) {
        m_RiverID = ParseDefInt(value);
        return 1;
    }
    if (std::strcmp(name, "Environment") == 0) {
        m_Environment = ParseDefInt(value);
        return 1;
    }
    if (std::strcmp(name, "Tile") == 0) {
        std::vector<std::string> tokens;
        SplitDefTokens(value, ", \t\r\n", tokens);
        // "12,7" adds tile (12, 7). Tokens after the second are ignored; with fewer than two
        // nothing is added, yet the tag still counts as known.
        if (tokens.size() >= 2) {
            AddTile(ParseDefInt(tokens[0].c_str()), ParseDefInt(tokens[1].c_str()));
        }
        return 1;
    }
    return 0;
}

int CMapRiverData::OnEndLoadData()
{
    return 0;
}

HRESULT CMapRiverData::WriteXML(const char* path, int flag)
{
    return 0;
}

int CMapRiverData::WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node node) const
{
    if (writer == nullptr || !node) {
        return 0;
    }
    writer->AddAttribute(node, nullptr, "InternalName", GetInternalName());
    writer->AddLongElement(node, "RiverID", m_RiverID);
    writer->AddLongElement(node, "Environment", m_Environment);
    for (const SRiverTile& tile : m_Tiles) {
        std::string text;
        // Saturating: a tile read from a damaged record may lie beyond int32.
        FormatString(text, "%d,%d", TruncateToInt32(tile.m_X), TruncateToInt32(tile.m_Y));
        writer->AddTextElement(node, "Tile", text);
    }
    return 0;
}

void CMapRiverData::AddTile(int32_t x, int32_t y)
{
    for (const SRiverTile& tile : m_Tiles) {
        if (IsTileAt(tile, x, y)) {
            return;
        }
    }
    m_Tiles.push_back(SRiverTile{float(x), float(y)});
}

// Unlike AddTile, this does not look for an equal tile first.
void CMapRiverData::InsertTileAtSource(int32_t x, int32_t y)
{
    m_Tiles.insert(m_Tiles.begin(), SRiverTile{float(x), float(y)});
}

void CMapRiverData::AppendTiles(const std::vector<SRiverTile>& tiles)
{
    if (tiles.empty()) {
        return;
    }
    // Noted before the insertion, which would make the list non-empty in any case. Points given to
    // an empty river keep their order.
    const bool hadTiles = !m_Tiles.empty();
    m_Tiles.insert(m_Tiles.end(), tiles.begin(), tiles.end());
    if (hadTiles) {
        SortAndClean();
    }
}

void CMapRiverData::MergeRiver(const CMapRiverData* other)
{
    // Merging a river with itself would insert a vector's own range into it, which std::vector
    // does not allow.
    if (other == nullptr || other == this) {
        return;
    }
    AppendTiles(other->m_Tiles);
}

// Compares with the last tile only: A, B joined with B, C gives A, B, C, while a course that comes
// back to A later keeps both visits.
void CMapRiverData::AppendCourse(const CMapRiverData* other)
{
    // With itself, the loop would append to the very list it walks.
    if (other == nullptr || other == this) {
        return;
    }
    for (const SRiverTile& tile : other->m_Tiles) {
        if (!m_Tiles.empty() && m_Tiles.back().m_X == tile.m_X && m_Tiles.back().m_Y == tile.m_Y) {
            continue;
        }
        m_Tiles.push_back(tile);
    }
}

CMapRiverData* CMapRiverData::SplitAtTile(int32_t x, int32_t y)
{
    const auto found =
        std::find_if(m_Tiles.begin(), m_Tiles.end(), [x, y](const SRiverTile& tile) { return IsTileAt(tile, x, y); });
    if (found == m_Tiles.end()) {
        return nullptr;
    }
    // Nothing lies on one side of an end tile, so there is no second river to make.
    if (found == m_Tiles.begin() || found + 1 == m_Tiles.end()) {
        m_Tiles.erase(found);
        return nullptr;
    }
    CMapRiverData* rest = new CMapRiverData();
    rest->AddRef();
    rest->m_Environment = m_Environment;
    // Of tiles 1 to 5 split at 3, this river keeps 1 and 2 and the new one gets 4 and 5. The copy
    // must come before the erase, which destroys those tiles here.
    rest->m_Tiles.assign(found + 1, m_Tiles.end());
    m_Tiles.erase(found, m_Tiles.end());
    return rest;
}

void CMapRiverData::SortAndClean()
{
    // x values are compared on a grid of the tolerance rather than by their
    // difference, which would not be a strict weak ordering for std::sort.
    std::stable_sort(m_Tiles.begin(), m_Tiles.end(), [](const SRiverTile& a, const SRiverTile& b) {
        // 1.00001 and 1.00004 both round to 10000 and count as the same x, so y decides their
        // order.
        const long long ax = std::llround(double(a.m_X) / SAME_X_TOLERANCE);
        const long long bx = std::llround(double(b.m_X) / SAME_X_TOLERANCE);
        if (ax != bx) {
            return ax < bx;
        }
        return a.m_Y < b.m_Y;
    });
    // std::unique drops only neighbours, hence the sort first. The test is exact: points whose x
    // differs by 0.00001 both stay.
    const auto last = std::unique(m_Tiles.begin(), m_Tiles.end(), [](const SRiverTile& a, const SRiverTile& b) {
        return a.m_X == b.m_X && a.m_Y == b.m_Y;
    });
    m_Tiles.erase(last, m_Tiles.end());
}
